/*
 * Answers small tactical questions by playing moves on child slots, apart from the main search.
 * Black's mates are found by mirroring the position and asking the White mate search. The reply
 * test recurses through both sides: every White move must leave Black an answer, while one good
 * Black reply is enough. When no child slot can be had, the functions lean to the harmless answer,
 * such as no mate found or the reply holding.
 */
#include "heuristics/scorer/short_lookahead_searches.h"

#include "board/attacker_lists.h"
#include "board/board_summary.h"
#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/black_checking_move_list.h"
#include "predicates/check_answer_predicates.h"
#include "predicates/scorer_predicate_services.h"
#include "predicates/side_move_lists.h"
#include "predicates/uncapturable_checks.h"
#include "problem/position_edits.h"
#include "search/mate_in_two.h"

namespace {

// Two moves of the mating side and one reply between them: 2 * 2 - 1 = 3.
constexpr std::uint16_t kMirrorPlies = 3;

// The checker is a White pawn that the last move brought two ranks up,
// and a Black pawn beside it takes it en passant without exposing its king.
bool BlackTakesCheckingPawnEnPassant(TChessboard* board, int checker) {
  // Rank index 3 is the fourth rank. A pawn that went from e2 (12) to e4 (28) moved 16 squares,
  // and a Black pawn on d4 or f4 takes it by moving to e3 (20).
  if (board->m_ucSquares[checker] != WHITE_PAWN || RankOf(checker) != 3 || board->IsWhiteToMove()) return false;
  if (board->m_LastMove.m_ucTo != checker || checker - board->m_LastMove.m_ucFrom != 16) return false;
  for (const int side : {-1, 1}) {
    const int f = FileOf(checker) + side;
    // The file test keeps the neighbour on the same rank; without it, h4 (31) plus 1 would read a5
    // (32).
    if (f < 0 || f > 7 || board->m_ucSquares[checker + side] != BLACK_PAWN) continue;
    if (!DoesBlackMoveExposeKing(board, MakeMove(checker + side, checker - 8))) return true;
  }
  return false;
}

// After a White check: Black answers it by a capture of the checking man,
// or, in double check, by the king taking the man that moved.
bool IsCheckMet(TChessboard* child, int to, int blackKingBefore) {
  const int checker = child->m_cBlackKingChecker;
  const int king = child->BlackKingSquare();
  if (checker == CHECKER_DOUBLE)
    return KingDistance(to, king) <= 1 && !IsSquareAttackedByWhite(child, FileOf(to), RankOf(to));
  if (KingDistance(checker, king) <= 1 && !IsSquareAttackedByWhite(child, FileOf(checker), RankOf(checker)))
    return true;
  std::uint8_t attacker;
  if (FindUnpinnedBlackAttacker(child, FileOf(checker), RankOf(checker), &attacker)) return true;
  if (BlackTakesCheckingPawnEnPassant(child, checker)) return true;
  // In a direct check only captures of the checker count. Blocks and king steps aside are not
  // tried, so a check answered by those alone counts as not met.
  if (checker == to) return false;
  // A discovered check: the king takes the man that moved beside it.
  if (KingDistance(to, blackKingBefore) != 1) return false;
  // The king is lifted so that he does not hide a White line running through his own square: with
  // him left on e8, a rook on h8 would not be seen to cover d8. He must be put back before
  // returning.
  child->m_ucSquares[king] = EMPTY;
  const bool covered = IsSquareAttackedByWhiteScanning(child, FileOf(to), RankOf(to));
  child->m_ucSquares[king] = BLACK_KING;
  return !covered;
}

}  // namespace

bool HasBlackMateInTwo(TChessboard* board) {
  TChessboard* copy = CopyIntoChildSlot(board);
  if (copy == nullptr) return false;
  MirrorBoardSwapColours(copy);
  copy->m_usPliesLeft = kMirrorPlies;
  // Order matters: the summary is rebuilt from the mirrored men, then the flags are cleared, and
  // the key is computed last so that it fits the copy the mate search receives.
  RecomputeChessboardSummary(copy, true);
  copy->m_uiSpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
  copy->m_usStateFlags &= static_cast<std::uint16_t>(~SF_WRONG_BISHOP);
  copy->m_iHeuristicsKey = ComputeHeuristicsKey(copy);
  return IsWhiteMateInTwo(copy);
}

bool HasWhiteMoveWithoutShortMate(TChessboard* board) {
  return SomeWhiteMovePasses(board, [](TChessboard* child) { return !HasBlackMateInTwo(child); });
}

// Only Black's checking moves are tried. A White move fails if one of them is doubtful or gives a
// check White cannot meet; refused moves change nothing.
bool HasWhiteMoveSurvivingAllReplies(TChessboard* board) {
  return SomeWhiteMovePasses(board, [](TChessboard* child) {
    TMove checks[MAX_MOVES];
    const std::uint8_t m = GenerateBlackCheckingMoves(child, checks);
    bool survives = true;
    for (int j = 0; j < m && survives; ++j) {
      TChessboard* reply = CopyIntoChildSlot(child);
      if (reply == nullptr) break;
      const std::uint8_t made = MakeBlackMove(reply, checks[j], false);
      if (made == MAKE_MOVE_DOUBTFUL) survives = false;
      if (made == MAKE_MOVE_MADE && reply->m_cWhiteKingChecker >= 0 && !CanWhiteMeetCheck(reply)) survives = false;
    }
    return survives;
  });
}

// Plies count down over both sides: from Black to move with 3, the levels are Black 3, White 2,
// Black 1, and White 0, where the closing test for an uncapturable check decides. With Black to
// move, plies must be at least 1, as 0 would wrap to 255.
bool IsBlackReplySafeForPlies(TChessboard* board, std::uint8_t plies) {
  TMove moves[MAX_MOVES];
  if (board->IsWhiteToMove()) {
    if (plies <= 1) return !CanWhiteGiveUncapturableCheck(board, 255, 0);
    const std::uint8_t n = ListWhiteMovesOfSide(board, moves);
    const int blackKing = board->BlackKingSquare();
    for (int i = 0; i < n; ++i) {
      TChessboard* child = CopyIntoChildSlot(board);
      if (child == nullptr) return true;
      if (MakeWhiteMove(child, moves[i]) == MAKE_MOVE_REFUSED) continue;
      // Only quiet White moves are searched deeper; a check is settled on the spot by whether
      // Black can capture his way out.
      if (child->m_cBlackKingChecker < 0) {
        if (!IsBlackReplySafeForPlies(child, static_cast<std::uint8_t>(plies - 1))) return false;
      } else if (!IsCheckMet(child, moves[i].m_ucTo, blackKing)) {
        return false;
      }
    }
    return true;
  }
  const std::uint8_t n = ListBlackRepliesOfSide(board, moves);
  bool made = false;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return true;
    const std::uint8_t result = MakeBlackMove(child, moves[i], false);
    if (result == MAKE_MOVE_REFUSED) continue;
    // A reply that makes the line doubtful is good enough for Black, so it ends the search like a
    // successful one.
    if (result == MAKE_MOVE_DOUBTFUL) return true;
    made = true;
    if (IsBlackReplySafeForPlies(child, static_cast<std::uint8_t>(plies - 1))) return true;
  }
  // Reached when no reply succeeded: with legal replies the answer is false, and without them
  // stalemate gives true and mate false.
  return !made && board->m_cBlackKingChecker < 0;
}
