/*
 * Keeps one process-wide pointer for each kind of hook table, together with a built-in table that
 * answers when that pointer is null. Installing stores a pointer. A lookup loads it and falls back
 * to the built-in table, so callers get a usable reference either way. The built-in entries are of
 * two kinds: most return a neutral answer, while the root entries of the root solve and the forced
 * mate fail when called. A solve's opening check tells the two states apart by comparing a table's
 * address with its built-in one, so the identity of those objects matters, not only their
 * contents.
 */
#include "board/search_hooks.h"

#include <atomic>
#include <cassert>
#include <stdexcept>

#include "board/heuristics_key.h"

namespace {

// The error of a table asked for but never installed.
constexpr char kShortMatesMissing[] = "Search hooks not installed: TShortMateHooks (the short-mate solvers)";
constexpr char kBlockedPositionsMissing[] =
    "Search hooks not installed: TBlockedPositionHooks (the blocked-position tests)";
constexpr char kCandidateGenerationMissing[] =
    "Search hooks not installed: TCandidateGenerationHooks (White candidate generation)";
// This text and the next are passed to NotInstalled as template arguments. That takes a named
// array with static storage; a string literal written in place would not compile.
constexpr char kRootSolveMissing[] = "Search hooks not installed: TRootSolveHooks (the root solve)";
constexpr char kForcedMateRootMissing[] = "Search hooks not installed: TForcedMateRootHooks (the forced-mate root)";

[[noreturn]] void FailNotInstalled(const char* text) {
  // Callers pass a real text, so the condition is false and the assertion stops a debug build
  // here. With NDEBUG defined it vanishes and the throw below reports the same text.
  assert(text == nullptr && "a search hook table is not installed");
  throw std::logic_error(text);
}

// An entry of a table that is not installed: any signature, always fails.
template <const char* Text, class TResult, class... TArgs>
TResult NotInstalled(TArgs...) {
  // No return statement is needed for TResult, because the call is declared noreturn.
  FailNotInstalled(Text);
}

// Make-move asks the kernel's tables outside any search too (a file's move
// line, perft, the window's moves), where "not known" only keeps it on its
// plain path; a search checks at its start that they are installed
// (RequireSearchHooks), so no search runs on these answers.
bool NoMate(TChessboard*) { return false; }
int NoLightMate(TChessboard*, std::uint16_t) { return 0; }
// Said to have one, so that nothing is pruned on the strength of it.
std::int8_t MayHaveEscapingMove(TChessboard*) { return 1; }
// The TMove is left unwritten, so it holds no result after this answer.
bool NoForcingChecks(TChessboard*, TMove*) { return false; }
bool NoRealGain(TChessboard*, std::uint8_t, std::int16_t, std::int16_t, std::int8_t) { return false; }
bool NoRookStop(TChessboard*, int, int, std::int8_t) { return false; }
bool NotBlocked(TChessboard*, int) { return false; }

// A hook left out of these initializer lists would take its member default or null instead of one
// of the answers above, so a hook added to a table type needs its entry here too.
constexpr TShortMateHooks kShortMatesNotInstalled{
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
};

constexpr TBlockedPositionHooks kBlockedPositionsNotInstalled{
    .EvaluateBlockedPosition = NotBlocked,
    .AreBlackPiecesBlockedWithoutWhiteQueen = NotBlocked,
};

constexpr TCandidateGenerationHooks kCandidateGenerationNotInstalled{
    .FindCheckForcingBlackReturn = NoForcingChecks,
    .CanWhiteWinMaterialWithCapture = NoRealGain,
    .DoesWhiteRookMoveStopPawn = NoRookStop,
};

// The template arguments TResult and TArgs are deduced from the type of the hook being
// initialized, so one function template fits any signature.
constexpr TRootSolveHooks kRootSolveNotInstalled{
    .ChooseRootSpecialHeuristics = NotInstalled<kRootSolveMissing>,
};

std::uint8_t NoNestedMate(TChessboard*, std::uint16_t) { return 0; }

// Only the two root entries fail. The nested ones answer 0, so a node that asks them without a
// forced-mate layer simply carries on.
constexpr TForcedMateRootHooks kForcedMateRootNotInstalled{
    .RunFindForcedMateRoot = NotInstalled<kForcedMateRootMissing>,
    .RunFindForcedMateRootLogged = NotInstalled<kForcedMateRootMissing>,
    .FindMateByChecksNested = NoNestedMate,
    .FindForcedMateNested = NoNestedMate,
    .FindForcedMateAfterReply = NoNestedMate,
};

// Without the relaxation every pass after the first is the exact one.
std::int8_t RelaxToExactPass(TChessboard* board) {
  board->m_uiSpecialHeuristics = 0;
  // Computed after the assignment above, so that the key is taken from the board with its special
  // heuristics already cleared.
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  return 0;
}
TRelaxationStepCounts NoRelaxationSteps(TChessboard*, bool) { return {}; }
bool KeepKingEdge(TChessboard*) { return false; }
bool KeepEdgeForQueenAndBishop(TChessboard*) { return false; }
bool NoForcedMateParameters(TChessboard*) { return false; }
bool NothingChosen(TChessboard*, const TRootMoveScoreMap&, std::uint16_t*) { return false; }
void NoRelaxationToStart(TChessboard*) {}
void NoPredefinedHeuristics(TChessboard*) {}
// Returns 0 and leaves the byte buffer unwritten.
std::uint8_t NoFiguresToKeep(TChessboard*, std::uint8_t*) { return 0; }
void KeepListAsAdded(TChessboard*) {}

constexpr TRelaxationHooks kRelaxationNotInstalled{
    .SelectSpecialHeuristics = NothingChosen,
    .StartRelaxation = NoRelaxationToStart,
    .TryRelaxSpecialHeuristics = RelaxToExactPass,
    .CountHeuristicRelaxationSteps = NoRelaxationSteps,
    .RelaxKingEdgeHeuristics = KeepKingEdge,
    .RelaxEdgeForQueenAndBishop = KeepEdgeForQueenAndBishop,
    .ChooseForcedMateParametersForRoot = NoForcedMateParameters,
    .ApplyPredefinedHeuristics = NoPredefinedHeuristics,
    .FindFiguresNotToUnblock = NoFiguresToKeep,
    .SetUpFiguresNotToUnblock = KeepListAsAdded,
};

// Claimed nothing: no pawn run, no pattern.
bool NoPawnRun(const TChessboard*, int, int) { return false; }
std::uint32_t NoKeySquares(const TChessboard*) { return 255; }
// The caller's buffer must hold at least two bytes; both are written, so no earlier content
// survives.
void NoKeyFigure(const TChessboard*, std::uint8_t* out) {
  out[0] = 255;
  out[1] = 0;
}
// Writes four bytes, so the caller's buffer must have room for all of them.
void NoneLocked(const TChessboard*, std::uint8_t* out) { out[0] = out[1] = out[2] = out[3] = 0; }
// Every man counts as movable, so no figure is called trapped because of a
// man it could not pass.
bool AnyManMoves(const TChessboard*, int, int) { return true; }

bool AnySliders(const TChessboard*, int, int) { return true; }

constexpr TCandidateFilterHooks kCandidateFilterNotKnown{
    .IsWhitePawnRunUnstoppable = NoPawnRun,
    .AreTwoWhiteSlidersOnBlackKingRay = AnySliders,
};

constexpr THeuristicChoiceHooks kHeuristicChoiceStandIns{
    .PackKeySquareCandidates = NoKeySquares,
    .FindKeyWhiteFigure = NoKeyFigure,
    .CountBlackFiguresLockedAtRoot = NoneLocked,
    .CanWhiteManOnSquareMove = AnyManMoves,
};

// What a table answers when none is installed.
template <class THooks>
const THooks& Fallback();
// The primary template has no body, so a table type used without its own specialization breaks the
// build instead of failing at run time.
template <>
const TShortMateHooks& Fallback() {
  return kShortMatesNotInstalled;
}
template <>
const TBlockedPositionHooks& Fallback() {
  return kBlockedPositionsNotInstalled;
}
template <>
const TCandidateGenerationHooks& Fallback() {
  return kCandidateGenerationNotInstalled;
}
template <>
const TCandidateFilterHooks& Fallback() {
  return kCandidateFilterNotKnown;
}
template <>
const THeuristicsEntry& Fallback() {
  return PassThroughHeuristicsEntry();
}
template <>
const THeuristicsRootEntry& Fallback() {
  return PassThroughHeuristicsRootEntry();
}
template <>
const THeuristicChoiceHooks& Fallback() {
  return kHeuristicChoiceStandIns;
}
template <>
const TRootSolveHooks& Fallback() {
  return kRootSolveNotInstalled;
}
template <>
const TForcedMateRootHooks& Fallback() {
  return kForcedMateRootNotInstalled;
}
template <>
const TRelaxationHooks& Fallback() {
  return kRelaxationNotInstalled;
}

// One separate atomic for each table type, null until something is installed.
template <class THooks>
std::atomic<const THooks*> g_pInstalled{nullptr};

// The error text of a table the board's search needs and lacks, else null.
template <class THooks>
const char* MissingText(const THooks& used, const char* text) {
  // Compares addresses, not contents. A context that points at the built-in table itself is
  // reported as lacking it, while a copy of that table held elsewhere passes as installed.
  return &used == &Fallback<THooks>() ? text : nullptr;
}

}  // namespace

