#include "predicates/promotion_stopping_moves.h"

#include <algorithm>

#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/check_geometry.h"
#include "predicates/promotion_defences.h"
#include "predicates/side_move_lists.h"

namespace {

using board_geometry::IsAlignedWalkClear;
using board_geometry::LineKind;
using board_geometry::Sign;

// Three squares on one file, rank or diagonal.
bool AreCollinear(int a, int b, int c) {
  const int df1 = FileOf(b) - FileOf(a), dr1 = RankOf(b) - RankOf(a);
  const int df2 = FileOf(c) - FileOf(a), dr2 = RankOf(c) - RankOf(a);
  return df1 * dr2 == dr1 * df2;
}

// A man of the code standing on d strikes q (the board as it stands).
bool StrikesFrom(const TChessboard* board, TFigureCode code, int d, int q) {
  if (d == q) return false;
  switch (KindOf(code)) {
    case KIND_KING:
      return KingDistance(d, q) <= 1 && !IsSquareAttackedByBlack(board, FileOf(q), RankOf(q));
    case KIND_PAWN:
      if (d > 55) return false;
      return (q == d + 7 && FileOf(d) != 0) || (q == d + 9 && FileOf(d) < 7);
    case KIND_KNIGHT:
      return board_geometry::IsKnightJump(d, q);
    default: {
      const std::uint8_t line = LineKind(d, q);
      return line != 0 && (code & line) != 0 && IsAlignedWalkClear(board, d, q);
    }
  }
}

// Black can answer the moved man on d: a Black man other than the king
// attacks d with the mover lifted, or the Black king stands next to d and
// White does not guard it then.
bool IsMoverExposedOn(TChessboard* board, int from, int d) {
  const TSquareLift lift(board, from);
  const int f = FileOf(d), r = RankOf(d);
  if (IsSquareAttackedByBlackWithoutKing(board, f, r)) return true;
  return KingDistance(board->BlackKingSquare(), d) == 1 && !IsSquareAttackedByWhiteScanning(board, f, r);
}

// 1 a move the pins allow (a king step onto a square Black does not
// attack), 0 one they forbid, 255 castling and en passant, which need a
// full make.
constexpr std::uint8_t PINS_NEED_MAKE = 255;
std::uint8_t CheckWhiteMoveAgainstPins(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const TFigureCode mover = board->m_ucSquares[from];
  if (mover == WHITE_KING) {
    if (KingDistance(from, to) == 2 && FileOf(from) != FileOf(to) && RankOf(from) == RankOf(to)) return PINS_NEED_MAKE;
    return IsSquareAttackedByBlackOrKingVacating(board, FileOf(to), RankOf(to), from) ? 0 : 1;
  }
  if (mover == WHITE_PAWN && FileOf(from) != FileOf(to) && board->m_ucSquares[to] == EMPTY) return PINS_NEED_MAKE;
  return PinRuleAllowsWhiteMove(board, from, to) ? 1 : 0;
}

// The moved man can be lost without the move giving check back: its
// destination is hit by a Black man other than the king, or the Black king
// stands next to it, and White does not guard it; a move uncovering a
// check is never exposed.
bool IsMovedManExposedWithoutCheck(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  {
    const TSquareLift lift(board, from);
    const int f = FileOf(to), r = RankOf(to);
    const bool hit = IsSquareAttackedByBlackWithoutKing(board, f, r) || KingDistance(board->BlackKingSquare(), to) == 1;
    if (!hit || IsSquareAttackedByWhiteScanning(board, f, r)) return false;
  }
  return !DoesWhiteMoveUncoverCheck(board, move);
}

class TStopList {
 public:
  TStopList(TChessboard* board, int t, int e, TMove* out)
      : m_b(board), m_T(t), m_E(e), m_Out(out), m_bMark(PassesMaterialGate(board)) {}

  // One White move, pins judged by `pins` (1, 0 or 255).
  void Consider(TMove move, std::uint8_t pins) {
    move.m_ucExtra = 0;
    if (pins == 0) return;
    if (pins == PINS_NEED_MAKE) {
      ConsiderByMaking(move);
      return;
    }
    const int to = move.m_ucTo;
    if (to == m_T || (m_E == m_T - 8 && to == m_E)) {
      Store(move, PROMOTION_STOP_FIRM, [&] { return IsMovedManExposedWithoutCheck(m_b, move); });
      return;
    }
    bool attacks;
    {
      const TSquareLift pawn(m_b, m_T);
      attacks = DoesWhiteMoveAttackSquare(m_b, move, m_E);
      if (attacks) {
        Store(move, PROMOTION_STOP_FIRM, [&] {
          return IsMovedManExposedWithoutCheck(m_b, move) ||
                 IsSquareAttackedByBlackWithoutKing(m_b, FileOf(m_E), RankOf(m_E)) ||
                 (KingDistance(m_b->BlackKingSquare(), m_E) == 1 && !WhiteGuardsWithout(move.m_ucFrom, m_E));
        });
      }
    }
    if (attacks) return;
    if (DoesWhiteMovePinBlackMan(m_b, move, m_T, m_E) && !TestWhiteDefenceMove(m_b, move, m_T, m_E)) {
      Store(move, PROMOTION_STOP_FIRM, [&] {
        if (IsMovedManExposedWithoutCheck(m_b, move)) return true;
        const TSquareLift pawn(m_b, m_T);
        const int f = FileOf(to), r = RankOf(to);
        return IsSquareAttackedByBlackWithoutKing(m_b, f, r) ||
               (KingDistance(m_b->BlackKingSquare(), to) == 1 && !IsSquareAttackedByWhiteScanning(m_b, f, r));
      });
      return;
    }
    if (ClassifyWhiteMoveNearBlackKing(m_b, move))
      Store(move, PROMOTION_STOP_CHECK, [&] { return IsMoverExposedOn(m_b, move.m_ucFrom, to); });
  }

