#include "predicates/black_checking_moves.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/knight_tables.h"
#include "board/line_rights.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/black_check_services.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

using board_geometry::OnOneDiagonal;
using board_geometry::OnOneFileOrRank;

// A Black man of the given kind standing on t attacks the White king k; the
// square `vacated` counts as empty (the mover's own square).
bool ChecksFrom(const TChessboard* board, std::uint8_t kind, int t, int k, int vacated = -1) {
  const auto clear = [&] {
    const int fileStep = Sign(FileOf(k) - FileOf(t)), rankStep = Sign(RankOf(k) - RankOf(t));
    const int step = 8 * rankStep + fileStep;
    for (int s = t + step; s != k; s += step)
      if (s != vacated && board->m_ucSquares[s] != EMPTY) return false;
    return true;
  };
  switch (kind) {
    case KIND_PAWN:
      return RankOf(t) == RankOf(k) + 1 && Abs(FileOf(t) - FileOf(k)) == 1;
    case KIND_KNIGHT:
      return IsKnightJump(t, k);
    case KIND_BISHOP:
      return OnOneDiagonal(t, k) && clear();
    case KIND_ROOK:
      return OnOneFileOrRank(t, k) && clear();
    case KIND_QUEEN:
      return (OnOneDiagonal(t, k) || OnOneFileOrRank(t, k)) && clear();
    default:
      return false;
  }
}

// A Black pawn move onto the first rank checks as one of its promotions.
bool PromotionChecks(const TChessboard* board, int from, int t, int k) {
  return ChecksFrom(board, KIND_QUEEN, t, k, from) || ChecksFrom(board, KIND_KNIGHT, t, k);
}

// The man on s, moving to t, checks by its kind from t.
bool ManChecksFrom(const TChessboard* board, int s, int t, int k) {
  const TFigureCode code = board->m_ucSquares[s];
  if (IsBlackPawnCode(code) && RankOf(t) == 0) return PromotionChecks(board, s, t, k);
  return ChecksFrom(board, KindOf(code), t, k, s);
}

// The man on s stands on a clear line of the White king with a Black slider
// of that line behind it, so any move off the line checks.
bool HasBlackSliderBehind(const TChessboard* board, int s, int k) {
  if (s == k || !board_geometry::AreAligned(s, k) || !board_geometry::IsWalkClear(board, s, k)) return false;
  const int fileStep = Sign(FileOf(s) - FileOf(k)), rankStep = Sign(RankOf(s) - RankOf(k));
  return OnOneDiagonal(s, k) ? HasBlackBishopOrQueenOnRay(board, FileOf(s), RankOf(s), fileStep, rankStep)
                             : HasBlackRookOrQueenOnRay(board, FileOf(s), RankOf(s), fileStep, rankStep);
}

// A move of the man on s to t leaves its line through k.
bool LeavesLine(int s, int t, int k) {
  if (FileOf(s) == FileOf(k)) return FileOf(t) != FileOf(k);
  if (RankOf(s) == RankOf(k)) return RankOf(t) != RankOf(k);
  return !(OnOneDiagonal(t, k) && OnOneDiagonal(t, s));
}

// The last move was a White pawn's double step onto the square returned; -1 otherwise.
int WhiteDoubleStepSquare(const TChessboard* board) {
  if (board->m_pParent == nullptr) return -1;
  const TMove last = board->m_LastMove;
  const int t = last.m_ucTo;
  if (RankOf(t) != 3 || last.m_ucFrom != t - 16 || board->m_ucSquares[t] != WHITE_PAWN) return -1;
  return t;
}

// Black's en-passant capture from `from` of the pawn on `passed` is legal.
bool EnPassantIsLegal(TChessboard* board, int from, int passed) {
  return !DoesBlackMoveExposeKing(board, MakeMove(from, passed - 8));
}

