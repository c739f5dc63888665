// The built-in tables of known compositions: predefined heuristics and the
// words that apply them, known solutions (checked by playing them), the
// per-position sort indications, and the known-problem test.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/legal_move_counts.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/text_error.h"
#include "move_test_helpers.h"
#include "platform/language.h"
#include "predefined_positions.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/known_solutions.h"
#include "problem/predefined_heuristics.h"
#include "problem/predefined_sort_indications.h"
#include "problem/shown_board_moves.h"
#include "problem/sort_indication_text.h"
#include "problem/text_utilities.h"
#include "problem/variant_text.h"
#include "recording_host.h"

namespace {

using predefined::DLFU_KEY;
using predefined::PLAIN_KEY;
using predefined::ProblemAt;
using predefined::QUEEN_KEY;
using predefined::ROW14_KEY;
using predefined::SAFE_KEY;

using movetest::Sq;

// Pins the built-in tables by their sizes, their first and last keys and some telling rows, then
// checks entries by using them. The tables are ordered containers, so the first and last entries
// and the numbering of a key's lines follow byte order, not the order in which rows were written.
// LinesOf fetches the lines of a key and PlayLine plays one of them on a problem's boards, so that
// a misprinted move is refused. Adding or removing a row means changing the counts expected here.
TEST(PredefinedHeuristics, TableHoldsItsRowsInByteOrder) {
  EXPECT_EQ(g_PredefinedHeuristics.size(), 17u);
  std::size_t words = 0;
  for (const auto& entry : g_PredefinedHeuristics) words += entry.second.size();
  EXPECT_EQ(words, 18u);
  const auto& row14 = g_PredefinedHeuristics.at(ROW14_KEY);
  EXPECT_EQ(std::vector<std::string>(row14.begin(), row14.end()),
            (std::vector<std::string>{"AssertBKS(strict)", "LFQMDepth(#3)"}));
  EXPECT_EQ(*g_PredefinedHeuristics.at(DLFU_KEY).begin(), "DLFU(h1,d5,e7)");
  EXPECT_EQ(*g_PredefinedHeuristics.at(QUEEN_KEY).begin(), "DontLetPromotedQueenMove NO");
  // Upper-case letters sort before lower-case ones.
  EXPECT_EQ(g_PredefinedHeuristics.begin()->first, "1K1R4/Bp1Np2B/4p3/2pkN2p/1q1p4/1r1p3n/2P2Pn1/b2R4");
}

// The lines of a key, numbered in set order.
std::vector<std::string> LinesOf(const char* key) {
  // A key that is not in the table throws here, so a mistyped key cannot pass for one without
  // lines.
  const auto& lines = g_KnownSolutions.at(key);
  return std::vector<std::string>(lines.begin(), lines.end());
}

TEST(KnownSolutions, KeysAndTellingRows) {
  EXPECT_EQ(g_KnownSolutions.size(), 73u);
  EXPECT_EQ(g_KnownSolutions.begin()->first, "1K1R4/Bp1Np2B/4p3/2pkN2p/1q1p4/1r1p3n/2P2Pn1/b2R4");
  EXPECT_EQ(std::prev(g_KnownSolutions.end())->first, "rn4b1/2p3p1/1pB5/p1nP3N/R1P1kBpN/2P5/2KP2P1/2b5");
  // The space at the end belongs to the stored line, and the comparison is exact.
  EXPECT_EQ(LinesOf("3Q4/r1pP4/n3p3/BNprpbR1/4kbN1/1P3pP1/1nR2p2/5B1K"), std::vector<std::string>{"1. Qd8-f8 "});
  const auto twoKeys = LinesOf("8/8/8/8/7R/7P/6p1/2B1K1kb");
  // Stops the test before the lines are indexed.
  ASSERT_EQ(twoKeys.size(), 2u);
  EXPECT_TRUE(twoKeys[0].starts_with("1. Bc1-a3 Kg1-h2 2. Ba3-d6+"));
  EXPECT_TRUE(twoKeys[1].starts_with("1. Rh4-g4 Kg1-h2 2. Ke1-f2 g2-g1Q+"));
  const auto list = LinesOf("8/pp1p4/rrbQ4/kp1n4/1p6/8/P1N5/K7");
  ASSERT_EQ(list.size(), 1u);
  // This line is a list of moves separated by commas, not a main line with Black's replies. The
  // comma is what the playing test uses to tell the two kinds apart.
  EXPECT_TRUE(list[0].starts_with("1. Ka1-b2, 2. Kb2-c1,"));
  EXPECT_EQ(LinesOf("rb2k3/2p1p1P1/2P4n/PpQP3r/bR2p3/6Bp/1npP4/4K2R").size(), 3u);
  EXPECT_EQ(LinesOf("K7/6p1/2Q3Pb/6p1/6Pp/2Pb3p/6pr/4B2k").size(), 3u);
}

// Plays a main line from its position with the moves checked against the
// rules; returns the board reached (null when a move is refused).
TChessboard* PlayLine(TChessboard* start, const std::string& line) {
  TVariant variant;
  ParseVariantText(variant, StripMoveNumbers(line), false);
  // Without this a line that yields no moves would return the start board as if it had been
  // played.
  EXPECT_FALSE(variant.m_vMoves.empty()) << line;
  TChessboard* board = start;
  for (const TVariantMove& move : variant.m_vMoves) {
    // Stops at the first refused move, since no later move has a valid board to start from; the
    // caller must test for null.
    if (!TryMakeMoveOnBoard(board, move.m_Move)) {
      ADD_FAILURE() << "refused " << move.m_sText << " in " << line;
      return nullptr;
    }
    // Each move is played from the board that the previous one produced.
    board = ChildSlotOf(board);
  }
  return board;
}

TEST(KnownSolutions, MainLinesArePlayableAndMatesAreMates) {
  int lines = 0;
  for (const auto& [key, set] : g_KnownSolutions) {
    for (const std::string& line : set) {
      if (line.find(',') != std::string::npos) continue;  // a sort-indication list
      SCOPED_TRACE(key);
      auto problem = ProblemAt(key, 41);
      TChessboard* end = PlayLine(problem->m_pStartBoard, line);
      ASSERT_NE(end, nullptr);
      ++lines;
      // Stored lines may end in a space, which would hide the closing x.
      const std::string trimmed = TrimChar(line, U' ');
      // A closing x claims mate, which takes both conditions: check, and no legal reply. Without
      // the check it would be stalemate.
      if (trimmed.ends_with("x")) {
        EXPECT_NE(end->m_cBlackKingChecker, CHECKER_NONE) << line;
        EXPECT_EQ(BlackHasLegalMove(end), 0) << line;
      }
    }
  }
  // Shows that the loop really played lines. A main line that gained a comma would be skipped
  // silently, and only this count would notice.
  EXPECT_EQ(lines, 11);
}

TEST(KnownSolutions, SortIndicationListParses) {
  TSortIndications set;
  ParseSortIndications(set, LinesOf("8/pp1p4/rrbQ4/kp1n4/1p6/8/P1N5/K7")[0]);
  // The indications are grouped by move number, and each number holds a list, of which the first
  // entry is read below.
  EXPECT_EQ(set.m_mapByMoveNumber.size(), 21u);
  EXPECT_EQ(set.m_mapByMoveNumber.at(21)[0].m_ucFrom, Sq("c2"));
  EXPECT_EQ(set.m_mapByMoveNumber.at(21)[0].m_ucTo, Sq("e1"));
}

TEST(PredefinedSortIndications, PositionMovesOfTheOneComposition) {
  ASSERT_EQ(g_PredefinedSortIndications.size(), 1u);
  // The outer key is the composition, the inner one a position within it, and the value is the
  // move for that position.
  const auto& moves = g_PredefinedSortIndications.at(SAFE_KEY);
  EXPECT_EQ(moves.size(), 34u);
  EXPECT_EQ(moves.begin()->first, "8/8/8/8/3N1p2/6pB/3K1pP1/5kbn");
  EXPECT_EQ(moves.begin()->second, "Nd4-e2");
  // The colon marks a capture: here a Black pawn stands on d3. In the next position that pawn is
  // gone, and the king goes to d1 instead.
  EXPECT_EQ(moves.at("8/8/8/8/7p/3p1NpB/3K1pPb/5k1n"), "Kd2:d3");
  EXPECT_EQ(moves.at("8/8/8/8/8/5NpB/3K1pPb/5k1n"), "Kd2-d1");
  EXPECT_EQ(std::prev(moves.end())->first, "8/8/8/8/8/6pB/4NpPb/3K1k1n");
  // Each move is a White move of its own position.
  for (const auto& [position, text] : moves) {
    SCOPED_TRACE(position);
    TSortIndication indication;
    ParseSortIndication(indication, text);
    auto problem = ProblemAt(position, 5);
    // Only the two squares are taken from the text; whether the move is possible is left to the
    // board, which refuses a wrong one.
    TMove move = MakeMove(indication.m_ucFrom, indication.m_ucTo);
    EXPECT_TRUE(TryMakeMoveOnBoard(problem->m_pStartBoard, move)) << text;
  }
}

TEST(PredefinedSortIndications, KnownProblemTest) {
  int known = 0;
  for (const auto& entry : g_KnownSolutions) known += HasPredefinedData(entry.first.c_str());
  // Keys that are also in the solutions were counted above, so they are left out here. The 73
  // solutions can give at most 73 of the 76, so at least three come from the heuristics alone.
  for (const auto& entry : g_PredefinedHeuristics)
    known += !g_KnownSolutions.contains(entry.first) && HasPredefinedData(entry.first.c_str());
  EXPECT_EQ(known, 76);
  EXPECT_TRUE(HasPredefinedData("8/4p2k/3pB2p/3p1K1p/2pB3P/2P5/8/7n"));  // only in the heuristics
  EXPECT_TRUE(HasPredefinedData(SAFE_KEY));
  // The key is the bare placement; the same position with its side to move and counters does not
  // match.
  EXPECT_FALSE(HasPredefinedData((std::string(SAFE_KEY) + " w - - 0 1").c_str()));
  EXPECT_FALSE(HasPredefinedData(""));
  EXPECT_FALSE(HasPredefinedData(nullptr));
  EXPECT_FALSE(HasPredefinedData("8/3p1p1p/3p1p2/3p1B2/8/6pN/5pP1/3K1kb1"));  // one square differs
  EXPECT_FALSE(HasPredefinedData(PLAIN_KEY));
  // The key of a problem's start position is its placement.
  auto problem = ProblemAt(std::string(SAFE_KEY) + " b - - 0 1", 8);
  // A full FEN goes in, and writing the board back as placement alone drops the extra fields,
  // which gives a text that matches the key.
  EXPECT_TRUE(HasPredefinedData(GetFenString(problem->m_pStartBoard, true).c_str()));
}

}  // namespace
