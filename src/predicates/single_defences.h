#pragma once
// How many of Black's replies escape a quick White mate? A defence is a legal
// reply after which the short mate test of a capped horizon fails. Replies
// are made on the child slots; the board itself is left unchanged. A board
// with no plies left has no reply to make and is treated as having none.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "predicates/side_move_lists.h"

inline constexpr std::uint8_t DEFENCE_NONE_OR_SEVERAL = 0;  // two or more, stalemate, or a doubtful reply
inline constexpr std::uint8_t DEFENCE_SINGLE = 1;
inline constexpr std::uint8_t DEFENCE_NONE = 2;

// Black to move: the replies of the list made on the child slot in turn; one
// after which defends(child) answers true is a defence, written to *out
// (the last met). DEFENCE_NONE_OR_SEVERAL at a second defence or a reply the
// make-move calls doubtful; after the walk (which stops where no ply is
// left) DEFENCE_SINGLE for one, DEFENCE_NONE when Black is in check or made
// a reply, else DEFENCE_NONE_OR_SEVERAL (stalemate).
template <class TDefends>
std::uint8_t ClassifyListedBlackDefences(TChessboard* board, const TMove* replies, int n, TMove* out,
                                         TDefends defends) {
  bool legal = false;
  int defences = 0;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove reply = replies[i];
    const std::uint8_t made = MakeBlackMove(child, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return DEFENCE_NONE_OR_SEVERAL;
    legal = true;
    if (!defends(child)) continue;
    *out = replies[i];
    if (++defences == 2) return DEFENCE_NONE_OR_SEVERAL;
  }
  if (defences == 1) return DEFENCE_SINGLE;
  return legal || board->m_cBlackKingChecker != CHECKER_NONE ? DEFENCE_NONE : DEFENCE_NONE_OR_SEVERAL;
}

// Black to move: DEFENCE_SINGLE with the defence in *outMove, DEFENCE_NONE
// when every reply is mated (or Black is mated), else DEFENCE_NONE_OR_SEVERAL.
// *outMove holds the last defence met whatever the result.
std::uint8_t FindSingleBlackDefence(TChessboard* board, TMove* outMove);

// As FindSingleBlackDefence, a defence leaving the moved man en prise not
// counted: true for exactly one sound defence.
bool HasSingleSoundBlackDefence(TChessboard* board, TMove* outMove);

// As FindSingleBlackDefence with the king boxed in: 0 at once when the Black
// king has more than one flight square (two allowed with an excluded square,
// -1 for none); replies onto the excluded square are skipped; in check an
// interposition counts only when White has no mate in one after it.
std::uint8_t FindSingleBlackDefenceWithBoxedKing(TChessboard* board, TMove* outMove, std::int8_t excludedSquare);

// Black to move: true when every legal reply allows a White mate within three
// moves (true when Black has no reply at all).
bool AllBlackRepliesAllowMateInThree(TChessboard* board);

// Black men other than plain pawns with a move that avoids mate in one: 0, 1
// or 2 (two or more). With White to move it answers after a White pass.
std::uint8_t CountBlackFiguresWithSafeMove(TChessboard* board);

// Black to move, not in check: true when White, after a Black pass, mates
// within two moves. False when Black is in check.
bool TestMateInTwoAfterBlackPass(TChessboard* board);
