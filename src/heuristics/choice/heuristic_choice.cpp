/*
 * Picks the special heuristics for a root position and returns its node flags. The parameters are
 * reset first, then the survey of men and mobility is filled, and the later steps read both. From
 * there one of three paths is taken: no heuristics at all, the few-men table for fewer than eight
 * men, or the full sequence of rule groups. The survey object carries counts, flags and the trial
 * cache through the chosen path, while bits and parameters go straight to the board and its search
 * state.
 */
#include "heuristics/choice/heuristic_choice.h"

#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/kept_blocked_list.h"
#include "board/make_move_patterns.h"
#include "board/men_by_kind.h"
#include "board/position_type_men.h"
#include "board/search_context.h"
#include "board/single_queen_mate_switch.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/choice/choice_material.h"
#include "heuristics/choice/choice_survey.h"
#include "heuristics/choice/few_men_choice.h"
#include "heuristics/choice/main_diagonal_rule.h"
#include "heuristics/choice/predefined_heuristic_words.h"
#include "heuristics/choice/root_predicates.h"
#include "heuristics/choice/safe_mode_decision.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/white_attack_tests.h"
#include "heuristics/sea_snake/pattern_detection.h"
#include "predicates/black_mobility.h"
#include "predicates/white_promotion_fact.h"
#include "problem/chess_problem.h"
#include "problem/solve_overrides.h"
#include "problem/solve_pass.h"

// The parameters every choice starts from.
void ResetChoiceParameters(TChessboard* board) {
  // The rules that follow write a setting when their pattern holds and otherwise leave it alone,
  // so a value not put back here could reach this choice from an earlier one.
  TSearchStatePlain& st = StateOf(board);
  THeuristicSettings& h = WritableHeuristicSettings(st);
  h.m_bDontLetKingMoveStrict = true;
  h.m_bDontLetKingMoveAllowExceptions = false;
  h.m_bExtEdgeStrict = false;
  h.m_bAssertSurroundedStrict = false;
  h.m_cKeepNearCornerDistance = 0;
  h.m_ucRelaxOnCapturedFigures = 0;
  h.m_bRelaxOnCapturedPawnsToo = false;
  h.m_bRelaxOnAdvancedPawn = false;
  h.m_bEdgeInclCorner = false;
  h.m_ucDontLoseFiguresPawns = 0;
  // 0xFF stands for no square: the main diagonal rule stores a real square only when its whole
  // pattern is met.
  h.m_ucMainDiagonalBlackPiece = 0xFF;
  h.m_ucSaveQueenRookMode = 1;
  h.m_bApplyDLFUDynamically = true;
  WritableForcedMateSettings(st).m_cForcedMateWithOtherHeuristics = -1;
  AllowKeptBlockedPawns(st.m_HeuristicLine.m_KeptBlocked, false);
  WritableSeaSnake(st).m_cSeaSnakeCount = 0;
  TRelaxationState& r = HeuristicParameters(st).m_Relaxation;
  r.m_bDontLetFigureUnblockCurrentSquares = false;
  r.m_bFiguresNotToUnblockAppliedByFilter = false;
  r.m_bFiguresNotToUnblockDropped = false;
  r.m_bSwapKeyFigureAndDLFU = false;
  r.m_bDLFUSuspendedForPass = false;
  r.m_bSeaSnakeKeepsQuickMode = false;
  r.m_bDLFURelaxedFirst = false;
  r.m_bEdgeWithFlightsAtChoice = false;
  r.m_bPromotedQueenMoveDoubtful = false;
  r.m_bRelaxBlackQueenCheckFirst = false;
  HeuristicParameters(st).m_ReplyChecks.m_bPawnBarrierForSaveQueen = false;
  HeuristicParameters(st).m_ReplyChecks.m_ucAllowedFigureLosses = 0;
}

