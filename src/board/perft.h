#pragma once
// Perft: counts the leaf nodes below a position, walking the tree through
// the engine's own generators and make-move. It proves the kernel against
// published counts and measures its speed.

#include <cstdint>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/solve_control.h"

// A root board with its own search context and solve control, set up from a FEN.
class TPerftRoot {
 public:
  TPerftRoot();
  ~TPerftRoot();
  TPerftRoot(const TPerftRoot&) = delete;
  TPerftRoot& operator=(const TPerftRoot&) = delete;

  // Sets the position up. Returns an empty string on success, else the reason
  // the board cannot carry the position: malformed text, an illegal position,
  // castling rights that disagree with the home squares (the board derives the
  // rights from kings and rooks standing there), or an en-passant square (the
  // root board has no previous move that could allow it).
  std::string SetUp(const std::string& fen);

  TChessboard* Board() { return &m_Board; }

 private:
  TSolveControl m_Control;
  TChessboard m_Board{true};
};

// Leaf count at `depth` plies: every generated move is made on the child
// slot; make-move decides legality.
std::uint64_t PerftThroughMakeMove(TChessboard* board, int depth);

// Leaf count at `depth` plies: the generated moves are first filtered with
// DropIllegalWhiteMoves / DropIllegalBlackMoves; every kept move must then be
// accepted by make-move (a refusal is counted in `refusedByMakeMove`).
std::uint64_t PerftThroughLegalFilter(TChessboard* board, int depth, std::uint64_t* refusedByMakeMove = nullptr);

struct TPerftDivideEntry {
  TMove m_Move;
  std::uint64_t m_uNodes;
};
// Counts per root move (through make-move), in generation order.
std::vector<TPerftDivideEntry> PerftDivide(TChessboard* board, int depth);

// Coordinate text of a move: "e2e4", "e7e8q".
std::string PerftMoveText(TMove move);
