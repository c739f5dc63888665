#include "search/light_mate_search.h"

#include <chrono>
#include <thread>

#include "board/global_register_registry.h"
#include "board/heuristics_entry_calls.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/pawn_move_or_capture.h"
#include "board/register_comparability.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "candidates/candidate_generation.h"
#include "predicates/move_weighing.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"
#include "search/candidate_services.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two.h"
#include "search/node_control.h"
#include "search/position_repetition.h"
#include "search/presearch_tests.h"
#include "search/short_mate_register.h"
#include "search/solve_state.h"

namespace {

constexpr std::uint16_t kMateInTwoPlies = 3;
constexpr std::uint16_t kShortMateBudget = 6;
constexpr std::uint16_t kMinRootPlies = 10;
constexpr std::uint16_t kMinStoredPlies = 3;
constexpr int kPauseStepMs = 100;
constexpr int kLeaveStepMs = 10;

// The per-ply bound entries; indexes past the stack read 0 and take no
// write.
std::uint16_t PlyBound(const TChessboard* b, int index) {
  return index >= 0 && index < NODE_STACK_SIZE ? StateOf(b).m_Line.m_usPlyMaxValues[index] : 0;
}

void SetPlyBound(const TChessboard* b, int index, std::uint16_t value) {
  if (index >= 0 && index < NODE_STACK_SIZE) StateOf(b).m_Line.m_usPlyMaxValues[index] = value;
}

// Step 1 of the White half: 0 a mate known within the plies, 2 none, -1
// nothing known.
int ProbeGlobalRegister(TChessboard* b) {
  if (!(b->m_usNodeFlags & NF_GLOBAL_REGISTER) || IsDefenceAnalysis(b) || !HasNoCastlingOrEnPassantRights(b)) return -1;
  TGlobalRegister* reg = GetGlobalRegisterForNode(b);
  if (reg == nullptr) return -1;
  const TGlobalRegisterAnswer answer = ReadGlobalRegisterPlies(reg->IsMateByIndex(b));
  TouchGlobalRegister(reg, false);
  // "No data" is never read as a length or as no mate.
  if (!answer.IsKnown()) return -1;
  return answer.MatesWithin(b->m_usPliesLeft) ? LIGHT_NOT_REFUTED : LIGHT_REFUTED;
}

bool MayUseTemporaryRegister(const TChessboard* b) {
  const TSearchStatePlain& st = StateOf(b);
  const bool deep = b->m_usPliesLeft >= kMinStoredPlies ||
                    (st.m_Counters.m_ucQuickerMateNesting != 0 && st.m_Counters.m_usQuickerMateRegisterMoves != 0);
  return ProblemOf(b) != nullptr && FindTemporaryRegister(ProblemOf(b)) != nullptr &&
         b->m_usRootPlies >= kMinRootPlies && deep && IsRegisterComparable(b);
}

bool MayStore(const TChessboard* b) {
  return ProblemOf(b) != nullptr && FindTemporaryRegister(ProblemOf(b)) != nullptr &&
         b->m_usRootPlies >= kMinRootPlies && b->m_usPliesLeft >= kMinStoredPlies && !IsStorePaused(b) &&
         IsRegisterComparable(b);
}

// The White half's store: the verdict under the board's heuristics.
void StoreWhiteVerdict(TChessboard* b, std::uint16_t plies, bool doubtful) {
  if (!MayStore(b)) return;
  TOneColourMarker marker(b);
  ProblemOf(b)->m_TemporaryRegister->InsertDoubtfulResult(plies, b, b->m_uiSpecialHeuristics, b->m_iHeuristicsKey,
                                                          doubtful);
}

// The Black half's store of a refuted child.
void StoreRefutedChild(TChessboard* child) {
  if (!MayStore(child)) return;
  StoreDoubtfulInTemporaryRegister(*ProblemOf(child)->m_TemporaryRegister, child, child->m_usPliesLeft);
}

// The castlings of one side the line allows.
std::uint8_t CastlingRightsOfSide(const TChessboard* b, bool white) {
  const std::uint8_t side = white ? CASTLE_WHITE_SHORT | CASTLE_WHITE_LONG : CASTLE_BLACK_SHORT | CASTLE_BLACK_LONG;
  return CastlingRightsFromHistory(b) & side;
}

// The key White figure's square, or 255.
std::uint8_t KeyWhiteFigureSquare(const TChessboard* b) {
  if (!(b->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE)) return NO_SQUARE;
  std::uint8_t found[2] = {NO_SQUARE, 0};
  HeuristicChoiceHooks(b).FindKeyWhiteFigure(b, found);
  return found[0];
}

// Step 6.5: the key figure standing on a line of its kind with the Black
// king may leave that line only with two White sliders of the line's kind
// on the king's ray through it.
bool KeyFigureMoveAllowed(const TChessboard* board, TMove move, std::uint8_t key) {
  const int bk = board->BlackKingSquare();
  const int df = FileOf(key) - FileOf(bk), dr = RankOf(key) - RankOf(bk);
  const bool rook = HeuristicSettingsOf(board).m_bKeyWhiteFigureIsRook;
  const bool onLine = rook ? (df == 0) != (dr == 0) : df != 0 && (df == dr || df == -dr);
  if (!onLine) return true;
  const int mf = FileOf(move.m_ucTo) - FileOf(bk), mr = RankOf(move.m_ucTo) - RankOf(bk);
  if (mf * dr == mr * df) return true;  // along the line, either way
  const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
  return CandidateFilterHooks(board).AreTwoWhiteSlidersOnBlackKingRay(board, sf, sr);
}

// A stop or a request that ends the light search: 3, else 0.
int PollForStop(const TChessboard* b) {
  const TSolveState state = ControlStateForThread(b);
  if (state == TSolveState::Pause) WaitWhilePaused(b, kPauseStepMs);
  if (state > TSolveState::Pause && ConfirmedControlStateForThread(b) > TSolveState::Pause) return LIGHT_CUT;
  return 0;
}

// A manual-control request that reaches above the outermost light search.
bool RequestReachesAbove(const TChessboard* b) {
  if (ConfirmedControlStateForThread(b) != TSolveState::Request) return false;
  const TChessboard* root = StateOf(b).m_Counters.m_pShortMateRoot;
  return root != nullptr && root->m_usPliesLeft < RequestPlies(b);
}

}  // namespace

