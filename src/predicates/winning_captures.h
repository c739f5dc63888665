#pragma once
// Can White win a Black man by a capture, and does a White man keep a safe
// way forward? Pure reads (a vacating search puts its square back).

#include <cstdint>

#include "board/chessboard.h"

// White wins the man on (file, rank): a cheaper attacker takes it, or it is
// unguarded by Black men other than the king and either several White men
// attack it or the Black king is not beside it. The excluded square's man
// is not taken as the attacker (255 for none). Under SH_SWEEPINGWHITEROOK
// only White rooks count. The attacker's square, or 255.
std::uint8_t FindProfitableWhiteCapture(TChessboard* board, int file, int rank, int excludedSquare);

// The first Black queen, then rook, bishop or knight (each kind in square
// order) that White wins; a Black slider behind a lone attacker counts as a
// guard. 255 when none.
std::uint8_t FindWinnableBlackPiece(TChessboard* board);

// Of the Black men the White man on the square can take (the Black king
// excepted), one that White wins: the most valuable, the first among equals.
// 255 when none.
std::uint8_t EvaluateWhitePieceMoves(TChessboard* board, int square);

// After a Black move: a White man that the move left with one guard while
// Black attacks it (the man the move took, judged on the parent board), or
// 255.
std::uint8_t AnalyseLastBlackMoveSquare(TChessboard* child);

// On the board: of the White men the man on the square covers, the first
// that Black attacks and that only one White man (its king included) guards.
std::uint8_t FindWhiteManGuardedOnlyFromSquare(TChessboard* board, int square);

// Walking like a queen from the square (a pinned man only along its pin
// line): a Black queen is met, or a square that Black cannot take on and
// that the Black king is not beside (or White guards twice) is reached.
bool DoesLineReachBlackQueen(TChessboard* board, int square);
