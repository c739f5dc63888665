/*
 * Answers small questions about a position by scanning its squares: whether White's only heavy
 * piece stands protected beside the Black king, how many squares near a target a line piece
 * reaches, and what White can win at once. The last test asks for a safe promotion first and only
 * then weighs captures, using CanWhiteTake to rule out illegal ones. The tests keep no state
 * between calls.
 */
#include "heuristics/scorer/reduced/reduced_board_tests.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/square_attacks.h"
#include "heuristics/scorer/reduced/safe_white_promotion.h"

namespace {

constexpr std::int16_t kValueByKind[17] = {0, 0, 1, 0, 3, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0, 3};

bool CanWhiteTake(TChessboard* board, int s) {
  const int checker = board->m_cWhiteKingChecker;
  // While White is in check, only the checking man may be taken.
  if (checker >= 0 && checker != s) return false;
  std::uint8_t taker;
  if (FindUnpinnedWhiteAttacker(board, FileOf(s), RankOf(s), &taker)) return true;
  const int wk = board->WhiteKingSquare();
  if (KingDistance(s, wk) != 1) return false;
  // The king's own square is treated as empty, so a line attack running through it still guards s.
  return !IsSquareAttackedByBlackOrKingVacating(board, FileOf(s), RankOf(s), wk);
}

}  // namespace

bool IsLoneWhiteHeavyPieceNextToBlackKing(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] != 1) return false;
  const int king = board->BlackKingSquare();
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (code != WHITE_QUEEN && code != WHITE_ROOK) continue;
    if (KingDistance(s, king) != 1) return false;
    return IsSquareAttackedByWhite(board, FileOf(s), RankOf(s));
  }
  return false;
}

std::uint8_t ListInterpositionSquares(const TChessboard* board, int target, int manSquare) {
  const TFigureCode code = board->m_ucSquares[manSquare];
  std::uint8_t count = 0;
  for (int fs = -1; fs <= 1; ++fs)
    for (int rs = -1; rs <= 1; ++rs) {
      if (fs == 0 && rs == 0) continue;
      const bool diagonal = fs != 0 && rs != 0;
      if (!(code & (diagonal ? KIND_BISHOP : KIND_ROOK))) continue;
      // Only a walk whose line passes within one step of the target.
      bool passesNear = false;
      // This first walk ignores blockers and only picks directions. A rook on file 0, rank 0 with
      // the target on file 3, rank 1 qualifies along the rank and counts 3 squares if nothing
      // stands in the way.
      for (int f = FileOf(manSquare) + fs, r = RankOf(manSquare) + rs; OnBoard(f, r) && !passesNear; f += fs, r += rs)
        passesNear = KingDistance(SquareAt(f, r), target) <= 1;
      if (!passesNear) continue;
      for (int f = FileOf(manSquare) + fs, r = RankOf(manSquare) + rs; OnBoard(f, r); f += fs, r += rs) {
        const int s = SquareAt(f, r);
        if (KingDistance(s, target) <= 1) ++count;
        if (board->m_ucSquares[s] != EMPTY) break;
      }
    }
  return count;
}

std::int16_t EvaluateWhitePromotionThreats(TChessboard* board) {
  if (FindSafeWhitePromotion(board, 48) != 0) return 9;
  std::int16_t best = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (code < BLACK_PAWN || code == BLACK_KING) continue;
    const std::int16_t value = kValueByKind[KindOf(code)];
    // The value is compared first, so men that cannot raise the result skip the capture test.
    if (value > best && CanWhiteTake(board, s)) best = value;
  }
  return best;
}
