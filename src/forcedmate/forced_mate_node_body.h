#pragma once
// The body of FindForcedMate, for the files that build its instances
// (forced_mate_instances_level_*.cpp) and the root loop's body, which
// shares its Black-half steps, and nowhere else.
//
// Every difference between instances is an `if constexpr` on one of the six
// parameters (TForcedMateTraits says what each value switches); the White
// candidate loop is the search core's node loop (node_loop.h), with the
// node's policy below.

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_patterns.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/shared_move_list.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "candidates/candidate_generation.h"
#include "forcedmate/forced_mate_instances.h"
#include "forcedmate/forced_mate_key.h"
#include "forcedmate/forced_mate_level.h"
#include "forcedmate/forced_mate_node.h"
#include "forcedmate/forced_mate_node_rules.h"
#include "forcedmate/forced_mate_probe.h"
#include "heuristics/heuristic_settings_edits.h"
#include "predicates/forced_mate_node_tests.h"
#include "predicates/line_repetition.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "search/find_mate_internals.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two.h"
#include "search/node_control.h"
#include "search/node_loop.h"
#include "search/position_repetition.h"
#include "search/short_mate_register.h"

namespace forced_mate {

using find_mate::LogMove;
using find_mate::LogResult;

// What each parameter value switches on or off in the body.
template <int ForcedMateLevel, int VerifyHeuristics, bool LogMoves, int UseTemporaryRegister,
          bool CapDepthAfterQueenMove, int Depth>
struct TForcedMateTraits {
  static_assert(ForcedMateLevel >= 0 && ForcedMateLevel < CANDIDATE_LEVELS);
  static_assert(VerifyHeuristics == 1 || VerifyHeuristics == 0 || VerifyHeuristics == 255);
  static_assert(UseTemporaryRegister >= FM_REGISTER_NONE && UseTemporaryRegister <= FM_REGISTER_STORE_ONLY);
  static_assert(Depth == 9 || Depth == 11 || Depth == 32767 || Depth == 0 || Depth == 3 || Depth == 7 || Depth == -11 ||
                Depth == -32767);

