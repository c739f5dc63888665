/*
 * Judges by trial on the given board whether a White man wins a Black figure by capture, and
 * whether a run of checks leaves Black without defence. The capture test sends each kind of man
 * along its own steps; sliders and knights share one ray walk, which asks the pin rule first and
 * then weighs the first man met. Men lifted during a test are put back before it returns. The
 * check test recurses through child slots, one White check and one forced Black reply per level.
 */
#include "predicates/move_evaluator_tests.h"

#include <initializer_list>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/check_sequences.h"
#include "predicates/line_repetition.h"
#include "predicates/side_move_lists.h"
#include "predicates/single_defences.h"
#include "predicates/white_checking_moves.h"

using board_geometry::Abs;

namespace {

constexpr TFigureCode FIRST_VICTIM_CODE = BLACK_BISHOP;  // 0x84 and up, 0xA2 included

// A single comparison stands in for a test of colour and kind, so it holds only while EMPTY and
// the White codes are numbered below BLACK_BISHOP.
bool IsVictim(TFigureCode code) { return code >= FIRST_VICTIM_CODE; }

bool IsOnEdge(int f, int r) { return f == 0 || f == 7 || r == 0 || r == 7; }

// The capture of the victim on s by the man on x, judged.
bool CaptureCounts(TChessboard* board, int x, int s) {
  const TFigureCode mover = board->m_ucSquares[x];
  if ((board->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) != 0 && mover != WHITE_ROOK) return false;
  // A cheaper mover gains even if it is retaken, so guards are not looked at. The comparison is
  // strict: a rook taking a rook goes on to the retake test.
  if (FigureValueByType[KindOf(mover)] < FigureValueByType[KindOf(board->m_ucSquares[s])]) return true;
  // With the mover lifted, a Black slider lined up behind it also counts as a retaker.
  board->m_ucSquares[x] = EMPTY;
  std::uint8_t attacker;
  const bool retaken = FindUnpinnedBlackAttacker(board, FileOf(s), RankOf(s), &attacker);
  board->m_ucSquares[x] = mover;
  // The king is tested by distance: on a square next to it the capture does not count, even if a
  // second White man supports the taker.
  return !retaken && KingDistance(board->BlackKingSquare(), s) > 1;
}

bool CaptureAlongRay(TChessboard* board, int x, int df, int dr, bool slides) {
  // One pin test covers the whole ray, because every square on it lies in the same direction.
  if (!DirectionPinAllows(board, x, df, dr)) return false;
  int f = FileOf(x) + df, r = RankOf(x) + dr;
  for (; OnBoard(f, r); f += df, r += dr) {
    const int s = SquareAt(f, r);
    const TFigureCode code = board->m_ucSquares[s];
    if (code != EMPTY) return IsVictim(code) && CaptureCounts(board, x, s);
    if (!slides) return false;
  }
  return false;
}

}  // namespace

bool DirectionPinAllows(const TChessboard* board, int square, int fileStep, int rankStep) {
  const bool white = IsWhite(board->m_ucSquares[square]);
  const int king = white ? board->WhiteKingSquare() : board->BlackKingSquare();
  const int df = FileOf(square) - FileOf(king), dr = RankOf(square) - RankOf(king);
  // A man on no common rank, file or diagonal with its king cannot be pinned.
  if (df != 0 && dr != 0 && Abs(df) != Abs(dr)) return true;
  const int f = FileOf(square), r = RankOf(square);
  if (IsOnEdge(f, r)) {
    const bool kingOnEdge = white ? IsOnEdge(FileOf(king), RankOf(king)) : board->EdgeDistanceOfBlackKing() == 0;
    const bool sharesEdge = ((f == 0 || f == 7) && FileOf(king) == f) || ((r == 0 || r == 7) && RankOf(king) == r);
    // Beyond an edge square the line from the king leaves the board, so no pinner fits there. With
    // the king on (0, 3) and the man on (4, 7) the next square would be (5, 8).
    if (!kingOnEdge || !sharesEdge) return true;
  }
  // Equal cross products mean the step runs along the king's line, which keeps a pinned man
  // between king and pinner. With the king on (4, 0) and the man on (4, 3), step (0, 1) gives 0 =
  // 0 and passes; step (1, 0) gives 3 against 0 and needs the pin test.
  if (fileStep * dr == rankStep * df) return true;
  return white ? !IsPinnedToWhiteKing(board, f, r) : !IsPinnedToBlackKing(board, f, r);
}

