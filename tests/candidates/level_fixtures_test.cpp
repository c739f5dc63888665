// The candidates of every level and both series on small fixed positions.
// The threat tests ask the minimax reference (the rules of chess alone), so
// each expected list follows from the level's step list and from the mates
// of the position; the first-hit series must agree with the full list.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "candidate_test_support.h"
#include "candidates/candidate_generation.h"
#include "mate_reference.h"

namespace {

using candtest::TFixture;
using matehooks::NotKnownHooks;
using Strings = std::vector<std::string>;

// The reference answers within the plies the board has left (odd: White to
// move), as the solvers do.
int Reach(const TChessboard* b, int plies) {
  int p = std::min<int>(plies, b->m_usPliesLeft);
  if (p % 2 == 0) --p;
  return p;
}
bool MatesWithin(TChessboard* b, int plies) {
  const int p = Reach(b, plies);
  return p >= 1 && materef::WhiteMatesWithin(b, p);
}
bool MatesByCheckWithin(TChessboard* b, int plies) {
  const int p = Reach(b, plies);
  return p >= 1 && materef::WhiteMatesByCheckWithin(b, p);
}

// A mate within three moves whose second White move checks (a mate within
// two included).
bool MatesInThreeByCheckOnSecondMove(TChessboard* b) {
  if (MatesWithin(b, 3)) return true;
  if (Reach(b, 5) < 5) return false;
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* after = materef::PlayOnChild(b, moves[i]);
    TMove replies[materef::kMoveRoom];
    const int r = materef::LegalMoves(after, replies);
    if (r == 0) {
      if (materef::InCheck(after)) return true;
      continue;
    }
    bool all = true;
    for (int j = 0; j < r && all; ++j)
      all = materef::WhiteMatesByCheckWithin(materef::PlayOnChild(after, replies[j]), 3);
    if (all) return true;
  }
  return false;
}

TSearchHookTables ReferenceHooks() {
  TSearchHookTables hooks = NotKnownHooks();
  hooks.m_ShortMates.IsWhiteMateInOne = [](TChessboard* b) { return MatesWithin(b, 1); };
  hooks.m_ShortMates.IsWhiteMateInTwo = [](TChessboard* b) { return MatesWithin(b, 3); };
  hooks.m_ShortMates.IsWhiteMateInThree = [](TChessboard* b) { return MatesWithin(b, 5); };
  hooks.m_ShortMates.IsWhiteMateInFour = [](TChessboard* b) { return MatesWithin(b, 7); };
  hooks.m_ShortMates.IsWhiteMateInTwoByChecks = [](TChessboard* b) {
    return MatesWithin(b, 1) || MatesByCheckWithin(b, 3);
  };
  hooks.m_ShortMates.IsWhiteMateInThreeByCheckOnSecondMove = MatesInThreeByCheckOnSecondMove;
  hooks.m_ShortMates.LookForQuickerMateSingleRun = [](TChessboard* b) { return MatesWithin(b, 9); };
  return hooks;
}

using TGenerator = std::uint8_t (*)(TChessboard*, TMove*, bool);

template <bool VerifyHeuristics, std::size_t... Levels>
constexpr std::array<TGenerator, sizeof...(Levels)> FirstHitTable(std::index_sequence<Levels...>) {
  return {&GenerateFirstWhiteCandidates < static_cast<int>(Levels), VerifyHeuristics && Levels != 0 > ...};
}
constexpr std::array<std::array<TGenerator, CANDIDATE_LEVELS>, 2> kFirstHit = {
    FirstHitTable<false>(std::make_index_sequence<CANDIDATE_LEVELS>()),
    FirstHitTable<true>(std::make_index_sequence<CANDIDATE_LEVELS>())};

struct TRow {
  const char* fen;
  int plies;
  int level;
  bool verify;
  Strings expected;  // in any order
};

std::string Describe(const TRow& row) {
  return std::string(row.fen) + " plies " + std::to_string(row.plies) + " level " + std::to_string(row.level) +
         (row.verify ? " VerifyHeuristics" : " plain");
}

Strings LegalTexts(TChessboard* board) {
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(board, moves);
  return movetest::Texts(moves, n);
}