  static constexpr bool kLooksUp = UseTemporaryRegister == FM_REGISTER_LOOKUP_AND_STORE;
  static constexpr bool kStores = UseTemporaryRegister != FM_REGISTER_NONE;
  static constexpr bool kVerificationSeries = VerifyHeuristics == 1;
  // Level 0 has one generator for both series; its escalations keep the
  // node's series.
  static constexpr bool kOwnGeneratorSeries = kVerificationSeries && ForcedMateLevel != 0;
  // Only checks are tried, so Black is in check on every child.
  static constexpr bool kChecksOnly = ForcedMateLevel == 0;
  static constexpr bool kComputesRepetition = ForcedMateLevel <= 2;
  static constexpr bool kRetriesAtLevel3 = ForcedMateLevel <= 2;
  static constexpr bool kFirstTriesLevel2 = ForcedMateLevel >= 7;
  static constexpr bool kReportsProgress = Depth == 9 || Depth == 3 || Depth == 7;
  static constexpr bool kProbes = Depth > 0;
  static constexpr bool kFilters = Depth != 0;
  // The one-move evaluation's nodes never give their list to workers.
  static constexpr bool kHandsOff = UseTemporaryRegister != FM_REGISTER_STORE_ONLY;
  // Depth 0 and the negative depths enter from outside the grid; their
  // children run the positive depth.
  static constexpr int kChildDepth = Depth < 0 ? -Depth : Depth;
};

constexpr std::uint16_t kRegisterRootPlies = short_mate_register::kShallowRootPlies;
constexpr std::uint16_t kFilterPlies = 13;
constexpr std::uint16_t kFallbackSkipWorstPlies = 13;
constexpr std::uint32_t kPauseStepMs = 10;
constexpr std::uint32_t kEmptyListReason = SH_FINDFORCEDMATE;
constexpr std::uint8_t kEndOfDepth = 252;
constexpr std::uint8_t kDoubtful = 255;
constexpr std::uint8_t kAnswerMate = 1;
constexpr std::uint8_t kAnswerNoMate = 0;

inline TNodeResult AnswerOf(bool mate) { return mate ? TNodeResult::Mate : TNodeResult::NoMate; }

template <bool LogMoves>
void LogByte(const TChessboard* b, std::uint8_t result) {
  if constexpr (LogMoves) ::LogResult(b, result);
}

// The store of a proven node: the bound it was asked for, widened by the
// quicker-mate margin that a probe used. The register's own gates (root of
// 9 plies or fewer, a stop, request or leave aimed at the thread, a cancel,
// en passant or castling the squares do not show) keep it out.
inline void StoreMate(TChessboard* b, std::uint16_t bound) {
  const TSearchStatePlain& st = StateOf(b);
  const std::uint16_t margin = st.m_Counters.m_bQuickerMateToleranceUsed
                                   ? static_cast<std::uint16_t>(2 * st.m_Counters.m_usQuickerMateRegisterMoves)
                                   : 0;
  const std::uint16_t plies = static_cast<std::uint16_t>(std::min(b->m_usPliesLeft, bound) + margin);
  if (st.m_Counters.m_ucRegisterStoresForbidden == 0) short_mate_register::StoreVerdict(b, plies, true);
}

// Step 2: the last one or two moves, by the fixed-depth mate tests.
template <bool LogMoves>
TNodeResult DepthEnd(TChessboard* b, std::uint16_t p) {
  const std::uint16_t r = b->m_usPliesLeft;
  const std::uint16_t d = std::min(p, r);
  bool mate = IsWhiteMateInOne(b);
  if (!mate && d == 3) {
    if (r == 3) {
      mate = IsWhiteMateInTwo(b);
    } else {
      // The limit, not the board, ends here: a stand-in for the board with
      // three plies left.
      TChessboard* copy = ChildSlotOf(b);
      *copy = *b;
      copy->m_pParent = b->m_pParent;
      copy->m_usPliesLeft = 3;
      mate = IsWhiteMateInTwo(copy);
    }
  }
  LogByte<LogMoves>(b, !mate && p < r ? kEndOfDepth : mate ? kAnswerMate : kAnswerNoMate);
  return AnswerOf(mate);
}

// Step 3: the register's answer, or not known. A doubtful answer is a "no"
// only under the forced-mate switch of the entry.
inline TNodeResult RegisterAnswer(TChessboard* b, std::uint16_t p, bool findForcedMateAtEntry) {
  if (!short_mate_register::MayLookUp(b)) return TNodeResult::NotKnown;
  const std::uint8_t known = short_mate_register::LookupWithHeuristics(b, std::min(b->m_usPliesLeft, p));
  if (known == REGISTER_MATE) return TNodeResult::Mate;
  if (known == REGISTER_NO_MATE) return TNodeResult::NoMate;
  if (known == REGISTER_DOUBTFUL && b->m_ucSearchMode < 2 && findForcedMateAtEntry) return TNodeResult::NoMate;
  return TNodeResult::NotKnown;
}

// Step 5: the progress report, with the tick of the last one.
inline void ReportProgress(TChessboard* b) {
  if (!ReportEngineProgress(b)) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  StateOf(b).m_Thread.m_ullLastProgressTick =
      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// The scorer of the node's series: the full scorer, with its forced-mate
// switch on for VerifyHeuristics 0 and 255 (the per-reply checks run inside
// it).
template <int VerifyHeuristics>
inline constexpr TReplyScorerForm kScorerForm =
    VerifyHeuristics == 1 ? TReplyScorerForm::Full : TReplyScorerForm::FullForcedMate;

// A reply MakeBlackMove refused although the rules of chess allow it: a
// heuristic of the board took it away, and a move whose replies were
// thinned so is not proven here. Castling is judged by the king's safety
// alone, so a castling refused for a lost right also counts as taken away:
// that can only cost a mate.
inline bool IsLegalReplyRefused(TChessboard* child, TMove reply) {
  return DropIllegalBlackMoves(child, &reply, 1) == 1;
}

inline int OfficersOf(const std::uint8_t* c, bool white) {
  const int side = white ? 0 : 1;
  return c[FC_WHITE_QUEENS + side] + c[FC_WHITE_ROOKS + side] + c[FC_WHITE_BISHOPS + side] + c[FC_WHITE_KNIGHTS + side];
}

// Step 14, the fallback after a failed child: where Black's officers are
// gone or boxed in after a capture, the generic search may still mate.
template <bool LogMoves>
bool FallbackMates(TChessboard* b, TChessboard* child, TChessboard* g, TMove white, std::uint16_t childLimit) {
  if (g->m_usPliesLeft <= 1) return false;
  const std::uint8_t* c = g->m_ucFigureCounts;
  const bool queenTaken = b->m_ucSquares[white.m_ucTo] == BLACK_QUEEN && child->m_ucFigureCounts[FC_BLACK_QUEENS] == 0;
  if (!queenTaken && !LastCaptureLeftBlackPiecesBlocked(child)) return false;
  if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] == 0) return false;
  const int near = KingDistance(g->WhiteKingSquare(), g->BlackKingSquare()) <= 3 ? 1 : 0;
  if (OfficersOf(c, true) + near < 3) return false;
  const int black = OfficersOf(c, false);
  if (black > 1 || (black == 1 && CanAnyBlackPieceMove(g))) return false;

