/*
 * Turns a problem's hint records and its expected-move table into one answer for a candidate move.
 * FindCandidateHint drives the rest: it looks up a record on the call's board, has it read into an
 * effect, and tries the expected move when that gave no effect. A board without a problem yields
 * neither.
 */
#include "heuristics/filter/hint_moves.h"

#include "heuristics/filter/filter_flags.h"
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
  // The tilde outranks the text. The letter count is narrowed to a signed byte, and a negative
  // result reads as Forbidden.
  if (hint.m_bTilde != 0) return {THintEffect::Forbidden, 0};
  if (hint.m_sAttachedText.empty()) return {THintEffect::Best, 0};
  const auto c = static_cast<std::int8_t>(CountLetters(hint.m_sAttachedText));
  if (c == 0) return {THintEffect::None, 0};
  if (c < 0) return {THintEffect::Forbidden, 0};
  if (c == 1) return {THintEffect::Best, 1};
  return {THintEffect::Letters, c};
}

bool MatchesExpectedMove(const TChessboard* node, TMove move) {
  const TChessProblem* problem = ProblemOf(node);
  if (problem == nullptr || (node->m_usNodeFlags & NF_EXPECTED_MOVE) == 0) return false;
  const TChessProblem::TExpectedMoveTable& table = problem->m_ExpectedMoves;
  const int from = move.m_ucFrom;
  // The table is indexed by from square; a negative entry matches nothing. The figure must still
  // be the one the table names, and a king square of 255 matches wherever the Black king stands.
  return table.m_cToSquare[from] >= 0 && table.m_cToSquare[from] == move.m_ucTo &&
         table.m_ucFigure[from] == node->m_ucSquares[from] &&
         (table.m_ucBlackKingSquare == 255 || table.m_ucBlackKingSquare == node->BlackKingSquare());
}

std::uint8_t HintLetterMaximum(const TChessboard* node) {
  const TChessProblem* problem = ProblemOf(node);
  return problem != nullptr && problem->m_SearchSortIndications ? problem->m_SearchSortIndications->m_ucLetterMaximum
                                                                : 0;
}

THintAnswer FindCandidateHint(TFilterCall& call, TChessboard* child, TMove move) {
  if (call.m_ucHintOffset == 0) return {};
  THintAnswer answer{};
  if (call.m_bHintsPresent) {
    const TSortIndication* hint = FindHintForCandidate(call.m_pBoard, child, move, call.m_shMoveNumber);
    if (hint != nullptr) answer = ReadHint(*hint);
  }
  // Forbidden is not overruled here, since only None falls through to the expected move.
  if (answer.m_Effect == THintEffect::None && MatchesExpectedMove(call.m_pBoard, move)) answer = {THintEffect::Best, 0};
  if (answer.m_Effect != THintEffect::None) call.m_bHintFound = true;
  return answer;
}
