#include "heuristics/heuristics_root_table.h"

#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "heuristics/choice/single_defence_keys.h"
#include "heuristics/choice/white_move_analysis.h"
#include "heuristics/filter/evaluate_white_move.h"
#include "heuristics/sea_snake/root_square_map.h"
#include "heuristics/sea_snake/white_node_moves.h"

namespace {

std::int16_t EvaluateRootMove(TChessboard* root, TMoveEvaluation& e, bool quick, bool pinCount) {
  return EvaluateWhiteMove<TEvaluationNode::Plain, TEvaluationPass::First, TEvaluationMoves::Root>(root, e, quick,
                                                                                                   pinCount, false);
}

// Only a long problem pays for the analyses; the single-defence key, which
// plays a White move and Black's reply before the pattern's probes, from
// eight moves on.
bool ChooseSeaSnake(TChessboard* root, int count, TMove* moves) {
  if (!HeuristicSettingsOf(root).m_bSeaSnakeAllowed || root->m_usPliesLeft <= 14) return false;
  return AnalyseWhiteMovesForHeuristicSelection(root, count, moves) ||
         (root->m_usPliesLeft >= 16 && FindKeyMoveWithSingleDefence(root));
}

TWhiteNodeMoves ListSeaSnakeRootMoves(TChessboard* root, TMove* moves) {
  sea_snake::BuildSeaSnakeSquareMap(root);
  const std::uint32_t chosen = root->m_uiSpecialHeuristics;
  const TWhiteNodeMoves listed = sea_snake::GenerateWhiteNodeMoves(root, moves);
  // The generator drops the heuristic where the pattern does not apply.
  if (root->m_uiSpecialHeuristics != chosen) root->m_iHeuristicsKey = ComputeHeuristicsKey(root);
  return listed;
}

}  // namespace

const THeuristicsRootEntry& HeuristicsLayerRootEntry() {
  static constexpr THeuristicsRootEntry kEntry{
      .EvaluateRootMove = EvaluateRootMove,
      .ChooseSeaSnake = ChooseSeaSnake,
      .ListSeaSnakeRootMoves = ListSeaSnakeRootMoves,
  };
  return kEntry;
}
