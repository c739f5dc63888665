#pragma once
// Predicates of the blocks about promoted men, captured White pieces,
// repeated queen checks and White pawns that promote unanswered. They take
// a board after a Black reply (White to move) and read it only, lifting a
// pawn for a single test at most.

#include "board/chessboard.h"

namespace reply_checks {

// The White piece the reply took on its square is lost: under the strict
// promoted-man rules always; else unless it was frozen by a pin, or only
// the White king can retake, on a square Black holds.
bool IsCapturedWhitePieceLost(TChessboard* board);

// In a queen ending (a lone White queen against Black's heavy pieces, or a
// lone White pawn) the Black king, with its queen and pawns, is hemmed in.
bool IsBlackKingConfinedInQueenEnding(TChessboard* board);

// The man on the square came there from a Black pawn's promotion in the line.
bool IsPromotedBlackFigureOnSquare(const TChessboard* board, int square);

// The Black queen has checked the White king three times in a row, from the
// squares it stands on now.
bool IsBlackQueenCheckingRepeatedly(const TChessboard* board, int count);

// White has a queen promoted in the line, or a White pawn on the seventh
// rank promotes unanswered (the scan below).
bool CanWhitePawnPromoteUnanswered(TChessboard* board, int flag);

// The scan of the White pawns on the seventh rank, each lifted while its
// moves are tested: in check only the capture of a checker on the eighth
// rank in front of it, else the push and the captures. `visit(pawn, target)`
// is asked for each move in order; the scan stops when it answers true.
template <class TVisit>
bool ScanSeventhRankPromotions(TChessboard* board, TVisit visit);

// The rules the scan applies to one move: the target is safe (the Black
// king cannot take there, nor another Black man); an unsafe capture still
// counts when a second White pawn covers the target against at most one
// Black attacker; the pawn's pin allows the move.
bool IsPromotionTargetSafe(TChessboard* board, int target);
bool IsCoveredPromotionCapture(TChessboard* board, int pawn, int target);
bool DoesPawnPinAllow(const TChessboard* board, int pawn, int target);

// The first pawn of the scan with a move that counts.
bool HasUnansweredSeventhRankPromotion(TChessboard* board);

// White has a queen its last move promoted, or a seventh-rank pawn
// promotes unanswered.
bool HasSafeWhitePromotion(TChessboard* board);

}  // namespace reply_checks

#include "heuristics/reply_checks/promotion_scan.h"
