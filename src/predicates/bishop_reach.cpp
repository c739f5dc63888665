#include "predicates/bishop_reach.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/figure_codes.h"
#include "board/pins_and_exposure.h"
#include "predicates/diagonal_rays.h"

namespace {

using board_geometry::Abs;

// Half the side of the box of 7 x 7 squares around the target.
constexpr int BOX_REACH = 3;
// How far the bishop's diagonal may miss a box corner.
constexpr int CORNER_SLACK = 3;

using TRayTest = bool (*)(const TChessboard*, int, int, int);

struct TRayTry {
  TRayTest ray;
  int cornerFile, cornerRank;
};

}  // namespace

bool CanBishopApproachBlackKing(const TChessboard* board, int square) {
  const TFigureCode code = board->m_ucSquares[square];
  const bool white = code == WHITE_BISHOP;
  const int king = board->BlackKingSquare();
  const int f = FileOf(square), r = RankOf(square);
  for (const TStep& step : DIAGONAL_STEPS) {
    const int nf = f + step.df, nr = r + step.dr;
    if (!OnBoard(nf, nr)) continue;
    const int n = SquareAt(nf, nr);
    if (KingDistance(n, king) == 1) return true;
    if (std::min(EdgeDistance[nf], EdgeDistance[nr]) <= 1) continue;
    const TFigureCode there = board->m_ucSquares[n];
    if (white ? IsWhite(there) : IsBlack(there)) continue;
    if (white ? PinRuleAllowsWhiteMove(board, square, n) : PinRuleAllowsBlackMove(board, square, n)) return true;
  }
  return false;
}

bool CanBishopReachKingArea(const TChessboard* board, int square, int target) {
  const int e = FileOf(square), g = RankOf(square);
  const int fx = FileOf(target), rx = RankOf(target);
  // Step 1: the box of 7 x 7 squares around the target, cut at the edges.
  const int h = std::max(fx - BOX_REACH, 0), d = std::min(fx + BOX_REACH, 7);
  const int l = std::max(rx - BOX_REACH, 0), t = std::min(rx + BOX_REACH, 7);
  // Step 2: a bishop inside the box reaches it.
  if (e >= h && e <= d && g >= l && g <= t) return true;
  // Step 3: a bishop at most one file or rank outside the box reaches it.
  const int horizontal = e > d ? e - d : (e < h ? h - e : 0);
  const int vertical = g > t ? g - t : (g < l ? l - g : 0);
  const int reach = std::max(horizontal, vertical);
  if (reach <= 1) return true;
  // Step 4: else a free diagonal of n squares towards a box corner it does not miss by more than the slack.
  const int n = reach - 1;
  TRayTry tries[2];
  int count = 0;
  auto add = [&](TRayTest ray, int cf, int cr) { tries[count++] = TRayTry{ray, cf, cr}; };
  if (e <= h + 1) {
    if (g <= l + 1) {
      add(IsNorthEastRayFree, h, l);
    } else if (g >= t - 1) {
      add(IsSouthEastRayFree, h, t);
    } else {
      add(IsNorthEastRayFree, h, t);
      add(IsSouthEastRayFree, h, l);
    }
  } else if (e >= d - 1) {
    if (g <= l + 1) {
      add(IsNorthWestRayFree, d, l);
    } else if (g >= t - 1) {
      add(IsSouthWestRayFree, d, t);
    } else {
      add(IsNorthWestRayFree, d, t);
      add(IsSouthWestRayFree, d, l);
    }
  } else if (g >= t - 1) {
    add(IsSouthEastRayFree, d, t);
    add(IsSouthWestRayFree, h, t);
  } else {
    add(IsNorthEastRayFree, d, l);
    add(IsNorthWestRayFree, h, l);
  }
  for (int i = 0; i < count; ++i) {
    const TRayTry& ray = tries[i];
    if (Abs(Abs(e - ray.cornerFile) - Abs(g - ray.cornerRank)) > CORNER_SLACK) continue;
    if (ray.ray(board, e, g, n)) return true;
  }
  return false;
}