// Keeps the pointer and copies nothing, so the table must outlive every use of it. The release
// store pairs with the acquire loads, so a thread that sees the pointer also sees the table filled
// in before it was installed.
template <class THooks>
void InstallHooks(const THooks* hooks) {
  g_pInstalled<THooks>.store(hooks, std::memory_order_release);
}

template <class THooks>
const THooks& InstalledHooks() {
  const THooks* hooks = g_pInstalled<THooks>.load(std::memory_order_acquire);
  // The choice is made at each call; a reference obtained earlier still names the old table after
  // another is installed.
  return hooks != nullptr ? *hooks : Fallback<THooks>();
}

// The template bodies are visible only here, so other sources link against these instantiations. A
// new table type needs a line in both groups and a Fallback specialization.
template void InstallHooks(const TShortMateHooks*);
template void InstallHooks(const TBlockedPositionHooks*);
template void InstallHooks(const TCandidateGenerationHooks*);
template void InstallHooks(const TCandidateFilterHooks*);
template void InstallHooks(const THeuristicsEntry*);
template void InstallHooks(const THeuristicsRootEntry*);
template void InstallHooks(const THeuristicChoiceHooks*);
template void InstallHooks(const TRootSolveHooks*);
template void InstallHooks(const TForcedMateRootHooks*);
template void InstallHooks(const TRelaxationHooks*);
template const TShortMateHooks& InstalledHooks();
template const TBlockedPositionHooks& InstalledHooks();
template const TCandidateGenerationHooks& InstalledHooks();
template const TCandidateFilterHooks& InstalledHooks();
template const THeuristicsEntry& InstalledHooks();
template const THeuristicsRootEntry& InstalledHooks();
template const THeuristicChoiceHooks& InstalledHooks();
template const TRootSolveHooks& InstalledHooks();
template const TForcedMateRootHooks& InstalledHooks();
template const TRelaxationHooks& InstalledHooks();

