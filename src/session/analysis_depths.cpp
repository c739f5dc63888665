/*
 * Looks for White's key moves at rising depths in two stages, first by probing the temporary
 * register and then by the root solve. Both stages share one loop state and one result: the depth
 * map decides whether a key is new or now found at a smaller depth, and the solution list and text
 * follow from it. The board is set up afresh from the root before each depth, so nothing may rely
 * on the board left by the depth before. The text helpers at the end group the keys by depth and
 * can move a key from one depth to another.
 */
#include "session/analysis_depths.h"

#include <chrono>
#include <thread>

#include "board/global_register_probe.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/make_white_move.h"
#include "board/move_text.h"
#include "board/plain_make_moves.h"
#include "board/register_comparability.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "platform/language.h"
#include "predicates/side_move_lists.h"
#include "problem/check_state.h"
#include "problem/position_legality.h"
#include "problem/text_utilities.h"
#include "register/register_caller_protocol.h"
#include "search/register_key_move.h"
#include "search/root_one_colour_trial.h"
#include "search/solve_problem_root.h"
#include "session/analysis_run.h"
#include "session/solution_texts.h"
#include "session/solve_start.h"

namespace {

// Roots of up to this many plies are not probed, so 10 is the first root length that is.
constexpr std::uint16_t kRegisterRootPlies = 9;
constexpr std::uint16_t kPlannedPassesFromPlies = 8;
constexpr std::uint16_t kShortDepthPlies = 7;
constexpr auto kPauseStep = std::chrono::milliseconds(100);

bool AllSolutionsSought(const TChessProblem* problem) {
  return (problem->m_nModeBits & MODE_GOAL_MASK) == MODE_ALL_SOLUTIONS;
}

// Before each depth: a pause waits, a request or a stop ends the stage.
bool MayGoOn(const TChessProblem* problem) {
  while (problem->State() == TSolveState::Pause) std::this_thread::sleep_for(kPauseStep);
  // The state is read again after the wait, so a stop asked for during the pause ends the stage.
  return problem->State() < TSolveState::Request;
}

// "(#n or less)" of the register stage.
std::string OrLessLabel(int previousDepth) {
  // Plies become moves by halving and adding one: a key found at 5 plies gives 5 / 2 + 1 = 3,
  // shown as "#3 or less".
  return " (#" + std::to_string(previousDepth / 2 + 1) + PickLanguageText(" lub mniej) ", " or less) ", " або менш) ") +
         " | ";
}

// The register stage's text of a key: the move, then its check or mate.
std::string RegisterKeyText(TChessboard* board, TMove move) {
  char text[MOVE_TEXT_SIZE];
  Move2String(move, text, board->m_ucSquares[move.m_ucFrom & 63], board->m_ucSquares[move.m_ucTo & 63] != EMPTY);
  std::string result = text;
  TChessboard* after = CopyIntoChildSlot(board);
  if (after == nullptr) return result;
  TMove made = move;
  const bool played = board->IsWhiteToMove() ? MakeWhiteMovePlain(after, made) : MakeBlackMovePlain(after, made);
  if (!played) return result;
  // A move that gives no check gets no mark. With a check, the lack of a legal Black reply means
  // mate, marked "x" and a quality suffix; otherwise the mark is "+".
  const bool checks =
      board->IsWhiteToMove() ? after->m_cBlackKingChecker != CHECKER_NONE : after->m_cWhiteKingChecker != CHECKER_NONE;
  if (!checks) return result;
  if (!BlackHasLegalMove(after)) return result + "x" + MateQualitySuffix(IsCheckmate(after, true));
  return result + "+";
}

// The text of a move without its marks, as the found-so-far text lists it.
std::string BareMoveText(const TChessboard* board, TMove move) {
  char text[MOVE_TEXT_SIZE];
  Move2String(move, text, board->m_ucSquares[move.m_ucFrom & 63], board->m_ucSquares[move.m_ucTo & 63] != EMPTY);
  return text;
}

// Carried through both stages. A last depth of -1 means that no key has been written yet, and the
// register flag, once set, drops the move-count labels from the rebuilt text.
struct TLoopState {
  TDepthTexts m_Texts;
  bool m_bRegisterResults = false;
  int m_iLastDepth = -1;
  bool m_bPlannedPasses = false;
};

// Stage 0 at one depth: the keys the register proves.
void ProbeRegister(const TDepthLoopArgs& args, std::uint16_t depth, TLoopState& state, TDepthLoopResult& result) {
  TChessboard* board = args.m_pBoard;
  TChessProblem* problem = args.m_pProblem;
  std::vector<TMove> keys;
  FindRegisterMatingMoves(board, &keys);
  for (const TMove& key : keys) {
    // Depths rise, so a key already in the map was found at this depth or a smaller one and keeps
    // that entry. This also lets the probe run twice at one depth without listing a key twice.
    if (result.m_Depths.count(key) != 0) continue;
    result.m_Solutions.Add(key);
    result.m_Depths[key] = depth;
    // Keys of one depth are joined by commas. A key of a later depth is preceded by the label of
    // the depth before it, and the very first key by nothing.
    if (!result.m_sText.empty()) result.m_sText += state.m_iLastDepth == depth ? ", " : OrLessLabel(state.m_iLastDepth);
    state.m_bRegisterResults = true;
    const std::string text = RegisterKeyText(board, key);
    result.m_sText += text;
    state.m_Texts[depth].push_back(text);
    if (AllSolutionsSought(problem) && problem->m_pfnFoundText != nullptr)
      problem->m_pfnFoundText(problem, key, BareMoveText(board, key).c_str());
    state.m_iLastDepth = depth;
    result.m_bFound = true;
  }
}

void RegisterStage(const TDepthLoopArgs& args, std::uint16_t depth, TLoopState& state, TDepthLoopResult& result) {
  TChessboard* board = args.m_pBoard;
  if (depth < 2 || !IsRegisterComparable(board)) return;
  ProbeRegister(args, depth, state, result);
  // Without the Black bishop the register may know the line of one-colour play.
  TOneColourTrial trial;
  StartOneColourTrial(board, args.m_pProblem->m_bPositionAnalysis != 0, trial);
  if (!trial.m_bActive) return;
  // The second probe runs under the trial and adds only keys the first one missed. The trial must
  // be ended afterwards, since the board is used again.
  ProbeRegister(args, depth, state, result);
  EndOneColourTrial(board, trial);
}

// The passes the percentage counts, from the first depth of 8 plies on.
void PlanPasses(const TDepthLoopArgs& args, TLoopState& state) {
  if (state.m_bPlannedPasses) return;
  state.m_bPlannedPasses = true;
  TChessboard* board = args.m_pBoard;
  const TRelaxationStepCounts all = RelaxationHooks(board).CountHeuristicRelaxationSteps(board, false);
  const TRelaxationStepCounts edge = RelaxationHooks(board).CountHeuristicRelaxationSteps(board, true);
  // Kept at 1 or more because deep - 1 below is unsigned and would wrap around at 0.
  const std::uint64_t deep = static_cast<std::uint64_t>(std::max(CountLongDepths(args.m_Depths), 1));
  // One long depth counts all steps, and each further one counts the edge steps plus one. With 10
  // steps, 4 edge steps, 3 long depths and the second pass on, this gives 10 + 5 * 2 + 1 + 1 = 22.
  const std::uint64_t passes =
      all.m_ullSteps + (edge.m_ullSteps + 1) * (deep - 1) + (StateOf(board).m_Heuristics->m_bRunPass2 ? 1 : 0) + 1;
  args.m_pProblem->m_nProgressTotal.store(passes);
}

// Stage 1 at one depth: the root solve.
void SearchStage(const TDepthLoopArgs& args, std::uint16_t depth, std::uint16_t deepest, TLoopState& state,
                 TDepthLoopResult& result) {
  TChessboard* board = args.m_pBoard;
  TChessProblem* problem = args.m_pProblem;
  if (args.m_bPromptEveryDepth) problem->m_bPromptHeuristicsOnce.store(1);
  ResetPerPlyArrays(board->m_pSearchContext->m_State);
  // Kept because the heuristic word must be the same again once the solve is over.
  const std::uint32_t word = board->m_uiSpecialHeuristics;
  // The depth sets the plies, and the plies decide whether the global
  // register may answer at this node. The blockade gate for more than five
  // men (the queen lifted, or the permanent block) is the probe's own from
  // 11 plies on, the only depths at which it is asked.
  board->m_usNodeFlags = args.m_usNodeFlags;
  MarkGlobalRegisterProbe(board, true);
  if (depth >= kPlannedPassesFromPlies) PlanPasses(args, state);
  if (depth == deepest) problem->m_bAnalysisProgressOff = 0;
  problem->m_bAnalysisBeyondFound = depth < deepest ? 1 : 0;
  // Mode 2 is used only at the deepest depth and only when no heuristics are set on the board;
  // every other solve runs in mode 1.
  const std::uint8_t mode = depth == deepest && board->m_uiSpecialHeuristics == 0 ? 2 : 1;
  TMoveList candidates;
  {
    // The solve works on this very board, so a copy is taken first and written back before the
    // keys are formatted against its squares.
    const TChessboard kept = *board;
    TSearchStateBackup backup(board->m_pSearchContext->m_State);
    StartRootSearch(board);
    const std::int8_t answer =
        SolveProblemRoot(board, depth, &candidates, depth != deepest, false, false, false, false, mode);
    // A positive answer is not enough: two of the answer codes are ruled out by name, and at least
    // one candidate must have been delivered.
    if (answer > 0 && answer != ROOT_MISSING_HEURISTIC && answer != ROOT_STOPPED_BEFORE_SEARCH && !candidates.Empty())
      result.m_bFound = true;
    *board = kept;
  }
  problem->m_bAnalysisBeyondFound = 0;
  // Depths up to 7 plies are outside the planned passes, which start at 8, so their progress is
  // wiped to keep the percentage in step with the total.
  if (depth <= kShortDepthPlies) problem->m_nProgressCount.store(0);
  board->m_uiSpecialHeuristics = word;
  // The key is derived from the word, so it has to be computed after the word is restored.
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  for (const TMove& key : candidates.m_vMoves) {
    const auto known = result.m_Depths.find(key);
    // Only a new key or a smaller depth passes. A key the register gave at 9 plies and the solve
    // now finds at 5 moves to 5; one known at 5 and found again at 9 is left alone.
    if (known != result.m_Depths.end() && known->second <= depth) continue;
    const bool fresh = known == result.m_Depths.end();
    const std::uint16_t before = fresh ? 0 : known->second;
    if (fresh) result.m_Solutions.Add(key);
    result.m_Depths[key] = depth;
    const std::vector<std::uint8_t> kinds{MoveMateKind(board, key)};
    const std::string text = FormatSolutionMoves(board, {key}, &kinds);
    state.m_Texts[depth].push_back(text);
    // The old entry may carry other marks than the new text, so it is matched without them. The
    // new text is not at risk, because the old depth is larger than this one.
    if (!fresh) RemoveMoveTextAtDepth(state.m_Texts, text, before);
    // The text is rebuilt from the groups rather than extended, since a key may have changed its
    // depth.
    result.m_sText = BuildDepthGroupedText(state.m_Texts, state.m_bRegisterResults);
    state.m_iLastDepth = depth;
    // Needed after each change of the map, so that the solution list keeps the same depth order as
    // the text.
    SortSolutionsByDepth(result.m_Solutions, result.m_Depths);
  }
}

}  // namespace

