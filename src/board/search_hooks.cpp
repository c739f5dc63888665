#include "board/search_hooks.h"

#include <atomic>

namespace {

bool NoMate(TChessboard*) { return false; }
int NoLightMate(TChessboard*, std::uint16_t) { return 0; }
// Not known whether Black has such a move: say it may, so that nothing is
// pruned on the strength of it.
std::int8_t MayHaveEscapingMove(TChessboard*) { return 1; }
bool NoForcingChecks(TChessboard*, TMove*) { return false; }
bool NoRealGain(TChessboard*, std::uint8_t, std::int16_t, std::int16_t, std::int8_t) { return false; }
bool NoRookStop(TChessboard*, int, int, std::int8_t) { return false; }
bool NotBlocked(TChessboard*, int) { return false; }
bool NoPawnRun(const TChessboard*, int, int) { return false; }
// The SH_ word the board carries stays.
void ChooseNoHeuristics(TChessboard*) {}

// The filter keeps every candidate and reports nothing.
std::uint8_t KeepEveryCandidate(TChessboard*, std::uint8_t count, TMove*, std::uint32_t* found, std::uint8_t* outByte) {
  if (found != nullptr) *found = 0;
  if (outByte != nullptr) *outByte = 0;
  return count;
}

bool NotDoubtful(TChessboard*, const void*) { return false; }
std::uint32_t NoKeySquares(const TChessboard*) { return 255; }
void NoKeyFigure(const TChessboard*, std::uint8_t* out) {
  out[0] = 255;
  out[1] = 0;
}
bool NoForcedPromotion(TChessboard*) { return false; }
bool NotBoxed(TChessboard*, int, int, TShortSquareList*, TShortSquareList*) { return false; }
bool NoKingLine(TChessboard*, int, int) { return false; }
std::uint8_t NoStoppingMoves(TChessboard*, int, int, int, int, TMove*) { return 0; }

constexpr TSearchHooks kDefaultHooks{
    .IsWhiteMateInOne = NoMate,
    .IsWhiteMateInTwo = NoMate,
    .IsWhiteMateInThree = NoMate,
    .IsWhiteMateInThreeByCheckOnSecondMove = NoMate,
    .IsWhiteMateInTwoByChecks = NoMate,
    .IsWhiteMateInFour = NoMate,
    .FindMateLightWhite = NoLightMate,
    .LookForQuickerMateSingleRun = NoMate,
    .BlackPieceHasMoveAvoidingMateInOne = MayHaveEscapingMove,
    .BlackPieceHasMoveAvoidingMateInTwo = MayHaveEscapingMove,
    .FindCheckForcingBlackReturn = NoForcingChecks,
    .CanWhiteWinMaterialWithRealGain = NoRealGain,
    .DoesWhiteRookMoveStopPawn = NoRookStop,
    .EvaluateBlockedPosition = NotBlocked,
    .IsWhitePawnRunUnstoppable = NoPawnRun,
    .ApplySpecialHeuristicsToWhiteMoves = KeepEveryCandidate,
    .IsMateDoubtfulAfterBlackMove = NotDoubtful,
    .PackKeySquareCandidates = NoKeySquares,
    .FindKeyWhiteFigure = NoKeyFigure,
    .CanWhitePawnPromoteByForce = NoForcedPromotion,
    .MarkSquareAndScanRays = NotBoxed,
    .ScanRaysForBlackKingLine = NoKingLine,
    .ScanRaysForBlackKingLine2 = NoKingLine,
    .ListWhiteMovesStoppingBlackMove = NoStoppingMoves,
    .AreBlackPiecesBlockedWithoutWhiteQueen = NotBlocked,
    .ChooseRootSpecialHeuristics = ChooseNoHeuristics,
};

std::atomic<const TSearchHooks*> g_pInstalledHooks{&kDefaultHooks};

}  // namespace

const TSearchHooks& DefaultSearchHooks() { return kDefaultHooks; }

void InstallSearchHooks(const TSearchHooks* hooks) {
  g_pInstalledHooks.store(hooks != nullptr ? hooks : &kDefaultHooks, std::memory_order_release);
}

const TSearchHooks& InstalledSearchHooks() { return *g_pInstalledHooks.load(std::memory_order_acquire); }
