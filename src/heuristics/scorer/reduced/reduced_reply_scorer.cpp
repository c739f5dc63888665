// FilterAndOrderBlackMovesReduced: the frame of the reduced Black-reply
// scorer (entry, the reply loop with its repetition rule and per-reply
// check, the sort, the second pass and the result), with its forced-mate
// mode. The rules that score one reply are in reduced_scoring_rules.cpp.

#include "board/board_geometry.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/key_white_figure_tracking.h"
#include "heuristics/scorer/black_reply_scorer.h"
#include "heuristics/scorer/final_score_and_sort.h"
#include "heuristics/scorer/forced_mate_key.h"
#include "heuristics/scorer/line_repetition_cut.h"
#include "heuristics/scorer/reduced/reduced_scorer_call.h"
#include "heuristics/scorer/reply_loop_head.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "heuristics/scorer/scorer_services.h"
#include "heuristics/scorer/surrounded_king_step.h"
#include "search/light_mate_search.h"
#include "search/moves_log.h"

namespace {

using namespace scorer_inputs;

constexpr int kRepetitionTestPlies = 14;
constexpr int kRookPreferencePlies = 12;
constexpr int kDoubtfulBase = -2;

enum class TReplyStep : std::uint8_t { Score, Next, Decided };

void Decide(TReducedCall& call, int code) {
  call.m_bDecided = true;
  call.m_iDecision = code;
}

// The repetition rule of one reply: cut the node, give the reply -128, or
// record the repetition for the end of the pass.
TReplyStep RepetitionStep(TReducedCall& call, TMove* moves, int index, TChessboard* child) {
  TChessboard* node = call.m_pNode;
  const bool safe = SafeMode(node);
  if ((node->m_ucSearchMode >= 2 || safe) && call.PliesLeft() < kRepetitionTestPlies) return TReplyStep::Score;
  const bool cutAtOnce = node->m_ucSearchMode < 2 && !safe;
  const TLineRepetition repetition = FindLineRepetition(node, child, cutAtOnce);
  if (!repetition.m_bFound) return TReplyStep::Score;
  // A repeating reply is a strong defence: ordering alone tries it first.
  if (ApplyFoundRepetition(repetition, call.m_bOrdersOnly, cutAtOnce, moves[index],
                           RepetitionLevel(*call.m_pState, call.PliesLeft()), call.m_Pass.m_bRepetitionSeen,
                           call.m_Pass.m_usLowestRepetitionTarget)) {
    Decide(call, -3);
    return TReplyStep::Decided;
  }
  return TReplyStep::Next;
}

// The per-reply check: the special-heuristic check, or in forced-mate mode
// the surrounded-king check. Sets the base of the score parts.
TReplyStep CheckStep(TReducedCall& call, TChessboard* child) {
  TChessboard* node = call.m_pNode;
  TReducedReply& reply = call.m_Reply;
  if (call.m_bOrdersOnly) return TReplyStep::Score;
  if (call.m_bForcedMate) {
    if (!SurroundedKingCheckFails(node, child, reply.m_Move, call.m_uiEntryShWord, call.m_iEntryHeuristicsKey,
                                  call.m_bLogMoves))
      return TReplyStep::Score;
    Decide(call, -1);
    return TReplyStep::Decided;
  }
  if (node->m_ucSearchMode > 1) return TReplyStep::Score;
  const std::int8_t r =
      call.m_bLogMoves ? CheckBlackReplyLogged(child, reply.m_Move) : CheckBlackReply(child, reply.m_Move);
  if (r > 0) {
    if (r == 3) PassRepetitionLevelUp(*call.m_pState, call.PliesLeft());
    if (call.m_bLogMoves) LogMove(child, &child->m_LastMove, true);
    Decide(call, -r);
    return TReplyStep::Decided;
  }
  if (r < 0) reply.m_shPrimary = reply.m_shSecondary = kDoubtfulBase;
  return TReplyStep::Score;
}

// Steps 1 to 6 of one reply: made on the child, the repetition rule, the
// per-reply check.
TReplyStep ReplyHead(TReducedCall& call, TMove* moves, int index) {
  TChessboard* node = call.m_pNode;
  const TReplyMade made = StartReply(node, moves, index, call.m_bOrdersOnly, call.m_Reply);
  if (made == TReplyMade::Refused) return TReplyStep::Next;
  if (made == TReplyMade::Decides) {
    Decide(call, 1);
    return TReplyStep::Decided;
  }
  TChessboard* const child = call.m_Reply.m_pChild;
  const TReplyStep repetition = RepetitionStep(call, moves, index, child);
  if (repetition != TReplyStep::Score) return repetition;
  const TReplyStep check = CheckStep(call, child);
  if (check != TReplyStep::Score) return check;
  return call.m_Pass.m_bRepetitionSeen ? TReplyStep::Next : TReplyStep::Score;
}

// One pass over the replies; false when the call was decided.
bool ScorePass(TReducedCall& call, TMove* moves, int count) {
  ComputeReducedPassFacts(call);
  return GradeRepliesOfPass(
      call, moves, count, [&call, moves](int i) { return ReplyHead(call, moves, i); },
      [&call] { ScoreReducedReply(call); });
}

// After the sort of the first pass: a second pass is due when every kept
// reply moves one man that is not a free step of the king's neighbour.
bool NeedsSecondPass(const TReducedCall& call, const TMove* moves, int count, bool& preferRooks) {
  const TChessboard* node = call.m_pNode;
  if (call.m_Pass.m_ucKingReplies != 0 || node->m_cBlackKingChecker >= 0 || count == 0 ||
      !AreAllKeptMovesByOneMan(node, moves, count)) {
    preferRooks = false;
    return false;
  }
  const int first = moves[0].m_ucFrom;
  return KingDistance(first, node->BlackKingSquare()) != 1 ||
         IsSquareAttackedByWhite(node, FileOf(first), RankOf(first));
}

int RunReducedScorer(TReducedCall& call, TMove* moves, int count) {
  TChessboard* node = call.m_pNode;
  std::uint8_t key[2] = {NO_SQUARE, 0};
  if (call.Has(SH_KEYWHITEFIGURE)) FindKeyWhiteFigure(node, key);
  if (static_cast<std::int8_t>(KeyWhiteFigureSquare(*call.m_pState)) >= 0)
    FollowKeyWhiteFigure(call.m_pState->m_HeuristicLine.m_LightSearch, key[0]);
  const std::uint8_t* c = node->m_ucFigureCounts;
  call.m_iWhitePieces = c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS];
  call.m_iBlackPieces = c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS];
  bool preferRooks = true;
  for (;;) {
    if (!ScorePass(call, moves, count)) return call.m_iDecision;
    if (call.m_Pass.m_bRepetitionSeen) {
      std::uint16_t& level = RepetitionLevel(*call.m_pState, call.PliesLeft());
      if (level < call.m_Pass.m_usLowestRepetitionTarget) level = call.m_Pass.m_usLowestRepetitionTarget;
      return -3;
    }
    // One stable sort, so that runs and logs repeat.
    SortRepliesByScore(moves, count);
    if (call.m_bSecondPass || !NeedsSecondPass(call, moves, count, preferRooks)) break;
    call.m_bSecondPass = true;
  }
  if (preferRooks && call.PliesLeft() >= kRookPreferencePlies && count > 0 &&
      node->m_ucSquares[moves[0].m_ucFrom] == BLACK_ROOK)
    PreferRepliesBesideWhiteKing(node, moves, count);
  return KeptCount(moves, count);
}

}  // namespace

