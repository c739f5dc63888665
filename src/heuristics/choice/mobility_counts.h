#pragma once
// How many men of a side can still make a sound move: the counts behind the
// safe-mode decision of the root. A count for the side not to move is taken
// after that side's pass on the child slot; when the pass was made in check
// the checking man counts at once. Moves are made on child slots; the board
// is as it was on return.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// The White lists: up to 64 squares with the count after them.
struct TWhiteSquareList {
  std::uint8_t m_ucSquares[64];
  std::uint8_t m_ucCount;
  bool Contains(std::uint8_t s) const;
  void Add(std::uint8_t s);
  void Remove(std::uint8_t s);
};

// Black men with a safe move (pawns: captures only). list may be null.
std::uint8_t CountMobileBlackMen(TChessboard* board, TShortSquareList* list);
// The same with every pawn move and the moved man allowed en prise.
std::uint8_t CountMobileBlackMenAllPawnMoves(TChessboard* board, TShortSquareList* list);
// Black men with a legal move (pawns: captures only).
std::uint8_t CountBlackMenWithLegalMove(TChessboard* board, TShortSquareList* list);
// White men with a sound move: one that gives the boxed Black king no
// flight, leaves the man safe and allows no en passant; men held by the
// kept-blocked figures and pawn steps behind a lone Black pawn aside.
std::uint8_t CountWhiteMenWithSoundMove(TChessboard* board, TWhiteSquareList* list);
// White's pieces (no pawns) with a sound move; in check, counted after the
// first legal king move (the king listed on its square).
std::uint8_t CountWhiteFiguresWithSoundMove(TChessboard* board, TWhiteSquareList* list);

// White to move: the fewest Black men able to move after a White move
// (a White move that leaves Black no move at all but a legal one counts 0).
std::uint8_t MinMobileBlackMenAfterWhiteMove(TChessboard* board);
// Black to move: some reply (a pass in one-colour play) avoids mate in one;
// true on stalemate, false on mate. A reply that checks White never counts.
bool HasBlackReplyAvoidingMateInOne(TChessboard* board);
// The Black bishop on the square cannot get out past White pawns: every way
// off its diagonals meets a pawn-covered square or man. visited: the squares
// seen (64 and a count), or null.
bool IsBlackBishopShutInByPawns(const TChessboard* board, int square, TWhiteSquareList* visited);
