#pragma once
// Move text, as problem files, solutions, logs and the interface write it:
//   "-"                 the null move
//   "e2-e4", "e4:d5"    from, "-" quiet or ":" capture, to
//   "Ng1-f3", "Qd1:d8"  the moving figure's letter in front (not for pawns)
//   "e7-e8Q", "b7:a8N"  a promotion: the new figure's letter at the end
//   "0-0", "0-0-0"      castling (digit zero)

#include <string>
#include <string_view>

#include "board/chessboard.h"
#include "board/figure_codes.h"
#include "board/move.h"

// Room for the longest text ("Ng1-f3", "e7-e8Q") and its terminating zero.
inline constexpr int MOVE_TEXT_SIZE = 7;

// Writes the text of the move. Only the kind bits of the figure code are
// read; a code of kind 0 gives the letter "E". A square above 63 gives the
// empty text. Never fails.
void Move2String(const TMove& move, char (&text)[MOVE_TEXT_SIZE], TFigureCode figure, bool capture);

// Reads a move text (blanks around it allowed) for the side to move; byte 3
// of the move becomes 0. Throws ChessException "Empty string", "Improper
// string length" or "Improper full description of move" (also for a square
// outside a-h / 1-8), and TTextError "Unknown figure letter: X" for an
// unknown promotion letter. The move may be partly written when it throws.
void String2Move(TMove& move, std::string_view text, bool whiteToMove);

// The text of board->m_LastMove. The figure and the capture mark come from
// the parent board (en passant counts as a capture); without a parent the
// figure is the one now on the to-square and no capture is marked.
void LastMoveToText(const TChessboard* board, char (&text)[MOVE_TEXT_SIZE]);

struct TLastMoveText {
  TMove m_Move;
  std::string m_sText;
};

// The board's last move together with its LastMoveToText text.
TLastMoveText LastMoveToString(const TChessboard* board);
