#pragma once
// Predicates the edge blocks (SH_KEEPKINGONTHEEDGE, SH_KEEPKINGWITHINEXTEDGE)
// and the surrounded-king block share: the Black king's root square, a move
// taken back, a Black figure that is not just promoted, a White pawn about
// to promote, White sealing the king from the centre, White's pieces near
// the king, a discovered-check screen and the king's flights.

#include <cstdint>

#include "board/chessboard.h"

namespace reply_checks {

// The reply left or entered the Black king's square of the line's root.
bool DidReplyTouchKingRootSquare(const TChessboard* board);
// The side that moved two plies earlier made the opposite move.
bool IsLastMoveReversal(const TChessboard* board);
// Black has two or more figures, or one that the last Black move did not
// promote (at the root: any).
bool HasBlackFigureNotJustPromoted(const TChessboard* board);
// A White pawn promotes soon: unanswered from the seventh, in two moves from
// the sixth, by force after every Black reply, or by outrunning a bare king.
bool CanWhitePawnPromoteSoon(TChessboard* board);
// The promotion-soon tests without the pawn-race step and without the
// White pawn count's gate (the extended-edge block's one more gain).
bool CanWhitePawnPromoteSoonWithoutRace(TChessboard* board);
// A White move after which every square next to the Black king inside
// b2-g7 holds a Black man or is attacked by White.
bool CanWhiteSealKingFromCentre(TChessboard* board);
// White queens and rooks / bishops and knights that reach the king's zone.
std::uint8_t CountWhiteHeavyPiecesNearKingZone(const TChessboard* board);
std::uint8_t CountWhiteMinorPiecesNearKingZone(const TChessboard* board);
// A White knight, a bishop on the king's file or rank, or a rook on its
// diagonal screens a White slider's line to the Black king.
bool HasWhiteDiscoveredCheckScreen(const TChessboard* board);
// The king's flights (the king staying on its square), counted up to 2.
std::uint8_t CountBlackKingFlightsUpToTwo(const TChessboard* board);

// The sixth-rank run of the promotion-soon test: a White pawn on the sixth
// rank that reaches the eighth in two moves, White to move and not in check.
bool CanSixthRankPawnPromote(TChessboard* board);

}  // namespace reply_checks
