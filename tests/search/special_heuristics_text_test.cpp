// The texts of special heuristics: the detail each bit shows of its
// parameters, and the text of a whole set with its renamed strict forms,
// the quick-mode suffix and the dynamic kept-blocked note.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "search/special_heuristics_text.h"

namespace {

using movetest::TRootBoard;

// A root board of a problem, every heuristic parameter off, so that each
// case says what it turns on.
struct TTextBoard {
  // The White king stands on e1 and the rook on a1, so there is a real position, but the cases
  // take their details from settings, board fields and problem fields and not from the men. The
  // board is attached to the problem before anything else, since details such as the key line are
  // read from the problem by way of the board.
  TTextBoard() : m_Root("4k3/8/8/8/8/8/8/R3K3 w", 5) {
    m_Root->m_pProblem = &m_Problem;
    TSearchStatePlain& st = State();
    WritableHeuristicSettings(st).m_bDontLetKingMoveStrict = false;
    WritableHeuristicSettings(st).m_bDontLetKingMoveAllowExceptions = false;
    WritableHeuristicSettings(st).m_bEdgeInclCorner = false;
    WritableHeuristicSettings(st).m_bExtEdgeStrict = false;
    WritableHeuristicSettings(st).m_bAssertSurroundedStrict = false;
    WritableHeuristicSettings(st).m_ucRelaxOnCapturedFigures = 0;
    WritableHeuristicSettings(st).m_bRelaxOnCapturedPawnsToo = false;
    WritableHeuristicSettings(st).m_bRelaxOnAdvancedPawn = false;
    WritableHeuristicSettings(st).m_usDeferCheckMoves = 0;
    WritableHeuristicSettings(st).m_bRelaxForExtEdgeOnly = false;
    WritableHeuristicSettings(st).m_bApplyDLFUDynamically = true;
    st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 0;
    st.m_HeuristicLine.m_Unwritten.m_bKeptBlockedEffective = false;
    WritableHeuristicSettings(st).m_cKeepNearCornerDistance = 0;
    // 0xFF stands for no square, as in the fallback case of SquareToText. The case "main diagonal,
    // none" relies on it and expects an empty detail.
    WritableHeuristicSettings(st).m_ucMainDiagonalBlackPiece = 0xFF;
    WritableForcedMateSettings(st).m_bForcedMateInitialEdgePass = false;
    WritableForcedMateSettings(st).m_bForcedMateCycleTwice = false;
    // With safe mode on, the text of a set gets no quick-mode suffix. A test that wants the suffix
    // has to set this to 0 itself.
    m_Problem.m_bSafeMode = 1;
  }
  // Detaches the board before the members are destroyed, so that the root goes away without a
  // pointer to the problem.
  ~TTextBoard() { m_Root->m_pProblem = nullptr; }
  // The root points at the m_Problem of this same object. A copy would carry a pointer to the
  // problem of the object it was copied from, so copying is ruled out.
  TTextBoard(const TTextBoard&) = delete;
  TTextBoard& operator=(const TTextBoard&) = delete;

  TSearchStatePlain& State() { return StateOf(m_Root.get()); }

  // Declared before m_Root: members are destroyed in reverse order, so the problem outlives the
  // board that points to it.
  TChessProblem m_Problem;
  TRootBoard m_Root;
};

// Gives each test its own board and turns a word of heuristic bits into text. Changes made through
// State, m_Problem or m_Root last for the rest of the test, so later expectations in a test build
// on the settings made earlier in it.
class SpecialHeuristicsTexts : public ::testing::Test {
 protected:
  TSearchStatePlain& State() { return m_Board.State(); }
  // Stores the word on the board first, because SpecialHeuristicsText takes its bits from there
  // and not from an argument. The word stays on the board until the next call.
  std::string Text(std::uint32_t word, bool quickMode = true) {
    m_Board.m_Root->m_uiSpecialHeuristics = word;
    return SpecialHeuristicsText(m_Board.m_Root.get(), quickMode);
  }

