#include "search/two_move_mate_searches.h"

#include "board/attacker_lists.h"
#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/register_comparability.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "board/square_attacks.h"
#include "predicates/check_geometry.h"
#include "predicates/mate_threat_services.h"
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
constexpr int FEW_EVASIONS = 2;

bool IsStoreRequested(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  if (control == nullptr) return true;
  return control->StateFor(board->m_pSearchContext->m_State->m_shSlotId) <= TSolveState::Pause;
}

void StoreUnderGuard(TChessboard* board, std::uint16_t plies, bool mate) {
  // A problem that is not being solved has no register: it keeps nothing.
  if (ProblemOf(board) == nullptr || board->m_pSearchContext == nullptr) return;
  TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(ProblemOf(board));
  if (reg == nullptr) return;
  const TSearchStatePlain& state = board->m_pSearchContext->m_State.m_Plain;
  if (board->m_usRootPlies < MIN_ROOT_PLIES_TO_STORE || board->m_usPliesLeft < MIN_PLIES_TO_STORE) return;
  if (!IsStoreRequested(board) || LoadPauseByte(state) > 1 || state.m_ucRegisterStoresForbidden != 0) return;
  if (!IsRegisterComparable(board)) return;
  StoreInTemporaryRegister(*reg, board, plies, mate);
}

void RecordFoundMove(TChessboard* board, const TMove& move) {
  board->m_pSearchContext->m_State->m_FoundWhiteMove = MakeMove(move.m_ucFrom, move.m_ucTo, move.PromotionKind());
}

bool MatesInOne(TChessboard* board) { return ShortMateHooks(board).IsWhiteMateInOne(board); }

// Is the second move N, made on ggc from gc, worth following?
bool IsSecondMoveExamined(const TChessboard* gc, TChessboard* ggc, const TMove& n) {
  if (ggc->m_cBlackKingChecker != CHECKER_NONE) return true;
  const int to = n.m_ucTo;
  if (!n.IsNull() && gc->m_ucSquares[to] != EMPTY) {
    if (DoesFigureCheckBlackKingOnLine(ggc, to)) return true;
    return (ggc->m_ucSquares[to] & KIND_QUEEN) != 0 && IsWhite(ggc->m_ucSquares[to]) &&
           IsOneManBetweenSliderAndBlackKing(ggc, to);
  }
  if (n.PromotionKind() != KIND_QUEEN) return false;
  const int king = ggc->BlackKingSquare();
  if (KingDistance(king, to) <= 1) {
    ggc->m_ucSquares[king] = EMPTY;
    const bool covered = IsSquareAttackedByWhiteScanning(ggc, FileOf(to), RankOf(to));
    ggc->m_ucSquares[king] = BLACK_KING;
    if (!covered) return false;
  }
  std::uint8_t attacker;
  return !FindUnpinnedBlackAttacker(ggc, FileOf(to), RankOf(to), &attacker);
}

// Does the examined second move (made on ggc) refute Black's reply?
// 1 refutes, 0 does not; *doubtful when a reply was declared doubtful.
bool SecondMoveRefutes(TChessboard* ggc, bool* doubtful) {
  TMove replies[MAX_MOVES];
  std::uint8_t k = ListBlackRepliesOfSide(ggc, replies);
  k = DropIllegalBlackMoves(ggc, replies, k);
  const bool inCheck = ggc->m_cBlackKingChecker != CHECKER_NONE;
  if (k == 0) return inCheck;
  if (k > FEW_EVASIONS && inCheck) return false;
  for (int i = 0; i < k; ++i) {
    TChessboard* last = CopyIntoChildSlot(ggc);
    if (last == nullptr) return false;
    TMove r = replies[i];
    const std::uint8_t made = MakeBlackMove(last, r, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) *doubtful = true;
    if (made != MAKE_MOVE_MADE || !MatesInOne(last)) return false;
  }
  return true;
}

// White's second moves on gc: its checks, then every capture.
int ListSecondMoves(const TChessboard* gc, TMove* out) {
  int n = GenerateWhiteCheckingMoves(gc, out);
  for (int s = 0; s < 64; ++s) {
    if (!IsWhite(gc->m_ucSquares[s])) continue;
    TMove captures[FIGURE_CAPTURES_CAPACITY];
    const int k = GenerateWhiteCaptures(gc, s, captures);
    for (int i = 0; i < k && n < MAX_MOVES; ++i) out[n++] = captures[i];
  }
  return n;
}

bool SecondMoveFound(TChessboard* gc, bool* doubtful) {
  TMove seconds[MAX_MOVES];
  const int n = ListSecondMoves(gc, seconds);
  for (int i = 0; i < n; ++i) {
    TChessboard* ggc = CopyIntoChildSlot(gc);
    if (ggc == nullptr) return false;
    TMove m = seconds[i];
    if (MakeWhiteMove(ggc, m) != MAKE_MOVE_MADE) continue;
    if (IsSecondMoveExamined(gc, ggc, seconds[i]) && SecondMoveRefutes(ggc, doubtful)) return true;
  }
  return false;
}

}  // namespace

bool IsWhiteMateInTwoFullWidth(TChessboard* board) {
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
    bool hadReply = false, fails = false;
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
      fails = made != MAKE_MOVE_MADE || !MatesInOne(reply);
    }
    if (fails || (!hadReply && child->m_cBlackKingChecker == CHECKER_NONE)) continue;
    StoreUnderGuard(board, MATE_IN_TWO_PLIES, true);
    RecordFoundMove(board, firsts[i]);
    return true;
  }
  if (!doubtful) StoreUnderGuard(board, MATE_IN_TWO_PLIES, false);
  return false;
}

bool SearchMateAfterWhiteCaptures(TChessboard* board) {
  TMove firsts[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, firsts);
  bool doubtful = false;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove m = firsts[i];
    if (MakeWhiteMove(child, m) != MAKE_MOVE_MADE) continue;
    bool secondMove = false, hadReply = false, fails = false;
    TMove replies[MAX_MOVES];
    const int replyCount = ListBlackRepliesOfSide(child, replies);
    for (int j = 0; j < replyCount && !fails; ++j) {
      TChessboard* gc = CopyIntoChildSlot(child);
      if (gc == nullptr) {
        fails = true;
        break;
      }
      TMove r = replies[j];
      const std::uint8_t made = MakeBlackMove(gc, r, false);
      if (made == MAKE_MOVE_REFUSED) continue;
      hadReply = true;
      if (made == MAKE_MOVE_DOUBTFUL) {
        doubtful = true;
        fails = true;
        break;
      }
      if (MatesInOne(gc)) continue;
      if (gc->m_usPliesLeft <= 1) {
        fails = true;
        break;
      }
      secondMove = true;
      fails = !SecondMoveFound(gc, &doubtful);
    }
    if (fails || (!hadReply && child->m_cBlackKingChecker == CHECKER_NONE)) continue;
    StoreUnderGuard(board, secondMove ? MATE_IN_THREE_PLIES : MATE_IN_TWO_PLIES, true);
    RecordFoundMove(board, firsts[i]);
    return true;
  }
  if (!doubtful) StoreUnderGuard(board, MATE_IN_TWO_PLIES, false);
  return false;
}
