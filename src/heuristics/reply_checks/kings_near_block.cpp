// The block of SH_AREKINGSNEAR: the White king takes part in the mating net,
// so it may not stand farther from the Black king than it can still cover.
#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "heuristics/common/choice_position_predicates.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/reply_checks/pawn_race.h"
#include "heuristics/reply_checks/promotion_predicates.h"
#include "heuristics/reply_checks/reply_check_blocks.h"
#include "search/mate_in_one.h"

namespace reply_checks {

namespace {

constexpr int kKingZoneCoverers = 3;

int SquareOfFirst(const TChessboard* board, TFigureCode code) {
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == code) return s;
  return -1;
}

// The kings may stand this far apart: one more than White's moves left,
// widened inside a quicker-mate probe by the moves it cut.
bool AreKingsNearEnough(const TChessboard* board) {
  const int limit = StateOf(board).m_Counters.m_usQuickerMateMovesCut + 1 + (board->m_usPliesLeft + 1) / 2;
  return KingsDistance(board) <= limit;
}

// A Black king on the edge, up the board, with White pawns below it and
// three White men bearing on its zone.
bool IsEdgeKingHeldByPawns(const TChessboard* board) {
  const int king = board->BlackKingSquare();
  const int f = FileOf(king), r = RankOf(king);
  if (!IsBlackKingOnTheEdge(board) || r <= 1) return false;
  const int lowest = r <= 5 ? 1 : r - 3;
  if (CountWhitePawnsInArea(board, std::max(f - 1, 0), lowest, std::min(f + 1, 7), r - 1) == 0) return false;
  return CollectWhiteMenCoveringBlackKingZone(board, nullptr) >= kKingZoneCoverers;
}

bool IsLoneQueenHoldingPromotion(TChessboard* board) {
  return WhiteQueens(board) == 1 && WhiteRooks(board) + WhiteMinorPieces(board) == 0 &&
         HasUnansweredSeventhRankPromotion(board);
}

}  // namespace

TBlockOutcome CheckKingsNear(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const TChessboard* parent = b->m_pParent;
  if (parent == nullptr || parent->m_LastMove.PromotionKind() != 0) return TBlockOutcome::Pass;
  if (WhiteQueens(b) >= 2 || (WhiteQueens(b) == 1 && WhiteRooks(b) + WhiteMinorPieces(b) != 0))
    return TBlockOutcome::Pass;
  if (IsLoneQueenHoldingPromotion(b)) return TBlockOutcome::Pass;
  if (AreKingsNearEnough(b) || CanWhiteWinByPawnRace(b) || IsEdgeKingHeldByPawns(b)) return TBlockOutcome::Pass;
  const int king = b->BlackKingSquare();
  const bool corner = board_geometry::IsCorner(king);
  // m: -1 not asked, else whether White mates in one.
  int mate = -1;
  bool flightTest = true;
  if (WhiteQueens(b) != 0 && BlackRooks(b) == 1 && BlackQueens(b) + BlackBishops(b) + BlackKnights(b) == 0 &&
      (corner || IsBlackKingOnTheEdge(b))) {
    if (!corner) {
      mate = IsWhiteMateInOne(b) ? 1 : 0;
      if (mate == 0) return TBlockOutcome::Doubtful;
    }
    // A rook beside its king holds nothing: the mate decides.
    flightTest = KingDistance(SquareOfFirst(b, BLACK_ROOK), king) > 1;
  }
  if (flightTest) {
    if (!corner && BlackKingHasFlightSquare(b, FileOf(king), RankOf(king))) return TBlockOutcome::Doubtful;
    mate = IsWhiteMateInOne(b) ? 1 : 0;
    if (mate == 0) return TBlockOutcome::Doubtful;
  }
  return mate > 0 ? TBlockOutcome::Accept : TBlockOutcome::Pass;
}

}  // namespace reply_checks
