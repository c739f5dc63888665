#include "heuristics/filter/queen_rook_reply_scoring.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/filter/queen_rook_mate_search.h"
#include "predicates/capture_safety.h"
#include "predicates/check_answer_predicates.h"
#include "predicates/line_repetition.h"
#include "predicates/safe_white_captures.h"
#include "predicates/scorer_predicate_services.h"
#include "predicates/side_move_lists.h"

namespace {

constexpr std::uint8_t SCORE_REFUSED = 127;
constexpr std::uint8_t SCORE_UNMET_CHECK = 128;  // -128
constexpr std::uint8_t REFUTED = 255;
constexpr int EDGE_STEP_WEIGHT = 8;
constexpr int FAR_KINGS = 3;

bool IsOfficer(TFigureCode code) {
  const std::uint8_t kind = KindOf(code);
  return kind == KIND_BISHOP || kind == KIND_ROOK || kind == KIND_QUEEN || kind == KIND_KNIGHT;
}

// An unpinned White pawn takes on the square: ranks 3 to 8, and in check
// only the checking man.
bool CanWhitePawnTakeOnSquare(const TChessboard* board, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  if (rank < 2) return false;
  if (board->m_cWhiteKingChecker >= 0 && board->m_cWhiteKingChecker != square) return false;
  for (const int df : {-1, 1}) {
    const int f = file + df;
    if (f < 0 || f > 7) continue;
    const int pawn = SquareAt(f, rank - 1);
    if (board->m_ucSquares[pawn] == WHITE_PAWN && PinRuleAllowsWhiteMove(board, pawn, square)) return true;
  }
  return false;
}

bool CanWhiteCoverSquare(TChessboard* board, int square) {
  TAttackerList reach;
  return CanWhiteReachSquare(board, FileOf(square), RankOf(square), reach);
}

std::int8_t ScoreMadeReply(const TChessboard* before, TChessboard* after, TMove reply) {
  const bool checks = after->m_cWhiteKingChecker != CHECKER_NONE;
  if (checks && !CanWhiteMeetCheck(after)) return static_cast<std::int8_t>(SCORE_UNMET_CHECK);
  int score = -FigureValueByType[KindOf(before->m_ucSquares[reply.m_ucTo])];
  if (checks) --score;
  if (reply.PromotionKind() != 0) score -= reply.PromotionKind() == KIND_QUEEN ? 2 : 1;
  const TFigureCode mover = before->m_ucSquares[reply.m_ucFrom];
  if (mover == BLACK_KING && !reply.IsNull())
    score += EDGE_STEP_WEIGHT * (before->EdgeDistanceOfBlackKing() - after->EdgeDistanceOfBlackKing());
  else if (IsOfficer(mover) &&
           (CanWhitePawnTakeOnSquare(after, reply.m_ucTo) || CanWhiteCoverSquare(after, reply.m_ucTo)))
    ++score;
  return static_cast<std::int8_t>(std::clamp(score, -128, 126));
}

bool HasWhiteMateInOne(TChessboard* board) {
  return board->m_usPliesLeft > 0 && ShortMateHooks(board).IsWhiteMateInOne(board);
}

// White takes the Black rook that gives check from the square: the king
// beside it when Black does not guard it, or (only when the rook itself
// checks) an unpinned White man.
bool CanWhiteTakeCheckingRook(TChessboard* board, int rook) {
  const int king = board->WhiteKingSquare();
  if (KingDistance(king, rook) == 1 && !IsSquareAttackedByBlackOrKingVacating(board, FileOf(rook), RankOf(rook), king))
    return true;
  if (board->m_cWhiteKingChecker != rook) return false;
  std::uint8_t taker;
  return FindUnpinnedWhiteAttacker(board, FileOf(rook), RankOf(rook), &taker);
}

int FindBlackMan(const TChessboard* board, TFigureCode code) {
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == code) return s;
  return -1;
}

}  // namespace

std::uint8_t ScoreBlackRepliesWith(TChessboard* board, std::uint8_t count, TMove* list, TBlackReplyDoubtTest doubtful) {
  std::uint8_t legal = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    const std::uint8_t made = child == nullptr ? MAKE_MOVE_REFUSED : MakeBlackMove(child, list[i], false);
    if (made == MAKE_MOVE_REFUSED) {
      list[i].m_ucExtra = SCORE_REFUSED;
      continue;
    }
    if (made == MAKE_MOVE_DOUBTFUL || doubtful(child)) return REFUTED;
    ++legal;
    list[i].m_ucExtra = static_cast<std::uint8_t>(ScoreMadeReply(board, child, list[i]));
  }
  std::sort(list, list + count, [](const TMove& a, const TMove& b) {
    return static_cast<std::int8_t>(a.m_ucExtra) < static_cast<std::int8_t>(b.m_ucExtra);
  });
  return legal;
}

std::uint8_t ScoreBlackRepliesQueenRook(TChessboard* board, std::uint8_t count, TMove* list) {
  return ScoreBlackRepliesWith(board, count, list, IsBlackReplyDoubtfulQueenRook);
}

bool IsBlackMoveDoubtfulSimple(TChessboard* board) {
  const TMove reply = board->m_LastMove;
  const TFigureCode mover = reply.IsNull() ? EMPTY : board->m_ucSquares[reply.m_ucTo];
  // Rule 1: the strict edge rule and a king step.
  if ((board->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) && IsKingMoveStrict(StateOf(board)) &&
      mover == BLACK_KING && !HasWhiteMateInOne(board))
    return true;
  // Rule 2: a new queen White cannot meet.
  if (reply.PromotionKind() == KIND_QUEEN && !CanWhiteCoverSquare(board, reply.m_ucTo) && !HasWhiteMateInOne(board))
    return true;
  // Rule 3: a double check, or a rook's check White cannot answer by taking it.
  if (board->m_cWhiteKingChecker == CHECKER_DOUBLE) return true;
  if (mover == BLACK_ROOK && board->m_cWhiteKingChecker != CHECKER_NONE &&
      !CanWhiteTakeCheckingRook(board, reply.m_ucTo))
    return true;
  // Rule 4: no White queen.
  if (board->m_ucFigureCounts[FC_WHITE_QUEENS] == 0) return true;
  // Rule 5: far kings and Black's heavy men loose.
  if (KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) > FAR_KINGS) {
    const int heavy = board->m_ucFigureCounts[FC_BLACK_ROOKS] + board->m_ucFigureCounts[FC_BLACK_QUEENS];
    if (heavy >= 2) return true;
    if (heavy == 1) {
      int man = FindBlackMan(board, BLACK_ROOK);
      if (man < 0) man = FindBlackMan(board, BLACK_QUEEN);
      if (man >= 0 && !CanWhiteCaptureOnSquare(board, FileOf(man), RankOf(man))) return true;
    }
  }
  // Rule 6: an earlier position of the line, four plies up or more, reached
  // by quiet moves, with the same side to move and inside the stipulation.
  return RepeatsEarlierPosition(board);
}

std::uint8_t ScoreBlackRepliesSimple(TChessboard* board, std::uint8_t count, TMove* list) {
  return ScoreBlackRepliesWith(board, count, list, IsBlackMoveDoubtfulSimple);
}

bool IsBlackReplyDoubtfulQueenRook(TChessboard* board) {
  if (IsBlackMoveDoubtfulSimple(board)) return true;
  // The recorded pawn moved and White has no mate in one.
  const TMove reply = board->m_LastMove;
  const std::uint8_t origin = QueenRookReplyOrigin(board);
  return origin != 0 && !reply.IsNull() && reply.m_ucFrom == origin && !HasWhiteMateInOne(board);
}