  // Declared ahead of the two references below, which bind to its members and so need it
  // constructed first.
  TTextBoard m_Board;
  TChessProblem& m_Problem = m_Board.m_Problem;
  TRootBoard& m_Root = m_Board.m_Root;
};

// A square index is 8 * rank + file, both from 0: 27 = 8 * 3 + 3 is the fourth file and fourth
// rank, D4. From 64 on there is no square and the fallback is returned, an empty text unless the
// caller names another.
TEST(SquareToText, CapitalFileAndRankOrTheFallback) {
  EXPECT_EQ(SquareToText(0), "A1");
  EXPECT_EQ(SquareToText(27), "D4");
  EXPECT_EQ(SquareToText(63), "H8");
  EXPECT_EQ(SquareToText(64), "");
  EXPECT_EQ(SquareToText(0xFF, "none"), "none");
}

// The set starts with a 7 in it that must be gone afterwards: the function replaces the old
// content and does not add to it. Each element is a single-bit value, not a bit number, and the
// ascending order comes from std::set.
TEST(SpecialHeuristicBitsToSet, EveryBitLowestFirst) {
  std::set<std::uint32_t> bits{7};
  SpecialHeuristicBitsToSet(SH_ZUGZWANG | SH_REDUCTIONTOGLOBREGPOS | SH_AREKINGSNEAR, bits);
  EXPECT_EQ(bits, (std::set<std::uint32_t>{SH_AREKINGSNEAR, SH_REDUCTIONTOGLOBREGPOS, SH_ZUGZWANG}));
}

// One row of the table: set changes a fresh board whose parameters are off, then the detail of the
// one bit must equal detail. The setter gets state, board and problem because the parameters are
// spread over all three; the play flags, for example, lie on the board and the key line on the
// problem.
struct TDetailCase {
  const char* what;
  std::uint32_t bit;
  std::function<void(TSearchStatePlain&, TChessboard&, TChessProblem&)> set;
  const char* detail;
};

TEST(SpecialHeuristicDetail, TheDetailOfEachBit) {
  using S = TSearchStatePlain;
  using B = TChessboard;
  using P = TChessProblem;
  // The rows are independent of each other, so a row can be added or moved freely as long as its
  // setter turns on all that its expected text shows.
  const TDetailCase cases[] = {
      {"plain edge", SH_KEEPKINGONTHEEDGE, [](S&, B&, P&) {}, ""},
      {"strict edge", SH_KEEPKINGONTHEEDGE,
       [](S& s, B&, P&) { WritableHeuristicSettings(s).m_bDontLetKingMoveStrict = true; }, "STRICT"},
      {"almost strict", SH_KEEPKINGONTHEEDGE,
       [](S& s, B&, P&) {
         WritableHeuristicSettings(s).m_bDontLetKingMoveStrict =
             WritableHeuristicSettings(s).m_bDontLetKingMoveAllowExceptions = true;
       },
       "ALMOST_STRICT"},
      {"edge corner", SH_KEEPKINGONTHEEDGE, [](S& s, B&, P&) { WritableHeuristicSettings(s).m_bEdgeInclCorner = true; },
       "incl.corner"},
      {"strict edge with captured figures, pawns counting", SH_KEEPKINGONTHEEDGE,
       [](S& s, B&, P&) {
         // The corner item between the strictness and the relaxation is empty here, but its comma
         // stays, hence the two commas. The count reads C3 with pawns counting; without them an
         // "f" follows, as in the C2f of the extended edge below.
         WritableHeuristicSettings(s).m_bDontLetKingMoveStrict = true;
         WritableHeuristicSettings(s).m_ucRelaxOnCapturedFigures = 3;
         WritableHeuristicSettings(s).m_bRelaxOnCapturedPawnsToo = true;
       },
       "STRICT,,C3"},
      {"edge relaxation for the extended edge only", SH_KEEPKINGONTHEEDGE,
       [](S& s, B&, P&) {
         // The advanced-pawn relaxation would show as "A", but the second flag reserves the
         // relaxations for the extended edge, so the plain edge shows nothing.
         WritableHeuristicSettings(s).m_bRelaxOnAdvancedPawn = true;
         WritableHeuristicSettings(s).m_bRelaxForExtEdgeOnly = true;
       },
       ""},
      {"edge relaxation: pawn and deferral, no corner", SH_KEEPKINGONTHEEDGE,
       [](S& s, B&, P&) {
         WritableHeuristicSettings(s).m_bRelaxOnAdvancedPawn = true;
         WritableHeuristicSettings(s).m_usDeferCheckMoves = 2;
         // The deferral shows as two items: D with the number of moves from the settings and M
         // with the ply kept in the line state, here D2 and M9. With a deferral of 0, as in the
         // rows above, neither appears.
         s.m_HeuristicLine.m_EdgeChecks.m_usDeferCheckFromPly = 9;
         WritableHeuristicSettings(s).m_bEdgeInclCorner = true;
       },
       "incl.corner,A,D2,M9"},
      {"ext edge relaxation in full", SH_KEEPKINGWITHINEXTEDGE,
       [](S& s, B&, P&) {
         // For the extended edge the relaxations come first and corner and strictness last, the
         // reverse of the plain edge. Its strictness has a flag of its own, m_bExtEdgeStrict, and
         // is written in small letters.
         WritableHeuristicSettings(s).m_ucRelaxOnCapturedFigures = 2;
         WritableHeuristicSettings(s).m_bRelaxOnAdvancedPawn = true;
         WritableHeuristicSettings(s).m_usDeferCheckMoves = 4;
         s.m_HeuristicLine.m_EdgeChecks.m_usDeferCheckFromPly = 11;
         WritableHeuristicSettings(s).m_bEdgeInclCorner = true;
         WritableHeuristicSettings(s).m_bExtEdgeStrict = true;
       },
       "C2f,A,D4,M11,incl.corner,strict"},
      {"one colour: white squares", SH_ONECOLORPLAYPOSSIBLE, [](S&, B& b, P&) { b.m_ucPlayFlags = 1; },
       "WhiteSquaresOnly"},
      {"one colour: black squares", SH_ONECOLORPLAYPOSSIBLE, [](S&, B& b, P&) { b.m_ucPlayFlags = 2; },
       "BlackSquaresOnly"},
      {"one colour: separated bishop", SH_ONECOLORPLAYPOSSIBLE, [](S&, B& b, P&) { b.m_ucPlayFlags = 3; },
       "SeparatedBlackBishop"},
      {"main diagonal", SH_DONTLEAVEMAINDIAGONAL,
       [](S& s, B&, P&) { WritableHeuristicSettings(s).m_ucMainDiagonalBlackPiece = 9; }, "B2"},
      {"main diagonal, none", SH_DONTLEAVEMAINDIAGONAL, [](S&, B&, P&) {}, ""},
      {"kept blocked", SH_DONTLETFIGUREUNBLOCK,
       [](S& s, B&, P&) {
         // The count says how many entries of the square list are valid; it must match the squares
         // filled in. Index 0 reads A1 and 63 reads H8.
         s.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 2;
         s.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[0] = 0;
         s.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[1] = 63;
       },
       "A1,H8"},
      {"kept blocked, effective", SH_DONTLETFIGUREUNBLOCK,
       [](S& s, B&, P&) {
         // The effective flag puts EFF ahead of the squares. Square 12 = 8 * 1 + 4 is E2.
         s.m_HeuristicLine.m_Unwritten.m_bKeptBlockedEffective = true;
         s.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 1;
         s.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[0] = 12;
       },
       "EFF,E2"},
      {"forced mate check only", SH_FINDFORCEDMATE,
       [](S& s, B&, P&) { WritableForcedMateSettings(s).m_cForcedMateLevel = 2; }, "CheckOnly"},
      {"forced mate #1", SH_FINDFORCEDMATE, [](S& s, B&, P&) { WritableForcedMateSettings(s).m_cForcedMateLevel = 3; },
       "#1"},
      {"forced mate #2+ preliminary custom", SH_FINDFORCEDMATE,
       [](S& s, B&, P&) {
         // The level picks the base text and is not itself the number shown: 3 gives #1, 6 gives
         // #2+ and 9 gives #5. The two flags together append the rest.
         WritableForcedMateSettings(s).m_cForcedMateLevel = 6;
         WritableForcedMateSettings(s).m_bForcedMateInitialEdgePass = true;
         WritableForcedMateSettings(s).m_bForcedMateCycleTwice = true;
       },
       "#2+-Preliminary-Custom"},
      {"forced mate #5", SH_FINDFORCEDMATE, [](S& s, B&, P&) { WritableForcedMateSettings(s).m_cForcedMateLevel = 9; },
       "#5"},
      {"forced mate level 1", SH_FINDFORCEDMATE,
       [](S& s, B&, P&) { WritableForcedMateSettings(s).m_cForcedMateLevel = 1; }, ""},
      {"promoted queen strict", SH_DONTLETPROMOTEDQUEENMOVE,
       [](S& s, B&, P&) { WritableHeuristicSettings(s).m_bDontLetPromotedStrict = true; }, "strict"},
      {"promoted figure strict", SH_DONTLETPROMOTEDFIGUREMOVE,
       [](S& s, B&, P&) { WritableHeuristicSettings(s).m_bDontLetPromotedStrict = true; }, "strict"},
      {"key line", SH_KEYLINE, [](S&, B&, P& p) { p.m_nKeyLine = 5; }, "F"},
      {"key diagonal", SH_KEYDIAGONAL, [](S&, B&, P& p) { p.m_shKeyDiagonal = 0 | (63 << 8); }, "A1-H8"},
      {"key diagonal unset", SH_KEYDIAGONAL, [](S&, B&, P& p) { p.m_shKeyDiagonal = 0xFFFF; }, "-"},
      {"pawns too", SH_DONTLOSEANYFIGURES,
       [](S& s, B&, P&) { WritableHeuristicSettings(s).m_ucDontLoseFiguresPawns = 1; }, "incl.pawns"},
      {"promotable pawns", SH_DONTLOSEANYFIGURES,
       [](S& s, B&, P&) { WritableHeuristicSettings(s).m_ucDontLoseFiguresPawns = 3; }, "incl.pawnsBeforePromo"},
      {"key square", SH_KEYSQUARE, [](S& s, B&, P&) { WritableHeuristicSettings(s).m_ucKeySquare = 36; }, "E5"},
      {"surrounded strict", SH_ASSERTBLACKKINGSURROUNDED,
       [](S& s, B&, P&) { WritableHeuristicSettings(s).m_bAssertSurroundedStrict = true; }, "strict"},
      {"key white figure", SH_KEYWHITEFIGURE,
       [](S& s, B&, P&) { WritableHeuristicSettings(s).m_ucKeyWhiteFigureSquare = 2; }, "C1"},
      {"near corner in squares", SH_KEEPKINGNEARCORNER,
       [](S& s, B&, P&) { WritableHeuristicSettings(s).m_cKeepNearCornerDistance = 2; }, "2S"},
      {"near corner, distance 0", SH_KEEPKINGNEARCORNER, [](S&, B&, P&) {}, "0M"},
      {"near corner in moves", SH_KEEPKINGNEARCORNER,
       [](S& s, B&, P&) { WritableHeuristicSettings(s).m_cKeepNearCornerDistance = -3; }, "3M"},
      {"sea snake", SH_SEASNAKE,
       [](S& s, B&, P&) {
         // Square 19 = 8 * 2 + 3 is D3. The turn-back square 255 is no square and leaves its place
         // empty, but the comma before it stays.
         WritableSeaSnake(s).m_SeaSnake.m_cApproachSquare = 19;
         WritableSeaSnake(s).m_SeaSnake.m_ucTurnBackSquare = 255;
       },
       "D3,"},
      {"sea snake with the detection's count", SH_SEASNAKE,
       [](S& s, B&, P&) {
         WritableSeaSnake(s).m_SeaSnake.m_cApproachSquare = 19;
         WritableSeaSnake(s).m_SeaSnake.m_ucTurnBackSquare = 20;
         // A count above 0 adds a third item. At -1, as in the next row, the item and its comma
         // are both left out.
         WritableSeaSnake(s).m_cSeaSnakeCount = 12;
       },
       "D3,E3,12"},
      {"sea snake, a count of 0 or below not shown", SH_SEASNAKE,
       [](S& s, B&, P&) {
         WritableSeaSnake(s).m_SeaSnake.m_cApproachSquare = 19;
         WritableSeaSnake(s).m_SeaSnake.m_ucTurnBackSquare = 20;
         WritableSeaSnake(s).m_cSeaSnakeCount = -1;
       },
       "D3,E3"},
      {"a bit without a detail", SH_AREKINGSNEAR, [](S&, B&, P&) {}, ""},
  };
  for (const TDetailCase& c : cases) {
    // A new board for each row keeps one row's settings from showing up in the next row's detail.
    TTextBoard fresh;
    c.set(fresh.State(), *fresh.m_Root.get(), fresh.m_Problem);
    EXPECT_EQ(SpecialHeuristicDetail(c.bit, fresh.m_Root.get()), c.detail) << c.what;
  }
  // This bit is chosen because it gives "0M" on a board with all parameters off, so the empty text
  // here must come from the missing board.
  EXPECT_EQ(SpecialHeuristicDetail(SH_KEEPKINGNEARCORNER, nullptr), "") << "no board, no detail";
}

// Settings pile up through this test. With strictness as the whole detail the edge bit is shown
// under its other name and without brackets; other details follow their name in brackets. Items
// are joined by a comma and a space, lowest bit first, whatever order the word was put together
// in.
TEST_F(SpecialHeuristicsTexts, ASetReadsItemByItemWithTheStrictFormsRenamed) {
  TSearchStatePlain& st = State();
  WritableHeuristicSettings(st).m_bDontLetKingMoveStrict = true;
  WritableForcedMateSettings(st).m_cForcedMateLevel = 3;
  EXPECT_EQ(Text(SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE | SH_3MOVESTOMATE),
            "SH_DONTLETKINGMOVE, SH_FINDFORCEDMATE(#1), SH_3MOVESTOMATE");
  // The detail now is ALMOST_STRICT in place of STRICT; the item keeps the other name and shows
  // the exceptions in brackets.
  WritableHeuristicSettings(st).m_bDontLetKingMoveAllowExceptions = true;
  EXPECT_EQ(Text(SH_KEEPKINGONTHEEDGE), "SH_DONTLETKINGMOVE(excptns)");
  // A longer detail keeps the plain name.
  WritableHeuristicSettings(st).m_bEdgeInclCorner = true;
  EXPECT_EQ(Text(SH_KEEPKINGONTHEEDGE), "SH_KEEPKINGONTHEEDGE(ALMOST_STRICT,incl.corner)");
  EXPECT_EQ(Text(SH_REDUCTIONTOGLOBREGPOS | SH_ZUGZWANG | SH_AREKINGSNEAR),
            "SH_AREKINGSNEAR, SH_REDUCTIONTOGLOBREGPOS, SH_ZUGZWANG");
  // The unnamed bits read as "...".
  EXPECT_EQ(Text(0x100 | SH_SAVEQUEENROOK), "..., SH_SAVEQUEEN/ROOK");
}

TEST_F(SpecialHeuristicsTexts, QuickModeAndTheDynamicKeptBlockedNote) {
  EXPECT_EQ(Text(0), "") << "safe mode";
  m_Problem.m_bSafeMode = 0;
  // The suffix brings its own leading space. It shows even with no items, and after an item the
  // separator's space and its own make two, as in the next expectation.
  EXPECT_EQ(Text(0), " QuickMode");
  EXPECT_EQ(Text(SH_AREKINGSNEAR), "SH_AREKINGSNEAR,  QuickMode");
  EXPECT_EQ(Text(SH_AREKINGSNEAR, false), "SH_AREKINGSNEAR") << "the root's own text names no quick mode";
  // Search mode 2 drops the suffix although safe mode is still off; the names of the bits stay.
  // Mode 1 is put back below so that the note can be seen together with the suffix.
  m_Root->m_ucSearchMode = 2;
  EXPECT_EQ(Text(SH_AREKINGSNEAR), "SH_AREKINGSNEAR") << "no quick mode without special heuristics";
  m_Root->m_ucSearchMode = 1;
  WritableHeuristicSettings(State()).m_bApplyDLFUDynamically = false;
  EXPECT_EQ(Text(SH_AREKINGSNEAR), "SH_AREKINGSNEAR,  QuickMode (CannotApplyDLFUDynamically)");
  m_Problem.m_bSafeMode = 1;
  // The note does not depend on quick mode: with safe mode on again it stands alone, with its
  // leading space.
  EXPECT_EQ(Text(0), " (CannotApplyDLFUDynamically)");
}

// In search mode 2 the problem's text is "none" even though the board's word still holds a bit,
// whereas SpecialHeuristicsText goes on naming the bit. Safe mode is off to show that this text
// carries no quick-mode suffix either.
TEST_F(SpecialHeuristicsTexts, TheProblemKeepsNoneForASearchWithoutHeuristics) {
  m_Root->m_uiSpecialHeuristics = SH_AREKINGSNEAR;
  m_Problem.m_bSafeMode = 0;
  EXPECT_EQ(ProblemHeuristicsText(m_Root.get()), "SH_AREKINGSNEAR");
  m_Root->m_ucSearchMode = 2;
  EXPECT_EQ(ProblemHeuristicsText(m_Root.get()), "none");
}

}  // namespace
