// The single-queen-mate search: it starts only under its heuristic and
// outside the global register's reach, its key moves mate, and every mate
// its nodes claim is a mate by the minimax reference.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "board/board_summary.h"
#include "board/global_register_registry.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "register/temporary_register_hash.h"
#include "search/search_layer_hooks.h"
#include "search/single_queen_mate_search.h"
#include "temp_folder.h"
#include "walled_extended_types.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// One key square in use (variant 0), the heuristic on.
void UseKeySquare(TChessboard* b, int square) {
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  st.m_HeuristicLine.m_SingleQueenMate.m_uiSingleQueenMateSquares = 0xFFFFFF00u | static_cast<std::uint32_t>(square);
  st.m_HeuristicLine.m_SingleQueenMate.m_ucSingleQueenMateIndex = 0;
  st.m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant = 0;
  b->m_uiSpecialHeuristics = SH_SINGLEQUEENMATE;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
}

// Qh8 mates; the key square b8 lies beside the Black king.
constexpr const char* kQueenMate = "k7/8/1K6/8/8/7Q/8/8 w";

TEST(TrySingleQueenMateSolutions, StartsOnlyUnderItsHeuristicAndOutsideTheGlobalRegister) {
  TRootBoard board(kQueenMate, 1);
  ASSERT_TRUE(board.IsSetUp());
  UseSearchLayerHooks(board.get());
  TMoveList found;
  board->m_uiSpecialHeuristics = 0;
  EXPECT_FALSE(TrySingleQueenMateSolutions(board.get(), &found));
  UseKeySquare(board.get(), Sq("b8"));
  board->m_usNodeFlags |= NF_GLOBAL_REGISTER;
  EXPECT_FALSE(TrySingleQueenMateSolutions(board.get(), &found));
  EXPECT_EQ(board->m_uiSpecialHeuristics, SH_SINGLEQUEENMATE) << "nothing searched, nothing changed";
  EXPECT_TRUE(found.Empty());
}

TEST(TrySingleQueenMateSolutions, ProvesTheQueenMateAsKeyMove) {
  TRootBoard board(kQueenMate, 1);
  ASSERT_TRUE(board.IsSetUp());
  UseSearchLayerHooks(board.get());
  UseKeySquare(board.get(), Sq("b8"));
  TMoveList found;
  ASSERT_TRUE(TrySingleQueenMateSolutions(board.get(), &found));
  // Qh8 and Qc8 both mate.
  ASSERT_EQ(found.Size(), 2u);
  for (const TMove& move : found.m_vMoves) {
    EXPECT_EQ(move.m_ucFrom, Sq("h3"));
    EXPECT_TRUE(move.m_ucTo == Sq("h8") || move.m_ucTo == Sq("c8")) << int(move.m_ucTo);
  }
  EXPECT_EQ(board->m_uiSpecialHeuristics, SH_SINGLEQUEENMATE);
}

// Both roots run one trial: the serial root tries every queen move, each
// root worker its share of them (index modulo the workers), so that the
// workers' keys together are the serial root's.
TEST(TrySingleQueenMateSolutions, TheWorkersShareTheQueensMovesOfTheSerialTrial) {
  const auto keysOf = [](TRootKind kind, int workers, int slot) {
    TRootBoard board(kQueenMate, 1);
    UseSearchLayerHooks(board.get());
    UseKeySquare(board.get(), Sq("b8"));
    TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
    st.m_Thread.m_ucWorkersPerLevel = static_cast<std::uint8_t>(workers);
    st.m_Thread.m_shSlotId = static_cast<std::int16_t>(slot);
    TMoveList found;
    found.m_bUnique = 1;
    const bool proven = TrySingleQueenMateSolutions(board.get(), &found, kind);
    EXPECT_EQ(proven, !found.Empty());
    std::vector<std::string> keys;
    for (const TMove& move : found.m_vMoves) keys.push_back(movetest::MoveText(move));
    std::sort(keys.begin(), keys.end());
    return keys;
  };
  const std::vector<std::string> serial = keysOf(TRootKind::Serial, 1, 0);
  EXPECT_EQ(serial, (std::vector<std::string>{"h3c8", "h3h8"}));
  for (const int workers : {1, 2, 3}) {
    std::vector<std::string> together;
    for (int slot = 0; slot < workers; ++slot) {
      const std::vector<std::string> share = keysOf(TRootKind::Threaded, workers, slot);
      together.insert(together.end(), share.begin(), share.end());
    }
    std::sort(together.begin(), together.end());
    EXPECT_EQ(together, serial) << workers << " workers";
  }
}

TEST(TrySingleQueenMateSolutions, WithoutAMateTheHeuristicIsDropped) {
  TRootBoard board("k7/8/8/3K4/8/8/8/7Q w", 1);
  ASSERT_TRUE(board.IsSetUp());
  UseSearchLayerHooks(board.get());
  UseKeySquare(board.get(), Sq("b8"));
  TMoveList found;
  EXPECT_FALSE(TrySingleQueenMateSolutions(board.get(), &found));
  EXPECT_EQ(board->m_uiSpecialHeuristics, 0u);
  EXPECT_TRUE(found.Empty());
}

