/*
 * Decides whether one Black move makes a man bear on a square x, by geometry and a few attack
 * tests rather than by playing the move. The board scan passes over men frozen by a pin, asks the
 * rest one by one and stops at the first success. For one man, PartA seeks a landing square from
 * which it strikes x, with rules by kind of figure; if that fails, PartB seeks a step that opens a
 * line for a slider behind it. Some tests empty a square on the caller's board and write it back
 * before they return.
 */
#include "predicates/square_guarding.h"

#include <cstdlib>

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/figure_codes.h"
#include "board/knight_tables.h"
#include "board/line_rights.h"
#include "board/move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/short_square_list.h"
#include "board/square_attacks.h"
#include "predicates/defender_search.h"
#include "predicates/position_predicate_services.h"
#include "predicates/special_heuristic_services.h"

using board_geometry::Abs;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

namespace {

constexpr int MOVES_PER_MAN = 32;
constexpr int LAST_RANK = 7;
constexpr int D_FILE = 3, F_FILE = 5;
constexpr int LAST_GUARD_RANK = 4;  // pawn guards by one step reach down to rank index 4
constexpr int BLACK_PAWN_START_RANK = 6;
constexpr int BLACK_PROMOTION_FROM_RANK = 1;

bool IsFreeFor(const TChessboard* board, int square) { return !IsBlack(board->m_ucSquares[square]); }

using board_geometry::OnOneDiagonalOrSame;

using board_geometry::OnOneFileOrRankOrSame;

bool PinAllows(const TChessboard* board, int from, int to) { return PinRuleAllowsBlackMove(board, from, to); }

// IsSquareAttackedByWhite with one square emptied for the test.
bool IsAttackedByWhiteWithout(TChessboard* board, int square, int emptied) {
  // The man leaving `emptied` must not shield the square: with a White rook on e1 and the Black
  // king on e5, e6 looks covered until the king is lifted.
  const TFigureCode saved = board->m_ucSquares[emptied];
  board->m_ucSquares[emptied] = EMPTY;
  const bool attacked = IsSquareAttackedByWhite(board, FileOf(square), RankOf(square));
  board->m_ucSquares[emptied] = saved;
  return attacked;
}

// Castling, then the rook's new square (f8 or d8) walks to x.
bool CanCastleToGuard(TChessboard* board, int x) {
  if (board->m_cBlackKingChecker >= 0) return false;
  const int xf = FileOf(x), xr = RankOf(x);
  const auto rookWalkReaches = [&](int rookSquare) {
    if (x == rookSquare) return true;
    // The king has left e8 once castling is done, so a rook on f8 may look through to d8 and
    // beyond. Writing BLACK_KING back relies on the caller having found the king on e8.
    board->m_ucSquares[E8] = EMPTY;
    const bool clear = IsWalkClear(board, rookSquare, x);
    board->m_ucSquares[E8] = BLACK_KING;
    return clear;
  };
  // The king may neither cross nor land on an attacked square: f8 and g8 on the short side, d8 and
  // c8 on the long one. b8 must be empty but may be attacked, as the king does not pass it.
  const auto unattacked = [&](int s) { return !IsSquareAttackedByWhite(board, FileOf(s), RankOf(s)); };
  // King side.
  if ((xr == LAST_RANK || xf == F_FILE) && board->m_ucSquares[H8] == BLACK_ROOK && board->m_ucSquares[F8] == EMPTY &&
      board->m_ucSquares[G8] == EMPTY && AreCastlingMenUnmoved(board, E8, H8) && unattacked(F8) && unattacked(G8) &&
      rookWalkReaches(F8))
    return true;
  // Queen side.
  return (xr == LAST_RANK || xf == D_FILE) && board->m_ucSquares[A8] == BLACK_ROOK && board->m_ucSquares[B8] == EMPTY &&
         board->m_ucSquares[C8] == EMPTY && board->m_ucSquares[D8] == EMPTY && unattacked(D8) && unattacked(C8) &&
         AreCastlingMenUnmoved(board, E8, A8) && rookWalkReaches(D8);
}

// One step from x the king touches it already, and from three or more it cannot arrive, so a step
// is tried from distance 2. Castling is the second way.
bool KingPartA(TChessboard* board, int s, int x) {
  if (KingDistance(s, x) == 2) {
    TShortSquareList common;
    GetCommonNeighbourSquares(s, x, &common);
    for (const std::uint8_t n : common)
      if (IsFreeFor(board, n) && !IsAttackedByWhiteWithout(board, n, s)) return true;
  }
  const int xf = FileOf(x), xr = RankOf(x);
  return s == E8 && (xr == LAST_RANK || xf == D_FILE || xf == F_FILE) && CanCastleToGuard(board, x);
}

// Black pawns move towards lower indexes and strike one rank below, so apart from promotion the
// landing square must lie on rank rx + 1, one file beside x. The file and rank gaps tell which
// moves can do that.
bool PawnPartA(TChessboard* board, int s, int x) {
  const int f = FileOf(s), r = RankOf(s), fx = FileOf(x), rx = RankOf(x);
  const int fileGap = Abs(f - fx);
  if (rx <= LAST_GUARD_RANK && fileGap <= 2) {
    // Step 2.1: a capture lands diagonally in front of x.
    if (fileGap == 2 && r - rx == 2) {
      // Pawn c5 and x on e3: the file between, one rank down, gives d4, and a pawn that takes
      // there strikes e3.
      const int mid = SquareAt((f + fx) / 2, r - 1);
      if (IsWhite(board->m_ucSquares[mid]) && PinAllows(board, s, mid)) return true;
    }
    // Step 2.2: a push lands diagonally in front of x.
    if (fileGap == 1) {
      if (r - rx == 2 && board->m_ucSquares[s - 8] == EMPTY && PinAllows(board, s, s - 8)) return true;
      if (r == BLACK_PAWN_START_RANK) {
        // The double step d7-d5 strikes c4 and e4, a rank gap of 3. Returning here skips nothing
        // useful, as the later steps want a file gap of 0 or a pawn on rank index 1.
        return r - rx == 3 && board->m_ucSquares[s - 8] == EMPTY && board->m_ucSquares[s - 16] == EMPTY &&
               PinAllows(board, s, s - 16);
      }
    }
    // Step 2.3: a capture to either side lands diagonally in front of x.
    if (fileGap == 0 && r - rx == 2) {
      if (f > 0 && IsWhite(board->m_ucSquares[s - 9]) && PinAllows(board, s, s - 9)) return true;
      if (f < 7 && IsWhite(board->m_ucSquares[s - 7]) && PinAllows(board, s, s - 7)) return true;
    }
  }
  // Step 2.4: the promoted figure sees x.
  if (r != BLACK_PROMOTION_FROM_RANK) return false;
  // -1 marks a capture that would leave the board; the real targets from rank index 1 are 0 to 7.
  const int targets[3] = {s - 8, f > 0 ? s - 9 : -1, f < 7 ? s - 7 : -1};
  for (int i = 0; i < 3; ++i) {
    const int p = targets[i];
    if (p < 0) continue;
    const bool possible = i == 0 ? board->m_ucSquares[p] == EMPTY : IsWhite(board->m_ucSquares[p]);
    if (possible && PinAllows(board, s, p) && p != x &&
        IsPathClearIgnoringSquare(board, f, r, FileOf(p), RankOf(p), fx, rx))
      return true;
  }
  return false;
}

bool BishopPartA(const TChessboard* board, int s, int x) {
  for (const TStep& d : DIAGONAL_STEPS) {
    const int f0 = FileOf(s) + d.df, r0 = RankOf(s) + d.dr;
    // One pin test on the first square speaks for the whole ray, since all its squares lie on the
    // same line through s.
    if (!OnBoard(f0, r0) || !PinAllows(board, s, SquareAt(f0, r0))) continue;
    for (int f = f0, r = r0; OnBoard(f, r); f += d.df, r += d.dr) {
      const int y = SquareAt(f, r);
      const TFigureCode code = board->m_ucSquares[y];
      if (IsBlack(code)) break;
      // Tested before the stop at a White man, because the bishop can land there by taking. A
      // bishop that already sees x can pass too, by a step along the same diagonal.
      if (OnOneDiagonalOrSame(y, x) && IsWalkClear(board, y, x)) return true;
      if (IsWhite(code)) break;
    }
  }
  return false;
}

bool RookPartA(const TChessboard* board, int s, int x) {
  const int f = FileOf(s), r = RankOf(s), fx = FileOf(x), rx = RankOf(x);
  // Step 4.1: on x's line a single White man between can be taken.
  if (OnOneFileOrRankOrSame(s, x)) {
    const int step = 8 * Sign(rx - r) + Sign(fx - f);
    int between = -1, men = 0;
    for (int t = s + step; t != x; t += step)
      if (board->m_ucSquares[t] != EMPTY) {
        between = t;
        ++men;
      }
    // With no man between, the rook bears on x already; with two or more, taking one leaves
    // another in the way. `between` is -1 when no man was found, so the count has to be tested
    // first.
    return men == 1 && IsWhite(board->m_ucSquares[between]) && PinAllows(board, s, between);
  }
  // Step 4.2: two L-shaped routes through a corner.
  const auto route = [&](int corner) {
    return IsFreeFor(board, corner) && IsWalkClear(board, s, corner) && IsWalkClear(board, corner, x);
  };
  // For a rook on a8 and x on d4 the corners are d8 and a4. A White man on a corner does not bar
  // the route, as the rook takes it on landing.
  const int cornerA = SquareAt(fx, r);
  if (PinAllows(board, s, cornerA) && route(cornerA)) return true;
  const int cornerB = SquareAt(f, rx);
  return PinAllows(board, s, cornerB) && route(cornerB);
}

bool QueenPartA(const TChessboard* board, int s, int x) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const int f0 = FileOf(s) + df, r0 = RankOf(s) + dr;
      if (!OnBoard(f0, r0) || !PinAllows(board, s, SquareAt(f0, r0))) continue;
      for (int f = f0, r = r0; OnBoard(f, r); f += df, r += dr) {
        const int y = SquareAt(f, r);
        const TFigureCode code = board->m_ucSquares[y];
        if (IsBlack(code)) break;
        if ((OnOneFileOrRankOrSame(y, x) || OnOneDiagonalOrSame(y, x)) && IsWalkClear(board, y, x)) return true;
        if (IsWhite(code)) break;
      }
    }
  return false;
}

