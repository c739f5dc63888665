#pragma once
// Whole-side move lists as the small searches build them, and the copy of a
// board into its child slot on which a trial move is made.

#include <cstdint>
#include <type_traits>

#include "board/chessboard.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move.h"
#include "board/search_context.h"

// Room for the moves of one man: a queen's 27, a king's 10 with castling.
inline constexpr int FIGURE_MOVES_CAPACITY = 32;

// The board copied into its child slot with the board as parent; null when
// the board has no plies left (no move may be made below it).
inline TChessboard* CopyIntoChildSlot(TChessboard* board) {
  if (board->m_usPliesLeft == 0) return nullptr;
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  return child;
}

// White to move: the evasions when in check, else the moves of every White
// man from a1 to h8 (pseudo-legal). Room for MAX_MOVES; never more written.
std::uint8_t ListWhiteMovesOfSide(const TChessboard* board, TMove* out);

// Black to move: the evasions when in check, else the moves of every Black
// man from a1 to h8, and a pass (null move on the Black king's square) at
// the end in one-colour play. Room for MAX_MOVES; never more written.
std::uint8_t ListBlackRepliesOfSide(const TChessboard* board, TMove* out);

// Black to move: the moves of ListBlackRepliesOfSide that leave the Black
// king safe (the one-colour pass kept), compacted in order; the count.
std::uint8_t ListLegalBlackMovesWithPass(TChessboard* board, TMove* out);

// Black's legal moves: the evasions when in check, else the moves of every
// Black man from a1 to h8 that leave its king safe (no pass). With White to
// move they are Black's moves after a White pass, made on the child slot;
// none when no ply is left for it. Room for MAX_MOVES.
std::uint8_t ListBlackLegalMoves(TChessboard* board, TMove* out);

// What a walk over Black's replies answers when none of them is legal: true
// only when Black is in check (mate, not stalemate), true, or false.
enum class TNoLegalReply : std::uint8_t { MateOnly, Passes, Fails };

// Black to move: every reply of the list, made on the child slot, passes
// test(child), or test(child, reply) where the test asks for the reply; a
// reply the make-move calls doubtful fails. With no legal reply, as kNone
// says (by default true only when Black is in check).
template <TNoLegalReply kNone = TNoLegalReply::MateOnly, class TTest>
bool EveryListedBlackReplyPasses(TChessboard* board, const TMove* replies, int n, TTest test) {
  const auto passes = [&test](TChessboard* child, TMove reply) {
    if constexpr (std::is_invocable_v<TTest&, TChessboard*, TMove>)
      return test(child, reply);
    else
      return test(child);
  };
  bool made = false;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove reply = replies[i];
    const std::uint8_t result = MakeBlackMove(child, reply, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL || !passes(child, reply)) return false;
    made = true;
  }
  if (made) return true;
  if constexpr (kNone == TNoLegalReply::MateOnly)
    return board->m_cBlackKingChecker != CHECKER_NONE;
  else
    return kNone == TNoLegalReply::Passes;
}

// What a walk over one side's moves found. Over Black's replies: every
// reply answered, one escaping (or no room to make it), or one doubtful.
// Over White's moves: a move with every reply answered, none, or none but
// one of them doubtful.
enum class TWalkAnswer : std::uint8_t { Answered, Escapes, Doubtful };

// Black to move: every reply of the list made on the child slot and put to
// answer(child), which says Answered (or true) to go on; Escapes (false)
// or Doubtful ends the walk with it, as does a reply the make-move calls
// doubtful. With no legal reply, Answered only when Black is in check.
template <class TAnswer>
TWalkAnswer AnswerEveryListedBlackReply(TChessboard* board, const TMove* replies, int n, TAnswer answer) {
  bool made = false;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return TWalkAnswer::Escapes;
    TMove reply = replies[i];
    const std::uint8_t result = MakeBlackMove(child, reply, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL) return TWalkAnswer::Doubtful;
    made = true;
    if constexpr (std::is_same_v<decltype(answer(child)), bool>) {
      if (!answer(child)) return TWalkAnswer::Escapes;
    } else {
      const TWalkAnswer answered = answer(child);
      if (answered != TWalkAnswer::Answered) return answered;
    }
  }
  return made || board->m_cBlackKingChecker != CHECKER_NONE ? TWalkAnswer::Answered : TWalkAnswer::Escapes;
}

// White to move: the moves of the list made on the child slot in turn (a
// refused one passed over) until judge(child) answers one Answered; else
// Doubtful when it answered one so, else Escapes.
template <class TJudge>
TWalkAnswer FindAnsweredWhiteMove(TChessboard* board, TMove* moves, int n, TJudge judge) {
  bool doubtful = false;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    if (MakeWhiteMove(child, moves[i]) == MAKE_MOVE_REFUSED) continue;
    const TWalkAnswer answer = judge(child);
    if (answer == TWalkAnswer::Answered) return answer;
    if (answer == TWalkAnswer::Doubtful) doubtful = true;
  }
  return doubtful ? TWalkAnswer::Doubtful : TWalkAnswer::Escapes;
}

// The same over every reply (a pass in one-colour play).
template <TNoLegalReply kNone = TNoLegalReply::MateOnly, class TTest>
bool EveryBlackReplyPasses(TChessboard* board, TTest test) {
  TMove replies[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, replies);
  return EveryListedBlackReplyPasses<kNone>(board, replies, n, test);
}

// Black to move: some move of the list, made on the child slot, escapes:
// escapes(child), or escapes(child, move) where the test asks for the move
// as made, answers true, or the make-move calls it doubtful (a refused one
// passed over); false when none does or no ply is left for a move.
template <class TEscapes>
bool SomeListedBlackMoveEscapes(TChessboard* board, const TMove* moves, int n, TEscapes escapes) {
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove move = moves[i];
    const std::uint8_t result = MakeBlackMove(child, move, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL) return true;
    if constexpr (std::is_invocable_v<TEscapes&, TChessboard*, TMove>) {
      if (escapes(child, move)) return true;
    } else {
      if (escapes(child)) return true;
    }
  }
  return false;
}

// White to move: the moves of the list made on the child slot in turn (a
// refused one passed over) until test(child), or test(child, move) where the
// test asks for the move as made, answers true; false when none does or no
// ply is left for a move.
template <class TTest>
bool SomeListedWhiteMovePasses(TChessboard* board, const TMove* moves, int n, TTest test) {
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    if constexpr (std::is_invocable_v<TTest&, TChessboard*, TMove>) {
      if (test(child, move)) return true;
    } else {
      if (test(child)) return true;
    }
  }
  return false;
}

// The same over every White move (the evasions in check).
template <class TTest>
bool SomeWhiteMovePasses(TChessboard* board, TTest test) {
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, moves);
  return SomeListedWhiteMovePasses(board, moves, n, test);
}
