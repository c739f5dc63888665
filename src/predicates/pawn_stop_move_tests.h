#pragma once
// The move tests behind the list of White moves that stop a Black pawn
// from reaching its square: the answers to a check that also stop it, a
// quick legality verdict for a White move, and whether Black can take the
// man a White move puts down. Boards come back as they were.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// White to move in check, the Black pawn on (pawnFile, pawnRank) heading
// for (targetFile, targetRank): the king taking the pawn; the king stepping
// onto the target, or next to it, where Black then cannot reach it; a
// capture of the checking man that then guards the target along its line;
// and the king's steps off a White line through the target. Byte 3 of each
// is 0; returns how many (room for MAX_MOVES).
std::uint8_t ListCheckAnswersAgainstBlackPawn(TChessboard* board, int pawnFile, int pawnRank, int targetFile,
                                              int targetRank, TMove* list);

inline constexpr std::uint8_t WHITE_MOVE_ILLEGAL = 0;
inline constexpr std::uint8_t WHITE_MOVE_LEGAL = 1;
inline constexpr std::uint8_t WHITE_MOVE_UNDECIDED = 255;

// White to move, not in check: legal, illegal, or undecided (castling and
// en passant: make the move to know).
std::uint8_t ClassifyWhiteMoveLegality(const TChessboard* board, TMove move);

// Before the White move: Black can take the man on its destination (a Black
// man guards it, or the Black king stands beside it unguarded), unless the
// move uncovers a check on the Black king.
bool CanBlackTakeMovedMan(TChessboard* board, TMove move);

// When the target shares a clear line with the White king and a White slider
// of that line stands behind the king: the king's steps off that line onto
// squares Black does not attack with the king lifted, appended with byte 3
// 0. Returns how many.
std::uint8_t AppendKingMovesUnmaskingSquare(TChessboard* board, int targetFile, int targetRank, TMove* list);