// Fills the survey and also stores start counts in the search state, where the reply checks read
// them. It must run before the rules and before the exit without heuristics, since that exit takes
// its flags from these counts.
void SurveyRootPosition(TChessboard* board, TChoiceSurvey& s) {
  s.m_bCanPromote = CanWhitePawnPromoteByForce(board);
  s.m_nWhiteQueens = CountOf(board, FC_WHITE_QUEENS);
  s.m_nWhiteHeavy = s.m_nWhiteQueens + CountOf(board, FC_WHITE_ROOKS);
  s.m_nWhiteFigures = WhiteFiguresOnBoard(board);
  // Only the three working values drop for a queen that cannot be kept. With queen and rook on the
  // board, queens go from 1 to 0 and heavy pieces from 2 to 1; the counts by kind below are not
  // adjusted.
  if (IsWhiteQueenLost(board)) {
    --s.m_nWhiteQueens;
    --s.m_nWhiteHeavy;
    --s.m_nWhiteFigures;
  }
  std::uint8_t nonPawn = 0, pawns = 0, whiteNonPawn = 0, whitePawns = 0;
  CountMenByKind(board, nonPawn, pawns, whiteNonPawn, whitePawns);
  s.m_nNonPawnMen = nonPawn;
  s.m_nPawns = pawns;
  s.m_nWhiteNonPawnMen = whiteNonPawn;
  s.m_nWhitePawns = whitePawns;
  // Black's share comes by subtraction: 6 non-pawn men of which 4 are White, and 5 pawns of which
  // 2 are White, give 2 Black non-pawn men and 5 Black men. The king is among them, as a count of
  // 1 is read later as a bare king.
  s.m_nBlackNonPawnMen = nonPawn - whiteNonPawn;
  s.m_nBlackMen = s.m_nBlackNonPawnMen + (pawns - whitePawns);
  s.m_nFlightsNoKing = LiftedKingFlights(board);
  s.m_nMobileBlackFigures = CountMobileBlackFigures(board, true);
  HeuristicParameters(StateOf(board)).m_Relaxation.m_ucMobileBlackFiguresAtRoot =
      static_cast<std::uint8_t>(s.m_nMobileBlackFigures);
  s.m_nWhiteMaterial = WhiteMaterialOf(board);
  s.m_nBlackMaterial = BlackMaterialOf(board);
  // The reply checks compare the men left with these (the board's own
  // counts, not the working values lowered for a lost queen).
  TReplyCheckState& checks = HeuristicParameters(StateOf(board)).m_ReplyChecks;
  // Where White promotes by force from the start, a queen promoted on the
  // way is no sign of a line the heuristics should question.
  checks.m_bPromotionForcedAtStart = s.m_bCanPromote;
  checks.m_ucBlackHeavyPiecesAtStart =
      static_cast<std::uint8_t>(CountOf(board, FC_BLACK_QUEENS) + CountOf(board, FC_BLACK_ROOKS));
  checks.m_ucWhiteHeavyPiecesAtStart =
      static_cast<std::uint8_t>(CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS));
  checks.m_ucWhiteMinorPiecesAtStart =
      static_cast<std::uint8_t>(CountOf(board, FC_WHITE_BISHOPS) + CountOf(board, FC_WHITE_KNIGHTS));
}

