#include "session/defence_searches.h"

#include <algorithm>
#include <set>

#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/register_comparability.h"
#include "board/solve_control.h"
#include "platform/value_restore.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "register/temporary_chessboard_register.h"
#include "search/find_mate.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"
#include "search/register_key_move.h"
#include "search/short_mate_register.h"
#include "search/solve_problem_root.h"
#include "session/analysis_run.h"
#include "session/solve_start.h"

namespace {

// Elimination asks the search up to this many plies after a reply; beyond,
// the temporary register.
constexpr int kLongestEliminationPlies = 13;
constexpr std::uint16_t kEliminationRegisterRootPlies = 10;
constexpr std::uint16_t kWarnWithoutRegisterDataPlies = 14;
constexpr std::uint8_t kQueenKind = 12;
constexpr std::uint8_t kLastMateAnswer = 127;
constexpr std::uint8_t kKeysUnset = 255;

// The reply made on a child copy of the board: the copy, or null when the
// move is refused; `made` tells refused, made or doubtful.
TChessboard* MakeReply(TChessboard* board, TMove reply, std::uint8_t& made) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) {
    made = MAKE_MOVE_REFUSED;
    return nullptr;
  }
  made = MakeBlackMove(child, reply, false);
  return made == MAKE_MOVE_REFUSED ? nullptr : child;
}

// White mates within the plies the position after the reply offers, up to
// four moves: the short mates no defence can be built on.
bool AllowsShortMate(TChessboard* reached) {
  const int plies = reached->m_usPliesLeft;
  return IsWhiteMateInOne(reached) || (plies > 3 && WhiteMatesInTwo(reached)) ||
         (plies > 5 && IsWhiteMateInThree(reached)) || (plies > 7 && IsWhiteMateInFour(reached));
}

// The keys with which White mates within the plies on the board (White to
// move), found by the root solve on the board's own context, whose state and
// the board itself come back as they were.
bool SolveForKeys(TChessboard* board, int plies, TMoveList& keys) {
  const TChessboard kept = *board;
  TSearchStateBackup backup(board->m_pSearchContext->m_State);
  keys.Clear();
  keys.m_bUnique = 1;
  StartRootSearch(board);
  const std::int8_t result = SolveProblemRoot(board, plies, &keys, false, false, false, false, false, 1);
  *board = kept;
  return result > 0 && result != ROOT_MISSING_HEURISTIC && result != ROOT_STOPPED_BEFORE_SEARCH &&
         result != ROOT_PREPARED_ONLY && !keys.Empty();
}

// The short-mate filter of a stage: a reply that allows a mate shorter than
// the stage looks at is passed over.
bool PassedOverAtStage(TChessboard* reached, int stage, int n) {
  if (reached->m_usPliesLeft > 1 && IsWhiteMateInOne(reached)) return true;
  if (n <= 1) return false;
  if (stage == 1 && IsWhiteMateInOne(reached)) return true;
  if (stage <= 3 && n > 3 && WhiteMatesInTwo(reached)) return true;
  return stage <= 5 && n > 5 && IsWhiteMateInThree(reached);
}

bool SameDefence(const TDefenceItem& item, TMove move, std::uint8_t threat) {
  return MovesEqual(item.m_Move, move) && item.m_bThreat == threat;
}

// Elimination's answer for the position after a reply: White mates within
// the stage's plies (true), or not known to (false). The register stage
// counts the answers it had.
bool MatesAtStage(TChessboard* reached, int stage, int& registerAnswers) {
  if (stage == 1) return IsWhiteMateInOne(reached);
  if (stage == 3) return WhiteMatesInTwo(reached);
  if (stage > 0) {
    reached->m_usPliesLeft = static_cast<std::uint16_t>(stage);
    return IsMate(FindMate(reached, true));
  }
  // The register stage. The analysis asks it at its own level, never inside
  // a quicker-mate probe: the plain lookup under the board's heuristics.
  if (reached->m_usRootPlies < kEliminationRegisterRootPlies || reached->m_usPliesLeft < 3 ||
      !IsRegisterComparable(reached))
    return false;
  const std::uint8_t answer = short_mate_register::LookupWithHeuristics(reached, reached->m_usPliesLeft);
  if (answer >= 128 && answer <= 254) return false;
  ++registerAnswers;
  return answer >= REGISTER_MATE && answer <= kLastMateAnswer;
}

}  // namespace