bool KnightPartA(const TChessboard* board, int s, int x) {
  // The offsets depend on the class of s, and s plus offset is used as an index without a board
  // test, so the tables must list just the jumps that stay on the board.
  const int cls = KnightMoveClassBySquare[s];
  for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
    const int y = s + KnightMoveOffsetsByClass[cls][i];
    if (IsFreeFor(board, y) && IsKnightJump(y, x) && PinAllows(board, s, y)) return true;
  }
  return false;
}

bool PartA(TChessboard* board, int s, int x) {
  switch (board->m_ucSquares[s]) {
    case BLACK_KING:
      return KingPartA(board, s, x);
    case BLACK_PAWN:
      return PawnPartA(board, s, x);
    case BLACK_BISHOP:
      return BishopPartA(board, s, x);
    case BLACK_ROOK:
      return RookPartA(board, s, x);
    case BLACK_QUEEN:
      return QueenPartA(board, s, x);
    case BLACK_KNIGHT:
      return KnightPartA(board, s, x);
    default:
      return false;
  }
}

// The first man on the line from s away from x matches the Black slider mask.
bool SliderBehind(const TChessboard* board, int s, int x, TFigureCode mask) {
  const int s2 = board_geometry::FirstManOnRay(board, FileOf(s), RankOf(s), Sign(FileOf(s) - FileOf(x)),
                                               Sign(RankOf(s) - RankOf(x)));
  return s2 >= 0 && IsBlack(board->m_ucSquares[s2]) && (board->m_ucSquares[s2] & mask) == mask;
}