namespace {

// This limit is exclusive, so seven men still take the few-men path and eight do not; the limit of
// twelve is inclusive.
constexpr int kFewMenLimit = 8;
constexpr int kFewishMenLimit = 12;

bool IsKeySquareFar(TChessboard* board, const TChoiceSurvey& s) {
  if (BlackFiguresOnBoard(board) != 0 || CountOf(board, FC_BLACK_PAWNS) == 0) return false;
  // Either a queen is White's one figure, or White has no figure and must promote by force. The
  // figure count is the survey's, already lowered for a lost queen.
  if (!((s.m_nWhiteFigures == 1 && s.m_nWhiteQueens == 1) || (s.m_nWhiteFigures == 0 && s.m_bCanPromote))) return false;
  return AnyKeySquareFarFromWhiteKing(board, PackKeySquareCandidates(board));
}

// A threaded solve for every key must refute every root move, which only
// the search without heuristics does: no early key is there to gain, so the
// choice stands aside and every worker searches exactly. Heuristics the user
// or the problem asks for keep the choice.
bool StandsAsideForEveryKey(const TChessboard* board, const TChessProblem* problem) {
  return (problem->m_nModeBits & MODE_GOAL_MASK) == MODE_ALL_SOLUTIONS && (problem->m_nModeBits & MODE_THREADS) &&
         GetThreadCount(problem) > 1 && !IsPositionAnalysis(board) && problem->m_uiSwitchedOnHeuristics == 0 &&
         problem->m_nRequiredHeuristics == 0 && !problem->m_oHeuristicsWord;
}

bool HeuristicsForbiddenForRun(const TChessboard* board) {
  const TChessProblem* problem = ProblemOf(board);
  // With no problem attached, nothing can forbid the heuristics, and the tests below may read
  // through the pointer.
  if (problem == nullptr) return false;
  return (problem->m_pPassSettings != nullptr && problem->m_pPassSettings->m_cNoHeuristics > 0) ||
         StandsAsideForEveryKey(board, problem);
}

bool UsesPredefinedWords(const TChessProblem* problem) {
  return problem != nullptr &&
         (problem->m_Settings.m_nUsePredefinedIndications != 0 || UsesPredefinedSettings(problem));
}

// The run asks for no special heuristic: the word stays 0 and only the
// flags the position gives without a trial are worked out, so that an
// exact run pays nothing for the choice.
std::uint16_t FlagsWithoutHeuristics(TChessboard* board, TChoiceSurvey& s) {
  std::uint16_t flags = s.m_usNodeFlags;
  // Below eight men these three flags stay unset, just as the few-men path returns before the
  // lines that would set them.
  if (s.m_nNonPawnMen + s.m_nPawns >= kFewMenLimit) {
    if (s.m_nNonPawnMen >= 12) flags |= NF_PARALLEL_THRESHOLD;
    if (IsWhiteMaterialLight(board)) flags |= NF_WHITE_MATERIAL_LIGHT;
    if (s.m_nBlackMen == 1) flags |= NF_BLACK_BARE_KING;
  }
  board->m_uiSpecialHeuristics = 0;
  board->m_iHeuristicsKey = 0;
  board->m_ucSearchMode = 2;
  // The survey's flags started afresh, so the global register bit has to be brought over from the
  // flags the board had on entry.
  return flags | (s.m_usEntryNodeFlags & NF_GLOBAL_REGISTER);
}

std::uint16_t ChooseForFewMen(TChessboard* board, TChoiceSurvey& s) {
  TChessProblem* problem = ProblemOf(board);
  std::uint16_t flags = static_cast<std::uint16_t>(
      SelectSpecialHeuristicsForFewMen(board, true, (s.m_usEntryNodeFlags & NF_GLOBAL_REGISTER) != 0, &s.m_Cache) |
      s.m_usNodeFlags);
  // Clearing comes after the table has run, because the table may set the bit itself.
  if (s.m_bKeySquareFar) Clear(board, SH_AREKINGSNEAR);
  // With a Black queen on the board the bit survives only if the position needs it; without one it
  // stays as the table left it.
  if (CountOf(board, FC_BLACK_QUEENS) != 0 && Has(board, SH_DONTLETBLACKQUEENCHECKTWICE) &&
      !NeedsBlackQueenCheckHeuristic(board))
    Clear(board, SH_DONTLETBLACKQUEENCHECKTWICE);
  // No analysis of White's moves runs for few men.
  SetSafeModeIfNeeded(board, 0, nullptr);
  if (problem != nullptr) {
    // The problem's options come after the position's own rules, so that they act on the finished
    // word; predefined additions follow them.
    ApplyProblemHeuristicOptions(problem, board);
    if (UsesPredefinedWords(problem)) ApplyPredefinedAdditionalHeuristics(board);
  }
  // The key is worked out from the finished choice. A bit changed after this line would leave the
  // key out of step with the word.
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  return flags;
}

}  // namespace

