/*
 * Answers questions about the current position: whether two White pawns cage the Black king, where
 * the men named by the problem stand now, and which squares of a list pass a filter. The list
 * functions append to the caller's list and leave its earlier entries in place.
 */
#include "search/heuristic_choice_services.h"

#include "board/attacker_lists.h"
#include "board/figure_counts.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "problem/chess_problem.h"
#include "search/indicated_men.h"
#include "search/rook_queen_mate_probe.h"

bool IsBlackKingCagedByPawns(const TChessboard* board) {
  if (CountWhiteOfficers(board) != 0) return false;
  const int king = board->BlackKingSquare();
  const int f = FileOf(king);
  // Ranks count from 0, so 7 is the eighth. Files b to g keep both neighbours on the board: a king
  // on g8 needs pawns on f6 and h6, with f7, h7, f8 and h8 empty.
  if (RankOf(king) != 7 || f < 1 || f > 6) return false;
  const TFigureCode* sq = board->m_ucSquares;
  if (sq[SquareAt(f - 1, 5)] != WHITE_PAWN || sq[SquareAt(f + 1, 5)] != WHITE_PAWN) return false;
  for (const int s : {SquareAt(f - 1, 6), SquareAt(f + 1, 6), SquareAt(f - 1, 7), SquareAt(f + 1, 7)})
    if (sq[s] != EMPTY || IsSquareAttackedByBlackWithoutKing(board, FileOf(s), RankOf(s))) return false;
  return true;
}

void CollectSortIndicationSquares(const TChessboard* board, TShortSquareList* out) {
  const TChessProblem* problem = ProblemOf(board);
  if (problem == nullptr || !problem->m_mapIndicationSquares) return;
  for (const auto& entry : *problem->m_mapIndicationSquares) {
    if (entry.first >= 64) continue;
    const std::uint8_t now = CurrentSquareOfIndicatedMan(board, static_cast<int>(entry.first));
    if (now == NO_SQUARE || out->Contains(now)) continue;
    if (out->m_ucCount >= TShortSquareList::kCapacity) return;
    out->Add(now);
  }
}

std::uint8_t FilterRookAndQueenSquares(const TChessboard* board, TShortSquareList* out, const TShortSquareList& in) {
  for (const std::uint8_t s : in) {
    const std::uint8_t kind = KindOf(board->m_ucSquares[s]);
    if (kind == KIND_ROOK || kind == KIND_QUEEN) out->Add(s);
  }
  // Earlier entries count too: two squares already in out and one rook found give 3.
  return out->m_ucCount;
}

std::uint8_t FilterSquaresCloseToBlackKing(const TChessboard* board, TShortSquareList* out,
                                           const TShortSquareList& in) {
  for (const std::uint8_t s : in)
    if (IsSquareCloseToBlackKingLine(board, FileOf(s), RankOf(s))) out->Add(s);
  return out->m_ucCount;
}
