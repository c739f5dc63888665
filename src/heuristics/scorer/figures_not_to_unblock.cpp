/*
 * Judges whether a Black reply gives a boxed-in Black figure a way out, or shuts one in. The
 * search state keeps the listed squares, while each board keeps slots with the squares where those
 * figures stand now; the same index joins the two. UpdateFiguresNotToUnblock moves a slot along
 * with its figure before testing it, and the two lookups read the slots only while the heuristic
 * bit is set. IsListedFigureUnblocked works instead from the locked figures in the parameters. The
 * tests share IsFree: a figure with two ways out is not boxed in, so nothing is reported for it.
 */
#include "heuristics/scorer/figures_not_to_unblock.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/knight_tables.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_parameters.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

constexpr int kFreeMoves = 2;
constexpr int kSlots = 8;
constexpr int kTrackedCapacity = 16;

int ListedCount(const TChessboard* board) {
  // Cut to 8, so that no loop over the slots runs past the last of them, whatever the stored count
  // says.
  return std::min<int>(StateOf(board).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, kSlots);
}
const std::uint8_t* ListedSquares(const TChessboard* board) {
  return StateOf(board).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares;
}
bool IsRelaxed(const TChessboard* board) {
  return HeuristicParameters(StateOf(board)).m_Relaxation.m_bFiguresNotToUnblockRelaxed;
}

bool IsBlackOn(const TChessboard* board, int f, int r) { return IsBlack(board->m_ucSquares[SquareAt(f, r)]); }

// Directions (as kind bits) a figure of the code moves along.
std::uint8_t LineKinds(TFigureCode c) {
  switch (c) {
    case BLACK_BISHOP:
      return KIND_BISHOP;
    case BLACK_ROOK:
      return KIND_ROOK;
    case BLACK_QUEEN:
      return KIND_BISHOP | KIND_ROOK;
    default:
      return 0;
  }
}

// The figure on s has at least two free moves: it is not boxed in.
bool IsFree(const TChessboard* board, int s) {
  const TFigureCode c = board->m_ucSquares[s];
  int n = 0;
  if (c == BLACK_KNIGHT) {
    const int cls = KnightMoveClassBySquare[s];
    for (int i = 0; i < KnightMoveCountByClass[cls] && n < kFreeMoves; ++i)
      if (!IsBlack(board->m_ucSquares[s + KnightMoveOffsetsByClass[cls][i]])) ++n;
    return n >= kFreeMoves;
  }
  const std::uint8_t kinds = LineKinds(c);
  for (int df = -1; df <= 1 && n < kFreeMoves; ++df)
    for (int dr = -1; dr <= 1 && n < kFreeMoves; ++dr) {
      if (df == 0 && dr == 0) continue;
      if ((kinds & (df != 0 && dr != 0 ? KIND_BISHOP : KIND_ROOK)) == 0) continue;
      const int f1 = FileOf(s) + df, r1 = RankOf(s) + dr, f2 = f1 + df, r2 = r1 + dr;
      // A direction counts only when two squares in a row are empty, and captures do not count: a
      // rook with a single empty square on each side is not free. If the second square is on the
      // board, so is the first.
      if (OnBoard(f2, r2) && board->m_ucSquares[SquareAt(f1, r1)] == EMPTY &&
          board->m_ucSquares[SquareAt(f2, r2)] == EMPTY)
        ++n;
    }
  return n >= kFreeMoves;
}

// Under the relaxed form only a figure that has stood on s since the root.
bool HasStoodStillSinceRoot(const TChessboard* board, int s) {
  const TFigureCode c = board->m_ucSquares[s];
  const TChessboard* root = StateOf(board).m_Line.m_pRootNode;
  if (!IsBlack(c) || root == nullptr || root->m_ucSquares[s] != c) return false;
  // The same figure code on the root's square is not enough: the figure may have left and come
  // back, or another of its kind may have taken its place. So the moves up the line are searched
  // for one that ended on s.
  for (const TChessboard* b = board; b->m_pParent != nullptr; b = b->m_pParent)
    if (b->m_LastMove.m_ucTo == s) return false;
  return true;
}

