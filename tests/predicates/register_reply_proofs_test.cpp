// Every Black reply mated by what the registers know. The precalculated
// data know neither castling nor en passant: they are asked only where
// neither side keeps a castling right.

#include <gtest/gtest.h>

#include <mutex>

#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "board/special_heuristic_bits.h"
#include "move_test_helpers.h"
#include "predicates/register_reply_proofs.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

// A register of one position type that answers every position alike,
// registered for the length of a test.
class TUniformRegister {
 public:
  TUniformRegister(std::uint64_t posType, std::uint8_t storedMoves) : m_Register(posType) {
    m_Register.m_bLoaded = true;
    // Plain one-byte values; index 0 holds the flags.
    m_Register.m_aData.assign(m_Register.GetEntryCount(), storedMoves);
    m_Register.m_aData[0] = 0;
    std::lock_guard<std::mutex> lock(g_GlobalRegisterRegistry->m_csMap);
    SetGlobalRegisterEntry(*g_GlobalRegisterRegistry, posType, &m_Register);
    std::lock_guard<std::mutex> useLock(g_GlobalRegisterRegistry->m_csUse);
    g_GlobalRegisterRegistry->m_mapUse[&m_Register] = {};
  }
  ~TUniformRegister() {
    std::lock_guard<std::mutex> lock(g_GlobalRegisterRegistry->m_csMap);
    EraseGlobalRegisterEntry(*g_GlobalRegisterRegistry, m_Register.m_nPosType);
    std::lock_guard<std::mutex> useLock(g_GlobalRegisterRegistry->m_csUse);
    g_GlobalRegisterRegistry->m_mapUse.erase(&m_Register);
  }
  TUniformRegister(const TUniformRegister&) = delete;
  TUniformRegister& operator=(const TUniformRegister&) = delete;

 private:
  TGlobalRegister m_Register;
};

constexpr std::uint8_t kMateInOne = 1;
constexpr std::uint8_t kNoMate = 0;

struct TRightsRow {
  const char* rights;
  const char* fen;
  std::uint8_t allMated;  // the data say mate in one everywhere
  std::uint8_t allHold;   // the data say no mate everywhere
};

// King and rook against king, rook and knight; the knight's moves keep
// Black's castling, the king's and the rook's give it up.
const TRightsRow kRightsRows[] = {
    {"none", "1n2k3/r7/8/8/8/8/7R/4K3 b", EVERY_REPLY_MATED, SOME_REPLY_ESCAPES},
    {"White's", "1n2k3/r7/8/8/8/8/8/4K2R b", REPLIES_UNDECIDED, REPLIES_UNDECIDED},
    {"Black's", "rn2k3/8/8/8/8/8/7R/4K3 b", REPLIES_UNDECIDED, SOME_REPLY_ESCAPES},
    {"both", "rn2k3/8/8/8/8/8/8/4K2R b", REPLIES_UNDECIDED, REPLIES_UNDECIDED},
};

std::uint8_t Proof(const char* fen, std::uint8_t storedMoves) {
  TRootBoard board(fen, 4);
  EXPECT_TRUE(board.IsSetUp()) << fen;
  UseSearchLayerHooks(board.get());
  board->m_usNodeFlags |= NF_GLOBAL_REGISTER;
  TUniformRegister reg(GetPosTypeForRegister(board.get()), storedMoves);
  return EveryBlackReplyMatedViaRegisters(board.get(), 0);
}

TEST(RegisterReplyProofTests, TheDataAnswerOnlyWithoutCastlingRights) {
  for (const TRightsRow& row : kRightsRows) {
    EXPECT_EQ(Proof(row.fen, kMateInOne), row.allMated) << row.rights;
    EXPECT_EQ(Proof(row.fen, kNoMate), row.allHold) << row.rights;
  }
}

TEST(RegisterReplyProofTests, NoDataDecidesNothing) {
  EXPECT_EQ(Proof(kRightsRows[0].fen, 255), REPLIES_UNDECIDED);
  // Without a register only the short mates answer.
  TRootBoard board(kRightsRows[0].fen, 4);
  UseSearchLayerHooks(board.get());
  board->m_usNodeFlags |= NF_GLOBAL_REGISTER;
  EXPECT_EQ(EveryBlackReplyMatedViaRegisters(board.get(), 0), REPLIES_UNDECIDED);
}

// The cornered king's one reply Ka7 leaves White no mate in two; only the
// temporary register can know a mate there, and only its plain table counts.
TEST(RegisterReplyProofTests, OnlyThePlainRegistersMatesCount) {
  constexpr const char* kOneReply = "k7/2K5/8/8/8/8/7P/8 b";
  for (const bool plain : {true, false}) {
    TChessProblem problem;
    TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&problem);
    reg.SetSlotCount(4096);
    TRootBoard board(kOneReply, 4);
    UseSearchLayerHooks(board.get());
    board->m_pProblem = &problem;
    board->m_usRootPlies = 11;
    TChessboard* reply = movetest::PlayLine(board.get(), {"a8a7"});
    ASSERT_NE(reply, nullptr);
    if (plain)
      reg.Insert(3, reply, true);
    else
      reg.InsertDoubtfulResult(3, reply, SH_KEEPKINGONTHEEDGE, 77, false);
    EXPECT_EQ(EveryBlackReplyMatedViaRegisters(board.get(), 0), plain ? EVERY_REPLY_MATED : REPLIES_UNDECIDED)
        << (plain ? "plain" : "under a heuristics key");
  }
}

TEST(RegisterReplyProofTests, ShortMatesAndPositionsWithoutReplies) {
  // Every reply of the cornered king walks into a mate in one or two.
  TRootBoard mated("k7/8/1K6/8/8/8/8/7R b", 4);
  UseSearchLayerHooks(mated.get());
  EXPECT_EQ(EveryBlackReplyMatedViaRegisters(mated.get(), 0), EVERY_REPLY_MATED);
  // The same with a limit too short for a mate in two.
  EXPECT_EQ(EveryBlackReplyMatedViaRegisters(mated.get(), 1), REPLIES_UNDECIDED);
  TRootBoard checkmate("k7/1Q6/1K6/8/8/8/8/8 b", 4);
  UseSearchLayerHooks(checkmate.get());
  EXPECT_EQ(EveryBlackReplyMatedViaRegisters(checkmate.get(), 0), EVERY_REPLY_MATED);
  TRootBoard stalemate("k7/2Q5/1K6/8/8/8/8/8 b", 4);
  UseSearchLayerHooks(stalemate.get());
  EXPECT_EQ(EveryBlackReplyMatedViaRegisters(stalemate.get(), 0), SOME_REPLY_ESCAPES);
}

}  // namespace
