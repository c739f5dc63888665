#include "search/single_queen_mate_search.h"

#include <chrono>
#include <vector>

#include "board/board_geometry.h"
#include "board/global_register_registry.h"
#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/move_text.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/single_queen_mate_switch.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/square_scans.h"
#include "predicates/side_move_lists.h"
#include "register/register_caller_protocol.h"
#include "register/register_cleanup.h"
#include "search/find_mate.h"
#include "search/mate_in_one.h"
#include "search/node_control.h"
#include "search/root_key_verification.h"
#include "search/short_mate_register.h"
#include "search/solve_counters.h"
#include "search/solve_state.h"

namespace {

constexpr std::uint8_t kMate = 1, kNoMate = 0, kNotKnown = 254, kDoubtful = 255;
constexpr std::uint8_t kNoKeySquare = 0xFF;
constexpr std::uint32_t kNoKeySquares = 0x000000FF;
constexpr std::uint32_t kNoCandidates = 255;
constexpr int kKeySquareSlots = 4;
constexpr std::uint16_t kMinStoredPlies = 3;
constexpr std::uint32_t kPauseStepMs = 10;

int KeySquare(const TSearchStatePlain& st, int index) {
  return static_cast<int>((st.m_HeuristicLine.m_SingleQueenMate.m_uiSingleQueenMateSquares >> (8 * index)) & 0xFF);
}

void RecomputeKey(TChessboard* b) { b->m_iHeuristicsKey = ComputeHeuristicsKey(b); }

// The root and root workers: the line's first White move is still to come.
bool IsRoot(const TChessboard* b) { return b->m_usPliesLeft == b->m_usRootPlies; }

// Every Black pawn (0x82) is blocked from below, and from rank index 2 up
// no White pawn stands diagonally below it. Capture-only pawns are not
// looked at.
bool AreBlackPawnsImmobile(const TChessboard* b) {
  for (int s = 8; s < 64; ++s) {
    if (b->m_ucSquares[s] != BLACK_PAWN) continue;
    if (b->m_ucSquares[s - 8] == EMPTY) return false;
    if (RankOf(s) < 2) continue;
    const int f = FileOf(s);
    if (f > 0 && b->m_ucSquares[s - 9] == WHITE_PAWN) return false;
    if (f < 7 && b->m_ucSquares[s - 7] == WHITE_PAWN) return false;
  }
  return true;
}

// The store conditions of the node (as the short-mate probes have them).
bool MayStore(const TChessboard* b) {
  return StateOf(b).m_Counters.m_ucRegisterStoresForbidden == 0 && short_mate_register::MayStore(b);
}

void ReportProgress(TChessboard* b) {
  if ((b->m_usPliesLeft & 15) != 9) return;
  if (ReportEngineProgress(b)) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    StateOf(b).m_Thread.m_ullLastProgressTick =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
}

// The flag from the key square: 1 when the square is off the edge, or on an
// edge line that the Black king shares.
std::uint8_t FlagFromKeySquare(const TChessboard* b) {
  const TSearchStatePlain& st = StateOf(b);
  const int key = KeySquare(st, st.m_HeuristicLine.m_SingleQueenMate.m_ucSingleQueenMateIndex);
  if (key >= 64) return 0;
  const int f = FileOf(key), r = RankOf(key);
  const int king = b->BlackKingSquare();
  const bool fileEdge = f == 0 || f == 7, rankEdge = r == 0 || r == 7;
  if (!fileEdge && !rankEdge) return 1;
  if (fileEdge && FileOf(king) == f) return 1;
  if (!fileEdge && rankEdge && RankOf(king) == r) return 1;
  return 0;
}

// The moves the node tries: the queen's alone when White has one.
int ListNodeMoves(const TChessboard* b, TMove* out, bool* restricted) {
  const int queen = FirstSquareHolding(b, WHITE_QUEEN);
  *restricted = queen != NO_SQUARE;
  if (queen != NO_SQUARE && b->m_cWhiteKingChecker < 0) return GenerateWhiteFigureMoves(b, queen, out);
  *restricted = false;
  return ListWhiteMovesOfSide(b, out);
}

// Step 1: what the precalculated data say of the node, kNotKnown when they
// hold no answer. A material class's data are exact. An extended type's
// leave its fixed men in place: its mate is a candidate, which the root's
// key verification checks with every reply, and its "no mate" only doubtful.
std::uint8_t ProbeRegisters(TChessboard* b, std::uint16_t left) {
  const bool material = (b->m_usNodeFlags & NF_GLOBAL_REGISTER) != 0;
  if (!material && !HasExtendedGlobalRegisters()) return kNotKnown;
  if ((b->m_ucPlayFlags & PF_SPECIAL_RULES) != 0 || !HasNoCastlingOrEnPassantRights(b) || IsDefenceAnalysis(b))
    return kNotKnown;
  const TGlobalRegisterPin reg(material ? GetGlobalRegisterForNode(b)
                                        : GetExtendedGlobalRegister(b->m_ucSquares, false));
  if (!reg) return kNotKnown;
  const std::uint16_t v = reg->IsMateByIndex(b);
  if (v == GLOBAL_REGISTER_NO_ENTRY) return kNotKnown;
  const bool exact = !reg->IsExtended();
  if (v != 0 && v <= left) return kMate;
  if (!exact) return kDoubtful;
  if (v == 0) return kNoMate;
  TSearchStatePlain& st = StateOf(b);
  if (st.m_Counters.m_ucQuickerMateNesting != 0 && st.m_Counters.m_usQuickerMateRegisterMoves != 0 &&
      v <= left + 2 * st.m_Counters.m_usQuickerMateRegisterMoves) {
    st.m_Counters.m_bQuickerMateToleranceUsed = true;
    return kMate;
  }
  return kNoMate;
}

template <bool Root>
std::uint8_t RunNode(TChessboard* b, std::uint8_t flag, TMoveList* found);

// Step 2 with the nodes choosing their key squares: the cycle over the
// squares the pattern offers. 254 when the step does not decide the node.
template <bool Root>
std::uint8_t ChooseKeySquares(TChessboard* b, std::uint8_t flag, TMoveList* found) {
  TSearchStatePlain& st = StateOf(b);
  if (b->m_pParent != nullptr && b->m_ucSquares[b->m_LastMove.m_ucTo] > BLACK_PAWN &&
      IsBlack(b->m_ucSquares[b->m_LastMove.m_ucTo]))
    return kNoMate;
  if (!AreBlackPawnsImmobile(b)) return kNotKnown;
  const std::uint32_t packed = HeuristicChoiceHooks(b).PackKeySquareCandidates(b);
  const auto reset = [&] {
    SetSingleQueenMateSquares(st.m_HeuristicLine.m_SingleQueenMate, kNoKeySquares, 1);
    SelectSingleQueenMateKey(st.m_HeuristicLine.m_SingleQueenMate, 0);
  };
  if (packed == kNoCandidates) {
    reset();
    return kNoMate;
  }
  SetSingleQueenMateSquares(st.m_HeuristicLine.m_SingleQueenMate, packed, 0);
  bool success = false, doubtful = false;
  for (int i = 0; i < kKeySquareSlots && KeySquare(st, i) != kNoKeySquare && !success; ++i) {
    SelectSingleQueenMateKey(st.m_HeuristicLine.m_SingleQueenMate, i);
    RecomputeKey(b);
    const std::uint8_t r = RunNode<Root>(b, flag, found);
    success = r == kMate;
    doubtful = doubtful || r == kDoubtful;
  }
  reset();
  RecomputeKey(b);
  return success ? kMate : doubtful ? kDoubtful : kNoMate;
}

// The node's end: the root stores nothing; below it a failure is stored,
// as doubtful under the heuristics where a heuristic narrowed the search.
template <bool Root>
std::uint8_t EndOfNode(TChessboard* b, bool doubtful, bool restricted) {
  if constexpr (Root) return doubtful ? kDoubtful : kNoMate;
  const TSolveControl* control = SolveControlOf(b);
  const bool safe = control != nullptr && control->m_bSafeMode != 0;
  const bool heuristic = b->m_uiSpecialHeuristics != 0 || (b->m_ucSearchMode < 2 && !safe);
  if (doubtful && heuristic) {
    if (MayStore(b)) StoreDoubtfulInTemporaryRegister(*ProblemOf(b)->m_TemporaryRegister, b, b->m_usPliesLeft);
    return kDoubtful;
  }
  if (MayStore(b)) {
    // Only the queen's moves were tried: no proof that nothing else mates.
    if (restricted || doubtful)
      StoreDoubtfulInTemporaryRegister(*ProblemOf(b)->m_TemporaryRegister, b, b->m_usPliesLeft);
    else
      StoreInTemporaryRegister(*ProblemOf(b)->m_TemporaryRegister, b, b->m_usPliesLeft, false);
  }
  return doubtful ? kDoubtful : kNoMate;
}

template <bool Root>
std::uint8_t RunNode(TChessboard* b, std::uint8_t flag, TMoveList* found) {
  TSearchStatePlain& st = StateOf(b);
  const bool root = IsRoot(b);
  const std::uint16_t left = b->m_usPliesLeft;
  // Step 1: the global register may decide the node; the root searches, so
  // that it can name its keys.
  if (!root)
    if (const std::uint8_t known = ProbeRegisters(b, left); known != kNotKnown) return known;
  // Step 2: the key squares: a variant chooses them (and may decide the node); else
  // the flag comes from the key square.
  if (st.m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant != 0) {
    const std::uint8_t chosen = ChooseKeySquares<Root>(b, flag, found);
    if (chosen != kNotKnown) return chosen;
  } else if (flag == 0) {
    flag = FlagFromKeySquare(b);
  }
  // Step 3: below the root, the register may decide the node.
  const bool extra = st.m_Counters.m_ucQuickerMateNesting != 0 && st.m_Counters.m_usQuickerMateRegisterMoves != 0;
  if (!root && (left >= kMinStoredPlies || extra) && short_mate_register::MayLookUp(b)) {
    const std::uint8_t known = short_mate_register::LookupWithHeuristics(b, left);
    if (known == kMate || known == kNoMate || known == kDoubtful) return known;
  }
  // Step 4: with one ply left a mate in one decides; the root searches its
  // moves, so that it can name the key.
  if (left == 1 && !root) {
    if (TSolveControl* control = SolveControlOf(b)) {
      AddToSharedPositionCount(b);
      control->m_nNodeCount2.fetch_add(1, std::memory_order_relaxed);
    }
    return IsWhiteMateInOne(b) ? kMate : kNoMate;
  }
  // Step 5: without a White queen or pawn the plan cannot work: doubtful.
  if (b->m_ucFigureCounts[FC_WHITE_QUEENS] == 0 && b->m_ucFigureCounts[FC_WHITE_PAWNS] == 0) return kDoubtful;
  // Step 6: report progress.
  ReportProgress(b);
  // Step 7: the moves ordered for the pawn plan toward the key square; below the root
  // the first mate decides, the root collects its share of the keys.
  bool doubtful = false, restricted = false;
  std::vector<int> mating;  // at the root: the indices proven mating
  int keyIndex = st.m_HeuristicLine.m_SingleQueenMate.m_ucSingleQueenMateIndex;
  for (;;) {
    TMove moves[MAX_MOVES];
    const int count = ListNodeMoves(b, moves, &restricted);
    if (HeuristicsEntryOf(b).OrderWhiteMovesForSingleQueenMate(b, count, moves, KeySquare(st, keyIndex))) return kMate;
    st.m_Line.m_ucPlyMoveCount[left] = static_cast<std::uint8_t>(count);
    st.m_Line.m_pPlyMoveList[left] = moves;
    const int workers = st.m_Thread.m_ucWorkersPerLevel > 0 ? st.m_Thread.m_ucWorkersPerLevel : 1;
    const int slot = st.m_Thread.m_shSlotId > 0 ? st.m_Thread.m_shSlotId : 0;
    for (int i = 0; i < count;) {
      switch (PollBeforeMove(b, left, moves, count, i, false, kPauseStepMs)) {
        case TNodePoll::Stop:
        case TNodePoll::Unwind:
          return kNoMate;
        case TNodePoll::GoOn:
          break;
      }
      if (i >= count) break;
      const int index = i++;
      if constexpr (Root) {
        if (index % workers != slot) continue;
        bool known = false;
        for (const int m : mating) known = known || m == index;
        if (known) continue;
      }
      TChessboard* child = ChildSlotOf(b);
      *child = *b;
      child->m_pParent = b;
      TMove move = moves[index];
      if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
      st.m_Line.m_ucPlyMoveIndex[left] = static_cast<std::uint8_t>(index);
      st.m_Line.m_ucPlyReportedMoveIndex[left] = static_cast<std::uint8_t>(index);
      const std::uint8_t c = CheckSingleQueenMateSquares(child, flag);
      // An answer cut short by a request or a stop is never used.
      if (IsSearchInterrupted(b)) return kNoMate;
      if (c == kDoubtful) doubtful = true;
      if (c != kMate) continue;
      const std::uint16_t bonus = st.m_Counters.m_bQuickerMateToleranceUsed
                                      ? static_cast<std::uint16_t>(2 * st.m_Counters.m_usQuickerMateRegisterMoves)
                                      : 0;
      if (MayStore(b))
        StoreInTemporaryRegister(*ProblemOf(b)->m_TemporaryRegister, b, static_cast<std::uint16_t>(left + bonus), true);
      if (!root) return kMate;
      if (found != nullptr) found->Add(moves[index]);
      mating.push_back(index);
      const TChessProblem* problem = ProblemOf(b);
      if (problem != nullptr && (problem->m_nModeBits & MODE_GOAL_MASK) == MODE_KEY_MOVE) return kMate;
    }
    // Step 7.5: the root orders its moves again for the next key square.
    if (!root) break;
    if (keyIndex < kKeySquareSlots - 1 && KeySquare(st, keyIndex) != kNoKeySquare &&
        KeySquare(st, keyIndex + 1) != kNoKeySquare) {
      ++keyIndex;
      continue;
    }
    if (found != nullptr && !found->Empty()) return kMate;
    break;
  }
  // Step 8: no mate found: below the root the verdict is stored, doubtful where
  // the search was narrowed.
  return EndOfNode<Root>(b, doubtful, restricted);
}

void ReportKeyMove(TChessProblem* problem, const TChessboard* board, TMove move) {
  if (problem == nullptr || problem->m_pfnFoundText == nullptr) return;
  char text[MOVE_TEXT_SIZE];
  Move2String(move, text, board->m_ucSquares[move.m_ucFrom], board->m_ucSquares[move.m_ucTo] != EMPTY);
  problem->m_pfnFoundText(problem, move, text);
}

}  // namespace

