#pragma once
// The two assessments of a start position (White to move) on which the
// forced-mate parameter choice leans. Both are decision lists: the first
// rule that fires answers. W and B are the material sums of White and Black
// (queen 9, rook 5, bishop 3, knight 3, pawn 1); blackKingFlights counts the
// Black king's flight squares with the king taken off. The board is left
// as it was.

#include <cstdint>

#include "board/chessboard.h"

// 0 when it has nothing to say, else a raw parameter word: 1, 2, 3 or 0x0302.
std::uint16_t AssessForcedMateByMaterialAndThreats(TChessboard* board, std::int16_t whiteMaterial,
                                                   std::int16_t blackMaterial, std::uint8_t blackKingFlights);

// A relax class 0..4. rookFlag: White has no queen, one or two rooks, and
// every White rook is unhelpful.
std::uint8_t AssessForcedMateByAttack(TChessboard* board, std::int16_t whiteMaterial, std::int16_t blackMaterial,
                                      bool rookFlag);

// Black's checks that White cannot answer by taking the checker (White to
// move: 1 in check, else counted after a White pass).
std::uint8_t CountBlackSafeChecks(TChessboard* board);

// 1 when the kings are at most 4 apart, plus White's bishops, rooks and
// queens, plus its knights within 5 of the Black king.
std::uint8_t CountWhiteUnitsInRange(const TChessboard* board);
