// The blocks of SH_DONTLETPROMOTEDQUEENMOVE and SH_DONTLETPROMOTEDFIGUREMOVE:
// a Black man born by promotion in the line may not move, unless White's
// attack makes its move harmless.
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/reply_checks/promoted_man_escape.h"
#include "heuristics/reply_checks/promotion_predicates.h"
#include "heuristics/reply_checks/reply_check_blocks.h"
#include "heuristics/reply_checks/start_position_men.h"
#include "search/black_king_cage.h"
#include "search/mate_in_one.h"

namespace reply_checks {

namespace {

// The mark that tells the scorer the promoted man stands en prise.
constexpr std::uint8_t kEnPriseMark = 0x80;

bool IsStrict(const TChessboard* board) { return HeuristicSettingsOf(board).m_bDontLetPromotedStrict; }

int BlackPromotions(const TChessboard* board) { return board->m_usStateFlags & SF_BLACK_PROMOTIONS; }

// A promoted man that stays next to its own king while White has pieces
// enough is left alone.
bool IsBesideOwnKing(const TChessboard* board, int to) {
  return KingDistance(to, board->BlackKingSquare()) <= 1 && CountWhiteOfficers(board) >= 2;
}

// The promoted queen's move (both blocks).
TBlockOutcome JudgePromotedQueen(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const int to = b->m_LastMove.m_ucTo;
  const bool strict = IsStrict(b);
  if (!strict && CountBlackOfficers(b) <= 1 && HeuristicParametersOf(b).m_Relaxation.m_ucFreeBlackFiguresAtRoot >= 2)
    return TBlockOutcome::Pass;
  if (IsSquareAttackedByWhite(b, FileOf(to), RankOf(to))) {
    // En prise it is harmless, unless it took a heavy White piece that is
    // lost for good while its own king was safe.
    const TChessboard* parent = b->m_pParent;
    const bool tookHeavyPiece = IsWhite(parent->m_ucSquares[to]) && (parent->m_ucSquares[to] & KIND_ROOK) != 0;
    if (!(tookHeavyPiece && parent->m_cBlackKingChecker == CHECKER_NONE && IsCapturedWhitePieceLost(b))) {
      if (strict) call.Mark(kEnPriseMark);
      return TBlockOutcome::Pass;
    }
  }
  return RunPromotedManEscapeTests(call, strict);
}

}  // namespace

TBlockOutcome CheckPromotedQueen(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const TChessboard* parent = b->m_pParent;
  if (parent == nullptr || b->m_LastMove.IsNull() || BlackPromotions(b) == 0) return TBlockOutcome::Pass;
  const int to = b->m_LastMove.m_ucTo;
  if (b->m_ucSquares[to] != BLACK_QUEEN || parent->m_ucSquares[b->m_LastMove.m_ucFrom] == BLACK_PAWN)
    return TBlockOutcome::Pass;
  if (StartMenOf(b).m_iBlackQueens != 0 && !BlackPawnReachedSquareWithoutQueenLoss(b, to)) return TBlockOutcome::Pass;
  if (IsBesideOwnKing(b, to)) return TBlockOutcome::Pass;
  return JudgePromotedQueen(call);
}

TBlockOutcome CheckPromotedFigure(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const TChessboard* parent = b->m_pParent;
  if (parent == nullptr || b->m_LastMove.IsNull() || BlackPromotions(b) == 0) return TBlockOutcome::Pass;
  const int to = b->m_LastMove.m_ucTo;
  const TFigureCode mover = parent->m_ucSquares[b->m_LastMove.m_ucFrom];
  if (mover == BLACK_KING || mover == BLACK_PAWN || !IsPromotedBlackFigureOnSquare(b, to)) return TBlockOutcome::Pass;
  if (IsBesideOwnKing(b, to)) return TBlockOutcome::Pass;
  if (b->m_ucSquares[to] == BLACK_QUEEN) {
    // Logged under the queen's bit: the queen's rules decided.
    call.m_iDecidingValue = SH_DONTLETPROMOTEDQUEENMOVE;
    return JudgePromotedQueen(call);
  }
  if (IsSquareAttackedByWhite(b, FileOf(to), RankOf(to)) && KindOf(parent->m_ucSquares[to]) < KIND_BISHOP) {
    if (IsStrict(b)) call.Mark(kEnPriseMark);
    return TBlockOutcome::Pass;
  }
  if (!ReplyCheckStateOf(b).m_bPromotionForcedAtStart && CanWhitePawnPromoteUnanswered(b, 1))
    return TBlockOutcome::Pass;
  return IsWhiteMateInOne(b) ? TBlockOutcome::Accept : TBlockOutcome::Doubtful;
}

}  // namespace reply_checks
