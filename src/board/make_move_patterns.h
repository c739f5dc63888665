#pragma once
// Small material and history predicates that make-move asks: endings White
// cannot win, the light-material pattern, where a Black man came from.
//
// "The first White pawn" is the 0x42 on the lowest-numbered square. Squares
// around the Black king are its up to eight neighbours; a Black man there is
// any code with bit 0x80 (0xA2 included). All routines read the board only,
// except RemoveIrrelevantWhiteMinorPiece.

#include <cstdint>

#include "board/chessboard.h"

// Node flag 0x0008: White has no rook or queen, at most one bishop or knight
// and at least one pawn, and the Black king is hemmed in by its own men
// (none around it in a corner, at most one elsewhere).
bool IsLightMaterialPattern(const TChessboard* board);

// King and one White pawn against a bare king, White to move: true when the
// ending is a known draw by the king-and-opposition rules.
bool IsSinglePawnEndingDrawn(const TChessboard* board);

// King, bishop and rook pawn against a bare king: true when the bishop does
// not control the promotion square and the Black king holds the corner.
bool IsWrongBishopRookPawnDrawn(const TChessboard* board);

// White has only king and pawns: true when no White pawn can matter for a
// mate within the White moves left ((plies + 1) / 2).
bool TestWhitePawnsAgainstPlies(const TChessboard* board);

// True when two Black pawns stand so that, with the White men to spare, they
// can shut the Black king in the corner of the rook pawn on pawnSquare.
bool HasBlackPawnsInRookPawnCone(const TChessboard* board, int pawnSquare);

// True when some White pawn can capture now (en passant included).
bool CanWhitePawnCapture(const TChessboard* board);

// True when White has no pawn, or all its pawns stand on one rook file.
bool AreAllWhitePawnsOnOneRookFile(const TChessboard* board);

// True when a Black pawn 0x82 stands on the file (ranks 1 to 6).
bool HasBlackPawnOnFile(const TChessboard* board, int file);

// Whether the Black man now on the square came there, by Black moves of the
// line, from a square where a Black pawn stood (a promoted pawn). Traced up
// the parent chain; at the root only while a shown position is analysed.
bool HasBlackPawnMoved(const TChessboard* board, int square);

// With exactly one White bishop or knight: lifts it (square emptied, count
// lowered, lists untouched) unless it stands in a battery against the Black
// king. Returns the lifted code (0x44 or 0x50) with *outSquare set, else 0.
// The caller puts the man back with PutFigure.
TFigureCode RemoveIrrelevantWhiteMinorPiece(TChessboard* board, std::uint8_t* outSquare);

// Square of the first White pawn, or -1.
int FindFirstWhitePawn(const TChessboard* board);

// Square of the first White bishop: entry 0 of the list while the lists are
// valid, else the first found from a1 up; -1 when White has none.
int FindFirstWhiteBishop(const TChessboard* board);

// True when White has at least one bishop and no two of different colours
// (the listed pair while the lists are valid, else every bishop).
bool AreAllWhiteBishopsOnOneColor(const TChessboard* board);

// Number of Black men (code bit 0x80) on the squares next to the Black king.
int CountBlackMenNextToBlackKing(const TChessboard* board);

// True when the Black king stands in a corner.
bool IsBlackKingInCorner(const TChessboard* board);
