/*
 * Tests turning typed move text into a move made on a board, in long and short notation, together
 * with the search for the start square and the plausibility check. Unusable text gives a null
 * child from MakeMove but a TTextError from FindPosFrom. The notation table sets up a fresh board
 * for each row and compares plain strings.
 */
#include "problem/move_text_parsing.h"

#include <gtest/gtest.h>

#include <string>

#include "board/text_error.h"
#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// The move made (from, to, promotion kind), or "-" when the text is refused.
std::string Played(const char* fen, const char* text, int plies = -1) {
  // White moves with odd plies left.
  const bool black = std::string(fen).find(" b") != std::string::npos;
  // Only the side field follows the blank, so the search above cannot match a bishop in the
  // placement; 8 plies then give Black the move.
  TRootBoard board(fen, black ? 8 : 9);
  EXPECT_TRUE(board.IsSetUp()) << fen;
  if (plies >= 0) board->m_usPliesLeft = static_cast<std::uint16_t>(plies);
  int calls = 0;
  // The callback must run exactly once for a made move, with -1 as its second argument, and not at
  // all for a refused text.
  const TChessboard* child = MakeMove(board.get(), text, [&](TMove, std::int32_t problem) {
    ++calls;
    EXPECT_EQ(problem, -1);
  });
  if (!child) {
    EXPECT_EQ(calls, 0);
    return "-";
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(child->m_pParent, board.get());
  const TMove move = child->m_LastMove;
  std::string result = movetest::MoveText(move);
  return result;
}

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w";

TEST(MakeMoveFromText, LongAndShortNotation) {
  struct TRow {
    const char* fen;
    const char* text;
    const char* played;  // "-": refused
  };
  const char* castle = "r3k2r/8/8/8/8/8/8/R3K2R w";
  const char* twoPawns = "4k3/8/8/3n4/2P1P3/8/8/4K3 w";
  const char* promote = "8/4P3/8/8/8/8/k7/4K3 w";
  const char* knights = "1n2k3/8/5n2/8/8/8/8/4K3 b";
  // Unlike ParseMoveText, short forms such as e4 and Nf3 are read here. Leading blanks are
  // skipped, but castling must match to the end, so a trailing blank or + refuses it. When two men
  // can reach the square, the text must say which: both knights reach d7, so Nd7 is refused and
  // Nbd7 is not.
  const TRow rows[] = {
      {kStart, "e2-e4", "e2e4"},
      {kStart, "  Ng1-f3", "g1f3"},
      {kStart, "Pe2-e4", "e2e4"},
      {kStart, "e4", "e2e4"},
      {kStart, "Nf3", "g1f3"},
      {kStart, "e2-e5", "-"},
      {kStart, "Ng1-e2", "-"},  // own man on e2
      {kStart, "Bf1-c4", "-"},  // blocked line
      {castle, "0-0", "e1g1"},
      {castle, "0-0-0 ", "-"},
      {castle, "0-0+", "-"},
      {castle, "O-O", "-"},
      {castle, "0-0-0", "e1c1"},
      // Two pawns can take on d5: the short forms are ambiguous.
      {twoPawns, "exd5", "-"},
      {twoPawns, "ed5", "-"},
      {twoPawns, "e4-d5", "e4d5"},
      {twoPawns, "e4:d5", "e4d5"},
      {promote, "e8=Q", "-"},
      {promote, "e8Q", "e7e8q"},
      {promote, "e7-e8q", "e7e8q"},
      {promote, "e7-e8N", "e7e8n"},
      {promote, "e7-e8", "-"},
      {"4k3/8/8/8/8/8/4P3/4K3 w", "e2-e4Q", "-"},
      {knights, "Nbd7", "b8d7"},
      {knights, "Nd7", "-"},
      {knights, "Nfd7", "f6d7"},
      {knights, "Xd7", "-"},
      // Lowest rank first: e3xd4, not e5xd6.
      {"4k3/8/3p4/4P3/3p4/4P3/8/4K3 w", "ed", "e3d4"},
  };
  for (const TRow& row : rows) EXPECT_EQ(Played(row.fen, row.text), row.played) << row.fen << " " << row.text;
}

TEST(MakeMoveFromText, NoPlyLeftAcceptsNoMove) { EXPECT_EQ(Played(kStart, "e2-e4", 0), "-"); }

TEST(MakeMoveFromText, EnPassantInShortNotation) {
  TRootBoard board("4k3/3p4/8/4P3/8/8/8/4K3 b", 8);
  ASSERT_TRUE(board.IsSetUp());
  TChessboard* afterDouble = MakeMove(board.get(), "d7-d5", nullptr);
  ASSERT_NE(afterDouble, nullptr);
  TChessboard* taken = MakeMove(afterDouble, "ed", nullptr);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(movetest::MoveText(taken->m_LastMove), "e5d6");
  EXPECT_EQ(taken->m_ucSquares[Sq("d5")], EMPTY);
  // The other spelling is tried from the same board, which the first capture must have left as it
  // was.
  EXPECT_NE(MakeMove(afterDouble, "exd6", nullptr), nullptr);
}

TEST(FindPosFrom, AmbiguityAndDisambiguation) {
  TRootBoard board("1n2k3/8/5n2/8/R6R/8/8/4K3 w", 9);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_THROW(FindPosFrom(board.get(), KIND_ROOK, Sq("d4"), ' '), TTextError);
  EXPECT_EQ(FindPosFrom(board.get(), KIND_ROOK, Sq("d4"), 'a'), Sq("a4"));
  EXPECT_EQ(FindPosFrom(board.get(), KIND_ROOK, Sq("h5"), ' '), Sq("h4"));
  // Both rooks stand on the fourth rank, so this hint still leaves two candidates; the file a
  // settles it.
  EXPECT_THROW(FindPosFrom(board.get(), KIND_ROOK, Sq("d4"), '4'), TTextError);
  EXPECT_EQ(FindPosFrom(board.get(), KIND_KING, Sq("f2"), ' '), Sq("e1"));
  // The search follows the colour of the man asked for: White is to move, yet Black's knight is
  // found.
  EXPECT_EQ(FindPosFrom(board.get(), BLACK_KNIGHT, Sq("d7"), 'f'), Sq("f6"));
  EXPECT_THROW(FindPosFrom(board.get(), KIND_QUEEN, Sq("d1"), ' '), TTextError);
}

TEST(IsMovePlausible, SidesPinsKindsAndLines) {
  TRootBoard board("4k3/8/8/8/8/4r3/4B3/R3K3 w", 9);
  ASSERT_TRUE(board.IsSetUp());
  struct TRow {
    const char* from;
    const char* to;
    const char* text;
    bool plausible;
  };
  const TRow rows[] = {
      {"a1", "a8", "Ra1-a8", true},  {"a1", "h1", "Ra1-h1", false},  // the king stands between
      {"e2", "d3", "Be2-d3", false},                                 // pinned on the e-file
      {"e3", "e4", "Re3-e4", false},                                 // Black's man
      {"a1", "b2", "Ra1-b2", true},  // a free line: plausible, the make-move judges the rest
      {"e1", "d2", "Ke1-d2", true},
  };
  for (const TRow& row : rows) {
    const TVariantMove move{MakeMove(Sq(row.from), Sq(row.to), 0), row.text, ""};
    EXPECT_EQ(IsMovePlausible(board.get(), move), row.plausible) << row.text;
  }
  // A letter that names no man is an error in the text, so it throws instead of giving false.
  const TVariantMove bad{MakeMove(Sq("a1"), Sq("a8"), 0), "Xa1-a8", ""};
  EXPECT_THROW(IsMovePlausible(board.get(), bad), TTextError);
}

}  // namespace
