/*
 * Plays out one forced line on copies of the board and asks whether it ends in mate. The first
 * step finds the single safe check and counts Black's flights and interpositions; the second
 * replays that check, builds the one reply, and searches for a mate in one or two behind it. The
 * flight squares travel through the heuristic line state, so they are read right after being
 * listed. A false answer only means that this line proves nothing.
 */
#include "heuristics/reply_checks/only_safe_move_mate.h"

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/square_lift.h"
#include "heuristics/common/choice_position_predicates.h"
#include "heuristics/reply_checks/cached_mate_in_two.h"
#include "heuristics/reply_checks/capped_mate_searches.h"
#include "heuristics/reply_checks/safe_checking_moves.h"
#include "predicates/side_move_lists.h"
#include "search/mate_in_one.h"

namespace reply_checks {

namespace {

constexpr std::uint8_t kPromotionKinds[] = {KIND_QUEEN, KIND_ROOK, KIND_BISHOP, KIND_KNIGHT};
// Four promotion kinds, at most six squares between a checker and the king on a line of eight, and
// INTERPOSER_CAPACITY men for each square.
constexpr int kInterpositionRoom = 4 * 6 * INTERPOSER_CAPACITY;
constexpr std::uint16_t kFinalMatePlies = 3;

std::uint8_t KingFlightsLifted(TChessboard* board) {
  TSquareLift lifted(board, board->BlackKingSquare());
  return ListBlackKingFlightSquares(board);
}

bool IsSingleLineCheck(const TChessboard* board) {
  const std::int8_t checker = board->m_cBlackKingChecker;
  return checker >= 0 && checker != CHECKER_DOUBLE && (board->m_ucSquares[checker] & KIND_QUEEN) != 0;
}

// Needs a line check, since the walk only ends by meeting the king. With the checker on 32 and the
// king on 36 it visits 33, 34 and 35; an adjacent checker gives 0. A man that reaches two squares
// counts twice, but a promoting pawn counts once here and four times in ListBlackInterpositions.
int CountInterposers(const TChessboard* board) {
  const int checker = board->m_cBlackKingChecker, king = board->BlackKingSquare();
  const int step = board_geometry::LineFromTo(checker, king).step;
  int sum = 0;
  std::uint8_t pairs[2 * INTERPOSER_CAPACITY];
  for (int s = checker + step; s != king; s += step)
    sum += ListBlackMenReachingSquare(board, FileOf(s), RankOf(s), pairs);
  return sum;
}

}  // namespace

int ListBlackInterpositions(const TChessboard* board, int checker, int king, TMove* out) {
  const int step = board_geometry::LineFromTo(checker, king).step;
  int n = 0;
  std::uint8_t pairs[2 * INTERPOSER_CAPACITY];
  for (int s = checker + step; s != king; s += step) {
    const int men = ListBlackMenReachingSquare(board, FileOf(s), RankOf(s), pairs);
    for (int i = 0; i < men; ++i) {
      const auto from = static_cast<std::uint8_t>(SquareAt(pairs[2 * i], pairs[2 * i + 1]));
      const bool promotes = RankOf(s) == 0 && IsBlackPawnCode(board->m_ucSquares[from]);
      for (const std::uint8_t kind : kPromotionKinds) {
        if (n >= kInterpositionRoom) return n;
        out[n++] = TMove{from, static_cast<std::uint8_t>(s), promotes ? kind : std::uint8_t{0}, 0};
        if (!promotes) break;
      }
    }
  }
  return n;
}

bool FindOnlySafeMoveWithOneReply(TChessboard* board, TMove* out) {
  TMove safe[2];
  if (CountSafeWhiteMoves(board, safe) != 1) return false;
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return false;
  TMove move = safe[0];
  if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) return false;
  const std::uint8_t flights = KingFlightsLifted(child);
  if (flights >= 2) return false;
  // The square is looked up on the board before White's move, so this refuses a flight that takes
  // a White man and also one onto the square the checking man has just left.
  if (flights == 1 &&
      IsWhite(board->m_ucSquares[StateOf(child).m_HeuristicLine.m_KingFlights.m_ucBlackKingFlightSquares[0]]))
    return false;
  const int interposers = IsSingleLineCheck(child) ? CountInterposers(child) : 0;
  // No answer at all passes here too, but IsMateForcedByOnlySafeMove then returns false, because
  // it has no reply to play.
  if (flights + interposers > 1) return false;
  *out = safe[0];
  return true;
}

bool IsMateForcedByOnlySafeMove(TChessboard* board) {
  TMove move;
  if (!FindOnlySafeMoveWithOneReply(board, &move)) return false;
  TChessboard* afterCheck = CopyIntoChildSlot(board);
  if (afterCheck == nullptr || MakeWhiteMove(afterCheck, move) == MAKE_MOVE_REFUSED) return false;
  const std::uint8_t flights = KingFlightsLifted(afterCheck);
  TMove reply;
  if (flights == 1) {
    reply = TMove{static_cast<std::uint8_t>(afterCheck->BlackKingSquare()),
                  StateOf(afterCheck).m_HeuristicLine.m_KingFlights.m_ucBlackKingFlightSquares[0], 0, 0};
  } else if (flights == 0 && IsSingleLineCheck(afterCheck)) {
    TMove interpositions[kInterpositionRoom];
    if (ListBlackInterpositions(afterCheck, afterCheck->m_cBlackKingChecker, afterCheck->BlackKingSquare(),
                                interpositions) != 1)
      return false;
    reply = interpositions[0];
  } else {
    return false;
  }
  TChessboard* afterReply = CopyIntoChildSlot(afterCheck);
  if (afterReply == nullptr || MakeBlackMove(afterReply, reply, false) != MAKE_MOVE_MADE) return false;
  std::uint8_t replyFlights;
  {
    TSquareLift lifted(afterReply, afterReply->BlackKingSquare());
    replyFlights = CountBlackKingFlightSquares(afterReply);
  }
  if (replyFlights > 1) return false;
  if (afterReply->m_usPliesLeft <= 1) return IsWhiteMateInOne(afterReply);
  if (afterReply->m_usPliesLeft <= kFinalMatePlies) return IsWhiteMateInTwoCached(afterReply);
  // The search depth follows the plies left: 1 asks for a mate in one, 3 for a mate in two on this
  // board, and 7 for the same mate in two on a copy capped at three plies.
  return IsWhiteMateInTwoCached(CappedCopy(afterReply, kFinalMatePlies));
}

}  // namespace reply_checks