// Step 2: pawn checks next to the White king.
bool PawnCheckNextToKing(const TChessboard* board, int k) {
  const int kf = FileOf(k), kr = RankOf(k);
  if (kr > 4) return false;
  const TFigureCode* sq = board->m_ucSquares;
  for (const int xf : {kf - 1, kf + 1}) {
    if (xf < 0 || xf > 7) continue;
    const int x = SquareAt(xf, kr + 1);
    if (IsBlack(sq[x])) continue;
    if (IsWhite(sq[x])) {
      for (const int pf : {xf - 1, xf + 1}) {
        if (pf < 0 || pf > 7) continue;
        const int p = SquareAt(pf, kr + 2);
        if (IsBlackPawnCode(sq[p]) && PinRuleAllowsBlackMove(board, p, x)) return true;
      }
      continue;
    }
    if (sq[x + 8] == BLACK_PAWN && PinRuleAllowsBlackMove(board, x + 8, x)) return true;
    if (kr + 1 == 4 && sq[x + 8] == EMPTY && sq[x + 16] == BLACK_PAWN && PinRuleAllowsBlackMove(board, x + 16, x))
      return true;
  }
  return false;
}

// Step 4 for a Black pawn on s: a push or a capture that checks.
bool PawnChecks(const TChessboard* board, int s, int k) {
  const TFigureCode* sq = board->m_ucSquares;
  const TFigureCode code = sq[s];
  const int f = FileOf(s), r = RankOf(s);
  const int kf = FileOf(k), kr = RankOf(k);
  if (r == 0) return false;
  const auto tryMove = [&](int t) { return ManChecksFrom(board, s, t, k) && PinRuleAllowsBlackMove(board, s, t); };
  // Pushes (never for the capture-only pawn).
  if (code == BLACK_PAWN && sq[s - 8] == EMPTY) {
    if ((r == 1 || (r == kr + 2 && Abs(f - kf) == 1)) && tryMove(s - 8)) return true;
    if (r == 6 && kr == 3 && Abs(f - kf) == 1 && sq[s - 16] == EMPTY && tryMove(s - 16)) return true;
  }
  // Captures.
  if (r == 1 || r == kr + 2) {
    for (const int df : {-1, 1}) {
      if (f + df < 0 || f + df > 7) continue;
      const int t = s - 8 + df;
      if (IsWhite(sq[t]) && sq[t] != WHITE_KING && tryMove(t)) return true;
    }
  }
  return false;
}

// Step 4 for a Black bishop (diagonal) or rook (line) on s: a capture on the king's line, or a move to a crossing
// square of the two lines.
bool LinePieceChecks(const TChessboard* board, int s, int k, bool diagonal) {
  const TFigureCode* sq = board->m_ucSquares;
  const bool onKingLine = diagonal ? OnOneDiagonal(s, k) : OnOneFileOrRank(s, k);
  if (onKingLine) {
    // Exactly one man between, White: the capture checks.
    const int fileStep = Sign(FileOf(k) - FileOf(s)), rankStep = Sign(RankOf(k) - RankOf(s));
    const int step = 8 * rankStep + fileStep;
    int between = -1;
    for (int q = s + step; q != k; q += step) {
      if (sq[q] == EMPTY) continue;
      if (between >= 0) return false;
      between = q;
    }
    return between >= 0 && IsWhite(sq[between]) && PinRuleAllowsBlackMove(board, s, between);
  }
  int crossings[2];
  int n = 0;
  if (diagonal) {
    if (SquareColor(s) != SquareColor(k)) return false;
    const int bf = FileOf(s), br = RankOf(s), kf = FileOf(k), kr = RankOf(k);
    const int f1 = (bf - br + kf + kr) / 2, r1 = (kf + kr - bf + br) / 2;
    const int f2 = (bf + br + kf - kr) / 2, r2 = (bf + br - kf + kr) / 2;
    if (OnBoard(f1, r1)) crossings[n++] = SquareAt(f1, r1);
    if (OnBoard(f2, r2)) crossings[n++] = SquareAt(f2, r2);
  } else {
    crossings[n++] = SquareAt(FileOf(s), RankOf(k));
    crossings[n++] = SquareAt(FileOf(k), RankOf(s));
  }
  for (int i = 0; i < n; ++i) {
    const int x = crossings[i];
    if (x == s || x == k || IsBlack(sq[x])) continue;
    if (board_geometry::IsWalkClear(board, s, x) && board_geometry::IsWalkClear(board, x, k) &&
        PinRuleAllowsBlackMove(board, s, x))
      return true;
  }
  return false;
}

