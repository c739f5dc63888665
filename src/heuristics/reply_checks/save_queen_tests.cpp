/*
 * Tests what White can still achieve after Black has taken its queen or a rook. One test
 * recaptures and asks the registers whether every Black reply is mated; another looks for a White
 * move, or a pass, that leaves Black almost without moves; a third looks the position up in the
 * temporary register. The near-zugzwang tests rest on a capped count of Black's legal moves and
 * share one scale: 1 for the tightest cases, 2 for two pawn moves only, 0 for neither. The
 * recapturing tests read the destination of the last move, so Black's reply must already be on the
 * board.
 */
#include "heuristics/reply_checks/save_queen_tests.h"

#include "board/attacker_lists.h"
#include "board/evasions.h"
#include "board/legal_move_counts.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/men_on_board.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "heuristics/common/reply_check_call.h"
#include "predicates/register_reply_proofs.h"
#include "predicates/safe_white_captures.h"
#include "predicates/side_move_lists.h"
#include "register/temporary_chessboard_register.h"
#include "search/short_mate_register.h"

namespace reply_checks {

namespace {

constexpr int kMostMenForRegisters = 7;
// Three moves already rule out a near zugzwang, so the count stops there: a first man with five
// legal moves gives a count of 3.
constexpr int kZugzwangMoves = 3;

// Black's legal moves, counted up to three, with the squares the first two
// start from.
struct TFewMoves {
  int m_iCount = 0;
  int m_iFrom[2] = {-1, -1};
};

TFewMoves CountFewBlackMoves(TChessboard* b) {
  TFewMoves few;
  const auto add = [&](TMove* moves, int n) {
    for (int i = 0; i < n && few.m_iCount < kZugzwangMoves; ++i) {
      if (few.m_iCount < 2) few.m_iFrom[few.m_iCount] = moves[i].m_ucFrom;
      ++few.m_iCount;
    }
  };
  TMove moves[MAX_MOVES];
  if (b->m_cBlackKingChecker != CHECKER_NONE) {
    const std::uint8_t n = GenerateBlackEvasions(b, moves);
    add(moves, DropIllegalBlackMoves(b, moves, n));
    return few;
  }
  // Going man by man lets the scan end early, without generating the moves of the whole side.
  for (int s = 0; s < 64 && few.m_iCount < kZugzwangMoves; ++s) {
    if (!IsBlack(b->m_ucSquares[s])) continue;
    const std::uint8_t n = GenerateBlackFigureMoves(b, s, moves);
    add(moves, DropIllegalBlackMoves(b, moves, n));
  }
  return few;
}

// Two pawn moves of a king on the edge without a flight: a near zugzwang.
bool AreTwoPawnMovesOnly(TChessboard* b, const TFewMoves& few) {
  // Valid only for a count of exactly two; with fewer, an origin is still -1 and would index
  // outside the board. Both origins may be the same pawn, with a single and a double step.
  return b->EdgeDistanceOfBlackKing() == 0 && b->m_ucSquares[few.m_iFrom[0]] == BLACK_PAWN &&
         b->m_ucSquares[few.m_iFrom[1]] == BLACK_PAWN &&
         !BlackKingHasFlightSquare(b, b->m_cBlackKingFile, b->m_cBlackKingRank);
}

std::uint8_t TryWhiteMoves(TChessboard* board, const TMove* moves, int count) {
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return 0;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    // The first verdict other than 0 wins, so a 2 can be returned although a later move would have
    // given 1.
    const std::uint8_t r = IsBlackNearZugzwang(child);
    if (r != 0) return r;
  }
  return 0;
}

}  // namespace

bool CanWhiteRecaptureIntoKnownMate(TChessboard* board) {
  // Checked first because the register proof below is limited to few men, and because a last
  // single ply leaves no room for Black's reply and a mate after the recapture.
  if (board->m_usPliesLeft == 1 || MenByFigureCounts(board) > kMostMenForRegisters) return false;
  TMove moves[ATTACKER_LIST_CAPACITY];
  const int n = GenerateLegalWhiteMovesToSquare(board, board->m_LastMove.m_ucTo, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove move = moves[i];
    // One recapture is enough, but it must meet every Black reply with a proven mate.
    if (MakeWhiteMove(child, move) != MAKE_MOVE_REFUSED &&
        EveryBlackReplyMatedViaRegisters(child, 0) == EVERY_REPLY_MATED)
      return true;
  }
  return false;
}

