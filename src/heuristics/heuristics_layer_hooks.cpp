#include "heuristics/heuristics_layer_hooks.h"

#include "heuristics/choice/heuristic_choice.h"
#include "heuristics/choice/key_white_figure_tracking.h"
#include "heuristics/choice/predefined_heuristic_words.h"
#include "heuristics/filter/evaluation_path_predicates.h"
#include "heuristics/filter/white_pawn_run.h"
#include "heuristics/heuristic_settings_writer.h"
#include "heuristics/relaxation/forced_mate_parameters.h"
#include "heuristics/relaxation/heuristic_relaxation.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "heuristics/reply_checks/kept_figure_selection.h"

namespace {

// TODO(special-heuristic choice): the root asks the choice once it pays.
// Where the heuristics it picks hold the key it finds it sooner, but where
// they do not, its first pass must refute every root move under them before
// it relaxes, which costs as much as a search without solution. On long
// problems that loses more than it wins (moremovers, eight threads: a
// fifth of them proven later or not at all), and short problems pay for its
// trial searches, so until then the root keeps the problem's own words and
// those of the known problems.
bool ChoiceNotAskedYet(TChessboard*, const TRootMoveScoreMap&, std::uint16_t*) { return false; }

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

}  // namespace

const TRelaxationHooks& HeuristicsLayerRelaxationHooks() {
  static constexpr TRelaxationHooks kHooks = RelaxationHooksChoosingBy(ChoiceNotAskedYet);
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

void InstallHeuristicsLayerHooks() {
  InstallHooks(&HeuristicsLayerRelaxationHooks());
  InstallHooks(&HeuristicsLayerEntry());
  InstallHooks(&HeuristicsLayerCandidateFilterHooks());
  InstallHooks(&HeuristicsLayerChoiceHooks());
}