void AnalyseAtDepths(const TDepthLoopArgs& args, TDepthLoopResult& result) {
  TChessProblem* problem = args.m_pProblem;
  TChessboard* board = args.m_pBoard;
  // The deepest depth is read from the end of the set, which would be undefined for an empty one.
  if (args.m_Depths.empty()) return;
  const std::uint16_t deepest = *args.m_Depths.rbegin();
  TLoopState state;
  result.m_Solutions.m_bUnique = 1;
  for (int stage = 0; stage < 2; ++stage) {
    if (stage == 0 && args.m_bSkipRegisterStage) continue;
    for (const std::uint16_t depth : args.m_Depths) {
      // The test also covers the second stage: when one solution is sought and the register has
      // given it, the root solve is never started.
      if (result.m_bFound && !AllSolutionsSought(problem)) break;
      if (!MayGoOn(problem)) break;
      SetupStartPosition(board, depth, false, args.m_pRoot);
      if (stage == 0)
        RegisterStage(args, depth, state, result);
      else
        SearchStage(args, depth, deepest, state, result);
    }
  }
}

TMove FindRegisterMatingMoves(TChessboard* board, std::vector<TMove>* list) {
  const TMove none{};
  const TSearchStatePlain& st = StateOf(board);
  // Inside a quicker-mate probe with register moves granted, the floor of 3 plies left is lifted.
  // The limit on the root plies still holds.
  const bool probeWithExtraMoves =
      st.m_Counters.m_ucQuickerMateNesting != 0 && st.m_Counters.m_usQuickerMateRegisterMoves != 0;
  if (board->m_usRootPlies <= kRegisterRootPlies || (board->m_usPliesLeft < 3 && !probeWithExtraMoves)) return none;
  if (!IsRegisterComparable(board)) return none;
  TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(ProblemOf(board));
  if (reg == nullptr) return none;
  {
    TOneColourMarker marker(board);
    // One lookup of the position itself comes before any move is tried: unless it is stored as a
    // mate, no moves are generated at all. The one-colour marker lives only for this lookup.
    if (reg->Lookup(board->m_usPliesLeft, board, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey) !=
        REGISTER_MATE)
      return none;
  }
  TMove moves[MAX_MOVES];
  const std::uint8_t count = ListWhiteMovesOfSide(board, moves);
  TMove first{};
  for (std::uint8_t i = 0; i < count; ++i) {
    TChessboard* after = CopyIntoChildSlot(board);
    if (after == nullptr) return none;
    TMove move = moves[i];
    if (MakeWhiteMove(after, move) == MAKE_MOVE_REFUSED) continue;
    // White's move and Black's reply use two plies, so with 9 plies left every reply must be a
    // proven mate within 7.
    if (AllBlackRepliesMateInRegisters(after, static_cast<std::uint16_t>(board->m_usPliesLeft - 2)) != REPLIES_PROVEN)
      continue;
    // The listed move is handed out, not the local copy that was passed to the make-move.
    if (list == nullptr) return moves[i];
    // The first key is noted only while the list is empty, so a caller that needs the returned
    // move must pass an empty list.
    if (list->empty()) first = moves[i];
    list->push_back(moves[i]);
  }
  return first;
}

