/*
 * Judges squares and routes for the White king: whether a pawn step cuts it off, whether the
 * pendulum man's shuttle endangers it, how long its walk is around pawn advances, and which Black
 * pawn it can reach. Routes are measured over probe maps of allowed squares. A map fits the
 * position it was taken from, so pawns are moved by hand before another map is requested, and the
 * saved board is then copied back. The pendulum test plays its moves on child boards instead.
 */
#include "heuristics/sea_snake/king_island_tests.h"

#include <algorithm>
#include <stdexcept>

#include "board/board_summary.h"
#include "board/heuristics_key.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "heuristics/sea_snake/capture_mate_search.h"
#include "heuristics/sea_snake/node_pattern.h"
#include "heuristics/sea_snake/pendulum_piece_tests.h"
#include "predicates/king_path_length.h"
#include "predicates/king_route_search.h"
#include "predicates/square_reach_services.h"
#include "search/heuristic_choice_services.h"

namespace sea_snake {

namespace {

// Stands for a record that names no pendulum square or piece; it needs five entries because the
// piece sits at index 4.
constexpr std::uint8_t kNoPattern[5] = {NO_SQUARE, NO_SQUARE, NO_SQUARE, NO_SQUARE, NO_SQUARE};

// The Black pawn steps on the file above the square: one-square steps onto
// empty squares, and the seventh-rank pawn's double step once its single
// step is listed.
int CollectPawnStepsAbove(const TChessboard* board, int square, TMove* out) {
  // Pawns that can step are never on neighbouring ranks, so there are at most three; with one
  // double step the caller's eight slots are enough.
  int n = 0;
  const int f = FileOf(square);
  for (int r = RankOf(square) + 1; r <= 6; ++r) {
    const int s = SquareAt(f, r);
    if (board->m_ucSquares[s] != BLACK_PAWN || board->m_ucSquares[s - 8] != EMPTY) continue;
    out[n++] = MakeMove(s, s - 8);
    if (r == 6 && board->m_ucSquares[s - 16] == EMPTY) {
      out[n++] = MakeMove(s, s - 16);
      break;
    }
  }
  return n;
}

// The deepening of the cached reach probe: a square found below the depth
// cap of the plies left.
bool ReachFound(TChessboard* board, int square, int target, const TAllowedSquares& allowed, int* depth) {
  // With 9 plies left cap is 5 and depths 1 to 4 are tried; with 1 ply left nothing is tried and
  // the result is false. The smallest depth that works is stored.
  const int cap = std::min(board->m_usPliesLeft / 2 + 1, 32);
  const TVisitedSquares none{};
  for (int j = 1; j < cap; ++j)
    if (ProbeSquareReachCached(board, j, target, allowed.m_pMap.get(), none, square) != NO_SQUARE) {
      *depth = j;
      return true;
    }
  return false;
}

// Black to move on the returned board: the board itself, or a White pass.
TChessboard* BlackToMoveOn(TChessboard* board) {
  return board->IsWhiteToMove() ? MakeWhitePassOnChildSlot(board) : board;
}

}  // namespace

bool IsFileBelowPawnFree(const TChessboard* board, int pawn) {
  // The first square without a Black pawn decides: below pawns on 52 and 44, an empty 36 gives
  // true and a White rook there false. Squares further down are not looked at, and running off the
  // board gives false.
  for (int s = pawn - 8; s >= 0; s -= 8) {
    const TFigureCode code = board->m_ucSquares[s];
    if (code == BLACK_PAWN) continue;
    return code == EMPTY || code == WHITE_KING;
  }
  return false;
}

bool CanWhiteKingBeCaughtOnAnIsland(TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  // The White king's own square throws as well, and the throw comes before any change to the
  // board.
  if (board->m_ucSquares[s] != EMPTY && board->m_ucSquares[s] != BLACK_PAWN)
    throw std::logic_error("Error in CanWhiteKingBeCaughtOnAnIsland");
  const TChessboard saved = *board;
  LiftPendulumPiece(board);
  board->m_uiSpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  const int king = board->WhiteKingSquare();
  // The king leaves its old square before the attack test, so that it cannot shield the new square
  // from a line piece.
  board->m_ucSquares[king] = EMPTY;
  if (board->m_ucSquares[s] == BLACK_PAWN) LiftFigureFromSquare(board, s);
  PutFigure(board, s, WHITE_KING);
  bool caught = IsSquareAttackedByBlack(board, file, rank);
  const int approach = SquareOf(PatternOf(board).m_cApproachSquare);
  if (!caught && approach != NO_SQUARE) {
    TMove steps[8];
    const int n = CollectPawnStepsAbove(board, s, steps);
    for (int i = 0; i < n && !caught; ++i) {
      TChessboard* black = BlackToMoveOn(board);
      TChessboard* child = black != nullptr ? TryBlackMove(black, steps[i]) : nullptr;
      if (child == nullptr) continue;
      const TAllowedSquares allowed = TakeProbeMap(child);
      // A map whose m_bAny is false does not count as caught; a usable map without a route from s
      // to the approach square does.
      caught = allowed.m_bAny && KingRouteLength(child, s, approach, allowed) < 0;
    }
  }
  *board = saved;
  return caught;
}

bool IsKingSquareSafeFromPendulum(TChessboard* board, int file, int rank) {
  const TSeaSnakeData& d = PatternOf(board);
  const int k = SquareAt(file, rank);
  const int dsq = LocatePendulumPiece(board);
  if (dsq == NO_SQUARE || !IsBlack(board->m_ucSquares[dsq])) return true;
  const int p2 = SquareOf(d.m_cPendulumSquare2), p1 = SquareOf(d.m_cPendulumSquare1);
  if (dsq != p2 && dsq != p1) return true;
  const int e = dsq == p2 ? p1 : p2;
  // A White man on e does not end the test, since the pendulum man could capture it; a Black one
  // blocks the shuttle.
  if (e == NO_SQUARE || IsBlack(board->m_ucSquares[e])) return true;
  if (KingDistance(dsq, e) > 1) {
    // From file 2, rank 2 to file 5, rank 5 both signs are 1, and the squares 3,3 and 4,4 must be
    // empty. A pair on no common line, such as a knight's jump, skips the walk.
    const int df = (FileOf(e) > FileOf(dsq)) - (FileOf(e) < FileOf(dsq));
    const int dr = (RankOf(e) > RankOf(dsq)) - (RankOf(e) < RankOf(dsq));
    const bool line = FileOf(e) == FileOf(dsq) || RankOf(e) == RankOf(dsq) ||
                      std::abs(FileOf(e) - FileOf(dsq)) == std::abs(RankOf(e) - RankOf(dsq));
    if (line)
      for (int f = FileOf(dsq) + df, r = RankOf(dsq) + dr; SquareAt(f, r) != e; f += df, r += dr)
        if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return true;
  }
  bool doubtful = false;
  TChessboard* shuttled = TryBlackMove(board, MakeMove(dsq, e), &doubtful);
  if (doubtful) return false;
  if (shuttled == nullptr) return true;
  if (IsSquareAttackedByBlack(shuttled, file, rank)) return false;
  TMove reach[MAX_MOVES];
  const int n = CanManReachSquare(shuttled, e, k, reach);
  if (n == 0) return true;
  TChessboard* stepped = TryWhiteMove(shuttled, MakeMove(shuttled->WhiteKingSquare(), k));
  if (stepped == nullptr) return false;
  for (int i = 0; i < n; ++i) {
    TChessboard* after = TryBlackMove(stepped, reach[i], &doubtful);
    if (doubtful) return false;
    // One playable move after which level 1 shows no win for White is enough to fail the square.
    if (after != nullptr && !FindShortMateOrMateAfterCapture<1>(after, reach[i], nullptr, kNoPattern)) return false;
  }
  return true;
}

int KingRouteLengthThroughPawnSquare(TChessboard* board, int from, int p, int target) {
  const TAllowedSquares first = LookUpProbeMap(board);
  if (!first.m_bAny || !IsSquare(p) || !IsSquare(target)) return 255;
  std::uint8_t route[ROUTE_CAPACITY];
  const int c = KingRoute(board, from, p, first, route);
  if (c <= 0) return 255;
  if (board->m_ucSquares[p] != BLACK_PAWN || RankOf(p) < 2 || board->m_ucSquares[p - 8] != EMPTY) return 255;
  const TChessboard saved = *board;
  board->m_ucSquares[p - 8] = BLACK_PAWN;
  board->m_ucSquares[p] = EMPTY;
  // The second map is taken with the pawn one square lower, but the route over it is measured on
  // the restored board.
  const TAllowedSquares second = TakeProbeMap(board);
  *board = saved;
  if (!second.m_bAny) return 255;
  const int e = KingRouteLength(board, p, target, second);
  if (e <= 0) return 255;
  int best = 255;
  for (int i = 1; i + 1 < c; ++i) {
    int j = 0;
    if (!ReachFound(board, route[i], target, first, &j)) continue;
    // With c = 4 and e = 3, depth 1 gives 4 + 3 - 2 = 5 and depth 3 gives 6 + 4 - 4 + 3 - 2 = 7. A
    // route with c = 2 has no inner square and leaves 255.
    best = std::min(best, j == 1 ? c + e - 2 : 2 * j + c - 4 + e - 2);
  }
  return best;
}

std::int8_t KingRouteAfterPawnAdvances(TChessboard* board, int from) {
  const int approach = SquareOf(PatternOf(board).m_cApproachSquare);
  int b = 255;
  if (approach == NO_SQUARE) return static_cast<std::int8_t>(b);
  for (int s = 8; s < 56; ++s) {
    if (board->m_ucSquares[s] != BLACK_PAWN || board->m_ucSquares[s - 8] != EMPTY) continue;
    // Each advance is tried alone: the break below leaves just the depth loop, so the board is
    // restored before the next pawn is read.
    const TChessboard saved = *board;
    board->m_ucSquares[s - 8] = BLACK_PAWN;
    board->m_ucSquares[s] = EMPTY;
    const TAllowedSquares map = LookUpProbeMap(board);
    int j = 0;
    const TVisitedSquares none{};
    const int cap = std::min(board->m_usPliesLeft / 2 + 1, 32);
    for (j = 1; map.m_bAny && j < cap; ++j) {
      const std::uint8_t found = ProbeSquareReachCached(board, j, approach, map.m_pMap.get(), none, approach);
      if (found == NO_SQUARE) continue;
      const int f = KingRouteLength(board, from, found, map);
      if (b == 255)
        b = f < 0 ? 255 : f - 1;
      else if (f < 0 || b < f - 1)
        b = f < 0 ? -2 : f - 1;
      break;
    }
    *board = saved;
  }
  return static_cast<std::int8_t>(b);
}

TNearestPawn FindNearestReachablePawn(TChessboard* board, int file, int rank) {
  const TAllowedSquares map = LookUpProbeMap(board);
  if (!map.m_bAny) return {};
  const int c = SquareAt(file, rank);
  // Rings are searched outward and the first pawn to pass is returned, by file and then rank
  // within a ring, without comparing path lengths. Pawns more than five squares away are not seen.
  for (int radius = 1; radius <= 5; ++radius)
    for (int f = std::max(0, file - radius); f <= std::min(file + radius, 7); ++f)
      for (int r = std::max(0, rank - radius); r <= std::min(rank + radius, 7); ++r) {
        if (std::max(std::abs(f - file), std::abs(r - rank)) != radius) continue;
        const int q = SquareAt(f, r);
        if (board->m_ucSquares[q] != BLACK_PAWN || !map.Allows(q) || !IsFileBelowPawnFree(board, q)) continue;
        bool higher = false;
        // A pawn directly above is not counted: for r = 2 ranks 4 to 6 are searched, for r = 5
        // none. The island test runs just when one is found, and q holds a Black pawn, so it
        // cannot throw on the square.
        for (int rr = r + 2; rr <= std::min(r + 4, 6); ++rr)
          higher |= board->m_ucSquares[SquareAt(f, rr)] == BLACK_PAWN;
        if (higher && CanWhiteKingBeCaughtOnAnIsland(board, f, r)) continue;
        if (KingDistance(q, c) > 1) {
          const std::uint8_t length = GetKingPathLength(board, file, rank, f, r, map.m_cOpen);
          if (length == NO_KING_PATH) continue;
          return {static_cast<std::uint8_t>(q), length};
        }
        return {static_cast<std::uint8_t>(q), static_cast<std::uint8_t>(q != c ? 1 : 0)};
      }
  return {};
}

}  // namespace sea_snake
