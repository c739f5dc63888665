#include "search/forced_mate_pruning_search.h"

#include <algorithm>
#include <chrono>

#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "candidates/candidate_generation.h"
#include "predicates/forced_mate_node_tests.h"
#include "predicates/side_move_lists.h"
#include "register/temporary_chessboard_register.h"
#include "search/find_mate.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two.h"
#include "search/node_control.h"
#include "search/node_loop.h"
#include "search/position_repetition.h"
#include "search/quicker_mate_probes.h"
#include "search/reply_scorer_services.h"
#include "search/short_mate_register.h"
#include "search/solve_state.h"

namespace {

constexpr std::uint8_t kBaseLevel = 3;
constexpr std::uint16_t kRaisedLevelPlies = 13;
constexpr std::uint16_t kSeriesPlies = 6;  // plies since the root before the grandparent is asked
constexpr std::uint16_t kProbeWithinPliesUpTo = 15;
constexpr std::uint16_t kProbeCap = 11;
constexpr std::uint16_t kSmallProbeCap = 3;
constexpr std::uint16_t kScorerPlies = 4;
constexpr std::uint16_t kSpecialHeuristicsPlies = 12;
constexpr std::uint32_t kBlockedFigureHeuristics = 0x80044;
constexpr std::uint32_t kBlockedFigureReplacement = 0x2004000;
constexpr std::uint32_t kSkipWorstPlies = 13;

void SetHeuristics(TChessboard* b, std::uint32_t word) {
  b->m_uiSpecialHeuristics = word;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
}

void StoreMate(TChessboard* b, std::uint16_t plies) {
  if (StateOf(b).m_ucRegisterStoresForbidden == 0) short_mate_register::StoreVerdict(b, plies, true);
}

// The register's extra plies granted to a quicker-mate probe that used them.
std::uint16_t ToleranceUsed(const TChessboard* b) {
  const TSearchStatePlain& st = StateOf(b);
  return st.m_bQuickerMateToleranceUsed ? static_cast<std::uint16_t>(2 * st.m_usQuickerMateRegisterMoves) : 0;
}

// Step 2: the mate-in-one and mate-in-two tests of the last plies.
TNodeResult NearLeaves(TChessboard* b, std::uint16_t plies) {
  const std::uint16_t left = b->m_usPliesLeft;
  const std::uint16_t n = std::min(plies, left);
  if (n != 3) return IsWhiteMateInOne(b) ? TNodeResult::Mate : TNodeResult::NoMate;
  if (IsWhiteMateInOne(b)) return TNodeResult::Mate;
  if (left == 1) return TNodeResult::NoMate;
  if (left <= 3) return IsWhiteMateInTwo(b) ? TNodeResult::Mate : TNodeResult::NoMate;
  TChessboard* copy = ChildSlotOf(b);
  *copy = *b;
  copy->m_pParent = b->m_pParent;
  copy->m_usPliesLeft = 3;
  return IsWhiteMateInTwo(copy) ? TNodeResult::Mate : TNodeResult::NoMate;
}

// Step 3: mate or no mate when the register decides the node, else not
// known.
TNodeResult RegisterAnswer(TChessboard* b, std::uint16_t plies) {
  if (!short_mate_register::MayLookUp(b)) return TNodeResult::NotKnown;
  const std::uint8_t known = short_mate_register::LookupWithHeuristics(b, std::min(plies, b->m_usPliesLeft));
  if (known == REGISTER_UNKNOWN || known == 253) return TNodeResult::NotKnown;
  if (known == REGISTER_DOUBTFUL && b->m_ucSearchMode >= 2) return TNodeResult::NotKnown;
  if (b->m_uiSpecialHeuristics & SH_FINDFORCEDMATE)
    return known == REGISTER_MATE ? TNodeResult::Mate : TNodeResult::NoMate;
  return known == REGISTER_DOUBTFUL ? TNodeResult::NotKnown : static_cast<TNodeResult>(known);
}

// Step 4: the level is raised where the line nearly repeats.
std::uint8_t CandidateLevel(const TChessboard* b) {
  if (b->m_usPliesLeft < kRaisedLevelPlies) return kBaseLevel;
  if (IsRepetitionButForCapturedPawn(b)) return kBaseLevel + 2;
  const TChessboard* up = b->m_pParent != nullptr ? b->m_pParent->m_pParent : nullptr;
  if (b->m_usRootPlies - b->m_usPliesLeft >= kSeriesPlies && up != nullptr && IsRepetitionButForCapturedPawn(up))
    return kBaseLevel + 1;
  return kBaseLevel;
}

// Step 5: progress is reported where 11 plies (mod 32) are left, away from the root.
void ReportProgress(TChessboard* b) {
  const int p = b->m_usPliesLeft;
  if (p % 32 != 11 || (p != 11 && b->m_usRootPlies - p <= 10)) return;
  if (ReportEngineProgress(b)) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    StateOf(b).m_ullLastProgressTick =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
}

// Step 6: the probe runs without the board's heuristics.
bool QuickerMateProbe(TChessboard* b, std::uint16_t plies) {
  const std::uint32_t word = b->m_uiSpecialHeuristics;
  const std::int32_t key = b->m_iHeuristicsKey;
  SetHeuristics(b, 0);
  const std::uint16_t left = b->m_usPliesLeft;
  std::uint16_t g;
  bool mate;
  if (plies <= kProbeWithinPliesUpTo) {
    g = std::min<std::uint16_t>(std::min<std::uint16_t>(plies - 2, left), kProbeCap);
    mate = LookForQuickerMateWithinPlies(b, g);
  } else if (left == kProbeCap) {
    g = kProbeCap;
    mate = LookForQuickerMate<kProbeCap>(b);
  } else {
    g = std::min(left, kSmallProbeCap);
    mate = LookForQuickerMate<kSmallProbeCap>(b);
  }
  b->m_uiSpecialHeuristics = word;
  b->m_iHeuristicsKey = key;
  if (mate) {
    const std::uint16_t extra = ToleranceUsed(b);
    StoreMate(b, static_cast<std::uint16_t>(std::min(left, g) + extra));
  }
  return mate;
}

int CountMinorAndMajorMen(const std::uint8_t* c, bool white) {
  const int side = white ? 0 : 1;
  return c[FC_WHITE_QUEENS + side] + c[FC_WHITE_ROOKS + side] + c[FC_WHITE_BISHOPS + side] + c[FC_WHITE_KNIGHTS + side];
}

// Step 9.7: a reply the forcing moves do not refute may still lose to the
// generic search where Black's pieces stand blocked.
bool GenericNodeRefutes(TChessboard* b, TChessboard* child, TChessboard* g, TMove white) {
  if (g->m_usPliesLeft < 2) return false;
  const std::uint8_t* c = g->m_ucFigureCounts;
  const bool queenTaken = b->m_ucSquares[white.m_ucTo] == BLACK_QUEEN && c[FC_BLACK_QUEENS] == 0;
  if (!LastCaptureLeftBlackPiecesBlocked(child) && !queenTaken) return false;
  if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] == 0) return false;
  const int near = KingDistance(g->WhiteKingSquare(), g->BlackKingSquare()) <= 3 ? 1 : 0;
  if (CountMinorAndMajorMen(c, true) + near < 3) return false;
  const int black = CountMinorAndMajorMen(c, false);
  if (black > 1 || (black == 1 && CanAnyBlackPieceMove(g))) return false;

  const std::uint32_t word = g->m_uiSpecialHeuristics;
  std::uint32_t trial = word & ~SH_FINDFORCEDMATE;
  if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] >= 2 && b->m_usPliesLeft > kSkipWorstPlies)
    trial |= SH_SKIPWORSTWHITEMOVES;
  const TChessboard saved = *g;
  SetHeuristics(g, trial);
  bool mate = FindMate(g, true) == TNodeResult::Mate;
  *g = saved;
  if (!mate && (word & kBlockedFigureHeuristics) != 0 && !IsSearchInterrupted(b)) {
    SetHeuristics(g, (trial & ~kBlockedFigureHeuristics) | kBlockedFigureReplacement);
    int square = -1;
    for (int s = 0; s < 64 && square < 0; ++s) {
      const TFigureCode code = g->m_ucSquares[s];
      if (code == BLACK_BISHOP || code == BLACK_ROOK || code == BLACK_QUEEN || code == BLACK_KNIGHT) square = s;
    }
    const std::uint8_t slot = square >= 0 ? AddDontLetFigureUnblockSquare(g, square) : KEPT_BLOCKED_NOT_ADDED;
    g->m_iHeuristicsKey = ComputeHeuristicsKey(g);
    mate = FindMate(g, true) == TNodeResult::Mate;
    if (slot != KEPT_BLOCKED_NOT_ADDED) RemoveMarkedSquare(g, slot);
    *g = saved;
  }
  return mate;
}

