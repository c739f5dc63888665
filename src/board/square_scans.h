#pragma once
// Walks over the squares that hold given men, a1..h8 in index order: the
// board has no piece lists for most men, so a search for a man is a scan.

#include <array>
#include <cstddef>

#include "board/chessboard.h"

// The squares holding one of the men:
// `for (const int s : SquaresHolding(board, WHITE_ROOK, WHITE_QUEEN))`.
template <std::size_t N>
struct TSquaresHolding {
  const TChessboard* board;
  std::array<TFigureCode, N> codes;

  constexpr bool Holds(int square) const {
    for (const TFigureCode code : codes)
      if (board->m_ucSquares[square] == code) return true;
    return false;
  }
  constexpr int NextFrom(int square) const {
    while (square < 64 && !Holds(square)) ++square;
    return square;
  }

  struct TIterator {
    const TSquaresHolding* scan;
    int square;
    constexpr int operator*() const { return square; }
    constexpr TIterator& operator++() {
      square = scan->NextFrom(square + 1);
      return *this;
    }
    constexpr bool operator!=(TIterator other) const { return square != other.square; }
  };
  constexpr TIterator begin() const { return {this, NextFrom(0)}; }
  constexpr TIterator end() const { return {this, 64}; }
};

template <class... TCodes>
constexpr TSquaresHolding<sizeof...(TCodes)> SquaresHolding(const TChessboard* board, TCodes... codes) {
  return {board, {static_cast<TFigureCode>(codes)...}};
}

// The first square holding the man, or NO_SQUARE.
constexpr int FirstSquareHolding(const TChessboard* board, TFigureCode code) {
  for (int s = 0; s < 64; ++s)
    if (board->m_ucSquares[s] == code) return s;
  return NO_SQUARE;
}

// The White queen's square: from the White lists when they are valid (a
// board being set up has none), else the first scanned; NO_SQUARE none.
constexpr int WhiteQueenSquare(const TChessboard* board) {
  return board->m_bWhiteListsValid ? board->m_ucWhiteQueen : FirstSquareHolding(board, WHITE_QUEEN);
}

// How many squares hold the man.
constexpr int SquaresHoldingCount(const TChessboard* board, TFigureCode code) {
  int count = 0;
  for (const TFigureCode held : board->m_ucSquares) count += held == code;
  return count;
}
