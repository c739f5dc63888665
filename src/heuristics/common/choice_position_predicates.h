#pragma once
// Position predicates of the heuristic choice that the per-reply checks ask.

#include <cstdint>

#include "board/attacker_lists.h"
#include "board/chessboard.h"

// A Black man can move onto the empty square: the king when next to it and
// White does not cover it, another man by its move (pins respected).
bool CanBlackMoveAnyMan(TChessboard* board, int square);

// The White pawn on the highest square (255 without one).
std::uint8_t FindHighestWhitePawn(const TChessboard* board);

// White pawns in the rectangle of files and ranks given (inclusive).
int CountWhitePawnsInArea(const TChessboard* board, int fileFrom, int rankFrom, int fileTo, int rankTo);

// The Black knight's jump is usable: the knight is not pinned to its king,
// and White does not attack the target or another Black man defends it.
bool IsBlackKnightJumpSafe(TChessboard* board, int from, int to);

// The directions in which the Black queen on the square has a move to a
// square White does not attack.
std::uint8_t CountSafeBlackQueenDirections(TChessboard* board, int square);

// The White figure on the square cannot get out: every square its kind
// steps to holds a White man, or, for a knight, every jump is barred by
// White men or by Black pawns' guard.
bool IsWhiteFigureBoxedIn(const TChessboard* board, int square);

// Black's legal moves (with White to move, after a White pass; 0 when the
// pass cannot be made).
int CountBlackLegalMoves(TChessboard* board);

// A White knight, bishop, rook or queen reaches the square along a clear
// line or by its jump, pins not asked: the first one found (knights, the
// queen, rooks, bishops by the piece lists when valid; else knights,
// diagonals, files and ranks) has its file and rank written to out[0] and
// out[1].
bool FindWhiteFigureReachingSquare(const TChessboard* board, int file, int rank, std::uint8_t* out);

// On an empty square: FindWhiteFigureReachingSquare. On a White man: false.
// On a Black man: an unpinned White bishop, rook, queen or knight takes it,
// while White is not in check or the man on the square gives the check (in
// a check from elsewhere only the king could take).
bool CanWhiteFigureCaptureOnSquare(const TChessboard* board, int file, int rank);

// The Black men other than the king that can move onto the empty square
// (pawn steps and double steps, knights, sliders), pinned men left out; their
// files and ranks as pairs in out (room for 2 x INTERPOSER_CAPACITY). The count.
std::uint8_t ListBlackMenReachingSquare(const TChessboard* board, int file, int rank, std::uint8_t* outPairs);