std::uint16_t RepeatedPositionPlies(const TChessboard* board) {
  const std::uint16_t stipulated = StipulatedPlies(board);
  const bool whiteToMove = board->IsWhiteToMove();
  const std::uint8_t rights = CastlingRightsOfSide(board, whiteToMove);
  std::uint16_t largest = 0;
  const TChessboard* b = board;
  for (;;) {
    // Two plies up, through moves without pawns and captures.
    if (WasPawnMoveOrCapture(b)) break;
    const TChessboard* one = b->m_pParent;
    if (WasPawnMoveOrCapture(one)) break;
    const TChessboard* two = one->m_pParent;
    if (two == nullptr) break;
    b = two;
    if (b == board->m_pParent->m_pParent) continue;  // four plies up first
    bool same = true;
    for (int s = 0; s < 64 && same; ++s) same = b->m_ucSquares[s] == board->m_ucSquares[s];
    if (!same) continue;
    // Equal squares put kings and rooks on the same squares: the rights of
    // the line decide.
    if (CastlingRightsOfSide(b, whiteToMove) != rights) continue;
    const std::uint16_t u = b->m_usPliesLeft;
    if (u != 0 && u <= stipulated && ((u ^ board->m_usPliesLeft) & 1) == 0 && u > largest) largest = u;
  }
  return largest;
}

std::uint8_t GenerateWhiteCandidatesForLightSearch(TChessboard* board, TMove* out, std::uint8_t repetition) {
  const TSearchStatePlain& state = StateOf(board);
  const std::int8_t level = state.m_ForcedMate->m_cForcedMateLevel;
  // Unlike the node's dispatcher, the light search knows levels 0 to 9 only.
  if (level < 0 || level > 9) return 0;
  const bool verify =
      state.m_ForcedMate->m_cForcedMateWithOtherHeuristics == 1 || state.m_ForcedMate->m_bForcedMateCycleTwice;
  const auto lvl = static_cast<std::uint8_t>(level);
  return verify ? GenerateWhiteCandidatesForLevel<true>(board, lvl, out, repetition != 0)
                : GenerateWhiteCandidatesForLevel<false>(board, lvl, out, repetition != 0);
}

std::uint8_t ProbeRegisterForLightSearch(TChessboard* board, std::uint16_t budget) {
  if (short_mate_register::MayLookUp(board)) {
    const std::uint8_t known = short_mate_register::ProbeMainTable(board, board->m_usPliesLeft);
    if (known == 0 || known == 1) return known;
  }
  if (budget < kShortMateBudget) return 254;
  const std::uint16_t plies = board->m_usPliesLeft;
  if (plies == 1) return IsWhiteMateInOne(board) ? 1 : 254;
  if (plies <= kMateInTwoPlies) return IsWhiteMateInTwo(board) ? 1 : 254;
  TChessboard* copy = ChildSlotOf(board);
  *copy = *board;
  copy->m_usPliesLeft = kMateInTwoPlies;
  return IsWhiteMateInTwo(copy) ? 1 : 254;
}