std::uint8_t PrecheckNodeWithRegisters(TChessboard* board, std::uint8_t flag, TMoveList* found) {
  return RunNode<true>(board, flag, found);
}

std::uint8_t PrecheckNodeWithRegistersAndStore(TChessboard* board, std::uint8_t flag) {
  return RunNode<false>(board, flag, nullptr);
}

std::uint8_t CheckSingleQueenMateSquares(TChessboard* board, std::uint8_t flag) {
  const TSearchStatePlain& st = StateOf(board);
  const int key = KeySquare(st, st.m_HeuristicLine.m_SingleQueenMate.m_ucSingleQueenMateIndex);
  if (board->m_usPliesLeft == 0)
    return board->m_cBlackKingChecker >= 0 && BlackHasLegalMove(board) == 0 ? kMate : kNoMate;
  TMove replies[MAX_MOVES];
  int count = ListBlackRepliesOfSide(board, replies);
  if (board->m_usPliesLeft >= 4) {
    count = HeuristicsEntryOf(board).OrderBlackRepliesForSingleQueenMate(board, count, replies, key);
    if (count < 0) return kNoMate;
  }
  TSearchStatePlain& line = StateOf(board);
  line.m_Line.m_ucPlyMoveCount[board->m_usPliesLeft] = static_cast<std::uint8_t>(count);
  line.m_Line.m_pPlyMoveList[board->m_usPliesLeft] = replies;
  bool replyMade = false;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return kNoMate;
    TMove reply = replies[i];
    const std::uint8_t made = MakeBlackMove(child, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made != MAKE_MOVE_MADE) return kNoMate;
    replyMade = true;
    line.m_Line.m_ucPlyMoveIndex[board->m_usPliesLeft] = static_cast<std::uint8_t>(i);
    // The Black king must still reach the key square in the Black moves the
    // child leaves: more than half its plies away it cannot.
    if (key < 64 && 2 * KingDistance(child->BlackKingSquare(), key) > child->m_usPliesLeft) return kDoubtful;
    const std::uint8_t r = PrecheckNodeWithRegistersAndStore(child, flag);
    if (r != kMate) return r;
  }
  if (replyMade) return kMate;
  return board->m_cBlackKingChecker >= 0 ? kMate : kNoMate;
}

