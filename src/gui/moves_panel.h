#pragma once
// The panel right of the board, below the tabs: the list of moves made on the
// shown problem (two a row, then the moves that can be replayed) with its
// variant colours, markers and comment marks, or the position details (every
// legal move with its outcome as the global register or the cached tablebase
// answer knows it), and the main-variant marker. Painted inside the main
// window's paint; the tables below tell the mouse handlers and the tooltips
// what lies under the mouse.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "gui/gui_state.h"
#include "problem/shown_board_moves.h"
#include "problem/variant.h"

class QPainter;
struct TChessProblem;
struct TGlobalRegister;

inline constexpr int MOVE_CELL_COUNT = 42;
inline constexpr int VARIANT_MARKER_TOOLS = 64;

// Orders rectangles for the hint-cell tables.
struct TRectLess {
  bool operator()(const TRect& a, const TRect& b) const {
    if (a.left != b.left) return a.left < b.left;
    if (a.top != b.top) return a.top < b.top;
    if (a.right != b.right) return a.right < b.right;
    return a.bottom < b.bottom;
  }
};

// One of the different next moves that stored variants play from the shown
// position, with the names of the variants that play it.
struct THintBranch {
  TMove m_Move;
  std::string m_sText;
  std::vector<std::string> m_vNames;
};

// A tooltip that follows a drawn element: its rectangle and text.
struct TTooltipArea {
  TRect m_Rect;
  std::string m_sText;
};
// Variant-marker tooltips in use lose their texts; none is in use then.
void ResetVariantMarkerTooltips();
// A move-cell tooltip loses its text.
void ClearMoveCellTooltip(int cell);
// The text of the panel tooltip under the point, empty when none.
std::string PanelTooltipAt(int x, int y);

// One line of the position details: its rectangle, move and text.
struct TDetailLine {
  TRect m_Rect;
  TMove m_Move;
  std::string m_sText;
};

// The mark after a move made in the list: "x" for mate (only the last cell of
// the list, and not while the problem is busy), "++" double check, "+"
// check, "=" for a White move that stalemates Black as the last cell.
std::string MadeMoveSuffix(TChessboard* board, bool lastCell, bool busy);

// Step 13 of the paint: the list of moves made or the position details, and
// the main-variant marker.
void PaintMovesPanel(QPainter& painter, TChessProblem* problem, TChessboard* board, bool notSetup, bool busy,
                     TGlobalRegister* globalRegister, const std::uint8_t* tablebaseEntry);

// A tablebase entry: a signed 16-bit count, then that many 8-byte records
// (from, to, promotion, flag, signed category, signed 16-bit distance in
// plies, -0x8000 when not given, and one more byte). Fills the map from the
// key (in plies, seen from the side to move on the board) to the moves with
// their texts and last bytes. False when there is no entry or its count is
// negative.
struct TGroupedMove {
  TMove m_Move;
  std::string m_sText;
  std::uint8_t m_ucExtra;
};
bool GroupTablebaseMoves(const std::uint8_t* entry, std::map<std::int16_t, std::vector<TGroupedMove>>& map,
                         const TChessboard* board);

// The label and colour (0x00BBGGRR) of a position-details key: with the
// global register the key counts moves, with a tablebase entry plies.
struct TDetailLabel {
  std::string m_sText;
  std::uint32_t m_uColour;
};
TDetailLabel RegisterDetailLabel(std::int16_t key, const TChessboard* board, bool complete);
TDetailLabel TablebaseDetailLabel(std::int16_t key, const TChessboard* board);

// The layout of the list of moves made: how many cells, how many of the
// replayable moves are left out, the row height and the last cell shown.
struct TMovesLayout {
  int m_nCells = 0;      // N: moves made plus replayable moves
  int m_nCap = 42;       // room of the panel after the adjustment
  int m_nHidden = 0;     // replayable moves left out at the far end
  int m_nShift = 0;      // added to a cell's index to get its ply index
  int m_nRedoShown = 0;  // R after the adjustment
  int m_nRowHeight = 25;
  int m_nLastRow = 0;
  int m_nLastColumn = 0;
  int m_nFirstIndex = 0;  // max(D, 0): the first cell index shown
};
// made = plies made from the root to the shown board (root plies minus plies
// remaining); cells = N (moves made since the problem's full plies plus the
// replayable ones).
TMovesLayout LayoutMovesList(int cells, int made, int redo);
