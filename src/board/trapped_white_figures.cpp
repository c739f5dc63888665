#include "board/trapped_white_figures.h"

#include <bit>
#include <cassert>
#include <cstdint>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/directions.h"
#include "board/frozen_squares.h"
#include "board/pins_and_exposure.h"
#include "board/search_hooks.h"
#include "board/square_attacks.h"
#include "board/square_masks.h"
#include "board/square_set_tables.h"

namespace {

bool CanWhiteManOnSquareMove(const TChessboard* board, int file, int rank) {
  return HeuristicChoiceHooks(board).CanWhiteManOnSquareMove(board, file, rank);
}

enum class TLine { Closed, Escape };

// Which square test the family asks: frozen (trapped) or blocked pawn (shut in).
enum class TTest { Frozen, BlockedPawn };

constexpr int BOARD_EDGE = 7;
constexpr int LAST_GUARDABLE_RANK = 5;

using board_geometry::IsEdgeCoordinate;
constexpr int EdgeCount(int file, int rank) {
  return (IsEdgeCoordinate(file) ? 1 : 0) + (IsEdgeCoordinate(rank) ? 1 : 0);
}

TFigureCode At(const TChessboard* board, int file, int rank) { return board->m_ucSquares[SquareAt(file, rank)]; }

bool Holds(const TChessboard* board, int file, int rank, TFigureCode code) {
  return OnBoard(file, rank) && At(board, file, rank) == code;
}

// A White knight that may leave its square jumps onto (file, rank).
bool IsSquareCoveredByWhiteKnight(const TChessboard* board, int file, int rank) {
  const int t = SquareAt(file, rank);
  std::uint64_t knights = square_masks::MenOfCode(board, WHITE_KNIGHT) & square_set_tables::kKnightJumps[t];
  for (; knights != 0; knights &= knights - 1)
    if (PinRuleAllowsWhiteMove(board, std::countr_zero(knights), t)) return true;
  return false;
}

bool PassesTest(const TChessboard* board, int file, int rank, TTest test) {
  return test == TTest::Frozen ? IsSquareFrozenForWhite(board, file, rank) : IsBlockedWhitePawn(board, file, rank);
}

// From a frozen square (file, rank) on: an occupied one closes the line; an
// empty one lets the figure slide on until it leaves the board or meets an
// occupied frozen square (closed), or reaches a square that is not frozen and
// holds no White man stuck there (escape).
TLine FrozenSlide(const TChessboard* board, int file, int rank, TStep step) {
  for (;;) {
    if (At(board, file, rank) != EMPTY) return TLine::Closed;
    file += step.df;
    rank += step.dr;
    if (!OnBoard(file, rank)) return TLine::Closed;
    if (IsSquareFrozenForWhite(board, file, rank)) continue;
    const TFigureCode code = At(board, file, rank);
    if (!IsWhite(code)) return TLine::Escape;
    return CanWhiteManOnSquareMove(board, file, rank) ? TLine::Escape : TLine::Closed;
  }
}

bool IsWhiteBishopClosedIn(TChessboard* board, int file, int rank, TTest test, int depth);

// The bishop is tried on the edge square (toFile, toRank) next to it, as if
// it had gone there, and asked the same question there. The board comes
// back exactly as it was.
TLine TryBishopOnEdgeSquare(TChessboard* board, int file, int rank, int toFile, int toRank, TTest test, int depth) {
  // Geometry keeps the recursion to one level: from an edge square beside the
  // corner region no reflected square lies on an edge again.
  assert(depth == 0);
  const TChessboard saved = *board;
  const int from = SquareAt(file, rank);
  const int to = SquareAt(toFile, toRank);
  LiftFigureFromSquare(board, from);
  LiftFigureFromSquare(board, to);
  PutFigure(board, to, WHITE_BISHOP);
  const bool closedIn = IsWhiteBishopClosedIn(board, toFile, toRank, test, depth + 1);
  *board = saved;
  return closedIn ? TLine::Closed : TLine::Escape;
}

TLine BishopDirection(TChessboard* board, int file, int rank, TStep step, TTest test, int depth) {
  const int yFile = file + step.df;
  const int yRank = rank + step.dr;
  if (!OnBoard(yFile, yRank)) return TLine::Closed;
  if (PassesTest(board, yFile, yRank, test))
    // A blocked pawn is a man: it closes the line without a slide.
    return test == TTest::Frozen ? FrozenSlide(board, yFile, yRank, step) : TLine::Closed;
  const int edges = EdgeCount(yFile, yRank);
  if (edges == 2) return TLine::Closed;  // a corner leads nowhere
  if (edges == 0) return TLine::Escape;
  // Y lies on one edge: the next diagonal step from it reflects off that edge.
  const int zFile = IsEdgeCoordinate(yRank) ? file + 2 * step.df : file;
  const int zRank = IsEdgeCoordinate(yRank) ? rank : rank + 2 * step.dr;
  if (PassesTest(board, zFile, zRank, test)) return TLine::Closed;
  if (EdgeCount(zFile, zRank) == 0) return TLine::Escape;
  return TryBishopOnEdgeSquare(board, file, rank, yFile, yRank, test, depth);
}

bool IsWhiteBishopClosedIn(TChessboard* board, int file, int rank, TTest test, int depth) {
  for (const TStep step : DIAGONAL_STEPS)
    if (BishopDirection(board, file, rank, step, test, depth) == TLine::Escape) return false;
  return true;
}

// A Black pawn on S is protected when Black can retake there.
bool IsBlackPawnProtected(const TChessboard* board, int file, int rank) {
  const int square = SquareAt(file, rank);
  const int king = board->BlackKingSquare();
  const bool kingNext = KingDistance(king, square) == 1;
  const std::int8_t checker = board->m_cBlackKingChecker;
  if (checker >= 0 && checker != square) {
    // In check only the king can be counted on; judge S with the king gone
    // from its square, as it would be after taking.
    if (!kingNext) return false;
    TChessboard probe = *board;
    probe.m_ucSquares[king] = EMPTY;
    return !IsSquareAttackedByWhiteScanning(&probe, file, rank);
  }
  if (kingNext && !IsSquareAttackedByWhite(board, file, rank)) return true;
  std::uint8_t attacker;
  return FindUnpinnedBlackAttacker(board, file, rank, &attacker);
}

// Step 3 of the rook scan: a protected Black pawn that White attacks with at
// most one man closes the line.
bool DoesBlackPawnCloseLine(const TChessboard* board, int file, int rank) {
  if (!IsBlackPawnProtected(board, file, rank)) return false;
  TAttackerList attackers;
  return ListUnpinnedWhiteAttackers(board, file, rank, attackers) <= 1;
}

// A pawn-guarded square on the line is looked past when Black's pawns can
// retake there: two pawns side by side above it, or one that can do so safely.
bool CanRookLookPast(const TChessboard* board, int file, int rank) {
  if (file > 0 && file < BOARD_EDGE && rank <= LAST_GUARDABLE_RANK && At(board, file - 1, rank + 1) == BLACK_PAWN &&
      At(board, file + 1, rank + 1) == BLACK_PAWN)
    return true;
  for (const int side : {-1, +1}) {
    const int pawnFile = file + side;
    if (Holds(board, pawnFile, rank + 1, BLACK_PAWN) && CanBlackPawnCaptureOnSquareSafely(board, pawnFile, rank + 1))
      return true;
  }
  return false;
}

// Step 7: the rook's line runs into its own king on the first rank, which
// cannot leave because the Black pawn in front of it is guarded and nothing
// White can take that pawn.
bool IsKingBehindGuardedPawn(const TChessboard* board, int file, int rank) {
  if (rank != 0 || At(board, file, rank) != WHITE_KING || At(board, file, rank + 1) != BLACK_PAWN) return false;
  if (!IsSquareAttackedByBlackWithoutKing(board, file, rank + 1)) return false;
  std::uint8_t attacker;
  return !FindUnpinnedWhiteAttacker(board, file, rank + 1, &attacker);
}

TLine RookDirection(const TChessboard* board, int file, int rank, TStep step, TTest test) {
  int f = file + step.df;
  int r = rank + step.dr;
  while (OnBoard(f, r)) {
    const TFigureCode code = At(board, f, r);
    bool goOn = false;  // otherwise step 7
    if (test == TTest::Frozen) {
      if (IsSquareFrozenForWhite(board, f, r)) return FrozenSlide(board, f, r, step);
      if (code == BLACK_PAWN) {
        if (DoesBlackPawnCloseLine(board, f, r)) return TLine::Closed;
      } else if (code == BLACK_BISHOP || code == BLACK_KNIGHT) {
        if (IsSquareGuardedByBlackPawn(board, f, r)) return TLine::Closed;
      } else if (IsBlack(code)) {
        goOn = IsSquareGuardedByBlackPawn(board, f, r) && CanRookLookPast(board, f, r);
      }
    } else {
      if (IsBlockedWhitePawn(board, f, r)) return TLine::Closed;
      const bool guarded = IsSquareGuardedByBlackPawn(board, f, r);
      if (code == BLACK_PAWN) {
        if (guarded || DoesBlackPawnCloseLine(board, f, r)) return TLine::Closed;
      } else if (code == BLACK_BISHOP || code == BLACK_KNIGHT) {
        if (guarded) return TLine::Closed;
      } else {
        goOn = guarded && CanRookLookPast(board, f, r);
      }
    }
    if (!goOn) return IsKingBehindGuardedPawn(board, f, r) ? TLine::Closed : TLine::Escape;
    f += step.df;
    r += step.dr;
  }
  return TLine::Closed;
}

bool IsWhiteRookClosedIn(const TChessboard* board, int file, int rank, TTest test) {
  for (const TStep step : LINE_STEPS)
    if (RookDirection(board, file, rank, step, test) == TLine::Escape) return false;
  return true;
}

}  // namespace

