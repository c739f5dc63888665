// The Black-to-move half of the generic mate search node and its edge-first
// wrapper.

#include <algorithm>
#include <bit>
#include <chrono>
#include <thread>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/figure_counts.h"
#include "board/global_register_registry.h"
#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/move_generators.h"
#include "board/side_move_generation.h"
#include "board/special_heuristic_bits.h"
#include "board/square_masks.h"
#include "predicates/generic_node_predicates.h"
#include "predicates/kept_blocked_checks.h"
#include "predicates/uncapturable_checks.h"
#include "search/defence_reply_book.h"
#include "search/find_mate.h"
#include "search/find_mate_internals.h"
#include "search/node_control.h"
#include "search/position_repetition.h"
#include "search/proof_node_count.h"
#include "search/quicker_mate_depth.h"
#include "search/reply_claims.h"
#include "search/root_one_colour_trial.h"
#include "search/solve_state.h"
#include "search/solved_position_cache.h"

namespace find_mate {

namespace {

constexpr int kReplyRoom = MAX_MOVES + 32;

struct TReplies {
  TMove m_List[kReplyRoom];
  int m_iCount = 0;
  std::uint64_t m_uPendingMen = 0;  // lazy mode: the Black men whose batches are still to come
};

// Lazy mode: the moves of the next Black man in square order that has any.
// False when none is left.
bool NextBlackBatch(const TChessboard* b, TReplies& r) {
  while (r.m_uPendingMen != 0) {
    const int square = std::countr_zero(r.m_uPendingMen);
    r.m_uPendingMen &= r.m_uPendingMen - 1;
    const int n = GenerateBlackFigureMoves(b, square, r.m_List);
    if (n > 0) {
      r.m_iCount = n;
      return true;
    }
  }
  r.m_iCount = 0;
  return false;
}

void AppendOneColourPass(const TChessboard* b, TReplies& r) {
  const std::uint8_t mode = b->m_ucPlayFlags & PF_SPECIAL_RULES;
  if ((mode == 1 || mode == 2) && b->m_cBlackKingChecker == CHECKER_NONE) {
    const int king = b->BlackKingSquare();
    r.m_List[r.m_iCount++] = MakeMove(king, king);
  }
}

// The scorer of the node kind: the full scorer, its defence-analysis form
// (kind 1) or the reduced scorer (kind 2).
template <int NodeKind>
inline constexpr TReplyScorerForm kScorerForm = NodeKind == 2   ? TReplyScorerForm::Reduced
                                                : NodeKind == 1 ? TReplyScorerForm::FullDefence
                                                                : TReplyScorerForm::Full;

// The answer of a line cut by a repetition: it climbs while the position
// it referred to lies above this node.
TNodeResult RepetitionAnswer(const TChessboard* b, TNodeResult result) {
  TSearchStatePlain& st = StateOf(b);
  const std::uint16_t r = b->m_usPliesLeft;
  if (st.m_Line.m_usPlyMaxValues[r] > r) {
    st.m_Line.m_usPlyMaxValues[r + 1] = st.m_Line.m_usPlyMaxValues[r];
    return result;
  }
  return b->m_ucSearchMode == 1 ? TNodeResult::Doubtful : TNodeResult::NoMate;
}

// The other promotion kinds of the reply need no search once a mate took
// the promoted man on its square.
void DropOtherPromotions(TReplies& r, int k) {
  const TMove done = r.m_List[k];
  TMove* end = std::remove_if(r.m_List + k + 1, r.m_List + r.m_iCount,
                              [&](const TMove& m) { return m.m_ucFrom == done.m_ucFrom && m.m_ucTo == done.m_ucTo; });
  r.m_iCount = static_cast<int>(end - r.m_List);
}

// Step 4: on Black's first reply after the key, a White queen three
// diagonal steps from the Black king behind a Black rook next to the king
// is marked when it can give a check that cannot be taken (read by the
// scheduler rule).
void MarkQueenLineSquare(TChessboard* b) {
  TSearchStatePlain& st = StateOf(b);
  if (b->m_usPliesLeft + 1 != b->m_usRootPlies || st.m_HeuristicLine.m_QueenLine.m_cQueenLineSquare >= 0) return;
  if (b->m_cBlackKingChecker != CHECKER_NONE || (b->m_uiSpecialHeuristics & SH_USEBLOCKBLACKPAWNSLEVEL)) return;
  const int king = b->BlackKingSquare();
  if (KingDistance(b->WhiteKingSquare(), king) != 2) return;
  const int queen = b->m_LastMove.m_ucTo;
  if (b->m_ucSquares[queen] != WHITE_QUEEN) return;
  const int df = FileOf(queen) - FileOf(king), dr = RankOf(queen) - RankOf(king);
  if ((df != 3 && df != -3) || (dr != 3 && dr != -3)) return;
  const auto* c = b->m_ucFigureCounts;
  if (CountWhiteOfficers(b) != 1) return;
  if (c[FC_BLACK_ROOKS] != 1 || c[FC_BLACK_QUEENS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] != 0) return;
  const int sf = df / 3, sr = dr / 3;
  if (b->m_ucSquares[SquareAt(FileOf(king) + sf, RankOf(king) + sr)] != BLACK_ROOK) return;
  if (b->m_ucSquares[SquareAt(FileOf(king) + 2 * sf, RankOf(king) + 2 * sr)] != EMPTY) return;
  std::uint8_t attacker = 0;
  if (FindUnpinnedBlackAttacker(b, FileOf(queen), RankOf(queen), &attacker)) return;
  TChessboard* pass = MakeChildCopy(b);
  pass->m_LastMove = MakeMove(king, king);
  pass->m_usPliesLeft = static_cast<std::uint16_t>(b->m_usPliesLeft - 1);
  st.m_Line.m_usPlyMaxValues[b->m_usPliesLeft] = 0;
  if (CanFigureGiveUncapturableCheck(pass, queen))
    st.m_HeuristicLine.m_QueenLine.m_cQueenLineSquare = static_cast<std::int8_t>(queen);
}

// Kind 1 in the defence analysis, before the cost of a register mate is
// asked: a mate known to be short marks the reply; a longer one that a
// quicker-mate probe confirms sends the reply on to be searched (true).
template <int NodeKind>
bool NoteRegisterMate(const TChessboard* node, TChessboard* child, TReplyBookOf<NodeKind>& book) {
  if constexpr (NodeKind == 1) {
    // The length as stored, without the one-colour marker.
    const std::int16_t known = ProblemOf(child)->m_TemporaryRegister->GetShortestKnownMate(
        child->m_usPliesLeft, child, child->m_uiSpecialHeuristics, child->m_iHeuristicsKey);
    if (known <= ((node->m_usNodeFlags & NF_PARALLEL_THRESHOLD) ? 13 : 11)) {
      book.MarkShortMate();
      return false;
    }
    // A longer one the light probe confirms is searched again, to measure it.
    return !(child->m_uiSpecialHeuristics & SH_ZUGZWANGTRIANGLES) && (child->m_ucPlayFlags & PF_SPECIAL_RULES) == 0 &&
           LookForQuickerMateWithDepthSetting<2>(child);
  } else {
    return false;
  }
}

// Step 7.5: the temporary register's answer for the position after the
// reply: mated, the node's answer (no mate or doubtful), or not known when
// there is nothing usable.
// Inline into the reply loop, whose two instances would otherwise pass the
// inliner's budget.
template <int NodeKind, bool LogMoves>
[[gnu::always_inline]] inline TNodeResult ProbeAfterReply(const TChessboard* node, TChessboard* child,
                                                          TReplyBookOf<NodeKind>& book) {
  const TSearchStatePlain& st = StateOf(node);
  const bool extra = st.m_Counters.m_ucQuickerMateNesting != 0 && st.m_Counters.m_usQuickerMateRegisterMoves != 0;
  if (node->m_usPliesLeft <= 2 || child->m_usRootPlies <= short_mate_register::kShallowRootPlies ||
      (child->m_usPliesLeft < 3 && !extra) || !short_mate_register::MayLookUp(child))
    return TNodeResult::NotKnown;
  const std::uint8_t code =
      LookupTemporaryRegister(*ProblemOf(child)->m_TemporaryRegister, child, child->m_usPliesLeft);
  if (static_cast<std::int8_t>(code) <= -2) return TNodeResult::NotKnown;
  if (code == REGISTER_DOUBTFUL && node->m_ucSearchMode >= 2) return TNodeResult::NotKnown;
  if (code == REGISTER_NO_MATE || code == REGISTER_DOUBTFUL) {
    const TNodeResult answer = code == REGISTER_NO_MATE ? TNodeResult::NoMate : TNodeResult::Doubtful;
    SetDecidingHeuristic<LogMoves>(child, answer == TNodeResult::NoMate ? 0 : -1);
    LogResult<LogMoves>(child, answer);
    return answer;
  }
  // The defence analysis takes a stored mate only with its cost known.
  if (ProblemOf(child)->m_bDefenceAnalysis != 0) {
    if (NoteRegisterMate<NodeKind>(node, child, book)) return TNodeResult::NotKnown;
    if (st.m_Counters.m_ucQuickerMateNesting == 0 && !KnowsCostOfRegisterAnswer<NodeKind>(child))
      return TNodeResult::NotKnown;
  }
  LogText<LogMoves>(child, "Mate found (pos.in temp.reg.)");
  return TNodeResult::Mate;
}

// Step 7.6, for a position after the reply that make-move marked for the
// precalculated data: whether they cover it (no castling or en-passant
// right in play, a register usable at the node) and, where they do, their
// exact answer within the plies as the White node's entry would read it,
// or "no data": the White node then searches. The defence analysis
// measures costs by searching, so there the data only stand in for the
// quicker-mate probe.
enum class TDataCover : std::uint8_t { None, Mate, NoMate, NoData };
[[gnu::noinline]] TDataCover CoverOfGlobalRegister(TChessboard* child) {
  if (!HasNoCastlingOrEnPassantRights(child)) return TDataCover::None;
  const TGlobalRegisterPin reg(GetGlobalRegisterForNode(child));
  if (!reg) return TDataCover::None;
  if (IsDefenceAnalysis(child)) return TDataCover::NoData;
  switch (GlobalRegisterVerdict(*reg.get(), child)) {
    case TNodeResult::Mate:
      return TDataCover::Mate;
    case TNodeResult::NoMate:
      return TDataCover::NoMate;
    default:
      return TDataCover::NoData;
  }
}

// Step 7.7: the White node for the position after the reply, first with
// the kept-blocked figures held when that is worth trying. Below the
// defence analysis's replies the light node searches, and this half has
// asked the register for the position already.
template <int NodeKind, bool LogMoves>
[[gnu::always_inline]] inline TNodeResult SearchAfterReply(const TChessboard* node, TChessboard* child) {
  constexpr int kWhiteKind = NodeKind == 0 ? 0 : 2;
  constexpr bool kProbe = NodeKind == 0;
  const TSearchStatePlain& st = StateOf(node);
  if (node->m_usPliesLeft >= 17 && node->m_usRootPlies - node->m_usPliesLeft < 7 &&
      st.m_HeuristicLine.m_Unwritten.m_bTryDontLetFigureUnblockFirst && AreMarkedBlackFiguresStillBlocked(child)) {
    const std::uint32_t sh = child->m_uiSpecialHeuristics;
    const std::int32_t key = child->m_iHeuristicsKey;
    child->m_uiSpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    child->m_iHeuristicsKey = ComputeHeuristicsKey(child);
    TNodeResult o = FindMate<kWhiteKind, LogMoves, true>(child, kProbe);
    child->m_uiSpecialHeuristics = sh;
    child->m_iHeuristicsKey = key;
    if (o != TNodeResult::Mate) o = FindMate<kWhiteKind, LogMoves, true>(child, kProbe);
    child->m_uiSpecialHeuristics = sh;
    child->m_iHeuristicsKey = key;
    return o;
  }
  return FindMate<kWhiteKind, LogMoves, true>(child, kProbe);
}

// A request aimed at every thread is pending: a no-mate answer may come
// from it.
bool IsRequestForAllThreadsPending(const TChessboard* b) {
  const TSolveControl* control = SolveControlOf(b);
  return control != nullptr && control->IsHeldForAllThreads();
}

// Kind 1 passes a cut on as it came; the bound it refers to still climbs,
// so that no node above takes the line's answer for a certain one.
TNodeResult PassCutOn(const TChessboard* b, TNodeResult result) {
  TSearchStatePlain& st = StateOf(b);
  const std::uint16_t r = b->m_usPliesLeft;
  if (IsRepetition(result) && st.m_Line.m_usPlyMaxValues[r] > r) MergeHorizon(st, r);
  return result;
}

}  // namespace

template <int NodeKind, bool LogMoves, bool Claimed>
TNodeResult SearchBlackNode(TChessboard* b, TReplyClaim* claim);

// A deep node of a line on a threaded root move: its replies are claimed
// as those to the root move are.
template <int NodeKind, bool LogMoves>
[[gnu::noinline]] TNodeResult SearchClaimedBlackNode(TChessboard* b) {
  TReplyClaim claim(b);
  return SearchBlackNode<NodeKind, LogMoves, true>(b, &claim);
}

// The node's reply loop; in the Claimed instance claim holds the claims of
// the replies the root move's workers search (reply_claims.h), those to the
// root move or those of a deep node of its tree.
template <int NodeKind, bool LogMoves, bool Claimed>
TNodeResult SearchBlackNode(TChessboard* b, [[maybe_unused]] TReplyClaim* claim) {
  TSearchStatePlain& st = StateOf(b);
  const std::uint16_t plies = b->m_usPliesLeft;

  while (LoadPauseWord(st) != 0) {
    if (LoadPauseWord(st) > 1 || ConfirmedControlStateForThread(b) == TSolveState::Stop) return TNodeResult::NoMate;
    std::this_thread::sleep_for(std::chrono::milliseconds(PAUSE_STEP_MS));
  }

  const bool inCheck = b->m_cBlackKingChecker != CHECKER_NONE;
  if (plies == 0) {
    if (!inCheck) return TNodeResult::NoMate;
    return BlackHasLegalMove(b) ? TNodeResult::NoMate : TNodeResult::Mate;
  }

  TReplyBookOf<NodeKind> book(b);
  TReplies r;
  const bool lazy = plies < 4;
  if (lazy && !inCheck) {
    r.m_uPendingMen = square_masks::MenOfColour(b, BLACK);
    NextBlackBatch(b, r);
  } else {
    r.m_iCount = GenerateBlackSideMoves(b, r.m_List);
  }
  if (!lazy) {
    // Asked only here, where the replies are scored: the nodes near the
    // leaves pay nothing for it.
    if constexpr (!Claimed && NodeKind == 0) {
      if (TReplyClaim::MayApplyDeep(b)) return SearchClaimedBlackNode<NodeKind, LogMoves>(b);
    }
    const TReplyScore scored = ScoreBlackReplies<kScorerForm<NodeKind>, LogMoves>(b, r.m_iCount, r.m_List);
    if (scored.m_Verdict != TReplyVerdict::Kept) {
      if (IsSearchInterrupted(b)) return TNodeResult::NoMate;
      switch (scored.m_Verdict) {
        case TReplyVerdict::Repetition:
          return RepetitionAnswer(b, TNodeResult::Repetition) == TNodeResult::Repetition ? TNodeResult::Repetition
                                                                                         : TNodeResult::Doubtful;
        case TReplyVerdict::Doubtful:
          LogResult<LogMoves>(b, TNodeResult::Doubtful);
          return TNodeResult::Doubtful;
        default:
          LogResult<LogMoves>(b, TNodeResult::NoMate);
          return TNodeResult::NoMate;
      }
    }
    r.m_iCount = scored.m_iKept;
  }
  if (!lazy) MarkQueenLineSquare(b);
  AppendOneColourPass(b, r);

  bool legalReplySeen = false;
  // Replies a manual jump passed over: a mate can then not be claimed.
  int skippedReplies = 0;
  for (;;) {
    st.m_Line.m_ucPlyMoveCount[plies] = static_cast<std::uint8_t>(r.m_iCount);
    st.m_Line.m_pPlyMoveList[plies] = r.m_List;
    bool interrupted = false;
    int k = 0;
    for (;;) {
      const TNodePoll poll =
          PollBeforeMove(b, plies, r.m_List, r.m_iCount, k, interrupted, NODE_PAUSE_STEP_MS, nullptr, &skippedReplies);
      if (poll != TNodePoll::GoOn) return TNodeResult::NoMate;
      interrupted = false;
      if (k >= r.m_iCount) break;
      TMove reply = r.m_List[k];
      if (!book.MayExamine(reply)) {
        ++k;
        continue;
      }
      // A reply another worker on the root move searches now waits at the
      // end of the list (once).
      if constexpr (Claimed) {
        if (claim->LeavesForLast(r.m_List, r.m_iCount, k)) continue;
      }
      TChessboard* child = MakeChildCopy(b);
      const std::uint8_t made = MakeBlackMove(child, reply, false);
      if (made == MAKE_MOVE_REFUSED) {
        ++k;
        continue;
      }
      legalReplySeen = true;
      st.m_Line.m_ucPlyMoveIndex[plies] = static_cast<std::uint8_t>(k);
      st.m_Line.m_ucPlyReportedMoveIndex[plies] = static_cast<std::uint8_t>(k);
      // A doubtful reply is logged as not made, from the position before it.
      LogMove<LogMoves>(made == MAKE_MOVE_DOUBTFUL ? b : child, reply, made != MAKE_MOVE_DOUBTFUL);
      book.StartReply(reply);
      // White cannot mate after it, by the material rules or a drawn ending.
      if (made == MAKE_MOVE_DOUBTFUL) {
        if constexpr (NodeKind == 1) {
          // The analysed level still searches it, to show how White fares.
          book.Escape(reply, false);
          if (!book.AtAnalysedLevel()) return TNodeResult::NoMate;
        } else {
          return TNodeResult::NoMate;
        }
      }

      if ((b->m_uiSpecialHeuristics & SH_ZUGZWANGTRIANGLES) &&
          !MatchesZugzwangTrianglePattern(child, st.m_HeuristicLine.m_QueenLine.m_ZugzwangTriangles)) {
        child->m_uiSpecialHeuristics &= ~SH_ZUGZWANGTRIANGLES;
        child->m_iHeuristicsKey = ComputeHeuristicsKey(child);
      }
      // One-colour play: the lone Black bishop, kept off White's colour,
      // taken off the board for the rest of the line.
      if (b->m_ucSearchMode == 1 && child->m_usPliesLeft > 12 && IsOneColourTrialPossible(child))
        TakeBlackBishopOffForOneColourPlay(child);

      TNodeResult o;
      if (IsPositionRepeated(child, REPETITION_PAIRS)) {
        // The repeated position lies at least eight move pairs up the line;
        // its exact height is not known here, so the cut counts as referring
        // to the root and no node of the line takes it for a certain answer.
        st.m_Line.m_usPlyMaxValues[plies] =
            std::max<std::uint16_t>(st.m_Line.m_usPlyMaxValues[plies], b->m_usRootPlies);
        o = TNodeResult::Repetition;
      } else {
        const TNodeResult known = ProbeAfterReply<NodeKind, LogMoves>(b, child, book);
        if (known == TNodeResult::NoMate || known == TNodeResult::Doubtful) {
          book.EndReply();
          return known;
        }
        if (known == TNodeResult::Mate) {
          book.EndReply();
          ++k;
          continue;
        }
        bool quickerMate = false;
        TDataCover cover = TDataCover::None;
        if (plies > 2 && !(child->m_uiSpecialHeuristics & SH_ZUGZWANGTRIANGLES)) {
          // Where the precalculated data cover the position they answer,
          // not the probe. The analysis's halves probe with the light node
          // below them.
          if ((child->m_usNodeFlags & NF_GLOBAL_REGISTER) != 0) [[unlikely]]
            cover = CoverOfGlobalRegister(child);
          if (cover == TDataCover::None) {
            quickerMate = LookForQuickerMateWithDepthSetting < NodeKind == 0 ? 0 : 2 > (child);
            if (quickerMate && st.m_Counters.m_bQuickerMateToleranceUsed)
              LogText<LogMoves>(child, "QuickerMate with AdditionalMoves found (with glob.reg./Nalimov lookup)");
            if (quickerMate) book.MarkShortMate();
          }
        }
        if (cover == TDataCover::Mate || cover == TDataCover::NoMate) [[unlikely]]
          o = cover == TDataCover::Mate ? TNodeResult::Mate : TNodeResult::NoMate;
        else
          o = quickerMate ? TNodeResult::Mate : SearchAfterReply<NodeKind, LogMoves>(b, child);
      }
      if (IsSearchInterrupted(b)) {
        interrupted = true;
        continue;
      }
      if constexpr (NodeKind == 1) {
        if (o == TNodeResult::NoMate) {
          // Under a request for every thread the answer may come from it:
          // not reported, yet no mate can be claimed past it.
          if (IsRequestForAllThreadsPending(b))
            book.Unsettled(reply, false, false);
          else
            book.Escape(reply, true);
        } else if (!IsMate(o)) {
          LogResult<LogMoves>(child, o);
          const bool cut = IsRepetition(o);
          book.Unsettled(reply, cut, b->m_ucSearchMode == 2 || b->m_uiSpecialHeuristics == 0);
        }
        if (!IsMate(o)) {
          book.EndReply();
          if (!book.AtAnalysedLevel()) {
            if (o == TNodeResult::NoMate) LogResult<LogMoves>(child, TNodeResult::NoMate);
            return PassCutOn(b, o);
          }
          // The analysed level examines every reply.
          ++k;
          continue;
        }
      }
      if (o == TNodeResult::NoMate) {
        LogResult<LogMoves>(child, TNodeResult::NoMate);
        return TNodeResult::NoMate;
      }
      if (o == TNodeResult::Doubtful || o == TNodeResult::NotKnown) {
        LogResult<LogMoves>(child, o);
        return o;
      }
      if (IsRepetition(o)) return RepetitionAnswer(b, o);
      if (reply.PromotionKind() != 0 && st.m_Line.m_bSkipOtherPromotions) {
        st.m_Line.m_bSkipOtherPromotions = false;
        DropOtherPromotions(r, k);
        st.m_Line.m_ucPlyMoveCount[plies] = static_cast<std::uint8_t>(r.m_iCount);
      }
      book.EndReply();
      ++k;
    }
    if (!lazy || inCheck || !NextBlackBatch(b, r)) break;
    AppendOneColourPass(b, r);
  }
  if constexpr (NodeKind == 1) {
    if (book.AtAnalysedLevel()) {
      const TNodeResult answer = book.FinalAnswer(TNodeResult::Mate);
      // An escape stands whatever a jump passed over.
      if (answer == TNodeResult::NoMate) return TNodeResult::NoMate;
      if (answer != TNodeResult::Mate) return skippedReplies != 0 ? TNodeResult::Doubtful : PassCutOn(b, answer);
    }
  }
  if (skippedReplies != 0) return TNodeResult::Doubtful;
  if (legalReplySeen) return TNodeResult::Mate;
  return inCheck ? TNodeResult::Mate : TNodeResult::NoMate;
}

}  // namespace find_mate

