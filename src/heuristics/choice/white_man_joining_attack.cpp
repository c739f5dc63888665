/*
 * Tests the squares around the Black king one by one and asks whether the White man on a given
 * square can bear on one of them after a single move. ManJoinsAt picks the test that suits the
 * man's kind, and OpensLine then tries the other way, stepping aside for a slider behind. No move
 * is played: the tests read the board as it stands and treat the square the man leaves as empty.
 * Moves of men other than the king go through the pin rule, while king moves are checked against
 * Black's attacks. The first success ends the search.
 */
#include "heuristics/choice/white_man_joining_attack.h"

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/line_rights.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/short_square_list.h"
#include "board/sole_man_between.h"
#include "board/square_attacks.h"
#include "predicates/defender_search.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_slider_rays.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// Steps as (file, rank) pairs.
constexpr int kKnightJumps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

using board_geometry::OnOneDiagonal;
using board_geometry::OnOneFileOrRank;

// The squares strictly between a and b (on a common line) are empty, the
// man's own square counting as empty.
bool IsLineClear(const TChessboard* board, int vacated, int a, int b) {
  // A square is trivially clear to itself, which lets callers pass a move of no length; two
  // squares without a common line give false.
  if (a == b) return true;
  if (!OnOneFileOrRank(a, b) && !OnOneDiagonal(a, b)) return false;
  return IsPathClearIgnoringSquare(board, FileOf(vacated), RankOf(vacated), FileOf(a), RankOf(a), FileOf(b), RankOf(b));
}

// A queen, rook or bishop standing on `at` (having left `from`) bears on n.
bool SliderBearsOn(const TChessboard* board, int from, int at, int n, bool orthogonal, bool diagonal) {
  // Standing on n counts as bearing on it, so a slider that can move or capture onto n joins the
  // attack.
  if (at == n) return true;
  if (!((orthogonal && OnOneFileOrRank(at, n)) || (diagonal && OnOneDiagonal(at, n)))) return false;
  return IsLineClear(board, from, at, n);
}

bool KingJoins(TChessboard* board, int s, int n) {
  // From distance 2 the king needs one step to a square that touches both s and n. From e1 toward
  // e3 these are d2, e2 and f2; toward g3 only f2. A king already next to n gains nothing here.
  if (KingDistance(s, n) == 2) {
    TShortSquareList common;
    GetCommonNeighbourSquares(s, n, &common);
    for (int i = 0; i < common.m_ucCount; ++i) {
      const int c = common.m_ucSquares[i];
      if (!IsWhite(board->m_ucSquares[c]) && !IsSquareAttackedByBlack(board, FileOf(c), RankOf(c))) return true;
    }
  }
  if (s != E1 || board->m_cWhiteKingChecker != CHECKER_NONE) return false;
  // The castled rook lands on d1 or f1, so it can bear only along the first rank or on the d- and
  // f-files (3 and 5).
  if (RankOf(n) != 0 && FileOf(n) != 3 && FileOf(n) != 5) return false;
  const auto castles = [&](int rookHome, int rookTo, std::initializer_list<int> empty,
                           std::initializer_list<int> safe) {
    if (board->m_ucSquares[rookHome] != WHITE_ROOK || !AreCastlingMenUnmoved(board, E1, rookHome)) return false;
    for (const int e : empty)
      if (board->m_ucSquares[e] != EMPTY) return false;
    for (const int e : safe)
      if (IsSquareAttackedByBlack(board, FileOf(e), RankOf(e))) return false;
    // The king's old square counts as empty, so a rook on f1 can look through e1 toward d1.
    return SliderBearsOn(board, E1, rookTo, n, true, false);
  };
  // On the long side b1 has to be empty but may be attacked, since the king does not cross it; it
  // is therefore missing from the second list.
  return castles(H1, F1, {F1, G1}, {F1, G1}) || castles(A1, D1, {B1, C1, D1}, {C1, D1});
}

