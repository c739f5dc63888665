#pragma once
// Moves typed, pasted or stored in variants, made on a board: long notation
// (Ng1-f3, e7-e8Q, 0-0) and short notation (Nf3, exd5, e8Q, ed). A move is
// made on the board's child slot, linked to the board; the board itself is
// never changed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "board/chessboard.h"
#include "board/move.h"
#include "problem/variant.h"

// Called once after a move is made, with the move and -1 (the shown problem).
using TMoveMadeCallback = std::function<void(TMove, std::int32_t)>;

// The child board with the first move of the text made, or null. Nothing
// escapes: a text in error, unknown or ambiguous, or a move the rules refuse
// gives null.
TChessboard* MakeMove(TChessboard* board, std::string_view text, const TMoveMadeCallback& callback);

// The from-square of the one figure of the side to move (the figure may be
// a bare kind) that reaches the destination; the disambiguation is a file
// letter, a rank digit or a blank. Throws TTextError "Error in FindPosFrom()".
int FindPosFrom(const TChessboard* board, std::uint8_t figure, int destination, char disambiguation);

// The long form of a short move text, or nothing when the text is long
// already or cannot be expanded. May throw the errors of FindPosFrom and of
// unknown figure letters.
std::optional<std::string> ExpandShortMoveText(const TChessboard* board, std::string_view text);

// The quick test of a stored variant move before it is made: squares on the
// board, the mover's side, not leaving a pin, the letter's kind and a free
// line. Throws TTextError for an unknown figure letter.
bool IsMovePlausible(const TChessboard* board, const TVariantMove& move);
