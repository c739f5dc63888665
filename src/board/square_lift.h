#pragma once
// Lifts for the length of a test: a man off its square (square-only or
// listed), a man counted off, one man moved.

#include <cstdint>

#include "board/board_keeper.h"
#include "board/board_summary.h"
#include "board/chessboard.h"

// The man taken off one square for the length of a test and put back at
// the end, or at PutBack. Square only empties the square byte and restores
// it; counts and White lists stay as they are, so tests made under the lift
// must scan squares rather than read the summary. Summary takes the man off
// with his count and White list entry (LiftFigureFromSquare) and puts him
// back by PutFigure, so the White list may come back in another order; a
// negative square lifts nothing.
enum class TLiftUpkeep : std::uint8_t { Square, Summary };

template <TLiftUpkeep Upkeep>
class TManLift {
 public:
  TManLift(TChessboard* board, int square) : m_pBoard(board), m_iSquare(square), m_Saved(CodeOn(board, square)) {
    if constexpr (kSummary) {
      if (square >= 0) LiftFigureFromSquare(board, square);
    } else {
      board->m_ucSquares[square] = EMPTY;
    }
  }
  ~TManLift() { PutBack(); }
  TManLift(const TManLift&) = delete;
  TManLift& operator=(const TManLift&) = delete;

  void PutBack() {
    if constexpr (kSummary) {
      if (m_iSquare >= 0) PutFigure(m_pBoard, m_iSquare, m_Saved);
      m_iSquare = -1;
    } else {
      m_pBoard->m_ucSquares[m_iSquare] = m_Saved;
    }
  }

 private:
  static constexpr bool kSummary = Upkeep == TLiftUpkeep::Summary;

  static TFigureCode CodeOn(const TChessboard* board, int square) {
    if constexpr (kSummary) return square >= 0 ? board->m_ucSquares[square] : EMPTY;
    return board->m_ucSquares[square];
  }

  TChessboard* m_pBoard;
  int m_iSquare;
  TFigureCode m_Saved;
};

using TSquareLift = TManLift<TLiftUpkeep::Square>;
using TFigureLift = TManLift<TLiftUpkeep::Summary>;

// Counted lift: takes the man off with its count and White list entry
// (LiftFigureFromSquare), so that tests may read the summary, and puts the
// whole record back as it was at the end: putting the man back by PutFigure
// alone could leave the White list in another order.
class TCountedFigureLift {
 public:
  TCountedFigureLift(TChessboard* board, int square) : m_Keeper(board) { LiftFigureFromSquare(board, square); }

 private:
  TBoardKeeper m_Keeper;
};

// Scoped move: plays one man from `from` to `to` in place for the length of
// a test. A man on `to` is taken off with its count, the mover's count and
// White list entry follow it, a king's square fields move with it, and a
// pawn reaching its last rank becomes the given promotion kind (a queen for
// kind 0). The whole record is put back as it was at the end, so the White
// lists keep their order.
class TTemporaryFigureMove {
 public:
  TTemporaryFigureMove(TChessboard* board, int from, int to, std::uint8_t promotionKind = 0) : m_Keeper(board) {
    const TFigureCode mover = board->m_ucSquares[from];
    if (board->m_ucSquares[to] != EMPTY) LiftFigureFromSquare(board, to);
    LiftFigureFromSquare(board, from);
    PutFigure(board, to, PlacedCode(mover, to, promotionKind));
  }

 private:
  static TFigureCode PlacedCode(TFigureCode mover, int to, std::uint8_t kind) {
    const std::uint8_t promoted = kind != 0 ? kind : KIND_QUEEN;
    if (mover == WHITE_PAWN && to >= A8) return static_cast<TFigureCode>(WHITE | promoted);
    if (IsBlackPawnCode(mover) && to <= H1) return static_cast<TFigureCode>(BLACK | promoted);
    return mover;
  }

  TBoardKeeper m_Keeper;
};
