#pragma once
// The candidate loop of a White-to-move node, written once: the node's
// moves are tried in turn until one mates, the control block is polled
// before each, and what the children answered decides the node's verdict.
//
// The loop is a template over a node policy and a strategy, both resolved
// at compile time (no virtual call, no std::function per move):
// - the policy says how a move's child is searched and what its answer
//   does (a mate's store, log and proof count), which moves are skipped or
//   rejected, where more moves come from, and the store rule that ends a
//   node in which nothing mated;
// - the strategy says who searches a move: the node itself (serial), the
//   node itself in the order its root move's workers leave it (claims: a
//   move another worker on the root move searches now waits at the end of
//   the list), or a scheduler level's worker, one running at a time. The
//   last strategy, the hand-off, gives the whole list to a multithreading
//   level before any move is tried; SearchCandidates picks among the four.
//
// A policy provides:
//   static constexpr std::uint32_t kPauseStepMs;      sleep step while paused
//   static constexpr bool kMarksMoveBeforeMaking;     the ply's move index is
//                                                     published before the move is made
//   TChessboard* Node() const;
//   void OnMoveStart();                               before the poll of each move
//   bool Skips(TMove move);                           not searched, so doubtful
//   bool Admits(TChessboard* child, TMove made);      false: rejected after making, doubtful
//   TMoveStep SearchMove(TNodeCandidates& c, TChessboard* child, TMove made);
//   TNodeResult Mate(TMove move);                    the node's answer once move mates
//   bool NextBatch(TNodeCandidates& c);               more moves (piece by piece)
//   TNodeResult Conclude(TNodeCandidates& c);        no move mated: verdict and store
// and, for SearchSerially and the parallel strategies:
//   TNodeResult SearchChild(TChessboard* child);     the Black-to-move search
//   void LogChildMate(const TChessboard* child, TNodeResult result);
//   static constexpr TNodeKey kKey;                   the node its level workers run
//   static constexpr TSchedulerLevel::TBlackSearch kPlainBlackSearch, kEdgeFirstBlackSearch;

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/shared_move_list.h"
#include "search/find_mate.h"
#include "search/find_mate_hand_off.h"
#include "search/find_mate_internals.h"
#include "search/find_mate_multithreading_level.h"
#include "search/node_control.h"
#include "search/reply_claims.h"
#include "search/root_results.h"
#include "search/scheduler_level.h"
#include "search/solve_state.h"

namespace node_loop {

// Room for every pseudo-legal move of one side, with a man's worth to spare.
inline constexpr int kCandidateRoom = MAX_MOVES + 32;

// The candidate list of a node and how it is walked.
struct TNodeCandidates {
  TMove m_List[kCandidateRoom];
  int m_iCount = 0;
  bool m_bPieceByPiece = false;  // more pieces may follow the current batch
  int m_iCursor = 0;
  int m_iDoubtful = 0;     // moves left out or answered doubtfully
  int m_iRepetitions = 0;  // children that answered with a repetition
  // A level worker's list: the node searches only the moves it takes from
  // it, and stores no verdict of its own.
  TSharedMoveList* m_pShared = nullptr;
};

// A level worker's candidates: the level's whole list, of which the worker
// searches the moves it takes; returns the first index it took.
inline int TakeSharedCandidates(TNodeCandidates& c, TSharedMoveList* shared) {
  c.m_pShared = shared;
  c.m_iCount = shared->m_ucCount;
  std::copy_n(shared->m_Moves, shared->m_ucCount, c.m_List);
  return TakeNextMoveIndex(*shared);
}

// The index after i: the shared list's next one in a level worker.
inline int NextIndex(TNodeCandidates& c, int i) {
  return c.m_pShared != nullptr ? static_cast<int>(TakeNextMoveIndex(*c.m_pShared)) : i + 1;
}

// What a strategy did with one move.
enum class TStep : std::uint8_t {
  Next,         // go on with the next index
  Again,        // try the same index again (its worker could not start)
  Interrupted,  // the child's answer may rest on an interruption: search it again once served
  Answer,       // the node answers m_Answer
};
struct TMoveStep {
  TStep m_Step;
  TNodeResult m_Answer = TNodeResult::NoMate;
};

// The node searches the move itself: the policy's Black-to-move search,
// its answer combined into the node's counts.
template <class Policy>
TMoveStep SearchSerially(Policy& policy, TNodeCandidates& c, TChessboard* child, TMove made) {
  TChessboard* const b = policy.Node();
  const TNodeResult r = policy.SearchChild(child);
  if (IsSearchInterrupted(b)) return {TStep::Interrupted};
  if (IsMate(r)) {
    policy.LogChildMate(child, r);
    return {TStep::Answer, policy.Mate(made)};
  }
  if (r == TNodeResult::Doubtful) {
    ++c.m_iDoubtful;
  } else if (r != TNodeResult::NoMate && r != TNodeResult::NotKnown) {
    find_mate::MergeHorizon(find_mate::StateOf(b), b->m_usPliesLeft);
    ++c.m_iRepetitions;
  }
  return {TStep::Next};
}

struct TSerialStrategy {
  // Before the move at index i is made: true when the strategy moved it
  // back and the loop takes the same index again.
  static constexpr bool LeavesForLast(TNodeCandidates&, int) { return false; }
  template <class Policy>
  TMoveStep Search(Policy& policy, TNodeCandidates& c, int, TChessboard* child, TMove made) {
    return policy.SearchMove(c, child, made);
  }
  // After each batch: nothing is left to collect.
  template <class Policy>
  bool EndBatch(Policy&, TNodeCandidates&, TNodeResult&) {
    return false;
  }
};

// Workers on one root move spread over a node's moves: each claims the move
// it searches, and one another worker searches now is left for the end of
// the batch, by when its answer stands in the register. The node still
// searches every move itself.
class TClaimStrategy : public TSerialStrategy {
 public:
  explicit TClaimStrategy(const TChessboard* node) : m_Claim(node) {}
  bool Applies() const { return m_Claim.Applies(); }
  bool LeavesForLast(TNodeCandidates& c, int i) { return m_Claim.LeavesForLast(c.m_List, c.m_iCount, i); }
  template <class Policy>
  bool EndBatch(Policy&, TNodeCandidates&, TNodeResult&) {
    m_Claim.StartBatch();
    return false;
  }

