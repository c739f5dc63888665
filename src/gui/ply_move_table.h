#pragma once
// The move box beside the progress panel: the moves of the ply of the
// hovered item of the analysis line, coloured by how far the search has
// come through them (or, at the root of a multithreaded solve, by the root
// table: decided, being analysed, next in turn). The thread that reports
// progress copies the table of its own search; the GUI thread draws it.

#include <QPainter>
#include <cstdint>
#include <vector>

#include "board/move.h"

struct TChessboard;

inline constexpr int PLY_TABLE_MAX_MOVES = 248;
inline constexpr int PLY_TABLE_ROWS = 20;

struct TPlyMoveTable {
  bool m_bValid = false;
  std::vector<TMove> m_vMoves;  // at most PLY_TABLE_MAX_MOVES
  std::uint8_t m_ucCount = 0;   // the ply's move count
  std::uint8_t m_ucFirstIndex = 0;
  std::uint8_t m_ucSecondIndex = 255;
  bool m_bIsTop = false;
  // The root table of a multithreaded solve, copied with a top table.
  std::vector<std::uint8_t> m_vRootResults;
  std::vector<std::uint8_t> m_vRootBusy;
  std::vector<std::uint8_t> m_vRootTaken;
};

// Copies the table of the ply (plies remaining) from the board's search
// context; a ply that has no move in progress there is read from the
// context the level worker searches for. Engine thread of the board.
TPlyMoveTable TakePlyMoveTable(const TChessboard* board, int ply);

// Draws the table with its top-left cell at (x, y), on white from
// (x - 15, y) to (x + 170, y + 333): 20 moves to a column.
void DrawPlyMoveTable(QPainter& painter, int x, int y, const TPlyMoveTable& table);

// The colour (COLORREF) of the table's move with this index.
std::uint32_t PlyMoveColour(const TPlyMoveTable& table, int index);
