#pragma once
// The body of FindForcedMateRoot, for the files that build its instances
// (forced_mate_root_instances_*.cpp) and nowhere else. The root move is
// walked by the search core's node loop (node_loop.h), every other
// candidate passed over; the Black half is the forced-mate node's.

#include <algorithm>
#include <cstdint>

#include "forcedmate/forced_mate_node_body.h"
#include "forcedmate/forced_mate_root.h"

namespace forced_mate {

// What each parameter value switches in the root loop.
template <int ForcedMateLevel, int VerifyHeuristics, bool CustomQuickerMateDepth>
struct TForcedMateRootTraits {
  static_assert(ForcedMateLevel >= 0 && ForcedMateLevel < CANDIDATE_LEVELS);
  static_assert(VerifyHeuristics == 1 || VerifyHeuristics == 0 || VerifyHeuristics == 255);

  // Level 0 has one generator for both series.
  static constexpr bool kVerificationSeries = VerifyHeuristics == 1 && ForcedMateLevel != 0;
  static constexpr bool kChecksOnly = ForcedMateLevel == 0;
  static constexpr bool kRetriesAtLevel3 = ForcedMateLevel <= 2;
  static constexpr bool kPreTriesLevel2 = ForcedMateLevel >= 7;
  // A set problem depth reaches every node below the root; the default
  // keeps each level's own probe rule.
  static constexpr int kChildDepth = CustomQuickerMateDepth ? 32767 : ForcedMateLevel <= 6 ? 9 : 11;
  static constexpr int kRetryDepth = CustomQuickerMateDepth ? 32767 : 9;
  // The root child runs no probe of its own; its children the positive depth.
  static constexpr int kRootChildDepth = CustomQuickerMateDepth ? -32767 : -11;
};

// The scorer runs only on a reply list of two or more with this many
// plies left at the root.
constexpr std::uint16_t kRootScorerPlies = 4;

}  // namespace forced_mate

template <int ForcedMateLevel, int VerifyHeuristics, bool LogMoves, bool CustomQuickerMateDepth>
class TForcedMateRootLoopBody : public forced_mate::TForcedMateLoopSide<ForcedMateLevel == 0, LogMoves> {
  using TLoopSide = forced_mate::TForcedMateLoopSide<ForcedMateLevel == 0, LogMoves>;

 public:
  using TTraits = forced_mate::TForcedMateRootTraits<ForcedMateLevel, VerifyHeuristics, CustomQuickerMateDepth>;
  static constexpr std::uint32_t kPauseStepMs = forced_mate::kPauseStepMs;
  static constexpr bool kMarksMoveBeforeMaking = false;

  static_assert(TTraits::kChecksOnly == (ForcedMateLevel == 0));

  TForcedMateRootLoopBody(TChessboard* b, TMove rootMove) : TLoopSide(b), m_RootMove(rootMove) {}

  std::uint8_t Search();

  // The node loop's side: only the root move is searched here (Conclude
  // answers when it failed or is not among the candidates).
  bool Skips(TMove move) const { return !MovesEqual(move, m_RootMove); }
  node_loop::TMoveStep SearchMove(node_loop::TNodeCandidates& c, TChessboard* child, TMove made);

 private:
  using TMoveVerdict = forced_mate::TMoveVerdict;
  using TLoopSide::m_pNode, TLoopSide::m_bPositionRepeated, TLoopSide::m_bProven;

  bool RootChildProvesRootMove();
  TMoveVerdict AnswerReplies(TChessboard* child, TMove made);
  TNodeResult SearchChild(TChessboard* g) const;

  TMove m_RootMove;
};

// The root child answers for the board as a whole: a mate it proves is the
// root move's only when its mating line starts with that move (the node
// leaves its proven move in the context). Any other mate proves nothing
// for this root move, which the loop then searches itself.
template <int L, int VH, bool Log, bool Custom>
bool TForcedMateRootLoopBody<L, VH, Log, Custom>::RootChildProvesRootMove() {
  TChessboard* const b = m_pNode;
  TSearchStatePlain& st = StateOf(b);
  st.m_Line.m_MatingMove = TMove{};
  const TNodeResult r = FindForcedMate<2, VH, false, FM_REGISTER_LOOKUP_AND_STORE, false, TTraits::kRootChildDepth>(
      b, FM_UNBOUNDED_LIMIT);
  return r == TNodeResult::Mate && MovesEqual(st.m_Line.m_MatingMove, m_RootMove) && !IsSearchInterrupted(b);
}

