/*
 * Decides whether White has no running pawn that outpaces a given Black pawn. White pawns at least
 * as advanced are examined in turn; one that is strictly ahead settles the matter, and a level one
 * leads to the search for a matching Black runner and then for a White figure that can stop the
 * Black pawn. The figure tests share one line walk that tolerates a single removable man, while
 * their two-move routes demand clear walks and a stop Black does not attack.
 */
#include "heuristics/filter/black_pawn_race.h"

#include <cstdlib>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/knight_tables.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "heuristics/filter/white_pawn_run.h"
#include "predicates/passed_pawns.h"
#include "predicates/white_pin_freeze.h"

namespace {

// The square's class selects the offsets that apply to it, so no edge test is made here. The
// output needs room for eight squares.
int KnightJumps(int s, int* out) {
  const int cls = KnightMoveClassBySquare[s];
  const int n = KnightMoveCountByClass[cls];
  for (int i = 0; i < n; ++i) out[i] = s + KnightMoveOffsetsByClass[cls][i];
  return n;
}

bool IsBlackAt(const TChessboard* b, int f, int r) { return OnBoard(f, r) && IsBlack(b->m_ucSquares[SquareAt(f, r)]); }

// A White pawn standing in a White slider's line may leave its pin test out
// when it stands on its king's file with the square before it free, or
// diagonally in front of the king with the edge or a Black man behind it.
bool PawnSkipsFreezeTest(const TChessboard* b, int s) {
  const int king = b->WhiteKingSquare();
  if (FileOf(s) == FileOf(king) && s < 56 && b->m_ucSquares[s + 8] == EMPTY) return true;
  for (const int step : {7, 9}) {
    if (s != king + step || KingDistance(s, king) != 1) continue;
    const int beyond = s + step;
    // A wrapped index shows as a distance other than 1: king 6 and pawn 15 give 24, seven files
    // away, so the pawn stands at the edge.
    if (beyond > 63 || KingDistance(beyond, s) != 1 || IsBlack(b->m_ucSquares[beyond])) return true;
  }
  return false;
}

bool CanPawnTakeTowards(const TChessboard* b, int s, int df) {
  const int f = FileOf(s) + df, r = RankOf(s) + 1;
  return IsBlackAt(b, f, r) && PinRuleAllowsWhiteMove(b, s, SquareAt(f, r));
}

// The man on s stands between a White slider and its target on the line of
// direction (sx, sy).
bool IsManInLineAccepted(TChessboard* b, int s, int sx, int sy) {
  const TFigureCode c = b->m_ucSquares[s];
  const int f = FileOf(s), r = RankOf(s);
  if (IsBlack(c)) {
    // A Black man in the way must be open to capture: no guard but the king, and if the king is
    // beside it, at least one White man in the exchange list.
    if (IsSquareAttackedByBlackWithoutKing(b, f, r)) return false;
    TAttackerList white;
    return KingDistance(b->BlackKingSquare(), s) != 1 || ListWhiteAttackersForExchange(b, f, r, white) > 0;
  }
  // The remaining cases ask whether White's own man can leave the line. The king is accepted
  // outright, an unfrozen figure too, and a pawn needs a move that really clears the line.
  if (c == WHITE_KING) return true;
  const bool pawn = c == WHITE_PAWN;
  if (!(pawn && PawnSkipsFreezeTest(b, s)) && IsWhiteFigureFrozenByPin(b, f, r)) return false;
  if (!pawn) return true;
  const bool canPush = r < 7 && b->m_ucSquares[s + 8] == EMPTY && PinRuleAllowsWhiteMove(b, s, s + 8);
  const bool canTake = CanPawnTakeTowards(b, s, -1) || CanPawnTakeTowards(b, s, 1);
  if (!canPush && !canTake) return false;
  // On a file a push keeps the pawn in the way, so only a capture clears it; on a rank either move
  // does.
  if (sx == 0) return canTake;
  if (sy == 0) return true;
  if (canPush) return true;
  // The upward diagonal that continues the line does not take the pawn off it.
  const int alongLine = sy == 1 ? sx : -sx;
  return CanPawnTakeTowards(b, s, -alongLine);
}

using board_geometry::OnOneDiagonal;

bool IsCornerUsable(const TChessboard* b, int rook, int corner, int target) {
  // Both legs must be clear. The corner may hold a Black man, which the rook takes, but not a
  // White one, and Black must not attack it.
  return board_geometry::IsWalkClear(b, rook, corner) && board_geometry::IsWalkClear(b, corner, target) &&
         !IsWhite(b->m_ucSquares[corner]) && !IsSquareAttackedByBlack(b, FileOf(corner), RankOf(corner));
}

bool IsQueenStop(TChessboard* b, int queen, int pf, int pr) {
  for (int j = 0; j <= pr; ++j) {
    const int t = SquareAt(pf, pr - j);
    if (IsSquareAttackedByBlack(b, pf, pr - j)) continue;
    // Any square ahead of the pawn that Black does not attack is accepted without a line test;
    // only the pawn's own square needs the queen to stand on it or have a passable line.
    if (queen == t || j >= 1) return true;
    if (board_geometry::LineKind(queen, t) != 0 &&
        IsWhiteSliderPathPassable(b, FileOf(queen), RankOf(queen), pf, pr - j))
      return true;
  }
  return false;
}

bool IsKnightStop(const TChessboard* b, int knight, int pf, int pr) {
  int jumps[8];
  const int n = KnightJumps(knight, jumps);
  for (int j = 0; j <= pr; ++j) {
    const int t = SquareAt(pf, pr - j);
    // A direct jump is accepted on the pawn's square and on each square ahead. Two jumps count
    // only from j = 1, once the pawn has had to step, and the stop between must be free of White
    // men and Black attacks.
    if (knight == t || board_geometry::IsKnightJump(knight, t)) return true;
    if (j == 0) continue;
    for (int i = 0; i < n; ++i) {
      const int u = jumps[i];
      if (board_geometry::IsKnightJump(u, t) && !IsWhite(b->m_ucSquares[u]) &&
          !IsSquareAttackedByBlack(b, FileOf(u), RankOf(u)))
        return true;
    }
  }
  return false;
}

}  // namespace

