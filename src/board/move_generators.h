#pragma once
// Pseudo-legal moves of one man on one square.
//
// Every routine writes from its out array's first entry (from, to and the
// promotion kind 12, 8, 4 or 16; byte 3 is left as it was) and returns the
// number written. The caller provides room: a queen yields at most 27 moves,
// a king 10, a pawn 12. Apart from castling and a White pawn while White is
// in check, the king of the moving side is not looked at; legality is the
// callers' (DropIllegalWhiteMoves / DropIllegalBlackMoves) or make-move's.
//
// Emission orders are part of the contract, since the search sees moves in
// this order: rays north, south, east, west, then north-east, north-west,
// south-east, south-west; knight jumps by offsets -17, +15, -10, +6, -15,
// +17, -6, +10; king steps by -8, -9, -7, +8, +7, +9, -1, +1, then castling;
// pawn: push (or its four promotions), double step, capture and en passant
// towards the lower file, then towards the higher file.
//
// Castling rights are read from the line: the root board of the context and
// the last moves of this board and its ancestors (see castling_rights.h).
// En passant needs a board with a parent whose last move was the double step.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// By the code on the square: White king, pawn, bishop, rook, queen (rook
// moves then bishop moves), knight. Any other code yields 0.
std::uint8_t GenerateWhiteFigureMoves(const TChessboard* board, int square, TMove* out);

// The Black twin. The capture-only pawn 0xA2 gets its captures (it may only
// capture), never a push.
std::uint8_t GenerateBlackFigureMoves(const TChessboard* board, int square, TMove* out);

// Room the generators above may fill for one man (a queen has 27 moves).
inline constexpr int FIGURE_MOVE_ROOM = 32;

// The moves of every man of the side to move, from a1 to h8, by the two
// generators above; a man whose moves would not fit in the room that is
// left ends the list before it (then `truncated`, when given, is set).
// Returns the count.
int GenerateAllMoves(const TChessboard* board, TMove* out, int room, bool* truncated = nullptr);

// Pushes, double step, promotions, captures and en passant of the White pawn.
// While White is in check the answers come from AppendWhitePawnEvasions.
std::uint8_t AppendWhitePawnMoves(const TChessboard* board, int file, int rank, TMove* out);
// The Black pawn 0x82, mirrored; no in-check branch.
std::uint8_t AppendBlackPawnMoves(const TChessboard* board, int file, int rank, TMove* out);
// The captures and en passant of a Black pawn (0x82 or 0xA2), no pushes.
std::uint8_t AppendBlackPawnCaptures(const TChessboard* board, int file, int rank, TMove* out);

// Knight jumps onto squares without a man of the knight's colour.
std::uint8_t AppendWhiteKnightMoves(const TChessboard* board, int file, int rank, TMove* out);
std::uint8_t AppendBlackKnightMoves(const TChessboard* board, int file, int rank, TMove* out);

// Diagonal rays of a bishop or queen, orthogonal rays of a rook or queen.
std::uint8_t AppendWhiteBishopMoves(const TChessboard* board, int square, TMove* out);
std::uint8_t AppendBlackBishopMoves(const TChessboard* board, int square, TMove* out);
std::uint8_t AppendWhiteRookMoves(const TChessboard* board, int square, TMove* out);
std::uint8_t AppendBlackRookMoves(const TChessboard* board, int square, TMove* out);

// King steps onto squares without an own man (not tested for attack), then
// short and long castling when the king stands on its home square, the
// rook is unmoved in the line, the king is not in check and the squares the
// king crosses and lands on are not attacked.
std::uint8_t GenerateWhiteKingMoves(const TChessboard* board, int file, int rank, TMove* out);
std::uint8_t AppendBlackKingMoves(const TChessboard* board, int file, int rank, TMove* out);

// Capture-only White variants.
std::uint8_t GenerateWhiteKingCaptures(const TChessboard* board, int file, int rank, TMove* out);
// While White is in check the answers come from AppendWhitePawnCaptureEvasions.
std::uint8_t AppendWhitePawnCaptures(const TChessboard* board, int file, int rank, TMove* out);
std::uint8_t AppendWhiteKnightCaptures(const TChessboard* board, int file, int rank, TMove* out);
// On each ray, the first man when it is Black.
std::uint8_t AppendWhiteBishopCaptures(const TChessboard* board, int square, TMove* out);
std::uint8_t AppendWhiteRookCaptures(const TChessboard* board, int square, TMove* out);

// Discovered-check helpers: the caller has found a White slider behind the
// man, on a line to the Black king. The pawn's moves that leave that line
// (a pawn on the Black king's file keeps only its captures; a pawn on a
// diagonal drops the captures that stay on a diagonal of the king).
std::uint8_t AppendWhitePawnMovesOffKingLine(const TChessboard* board, int file, int rank, TMove* out);
// White king steps off the line to the Black king, and castling when the
// Black king stands on the first rank with nothing between the kings.
std::uint8_t AppendWhiteKingMovesOffKingLine(const TChessboard* board, int file, int rank, TMove* out);
