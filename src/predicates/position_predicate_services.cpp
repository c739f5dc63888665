#include "predicates/position_predicate_services.h"

#include <initializer_list>

#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/knight_tables.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/square_attacks.h"
#include "predicates/capture_safety.h"

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::FirstManOnRay;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

namespace {

constexpr int QUEEN_PROMOTION_GAIN = 8;  // a queen for a pawn
constexpr int MOVES_PER_MAN = 32;

// The slider mask that moves along the line from a to b.
TFigureCode LineMask(int a, int b, TFigureCode rookMask, TFigureCode bishopMask) {
  return (FileOf(a) == FileOf(b) || RankOf(a) == RankOf(b)) ? rookMask : bishopMask;
}

}  // namespace

// TODO(position predicates)
bool HasSafeBlackMoveOfFigure(TChessboard* board, int square, bool capturesOnly) {
  // No move is made on a board without plies left.
  if (board->m_usPliesLeft == 0) return false;
  TMove moves[MOVES_PER_MAN];
  const int count = GenerateBlackFigureMoves(board, square, moves);
  for (int i = 0; i < count; ++i) {
    TMove move = moves[i];
    if (capturesOnly && board->m_ucSquares[move.m_ucTo] == EMPTY &&
        !(KindOf(board->m_ucSquares[square]) == KIND_PAWN && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo)))
      continue;
    TChessboard* child = ChildSlotOf(board);
    *child = *board;
    child->m_pParent = board;
    const std::uint8_t result = MakeBlackMove(child, move, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL) return true;
    if (!IsLastMovedFigureCapturableForFree(child) && !IsBlackQueenLineOpenedByLastMove(child) &&
        !ShortMateHooks(child).IsWhiteMateInOne(child))
      return true;
  }
  return false;
}

// TODO(position predicates)
std::uint8_t PickCheapestWhiteAttacker(const TChessboard* board, const std::uint8_t* list, std::uint8_t count,
                                       int manSquare) {
  std::uint8_t best = NO_SQUARE;
  int bestValue = 99;
  const int king = board->WhiteKingSquare();
  for (int i = 0; i < count; ++i) {
    const std::uint8_t entry = list[i];
    if (entry & ATTACKER_BEHIND) continue;
    const int s = entry & ATTACKER_SQUARE_MASK;
    if (entry & ATTACKER_PINNED) {
      // Pinned: it takes only when its pinner is the man that moves away.
      if (!AreAligned(king, s)) continue;
      const int pinner =
          FirstManOnRay(board, FileOf(s), RankOf(s), Sign(FileOf(s) - FileOf(king)), Sign(RankOf(s) - RankOf(king)));
      if (pinner != manSquare) continue;
    }
    const int value = FigureValueByType[KindOf(board->m_ucSquares[s])];
    if (value < bestValue) {
      bestValue = value;
      best = static_cast<std::uint8_t>(s);
    }
  }
  return best;
}

// TODO(position predicates)
std::uint8_t BestBlackCaptureGain(TChessboard* board) {
  int best = 0;
  for (int s = 0; s < 64; ++s) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsWhite(code) || code < WHITE_BISHOP) continue;
    const int value = FigureValueByType[KindOf(code)];
    if (value > best && CanBlackCaptureOnSquare(board, FileOf(s), RankOf(s))) best = value;
  }
  return static_cast<std::uint8_t>(best);
}

// TODO(position predicates)
std::uint8_t BestBlackPromotionGain(const TChessboard* board) {
  int best = 0;
  for (int s = 8; s < 16; ++s) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    const int f = FileOf(s);
    if (board->m_ucSquares[s - 8] == EMPTY && PinRuleAllowsBlackMove(board, s, s - 8) && best < QUEEN_PROMOTION_GAIN)
      best = QUEEN_PROMOTION_GAIN;
    for (const int side : {-1, 1}) {
      if (f + side < 0 || f + side > 7) continue;
      const int t = s - 8 + side;
      const TFigureCode taken = board->m_ucSquares[t];
      if (!IsWhite(taken) || !PinRuleAllowsBlackMove(board, s, t)) continue;
      const int gain = QUEEN_PROMOTION_GAIN + FigureValueByType[KindOf(taken)];
      if (gain > best) best = gain;
    }
  }
  return static_cast<std::uint8_t>(best);
}

// TODO(position predicates): not available; no figure is claimed won.
bool CanWhiteWinFigureAfterEveryBlackReply(TChessboard* /*board*/) { return false; }

// TODO(position predicates)
bool DoesLastMoveExposeToBlackQueen(const TChessboard* board) {
  const int from = board->m_LastMove.m_ucFrom;
  const int to = board->m_LastMove.m_ucTo;
  for (int q = 0; q < 64; ++q) {
    if (board->m_ucSquares[q] != BLACK_QUEEN) continue;
    if (DoesFigureAttackSquare(board, to, q)) return true;
    if (from == q || !AreAligned(q, from) || !IsWalkClear(board, q, from)) continue;
    const int beyond = FirstManOnRay(board, FileOf(from), RankOf(from), Sign(FileOf(from) - FileOf(q)),
                                     Sign(RankOf(from) - RankOf(q)));
    const TFigureCode mask = LineMask(q, from, WHITE_ROOK_OR_QUEEN, WHITE_BISHOP_OR_QUEEN);
    if (beyond >= 0 && (board->m_ucSquares[beyond] & mask) == mask && IsWhite(board->m_ucSquares[beyond])) return true;
  }
  return false;
}

// TODO(position predicates)
bool IsBlackQueenLineOpenedByLastMove(TChessboard* board) {
  if (board->m_ucFigureCounts[FC_BLACK_QUEENS] != 1) return false;
  const int from = board->m_LastMove.m_ucFrom;
  for (int q = 0; q < 64; ++q) {
    if (board->m_ucSquares[q] != BLACK_QUEEN) continue;
    const int df = FileOf(from) - FileOf(q), dr = RankOf(from) - RankOf(q);
    if (df == 0 || Abs(df) != Abs(dr) || !IsWalkClear(board, q, from)) return false;
    return CanWhiteCaptureOnSquare(board, FileOf(q), RankOf(q));
  }
  return false;
}
