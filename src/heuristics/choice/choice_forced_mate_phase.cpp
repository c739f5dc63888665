// The choice's phase of the kept-blocked list, the relaxation count of the
// edge heuristics and the forced mate.

#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/choice/assert_surrounded_probe.h"
#include "heuristics/choice/choice_material.h"
#include "heuristics/choice/choice_survey.h"
#include "heuristics/common/black_figures_with_safe_move.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/relaxation/forced_mate_parameters.h"
#include "heuristics/relaxation/heavy_piece_mobility.h"
#include "heuristics/reply_checks/kept_figure_selection.h"
#include "predicates/king_area.h"

namespace {

// Each limit counts in m_usPliesLeft. Two are minimums that include their own value, so 11 and 61
// qualify, while kLongProblemPlies is compared with > and 23 itself does not count as long.
constexpr int kForcedMateMinPlies = 11;
constexpr int kInitialEdgePassMinPlies = 61;
constexpr int kLongProblemPlies = 23;
constexpr int kProbeMoves = 5;

// Runs the kept-figure set-up only when the bit for it is not already chosen, at least 7 plies
// remain, the material fits and there is a blocked figure to keep.
void ChooseKeptBlockedList(TChessboard* board, const TChoiceSurvey& s) {
  const THeuristicLineState& line = StateOf(board).m_HeuristicLine;
  if (Has(board, SH_DONTLETFIGUREUNBLOCK) || board->m_usPliesLeft < 7) return;
  // Either few White heavy pieces or enough Black force will do. The division drops the remainder:
  // with White at 10 the bound is 20 / 3 = 6, so Black passes from 7.
  const bool material =
      CountOf(board, FC_WHITE_ROOKS) + s.m_nWhiteQueens <= 2 || s.m_nBlackMaterial > (2 * s.m_nWhiteMaterial) / 3;
  if (material &&
      (line.m_KeptBlocked.m_ucKeptBlockedCount != 0 || line.m_KeptSelection.m_DynamicKeptBlockedList.m_ucCount != 0))
    reply_checks::SetUpFiguresNotToUnblock(board);
}

// Handles two lone-queen endings against a single Black rook; in other positions both settings
// keep the values they had on entry.
void ChooseEdgeRelaxationCount(TChessboard* board, const TChoiceSurvey& s) {
  THeuristicSettings& h = WritableHeuristicSettings(StateOf(board));
  const int blackMinor = CountOf(board, FC_BLACK_BISHOPS) + CountOf(board, FC_BLACK_KNIGHTS);
  if (BlackFiguresOnBoard(board) == 1 && CountOf(board, FC_BLACK_ROOKS) == 1 && s.m_nWhiteFigures == 1 &&
      s.m_nWhiteQueens == 1) {
    h.m_ucRelaxOnCapturedFigures = 1;
    h.m_usDeferCheckMoves = 0;
  } else if (CountOf(board, FC_WHITE_QUEENS) == 1 && WhiteFiguresOnBoard(board) == 1 &&
             CountOf(board, FC_BLACK_ROOKS) == 1 && CountOf(board, FC_BLACK_QUEENS) == 0 && blackMinor >= 1) {
    // The count grows with the minor figures beside the rook: a bishop and a knight give 2 + 1 =
    // 3. A bare rook belongs to the branch above, which sets 1.
    h.m_ucRelaxOnCapturedFigures = static_cast<std::uint8_t>(blackMinor + 1);
    h.m_usDeferCheckMoves = 0;
  }
}

// A long problem whose nearly trapped Black rook or queen lets the
// surrounded-king probe mate with the kept-blocked list at work needs no
// forced-mate search.
bool IsForcedMateNeedless(TChessboard* board) {
  // The probe comes last because it plays out moves; the three tests before it spare that work in
  // positions where its answer could not matter.
  return board->m_usPliesLeft > kLongProblemPlies && HeuristicSettingsOf(board).m_bApplyDLFUDynamically &&
         HasNearlyTrappedBlackHeavyPiece(board) && FindMateWithAssertSurrounded(board, kProbeMoves, true) != 0;
}

// Tries the variant that runs beside other heuristics first, and only if that does not suit asks
// for a parameter word. SH_FINDFORCEDMATE is set here only after the matching settings are
// written.
void ChooseForcedMate(TChessboard* board, const TChoiceSurvey& s) {
  TForcedMateSettings& fm = WritableForcedMateSettings(StateOf(board));
  // Cleared ahead of the early return, so a position that gets no forced mate does not carry an
  // earlier value along.
  fm.m_bForcedMateCycleTwice = false;
  if (board->m_usPliesLeft < kForcedMateMinPlies || s.m_nMobileBlackFigures == 0 || !HasBlackFigureWithSafeMove(board))
    return;
  const auto w = static_cast<std::int16_t>(s.m_nWhiteMaterial);
  const auto b = static_cast<std::int16_t>(s.m_nBlackMaterial);
  const auto flights = static_cast<std::uint8_t>(s.m_nFlightsNoKing);
  if (SuitsForcedMateWithOtherHeuristics(board, w, b, flights)) {
    fm.m_cForcedMateWithOtherHeuristics = 1;
    fm.m_ucForcedMateRelaxCount = 0;
    const bool noHeavy = CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS) == 0;
    // Integer halves decide the case. For w = 4, b = 8 is enough to enter, but relax count 3 needs
    // 8 + 2 < b, so b of 11 or more. When neither inner test holds the count stays 0.
    if (w <= b / 2) {
      if (noHeavy && KingsDistance(board) == 2 && 2 * w + w / 2 < b && LiftedKingFlights(board) == 0)
        fm.m_ucForcedMateRelaxCount = 3;
      else if (WhiteFiguresOnBoard(board) == 1 && CountBlackMenAroundBlackKing(board) >= 2 &&
               CountBlackMenNearBlackKing(board, 2) >= 4)
        fm.m_ucForcedMateRelaxCount = 1;
    } else if (w + w / 2 <= b && WhiteFiguresOnBoard(board) <= 2 && KingsDistance(board) == 2) {
      // Reached when Black is ahead by about half but not double: for w = 6 that means b from 9 to
      // 11, since b = 12 already falls into the branch above.
      fm.m_ucForcedMateRelaxCount = 2;
    }
    fm.m_cForcedMateLevel = 3;
    HeuristicParameters(StateOf(board)).m_cForcedMateStartLevel = 3;
    Set(board, SH_FINDFORCEDMATE);
  } else if (const std::uint16_t word = ChooseForcedMateParameters(board, w, b, flights); word != 0) {
    // Leaving here, before the word is stored and the bit set, is what keeps the search switched
    // off; a word of 0 has the same effect.
    if (IsForcedMateNeedless(board)) return;
    SetForcedMateParameters(board, word);
    Set(board, SH_FINDFORCEDMATE);
  }
}

// Must follow ChooseForcedMate, whose bit and m_cForcedMateWithOtherHeuristics it reads. The
// variant that runs beside other heuristics stores 1 there and so fails the test for -1.
void ChooseInitialEdgePass(TChessboard* board) {
  TForcedMateSettings& fm = WritableForcedMateSettings(StateOf(board));
  fm.m_bForcedMateInitialEdgePass = Has(board, SH_FINDFORCEDMATE) && fm.m_cForcedMateWithOtherHeuristics == -1 &&
                                    board->m_usPliesLeft >= kInitialEdgePassMinPlies && EdgeDistanceOf(board) <= 1;
}

}  // namespace

void ChooseBlockedFiguresAndForcedMate(TChessboard* board, TChoiceSurvey& survey) {
  ChooseKeptBlockedList(board, survey);
  ChooseEdgeRelaxationCount(board, survey);
  ChooseForcedMate(board, survey);
  ChooseInitialEdgePass(board);
  // Computed after the steps that write settings and bits; a step added below this line would
  // leave the key describing an earlier choice.
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}