enum class TMoveResult : std::uint8_t { kMates, kFails, kInterrupted };

// Steps 9.4 to 9.8: judge one White move made on the child; it mates when
// every Black reply loses.
TMoveResult JudgeWhiteMove(TChessboard* b, TChessboard* child, TMove white, std::uint16_t limit) {
  const std::uint16_t left = b->m_usPliesLeft;
  if (child->m_cBlackKingChecker >= 0 && BlackHasLegalMove(child) == 0) {
    StoreMate(b, static_cast<std::uint16_t>(left + ToleranceUsed(b)));
    return TMoveResult::kMates;
  }
  if (child->m_usPliesLeft == 0) return TMoveResult::kFails;
  TMove replies[MAX_MOVES];
  int count = ListBlackRepliesOfSide(child, replies);
  if (count >= 2 && left >= kScorerPlies) count = FilterAndOrderBlackMoves(child, count, replies);
  if (count < 0) return TMoveResult::kFails;
  TSearchStatePlain& st = StateOf(b);
  bool replyMade = false;
  for (int j = 0; j < count; ++j) {
    TChessboard* g = ChildSlotOf(child);
    *g = *child;
    g->m_pParent = child;
    TMove reply = replies[j];
    const std::uint8_t made = MakeBlackMove(g, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made != MAKE_MOVE_MADE) return TMoveResult::kFails;
    replyMade = true;
    st.m_ucPlyMoveIndex[child->m_usPliesLeft] = static_cast<std::uint8_t>(j);
    st.m_ucPlyReportedMoveIndex[child->m_usPliesLeft] = static_cast<std::uint8_t>(j);
    // A repetition is no mate, only a line that ends the search here.
    if (IsPositionRepeated(g, REPETITION_PAIRS)) return TMoveResult::kFails;
    const TNodeResult r = FindForcedMateForPruningChecks(g, static_cast<std::uint16_t>(limit - 1));
    if (IsSearchInterrupted(b)) return TMoveResult::kInterrupted;
    if (r != TNodeResult::NoMate) continue;
    if (!GenericNodeRefutes(b, child, g, white)) return TMoveResult::kFails;
    if (IsSearchInterrupted(b)) return TMoveResult::kInterrupted;
  }
  if (!replyMade && child->m_cBlackKingChecker < 0) return TMoveResult::kFails;
  StoreMate(b, left);
  return TMoveResult::kMates;
}

