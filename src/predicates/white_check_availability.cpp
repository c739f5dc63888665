/*
 * Answers whether White has a legal move that checks the Black king, by geometry instead of
 * playing the moves out. When White is in check the question goes to the second entry point, which
 * looks only at captures of the checker, interpositions and king moves. Otherwise pawn checks come
 * first, then the men one by one, with their direct checks tried before the ones they uncover.
 * Helpers here that empty a square restore it before they return.
 */
#include "predicates/white_check_availability.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/line_rights.h"
#include "board/pins_and_exposure.h"
#include "board/sole_man_between.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/legal_mobility.h"
#include "predicates/line_exposure.h"
#include "predicates/scorer_predicate_services.h"
#include "predicates/white_pawn_checks.h"

namespace {

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

using board_geometry::IsEdgeCoordinate;

using board_geometry::OnOneDiagonal;
using board_geometry::OnOneFileOrRank;

// The three squares lie on one file, rank or diagonal.
bool IsOnLineThrough(int x, int a, int b) {
  return (FileOf(x) - FileOf(a)) * (RankOf(b) - RankOf(a)) == (RankOf(x) - RankOf(a)) * (FileOf(b) - FileOf(a));
}

// A man of the kind standing on the square attacks the Black king (the
// moving man's own square still occupied).
bool DirectCheckFrom(const TChessboard* board, int square, std::uint8_t kind) {
  const int k = board->BlackKingSquare();
  switch (kind) {
    case KIND_PAWN:
      return RankOf(k) == RankOf(square) + 1 && Abs(FileOf(k) - FileOf(square)) == 1;
    case KIND_KNIGHT:
      return board_geometry::IsKnightJump(square, k);
    case KIND_BISHOP:
      return OnOneDiagonal(square, k) && IsWalkClear(board, square, k);
    case KIND_ROOK:
      return OnOneFileOrRank(square, k) && IsWalkClear(board, square, k);
    case KIND_QUEEN:
      return AreAligned(square, k) && square != k && IsWalkClear(board, square, k);
    default:
      return false;
  }
}

// The man on `from` moving to the square checks from there: judged with its
// own square vacated (it may have stood on the line it opens), and a pawn
// reaching the eighth rank as the queen or knight it becomes.
bool MoveChecksFrom(TChessboard* board, int from, int square) {
  // The code is read first because the lift empties the square.
  const TFigureCode man = board->m_ucSquares[from];
  const TSquareLift lift(board, from);
  // The queen covers the lines of rook and bishop, so queen and knight stand for all four
  // promotions.
  if (man == WHITE_PAWN && RankOf(square) == 7)
    return DirectCheckFrom(board, square, KIND_QUEEN) || DirectCheckFrom(board, square, KIND_KNIGHT);
  return DirectCheckFrom(board, square, KindOf(man));
}

// The origin lies on a clear line from the Black king and the first man
// beyond it is a White slider of that line.
bool DiscoveredCheckFrom(const TChessboard* board, int origin) {
  const int k = board->BlackKingSquare();
  if (origin == k || !AreAligned(origin, k) || !IsWalkClear(board, origin, k)) return false;
  // With the king on e8, a knight on e5 and a rook on e1 the signs are 0 and -1, so the ray runs
  // on from e5 and meets the rook.
  const int fs = Sign(FileOf(origin) - FileOf(k)), rs = Sign(RankOf(origin) - RankOf(k));
  const int man = board_geometry::FirstManOnRay(board, FileOf(origin), RankOf(origin), fs, rs);
  if (man < 0) return false;
  const TFigureCode mask = (fs != 0 && rs != 0) ? WHITE_BISHOP_OR_QUEEN : WHITE_ROOK_OR_QUEEN;
  return (board->m_ucSquares[man] & mask) == mask && IsWhite(board->m_ucSquares[man]);
}

// The man on the square can move off its line to the Black king and
// uncovers a White slider there.
bool DiscoveredCheckByMoving(TChessboard* board, int square) {
  if (!DiscoveredCheckFrom(board, square)) return false;
  const int k = board->BlackKingSquare();
  return CanWhiteFigureMoveOffLine(board, FileOf(square), RankOf(square), Sign(FileOf(square) - FileOf(k)),
                                   Sign(RankOf(square) - RankOf(k)));
}

// The last move was a Black pawn's double step; its square, or -1.
int DoubleSteppedBlackPawn(const TChessboard* board) {
  if (board->m_pParent == nullptr) return -1;
  const int to = board->m_LastMove.m_ucTo;
  // A difference of 16 is two ranks, as in e7 (52) to e5 (36).
  if (board->m_ucSquares[to] != BLACK_PAWN || board->m_LastMove.m_ucFrom != to + 16) return -1;
  return to;
}

// An en passant capture lands on rank index 5, so the pawn attacks a king on index 6 one file
// away. After e7-e5 with the Black king on d7, a White pawn on f5 takes on e6 and checks d7. It
// counts only if the capture does not expose the White king.
bool EnPassantCheckBesideKing(TChessboard* board) {
  const int kf = board->m_cBlackKingFile;
  if (board->m_cBlackKingRank != 6) return false;
  const int pawn = DoubleSteppedBlackPawn(board);
  if (pawn < 0 || Abs(FileOf(pawn) - kf) != 1) return false;
  for (const int side : {-1, 1}) {
    const int f = FileOf(pawn) + side;
    if (f < 0 || f > 7 || board->m_ucSquares[pawn + side] != WHITE_PAWN) continue;
    if (!ExposesWhiteKingOnLine(board, f, 4, FileOf(pawn), 5, pawn)) return true;
  }
  return false;
}

// The pawn lifted, the new queen on the target sees the Black king.
bool QueenPromotionChecks(TChessboard* board, int pawn, int target) {
  const int k = board->BlackKingSquare();
  if (!AreAligned(target, k)) return false;
  // The pawn is lifted so that a line running back down through its square is open, and restored
  // before the pin rule is asked, which then sees it in place.
  board->m_ucSquares[pawn] = EMPTY;
  const bool clear = IsWalkClear(board, target, k);
  board->m_ucSquares[pawn] = WHITE_PAWN;
  return clear && PinRuleAllowsWhiteMove(board, pawn, target);
}

bool PromotionChecks(TChessboard* board, int pawn) {
  const int n = FileOf(pawn);
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const int push = SquareAt(n, 7);
  if (board->m_ucSquares[push] == EMPTY && QueenPromotionChecks(board, pawn, push)) return true;
  for (const int side : {-1, 1}) {
    if (n + side < 0 || n + side > 7) continue;
    const int target = push + side;
    if (IsBlack(board->m_ucSquares[target]) && QueenPromotionChecks(board, pawn, target)) return true;
  }
  // No queen promotion checks, so the knight is tried. From the last rank it reaches only rank
  // indexes 5 and 6; promoting on e8 with the king on g7 gives 2 * 1 = 2, a check.
  if (kr != 5 && kr != 6) return false;
  if (board->m_ucSquares[push] == EMPTY && Abs(n - kf) * Abs(7 - kr) == 2 && PinRuleAllowsWhiteMove(board, pawn, push))
    return true;
  for (const int side : {-1, 1}) {
    const int f = n + side;
    if (f < 0 || f > 7) continue;
    const int target = push + side;
    if (IsBlack(board->m_ucSquares[target]) && Abs(f - kf) * Abs(7 - kr) == 2 &&
        PinRuleAllowsWhiteMove(board, pawn, target))
      return true;
  }
  return false;
}

// A line piece takes the only man, a Black one, between it and the king.
bool TakesLoneBlackManOnLine(const TChessboard* board, int square) {
  // The capture opens the line only when one man stands there: with two between, the second would
  // still block.
  const int k = board->BlackKingSquare();
  const int between = SoleManBetween(board, square, k);
  return between != NO_SQUARE && IsBlack(board->m_ucSquares[between]) && PinRuleAllowsWhiteMove(board, square, between);
}

// Moving to x checks when the slider can get there and x sees the king; a Black man on x is simply
// captured. The origin needs no lifting, because x is where two different lines meet and the
// origin is not between x and the king.
bool ReachesCheckingSquare(const TChessboard* board, int square, int x) {
  const int k = board->BlackKingSquare();
  if (x < 0 || x == square || x == k || IsWhite(board->m_ucSquares[x])) return false;
  return IsWalkClear(board, square, x) && IsWalkClear(board, x, k) && PinRuleAllowsWhiteMove(board, square, x);
}

bool BishopChecks(const TChessboard* board, int square) {
  const int k = board->BlackKingSquare();
  // On a shared diagonal the bishop's other diagonal runs parallel to the king's other one, so the
  // only direct check left is a capture along the shared line.
  if (OnOneDiagonal(square, k)) return TakesLoneBlackManOnLine(board, square);
  const int bf = FileOf(square), br = RankOf(square), kf = FileOf(k), kr = RankOf(k);
  // An odd difference means bishop and king stand on different colours, so no check is possible.
  // Equal colours also make the halvings below exact.
  if (((Abs(bf - kf) - Abs(br - kr)) & 1) != 0) return false;
  // Each diagonal of the bishop is crossed with the opposite one of the king. Bishop c1 and king
  // h8 give (8, 6), off the board, and (1, 1), which is b2.
  const int crossings[2][2] = {{((bf - br) + (kf + kr)) / 2, ((kf + kr) - (bf - br)) / 2},
                               {((bf + br) + (kf - kr)) / 2, ((bf + br) - (kf - kr)) / 2}};
  for (const auto& x : crossings)
    if (OnBoard(x[0], x[1]) && ReachesCheckingSquare(board, square, SquareAt(x[0], x[1]))) return true;
  return false;
}

bool RookChecks(const TChessboard* board, int square) {
  const int k = board->BlackKingSquare();
  if (OnOneFileOrRank(square, k)) return TakesLoneBlackManOnLine(board, square);
  // The candidates are the two other corners of the rectangle spanned by rook and king: a8 and e1
  // for a rook on a1 and a king on e8.
  return ReachesCheckingSquare(board, square, SquareAt(FileOf(square), RankOf(k))) ||
         ReachesCheckingSquare(board, square, SquareAt(FileOf(k), RankOf(square)));
}

bool KnightChecks(const TChessboard* board, int square) {
  const int k = board->BlackKingSquare();
  constexpr int steps[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};
  for (const auto& step : steps) {
    const int f = FileOf(square) + step[0], r = RankOf(square) + step[1];
    if (!OnBoard(f, r)) continue;
    const int t = SquareAt(f, r);
    if (!IsWhite(board->m_ucSquares[t]) && board_geometry::IsKnightJump(t, k) &&
        PinRuleAllowsWhiteMove(board, square, t))
      return true;
  }
  return false;
}

bool EnPassantUncoversCheck(TChessboard* board, int square) {
  const int pawn = DoubleSteppedBlackPawn(board);
  if (pawn < 0 || RankOf(pawn) != RankOf(square) || Abs(pawn - square) != 1) return false;
  return DoesWhiteEnPassantGiveCheck(board, FileOf(square), 4) &&
         !ExposesWhiteKingOnLine(board, FileOf(square), 4, FileOf(pawn), 5, pawn);
}

// Castling out of check is not tested here; the caller has already sent such positions to the
// check answers.
bool CastlingChecks(const TChessboard* board) {
  const std::uint8_t rights = CastlingRightsFromHistory(board);
  const auto freeSquare = [&](int s) {
    return board->m_ucSquares[s] == EMPTY && !IsSquareAttackedByBlack(board, FileOf(s), RankOf(s));
  };
  const bool shortOk = (rights & CASTLE_WHITE_SHORT) != 0 && freeSquare(F1) && freeSquare(G1);
  const bool longOk =
      (rights & CASTLE_WHITE_LONG) != 0 && board->m_ucSquares[B1] == EMPTY && freeSquare(C1) && freeSquare(D1);
  if (!shortOk && !longOk) return false;
  const int k = board->BlackKingSquare();
  // On the first rank the rook looks across the square the king has left, so the walk starts at
  // e1. With the Black king on b1 only short castling can be allowed, and c1 and d1 must be empty.
  if (RankOf(k) == 0) return IsWalkClear(board, E1, k);
  if (FileOf(k) == 3) return longOk && IsWalkClear(board, D1, k);
  if (FileOf(k) == 5) return shortOk && IsWalkClear(board, F1, k);
  return false;
}

}  // namespace

