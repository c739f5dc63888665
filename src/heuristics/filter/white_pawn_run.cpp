#include "heuristics/filter/white_pawn_run.h"

#include <algorithm>
#include <cstdlib>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/figure_counts.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/square_guarding.h"

namespace {

constexpr int kDiagonals[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

int FirstSquareHolding(const TChessboard* board, TFigureCode code) {
  for (int s = 0; s < 64; ++s)
    if (board->m_ucSquares[s] == code) return s;
  return -1;
}

// Step 3 of the run: nothing Black on the pawn's way or beside it (a pawn
// that may only capture is no pawn here), and no White pawn in front.
bool IsPawnPathFree(const TChessboard* board, int file, int rank) {
  for (int y = rank + 1; y <= 7; ++y) {
    const TFigureCode on = board->m_ucSquares[SquareAt(file, y)];
    if (IsBlack(on) || on == WHITE_PAWN) return false;
    for (const int side : {file - 1, file + 1})
      if (side >= 0 && side <= 7 && board->m_ucSquares[SquareAt(side, y)] == BLACK_PAWN) return false;
  }
  return true;
}

// A Black bishop on q would be taken: by the White king when Black does not
// guard q (with the king off its square, and with the bishop off its own),
// or by another White man when the White king is not held by a check
// elsewhere.
bool CanWhiteTakeBishopOn(TChessboard* board, int q, int bishopSquare) {
  const int king = board->WhiteKingSquare();
  const bool kingNext = KingDistance(king, q) == 1;
  if (kingNext) {
    const TSquareLift lift(board, king);
    if (!IsSquareAttackedByBlack(board, FileOf(q), RankOf(q))) return true;
  }
  const std::int8_t checker = board->m_cWhiteKingChecker;
  if (checker == CHECKER_NONE || checker == q) {
    std::uint8_t attacker = 0;
    if (FindUnpinnedWhiteAttacker(board, FileOf(q), RankOf(q), &attacker)) return true;
  }
  if (kingNext) {
    const TSquareLift lift(board, bishopSquare);
    if (!IsSquareAttackedByBlack(board, FileOf(q), RankOf(q))) return true;
  }
  return false;
}

// White to move: the answers that the pawn's next steps decide.
enum class TNearAnswer : std::uint8_t { Stops, Fails, Undecided };

TNearAnswer BishopAgainstNearPawn(TChessboard* board, int b, int f, int r) {
  const int pawn = SquareAt(f, r);
  for (const int side : {f - 1, f + 1}) {
    if (side < 0 || side > 7) continue;
    const int target = SquareAt(side, r + 1);
    if (IsBlack(board->m_ucSquares[target]) && PinRuleAllowsWhiteMove(board, pawn, target) &&
        !IsSquareAttackedByBlack(board, side, r + 1))
      return TNearAnswer::Fails;
  }
  const int promotion = SquareAt(f, 7);
  if (r == 6) {
    if (board->m_ucSquares[promotion] != EMPTY || IsSquareAttackedByBlack(board, f, 7)) return TNearAnswer::Stops;
    const bool onDiagonal = std::abs(FileOf(b) - f) == std::abs(RankOf(b) - 7);
    return onDiagonal && board_geometry::IsWalkClear(board, b, promotion) && PinRuleAllowsBlackMove(board, b, promotion)
               ? TNearAnswer::Stops
               : TNearAnswer::Fails;
  }
  if (r == 5) {
    if (board->m_ucSquares[promotion] != EMPTY || board->m_ucSquares[SquareAt(f, 6)] != EMPTY ||
        IsSquareAttackedByBlackWithoutKing(board, f, 7))
      return TNearAnswer::Stops;
    if (KingDistance(board->BlackKingSquare(), promotion) == 1 && !IsSquareAttackedByWhite(board, f, 7))
      return TNearAnswer::Stops;
    return CanAnyBlackFigureComeToGuardSquare(board, f, 7) ? TNearAnswer::Stops : TNearAnswer::Fails;
  }
  return TNearAnswer::Undecided;
}

}  // namespace

bool IsWhitePawnRunUnstoppable(const TChessboard* board, int file, int rank) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const int figures = CountBlackOfficers(board);
  if (figures > 1 || (figures == 1 && fc[FC_BLACK_BISHOPS] != 1)) return false;
  // The tests below lift men: they work on a copy.
  if (figures == 1) {
    const int bishop = FirstSquareHolding(board, BLACK_BISHOP);
    TChessboard copy = *board;
    if (bishop >= 0 && CanBlackBishopStopWhitePawn(&copy, bishop, file, rank)) return false;
  }
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  if (std::max(std::abs(kf - file), 7 - kr) <= 7 - rank) {
    if (std::abs(kf - file) <= 1) return false;
    TChessboard copy = *board;
    TKingReach reach;
    ListBlackKingReachableSquares(&copy, reach);
    if (std::any_of(reach.m_ucSquares, reach.m_ucSquares + reach.m_ucCount,
                    [&](std::uint8_t s) { return FileOf(s) == file; }))
      return false;
  }
  return IsPawnPathFree(board, file, rank);
}

