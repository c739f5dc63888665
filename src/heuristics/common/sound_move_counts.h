#pragma once
// How freely the men can still move, for the choice of special heuristics:
// whether one Black man has a move that does not lose (the sound-move
// tests), and the counts built on them of Black men with a sound move,
// movable Black figures, Black figures with a safe move and White men with
// a waiting move. Moves are made on child slots; the board is never
// changed. A Black figure is a Black man other than the king and the
// ordinary pawn (the capture-only pawn is one).

#include <cstdint>

#include "board/chessboard.h"

// Black to move: the man on the square has a move that make-move finds
// doubtful, or after which it cannot be taken for free, no line onto the
// Black queen is opened and White has no mate in one; a pawn's step onto a
// square a White pawn covers also needs fewer than two White attackers
// there or a Black defender other than the king. capturesOnly: only moves
// onto a man and en passant.
bool HasSoundBlackMove(TChessboard* board, int square, bool capturesOnly);
// The same, the moved man also not en prise.
bool HasSoundBlackMoveStrict(TChessboard* board, int square, bool capturesOnly);
// The same, a move that loses the man (taken for free, queen line, en
// prise) still sound when some White move leaves the Black king boxed in
// with nothing won against it.
bool HasSoundBlackMoveOrSafeSacrifice(TChessboard* board, int square, bool capturesOnly);

// Black (after a White pass when White is to move; in check the checking
// man counts at once and any other man with a legal move) has a man other
// than the king with a move of HasSoundBlackMoveStrict.
bool HasBlackNonKingSafeMove(TChessboard* board);

// Black men other than plain pawns, the king included, with a legal move
// after which White has no mate in one (a doubtful line counts); after a
// White pass when White is to move. At most 127.
std::uint8_t CountMovableBlackFigures(TChessboard* board);
// A Black figure (no king, no plain pawn) has legal moves and each of them
// lets White take the moved figure for free; after a White pass when White
// is to move.
bool HasBlackFigureWithOnlyLosingMoves(TChessboard* board);

// White to move: after every White move the Black king (lifted) has a
// flight and a move without mate in one, or Black wins something against
// White's move.
bool AllWhiteMovesLeaveBlackKingFree(TChessboard* board);

// Black to move: the moves of the man on the square that are doubtful or
// pass the three tests of HasSoundBlackMove.
std::uint8_t CountSoundMovesOfBlackMan(TChessboard* board, int square);
// Black to move: CountSoundMovesOfBlackMan. White to move: out of check,
// the count after a White pass; in check, 1 when after every legal evasion
// the man is not taken and keeps a sound move, else 0.
std::uint8_t CountSoundMovesOfBlackManAnySide(TChessboard* board, int square);

// The Black men (king included) with a sound move or a safe sacrifice
// (pawns: captures only). White to move: after a White pass, even in check;
// then the checking man counts and the others need a legal move.
std::uint8_t CountBlackMenWithSoundMove(TChessboard* board);
// The Black figures with a legal move (after a White pass when White is to
// move, the checking man counting at once), up to 2; the last one found is
// recorded in the context's m_ucMovableBlackFigureSquare.
std::uint8_t CountMovableBlackFiguresUpToTwo(TChessboard* board);

// White to move (after a Black pass when Black is to move and not in check;
// in check: 0): the White men other than pawns with a move that gives the
// boxed Black king no flight, leaves the man safe and allows no en passant.
// The men's squares go to list when given (64 squares, the count in byte 64).
std::uint8_t CountWhiteMenWithWaitingMove(TChessboard* board, std::uint8_t* list);

// Apart from the two-capped count of the single-defence tests
// (predicates/single_defences.h) that bears the same name.
namespace sound_move_counts {
// The Black figures with a safe move (after a White pass when White is to
// move): a move not met by mate in one or a strong White continuation,
// after which the man cannot be taken for free. The first figure whose
// moves all lose it is set aside; later ones count. At most 127.
std::uint8_t CountBlackFiguresWithSafeMove(TChessboard* board);
}  // namespace sound_move_counts
