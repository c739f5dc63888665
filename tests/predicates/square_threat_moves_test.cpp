/*
 * Checks the generators that list moves after which a side strikes a given square, either with the
 * moved man or with a slider it unmasks. The Black generator is asked about one man at a time, the
 * White one about the whole side. Two tables fix exact lists for chosen positions. A random test
 * then compares both generators with a brute-force reference in two directions: what is listed
 * must be allowed and must strike, and a narrower set of direct strikes must be listed.
 */
#include "predicates/square_threat_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "board/square_attacks.h"
#include "brute_force_moves.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::MoveText;
using movetest::Sq;
using movetest::TRootBoard;

// Sorting comes first because std::unique removes only neighbouring repeats. A move listed twice,
// say as a direct strike and as an unmasking, therefore passes as one. Promotions stay apart,
// since b2b1q and b2b1r are different texts.
std::vector<std::string> Sorted(const TMove* moves, int n) {
  std::vector<std::string> texts;
  for (int i = 0; i < n; ++i) texts.push_back(MoveText(moves[i]));
  std::sort(texts.begin(), texts.end());
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  return texts;
}

// The table for White leaves the man empty and never reads it. The expected moves are compared as
// written, so a new row must list them in text order, with the promotion letter at the end.
struct TThreatCase {
  const char* what;
  const char* fen;
  const char* man;
  const char* target;
  std::vector<std::string> moves;  // sorted, each once
};

TEST(SquareThreatMoves, BlackMovesOfOneMan) {
  // Several rows block other ways so that one rule stands alone. With a White rook on a7, for
  // example, the king has no step to e7 or f7, and e8g8, which puts the rook on f8 above f6, is
  // the only move left.
  const TThreatCase cases[] = {
      {"king steps onto the common neighbours", "8/8/4k3/8/8/8/8/K7 b", "e6", "e4", {"e6d5", "e6e5", "e6f5"}},
      {"covered neighbours give no step", "8/8/4k3/R7/8/8/8/K7 b", "e6", "e4", {}},
      {"castling whose rook then strikes the square", "4k2r/R7/8/8/8/8/8/4K3 b", "e8", "f6", {"e8g8"}},
      {"long castling along the home rank's file", "r3k3/8/8/8/8/8/8/4K3 b", "e8", "d2", {"e8c8"}},
      {"no castling through an attacked square", "r3k3/8/8/8/8/8/8/2R1K3 b", "e8", "d2", {}},
      {"a knight already attacking the square has no move", "8/8/8/6n1/8/8/8/K6k b", "g5", "e4", {}},
      {"a knight two jumps away", "8/8/8/8/8/8/8/K3n2k b", "e1", "e5", {"e1d3", "e1f3"}},
      {"pawn push one step", "8/8/8/8/4p3/8/8/K6k b", "e4", "d2", {"e4e3"}},
      {"pawn double step", "8/4p3/8/8/8/8/8/K6k b", "e7", "d4", {"e7e5"}},
      {"pawn captures towards the square", "8/8/8/8/4p3/3P1P2/8/K6k b", "e4", "e2", {"e4d3", "e4f3"}},
      {"promotions whose piece strikes the square", "8/8/8/8/3K4/8/1p6/7k b", "b2", "b7", {"b2b1q", "b2b1r"}},
      {"a knight promotion strikes by its jump", "8/8/8/8/8/8/1p6/4K2k b", "b2", "c3", {"b2b1n"}},
      {"bishop in front of a rook: every diagonal move",
       "7k/8/8/8/r1b5/8/7K/8 b",
       "c4",
       "h4",
       {"c4a2", "c4a6", "c4b3", "c4b5", "c4d3", "c4d5", "c4e2", "c4e6", "c4f1", "c4f7", "c4g8"}},
      {"a pinned bishop keeps its pin line", "8/8/k7/8/r1b5/8/7K/5B2 b", "c4", "h4", {"c4b5", "c4d3", "c4e2", "c4f1"}},
      {"a blocked line gives no discovery", "7k/8/8/8/r1b2P2/8/7K/8 b", "c4", "h4", {}},
      {"rook takes the one White man in its way", "8/8/8/8/r2N3k/8/8/2K5 b", "a4", "g4", {"a4d4"}},
      {"rook corners", "K7/8/8/8/8/8/8/4r2k b", "e1", "b5", {"e1b1", "e1e5"}},
      {"knight unmasks a rook on the file",
       "4r3/8/4n3/8/8/8/8/K6k b",
       "e6",
       "e1",
       {"e6c5", "e6c7", "e6d4", "e6d8", "e6f4", "e6f8", "e6g5", "e6g7"}},
  };
  for (const TThreatCase& c : cases) {
    TRootBoard b(c.fen);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    TMove moves[BLACK_THREAT_MOVES_CAPACITY];
    const int n = GenerateBlackMovesThreateningSquare(b.get(), Sq(c.man), Sq(c.target), moves);
    EXPECT_EQ(Sorted(moves, n), c.moves) << c.what;
  }
}

