/*
 * Shows the moves of one search ply as a small coloured list. TakePlyMoveTable first gathers
 * everything into a TPlyMoveTable of its own; PlyMoveColour and DrawPlyMoveTable then work on that
 * copy alone and need no lock while painting. At the root ply the colours come from the per-move
 * root tables, elsewhere from the pair of indexes the ply has reached.
 */
#include "gui/ply_move_table.h"

#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>

#include "board/chessboard.h"
#include "board/figure_codes.h"
#include "gui/main_window_painting.h"
#include "problem/chess_problem.h"
#include "search/progress_snapshot.h"

namespace {

constexpr std::uint32_t kDecided = 0x000080;
constexpr std::uint32_t kAnalysed = 0x008000;
constexpr std::uint32_t kDone = 0x808080;
constexpr std::uint32_t kOpen = 0x000000;
constexpr std::uint32_t kCurrentPair = 0x0080FF;

// A blank for a move that promotes nothing (or to a pawn, the capture mark).
char PromotionLetter(std::uint8_t kind) { return kind == 0 || kind == KIND_PAWN ? ' ' : LetterByFigureCode[kind]; }

// Keeps bad entries away from the text formatting: squares must be on the board and differ, and
// the kind must be a listed one before PromotionLetter uses it as an index.
bool IsDrawable(const TMove& m) {
  const std::uint8_t kind = m.PromotionKind();
  return m.m_ucFrom < 64 && m.m_ucTo < 64 && m.m_ucFrom != m.m_ucTo &&
         (kind == 0 || kind == KIND_KING || kind == KIND_PAWN || kind == KIND_BISHOP || kind == KIND_ROOK ||
          kind == KIND_QUEEN || kind == KIND_KNIGHT);
}

void CopyRootTable(const TChessboard* board, TPlyMoveTable& table) {
  TRootBoard* root = ProblemOf(board) != nullptr ? GetRootBoard(ProblemOf(board)) : nullptr;
  if (root == nullptr) return;
  // One lock covers all three copies, so results, busy marks and counts belong to the same moment.
  std::lock_guard<TCriticalSection> guard(root->m_csRootTable);
  table.m_vRootResults = root->m_vecRootResults;
  table.m_vRootBusy = root->m_vecRootBusy;
  table.m_vRootTaken = root->m_vecRootTaken;
}

}  // namespace

TPlyMoveTable TakePlyMoveTable(const TChessboard* board, int ply) {
  TPlyMoveTable table;
  TPlyProgressCopy progress = CopyPlyProgress(board, ply, PLY_TABLE_MAX_MOVES);
  if (!progress.m_bValid) return table;
  table.m_bIsTop = progress.m_bIsTop;
  table.m_ucFirstIndex = progress.m_ucFirstIndex;
  table.m_ucSecondIndex = progress.m_ucSecondIndex;
  table.m_ucCount = progress.m_ucCount;
  table.m_vMoves = std::move(progress.m_vMoves);
  // The moves were copied in an earlier, separate step, so the sizes may not match; PlyMoveColour
  // checks them before using the root tables.
  if (table.m_bIsTop && ply == board->m_usRootPlies) CopyRootTable(board, table);
  table.m_bValid = true;
  return table;
}

// The index must lie within m_vMoves. In the root tables a result with bit 0x80 set is still open,
// and a clear bit means decided.
std::uint32_t PlyMoveColour(const TPlyMoveTable& table, int index) {
  const std::size_t n = table.m_vMoves.size();
  const bool rootTable = table.m_vRootResults.size() >= n && table.m_vRootBusy.size() >= n &&
                         table.m_vRootTaken.size() >= n && !table.m_vRootResults.empty();
  if (rootTable) {
    const auto i = static_cast<std::size_t>(index);
    if ((table.m_vRootResults[i] & 0x80) == 0) return kDecided;
    if (table.m_vRootBusy[i] != 0) return kAnalysed;
    // The fewest analyses among the open moves: the next in turn.
    std::uint8_t fewest = 255;
    // Idle open moves with counts 2, 3 and 2 have a fewest of 2, so the first and third are kOpen
    // and the second kDone.
    for (std::size_t j = 0; j < n; ++j)
      if ((table.m_vRootResults[j] & 0x80) != 0) fewest = std::min(fewest, table.m_vRootTaken[j]);
    return table.m_vRootTaken[i] == fewest ? kOpen : kDone;
  }
  // A second index outside the list counts as 0. With first 2 and second 5, moves 0 and 1 are
  // done, 2 to 5 the current pair, and later ones open; with both at 3, move 3 alone is kAnalysed.
  const int second = table.m_ucSecondIndex < n ? table.m_ucSecondIndex : 0;
  if (index < table.m_ucFirstIndex) return kDone;
  if (index > second) return kOpen;
  return table.m_ucFirstIndex < second ? kCurrentPair : kAnalysed;
}

void DrawPlyMoveTable(QPainter& painter, int x, int y, const TPlyMoveTable& table) {
  // The area is wiped before the validity test, so an invalid table clears the old list.
  painter.fillRect(QRect(x - 15, y, 186, 334), Qt::white);
  if (!table.m_bValid) return;
  int drawn = 0;
  for (std::size_t i = 0; i < table.m_vMoves.size(); ++i) {
    const TMove& m = table.m_vMoves[i];
    if (!IsDrawable(m)) continue;
    // Places follow the count of drawn moves, so a skipped one leaves no gap; the colour still
    // needs the original index i.
    const int column = drawn / PLY_TABLE_ROWS, row = drawn % PLY_TABLE_ROWS;
    ++drawn;
    char text[16];
    std::snprintf(text, sizeof text, "%c%d-%c%d%c", 'a' + FileOf(m.m_ucFrom), RankOf(m.m_ucFrom) + 1,
                  'a' + FileOf(m.m_ucTo), RankOf(m.m_ucTo) + 1, PromotionLetter(m.PromotionKind()));
    painter.setPen(ColorFromRef(PlyMoveColour(table, static_cast<int>(i))));
    painter.drawText(QRect(x + 50 * column, y + 15 * row, 49, 14), Qt::TextSingleLine | Qt::AlignVCenter,
                     QString::fromLatin1(text));
  }
  painter.setPen(Qt::black);
}
