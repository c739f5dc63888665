#include "search/forced_queen_win_line.h"

#include "board/attacker_lists.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/square_attacks.h"
#include "predicates/side_move_lists.h"
#include "search/mate_in_one.h"

namespace {

// Opponent level 1 leads to attacker level 1; attacker levels 1 to 3 lead
// to opponent levels 2 to 4; attacker level 4 leads nowhere.
constexpr int kLastAttackerLevel = 4;

// C is the board after a White queen promotion on `square`.
bool IsPromotedQueenSafe(TChessboard* c, int square) {
  const int f = FileOf(square), r = RankOf(square);
  const int king = c->BlackKingSquare();
  const bool nextToKing = KingDistance(square, king) == 1;
  const std::int8_t checker = c->m_cBlackKingChecker;
  if (checker == CHECKER_NONE || checker == square) {
    if (nextToKing && !IsSquareAttackedByWhite(c, f, r)) return false;
    std::uint8_t taker;
    return !FindUnpinnedBlackAttacker(c, f, r, &taker);
  }
  // Another man gives check (or two do): only the king could take, and
  // White's guard of the square counts with the king off its square.
  if (!nextToKing) return true;
  c->m_ucSquares[king] = EMPTY;
  const bool guarded = IsSquareAttackedByWhiteScanning(c, f, r);
  c->m_ucSquares[king] = BLACK_KING;
  return guarded;
}

template <int Level>
bool AttackerLevel(TChessboard* b);

// Black to move: every reply loses to attacker level `Level`; a doubtful
// reply ends the line. No reply at all counts only as mate.
template <int Level>
bool OpponentLevel(TChessboard* b) {
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(b, replies);
  bool made = false;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(b);
    if (child == nullptr) return false;
    TMove reply = replies[i];
    const std::uint8_t r = MakeBlackMove(child, reply, false);
    if (r == MAKE_MOVE_REFUSED) continue;
    if (r == MAKE_MOVE_DOUBTFUL || !AttackerLevel<Level>(child)) return false;
    made = true;
  }
  return made || b->m_cBlackKingChecker != CHECKER_NONE;
}

template <int Level>
bool AttackerLevel(TChessboard* b) {
  if (IsWhiteMateInOne(b)) return true;
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(b, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(b);
    if (child == nullptr) return false;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    if (child->m_LastMove.PromotionKind() == KIND_QUEEN && IsPromotedQueenSafe(child, child->m_LastMove.m_ucTo))
      return true;
    if constexpr (Level < kLastAttackerLevel) {
      if (b->m_usPliesLeft > 1 && OpponentLevel<Level + 1>(child)) return true;
    }
  }
  return false;
}

}  // namespace

bool ForcedQueenWinLineWhite(TChessboard* board) { return AttackerLevel<1>(board); }

bool ForcedQueenWinLineFirstOpponent(TChessboard* board) { return OpponentLevel<1>(board); }
