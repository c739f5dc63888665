// SH_3MOVESTOMATE: with at most one heavy piece and few minor pieces, a
// Black king too free and too far from the White king for the moves left,
// and no White pawn near promotion, makes the mate doubtful.

#include "heuristics/reply_checks/three_moves_to_mate_block.h"
#include "board/board_geometry.h"
#include "board/men_on_board.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/reply_checks/reply_check_blocks.h"

namespace reply_checks {

namespace {

constexpr std::uint16_t kThreeMovePlies = 5;
constexpr std::uint16_t kDistanceTestPlies = 15;
constexpr std::uint16_t kMinorPieceTestPlies = 9;
constexpr int kFewMen = 8;

int BlackMenNextToKing(const TChessboard* b) {
  int n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = b->m_cBlackKingFile + df, r = b->m_cBlackKingRank + dr;
      if ((df != 0 || dr != 0) && OnBoard(f, r) && IsBlack(b->m_ucSquares[SquareAt(f, r)])) ++n;
    }
  return n;
}

// A Black pawn on the Black king's file above it, up to the seventh rank.
bool HasBlackPawnAboveKingOnFile(const TChessboard* b) {
  for (int r = b->m_cBlackKingRank + 1; r <= 6; ++r)
    if (b->m_ucSquares[SquareAt(b->m_cBlackKingFile, r)] == BLACK_PAWN) return true;
  return false;
}

// Step 1 with five plies left: the king free now and before the reply.
bool IsKingTooFreeForThreeMoves(const TChessboard* b, int heavy, int d, int n, int parentFlights) {
  const int w = (b->m_usPliesLeft + 1) / 2;
  for (int s = 56 - 8 * w; s <= H7; ++s)
    if (b->m_ucSquares[s] == WHITE_PAWN) return false;
  if (heavy == 0) return ((d == 1 && n >= 6) || (d >= 2 && n >= 5)) && parentFlights >= 5;
  if (d >= 2 && n >= 6 && parentFlights >= 6) return true;
  return d == 1 && WhiteQueens(b) == 0 && n >= 7 && parentFlights >= 6;
}

}  // namespace

std::uint16_t MinWhitePawnMovesToPromote(const TChessboard* board) {
  std::uint16_t best = 65535;
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != WHITE_PAWN) continue;
    const int f = FileOf(s), r = RankOf(s);
    const int from = r + 1 < 6 ? r + 1 : 6;
    const auto hasBlackPawn = [&](int file) {
      if (file < 0 || file > 7) return false;
      for (int rank = from; rank <= 6; ++rank)
        if (board->m_ucSquares[SquareAt(file, rank)] == BLACK_PAWN) return true;
      return false;
    };
    int moves = 7 - r;
    // A pawn blocked on its file, with no Black pawn beside to take, goes round.
    if (hasBlackPawn(f) && !hasBlackPawn(f - 1) && !hasBlackPawn(f + 1)) moves += 2;
    if (moves < best) best = static_cast<std::uint16_t>(moves);
  }
  return best;
}

TBlockOutcome CheckThreeMovesToMate(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const int p = b->m_usPliesLeft, w = (p + 1) / 2;
  const int heavy = WhiteHeavyPieces(b), minor = WhiteMinorPieces(b);
  const int d = b->EdgeDistanceOfBlackKing(), kings = KingsDistance(b);
  if (heavy > 1) return TBlockOutcome::Pass;
  const int n = CountBlackKingFlightsKingLifted(b);
  // Step 1: five plies left.
  if (p == kThreeMovePlies && b->m_bWhiteListsValid && b->m_pParent != nullptr &&
      IsKingTooFreeForThreeMoves(b, heavy, d, n, CountBlackKingFlightsKingLifted(b->m_pParent)))
    return TBlockOutcome::Doubtful;
  if (p >= kDistanceTestPlies) return TBlockOutcome::Pass;
  const TChessboard* probe = StateOf(b).m_Counters.m_pQuickerMateRootBoard;
  const TChessboard* y = probe != nullptr ? probe->m_pParent : nullptr;
  const bool noPawn = WhitePawns(b) == 0;
  // Step 2, case A: no heavy piece and at most two minor ones, or no minor one.
  if ((heavy == 0 && minor <= 2) || minor == 0) {
    if (y != nullptr && y->m_usPliesLeft + 5 >= y->m_usRootPlies && MenByFigureCounts(b) < kFewMen)
      return TBlockOutcome::Pass;
    if (d == 0) {
      if (minor + heavy > 1 || kings < w + 2 || (y != nullptr && y->m_usPliesLeft + 7 >= y->m_usRootPlies))
        return TBlockOutcome::Pass;
      if (CountBlackMenNearBlackKing(b, 2) != 0 || HasBlackPawnAboveKingOnFile(b) ||
          CountWhitePawnsWithinThreeOfBlackKing(b) != 0)
        return TBlockOutcome::Pass;
      return noPawn || MinWhitePawnMovesToPromote(b) > w + 1 ? TBlockOutcome::Doubtful : TBlockOutcome::Pass;
    }
    if (BlackMenNextToKing(b) > 1 || CountWhitePawnsWithinTwoOfBlackKing(b) > 1 || n < 5 ||
        CountBlackKingOuterFlightSquares(b) < 12 || w > kings + d - 2)
      return TBlockOutcome::Pass;
    return noPawn || w < MinWhitePawnMovesToPromote(b) + 3 ? TBlockOutcome::Doubtful : TBlockOutcome::Pass;
  }
  // Case B: one heavy and one minor piece, fewer than nine plies.
  if (minor != 1 || p >= kMinorPieceTestPlies) return TBlockOutcome::Pass;
  if (kings - 2 < w || d < w || BlackMenNextToKing(b) != 0 || MinWhitePawnMovesToPromote(b) < w)
    return TBlockOutcome::Pass;
  return CountBlackMenNearBlackKing(b, 2) <= 1 ? TBlockOutcome::Doubtful : TBlockOutcome::Pass;
}

}  // namespace reply_checks
