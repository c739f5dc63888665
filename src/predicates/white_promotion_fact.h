#pragma once
// Can White promote a pawn now, or by force? The promotion fact that the
// candidate filter and the reply tests of the filter share. Men lifted for
// a test are back on return; moves are made on the board's child slots.

#include <cstdint>

#include "board/chessboard.h"

// White to move: the first White pawn on the seventh rank (square order)
// that promotes so that Black cannot take the new man (in check: only by
// taking a single checker on the last rank; a capture Black could take
// back still counts when a second White pawn covers the square and at
// most one Black man bears on it), and that no pin holds; 255 when none.
std::uint8_t FindSafePromotingWhitePawn(TChessboard* board);

// Whether a sixth-rank pawn's step to the seventh must leave Black without
// a checking move. A check can win the tempo the promotion needs; callers
// that only ask whether promotion is in the air leave the test out.
enum class TBlackCheckTest : std::uint8_t { Asked, Ignored };

// White to move, not in check, more than one ply left: a White pawn on the
// sixth rank goes through (both squares ahead covered next to the Black
// king, or a step to the seventh from which its promotion square stays
// unguarded, unreachable for Black's figures, and, when asked, with no
// Black check).
bool CanSixthRankWhitePawnBreakThrough(TChessboard* board, TBlackCheckTest checks = TBlackCheckTest::Asked);

// The promotion fact of the board. White to move: a safe promoting pawn;
// else in check CanWhitePawnPromote; else the sixth-rank rule. Black to
// move: White has a pawn, Black has a move, and after every move White
// promotes by force (a doubtful move gives false).
bool HasWhitePromotionFact(TChessboard* board);

// White to move: a White pawn on the seventh rank promotes now (in check
// only by taking a single checker on the last rank), the new man safe from
// every Black man but a king that White keeps off, and no pin broken; else
// in check CanWhitePawnPromote; else, with more than one ply left, the
// sixth-rank rule (its check test as `checks` says). Black to move: after
// every reply (at least one, none doubtful).
bool CanWhitePawnPromoteByForce(TChessboard* board, TBlackCheckTest checks = TBlackCheckTest::Asked);