bool PawnJoins(const TChessboard* board, int s, int n) {
  if (RankOf(n) < 2) return false;
  const int f = FileOf(s), r = RankOf(s);
  // A White pawn on t attacks the two squares diagonally ahead: from e5, d6 and f6.
  const auto attacksN = [&](int t) { return RankOf(n) == RankOf(t) + 1 && Abs(FileOf(n) - FileOf(t)) == 1; };
  const auto legal = [&](int t) { return PinRuleAllowsWhiteMove(board, s, t); };
  if (r < 7) {
    const int ahead = SquareAt(f, r + 1);
    // An empty square ahead is needed for the single step and the double step alike, so both tests
    // sit inside this condition.
    if (board->m_ucSquares[ahead] == EMPTY) {
      if (attacksN(ahead) && legal(ahead)) return true;
      if (r == 1 && board->m_ucSquares[SquareAt(f, 3)] == EMPTY && attacksN(SquareAt(f, 3)) && legal(SquareAt(f, 3)))
        return true;
      // From rank index 6 the step promotes, and the new man is treated as a queen looking along
      // lines and diagonals, also back through the square the pawn left.
      if (r == 6 && SliderBearsOn(board, s, ahead, n, true, true) && legal(ahead)) return true;
    }
    for (const int df : {-1, 1}) {
      if (f + df < 0 || f + df > 7) continue;
      const int t = SquareAt(f + df, r + 1);
      const TFigureCode c = board->m_ucSquares[t];
      // A diagonal step needs a Black man other than the king to take.
      if (!IsBlack(c) || c == BLACK_KING || !legal(t)) continue;
      if (attacksN(t) || (r == 6 && SliderBearsOn(board, s, t, n, true, true))) return true;
    }
  }
  return false;
}

bool KnightJoins(const TChessboard* board, int s, int n) {
  for (const auto& j : kKnightJumps) {
    const int f = FileOf(s) + j[0], r = RankOf(s) + j[1];
    if (!OnBoard(f, r) || IsWhite(board->m_ucSquares[SquareAt(f, r)])) continue;
    // The landing square must be a knight's jump from n; landing on n itself does not count,
    // unlike for the sliders.
    const int df = Abs(FileOf(n) - f), dr = Abs(RankOf(n) - r);
    if (((df == 1 && dr == 2) || (df == 2 && dr == 1)) && PinRuleAllowsWhiteMove(board, s, SquareAt(f, r))) return true;
  }
  return false;
}

bool SliderJoins(const TChessboard* board, int s, int n, bool orthogonal, bool diagonal) {
  static constexpr int kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  // The first four directions are straight and the last four diagonal, so a bishop runs through 4
  // to 7 and a queen through 0 to 7.
  for (int i = orthogonal ? 0 : 4; i < (diagonal ? 8 : 4); ++i) {
    const int df = kDirs[i][0], dr = kDirs[i][1];
    const int f1 = FileOf(s) + df, r1 = RankOf(s) + dr;
    // Testing the first step is enough for the whole direction: a pinned man that may take one
    // step along the pin line stays on that line when it goes on.
    if (!OnBoard(f1, r1) || !PinRuleAllowsWhiteMove(board, s, SquareAt(f1, r1))) continue;
    for (int f = f1, r = r1; OnBoard(f, r); f += df, r += dr) {
      const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
      if (IsWhite(c)) break;
      // Tested before the stop on a Black man, because that man can be captured and the slider
      // then stands on its square. On an open board a bishop on f1 reaches c4 and bears on f7 over
      // d5 and e6.
      if (SliderBearsOn(board, s, SquareAt(f, r), n, orthogonal, diagonal)) return true;
      if (c != EMPTY) break;
    }
  }
  return false;
}

bool RookJoins(const TChessboard* board, int s, int n) {
  // On a shared line the rook gains something only by taking the single man in between. With
  // nothing in between it already bears on n, and SoleManBetween then finds no man.
  if (FileOf(s) == FileOf(n) || RankOf(s) == RankOf(n)) {
    const int man = SoleManBetween(board, s, n);
    return man != NO_SQUARE && IsBlack(board->m_ucSquares[man]) && board->m_ucSquares[man] != BLACK_KING &&
           PinRuleAllowsWhiteMove(board, s, man);
  }
  // A rook move keeps the file or the rank, so just two squares can lead to n: from a1 toward g7
  // these are g1 and a7. Both legs must be clear, but the corner itself may hold a Black man to
  // take.
  for (const int corner : {SquareAt(FileOf(n), RankOf(s)), SquareAt(FileOf(s), RankOf(n))}) {
    if (IsWhite(board->m_ucSquares[corner]) || !PinRuleAllowsWhiteMove(board, s, corner)) continue;
    if (IsLineClear(board, s, s, corner) && IsLineClear(board, s, corner, n)) return true;
  }
  return false;
}

