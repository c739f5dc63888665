#pragma once
// The Black king's surroundings, asked on the scorer's node or on the board
// after a reply. Pure reads (one lifts the Black king for a moment).

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// The Black man on the square attacks a White man within two king steps of
// the Black king: pawns and knights by their captures, rooks, bishops and
// queens along their lines (a White man that does not count is looked
// through; a Black man ends the line). False for a king or a blocked pawn.
bool AttacksWhitePieceNearBlackKing(const TChessboard* board, int square);

// How costly the square is for the Black king to approach: 12 per rank the
// square lies above the king; 0 on the king's file below it (255 on its own
// square); 0 beside it on its sixth rank or higher; else the file distance
// plus the larger of it and the king's ranks to the eighth.
std::uint8_t GetBlackKingApproachCost(const TChessboard* board, int file, int rank);

// The listed squares 8 to 16 (a2 to h2, and a3) whose square one rank below
// lies within two king steps of the Black king.
std::uint8_t CountListedSquaresNearBlackKing(const TChessboard* board, const TShortSquareList& set);

// White's only queen or rook (when it has exactly one of them) can be taken
// by Black now: by the king onto a square White does not cover, or by an
// unpinned man; in check from another man only by the king.
bool CanBlackTakeLoneWhiteHeavyPiece(TChessboard* board);