// Here one call covers all White men, so a row also fails if a man it does not mention adds a
// move. In the first row castling puts the rook on f1, below f5, and the rook alone gets there by
// the corners f1 and h5.
TEST(SquareThreatMoves, WhiteMovesOfAllMen) {
  const TThreatCase cases[] = {
      {"castling and the rook's corners", "k7/8/8/8/8/8/8/4K2R w", "", "f5", {"e1g1", "h1f1", "h1h5"}},
      {"a pawn pinned on its king's file still pushes", "k3r3/8/8/8/8/8/4P3/4K3 w", "", "d4", {"e2e3"}},
      {"a pinned knight is frozen", "k3r3/8/8/8/8/8/4N3/4K3 w", "", "e6", {}},
      {"the man on the square is never moved", "k7/8/8/8/3N4/8/1K6/8 w", "", "d4", {"b2c3"}},
      {"a bishop unmasks a rook on the rank",
       "7k/8/8/8/R1B4p/8/8/7K w",
       "",
       "h4",
       {"c4a2", "c4a6", "c4b3", "c4b5", "c4d3", "c4d5", "c4e2", "c4e6", "c4f1", "c4f7", "c4g8"}},
  };
  for (const TThreatCase& c : cases) {
    TRootBoard b(c.fen);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    TMove moves[MAX_MOVES];
    const int t = Sq(c.target);
    const int n = GenerateWhiteMovesGuardingSquare(b.get(), FileOf(t), RankOf(t), moves);
    EXPECT_EQ(Sorted(moves, n), c.moves) << c.what;
  }
}

// After a listed move the target is struck by the moved man or by a slider
// of its side whose line to the target runs through the vacated square.
bool StrikesAfter(const TChessboard& after, int from, int to, int target, bool white) {
  // Landing on the target is enough, although a man does not attack the square it stands on.
  if (to == target || brute::Attacks(after, to, target)) return true;
  for (int x = 0; x < 64; ++x) {
    const TFigureCode c = after.m_ucSquares[x];
    // Skips empty squares, men of the other side, and knights, kings and pawns, because a vacated
    // square can open a line only for a slider.
    if (c == 0 || brute::IsWhiteMan(c) != white || (c & 0x1f) == 16 || (c & 0x1f) <= 2) continue;
    // The vacated square must lie on the slider's line, so a slider that struck the target by
    // another line does not excuse a wrong move. With a rook on e8, a knight leaving e6 and the
    // target e1, e6 lies between and the rook counts.
    if (IsSquareBetween(from, x, target) && brute::Attacks(after, x, target)) return true;
  }
  // Castling: the rook on the square next to the king's home.
  const int rook = to > from ? from + 1 : from - 1;
  return (after.m_ucSquares[from] == 0 && KingDistance(from, to) == 2 && brute::Attacks(after, rook, target));
}

