/*
 * Paints the panel beside the board and records what was drawn where, so that tooltips can be
 * looked up later. PaintMovesPanel clears earlier records and then shows no list while solving,
 * the position details through PaintDetails, or the moves through PaintMovesList. The list takes
 * its geometry from LayoutMovesList and is filled from the last cell back, following parent boards
 * from the shown one. Rectangles, texts and branches go into the shared MovesPanel() state, which
 * PanelTooltipAt reads. Marker tooltips are added at a running count that
 * ResetVariantMarkerTooltips sets back to zero, so it must run before a repaint or they pile up.
 */
#include "gui/moves_panel.h"
#include "gui/register_verdicts.h"

#include <QFont>
#include <QPainter>
#include <QString>
#include <cstring>
#include <mutex>

#include "board/move_generators.h"
#include "board/move_text.h"
#include "gui/busy_state.h"
#include "gui/edit_history.h"
#include "gui/main_window_painting.h"
#include "gui/pictures.h"
#include "gui/solve_thread.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "problem/check_state.h"
#include "problem/chess_problem.h"
#include "problem/shown_board_moves.h"
#include "problem/variant_line_match.h"
#include "problem/variant_text.h"

namespace {

constexpr int kMarkerLeft = 607;
constexpr int kListTop = 130;

using TBranchNames = std::map<const TChessboard*, std::set<std::string>>;
using TBranchVariants = std::map<const TChessboard*, std::map<std::string, std::vector<TVariantMove>>>;

// The replayable moves as the variant look-ups take them (the next move to
// replay last).
std::vector<TMove> RedoMoves(const std::vector<TRedoMoveEntry>& redo) {
  std::vector<TMove> moves;
  moves.reserve(redo.size());
  for (const TRedoMoveEntry& entry : redo) moves.push_back(entry.m_Move);
  return moves;
}

// Where stored variants branch off the line made, which pass through each
// board of it, and the different next moves they play from the shown board.
void CollectVariantBranches(const TChessProblem* problem, const TChessboard* board, TBranchNames& names,
                            TBranchVariants& variants, std::vector<THintBranch>& next) {
  TVariantNamesAtBoard leaving, following;
  TNextMoveVariants nextMoves;
  MatchVariantsAlongLine(problem, board, leaving, following, nextMoves);
  names = leaving;
  variants.clear();
  for (const auto& [at, passing] : following)
    for (const std::string& name : passing) {
      const auto found = problem->m_mapVariants.find(name);
      if (found != problem->m_mapVariants.end()) variants[at][name] = found->second.m_vMoves;
    }
  next.clear();
  for (const auto& [text, playing] : nextMoves)
    next.push_back(THintBranch{TMove{}, text, std::vector<std::string>(playing.begin(), playing.end())});
}

bool ListRegisterMoves(TChessboard* board, TGlobalRegister* reg,
                       std::map<std::int16_t, std::vector<TGroupedMove>>& map) {
  return EvaluateMovesWithGlobalRegister(board, reg, map);
}

QRect ToQRect(const TRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

std::int16_t ReadInt16(const std::uint8_t* p) {
  std::int16_t value;
  // Copied bytewise because a record's distance lies at an odd offset; the value is read in the
  // machine's own byte order.
  std::memcpy(&value, p, sizeof value);
  return value;
}

const char* CellTooltipText() {
  return PickLanguageText(
      "Naciśnij prawy klawisz myszy, aby dodać komentarz do ruchu (dostępne tylko jeśli ruch jest już częścią "
      "wariantu). Naciśnij lewy przycisk myszy, aby wykonać to posunięcie na szachownicy.",
      "Press the right mouse button to add a comment to the move (available only if the move is already a part of a "
      "variant). Press the left mouse button to make this move on the chessboard.",
      "Клацніть правою кнопкою миші, щоб додати коментар до переміщення (доступно, лише якщо переміщення вже є "
      "частиною варіанту). Натисніть ліву кнопку миші, щоб зробити цей хід на шахівниці.");
}

const char* MarkerTooltipText() {
  return PickLanguageText("Naciśnij prawy klawiszy myszy, aby wyświetlić menu kontekstowe z wyborem wariantów",
                          "Right click to display context menu with variants/branches",
                          "Клацніть правою кнопкою миші, щоб вибрати варіант");
}

void PaintDetails(QPainter& painter, TChessboard* board, TGlobalRegister* globalRegister,
                  const std::uint8_t* tablebaseEntry) {
  std::map<std::int16_t, std::vector<TGroupedMove>> map;
  bool complete;
  if (globalRegister)
    complete = ListRegisterMoves(board, globalRegister, map);
  else
    complete = GroupTablebaseMoves(tablebaseEntry, map, board);
  const bool whiteToMove = board->IsWhiteToMove();
  // The pointers aim into the map, so it must not change until the lines are drawn.
  std::vector<std::pair<std::int16_t, const TGroupedMove*>> order;
  auto visit = [&](const auto& entry) {
    for (const TGroupedMove& move : entry.second) order.emplace_back(entry.first, &move);
  };
  // Keys -3, 0 and 5 are listed in that order with White to move, and as 5, 0, -3 with Black to
  // move.
  if (whiteToMove)
    for (auto it = map.begin(); it != map.end(); ++it) visit(*it);
  else
    for (auto it = map.rbegin(); it != map.rend(); ++it) visit(*it);
  int i = 0;
  for (const auto& [key, move] : order) {
    const TDetailLabel label =
        globalRegister ? RegisterDetailLabel(key, board, complete) : TablebaseDetailLabel(key, board);
    TRect rect;
    // A column holds 21 lines: index 25 lands at 440 + 96 = 536 across and 130 + 16 * 4 = 194
    // down.
    SetRectFromSize(rect, 440 + 96 * (i / 21), kListTop + 16 * (i % 21), 96, 16);
    painter.setPen(ColorFromRef(label.m_uColour));
    const std::string text = move->m_sText + " " + label.m_sText;
    painter.drawText(ToQRect(rect), Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(text));
    MovesPanel().m_vDetailLines.push_back(TDetailLine{rect, move->m_Move, move->m_sText});
    ++i;
  }
  painter.setPen(Qt::black);
  if (!globalRegister && !complete) {
    // The tablebase was asked but gave no answer (yet): no network, or the
    // service could not answer.
    TRect rect;
    SetRectFromSize(rect, 440, kListTop, 192, 32);
    painter.drawText(ToQRect(rect), Qt::TextWordWrap,
                     QString::fromUtf8(PickLanguageText("Baza końcówek niedostępna", "Tablebase not available",
                                                        "База закінчень недоступна")));
    // The map is empty here as well, and going on could draw the last-move text into the same
    // rectangle.
    return;
  }
  if (map.empty() && board->m_usPliesLeft <= 1) {
    TRect rect;
    SetRectFromSize(rect, 440, kListTop, 192, 32);
    painter.drawText(
        ToQRect(rect), Qt::TextWordWrap,
        QString::fromUtf8(PickLanguageText("Ostatni ruch - szczegóły niedostępne", "Last move - details unavailable",
                                           "Останній хід – деталі недоступні")));
  }
}

// The list of moves made; returns the top of the main-variant marker.
int PaintMovesList(QPainter& painter, TChessProblem* problem, TChessboard* board, bool notSetup,
                   std::array<std::string, MOVE_CELL_COUNT>& comments) {
  int markerTop = 131;
  // Step 1: the main variant, the replay list and the variants that match the moves made.
  const TVariant* mainVariant = GetMainVariant(problem);
  std::vector<TRedoMoveEntry> redo;
  {
    // The list is copied under the lock and painted from the copy, so the mutex is not held while
    // drawing. Using find keeps a problem without replay moves from gaining an empty entry.
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    const auto found = EditHistoryState().m_RedoMoves.find(problem->m_nId);
    if (found != EditHistoryState().m_RedoMoves.end()) redo = found->second.m_vEntries;
  }
  int R = static_cast<int>(redo.size());
  int m = 0, k = 0;
  const TVariant* v = nullptr;
  TBranchNames branchNames;
  TBranchVariants branchVariants;
  std::vector<THintBranch> nextMoves;
  try {
    const std::vector<TMove> redoMoves = RedoMoves(redo);
    m = MatchMainVariant(problem, board, redoMoves);
    k = BestVariantMatch(problem, board, redoMoves, &v);
    CollectVariantBranches(problem, board, branchNames, branchVariants, nextMoves);
  } catch (...) {
    // A failed match must not stop the paint or leave half-filled tables, so the list goes on
    // without variant colours and markers.
    m = k = 0;
    v = nullptr;
    branchNames.clear();
    branchVariants.clear();
    nextMoves.clear();
  }
  // Step 2: nothing to list at the start position without replay moves.
  const int S = ((problem->m_nPlies + 1) & ~1) - 1;
  const int p = board->m_usPliesLeft;
  // With nothing to replay and at least two different next moves, one more cell after the last
  // move carries just a variant marker.
  const bool extra = R == 0 && nextMoves.size() >= 2;
  if (!notSetup || (p == S && R == 0 && !extra)) return markerTop;
  // Steps 3 to 5: lay the cells out.
  const int N = (S - p) + R;
  const int made = board->m_usRootPlies - p;
  const TMovesLayout layout = LayoutMovesList(N, made, R);
  R = layout.m_nRedoShown;
  const int rowHeight = layout.m_nRowHeight;
  MovesPanel().m_usRowHeight = static_cast<std::uint16_t>(rowHeight);
  MovesPanel().m_usLastRow = static_cast<std::uint16_t>(layout.m_nLastRow);
  MovesPanel().m_usLastColumn = static_cast<std::uint16_t>(layout.m_nLastColumn);
  MovesPanel().m_usRedoShown = static_cast<std::uint16_t>(R);
  bool allShown = static_cast<int>(redo.size()) <= R;
  // Step 6: the cells, last first: moves to replay, then moves made back to the start.
  TChessboard* b = board;
  // The next move to replay is last in redo and the hidden ones are at the front: with 25 entries
  // and three hidden, the cells from the last back show redo[3] to redo[24].
  std::size_t j = static_cast<std::size_t>(layout.m_nHidden);
  int c = 0;
  bool numberedMade = false;
  const QPen defaultPen = painter.pen();
  for (int n = extra ? N : N - 1; n >= layout.m_nFirstIndex; --n) {
    const int q = n - layout.m_nFirstIndex;
    const int row = q / 2;
    const int column = q % 2;
    TRect cell;
    SetRectFromSize(cell, 475 + 80 * column, kListTop + rowHeight * row, 75, rowHeight);
    const bool branchCell = extra && n == N;
    std::set<std::string> names;
    std::map<std::string, std::vector<TVariantMove>> variants;
    bool nextWithBranches = false;
    const TChessboard* markerBoard = nullptr;
    bool moveMade = false;
    if (!branchCell) {
      // After this step R counts the replay cells still to come: 0 is the next move to replay,
      // below 0 a move already made.
      --R;
      moveMade = R < 0;
      // No move leads to a board without a parent, so the walk back ends even if cells remain.
      if (moveMade && !b->m_pParent) break;
      // The shift takes off the hidden replay moves, so t is the ply index within the line: with
      // three hidden, cell 44 stands for ply 41.
      const int t = n + layout.m_nShift;
      std::uint32_t colour;
      // Dark shades mark moves made, light ones moves to replay; the main variant's green takes
      // precedence over the best match's blue.
      if (moveMade)
        colour = t < m ? 0x004000 : t < k ? 0x400000 : 0x000000;
      else
        colour = t < m ? 0xA6F0A6 : t < k ? 0xF0A6A6 : 0xBABABA;
      painter.setPen(ColorFromRef(colour));
      if (column == 0) {
        TRect numberBox;
        SetRectFromSize(numberBox, 440, kListTop + rowHeight * row, 30, rowHeight);
        painter.drawText(ToQRect(numberBox), Qt::AlignVCenter | Qt::TextSingleLine, QString::number(t / 2 + 1) + ".");
        // Cells are visited from the end, so the first hit is the lowest row whose left cell is a
        // made move; at height 25, row 2 puts the marker at 181.
        if (moveMade && !numberedMade) {
          numberedMade = true;
          markerTop = 131 + rowHeight * row;
        }
      }
      std::string text;
      std::string comment;
      if (!moveMade) {
        if (j < redo.size()) text = redo[j].m_sText;
        if (R == 0 && nextMoves.size() >= 2) nextWithBranches = true;
      } else {
        ++c;
        char moveText[MOVE_TEXT_SIZE];
        LastMoveToText(b, moveText);
        text = moveText;
        // b is the position after the move, so one more ply left names the position it was played
        // in. The best match is asked only if the main variant gives no comment.
        if (t < m && mainVariant) comment = GetVariantMoveComment(*mainVariant, b->m_usRootPlies, b->m_usPliesLeft + 1);
        if (comment.empty() && t < k && v) comment = GetVariantMoveComment(*v, b->m_usRootPlies, b->m_usPliesLeft + 1);
        // Branches are filed under the position before the move, hence the parent. This and the
        // suffix must be read before b steps back.
        const auto foundNames = branchNames.find(b->m_pParent);
        if (foundNames != branchNames.end()) names = foundNames->second;
        const auto foundVariants = branchVariants.find(b->m_pParent);
        if (foundVariants != branchVariants.end()) variants = foundVariants->second;
        markerBoard = b->m_pParent;
        text += MadeMoveSuffix(b, n == N - 1, BusyState().m_bShownProblemBusy != 0);
        b = b->m_pParent;
      }
      // The first right-hand cell visited is the lowest one, so the dots for hidden replay moves
      // appear once, at the end of the list.
      if (!allShown && column == 1) {
        text += "...";
        allShown = true;
      }
      painter.drawText(ToQRect(cell), Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(text));
      if (!comment.empty()) {
        // Makes room for the mark; the tooltip area and a variant marker below use the moved edge
        // and shift with it.
        cell.left -= 18;
        painter.drawPixmap(cell.left, cell.top, Picture(PIC_COMMENT_MARK), 0, 0, 18, 15);
      }
      comments[static_cast<std::size_t>(row * 2 + column)] = comment;
      // Step 6.7 (done before the marker): the cell's tooltip; the first move made clears the cells after it.
      const int i = row * 2 + column;
      // Replay cells come earlier in this loop, so the tooltips just given to them are emptied
      // too, along with texts left by a longer list.
      if (c == 1 && moveMade) {
        for (int cellIndex = i + 1; cellIndex < MOVE_CELL_COUNT; ++cellIndex) ClearMoveCellTooltip(cellIndex);
      }
      TTooltipArea& tool = MovesPanel().m_aMoveCellTooltips[static_cast<std::size_t>(i)];
      tool.m_sText = comment.empty() ? CellTooltipText() : comment;
      SetRectCoords(tool.m_Rect, cell.left, cell.top, std::max(cell.left + 15, cell.right - 15), cell.bottom);
      painter.setPen(defaultPen);
      ++j;
    }
    // Step 6.6: the variant marker of a branching cell, with its hints.
    if (!names.empty() || nextWithBranches || branchCell) {
      TRect marker;
      SetRectCoords(marker, cell.left - 14, cell.top + 2, cell.left - 1, cell.bottom);
      painter.drawPixmap(marker.left, marker.top, Picture(PIC_VARIANT_MARKER), 0, 0, 13, 13);
      // The marker's rectangle is the key that ties the hint tables together. A null board stands
      // for a cell without a made move.
      MovesPanel().m_mapHintCellNames[marker].insert(names.begin(), names.end());
      for (auto& [name, moves] : variants) MovesPanel().m_mapHintCellVariants[marker][name] = moves;
      MovesPanel().m_mapHintCellBoards[marker] = moveMade ? markerBoard : nullptr;
      MovesPanel().m_mapHintCellBranches[marker] =
          (nextWithBranches || branchCell) ? nextMoves : std::vector<THintBranch>{};
      // Past the limit, markers are still drawn and recorded, but without a tooltip.
      if (MovesPanel().m_nVariantTooltipsUsed < VARIANT_MARKER_TOOLS) {
        TTooltipArea& tool =
            MovesPanel().m_aVariantMarkerTooltips[static_cast<std::size_t>(MovesPanel().m_nVariantTooltipsUsed)];
        tool.m_Rect = marker;
        tool.m_sText = MarkerTooltipText();
        ++MovesPanel().m_nVariantTooltipsUsed;
      }
    }
  }
  // Step 7: the first row shown.
  MovesPanel().m_usFirstRow = static_cast<std::uint16_t>((b->m_usRootPlies - b->m_usPliesLeft) / 2);
  return markerTop;
}

}  // namespace

std::string MadeMoveSuffix(TChessboard* board, bool lastCell, bool busy) {
  // Mate is tested before check, since a mating move gives check too and would otherwise be marked
  // "+".
  if (lastCell && !busy && IsCheckmate(board, false)) return "x";
  const std::uint8_t check = GetCheckState(board);
  if (check == 2) return "++";
  if (check == 1) return "+";
  // The stalemate test tries moves on the slot the engine searches on.
  if (lastCell && !busy && !board->IsWhiteToMove() && IsBlackStalemated(board)) return "=";
  return {};
}

void ResetVariantMarkerTooltips() {
  for (int i = 0; i < MovesPanel().m_nVariantTooltipsUsed && i < VARIANT_MARKER_TOOLS; ++i)
    MovesPanel().m_aVariantMarkerTooltips[static_cast<std::size_t>(i)].m_sText.clear();
  MovesPanel().m_nVariantTooltipsUsed = 0;
}

void ClearMoveCellTooltip(int cell) {
  if (cell < 0 || cell >= MOVE_CELL_COUNT) return;
  MovesPanel().m_aMoveCellTooltips[static_cast<std::size_t>(cell)].m_sText.clear();
}

std::string PanelTooltipAt(int x, int y) {
  // Markers are asked before cells because the two can overlap: a right-hand cell with a comment
  // mark starts at 537, its marker covers 523 to 536, and the left-hand cell's area can run to
  // 535.
  for (int i = 0; i < MovesPanel().m_nVariantTooltipsUsed && i < VARIANT_MARKER_TOOLS; ++i) {
    const TTooltipArea& tool = MovesPanel().m_aVariantMarkerTooltips[static_cast<std::size_t>(i)];
    if (!tool.m_sText.empty() && RectContainsPoint(tool.m_Rect, x, y)) return tool.m_sText;
  }
  for (const TTooltipArea& tool : MovesPanel().m_aMoveCellTooltips)
    if (!tool.m_sText.empty() && RectContainsPoint(tool.m_Rect, x, y)) return tool.m_sText;
  return {};
}

TMovesLayout LayoutMovesList(int cells, int made, int redo) {
  TMovesLayout layout;
  layout.m_nCells = cells;
  int R = redo;
  // An odd number of cells gets room for 41, so an even number drops off the front and numbered
  // moves keep starting in the left column: 43 cells without hiding start at index 2.
  int cap = (cells != 0 && (cells & 1) != 0) ? 41 : 42;
  // Replay moves are hidden first, in pairs, but about twenty of them stay; any further excess
  // takes the earliest moves made off the list.
  if (R > cap - 20 && made + R > cap) {
    do {
      layout.m_nHidden += 2;
      R -= 2;
      layout.m_nShift -= 2;
    } while (made + R > cap && R > cap - 20);
    // Hiding one fewer makes the hidden count odd, so the 42nd place can be used. For 45 cells, 20
    // made and 25 to replay, the hidden count goes 2, 4, then 3, leaving 22 replay moves and a
    // first index of 3.
    if (cap == 41) {
      cap = 42;
      layout.m_nHidden -= 1;
      R += 1;
      layout.m_nShift += 1;
    }
  }
  layout.m_nCap = cap;
  layout.m_nRedoShown = R;
  // 24 cells fill 12 rows of 25, or 300 pixels; 42 cells fill 21 rows of 16, or 336 pixels.
  layout.m_nRowHeight = cells <= 24 ? 25 : 16;
  const int D = cells - cap;
  const int E = D >= 0 ? cap : cells;
  layout.m_nLastRow = (E - 1) / 2;
  layout.m_nLastColumn = (E - 1) % 2;
  layout.m_nFirstIndex = std::max(D, 0);
  return layout;
}

bool GroupTablebaseMoves(const std::uint8_t* entry, std::map<std::int16_t, std::vector<TGroupedMove>>& map,
                         const TChessboard* board) {
  if (!entry) return false;
  const std::int16_t count = ReadInt16(entry);
  if (count < 0) return false;
  const bool blackToMove = !board->IsWhiteToMove();
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* record = entry + 2 + 8 * i;
    const TMove move = MakeMove(record[0], record[1], record[2], record[3]);
    const auto category = static_cast<std::int8_t>(record[4]);
    const std::int16_t distance = ReadInt16(record + 5);
    // Step 1: the move's text.
    char text[MOVE_TEXT_SIZE] = {};
    // Squares off the board are not looked up; such a record is still filed, with an empty text.
    if (move.m_ucFrom < 64 && move.m_ucTo < 64) {
      const TFigureCode figure = board->m_ucSquares[move.m_ucFrom];
      const bool pawn = figure == WHITE_PAWN || figure == BLACK_PAWN;
      const bool capture =
          pawn ? FileOf(move.m_ucFrom) != FileOf(move.m_ucTo) : board->m_ucSquares[move.m_ucTo] != EMPTY;
      Move2String(move, text, figure, capture);
    }
    // Step 2: the sort key, from the category and the distance, signed for the side to move.
    std::int32_t key;
    const std::int32_t winSign = blackToMove ? 0x7FFF : -0x7FFF;
    // Without a distance only the category decides: 1 gives -0x7FFF and -1 gives 0x7FFF with White
    // to move, the other way round with Black. Below -1 the key becomes -0x8000, labelled "n.a.".
    if (distance == -0x8000) {
      if (category < -1)
        key = -0x8000;
      else if (category == 0)
        key = 0;
      else
        key = category > 0 ? winSign : -winSign;
    } else if (distance == 0) {
      if (category == 0 || category < -1)
        key = 0;
      else
        key = category > 0 ? winSign : -winSign;
    } else {
      key = blackToMove ? distance : -distance;
    }
    // With White to move, positive even keys are raised to odd, so distances -4 and -5 both give
    // key 5 and share a group.
    if (!blackToMove && key >= 1 && key <= 0x7FFE && (key & 1) == 0) key += 1;
    // Step 3: file the move under its key.
    map[static_cast<std::int16_t>(key)].push_back(TGroupedMove{move, text, record[7]});
  }
  return true;
}

