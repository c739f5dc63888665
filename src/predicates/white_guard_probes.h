#pragma once
// Which White men guard a square: the pawns and the bishop that could take
// on it, and a blocked White figure among its attackers.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"

// The square of a White pawn diagonally below (file, rank), the lower file
// first, skipping squares already in the list; 255 when none. Pins are not
// asked.
std::uint8_t FindWhitePawnCaptureSource(const TChessboard* board, int file, int rank, const TShortSquareList* skip);

// The White pawns diagonally below the square whose capture onto it the pin
// rule allows, up to two, the lower file first; their squares written to
// guards when given. Returns how many.
int ListWhitePawnGuardsOfSquare(const TChessboard* board, int square, std::uint8_t* guards = nullptr);

// FindSingleWhitePawnCapturer's answer when both pawns can take.
inline constexpr std::uint8_t BOTH_WHITE_PAWNS = 64;

// The one White pawn that could take on the square by the pin rule: its
// square; BOTH_WHITE_PAWNS when both can; 255 when none can (always below
// rank index 2 and without White pawns).
std::uint8_t FindSingleWhitePawnCapturer(const TChessboard* board, int file, int rank);

// A White bishop (a queen does not count) is the first man on a diagonal
// from the square and the pin rule lets it move onto the square.
bool IsSquareCoveredByWhiteBishop(const TChessboard* board, int file, int rank);

// True when a White figure (not king or pawn) that attacks the square, neither
// pinned nor behind another attacker, is itself blocked
// (IsWhiteFigureBlocked).
bool IsSquareAttackedByBlockedWhiteFigure(TChessboard* board, int file, int rank);