int FindMateLightWhite(TChessboard* board, std::uint16_t budget) {
  TChessboard* const b = board;
  TSearchStatePlain& st = StateOf(b);
  const std::uint16_t r = b->m_usPliesLeft, rootPlies = b->m_usRootPlies;
  // Without a budget nothing can be refuted (and the Black half's budget
  // must not wrap below zero).
  if (budget == 0) return LIGHT_NOT_REFUTED;
  // Step 1: the global register may answer.
  const int global = ProbeGlobalRegister(b);
  if (global >= 0) return global;
  // Step 2: the temporary register and its stored position results may answer.
  if (MayUseTemporaryRegister(b)) {
    TAggregatedTemporaryChessboardRegister& reg = *ProblemOf(b)->m_TemporaryRegister;
    const std::uint8_t known = LookupTemporaryRegister(reg, b, r);
    if (known == REGISTER_MATE) return LIGHT_NOT_REFUTED;
    if (known == REGISTER_NO_MATE || known == REGISTER_DOUBTFUL) return LIGHT_DOUBTFUL;
    std::uint8_t stored;
    {
      TOneColourMarker marker(b);
      stored = LookupPositionResult(&reg, r, static_cast<std::uint16_t>(budget + 1), b, b->m_uiSpecialHeuristics,
                                    b->m_iHeuristicsKey);
    }
    const bool edgeException =
        (b->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) && !IsKingMoveStrict(st) && b->EdgeDistanceOfBlackKing() != 0;
    if (stored == 1 && !edgeException) return LIGHT_NOT_REFUTED;
  }
  // Step 3: White's moves: the forcing candidates where a forced-mate search asks for
  // them, else all; weighed and sorted when the budget exceeds three.
  TMove moves[MAX_MOVES];
  int count;
  // White held to the forcing candidates: a refutation of those leaves the
  // other moves unsearched, so it is only doubtful.
  const bool restricted = (b->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) &&
                          budget + 2 >= st.m_ForcedMate->m_cForcedMateLevel &&
                          !st.m_ForcedMate->m_bForcedMateInitialEdgePass;
  const int refuted = restricted ? LIGHT_DOUBTFUL : LIGHT_REFUTED;
  if (restricted) {
    count = GenerateWhiteCandidatesForLightSearch(b, moves, IsPositionRepeated(b, REPETITION_PAIRS) ? 1 : 0);
  } else {
    count = ListWhiteMovesOfSide(b, moves);
  }
  if (budget > 3) count = WeighAndSortWhiteMoves(b, static_cast<std::uint8_t>(count), moves);
  // Step 4: track the key White figure's square.
  const std::uint8_t key = KeyWhiteFigureSquare(b);
  if (static_cast<std::int8_t>(st.m_Heuristics->m_ucKeyWhiteFigureSquare) >= 0)
    FollowKeyWhiteFigure(st.m_HeuristicLine.m_LightSearch, key);
  // Step 5: no White move refutes the line.
  if (count == 0) return refuted;
  // Step 6: a move whose Black half is not refuted mates; repetitions and cuts keep
  // their ply bound, doubtful moves are noted.
  bool made = false, doubtful = false, cut = false;
  std::uint16_t cutBound = 0;
  for (int i = 0; i < count; ++i) {
    if (PollForStop(b) == LIGHT_CUT) return LIGHT_CUT;
    TChessboard* child = CopyIntoChildSlot(b);
    if (child == nullptr) break;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    made = true;
    const std::uint16_t repeated = RepeatedPositionPlies(child);
    if (repeated != 0) {
      if (repeated > cutBound) cutBound = repeated;
      cut = true;
      continue;
    }
    if (IsWhiteMoveDoubtfulBeforeSearch(child)) {
      doubtful = true;
      continue;
    }
    if (b->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE) {
      if (move.m_ucFrom == key && !KeyFigureMoveAllowed(b, move, key)) {
        doubtful = true;
        continue;
      }
      FollowKeyWhiteFigure(st.m_HeuristicLine.m_LightSearch, move.m_ucFrom == key ? move.m_ucTo : key);
    }
    const int reply = FindMateLightBlack(child, static_cast<std::uint16_t>(budget - 1));
    if (reply == LIGHT_NOT_REFUTED) {
      StoreWhiteVerdict(b, static_cast<std::uint16_t>(budget + 1), false);
      return LIGHT_NOT_REFUTED;
    }
    if (reply == LIGHT_DOUBTFUL) {
      doubtful = true;
    } else if (reply == LIGHT_CUT) {
      if (RequestReachesAbove(b)) return LIGHT_CUT;
      if (ConfirmedControlStateForThread(b) == TSolveState::Stop) {
        SetPlyBound(b, r + 1, rootPlies);
        return LIGHT_CUT;
      }
      if (PlyBound(b, r) > cutBound) cutBound = PlyBound(b, r);
      cut = true;
    }
  }
  // Step 7: no move made refutes; a cut below its bound is passed up; else the verdict
  // is stored.
  if (!made) return refuted;
  if (cut && r < cutBound) {
    SetPlyBound(b, r + 1, cutBound);
    return LIGHT_CUT;
  }
  // A search that was cut is never stored: its verdict rests on the cut.
  if (!cut) StoreWhiteVerdict(b, r, true);
  return cut || doubtful ? LIGHT_DOUBTFUL : refuted;
}

