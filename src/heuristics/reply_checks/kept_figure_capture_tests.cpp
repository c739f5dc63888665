/*
 * Judges whether White profits from the square a Black figure has moved to, by playing short
 * exchanges there and by counting moves for White's pawns. In the exchanges, captures listed for
 * the square are made on child boards, so the position asked about stays as it was, and Black's
 * recaptures are tried before a capture counts. In the counting, White's pawns are measured one by
 * one against the moves left, the kings and the Black pawns ahead until one gets through. The
 * listing functions serve both sides through one template and only read the board.
 */
#include "heuristics/reply_checks/kept_figure_capture_tests.h"

#include <algorithm>
#include <cstdlib>

#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/square_attacks.h"
#include "heuristics/common/reply_check_call.h"
#include "predicates/black_pawns_ahead.h"
#include "predicates/kept_blocked_checks.h"
#include "predicates/promotion_chances.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_bishop_colours.h"
#include "predicates/white_moves_to_square.h"

namespace reply_checks {

namespace {

constexpr int kSeventhRank = 6;

// Black's figures that are not kept blocked, the kept ones of each kind
// taken off their count.
int UnkeptBlackFigures(TChessboard* b) {
  return static_cast<std::int8_t>((BlackQueens(b) - CountUnblockedMarkedBlackQueens(b) - 1) +
                                  (BlackRooks(b) - CountUnblockedMarkedBlackRooks(b)) +
                                  (BlackBishops(b) - CountUnblockedMarkedBlackBishops(b)) +
                                  (BlackKnights(b) - CountUnblockedMarkedBlackKnights(b)));
}

// A result of 64 means that the scan found no bishop, so this may be called only when White has
// one.
int FirstWhiteBishop(const TChessboard* b) {
  if (b->m_bWhiteListsValid) return b->m_ucWhiteBishops[0];
  int s = 0;
  while (s < 64 && b->m_ucSquares[s] != WHITE_BISHOP) ++s;
  return s;
}

// Step 3 of WillWhitePawnPromote: Black with at most a knight.
bool PromotesAgainstAKnight(TChessboard* b, int x, int y, int m) {
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  // Only half of White's moves count for the pawn, and the lowest rank it may start from follows:
  // with m = 4, h is 2 and u is 5, the sixth rank. A Black king ahead on the same or a
  // neighbouring file raises that to the seventh.
  const int h = std::min(m, 127) / 2;
  const int u = std::max(0, 7 - h);
  const int w = std::abs(kf - x) <= 1 && kr > y ? u + 1 : u;
  if (y < w) return false;
  if (!HasBlackPawnAheadOnAdjacentFiles(b, x, y)) return true;
  // With a Black pawn in the way the pawn must stand two ranks higher than u: m = 6 gives u = 4,
  // so only the seventh rank will do.
  if (CountWhiteOfficers(b) <= 1 || CountBlackOfficers(b) != 0 || y < u + 2) return false;
  if (x >= 2 && x <= 5 && CountBlackPawnsAheadOfWhitePawn(b, x, y) <= 1) return true;
  const int c = WhiteQueens(b) + WhiteRooks(b) + WhiteKnights(b);
  if (c >= 2) return true;
  if (c == 0 || WhiteBishops(b) == 0) return false;
  // Here White has exactly one officer besides its bishops. If those are not of both colours they
  // all share one, so the first found speaks for them.
  if (WhiteBishops(b) >= 2 && HasWhiteBishopsOfBothColours(b)) return true;
  // A lone bishop: the Black pawns ahead must stand on its colour.
  const int colour = SquareColor(FirstWhiteBishop(b));
  // The scan starts on the pawn's own rank, so a Black pawn right beside it counts as well.
  for (int s = 8 * y; s < 64; ++s)
    if (b->m_ucSquares[s] == BLACK_PAWN && std::abs(FileOf(s) - x) <= 1 && SquareColor(s) != colour) return false;
  return true;
}

// The side's captures on the square by its unpinned men (none when its
// king is checked from elsewhere); a pawn reaching the last rank becomes a
// knight. Black's pawns include the capture-only one.
template <bool White>
std::uint8_t ListCapturesOnSquare(const TChessboard* board, int square, TMove* out) {
  const std::int8_t checker = White ? board->m_cWhiteKingChecker : board->m_cBlackKingChecker;
  if (checker != CHECKER_NONE && checker != square) return 0;
  TAttackerList takers;
  const int n = White ? ListUnpinnedWhiteAttackers(board, FileOf(square), RankOf(square), takers)
                      : ListUnpinnedBlackAttackers(board, FileOf(square), RankOf(square), takers);
  for (int i = 0; i < n; ++i) {
    const int from = takers[i] & ATTACKER_SQUARE_MASK;
    const TFigureCode man = board->m_ucSquares[from];
    const bool promotes = White ? man == WHITE_PAWN && square >= A8 : KindOf(man) == KIND_PAWN && square <= H1;
    out[i] = MakeMove(from, square, promotes ? KIND_KNIGHT : 0);
  }
  return static_cast<std::uint8_t>(n);
}

}  // namespace

std::uint8_t ListWhiteCapturesOnSquare(const TChessboard* board, int square, TMove* out) {
  return ListCapturesOnSquare<true>(board, square, out);
}

std::uint8_t ListBlackRecapturesOnSquare(const TChessboard* board, int square, TMove* out) {
  return ListCapturesOnSquare<false>(board, square, out);
}

bool CanWhiteTakeOnSquareKeepingPromotion(TChessboard* board, int square) {
  bool pawnOnSeventh = false;
  for (int s = A7; s <= H7; ++s) pawnOnSeventh = pawnOnSeventh || board->m_ucSquares[s] == WHITE_PAWN;
  // Capture, recapture and promotion take three plies, so two or fewer cannot hold the plan.
  if (!pawnOnSeventh || board->m_usPliesLeft <= 2) return false;
  TMove captures[ATTACKER_LIST_CAPACITY];
  const int n = ListWhiteCapturesOnSquare(board, square, captures);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    TMove capture = captures[i];
    if (MakeWhiteMove(child, capture) == MAKE_MOVE_REFUSED) continue;
    TMove recaptures[ATTACKER_LIST_CAPACITY];
    const int k = ListBlackRecapturesOnSquare(child, square, recaptures);
    // With no recapture on the square this stays true and the capture succeeds without a promotion
    // test. A refused recapture is skipped, while any other result than MAKE_MOVE_MADE counts
    // against White.
    bool holds = true;
    for (int j = 0; j < k && holds; ++j) {
      TChessboard* after = CopyIntoChildSlot(child);
      TMove recapture = recaptures[j];
      const std::uint8_t r = MakeBlackMove(after, recapture, false);
      if (r == MAKE_MOVE_REFUSED) continue;
      holds = r == MAKE_MOVE_MADE && CanWhitePawnPromoteSafely(after);
    }
    if (holds) return true;
  }
  return false;
}