TDetailLabel RegisterDetailLabel(std::int16_t key, const TChessboard* board, bool complete) {
  if (key > 0 && key != 0x7FFF) {
    // Mate in n moves takes 2n - 1 plies: a key of 3 needs 5, so with 3 plies left it gets the
    // colour for longer mates.
    const bool longer = 2 * key - 1 > board->m_usPliesLeft;
    return {"#" + std::to_string(key), longer ? 0x8A3F33u : 0x0AAB2Au};
  }
  if (key == 0 || key == 0x7FFF) {
    bool blackHasMore = false;
    for (const std::uint8_t code : board->m_ucSquares)
      if (IsBlack(code) && KindOf(code) != KIND_KING) blackHasMore = true;
    // "No #" needs both an incomplete listing and a black man besides the king; otherwise the same
    // key reads "Draw".
    return {(!complete && blackHasMore) ? "No #" : "Draw", 0x03ADFCu};
  }
  if (key == -0x8000) return {"n.a.", 0x000000u};
  return {"L#" + std::to_string(-static_cast<int>(key)), 0x2E05FAu};
}

TDetailLabel TablebaseDetailLabel(std::int16_t key, const TChessboard* board) {
  if (key == -0x8000) return {"n.a.", 0x000000u};
  if (key == -0x7FFF) return {"Lose", 0x2E05FAu};
  if (key == 0x7FFF) return {"Win", 0x004000u};
  // Here the key is in plies, so it compares directly with the plies left, and 5 becomes 5 / 2 + 1
  // = 3, shown as "#3".
  if (key > 0) return {"#" + std::to_string(key / 2 + 1), key > board->m_usPliesLeft ? 0x8A3F33u : 0x0AAB2Au};
  if (key < 0) return {"L#" + std::to_string(-static_cast<int>(key) / 2 + 1), 0x2E05FAu};
  return {"Draw", 0x03ADFCu};
}