// The two generators against the board itself on random positions: every
// listed move is a move of the side by the pin rule that strikes the target
// next, and every unpinned move of a knight, bishop, queen or pawn onto a
// square from which it strikes the target is listed.
TEST(SquareThreatMoves, AgreeWithTheBoardOnRandomPositions) {
  // The fixed seed makes a failure repeatable. Targets are drawn from the same engine as the
  // positions, so an added draw changes the cases that follow.
  TRandomPositions positions(4711);
  int listed = 0;
  for (int i = 0; i < 1200; ++i) {
    const bool white = i % 2 == 0;
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), white);
    const int target = static_cast<int>(positions.Engine()() % 64);
    // The copy taken before any generator runs serves as the reference for pins, for replaying
    // moves and for the final comparison of the squares.
    TChessboard before = *b.get();
    // Keeps only the from and to squares, which is why promotions are left out of the second
    // direction below.
    std::set<std::pair<int, int>> got;
    const auto check = [&](const TMove* moves, int n) {
      for (int k = 0; k < n; ++k) {
        const int from = moves[k].m_ucFrom, to = moves[k].m_ucTo;
        got.insert({from, to});
        ++listed;
        EXPECT_NE(from, target) << fen;
        EXPECT_FALSE(brute::IsPinnedForMove(before, from, to)) << fen << " " << MoveText(moves[k]);
        const TChessboard after = brute::PlayOnSquares(before, {from, to, moves[k].PromotionKind()});
        EXPECT_TRUE(StrikesAfter(after, from, to, target, white))
            << fen << " " << MoveText(moves[k]) << " target " << movetest::SquareName(target);
      }
    };
    if (white) {
      TMove moves[MAX_MOVES];
      check(moves, GenerateWhiteMovesGuardingSquare(b.get(), FileOf(target), RankOf(target), moves));
    } else {
      // The man on the target is asked as well; it must yield nothing, or the check on the
      // from-square fails.
      for (int s = 0; s < 64; ++s) {
        if (!IsBlack(b->m_ucSquares[s])) continue;
        TMove moves[BLACK_THREAT_MOVES_CAPACITY];
        check(moves, GenerateBlackMovesThreateningSquare(b.get(), s, target, moves));
      }
    }
    EXPECT_EQ(std::memcmp(b->m_ucSquares, before.m_ucSquares, 64), 0) << fen;
    // The second direction: walks the reference moves and demands those that the filters below
    // leave over. Moves filtered out here are still tested by the first direction whenever they
    // are listed.
    for (const brute::TRefMove& m : brute::PseudoLegalMoves(before, white)) {
      const TFigureCode code = before.m_ucSquares[m.from];
      const std::uint8_t kind = code & 0x1f;
      // Kings and rooks approach by their own narrower rules; pinned pawns
      // are asked only along their king's file or next to it.
      if (kind == 1 || kind == 8 || m.from == target || m.promotion != 0 || code == 0xA2) continue;
      if (brute::IsPinnedForMove(before, m.from, m.to)) continue;
      if (kind == 2 && brute::IsPinnedForMove(before, m.from, m.from)) continue;
      const TChessboard after = brute::PlayOnSquares(before, m);
      // Only a strike by the moved man is demanded. Moves that merely unmask a slider are left to
      // the tables.
      if (m.to != target && !brute::Attacks(after, m.to, target)) continue;
      // Pawns and knights do not strike the square they stand on.
      if (m.to == target && (kind == 2 || kind == 16)) continue;
      // A pawn that changes file onto an empty square takes en passant, and such a move is not
      // demanded.
      if (kind == 2 && FileOf(m.from) != FileOf(m.to) && before.m_ucSquares[m.to] == 0) continue;
      EXPECT_TRUE(got.count({m.from, m.to})) << fen << " " << movetest::SquareName(m.from) << movetest::SquareName(m.to)
                                             << " target " << movetest::SquareName(target);
    }
  }
  // The first direction passes trivially when nothing is listed, so a minimum number of checked
  // moves is required.
  EXPECT_GT(listed, 1000);
}

}  // namespace
