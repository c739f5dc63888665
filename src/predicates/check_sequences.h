#pragma once
// Searches over White checking moves that the key-figure heuristic inside
// Black's make-move, the candidate filter and the move evaluator ask. Moves
// are made on the board's child slots; the board itself is not changed.
// Repetitions are those of RepeatsEarlierPosition (line_repetition.h).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// X as make-move prepares it (White to move, Black's move just made, plies
// lowered by one): a White check W after which every legal Black reply is
// either a take-back of Black's last move that does not repeat the line, or
// a move onto the square that last move left after which (more than one ply
// left) Black, White passing, has no piece move escaping a quick mate. The
// first such W goes to *out (also a mate at once). The two node-stack slots
// the search uses are restored before it returns, since make-move's own
// boards may stand there. Returns 1 or 0.
std::uint8_t FindCheckForcingBlackReturn(TChessboard* board, TMove* out);

// White to move: White mates within n moves by checks whose checking man
// Black can never take, Black escaping into no repetition. n = 0 false;
// n below 3 a mate in one; n = 1 also CanWhiteGiveUncapturableCheck.
bool IsMateByUncapturableChecks(TChessboard* board, std::uint16_t n);

// White to move: the checking moves that are legal, repeat no position and
// whose checking man Black cannot take (for a discovered or double check:
// the Black king cannot take the moved man); a king step only when it
// discovers the check. Room for MAX_MOVES. Returns the count.
std::uint8_t ListNonRepeatingUncapturableChecks(TChessboard* board, TMove* list);

// A one-square White king step off its line to the Black king, the line
// clear between them and a White slider of that line right behind the king.
bool IsKingStepDiscoveringCheck(const TChessboard* board, const TMove& move);

// After a White check (the copy, Black to move): Black can take the man on
// the square: the king when next to it and White does not guard it, an
// unpinned man, or a pawn en passant after a double step onto the square
// that would not expose its king.
bool CanBlackTakeCheckingMan(TChessboard* copy, int square);