std::uint16_t SelectSpecialHeuristics(TChessboard* board, const TRootMoveScoreMap& scores) {
  TChoiceSurvey s;
  // Kept apart because the survey's flags begin from the lone-bishop test alone, while the global
  // register bit of the entry flags is still needed below.
  s.m_usEntryNodeFlags = board->m_usNodeFlags;
  ResetChoiceParameters(board);
  SurveyRootPosition(board, s);
  const bool whiteBishopOnly =
      WhiteFiguresOnBoard(board) + CountOf(board, FC_WHITE_PAWNS) == 1 && CountOf(board, FC_WHITE_BISHOPS) == 1;
  s.m_usNodeFlags = whiteBishopOnly ? NF_LONE_WHITE_BISHOP : 0;
  if (HeuristicsForbiddenForRun(board)) return FlagsWithoutHeuristics(board, s);

  // A plain assignment, which wipes the old word. The rules that set bits must stay below it.
  board->m_uiSpecialHeuristics = SuitsReductionToGlobalRegisterPositions(board) ? SH_REDUCTIONTOGLOBREGPOS : 0;
  UpdateWrongBishopRookPawnFlag(board);
  s.m_ucSoleMobileBlackMan = ChooseMainDiagonalRule(board, s.m_nMobileBlackFigures);
  if (sea_snake::DetectAndRecordSeaSnake(board)) Set(board, SH_SEASNAKE);
  if (TryEnableSingleQueenMate(board)) SplitMenForPositionType(board);
  s.m_bKeySquareFar = IsKeySquareFar(board, s);
  Set(board, SH_3MOVESTOMATE);

  if (s.m_nNonPawnMen + s.m_nPawns < kFewMenLimit) return ChooseForFewMen(board, s);

  // Any one of the four limits is enough: 15 men with 6 of them White exceed twelve, yet count as
  // fewish through White's side.
  if (s.m_nNonPawnMen + s.m_nPawns <= kFewishMenLimit || s.m_nWhiteNonPawnMen + s.m_nWhitePawns <= 6 ||
      s.m_nBlackNonPawnMen <= 2 || s.m_nWhiteNonPawnMen <= 2) {
    s.m_bFewish = true;
    // The returned node flags are dropped here. In the full choice the table serves for the bits
    // and parameters it writes, unlike in ChooseForFewMen, which merges its flags.
    SelectSpecialHeuristicsForFewMen(board, false, (s.m_usEntryNodeFlags & NF_GLOBAL_REGISTER) != 0, &s.m_Cache);
    s.m_bLightPattern = IsLightMaterialPattern(board);
    // The pattern alone does not set the flag: White must also have no figure left, or the
    // lifted-king count must show at least two flights.
    if (s.m_bLightPattern && (s.m_nWhiteFigures == 0 || s.m_nFlightsNoKing >= 2)) s.m_usNodeFlags |= NF_LIGHT_MATERIAL;
  }
  if (s.m_nNonPawnMen >= 12) s.m_usNodeFlags |= NF_PARALLEL_THRESHOLD;
  if (IsWhiteMaterialLight(board)) s.m_usNodeFlags |= NF_WHITE_MATERIAL_LIGHT;
  if (s.m_nBlackMen == 1) s.m_usNodeFlags |= NF_BLACK_BARE_KING;
  ChooseBlockedFiguresAndForcedMate(board, s);
  ChooseQueenRookAndPawnRules(board, s);
  ChooseEdgeHeuristics(board, s);
  return FinishHeuristicChoice(board, s, scores);
}

bool SelectSpecialHeuristicsForRoot(TChessboard* board, const TRootMoveScoreMap& scores, std::uint16_t* nodeFlags) {
  *nodeFlags = SelectSpecialHeuristics(board, scores);
  // True is returned as well when the run forbids heuristics and the word is 0, so it says nothing
  // about whether a bit was set.
  return true;
}
