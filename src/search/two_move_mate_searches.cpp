#include "search/two_move_mate_searches.h"

#include "board/attacker_lists.h"
#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/register_comparability.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "board/square_attacks.h"
#include "predicates/check_geometry.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_captures.h"
#include "predicates/white_checking_moves.h"
#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"

namespace {

constexpr std::uint16_t MIN_ROOT_PLIES_TO_STORE = 10;
constexpr std::uint16_t MIN_PLIES_TO_STORE = 3;
constexpr std::uint16_t MATE_IN_TWO_PLIES = 3;
constexpr std::uint16_t MATE_IN_THREE_PLIES = 5;

bool IsStoreRequested(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  if (control == nullptr) return true;
  return control->StateFor(StateOf(board).m_Thread.m_shSlotId) <= TSolveState::Pause;
}

void StoreUnderGuard(TChessboard* board, std::uint16_t plies, bool mate) {
  // A problem that is not being solved has no register: it keeps nothing.
  if (ProblemOf(board) == nullptr || board->m_pSearchContext == nullptr) return;
  TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(ProblemOf(board));
  if (reg == nullptr) return;
  const TSearchStatePlain& state = StateOf(board);
  if (board->m_usRootPlies < MIN_ROOT_PLIES_TO_STORE || board->m_usPliesLeft < MIN_PLIES_TO_STORE) return;
  if (!IsStoreRequested(board) || LoadPauseWord(state) > 1 || state.m_Counters.m_ucRegisterStoresForbidden != 0) return;
  if (!IsRegisterComparable(board)) return;
  StoreInTemporaryRegister(*reg, board, plies, mate);
}

bool MatesInOne(TChessboard* board) { return ShortMateHooks(board).IsWhiteMateInOne(board); }

// The second moves worth a look: a check; a capture that leaves a line on
// the Black king (a slider behind the target, or the capturing slider with
// one man between it and the king); a queen promotion no Black man can take
// (next to the king only when White guards it).
bool IsExaminedSecondMove(TChessboard* before, TChessboard* after, TMove n) {
  if (after->m_cBlackKingChecker != CHECKER_NONE) return true;
  const int to = n.m_ucTo;
  if (!n.IsNull() && before->m_ucSquares[to] != EMPTY) {
    if (DoesFigureCheckBlackKingOnLine(after, to)) return true;
    const std::uint8_t kind = KindOf(after->m_ucSquares[to]);
    return (kind == KIND_BISHOP || kind == KIND_ROOK || kind == KIND_QUEEN) &&
           IsOneManBetweenSliderAndBlackKing(after, to);
  }
  if (n.PromotionKind() != KIND_QUEEN) return false;
  const int king = after->BlackKingSquare();
  if (KingDistance(king, to) <= 1) {
    after->m_ucSquares[king] = EMPTY;
    const bool guarded = IsSquareAttackedByWhiteScanning(after, FileOf(to), RankOf(to));
    after->m_ucSquares[king] = BLACK_KING;
    if (!guarded) return false;
  }
  std::uint8_t taker = 0;
  return !FindUnpinnedBlackAttacker(after, FileOf(to), RankOf(to), &taker);
}

enum class TSecondMove : std::uint8_t { Mates, Fails };

// Black to move on the board after the second move: every legal reply is
// answered by a mate in one (and there is one, or it is mate now). A check
// with three or more evasions is not followed.
TSecondMove AnswerAfterSecondMove(TChessboard* board) {
  TMove replies[MAX_MOVES];
  const std::uint8_t listed = ListBlackRepliesOfSide(board, replies);
  const int k = DropIllegalBlackMoves(board, replies, listed);
  const bool inCheck = board->m_cBlackKingChecker != CHECKER_NONE;
  if (k == 0) return inCheck ? TSecondMove::Mates : TSecondMove::Fails;
  if (k >= 3 && inCheck) return TSecondMove::Fails;
  // Every listed reply is legal; one the make-move refuses all the same is passed over.
  const bool mates = EveryListedBlackReplyPasses<TNoLegalReply::Passes>(
      board, replies, k, [](TChessboard* reply) { return reply->m_usPliesLeft != 0 && MatesInOne(reply); });
  return mates ? TSecondMove::Mates : TSecondMove::Fails;
}

// White to move after Black's reply: a check or one of White's captures
// after which every reply is mated at once.
bool SecondMoveRefutes(TChessboard* board) {
  TMove moves[2 * MAX_MOVES];
  int n = GenerateWhiteCheckingMoves(board, moves);
  for (int s = 0; s < 64 && n <= 2 * MAX_MOVES - FIGURE_MOVES_CAPACITY; ++s)
    if (IsWhite(board->m_ucSquares[s])) n += GenerateWhiteCaptures(board, s, moves + n);
  for (int i = 0; i < n; ++i) {
    TChessboard* after = CopyIntoChildSlot(board);
    if (after == nullptr) return false;
    TMove m = moves[i];
    if (MakeWhiteMove(after, m) != MAKE_MOVE_MADE) continue;
    if (!IsExaminedSecondMove(board, after, moves[i])) continue;
    if (AnswerAfterSecondMove(after) == TSecondMove::Mates) return true;
  }
  return false;
}

// Every White first move in order against every Black reply: the first
// move after which answered(reply, &deeper) holds for every reply (a
// stalemate fails) is the mate, stored at 5 plies when some reply needed a
// second move (deeper), else at 3. No mate is stored as no mate in 3 plies
// unless a doubtful reply was met.
template <class TAnswered>
bool MatesAgainstEveryReply(TChessboard* board, const TAnswered& answered) {
  TMove firsts[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, firsts);
  bool doubtful = false;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove m = firsts[i];
    if (MakeWhiteMove(child, m) != MAKE_MOVE_MADE) continue;
    TMove replies[MAX_MOVES];
    const int replyCount = ListBlackRepliesOfSide(child, replies);
    bool hadReply = false, fails = false, deeper = false;
    for (int j = 0; j < replyCount && !fails; ++j) {
      TChessboard* reply = CopyIntoChildSlot(child);
      if (reply == nullptr) {
        fails = true;
        break;
      }
      TMove r = replies[j];
      const std::uint8_t made = MakeBlackMove(reply, r, false);
      if (made == MAKE_MOVE_REFUSED) continue;
      hadReply = true;
      if (made == MAKE_MOVE_DOUBTFUL) doubtful = true;
      fails = made != MAKE_MOVE_MADE || !answered(reply, &deeper);
    }
    if (fails || (!hadReply && child->m_cBlackKingChecker == CHECKER_NONE)) continue;
    StoreUnderGuard(board, deeper ? MATE_IN_THREE_PLIES : MATE_IN_TWO_PLIES, true);
    StateOf(board).m_Line.m_FoundWhiteMove = MakeMove(firsts[i].m_ucFrom, firsts[i].m_ucTo, firsts[i].PromotionKind());
    return true;
  }
  if (!doubtful) StoreUnderGuard(board, MATE_IN_TWO_PLIES, false);
  return false;
}

}  // namespace

bool IsWhiteMateInTwoFullWidth(TChessboard* board) {
  return MatesAgainstEveryReply(board, [](TChessboard* reply, bool*) { return MatesInOne(reply); });
}

bool SearchMateAfterWhiteCaptures(TChessboard* board) {
  return MatesAgainstEveryReply(board, [](TChessboard* reply, bool* deeper) {
    if (reply->m_usPliesLeft != 0 && MatesInOne(reply)) return true;
    *deeper = true;
    return reply->m_usPliesLeft > 1 && SecondMoveRefutes(reply);
  });
}