template <int L, int VH, bool Log, bool Custom>
std::uint8_t TForcedMateRootLoopBody<L, VH, Log, Custom>::Search() {
  using namespace forced_mate;
  TChessboard* const b = m_pNode;
  // Step 1: at levels 7 to 9, the level-2 root child after a queen capture.
  if constexpr (TTraits::kPreTriesLevel2) {
    if (IsLevel2FirstTryDue(b) && RootChildProvesRootMove()) return kAnswerMate;
    if (IsSearchInterrupted(b)) return kAnswerNoMate;
  }
  // Step 2: the repetition flag of levels 0 to 2, for the generator and
  // the level-3 retry.
  if constexpr (TTraits::kRetriesAtLevel3) m_bPositionRepeated = IsPositionRepeated(b, REPETITION_PAIRS);
  // Step 3: the level's root candidates; the root move is searched only
  // when it stands among them.
  node_loop::TNodeCandidates c;
  TMove root = m_RootMove;
  c.m_iCount = GenerateRootWhiteCandidates<L, TTraits::kVerificationSeries>(b, c.m_List, &root, m_bPositionRepeated);
  if (c.m_iCount == 0) find_mate::SetDecidingHeuristic<Log>(b, static_cast<std::int32_t>(kEmptyListReason));
  const int first = static_cast<int>(
      std::find_if(c.m_List, c.m_List + c.m_iCount, [&](TMove m) { return MovesEqual(m, root); }) - c.m_List);
  if (first == c.m_iCount) {
    this->Conclude(c);
    return kAnswerNoMate;
  }
  // Step 4: the root move, walked by the node loop (control block, make
  // move, line record). An unwind for a request proves nothing.
  node_loop::TSerialStrategy serial;
  const TNodeResult result = node_loop::WalkCandidates(*this, serial, c, first);
  return m_bProven && result == TNodeResult::Mate && !IsSearchInterrupted(b) ? kAnswerMate : kAnswerNoMate;
}

template <int L, int VH, bool Log, bool Custom>
node_loop::TMoveStep TForcedMateRootLoopBody<L, VH, Log, Custom>::SearchMove(node_loop::TNodeCandidates&,
                                                                             TChessboard* child, TMove made) {
  using namespace forced_mate;
  find_mate::LogMove<Log>(child, made, true);
  // Black escapes by going back to a position of the line.
  if (RepeatsEarlierPosition(child)) return {node_loop::TStep::Next};
  // Step 6 for a proven root move: the mate store, under the register's
  // own gates.
  return this->StepFor(AnswerReplies(child, made), child, [this] { StoreMate(m_pNode, m_pNode->m_usPliesLeft); });
}

// The child of a reply, and at levels 0 to 2 the level-3 retry of a failed
// one where the root position repeats.
template <int L, int VH, bool Log, bool Custom>
TNodeResult TForcedMateRootLoopBody<L, VH, Log, Custom>::SearchChild(TChessboard* g) const {
  const TNodeResult result =
      FindForcedMate<L, VH, Log, FM_REGISTER_LOOKUP_AND_STORE, false, TTraits::kChildDepth>(g, FM_ROOT_CHILD_LIMIT);
  if constexpr (TTraits::kRetriesAtLevel3)
    return forced_mate::RetryAtLevel3(m_pNode, g, result, m_bPositionRepeated, [](TChessboard* board) {
      return FindForcedMate<3, VH, Log, FM_REGISTER_LOOKUP_AND_STORE, false, TTraits::kRetryDepth>(board,
                                                                                                   FM_ROOT_CHILD_LIMIT);
    });
  return result;
}

// Step 5, the Black half of the root move made on child: every reply must
// be mated.
template <int L, int VH, bool Log, bool Custom>
typename TForcedMateRootLoopBody<L, VH, Log, Custom>::TMoveVerdict
TForcedMateRootLoopBody<L, VH, Log, Custom>::AnswerReplies(TChessboard* child, TMove made) {
  TChessboard* const b = m_pNode;
  const bool inCheck = TTraits::kChecksOnly || child->m_cBlackKingChecker != CHECKER_NONE;
  // Mate at once; with the root's last ply spent nothing else mates.
  if (inCheck && BlackHasLegalMove(child) == 0) return TMoveVerdict::Proven;
  if (child->m_usPliesLeft == 0) return TMoveVerdict::Refuted;
  // Black's replies, scored from the root scorer's depth on; every reply
  // must be answered.
  return forced_mate::AnswerEveryReply<TTraits::kChecksOnly, VH, Log>(
      b, child, made, FM_ROOT_CHILD_LIMIT, b->m_usPliesLeft >= forced_mate::kRootScorerPlies,
      [this](TChessboard* g) { return SearchChild(g); });
}

template <int ForcedMateLevel, int VerifyHeuristics, bool LogMoves, bool CustomQuickerMateDepth>
std::uint8_t FindForcedMateRoot(TChessboard* board, TMove rootMove) {
  TForcedMateRootLoopBody<ForcedMateLevel, VerifyHeuristics, LogMoves, CustomQuickerMateDepth> loop(board, rootMove);
  return loop.Search();
}