TAllKeysScope::TAllKeysScope(TChessProblem* problem)
    : m_ModeBits(problem->m_nModeBits,
                 static_cast<std::uint8_t>((problem->m_nModeBits & ~MODE_GOAL_MASK) | MODE_ALL_SOLUTIONS)),
      m_Found(problem->m_pfnFoundText, nullptr) {}

std::uint8_t ListBlackReplies(const TChessboard* board, TMove* out) { return ListBlackRepliesOfSide(board, out); }

std::uint8_t ListLegalBlackReplies(TChessboard* board, TMove* out) {
  return DropIllegalBlackMoves(board, out, ListBlackRepliesOfSide(board, out));
}

bool WhiteMatesInTwo(TChessboard* board) {
  return board->m_usPliesLeft == 1 ? IsWhiteMateInOne(board) : IsWhiteMateInTwo(board);
}

bool FindOnlyReplyPreventingShortMate(TChessboard* board, TMove& move) {
  TMove replies[MAX_MOVES];
  const std::uint8_t count = ListBlackReplies(board, replies);
  int preventing = 0;
  for (std::uint8_t i = 0; i < count; ++i) {
    std::uint8_t made = MAKE_MOVE_REFUSED;
    TChessboard* reached = MakeReply(board, replies[i], made);
    if (reached == nullptr) continue;
    if (made != MAKE_MOVE_DOUBTFUL && AllowsShortMate(reached)) continue;
    if (++preventing == 2) return false;
    move = replies[i];
  }
  return preventing == 1;
}

bool IsReplyKnownToLose(TChessboard* board, TMove move) {
  std::uint8_t made = MAKE_MOVE_REFUSED;
  TChessboard* reached = MakeReply(board, move, made);
  return reached != nullptr && made == MAKE_MOVE_MADE && LookupTemporaryRegisterForPlies(reached) != 0;
}

TMove FindBestDefenceWithinPlies(TChessboard* board, int n, const TMove* threat, std::vector<TDefenceItem>* list) {
  TChessProblem* problem = ProblemOf(board);
  // The refutations flag set for the length of the search.
  const TValueRestore<std::uint8_t> refutations(problem->m_bDefenceAnalysis, 1);
  TMove replies[MAX_MOVES];
  const std::uint8_t count = ListBlackReplies(board, replies);
  std::vector<TDefenceItem> items;
  if (list != nullptr) list->clear();
  std::uint8_t fewestKeys = kKeysUnset;
  int threatCount = 0;
  int best = -1;
  for (int stage = 1;; stage += 2) {
    best = -1;
    for (std::uint8_t j = 0; j < count; ++j) {
      if (problem->State() == TSolveState::Stop) throw TAnalysisStopped();
      std::uint8_t made = MAKE_MOVE_REFUSED;
      TChessboard* reached = MakeReply(board, replies[j], made);
      if (reached == nullptr) continue;
      if (made == MAKE_MOVE_DOUBTFUL) {
        best = -1;
        break;
      }
      if (PassedOverAtStage(reached, stage, n)) continue;
      // The text before the root solve writes the slots below the reply.
      const std::string text = LastMoveToString(reached).m_sText;
      TMoveList keys;
      if (!SolveForKeys(reached, n, keys)) {
        best = -1;
        break;
      }
      const bool onlyThreat = threat != nullptr && keys.Size() == 1 && MovesEqual(keys.m_vMoves.front(), *threat);
      threatCount += onlyThreat ? 1 : 0;
      std::size_t k = keys.Size();
      if (reached->m_usPliesLeft >= 5 && keys.Size() == 1 && KeyLeadsToUniqueLine(reached, keys.m_vMoves.front()))
        k = 0;
      const TDefenceItem item{replies[j], text, static_cast<std::uint8_t>(onlyThreat ? 1 : 0)};
      if (k < fewestKeys) {
        fewestKeys = static_cast<std::uint8_t>(k);
        best = j;
        items.clear();
        items.push_back(item);
      } else if (k == fewestKeys && std::none_of(items.begin(), items.end(), [&](const TDefenceItem& kept) {
                   return SameDefence(kept, item.m_Move, item.m_bThreat);
                 })) {
        // A later stage meets the same defences again: each is listed once.
        items.push_back(item);
      }
    }
    if (best >= 0 || n == 1 || stage + 2 >= n) break;
  }
  if (best >= 0 && threatCount != 0)
    std::stable_partition(items.begin(), items.end(), [](const TDefenceItem& item) { return item.m_bThreat == 0; });
  if (list != nullptr) *list = items;
  if (best < 0) return TMove{};
  return threatCount == 0 ? replies[best] : items.front().m_Move;
}