bool KnightChecks(const TChessboard* board, int s, int k) {
  return SomeKnightJumpAttacking(
      s, k, [&](int t) { return !IsBlack(board->m_ucSquares[t]) && PinRuleAllowsBlackMove(board, s, t); });
}

// Step 7: castling whose rook lands on a line to the White king.
bool CastlingChecks(const TChessboard* board, int k) {
  const TFigureCode* sq = board->m_ucSquares;
  if (sq[E8] != BLACK_KING || board->m_cBlackKingChecker >= 0) return false;
  const auto emptyAndSafe = [&](int square, bool testAttack) {
    return sq[square] == EMPTY && (!testAttack || !IsSquareAttackedByWhite(board, FileOf(square), 7));
  };
  const bool shortAllowed =
      sq[H8] == BLACK_ROOK && AreCastlingMenUnmoved(board, E8, H8) && emptyAndSafe(F8, true) && emptyAndSafe(G8, true);
  const bool longAllowed = sq[A8] == BLACK_ROOK && AreCastlingMenUnmoved(board, E8, A8) && emptyAndSafe(D8, true) &&
                           emptyAndSafe(C8, true) && emptyAndSafe(B8, false);
  if (!shortAllowed && !longAllowed) return false;
  const int kf = FileOf(k), kr = RankOf(k);
  if (kr == 7 && board_geometry::IsWalkClear(board, E8, k)) return true;
  if (longAllowed && kf == FileOf(D8) && (k == D8 || board_geometry::IsWalkClear(board, k, D8))) return true;
  if (shortAllowed && kf == FileOf(F8) && (k == F8 || board_geometry::IsWalkClear(board, k, F8))) return true;
  return false;
}

// Step 1.1 of the in-check test for the man on s coming to t (a capture of
// the checker or an interposition): it checks from t, or its leaving s
// uncovers a Black slider.
bool ArrivalChecks(TChessboard* board, int s, int t, int k) {
  if (board->m_ucSquares[s] != BLACK_KING && ManChecksFrom(board, s, t, k)) return true;
  return HasBlackSliderBehind(board, s, k) && LeavesLine(s, t, k);
}

}  // namespace

bool HasBlackCheckingMove(TChessboard* board) {
  // Step 1: in check, only the replies to the check are looked at.
  if (board->m_cBlackKingChecker >= 0) return HasBlackCheckingMoveWhenInCheck(board);
  const int k = board->WhiteKingSquare();
  const TFigureCode* sq = board->m_ucSquares;

  // Step 2: pawn checks next to the White king.
  if (PawnCheckNextToKing(board, k)) return true;

  // Step 3: en passant landing diagonally in front of the king.
  const int doubleStep = WhiteDoubleStepSquare(board);
  if (doubleStep >= 0 && RankOf(k) == 1 && Abs(FileOf(doubleStep) - FileOf(k)) == 1) {
    for (const int df : {-1, 1}) {
      const int pf = FileOf(doubleStep) + df;
      if (pf < 0 || pf > 7) continue;
      const int p = SquareAt(pf, 3);
      if (IsBlackPawnCode(sq[p]) && EnPassantIsLegal(board, p, doubleStep)) return true;
    }
  }

  // Steps 4 and 5: each Black man's own checks, then its moves off a line that uncover a Black slider.
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = sq[s];
    if (!IsBlack(code)) continue;
    switch (KindOf(code)) {
      case KIND_PAWN:
        if (PawnChecks(board, s, k)) return true;
        break;
      case KIND_BISHOP:
        if (LinePieceChecks(board, s, k, true)) return true;
        break;
      case KIND_ROOK:
        if (LinePieceChecks(board, s, k, false)) return true;
        break;
      case KIND_QUEEN:
        if (CanBlackQueenGiveCheck(board, s)) return true;
        continue;  // a queen on an open line to the king would give check already
      case KIND_KNIGHT:
        if (KnightChecks(board, s, k)) return true;
        break;
      default:
        break;
    }
    if (HasBlackSliderBehind(board, s, k) &&
        CanBlackFigureMoveOffLine(board, FileOf(s), RankOf(s), Sign(FileOf(s) - FileOf(k)),
                                  Sign(RankOf(s) - RankOf(k))))
      return true;
  }

  // Step 6: en passant that uncovers a line.
  if (doubleStep >= 0) {
    for (const int df : {-1, 1}) {
      const int pf = FileOf(doubleStep) + df;
      if (pf < 0 || pf > 7) continue;
      const int p = SquareAt(pf, 3);
      if (IsBlackPawnCode(sq[p]) && DoesBlackEnPassantDiscoverCheck(board, pf, 3) &&
          EnPassantIsLegal(board, p, doubleStep))
        return true;
    }
  }

  // Step 7: castling whose rook lands on a line to the White king.
  return CastlingChecks(board, k);
}

