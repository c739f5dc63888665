/*
 * Judges by counting moves whether a White pawn promotes before Black can stop it. Separate tests
 * cover the Black king, a lone bishop and, for a pawn just pushed, knights; other Black officers
 * make the answer false. The king is compared by his distance to the promotion square, the bishop
 * by a distance map grown backwards from a square on the pawn's file, the knights by following
 * their jumps as the pawn advances. Some tests lift men from the board they are given, so the
 * callers with a const board pass a copy.
 */
#include "heuristics/filter/white_pawn_run.h"

#include <algorithm>
#include <cstdlib>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/figure_counts.h"
#include "board/knight_tables.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "board/square_scans.h"
#include "predicates/square_guarding.h"

namespace {

constexpr int kDiagonals[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// Step 3 of the run: nothing Black on the pawn's way or beside it (a pawn
// that may only capture is no pawn here), and no White pawn in front.
bool IsPawnPathFree(const TChessboard* board, int file, int rank) {
  // White figures ahead do not spoil the path, nor do Black pawns level with the pawn or behind it
  // on the neighbouring files, since the walk starts one rank higher.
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
    // With the king off its square, Black lines that run through it reach q, as they would once
    // the king has moved there.
    const TSquareLift lift(board, king);
    if (!IsSquareAttackedByBlack(board, FileOf(q), RankOf(q))) return true;
  }
  // If a man elsewhere checks the White king, no other White man may spend the move on taking the
  // bishop.
  const std::int8_t checker = board->m_cWhiteKingChecker;
  if (checker == CHECKER_NONE || checker == q) {
    std::uint8_t attacker = 0;
    if (FindUnpinnedWhiteAttacker(board, FileOf(q), RankOf(q), &attacker)) return true;
  }
  // The bishop still stands on its old square and would count as a guard of the square it is going
  // to. This second try removes it, so only other Black men can protect it on q.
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
  // A pawn that can take an unguarded Black man leaves the file the bishop is aiming at, so this
  // is asked before the straight advance.
  for (const int side : {f - 1, f + 1}) {
    if (side < 0 || side > 7) continue;
    const int target = SquareAt(side, r + 1);
    if (IsBlack(board->m_ucSquares[target]) && PinRuleAllowsWhiteMove(board, pawn, target) &&
        !IsSquareAttackedByBlack(board, side, r + 1))
      return TNearAnswer::Fails;
  }
  const int promotion = SquareAt(f, 7);
  // The pawn promotes with this very move, so Black must already occupy or guard the promotion
  // square, or have the bishop on an open diagonal to it without breaking a pin.
  if (r == 6) {
    if (board->m_ucSquares[promotion] != EMPTY || IsSquareAttackedByBlack(board, f, 7)) return TNearAnswer::Stops;
    const bool onDiagonal = std::abs(FileOf(b) - f) == std::abs(RankOf(b) - 7);
    return onDiagonal && board_geometry::IsWalkClear(board, b, promotion) && PinRuleAllowsBlackMove(board, b, promotion)
               ? TNearAnswer::Stops
               : TNearAnswer::Fails;
  }
  // Two pawn steps remain with one Black move between them. A man on either square stops the pawn,
  // as does a guard already in place or one that can arrive in that move.
  if (r == 5) {
    if (board->m_ucSquares[promotion] != EMPTY || board->m_ucSquares[SquareAt(f, 6)] != EMPTY ||
        IsSquareAttackedByBlackWithoutKing(board, f, 7))
      return TNearAnswer::Stops;
    // The king is asked apart from the other guards because he can take on the promotion square
    // only when White does not protect it.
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
    if (bishop != NO_SQUARE && CanBlackBishopStopWhitePawn(&copy, bishop, file, rank)) return false;
  }
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  // The left side is the king's distance to the promotion square, the right the pawn's steps. A
  // pawn on e5 has 3: a king on b8 is 3 away and within range, one on a8 is 4 away and too late.
  if (std::max(std::abs(kf - file), 7 - kr) <= 7 - rank) {
    if (std::abs(kf - file) <= 1) return false;
    TChessboard copy = *board;
    // Being near enough is not sufficient if White's men wall the king off, so he counts as a
    // stopper only when some square he can walk to lies on the pawn's file.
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
  // The king must be off the board during the whole flood, or he would shield the squares behind
  // him from White's lines.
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
          // White men do not block by themselves: an unguarded one can be taken and walked over.
          // Attacks are judged with White's men where they stand now.
          if (listed[q] || IsBlack(board->m_ucSquares[q]) || IsSquareAttackedByWhite(board, f, r)) continue;
          listed[q] = true;
          out.m_ucSquares[out.m_ucCount++] = static_cast<std::uint8_t>(q);
        }
    }
    // Each square is listed at most once, so a pass that adds nothing ends the flood.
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
    // A bishop the flood did not reach still has -1, which the cast turns into 255, more than the
    // limit below can allow.
    n = static_cast<std::uint8_t>(map[b]);
  }
  // The bishop may arrive just after the pawn and take it. With White to move and the pawn on the
  // fourth rank (r 3) the limit is 6 + 1 - 3 = 4 moves for the eighth rank and 3 for the seventh;
  // with Black to move it is one more.
  return n <= (whiteToMove ? 6 : 7) + c - r;
}

