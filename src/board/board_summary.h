#pragma once
// Upkeep of the summary a board carries besides its squares: piece counts,
// king squares, checkers, the Black king's edge distance and the White piece
// lists.
//
// While m_bWhiteListsValid is set, White has at most one queen and two each
// of rooks, bishops and knights, two bishops stand on squares of different
// colours, and the first min(count, capacity) entries of each list name
// squares holding that man. Every routine here that could break this marks
// the lists invalid instead, so a valid list is never incomplete.

#include <cstdint>

#include "board/chessboard.h"
#include "board/figure_codes.h"
#include "board/move.h"

// Writes the code on the square and adds the man to the summary (count,
// king square, White list while valid). Never removes what stood there.
// A man the lists cannot hold (third rook, bishop or knight, second queen,
// second bishop on the colour of the listed one) makes the lists invalid.
// Empty, 0xA2 and unknown codes are only written: 0xA2 is never counted.
void PutFigure(TChessboard* board, int square, TFigureCode code);

// Lifts the man off the square for a test: empties it and lowers its count;
// a listed White rook, bishop or knight leaves the lists (the second entry
// moves up). Kings and 0xA2 only leave the square; no count ever wraps.
// PutFigure puts the man back.
void LiftFigureFromSquare(TChessboard* board, int square);

// Rebuilds counts, king squares, White lists, both checkers and the Black
// king's edge distance from the 64 squares, and clears the two capture
// counters of m_ucPlayFlags. With clear set, also zeroes m_usNodeFlags and
// m_uiSpecialHeuristics. False (summary partly rebuilt; the board must not
// be searched) for a pawn 0x42/0x82 on the first or last rank, not exactly
// one king a side, or both kings in check.
bool RecomputeChessboardSummary(TChessboard* board, bool clear);

// Refills the four White lists from the squares (first squares from a1 up)
// for every kind whose count is not 0. Marks them valid only when the
// counts fit the lists and two bishops stand on different colours.
void RebuildWhitePieceLists(TChessboard* board);

// True when White counts two or more bishops and the first two found from
// a1 up stand on squares of one colour.
bool AreWhiteBishopsOnSameColor(const TChessboard* board);

// Count and list update after MakeWhiteMove wrote the promoted man on the
// move's to-square: one White pawn less, one man of the promotion kind more.
void UpdateCountsAfterWhitePromotion(TChessboard* board, TMove move);

// Count update after a Black promotion: one Black pawn less (none when the
// move's from-square still holds a capture-only pawn 0xA2, which was never
// counted; call it before the from-square is emptied), one man of the
// promotion kind more.
void UpdateCountsAfterBlackPromotion(TChessboard* board, TMove move);

// Stores the Black king's distance from the nearest edge in bits 3-4 of
// m_usStateFlags, from the king coordinates; other bits unchanged.
inline void StoreBlackKingEdgeDistance(TChessboard* board) {
  const std::uint8_t f = EdgeDistance[board->m_cBlackKingFile & 7];
  const std::uint8_t r = EdgeDistance[board->m_cBlackKingRank & 7];
  const int d = f < r ? f : r;
  board->m_usStateFlags =
      static_cast<std::uint16_t>((board->m_usStateFlags & ~SF_EDGE_DISTANCE) | (d << SF_EDGE_DISTANCE_SHIFT));
}
