// The choice's phase of the single queen or rook, the promoted Black men,
// the receding Black king and the Black queen's checks.

#include <algorithm>

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/legal_move_counts.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "board/square_lift.h"
#include "heuristics/choice/choice_material.h"
#include "heuristics/choice/choice_neighbour_contracts.h"
#include "heuristics/choice/choice_survey.h"
#include "heuristics/choice/root_predicates.h"
#include "heuristics/common/black_figures_with_safe_move.h"
#include "heuristics/common/black_king_surroundings.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/king_zone_counts.h"
#include "predicates/black_mobility.h"
#include "predicates/king_zone_geometry.h"
#include "predicates/passed_pawns.h"
#include "predicates/square_zone_probes.h"
#include "search/black_defence_probes.h"

namespace {

// The limit itself is excluded: queen, two minor pieces and six pawns make 9 + 6 + 6 = 21 and
// pass, while a seventh pawn reaches 22 and ends the queen rule.
constexpr int kQueenRuleMaterialLimit = 22;

// The Black king's flights (king lifted) with the White queen off the board.
int CountBlackKingFlightsWithoutWhiteQueen(TChessboard* board) {
  for (const int q : board_geometry::kAllSquares)
    if (board->m_ucSquares[q] == WHITE_QUEEN) {
      // The queen stays lifted until the return value has been computed, so lines through her
      // square are open and her own attacks are missing from the count. Only the first queen found
      // is lifted, which is enough because the caller has made sure there is exactly one.
      TCountedFigureLift queen(board, q);
      return LiftedKingFlights(board);
    }
  return LiftedKingFlights(board);
}

// Marks a lone White queen without rooks as a piece to keep. The early returns sort out cornered
// kings, promotions and a fully held-in Black side; after them the choice weighs the king's
// flights without the queen against the number of White figures.
void ChooseSingleQueen(TChessboard* board, const TChoiceSurvey& s) {
  if (CountOf(board, FC_WHITE_QUEENS) != 1 || CountOf(board, FC_WHITE_ROOKS) != 0 ||
      s.m_nWhiteMaterial >= kQueenRuleMaterialLimit)
    return;
  const int whiteMinor = CountOf(board, FC_WHITE_BISHOPS) + CountOf(board, FC_WHITE_KNIGHTS);
  if (IsBlackKingInCorner(board) && whiteMinor != 0) {
    // Only a lone bishop with the king in a1 or h1 stays, and not the one of
    // the corner's colour while the king has no flight.
    if (board->m_cBlackKingRank != 0 || CountOf(board, FC_WHITE_KNIGHTS) != 0 || CountOf(board, FC_WHITE_BISHOPS) != 1)
      return;
    for (const int b : board_geometry::kAllSquares)
      if (board->m_ucSquares[b] == WHITE_BISHOP && SquareColor(b) == SquareColor(board->BlackKingSquare()) &&
          s.m_nFlightsNoKing == 0)
        return;
  }
  if (s.m_bCanPromote) return;
  if (s.m_nWhiteFigures >= 4 && HeldInBlackFiguresAtRoot(board).AllOf(board)) return;
  const int figures = WhiteFiguresOnBoard(board);
  const int qFlights = CountBlackKingFlightsWithoutWhiteQueen(board);
  // The figures include the queen, so one means she stands alone. With queen and two minor pieces
  // (3), three flights set the bit here; one or two flights set it in the next branch, if fewer
  // than three White pawns surround the king; with none, Black needs more than three figures with
  // a safe move.
  if (figures <= 1 || qFlights >= figures) {
    Set(board, SH_SAVEQUEENROOK);
  } else if (CountWhitePawnsAroundBlackKing(board) < 3 &&
             (qFlights + 2 >= figures || CountBlackFiguresWithSafeMoveUpTo(board, SAFE_MOVE_FIGURES_CAP) > figures)) {
    Set(board, SH_SAVEQUEENROOK);
  } else if (figures <= 3 && CountOf(board, FC_WHITE_QUEENS) + CountOf(board, FC_WHITE_ROOKS) == 1 &&
             KingsDistance(board) > 2 && BlackPieceHasMoveAvoidingMateInOne(board) == 0) {
    Set(board, SH_SAVEQUEENROOK);
  }
}

// Once the first Black pawn can promote in time, exactly one of the two bits is set. A lone White
// rook always gets the figure bit; a lone queen gets the queen bit only if White's material is at
// least Black's.
void ChoosePromotedMen(TChessboard* board, const TChoiceSurvey& s) {
  if (CountOf(board, FC_BLACK_PAWNS) == 0 || !CanFirstBlackPawnPromoteInTime(board)) return;
  const bool blackHeavy = CountOf(board, FC_BLACK_QUEENS) + CountOf(board, FC_BLACK_ROOKS) != 0;
  if (s.m_nWhiteFigures >= 2 || (s.m_nWhiteQueens != 0 && s.m_nWhiteMaterial >= s.m_nBlackMaterial) ||
      (s.m_nWhiteFigures == 0 && !blackHeavy))
    Set(board, SH_DONTLETPROMOTEDQUEENMOVE);
  else
    Set(board, SH_DONTLETPROMOTEDFIGUREMOVE);
}

// Two separate grounds lead to the same bit: a quiet position without queens or rooks and the
// kings two apart, or queen and knight against a king at least two lines from the edge.
void ChooseUnrecedingKing(TChessboard* board, const TChoiceSurvey& s) {
  std::uint8_t far = 0;
  if (s.m_nWhiteQueens == 0 && CountOf(board, FC_WHITE_ROOKS) == 0 &&
      CountOf(board, FC_BLACK_QUEENS) + CountOf(board, FC_BLACK_ROOKS) == 0 && !FindPromotingWhitePawn(board, &far) &&
      KingsDistance(board) == 2 && EdgeDistanceOf(board) >= 1 && CountWhitePawnsWithinTwoOfBlackKing(board) <= 3 &&
      !s.m_bLightPattern)
    Set(board, SH_DONTRECEDEBLACKKING);
  if (EdgeDistanceOf(board) >= 2 && HasQueenAndKnightWithFewBlackMenAroundKing(board))
    Set(board, SH_DONTRECEDEBLACKKING);
}

// A lone White rook (beside at most one free minor piece) is kept when
// Black's figures are stuck and its king has room, or when Black's pawns
// are many and far on.
void ChooseSingleRook(TChessboard* board, const TChoiceSurvey& s) {
  if (CountOf(board, FC_WHITE_QUEENS) != 0 || CountOf(board, FC_WHITE_ROOKS) != 1) return;
  // A blocked first-rank figure is taken off the count of minor pieces, so two of them with one
  // blocked give 2 - 1 = 1 and the rook rule still applies.
  const int blocked = HasFirstRankFigureBlockedUnderBlackHeavyPiece(board) ? 1 : 0;
  if (CountOf(board, FC_WHITE_BISHOPS) + CountOf(board, FC_WHITE_KNIGHTS) - blocked > 1) return;
  if (HasMobileBlackNonPawnFigure(board) == 0 && CountBlackKingSecondRingSquares(board) >= 6) {
    Set(board, SH_SAVEQUEENROOK);
  } else if (BlackKingHasFlightSquare(board, board->m_cBlackKingFile, board->m_cBlackKingRank) &&
             CountPromotableWhitePawnsOnSeventhRank(board) <= 1 && s.m_nBlackMaterial >= 18 &&
             CountAdvancedBlackPawns(board, false) >= 6) {
    Set(board, SH_SAVEQUEENROOK);
  }
}

// The second test has the last word: it also withdraws a bit that was set before this phase.
// Without a Black queen the bit is left as it was.
void ChooseQueenChecks(TChessboard* board) {
  const int queens = CountOf(board, FC_BLACK_QUEENS);
  if (queens == 0) return;
  if (queens > HeuristicParameters(StateOf(board)).m_ucLockedBlackQueens) Set(board, SH_DONTLETBLACKQUEENCHECKTWICE);
  if (!NeedsBlackQueenCheckHeuristic(board)) Clear(board, SH_DONTLETBLACKQUEENCHECKTWICE);
}

}  // namespace

// The queen and rook rules share one bit but cannot both act, as the first demands no White rook
// and the second no White queen.
void ChooseQueenRookAndPawnRules(TChessboard* board, TChoiceSurvey& survey) {
  ChooseSingleQueen(board, survey);
  ChooseSingleRook(board, survey);
  ChoosePromotedMen(board, survey);
  ChooseUnrecedingKing(board, survey);
  ChooseQueenChecks(board);
}
