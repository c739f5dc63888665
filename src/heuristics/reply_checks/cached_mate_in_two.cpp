#include "heuristics/reply_checks/cached_mate_in_two.h"

#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "heuristics/reply_checks/short_search_register.h"
#include "predicates/move_finders.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_captures.h"
#include "predicates/white_checking_moves.h"
#include "search/mate_in_one.h"

namespace reply_checks {

namespace {

constexpr std::uint16_t kPlies = 3;
constexpr int kOppositionReach = 3;

// Every Black reply to the candidate made on `child` is met by a mate in one.
// No reply: a mate only in check (a stalemate is none).
bool EveryReplyMatedInOne(TChessboard* child) {
  return EveryBlackReplyPasses(child, [](TChessboard* after) { return IsWhiteMateInOne(after); });
}

bool AnyCandidateMates(TChessboard* board, const TMove* moves, int count) {
  return SomeListedWhiteMovePasses(board, moves, count, [](TChessboard* child) { return EveryReplyMatedInOne(child); });
}

}  // namespace

bool IsWhiteMateInTwoCached(TChessboard* board) {
  const std::uint8_t known = ProbeRegisterForShortMate(board, kPlies);
  if (known == SHORT_SEARCH_MATE) return true;
  if (known == SHORT_SEARCH_NO_MATE) return false;
  if (board->m_usPliesLeft < kPlies) return IsWhiteMateInOne(board);
  // The first list: checks, and the king's steps into the opposition.
  TMove first[MAX_MOVES];
  std::uint8_t n = GenerateWhiteCheckingMoves(board, first);
  if (KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) <= kOppositionReach)
    n = AppendWhiteKingMovesToOpposition(board, first, n);
  // The second: captures near the Black king not in the first.
  TMove second[MAX_MOVES];
  std::uint8_t c = 0;
  for (int square = 0; square < 64 && c + FIGURE_CAPTURES_CAPACITY <= MAX_MOVES; ++square)
    if (IsWhite(board->m_ucSquares[square])) c += GenerateWhiteCaptures(board, square, second + c);
  c = KeepCapturesNearBlackKing(board, second, c);
  std::uint8_t kept = 0;
  for (int i = 0; i < c; ++i) {
    bool listed = false;
    for (int k = 0; k < n && !listed; ++k) listed = MovesEqual(second[i], first[k]);
    if (!listed) second[kept++] = second[i];
  }
  if (AnyCandidateMates(board, first, n) || AnyCandidateMates(board, second, kept)) {
    StoreShortMateResult(board, kPlies, true);
    return true;
  }
  return false;
}

}  // namespace reply_checks
