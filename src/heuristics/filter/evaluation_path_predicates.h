#pragma once
// The small board tests and list functions of the filter's evaluation path
// (and the head of its heuristic path): plain functions of the position
// that keep no state. Squares 0..63; "next to" is king distance 1.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Geometry along the Black king's lines.
int CountEmptySquaresOnBlackKingLine(const TChessboard* board, int square);
bool AreTwoWhiteSlidersOnBlackKingRay(const TChessboard* board, int fileStep, int rankStep);
bool IsBlackSliderBehindSquare(const TChessboard* board, TMove move, int square);
bool IsBlackKingAlignedWithPath(const TChessboard* board, int s, int t);
bool IsBlackKingLineCutByWhiteRook(const TChessboard* board, int file, int rank);
// The rook on the square stands next to the Black king, or walks to it
// without meeting a man: along its rank when it is two or more files away
// but at most one rank, along its file when it is at most one file away.
bool IsRookAtOrOpenToBlackKing(const TChessboard* board, int square);
bool IsOnMainDiagonal(int square);
std::uint8_t FindBlackManOnMainDiagonal(const TChessboard* board, int square);
constexpr int ClampToInnerLine(int coordinate) { return coordinate < 1 ? 1 : coordinate > 6 ? 6 : coordinate; }

// The Black king on the edge (GetBlackKingEdge of the position predicates):
// 255 when it is on none, else whether the square lies more than one step
// from the king along that edge.
std::uint8_t IsSquareAwayFromBlackKingAlongEdge(const TChessboard* board, int square);

// Pawns and files.
bool IsWhitePawnOnSeventhNearBlackKing(const TChessboard* board);
bool IsPawnPathAttackedByBlack(const TChessboard* board, int file, int rank);
bool IsFileBelowEmptyAndUnguarded(const TChessboard* board, int square);
bool IsLoneWhitePawnBelowSquare(const TChessboard* board, int file, int rank);
bool IsBlackPawnAheadOnFile(const TChessboard* board, int file, int rank);
bool HasBlockedBlackPawnOnFile(const TChessboard* board, int file);
int FindPawnBelowOnFile(const TChessboard* board, int file, int rank, bool* passedMen);
int CountBlackPawnMovesFromSquare(const TChessboard* board, int file, int rank);
int CountBlackPawnMoves(TChessboard* board);

// Black figures.
std::uint8_t IsBlackFigureShutIn(TChessboard* board, int square);
bool AreFreeBlackFiguresOnlyRookByKing(const TChessboard* board);
bool IsBlockedFigureNextToSquare(const TChessboard* board, int square);
std::uint8_t FindLastMovedBlackFigure(const TChessboard* board);
std::uint8_t FindLoneAttackingBlackPawn(const TChessboard* board, int square);
bool IsEdgeSquareGuardedOnlyByKingAndKnight(const TChessboard* board, int square);

// White men and moves.
bool IsWhiteMoveSafeAndUnpinned(const TChessboard* board, TMove move);
std::uint16_t FindWhiteRookShuttle(const TChessboard* board);
bool DoesWhiteMoveGiveCheck(TChessboard* board, TMove move);
bool IsLastWhiteCaptureNearBlackKingSafe(TChessboard* board, int distance);

// Black king mobility: the most flights the Black king keeps after a reply,
// 9 as soon as a reply cannot be made.
int MaxBlackKingFlightsAfterReply(TChessboard* board);

// The first number of moves d from 1 to limit within which White, with a
// queen, wins Black's rook or mates (the queen-against-rooks search); its
// first move is written to out (a null move when the win needs none). 0 when
// there is none.
int FindShortestQueenWinDepth(TChessboard* board, TMove* out, int limit);

// A pawn on the fourth rank that White's queen can take (heuristic path).
std::uint8_t FindWeakBlackPawnSquare(const TChessboard* board);

// Score lists.
int CountLeadingEqualScores(const TMove* moves, int count);
int LongestRunOfEqualScores(const TMove* moves, int count);
inline void SwapMoves(TMove& a, TMove& b) {
  const TMove t = a;
  a = b;
  b = t;
}
