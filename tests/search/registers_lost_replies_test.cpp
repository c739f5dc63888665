// Black replies lost by what the registers know: the precalculated data of
// the ending, the temporary register's certain results, and mates in one or
// two. A positive answer is a proof that White wins after every reply; the
// truth comes from a table of king and queen against king solved from the
// rules and from plain minimax for king and rook against king.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "board/global_register_probe.h"
#include "board/global_register_registry.h"
#include "kqk_distances.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "precalc/precalc_files.h"
#include "precalc/precalc_loader.h"
#include "precalc/register_generation.h"
#include "predicates/mate_threat_services.h"
#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"
#include "search/register_key_move.h"
#include "search/search_layer_hooks.h"
#include "temp_folder.h"

namespace {

using movetest::TRootBoard;

// Each class generated once for the suite and never changed.
const TGlobalRegister& GeneratedClass(const std::string& letters) {
  static std::map<std::string, TGenerationResult> generated;
  auto it = generated.find(letters);
  if (it == generated.end()) it = generated.emplace(letters, GenerateMaterialClass(letters, {})).first;
  EXPECT_TRUE(it->second.m_bSuccess) << it->second.m_sError;
  return *it->second.m_pRegister;
}

class RegistersLostReplies : public ::testing::Test {
 protected:
  void SetUp() override { GetTemporaryRegister(&m_Problem).SetSlotCount(4096); }
  void TearDown() override {
    UnloadGlobalRegisters(false);
    InstallGlobalRegisterLoader(nullptr, "");
  }

  // The data of the classes as files of this test, loaded before the
  // search asks (a node never waits for a file to be read).
  void LoadData(std::initializer_list<const char*> classes, std::initializer_list<const char*> sampleFens) {
    for (const char* letters : classes) {
      std::string error;
      ASSERT_TRUE(
          WritePlainDataFile(GeneratedClass(letters), PlainDataFilePath(m_Data.Path().string(), letters), error))
          << error;
    }
    InstallPrecalcLoader(m_Data.Path().string());
    for (const char* fen : sampleFens) {
      TRootBoard sample(fen, 1);
      const TGlobalRegisterPin reg(GetGlobalRegister(sample.get()));
      ASSERT_TRUE(reg) << fen;
    }
  }

  // Black to move with plyLimit + 1 plies, marked for the data as make-move
  // marks a board of a loaded type.
  TChessboard* Board(const std::string& fen, int plyLimit) {
    EXPECT_TRUE(m_Root.Set(fen.c_str(), plyLimit + 1)) << fen;
    m_Root->m_usRootPlies = 11;
    m_Root->m_pProblem = &m_Problem;
    UseSearchLayerHooks(m_Root.get());
    MarkGlobalRegisterProbe(m_Root.get(), true);
    return m_Root.get();
  }

  bool Lost(const std::string& fen, int plyLimit) {
    return AreAllBlackRepliesLostByRegisters(Board(fen, plyLimit), plyLimit) > 0;
  }

  // By the rules alone: every legal reply leaves a mate within the limit
  // (none at all: checkmate).
  static bool LostByMinimax(TChessboard* b, int plyLimit) {
    TMove replies[materef::kMoveRoom];
    const int n = materef::LegalMoves(b, replies);
    if (n == 0) return materef::InCheck(b);
    for (int i = 0; i < n; ++i)
      if (!materef::WhiteMatesWithin(materef::PlayOnChild(b, replies[i]), plyLimit)) return false;
    return true;
  }