void CheckRow(const TRow& row) {
  SCOPED_TRACE(Describe(row));
  TFixture board(row.fen, row.plies, ReferenceHooks());
  ASSERT_TRUE(board.IsSetUp());
  const Strings legal = LegalTexts(board.get());
  for (const std::string& move : row.expected)
    ASSERT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << move << " is not legal";

  TMove list[MAX_MOVES];
  const auto level = static_cast<std::uint8_t>(row.level);
  const int n = row.verify ? GenerateWhiteCandidatesForLevel<true>(board.get(), level, list, false)
                           : GenerateWhiteCandidatesForLevel<false>(board.get(), level, list, false);
  const Strings full = movetest::Texts(list, n);
  EXPECT_EQ(std::set<std::string>(full.begin(), full.end()).size(), full.size()) << "a move listed twice";
  EXPECT_EQ(movetest::Sorted(full), movetest::Sorted(row.expected));

  // The first hit: nothing exactly when the full list is empty; else the
  // full list's first move leads, and every move it wrote is a candidate.
  TMove first[MAX_MOVES];
  const int m = kFirstHit[row.verify ? 1 : 0][static_cast<std::size_t>(row.level)](board.get(), first, false);
  const Strings hits = movetest::Texts(first, m);
  EXPECT_EQ(m == 0, row.expected.empty());
  if (m == 0 || full.empty()) return;
  EXPECT_EQ(hits[0], full[0]);
  for (const std::string& move : hits)
    EXPECT_NE(std::find(row.expected.begin(), row.expected.end(), move), row.expected.end()) << move;
}

}  // namespace