bool CanPieceCaptureBlackPiece(TChessboard* board, int square) {
  const TFigureCode code = board->m_ucSquares[square];
  const int f = FileOf(square), r = RankOf(square);
  switch (code) {
    case WHITE_KING: {
      const int king = board->WhiteKingSquare();
      const int kf = FileOf(king), kr = RankOf(king);
      // The king is lifted so that it does not shield the squares behind it from a slider; the
      // loops end through their conditions, not a return, so that it is always put back.
      board->m_ucSquares[king] = EMPTY;
      bool wins = false;
      for (int df = -1; df <= 1 && !wins; ++df)
        for (int dr = -1; dr <= 1 && !wins; ++dr) {
          if ((df == 0 && dr == 0) || !OnBoard(kf + df, kr + dr)) continue;
          const int s = SquareAt(kf + df, kr + dr);
          wins = IsVictim(board->m_ucSquares[s]) && !IsSquareAttackedByBlack(board, kf + df, kr + dr);
        }
      board->m_ucSquares[king] = WHITE_KING;
      return wins;
    }
    case WHITE_PAWN:
      for (const int df : {-1, 1}) {
        if (!OnBoard(f + df, r + 1)) continue;
        if (IsVictim(board->m_ucSquares[SquareAt(f + df, r + 1)]) && DirectionPinAllows(board, square, df, 1))
          return true;
      }
      return false;
    case WHITE_BISHOP:
      for (const int df : {-1, 1})
        for (const int dr : {-1, 1})
          if (CaptureAlongRay(board, square, df, dr, true)) return true;
      return false;
    case WHITE_ROOK:
      for (const TStep& s : {TStep{-1, 0}, TStep{1, 0}, TStep{0, -1}, TStep{0, 1}})
        if (CaptureAlongRay(board, square, s.df, s.dr, true)) return true;
      return false;
    case WHITE_QUEEN:
      for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
          if ((df != 0 || dr != 0) && CaptureAlongRay(board, square, df, dr, true)) return true;
      return false;
    case WHITE_KNIGHT:
      for (const TStep& s : KNIGHT_STEPS)
        if (OnBoard(f + s.df, r + s.dr) && CaptureAlongRay(board, square, s.df, s.dr, false)) return true;
      return false;
    default:
      return false;
  }
}

bool FollowUncapturableChecks(TChessboard* board, int excludedSquare) {
  if (board->m_usPliesLeft <= 1) return false;
  TMove checks[MAX_MOVES];
  const int n = GenerateWhiteCheckingMoves(board, checks);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    TMove w = checks[i];
    if (MakeWhiteMove(child, w) != MAKE_MOVE_MADE) continue;
    const std::int8_t checker = child->m_cBlackKingChecker;
    // A checker value outside 0 to 63 names no single square, so there is no one man to take and
    // this test is skipped.
    if (checker >= 0 && checker < 64 && CanBlackTakeCheckingMan(child, checker)) continue;
    TMove reply{};
    const std::uint8_t defences =
        FindSingleBlackDefenceWithBoxedKing(child, &reply, static_cast<std::int8_t>(excludedSquare));
    if (defences == DEFENCE_NONE) return true;
    if (defences != DEFENCE_SINGLE) continue;
    TChessboard* after = CopyIntoChildSlot(child);
    // The reply goes into the child's own slot, so the position after the check survives until the
    // next check of this loop overwrites it.
    if (after == nullptr || MakeBlackMove(after, reply, false) != MAKE_MOVE_MADE) continue;
    if (RepeatsEarlierPosition(after)) continue;
    if (FollowUncapturableChecks(after, excludedSquare)) return true;
  }
  return false;
}
