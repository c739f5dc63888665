#pragma once
// The mobility of a Black rook or queen on the node before its reply, as
// the scorers' mobility rules weigh it. The replies of one man come
// together, so one entry per kind serves them all; the node is counted once
// per man, not once per reply.

#include <cstdint>

#include "board/chessboard.h"
#include "predicates/material_and_line_scans.h"

struct TNodeMobility {
  std::uint8_t m_ucRookSquare = NO_SQUARE;
  std::uint8_t m_ucRook = 0;
  std::uint8_t m_ucQueenSquare = NO_SQUARE;
  std::uint8_t m_ucQueen = 0;

  // At the start of every pass.
  void Clear() { m_ucRookSquare = m_ucQueenSquare = NO_SQUARE; }

  // CountOrthogonalMobilityForBlack of the node.
  std::uint8_t Rook(const TChessboard* node, int from) {
    if (m_ucRookSquare != from) {
      m_ucRookSquare = static_cast<std::uint8_t>(from);
      m_ucRook = CountOrthogonalMobilityForBlack(node, from);
    }
    return m_ucRook;
  }

  // The diagonal and orthogonal counts of the node together.
  std::uint8_t Queen(const TChessboard* node, int from) {
    if (m_ucQueenSquare != from) {
      m_ucQueenSquare = static_cast<std::uint8_t>(from);
      m_ucQueen = static_cast<std::uint8_t>(CountDiagonalMobilityForBlack(node, from) +
                                            CountOrthogonalMobilityForBlack(node, from));
    }
    return m_ucQueen;
  }
};
