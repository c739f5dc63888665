#pragma once
// The classes of White candidates that the level generators append beside
// the checks and the threat-move collectors: promotions, check evasions,
// captures of the Black queen or of a checking man, captures near the Black
// king, quiet moves and safe captures that threaten mate in one, and the
// retreats of an attacked battery slider.
//
// Every class takes the board (White to move), the count and the list,
// appends at the end and returns the new count (candidate_list.h). Trial
// moves are made on the board's child slot. A FirstHit form writes its first
// qualifying move at position count and returns count + 1 at once (count
// when none qualifies).
//
// Every appended move is legal: the classes that the rules let append moves
// without making them (lone-queen captures, untested captures near the
// king, battery retreats) drop the moves that would leave the White king
// attacked.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Not in double check: queen promotions of rank-7 pawns (the pin rule kept;
// in check only a capture of the checker, or an interposition on the eighth
// rank between king and checker), except onto a square that a nearly
// immobile Black queen could take.
std::uint8_t AppendWhitePromotions(TChessboard* board, std::uint8_t count, TMove* list);

// White in check: the evasions that check, or after which, Black passing, a
// rank-7 pawn has a safe checking promotion.
std::uint8_t AppendCheckEvasionsWithThreat(TChessboard* board, std::uint8_t count, TMove* list);

// At least 2 plies: non-checking captures of the Black queen or of the man
// checking the White king.
template <bool FirstHit>
std::uint8_t AppendQueenOrCheckerCaptures(TChessboard* board, std::uint8_t count, TMove* list);

// Black has exactly one queen and no rook: White's moves onto the queen's
// square, not tested beyond legality.
std::uint8_t AppendLoneQueenCaptures(TChessboard* board, std::uint8_t count, TMove* list);

// Captures of undefended Black men in the Black king's zone (rooks and
// queens within 3 squares, other figures within 2); a man Black has just
// moved there is taken only by a capture that threatens mate in three by
// check, and not at all with fewer than 5 plies.
std::uint8_t AppendCapturesNearBlackKing(TChessboard* board, std::uint8_t count, TMove* list);

// At least 2 plies: non-checking captures onto a safe square (or by a pawn
// that stays a pawn) that threaten mate in one.
template <bool FirstHit>
std::uint8_t AppendSafeCapturesThreateningMate(TChessboard* board, std::uint8_t count, TMove* list);

// At least 2 plies: pawn moves onto empty squares that threaten mate in one.
template <bool FirstHit>
std::uint8_t AppendPawnMovesThreateningMate(TChessboard* board, std::uint8_t count, TMove* list);

// At least 2 plies: non-checking bishop moves onto empty squares Black does
// not attack that threaten mate in one. The one class that does not look at
// the list: a listed non-checking interposition is appended again.
template <bool FirstHit>
std::uint8_t AppendBishopMovesThreateningMate(TChessboard* board, std::uint8_t count, TMove* list);

// White not in check: an attacked rear slider of a battery aimed at the Black
// king may move along the battery line (between itself and the front man,
// or behind itself) to safe squares.
std::uint8_t AppendBatterySliderMoves(TChessboard* board, std::uint8_t count, TMove* list);

// The Black queen on the square has at most 2 moves (empty squares along
// its eight rays, plus one for a ray ending on a White man).
bool IsBlackQueenAlmostTrapped(const TChessboard* board, int square);

// A White pawn move to the eighth rank whose queen would check from the
// target without being taken (covered when next to the Black king); in check
// only a capture of the checker.
bool IsSafeCheckingPromotion(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);

// Some White move (the evasions in check) threatens mate in one.
bool HasWhiteMoveThreateningMateInOne(TChessboard* board);

extern template std::uint8_t AppendQueenOrCheckerCaptures<false>(TChessboard*, std::uint8_t, TMove*);
extern template std::uint8_t AppendQueenOrCheckerCaptures<true>(TChessboard*, std::uint8_t, TMove*);
extern template std::uint8_t AppendSafeCapturesThreateningMate<false>(TChessboard*, std::uint8_t, TMove*);
extern template std::uint8_t AppendSafeCapturesThreateningMate<true>(TChessboard*, std::uint8_t, TMove*);
extern template std::uint8_t AppendPawnMovesThreateningMate<false>(TChessboard*, std::uint8_t, TMove*);
extern template std::uint8_t AppendPawnMovesThreateningMate<true>(TChessboard*, std::uint8_t, TMove*);
extern template std::uint8_t AppendBishopMovesThreateningMate<false>(TChessboard*, std::uint8_t, TMove*);
extern template std::uint8_t AppendBishopMovesThreateningMate<true>(TChessboard*, std::uint8_t, TMove*);