template <int NodeKind, bool LogMoves>
TNodeResult FindMateBlackToMove(TChessboard* board) {
  return find_mate::SearchBlackNode<NodeKind, LogMoves, false>(board, nullptr);
}

template <bool LogMoves>
TNodeResult FindMateRootMoveReplies(TChessboard* board) {
  if (find_mate::StateOf(board).m_Thread.m_ucRootMoveSlot == 0)
    return find_mate::SearchBlackNode<0, LogMoves, false>(board, nullptr);
  TReplyClaim claim(board);
  return find_mate::SearchBlackNode<0, LogMoves, true>(board, &claim);
}

template <int NodeKind, bool LogMoves>
TNodeResult FindMateBlackToMoveEdgeFirst(TChessboard* board) {
  TSearchStatePlain& st = find_mate::StateOf(board);
  const std::uint32_t sh = board->m_uiSpecialHeuristics;
  const std::int32_t key = board->m_iHeuristicsKey;
  const TKingMoveStrictness strictness = st.m_Line.m_KingMoveStrictness;
  ++st.m_Counters.m_ucEdgeFirstNesting;
  board->m_uiSpecialHeuristics |= SH_KEEPKINGONTHEEDGE;
  st.m_Line.m_KingMoveStrictness = TKingMoveStrictness::Strict;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  TNodeResult result = FindMateBlackToMove<NodeKind, LogMoves>(board);
  --st.m_Counters.m_ucEdgeFirstNesting;
  board->m_uiSpecialHeuristics = sh;
  board->m_iHeuristicsKey = key;
  st.m_Line.m_KingMoveStrictness = strictness;
  if (!IsMate(result)) result = FindMateBlackToMove<NodeKind, LogMoves>(board);
  board->m_uiSpecialHeuristics = sh;
  board->m_iHeuristicsKey = key;
  st.m_Line.m_KingMoveStrictness = strictness;
  return result;
}

