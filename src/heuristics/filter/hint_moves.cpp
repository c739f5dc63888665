#include "heuristics/filter/hint_moves.h"

#include "problem/chess_problem.h"
#include "problem/move_notation.h"
#include "search/root_move_patterns.h"

const TSortIndication* FindHintForCandidate(TChessboard* node, TChessboard* child, TMove move,
                                            std::int16_t moveNumber) {
  const TChessProblem* problem = ProblemOf(node);
  if (problem == nullptr || !problem->m_SearchSortIndications) return nullptr;
  const TMoveFacts facts = MoveFactsOnBoards(child, node, move);
  return FindMatchingSortIndication(problem->m_SearchSortIndications->m_mapByMoveNumber, moveNumber, move, child, node,
                                    facts);
}

THintAnswer ReadHint(const TSortIndication& hint) {
  if (hint.m_bTilde != 0) return {THintEffect::Forbidden, 0};
  if (hint.m_sAttachedText.empty()) return {THintEffect::Best, 0};
  const auto c = static_cast<std::int8_t>(CountLetters(hint.m_sAttachedText));
  if (c == 0) return {THintEffect::None, 0};
  if (c < 0) return {THintEffect::Forbidden, 0};
  if (c == 1) return {THintEffect::Best, 1};
  return {THintEffect::Letters, c};
}

// TODO(problem model): the problem's expected-move table (figure and
// to-square per from-square, a Black king square), in force under node flag
// 0x8000; no routine of the root fills it, and until the problem keeps one
// nothing matches.
bool MatchesExpectedMove(const TChessboard* /*node*/, TMove /*move*/) { return false; }

std::uint8_t HintLetterMaximum(const TChessboard* node) {
  const TChessProblem* problem = ProblemOf(node);
  return problem != nullptr && problem->m_SearchSortIndications ? problem->m_SearchSortIndications->m_ucLetterMaximum
                                                                : 0;
}