// A step of the man on s to one of the neighbours, free and allowed by the pin.
template <int N>
bool CanStepTo(const TChessboard* board, int s, const TStep (&steps)[N]) {
  // One step settles it even for a slider: if the first square in a direction is barred, it cannot
  // go farther that way.
  for (const TStep& d : steps) {
    const int f = FileOf(s) + d.df, r = RankOf(s) + d.dr;
    if (OnBoard(f, r) && IsFreeFor(board, SquareAt(f, r)) && PinAllows(board, s, SquareAt(f, r))) return true;
  }
  return false;
}

bool PartB(TChessboard* board, int s, int x) {
  const TFigureCode code = board->m_ucSquares[s];
  const std::uint8_t* c = board->m_ucFigureCounts;
  const bool diagonalSliders = c[FC_BLACK_BISHOPS] + c[FC_BLACK_QUEENS] != 0;
  const bool lineSliders = c[FC_BLACK_ROOKS] + c[FC_BLACK_QUEENS] != 0;
  const bool onLine = OnOneFileOrRankOrSame(s, x);
  const bool onDiagonal = !onLine && OnOneDiagonalOrSame(s, x);
  // A queen with an open line to x strikes it herself, so moving her away unmasks nothing new.
  if (code == BLACK_QUEEN || !(onLine || onDiagonal)) return false;
  if (code == BLACK_ROOK) {
    // On a file or rank shared with x the rook is the guard itself. On a diagonal any rook step
    // leaves the line, so one possible step is enough. The bishop case below mirrors this.
    if (!onDiagonal || !diagonalSliders || !IsWalkClear(board, s, x)) return false;
    return SliderBehind(board, s, x, BLACK_BISHOP_OR_QUEEN) && CanStepTo(board, s, LINE_STEPS);
  }
  if (code == BLACK_BISHOP) {
    if (!onLine || !lineSliders || !IsWalkClear(board, s, x)) return false;
    return SliderBehind(board, s, x, BLACK_ROOK_OR_QUEEN) && CanStepTo(board, s, DIAGONAL_STEPS);
  }
  // King, pawn, knight and any other Black man.
  if (onLine ? !lineSliders : !diagonalSliders) return false;
  if (!IsWalkClear(board, s, x)) return false;
  const int df = Sign(FileOf(s) - FileOf(x)), dr = Sign(RankOf(s) - RankOf(x));
  const bool behind = onLine ? HasBlackRookOrQueenOnRay(board, FileOf(s), RankOf(s), df, dr)
                             : HasBlackBishopOrQueenOnRay(board, FileOf(s), RankOf(s), df, dr);
  if (!behind) return false;
  TMove moves[MOVES_PER_MAN];
  const int n = GenerateBlackFigureMoves(board, s, moves);
  for (int i = 0; i < n; ++i) {
    const int to = moves[i].m_ucTo;
    const bool king = code == BLACK_KING;
    if (!king && !PinAllows(board, s, to)) continue;
    if (onLine) {
      // With x on d2, a pawn on d5 and a rook on d8, the push d5-d4 stays on the file and keeps
      // the rook shut in; a capture on c4 or e4 opens it.
      if (FileOf(s) == FileOf(x) ? FileOf(to) == FileOf(x) : RankOf(to) == RankOf(x)) continue;
    } else if (IsSquareBetween(to, s, x)) {
      continue;
    }
    if (!king) return true;
    board->m_ucSquares[s] = EMPTY;
    const bool attacked = IsSquareAttackedByWhiteScanning(board, FileOf(to), RankOf(to));
    board->m_ucSquares[s] = BLACK_KING;
    if (!attacked) return true;
  }
  return false;
}

}  // namespace