int CountLongDepths(const TDepthSet& depths) {
  int count = static_cast<int>(depths.size());
  const std::pair<int, int> ranges[] = {{1, 1}, {2, 3}, {4, 5}, {6, 7}};
  // Each short range takes off one at most, however many depths it holds: {1, 3, 5, 7, 9, 11}
  // gives 6 - 4 = 2, and {2, 3, 9} gives 3 - 1 = 2.
  for (const auto& [low, high] : ranges)
    if (depths.lower_bound(static_cast<std::uint16_t>(low)) != depths.end() &&
        *depths.lower_bound(static_cast<std::uint16_t>(low)) <= high)
      --count;
  return count;
}

std::string StripMoveMarks(const std::string& text) {
  // The order of the marks matters more than their place in the text: "a1xa8+" is cut at the "+"
  // and keeps its "x", while "a1xa8" is cut to "a1".
  for (const char mark : {'+', 'x', '='}) {
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) return text.substr(0, at);
  }
  return text;
}

void RemoveMoveTextAtDepth(TDepthTexts& texts, const std::string& t, std::uint16_t depth) {
  const auto it = texts.find(depth);
  if (it == texts.end()) return;
  const std::string bare = StripMoveMarks(t);
  std::vector<std::string>& list = it->second;
  for (auto entry = list.begin(); entry != list.end(); ++entry)
    if (StripMoveMarks(*entry) == bare) {
      list.erase(entry);
      // Erasing invalidates the iterator, so the loop must not go on; a second equal text would
      // stay.
      return;
    }
}

std::string BuildDepthGroupedText(const TDepthTexts& texts, bool registerResults) {
  std::string text;
  // Set with the first text written, so empty groups at the start cause no separator.
  bool written = false;
  int previous = -1;
  for (const auto& [depth, list] : texts) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (written) {
        if (i != 0) {
          text += ", ";
        } else {
          // For A and B at 3 plies and C at 5, the label before C is built from the earlier depth,
          // 3 / 2 + 1 = 2, which puts "(#2)" after B.
          if (!registerResults) text += " (#" + std::to_string(previous / 2 + 1) + ") ";
          text += " | ";
        }
      }
      text += list[i];
      written = true;
    }
    previous = depth;
  }
  return text;
}

void SortSolutionsByDepth(TMoveList& list, const TMoveDepths& depths) {
  std::map<std::uint16_t, std::vector<TMove>> byDepth;
  for (const auto& [move, depth] : depths) byDepth[depth].push_back(move);
  // The list is refilled from the depth map alone, so a move without a depth there drops out.
  // Record the depth before sorting.
  list.Clear();
  for (const auto& [depth, moves] : byDepth)
    for (const TMove& move : moves) list.Add(move);
}
