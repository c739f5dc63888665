/*
 * Searches for a forced White win by alternating two mutually recursive functions: a White node
 * succeeds if one move works, a Black node if each reply kept by the scorer loses. The driver
 * deepens in passes of 1, 3, 5 plies and clears doubtful register entries between them. Beside
 * each success travels a proven flag, which drops to false once a reply has been left out or a
 * sub-result is unproven, and which decides how the result is stored. The pass depth and base in
 * the filter state are shared with the storing code, so they must be set before a pass starts.
 */
#include "heuristics/filter/root_mate_probe.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "board/evasions.h"
#include "board/global_register_answer.h"
#include "board/heuristics_key.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/register_comparability.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/move_evaluation_predicates.h"
#include "heuristics/filter/white_candidate_filter.h"
#include "heuristics/scorer/reply_scorer.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"
#include "search/find_mate.h"
#include "search/mate_in_one.h"

namespace {

TFilterLineState& FilterStateOf(const TChessboard* b) { return HeuristicParameters(StateOf(b)).m_Filter; }

// Null both for a board without a problem and for a problem without a register, so callers test
// the one pointer.
TAggregatedTemporaryChessboardRegister* RegisterOf(const TChessboard* b) {
  const TChessProblem* problem = ProblemOf(b);
  return problem != nullptr ? FindTemporaryRegister(problem) : nullptr;
}

bool IsAtProbeRoot(const TChessboard* b) { return b->m_usPliesLeft == b->m_usRootPlies; }

// A Black pawn beside the knight's square can take back, unless a pin to
// its king along another line holds it.
bool CanPawnTakeBack(const TChessboard* child, int pawn, bool leftPawn) {
  if (child->m_ucSquares[pawn] != BLACK_PAWN) return false;
  const int pf = FileOf(pawn), pr = RankOf(pawn);
  const int kf = child->m_cBlackKingFile, kr = child->m_cBlackKingRank;
  // Off the king's file, rank and diagonals the pawn cannot be pinned at all.
  if (pf != kf && pr != kr && std::abs(pr - kr) != std::abs(pf - kf)) return true;
  // Seen from a king on another file, nothing lies beyond an edge-file pawn, so no pinning piece
  // can stand behind it.
  if ((leftPawn && pf == 0) || (!leftPawn && pf == 7)) {
    if (child->EdgeDistanceOfBlackKing() != 0) return true;
    return kf != pf;
  }
  // With the king on the diagonal of the capture itself, the pawn stays on the pin line while
  // taking, so even a pinned pawn can take.
  if (leftPawn ? pr - kr == kf - pf : pr - kr == pf - kf) return true;
  return !IsPinnedToBlackKing(child, pf, pr);
}

// White has just taken a Black knight on `to`: Black cannot win the man back.
bool IsKnightCaptureSafe(const TChessboard* child, int to) {
  // Black pawns capture down the board, so they stand one rank above the target: for e4 (28) that
  // is d5 (35) and f5 (37). The file tests stop the offsets from wrapping round the edge, and from
  // the seventh rank up no pawn can stand above. Other Black attackers matter only when White does
  // not guard the square.
  const int tf = FileOf(to), tr = RankOf(to);
  if (child->m_ucFigureCounts[FC_BLACK_PAWNS] > 0 && tr < 6) {
    if (tf > 0 && CanPawnTakeBack(child, to + 7, true)) return false;
    if (tf < 7 && CanPawnTakeBack(child, to + 9, false)) return false;
  }
  return !(IsSquareAttackedByBlack(child, tf, tr) && !IsSquareAttackedByWhite(child, tf, tr));
}

// The precalculated data and the temporary register, away from the probe
// root. Returns 254 when neither answers.
std::uint8_t AskRegisters(TChessboard* b, TSolutionTreeNode* tree, bool* proven) {
  const TChessProblem* problem = ProblemOf(b);
  if ((b->m_usNodeFlags & NF_GLOBAL_REGISTER) && (problem == nullptr || !problem->m_bDefenceAnalysis) &&
      HasNoCastlingOrEnPassantRights(b)) {
    const TGlobalRegisterPin reg = AcquireGlobalRegisterForBoard(b);
    if (reg) {
      // No data is never a mate: the reply it stands for refutes.
      const TGlobalRegisterAnswer answer = ReadGlobalRegisterPlies(reg->IsMateByIndex(b));
      if (!answer.MatesWithin(b->m_usPliesLeft)) return MATE_PROBE_NO_MATE;
      if (tree != nullptr) AddTempRegisterMarkerChild(tree);
      *proven = true;
      return MATE_PROBE_MATE;
    }
  }
  TAggregatedTemporaryChessboardRegister* reg = RegisterOf(b);
  const TProbeCounters& counters = StateOf(b).m_Counters;
  // Below three plies the register is consulted only while a quicker-mate search that has cut
  // moves is under way.
  const bool quicker = counters.m_ucQuickerMateNesting != 0 && counters.m_usQuickerMateMovesCut > 0;
  if (reg == nullptr || b->m_usRootPlies <= 9 || !(b->m_usPliesLeft >= 3 || quicker) || !IsRegisterComparable(b))
    return 254;
  const std::uint8_t r = LookupTemporaryRegister(*reg, b, b->m_usPliesLeft);
  // In search modes from 2 up, a 255 counts as no answer and the node is searched; in lower modes
  // it goes back to the caller as a failure.
  if (r == 254 || (r == 255 && b->m_ucSearchMode >= 2)) return 254;
  if (r == MATE_PROBE_MATE) {
    // A mate of the probe's own key may rest on a dropped reply; one of the
    // main table does not.
    *proven = ProbeTemporaryRegisterMainTable(*reg, b, b->m_usPliesLeft) == 1;
    if (tree != nullptr) AddTempRegisterMarkerChild(tree);
  }
  return r;
}

// Decides where the mate-in-one test is tried before the move loop. Beyond depth 1 the Black king
// must be on the edge with the White king two squares away in a straight line: e6 against e8 gives
// 0 + 2 and passes, f6 against e8 gives 1 + 2 and does not.
bool IsShortcutPosition(const TChessboard* b, int depth) {
  if (depth == 1) return true;
  const int wk = b->WhiteKingSquare(), bk = b->BlackKingSquare();
  const int df = std::abs(FileOf(wk) - FileOf(bk)), dr = std::abs(RankOf(wk) - RankOf(bk));
  return b->EdgeDistanceOfBlackKing() == 0 && KingDistance(wk, bk) == 2 && df + dr == 2;
}

int FilterWhiteMoves(TChessboard* b, int count, TMove* moves) {
  int mateMoves = 0;
  std::uint8_t marked = 0;
  return ApplySpecialHeuristicsToWhiteMoves(b, count, moves, &mateMoves, &marked, 0, nullptr);
}

// Any verdict other than GoOn ends the probe.
bool IsStopped(const TChessboard* b) { return PollSolveControl(b, NODE_PAUSE_STEP_MS) != TControlVerdict::GoOn; }

// Takes the probe flag back and the key with it on every way out.
class TProbeRunning {
 public:
  // The flag is changed before the key is computed, here and in the destructor, so that the key is
  // taken from the new state. Stores and lookups between the two use the probe's key.
  explicit TProbeRunning(TChessboard* board)
      : m_pBoard(board), m_bSaved(StateOf(board).m_HeuristicLine.m_FilterProbes.m_bRegisterProbeSearch) {
    StateOf(board).m_HeuristicLine.m_FilterProbes.m_bRegisterProbeSearch = true;
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  }
  ~TProbeRunning() {
    StateOf(m_pBoard).m_HeuristicLine.m_FilterProbes.m_bRegisterProbeSearch = m_bSaved;
    m_pBoard->m_iHeuristicsKey = ComputeHeuristicsKey(m_pBoard);
    FilterStateOf(m_pBoard).m_usMateProbeDepth = 0;
  }
  TProbeRunning(const TProbeRunning&) = delete;
  TProbeRunning& operator=(const TProbeRunning&) = delete;