// Each table is stored on its own, so a thread reading meanwhile could meet a mixture of old and
// new tables.
void InstallSearchHooks(const TSearchHooks* hooks) {
  const TSearchHooks set = hooks != nullptr ? *hooks : TSearchHooks{};
  InstallHooks(set.m_pShortMates);
  InstallHooks(set.m_pBlockedPositions);
  InstallHooks(set.m_pCandidateGeneration);
  InstallHooks(set.m_pCandidateFilter);
  InstallHooks(set.m_pHeuristicChoice);
  InstallHooks(set.m_pRootSolve);
  InstallHooks(set.m_pForcedMateRoot);
  InstallHooks(set.m_pRelaxation);
  InstallHooks(set.m_pHeuristics);
  InstallHooks(set.m_pHeuristicsRoot);
}

// Reads the raw pointers instead of calling InstalledHooks, so an uninstalled table stays null and
// passing the result back to InstallSearchHooks restores the same state. The values are positional
// and must follow the member order of TSearchHooks.
TSearchHooks InstalledSearchHooks() {
  return {g_pInstalled<TShortMateHooks>.load(std::memory_order_acquire),
          g_pInstalled<TBlockedPositionHooks>.load(std::memory_order_acquire),
          g_pInstalled<TCandidateGenerationHooks>.load(std::memory_order_acquire),
          g_pInstalled<TCandidateFilterHooks>.load(std::memory_order_acquire),
          g_pInstalled<THeuristicChoiceHooks>.load(std::memory_order_acquire),
          g_pInstalled<TRootSolveHooks>.load(std::memory_order_acquire),
          g_pInstalled<TForcedMateRootHooks>.load(std::memory_order_acquire),
          g_pInstalled<TRelaxationHooks>.load(std::memory_order_acquire),
          g_pInstalled<THeuristicsEntry>.load(std::memory_order_acquire),
          g_pInstalled<THeuristicsRootEntry>.load(std::memory_order_acquire)};
}

// These accessors return the very objects Fallback uses. A context given the short-mate,
// blocked-position or candidate-generation one therefore still fails RequireSearchHooks.
const TShortMateHooks& ShortMatesNotKnown() { return kShortMatesNotInstalled; }
const TBlockedPositionHooks& BlockedPositionsNotKnown() { return kBlockedPositionsNotInstalled; }
const TCandidateGenerationHooks& CandidateGenerationNotKnown() { return kCandidateGenerationNotInstalled; }
const TCandidateFilterHooks& CandidateFilterNotKnown() { return kCandidateFilterNotKnown; }
const THeuristicChoiceHooks& HeuristicChoiceStandIns() { return kHeuristicChoiceStandIns; }
const TRelaxationHooks& RelaxationNotInstalled() { return kRelaxationNotInstalled; }

// Each table is looked up through the board's context first, so a context carrying its own tables
// passes with nothing installed for the program. The list order decides which text is reported:
// with the blocked-position and root-solve tables both lacking, the error names
// TBlockedPositionHooks. The forced-mate root is not checked here, since its root entries fail by
// themselves when called.
void RequireSearchHooks(const TChessboard* board) {
  for (const char* missing : {MissingText(ShortMateHooks(board), kShortMatesMissing),
                              MissingText(BlockedPositionHooks(board), kBlockedPositionsMissing),
                              MissingText(CandidateGenerationHooks(board), kCandidateGenerationMissing),
                              MissingText(RootSolveHooks(board), kRootSolveMissing)}) {
    if (missing != nullptr) FailNotInstalled(missing);
  }
}