void FillBlackBishopDistanceMap(TChessboard* board, std::int8_t* map, const std::uint8_t* frontier, int frontierCount,
                                int b) {
  // Each pass's new frontier, kept apart from the one it grows from.
  std::uint8_t lists[2][64];
  // The caller must have set the starting squares to 0 in the map and the others to a negative
  // number, which is what marks a square as not yet reached.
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
            // A square where White would take the bishop gets its number but is not grown from, so
            // no route passes through it. The bishop's own square is exempt, since it already
            // stands there.
            if (q == b || !CanWhiteTakeBishopOn(board, q, b)) grown[grownCount++] = static_cast<std::uint8_t>(q);
          }
          // A White man can be captured but not jumped, so the ray ends after numbering its
          // square. The White king alone is seen through, as he may have moved by then.
          if (on != EMPTY && on != WHITE_KING) break;
        }
      }
    }
    current = 1 - current;
    frontierCount = grownCount;
  }
}

namespace {

// The jump rules of a knight that must reach the pawn's path from `from`
// when the pawn's next square is (a, b).
bool KnightJumpsStopPawn(TChessboard* board, int from, int a, int b, int previous) {
  const int t = SquareAt(a, b);
  const int cls = KnightMoveClassBySquare[from];
  for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
    const int u = from + KnightMoveOffsetsByClass[cls][i];
    // Going straight back, landing on a Black man or moving farther from the pawn's next square is
    // not tried.
    if (u == previous || IsBlack(board->m_ucSquares[u]) || KingDistance(u, t) > KingDistance(from, t)) continue;
    if (IsSquareAttackedByWhite(board, FileOf(u), RankOf(u))) {
      // A guarded landing square is still good if another Black man protects it. The knight is
      // lifted because from its old square it would appear to protect itself.
      const TSquareLift lift(board, from);
      if (!IsSquareAttackedByBlack(board, FileOf(u), RankOf(u))) continue;
    }
    // The file distance picks the rule for the landing rank. With the pawn about to step to e7 (b
    // 6), a knight landing on d6 or c7 guards e8 and stops it.
    const int w = std::abs(a - FileOf(u)), y = RankOf(u);
    bool stops = false;
    if (w == 0) {
      stops = y >= b;
    } else if (w == 1) {
      if (b == 4)
        stops = y == 3 || y == 4 || y == 7;
      else if (b == 5)
        stops = y == 4 || y == 5;
      else if (b == 6)
        stops = y == 5;
      else
        stops = y >= b - 1 && y != b + 1;
    } else if (w == 2) {
      stops = b == 6 ? y == 6 : y >= b;
    }
    if (stops) return true;
    // Each further jump lets the pawn go one rank higher, so the recursion ends at the eighth rank
    // at the latest.
    if (b != 7 && CanBlackKnightStopWhitePawnNextStep(board, u, a, b + 1, from)) return true;
  }
  return false;
}

bool IsPathFreeFromRank(const TChessboard* board, int file, int fromRank) {
  // The path test begins one rank above the rank it is given, so fromRank itself is examined.
  return IsPawnPathFree(board, file, fromRank - 1);
}

// The king on a diagonal of the promotion square, its way shortened by
// exactly one Black man: a Black pawn on that diagonal may be a ram the
// king cannot pass (step 3.1 of the pushed run).
bool DoesDiagonalPawnLetKingThrough(const TChessboard* board, int f) {
  const int kf = board->m_cBlackKingFile;
  const int step = kf < f ? 1 : -1;
  // True lets the White pawn's run stand, false ends it. A Black pawn on the diagonal holds its
  // king up when a Black man is right below it. Otherwise it must be on the sixth rank with a
  // White pawn covering the square below, and either have a Black pawn behind it or be attacked by
  // White.
  for (int x = kf + step, y = board->m_cBlackKingRank + 1; y < 7 && OnBoard(x, y); x += step, ++y) {
    if (board->m_ucSquares[SquareAt(x, y)] != BLACK_PAWN) continue;
    if (IsBlack(board->m_ucSquares[SquareAt(x, y - 1)])) return true;
    if (y != 5 || !IsSquareCoveredByWhitePawn(board, x, 4)) return false;
    if (board->m_ucSquares[SquareAt(x, 6)] == BLACK_PAWN) return true;
    return IsSquareAttackedByWhite(board, x, 5);
  }
  return true;
}

}  // namespace

