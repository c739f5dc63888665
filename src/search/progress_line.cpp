/*
 * Turns the board a search stands at into console text and into move items for the panel. Both
 * paths follow the parent links from the board's parent towards the root, collect the moves
 * deepest first, then read the collection backwards so that the root's move comes first. A board's
 * m_LastMove is the move that led to it, so the figure is read from that board and the capture
 * from its parent. A failed allocation in the guarded steps is counted in g_nAllocationRetries,
 * and the report goes on with what it has.
 */
#include "search/progress_line.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "problem/chess_problem.h"

std::atomic<std::uint64_t> g_nAllocationRetries{0};

namespace {

// m_pAfter points into the live line, so an entry must not outlive the call that collected it.
struct TLineMove {
  TMove m_Move;
  TFigureCode m_Figure;  // colour bits cleared
  std::uint16_t m_usPliesBefore;
  // Plies from the line's root to the board after the move; the console text has no use for it and
  // stores 0.
  std::uint16_t m_usDepth;
  bool m_bCapture;
  const TChessboard* m_pAfter;
};

// The board before `after` captured on the move that led to `after`.
bool WasCapture(const TChessboard* after) {
  const TMove move = after->m_LastMove;
  const TChessboard* before = after->m_pParent;
  if (move.IsNull() || before == nullptr || move.m_ucTo > 63 || move.m_ucFrom > 63) return false;
  if (before->m_ucSquares[move.m_ucTo] != EMPTY) return true;
  const TFigureCode mover = before->m_ucSquares[move.m_ucFrom];
  // A pawn that changes file onto an empty square captures en passant; a plain push keeps its
  // file.
  return KindOf(mover) == KIND_PAWN && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo);
}

// Looks the figure up where it landed; a destination outside the board gives EMPTY.
TFigureCode MovingMan(const TChessboard* after) {
  const TMove move = after->m_LastMove;
  if (move.m_ucTo > 63) return EMPTY;
  return static_cast<TFigureCode>(after->m_ucSquares[move.m_ucTo] & ~(WHITE | BLACK));
}

std::string MoveText(const TLineMove& m) {
  char text[MOVE_TEXT_SIZE];
  Move2String(m.m_Move, text, m.m_Figure, m.m_bCapture);
  return text;
}

}  // namespace

// The cap grows in steps: 40 root plies allow 24 moves, 41 allow 48, 81 allow 144 and 141 allow
// 288.
int MaxProgressMoves(int rootPlies) {
  const int k = rootPlies <= 40 ? 1 : rootPlies <= 80 ? 2 : rootPlies <= 140 ? 6 : 12;
  return 24 * k;
}

std::string FormatProgressLine(const TChessboard* board) {
  // Step 1: the line from the board's parent up to the root of the search.
  std::vector<TLineMove> line;
  // The walk ends at a board without a parent or with all its root plies left, since no move of
  // this line led there. The size test bounds it should neither turn up.
  for (const TChessboard* p = board->m_pParent; p != nullptr && p->m_pParent != nullptr &&
                                                p->m_usPliesLeft != p->m_usRootPlies && line.size() <= p->m_usRootPlies;
       p = p->m_pParent)
    line.push_back(
        {p->m_LastMove, MovingMan(p), static_cast<std::uint16_t>(p->m_usPliesLeft + 1), 0, WasCapture(p), p});

  // Steps 2-3: moves from the root down, numbered before every second one.
  std::string moves;
  const int cap = MaxProgressMoves(board->m_usRootPlies);
  int written = 0;
  for (auto it = line.rbegin(); it != line.rend() && written < cap; ++it) {
    const std::string text = MoveText(*it);
    // Skipped before the count, so a move without text neither uses up the cap nor shifts the
    // numbering.
    if (text.empty()) continue;
    // The number is the plies left before the move. From a root with 7 plies the text runs "7. a,
    // b, 5. c, d, ".
    if (written % 2 == 0) moves += std::to_string(it->m_usPliesBefore) + ". ";
    moves += text + ", ";
    ++written;
  }

  // Step 4: the heuristics text.
  std::string heuristics;
  if (board->m_uiSpecialHeuristics != 0) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", board->m_uiSpecialHeuristics);
    heuristics = std::string("SH:") + hex + "h";
  }
  const TChessProblem* problem = ProblemOf(board);
  try {
    // The bracketed figure is the entries that are not doubtful: 500 entries with 120 doubtful
    // ones give ",TR:500(380)".
    if (const TAggregatedTemporaryChessboardRegister* reg = problem ? FindTemporaryRegister(problem) : nullptr) {
      const std::uint32_t entries = reg->GetElementsIn();
      if (entries != 0)
        heuristics +=
            ",TR:" + std::to_string(entries) + "(" + std::to_string(entries - reg->GetDoubtfulElementsIn()) + ")";
    }
  } catch (const std::bad_alloc&) {
    ++g_nAllocationRetries;
  } catch (...) {
  }

  // Step 5: the tail: percent done and positions searched.
  char tail[64];
  const double percent = problem ? problem->m_fProgressPercent.load(std::memory_order_relaxed) : 0.0;
  const unsigned long long positions = problem ? problem->m_nNodeCount.load(std::memory_order_relaxed) : 0;
  std::snprintf(tail, sizeof tail, "%0.1f%% %llu", percent, positions);
  // A carriage return does not erase, so the blanks cover up to 13 characters left over from a
  // longer line.
  return "Pass " + std::to_string(board->m_ucSearchMode) + heuristics + ", " + moves + tail + std::string(13, ' ') +
         "\r";
}

