#include "heuristics/heuristics_layer_hooks.h"

#include "heuristics/choice/heuristic_choice.h"
#include "heuristics/choice/predefined_heuristic_words.h"
#include "heuristics/choice/root_predicates.h"
#include "heuristics/choice/white_man_mobility.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/key_white_figure_tracking.h"
#include "heuristics/filter/evaluation_path_predicates.h"
#include "heuristics/filter/white_pawn_run.h"
#include "heuristics/relaxation/forced_mate_parameters.h"
#include "heuristics/relaxation/heuristic_relaxation.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "heuristics/reply_checks/kept_figure_selection.h"
#include "problem/chess_problem.h"

namespace {

// The root asks the choice where it pays: from seven moves on, and only
// where more than one worker runs, since half of them then search without
// heuristics beside it (the threaded root's worker). Where the chosen
// heuristics exclude the key's line, their passes cost as much as a search
// for a mate that does not exist, so one thread alone, and short problems,
// which the exact search solves sooner than the choice's trials take, keep
// the problem's own words and those of the known problems.
constexpr std::uint16_t kChoiceFromPlies = 13;

bool SelectSpecialHeuristicsWherePaying(TChessboard* board, const TRootMoveScoreMap& scores, std::uint16_t* nodeFlags) {
  const TChessProblem* problem = ProblemOf(board);
  const TRootBoard* root = problem != nullptr ? GetRootBoard(problem) : nullptr;
  const bool threadedRoot = root != nullptr && root == board && root->m_usThreadCount > 1;
  if (board->m_usPliesLeft < kChoiceFromPlies || !threadedRoot) return false;
  return SelectSpecialHeuristicsForRoot(board, scores, nodeFlags);
}

void StartRelaxation(TChessboard* board) { WritableHeuristicSettings(StateOf(board)).m_ucRelaxCount = 0; }

std::uint8_t FindFiguresNotToUnblockAtRoot(TChessboard* board, std::uint8_t* out) {
  return reply_checks::FindFiguresNotToUnblock(board, out, false);
}

constexpr TRelaxationHooks RelaxationHooksChoosingBy(bool (*select)(TChessboard*, const TRootMoveScoreMap&,
                                                                    std::uint16_t*)) {
  return TRelaxationHooks{
      .SelectSpecialHeuristics = select,
      .StartRelaxation = StartRelaxation,
      .TryRelaxSpecialHeuristics = TryRelaxSpecialHeuristics,
      .CountHeuristicRelaxationSteps = CountHeuristicRelaxationSteps,
      .RelaxKingEdgeHeuristics = RelaxKingEdgeHeuristics,
      .RelaxEdgeForQueenAndBishop = RelaxEdgeForQueenAndBishop,
      .ChooseForcedMateParametersForRoot = ChooseForcedMateParametersForRoot,
      .ApplyPredefinedHeuristics = ApplyPredefinedAdditionalHeuristics,
      .FindFiguresNotToUnblock = FindFiguresNotToUnblockAtRoot,
      .SetUpFiguresNotToUnblock = reply_checks::SetUpFiguresNotToUnblock,
  };
}

void FindKeyWhiteFigureHook(const TChessboard* board, std::uint8_t* out) { FindKeyWhiteFigure(board, out); }

// The trapped-figure tests ask it on a board they only read; it lifts men
// and puts them back.
bool CanWhiteManOnSquareMoveHook(const TChessboard* board, int file, int rank) {
  return CanWhiteManOnSquareMove(const_cast<TChessboard*>(board), file, rank);
}

}  // namespace

const TRelaxationHooks& HeuristicsLayerRelaxationHooks() {
  static constexpr TRelaxationHooks kHooks = RelaxationHooksChoosingBy(SelectSpecialHeuristicsWherePaying);
  return kHooks;
}

const TRelaxationHooks& HeuristicsLayerRelaxationHooksWithChoice() {
  static constexpr TRelaxationHooks kHooks = RelaxationHooksChoosingBy(SelectSpecialHeuristicsForRoot);
  return kHooks;
}

const TCandidateFilterHooks& HeuristicsLayerCandidateFilterHooks() {
  static constexpr TCandidateFilterHooks kHooks{
      .IsWhitePawnRunUnstoppable = IsWhitePawnRunUnstoppable,
      .AreTwoWhiteSlidersOnBlackKingRay = AreTwoWhiteSlidersOnBlackKingRay,
  };
  return kHooks;
}

const THeuristicChoiceHooks& HeuristicsLayerChoiceHooks() {
  static constexpr THeuristicChoiceHooks kHooks{
      .PackKeySquareCandidates = PackKeySquareCandidates,
      .FindKeyWhiteFigure = FindKeyWhiteFigureHook,
      .CountBlackFiguresLockedAtRoot = reply_checks::CountBlackFiguresLockedAtRoot,
      .CanWhiteManOnSquareMove = CanWhiteManOnSquareMoveHook,
  };
  return kHooks;
}

void InstallHeuristicsLayerHooks() {
  InstallHooks(&HeuristicsLayerRelaxationHooks());
  InstallHooks(&HeuristicsLayerEntry());
  InstallHooks(&HeuristicsLayerRootEntry());
  InstallHooks(&HeuristicsLayerCandidateFilterHooks());
  InstallHooks(&HeuristicsLayerChoiceHooks());
}
