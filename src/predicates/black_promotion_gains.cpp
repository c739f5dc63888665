/*
 * Examines Black pawns on squares 8 to 15, whose promotion square is the pawn's square minus 8.
 * The gain search passes each capture or push through one safety test, which judges the target
 * with the pawn lifted, and keeps the highest value. The two White-side questions scan the same
 * squares: one looks for an officer standing in front of a defended pawn, the other replays a
 * White move on a copy and asks whether the promotion square is still attacked.
 */
#include "predicates/black_promotion_gains.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"

namespace {

constexpr std::uint8_t PROMOTION_GAIN = 8;
constexpr int SECOND_RANK_FIRST = 8, SECOND_RANK_LAST = 15;

// A man that shares no line with its king, or stands on an edge line its
// king is not on, cannot be pinned.
bool IsPinnedToBlack(const TChessboard* board, int square) {
  const int king = board->BlackKingSquare();
  if (square == king || !board_geometry::AreAligned(square, king)) return false;
  const int f = FileOf(square), r = RankOf(square);
  // A ray from a king elsewhere ends at the edge, so no slider can stand behind a man there.
  if ((f == 0 || f == 7) && FileOf(king) != f) return false;
  if ((r == 0 || r == 7) && RankOf(king) != r) return false;
  return IsPinnedToBlackKing(board, f, r);
}

bool IsSafeBlackPromotion(TChessboard* board, int pawn, int target) {
  std::uint8_t result[2];
  TestSafeBlackPromotion(board, result, FileOf(pawn), RankOf(pawn), FileOf(target), RankOf(target));
  return result[0] != 0;
}

}  // namespace

void TestSafeBlackPromotion(TChessboard* board, std::uint8_t* out, int pawnFile, int pawnRank, int targetFile,
                            int targetRank) {
  const int pawn = SquareAt(pawnFile, pawnRank), target = SquareAt(targetFile, targetRank);
  out[0] = 0;
  out[1] = 0;
  if (board->m_cBlackKingChecker != CHECKER_NONE && board->m_cBlackKingChecker != target) return;
  if (!PinRuleAllowsBlackMove(board, pawn, target)) return;
  // With the pawn gone, lines through its square are open: a White rook on e5 behind a pawn on e2
  // now reaches e1. The lift lasts until the function returns, on the early exits too.
  const TCountedFigureLift lift(board, pawn);
  std::uint8_t attacker;
  if (FindUnpinnedWhiteAttacker(board, targetFile, targetRank, &attacker)) return;
  // The king is asked about separately because it may take only on a square Black does not guard.
  // A Black rook behind the lifted pawn counts as such a guard.
  if (KingDistance(board->WhiteKingSquare(), target) == 1 && !IsSquareAttackedByBlack(board, targetFile, targetRank))
    return;
  out[0] = 1;
  out[1] = PROMOTION_GAIN;
}

std::uint8_t BestSafeBlackPromotionGain(TChessboard* board) {
  int best = 0;
  for (int pawn = SECOND_RANK_FIRST; pawn <= SECOND_RANK_LAST; ++pawn) {
    if (board->m_ucSquares[pawn] != BLACK_PAWN) continue;
    const int f = FileOf(pawn);
    int gain = 0;
    for (const int side : {-1, 1}) {
      if (f + side < 0 || f + side > 7) continue;
      // A pawn on 12 captures on 3 or 5; the file test above keeps edge pawns from wrapping round.
      const int target = pawn - 8 + side;
      const TFigureCode taken = board->m_ucSquares[target];
      if (!IsWhite(taken) || taken == WHITE_KING || !IsSafeBlackPromotion(board, pawn, target)) continue;
      const int value = PROMOTION_GAIN + FigureValueByType[KindOf(taken)];
      if (value > gain) gain = value;
    }
    // A safe capture already scores at least as much as the push, so the push is tried only while
    // gain is still 0.
    if (gain < PROMOTION_GAIN && board->m_ucSquares[pawn - 8] == EMPTY && IsSafeBlackPromotion(board, pawn, pawn - 8))
      gain = PROMOTION_GAIN;
    if (gain > best) best = gain;
  }
  return static_cast<std::uint8_t>(best);
}

bool IsWhitePieceBlockadingDefendedBlackPawn(const TChessboard* board) {
  if (board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) return false;
  for (int pawn = SECOND_RANK_FIRST; pawn <= SECOND_RANK_LAST; ++pawn) {
    if (board->m_ucSquares[pawn] != BLACK_PAWN) continue;
    const int f = FileOf(pawn);
    bool defended = false;
    for (const int side : {-1, 1}) {
      const int d = pawn + 8 + side;
      // The file test must come before the board read: for pawn 8 and side -1, d is 15, at the far
      // end of the pawn's own rank.
      if (f + side < 0 || f + side > 7 || board->m_ucSquares[d] != BLACK_PAWN) continue;
      if (!IsPinnedToBlack(board, d)) defended = true;
    }
    const TFigureCode front = board->m_ucSquares[pawn - 8];
    // One comparison picks out the officers, so it depends on the numeric order of the White
    // figure codes.
    if (defended && IsWhite(front) && front >= WHITE_BISHOP) return true;
  }
  return false;
}

bool KeepsGuardOnBlackPromotionSquares(const TChessboard* board, int fromSquare, int toSquare) {
  if (board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) return true;
  for (int pawn = SECOND_RANK_FIRST; pawn <= SECOND_RANK_LAST; ++pawn) {
    const int square = pawn - 8;
    // A move that captures the pawn itself cannot give up its promotion square.
    if (board->m_ucSquares[pawn] != BLACK_PAWN || pawn == toSquare || board->m_ucSquares[square] != EMPTY) continue;
    TAttackerList guards;
    const int n = ListUnpinnedWhiteAttackersWithKing(board, FileOf(square), RankOf(square), guards);
    // With two guards one remains after the move, and with none there is nothing to lose, so only
    // a sole guard that is the moving man matters.
    if (n != 1 || (guards[0] & ATTACKER_SQUARE_MASK) != fromSquare) continue;
    TChessboard after = *board;
    const TFigureCode mover = after.m_ucSquares[fromSquare];
    if (after.m_ucSquares[toSquare] != EMPTY) LiftFigureFromSquare(&after, toSquare);
    LiftFigureFromSquare(&after, fromSquare);
    PutFigure(&after, toSquare, mover);
    const int king = after.BlackKingSquare();
    // The guard is lost only if the mover does not attack the square from its new place and no
    // line has opened onto it. A check to the Black king also counts as keeping it, since Black
    // must answer that first.
    if (!IsSquareAttackedByWhiteScanning(&after, FileOf(square), RankOf(square)) &&
        !IsSquareAttackedByWhiteScanning(&after, FileOf(king), RankOf(king)))
      return false;
  }
  return true;
}