  std::uint32_t word = g->m_uiSpecialHeuristics & ~SH_FINDFORCEDMATE;
  if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] >= 2 && b->m_usPliesLeft > kFallbackSkipWorstPlies)
    word |= SH_SKIPWORSTWHITEMOVES;
  g->m_uiSpecialHeuristics = word;
  g->m_iHeuristicsKey = ComputeHeuristicsKey(g);
  // The generic search has no limit of its own: the grandchild's plies are
  // cut to the child's limit, so that its mate is one within the node's.
  const std::uint16_t bound = static_cast<std::uint16_t>(2 * childLimit - 1);
  if (bound < g->m_usPliesLeft) g->m_usPliesLeft = bound;
  // The second try with the edge heuristics traded for a Black figure kept
  // blocked is never made: it takes moves away from Black, so a mate it
  // found would rest on replies left out.
  return FindMate<0, LogMoves, true>(g, true) == TNodeResult::Mate;
}

// The level-3 retry of a child search that failed where the node's position
// repeats: retry(g) searches g again, the thread's level set to 3 meanwhile.
template <class TRetry>
TNodeResult RetryAtLevel3(const TChessboard* node, TChessboard* g, TNodeResult result, bool positionRepeated,
                          const TRetry& retry) {
  if (result != TNodeResult::NoMate || !positionRepeated || IsSearchInterrupted(node)) return result;
  const std::int8_t level = ForcedMateSettingsOf(g).m_cForcedMateLevel;
  SetForcedMateLevel(g, 3);
  g->m_iHeuristicsKey = ComputeHeuristicsKey(g);
  result = retry(g);
  SetForcedMateLevel(g, level);
  return result;
}

enum class TMoveVerdict : std::uint8_t { Proven, Refuted, Interrupted };