namespace {

Strings Join(std::initializer_list<Strings> parts) {
  Strings all;
  for (const Strings& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Level 0 is White's legal checks: Bd5+ is pinned by the rook on e8.
TEST(CandidateLevelFixtures, LevelZeroIsTheLegalChecks) {
  for (const bool verify : {false, true}) CheckRow({"k3r3/8/4B3/8/8/8/1R6/4K3 w", 5, 0, verify, {"b2a2", "b2b8"}});
}

// Levels 1 and 2: the checks, then (the Black king having three flights,
// no pawn step) the classes; e4-e5 opens the b1-h7 diagonal and threatens
// Qh7 mate, a pawn move only level 2 looks at. Ba2 threatens nothing.
TEST(CandidateLevelFixtures, LevelTwoAddsPawnMovesThreateningMate) {
  const char* fen = "7k/8/8/8/4P3/8/2Q5/KB6 w";
  const Strings checks = {"c2c8", "c2h2", "c2c3", "c2b2"};
  for (const bool verify : {false, true}) {
    CheckRow({fen, 5, 1, verify, checks});
    CheckRow({fen, 5, 2, verify, Join({checks, {"e4e5"}})});
  }
}

// Level 3 keeps the moves after which White, let pass, mates in one: the
// rook anywhere on the a-file or the first rank but g1 (Kg6 blocks the
// g-file), Kh6 and Kf7. With 3 plies the zugzwang rule is out; the
// VerifyHeuristics series adds Rg1, after which Black has one reply.
TEST(CandidateLevelFixtures, LevelThreeThreatsOfMateInOne) {
  const char* fen = "7k/8/6K1/8/8/8/8/R7 w";
  const Strings plain = {"a1a8", "a1h1", "a1a2", "a1a3", "a1a4", "a1a5", "a1a6", "a1a7",
                         "a1b1", "a1c1", "a1d1", "a1e1", "a1f1", "g6h6", "g6f7"};
  CheckRow({fen, 3, 3, false, plain});
  CheckRow({fen, 3, 3, true, Join({plain, {"a1g1"}})});
}

// A rook ladder: with the White king on e5 no quiet move threatens mate in
// one or by a check first; Ke6, Kf6 and Kf5 threaten mate in two; most rook
// moves mate in three after the pass, Ra6, Ra7, Rf1 and Rg1 only in four;
// the king's other steps threaten nothing within four. Black has one reply
// after Ra7 and after Rg1.
TEST(CandidateLevelFixtures, EachLevelFromThreeToNineReachesItsOwnDepth) {
  const char* fen = "7k/8/8/4K3/8/8/8/R7 w";
  const Strings checks = {"a1a8", "a1h1"};
  const Strings inTwo = {"e5e6", "e5f6", "e5f5"};
  const Strings inThree = {"a1a2", "a1a3", "a1a4", "a1a5", "a1b1", "a1c1", "a1d1", "a1e1"};
  const Strings inFour = {"a1a6", "a1a7", "a1f1", "a1g1"};
  const Strings oneReply = {"a1a7", "a1g1"};
  const struct {
    int level;
    Strings plain;
    Strings verify;
  } rows[] = {
      {3, checks, Join({checks, oneReply})},
      {4, checks, Join({checks, oneReply})},
      {5, Join({checks, inTwo}), Join({checks, inTwo, oneReply})},
      {6, Join({checks, inTwo}), Join({checks, inTwo, oneReply})},
      {7, Join({checks, inTwo, inThree}), Join({checks, inTwo, inThree, oneReply})},
      {8, Join({checks, inTwo, inThree, inFour}), Join({checks, inTwo, inThree, inFour})},
      {9, Join({checks, inTwo, inThree, inFour}), Join({checks, inTwo, inThree, inFour})},
  };
  for (const auto& row : rows) {
    CheckRow({fen, 9, row.level, false, row.plain});
    CheckRow({fen, 9, row.level, true, row.verify});
  }
}

// Level 4 takes mates in two whose first move checks (Qg2, Qg4, Qh1, Qf1
// after the pass), level 3 only mates in one. From level 5 on every move
// threatens mate in two within the 5 plies but Kd5, Kd6 and Kd7. Kc7 and
// Qb6 stalemate: they threaten mate in one all the same.
TEST(CandidateLevelFixtures, LevelFourTakesMatesByACheckFirst) {
  const char* fen = "k7/8/2K5/8/8/8/8/6Q1 w";
  const Strings checks = {"g1g8", "g1a1", "g1a7"};
  const Strings inOne = {"g1g7", "g1b1", "g1b6", "c6c7", "c6b6"};
  const Strings byCheck = {"g1g2", "g1g4", "g1h1", "g1f1"};
  const Strings oneReply = {"g1g3", "g1h2", "g1f2", "g1e3", "g1d4", "g1c5"};
  const Strings rest = {"g1g5", "g1g6", "g1e1", "g1d1", "g1c1", "c6c5", "c6b5"};
  CheckRow({fen, 5, 3, false, Join({checks, inOne})});
  CheckRow({fen, 5, 3, true, Join({checks, inOne, oneReply})});
  CheckRow({fen, 5, 4, false, Join({checks, inOne, byCheck})});
  CheckRow({fen, 5, 4, true, Join({checks, inOne, byCheck, oneReply})});
  for (int level = 5; level <= 9; ++level)
    for (const bool verify : {false, true})
      CheckRow({fen, 5, level, verify, Join({checks, inOne, byCheck, oneReply, rest})});
}

// Rxf7 takes an active knight two squares from the Black king on a safe
// square: from level 4 on it is kept without a threat test; at level 3 it
// would need a mate threat (none within 3 plies), and only the
// VerifyHeuristics series keeps it there, Black having one reply (Kg8).
TEST(CandidateLevelFixtures, CapturesNearTheBlackKingFromLevelFour) {
  const char* fen = "7k/5n2/8/8/8/8/8/1K3R2 w";
  CheckRow({fen, 3, 3, false, {"f1h1"}});
  CheckRow({fen, 3, 3, true, {"f1h1", "f1f7"}});
  for (int level = 4; level <= 9; ++level)
    for (const bool verify : {false, true}) CheckRow({fen, 3, level, verify, {"f1h1", "f1f7"}});
}

// White in check from the rook on c8 with material level: no evasion
// checks or threatens anything within two moves, so no level has a
// candidate and the first hit is empty too (at levels 1 and 2 through the
// in-check collector as well).
TEST(CandidateLevelFixtures, InCheckWithoutThreatsNoLevelHasACandidate) {
  for (int level = 0; level <= 9; ++level)
    for (const bool verify : {false, true}) CheckRow({"k1r5/7R/8/8/8/8/8/2K5 w", 5, level, verify, {}});
}

// Rh8 and Rc7 threaten to take the rook on c8 with mate (Rc7 even en
// prise: the threat test lets Black pass); Ra7 checks. Levels 1 and 2 have
// no class for quiet rook moves.
TEST(CandidateLevelFixtures, QuietThreatsAgainstAPieceFromLevelThree) {
  const char* fen = "k1r5/7R/1K6/8/8/8/8/8 w";
  for (const bool verify : {false, true}) {
    for (int level = 0; level <= 2; ++level) CheckRow({fen, 5, level, verify, {"h7a7"}});
    for (int level = 3; level <= 9; ++level) CheckRow({fen, 5, level, verify, {"h7a7", "h7h8", "h7c7"}});
  }
}

}  // namespace
