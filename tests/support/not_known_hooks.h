#pragma once
// Hook tables that answer "not known" to everything: no mate, no forcing
// check, no blockade, and the kernel's stand-ins for the modules not built
// yet. Tests start their fakes from them; the suites of the layers below
// the short-mate solvers install them for the whole run
// (not_known_hooks_environment.cpp).

#include <cstdint>

#include "board/move.h"
#include "board/search_hooks.h"

namespace matehooks {

inline bool NoMate(TChessboard*) { return false; }
inline int NoLightMate(TChessboard*, std::uint16_t) { return 0; }
// Whether Black has such a move is not known: it may, so that nothing is
// pruned on the strength of it.
inline std::int8_t MayHaveEscapingMove(TChessboard*) { return 1; }
inline bool NoForcingCheck(TChessboard*, TMove*) { return false; }
inline bool NoRealGain(TChessboard*, std::uint8_t, std::int16_t, std::int16_t, std::int8_t) { return false; }
inline bool NoRookStop(TChessboard*, int, int, std::int8_t) { return false; }
inline bool NotBlocked(TChessboard*, int) { return false; }
inline void ChooseNoHeuristics(TChessboard*) {}

// Every table answers "not known": no mate, no forcing check, no blockade,
// and the kernel's stand-ins for the modules not built yet.
inline TSearchHookTables NotKnownHooks() {
  return {
      .m_ShortMates = {.IsWhiteMateInOne = NoMate,
                       .IsWhiteMateInTwo = NoMate,
                       .IsWhiteMateInThree = NoMate,
                       .IsWhiteMateInThreeByCheckOnSecondMove = NoMate,
                       .IsWhiteMateInTwoByChecks = NoMate,
                       .IsWhiteMateInFour = NoMate,
                       .FindMateLightWhite = NoLightMate,
                       .LookForQuickerMateSingleRun = NoMate,
                       .BlackPieceHasMoveAvoidingMateInOne = MayHaveEscapingMove,
                       .BlackPieceHasMoveAvoidingMateInTwo = MayHaveEscapingMove},
      .m_BlockedPositions = {.EvaluateBlockedPosition = NotBlocked,
                             .AreBlackPiecesBlockedWithoutWhiteQueen = NotBlocked},
      .m_CandidateGeneration = {.FindCheckForcingBlackReturn = NoForcingCheck,
                                .CanWhiteWinMaterialWithRealGain = NoRealGain,
                                .DoesWhiteRookMoveStopPawn = NoRookStop},
      .m_CandidateFilter = CandidateFilterStandIns(),
      .m_ReplyChecks = ReplyCheckStandIns(),
      .m_HeuristicChoice = HeuristicChoiceStandIns(),
      .m_RootSolve = {.ChooseRootSpecialHeuristics = ChooseNoHeuristics},
  };
}

}  // namespace matehooks
