// Black to move, settled from the registers alone: every legal reply known
// mated in time gives 1, one reply known to escape 0, anything less 255.
// Precalculated data that hold nothing for a position settle nothing.

#include "heuristics/common/register_reply_probe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board/global_register.h"
#include "board/position_type.h"
#include "board/solve_control.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "random_positions.h"
#include "scoped_global_register.h"

namespace {

using movetest::TRootBoard;

std::uint8_t ProbeUnchanged(TChessboard* b) {
  unsigned char before[sizeof(TChessboard)];
  std::memcpy(before, b, sizeof before);
  const std::uint8_t r = ProbeGlobalRegisterAfterBlackMoves(b, 0);
  EXPECT_EQ(std::memcmp(before, b, sizeof before), 0) << "the board was changed";
  return r;
}

TEST(RegisterReplyProbe, MateAndStalemateWithoutRegisters) {
  struct TCase {
    const char* fen;
    std::uint8_t expected;
  };
  const TCase cases[] = {
      {"k7/1Q6/1K6/8/8/8/8/8 b", REPLY_PROBE_ALL_MATED},  // mated: no reply to look up
      {"k7/2Q5/1K6/8/8/8/8/8 b", REPLY_PROBE_ESCAPES},    // stalemate
      {"k7/8/1K6/8/8/8/8/2Q5 b", REPLY_PROBE_UNDECIDED},  // replies, nothing known of them
  };
  for (const TCase& c : cases) {
    TRootBoard b(c.fen, 4);
    ASSERT_TRUE(b.IsSetUp()) << c.fen;
    EXPECT_EQ(ProbeUnchanged(b.get()), c.expected) << c.fen;
  }
}

// The temporary register of a deep problem (more than 9 plies at the root).
class RegisterReplyProbeTemporary : public testing::Test {
 protected:
  void SetUp() override { GetTemporaryRegister(&m_Problem).SetSlotCount(4096); }
  void TearDown() override {
    m_Root->m_pProblem = nullptr;
    AttachSolveControl(m_Root.get(), nullptr);
  }
  TChessboard* Board(const char* fen, int plies, std::uint16_t rootPlies) {
    EXPECT_TRUE(m_Root.Set(fen, plies)) << fen;
    m_Root->m_usRootPlies = rootPlies;
    m_Root->m_pProblem = &m_Problem;
    AttachSolveControl(m_Root.get(), &m_Problem);
    return m_Root.get();
  }
  // Stores every legal reply's position as mated (or not) in `plies`.
  void StoreReplies(TChessboard* b, std::uint16_t plies, bool mate, int only = -1) {
    TMove moves[materef::kMoveRoom];
    const int n = materef::LegalMoves(b, moves);
    ASSERT_GT(n, 1);
    for (int i = 0; i < n; ++i) {
      if (only >= 0 && i != only) continue;
      m_Problem.m_TemporaryRegister->Insert(plies, materef::PlayOnChild(b, moves[i]), mate);
    }
  }

  TChessProblem m_Problem;
  TRootBoard m_Root;
};

// Seven men: no precalculated data can cover the replies.
constexpr const char* kSevenMen = "k7/p7/8/8/8/8/P7/K1n3RR b";

TEST_F(RegisterReplyProbeTemporary, EveryReplyKnownMatedSettlesThePosition) {
  TChessboard* b = Board(kSevenMen, 4, 11);
  EXPECT_EQ(ProbeUnchanged(b), REPLY_PROBE_UNDECIDED);  // nothing stored yet
  StoreReplies(b, 3, true);
  EXPECT_EQ(ProbeUnchanged(b), REPLY_PROBE_ALL_MATED);
  // One reply known to escape decides at once, whatever the others are.
  StoreReplies(b, 3, false, 1);
  EXPECT_EQ(ProbeUnchanged(b), REPLY_PROBE_ESCAPES);
}

TEST_F(RegisterReplyProbeTemporary, ShallowProblemsDoNotAskIt) {
  TChessboard* b = Board(kSevenMen, 4, 9);
  StoreReplies(b, 3, true);
  EXPECT_EQ(ProbeUnchanged(b), REPLY_PROBE_UNDECIDED);
  StoreReplies(b, 3, false, 0);
  EXPECT_EQ(ProbeUnchanged(b), REPLY_PROBE_UNDECIDED);
}

// King and queen against king, Black to move with 4 plies: each reply
// leaves 3. Every entry of the loaded register holds `stored` moves.
struct TGlobalCase {
  const char* fen;
  std::uint8_t stored;  // 2 moves = 3 plies; 255 no data
  std::uint8_t expected;
  const char* why;
};

// The entry of every legal reply's position holds `stored` moves.
void Fill(ScopedRegister& reg, TChessboard* b, std::uint8_t stored) {
  TGlobalRegister& r = reg.Get();
  r.m_aData.clear();
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    const std::uint64_t index = r.GetIndexOfSquares(materef::PlayOnChild(b, moves[i])->m_ucSquares);
    ASSERT_LT(index, r.GetEntryCount());
    const std::size_t at = static_cast<std::size_t>(index) * r.m_nValueBytes;
    if (r.m_aData.size() < at + r.m_nValueBytes) r.m_aData.resize(at + r.m_nValueBytes, 0);
    r.m_aData[at] = stored;
  }
}

