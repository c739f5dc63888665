#pragma once
// White moves onto one square without generating White's whole move list,
// and king steps that uncover a White slider's line.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Room enough for ListLegalWhiteMovesToSquare: 8 knights, the first man of 8
// rays, 8 pawn promotions and a king step.
inline constexpr int MOVES_TO_SQUARE_CAPACITY = 32;

// The legal White moves that land on the target (an empty square or one
// holding a Black man), from out[0]: knights, sliders, pawns (promotions as
// queen, rook, bishop, knight; double step; en passant), the king. In check
// only captures of the checker, interpositions and king steps.
std::uint8_t ListLegalWhiteMovesToSquare(TChessboard* board, int target, TMove* out);

// The White king steps, off the line, that uncover a White slider standing
// behind the king on a line to the square (file, rank) with nothing between;
// only onto squares without a White man that Black does not attack. Room for
// 8 moves.
std::uint8_t ListWhiteKingStepsUnmaskingLine(TChessboard* board, int file, int rank, TMove* out);

// Which road GenerateWhiteMovesToSquare takes; both list the same moves.
enum class TWhiteListRoad : std::uint8_t { kByValidFlag, kPieceLists, kScan };

// The White moves that end on the square, pins and king safety not asked
// (make-move refuses the illegal ones), in this order: pawn captures of a
// Black man there (promotions queen, knight, rook, bishop), the en-passant
// capture of a Black pawn that just made its double step onto it (ending
// one rank above it), knights, bishops and queens, rooks and queens, the
// king. None onto a White man. The piece-list road needs valid lists; by
// default the board's valid flag chooses. Room for MOVES_TO_SQUARE_CAPACITY.
std::uint8_t GenerateWhiteMovesToSquare(const TChessboard* board, TMove* moves, int square,
                                        TWhiteListRoad road = TWhiteListRoad::kByValidFlag);
