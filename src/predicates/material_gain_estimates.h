#pragma once
// What Black wins back at once after a White move, by a capture or by a
// pawn promotion, and whether every Black reply still leaves White a clean
// win of a Black officer (bishop, rook, queen or knight): the estimates the
// material searches weigh a line with. Values are FigureValueByType points.
// What a test lifts or plays in place is put back before it returns.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Black to move: the value of the most valuable White man Black can take at
// once. In check: a man next to the king on a square White does not guard
// (the king lifted), else the checking man when it can be taken (by the
// king, an unpinned man or en passant). Out of check: the White bishops,
// rooks, queens and knights the king or an unpinned man can take; pawns do
// not count. 0 when none.
std::uint8_t BestBlackCaptureGain(TChessboard* board);

struct TPromotionEstimate {
  bool m_bFeasible;
  std::uint8_t m_ucGain;
};

// The Black pawn on (pawnFile, pawnRank) promoting on the target: whether
// the new queen survives White's captures there, and what the exchange
// gains (8 unopposed; the taker's value less one when Black takes back a
// lone taker). The captured man, if any, is not counted.
TPromotionEstimate EvaluateBlackPromotionMove(TChessboard* board, int pawnFile, int pawnRank, int targetFile,
                                              int targetRank);

// The best gain of a Black pawn on the second rank promoting by push or
// capture (the taken man counted, the White king as 10); 0 when none.
std::uint8_t BestBlackPromotionGain(TChessboard* board);

// White to move, after the move the material search tries last: White has a
// capture of a Black officer by a man Black cannot take back, after which
// Black can take none of White's other bishops, rooks, queens and knights.
// In one-colour play of a square colour only officers on that colour count.
bool CanWhiteWinBlackOfficerCleanly(TChessboard* board);

// Plays the White move on a copy (capture, promotion, castling rook and en
// passant included) and answers whether Black can then take the White man
// on the square: only with the king when the move gives check from another
// square, else with the king onto an unguarded square, an unpinned man or en
// passant.
bool CanBlackCaptureAfterWhiteMove(const TChessboard* board, int square, TMove move);

// Black to move: every Black reply (evasions in check, else every move and
// the one-colour pass) except king steps toward the edge lets White win an
// officer cleanly afterwards. A doubtful reply, a capture, or a reply after
// which Black has no officer left answers false; so does a board without
// plies left, on which no reply can be tried.
bool EveryBlackReplyLetsWhiteWinOfficer(TChessboard* board);
