// The blocks of SH_KEYLINE, SH_KEYDIAGONAL and SH_DONTLETBLACKQUEENCHECKTWICE:
// a Black line piece may not move along the problem's key file or key
// diagonal, and the Black queen may not check the White king again.
#include "board/attacker_lists.h"
#include "board/square_attacks.h"
#include "heuristics/common/queen_check_patterns.h"
#include "heuristics/reply_checks/promotion_predicates.h"
#include "heuristics/reply_checks/reply_check_blocks.h"
#include "problem/chess_problem.h"

namespace reply_checks {

namespace {

constexpr std::uint8_t kNoKeyLine = 255;
constexpr std::uint16_t kNoKeyDiagonal = 65535;
// The moves back the repeated-check pattern test looks.
constexpr int kCornerPatternChecks = 4;

const TChessboard* Up(const TChessboard* board, int plies) {
  for (; board != nullptr && plies > 0; --plies) board = board->m_pParent;
  return board;
}

// The Black queen was checking already before the reply: in the position
// before Black's previous move, from the square the reply left.
bool WasQueenCheckingBefore(const TChessboard* earlier, int from) {
  return earlier->m_cWhiteKingChecker == CHECKER_DOUBLE || earlier->m_cWhiteKingChecker == from;
}

}  // namespace

TBlockOutcome CheckKeyLine(TReplyCheckCall& call) {
  const TChessboard* b = call.m_pBoard;
  const TChessProblem* problem = ProblemOf(b);
  if (problem == nullptr || problem->m_nKeyLine == kNoKeyLine || b->m_LastMove.IsNull()) return TBlockOutcome::Pass;
  const TMove m = b->m_LastMove;
  const int file = problem->m_nKeyLine;
  const bool alongLine = FileOf(m.m_ucFrom) == file && FileOf(m.m_ucTo) == file;
  return alongLine && (b->m_ucSquares[m.m_ucTo] & KIND_ROOK) != 0 ? TBlockOutcome::Doubtful : TBlockOutcome::Pass;
}

TBlockOutcome CheckKeyDiagonal(TReplyCheckCall& call) {
  const TChessboard* b = call.m_pBoard;
  const TChessProblem* problem = ProblemOf(b);
  if (problem == nullptr || problem->m_shKeyDiagonal == kNoKeyDiagonal || b->m_LastMove.IsNull())
    return TBlockOutcome::Pass;
  const TMove m = b->m_LastMove;
  const std::uint16_t d = problem->m_shKeyDiagonal;
  const TMove diagonal{static_cast<std::uint8_t>(d & 0xFF), static_cast<std::uint8_t>(d >> 8), 0, 0};
  const bool alongDiagonal = IsOnDiagonalOfMove(m.m_ucFrom, diagonal) && IsOnDiagonalOfMove(m.m_ucTo, diagonal);
  return alongDiagonal && (b->m_ucSquares[m.m_ucTo] & KIND_BISHOP) != 0 ? TBlockOutcome::Doubtful : TBlockOutcome::Pass;
}

TBlockOutcome CheckBlackQueenCheckingTwice(TReplyCheckCall& call) {
  const TChessboard* b = call.m_pBoard;
  if (b->m_cWhiteKingChecker == CHECKER_NONE || b->m_LastMove.IsNull()) return TBlockOutcome::Pass;
  const int from = b->m_LastMove.m_ucFrom, to = b->m_LastMove.m_ucTo;
  if (b->m_ucSquares[to] != BLACK_QUEEN) return TBlockOutcome::Pass;
  const TChessboard* afterPreviousReply = Up(b, 2);
  if (Up(b, 3) == nullptr || !WasQueenCheckingBefore(afterPreviousReply, from)) return TBlockOutcome::Pass;
  // One step along the edge is tolerated.
  if (IsEdgeSquare(to) && KingDistance(from, to) <= 1) return TBlockOutcome::Pass;
  if (WhiteQueens(b) >= 2 || KingsDistance(b) <= 2) {
    const TChessboard* twoRepliesBack = Up(b, 4);
    if (twoRepliesBack == nullptr || twoRepliesBack->m_pParent == nullptr ||
        twoRepliesBack->m_cWhiteKingChecker == CHECKER_NONE)
      return TBlockOutcome::Pass;
  }
  if (IsQueenAndPawnCornerMatePattern(b) && !IsBlackQueenCheckingRepeatedly(b, kCornerPatternChecks))
    return TBlockOutcome::Pass;
  if (CanWhiteWinMovedPiece(b)) return TBlockOutcome::Pass;
  if (WhiteQueens(b) <= 1) return TBlockOutcome::Doubtful;
  std::uint8_t taker;
  return FindUnpinnedWhiteAttacker(b, FileOf(to), RankOf(to), &taker) ? TBlockOutcome::Pass : TBlockOutcome::Doubtful;
}

}  // namespace reply_checks