template <bool ForcedMateMode, bool LogMoves>
int FilterAndOrderBlackMovesReduced(TChessboard* board, int count, TMove* replies) {
  TSearchStatePlain& st = State(board);
  const bool wasActive = ScorerActive(st);
  if (!wasActive) OutermostScorerBoard(st) = board;
  ScorerActive(st) = true;
  const std::uint16_t outerPlies = HeuristicParameters(st).m_Scorer.m_usReducedScorerOuterPlies;
  HeuristicParameters(st).m_Scorer.m_usReducedScorerOuterPlies = OutermostScorerBoard(st)->m_usPliesLeft;

  TReducedCall call;
  call.m_pNode = board;
  call.m_pState = &st;
  call.m_bForcedMate = ForcedMateMode;
  call.m_bLogMoves = LogMoves;
  call.m_bOrdersOnly = board->m_uiSpecialHeuristics == 0;
  call.m_uiEntryShWord = board->m_uiSpecialHeuristics;
  call.m_iEntryHeuristicsKey = board->m_iHeuristicsKey;
  const bool narrowed = ForcedMateMode && (board->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) != 0;
  if (narrowed) {
    board->m_uiSpecialHeuristics = SH_FINDFORCEDMATE;
    board->m_iHeuristicsKey = ForcedMateHeuristicsKey(st);
  }

  const int result = RunReducedScorer(call, replies, count);

  if (narrowed) {
    board->m_uiSpecialHeuristics = call.m_uiEntryShWord;
    board->m_iHeuristicsKey = call.m_iEntryHeuristicsKey;
  }
  HeuristicParameters(st).m_Scorer.m_usReducedScorerOuterPlies = outerPlies;
  ScorerActive(st) = wasActive;
  return result;
}

std::uint16_t ReducedScorerOuterPlies(const TChessboard* board) {
  return HeuristicParameters(StateOf(board)).m_Scorer.m_usReducedScorerOuterPlies;
}

template int FilterAndOrderBlackMovesReduced<false, false>(TChessboard*, int, TMove*);
template int FilterAndOrderBlackMovesReduced<false, true>(TChessboard*, int, TMove*);
template int FilterAndOrderBlackMovesReduced<true, false>(TChessboard*, int, TMove*);
template int FilterAndOrderBlackMovesReduced<true, true>(TChessboard*, int, TMove*);