// The step from s onto the neighbour `from` is one the figure moves along:
// 2 when the square beyond is free of Black men, 1 when it is off the board
// or Black; 0 when the step is not the figure's.
std::uint8_t GradeStepOut(const TChessboard* board, TFigureCode c, int s, int from) {
  const int diff = Abs(s - from);
  const bool diagonal = diff == 7 || diff == 9;
  const bool moves = c == BLACK_QUEEN || (c == BLACK_ROOK && !diagonal) || (c == BLACK_BISHOP && diagonal);
  if (!moves) return 0;
  // This is s mirrored through the vacated square: a bishop on 0 and a vacated 9 give 18. A White
  // man there still grades 2, since it can be taken.
  const int f = 2 * FileOf(from) - FileOf(s), r = 2 * RankOf(from) - RankOf(s);
  return OnBoard(f, r) && !IsBlackOn(board, f, r) ? 2 : 1;
}

// Relaxed form: the figure reaches two squares away over the empty square
// between, which the reply does not fill.
bool OpensTwoSquareLine(const TChessboard* board, TFigureCode c, int s, int from, int to) {
  // On a line this is the square between: 0 and 18 give 9. A pair such as 0 and 17 also gives a
  // number, but the line tests below turn it away.
  const int m = (s + from) / 2;
  if (board->m_ucSquares[m] != EMPTY || m == to) return false;
  if ((c & KIND_BISHOP) && board_geometry::LineKind(s, from) == KIND_BISHOP) return true;
  return (c & KIND_ROOK) && board_geometry::LineKind(s, from) == KIND_ROOK;
}

std::uint8_t GradeTrackedFigure(const TChessboard* board, int s, int from, int to, bool relaxed) {
  const TFigureCode c = board->m_ucSquares[s];
  if (relaxed && (s == NO_SQUARE || !HasStoodStillSinceRoot(board, s))) return 0;
  // A figure that moves away itself, or already had two ways out, is not unblocked by the reply.
  if (s == from || IsFree(board, s)) return 0;
  if (c == BLACK_KNIGHT) return IsKnightJump(s, from) ? 2 : 0;
  if (KingDistance(s, from) == 1) {
    const std::uint8_t grade = GradeStepOut(board, c, s, from);
    if (grade != 0) return grade;
  }
  if (relaxed && KingDistance(s, from) == 2 && OpensTwoSquareLine(board, c, s, from, to)) return 2;
  return 0;
}

// Beside the man on `to`, away from s: a square that holds no Black man
// (sliders look all round, other figures only diagonally).
bool HasFreeSquareBeside(const TChessboard* board, TFigureCode c, int s, int to, int step) {
  const bool slider = LineKinds(c) != 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df == 0 && dr == 0) || (!slider && (df == 0 || dr == 0))) continue;
      const int f = FileOf(to) + df, r = RankOf(to) + dr;
      if (!OnBoard(f, r)) continue;
      const int q = SquareAt(f, r);
      // The square just before the man, on the side of s, is left out because it belongs to the
      // line being shut.
      if (q != s && q != to - step && !IsBlack(board->m_ucSquares[q])) return true;
    }
  return false;
}

// The man on `to` stands on an open line of the figure on s and shuts it.
bool ShutsLine(const TChessboard* board, TFigureCode c, int s, int to) {
  const std::uint8_t line = board_geometry::LineKind(s, to);
  // Figures that do not move along lines are tested on straight and diagonal lines alike.
  const std::uint8_t kinds = LineKinds(c) != 0 ? LineKinds(c) : KIND_BISHOP | KIND_ROOK;
  if ((line & kinds) == 0 || !board_geometry::IsAlignedWalkClear(board, s, to)) return false;
  const int df = Sign(FileOf(to) - FileOf(s)), dr = Sign(RankOf(to) - RankOf(s));
  const int f = FileOf(to) + df, r = RankOf(to) + dr;
  // With a rook on 0 and the man on 16 the next square is 24. If Black does not hold it, the man
  // cuts off part of the line; otherwise a free square beside the man must do.
  if (OnBoard(f, r) && !IsBlackOn(board, f, r)) return true;
  return HasFreeSquareBeside(board, c, s, to, 8 * dr + df);
}