void PaintMovesPanel(QPainter& painter, TChessProblem* problem, TChessboard* board, bool notSetup, bool busy,
                     TGlobalRegister* globalRegister, const std::uint8_t* tablebaseEntry) {
  // Step 1: clear what the last paint recorded.
  std::array<std::string, MOVE_CELL_COUNT> comments;
  MovesPanel().m_mapHintCellNames.clear();
  MovesPanel().m_mapHintCellVariants.clear();
  MovesPanel().m_mapHintCellBoards.clear();
  MovesPanel().m_vDetailLines.clear();
  MovesPanel().m_usFirstRow = 0;
  int markerTop = 131;
  if (busy || SolvingState().m_bAnalysisThreadRunning.load()) {
    // Step 2: while solving, no list and no markers.
    MovesPanel().m_MainVariantMarker = TRect{};
    // m_aCellComments still holds the last paint's comments here, as it is replaced at the end;
    // only cells that had one lose their tooltip.
    for (int i = 0; i < MOVE_CELL_COUNT; ++i)
      if (!MovesPanel().m_aCellComments[static_cast<std::size_t>(i)].empty()) ClearMoveCellTooltip(i);
  } else if (notSetup && MovesPanel().m_ucDetailsTab == 1 && (globalRegister || tablebaseEntry)) {
    // Step 3: the register's or the tablebase's details.
    PaintDetails(painter, board, globalRegister, tablebaseEntry);
  } else {
    // Step 4: the list of moves and the main-variant marker.
    markerTop = PaintMovesList(painter, problem, board, notSetup, comments);
    SetRectFromSize(MovesPanel().m_MainVariantMarker, kMarkerLeft, markerTop, 16, 16);
    int face;
    if (GetCurrentBoard(problem) == problem->m_pStartBoard)
      face = PIC_MAIN_VARIANT_START;
    else if (IsShownLineMainVariant(problem))
      face = PIC_MAIN_VARIANT_FOLLOWED;
    else
      face = PIC_MAIN_VARIANT_LEFT;
    painter.drawPixmap(MovesPanel().m_MainVariantMarker.left, MovesPanel().m_MainVariantMarker.top, Picture(face), 0, 0,
                       16, 16);
  }
  // Step 5: keep the comments for their tooltips.
  MovesPanel().m_aCellComments = comments;
}
