// The scorer's small searches: Black's mate in two on the mirrored board
// against the reference minimax, the few-plies safety of a reply, the short
// capture line and the promotion exchange.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "heuristics/scorer/short_capture_line.h"
#include "heuristics/scorer/short_lookahead_searches.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::TRootBoard;

// The FEN with the ranks in reverse order, every man of the other colour
// and the other side to move.
std::string MirroredFen(const std::string& fen) {
  // Only the piece placement is carried over. Castling rights, en passant and counters are
  // dropped, so the mirrored FEN ends after the side to move.
  const std::string placement = fen.substr(0, fen.find(' '));
  std::string mirrored;
  std::size_t end = placement.size();
  for (;;) {
    // Walks back from the last rank, one slash at a time: "7k/8/K7" gives "K7", "8", "7k", and so
    // "K7/8/7k" before the colours are swapped.
    const std::size_t slash = placement.rfind('/', end - 1);
    const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
    if (!mirrored.empty()) mirrored += '/';
    mirrored += placement.substr(begin, end - begin);
    if (slash == std::string::npos) break;
    end = slash;
  }
  // Digits and slashes have no case and pass through unchanged.
  for (char& c : mirrored)
    c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
  const bool whiteToMove = fen.find(" w") != std::string::npos;
  return mirrored + (whiteToMove ? " b" : " w");
}

// Goes by a king on its home square alone, without looking for rooks. The mirrored FEN has no
// castling field, so the caller skips such positions.
bool HasCastlingMen(const std::string& fen) {
  TRootBoard b(fen.c_str());
  const TFigureCode* sq = b->m_ucSquares;
  return sq[E1] == WHITE_KING || sq[E8] == BLACK_KING;
}

// The reference only knows White's mates, so each Black-to-move position is mirrored. Mate in two
// is three plies: move, reply, mate.
TEST(ShortScorerSearchTests, BlackMateInTwoAgreesWithTheReference) {
  TRandomPositions positions(1462);
  TRandomPositionOptions options;
  options.minMen = 2;
  options.maxMen = 7;
  int mates = 0;
  for (int i = 0; i < 400; ++i) {
    TRootBoard node;
    const std::string fen = positions.Next(*node.get(), false, options);
    if (HasCastlingMen(fen)) continue;
    // Set after the generator has filled the board.
    node->m_usPliesLeft = node->m_usRootPlies = 6;
    TRootBoard mirror(MirroredFen(fen).c_str(), 3);
    ASSERT_TRUE(mirror.IsSetUp()) << fen;
    const bool expected = materef::WhiteMatesWithin(mirror.get(), 3);
    mates += expected;
    EXPECT_EQ(HasBlackMateInTwo(node.get()), expected) << fen;
  }
  // Agreement on positions without a mate would prove little, so the sample must contain more than
  // five mates.
  EXPECT_GT(mates, 5);
}

struct TSafetyRow {
  const char* what;
  const char* fen;
  int plies;
  bool safe;
};

// Stalemate counts as safe for Black whichever side is stuck; only being mated within the plies
// fails.
TEST(ShortScorerSearchTests, BlackHoldsOutForAFewPlies) {
  const TSafetyRow rows[] = {
      {"White has no move", "7k/8/8/8/8/8/2q5/K7 w", 3, true},
      {"a mate in one", "6k1/5ppp/8/8/8/8/8/3R2K1 w", 3, false},
      {"Black stalemated", "7k/5Q2/6K1/8/8/8/8/8 b", 2, true},
      {"Black mated", "7k/6Q1/6K1/8/8/8/8/8 b", 2, false},
      {"a bare king far away", "8/8/8/5k2/8/8/8/K7 w", 3, true},
  };
  for (const TSafetyRow& row : rows) {
    TRootBoard board(row.fen, row.plies);
    ASSERT_TRUE(board.IsSetUp()) << row.what;
    EXPECT_EQ(IsBlackReplySafeForPlies(board.get(), static_cast<std::uint8_t>(row.plies)), row.safe) << row.what;
  }
}

TEST(ShortScorerSearchTests, ShortCaptureLine) {
  {
    // Taking the rook wins 5, which White cannot win back.
    TRootBoard board("7k/8/8/8/8/8/r6R/K7 b", 3);
    TMove list[MAX_MOVES];
    // The target is 4 points, so the rook's 5 are enough. The return value is the number of moves
    // written to the list.
    const std::uint8_t n = SearchShortCaptureLine(board.get(), 3, 4, 0, list);
    ASSERT_GE(n, 1);
    EXPECT_TRUE(std::any_of(list, list + n, [](const TMove& m) { return movetest::MoveText(m) == "a2h2"; }));
    // Six points are out of reach.
    EXPECT_EQ(SearchShortCaptureLine(board.get(), 1, 6, 0, nullptr), 0);
  }
  TRootBoard stalemate("7k/5Q2/6K1/8/8/8/8/8 b", 3);
  // No capture is needed here: a stalemated Black reaches the target, a mated one does not, and a
  // White side without a move also counts as success.
  EXPECT_EQ(SearchShortCaptureLine(stalemate.get(), 3, 4, 0, nullptr), 1);
  TRootBoard mate("7k/6Q1/6K1/8/8/8/8/8 b", 3);
  EXPECT_EQ(SearchShortCaptureLine(mate.get(), 3, 4, 0, nullptr), 0);
  TRootBoard whiteStuck("7k/8/8/8/8/8/2q5/K7 w", 2);
  EXPECT_EQ(SearchShortCaptureLine(whiteStuck.get(), 2, 4, 0, nullptr), 1);
}

struct TExchangeRow {
  const char* what;
  const char* fen;
  int targetFile;
  std::uint8_t gains, gain;
};

// The gain starts at 8, queen 9 less pawn 1. Row one: 8 - 9 + 5 = 4 after the rook is retaken. Row
// two: the king then takes the bishop, 4 - 3 = 1. The last row's 8 leaves out the bishop captured
// on e8.
TEST(ShortScorerSearchTests, PromotionExchange) {
  const TExchangeRow rows[] = {
      {"a rook takes, the bishop takes back", "r6k/3P4/8/8/7B/8/8/1K6 w", 3, 1, 4},
      {"king and rook take, the bishop guards", "r3k3/3P4/8/8/7B/8/8/1K6 w", 3, 1, 1},
      {"unguarded", "7k/3P4/8/8/8/8/8/K7 w", 3, 1, 8},
      {"pinned off the line", "4b2k/3P4/8/8/K7/8/8/8 w", 3, 0, 0},
      {"along the pin line", "4b2k/3P4/8/8/K7/8/8/8 w", 4, 1, 8},
  };
  for (const TExchangeRow& row : rows) {
    TRootBoard board(row.fen, 7);
    ASSERT_TRUE(board.IsSetUp()) << row.what;
    const TChessboard before = *board.get();
    // Files and ranks count from 0: the pawn stands on d7 (3, 6) and promotes on rank 7, on file 3
    // (d8) or 4 (e8).
    const TPromotionExchange e = EvaluateWhitePromotionExchange(board.get(), 3, 6, row.targetFile, 7);
    EXPECT_EQ(e.m_ucGains, row.gains) << row.what;
    EXPECT_EQ(e.m_ucGain, row.gain) << row.what;
    EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << row.what;
  }
}

}  // namespace