 private:
  TChessboard* m_pBoard;
  bool m_bSaved;
};

}  // namespace

std::uint8_t MateProbeWhiteToMove(TChessboard* b, int d, TMove* firstMove, TSolutionTreeNode* tree, bool* proven) {
  *proven = false;
  // The registers are skipped at the probe root because their answer carries no move, and the
  // driver needs one to hand back.
  if (!IsAtProbeRoot(b)) {
    const std::uint8_t known = AskRegisters(b, tree, proven);
    if (known != 254) return known;
  }
  if (IsShortcutPosition(b, d) && IsWhiteMateInOne(b)) {
    *proven = true;
    return MATE_PROBE_MATE;
  }
  TMove moves[MAX_MOVES];
  int n = ListWhiteMovesOfSide(b, moves);
  if (IsAtProbeRoot(b)) {
    // The filter restricts White only: it can lose a mate, never make one.
    b->m_uiSpecialHeuristics &= ~SH_CAPTUREKNIGHT;
    n = FilterWhiteMoves(b, n, moves);
    b->m_uiSpecialHeuristics |= SH_CAPTUREKNIGHT;
    StateOf(b).m_HeuristicLine.m_FilterProbes.m_ucCaptureKnightState = 0;
  } else if (d >= 11 && b->m_usPliesLeft >= 11) {
    n = FilterWhiteMoves(b, n, moves);
  }
  if ((b->m_usPliesLeft - 5) % 6 == 0 && d > 5) ReportEngineProgress(b);
  for (int i = 0; i < n; ++i) {
    // Leaving here bypasses the store at the end, so an interrupted node is not recorded as having
    // no mate.
    if (IsStopped(b)) return MATE_PROBE_NO_MATE;
    auto node = tree != nullptr ? std::make_unique<TSolutionTreeNode>() : nullptr;
    if (node) node->m_Move = moves[i];
    const bool takesKnight = b->m_ucSquares[moves[i].m_ucTo] == BLACK_KNIGHT;
    TChessboard* child = CopyIntoChildSlot(b);
    if (child == nullptr) return MATE_PROBE_NO_MATE;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    bool success = false, provenLine = false;
    // The capture is tested at every depth, including 1. Winning the knight is not enough by
    // itself: the ordinary search must also find the mate from the child position.
    if (takesKnight && IsKnightCaptureSafe(child, move.m_ucTo) && IsMate(FindMateBlackToMove<0, false>(child))) {
      success = true;
      // The ordinary search plays every reply only without special heuristics.
      provenLine = child->m_uiSpecialHeuristics == 0;
    }
    // At depth 1 there is no ply left for a reply. Plain mates in one were caught by the shortcut
    // above, so the loop then serves just the knight captures.
    if (!success && d > 1) success = MateProbeBlackToMove(child, d - 1, node.get(), &provenLine);
    if (!success) continue;
    *firstMove = moves[i];
    *proven = provenLine;
    StoreMateProbeResult(b, d, provenLine ? TMateProbeOutcome::ProvenMate : TMateProbeOutcome::HeuristicMate);
    // A node joins the tree on success alone; failed moves drop theirs, so the tree holds one
    // White move per position.
    if (tree != nullptr) tree->m_Children.push_back(std::move(node));
    return MATE_PROBE_MATE;
  }
  StoreMateProbeResult(b, d, TMateProbeOutcome::NoMate);
  return MATE_PROBE_NO_MATE;
}

