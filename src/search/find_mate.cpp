// The White-to-move node of the generic mate search: entry probes, the
// candidate list, the loop over the candidates, the result and its store.

#include "search/find_mate.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/figure_counts.h"
#include "board/global_register_registry.h"
#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"
#include "board/line_rights.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_hooks.h"
#include "board/shared_move_list.h"
#include "board/special_heuristic_bits.h"
#include "predicates/generic_node_predicates.h"
#include "predicates/move_weighing.h"
#include "search/candidate_checks.h"
#include "search/find_mate_internals.h"
#include "search/mate_in_one.h"
#include "search/mate_in_one_special_rules.h"
#include "search/move_ordering.h"
#include "search/node_control.h"
#include "search/node_loop.h"
#include "search/node_move_lists.h"
#include "search/node_satellites.h"
#include "search/promotion_kinds.h"
#include "search/proof_node_count.h"
#include "search/proven_first_move.h"
#include "search/scheduler_level.h"
#include "search/solve_state.h"
#include "search/solved_position_cache.h"
#include "search/worker_nodes.h"

namespace find_mate {

namespace {

using TCandidates = node_loop::TNodeCandidates;
constexpr int kListRoom = node_loop::kCandidateRoom;

constexpr std::uint32_t kSpecialGenerationMask =
    SH_ONECOLORPLAYPOSSIBLE | SH_ZUGZWANGTRIANGLES | SH_KEYWHITEFIGURE | SH_SEASNAKE | SH_ZUGZWANG;
constexpr std::uint32_t kKingZoneMask =
    SH_ASSERTBLACKKINGSURROUNDED | SH_DONTLETFIGUREUNBLOCK | SH_KEEPKINGWITHINEXTEDGE | SH_KEEPKINGONTHEEDGE;

std::uint8_t GenerateAllWhiteMoves(const TChessboard* b, TMove* list) {
  if (b->m_cWhiteKingChecker != CHECKER_NONE) return GenerateWhiteEvasions(b, list);
  int count = 0;
  for (const int square : board_geometry::kAllSquares) {
    if (!IsWhite(b->m_ucSquares[square])) continue;
    count += GenerateWhiteFigureMoves(b, square, list + count);
    assert(count <= kListRoom - 28);
  }
  return static_cast<std::uint8_t>(count);
}

// UnblockRetry: ready, and the filter switched SH_DONTLETFIGUREUNBLOCK on at
// this node, so a fruitless search may be made once more without it.
enum class TGeneration : std::uint8_t { Ready, Mate, UnblockRetry };

// Fills the next piece's moves (all evasions at once in check). False when
// no piece is left.
bool NextPieceBatch(const TChessboard* b, TCandidates& c) {
  std::uint8_t count = 0;
  const bool more = GenerateNextWhitePieceMoves(b, c.m_List, &count, &c.m_iCursor);
  c.m_iCount = count;
  c.m_bPieceByPiece = more;
  return count > 0 || more;
}

enum class TDefaultKind : std::uint8_t { PieceByPiece, Light, Full, Weighing };

TDefaultKind ChooseDefault(const TChessboard* b) {
  const int p = b->m_usPliesLeft;
  const auto* counts = b->m_ucFigureCounts;
  TDefaultKind kind;
  if (p >= 13)
    kind = (b->m_usNodeFlags & NF_DEPTH_VARIANT) && p == 13 ? TDefaultKind::Light : TDefaultKind::Full;
  else if (p == 11)
    kind = !(b->m_usNodeFlags & NF_PARALLEL_THRESHOLD) &&
                   counts[FC_WHITE_ROOKS] + counts[FC_WHITE_QUEENS] + counts[FC_BLACK_BISHOPS] < 4
               ? TDefaultKind::Light
               : TDefaultKind::Full;
  else if (p == 9)
    kind = TDefaultKind::Light;
  else if (p == 7)
    kind = counts[FC_WHITE_QUEENS] >= 3 ? TDefaultKind::Light : TDefaultKind::PieceByPiece;
  else
    kind = TDefaultKind::PieceByPiece;
  if (kind == TDefaultKind::Light && (b->m_uiSpecialHeuristics & kKingZoneMask)) {
    const int near = KingDistance(b->WhiteKingSquare(), b->BlackKingSquare()) <= 3 ? 1 : 0;
    kind = p < 9 || CountWhiteOfficers(b) + near < 4 ? TDefaultKind::PieceByPiece : TDefaultKind::Weighing;
  }
  return kind;
}

TGeneration GenerateDefault(TChessboard* b, TCandidates& c) {
  const TDefaultKind kind = ChooseDefault(b);
  if (kind == TDefaultKind::PieceByPiece) {
    c.m_iCursor = 0;
    NextPieceBatch(b, c);
    return TGeneration::Ready;
  }
  c.m_iCount = GenerateAllWhiteMoves(b, c.m_List);
  if (b->m_uiSpecialHeuristics & SH_USEBLOCKBLACKPAWNSLEVEL) return TGeneration::Ready;
  if (kind == TDefaultKind::Weighing) {
    c.m_iCount = WeighAndSortWhiteMoves(b, static_cast<std::uint8_t>(c.m_iCount), c.m_List);
    return TGeneration::Ready;
  }
  // The candidate filter; the light form favours its heuristic path. The
  // moves it leaves out make a no-mate answer doubtful.
  const TWhiteFilterResult filtered = FilterWhiteCandidates(b, c.m_iCount, c.m_List, kind == TDefaultKind::Light);
  if (filtered.m_Outcome == TWhiteFilterOutcome::Mate) return TGeneration::Mate;
  c.m_iDoubtful += c.m_iCount - filtered.m_iKept;
  c.m_iCount = filtered.m_iKept;
  const TSearchStatePlain& st = StateOf(b);
  if (kind == TDefaultKind::Full && st.m_HeuristicLine.m_QueenLine.m_bZugzwangTrianglesOn &&
      MatchesZugzwangTrianglePattern(b, st.m_HeuristicLine.m_QueenLine.m_ZugzwangTriangles))
    MoveSuggestedMovesToFront(b, c.m_iCount, c.m_List);
  return filtered.m_bUnblockSwitched ? TGeneration::UnblockRetry : TGeneration::Ready;
}

// Keeps the wanted moves (the list's first n) that White's generator gives,
// in their order: a suggestion is searched only as the legal move it names.
// Out of line, so that the generator's list stays off the node's frame.
[[gnu::noinline]] void KeepGeneratedMoves(const TChessboard* b, TCandidates& c, int n) {
  TMove all[kListRoom];
  const int count = GenerateAllWhiteMoves(b, all);
  c.m_iCount = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < count; ++i)
      if (MovesEqual(all[i], c.m_List[j])) {
        c.m_List[c.m_iCount++] = all[i];
        break;
      }
}

void ClearHeuristic(TChessboard* b, std::uint32_t bit) {
  b->m_uiSpecialHeuristics &= ~bit;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
}

// A quick-mode node whose filter switched SH_DONTLETFIGUREUNBLOCK on and
// that found no mate searches its list once more without it.
bool ShouldRetryWithoutUnblockRule(const TChessboard* b, TNodeResult r) {
  if (IsMate(r) || IsSearchInterrupted(b) || !(b->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return false;
  const TSolveControl* control = SolveControlOf(b);
  const bool safeMode = control != nullptr && control->m_bSafeMode.load(std::memory_order_relaxed) != 0;
  return b->m_ucSearchMode < 2 && !safeMode;
}

// Step 7 of the node: the candidates by the first rule that applies. A rule
// that leaves moves out makes a no-mate answer doubtful.
TGeneration GenerateCandidates(TChessboard* b, TCandidates& c) {
  const std::uint32_t sh = b->m_uiSpecialHeuristics;
  if (!(sh & kSpecialGenerationMask)) return GenerateDefault(b, c);
  if (sh & SH_ZUGZWANGTRIANGLES) {
    const int n = GetSuggestedQueenMoves(b, c.m_List);
    if (n > 0) {
      KeepGeneratedMoves(b, c, n);
      ++c.m_iDoubtful;
      return TGeneration::Ready;
    }
    c.m_iCount = GenerateAllWhiteMoves(b, c.m_List);
    return TGeneration::Ready;
  }
  if (sh & SH_SEASNAKE) {
    const TChessboard* parent = b->m_pParent;
    const TMove whiteMove = parent != nullptr ? parent->m_LastMove : TMove{};
    const TChessboard* beforeWhite = parent != nullptr ? parent->m_pParent : nullptr;
    if (b->m_usPliesLeft < b->m_usRootPlies && beforeWhite != nullptr && !whiteMove.IsNull() &&
        b->m_cWhiteKingChecker == CHECKER_NONE && beforeWhite->m_ucSquares[whiteMove.m_ucTo] == BLACK_PAWN) {
      bool pawnAbove = false;
      for (int s = whiteMove.m_ucTo + 8; s < 56; s += 8) pawnAbove |= b->m_ucSquares[s] == BLACK_PAWN;
      if (!pawnAbove && IsTrackedPawnPathFree(b, whiteMove.m_ucTo)) {
        ClearHeuristic(b, SH_SEASNAKE);
        return GenerateDefault(b, c);
      }
    }
    // The pattern's own list leaves White moves out: a no-mate stays doubtful.
    const TWhiteNodeMoves generated = GenerateSeaSnakeWhiteMoves(b, c.m_List);
    if (generated.m_bWon) return TGeneration::Mate;
    c.m_iCount = generated.m_iCount;
    const TChessProblem* problem = ProblemOf(b);
    if (b->m_usRootPlies - b->m_usPliesLeft == 2 && problem != nullptr && problem->m_setIndicatedMoves2 &&
        !problem->m_setIndicatedMoves2->empty() && problem->m_setIndicatedMoves &&
        !problem->m_setIndicatedMoves->empty())
      c.m_iCount = PrependIndicatedMoves(b, c.m_List, static_cast<std::uint8_t>(c.m_iCount), kListRoom,
                                         *problem->m_setIndicatedMoves2);
    ++c.m_iDoubtful;
    return TGeneration::Ready;
  }
  if (sh & SH_ZUGZWANG) {
    const int n = GetSortIndicationMoves(b, c.m_List);
    if (n > 0) {
      KeepGeneratedMoves(b, c, n);
      ++c.m_iDoubtful;
      return TGeneration::Ready;
    }
    if (b->m_usPliesLeft > 13) {
      c.m_iCount = 0;
      ++c.m_iDoubtful;
      return TGeneration::Ready;
    }
    c.m_iCount = GenerateAllWhiteMoves(b, c.m_List);
    ClearHeuristic(b, SH_ZUGZWANG);
    return TGeneration::Ready;
  }
  if (sh & SH_KEYWHITEFIGURE) {
    ++c.m_iDoubtful;
    if (b->m_usPliesLeft > 7) {
      std::uint8_t key[2] = {NO_SQUARE, 0};
      HeuristicChoiceHooks(b).FindKeyWhiteFigure(b, key);
      if (key[1] != 0) {
        c.m_iCount = FilterWhiteMovesAgainstBlackReturn(b, c.m_List);
        return TGeneration::Ready;
      }
    }
    return GenerateDefault(b, c);
  }
  const std::uint8_t mode = b->m_ucPlayFlags & PF_SPECIAL_RULES;
  if (mode == 1 || mode == 2) ++c.m_iDoubtful;
  return GenerateDefault(b, c);
}

// A White king move away from the Black king that takes nothing is not
// searched under SH_DONTRECEDEBLACKKING.
bool IsRecedingKingMove(const TChessboard* b, TMove move) {
  if (!(b->m_uiSpecialHeuristics & SH_DONTRECEDEBLACKKING) || b->m_ucSearchMode != 1) return false;
  if (b->m_ucSquares[move.m_ucFrom] != WHITE_KING || IsBlack(b->m_ucSquares[move.m_ucTo])) return false;
  const int blackKing = b->BlackKingSquare();
  return KingDistance(move.m_ucTo, blackKing) > KingDistance(move.m_ucFrom, blackKing);
}

// Entry step 2: the temporary register's answer, or not known when there is
// none to use.
template <int NodeKind, bool LogMoves>
TNodeResult ProbeTemporaryRegister(TChessboard* b) {
  TSearchStatePlain& st = StateOf(b);
  const std::uint16_t plies = b->m_usPliesLeft;
  const bool extra = st.m_Counters.m_ucQuickerMateNesting != 0 && st.m_Counters.m_usQuickerMateRegisterMoves != 0;
  if (b->m_usRootPlies <= short_mate_register::kShallowRootPlies || (plies < 3 && !extra)) return TNodeResult::NotKnown;
  if (!short_mate_register::MayLookUp(b)) return TNodeResult::NotKnown;
  TAggregatedTemporaryChessboardRegister& reg = *ProblemOf(b)->m_TemporaryRegister;
  const std::uint8_t r =
      extra ? LookupTemporaryRegisterWithBounds(
                  reg, b, plies, static_cast<std::uint16_t>(plies + 2 * st.m_Counters.m_usQuickerMateRegisterMoves))
            : LookupTemporaryRegister(reg, b, plies);
  if (static_cast<std::int8_t>(r) <= -2) return TNodeResult::NotKnown;
  if (r == REGISTER_DOUBTFUL && b->m_ucSearchMode >= 2) return TNodeResult::NotKnown;
  // The defence analysis measures costs: an answer outside the quicker-mate
  // probes counts only when the position's cost is known.
  if (ProblemOf(b)->m_bDefenceAnalysis != 0 && st.m_Counters.m_ucQuickerMateNesting == 0 &&
      !KnowsCostOfRegisterAnswer<NodeKind>(b))
    return TNodeResult::NotKnown;
  SetDecidingHeuristic<LogMoves>(b, r != 0 ? -1 : 0);
  LogRegisterAnswer<LogMoves>(b, r);
  if (r == REGISTER_LONGER_MATE) {
    st.m_Counters.m_bQuickerMateToleranceUsed = true;
    return TNodeResult::Mate;
  }
  return r == REGISTER_MATE ? TNodeResult::Mate : r == REGISTER_NO_MATE ? TNodeResult::NoMate : TNodeResult::Doubtful;
}

// The precalculated data of the node's material, when make-move marked the
// node for it: an exact answer of chess, so it holds in pruned searches too.
// The data know no castling or en-passant rights, and "no data" answers
// nothing. The root asks for its key moves, which no answer here names.
TNodeResult ProbeGlobalRegisterAtEntry(TChessboard* b) {
  if ((b->m_usNodeFlags & NF_GLOBAL_REGISTER) == 0 || b->m_usPliesLeft == b->m_usRootPlies || IsDefenceAnalysis(b) ||
      !HasNoCastlingOrEnPassantRights(b))
    return TNodeResult::NotKnown;
  const TGlobalRegisterPin reg(GetGlobalRegisterForNode(b));
  if (!reg) return TNodeResult::NotKnown;
  return GlobalRegisterVerdict(*reg.get(), b);
}

void ReportProgress(TChessboard* b) {
  const int p = b->m_usPliesLeft;
  if (p % 16 != 9 || (p != 9 && b->m_usRootPlies - p < 9)) return;
  if (ReportEngineProgress(b)) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    StateOf(b).m_Thread.m_ullLastProgressTick =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
  // A key proven elsewhere since this line began: the line is searched no
  // further. The stop takes effect at the node's next poll.
  if (HintMoveQueueOf(b) != nullptr && IsFirstMoveOfLineProven(b)) StopLineOfProvenFirstMove(b);
}

// The mate handling of a candidate that mated.
template <int NodeKind, bool ProbeRegisters>
TNodeResult HandleMate(TChessboard* b, TMove move, const TProofMarksOf<NodeKind>& proof) {
  proof.TakeBackFailedMoves(b);
  TSearchStatePlain& st = StateOf(b);
  const std::uint16_t plies = b->m_usPliesLeft;
  if (b->m_uiSpecialHeuristics & SH_ZUGZWANGTRIANGLES) st.m_Line.m_uZugzwangMatingMove = move;
  const std::uint16_t stored = static_cast<std::uint16_t>(
      plies + (st.m_Counters.m_bQuickerMateToleranceUsed ? 2 * st.m_Counters.m_usQuickerMateRegisterMoves : 0));
  const TMove last = b->m_LastMove;
  if (b->m_pParent != nullptr && !last.IsNull() && last.PromotionKind() != 0) {
    st.m_Line.m_bSkipOtherPromotions = move.m_ucTo == last.m_ucTo;
    if (st.m_Line.m_bSkipOtherPromotions) {
      // The mate took the promoted man on its square: it holds whatever
      // Black promoted to.
      const TFigureCode promoted = b->m_ucSquares[last.m_ucTo];
      TShortSquareList kinds;
      ListOtherPromotionTypes(last.m_ucPromotion, kinds);
      for (const std::uint8_t kind : kinds) {
        b->m_ucSquares[last.m_ucTo] = static_cast<TFigureCode>(BLACK | kind);
        StoreCertain(b, stored, true);
      }
      b->m_ucSquares[last.m_ucTo] = promoted;
    }
  }
  const bool filed = kKeepsProofCount<NodeKind> && MayStore(b);
  StoreCertain(b, stored, true);
  if (filed) proof.RecordCost(b, 0, 0);
  if constexpr (!ProbeRegisters) st.m_Line.m_MatingMove = move;
  return TNodeResult::Mate;
}

// The generic node's side of the candidate loop.
template <int NodeKind, bool LogMoves, bool ProbeRegisters>
class TGenericNodePolicy {
 public:
  static constexpr std::uint32_t kPauseStepMs = NODE_PAUSE_STEP_MS;
  static constexpr bool kMarksMoveBeforeMaking = false;
  static constexpr TNodeKey kKey = kGenericNodeKey<NodeKind, LogMoves>;
  static constexpr TSchedulerLevel::TBlackSearch kPlainBlackSearch = &FindMateBlackToMove<NodeKind, LogMoves>;
  static constexpr TSchedulerLevel::TBlackSearch kEdgeFirstBlackSearch =
      &FindMateBlackToMoveEdgeFirst<NodeKind, LogMoves>;

  TGenericNodePolicy(TChessboard* b, TProofMarksOf<NodeKind>& proof)
      : m_pNode(b), m_Proof(proof), m_bEdgeFirstNode(IsEdgeFirstNode(b)) {}

  TChessboard* Node() const { return m_pNode; }
  void OnMoveStart() { m_Proof.MarkMoveStart(m_pNode); }
  bool Skips(TMove move) const { return IsRecedingKingMove(m_pNode, move); }

  bool Admits(TChessboard* child, TMove made) const {
    LogMove<LogMoves>(child, made, true);
    const std::uint32_t reason = RejectingHeuristicOfCandidate(m_pNode, child, made);
    if (reason == 0) return true;
    SetDecidingHeuristic<LogMoves>(child, static_cast<std::int32_t>(reason));
    LogResult<LogMoves>(child, TNodeResult::Doubtful);
    return false;
  }

  node_loop::TMoveStep SearchMove(TCandidates& c, TChessboard* child, TMove made) {
    return node_loop::SearchSerially(*this, c, child, made);
  }

  TNodeResult SearchChild(TChessboard* child) const {
    return m_bEdgeFirstNode && ShouldTryKingOnEdgeFirstBlack(child) ? kEdgeFirstBlackSearch(child)
                                                                    : kPlainBlackSearch(child);
  }

  void LogChildMate(const TChessboard* child, TNodeResult result) const {
    if (result == TNodeResult::Mate) LogResult<LogMoves>(child, TNodeResult::Mate);
  }

  TNodeResult Mate(TMove move) const { return HandleMate<NodeKind, ProbeRegisters>(m_pNode, move, m_Proof); }
  bool NextBatch(TCandidates& c) const { return NextPieceBatch(m_pNode, c); }
  TNodeResult Conclude(TCandidates& c) const;

 private:
  // Near the root, with the Black king on the edge, a child is searched
  // first with the king kept there.
  static bool IsEdgeFirstNode(const TChessboard* b) {
    const std::uint16_t plies = b->m_usPliesLeft;
    return plies >= 17 && b->m_usRootPlies - plies <= 9 && b->m_ucSearchMode < 2 &&
           (!(b->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) || !IsKingMoveStrict(StateOf(b))) &&
           b->EdgeDistanceOfBlackKing() == 0;
  }

  TChessboard* m_pNode;
  TProofMarksOf<NodeKind>& m_Proof;
  bool m_bEdgeFirstNode;
};

// The store rule: the end of a node in which no candidate mated.
template <int NodeKind, bool LogMoves, bool ProbeRegisters>
TNodeResult TGenericNodePolicy<NodeKind, LogMoves, ProbeRegisters>::Conclude(TCandidates& c) const {
  TChessboard* const b = m_pNode;
  TSearchStatePlain& st = StateOf(b);
  const std::uint16_t plies = b->m_usPliesLeft;
  if (IsSearchInterrupted(b)) return TNodeResult::NoMate;
  // A level worker searched only its share of the moves.
  const bool mayStore = c.m_pShared == nullptr;
  const TSolveControl* control = SolveControlOf(b);
  const bool safeMode = control != nullptr && control->m_bSafeMode.load(std::memory_order_relaxed) != 0;
  if (b->m_ucSearchMode < 2 && !safeMode) {
    TNodeResult result = TNodeResult::NoMate;
    if (c.m_iRepetitions != 0) {
      ++c.m_iDoubtful;
      MergeHorizon(st, plies);
      result = TNodeResult::Repetition;
    } else if (c.m_iDoubtful != 0) {
      result = TNodeResult::Doubtful;
    }
    const bool filed = kKeepsProofCount<NodeKind> && mayStore && MayStore(b);
    if (!mayStore) {
    } else if (c.m_iDoubtful != 0) {
      StoreDoubtful(b, plies);
      if (filed) m_Proof.RecordCost(b, b->m_uiSpecialHeuristics, b->m_iHeuristicsKey);
    } else {
      StoreCertain(b, plies, false);
      if (filed) m_Proof.RecordCost(b, 0, 0);
    }
    LogResult<LogMoves>(b, result);
    return result;
  }
  const std::uint16_t horizon = plies + 1 < NODE_STACK_SIZE ? st.m_Line.m_usPlyMaxValues[plies + 1] : 0;
  if (horizon > plies) {
    LogResult<LogMoves>(b, TNodeResult::Repetition);
    MergeHorizon(st, plies);
    return TNodeResult::Repetition;
  }
  const bool filed = kKeepsProofCount<NodeKind> && mayStore && MayStore(b);
  if (horizon == 0 && c.m_iDoubtful == 0) {
    if (mayStore) StoreCertain(b, plies, false);
    if (filed) m_Proof.RecordCost(b, 0, 0);
    LogResult<LogMoves>(b, TNodeResult::NoMate);
    return TNodeResult::NoMate;
  }
  if (!mayStore) {
  } else if (b->m_uiSpecialHeuristics != 0) {
    StoreDoubtful(b, plies);
    if (filed) m_Proof.RecordCost(b, b->m_uiSpecialHeuristics, b->m_iHeuristicsKey);
  } else if (c.m_iDoubtful == 0) {
    StoreCertain(b, plies, false);
  }
  LogResult<LogMoves>(b, TNodeResult::Doubtful);
  return c.m_iDoubtful != 0 || b->m_uiSpecialHeuristics != 0 ? TNodeResult::Doubtful : TNodeResult::NoMate;
}

}  // namespace

// shared: a level worker's list, taken as the node's candidates.
template <int NodeKind, bool LogMoves, bool ProbeRegisters>
TNodeResult SearchWhiteNode(TChessboard* b, bool probeTemporaryRegister, TSharedMoveList* shared) {
  const std::uint16_t plies = b->m_usPliesLeft;
  TProofMarksOf<NodeKind> proof(b);

  if constexpr (ProbeRegisters) {
    const TNodeResult known = ProbeGlobalRegisterAtEntry(b);
    if (known != TNodeResult::NotKnown) return known;
    // The defence analysis's own node looks up whatever its caller says.
    if (probeTemporaryRegister || NodeKind == 1) {
      const TNodeResult r = ProbeTemporaryRegister<NodeKind, LogMoves>(b);
      if (r != TNodeResult::NotKnown) return r;
    }
  }

  proof.MarkEntry(b);
  if (plies <= 3) {
    CountNode(b);
    if constexpr (NodeKind == 2) proof.CountLightNode(b);
  }
  if constexpr (ProbeRegisters) {
    if (plies == 1) return IsWhiteMateInOne(b) ? TNodeResult::Mate : TNodeResult::NoMate;
  } else {
    // The finder leaves the mating move in m_MatingMove.
    if (plies == 1) return FindMateInOneMoveSpecialRules<true>(b) ? TNodeResult::Mate : TNodeResult::NoMate;
  }
  if (plies == 0) return TNodeResult::NoMate;

  if (IsKingOnEdgeGateOpen(b) && ShouldTryKingOnEdgeFirstWhite(b)) {
    const TNodeResult r = TryFindMateKeepingKingOnEdge<NodeKind, LogMoves>(b);
    if (IsMate(r)) return r;
  }
  ReportProgress(b);
  if constexpr (ProbeRegisters) {
    if (IsExtraBishopGateOpen(b) && FindMateForEveryExtraBishopSquare<NodeKind, LogMoves>(b)) {
      LogResult<LogMoves>(b, TNodeResult::Mate);
      return TNodeResult::Mate;
    }
  }

  TCandidates c;
  int first = 0;
  TGeneration generation = TGeneration::Ready;
  if (shared != nullptr) {
    // A worker of a level: this node searches only the moves it takes from
    // the list, so it stores no verdict of its own.
    first = node_loop::TakeSharedCandidates(c, shared);
  } else if ((generation = GenerateCandidates(b, c)) == TGeneration::Mate) {
    LogResult<LogMoves>(b, TNodeResult::Mate);
    return TNodeResult::Mate;
  }
  TGenericNodePolicy<NodeKind, LogMoves, ProbeRegisters> policy(b, proof);
  const TNodeResult r = node_loop::SearchCandidates(policy, c, first);
  if (generation != TGeneration::UnblockRetry || !ShouldRetryWithoutUnblockRule(b, r)) return r;
  // The same filtered list once more: White stays restricted and the moves
  // left out still count, so a no-mate stays doubtful.
  ClearHeuristic(b, SH_DONTLETFIGUREUNBLOCK);
  return node_loop::SearchCandidates(policy, c, first);
}

}  // namespace find_mate

template <int NodeKind, bool LogMoves, bool ProbeRegisters>
TNodeResult FindMate(TChessboard* board, bool probeTemporaryRegister) {
  return find_mate::SearchWhiteNode<NodeKind, LogMoves, ProbeRegisters>(board, probeTemporaryRegister, nullptr);
}

template <int NodeKind, bool LogMoves>
TNodeResult FindMateOnSharedList(TChessboard* board, TSharedMoveList* shared) {
  return find_mate::SearchWhiteNode<NodeKind, LogMoves, true>(board, true, shared);
}

// The instances: the main search's node with and without the moves log,
// and its top-node form without register probes.
template TNodeResult FindMate<0, false, true>(TChessboard*, bool);
template TNodeResult FindMate<0, true, true>(TChessboard*, bool);
template TNodeResult FindMate<0, false, false>(TChessboard*, bool);
// The defence analysis's node and the light node below its replies.
template TNodeResult FindMate<1, false, true>(TChessboard*, bool);
template TNodeResult FindMate<1, true, true>(TChessboard*, bool);
template TNodeResult FindMate<2, false, true>(TChessboard*, bool);
template TNodeResult FindMate<2, true, true>(TChessboard*, bool);
// Their top-node forms without register probes, for the queen-line test.
template TNodeResult FindMate<1, false, false>(TChessboard*, bool);
template TNodeResult FindMate<2, false, false>(TChessboard*, bool);
// The level workers' entries: the probing node of each kind and log switch.
template TNodeResult FindMateOnSharedList<0, false>(TChessboard*, TSharedMoveList*);
template TNodeResult FindMateOnSharedList<0, true>(TChessboard*, TSharedMoveList*);
template TNodeResult FindMateOnSharedList<1, false>(TChessboard*, TSharedMoveList*);
template TNodeResult FindMateOnSharedList<1, true>(TChessboard*, TSharedMoveList*);
template TNodeResult FindMateOnSharedList<2, false>(TChessboard*, TSharedMoveList*);
template TNodeResult FindMateOnSharedList<2, true>(TChessboard*, TSharedMoveList*);

TNodeResult FindMate(TChessboard* board, bool probeTemporaryRegister) {
  return FindMate<0, false, true>(board, probeTemporaryRegister);
}

TNodeResult FindMateWithoutRegisterProbes(TChessboard* board, bool probeTemporaryRegister) {
  return FindMate<0, false, false>(board, probeTemporaryRegister);
}
