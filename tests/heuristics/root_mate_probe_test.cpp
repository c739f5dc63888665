// The root mate probe against the brute-force reference: every mate it
// leaves in the temporary register's main table (the certain results) is
// a mate by the reference, on random positions of little material; a line
// it finds goes to "P<id>.log" in the tree format.

#include "heuristics/filter/root_mate_probe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "attached_problem.h"
#include "board/board_summary.h"
#include "board/heuristics_key.h"
#include "board/special_heuristic_bits.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "register_test_support.h"
#include "working_directory.h"

namespace {

using movetest::TRootBoard;

constexpr int kRootPlies = 11;  // the probe stores only above 9 plies at the root

// White: king and queen or rook; Black: king on the edge and at most one
// knight or pawn. Kings away from their castling squares, so that the squares tell
// the whole position.
std::string RandomFen(std::mt19937& rng) {
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  char squares[64] = {};
  int wk, bk;
  // The Black king on the edge and the White king near it: short mates.
  do {
    wk = pick(0, 63);
    bk = pick(0, 63);
  } while (KingDistance(wk, bk) <= 1 || KingDistance(wk, bk) > 3 || wk == 4 || bk == 60 ||
           (FileOf(bk) % 7 != 0 && RankOf(bk) % 7 != 0));
  squares[wk] = 'K';
  squares[bk] = 'k';
  const char white = pick(0, 1) == 0 ? 'Q' : 'R';
  const char black = "nnp "[pick(0, 3)];
  for (const char man : {white, black}) {
    if (man == ' ') continue;
    int s;
    do s = man == 'p' ? pick(8, 55) : pick(0, 63);
    while (squares[s] != 0);
    squares[s] = man;
  }
  std::string fen;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const char c = squares[SquareAt(file, rank)];
      if (c == 0) {
        ++empty;
        continue;
      }
      if (empty != 0) fen += static_cast<char>('0' + empty);
      empty = 0;
      fen += c;
    }
    if (empty != 0) fen += static_cast<char>('0' + empty);
    if (rank > 0) fen += '/';
  }
  return fen + " w";
}

// The White-to-move positions 0, 2 and 4 plies below the root, once each:
// where the probe's passes store.
std::vector<TChessboard> PositionsOfThePasses(TChessboard* root) {
  std::vector<TChessboard> found{*root};
  std::set<std::string> seen{std::string(reinterpret_cast<const char*>(root->m_ucSquares), 64)};
  std::vector<TChessboard> level{*root};
  for (int depth = 0; depth < 2; ++depth) {
    std::vector<TChessboard> next;
    for (TChessboard& white : level) {
      TMove moves[materef::kMoveRoom];
      const int n = materef::LegalMoves(&white, moves);
      for (int i = 0; i < n; ++i) {
        TChessboard black = *materef::PlayOnChild(&white, moves[i]);
        TMove replies[materef::kMoveRoom];
        const int r = materef::LegalMoves(&black, replies);
        for (int j = 0; j < r; ++j) {
          const TChessboard after = *materef::PlayOnChild(&black, replies[j]);
          if (!seen.insert(std::string(reinterpret_cast<const char*>(after.m_ucSquares), 64)).second) continue;
          next.push_back(after);
          found.push_back(after);
        }
      }
    }
    level = std::move(next);
  }
  return found;
}

TEST(RootMateProbe, EveryMateItStoresAsCertainIsAReferenceMate) {
  std::mt19937 rng(46);
  TScopedWorkingDirectory workingDirectory;  // the probe's log files land here
  int stored = 0, positions = 0;
  while (positions < 25) {
    TRootBoard root;
    const std::string fen = RandomFen(rng);
    if (!root.Set(fen.c_str(), kRootPlies) || root->m_cBlackKingChecker != CHECKER_NONE) continue;
    ++positions;
    TAttachedProblem problem(root.get(), 0);
    TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(problem.get());
    reg.SetSlotCount(1u << 14);
    register_test::SetEntryQuota(reg, 1u << 16);
    root->m_uiSpecialHeuristics = SH_CAPTUREKNIGHT;
    root->m_iHeuristicsKey = ComputeHeuristicsKey(root.get());
    TMove first;
    RunRootMateProbe(root.get(), &first);
    // The reference on a board of its own, with no line behind it.
    TRootBoard reference;
    materef::detail::TMemo memo;
    for (const TChessboard& b : PositionsOfThePasses(root.get())) {
      const auto entry = register_test::EntryOf(reg, b);
      if (!entry || entry->m_usMate == 0) continue;
      std::memcpy(reference->m_ucSquares, b.m_ucSquares, 64);
      ASSERT_TRUE(RecomputeChessboardSummary(reference.get(), false));
      reference->m_usPliesLeft = entry->m_usMate;
      reference->m_usRootPlies = entry->m_usMate;
      ++stored;
      EXPECT_TRUE(materef::detail::WhiteMatesWithin(reference.get(), entry->m_usMate, memo))
          << "probe of " << fen << " stored a mate in " << entry->m_usMate << " plies that is none";
    }
  }
  EXPECT_GT(stored, 0);  // the test looked at something
}

TEST(RootMateProbe, ALineFoundIsLoggedAsATree) {
  std::mt19937 rng(4646);
  TScopedWorkingDirectory workingDirectory;
  const std::regex line("(\t*[a-h][1-8]-[a-h][1-8])|(\t*From temporary register)");
  int logged = 0;
  for (int i = 0; i < 40 && logged < 3; ++i) {
    TRootBoard root;
    const std::string fen = RandomFen(rng);
    if (!root.Set(fen.c_str(), kRootPlies) || root->m_cBlackKingChecker != CHECKER_NONE) continue;
    TAttachedProblem problem(root.get(), 0);
    problem->m_nId = 700 + i;
    TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(problem.get());
    reg.SetSlotCount(1u << 12);
    register_test::SetEntryQuota(reg, 1u << 14);
    root->m_uiSpecialHeuristics = SH_CAPTUREKNIGHT;
    root->m_iHeuristicsKey = ComputeHeuristicsKey(root.get());
    const std::int32_t key = root->m_iHeuristicsKey;
    TMove first;
    const bool found = RunRootMateProbe(root.get(), &first);
    EXPECT_EQ(root->m_iHeuristicsKey, key) << "the probe's key outlived it";
    const std::filesystem::path log = "P" + std::to_string(700 + i) + ".log";
    if (!found || first.IsNull()) {
      EXPECT_FALSE(std::filesystem::exists(log)) << fen;
      continue;
    }
    ++logged;
    std::ifstream in(log);
    std::string text;
    ASSERT_TRUE(std::getline(in, text)) << fen;
    EXPECT_EQ(text, std::string(58, '-'));
    ASSERT_TRUE(std::getline(in, text));
    EXPECT_EQ(text, movetest::SquareName(first.m_ucFrom) + "-" + movetest::SquareName(first.m_ucTo)) << fen;
    while (std::getline(in, text)) EXPECT_TRUE(std::regex_match(text, line)) << text;
  }
}

}  // namespace
