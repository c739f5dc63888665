/*
 * Recognises a position in which the White king can walk to the Black king while Black is tied
 * down, and searches for a forced way into one. The recogniser starts with piece counts, flags and
 * distances, goes on to the king's route, and ends with Black's checks and pawn moves; a single
 * failed test rejects the board. The search plays a White move, asks for Black's single defence,
 * plays it on a child board and puts the recogniser to the result. If that fails, it calls itself
 * one depth lower.
 */
#include "heuristics/reply_checks/sweeping_rook_pattern.h"

#include <cstring>

#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/black_forced_reply_tests.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/queen_line_tactics.h"
#include "heuristics/common/reply_check_call.h"
#include "predicates/black_checking_moves.h"
#include "predicates/black_mobility.h"
#include "predicates/black_promotion_tests.h"
#include "predicates/king_route_search.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/square_reach_services.h"
#include "predicates/uncapturable_checks.h"
#include "predicates/white_checking_moves.h"
#include "search/black_reply_probes.h"

using namespace reply_checks;

namespace {

bool HasMobileKeptFigure(TChessboard* b) {
  const int count = StateOf(b).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  for (int i = 0; i < count && i < 8; ++i) {
    const std::uint8_t s = b->m_ucKeptBlockedSquares[i];
    // Entries that name no square, or a square where no Black man stands, are passed over.
    if (s > 63 || !IsBlack(b->m_ucSquares[s])) continue;
    if (CanBlackPieceMove(b, FileOf(s), RankOf(s))) return true;
  }
  return false;
}

// White's pieces less those shut in by their own pawns (or, with none shut
// in, less one for a Black pawn about to promote) are at most two, and
// Black has at most one figure that can move.
bool AreFiguresBalanced(TChessboard* b) {
  std::uint8_t shutIn = CountTrappedWhiteFigures(b);
  if (shutIn == 0) shutIn = IsBlackPawnAboutToPromote(b);
  // A rook and two knights with one of them shut in give 1 + 2 - 1 = 2, which still passes.
  const auto idle = static_cast<std::uint8_t>(WhiteHeavyPieces(b) + WhiteMinorPieces(b) - shutIn);
  return idle <= 2 && CountActiveBlackFigures(b) <= 1;
}

bool IsBarredToWhiteKing(const TChessboard* b, int s) {
  const TFilterLineState& filter = HeuristicParameters(StateOf(b)).m_Filter;
  for (int i = 0; i < filter.m_ucBarredSquareCount; ++i)
    if (filter.m_ucBarredSquares[i] == s) return true;
  return false;
}

bool CanWhiteKingWalkToBlackKing(const TChessboard* b) {
  std::uint8_t allowed[64];
  const int bk = b->BlackKingSquare();
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = b->m_ucSquares[s];
    // The order of the cases matters. White's own men block the way, but the king's starting
    // square does not count as blocked. The Black king's square is opened before the attack test,
    // since a Black man guarding it would otherwise close the goal of the route.
    if (IsWhite(c) && c != WHITE_KING)
      allowed[s] = 0;
    else if (s == bk)
      allowed[s] = 1;
    else if (IsBarredToWhiteKing(b, s))
      allowed[s] = 0;
    else
      allowed[s] = !IsSquareAttackedByBlackWithoutKing(b, FileOf(s), RankOf(s)) || IsPromotionSquareGuardedOnce(b, s);
  }
  std::uint8_t route[ROUTE_CAPACITY];
  // The fill marks entries not written: 0xFF read as a signed byte is -1, so the test on the
  // second entry below fails unless the search stored a step there.
  std::memset(route, 0xFF, sizeof route);
  const int length = FindKingRoute(b, b->m_cWhiteKingFile, b->m_cWhiteKingRank, FileOf(bk), RankOf(bk), allowed, route,
                                   0, nullptr, 255);
  return length > 0 && static_cast<std::int8_t>(route[1]) >= 0;
}

bool HasBlackCheckAfterPass(TChessboard* b) {
  // Taking one ply off hands the move to Black without a White move being made. The count must be
  // put back before returning, as the caller goes on using the same board.
  --b->m_usPliesLeft;
  const bool check = HasBlackCheckingMove(b);
  ++b->m_usPliesLeft;
  return check;
}

bool CanPawnBesideBlackKingMove(TChessboard* b) {
  const int bf = b->m_cBlackKingFile, br = b->m_cBlackKingRank;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df == 0 && dr == 0) || !OnBoard(bf + df, br + dr)) continue;
      const int s = SquareAt(bf + df, br + dr);
      // A pawn next to its king spoils the pattern only if it can move without allowing a mate in
      // one.
      if (b->m_ucSquares[s] == BLACK_PAWN && CanBlackFigureMoveWithoutMateInOne(b, s)) return true;
    }
  return false;
}

}  // namespace

bool IsSweepingWhiteRookPosition(TChessboard* board, bool requireKeptFigures) {
  TChessboard* b = board;
  const bool kept = (b->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) != 0;
  if (BlackQueens(b) + BlackRooks(b) == 0 || (requireKeptFigures && !kept)) return false;
  if (KingsDistance(b) <= 3 || !BlackKingHasFlightSquare(b, b->m_cBlackKingFile, b->m_cBlackKingRank) ||
      !HasWhiteMoveGivingCheck(b, 255, 0))
    return false;
  // Applies whenever the flag is set, even if the caller did not require it: at least one kept
  // figure must still be able to move.
  if (kept && !HasMobileKeptFigure(b)) return false;
  if (!AreFiguresBalanced(b) || !CanWhiteKingWalkToBlackKing(b)) return false;
  return !HasBlackCheckAfterPass(b) && !CanPawnBesideBlackKingMove(b);
}

bool CanForceSweepingRookPosition(TChessboard* board, std::uint8_t depth) {
  // With three plies or fewer no further White move and defence are tried, which also bounds the
  // recursion.
  if (board->m_usPliesLeft <= 3) return false;
  TMove moves[MAX_MOVES];
  // Depths above one try the wider candidate list, depths one and zero only checks. A call with
  // depth 1 therefore looks at up to two White moves in a row, one with four at up to five.
  const int n = depth > 1 ? CollectSweepingRookCandidates(board, moves) : GenerateWhiteCheckingMoves(board, moves);
  return SomeListedWhiteMovePasses(board, moves, n, [depth](TChessboard* child) {
    TMove defence{};
    const bool single = depth < 2 ? FindSingleBlackDefenceWithFewFlights(child, &defence)
                                  : FindSingleBlackEscapeFromQuickMate(child, &defence);
    // A White move is dropped unless the finder reports one single defence, so each line has just
    // one Black reply to follow.
    if (!single) return false;
    TChessboard* after = CopyIntoChildSlot(child);
    if (after == nullptr || MakeBlackMove(after, defence, false) != MAKE_MOVE_MADE) return false;
    // The kept-figure flag is required here, so a board without it can only succeed through the
    // deeper call.
    return IsSweepingWhiteRookPosition(after, true) ||
           (depth > 0 && CanForceSweepingRookPosition(after, static_cast<std::uint8_t>(depth - 1)));
  });
}
