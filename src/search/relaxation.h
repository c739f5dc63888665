#pragma once
// Relaxing a root's special heuristics between its passes: the one place
// where both roots (the serial root and the root workers) ask how many
// relaxation steps a solve may take and take them. The heuristics layer
// decides the steps (through its relaxation hook table); the roots only act
// on the answers, and "nothing left" always leaves the word empty, so that
// the pass after the last step is the exact one.

#include <cstdint>

#include "board/chessboard.h"

// What one relaxation step did to the board's SH_ word.
enum class TRelaxStep : std::uint8_t {
  Nothing,        // nothing left to relax: the word is empty, the next pass runs without heuristics
  Relaxed,        // the word is relaxed by one step
  RelaxedByTime,  // relaxed by a time-dependent step: one more pass than counted
};

// The relaxation steps a solve expects, counted once the root moves are
// prepared, and how many of them depend on the time taken.
struct TRelaxationSteps {
  int m_nSteps = 0;
  int m_nTimeDependent = 0;
};

// The board of a search without heuristics: no word, no one-colour play
// (whose pass and sealed squares are a heuristic too) and the key of that.
void ClearHeuristicsForExactSearch(TChessboard* board);

class TRelaxation {
 public:
  explicit TRelaxation(TChessboard* board) : m_pBoard(board) {}

  // The relaxation starts afresh: no step taken yet.
  void Start();
  static TRelaxationSteps CountSteps(const TChessboard* board);
  // Before the first pass: the king-edge heuristics that the position does
  // not support any more.
  void RelaxKingEdge();
  // Before the forced-mate root of one root move; the caller keeps the
  // word and the key and puts them back afterwards.
  void RelaxEdgeForQueenAndBishop();
  // One step for the next pass; Nothing leaves the word empty.
  TRelaxStep TryRelax();

 private:
  TChessboard* m_pBoard;
};
