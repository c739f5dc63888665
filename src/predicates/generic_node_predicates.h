#pragma once
// Small position tests and the piece-by-piece White move generation that
// the generic mate search node asks on every node outside the sea-snake
// generation. A man moved or lifted for one test is back on return.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/zugzwang_triangle_pattern.h"

// The squares BuildKingMirrorSquares fills (255 none).
struct TKingMirrorSquares {
  std::uint8_t m_ucMirror;        // M, the Black king reflected through the given square
  std::uint8_t m_ucQueenSquare1;  // Q1 = (king file, M rank)
  std::uint8_t m_ucQueenSquare2;  // Q2 = (M file, king rank)
  std::uint8_t m_ucGiven;
  std::uint8_t m_ucRookSquare;  // the Black rook met from the given square towards the king
  std::uint8_t m_ucRookRankOnKingFile;
  std::uint8_t m_ucRookFileOnKingRank;
  std::uint8_t m_ucFlag;  // set to 0 here; kept by the callers
};

// The node's step-by-step White generation. In check: the evasions written
// from moves[0], their number added to count, false (no further steps).
// Otherwise the moves of the first White man from the cursor up that has
// any: written from moves[0], count set to their number, the cursor moved
// past the man, true; false when no man is left.
bool GenerateNextWhitePieceMoves(const TChessboard* board, TMove* moves, std::uint8_t* count, int* cursor);

// Some root White pawn of the sea-snake pattern, traced to its square and
// within one file of the square, walks up its file to the eighth rank over
// squares that are empty or hold the White king, no Black pawn standing
// beside the walk from its second square on.
bool IsTrackedPawnPathFree(const TChessboard* board, int square);

// A seventh-rank White pawn can promote onto an empty square, or take a
// Black man diagonally in front, not next to the Black king, that no Black
// man but the king attacks (the pawn lifted).
bool HasWhitePawnSafePromotion(TChessboard* board);

// From the square along its rank towards the Black king's file: the first
// man when it is a Black man other than the king standing on a file or
// diagonal of the king and pinned to it; 0 otherwise (and on the king's
// file or rank).
std::uint8_t FindPinnedBlackPieceOnRank(const TChessboard* board, int square);

// The king-mirror squares of the square (on a diagonal of the Black king).
TKingMirrorSquares* BuildKingMirrorSquares(TChessboard* board, TKingMirrorSquares* record, int square);

// With the White queen moved to the square for the test: some square next to
// the Black king holds no Black man and is not attacked by White.
bool CanBlackKingFleeWithQueenOn(TChessboard* board, int square);

// Some Black pawn can take a White man diagonally below it, the pin rule
// allowing.
bool CanBlackPawnCaptureWhitePiece(const TChessboard* board);

// With figures kept blocked: a Black pawn that can move stands where its
// move frees a listed Black figure (a knight's jump away from a knight; next
// to the others, on their line).
bool CanBlackPawnReleaseTrackedPiece(TChessboard* board);

// White has one queen and Black a rook, and the board matches the pattern's
// reference up to Black pawns, the queen on one of its squares and the rook
// on one of its squares.
bool MatchesZugzwangTrianglePattern(const TChessboard* board, const TZugzwangTrianglePattern& pattern);
