#pragma once
// Can one Black man still make a useful move: one that does not lose it for
// nothing, open a line to its own queen or allow a mate in one? Moves are
// made on child slots; the board is never changed.

#include "board/chessboard.h"
#include "board/move.h"

// Black to move: a legal move of the man on the square after which White
// has no mate in one, no line onto a Black queen is opened, and, unless the
// man is a pawn, it can neither be taken for free nor stands en prise. A
// move make-move finds doubtful counts at once.
bool HasBlackManSoundMove(TChessboard* board, int square);

// The move test of the family: with pawnsMayHang a pawn's own safety (taken
// for free, en prise) is not asked, as HasBlackManSoundMove does.
bool HasBlackManMoveKeepingItSafe(TChessboard* board, int square, bool pawnsMayHang);

// Black to move: a legal move of the man on the square (with capturesOnly,
// a capture, en passant included) after which the man cannot be taken for
// free, pawn or not, no line onto a Black queen is opened and White has no
// mate in one. Standing en prise does not count against it. A move
// make-move finds doubtful counts at once.
bool HasBlackManSafeMove(TChessboard* board, int square, bool capturesOnly);

// White to move: Black's test of the man holds after a White pass (out of
// check), or after every legal White evasion (one that takes the man fails).
// In check with no ply left to make an evasion on, noPlyAnswer.
bool HoldsWhateverWhitePlays(TChessboard* board, int square, bool (*blackTest)(TChessboard*, int),
                             bool noPlyAnswer = false);

// HasBlackManSoundMove whatever the side to move: White to move and out of
// check, after a White pass; in check, after every legal White evasion (one
// that takes the man answers false).
bool CanBlackManMoveWhateverWhitePlays(TChessboard* board, int square);

// White to move: White's checking move keeps the square covered and its man
// safe. After the move White attacks the square, no Black man but the king
// attacks the moved man, and the Black king beside it finds it guarded; and
// after every legal Black evasion (a doubtful one refutes) the moved man is
// not attacked when it came from the square, no Black man but the king
// attacks the square, and the Black king beside the square finds it guarded.
bool DoesCheckingCaptureHoldSquare(TChessboard* board, int square, TMove move);
