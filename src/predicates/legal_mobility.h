#pragma once
// Can a man still move? Sound moves of a White figure, answers to a single
// check, interpositions that lose the man, moves off a line, and the legal
// moves of a Black pawn.
//
// The pin rule in terms of a direction: a man pinned to its own king may
// move only parallel to the line from the king to its square (a pinned
// knight never moves). Men lifted during a test are back, with counts and
// White lists, when a routine returns.

#include "board/chessboard.h"

// White to move. True when the White figure (pawn, bishop, rook, queen or
// knight) on the square has a move the pins and a check allow that takes a
// Black figure or reaches a square where it is not lost. Double check: false;
// single check: CanWhiteFigureAnswerCheck.
bool CanWhiteFigureMoveSafely(TChessboard* board, int square);

// White in single check: true when the figure on the square can take the
// checking man or interpose without being lost.
bool CanWhiteFigureAnswerCheck(TChessboard* board, int square);

// The White man on the from-square moved to the empty to-square would be lost
// there. The three differ only in which Black attackers are unsafe at once.
bool IsRookInterpositionUnsafe(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);
bool IsMinorInterpositionUnsafe(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);
bool IsPawnInterpositionUnsafe(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);

// True when the White man on (file, rank) has a legal move in a direction
// other than (fileStep, rankStep) and its reverse. Sliders look only at the
// first square of each direction.
bool CanWhiteFigureMoveOffLine(TChessboard* board, int file, int rank, int fileStep, int rankStep);

// Black to move and not in check: true when the Black pawn on the square has
// a legal push, capture or en-passant capture. The code on the square is not
// looked at.
bool CanBlackPawnMoveLegally(TChessboard* board, int square);