TEST(RegisterReplyProbeGlobal, AnswersOfThePrecalculatedData) {
  const TGlobalCase cases[] = {
      {"8/8/8/3k4/8/8/8/1Q2K3 b", 2, REPLY_PROBE_ALL_MATED, "mate in exactly the plies left"},
      {"8/8/8/3k4/8/8/8/1Q2K3 b", 3, REPLY_PROBE_ESCAPES, "mate two plies too late"},
      {"8/8/8/3k4/8/8/8/1Q2K3 b", 0, REPLY_PROBE_ESCAPES, "no mate"},
      {"8/8/8/3k4/8/8/8/1Q2K3 b", 255, REPLY_PROBE_UNDECIDED, "no data is no verdict"},
  };
  for (const TGlobalCase& c : cases) {
    TRootBoard b(c.fen, 4);
    ASSERT_TRUE(b.IsSetUp()) << c.fen;
    ScopedRegister reg(GetPosType(b.get()), ScopedRegister::TWithLayout{});
    Fill(reg, b.get(), c.stored);
    b->m_usNodeFlags |= NF_GLOBAL_REGISTER;
    EXPECT_EQ(ProbeUnchanged(b.get()), c.expected) << c.why;
    EXPECT_EQ(reg.Pins(), 0) << c.why;
    // Without the node's flag the data are not asked.
    b->m_usNodeFlags &= static_cast<std::uint16_t>(~NF_GLOBAL_REGISTER);
    EXPECT_EQ(ProbeUnchanged(b.get()), REPLY_PROBE_UNDECIDED) << c.why;
  }
}

TEST(RegisterReplyProbeGlobal, ACastlingRightKeepsTheDataOut) {
  // King and rook on their first squares: White may still castle, and the
  // data hold no such position. One step aside, the data settle it.
  struct TCase {
    const char* fen;
    std::uint8_t expected;
  };
  const TCase cases[] = {{"8/8/8/3k4/8/8/8/4K2R b", REPLY_PROBE_UNDECIDED},
                         {"8/8/8/3k4/8/8/8/3K3R b", REPLY_PROBE_ALL_MATED}};
  for (const TCase& c : cases) {
    TRootBoard b(c.fen, 4);
    ASSERT_TRUE(b.IsSetUp());
    ScopedRegister reg(GetPosType(b.get()), ScopedRegister::TWithLayout{});
    Fill(reg, b.get(), 2);
    b->m_usNodeFlags |= NF_GLOBAL_REGISTER;
    EXPECT_EQ(ProbeUnchanged(b.get()), c.expected) << c.fen;
    EXPECT_EQ(reg.Pins(), 0);
  }
}

TEST(RegisterReplyProbe, RandomPositionsKeepTheBoard) {
  TRandomPositions positions(4817);
  for (int i = 0; i < 300; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), false, {.minMen = 0, .maxMen = 12});
    b->m_usPliesLeft = 4;
    b->m_usRootPlies = 12;
    ProbeUnchanged(b.get());
    if (HasFailure()) FAIL() << fen;
  }
}

}  // namespace
