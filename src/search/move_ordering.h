#pragma once
// Move ordering toward known pictures: the queen moves of the zugzwang
// triangle, the White moves toward the positions that root-move
// preparation recorded, and the tests of those target positions. Ordering
// never decides a node: a suggestion is only a move put first.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "problem/chess_problem.h"

// Up to two queen moves along the zugzwang triangle's queen squares. With
// not exactly one White queen or no Black rook the pattern is over:
// SH_ZUGZWANGTRIANGLES is cleared on the board and nothing is suggested.
int GetSuggestedQueenMoves(TChessboard* board, TMove out[2]);

// After the queen move, the first Black reply that leaves the pattern
// still allows a mate within the plies left (capped at 13) once the
// pattern is dropped; true too when every reply keeps the pattern.
bool IsSuggestedQueenMoveSound(TChessboard* board, TMove move);

// The suggested queen moves of the list come first, in list order.
void MoveSuggestedMovesToFront(TChessboard* board, int count, TMove* moves);

// For each position of the problem's root-move map, a White move from
// which White can force it; none with 13 plies or fewer left. out needs room for MAX_MOVES moves.
int GetSortIndicationMoves(TChessboard* board, TMove* out);

// Black's last move answers a root move of the map with one of the men
// the map lists for it.
bool IsIndicatedReply(const TChessboard* board);

// A Black pawn on the square can advance through empty squares or Black
// pawns, or take White men, until it attacks (file, rank).
bool CanBlackPawnComeToAttack(const TChessboard* board, int file, int rank, int square);

// White officers the board lacks against the target (a surplus never
// counts); with none missing 0, and the squares where White men differ,
// pawns that a Black pawn could come to attack forgiven, go to out.
int CountTargetPositionDifferencesWhite(const TChessboard* board, const TChessboard& target,
                                        const TRootMoveData& squares, TShortSquareList& out);
// The Black twin; a differing Black pawn is forgiven only through a listed
// square, each listed square once.
int CountTargetPositionDifferencesBlack(const TChessboard* board, const TChessboard& target,
                                        const TRootMoveData& squares, TShortSquareList& out);

// The board shows the target's picture: the same men, but for pawns that
// the list allows or that stand far from the Black king.
bool MatchesTargetPosition(const TChessboard* board, const TChessboard& target, const TRootMoveData& squares);

// Moves reaching the target first, moves into an unguarded attack last
// but for the refused ones.
void OrderMovesTowardTargetPosition(TChessboard* board, TMove* moves, int count, const TChessboard& target,
                                    const TRootMoveData& squares);

// White can force a position matching the target within n plies (at most
// the board's plies left).
bool CanForceTargetPosition(TChessboard* board, int n, const TChessboard& target, const TRootMoveData& squares,
                            bool checksFirst, bool quickerAllowed);
