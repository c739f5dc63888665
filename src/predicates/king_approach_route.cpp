/*
 * Builds a map of squares the White king may use and takes the first step of a route over it to
 * the Black king. For each square the map weighs present attacks first, then the moves
 * ListBlackLinesToSquare finds for bringing another man to bear. FindWhiteKingPathStep runs both
 * stages with no acceptance test, so one remaining such move closes a square.
 */
#include "predicates/king_approach_route.h"

#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "predicates/king_route_search.h"
#include "predicates/square_reach_services.h"

namespace {

constexpr std::uint8_t ROUTE_ALLOWED = 1;

bool IsInAvoidList(const TChessboard* board, int square) {
  const TSearchState& state = board->m_pSearchContext->m_State;
  // The count is capped at the array's size so that the loop cannot read past its end.
  const int count = state->m_HeuristicLine.m_Unwritten.m_ucKingAvoidCount <
                            sizeof state->m_HeuristicLine.m_Unwritten.m_ucKingAvoidSquares
                        ? state->m_HeuristicLine.m_Unwritten.m_ucKingAvoidCount
                        : sizeof state->m_HeuristicLine.m_Unwritten.m_ucKingAvoidSquares;
  for (int i = 0; i < count; ++i)
    if (state->m_HeuristicLine.m_Unwritten.m_ucKingAvoidSquares[i] == square) return true;
  return false;
}

}  // namespace

std::uint8_t ListBlackLinesToSquare(const TChessboard* board, int file, int rank, TMove* out) {
  const int target = SquareAt(file, rank);
  int count = 0;
  for (int s = 0; s < 64 && count < MAX_MOVES; ++s) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsBlack(code) || s == target) continue;
    // Steps 1 to 3: the king and a pawn that bears at once always count, other men only when no pin freezes them.
    const bool atOnce = code == BLACK_KING || (code == BLACK_PAWN && IsBlackPawnAskedWithoutPinTest(board, s));
    if (!atOnce && IsBlackFigureFrozenByPin(board, FileOf(s), RankOf(s))) continue;
    // Step 4: a man already attacking the square adds nothing; the others list their ways to it.
    if (DoesFigureAttackSquare(board, target, s)) continue;
    // Each call writes behind the moves already gathered and is told the room left, so the total
    // stays within MAX_MOVES.
    count += CanManReachSquare(board, s, target, out + count, MAX_MOVES - count);
  }
  return static_cast<std::uint8_t>(count);
}

void BuildKingApproachMap(const TChessboard* board, std::uint8_t* allowed, TBlackLinesTest acceptLines) {
  const int blackKing = board->BlackKingSquare();
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    allowed[s] = 0;
    if (IsWhite(code) && code != WHITE_KING) continue;
    // This comes before the avoid and attack tests because the square is the route's target, and
    // the route search refuses to enter a square marked 0.
    if (s == blackKing) {
      allowed[s] = ROUTE_ALLOWED;
      continue;
    }
    if (IsInAvoidList(board, s)) continue;
    if (IsSquareAttackedByBlackWithoutKing(board, FileOf(s), RankOf(s)) && !IsPromotionSquareGuardedOnce(board, s))
      continue;
    TMove moves[MAX_MOVES];
    std::uint8_t n = ListBlackLinesToSquare(board, FileOf(s), RankOf(s), moves);
    // The Black king's own steps are taken out before the count is judged; otherwise squares near
    // him would be closed merely because he can approach them.
    if (n > 0) n = RemoveMovesNearSquare(moves, n, blackKing, s);
    if (n == 0 || (acceptLines != nullptr && acceptLines(board, moves, n))) allowed[s] = ROUTE_ALLOWED;
  }
}

std::uint8_t FirstStepTowardBlackKing(const TChessboard* board, const std::uint8_t* allowed) {
  std::uint8_t route[ROUTE_CAPACITY];
  const int length = FindKingRoute(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank, board->m_cBlackKingFile,
                                   board->m_cBlackKingRank, allowed, route, 0, nullptr, NO_ROUTE_LIMIT);
  // The length counts squares, both ends included: king, one square between and target give 3, and
  // route[1] is the step. A length of 1 means no step is needed, and -1 means no route; both give
  // NO_SQUARE.
  return length <= 1 ? NO_SQUARE : route[1];
}

std::uint8_t FindWhiteKingPathStep(const TChessboard* board) {
  std::uint8_t allowed[64];
  BuildKingApproachMap(board, allowed, nullptr);
  return FirstStepTowardBlackKing(board, allowed);
}
