// The words of the table of known compositions applied to a root: to the
// board, its search context and its problem.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/chessboard.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/text_error.h"
#include "heuristics/choice/predefined_heuristic_words.h"
#include "move_test_helpers.h"
#include "platform/language.h"
#include "predefined_positions.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/predefined_heuristics.h"
#include "recording_host.h"

namespace {

using predefined::DLFU_KEY;
using predefined::PLAIN_KEY;
using predefined::ProblemAt;
using predefined::ROW14_KEY;
using predefined::SAFE_KEY;

using movetest::Sq;

// The squares come out in a fixed order: the two pawns' squares d5 and e7 first, then h1. The
// squares sit on the board, but their number is kept in the search context's heuristic line, so
// the test checks both places.
TEST(PredefinedHeuristics, DlfuListsBlackPawnsBeforeOtherMen) {
  auto problem = ProblemAt(DLFU_KEY);
  TChessboard* board = problem->m_pStartBoard;
  ApplyPredefinedAdditionalHeuristics(board);
  EXPECT_TRUE(board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK);
  EXPECT_EQ(board->m_ucKeptBlockedSquares[0], Sq("d5"));
  EXPECT_EQ(board->m_ucKeptBlockedSquares[1], Sq("e7"));
  EXPECT_EQ(board->m_ucKeptBlockedSquares[2], Sq("h1"));
  EXPECT_EQ(board->m_pSearchContext->m_State->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 3);
}

// Both edge bits are set beforehand and must be gone at the end, because asserting a surrounded
// king excludes them. The zugzwang bit has no part in that choice and has to survive, so a word
// may clear only the bits it competes with.
TEST(PredefinedHeuristics, WordsApplyInSetOrder) {
  auto problem = ProblemAt(ROW14_KEY);
  TChessboard* board = problem->m_pStartBoard;
  board->m_uiSpecialHeuristics = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ZUGZWANG;
  ApplyPredefinedAdditionalHeuristics(board);
  EXPECT_EQ(board->m_uiSpecialHeuristics, SH_ASSERTBLACKKINGSURROUNDED | SH_ZUGZWANG);
  EXPECT_TRUE(board->m_pSearchContext->m_State->m_Heuristics->m_bAssertSurroundedStrict);
  EXPECT_EQ(problem->m_shQuickerMateDepth, 5);
}

// The key is the piece placement alone. A full position text with Black to move and no castling
// rights must still find the same row, seen here by safe mode being switched on.
TEST(PredefinedHeuristics, KeyIgnoresSideToMoveAndCastling) {
  auto problem = ProblemAt(std::string(SAFE_KEY) + " b - - 0 1", 8);
  ApplyPredefinedAdditionalHeuristics(problem->m_pStartBoard);
  EXPECT_EQ(problem->m_bSafeMode, 1);
}

// The edge bit set beforehand is one that words such as ExtEdge would clear, so finding it intact
// shows that no word ran. 0xFF marks an unused square slot.
TEST(PredefinedHeuristics, UnknownPositionChangesNothing) {
  auto problem = ProblemAt(PLAIN_KEY);
  TChessboard* board = problem->m_pStartBoard;
  board->m_uiSpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  const std::int16_t depth = problem->m_shQuickerMateDepth;
  const std::uint8_t safe = problem->m_bSafeMode;
  ApplyPredefinedAdditionalHeuristics(board);
  EXPECT_EQ(board->m_uiSpecialHeuristics, SH_KEEPKINGONTHEEDGE);
  EXPECT_EQ(problem->m_shQuickerMateDepth, depth);
  EXPECT_EQ(problem->m_bSafeMode, safe);
  EXPECT_EQ(board->m_ucKeptBlockedSquares[0], 0xFF);
}

// One word applied to a board with known bits. The depth needs -2 for "unchanged" because -1 is a
// real result, the one a depth of zero gives.
struct TWordCase {
  const char* m_szWord;
  std::uint32_t m_uiBefore;
  std::uint32_t m_uiAfter;
  int m_iDepth;  // expected quicker-mate depth; -2 unchanged
};

// A depth with # counts moves and is stored as plies, 2n - 1: #4 gives 7 and #0 gives -1. A bare
// number is taken as it is, except that 0 also becomes -1. The two edge bits and the surrounded
// bit exclude each other, so each of their words sets its own and clears the other two. The NO
// form removes just its own bit and leaves 0x1 alone.
TEST(PredefinedHeuristics, WordForms) {
  const TWordCase cases[] = {
      {"LFQMDepth(#4)", 0, 0, 7},
      {"LFQMDepth(9)", 0, 0, 9},
      {"LFQMDepth(#0)", 0, 0, -1},
      {"LFQMDepth(0)", 0, 0, -1},
      {"LFQMDepth(#4", 0, 0, -2},  // no ")": nothing
      {"ExtEdge", SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED, SH_KEEPKINGWITHINEXTEDGE, -2},
      {"ExtEdges", SH_KEEPKINGONTHEEDGE, SH_KEEPKINGONTHEEDGE, -2},  // whole word only
      {"extedge", SH_KEEPKINGONTHEEDGE, SH_KEEPKINGONTHEEDGE, -2},   // letter case counts
      {"DontLetKingMove", SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED, SH_KEEPKINGONTHEEDGE, -2},
      {"DontLetPromotedQueenMove", 0, SH_DONTLETPROMOTEDQUEENMOVE, -2},
      {"DontLetPromotedQueenMove NO", SH_DONTLETPROMOTEDQUEENMOVE | 0x1, 0x1, -2},
      {"AssertBKS", SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE, SH_ASSERTBLACKKINGSURROUNDED, -2},
      {"Unknown", 0x10, 0x10, -2},
  };
  for (const TWordCase& c : cases) {
    SCOPED_TRACE(c.m_szWord);
    auto problem = ProblemAt(PLAIN_KEY);
    // No row expects 33, so a word that wrongly writes a depth cannot go unnoticed.
    problem->m_shQuickerMateDepth = 33;
    TChessboard* board = problem->m_pStartBoard;
    board->m_uiSpecialHeuristics = c.m_uiBefore;
    ApplyPredefinedHeuristicWord(board, c.m_szWord);
    EXPECT_EQ(board->m_uiSpecialHeuristics, c.m_uiAfter);
    EXPECT_EQ(problem->m_shQuickerMateDepth, c.m_iDepth == -2 ? 33 : c.m_iDepth);
  }
}

// The calls build on one another, as each starts from the flags the one before left. AssertBKS
// writes its strict flag both ways: with (STRICT) it turns on, without it turns off again.
// DontLetKingMove turns its own strict flag on with no suffix, and SafeMode is accepted in any
// letter case.
TEST(PredefinedHeuristics, StrictFlagsAndSafeMode) {
  auto problem = ProblemAt(PLAIN_KEY);
  TChessboard* board = problem->m_pStartBoard;
  TSearchStatePlain& state = board->m_pSearchContext->m_State.m_Plain;
  ApplyPredefinedHeuristicWord(board, "assertbks(STRICT)");  // form 3 needs "AssertBKS"
  EXPECT_FALSE(state.m_Heuristics->m_bAssertSurroundedStrict);
  ApplyPredefinedHeuristicWord(board, "AssertBKS(STRICT)");
  EXPECT_TRUE(state.m_Heuristics->m_bAssertSurroundedStrict);
  ApplyPredefinedHeuristicWord(board, "AssertBKS");
  EXPECT_FALSE(state.m_Heuristics->m_bAssertSurroundedStrict);
  ApplyPredefinedHeuristicWord(board, "DontLetKingMove");
  EXPECT_TRUE(state.m_Heuristics->m_bDontLetKingMoveStrict);
  ApplyPredefinedHeuristicWord(board, "sAFEmODE");
  EXPECT_EQ(problem->m_bSafeMode, 1);
}

// The index counts from 0 inside the parentheses: in "d5, e9" the 9 is at 5, and in "e7,h" the
// missing rank is at 4, just past the end. A bad file letter gives the short message without an
// index.
TEST(PredefinedHeuristics, BadSquaresAreErrorsAndAddNothing) {
  struct TCase {
    const char* m_szWord;
    const char* m_szMessage;
  };
  const TCase cases[] = {
      {"DLFU(d5, e9)", "Invalid square description at index 5: d5, e9"},
      {"DLFU(d5,x4)", "Invalid square"},
      {"DLFU(e7,h)", "Invalid square description at index 4: e7,h"},
  };
  for (const TCase& c : cases) {
    auto problem = ProblemAt(DLFU_KEY);
    TChessboard* board = problem->m_pStartBoard;
    try {
      ApplyPredefinedHeuristicWord(board, c.m_szWord);
      ADD_FAILURE() << c.m_szWord << " was accepted";
    } catch (const TTextError& e) {
      EXPECT_STREQ(e.what(), c.m_szMessage);
    }
    // The valid d5 ahead of the bad square must not be kept either: a word that fails leaves
    // neither the bit nor a square behind.
    EXPECT_EQ(board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK, 0u) << c.m_szWord;
    EXPECT_EQ(board->m_ucKeptBlockedSquares[0], 0xFF);
  }
  // Squares repeat once; blanks, tabs and commas separate; either case.
  auto problem = ProblemAt(DLFU_KEY);
  // H1 is written first, yet d5 takes the first slot, so the order of the list does not follow the
  // order in the word.
  ApplyPredefinedHeuristicWord(problem->m_pStartBoard, "DLFU(H1\t,, d5 h1)");
  EXPECT_EQ(problem->m_pStartBoard->m_ucKeptBlockedSquares[0], Sq("d5"));
  EXPECT_EQ(problem->m_pStartBoard->m_ucKeptBlockedSquares[1], Sq("h1"));
  EXPECT_EQ(problem->m_pStartBoard->m_ucKeptBlockedSquares[2], 0xFF);
}

TEST(PredefinedHeuristics, AnErrorEndsTheWordsAndIsShown) {
  TRecordingHost host;
  g_LanguageId = LANGUAGE_POLISH;
  auto problem = ProblemAt(DLFU_KEY);
  // The error is reported through the problem's host, so the recorder has to be attached before
  // the words are applied.
  problem->m_pHost = &host;
  TChessboard* board = problem->m_pStartBoard;
  // Set order: "AssertBKS" applies, "DLFU(d5,e0)" fails, "ExtEdge" is skipped.
  ApplyPredefinedHeuristicWords(board, {"ExtEdge", "AssertBKS", "DLFU(d5,e0)"});
  // ExtEdge would have cleared this bit and set its own, so the value also proves that it never
  // ran.
  EXPECT_EQ(board->m_uiSpecialHeuristics, SH_ASSERTBLACKKINGSURROUNDED);
  // This has to stop the test on failure, since the checks below read the first message. The
  // caption follows the chosen language, while the error text stays English.
  ASSERT_EQ(host.m_vMessages.size(), 1u);
  EXPECT_EQ(host.m_vMessages[0].m_sCaption, "Informacja");
  EXPECT_EQ(host.m_vMessages[0].m_sText,
            "Error occurred in ApplyPredefinedAdditionalHeuristics() : Invalid square description at index 4: d5,e0");
  EXPECT_EQ(host.m_vMessages[0].m_Icon, TMessageIcon::Information);
  // The language is a global that outlives this test, so it must not stay Polish for the tests
  // that run afterwards.
  g_LanguageId = LANGUAGE_ENGLISH;
}

}  // namespace