bool IsWhiteBishopTrapped(TChessboard* board, int file, int rank) {
  return IsWhiteBishopClosedIn(board, file, rank, TTest::Frozen, 0);
}

bool IsWhiteKnightTrapped(const TChessboard* board, int file, int rank) {
  for (const TStep step : KNIGHT_STEPS) {
    const int f = file + step.df;
    const int r = rank + step.dr;
    if (OnBoard(f, r) && !IsSquareFrozenForWhite(board, f, r)) return false;
  }
  return true;
}

bool IsWhiteRookTrapped(const TChessboard* board, int file, int rank) {
  return IsWhiteRookClosedIn(board, file, rank, TTest::Frozen);
}

bool IsWhiteBishopShutInByOwnPawns(TChessboard* board, int file, int rank) {
  return IsWhiteBishopClosedIn(board, file, rank, TTest::BlockedPawn, 0);
}

bool IsWhiteRookShutInByOwnPawns(const TChessboard* board, int file, int rank) {
  return IsWhiteRookClosedIn(board, file, rank, TTest::BlockedPawn);
}

namespace {

// A frozen empty neighbour: the ray beyond it stays closed up to the first
// man or the edge.
bool IsRayBeyondClosed(const TChessboard* board, int file, int rank, int df, int dr) {
  for (;;) {
    file += df;
    rank += dr;
    if (!OnBoard(file, rank)) return true;
    const TFigureCode code = board->m_ucSquares[SquareAt(file, rank)];
    const bool stuckWhiteMan = IsWhite(code) && !CanWhiteManOnSquareMove(board, file, rank);
    if (!IsSquareFrozenForWhite(board, file, rank) && !stuckWhiteMan) return false;
    if (code != EMPTY) return true;
  }
}

}  // namespace