// Every Black reply to the White move made on child must be mated (the root
// loop and the node alike). searchChild(g) searches the position after a
// reply; childLimit bounds the fallback; the line of b may be interrupted.
template <bool ChecksOnly, int VH, bool Log, class TSearchChild>
TMoveVerdict AnswerEveryReply(TChessboard* b, TChessboard* child, TMove made, std::uint16_t childLimit,
                              bool scoreReplies, const TSearchChild& searchChild) {
  const bool inCheck = ChecksOnly || child->m_cBlackKingChecker != CHECKER_NONE;
  // Black's replies, scored.
  TMove replies[node_loop::kCandidateRoom];
  int count = ChecksOnly ? GenerateBlackEvasions(child, replies) : ListBlackRepliesOfSide(child, replies);
  if (count >= 2 && scoreReplies) {
    // Any verdict rejects the White move; the kept replies must all be answered.
    const TReplyScore scored = ScoreBlackReplies<kScorerForm<VH>, Log>(child, count, replies);
    if (scored.m_Verdict != TReplyVerdict::Kept) return TMoveVerdict::Refuted;
    count = scored.m_iKept;
  }
  TSearchStatePlain& st = StateOf(b);
  const std::uint16_t p = child->m_usPliesLeft;
  st.m_Line.m_ucPlyMoveCount[p] = static_cast<std::uint8_t>(count);
  st.m_Line.m_pPlyMoveList[p] = replies;
  int repliesMade = 0;
  // Every reply must be answered.
  for (int j = 0; j < count; ++j) {
    TChessboard* g = ChildSlotOf(child);
    *g = *child;
    g->m_pParent = child;
    TMove reply = replies[j];
    const std::uint8_t outcome = MakeBlackMove(g, reply, false);
    if (outcome == MAKE_MOVE_REFUSED) {
      // A reply the heuristics took away is still Black's to play.
      if (IsLegalReplyRefused(child, replies[j])) return TMoveVerdict::Refuted;
      continue;
    }
    ++repliesMade;
    if (outcome != MAKE_MOVE_MADE) return TMoveVerdict::Refuted;
    node_loop::MarkMove(st, p, j);
    find_mate::LogMove<Log>(g, reply, true);
    if (RepeatsEarlierPosition(g)) return TMoveVerdict::Refuted;
    const TNodeResult result = searchChild(g);
    if (IsSearchInterrupted(b)) return TMoveVerdict::Interrupted;
    if (result == TNodeResult::Mate) continue;
    // A fallback that mates answers this reply only; the others are still
    // to be searched.
    const bool mates = FallbackMates<Log>(b, child, g, made, childLimit);
    if (IsSearchInterrupted(b)) return TMoveVerdict::Interrupted;
    if (!mates) return TMoveVerdict::Refuted;
  }
  // A stalemate, or every reply refused, is no mate.
  if (!inCheck && repliesMade == 0) return TMoveVerdict::Refuted;
  return TMoveVerdict::Proven;
}

// The node loop's side that the forced-mate node and the root loop share:
// level 0 tries only moves that give check, there is one batch, and a loop
// that proves no move ends without a mate.
template <bool ChecksOnly, bool LogMoves>
class TForcedMateLoopSide {
 public:
  explicit TForcedMateLoopSide(TChessboard* b) : m_pNode(b) {}

  TChessboard* Node() const { return m_pNode; }
  void OnMoveStart() const {}
  bool Admits(TChessboard* child, TMove) const {
    if constexpr (ChecksOnly) return child->m_cBlackKingChecker != CHECKER_NONE;
    return true;
  }
  bool NextBatch(node_loop::TNodeCandidates&) const { return false; }
  TNodeResult Conclude(node_loop::TNodeCandidates&) const {
    LogByte<LogMoves>(m_pNode, kDoubtful);
    return TNodeResult::NoMate;
  }

 protected:
  // The loop's step for the verdict on a White move made on child: a
  // proven move marks the loop proven and is stored by store().
  template <class TStore>
  node_loop::TMoveStep StepFor(TMoveVerdict verdict, TChessboard* child, TStore&& store) {
    switch (verdict) {
      case TMoveVerdict::Proven:
        m_bProven = true;
        store();
        find_mate::LogResult<LogMoves>(child, TNodeResult::Mate);
        return {node_loop::TStep::Answer, TNodeResult::Mate};
      case TMoveVerdict::Interrupted:
        return {node_loop::TStep::Interrupted};
      case TMoveVerdict::Refuted:
        break;
    }
    return {node_loop::TStep::Next};
  }

  TChessboard* m_pNode;
  bool m_bPositionRepeated = false;
  bool m_bProven = false;  // a White move of the loop was proven
};

}  // namespace forced_mate

template <int ForcedMateLevel, int VerifyHeuristics, bool LogMoves, int UseTemporaryRegister,
          bool CapDepthAfterQueenMove, int m_shLookForQuickerMateDepth>
class TForcedMateNode : public forced_mate::TForcedMateLoopSide<ForcedMateLevel == 0, LogMoves> {
  using TLoopSide = forced_mate::TForcedMateLoopSide<ForcedMateLevel == 0, LogMoves>;

