#pragma once
// What the analyses of White's root moves need of the sea-snake pattern's
// detector: whether the pattern holds on a board, and the record the search
// follows once a move is chosen for it.
//
// TODO(sea-snake pattern): DetectSeaSnake with its tracked-piece record,
// work area and route lists, and ProbeSeaSnakeMoves; until they are built
// no board shows the pattern,
// so the analyses built on it find nothing and stay out of the solve.

#include <cstdint>
#include <vector>

#include "board/chessboard.h"

// One detection: whether the pattern holds, the square the search follows
// (NO_SQUARE when its record follows none), the detector's route entries
// (square lists) and its work area, compared between candidate moves.
struct TSeaSnakeFinding {
  bool m_bFound = false;
  std::uint8_t m_ucFollowedSquare = NO_SQUARE;
  std::vector<std::vector<std::uint8_t>> m_vRouteEntries;
  std::vector<std::uint8_t> m_vWorkArea;
};

// False until the detector exists: the analyses then give up before they
// make a move.
inline constexpr bool kSeaSnakeDetectorBuilt = false;

// The detector on a board with White to move.
inline TSeaSnakeFinding DetectSeaSnake(TChessboard* /*board*/) { return {}; }

// The probe of the moves after a White move and Black's reply: 1 when a
// move was recorded.
inline std::uint8_t ProbeSeaSnakeMoves(TChessboard* /*board*/) { return 0; }

// Stores a chosen finding for the search (the context's pattern record and
// lists).
inline void StoreSeaSnakeFinding(TChessboard* /*board*/, const TSeaSnakeFinding& /*finding*/) {}
