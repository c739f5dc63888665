#pragma once
// Small helpers for the move generator and legality tests: boards that own
// a search context (the root of their line), lines played by hand, and move
// texts such as "e2e4" or "b7b8q".

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "board/board_summary.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "test_positions.h"

namespace movetest {

constexpr int Sq(const char* name) { return SquareAt(name[0] - 'a', name[1] - '1'); }

inline std::string SquareName(int s) {
  return {static_cast<char>('a' + FileOf(s)), static_cast<char>('1' + RankOf(s))};
}

inline std::string MoveText(const TMove& m) {
  std::string text = SquareName(m.m_ucFrom) + SquareName(m.m_ucTo);
  switch (m.PromotionKind()) {
    case KIND_QUEEN:
      return text + 'q';
    case KIND_ROOK:
      return text + 'r';
    case KIND_BISHOP:
      return text + 'b';
    case KIND_KNIGHT:
      return text + 'n';
    default:
      return text;
  }
}

inline TMove ParseMove(const char* text) {
  int promotion = 0;
  switch (text[4]) {
    case 'q':
      promotion = KIND_QUEEN;
      break;
    case 'r':
      promotion = KIND_ROOK;
      break;
    case 'b':
      promotion = KIND_BISHOP;
      break;
    case 'n':
      promotion = KIND_KNIGHT;
      break;
    default:
      break;
  }
  return MakeMove(Sq(text), Sq(text + 2), promotion);
}

inline std::vector<std::string> Texts(const TMove* moves, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(MoveText(moves[i]));
  return texts;
}

inline std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// A root board with its own search context.
class TRootBoard {
 public:
  TRootBoard() : m_Board(true) {}
  explicit TRootBoard(const char* fen, int pliesLeft = 0) : m_Board(true) { m_bSetUp = Set(fen, pliesLeft); }
  ~TRootBoard() { FreeSearchContext(&m_Board); }
  TRootBoard(const TRootBoard&) = delete;
  TRootBoard& operator=(const TRootBoard&) = delete;

  bool Set(const char* fen, int pliesLeft = 0) { return m_bSetUp = SetUpPosition(m_Board, fen, pliesLeft); }
  bool IsSetUp() const { return m_bSetUp; }
  TChessboard* get() { return &m_Board; }
  TChessboard* operator->() { return &m_Board; }

 private:
  TChessboard m_Board;
  bool m_bSetUp = false;
};

// Plays a move on the parent's child slot by moving the squares by hand
// (a promotion letter puts the new figure; castling moves the rook too;
// a pawn changing file onto an empty square takes en passant), rebuilds the
// summary and links the child to its parent. Independent of make-move.
inline TChessboard* PlayByHand(TChessboard* parent, const char* text) {
  const TMove m = ParseMove(text);
  TChessboard* child = ChildSlotOf(parent);
  *child = *parent;
  auto& sq = child->m_ucSquares;
  const TFigureCode mover = sq[m.m_ucFrom];
  const int from = m.m_ucFrom, to = m.m_ucTo;
  if ((mover & KIND_MASK) == KIND_PAWN && FileOf(from) != FileOf(to) && sq[to] == EMPTY)
    sq[SquareAt(FileOf(to), RankOf(from))] = EMPTY;
  if ((mover & KIND_MASK) == KIND_KING && (FileOf(to) - FileOf(from) == 2 || FileOf(from) - FileOf(to) == 2)) {
    const int rank = RankOf(from);
    const int rookFrom = SquareAt(FileOf(to) == 6 ? 7 : 0, rank), rookTo = SquareAt(FileOf(to) == 6 ? 5 : 3, rank);
    sq[rookTo] = sq[rookFrom];
    sq[rookFrom] = EMPTY;
  }
  sq[to] = m.PromotionKind() ? static_cast<TFigureCode>((mover & (WHITE | BLACK)) | m.PromotionKind()) : mover;
  sq[from] = EMPTY;
  RecomputeChessboardSummary(child, false);
  child->m_LastMove = m;
  child->m_pParent = parent;
  child->m_usPliesLeft = static_cast<std::uint16_t>(parent->m_usPliesLeft - 1);
  return child;
}

// Plays the moves in turn, each on the child slot of the board before.
inline TChessboard* PlayLineByHand(TChessboard* root, std::initializer_list<const char*> moves) {
  TChessboard* board = root;
  for (const char* m : moves) board = PlayByHand(board, m);
  return board;
}

// The board's child slot holding a copy of the board linked to it: where a
// move of the board is made.
inline TChessboard* ChildOf(TChessboard* parent) {
  TChessboard* child = ChildSlotOf(parent);
  *child = *parent;
  child->m_pParent = parent;
  return child;
}

// One move on the child slot through the given make-moves (White's or
// Black's by the side to move); null when it is refused.
template <class WhiteMake, class BlackMake>
TChessboard* PlayWith(TChessboard* board, const char* text, WhiteMake makeWhite, BlackMake makeBlack) {
  TChessboard* child = ChildOf(board);
  TMove move = ParseMove(text);
  const bool made = board->IsWhiteToMove() ? makeWhite(child, move) : makeBlack(child, move);
  return made ? child : nullptr;
}

// Leaves of the move tree to the depth, the moves generated figure by
// figure and made through the given make-moves.
template <class WhiteMake, class BlackMake>
std::uint64_t PerftWith(TChessboard* board, int depth, WhiteMake makeWhite, BlackMake makeBlack) {
  if (depth == 0) return 1;
  const bool white = board->IsWhiteToMove();
  std::uint64_t nodes = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = board->m_ucSquares[square];
    if (white ? !IsWhite(code) : !IsBlack(code)) continue;
    TMove moves[64];
    const int n =
        white ? GenerateWhiteFigureMoves(board, square, moves) : GenerateBlackFigureMoves(board, square, moves);
    for (int i = 0; i < n; ++i) {
      TChessboard* child = ChildOf(board);
      const bool made = white ? makeWhite(child, moves[i]) : makeBlack(child, moves[i]);
      if (made) nodes += PerftWith(child, depth - 1, makeWhite, makeBlack);
    }
  }
  return nodes;
}

// Plays the moves in turn through make-move (White's or Black's by the
// plies' parity), each on the child slot of the board before; null when
// make-move refuses one.
inline TChessboard* PlayLine(TChessboard* root, std::initializer_list<const char*> moves) {
  TChessboard* board = root;
  for (const char* text : moves) {
    TChessboard* child = ChildOf(board);
    TMove m = ParseMove(text);
    const std::uint8_t made = board->IsWhiteToMove() ? MakeWhiteMove(child, m) : MakeBlackMove(child, m, false);
    if (made != 1) return nullptr;
    board = child;
  }
  return board;
}

}  // namespace movetest
