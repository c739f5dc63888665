/*
 * Judges whether White wins at once after a Black move, using short mate probes on child boards.
 * HasWhiteDecisiveReply tries a direct mate first, then passes HasBlackDefence as the escape test
 * to the shared move loop, which is entered only with more than one ply left.
 */
#include "search/decisive_reply_probes.h"

#include "board/make_black_move.h"
#include "predicates/side_move_lists.h"
#include "search/black_defence_probes.h"
#include "search/mate_in_one.h"

// A move from 12 to 28 is reversed by 28 to 12; only the squares are compared.
bool IsReverseOf(TMove reply, TMove earlier) {
  return reply.m_ucFrom == earlier.m_ucTo && reply.m_ucTo == earlier.m_ucFrom;
}

bool DoesBlackPieceStillEscape(TChessboard* child) {
  const std::uint16_t q = child->m_usPliesLeft;
  if (q <= 1) return true;
  if (q == 3) return BlackPieceHasMoveAvoidingMateInOne(child) != 0;
  return BlackPieceHasMoveAvoidingMateInTwo(child) != 0;
}

bool HasBlackDefence(TChessboard* board, TMove skippedMove) {
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(board, replies);
  bool anyLegal = false;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    // Without a child board nothing is proved, so Black counts as defended.
    if (child == nullptr) return true;
    TMove reply = replies[i];
    const std::uint8_t made = MakeBlackMove(child, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    // The reverse is not tried, but it is a legal move: no stalemate.
    anyLegal = true;
    if (IsReverseOf(replies[i], skippedMove)) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return true;
    if (IsWhiteMateInOne(child)) continue;
    if (child->m_cWhiteKingChecker == CHECKER_NONE) return true;
    if (child->m_usPliesLeft > 1 && IsWhiteMateWithinTwoMoves(child)) continue;
    // Only replies that check White get here. After a skipped move from 52 to 36, a reply landing
    // on 45 is a defence at once; one landing on 52 must pass the piece test.
    if (replies[i].m_ucTo != skippedMove.m_ucFrom || DoesBlackPieceStillEscape(child)) return true;
  }
  // A stalemated Black is no loss for Black.
  return !anyLegal && board->m_cBlackKingChecker == CHECKER_NONE;
}

bool HasWhiteDecisiveReply(TChessboard* board, TMove blackMove, TShortSquareList* kingDestinations,
                           const std::uint8_t* replyArgument) {
  if (board->m_usPliesLeft == 0) return false;
  if (IsWhiteMateWithinTwoMoves(board)) return true;
  // With one ply left White's move ends the line: only the mate counted.
  if (board->m_usPliesLeft <= 1) return false;
  return FindWhiteMoveLeavingNoEscape(board, blackMove, kingDestinations, replyArgument, HasBlackDefence);
}