bool TrySingleQueenMateSolutions(TChessboard* board, TMoveList* foundMoves, TRootKind kind) {
  // Step 1: only with the single-queen-mate heuristic, never on a global-register node.
  if (!(board->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) || (board->m_usNodeFlags & NF_GLOBAL_REGISTER)) return false;
  TSearchStatePlain& st = StateOf(board);
  TChessProblem* problem = ProblemOf(board);
  TAggregatedTemporaryChessboardRegister* reg =
      kind == TRootKind::Threaded && problem != nullptr ? FindTemporaryRegister(problem) : nullptr;
  if (reg != nullptr) PinDoubtfulSubRegister(reg, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
  // Step 2: search with that heuristic alone.
  const std::uint32_t saved = board->m_uiSpecialHeuristics;
  board->m_uiSpecialHeuristics = SH_SINGLEQUEENMATE;
  RecomputeKey(board);
  // Step 3: try the key squares in turn until one yields a key.
  TMoveList found;
  found.m_bUnique = 1;
  bool success = false;
  for (int i = 0; i < kKeySquareSlots && !success; ++i) {
    if (KeySquare(st, i) == kNoKeySquare && st.m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant == 0) break;
    SelectSingleQueenMateKey(st.m_HeuristicLine.m_SingleQueenMate, i);
    RecomputeKey(board);
    success = PrecheckNodeWithRegisters(board, static_cast<std::uint8_t>(i), &found) == kMate && !found.Empty();
    if (reg != nullptr) RemoveDoubtful(reg, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
    if (!success && st.m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant != 0) break;
  }
  // Step 4: no key: the heuristics are restored without this one. The
  // heuristic cuts Black's replies: a key counts only once verified.
  if (success) {
    found.m_vMoves.resize(static_cast<std::size_t>(
        KeepVerifiedKeys(board, found.m_vMoves.data(), static_cast<int>(found.m_vMoves.size()))));
    success = !found.Empty();
  }
  if (!success) {
    board->m_uiSpecialHeuristics = saved & ~SH_SINGLEQUEENMATE;
    RecomputeKey(board);
    return false;
  }
  // Step 5: hand over the keys, and report them when all solutions are asked for.
  if (foundMoves != nullptr) {
    for (const TMove& move : found.m_vMoves) foundMoves->Add(move);
    if (problem != nullptr && (problem->m_nModeBits & MODE_GOAL_MASK) == MODE_ALL_SOLUTIONS) {
      if (problem->m_bStopRelaxOnFirstSolution) problem->m_bFirstSolutionFound = 1;
      for (const TMove& move : foundMoves->m_vMoves) ReportKeyMove(problem, board, move);
    }
  }
  return true;
}