bool MateProbeBlackToMove(TChessboard* b, int d, TSolutionTreeNode* tree, bool* proven) {
  *proven = true;
  TMove replies[MAX_MOVES];
  int n = ListBlackRepliesOfSide(b, replies);
  // Only legal replies go to the scorer, so a shorter list means it left
  // out a reply Black could play.
  n = DropIllegalBlackMoves(b, replies, static_cast<std::uint8_t>(n));
  const int legal = n;
  const TScorerResult scored =
      FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::Search>(*b, n, replies);
  if (ScorerCode(scored) < 0) return false;
  // When the scorer names one deciding reply, it stands first in the list and is the only one
  // searched. With 12 legal replies and 3 kept, the node may still succeed, but not as proven.
  n = scored.m_Verdict == TScorerVerdict::DecidedByReply ? 1 : scored.m_ucKept;
  if (n < legal) *proven = false;
  bool made = false;
  for (int i = 0; i < n; ++i) {
    if (IsStopped(b)) return false;
    TChessboard* child = CopyIntoChildSlot(b);
    if (child == nullptr) return false;
    TMove reply = replies[i];
    const std::uint8_t result = MakeBlackMove(child, reply, false);
    // A doubtful reply fails the whole node, since it can be neither searched nor ignored. The
    // replies already added to the tree go with it.
    if (result == MAKE_MOVE_DOUBTFUL) {
      if (tree != nullptr) DeleteSolutionTreeChildren(tree);
      return false;
    }
    if (result == MAKE_MOVE_REFUSED) continue;
    made = true;
    TSolutionTreeNode* node = nullptr;
    if (tree != nullptr) {
      tree->m_Children.push_back(std::make_unique<TSolutionTreeNode>());
      node = tree->m_Children.back().get();
      node->m_Move = reply;
    }
    TMove scratch{};
    bool settled = false, provenReply = false;
    // Shorter mates are tried first: at d = 10 the depths are 1, 3, 5 and 7, then the full 9
    // below. At d = 4 it is 1 and then 3. The child board is put back after each try, so the next
    // one starts from the same position.
    if (d > 3) {
      for (int j = 1; j <= std::min(d - 3, 7) && !settled; j += 2) {
        const TChessboard saved = *child;
        settled = MateProbeWhiteToMove(child, j, &scratch, node, &provenReply) == MATE_PROBE_MATE;
        *child = saved;
      }
    }
    if (!settled) {
      const std::uint8_t r = MateProbeWhiteToMove(child, d - 1, &scratch, node, &provenReply);
      // Read as signed, the register codes 253 and 255 become -3 and -1, so they count as failures
      // together with 0.
      if (static_cast<std::int8_t>(r) <= 0) {
        if (tree != nullptr) DeleteSolutionTreeChildren(tree);
        return false;
      }
    }
    if (!provenReply) *proven = false;
  }
  if (made) return true;
  // With no reply made, a king in check is mated; without check it is stalemate, which is no
  // success for White.
  if (b->m_cBlackKingChecker != CHECKER_NONE) return true;
  if (tree != nullptr) DeleteSolutionTreeChildren(tree);
  return false;
}