bool HasBlackCheckingMoveWhenInCheck(TChessboard* board) {
  const int checker = board->m_cBlackKingChecker;
  const int k = board->WhiteKingSquare();
  const int bk = board->BlackKingSquare();
  TFigureCode* sq = board->m_ucSquares;

  if (checker >= 0 && checker != CHECKER_DOUBLE) {
    // Step 1.1: captures of the checking man. The king takes only where
    // White does not guard the square once the king has left its own.
    TAttackerList takers;
    const int n = ListUnpinnedBlackAttackersWithKing(board, FileOf(checker), RankOf(checker), takers);
    for (int i = 0; i < n; ++i) {
      const int s = takers[i] & ATTACKER_SQUARE_MASK;
      if (s == bk) {
        sq[bk] = EMPTY;
        const bool guarded = IsSquareAttackedByWhiteScanning(board, FileOf(checker), RankOf(checker));
        sq[bk] = BLACK_KING;
        if (guarded) continue;
      }
      if (ArrivalChecks(board, s, checker, k)) return true;
    }
    // Step 1.2: en passant of a checking pawn that has just made its double step.
    if (WhiteDoubleStepSquare(board) == checker) {
      for (const int df : {-1, 1}) {
        const int pf = FileOf(checker) + df;
        if (pf < 0 || pf > 7) continue;
        const int p = SquareAt(pf, 3);
        if (!IsBlackPawnCode(sq[p]) || !EnPassantIsLegal(board, p, checker)) continue;
        if ((RankOf(k) == 1 && Abs(FileOf(k) - FileOf(checker)) == 1) || DoesBlackEnPassantDiscoverCheck(board, pf, 3))
          return true;
      }
    }
    // Step 1.3: interpositions against a line piece.
    if (sq[checker] & (KIND_BISHOP | KIND_ROOK)) {
      const int step = 8 * Sign(RankOf(checker) - RankOf(bk)) + Sign(FileOf(checker) - FileOf(bk));
      for (int b = bk + step; b != checker; b += step) {
        std::uint8_t men[2 * 16];
        const int m = AnalyseBlackPawnAdvance(board, FileOf(b), RankOf(b), men);
        for (int i = 0; i < m; ++i)
          if (ArrivalChecks(board, SquareAt(men[2 * i], men[2 * i + 1]), b, k)) return true;
      }
    }
  }

  // Step 2: king moves that uncover a Black slider.
  if (HasBlackSliderBehind(board, bk, k))
    return CanBlackFigureMoveOffLine(board, FileOf(bk), RankOf(bk), Sign(FileOf(bk) - FileOf(k)),
                                     Sign(RankOf(bk) - RankOf(k)));
  return false;
}