bool ShutsListedFigure(const TChessboard* board, int s, int listed, int to) {
  const TFigureCode c = board->m_ucSquares[s];
  // The man must land within two king steps of the listed square, even if the figure itself now
  // stands elsewhere.
  if (IsFree(board, s) || listed >= 64 || KingDistance(listed, to) > 2) return false;
  if (c == BLACK_KNIGHT) return IsKnightJump(to, s);
  // Black pawns move down the board, so only a man directly in front shuts one in.
  if (c & (KIND_PAWN | KIND_KNIGHT)) return to == s - 8;
  return ShutsLine(board, c, s, to);
}

}  // namespace

std::uint8_t FindFigureNotToUnblockSlot(const TChessboard* board, int square) {
  if ((board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) == 0) return NO_SQUARE;
  const int k = ListedCount(board);
  // Slot values from 128 up mark no square, so a search for NO_SQUARE does not match an unused
  // slot.
  for (int i = 0; i < k; ++i)
    if (board->m_ucKeptBlockedSquares[i] < 128 && board->m_ucKeptBlockedSquares[i] == square)
      return static_cast<std::uint8_t>(i);
  return NO_SQUARE;
}

bool IsFigureNotToUnblockSquare(const TChessboard* board, int square) {
  if ((board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) == 0) return false;
  const int k = ListedCount(board);
  return std::find(board->m_ucKeptBlockedSquares, board->m_ucKeptBlockedSquares + k, square) !=
         board->m_ucKeptBlockedSquares + k;
}

std::uint8_t IsListedFigureUnblocked(const TChessboard* board, int from, int to) {
  const THeuristicParameters& params = HeuristicParameters(StateOf(board));
  const int n = std::min<int>(params.m_ucLockedFigureCount, kTrackedCapacity);
  const int k = ListedCount(board);
  // Only locked figures outside the list are graded below, so when the list is at least as long
  // there is nothing to look for.
  if (n <= k) return 0;
  const std::uint8_t* listed = ListedSquares(board);
  const bool relaxed = IsRelaxed(board);
  for (int i = 0; i < n; ++i) {
    const int s = params.m_ucLockedFigureSquares[i];
    if (s >= 64 || std::find(listed, listed + k, s) != listed + k) continue;
    const std::uint8_t grade = GradeTrackedFigure(board, s, from, to, relaxed);
    if (grade != 0) return grade;
  }
  return 0;
}

// The result is 0 or 1, as the scan ends at the first figure shut in. The slots are read as they
// stand and not moved along.
std::uint8_t CountUnblockedListedFigures(const TChessboard* child, int /*from*/, int to) {
  const int k = ListedCount(child);
  const std::uint8_t* listed = ListedSquares(child);
  for (int i = 0; i < k; ++i) {
    const int s = child->m_ucKeptBlockedSquares[i];
    if (s != to && s < 64 && ShutsListedFigure(child, s, listed[i], to)) return 1;
  }
  return 0;
}

std::uint8_t UpdateFiguresNotToUnblock(TChessboard* child, int /*from*/, int to) {
  const int k = ListedCount(child);
  const std::uint8_t* listed = ListedSquares(child);
  const TMove last = child->m_LastMove;
  for (int i = 0; i < k; ++i) {
    std::uint8_t& slot = child->m_ucKeptBlockedSquares[i];
    if (slot == NO_SQUARE) continue;
    // The slot has to follow its figure before the test, or it would name a vacated square. The
    // moved figure then stands on the target square and is passed over, since it cannot shut
    // itself in.
    if (last.m_ucFrom == slot) slot = last.m_ucTo;
    if (slot != to && slot < 64 && ShutsListedFigure(child, slot, listed[i], to)) return 1;
  }
  return 0;
}
