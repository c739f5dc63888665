#pragma once
// White's control of the Black king's field, as the flight counters of the
// generic node and the per-reply checks judge it. Read-only.

#include "board/chessboard.h"

// The square is controlled by White: the White king next to it (or on it),
// a pawn or knight attacking it, or a line piece whose line reaches it. A
// line piece sees through White men other than pawns: through at most one
// such man when the White piece lists are valid, through any number of men
// that are not of the line's own kinds when they are not.
bool IsSquareAttackedByWhiteUsingPieceLists(const TChessboard* board, int file, int rank);

// White has a queen: some neighbour of the square that no Black man but the
// king attacks is attacked by two or more White men, one of them the
// (listed, unpinned, not x-rayed) White queen.
bool QueenSharesFlightNeighbour(const TChessboard* board, int file, int rank);

// A White queen or rook stands exactly two files (ranks) from the Black king
// and controls along its own file (rank) the square level with the king.
bool DoesHeavyPieceFenceBlackKing(const TChessboard* board);

// A White rook or queen stands on the Black king's file or rank with nothing
// between them, or fences the king from two files (ranks) away.
bool IsWhiteHeavyPieceAlignedWithBlackKing(const TChessboard* board);