bool KeyLeadsToUniqueLine(TChessboard* board, TMove key) {
  TAllKeysScope allKeys(ProblemOf(board));
  TChessboard* after = CopyIntoChildSlot(board);
  if (after == nullptr) return false;
  TMove move = key;
  if (MakeWhiteMove(after, move) == MAKE_MOVE_REFUSED) return false;
  return SomeReplyLeadsToUniqueLine(after);
}

bool SomeReplyLeadsToUniqueLine(TChessboard* board) {
  TSearchStateBackup backup(board->m_pSearchContext->m_State);
  TMove replies[MAX_MOVES];
  const std::uint8_t count = ListBlackReplies(board, replies);
  for (std::uint8_t i = 0; i < count; ++i) {
    std::uint8_t made = MAKE_MOVE_REFUSED;
    TChessboard* reached = MakeReply(board, replies[i], made);
    if (reached == nullptr) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return false;
    TMoveList keys;
    if (!SolveForKeys(reached, reached->m_usPliesLeft, keys) || keys.Size() != 1) continue;
    if (reached->m_usPliesLeft == 1 || KeyLeadsToUniqueLine(reached, keys.m_vMoves.front())) return true;
  }
  return false;
}

TMove FindDefenceByElimination(TChessboard* board, bool* noRegisterData) {
  if (noRegisterData != nullptr) *noRegisterData = false;
  TMove replies[MAX_MOVES];
  const std::uint8_t count = ListLegalBlackReplies(board, replies);
  if (count == 0) return TMove{};
  if (count == 1) return replies[0];
  std::set<std::uint8_t> candidates;
  for (std::uint8_t i = 0; i < count; ++i) candidates.insert(i);
  const int plies = board->m_usPliesLeft;
  const int last = plies == 0 || plies > kLongestEliminationPlies + 1 ? kLongestEliminationPlies : plies - 1;
  int registerAnswers = 0;
  // Stages of 1, 3, ... plies; 0 stands for the register stage.
  std::vector<int> stages;
  for (int stage = 1; stage <= last; stage += 2) stages.push_back(stage);
  stages.push_back(0);
  for (const int stage : stages) {
    for (auto it = candidates.begin(); it != candidates.end();) {
      const std::uint8_t k = *it;
      std::uint8_t made = MAKE_MOVE_REFUSED;
      TChessboard* reached = MakeReply(board, replies[k], made);
      if (made == MAKE_MOVE_DOUBTFUL) return replies[k];
      const bool removed = reached == nullptr || MatesAtStage(reached, stage, registerAnswers);
      it = removed ? candidates.erase(it) : std::next(it);
      if (removed && candidates.size() == 1) return replies[*candidates.begin()];
    }
  }
  if (registerAnswers == 0 && plies > kWarnWithoutRegisterDataPlies && noRegisterData != nullptr)
    *noRegisterData = true;
  return replies[*candidates.begin()];
}

TLastMoveText PreferQueenPromotionDefence(std::vector<TDefenceItem>& items) {
  if (items.empty()) return {};
  const TDefenceItem& first = items.front();
  const std::uint8_t kind = first.m_Move.PromotionKind();
  if (kind != 0 && kind != kQueenKind) {
    const auto queen = std::find_if(items.begin() + 1, items.end(), [&](const TDefenceItem& item) {
      return item.m_Move.m_ucFrom == first.m_Move.m_ucFrom && item.m_Move.m_ucTo == first.m_Move.m_ucTo &&
             item.m_Move.PromotionKind() == kQueenKind && (first.m_bThreat != 0 || item.m_bThreat == 0);
    });
    if (queen != items.end()) std::iter_swap(items.begin(), queen);
  }
  return {items.front().m_Move, items.front().m_sText};
}

TDefenceItem* FindDefenceItem(std::vector<TDefenceItem>& items, TMove move) {
  for (TDefenceItem& item : items)
    if (SameDefence(item, move, 0)) return &item;
  return nullptr;
}

std::size_t CountUnmarkedDefences(const std::vector<TDefenceItem>& items) {
  return static_cast<std::size_t>(
      std::count_if(items.begin(), items.end(), [](const TDefenceItem& item) { return item.m_bThreat == 0; }));
}
