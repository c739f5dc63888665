/*
 * Keeps a table of chess problems with their expected solutions in code, beside the path of the
 * collection file, so tests can compare a solve with known keys.
 */
#pragma once
// Our own #2-#4 problems (data/own_problems.cp) and their keys, in
// coordinate notation and text order.

#include <cstdint>
#include <string>
#include <vector>

namespace ownproblems {

struct TOwnProblem {
  std::int32_t number;
  const char* fen;
  // Counted in White's moves, so a mate in 3 spans 2 * 3 - 1 = 5 plies.
  int moves;
  // Promotions end in the piece letter, as g7g8q; castling is the king's move, e1g1. Empty means
  // no key, as in problem 6.
  std::vector<std::string> keys;
};

inline const std::vector<TOwnProblem>& Problems() {
  // Built once, on the first call; later calls share it, so the returned reference stays valid.
  static const std::vector<TOwnProblem> problems = {
      {1, "6k1/4Rpp1/7R/8/8/3r4/5K2/8 w", 2, {"e7e8"}},
      {2, "8/4P3/8/6k1/4B3/6B1/5Q2/7K w", 2, {"f2f4", "f2f5"}},
      {3, "1k6/6P1/R7/2R5/8/8/8/5K2 w", 2, {"g7g8q"}},
      {4, "8/2q5/8/8/1Q6/1Q1R4/p1q5/k3K2R w", 2, {"e1g1"}},
      {5, "6N1/8/1P6/8/8/B7/7p/k3K2R w", 3, {"e1d2"}},
      {6, "k7/P7/1BR5/8/7K/8/8/8 w", 3, {}},
      {7, "7B/8/8/8/4RR1K/8/5p2/5k2 w", 3, {"h4g3", "h8d4"}},
      {8, "8/8/8/8/8/8/1k1N2R1/RBn1K2R w", 4, {"h1h3"}},
      {9, "8/8/8/8/5k2/8/6K1/4Q3 w", 4, {"e1e6"}},
      {10, "3K4/5p2/5R2/5r1k/8/2Q5/8/8 w", 4, {"c3h3", "f6f5"}},
  };
  return problems;
}

inline std::string CollectionPath() { return std::string(TESSARINE_TEST_DATA_DIR) + "/own_problems.cp"; }

}  // namespace ownproblems