 private:
  TReplyClaim m_Claim;
};

// Beyond the multithreading levels a deep node lets a scheduler level's
// workers search its moves, one running at a time; a move whose worker
// cannot start while none runs is searched by the node itself. In a solve
// for every key the node claims its moves on a threaded root move's line,
// as the claim strategy does: there the workers of a root move are helpers
// of one analysis, and without claims they walked these upper White nodes
// in one order, piled onto the same first moves. In a solve for the first
// key the analyses of a root move share its claims; one that left the
// first move of such a node for last, for another analysis that searched
// it, searched every other move first (twice the work on a #11).
class TSchedulerStrategy {
 public:
  TSchedulerStrategy(std::unique_ptr<TSchedulerLevel> level, const TChessboard* node)
      : m_pLevel(std::move(level)), m_Claim(IsFirstSolutionMode(ProblemOf(node)) ? nullptr : node) {}
  bool LeavesForLast(TNodeCandidates& c, int i) { return m_Claim.LeavesForLast(c.m_List, c.m_iCount, i); }

  template <class Policy>
  TMoveStep Search(Policy& policy, TNodeCandidates& c, int i, TChessboard* child, TMove made) {
    TSchedulerLevel* const level = m_pLevel.get();
    const auto slot = static_cast<std::uint8_t>(i);
    const auto count = static_cast<std::uint8_t>(c.m_iCount);
    TPooledTask* worker = StartWorkerThread(level, child, slot, count);
    for (int tries = 0; worker == nullptr && tries < kStartTries; ++tries) {
      if (level->ShouldStop()) return {TStep::Answer, TNodeResult::NoMate};
      worker = StartWorkerThread(level, child, slot, count);
    }
    if (worker == nullptr && level->RunningCount() == 0) return policy.SearchMove(c, child, made);
    int mating = kNoMatingSlot;
    bool pending = worker == nullptr;
    if (worker == nullptr) m_bMayDecline = false;  // the move is started again later
    if (worker != nullptr) {
      const TSlotAnswer r = WaitForWorker(level, slot);
      pending = IsPending(r);
      mating = TakeSlot(policy, c, r, i);
    }
    if (mating < 0 && pending) mating = Collect(policy, c, m_bMayDecline && i + 1 < c.m_iCount);
    if (mating == kGiveUp) return {TStep::Answer, TNodeResult::NoMate};
    if (mating >= 0) return {TStep::Answer, policy.Mate(c.m_List[mating])};
    return {worker != nullptr ? TStep::Next : TStep::Again};
  }

  // After each batch the node waits for every started move.
  template <class Policy>
  bool EndBatch(Policy& policy, TNodeCandidates& c, TNodeResult& answer) {
    const int mating = Collect(policy, c, false);
    m_Claim.StartBatch();
    if (mating == kGiveUp) {
      answer = TNodeResult::NoMate;
      return true;
    }
    if (mating >= 0) {
      answer = policy.Mate(c.m_List[mating]);
      return true;
    }
    return false;
  }