bool IsSquareSealedByPawns(const TChessboard* board, int square) {
  const int qf = FileOf(square), qr = RankOf(square);
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const int f = qf + df, r = qr + dr;
      if (!OnBoard(f, r)) continue;
      if (IsSquareFrozenForWhite(board, f, r)) {
        if (board->m_ucSquares[SquareAt(f, r)] == EMPTY && !IsRayBeyondClosed(board, f, r, df, dr)) return false;
        continue;
      }
      const bool fileEdge = f == 0 || f == 7, rankEdge = r == 0 || r == 7;
      if (fileEdge && rankEdge) continue;  // a corner
      if (!fileEdge && !rankEdge) return false;
      // Along the edge: the step across it turned back into the board.
      const int nf = f + (fileEdge ? -df : df), nr = r + (rankEdge ? -dr : dr);
      if (!OnBoard(nf, nr) || !IsSquareFrozenForWhite(board, nf, nr)) return false;
    }
  return true;
}

bool CanBlackPawnCaptureOnSquareSafely(const TChessboard* board, int file, int rank) {
  const bool backed = IsSquareGuardedByBlackPawn(board, file, rank) || Holds(board, file - 1, rank - 1, BLACK_BISHOP) ||
                      Holds(board, file + 1, rank - 1, BLACK_BISHOP);
  return backed && !IsSquareCoveredByWhitePawn(board, file, rank) && !IsSquareCoveredByWhiteKnight(board, file, rank);
}
