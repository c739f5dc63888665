/*
 * Lists what one man attacks by branching on its kind. Sliders ask the pin rule once per line and
 * then walk outward; knights, kings and pawns use fixed offsets. Squares holding men of either
 * colour are listed too, so guarding a man of the same side counts as control.
 */
#include "predicates/controlled_squares.h"

#include "board/figure_codes.h"
#include "board/pins_and_exposure.h"
#include "predicates/white_pin_freeze.h"

namespace {

bool PinAllows(const TChessboard* board, bool white, int from, int to) {
  return white ? PinRuleAllowsWhiteMove(board, from, to) : PinRuleAllowsBlackMove(board, from, to);
}

// One line of a slider, up to and including the first man.
void AddLine(const TChessboard* board, int square, int df, int dr, TControlledSquares* list) {
  for (int f = FileOf(square) + df, r = RankOf(square) + dr; OnBoard(f, r); f += df, r += dr) {
    list->Add(static_cast<std::uint8_t>(SquareAt(f, r)));
    if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) break;
  }
}

// The pin rule asked once for a line through the square: toward the first
// neighbour on the board in either direction.
bool LineAllowed(const TChessboard* board, bool white, int square, int df, int dr) {
  // A pin lets a man move both ways along a line or not at all, so one neighbour is enough. The
  // second sign serves the edge: a rook on h1 has no square at file + 1 and is asked about g1. A
  // bishop on a1 has no neighbour either way along (-1, 1), and false fits a line with nothing to
  // list.
  for (const int sign : {1, -1}) {
    const int f = FileOf(square) + sign * df, r = RankOf(square) + sign * dr;
    if (OnBoard(f, r)) return PinAllows(board, white, square, SquareAt(f, r));
  }
  return false;
}

void AddAxis(const TChessboard* board, bool white, int square, int df, int dr, TControlledSquares* list) {
  if (!LineAllowed(board, white, square, df, dr)) return;
  AddLine(board, square, -df, -dr, list);
  AddLine(board, square, df, dr, list);
}

}  // namespace

void ListSquaresControlledByMan(const TChessboard* board, int square, TControlledSquares* list) {
  list->Clear();
  const TFigureCode code = board->m_ucSquares[square];
  if (code == EMPTY) return;
  const bool white = IsWhite(code);
  const std::uint8_t kind = KindOf(code);
  const int file = FileOf(square), rank = RankOf(square);
  if (kind == KIND_ROOK || kind == KIND_QUEEN) {
    AddAxis(board, white, square, 1, 0, list);  // the rank: file - 1 first
    AddAxis(board, white, square, 0, 1, list);  // the file: rank - 1 first
  }
  if (kind == KIND_BISHOP || kind == KIND_QUEEN) {
    for (const int df : {-1, 1})
      for (const int dr : {-1, 1})
        if (LineAllowed(board, white, square, df, dr)) AddLine(board, square, df, dr, list);
  }
  if (kind == KIND_KNIGHT) {
    // A knight's jump leaves any pin line, so one question settles all eight jumps.
    const bool frozen =
        white ? IsWhiteFigureFrozenByPin(board, file, rank) : IsBlackFigureFrozenByPin(board, file, rank);
    if (frozen) return;
    static constexpr int kJumps[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};
    for (const auto& j : kJumps)
      if (OnBoard(file + j[0], rank + j[1])) list->Add(static_cast<std::uint8_t>(SquareAt(file + j[0], rank + j[1])));
  }
  if (kind == KIND_KING) {
    // Neighbours are listed even when White or Black guards them; this is attack, not legal
    // movement.
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr)
        if ((df != 0 || dr != 0) && OnBoard(file + df, rank + dr))
          list->Add(static_cast<std::uint8_t>(SquareAt(file + df, rank + dr)));
  }
  if (kind == KIND_PAWN) {
    const int dr = white ? 1 : -1;
    for (const int df : {-1, 1}) {
      if (!OnBoard(file + df, rank + dr)) continue;
      const int to = SquareAt(file + df, rank + dr);
      // The capture square is listed whether or not a man stands on it; the step straight ahead
      // attacks nothing and is left out.
      if (PinAllows(board, white, square, to)) list->Add(static_cast<std::uint8_t>(to));
    }
  }
}
