/*
 * Gives each White move a signed weight, lowest first, and sorts the list by it. Score starts from
 * the distances to the approach and target squares, then lets special cases replace that sum: the
 * remembered square, pawn captures, pawn moves and repeated moves. King moves to allowed squares
 * may go on to ScanPawnsAround, which looks for Black pawns to take from there. Captures of pawns
 * by other men are settled in a second pass, since they need the lowest weight of the whole list.
 * A last pass separates the moves tied for first place.
 */
#include "heuristics/sea_snake/move_scoring.h"

#include <algorithm>

#include "heuristics/sea_snake/king_island_tests.h"
#include "predicates/black_checking_moves.h"
#include "predicates/king_path_length.h"

namespace sea_snake {

namespace {

// An unset square counts as distance 0, so a missing target or approach adds nothing to the
// weight.
int Distance(int a, int b) { return IsSquare(a) && IsSquare(b) ? KingDistance(a, b) : 0; }

// The weights of the two forms where they differ.
struct TWeights {
  // The first three are final weights, while m_iAfterScan is a base to which a king path length is
  // added.
  int m_iPawnMover, m_iMovingAgain, m_iScanNextSafe, m_iAfterScan;
};
constexpr TWeights kPlain{-127, -124, -125, -126};
// Each value is one below its plain counterpart, so the order among the four cases is the same in
// both forms.
constexpr TWeights kGuarded{-128, -125, -126, -127};

// Step 1: a square beside the king, other than R, as far from A as R.
std::uint8_t AlternativeSquare(const TChessboard* board, const TScoringSquares& sq, const TAllowedSquares& allowed) {
  const int t = sq.m_ucTarget, a = sq.m_ucApproach, r = sq.m_ucRemembered, king = board->WhiteKingSquare();
  if (!IsSquare(r) || !IsSquare(a) || !IsSquare(t) || t == a || KingDistance(r, t) != 1 || KingDistance(king, t) != 2)
    return NO_SQUARE;
  // The break leaves only the rank loop, so last ends up on the highest file that has a fitting
  // square, at its lowest fitting rank.
  int last = -1;
  for (int f = FileOf(t) - 1; f <= FileOf(t) + 1; ++f)
    for (int rk = RankOf(t) - 1; rk <= RankOf(t) + 1; ++rk) {
      if (!OnBoard(f, rk)) continue;
      const int s = SquareAt(f, rk);
      if (s == t || s == r || !allowed.Allows(s)) continue;
      last = s;
      break;
    }
  if (last < 0) return NO_SQUARE;
  // The search box reaches one square beyond both t and last, clipped to the board: for e4 and f3
  // it covers files d to g and ranks 2 to 5.
  const int f0 = std::max(0, std::min(FileOf(t), FileOf(last)) - 1),
            f1 = std::min(7, std::max(FileOf(t), FileOf(last)) + 1);
  const int r0 = std::max(0, std::min(RankOf(t), RankOf(last)) - 1),
            r1 = std::min(7, std::max(RankOf(t), RankOf(last)) + 1);
  for (int f = f0; f <= f1; ++f)
    for (int rk = r0; rk <= r1; ++rk) {
      const int s = SquareAt(f, rk);
      if (s != r && allowed.Allows(s) && KingDistance(s, king) == 1 && KingDistance(s, a) == KingDistance(r, a))
        return static_cast<std::uint8_t>(s);
    }
  return NO_SQUARE;
}

bool IsInFrontOfApproach(int captured, int a) {
  if (!IsSquare(a)) return false;
  // These are the two squares from which a Black pawn attacks a: for e4 (28) they are d5 (35) and
  // f5 (37). The file tests stop wrapping, as a4 + 7 would be h4.
  return (captured == a + 7 && FileOf(a) > 0) || (captured == a + 9 && FileOf(a) < 7);
}

struct TScan {
  int m_iWeight;
  bool m_bDecided;
};

// The king scan: the Black pawns around the king's destination that it
// can reach and take.
template <bool Guarded>
TScan ScanPawnsAround(TChessboard* board, TMove move, const TAllowedSquares& allowed, int weight) {
  // Returns the incoming weight when no pawn qualifies. Two findings end the scan at once;
  // otherwise the shortest path to a farther pawn sets the weight.
  constexpr TWeights kW = Guarded ? kGuarded : kPlain;
  const int t = move.m_ucTo, o = move.m_ucFrom;
  int kept = -1;
  for (int f = std::max(0, FileOf(t) - 5); f <= std::min(7, FileOf(t) + 5); ++f)
    for (int r = std::max(0, RankOf(t) - 5); r <= std::min(7, RankOf(t) + 5); ++r) {
      const int q = SquareAt(f, r);
      if (q == t || board->m_ucSquares[q] != BLACK_PAWN || !allowed.Allows(q) || !IsFileBelowPawnFree(board, q))
        continue;
      bool higher = false;
      // Starts two ranks up, so a pawn directly above does not count. The island test runs only
      // when such a higher pawn exists.
      for (int rr = r + 2; rr <= 6; ++rr) higher |= board->m_ucSquares[SquareAt(f, rr)] == BLACK_PAWN;
      if (higher && CanWhiteKingBeCaughtOnAnIsland(board, f, r)) continue;
      if (KingDistance(q, t) > 1) {
        const std::uint8_t a = GetKingPathLength(board, FileOf(t), RankOf(t), f, r, allowed.m_cOpen);
        if (a == NO_KING_PATH) continue;
        if constexpr (!Guarded) {
          const std::uint8_t fromOrigin = GetKingPathLength(board, FileOf(o), RankOf(o), f, r, allowed.m_cOpen);
          // The plain form wants progress: a pawn no nearer by path from the destination than from
          // the origin is dropped.
          if (fromOrigin != NO_KING_PATH && a >= fromOrigin) continue;
          const int below = q - 8;
          // With r > 1 the advanced pawn stays off the first rank. The step is played directly on
          // the board to get the probe map of the new position.
          if (r > 1 && board->m_ucSquares[below] == EMPTY && IsFileBelowPawnFree(board, below)) {
            const TChessboard saved = *board;
            board->m_ucSquares[below] = BLACK_PAWN;
            board->m_ucSquares[q] = EMPTY;
            const TAllowedSquares advanced = LookUpProbeMap(board);
            const bool free = advanced.Allows(below);
            *board = saved;
            // The board is already restored, so the square below is empty again, as the island
            // test requires. Success gives -128, the lowest weight a move can hold.
            if (free && !CanWhiteKingBeCaughtOnAnIsland(board, FileOf(below), RankOf(below))) return {-128, true};
          }
        }
        kept = kept < 0 ? a : std::min<int>(kept, a);
        continue;
      }
      // The pawn is next to the destination, so no path is needed: the king move is played and the
      // capture square judged with Black to move. This overrides any path kept so far.
      TChessboard* child = TryWhiteMove(board, move);
      if (child != nullptr && IsKingSquareSafeFromPendulum(child, f, r)) return {kW.m_iScanNextSafe, true};
    }
  // A shortest path of 3 gives -123 in the plain form and -124 in the guarded one, so nearer pawns
  // sort earlier.
  return {kept >= 0 ? kept + kW.m_iAfterScan : weight, kept >= 0};
}

template <bool Guarded>
int Score(TChessboard* board, int count, TMove* moves, const TScoringSquares& sq, const TAllowedSquares& allowed) {
  constexpr TWeights kW = Guarded ? kGuarded : kPlain;
  const TSeaSnakeData& d = PatternOf(board);
  const int t0 = sq.m_ucTarget, a0 = sq.m_ucApproach, r0 = sq.m_ucRemembered;
  const int p1 = SquareOf(d.m_cPendulumSquare1), p2 = SquareOf(d.m_cPendulumSquare2);
  const int m = AlternativeSquare(board, sq, allowed);
  const int king = board->WhiteKingSquare();
  TNearestPawn nearest;
  // In the guarded form nearest and v keep these defaults, as only the plain branch below reads
  // them.
  int v = 127;
  if constexpr (!Guarded) {
    nearest = FindNearestReachablePawn(board, FileOf(king), RankOf(king));
    if (IsSquare(t0)) v = KingRouteAfterPawnAdvances(board, t0);
  }
  const TChessboard* parent = board->m_pParent;
  // Black moved last on this board, so the parent's last move is White's previous one, and the
  // board two plies above the parent holds the one before that.
  const TMove whitePrevious = parent != nullptr ? parent->m_LastMove : TMove{};
  const TChessboard* third = parent != nullptr && parent->m_pParent != nullptr ? parent->m_pParent->m_pParent : nullptr;
  const auto kingMove = [](const TChessboard* after) {
    return after != nullptr && !after->m_LastMove.IsNull() &&
           after->m_ucSquares[after->m_LastMove.m_ucTo] == WHITE_KING;
  };
  const bool twoKingMoves = kingMove(parent) && kingMove(third);
  bool marked = false;
  for (int i = 0; i < count; ++i) {
    TMove& mv = moves[i];
    const int o = mv.m_ucFrom, t = mv.m_ucTo;
    const TFigureCode x = board->m_ucSquares[o];
    TFigureCode captured = board->m_ucSquares[t];
    int capturedSquare = t;
    // A pawn changing file onto an empty square captures en passant; the pawn taken stands where
    // Black's last move ended.
    if (x == WHITE_PAWN && FileOf(o) != FileOf(t) && captured == EMPTY) {
      captured = BLACK_PAWN;
      capturedSquare = board->m_LastMove.m_ucTo;
    }
    // The target counts eight times as much as the approach: distances 2 and 3 give 3 + 16 = 19,
    // or -1 on an allowed square.
    int w = Distance(t, a0) + 8 * Distance(t, t0);
    bool final = false;
    if (allowed.Allows(t)) {
      w -= 20;
      if ((t == r0 || t == m) && IsSquare(t) && (Guarded || x == WHITE_KING)) {
        const int q = Distance(t, p1);
        if (q < 2 || (q == 2 && Distance(t, t0) == 1)) {
          if constexpr (Guarded) {
            w = -128;
            final = true;
          } else {
            // 127 stands for no pawn or no route through it. Otherwise a pawn route of 10 with q =
            // 1 gives 11, or 9 if the pawn is not low.
            int s = 127;
            if (nearest.m_ucSquare != NO_SQUARE) {
              const int through = KingRouteLengthThroughPawnSquare(board, o, nearest.m_ucSquare, t0);
              if (through != 255) {
                s = through + q;
                const int pr = RankOf(nearest.m_ucSquare);
                const bool low =
                    pr < 3 || (nearest.m_ucSquare >= 16 && board->m_ucSquares[nearest.m_ucSquare - 16] == BLACK_PAWN &&
                               nearest.m_ucSquare >= 24 && board->m_ucSquares[nearest.m_ucSquare - 24] != EMPTY);
                if (!low) s -= 2;
              }
            }
            const int route =
                nearest.m_ucSquare != NO_SQUARE ? KingRouteLength(board, t, nearest.m_ucSquare, allowed) : -1;
            const int routeMinusOne = route < 0 ? 127 : route - 1;
            // With v = 4 and q = 1 the limit is 10. The step also wins outright when there is no
            // pawn to fetch, or when it shortens the way to that pawn.
            if (nearest.m_ucSquare == NO_SQUARE || s >= 2 * v + q + 1 || routeMinusOne < nearest.m_ucLength) {
              w = -127;
              final = true;
            } else {
              w -= 70;
            }
          }
        } else if constexpr (Guarded) {
          w -= 70;
        }
      }
    }
    if (!final) {
      if (IsBlack(captured) && KindOf(captured) >= KIND_BISHOP && (t == p1 || t == p2))
        w -= (t == r0 || t == m) ? 10 : 80;
      bool moverRules = true;
      if (captured == BLACK_PAWN) {
        const bool tracking = (board->m_usNodeFlags & NF_SEA_SNAKE_TRACKING) != 0;
        // While tracking, a captured pawn that does not attack the approach square falls through
        // to the mover rules below.
        if (!tracking || IsInFrontOfApproach(capturedSquare, a0)) {
          moverRules = false;
          if (x == WHITE_KING) {
            if (allowed.Allows(t) &&
                (IsFileBelowPawnFree(board, capturedSquare) || IsInFrontOfApproach(capturedSquare, a0)))
              w = kW.m_iPawnMover;
          } else {
            // A placeholder: the second pass replaces it once the lowest weight is known.
            w = 127;
            marked = true;
          }
        }
      }
      if (moverRules) {
        if (x == WHITE_PAWN) {
          w = kW.m_iPawnMover;
        } else if (x != WHITE_KING && ((!whitePrevious.IsNull() && whitePrevious.m_ucTo == o) || twoKingMoves)) {
          w = kW.m_iMovingAgain;
        }
      }
      // Keeps the scan from overwriting a king's pawn capture, which weighs -127 in the plain form
      // and -128 in the guarded one.
      const bool scan = Guarded ? w != -128 : w >= -126;
      if (x == WHITE_KING && allowed.Allows(t) && scan) w = ScanPawnsAround<Guarded>(board, mv, allowed, w).m_iWeight;
    }
    mv.m_ucExtra = static_cast<std::uint8_t>(static_cast<std::int8_t>(std::clamp(w, -128, 127)));
  }
  if (marked) {
    // Captures of a pawn by men other than the king, and diagonal pawn moves, go one below the
    // lowest weight: -90 gives -91. At -128 there is no room left, so they only tie.
    int lowest = 127;
    for (int i = 0; i < count; ++i) lowest = std::min<int>(lowest, static_cast<std::int8_t>(moves[i].m_ucExtra));
    for (int i = 0; i < count; ++i) {
      const TFigureCode x = board->m_ucSquares[moves[i].m_ucFrom];
      const bool takesPawn = board->m_ucSquares[moves[i].m_ucTo] == BLACK_PAWN ||
                             (x == WHITE_PAWN && FileOf(moves[i].m_ucFrom) != FileOf(moves[i].m_ucTo));
      if (x != WHITE_KING && takesPawn)
        moves[i].m_ucExtra = static_cast<std::uint8_t>(static_cast<std::int8_t>(std::max(lowest - 1, -128)));
    }
  }
  // The byte must be compared as signed; read as unsigned, -127 would be 129 and sort behind 20.
  const auto bySignedWeight = [](const TMove& a, const TMove& b) {
    return static_cast<std::int8_t>(a.m_ucExtra) < static_cast<std::int8_t>(b.m_ucExtra);
  };
  std::stable_sort(moves, moves + count, bySignedWeight);
  int ties = 1;
  while (ties < count && moves[ties].m_ucExtra == moves[0].m_ucExtra) ++ties;
  // Among the leaders, a move that lets Black check is raised by one and falls behind the others.
  // The limit at 127 prevents a wrap to -128, and sorting only the tied part keeps the leaders
  // ahead of the rest.
  if (ties >= 2) {
    for (int i = 0; i < ties; ++i) {
      TChessboard* child = TryWhiteMove(board, moves[i]);
      if (child != nullptr && HasBlackCheckingMove(child) && static_cast<std::int8_t>(moves[i].m_ucExtra) < 127)
        moves[i].m_ucExtra = static_cast<std::uint8_t>(static_cast<std::int8_t>(moves[i].m_ucExtra) + 1);
    }
    std::stable_sort(moves, moves + ties, bySignedWeight);
  }
  return count;
}

}  // namespace

int ScoreSeaSnakeMoves(TChessboard* board, int count, TMove* moves, const TScoringSquares& squares,
                       const TAllowedSquares& allowed) {
  return Score<false>(board, count, moves, squares, allowed);
}
int ScoreSeaSnakeMovesGuarded(TChessboard* board, int count, TMove* moves, const TScoringSquares& squares,
                              const TAllowedSquares& allowed) {
  return Score<true>(board, count, moves, squares, allowed);
}

}  // namespace sea_snake
