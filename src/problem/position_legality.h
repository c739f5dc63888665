#pragma once
// The gate every position passes before it becomes a start position or
// leaves a text reader: the legality check, which also fills the board's
// summary that the search relies on, and the installation of a start
// position for a search.

#include <cstdint>
#include <string>

#include "board/chessboard.h"
#include "board/figure_codes.h"

// Refusal texts, shown to the user as they are.
inline constexpr const char* PAWN_ON_EDGE_RANK_MESSAGE = "Pawns cannot occupy 1st nor 8th line of the chessboard.";
inline constexpr const char* KING_COUNT_MESSAGE = "Illegal number of kings.";
inline constexpr const char* BOTH_KINGS_ATTACKED_MESSAGE = "Both kings attacked.";
inline constexpr const char* BLACK_KING_CHECKED_MESSAGE =
    "Black king cannot be checked in the mate task starting postition.";
inline constexpr const char* WHITE_KING_CHECKED_MESSAGE =
    "White king cannot be checked in the mate-defence task starting postition.";
inline constexpr const char* PLIES_OUT_OF_RANGE_MESSAGE = "Illegal number of plies.";

// The most plies a search may be given: the node stack holds one board per
// ply remaining.
inline constexpr std::uint16_t MAX_SEARCH_PLIES = 599;

// Rebuilds the ten men counts, the White piece lists, both king squares,
// both checkers (-1 none, 64 two or more), the Black king's edge distance,
// and clears the capture counters; with resetFlags also the node flags and
// the SH_ word. Returns true or throws ChessException: a pawn 0x42/0x82 on
// the first or last rank, not exactly one king a side, both kings attacked.
// A refusal leaves the summary partly rebuilt.
bool CheckPositionLegality(TChessboard* board, bool resetFlags);

// Installs the board as the start position of a search of `plies` plies
// (odd: White to move, a mate task; even: Black to move, a mate-defence
// task): sets both ply counters, runs CheckPositionLegality, refuses a start
// position whose side not to move stands in check, then resets the
// progress and node counters of the board's problem and writes its start
// counts from countBoard (or the board itself when null). Throws
// ChessException; plies above MAX_SEARCH_PLIES are refused before anything
// changes.
void SetupStartPosition(TChessboard* board, std::uint16_t plies, bool resetFlags,
                        const TChessboard* countBoard = nullptr);

// The reason SetupStartPosition would refuse the board as the start of a
// search of `plies` plies, or empty when it would not. The board and its
// problem are left as they are: a position being set up is asked while it
// is edited.
std::string StartPositionRefusal(const TChessboard* board, std::uint16_t plies);

// True for a pawn on the first or last rank, where no pawn may stand (the
// search's capture-only pawn is no pawn here).
constexpr bool IsPawnOnEdgeRank(TFigureCode code, int square) {
  return (code == WHITE_PAWN || code == BLACK_PAWN) && (RankOf(square) == 0 || RankOf(square) == 7);
}

// Why a man may not be put on a square of a position being set up.
enum class TPlacementRefusal : std::uint8_t {
  NONE,
  PAWN_ON_EDGE_RANK,
  SECOND_KING,
};

// Whether `code` may be put on `square` of the 64 squares, replacing what
// stands there: never a pawn on the first or last rank, never a second king
// of a colour. `from` is the square the man leaves, -1 when it comes from
// outside the board: a king moved stays its colour's one king.
TPlacementRefusal PlacementRefusal(const TFigureCode* squares, int square, TFigureCode code, int from);
