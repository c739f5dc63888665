/*
 * Gives the choice rules their common measures of a position and their access to the special
 * heuristic bits. Counts, material and distances are read straight from the board on each call, so
 * they follow any lifted or moved man. The bit helpers all work on the board's one heuristics
 * word, which lets a later rule test or undo what an earlier one chose.
 */
#include "heuristics/choice/choice_survey.h"

#include <algorithm>

#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/king_zone_counts.h"

int EdgeDistanceOf(const TChessboard* board) {
  const int f = board->m_cBlackKingFile;
  const int r = board->m_cBlackKingRank;
  // Zero means the edge and three the centre; a king on file 1 and rank 4 gives min(1, 6, 4, 3) =
  // 1.
  return std::min({f, 7 - f, r, 7 - r, 3});
}

int KingsDistance(const TChessboard* board) { return KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()); }

int CountOf(const TChessboard* board, int index) { return board->m_ucFigureCounts[index]; }

int WhiteFiguresOnBoard(const TChessboard* board) {
  return CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS) + CountOf(board, FC_WHITE_BISHOPS) +
         CountOf(board, FC_WHITE_KNIGHTS);
}

int BlackFiguresOnBoard(const TChessboard* board) {
  return CountOf(board, FC_BLACK_QUEENS) + CountOf(board, FC_BLACK_ROOKS) + CountOf(board, FC_BLACK_BISHOPS) +
         CountOf(board, FC_BLACK_KNIGHTS);
}

// Kings add nothing: queen, rook, knight and four pawns make 9 + 5 + 3 + 4 = 21.
int WhiteMaterialOf(const TChessboard* board) {
  return kQueenValue * CountOf(board, FC_WHITE_QUEENS) + kRookValue * CountOf(board, FC_WHITE_ROOKS) +
         kMinorValue * (CountOf(board, FC_WHITE_BISHOPS) + CountOf(board, FC_WHITE_KNIGHTS)) +
         CountOf(board, FC_WHITE_PAWNS);
}

int BlackMaterialOf(const TChessboard* board) {
  return kQueenValue * CountOf(board, FC_BLACK_QUEENS) + kRookValue * CountOf(board, FC_BLACK_ROOKS) +
         kMinorValue * (CountOf(board, FC_BLACK_BISHOPS) + CountOf(board, FC_BLACK_KNIGHTS)) +
         CountOf(board, FC_BLACK_PAWNS);
}

THeldInBlackFigures HeldInBlackFiguresAtRoot(const TChessboard* board) {
  const THeuristicParameters& p = HeuristicParameters(StateOf(board));
  return {p.m_ucLockedBlackQueens, p.m_ucLockedBlackRooks, p.m_ucLockedBlackBishops, p.m_ucLockedBlackKnights};
}

bool THeldInBlackFigures::AllOf(const TChessboard* board) const {
  // Only the totals over the four kinds are compared, so a Black side without figures also passes,
  // as 0 >= 0.
  return queens + rooks + bishops + knights >= BlackFiguresOnBoard(board);
}

int LiftedKingFlights(TChessboard* board) { return CountBlackKingFlightsKingLifted(board); }

void Set(TChessboard* board, std::uint32_t bits) { board->m_uiSpecialHeuristics |= bits; }
void Clear(TChessboard* board, std::uint32_t bits) { board->m_uiSpecialHeuristics &= ~bits; }
// With several bits given, one of them being set is enough.
bool Has(const TChessboard* board, std::uint32_t bits) { return (board->m_uiSpecialHeuristics & bits) != 0; }
