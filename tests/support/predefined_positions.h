#pragma once
// Test fixture: positions of the built-in table of known compositions, and
// a problem whose start board holds one.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "problem/chess_problem.h"
#include "problem/fen.h"

namespace predefined {

inline constexpr const char* DLFU_KEY = "8/4p2k/3pB2p/3p1K1p/2pB3P/2P5/8/7n";
inline constexpr const char* ROW14_KEY = "4n3/4K3/3BpNp1/1R1bP3/pPPk1pr1/2R3pQ/2PPr2n/q4Bb1";
inline constexpr const char* QUEEN_KEY = "8/p5p1/4K2p/2p2Pb1/P1NkN1p1/1P1B4/p1P3P1/8";
inline constexpr const char* SAFE_KEY = "8/3p1p1p/3p1p2/3p1B2/8/6pN/5pP1/3K1kbn";
// A position the table does not hold.
inline constexpr const char* PLAIN_KEY = "4k3/8/8/8/8/8/8/4K3";

// A problem whose start board holds the position (White to move).
inline std::unique_ptr<TChessProblem> ProblemAt(const std::string& fen, std::uint16_t plies = 9) {
  auto problem = std::make_unique<TChessProblem>();
  bool castling = false, enPassant = false;
  EXPECT_TRUE(ParseFen(problem->m_pStartBoard, fen, castling, enPassant)) << fen;
  SetDirectMateMoves(problem.get(), static_cast<std::uint16_t>((plies + 1) / 2));
  problem->m_pStartBoard->m_usPliesLeft = problem->m_pStartBoard->m_usRootPlies = plies;
  return problem;
}

}  // namespace predefined