// The pruning search's side of the candidate loop: every move is judged by
// its Black replies; an interruption ends the node.
class TPruningNodePolicy {
 public:
  static constexpr std::uint32_t kPauseStepMs = 10;
  static constexpr bool kMarksMoveBeforeMaking = true;

  TPruningNodePolicy(TChessboard* b, std::uint16_t limit) : m_pNode(b), m_usLimit(limit) {}

  TChessboard* Node() const { return m_pNode; }
  void OnMoveStart() const {}
  bool Skips(TMove) const { return false; }
  bool Admits(TChessboard*, TMove) const { return true; }

  node_loop::TMoveStep SearchMove(node_loop::TNodeCandidates&, TChessboard* child, TMove made) const {
    switch (JudgeWhiteMove(m_pNode, child, made, m_usLimit)) {
      case TMoveResult::kMates:
        return {node_loop::TStep::Answer, TNodeResult::Mate};
      case TMoveResult::kInterrupted:
        return {node_loop::TStep::Answer, TNodeResult::NoMate};
      case TMoveResult::kFails:
        break;
    }
    return {node_loop::TStep::Next};
  }

  bool NextBatch(node_loop::TNodeCandidates&) const { return false; }
  TNodeResult Conclude(node_loop::TNodeCandidates&) const { return TNodeResult::NoMate; }

 private:
  TChessboard* m_pNode;
  std::uint16_t m_usLimit;
};

}  // namespace

TNodeResult FindForcedMateForPruningChecks(TChessboard* b, std::uint16_t limit) {
  if (limit == 0) return TNodeResult::NoMate;
  const std::uint16_t plies = static_cast<std::uint16_t>(2 * limit - 1);
  const std::uint16_t left = b->m_usPliesLeft;
  // Step 1: this instance is never handed a move list.
  // Step 2: near the leaves the mate-in-one and mate-in-two tests decide.
  if (left < 4 || plies < 5) return NearLeaves(b, plies);
  // Step 3: the register may decide the node.
  const TNodeResult known = RegisterAnswer(b, plies);
  if (known != TNodeResult::NotKnown) return known;
  // Steps 4 to 6: the candidate level, the progress report and the quicker-mate probe.
  const std::uint8_t level = CandidateLevel(b);
  ReportProgress(b);
  if (QuickerMateProbe(b, plies)) return TNodeResult::Mate;
  // Step 7: the forcing candidates, filtered by the special heuristics
  // far enough from the leaves.
  node_loop::TNodeCandidates c;
  c.m_iCount = GenerateWhiteCandidatesForLevel<false>(b, level, c.m_List, false);
  if (std::min(plies, left) > kSpecialHeuristicsPlies) {
    std::uint32_t found = 0;
    std::uint8_t filterByte = 0;
    c.m_iCount = CandidateFilterHooks(b).ApplySpecialHeuristicsToWhiteMoves(b, static_cast<std::uint8_t>(c.m_iCount),
                                                                            c.m_List, &found, &filterByte);
    if (found != 0) return TNodeResult::Mate;
  }
  // Step 8: the hand-off to the multithreading level needs a limit above
  // 0x3FFF, which no caller passes; the moves are searched here.
  // Step 9: the node's own loop over the candidates.
  TPruningNodePolicy policy(b, limit);
  node_loop::TSerialStrategy serial;
  return node_loop::WalkCandidates(policy, serial, c, 0);
}