 private:
  static constexpr int kStartTries = 3;
  static constexpr int kNoMatingSlot = -1;
  static constexpr int kGiveUp = -2;

  // A collected answer of slot s: the slot whose move mates, or -1.
  template <class Policy>
  int TakeSlot(Policy& policy, TNodeCandidates& c, TSlotAnswer answer, int s) {
    const int f = m_pLevel->MatingSlot();
    if (f != 0 && answer != SlotAnswerOf(TNodeResult::Mate)) return f - 1;
    if (IsPending(answer)) return kNoMatingSlot;
    const TNodeResult rs = ResultOf(answer);
    if (rs == TNodeResult::NoMate) return kNoMatingSlot;
    if (IsMate(rs)) return s;
    if (rs == TNodeResult::Doubtful) {
      ++c.m_iDoubtful;
    } else {
      TChessboard* const b = policy.Node();
      TSearchStatePlain& st = find_mate::StateOf(b);
      const std::uint16_t plies = b->m_usPliesLeft;
      const std::uint16_t h = WaitForWorkerResult(m_pLevel.get(), static_cast<std::uint8_t>(s));
      if (h > st.m_Line.m_usPlyMaxValues[plies]) st.m_Line.m_usPlyMaxValues[plies] = h;
      find_mate::MergeHorizon(st, plies);
      ++c.m_iRepetitions;
    }
    return kNoMatingSlot;
  }

  // Collects slots until none is left to wait on: -1, or the mating slot;
  // -2 when the node must give up.
  template <class Policy>
  int Collect(Policy& policy, TNodeCandidates& c, bool decline) {
    const TChessboard* const b = policy.Node();
    for (;;) {
      if (LoadPauseWord(find_mate::StateOf(b)) >= 2 || ConfirmedControlStateForThread(b) == TSolveState::Stop)
        return kGiveUp;
      const std::uint16_t s = m_pLevel->PickFinishedSlot(decline);
      if (s == NO_SLOT) return kNoMatingSlot;
      const int mating = TakeSlot(policy, c, WaitForWorker(m_pLevel.get(), static_cast<std::uint8_t>(s)), s);
      if (mating >= 0) return mating;
    }
  }

  std::unique_ptr<TSchedulerLevel> m_pLevel;
  TReplyClaim m_Claim;
  bool m_bMayDecline = true;
};

// The move the loop at plies searches, for the progress display.
inline void MarkMove(TSearchStatePlain& st, std::uint16_t plies, int i) {
  st.m_Line.m_ucPlyMoveIndex[plies] = static_cast<std::uint8_t>(i);
  st.m_Line.m_ucPlyReportedMoveIndex[plies] = static_cast<std::uint8_t>(i);
}

// The loop itself, from index first of the current batch; then the next
// batches, then the policy's conclusion.
template <class Policy, class Strategy>
TNodeResult WalkCandidates(Policy& policy, Strategy& strategy, TNodeCandidates& c, int first) {
  TChessboard* const b = policy.Node();
  TSearchStatePlain& st = find_mate::StateOf(b);
  const std::uint16_t plies = b->m_usPliesLeft;
  for (;;) {
    st.m_Line.m_ucPlyMoveCount[plies] = static_cast<std::uint8_t>(c.m_iCount);
    st.m_Line.m_pPlyMoveList[plies] = c.m_List;
    bool interrupted = false;
    for (int i = first; i < c.m_iCount;) {
      policy.OnMoveStart();
      switch (PollBeforeMove(b, plies, c.m_List, c.m_iCount, i, interrupted, Policy::kPauseStepMs, nullptr,
                             &c.m_iDoubtful)) {
        case TNodePoll::Stop:
          return TNodeResult::NoMate;
        case TNodePoll::Unwind:
          // The caller searches the line again once the request is served;
          // if another thread served it first, the caller takes this answer
          // as it stands, so it claims neither a mate nor a refutation.
          return TNodeResult::Doubtful;
        case TNodePoll::GoOn:
          break;
      }
      interrupted = false;
      const TMove move = c.m_List[i];
      if (policy.Skips(move)) {
        ++c.m_iDoubtful;
        i = NextIndex(c, i);
        continue;
      }
      if (strategy.LeavesForLast(c, i)) continue;
      TChessboard* child = find_mate::MakeChildCopy(b);
      TMove made = move;
      if constexpr (Policy::kMarksMoveBeforeMaking) MarkMove(st, plies, i);
      if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) {
        i = NextIndex(c, i);
        continue;
      }
      if (!policy.Admits(child, made)) {
        ++c.m_iDoubtful;
        i = NextIndex(c, i);
        continue;
      }
      if constexpr (!Policy::kMarksMoveBeforeMaking) MarkMove(st, plies, i);
      const TMoveStep step = strategy.Search(policy, c, i, child, made);
      switch (step.m_Step) {
        case TStep::Next:
          i = NextIndex(c, i);
          break;
        case TStep::Again:
          break;
        case TStep::Interrupted:
          interrupted = true;
          break;
        case TStep::Answer:
          return step.m_Answer;
      }
    }
    TNodeResult answer = TNodeResult::NoMate;
    if (strategy.EndBatch(policy, c, answer)) return answer;
    if (!c.m_bPieceByPiece || !policy.NextBatch(c)) break;
  }
  return policy.Conclude(c);
}