void StoreMateProbeResult(TChessboard* b, int d, TMateProbeOutcome outcome) {
  TAggregatedTemporaryChessboardRegister* reg = RegisterOf(b);
  if (reg == nullptr || b->m_usRootPlies <= 9 || b->m_usPliesLeft < 3) return;
  const TSearchStatePlain& st = StateOf(b);
  // A stopped search may have failed merely for lack of time, and storing that would make later
  // lookups believe it.
  if (IsSolveStopped(b) || LoadPauseWord(st) > 1 || st.m_Counters.m_ucRegisterStoresForbidden != 0) return;
  if (!IsRegisterComparable(b)) return;
  const std::uint16_t plies = b->m_usPliesLeft;
  switch (outcome) {
    case TMateProbeOutcome::ProvenMate: {
      const TOneColourMarker marker(b);
      // A full main table is thinned out first. If that frees nothing, the mate goes unstored,
      // which costs time but no correctness.
      if (!reg->HasRoomForMainStore() && reg->m_Quota.m_uiCapacity != 0) EmptySomeDataWhenRegisterFull(reg, false);
      if (reg->HasRoomForMainStore()) reg->Insert(plies, b, true);
      return;
    }
    case TMateProbeOutcome::HeuristicMate: {
      const TOneColourMarker marker(b);
      reg->InsertDoubtfulResult(plies, b, b->m_uiSpecialHeuristics, b->m_iHeuristicsKey, false);
      return;
    }
    case TMateProbeOutcome::NoMate: {
      const TFilterLineState& pass = FilterStateOf(b);
      // Plies left and depth fall together along the main line, so their difference stays at the
      // base. With 11 root plies and pass depth 5 the base is 6: a node with 9 plies left and
      // depth 3 stores its failure under 9, while the shortened try at depth 1 gives 8 and stores
      // it under 1. That keeps a shallow try from blocking the deeper one that follows.
      const bool mainLine = b->m_usPliesLeft - d == pass.m_usMateProbeBase;
      StoreDoubtfulInTemporaryRegister(*reg, b, static_cast<std::uint16_t>(mainLine ? plies : d));
      return;
    }
  }
}

bool RunRootMateProbe(TChessboard* board, TMove* firstMove) {
  board->m_usNodeFlags &= ~NF_GLOBAL_REGISTER;
  const TProbeRunning running(board);
  TSolutionTreeNode root;
  InitSolutionTreeNode(&root);
  *firstMove = MakeMove(0, 0);
  TFilterLineState& pass = FilterStateOf(board);
  const int plies = board->m_usPliesLeft;
  // The depth 1 pass runs whatever the length of the problem. Further passes stay within half the
  // plies: with 11 plies the depths are 1, 3 and 5, because 7 exceeds 11 / 2 = 5.
  for (int d = 1;; d += 2) {
    pass.m_usMateProbeDepth = static_cast<std::uint16_t>(d);
    pass.m_usMateProbeBase = static_cast<std::uint16_t>(plies - d);
    TMove first = MakeMove(0, 0);
    bool proven = false;
    if (MateProbeWhiteToMove(board, d, &first, &root, &proven) != MATE_PROBE_NO_MATE) {
      *firstMove = first;
      if (const TChessProblem* problem = ProblemOf(board))
        AppendSolutionTreeToFile(&root, "P" + std::to_string(GetProblemId(problem)) + ".log");
      return true;
    }
    // A deeper pass starts without the shallower one's failures; the main
    // table's mates stay. Entries another thread holds pinned stay too.
    if (TAggregatedTemporaryChessboardRegister* reg = RegisterOf(board)) reg->RemoveAllDoubtful();
    if (d + 2 > plies / 2 || IsSolveStopped(board)) return false;
  }
}