void ListBlackKingReachableSquares(TChessboard* board, TKingReach& out) {
  out.m_ucCount = 0;
  const int king = board->BlackKingSquare();
  bool listed[64] = {};
  const bool inCheck = board->m_cBlackKingChecker != CHECKER_NONE;
  const TSquareLift lift(board, king);
  if (!inCheck) {
    out.m_ucSquares[out.m_ucCount++] = static_cast<std::uint8_t>(king);
    listed[king] = true;
  }
  // The frontier is the tail of the list from `from` on; the king's own
  // square starts it even when it is not listed.
  std::uint8_t start[1] = {static_cast<std::uint8_t>(king)};
  const std::uint8_t* frontier = start;
  int frontierCount = 1;
  for (;;) {
    const int next = out.m_ucCount;
    for (int i = 0; i < frontierCount; ++i) {
      const int s = frontier[i];
      for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
          const int f = FileOf(s) + df, r = RankOf(s) + dr;
          if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
          const int q = SquareAt(f, r);
          if (listed[q] || IsBlack(board->m_ucSquares[q]) || IsSquareAttackedByWhite(board, f, r)) continue;
          listed[q] = true;
          out.m_ucSquares[out.m_ucCount++] = static_cast<std::uint8_t>(q);
        }
    }
    if (out.m_ucCount == next) break;
    frontier = out.m_ucSquares + next;
    frontierCount = out.m_ucCount - next;
  }
}

bool CanBlackBishopStopWhitePawn(TChessboard* board, int b, int f, int r) {
  const bool whiteToMove = board->IsWhiteToMove();
  if (whiteToMove) {
    const TNearAnswer near = BishopAgainstNearPawn(board, b, f, r);
    if (near != TNearAnswer::Undecided) return near == TNearAnswer::Stops;
  }
  const int bf = FileOf(b), br = RankOf(b);
  if (bf == f && br > r) return true;
  // The square of the pawn's file, on the seventh or eighth rank, of the
  // bishop's colour.
  const int c = (f + bf + br) % 2 == 1 ? 1 : 0;
  const int target = SquareAt(f, c == 1 ? 7 : 6);
  int n = 0;
  if (b != target) {
    std::int8_t map[64];
    std::fill(std::begin(map), std::end(map), std::int8_t{-1});
    map[target] = 0;
    const std::uint8_t frontier[1] = {static_cast<std::uint8_t>(target)};
    FillBlackBishopDistanceMap(board, map, frontier, 1, b);
    n = static_cast<std::uint8_t>(map[b]);
  }
  return n <= (whiteToMove ? 6 : 7) + c - r;
}

void FillBlackBishopDistanceMap(TChessboard* board, std::int8_t* map, const std::uint8_t* frontier, int frontierCount,
                                int b) {
  // Each pass's new frontier, kept apart from the one it grows from.
  std::uint8_t lists[2][64];
  std::copy(frontier, frontier + frontierCount, lists[0]);
  int current = 0;
  while (frontierCount > 0) {
    std::uint8_t* grown = lists[1 - current];
    int grownCount = 0;
    for (int i = 0; i < frontierCount; ++i) {
      const int s = lists[current][i];
      for (const auto& d : kDiagonals) {
        for (int f = FileOf(s) + d[0], r = RankOf(s) + d[1]; OnBoard(f, r); f += d[0], r += d[1]) {
          const int q = SquareAt(f, r);
          const TFigureCode on = board->m_ucSquares[q];
          if (IsBlack(on) && q != b) break;
          if (map[q] < 0) {
            map[q] = static_cast<std::int8_t>(map[s] + 1);
            if (q == b || !CanWhiteTakeBishopOn(board, q, b)) grown[grownCount++] = static_cast<std::uint8_t>(q);
          }
          if (on != EMPTY && on != WHITE_KING) break;
        }
      }
    }
    current = 1 - current;
    frontierCount = grownCount;
  }
}