 public:
  using TTraits = forced_mate::TForcedMateTraits<ForcedMateLevel, VerifyHeuristics, LogMoves, UseTemporaryRegister,
                                                 CapDepthAfterQueenMove, m_shLookForQuickerMateDepth>;
  static constexpr int kLevel = ForcedMateLevel;
  static constexpr int kDepth = m_shLookForQuickerMateDepth;
  static constexpr std::uint32_t kPauseStepMs = forced_mate::kPauseStepMs;
  static constexpr bool kMarksMoveBeforeMaking = false;
  // The key the node's multithreading level writes into its workers'
  // records: they run this very instance.
  static constexpr TNodeKey kKey = kForcedMateKey<ForcedMateLevel, VerifyHeuristics, LogMoves, UseTemporaryRegister,
                                                  CapDepthAfterQueenMove, m_shLookForQuickerMateDepth>;

  static_assert(TTraits::kChecksOnly == (ForcedMateLevel == 0));

  TForcedMateNode(TChessboard* b, std::uint16_t limit) : TLoopSide(b), m_usLimit(limit) {}

  TNodeResult Search(TSharedMoveList* shared);

  // The node loop's side; Conclude is step 17, no move was proven.
  bool Skips(TMove) const { return false; }
  node_loop::TMoveStep SearchMove(node_loop::TNodeCandidates& c, TChessboard* child, TMove made);

 private:
  using TMoveVerdict = forced_mate::TMoveVerdict;
  using TLoopSide::m_pNode, TLoopSide::m_bPositionRepeated, TLoopSide::m_bProven;

  bool Probe(const forced_mate::TEscalation& escalation);
  TMoveVerdict AnswerReplies(TChessboard* child, TMove made);
  TNodeResult SearchChild(TChessboard* g, std::uint16_t childLimit) const;
  std::uint16_t ChildLimit(const TChessboard* child, TMove made) const;
  std::uint8_t GenerateCandidates(TMove* list, const forced_mate::TEscalation& escalation) const;

  std::uint16_t m_usLimit;
  std::uint16_t m_usPlies = 0;  // the ply budget 2 x limit - 1
};

template <int L, int VH, bool Log, int Reg, bool Cap, int D>
bool TForcedMateNode<L, VH, Log, Reg, Cap, D>::Probe(const forced_mate::TEscalation& escalation) {
  TChessboard* const b = m_pNode;
  const TChessProblem* problem = ProblemOf(b);
  const std::int16_t problemDepth = problem != nullptr ? problem->m_shQuickerMateDepth : -1;
  forced_mate::TProbeHeuristics<VH> heuristics(b);
  const forced_mate::TProbeHit hit = forced_mate::RunQuickerMateProbe<D>(
      b, m_usPlies, problemDepth, escalation.m_bTwoLevels || escalation.m_bOneLevel);
  heuristics.Restore();
  if (!hit.m_bMate) return false;
  if constexpr (TTraits::kStores) forced_mate::StoreMate(b, hit.m_usPlies);
  return true;
}

template <int L, int VH, bool Log, int Reg, bool Cap, int D>
std::uint8_t TForcedMateNode<L, VH, Log, Reg, Cap, D>::GenerateCandidates(
    TMove* list, const forced_mate::TEscalation& escalation) const {
  constexpr bool kSeries = TTraits::kVerificationSeries;
  TChessboard* const b = m_pNode;
  if (escalation.m_bTwoLevels) return GenerateWhiteCandidatesForLevel<kSeries>(b, L + 2, list, m_bPositionRepeated);
  if (escalation.m_bOneLevel) return GenerateWhiteCandidatesForLevel<kSeries>(b, L + 1, list, m_bPositionRepeated);
  return GenerateWhiteCandidates<L, TTraits::kOwnGeneratorSeries>(b, list, m_bPositionRepeated);
}