bool IsWhiteSliderPathPassable(TChessboard* board, int a, int b, int c, int d) {
  const int sx = board_geometry::Sign(c - a), sy = board_geometry::Sign(d - b);
  if (sx == 0 && sy == 0) return true;
  int between = 0;
  // The target is compared before its occupant is looked at, so a man standing there does not
  // count as between. If the target is not on the line, the walk leaves the board and answers no.
  for (int f = a + sx, r = b + sy; OnBoard(f, r); f += sx, r += sy) {
    if (f == c && r == d) return true;
    const int s = SquareAt(f, r);
    if (board->m_ucSquares[s] == EMPTY) continue;
    // One man in between may be tolerated, a second ends the walk.
    if (++between > 1 || !IsManInLineAccepted(board, s, sx, sy)) return false;
  }
  return false;
}

bool CanWhiteRookReachSquareInMoves(TChessboard* board, int s, int f, int r, int m) {
  const int target = SquareAt(f, r);
  if (s == target) return true;
  const int rf = FileOf(s), rr = RankOf(s);
  if ((rf == f || rr == r) && IsWhiteSliderPathPassable(board, rf, rr, f, r)) return true;
  // Beyond one move just a single detour is tried, so larger values of m give the same answer as
  // 2.
  if (m == 1) return false;
  // A rook on (0,0) bound for (4,4) turns at (0,4) or (4,0). The inequality keeps the corner from
  // being the rook's own square.
  if (r != rr && IsCornerUsable(board, s, SquareAt(rf, r), target)) return true;
  if (f != rf && IsCornerUsable(board, s, SquareAt(f, rr), target)) return true;
  return false;
}

bool CanWhiteBishopReachSquareInMoves(TChessboard* board, int s, int f, int r, int m) {
  const int target = SquareAt(f, r);
  if (s == target) return true;
  if (OnOneDiagonal(s, target) && IsWhiteSliderPathPassable(board, FileOf(s), RankOf(s), f, r)) return true;
  if (m == 1) return false;
  constexpr int kDiagonals[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (const auto& dir : kDiagonals) {
    for (int x = FileOf(s) + dir[0], y = RankOf(s) + dir[1]; OnBoard(x, y); x += dir[0], y += dir[1]) {
      const int q = SquareAt(x, y);
      const TFigureCode on = board->m_ucSquares[q];
      // A White man ends the diagonal before its square is tried; a Black man's square is tried as
      // a capture first and ends it afterwards.
      if (IsWhite(on)) break;
      if (OnOneDiagonal(q, target) && board_geometry::IsWalkClear(board, q, target) &&
          !IsSquareAttackedByBlack(board, x, y))
        return true;
      if (on != EMPTY) break;
    }
  }
  return false;
}

bool CanWhiteFigureStopBlackPawn(TChessboard* board, int p) {
  if (CountWhiteOfficers(board) == 0) return false;
  const int pf = FileOf(p), pr = RankOf(p);
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    if (c == WHITE_BISHOP || c == WHITE_ROOK) {
      // The farther ahead the square, the more moves the figure has. A pawn on rank index 3 gives
      // rank 3 in one move, 2 in two, 1 in three and 0 in four.
      for (int j = 1; j <= pr + 1; ++j) {
        const int y = pr + 1 - j;
        const bool reaches = c == WHITE_BISHOP ? CanWhiteBishopReachSquareInMoves(board, s, pf, y, j)
                                               : CanWhiteRookReachSquareInMoves(board, s, pf, y, j);
        if (reaches) return true;
      }
    } else if (c == WHITE_QUEEN) {
      if (IsQueenStop(board, s, pf, pr)) return true;
    } else if (c == WHITE_KNIGHT) {
      if (IsKnightStop(board, s, pf, pr)) return true;
    }
  }
  return false;
}

