/*
 * Decides whether a hemmed-in Black queen, rook or bishop has a way out by walking its lines. The
 * escape scans look along the lines from one square; the held-in tests step the figure to each
 * usable square and run the scans again from there, still passing the square it came from as
 * origin. The guard list is shared through all of this: closed squares add White men to it, and
 * the diagonal scan and the queen's test put back what they found on entry when they report a way
 * out.
 */
#include "heuristics/common/black_figures_held_in.h"

#include "board/attacker_lists.h"
#include "board/board_summary.h"
#include "board/figure_codes.h"
#include "board/pins_and_exposure.h"
#include "board/search_hooks.h"
#include "board/square_attacks.h"
#include "predicates/rook_line_cover.h"

namespace {

constexpr int kDiagonals[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
// Down, up, left, right.
constexpr int kLines[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
// Indexed by KindOf. The capture test admits values below 9, so the kinds entered as 9 and 10
// never count as cheap attackers.
constexpr int kPieceValue[17] = {0, 10, 1, 0, 3, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0, 3};
constexpr std::uint8_t kAnyWhiteFigure = 1;
constexpr std::uint8_t kRooksAndQueens = 0;

bool IsWhiteHeavy(TFigureCode c) { return c == WHITE_ROOK || c == WHITE_QUEEN; }
bool IsWhiteFigure(TFigureCode c) { return IsWhite(c) && c != WHITE_KING && c != WHITE_PAWN; }

bool Usable(const TChessboard* board, int target, int origin, bool* single, TShortSquareList* guards) {
  return RecordCheapestWhiteAttacker(board, FileOf(target), RankOf(target), FileOf(origin), RankOf(origin), single,
                                     guards);
}

// The White man on the square falls to a cheap Black attacker.
bool IsWinnableByBlack(const TChessboard* board, int square) {
  TAttackerList attackers;
  const int n = ListBlackAttackersForExchange(board, FileOf(square), RankOf(square), attackers);
  for (int i = 0; i < n; ++i) {
    if ((attackers[i] & (ATTACKER_PINNED | ATTACKER_BEHIND)) != 0) continue;
    if (kPieceValue[KindOf(board->m_ucSquares[attackers[i] & ATTACKER_SQUARE_MASK])] < 9) return true;
  }
  return false;
}

// With the queen next to its king moved to the empty target, White mates at
// once: the target is no escape.
bool QueenStepAllowsMate(TChessboard* board, int queen, int target) {
  // Only a queen standing beside its king is tested, with White to move and not in check. In other
  // cases the answer is no mate, which leaves the target usable.
  if (board->m_ucSquares[target] != EMPTY || !board->IsWhiteToMove() ||
      KingDistance(queen, board->BlackKingSquare()) != 1 ||
      IsSquareAttackedByBlack(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank))
    return false;
  TChessboard copy = *board;
  copy.m_ucSquares[target] = BLACK_QUEEN;
  copy.m_ucSquares[queen] = EMPTY;
  // The squares were edited by hand, so the summary is rebuilt before the attack and mate tests
  // read the copy. White is still to move in it, as if Black had made the queen step for free.
  if (!RecomputeChessboardSummary(&copy, false)) return false;
  if (IsSquareAttackedByBlackWithoutKing(&copy, copy.m_cWhiteKingFile, copy.m_cWhiteKingRank)) return false;
  return ShortMateHooks(&copy).IsWhiteMateInOne(&copy);
}

}  // namespace

bool HasDiagonalEscapeFromSquare(const TChessboard* board, int file, int rank, int origin, bool anyFigure,
                                 TShortSquareList* guards) {
  const TShortSquareList saved = *guards;
  int singlyHeld = 0;
  for (const auto& d : kDiagonals)
    for (int f = file + d[0], r = rank + d[1]; OnBoard(f, r); f += d[0], r += d[1]) {
      const int s = SquareAt(f, r);
      const TFigureCode c = board->m_ucSquares[s];
      if (IsBlack(c)) break;
      // An empty square beside the origin brings the figure no further, so it neither frees it nor
      // adds to the count below.
      if (c == EMPTY && KingDistance(s, origin) <= 1) continue;
      if (anyFigure ? IsWhiteFigure(c) : IsWhiteHeavy(c)) {
        *guards = saved;
        return true;
      }
      bool single = false;
      if (Usable(board, s, origin, &single, guards)) {
        *guards = saved;
        return true;
      }
      if (single) ++singlyHeld;
      if (c != EMPTY) break;
    }
  // The count runs over the four diagonals together. With two squares that one White man each
  // keeps closed the figure is still held; with three it is taken to be out.
  if (singlyHeld >= 3) {
    *guards = saved;
    return true;
  }
  return false;
}

bool HasOrthogonalEscapeFromSquare(const TChessboard* board, int file, int rank, int origin, bool anyFigure,
                                   TShortSquareList* guards) {
  return HasUncoveredSquareOnRookLines(board, file, rank, FileOf(origin), RankOf(origin),
                                       anyFigure ? kAnyWhiteFigure : kRooksAndQueens, guards);
}

bool IsBlackQueenHeldIn(TChessboard* board, int file, int rank, TShortSquareList* route, TShortSquareList* guards) {
  const int q = SquareAt(file, rank);
  // The route starts with the queen's own square and gains each usable square met. Unlike the
  // guards, it is not put back when the queen is freed.
  route->Add(static_cast<std::uint8_t>(q));
  const TShortSquareList saved = *guards;
  const auto freed = [&] {
    *guards = saved;
    return false;
  };
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      int k = 0;
      for (int f = file + df, r = rank + dr; OnBoard(f, r); f += df, r += dr, ++k) {
        const int t = SquareAt(f, r);
        if (!PinRuleAllowsBlackMove(board, q, t)) break;
        const TFigureCode c = board->m_ucSquares[t];
        if (IsBlack(c)) break;
        if (IsWhiteHeavy(c) || (IsWhite(c) && IsWinnableByBlack(board, t))) return freed();
        bool single = false;
        if (Usable(board, t, q, &single, guards) && !QueenStepAllowsMate(board, q, t)) {
          route->Add(static_cast<std::uint8_t>(t));
          // k counts the squares already passed on this line. For a queen on d8 a usable d6 (k =
          // 1) frees it outright, while a usable d7 (k = 0) does so only if a further escape is
          // found from there.
          if (k > 0 || HasOrthogonalEscapeFromSquare(board, f, r, q, false, guards) ||
              HasDiagonalEscapeFromSquare(board, f, r, q, false, guards))
            return freed();
        }
        if (c != EMPTY) break;
      }
    }
  return true;
}

namespace {

// The walk of a rook or bishop along its lines from its square: a White
// figure met frees it, and so does a square White cannot win from which
// `escapes` finds a way on.
template <typename TEscapes>
bool IsLineFigureHeldIn(const TChessboard* board, int file, int rank, const int (&steps)[4][2],
                        TShortSquareList* guards, TEscapes escapes) {
  const int from = SquareAt(file, rank);
  for (const auto& d : steps)
    for (int f = file + d[0], r = rank + d[1]; OnBoard(f, r); f += d[0], r += d[1]) {
      const int t = SquareAt(f, r);
      if (!PinRuleAllowsBlackMove(board, from, t)) break;
      const TFigureCode c = board->m_ucSquares[t];
      // A White knight or bishop is enough here, while the queen's walk asks that such a man can
      // be won. A White pawn's square still has to pass the usable test, and the line ends there.
      if (IsWhiteFigure(c)) return false;
      if (IsBlack(c)) break;
      bool single = false;
      if (Usable(board, t, from, &single, guards) && escapes(f, r)) return false;
      if (c != EMPTY) break;
    }
  return true;
}

}  // namespace

bool IsBlackRookHeldIn(const TChessboard* board, int file, int rank, TShortSquareList* guards) {
  const int rook = SquareAt(file, rank);
  if (HasOrthogonalEscapeFromSquare(board, file, rank, rook, true, guards)) return false;
  return IsLineFigureHeldIn(board, file, rank, kLines, guards, [&](int f, int r) {
    return HasOrthogonalEscapeFromSquare(board, f, r, rook, false, guards);
  });
}

bool IsBlackBishopHeldIn(const TChessboard* board, int file, int rank, TShortSquareList* guards, bool anyFigure) {
  const int bishop = SquareAt(file, rank);
  // This scan starts on the bishop's own square and passes over its empty neighbours; the walk
  // below then tries those as stepping stones.
  if (HasDiagonalEscapeFromSquare(board, file, rank, bishop, anyFigure, guards)) return false;
  return IsLineFigureHeldIn(board, file, rank, kDiagonals, guards, [&](int f, int r) {
    return KingDistance(SquareAt(f, r), bishop) > 1 ||
           HasDiagonalEscapeFromSquare(board, f, r, bishop, anyFigure, guards);
  });
}