  int Finish() {
    std::stable_sort(m_Out, m_Out + m_iCount, [](const TMove& a, const TMove& b) { return a.m_ucExtra < b.m_ucExtra; });
    return m_iCount;
  }

 private:
  template <class TWeak>
  void Store(TMove move, std::uint8_t mark, TWeak weak) {
    if (m_iCount >= MAX_MOVES) return;
    move.m_ucExtra = m_bMark && weak() ? PROMOTION_STOP_WEAK : mark;
    m_Out[m_iCount++] = move;
  }

  bool WhiteGuardsWithout(int from, int square) {
    const TSquareLift lift(m_b, from);
    return IsSquareAttackedByWhiteScanning(m_b, FileOf(square), RankOf(square));
  }

  // Castling and en passant: made on the child slot.
  void ConsiderByMaking(TMove move) {
    TChessboard* child = CopyIntoChildSlot(m_b);
    if (child == nullptr) return;
    TMove made = move;
    if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) return;
    // The square the moved man stands on: the castled rook's or the pawn's.
    const bool castling = m_b->m_ucSquares[move.m_ucFrom] == WHITE_KING;
    const int man = castling ? (move.m_ucTo > move.m_ucFrom ? move.m_ucFrom + 1 : move.m_ucFrom - 1) : move.m_ucTo;
    bool bears;
    {
      const TSquareLift pawn(child, m_T);
      bears = IsSquareAttackedByWhiteScanning(child, FileOf(m_E), RankOf(m_E));
    }
    if (bears) {
      Store(move, PROMOTION_STOP_FIRM, [&] {
        if (CanBlackCaptureOnSquare(child, FileOf(man), RankOf(man))) return true;
        const TSquareLift lifted(child, man);
        return IsSquareAttackedByBlackWithoutKing(child, FileOf(m_E), RankOf(m_E)) ||
               (KingDistance(child->BlackKingSquare(), m_E) == 1 &&
                !IsSquareAttackedByWhiteScanning(child, FileOf(m_E), RankOf(m_E)));
      });
    } else if (child->m_cBlackKingChecker != CHECKER_NONE) {
      Store(move, PROMOTION_STOP_CHECK, [] { return false; });
    }
  }

  TChessboard* m_b;
  int m_T, m_E;
  TMove* m_Out;
  bool m_bMark;
  int m_iCount = 0;
};

}  // namespace

bool DoesWhiteMoveAttackSquare(TChessboard* board, TMove move, int square) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const TFigureCode mover = board->m_ucSquares[from];
  if (from == square) return KindOf(mover) != KIND_PAWN;
  // A slider behind the from-square, uncovered by a move off the line.
  if (mover != WHITE_QUEEN && LineKind(from, square) != 0 && IsAlignedWalkClear(board, from, square) &&
      !AreCollinear(from, square, to)) {
    const int df = Sign(FileOf(from) - FileOf(square)), dr = Sign(RankOf(from) - RankOf(square));
    const TFigureCode slider = LineKind(from, square) == KIND_ROOK ? WHITE_ROOK_OR_QUEEN : WHITE_BISHOP_OR_QUEEN;
    if (board_geometry::RayEndsOnSlider(board, FileOf(from), RankOf(from), df, dr, slider)) return true;
  }
  const TSquareLift lift(board, from);
  TFigureCode code = mover;
  if (KindOf(mover) == KIND_PAWN && to > 55) code = static_cast<TFigureCode>(WHITE | move.PromotionKind());
  return StrikesFrom(board, code, to, square);
}

std::uint8_t ListWhiteMovesAgainstPromotion(TChessboard* board, int tFile, int tRank, int eFile, int eRank,
                                            TMove* out) {
  TStopList list(board, SquareAt(tFile, tRank), SquareAt(eFile, eRank), out);
  if (board->m_cWhiteKingChecker != CHECKER_NONE) {
    // In check: the same marks over the evasions.
    TMove moves[MAX_MOVES];
    const int n = GenerateWhiteEvasions(board, moves);
    for (int i = 0; i < n; ++i) list.Consider(moves[i], CheckWhiteMoveAgainstPins(board, moves[i]));
    return static_cast<std::uint8_t>(list.Finish());
  }
  for (const int s : board_geometry::kAllSquares) {
    if (!IsWhite(board->m_ucSquares[s])) continue;
    TMove moves[FIGURE_MOVES_CAPACITY];
    const int n = GenerateWhiteFigureMoves(board, s, moves);
    for (int i = 0; i < n; ++i) list.Consider(moves[i], CheckWhiteMoveAgainstPins(board, moves[i]));
  }
  return static_cast<std::uint8_t>(list.Finish());
}