  TTempFolder m_Data;
  TChessProblem m_Problem;
  TRootBoard m_Root;
};

constexpr const char* kQueenSample = "7k/8/5K2/6Q1/8/8/8/8 w";
constexpr const char* kRookSample = "7k/8/5K2/6R1/8/8/8/8 w";

TEST_F(RegistersLostReplies, QueenEndingAgreesWithTheTableOfChess) {
  LoadData({"Q"}, {kQueenSample});
  const kqk::TTable& table = kqk::Table();
  int proven = 0;
  for (int i = 0; i < kqk::TTable::kPositions; i += 29) {
    const kqk::TPosition p = kqk::TTable::PositionAt(i);
    if (!kqk::TTable::IsLegal(p, false)) continue;
    const std::string fen = kqk::Placement(p) + " b";
    const int mated = table.BlackMatedIn(p);
    for (const int limit : {1, 3, 5, 7, 9}) {
      // Mated in m White moves: every reply allows a mate within 2m - 1 plies.
      const bool truth = mated != kqk::kUnknown && 2 * mated - 1 <= limit;
      // Every reply that keeps the queen stands in the data: nothing unknown.
      EXPECT_EQ(Lost(fen, limit), truth) << fen << " within " << limit;
      proven += truth ? 1 : 0;
    }
  }
  EXPECT_GT(proven, 1000);
}

// King and rook against king: "KR6/..." from the queen table's placement.
std::string RookPlacement(int whiteKing, int rook, int blackKing) {
  std::string fen = kqk::Placement({whiteKing, rook, blackKing});
  for (char& c : fen)
    if (c == 'Q') c = 'R';
  return fen + " b";
}

TEST_F(RegistersLostReplies, RookEndingAgreesWithMinimax) {
  LoadData({"R"}, {kRookSample});
  int proven = 0;
  int positions = 0;
  for (int wk = 0; wk < 64; wk += 9)
    for (int r = 3; r < 64; r += 11)
      for (int bk = 0; bk < 64; bk += 5) {
        if (wk == r || r == bk || wk == bk || kqk::Adjacent(wk, bk)) continue;
        const std::string fen = RookPlacement(wk, r, bk);
        ++positions;
        // With the king on e1 and the rook on a1 or h1 White may castle:
        // the data, made without castling, are not asked.
        const bool castling = wk == E1 && (r == A1 || r == H1);
        for (const int limit : {1, 3, 5}) {
          const bool claimed = Lost(fen, limit);
          const bool truth = LostByMinimax(Board(fen, limit), limit);
          EXPECT_FALSE(claimed && !truth) << fen << " within " << limit;
          if (!castling) {
            EXPECT_EQ(claimed, truth) << fen << " within " << limit;
          }
          proven += claimed ? 1 : 0;
        }
      }
  EXPECT_GT(positions, 300);
  EXPECT_GT(proven, 20);
}

// Kb2 against Kd2 and Rd3, Black to move: every reply is mated within
// three moves and some reply not within two, so only the data (or the
// temporary register) prove the replies lost within five plies.
constexpr const char* kRookMateInThree = "8/8/8/8/8/3R4/1k1K4/8 b";

TEST_F(RegistersLostReplies, NoDataAndMissingDataProveNothing) {
  {
    // Without data only the short mates count.
    EXPECT_FALSE(Lost(kRookMateInThree, 5));
  }
  LoadData({"R"}, {kRookSample});
  ASSERT_TRUE(LostByMinimax(Board(kRookMateInThree, 5), 5));
  ASSERT_FALSE(LostByMinimax(Board(kRookMateInThree, 3), 3));
  ASSERT_TRUE(Lost(kRookMateInThree, 5));
  // One reply's value turned to "no data": that reply is not known lost.
  TChessboard* b = Board(kRookMateInThree, 5);
  TMove replies[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, replies);
  ASSERT_GT(n, 0);
  TChessboard* after = materef::PlayOnChild(b, replies[0]);
  const TGlobalRegisterPin reg(GetGlobalRegister(after));
  ASSERT_TRUE(reg);
  const std::uint64_t index = reg->GetIndexOfSquares(after->m_ucSquares);
  const std::uint16_t stored = reg->IsMateByIndex(after);
  reg->SetMateByIndex(index, GLOBAL_REGISTER_NO_DATA);
  EXPECT_EQ(reg->IsMateByIndex(after), GLOBAL_REGISTER_NO_ENTRY);
  EXPECT_FALSE(Lost(kRookMateInThree, 5));
  // A limit shorter than the stored mates: not lost either.
  reg->SetMateByIndex(index, static_cast<std::uint16_t>((stored + 1) / 2));
  EXPECT_TRUE(Lost(kRookMateInThree, 5));
  EXPECT_FALSE(Lost(kRookMateInThree, 3));
}

// The key look-up's own-plies form bounds the data's mates by each reply's
// plies left, as the temporary register does.
TEST_F(RegistersLostReplies, TheRepliesOwnPliesBoundTheDataMates) {
  LoadData({"R"}, {kRookSample});
  // Every reply is mated within three moves, not every one within two; the
  // replies of a board of 4 plies left ask the data too.
  EXPECT_EQ(AllBlackRepliesMateInRegisters(Board(kRookMateInThree, 5), OWN_PLIES), REPLIES_PROVEN);
  EXPECT_NE(AllBlackRepliesMateInRegisters(Board(kRookMateInThree, 4), OWN_PLIES), REPLIES_PROVEN);
  EXPECT_NE(AllBlackRepliesMateInRegisters(Board(kRookMateInThree, 3), OWN_PLIES), REPLIES_PROVEN);
}

TEST_F(RegistersLostReplies, TemporaryRegisterCountsOnlyCertainResults) {
  // No data: every reply position stored as a mate within five plies.
  TChessboard* b = Board(kRookMateInThree, 5);
  ASSERT_TRUE(LostByMinimax(b, 5));
  TMove replies[materef::kMoveRoom];
  const int n = materef::LegalMoves(Board(kRookMateInThree, 5), replies);
  TAggregatedTemporaryChessboardRegister& reg = *m_Problem.m_TemporaryRegister;
  // First under a heuristics key only: such mates may rest on dropped
  // replies and prove nothing here.
  for (int i = 0; i < n; ++i) {
    TChessboard* after = materef::PlayOnChild(Board(kRookMateInThree, 5), replies[i]);
    after->m_uiSpecialHeuristics = 0x4;
    after->m_iHeuristicsKey = 7;
    StoreInTemporaryRegister(reg, after, 5, true);
  }
  EXPECT_FALSE(Lost(kRookMateInThree, 5));
  for (int i = 0; i < n; ++i) {
    TChessboard* after = materef::PlayOnChild(Board(kRookMateInThree, 5), replies[i]);
    after->m_uiSpecialHeuristics = 0;
    after->m_iHeuristicsKey = 0;
    StoreInTemporaryRegister(reg, after, 5, true);
  }
  EXPECT_TRUE(Lost(kRookMateInThree, 5));
  EXPECT_FALSE(Lost(kRookMateInThree, 3));
  // A stalemate is no loss, whatever the registers hold.
  EXPECT_FALSE(Lost("7k/5Q2/6K1/8/8/8/8/8 b", 5));
}

}  // namespace
