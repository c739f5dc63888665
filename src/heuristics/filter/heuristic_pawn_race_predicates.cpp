/*
 * Answers single questions about a Black pawn race: where the Black king can go, whether a pawn
 * can step, and what White attacks along files. Several tests need the board as it would be once a
 * man has left its square. They hold a scoped lift while asking, and their direct attack queries
 * under it use the scanning test. Ranks count from 0, and callers must pass files and ranks on the
 * board, since only the search around a square checks its bounds itself.
 */
#include "heuristics/filter/heuristic_pawn_race_predicates.h"

#include "board/pins_and_exposure.h"
#include "board/short_square_list.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/filter/heuristic_rules.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/square_guarding.h"

bool CanBlackKingReachSquareInTwo(TChessboard* board, int square) {
  const int bk = board->BlackKingSquare();
  const int d = KingDistance(bk, square);
  if (d <= 1) return true;
  if (d > 2) return false;
  TShortSquareList common;
  GetCommonNeighbourSquares(bk, square, &common);
  // The king must be off the board here, or it would shield squares behind it. With the king on
  // 36, a White rook on 32 and the target 38, square 37 shows as attacked only once 36 is empty.
  const TSquareLift lift(board, bk);
  for (const std::uint8_t s : common)
    if (!IsSquareAttackedByWhiteScanning(board, FileOf(s), RankOf(s))) return true;
  return false;
}

void CountIfBlackControlsPath(const TChessboard* board, int& counter, int fromFile, int fromRank, int toFile,
                              int toRank) {
  TShortSquareList common;
  GetCommonNeighbourSquares(SquareAt(fromFile, fromRank), SquareAt(toFile, toRank), &common);
  // One square that is neither White's nor covered by Black leaves the counter unchanged. Two
  // squares without a common neighbour count as controlled.
  for (const std::uint8_t s : common)
    if (!IsWhite(board->m_ucSquares[s]) && !IsSquareAttackedByBlack(board, FileOf(s), RankOf(s))) return;
  ++counter;
}

// Both results are nonzero, so callers must compare the value and not use it as a condition.
int HasBlackFigureAroundSquare(const TChessboard* board, int file, int rank) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = file + df, r = rank + dr;
      // This relies on the order of the figure codes: those up to BLACK_PAWN + 1 are passed over.
      if ((df != 0 || dr != 0) && OnBoard(f, r) && IsBlack(board->m_ucSquares[SquareAt(f, r)]) &&
          board->m_ucSquares[SquareAt(f, r)] > BLACK_PAWN + 1)
        return 1;
    }
  return -1;
}

bool CanBlackPawnStepSafely(TChessboard* board) {
  for (int p = 8; p < 64; ++p) {
    if (board->m_ucSquares[p] != BLACK_PAWN) continue;
    const int t = p - 8;
    if (board->m_ucSquares[t] == EMPTY && PinRuleAllowsBlackMove(board, p, t)) {
      bool attacked = false;
      {
        // With the pawn lifted, a White rook behind it on the file is seen to attack the square it
        // steps to. The inner block ends the lift before Black's own cover is tested.
        const TSquareLift lift(board, p);
        attacked = IsSquareAttackedByWhiteScanning(board, FileOf(t), RankOf(t));
      }
      if (!attacked || IsSquareAttackedByBlack(board, FileOf(t), RankOf(t))) return true;
    }
    for (const int df : {-1, 1}) {
      const int f = FileOf(p) + df;
      if (f < 0 || f > 7) continue;
      const int x = SquareAt(f, RankOf(p) - 1);
      // A capture needs only the pin test; whether White can retake is not asked.
      if (IsWhite(board->m_ucSquares[x]) && PinRuleAllowsBlackMove(board, p, x)) return true;
    }
  }
  return false;
}

bool HasWhitePawnOnFileBelowRank(const TChessboard* board, int file, int rank) {
  for (int r = 0; r < rank; ++r)
    if (board->m_ucSquares[SquareAt(file, r)] == WHITE_PAWN) return true;
  return false;
}

bool IsFileEmptyBelowSquare(const TChessboard* board, int square) {
  // A square on the first rank has nothing below it and gives true.
  for (int s = square - 8; s >= 0; s -= 8)
    if (board->m_ucSquares[s] != EMPTY) return false;
  return true;
}

bool IsFileBelowSquareAttackedByWhite(TChessboard* board, int square) {
  // Emptying the square lets White men above it on the file look down past it.
  const TSquareLift lift(board, square);
  for (int r = 0; r < RankOf(square); ++r)
    if (IsSquareAttackedByWhiteScanning(board, FileOf(square), r)) return true;
  return false;
}

bool DoesWhiteControlRectangleAfterLift(TChessboard* board, int firstFile, int lastFile, int lastRank, int square) {
  // The lift covers the whole delegated test, which also weighs Black's guards, unlike the plain
  // attack scan below.
  const TSquareLift lift(board, square);
  return DoesWhiteControlSquareInRectangle(board, firstFile, lastFile, lastRank);
}

bool IsFileRangeAttackedByWhiteVacating(TChessboard* board, int firstFile, int lastFile, int lastRank, int square) {
  const TSquareLift lift(board, square);
  for (int f = firstFile; f <= lastFile; ++f)
    for (int r = 0; r <= lastRank; ++r)
      if (IsSquareAttackedByWhiteScanning(board, f, r)) return true;
  return false;
}

bool HasWhitePawnFreePromotion(TChessboard* board) {
  for (int p = 48; p < 56; ++p) {
    if (board->m_ucSquares[p] != WHITE_PAWN || board->m_ucSquares[p + 8] != EMPTY) continue;
    const int f = FileOf(p);
    // Both tests must fail for Black: no guard now and none that can arrive.
    if (!IsSquareAttackedByBlack(board, f, 7) && !CanAnyBlackFigureComeToGuardSquare(board, f, 7)) return true;
  }
  return false;
}
