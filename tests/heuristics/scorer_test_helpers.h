#pragma once
// Calling the Black-reply scorers from tests: the full scorer's six
// instances and the reduced scorer's four by their switches, the reply lists the search hands it, and the replies that
// refute by the rules of chess alone.

#include <set>
#include <string>
#include <vector>

#include "board/evasions.h"
#include "board/move_generators.h"
#include "heuristics/scorer/black_reply_scorer.h"
#include "heuristics/scorer/reply_scorer.h"
#include "mate_reference.h"
#include "move_test_helpers.h"

namespace scorertest {

struct TInstance {
  bool forcedMate;
  bool logMoves;
  bool defence = false;
  bool reduced = false;
};

// The reduced scorer's code read as the full scorer's result (its 1 for a
// deciding reply reads as one reply kept: the list holds that reply first).
inline TScorerResult ReducedResult(int code) {
  return code >= 0 ? KeptReplies(code) : ScorerDecision(static_cast<TScorerVerdict>(code));
}

inline TScorerResult CallScorer(TInstance instance, TChessboard& node, int count, TMove* moves) {
  if (instance.reduced) {
    if (instance.forcedMate)
      return ReducedResult(instance.logMoves ? FilterAndOrderBlackMovesReduced<true, true>(&node, count, moves)
                                             : FilterAndOrderBlackMovesReduced<true, false>(&node, count, moves));
    return ReducedResult(instance.logMoves ? FilterAndOrderBlackMovesReduced<false, true>(&node, count, moves)
                                           : FilterAndOrderBlackMovesReduced<false, false>(&node, count, moves));
  }
  if (instance.defence)
    return instance.logMoves
               ? FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Logged, TScorerNodes::DefenceAnalysis>(
                     node, count, moves)
               : FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::DefenceAnalysis>(
                     node, count, moves);
  if (instance.forcedMate)
    return instance.logMoves
               ? FilterAndOrderBlackMoves<TScorerMode::ForcedMate, TScorerLog::Logged, TScorerNodes::Search>(
                     node, count, moves)
               : FilterAndOrderBlackMoves<TScorerMode::ForcedMate, TScorerLog::Silent, TScorerNodes::Search>(
                     node, count, moves);
  return instance.logMoves ? FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Logged, TScorerNodes::Search>(
                                 node, count, moves)
                           : FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::Search>(
                                 node, count, moves);
}

// Black to move: the evasions in check, else every man's moves from a1 up.
inline int PseudoLegalReplies(TChessboard* node, TMove* out) {
  if (node->m_cBlackKingChecker != CHECKER_NONE) return GenerateBlackEvasions(node, out);
  int count = 0;
  for (int s = 0; s < 64; ++s)
    if (IsBlack(node->m_ucSquares[s])) count += GenerateBlackFigureMoves(node, s, out + count);
  return count;
}

inline int LegalReplies(TChessboard* node, TMove* out) { return materef::LegalMoves(node, out); }

// The replies after which White has no mate within the node's plies.
inline std::set<std::string> Refutations(TChessboard* node) {
  std::set<std::string> refutations;
  TMove moves[materef::kMoveRoom];
  const int count = LegalReplies(node, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard* child = materef::PlayOnChild(node, moves[i]);
    if (!materef::WhiteMatesWithin(child, node->m_usPliesLeft - 1)) refutations.insert(movetest::MoveText(moves[i]));
  }
  return refutations;
}

// The scorer's order of the legal replies under the node's SH word, with
// the count it keeps.
inline std::vector<std::string> ScorerOrder(TChessboard* node, int* kept = nullptr) {
  TMove moves[MAX_MOVES];
  const int count = LegalReplies(node, moves);
  const TScorerResult result =
      FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::Search>(*node, count, moves);
  if (kept != nullptr) *kept = result.m_ucKept;
  return movetest::Texts(moves, count);
}

// A Black king triangle and back: the reply to a8 repeats the root six
// plies (far) or four plies (near) after it.
struct TRepetitionLine {
  movetest::TRootBoard root{"k7/8/8/8/8/8/8/K6R w", 21};
  TChessboard* node = nullptr;
  explicit TRepetitionLine(bool far) {
    node = far ? movetest::PlayLine(root.get(), {"a1a2", "a8a7", "a2b1", "a7b8", "b1a1"})
               : movetest::PlayLine(root.get(), {"a1b1", "a8b8", "b1a1"});
  }
};

// A special-heuristics word with its name, for tables of cases.
struct TShWord {
  std::uint32_t bits;
  const char* name;
};

// The score a scorer wrote into a reply.
inline int ScoreOf(const TMove& m) { return static_cast<std::int8_t>(m.m_ucExtra); }

}  // namespace scorertest