void ListLowestRunningBlackPawns(TChessboard* board, TShortSquareList* out) {
  TShortSquareList runners;
  TShortSquareList flagged;
  runners.Clear();
  flagged.Clear();
  std::uint8_t status[TShortSquareList::kCapacity] = {};
  ClassifyRunningBlackPawns(board, &runners, status, &flagged);
  TShortSquareList kept;
  kept.Clear();
  int lowest = 8;
  for (int i = 0; i < runners.m_ucCount; ++i) {
    const std::uint8_t s = runners.m_ucSquares[i];
    // The status array runs parallel to the runners, so it is read by the same index.
    if (status[i] != RUNNER_NOT_REACHABLE || flagged.Contains(s)) continue;
    kept.Add(s);
    if (RankOf(s) < lowest) lowest = RankOf(s);
  }
  // A second pass is needed because the lowest rank is known only now; kept ranks 3, 2, 2 yield
  // both pawns on rank 2. Squares are added to out without clearing it, which is left to the
  // caller.
  for (const std::uint8_t s : kept)
    if (RankOf(s) == lowest) out->Add(s);
}

bool HasBlackRunnerMatchingWhitePawn(TChessboard* board, int q, int e) {
  TShortSquareList lowest;
  lowest.Clear();
  bool built = false;
  // The runner classification is put off until a candidate pawn turns up.
  const auto isLowest = [&](int s) {
    if (!built) {
      ListLowestRunningBlackPawns(board, &lowest);
      built = true;
    }
    return lowest.Contains(static_cast<std::uint8_t>(s));
  };
  const int ef = FileOf(e), qr = RankOf(q);
  if (ef == 0 || ef == 7) {
    // The mirrored square is on the opposite edge file, as far from promotion for Black as q is
    // for White: file 0 and rank 4 give file 7 and rank 3. A Black pawn there decides the answer
    // at once, without the file scan.
    const int mirrored = SquareAt(7 - ef, 7 - qr);
    if (board->m_ucSquares[mirrored] == BLACK_PAWN) return isLowest(mirrored);
  }
  for (int y = 1; y <= qr - 1; ++y) {
    if (board->m_ucSquares[SquareAt(ef, y)] != BLACK_PAWN) continue;
    bool free = true;
    // Squares between the candidate and the rank of q must be empty: with qr = 5 a pawn on rank 2
    // needs ranks 3 and 4 free.
    for (int z = y + 1; z <= qr - 1 && free; ++z) free = board->m_ucSquares[SquareAt(ef, z)] == EMPTY;
    if (free) return isLowest(SquareAt(ef, y));
  }
  return false;
}

bool DoesNoWhitePawnOutrunBlackPawn(TChessboard* board, int p) {
  // On rank m a White pawn has as many steps to go as p: for p on rank 2, m is 5 and both need
  // two. The scan starts at that rank, so slower pawns are not looked at.
  const int m = 7 - RankOf(p);
  for (int q = m * 8; q < 64; ++q) {
    if (board->m_ucSquares[q] != WHITE_PAWN || !IsWhitePawnRunUnstoppable(board, FileOf(q), RankOf(q))) continue;
    const int qf = FileOf(q), qr = RankOf(q);
    if (qr > m) return false;
    // The square the White pawn is taken to go to: a capture towards the lower file first, then
    // the other capture, then the push; -1 when none is possible.
    int e = -1;
    if (qr < 7) {
      if (IsBlackAt(board, qf - 1, qr + 1))
        e = SquareAt(qf - 1, qr + 1);
      else if (IsBlackAt(board, qf + 1, qr + 1))
        e = SquareAt(qf + 1, qr + 1);
      else if (board->m_ucSquares[q + 8] == EMPTY)
        e = q + 8;
    }
    if (e >= 0 && HasBlackRunnerMatchingWhitePawn(board, q, e)) return false;
    // Only pawns level with p get this far, since those ahead have already returned.
    if (CountWhiteOfficers(board) > 0 && qr >= m && CanWhiteFigureStopBlackPawn(board, p)) return false;
  }
  return true;
}