template <int L, int VH, bool Log, int Reg, bool Cap, int D>
TNodeResult TForcedMateNode<L, VH, Log, Reg, Cap, D>::Search(TSharedMoveList* shared) {
  using namespace forced_mate;
  TChessboard* const b = m_pNode;
  const std::uint16_t r = b->m_usPliesLeft;
  // Step 1: the entry.
  m_usPlies = static_cast<std::uint16_t>(2 * m_usLimit - 1);
  const bool findForcedMateAtEntry = (b->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) != 0;
  // Step 2: the depth end.
  if (m_usPlies <= 3 || r <= 3) return DepthEnd<Log>(b, m_usPlies);
  // Step 3: the register may know the position.
  if constexpr (TTraits::kLooksUp) {
    if (b->m_usRootPlies > kRegisterRootPlies) {
      const TNodeResult known = RegisterAnswer(b, m_usPlies, findForcedMateAtEntry);
      if (known != TNodeResult::NotKnown) return known;
    }
  }
  // Step 4: the escalation flags.
  const TEscalation escalation = EscalationOf(b);
  // Step 5: the progress report.
  if constexpr (TTraits::kReportsProgress) {
    if (IsProgressDue(b)) ReportProgress(b);
  }
  // Step 6: the quicker-mate probe.
  if constexpr (TTraits::kProbes) {
    if (Probe(escalation)) return TNodeResult::Mate;
  }
  // Step 7: the level-2 first try of levels 7 to 9.
  if constexpr (TTraits::kFirstTriesLevel2) {
    if (IsLevel2FirstTryDue(b) && FindForcedMate<2, VH, false, Reg, false, D>(b, m_usLimit) == TNodeResult::Mate)
      return TNodeResult::Mate;
  }
  // Step 8: the repetition flag of levels 0 to 2 and the list.
  if constexpr (TTraits::kComputesRepetition) m_bPositionRepeated = IsPositionRepeated(b, REPETITION_PAIRS);
  node_loop::TNodeCandidates c;
  int first = 0;
  if (shared != nullptr) {
    first = node_loop::TakeSharedCandidates(c, shared);
  } else {
    c.m_iCount = GenerateCandidates(c.m_List, escalation);
    if (c.m_iCount == 0) find_mate::SetDecidingHeuristic<Log>(b, static_cast<std::int32_t>(kEmptyListReason));
  }
  // Step 9: the candidate filter, where both the budget and the plies
  // left exceed 12. A list handed over by a level was filtered by the node
  // that shared it: filtered again, its indices would name other moves.
  if constexpr (TTraits::kFilters) {
    if (shared == nullptr && std::min(m_usPlies, r) >= kFilterPlies) {
      const TWhiteFilterResult filtered = FilterWhiteCandidates(b, c.m_iCount, c.m_List);
      if (filtered.m_Outcome == TWhiteFilterOutcome::Mate) return TNodeResult::Mate;
      c.m_iCount = filtered.m_iKept;
    }
  }
  // Step 10: the hand-off to a multithreading level, whose workers run this
  // instance on the shared list; a level that could not start leaves the
  // whole list to the node.
  if constexpr (TTraits::kHandsOff) {
    if (IsHandOffDue(b, m_usLimit, c.m_iCount, shared != nullptr)) {
      switch (ForcedMateLevelAnswerOf(node_loop::HandOff(*this, c))) {
        case TForcedMateLevelAnswer::Mate:
          return TNodeResult::Mate;
        case TForcedMateLevelAnswer::NoMate:
          return TNodeResult::NoMate;
        case TForcedMateLevelAnswer::NotParallel:
          break;
      }
    }
  }
  // Steps 11 to 17: the White-move loop.
  node_loop::TSerialStrategy serial;
  const TNodeResult result = node_loop::WalkCandidates(*this, serial, c, first);
  // A mate the loop answers only to unwind a manual-control request is no
  // proof: the request may be served by another thread before the caller
  // looks, and the caller would take it for one.
  return m_bProven ? result : TNodeResult::NoMate;
}