// The hand-off: a node near the root gives its whole list to a
// multithreading level, whose workers run the policy's node on it; the
// level's answer stands unless it did not search.
template <class Policy>
[[gnu::noinline]] TLevelAnswer HandOff(Policy& policy, TNodeCandidates& c) {
  TChessboard* const b = policy.Node();
  const TLevelAnswer answer =
      FindMateMultithreadingLevel(b, Policy::kKey, static_cast<std::uint8_t>(c.m_iCount), c.m_List);
  if (!IsSearched(answer)) return answer;
  TNodeResult r = ResultOf(answer);
  if (r == TNodeResult::Repetition) {
    find_mate::MergeHorizon(find_mate::StateOf(b), b->m_usPliesLeft);
    return LevelAnswerOf(TNodeResult::Repetition);
  }
  // The workers knew nothing of moves the generation left out.
  if (r == TNodeResult::NoMate && c.m_iDoubtful != 0 && !IsSearchInterrupted(b)) r = TNodeResult::Doubtful;
  return LevelAnswerOf(r);
}

// The scheduler strategy's walk, out of line: the serial walk of every
// other node keeps its frame small.
template <class Policy>
[[gnu::noinline]] TNodeResult WalkWithScheduler(Policy& policy, TNodeCandidates& c, int first,
                                                std::unique_ptr<TSchedulerLevel> level) {
  level->SetBlackSearches(Policy::kPlainBlackSearch, Policy::kEdgeFirstBlackSearch);
  TSchedulerStrategy strategy(std::move(level), policy.Node());
  return WalkCandidates(policy, strategy, c, first);
}

// The node's candidates, searched by the strategy that applies: the
// hand-off to a multithreading level, a scheduler level, the node in the
// order its root move's workers leave it, or the node alone. Out of line:
// only nodes with enough plies left come here.
template <class Policy>
[[gnu::noinline]] TNodeResult SearchDeepCandidates(Policy& policy, TNodeCandidates& c, int first) {
  TChessboard* const b = policy.Node();
  if (ShouldHandOffToMultithreadingLevel(b, c.m_iCount, c.m_bPieceByPiece, c.m_pShared != nullptr)) {
    const TLevelAnswer answer = HandOff(policy, c);
    if (IsSearched(answer)) return ResultOf(answer);
  }
  if (c.m_pShared == nullptr && !c.m_bPieceByPiece && c.m_iCount >= 2 && ShouldOpenSchedulerLevel(b, 0)) {
    if (LoadPauseWord(find_mate::StateOf(b)) >= 2 || ConfirmedControlStateForThread(b) == TSolveState::Stop)
      return TNodeResult::NoMate;
    if (std::unique_ptr<TSchedulerLevel> level = OpenSchedulerLevel(b, 0))
      return WalkWithScheduler(policy, c, first, std::move(level));
  }
  if (c.m_pShared == nullptr && TReplyClaim::MayApplyDeep(b)) {
    TClaimStrategy claims(b);
    if (claims.Applies()) return WalkCandidates(policy, claims, c, first);
  }
  TSerialStrategy serial;
  return WalkCandidates(policy, serial, c, first);
}

// A node with fewer plies left is searched by the node alone: one
// comparison keeps the parallel rules off the many nodes near the leaves.
inline constexpr int kFewestDeepPlies = std::min<int>(kFewestParallelPlies, kDeepClaimPlies);

template <class Policy>
TNodeResult SearchCandidates(Policy& policy, TNodeCandidates& c, int first) {
  if (policy.Node()->m_usPliesLeft >= kFewestDeepPlies) return SearchDeepCandidates(policy, c, first);
  TSerialStrategy serial;
  return WalkCandidates(policy, serial, c, first);
}

}  // namespace node_loop