// The nodes under the heuristic: a mate claimed is a mate. Half the nodes
// aim at the Black king's square, where a line that takes the king out of
// reach is given up; the others have no key square, so that mates are
// claimed.
TEST(PrecheckNodeWithRegistersAndStore, EveryMateClaimedIsAMate) {
  matepos::TMatePositionSource source(9090, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int claimed = 0;
  // Not scaled down under the sanitizers: the claims come from the whole
  // sample, and it is cheap.
  for (int i = 0; i < 400; ++i) {
    TChessboard* b = source.Next(root, 1 + 2 * (i % 3));
    UseKeySquare(b, i % 2 == 0 ? b->BlackKingSquare() : 0xFF);
    const TChessboard before = *b;
    const std::uint8_t answer = PrecheckNodeWithRegistersAndStore(b, 0);
    ASSERT_EQ(std::memcmp(&before, b, sizeof before), 0) << matepos::Describe(b);
    if (answer == 1) {
      ++claimed;
      ASSERT_TRUE(materef::WhiteMatesWithin(b, b->m_usPliesLeft)) << matepos::Describe(b);
    }
  }
  EXPECT_GT(claimed, 0);
}

// The queen is shut in on h1 while Re8 mates: a node that tried only the
// queen's moves has proven nothing, and no certain "no mate" is stored.
TEST(PrecheckNodeWithRegistersAndStore, AFailureOfTheQueenAloneIsNoProof) {
  TChessProblem problem;
  GetTemporaryRegister(&problem).SetSlotCount(1024);
  TRootBoard board("k7/8/1K6/8/8/8/6PP/4R1NQ w", 11);
  ASSERT_TRUE(board.IsSetUp());
  board->m_pProblem = &problem;
  AttachSolveControl(board.get(), &problem);
  UseSearchLayerHooks(board.get());
  UseKeySquare(board.get(), Sq("b8"));
  board->m_usPliesLeft = 3;  // below the root
  EXPECT_NE(PrecheckNodeWithRegistersAndStore(board.get(), 0), 1);
  EXPECT_EQ(problem.m_TemporaryRegister->Probe(3, board->m_ucSquares, TemporaryRegisterHash(board->m_ucSquares)),
            REGISTER_UNKNOWN);
  board->m_pProblem = nullptr;
  AttachSolveControl(board.get(), nullptr);
}

// The walled type's data below the root: a mate they hold is a mate of
// chess, every mate the search finds alone they find too, and a "no mate"
// of theirs (the fixed men kept still) is only doubtful, never a proof. The
// key square a1 lies far from the Black king, so that the search alone
// gives up where the data still answer.
TEST(PrecheckNodeWithRegistersAndStore, AnExtendedTypesDataAnswerOnlyWhatTheSearchProves) {
  TTempFolder folder;
  InstallGlobalRegisterLoader(nullptr, "");
  UnloadGlobalRegisters(false);
  ASSERT_EQ(walled::GenerateBoth(folder.Path().string()).m_ucResult, 1);
  int answered = 0, doubtful = 0, mates = 0;
  for (int queen = 0; queen < 64; queen += 3)
    for (const char* king : {"h8", "f8", "a8", "h5", "g7"}) {
      const walled::TPlacement p = walled::Walled(queen, walled::Square(king));
      if (p.squares[queen] != WHITE_QUEEN) continue;
      for (const int plies : {3, 5, 9}) {
        TRootBoard board;
        std::memcpy(board->m_ucSquares, p.squares, 64);
        board->m_usPliesLeft = static_cast<std::uint16_t>(plies);
        board->m_usRootPlies = 11;
        if (!RecomputeChessboardSummary(board.get(), true) || board->m_cBlackKingChecker != CHECKER_NONE ||
            KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) <= 1)
          continue;
        UseSearchLayerHooks(board.get());
        UseKeySquare(board.get(), Sq("a1"));
        UnloadGlobalRegisters(false);
        ASSERT_FALSE(HasExtendedGlobalRegisters());
        const std::uint8_t alone = PrecheckNodeWithRegistersAndStore(board.get(), 0);
        const TGlobalRegisterPin data(GetExtendedGlobalRegister(p.squares, true));
        ASSERT_TRUE(data);
        const std::uint8_t withData = PrecheckNodeWithRegistersAndStore(board.get(), 0);
        if (alone == 1) {
          EXPECT_EQ(withData, 1) << queen << king << plies;
        }
        if (withData == 1) {
          ++mates;
          // The reference is asked only for the short lines (the longer
          // mates of the data are checked where they are generated).
          if (plies <= 5) {
            ASSERT_TRUE(materef::WhiteMatesWithin(board.get(), plies)) << queen << king << plies;
          }
        }
        EXPECT_NE(withData, 0) << "the data's no mate is no proof";
        if (withData != alone) ++answered;
        if (withData == 255) ++doubtful;
      }
    }
  EXPECT_GT(mates, 0);
  EXPECT_GT(doubtful, 0);
  EXPECT_GT(answered, 0);
  InstallExtendedRegisterLoader(nullptr, "");
  UnloadGlobalRegisters(false);
}

}  // namespace