// The man steps off the line between n and a White slider behind it.
bool OpensLine(TChessboard* board, int s, int n) {
  const TFigureCode man = board->m_ucSquares[s];
  const bool orthogonal = OnOneFileOrRank(s, n), diagonal = OnOneDiagonal(s, n);
  if ((!orthogonal && !diagonal) || !IsLineClear(board, s, s, n)) return false;
  // A man that already bears on n along this very line adds nothing by leaving it.
  if (man == WHITE_QUEEN || (man == WHITE_BISHOP && !orthogonal) || (man == WHITE_ROOK && !diagonal)) return false;
  const int df = Sign(FileOf(s) - FileOf(n)), dr = Sign(RankOf(s) - RankOf(n));
  const bool slider = orthogonal ? IsWhiteOrthogonalSliderOnRay(board, FileOf(s), RankOf(s), df, dr)
                                 : IsWhiteDiagonalSliderOnRay(board, FileOf(s), RankOf(s), df, dr);
  if (!slider) return false;
  // The ray is known to hold a slider, so the walk meets a man before the edge. With n on e7 and
  // the man on e4, it goes from 28 over 20 and 12 to a rook on e1 (4).
  int behind = s;
  do behind += 8 * dr + df;
  while (board->m_ucSquares[behind] == EMPTY);
  // A bishop on a straight line or a rook on a diagonal leaves the line with any step it makes, so
  // one legal neighbouring square is enough and no test for staying in between is needed.
  if (man == WHITE_BISHOP || man == WHITE_ROOK) {
    for (int sf = -1; sf <= 1; ++sf)
      for (int sr = -1; sr <= 1; ++sr) {
        const bool step = man == WHITE_BISHOP ? (sf != 0 && sr != 0) : ((sf == 0) != (sr == 0));
        const int f = FileOf(s) + sf, r = RankOf(s) + sr;
        if (!step || !OnBoard(f, r) || IsWhite(board->m_ucSquares[SquareAt(f, r)])) continue;
        if (PinRuleAllowsWhiteMove(board, s, SquareAt(f, r))) return true;
      }
    return false;
  }
  TMove moves[FIGURE_MOVES_CAPACITY];
  const int count = GenerateWhiteFigureMoves(board, s, moves);
  for (int i = 0; i < count; ++i) {
    const int to = moves[i].m_ucTo;
    // A move that ends between n and the slider keeps the line shut: with n on e7 and a rook on
    // e1, a pawn going from e4 to e5 opens nothing.
    if (IsSquareBetween(to, n, behind) || !PinRuleAllowsWhiteMove(board, s, to)) continue;
    // The king's old square is treated as vacated, so it cannot hide from a Black line by stepping
    // back along it.
    if (man == WHITE_KING && IsSquareAttackedByBlackOrKingVacating(board, FileOf(to), RankOf(to), s)) continue;
    return true;
  }
  return false;
}

bool ManJoinsAt(TChessboard* board, int s, int n) {
  switch (board->m_ucSquares[s]) {
    case WHITE_KING:
      return KingJoins(board, s, n);
    case WHITE_PAWN:
      return PawnJoins(board, s, n);
    case WHITE_KNIGHT:
      return KnightJoins(board, s, n);
    case WHITE_BISHOP:
      return SliderJoins(board, s, n, false, true);
    case WHITE_ROOK:
      return RookJoins(board, s, n);
    case WHITE_QUEEN:
      return SliderJoins(board, s, n, true, true);
    default:
      return false;
  }
}

}  // namespace

bool CanWhiteManJoinAttackOnBlackKingZone(TChessboard* board, int square) {
  if (!IsWhite(board->m_ucSquares[square])) return false;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      // The king's own square and those off the board are skipped, so a king on h8 leaves g8, g7
      // and h7.
      if ((df == 0 && dr == 0) || !OnBoard(kf + df, kr + dr)) continue;
      const int n = SquareAt(kf + df, kr + dr);
      if (ManJoinsAt(board, square, n) || OpensLine(board, square, n)) return true;
    }
  return false;
}