bool CanBlackFigureComeToGuardSquare(TChessboard* board, int fromSquare, int targetSquare) {
  return PartA(board, fromSquare, targetSquare) || PartB(board, fromSquare, targetSquare);
}

bool CanAnyBlackFigureComeToGuardSquare(TChessboard* board, int file, int rank) {
  const int x = SquareAt(file, rank);
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (const int q : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[q];
    if (!IsBlack(code) || q == x) continue;
    const int f = FileOf(q), r = RankOf(q);
    // For a pawn on d7 under a king on e8, the diagonal runs on to c6, and a White man there can
    // be taken along the pin line. On the edge files no square lies beyond the pawn, so the file
    // is tested before the board is read. Other pawns go through the frozen test.
    bool ask;
    if (code == BLACK_KING) {
      ask = true;
    } else if (code == BLACK_PAWN && ((kf == f && board->m_ucSquares[q - 8] == EMPTY) ||
                                      (kf == f + 1 && kr == r + 1 && (f == 0 || IsWhite(board->m_ucSquares[q - 9]))) ||
                                      (kf == f - 1 && kr == r + 1 && (f == 7 || IsWhite(board->m_ucSquares[q - 7]))))) {
      // A pawn on its king's file or diagonal cannot be frozen by a pin that
      // lets it move; it is asked at once.
      ask = true;
    } else {
      ask = !IsBlackFigureFrozenByPin(board, f, r);
    }
    if (ask && CanBlackFigureComeToGuardSquare(board, q, x)) return true;
  }
  return false;
}