bool CanBlackKnightStopWhitePawn(TChessboard* board, int n, int a, int b) {
  if (n == SquareAt(a, b)) return false;
  return KnightJumpsStopPawn(board, n, a, b, -1);
}

bool CanBlackKnightStopWhitePawnNextStep(TChessboard* board, int knightSquare, int a, int b, int previousSquare) {
  if (b > 7) return false;
  return KnightJumpsStopPawn(board, knightSquare, a, b, previousSquare);
}

bool IsPushedWhitePawnRunUnstoppable(TChessboard* board, int a, int f, int b) {
  // Here a is the rank the pawn left and b the rank it reached. A double step is counted as if it
  // began one rank higher: e2-e4 gives effective 2 and allowance 5, while e4-e5 gives 3 and 4.
  const int effective = b - a > 1 ? a + 1 : a;
  const int allowance = 7 - effective;
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const int figures = CountBlackOfficers(board);
  if (figures > 0) {
    if (figures == fc[FC_BLACK_KNIGHTS]) {
      if (b >= 7 || board->m_ucSquares[SquareAt(f, b + 1)] != EMPTY) return false;
      // Several knights are allowed for, but each is judged alone, and one that can stop the pawn
      // is enough.
      for (const int s : board_geometry::kAllSquares)
        if (board->m_ucSquares[s] == BLACK_KNIGHT && CanBlackKnightStopWhitePawn(board, s, f, b + 1)) return false;
    } else if (figures == 1 && fc[FC_BLACK_BISHOPS] == 1) {
      const int bishop = FirstSquareHolding(board, BLACK_BISHOP);
      if (bishop != NO_SQUARE && CanBlackBishopStopWhitePawn(board, bishop, f, b)) return false;
    } else {
      return false;
    }
  }
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const int h = std::max(std::abs(kf - f), 7 - kr);
  if (h <= allowance) {
    // On the exact diagonal the king has only one shortest way, so each Black man standing on it
    // is counted as one more move.
    if (std::abs(kf - f) == 7 - kr) {
      int men = 0;
      const int step = kf < f ? 1 : -1;
      for (int x = kf + step, y = kr + 1; y < 7 && OnBoard(x, y); x += step, ++y)
        if (IsBlack(board->m_ucSquares[SquareAt(x, y)])) ++men;
      if (h + men < allowance) return false;
      if (men == 1 && h + men == allowance && !DoesDiagonalPawnLetKingThrough(board, f)) return false;
    } else if (std::abs(kf - f) <= 2) {
      if (fc[FC_WHITE_QUEENS] == 0) return false;
    } else if (fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] == 0) {
      return false;
    }
  }
  return IsPathFreeFromRank(board, f, b + 1);
}

bool IsWhitePawnBelowSquareUnstoppable(const TChessboard* board, int file, int rank) {
  // Only the nearest man below the square counts: anything but a White pawn there ends the search,
  // even if a pawn stands lower down.
  for (int y = rank - 1; y >= 1; --y) {
    const TFigureCode on = board->m_ucSquares[SquareAt(file, y)];
    if (on == EMPTY) continue;
    return on == WHITE_PAWN && IsWhitePawnRunUnstoppable(board, file, y);
  }
  return false;
}

bool HasUnstoppableWhitePawnAboveRank(const TChessboard* board, int square) {
  // The scan begins on the first square of the next rank. From the eighth rank that is 64, so the
  // loop does not run and the answer is false.
  for (int s = (RankOf(square) + 1) * 8; s < 64; ++s)
    if (board->m_ucSquares[s] == WHITE_PAWN && IsWhitePawnRunUnstoppable(board, FileOf(s), RankOf(s))) return true;
  return false;
}

bool HasFartherUnstoppableWhitePawnOnRank(const TChessboard* board, int square) {
  if (board->m_ucFigureCounts[FC_WHITE_PAWNS] == 1) return false;
  const int kf = board->m_cBlackKingFile, toEdge = 7 - board->m_cBlackKingRank;
  const int rank = RankOf(square);
  const int own = std::max(std::abs(FileOf(square) - kf), toEdge);
  for (int i = 0; i < 8; ++i) {
    if (i == FileOf(square) || board->m_ucSquares[SquareAt(i, rank)] != WHITE_PAWN) continue;
    // Only pawns farther from the king than this square are tried. With the king on g8 and the
    // square e5, own is 2: a pawn on b5 is 5 away and tested, one on f5 is 1 away and passed over.
    if (std::max(std::abs(i - kf), toEdge) > own && IsWhitePawnRunUnstoppable(board, i, rank)) return true;
  }
  return false;
}
