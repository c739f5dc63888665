#include "search/search_layer_hooks.h"

#include "candidates/candidate_hooks.h"
#include "search/black_defence_probes.h"
#include "search/forcing_short_mates.h"
#include "search/light_mate_search.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_by_check.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"
#include "search/mate_in_two_by_checks.h"
#include "search/material_search.h"
#include "search/quicker_mate_probes.h"
#include "search/solve_problem_root.h"

namespace {

std::int8_t AvoidsMateInOne(TChessboard* board) {
  return static_cast<std::int8_t>(BlackPieceHasMoveAvoidingMateInOne(board));
}
std::int8_t AvoidsMateInTwo(TChessboard* board) {
  return static_cast<std::int8_t>(BlackPieceHasMoveAvoidingMateInTwo(board));
}

// The rook's move onto the pawn's promotion square holds when it leaves
// Black's figures nothing but moves that White answers with a short mate.
bool DoesWhiteRookMoveStopPawn(TChessboard* board, int rookSquare, int target, std::int8_t /*depth*/) {
  return DoesWhiteMoveKeepBlackPiecesHelpless(board, MakeMove(rookSquare, target), target);
}

// The heuristics query's call: the preparation only, without solutions.
// With 3 plies or fewer the root prepares nothing and would solve instead.
void ChooseRootSpecialHeuristics(TChessboard* board) {
  if (board->m_pSearchContext == nullptr || board->m_usPliesLeft <= 3) return;
  SolveProblemRoot(board, board->m_usPliesLeft, nullptr, false, false, false, true, true, 1);
}

TSearchHookTables MakeSearchLayerTables() {
  TSearchHookTables tables{
      .m_ShortMates =
          {
              .IsWhiteMateInOne = IsWhiteMateInOne,
              .IsWhiteMateInTwo = IsWhiteMateInTwo,
              .IsWhiteMateInThree = IsWhiteMateInThree,
              .IsWhiteMateInThreeByCheckOnSecondMove = IsWhiteMateInThreeByCheckOnSecondMove,
              .IsWhiteMateInTwoByChecks = IsWhiteMateInTwoByChecks,
              .IsWhiteMateInFour = IsWhiteMateInFour,
              .FindMateLightWhite = FindMateLightWhite,
              .LookForQuickerMateSingleRun = LookForQuickerMateSingleRun,
              .BlackPieceHasMoveAvoidingMateInOne = AvoidsMateInOne,
              .BlackPieceHasMoveAvoidingMateInTwo = AvoidsMateInTwo,
          },
      .m_BlockedPositions = {},
      .m_CandidateGeneration = {},
      .m_CandidateFilter = CandidateFilterNotKnown(),
      .m_HeuristicChoice = HeuristicChoiceStandIns(),
      .m_RootSolve = {.ChooseRootSpecialHeuristics = ChooseRootSpecialHeuristics},
  };
  FillCandidateHooks(tables);
  // The material search and the rook's reply test sit in this layer, above
  // the candidates.
  tables.m_CandidateGeneration.CanWhiteWinMaterialWithCapture = CanWhiteWinMaterialWithCapture;
  tables.m_CandidateGeneration.DoesWhiteRookMoveStopPawn = DoesWhiteRookMoveStopPawn;
  return tables;
}

}  // namespace

const TSearchHooks& SearchLayerHooks() {
  static const TSearchHookTables tables = MakeSearchLayerTables();
  static const TSearchHooks hooks = tables.Pointers();
  return hooks;
}