std::uint8_t GenerateLegalWhiteMovesToSquare(TChessboard* board, int square, TMove* out) {
  const int king = board->WhiteKingSquare();
  const int f = FileOf(square), r = RankOf(square);
  // The check comes from elsewhere, or is double, so taking on the square with another man would
  // not end it. Only the king can go there, and its own square is treated as vacated, since it
  // might otherwise hide a line attack on the destination.
  if (board->m_cWhiteKingChecker != CHECKER_NONE && board->m_cWhiteKingChecker != square) {
    if (KingDistance(king, square) != 1 || IsSquareAttackedByBlackOrKingVacating(board, f, r, king)) return 0;
    out[0] = MakeMove(king, square);
    return 1;
  }
  TAttackerList takers;
  const int n = ListUnpinnedWhiteAttackersWithKing(board, f, r, takers);
  std::uint8_t count = 0;
  for (int i = 0; i < n; ++i) {
    const int from = takers[i] & ATTACKER_SQUARE_MASK;
    // A man on the king's line may still move if it keeps to the line, so the destination decides;
    // the king itself cannot be pinned.
    if (from != king && !PinRuleAllowsWhiteMove(board, from, square)) continue;
    const bool promotes = board->m_ucSquares[from] == WHITE_PAWN && square >= A8;
    out[count++] = MakeMove(from, square, promotes ? KIND_KNIGHT : 0);
  }
  return count;
}

std::uint8_t CanWhiteLeaveBlackNearZugzwang(TChessboard* board) {
  const TChessboard* parent = board->m_pParent;
  const int to = board->m_LastMove.m_ucTo;
  // Before Black's reply this square held a White rook or queen, both of which carry the rook bit,
  // so the reply captured it and only White's answers around that square are tried.
  if (parent != nullptr && (parent->m_ucSquares[to] & KIND_ROOK) != 0 && IsWhite(parent->m_ucSquares[to])) {
    if (board->m_cWhiteKingChecker != CHECKER_NONE && board->m_cWhiteKingChecker != to) return 0;
    TAttackerList reach;
    const int n = ListWhiteMenReachingSquare(board, FileOf(to), RankOf(to), reach);
    TMove moves[ATTACKER_LIST_CAPACITY];
    int count = 0;
    const int king = board->WhiteKingSquare();
    for (int i = 0; i < n; ++i) {
      const int from = reach[i] & ATTACKER_SQUARE_MASK;
      const bool pawn = board->m_ucSquares[from] == WHITE_PAWN;
      // A pawn beside the square goes to the square above it.
      const int target = pawn && RankOf(from) == RankOf(to) ? to + 8 : to;
      if (target > H8 || (from != king && !PinRuleAllowsWhiteMove(board, from, target))) continue;
      moves[count++] = MakeMove(from, target, pawn && target >= A8 ? KIND_QUEEN : 0);
    }
    return TryWhiteMoves(board, moves, count);
  }
  // White may not pass while in check, so the real evasions are tried in place of a pass.
  if (board->m_cWhiteKingChecker != CHECKER_NONE) {
    TMove moves[MAX_MOVES];
    const int n = GenerateWhiteEvasions(board, moves);
    return TryWhiteMoves(board, moves, n);
  }
  // White passes: no move at all for Black counts too.
  TChessboard* pass = MakeWhitePassOnChildSlot(board);
  if (pass == nullptr) return 0;
  const TFewMoves few = CountFewBlackMoves(pass);
  if (few.m_iCount <= 1) return 1;
  return few.m_iCount == 2 && AreTwoPawnMovesOnly(pass, few) ? 2 : 0;
}

std::uint8_t IsBlackNearZugzwang(TChessboard* board) {
  const TFewMoves few = CountFewBlackMoves(board);
  // No moves is a mate only when Black is in check; a stalemate gives 0.
  if (few.m_iCount == 0) return board->m_cBlackKingChecker != CHECKER_NONE ? 1 : 0;
  if (few.m_iCount == 1) return 1;
  return few.m_iCount == 2 && AreTwoPawnMovesOnly(board, few) ? 2 : 0;
}

bool IsMateRecordedInTemporaryRegister(TChessboard* board) {
  // The root depth is compared first, so shallow searches never reach the register gate or the
  // lookup.
  if (board->m_usRootPlies <= short_mate_register::kShallowRootPlies || !short_mate_register::MayProbeShortMate(board))
    return false;
  // The lookup is made for the plies still left, and an answer other than a recorded mate counts
  // as no.
  return short_mate_register::LookupWithHeuristics(board, board->m_usPliesLeft) == REGISTER_MATE;
}

}  // namespace reply_checks
