#pragma once
// The records of the sea-snake detection: the tracked piece it finds and
// the work area it fills for the search (the heuristics' own; the search
// context keeps only the pattern's squares).

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "board/short_square_list.h"
#include "search/square_probe_map.h"

namespace sea_snake {

// The tracked Black piece: it shuttles between A and B while the White
// king walks to C.
struct TTrackedPiece {
  std::uint8_t m_ucSquareA = NO_SQUARE;
  std::uint8_t m_ucSquareB = NO_SQUARE;
  std::uint8_t m_ucTarget = NO_SQUARE;       // C
  std::uint8_t m_ucProbeResult = NO_SQUARE;  // the probe map's result square
  std::uint8_t m_ucCode = NO_SQUARE;         // the piece's figure code
  std::uint8_t m_bMateWithoutPiece = 0;      // White mates quickly once it is gone
  std::uint8_t m_bWideBishopRegion = 0;      // a bishop whose region holds more than three squares
  TShortSquareList m_BishopRegion{};
  std::int8_t m_cEscortRook = -1;  // the pinned Black rook of the escort
  std::uint8_t m_ucEscortBishop = NO_SQUARE;
  std::uint8_t m_bBlackKingCaged = 0;
  std::uint8_t m_bPawnTarget = 0;  // the pawn analysis found a target square
  std::uint8_t m_ucPawnTargetSquare = NO_SQUARE;
  std::uint8_t m_ucPawnTargetCode = 0;

  bool Found() const { return m_ucSquareA != NO_SQUARE; }
  // The first five bytes as the probes and the relocation read them.
  std::array<std::uint8_t, 5> Bytes() const {
    return {m_ucSquareA, m_ucSquareB, m_ucTarget, m_ucProbeResult, m_ucCode};
  }
};
static_assert(sizeof(TTrackedPiece) == 37);

// One White man's guard duties: square of a Black figure -> the squares it
// must keep from that figure.
using TGuardDuties = std::map<std::uint8_t, TShortSquareList>;
// Every White man's: its square -> its duties.
using TDutyMap = std::map<std::uint8_t, TGuardDuties>;

// One square of the king's route with the escort's squares that allow it.
struct TRouteEntry {
  std::uint8_t m_ucSquare;
  TShortSquareList m_EscortSquares;
};

// What the detection leaves for the search beside the record.
struct TSeaSnakeAnalysis {
  TSquareList<64> m_ParalysedPieces{};
  TShortSquareList m_Holders{};       // White men that hold Black men
  TShortSquareList m_BlockedPawns{};  // blocked White pawns
  TShortSquareList m_EscortDuties{};  // the squares of the escort's duties
  TShortSquareList m_FreeBlackMen{};  // Black men that are not stuck
  std::uint8_t m_ucExtra = 0;         // the confinement analysis's extra byte
  bool m_bTrackedPieceLost = false;   // the probe analysis lost the tracked piece
  TDutyMap m_Duties;
  TSquareProbeMapRecord m_ProbeMap{};
  std::vector<TRouteEntry> m_Route;
};

}  // namespace sea_snake
