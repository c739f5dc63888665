/*
 * Takes White's men one at a time and answers yes at the first that can move to attack the target
 * square, or step off a line so that a slider behind it attacks. CanWhiteBringManToBearOnSquare
 * drops men frozen by a pin, asks OwnMoveReaches, which picks a test by the kind of man, and then
 * asks UncoversLine. The tests share one TTarget and judge moves by geometry, attacks and the pin
 * rule instead of playing them. CastledRookWalkReaches lifts the king while it walks, and the lift
 * ends with that function.
 */
#include "predicates/white_one_move_reach.h"

#include "board/board_geometry.h"
#include "board/line_rights.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/defender_search.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_pin_freeze.h"
#include "predicates/white_slider_rays.h"

namespace {

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

// The three fields must describe the same square, as the tests mix them freely.
struct TTarget {
  int square, file, rank;
};

using board_geometry::OnOneDiagonalOrSame;
using board_geometry::OnOneFileOrRankOrSame;

bool IsPinned(const TChessboard* board, int s) {
  const int k = board->WhiteKingSquare();
  // The king is ruled out first, and the alignment test spares the pin search for men on no line
  // with it.
  return s != k && AreAligned(s, k) && IsPinnedToWhiteKing(board, FileOf(s), RankOf(s));
}

// A direction a pinned man may still take: along the line through its king.
bool RunsAlongPinLine(const TChessboard* board, int s, int fs, int rs) {
  const int k = board->WhiteKingSquare();
  // Cross product of the way to the king and the step: equal sides mean parallel, so both
  // directions along the line pass. With king e1 and man e4, step (0, 1) gives 0 == 0, step (1, 0)
  // gives 0 == -3.
  return (FileOf(k) - FileOf(s)) * rs == (RankOf(k) - RankOf(s)) * fs;
}

bool Legal(const TChessboard* board, int from, int to) { return PinRuleAllowsWhiteMove(board, from, to); }

// A pawn that is never skipped as frozen: on the king's file with the square
// ahead free, or diagonally in front of the king with a Black man or the
// edge next on that diagonal.
bool PawnIsNeverFrozen(const TChessboard* board, int s) {
  const int kf = board->m_cWhiteKingFile, kr = board->m_cWhiteKingRank;
  const int f = FileOf(s), r = RankOf(s);
  // A push on the king's file stays on the pin line; r < 7 keeps s + 8 inside the board.
  if (f == kf) return r < 7 && board->m_ucSquares[s + 8] == EMPTY;
  if (r != kr + 1 || Abs(f - kf) != 1) return false;
  // One more step in the direction from king to pawn: king e1 and pawn f2 give g3.
  const int nf = f + (f - kf), nr = r + 1;
  return !OnBoard(nf, nr) || IsBlack(board->m_ucSquares[SquareAt(nf, nr)]);
}

bool IsSkippedAsFrozen(const TChessboard* board, int s) {
  const TFigureCode man = board->m_ucSquares[s];
  if (man == WHITE_KING) return false;
  // Must come before the pin test, which would call such a pawn frozen although it may still have
  // a move; PawnReaches checks each move against the pin rule.
  if (man == WHITE_PAWN && PawnIsNeverFrozen(board, s)) return false;
  return IsWhiteFigureFrozenByPin(board, FileOf(s), RankOf(s));
}

// Walks from the castled rook's square along the step: the target is
// reached before an occupied square (the king's square emptied).
bool CastledRookWalkReaches(TChessboard* board, int rookSquare, const TTarget& t) {
  // After castling e1 is empty, so the rook can look across it: from f1 to a target on c1 the walk
  // passes e1.
  const TSquareLift kingLift(board, E1);
  // The rook starts on rank 0, so the sign of the target's rank is the vertical step.
  // CastlingReaches admits targets on the first rank or the rook's new file, which keeps the walk
  // straight.
  const int fs = Sign(t.file - FileOf(rookSquare)), rs = Sign(t.rank);
  for (int f = FileOf(rookSquare), r = 0; OnBoard(f, r); f += fs, r += rs) {
    const int s = SquareAt(f, r);
    if (s == t.square) return true;
    if (s != rookSquare && board->m_ucSquares[s] != EMPTY) return false;
    if (fs == 0 && rs == 0) return false;
  }
  return false;
}

bool CastlingReaches(TChessboard* board, const TTarget& t) {
  if (board->WhiteKingSquare() != E1 || board->m_cWhiteKingChecker >= 0) return false;
  const bool onFirstRank = t.rank == 0;
  const auto unattacked = [&](int s) { return !IsSquareAttackedByBlack(board, FileOf(s), RankOf(s)); };
  // King side: the rook lands on f1, so the target must lie on the first rank or the f-file. The
  // king crosses f1 and lands on g1, hence both must be unattacked.
  if (board->m_ucSquares[H1] == WHITE_ROOK && board->m_ucSquares[F1] == EMPTY && board->m_ucSquares[G1] == EMPTY &&
      (onFirstRank || t.file == 5) && AreCastlingMenUnmoved(board, E1, H1) && unattacked(F1) && unattacked(G1) &&
      CastledRookWalkReaches(board, F1, t))
    return true;
  // Queen side: the rook lands on d1. The rook passes b1, so it must be empty, but attacks on it
  // do not matter because the king goes no farther than c1.
  return board->m_ucSquares[A1] == WHITE_ROOK && board->m_ucSquares[B1] == EMPTY && board->m_ucSquares[C1] == EMPTY &&
         board->m_ucSquares[D1] == EMPTY && (onFirstRank || t.file == 3) && unattacked(D1) && unattacked(C1) &&
         AreCastlingMenUnmoved(board, E1, A1) && CastledRookWalkReaches(board, D1, t);
}

bool KingReaches(TChessboard* board, int s, const TTarget& t) {
  // From distance 2 one step can bring the king next to the target, and the squares touching both
  // are the candidates: king e1 and target e3 share d2, e2 and f2. At other distances castling
  // alone is tried.
  if (KingDistance(s, t.square) == 2) {
    TShortSquareList common;
    GetCommonNeighbourSquares(s, t.square, &common);
    for (const std::uint8_t q : common)
      if (!IsWhite(board->m_ucSquares[q]) && !IsSquareAttackedByBlack(board, FileOf(q), RankOf(q))) return true;
  }
  return CastlingReaches(board, t);
}

bool PawnReaches(const TChessboard* board, int s, const TTarget& t) {
  const int sf = FileOf(s), sr = RankOf(s);
  const auto blackOn = [&](int f, int r) { return OnBoard(f, r) && IsBlack(board->m_ucSquares[SquareAt(f, r)]); };
  const auto emptyOn = [&](int f, int r) { return OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == EMPTY; };
  const int d = Abs(sf - t.file), r = t.rank - sr;
  // A pawn move ends on rank 2 at the lowest and the pawn attacks one rank higher, so targets
  // below rank 3 are out of reach.
  if (t.rank >= 3 && d <= 2) {
    // Capture toward the target: pawn d4 takes on e5 and attacks f6.
    if (d == 2 && r == 2) {
      const int mf = (sf + t.file) / 2;
      if (blackOn(mf, sr + 1) && Legal(board, s, SquareAt(mf, sr + 1))) return true;
    } else if (d == 0 && r == 2) {
      // Target two ranks straight ahead: pawn e4 takes on d5 or f5 and attacks e6.
      for (const int side : {-1, 1})
        if (blackOn(sf + side, sr + 1) && Legal(board, s, SquareAt(sf + side, sr + 1))) return true;
    } else if (d == 1 && r == 2) {
      // Single push: pawn e4 goes to e5 and attacks f6.
      if (emptyOn(sf, sr + 1) && Legal(board, s, s + 8)) return true;
    } else if (d == 1 && r == 3 && sr == 1) {
      // Double step over two empty squares: pawn e2 goes to e4 and attacks f5.
      if (emptyOn(sf, 2) && emptyOn(sf, 3) && Legal(board, s, s + 16)) return true;
    }
  }
  // From the seventh rank the pawn promotes, so the new piece's line from the last rank counts
  // instead of a pawn's attack.
  if (sr != 6) return false;
  for (const int side : {0, -1, 1}) {
    const int pf = sf + side;
    if (!OnBoard(pf, 7)) continue;
    const int p = SquareAt(pf, 7);
    if (side == 0 ? board->m_ucSquares[p] != EMPTY : !IsBlack(board->m_ucSquares[p])) continue;
    // A piece promoted on the target itself does not bear on it.
    if (p == t.square || !Legal(board, s, p)) continue;
    // The pawn still stands on its old square here, so that square is handed over as one that must
    // not block the new piece.
    if (IsPathClearIgnoringSquare(board, sf, sr, pf, 7, t.file, t.rank)) return true;
  }
  return false;
}

bool KnightReaches(const TChessboard* board, int s, const TTarget& t) {
  TMove moves[FIGURE_MOVES_CAPACITY];
  const int n = AppendWhiteKnightMoves(board, FileOf(s), RankOf(s), moves);
  for (int i = 0; i < n; ++i) {
    const int d = moves[i].m_ucTo;
    if (!IsWhite(board->m_ucSquares[d]) && board_geometry::IsKnightJump(d, t.square) && Legal(board, s, d)) return true;
  }
  return false;
}

// A line mover's landing squares: one that shares a line of the given kinds
// with the target over empty squares (the target itself included).
bool SliderReaches(const TChessboard* board, int s, const TTarget& t, bool diagonals, bool lines) {
  // Asked once for all directions; a pinned slider keeps the two directions of its pin line.
  const bool pinned = IsPinned(board, s);
  for (int fs = -1; fs <= 1; ++fs)
    for (int rs = -1; rs <= 1; ++rs) {
      if (fs == 0 && rs == 0) continue;
      const bool diagonal = fs != 0 && rs != 0;
      if (diagonal ? !diagonals : !lines) continue;
      if (pinned && !RunsAlongPinLine(board, s, fs, rs)) continue;
      for (int f = FileOf(s) + fs, r = RankOf(s) + rs; OnBoard(f, r); f += fs, r += rs) {
        const int x = SquareAt(f, r);
        const TFigureCode man = board->m_ucSquares[x];
        if (IsWhite(man)) break;
        // The shared line must be of a kind the man moves on: a bishop landing on the target's
        // file gains nothing from it.
        const bool shares =
            (diagonals && OnOneDiagonalOrSame(x, t.square)) || (lines && OnOneFileOrRankOrSame(x, t.square));
        // The slider still stands on s, so a landing square that looks at the target through s
        // does not count.
        if (shares && IsWalkClear(board, x, t.square)) return true;
        // Stands after the test so that capturing on x counts before the ray ends.
        if (man != EMPTY) break;
      }
    }
  return false;
}

bool RookReaches(const TChessboard* board, int s, const TTarget& t) {
  // On a shared file or rank the rook gains only by taking the single man in between. Rook a1,
  // Black man a4 and target a8 pass; an open line or a second man gives false.
  if (OnOneFileOrRankOrSame(s, t.square)) {
    const int step = board_geometry::LineFromTo(s, t.square).step;
    int between = -1;
    for (int x = s + step; x != t.square; x += step) {
      if (board->m_ucSquares[x] == EMPTY) continue;
      if (between >= 0) return false;
      between = x;
    }
    return between >= 0 && IsBlack(board->m_ucSquares[between]) && Legal(board, s, between);
  }
  const bool pinned = IsPinned(board, s);
  const int k = board->WhiteKingSquare();
  // A Black man on the corner is no obstacle, as the rook can take it.
  const auto route = [&](int corner) {
    return !IsWhite(board->m_ucSquares[corner]) && IsWalkClear(board, s, corner) &&
           IsWalkClear(board, corner, t.square);
  };
  // Off the target's lines two landing squares remain: rook a1 and target d5 give d1 and a5. A
  // pinned rook may use the first with its king on the same rank, the second with its king on the
  // same file, and neither under a diagonal pin.
  if ((!pinned || RankOf(k) == RankOf(s)) && route(SquareAt(t.file, RankOf(s)))) return true;
  return (!pinned || FileOf(k) == FileOf(s)) && route(SquareAt(FileOf(s), t.rank));
}

bool OwnMoveReaches(TChessboard* board, int s, const TTarget& t) {
  switch (board->m_ucSquares[s]) {
    case WHITE_KING:
      return KingReaches(board, s, t);
    case WHITE_PAWN:
      return PawnReaches(board, s, t);
    case WHITE_KNIGHT:
      return KnightReaches(board, s, t);
    case WHITE_BISHOP:
      return SliderReaches(board, s, t, true, false);
    case WHITE_ROOK:
      // A rook has at most two useful landing squares, so it is tested directly instead of by the
      // ray scan.
      return RookReaches(board, s, t);
    case WHITE_QUEEN:
      return SliderReaches(board, s, t, true, true);
    default:
      return false;
  }
}

// The first man beyond s on its line from the target, away from it.
bool SliderBeyond(const TChessboard* board, int s, const TTarget& t, TFigureCode mask) {
  // The direction runs from the target through s and on: target h8 and man d4 look at c3, b2 and
  // a1.
  const int fs = Sign(FileOf(s) - t.file), rs = Sign(RankOf(s) - t.rank);
  const int man = board_geometry::FirstManOnRay(board, FileOf(s), RankOf(s), fs, rs);
  return man >= 0 && (board->m_ucSquares[man] & mask) == mask && IsWhite(board->m_ucSquares[man]);
}

bool StepsAside(const TChessboard* board, int s, const int (&steps)[4][2]) {
  // One step in each direction is enough, because a longer move would have to cross that square
  // first.
  for (const auto& step : steps) {
    const int f = FileOf(s) + step[0], r = RankOf(s) + step[1];
    if (!OnBoard(f, r)) continue;
    const int d = SquareAt(f, r);
    if (!IsWhite(board->m_ucSquares[d]) && Legal(board, s, d)) return true;
  }
  return false;
}

// A king, pawn or knight leaving the line through the target.
bool LeavesLine(TChessboard* board, int s, const TTarget& t, bool straight) {
  TMove moves[FIGURE_MOVES_CAPACITY];
  const int n = GenerateWhiteFigureMoves(board, s, moves);
  const bool king = board->m_ucSquares[s] == WHITE_KING;
  for (int i = 0; i < n; ++i) {
    const int d = moves[i].m_ucTo;
    // On a straight line the shared coordinate must change. With pawn e4 and target e8, the push
    // to e5 still blocks the file while a capture on d5 opens it. On a diagonal, a destination
    // between s and the target still blocks.
    const bool leaves = straight ? (FileOf(s) == t.file ? FileOf(d) != FileOf(s) : RankOf(d) != RankOf(s))
                                 : !IsSquareBetween(d, s, t.square);
    if (!leaves) continue;
    // The king must not shield the square it steps to, so its attack test takes s as vacated;
    // other men answer to the pin rule.
    if (king ? !IsSquareAttackedByBlackOrKingVacating(board, FileOf(d), RankOf(d), s) : Legal(board, s, d)) return true;
  }
  return false;
}

bool UncoversLine(TChessboard* board, int s, const TTarget& t) {
  // The counts skip the ray search when White has no slider of the needed kind.
  const std::uint8_t* c = board->m_ucFigureCounts;
  const bool diagonalSliders = c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS] != 0;
  const bool lineSliders = c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] != 0;
  const TFigureCode man = board->m_ucSquares[s];
  const bool straight = OnOneFileOrRankOrSame(s, t.square);
  const bool diagonal = !straight && OnOneDiagonalOrSame(s, t.square);
  // Another man between s and the target would keep the line shut after s is vacated.
  if (!(straight || diagonal) || !IsWalkClear(board, s, t.square)) return false;
  constexpr int rookSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  constexpr int bishopSteps[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  switch (man) {
    case WHITE_ROOK:
      return diagonal && diagonalSliders && SliderBeyond(board, s, t, WHITE_BISHOP_OR_QUEEN) &&
             StepsAside(board, s, rookSteps);
    case WHITE_BISHOP:
      return straight && lineSliders && SliderBeyond(board, s, t, WHITE_ROOK_OR_QUEEN) &&
             StepsAside(board, s, bishopSteps);
    case WHITE_QUEEN:
      // With an open line to the target the queen already bears on it, so she is not treated as a
      // blocker.
      return false;
    default:
      break;
  }
  const int fs = Sign(FileOf(s) - t.file), rs = Sign(RankOf(s) - t.rank);
  if (straight)
    return lineSliders && IsWhiteOrthogonalSliderOnRay(board, FileOf(s), RankOf(s), fs, rs) &&
           LeavesLine(board, s, t, true);
  return diagonalSliders && IsWhiteDiagonalSliderOnRay(board, FileOf(s), RankOf(s), fs, rs) &&
         LeavesLine(board, s, t, false);
}

}  // namespace

bool CanWhiteBringManToBearOnSquare(TChessboard* board, int file, int rank) {
  // file and rank must be 0 to 7; they are turned into a square unchecked.
  const TTarget t{SquareAt(file, rank), file, rank};
  for (const int s : board_geometry::kAllSquares) {
    if (s == t.square || !IsWhite(board->m_ucSquares[s]) || IsSkippedAsFrozen(board, s)) continue;
    if (OwnMoveReaches(board, s, t) || UncoversLine(board, s, t)) return true;
  }
  return false;
}
