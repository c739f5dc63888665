// The forced-mate root search on one thread and on eight, its nodes
// sharing their moves with workers of their own: every key it proves, at
// every level, is a key of the brute-force reference, in mates of two to
// four moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "forcedmate/forced_mate_root_search.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "reference_keys.h"
#include "search/search_layer_hooks.h"
#include "session/forced_mate_solve.h"
#include "test_positions.h"

namespace {

using movetest::TRootBoard;

// One move against every reply by the reference, for the mates of four
// moves, too deep to ask for all of White's keys; one memo serves every
// move of the position.
bool ReferenceMatesWith(TChessboard* b, TMove move, materef::detail::TMemo& memo) {
  TChessboard* after = materef::PlayOnChild(b, move);
  TMove replies[materef::kMoveRoom];
  const int n = materef::LegalMoves(after, replies);
  if (n == 0) return materef::InCheck(after);
  for (int j = 0; j < n; ++j)
    if (!materef::detail::WhiteMatesWithin(materef::PlayOnChild(after, replies[j]), b->m_usPliesLeft - 2, memo))
      return false;
  return true;
}

std::vector<TMove> SearchKeys(const std::string& fen, int plies, int level, unsigned threads) {
  TChessProblem problem;
  SetDirectMateMoves(&problem, static_cast<std::uint16_t>((plies + 1) / 2));
  EXPECT_TRUE(SetUpPosition(*problem.m_pStartBoard, fen.c_str(), plies)) << fen;
  EnsureSearchContext(problem.m_pStartBoard);
  UseSearchLayerHooks(problem.m_pStartBoard);
  if (threads > 1) {
    problem.m_nMultithreadingLevels = 2;
    problem.m_pStartBoard->m_pSearchContext->m_State->m_Thread.m_ucWorkersPerLevel = 2;
  }
  TForcedMateRootSearchSettings settings;
  settings.m_iLevel = level;
  settings.m_uThreads = threads;
  settings.m_bAllSolutions = true;
  const TForcedMateRootSearchResult result = SolveWithForcedMateRoot(&problem, settings);
  EXPECT_FALSE(result.m_bStopped) << fen;
  return result.m_vKeys;
}

TEST(SearchForcedMateRootMoves, EveryKeyProvenOnOneOrEightThreadsIsAReferenceKey) {
  matepos::TMatePositionSource source(5381, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int proven = 0;
  for (int i = 0; i < 6 / refcheck::kScale + 1; ++i) {
    const int plies = 3 + 2 * (i % 3);
    // A position with a key where the reference can list them all; the
    // mates of four are checked key by key.
    std::string fen;
    std::vector<std::string> keys;
    for (int tries = 0; tries < 400; ++tries) {
      TChessboard* b = source.Next(root, plies);
      if (b != root.get()) continue;  // the double-step child has no FEN of its own
      fen = matepos::Describe(b);
      if (plies == 7) break;
      keys = materef::ReferenceKeys(b, plies);
      if (!keys.empty()) break;
    }
    TRootBoard board(fen.c_str(), plies);
    ASSERT_TRUE(board.IsSetUp()) << fen;
    std::map<std::string, bool> judged;  // the reference asked once a move
    materef::detail::TMemo memo;
    for (int level = 0; level <= 9; ++level) {
      for (const unsigned threads : {1u, 8u}) {
        for (const TMove key : SearchKeys(fen, plies, level, threads)) {
          ++proven;
          const std::string text = movetest::MoveText(key);
          if (!judged.contains(text))
            judged[text] = plies == 7 ? ReferenceMatesWith(board.get(), key, memo)
                                      : std::find(keys.begin(), keys.end(), text) != keys.end();
          const bool isKey = judged[text];
          EXPECT_TRUE(isKey) << fen << ", plies " << plies << ", " << text << ", level " << level << ", " << threads
                             << " threads";
        }
      }
    }
  }
  EXPECT_GT(proven, 0);
}

}  // namespace