namespace {

using board_geometry::IsEdgeSquare;

}  // namespace

bool ShouldTryKingOnEdgeFirstBlack(const TChessboard* board) {
  const TChessboard* p = board->m_pParent;
  if (p == nullptr || p->m_pParent == nullptr || !find_mate::StateOf(board).m_Heuristics->m_bHeuristicsFallback)
    return false;
  const TMove blackMove = p->m_LastMove;
  const int blackKing = board->BlackKingSquare();
  if (blackMove.m_ucTo != blackKing || IsEdgeSquare(blackMove.m_ucFrom)) return false;
  auto* mutableBoard = const_cast<TChessboard*>(board);
  const bool flight = BlackKingHasFlightSquare(mutableBoard, FileOf(blackKing), RankOf(blackKing));
  const TMove whiteMove = board->m_LastMove;
  const int whiteKing = board->WhiteKingSquare();
  if (whiteMove.m_ucTo == whiteKing && RankOf(whiteKing) == 0 && board->m_ucSquares[whiteKing + 8] == BLACK_PAWN &&
      KingDistance(whiteKing, blackKing) == 2 && KingDistance(p->WhiteKingSquare(), p->BlackKingSquare()) > 2 &&
      !flight)
    return true;
  const auto* c = board->m_ucFigureCounts;
  if (c[FC_WHITE_ROOKS] + c[FC_BLACK_ROOKS] + c[FC_WHITE_QUEENS] + c[FC_BLACK_QUEENS] != 0) return false;
  if (!IsEdgeSquare(blackKing)) return false;
  const std::uint8_t mode = board->m_ucPlayFlags & PF_SPECIAL_RULES;
  const bool blackMinor = (c[FC_BLACK_BISHOPS] == 1 && c[FC_BLACK_KNIGHTS] == 0) ||
                          (c[FC_BLACK_BISHOPS] == 0 && c[FC_BLACK_KNIGHTS] == 0 &&
                           (board->m_uiSpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) && (mode == 1 || mode == 2));
  if (!blackMinor || c[FC_WHITE_BISHOPS] > 1 || !board->m_bWhiteListsValid) return false;
  if (c[FC_BLACK_BISHOPS] == 1 && c[FC_WHITE_BISHOPS] == 1) {
    int black = -1, white = -1;
    for (const int s : board_geometry::kAllSquares) {
      if (board->m_ucSquares[s] == BLACK_BISHOP) black = s;
      if (board->m_ucSquares[s] == WHITE_BISHOP) white = s;
    }
    if (black >= 0 && white >= 0 && ((FileOf(black) + RankOf(black)) & 1) == ((FileOf(white) + RankOf(white)) & 1))
      return false;
  }
  return !flight;
}

template TNodeResult FindMateRootMoveReplies<false>(TChessboard*);
template TNodeResult FindMateRootMoveReplies<true>(TChessboard*);
template TNodeResult FindMateBlackToMove<0, false>(TChessboard*);
template TNodeResult FindMateBlackToMove<0, true>(TChessboard*);
template TNodeResult FindMateBlackToMoveEdgeFirst<0, false>(TChessboard*);
template TNodeResult FindMateBlackToMoveEdgeFirst<0, true>(TChessboard*);
template TNodeResult FindMateBlackToMove<1, false>(TChessboard*);
template TNodeResult FindMateBlackToMove<1, true>(TChessboard*);
template TNodeResult FindMateBlackToMoveEdgeFirst<1, false>(TChessboard*);
template TNodeResult FindMateBlackToMoveEdgeFirst<1, true>(TChessboard*);
template TNodeResult FindMateBlackToMove<2, false>(TChessboard*);
template TNodeResult FindMateBlackToMove<2, true>(TChessboard*);
template TNodeResult FindMateBlackToMoveEdgeFirst<2, false>(TChessboard*);
template TNodeResult FindMateBlackToMoveEdgeFirst<2, true>(TChessboard*);