bool HasLegalWhiteCheckingMove(TChessboard* board) {
  if (board->m_cWhiteKingChecker >= 0) return CanWhiteAnswerCheckWithCheck(board);
  if (HasWhitePawnCheckingMove(board) || EnPassantCheckBesideKing(board)) return true;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode man = board->m_ucSquares[s];
    if (!IsWhite(man)) continue;
    switch (man) {
      case WHITE_PAWN:
        if (RankOf(s) == 6 && PromotionChecks(board, s)) return true;
        break;
      case WHITE_BISHOP:
        if (BishopChecks(board, s)) return true;
        break;
      case WHITE_ROOK:
        if (RookChecks(board, s)) return true;
        break;
      case WHITE_QUEEN:
        if (CanWhiteQueenGiveCheck(board, s)) return true;
        continue;  // a queen uncovers nothing it could not give itself
      case WHITE_KNIGHT:
        if (KnightChecks(board, s)) return true;
        break;
      default:
        break;
    }
    if (DiscoveredCheckByMoving(board, s)) return true;
    if (man == WHITE_PAWN && RankOf(s) == 4 && EnPassantUncoversCheck(board, s)) return true;
    if (man == WHITE_KING && s == E1 && CastlingChecks(board)) return true;
  }
  return false;
}

bool CanWhiteAnswerCheckWithCheck(TChessboard* board) {
  const int c = board->m_cWhiteKingChecker;
  const int wk = board->WhiteKingSquare();
  // A double check can be met only by moving the king, which the end of the function covers.
  if (c != CHECKER_DOUBLE) {
    const int cf = FileOf(c), cr = RankOf(c);
    TAttackerList takers;
    const std::uint8_t n = ListUnpinnedWhiteAttackersWithKing(board, cf, cr, takers);
    for (int i = 0; i < n; ++i) {
      const int from = takers[i] & ATTACKER_SQUARE_MASK;
      const TFigureCode man = board->m_ucSquares[from];
      if (man == WHITE_KING && IsSquareAttackedByBlackOrKingVacating(board, cf, cr, wk)) continue;
      // The uncovered check needs no line test here: the line from the origin to the king is clear
      // and the next man behind is White's slider, so the checker being taken is not on that
      // stretch.
      if (DiscoveredCheckFrom(board, from) || MoveChecksFrom(board, from, c)) return true;
    }
    const int pawn = DoubleSteppedBlackPawn(board);
    if (pawn == c && cr == 4) {
      for (const int side : {-1, 1}) {
        const int f = cf + side;
        if (f < 0 || f > 7 || board->m_ucSquares[c + side] != WHITE_PAWN) continue;
        if (ExposesWhiteKingOnLine(board, f, 4, cf, 5, c)) continue;
        const int kf = board->m_cBlackKingFile;
        if (board->m_cBlackKingRank == 6 && Abs(kf - cf) == 1) return true;
        if (DoesWhiteEnPassantGiveCheck(board, f, 4)) return true;
      }
    }
    if ((board->m_ucSquares[c] & (KIND_BISHOP | KIND_ROOK)) != 0) {
      const int step = board_geometry::LineFromTo(wk, c).step;
      // The loop covers the squares strictly between king and checker: e2 and e3 for a king on e1
      // and a rook on e4. A checker next to the king leaves none.
      for (int x = wk + step; x != c; x += step) {
        std::uint8_t pairs[2 * INTERPOSER_CAPACITY];
        const std::uint8_t m = ListWhiteMenMovingOntoSquare(board, FileOf(x), RankOf(x), pairs);
        for (int i = 0; i < m; ++i) {
          const int from = SquareAt(pairs[2 * i], pairs[2 * i + 1]);
          if (MoveChecksFrom(board, from, x)) return true;
          // A man that stays on the line to the king, on either side of its
          // old square, uncovers nothing.
          if (DiscoveredCheckFrom(board, from) && !IsOnLineThrough(x, from, board->BlackKingSquare())) return true;
        }
      }
    }
  }
  // What remains, for single and double checks alike, is the king stepping off a line and
  // uncovering a slider behind it.
  if (!DiscoveredCheckFrom(board, wk)) return false;
  const int k = board->BlackKingSquare();
  return CanWhiteFigureMoveOffLine(board, FileOf(wk), RankOf(wk), Sign(FileOf(wk) - FileOf(k)),
                                   Sign(RankOf(wk) - RankOf(k)));
}