int FindMateLightBlack(TChessboard* board, std::uint16_t budget) {
  TChessboard* const b = board;
  TSearchStatePlain& st = StateOf(b);
  const std::uint16_t r = b->m_usPliesLeft;
  // Step 1: wait while the solve is paused; a stop or a pause of kind 2 and up leaves
  // the line unrefuted.
  while (LoadPauseWord(st) != 0) {
    if (LoadPauseWord(st) >= 2 || ConfirmedControlStateForThread(b) == TSolveState::Stop) return LIGHT_NOT_REFUTED;
    std::this_thread::sleep_for(std::chrono::milliseconds(kLeaveStepMs));
  }
  // Step 2: list Black's replies.
  TMove replies[MAX_MOVES];
  int count = ListBlackRepliesOfSide(b, replies);
  // Step 3: with budget enough, filter and order them; a filter that gives up makes the
  // node doubtful or cut.
  if (budget >= 2) {
    const TReplyScore scored = ScoreBlackReplies<TReplyScorerForm::Full, false>(b, count, replies);
    count = scored.m_iKept;
    if (scored.m_Verdict == TReplyVerdict::Doubtful || scored.m_Verdict == TReplyVerdict::NoMate) return LIGHT_DOUBTFUL;
    if (scored.m_Verdict == TReplyVerdict::Repetition) {
      if (r < PlyBound(b, r)) {
        SetPlyBound(b, r + 1, PlyBound(b, r));
        return LIGHT_CUT;
      }
      return LIGHT_DOUBTFUL;
    }
  }
  // Step 4: no reply: checkmate stands, stalemate refutes.
  const bool inCheck = b->m_cBlackKingChecker >= 0;
  if (count <= 0) return inCheck ? LIGHT_NOT_REFUTED : LIGHT_REFUTED;
  // Step 5: every reply must allow a mate: in one, by the register or by White's light
  // search.
  bool made = false;
  for (int i = 0; i < count; ++i) {
    // Step 5.1: a request for this line reorders the replies and is served
    // here; one for a shallower line ends it.
    switch (PollBeforeReorderableMove(b, r, replies, count, i, kPauseStepMs)) {
      case TNodePoll::Unwind:
        return LIGHT_CUT;
      case TNodePoll::Stop:
        // A thread told to leave reports no refutation.
        return LoadPauseWord(st) >= 2 ? LIGHT_NOT_REFUTED : LIGHT_CUT;
      case TNodePoll::GoOn:
        break;
    }
    TChessboard* child = CopyIntoChildSlot(b);
    if (child == nullptr) return LIGHT_NOT_REFUTED;
    TMove reply = replies[i];
    const std::uint8_t result = MakeBlackMove(child, reply, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL) return LIGHT_REFUTED;
    made = true;
    if (IsWhiteMateInOne(child)) continue;
    if (budget < 2) {
      const std::uint16_t repeated = RepeatedPositionPlies(child);
      if (repeated != 0) {
        SetPlyBound(b, r + 1, repeated);
        return LIGHT_CUT;
      }
    }
    // The check's objection is the node's answer: doubtful, or refuted when White has lost the line.
    switch (CheckBlackReply<false>(child, nullptr)) {
      case TReplyCheck::Doubtful:
        return LIGHT_DOUBTFUL;
      case TReplyCheck::Lost:
        return LIGHT_REFUTED;
      default:
        break;
    }
    if (budget < 2) continue;
    const std::uint8_t known = ProbeRegisterForLightSearch(child, static_cast<std::uint16_t>(budget - 1));
    if (known == 1) continue;
    if (known == 0 || known == 255) {
      StoreRefutedChild(child);
      return LIGHT_DOUBTFUL;
    }
    const int white = FindMateLightWhite(child, static_cast<std::uint16_t>(budget - 1));
    if (white == LIGHT_NOT_REFUTED) continue;
    if (white == LIGHT_DOUBTFUL || white == LIGHT_REFUTED) {
      StoreRefutedChild(child);
      return white;
    }
    if (RequestReachesAbove(b)) return LIGHT_CUT;
    if (r < PlyBound(b, r)) {
      SetPlyBound(b, r + 1, PlyBound(b, r));
      return LIGHT_CUT;
    }
    return LIGHT_DOUBTFUL;
  }
  // Step 6: every legal reply lost; with none, only a king in check is mated.
  return made || inCheck ? LIGHT_NOT_REFUTED : LIGHT_REFUTED;
}