template <int L, int VH, bool Log, int Reg, bool Cap, int D>
node_loop::TMoveStep TForcedMateNode<L, VH, Log, Reg, Cap, D>::SearchMove(node_loop::TNodeCandidates&,
                                                                          TChessboard* child, TMove made) {
  using namespace forced_mate;
  find_mate::LogMove<Log>(child, made, true);
  // Step 12: a move back to a position of the line is not tried.
  if (RepeatsEarlierPosition(child)) return {node_loop::TStep::Next};
  return this->StepFor(AnswerReplies(child, made), child, [&] {
    // Read by the root loop, for which the level-2 root child proves only
    // the line it starts.
    StateOf(m_pNode).m_Line.m_MatingMove = made;
    if constexpr (TTraits::kStores) StoreMate(m_pNode, m_usPlies);
  });
}

template <int L, int VH, bool Log, int Reg, bool Cap, int D>
std::uint16_t TForcedMateNode<L, VH, Log, Reg, Cap, D>::ChildLimit(const TChessboard* child, TMove made) const {
  if constexpr (Cap) return forced_mate::QueenCappedLimit(m_pNode, child, made, m_usLimit);
  return static_cast<std::uint16_t>(m_usLimit - 1);
}

// The same instance for the child (the positive depth for the entries from
// outside the grid), and at levels 0 to 2 the level-3 retry of a failed
// child where the node's position repeats.
template <int L, int VH, bool Log, int Reg, bool Cap, int D>
TNodeResult TForcedMateNode<L, VH, Log, Reg, Cap, D>::SearchChild(TChessboard* g, std::uint16_t childLimit) const {
  constexpr int kChildDepth = TTraits::kChildDepth;
  const TNodeResult result = FindForcedMate<L, VH, Log, Reg, Cap, kChildDepth>(g, childLimit);
  if constexpr (TTraits::kRetriesAtLevel3)
    return forced_mate::RetryAtLevel3(m_pNode, g, result, m_bPositionRepeated, [childLimit](TChessboard* board) {
      return FindForcedMate<3, VH, Log, Reg, Cap, kChildDepth>(board, childLimit);
    });
  return result;
}

// Steps 13 to 15 for one White move made on the child.
template <int L, int VH, bool Log, int Reg, bool Cap, int D>
typename TForcedMateNode<L, VH, Log, Reg, Cap, D>::TMoveVerdict TForcedMateNode<L, VH, Log, Reg, Cap, D>::AnswerReplies(
    TChessboard* child, TMove made) {
  TChessboard* const b = m_pNode;
  const bool inCheck = TTraits::kChecksOnly || child->m_cBlackKingChecker != CHECKER_NONE;
  // Step 13: mate at once.
  if (inCheck && BlackHasLegalMove(child) == 0) return TMoveVerdict::Proven;
  // Steps 14 and 15: Black's replies, scored; every reply must be answered.
  const std::uint16_t childLimit = ChildLimit(child, made);
  return forced_mate::AnswerEveryReply<TTraits::kChecksOnly, VH, Log>(
      b, child, made, childLimit, true, [&](TChessboard* g) { return SearchChild(g, childLimit); });
}

template <int ForcedMateLevel, int VerifyHeuristics, bool LogMoves, int UseTemporaryRegister,
          bool CapDepthAfterQueenMove, int m_shLookForQuickerMateDepth>
TNodeResult FindForcedMate(TChessboard* board, std::uint16_t limit) {
  TForcedMateNode<ForcedMateLevel, VerifyHeuristics, LogMoves, UseTemporaryRegister, CapDepthAfterQueenMove,
                  m_shLookForQuickerMateDepth>
      node(board, limit);
  return node.Search(nullptr);
}

template <int ForcedMateLevel, int VerifyHeuristics, bool LogMoves, int UseTemporaryRegister,
          bool CapDepthAfterQueenMove, int m_shLookForQuickerMateDepth>
TNodeResult FindForcedMateOnSharedList(TChessboard* board, TSharedMoveList* shared) {
  TForcedMateNode<ForcedMateLevel, VerifyHeuristics, LogMoves, UseTemporaryRegister, CapDepthAfterQueenMove,
                  m_shLookForQuickerMateDepth>
      node(board, FM_UNBOUNDED_LIMIT);
  return node.Search(shared);
}