void PrintProgressLine(const TChessboard* board) {
  const std::string line = FormatProgressLine(board);
  std::fwrite(line.data(), 1, line.size(), stdout);
  // Without a newline a buffered console could hold the text back, hence the flush.
  std::fflush(stdout);
}

std::uint32_t BuildCurrentVariationItems(const TChessboard* board, std::vector<TProgressItem>& items) {
  items.clear();
  if (board->m_usPliesLeft == board->m_usRootPlies && board->m_pParent == nullptr) return board->m_uiSpecialHeuristics;
  try {
    // Step 3: L, the plies of the line's root.
    int rootPlies = board->m_usRootPlies;
    if (board->m_pSearchContext && board->m_pSearchContext->m_State->m_Line.m_pRootNode)
      rootPlies = board->m_pSearchContext->m_State->m_Line.m_pRootNode->m_usRootPlies;
    const TChessboard* parent = board->m_pParent;
    // A parent with more plies left than L belongs to a longer line, whose root plies then count:
    // L = 9 with a parent at 14 of 20 becomes 20.
    if (parent && rootPlies < parent->m_usPliesLeft) rootPlies = parent->m_usRootPlies;
    std::vector<TLineMove> line;
    for (const TChessboard* p = parent;
         p != nullptr && p->m_pParent != nullptr && line.size() <= p->m_usRootPlies && p->m_usPliesLeft != rootPlies;
         p = p->m_pParent) {
      TFigureCode man = MovingMan(p);
      // Under these two flags a destination left empty after the move is written as a pawn's. The
      // mask keeps the index on the board.
      if (p->m_ucSquares[p->m_LastMove.m_ucTo & 63] == EMPTY && (p->m_uiSpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) &&
          (p->m_ucPlayFlags & PF_SPECIAL_RULES) != 0)
        man = KIND_PAWN;
      // With L = 9, a board with 6 plies left gives 7 plies before the move and depth 3.
      line.push_back({p->m_LastMove, man, static_cast<std::uint16_t>(p->m_usPliesLeft + 1),
                      static_cast<std::uint16_t>(rootPlies - p->m_usPliesLeft), WasCapture(p), p});
    }
    // Step 4: from the root down.
    const int cap = MaxProgressMoves(board->m_usRootPlies);
    const std::int16_t slot = board->m_pSearchContext ? board->m_pSearchContext->m_State->m_Thread.m_shSlotId : 0;
    for (auto it = line.rbegin(); it != line.rend() && static_cast<int>(items.size()) < cap; ++it) {
      TProgressItem item{it->m_Move, MoveText(*it), it->m_usPliesBefore, it->m_usDepth, slot, {}};
      // The list outlives the report, so each item takes its own copy of the squares and no
      // pointer to a live board.
      std::memcpy(item.m_ucSquares, it->m_pAfter->m_ucSquares, sizeof item.m_ucSquares);
      items.push_back(std::move(item));
    }
  } catch (const std::bad_alloc&) {
    // Items already added stay, so a lack of memory only shortens the list.
    ++g_nAllocationRetries;
  } catch (...) {
  }
  return 0;
}

// Mode 2 with 4 threads gives "AllSolutions, 4^2thrd(s)" on two levels and "AllSolutions,
// 4thrd(s)" on one; the blank pads the count to two places.
std::string FormatThreadCountText(std::uint8_t solveMode, std::size_t threads, std::size_t levels) {
  std::string text;
  if (solveMode == 1 || solveMode == 5) text = "SnglSolution,";
  if (solveMode == 2 || solveMode == 6) text = "AllSolutions,";
  char part[64];
  if (levels > 1)
    std::snprintf(part, sizeof part, "%2zu^%zuthrd(s)", threads, levels);
  else
    std::snprintf(part, sizeof part, "%2zuthrd(s)", threads);
  return text + part;
}