bool CanWhiteTakeOnSquareAndMateInTwo(TChessboard* board, int square) {
  TMove moves[MOVES_TO_SQUARE_CAPACITY];
  const int n = GenerateWhiteMovesToSquare(board, moves, square);
  return SomeListedWhiteMovePasses(board, moves, n, AllBlackRepliesAllowMateInOne);
}

bool CanWhitePawnWinAfterHangingCapture(TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  if (static_cast<std::int8_t>(CountBlackOfficers(board)) > 1 || CountWhiteOfficers(board) == 0) return false;
  if (!IsSquareAttackedByWhite(board, f, r) || IsSquareAttackedByBlack(board, f, r)) return false;
  if (WhitePawns(board) == 0) return false;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_PAWN && WillWhitePawnPromote(board, s)) return true;
  return false;
}

bool WillWhitePawnPromote(TChessboard* board, int square) {
  const int x = FileOf(square), y = RankOf(square);
  // White's share of the plies, rounded up: 7 plies give 4 moves, and 8 give 4 as well.
  const int m = (board->m_usPliesLeft + 1) / 2;
  // Step 1: on the seventh, a free or capturable promotion square Black does not hold.
  if (y == kSeventhRank) {
    if (board->m_ucSquares[SquareAt(x, 7)] == EMPTY && !IsSquareAttackedByBlack(board, x, 7)) return true;
    for (const int f : {x - 1, x + 1})
      if (f >= 0 && f <= 7 && IsBlack(board->m_ucSquares[SquareAt(f, 7)]) && !IsSquareAttackedByBlack(board, f, 7))
        return true;
  }
  // Step 2: Black keeps nothing to stop it, and its king is too far.
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  if (UnkeptBlackFigures(board) <= 0 && !HasBlackPawnAheadOnAdjacentFiles(board, x, y)) {
    // A Black king on a lower rank than the pawn is behind it, so the steps are simply compared
    // with m: from the fifth rank the pawn needs 3.
    if (kr < y) {
      if (7 - y <= m) return true;
    } else if (CountWhiteOfficers(board) != 0 && KingDistance(board->WhiteKingSquare(), square) < 2 * m / 3) {
      // Otherwise White's king must be close, nearer than 2 when m is 4. A Black king ahead on a
      // near file cuts the time: at 7 plies the pawn has 2 moves instead of 4.
      const int v = kr > y && std::abs(kf - x) <= 1 ? (board->m_usPliesLeft + 1) / 4 : m;
      if (7 - y <= v) return true;
    }
  }
  // Step 3: Black has at most a knight.
  if (BlackQueens(board) + BlackRooks(board) + BlackBishops(board) == 0 && BlackKnights(board) <= 1)
    return PromotesAgainstAKnight(board, x, y, m);
  return false;
}

}  // namespace reply_checks
