/*
 * Tests whether White, whatever Black replies, soon mates or promotes to a queen that Black cannot
 * take at once. The Black and White halves call each other: Black's needs every reply to pass,
 * White's just one move. The level, a template argument, bounds the depth.
 */
#include "search/forced_queen_win_line.h"

#include "board/attacker_lists.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/square_attacks.h"
#include "predicates/side_move_lists.h"
#include "search/mate_in_one.h"

namespace {

// Levels run from 1 to 4, so a line holds at most four Black replies and four White moves.
constexpr int kLastLevel = 4;

bool IsNextToBlackKing(const TChessboard* board, int square) {
  const int df = FileOf(square) - board->m_cBlackKingFile, dr = RankOf(square) - board->m_cBlackKingRank;
  return df >= -1 && df <= 1 && dr >= -1 && dr <= 1;
}

// The queen just promoted on child: Black cannot take it on the next move.
bool IsNewQueenSafe(TChessboard* child, int queen) {
  const int file = FileOf(queen), rank = RankOf(queen);
  const int checker = child->m_cBlackKingChecker;
  if (checker == CHECKER_NONE || checker == queen) {
    if (IsNextToBlackKing(child, queen) && !IsSquareAttackedByWhite(child, file, rank)) return false;
    std::uint8_t taker = 0;
    return !FindUnpinnedBlackAttacker(child, file, rank, &taker);
  }
  // Checked by another man: only the king could take, and only where White no longer guards.
  const int king = SquareAt(child->m_cBlackKingFile, child->m_cBlackKingRank);
  // The king's square is passed as vacated, because a White line through it reaches the queen once
  // the king steps off.
  return !IsNextToBlackKing(child, queen) || IsSquareAttackedByWhiteVacating(child, file, rank, king);
}

template <int Level>
bool QueenWinLineBlack(TChessboard* board);

template <int Level>
bool QueenWinLineWhite(TChessboard* board) {
  if (IsWhiteMateInOne(board)) return true;
  return SomeWhiteMovePasses(board, [board](TChessboard* child, TMove move) {
    if (child->m_LastMove.PromotionKind() == KIND_QUEEN && IsNewQueenSafe(child, move.m_ucTo)) return true;
    // Ends the template recursion at compile time: at level 4 a quiet move can no longer pass.
    if constexpr (Level < kLastLevel)
      return board->m_usPliesLeft > 1 && QueenWinLineBlack<Level + 1>(child);
    else
      return false;
  });
}

template <int Level>
bool QueenWinLineBlack(TChessboard* board) {
  return EveryBlackReplyPasses(board, QueenWinLineWhite<Level>);
}

}  // namespace

bool AllBlackRepliesAllowForcedQueenWin(TChessboard* board) { return QueenWinLineBlack<1>(board); }
