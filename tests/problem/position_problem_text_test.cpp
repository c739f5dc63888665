// A position of a problem's solution as problem text: the stipulation, the
// optional blocks, and the move-count prefix of the description.

#include "problem/position_problem_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/search_context.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/shown_board_moves.h"
#include "problem/sort_indication_text.h"
#include "problem/variant_text.h"

namespace {

// Writes boards taken from a problem's solution as problem text and compares that text with
// literals. ThreeMover supplies a problem with five plies to play, and the later boards come
// either from moves really played or from After, which changes only the ply count. The number of
// plies played is the root plies minus the plies left, and it decides the prefix of the
// description. DescriptionOf cuts out that one line where the rest of the text does not matter.
// The last test builds the text from a bare array of squares, with no problem behind it.
constexpr const char* POSITION = "6k1/8/8/8/8/8/8/K6R";

using movetest::Sq;

// A #3 with a tag, a variant and a sort indication.
std::unique_ptr<TChessProblem> ThreeMover(const std::string& description) {
  auto problem = std::make_unique<TChessProblem>();
  bool castling = false, enPassant = false;
  EXPECT_TRUE(ParseFen(problem->m_pStartBoard, POSITION, castling, enPassant));
  SetDirectMateMoves(problem.get(), 3);
  // A mate in three is 2 * 3 - 1 = 5 plies. Both counts start equal, which means that nothing has
  // been played yet.
  problem->m_pStartBoard->m_usPliesLeft = problem->m_pStartBoard->m_usRootPlies = 5;
  problem->m_wsDescription = description;
  problem->m_setTags.insert("miniature");
  TVariant variant;
  ParseVariantText(variant, "{Main variant} Ka1-b1 Kg8-f8", false);
  problem->m_mapVariants[variant.m_wsName] = variant;
  ParseSortIndications(problem->m_SortIndications, "1.Ka1-b1");
  return problem;
}

// The board `plies` plies after the start (the position itself unchanged).
TChessboard After(const TChessProblem& problem, int plies) {
  TChessboard board = *problem.m_pStartBoard;
  // After 3 plies 5 - 3 = 2 are left. The count must not exceed the root plies, or the unsigned
  // value would wrap.
  board.m_usPliesLeft = static_cast<std::uint16_t>(board.m_usRootPlies - plies);
  return board;
}

std::string DescriptionOf(const std::string& text) {
  // 13 is the length of the label with its colon and space. The text has to contain the label.
  const std::size_t start = text.find("Description: ") + 13;
  return text.substr(start, text.find('\n', start) - start);
}

TEST(ProblemEntryText, StartPositionCarriesEverything) {
  auto problem = ThreeMover("Loyd");
  const std::string text = ProblemEntryText(problem->m_pStartBoard, true, 0, true);
  // The blocks are built with the same writers as the tested text, so this comparison settles
  // their order and the joints between them; the searches below pin literal lines of the tags and
  // variants.
  const std::string expected = "#3\n" + WriteTagsLine(problem.get()) + WriteVariantsBlock(problem->m_mapVariants, 0) +
                               "//@SortIndications: " + JoinSortIndications(problem->m_SortIndications) + "\n" +
                               "{  Description: Loyd\n  FEN: " + POSITION + "\n}";
  EXPECT_EQ(text, expected);
  EXPECT_NE(text.find("//#miniature\n"), std::string::npos);
  EXPECT_NE(text.find("//!VARIANTS\n"), std::string::npos);
  // Without the flags only the stipulation and the body.
  EXPECT_EQ(ProblemEntryText(problem->m_pStartBoard, false, 0, false),
            std::string("#3\n{  Description: Loyd\n  FEN: ") + POSITION + "\n}");
}

TEST(ProblemEntryText, PlayedMovesCountInTheDescription) {
  auto problem = ThreeMover("Loyd");
  TChessboard* start = problem->m_pStartBoard;
  ASSERT_TRUE(TryMakeMoveOnBoard(start, MakeMove(Sq("a1"), Sq("b1"))));
  // The position after a move is read from the child slot of the board it was played on, so the
  // next move has to be made on that child.
  TChessboard* afterWhite = ChildSlotOf(start);
  const std::string text = ProblemEntryText(afterWhite, true, 0, true);
  // Variants and sort indications belong to the start position only.
  EXPECT_EQ(text, "#3\n//#TAGS\n//#miniature\n{  Description: After 1* move(s): Loyd\n  FEN: 6k1/8/8/8/8/8/8/1K5R\n}");
  ASSERT_TRUE(TryMakeMoveOnBoard(afterWhite, MakeMove(Sq("g8"), Sq("f8"))));
  // The star marks a White move without its reply. Once Black has answered, one full move is done,
  // the star goes and the stipulation drops from #3 to #2.
  const std::string next = ProblemEntryText(ChildSlotOf(afterWhite), false, 0, false);
  EXPECT_EQ(next, "#2\n{  Description: After 1 move(s): Loyd\n  FEN: 5k2/8/8/8/8/8/8/1K5R\n}");
}

TEST(ProblemEntryText, MoveCountPrefixes) {
  struct TCase {
    const char* m_szDescription;
    int m_iPlies;
    const char* m_szExpected;
  };
  // An old count is turned into plies and the new ones are added: "After 2 moves" is 4, plus 3 is
  // 7, written 4*; "After 2*" is 3, plus 1 is 4, written 2. Text in front of a recognised count is
  // dropped. A zero, a count such as 2x, or an "After" with no "moves:" behind it is not
  // recognised, so the whole description stays and gets a new prefix.
  const TCase cases[] = {
      {"After 2 moves: Study", 3, "After 4* move(s): Study"},
      {"Famous. After 2* move(s): text", 1, "After 2 move(s): text"},
      {"After 2x move(s): text", 1, "After 1* move(s): After 2x move(s): text"},
      {"After 0 move(s): text", 2, "After 1 move(s): After 0 move(s): text"},
      {"Nothing before", 4, "After 2 move(s): Nothing before"},
      {"move(s): After 1 moves: x", 1, "After 2* move(s): x"},
      {"x move(s): y moves: After 3", 1, "After 1* move(s): x move(s): y moves: After 3"},
      {"After 3 move(s): a After 1 moves: b", 2, "After 4 move(s): a After 1 moves: b"},
  };
  for (const TCase& c : cases) {
    auto problem = ThreeMover(c.m_szDescription);
    TChessboard board = After(*problem, c.m_iPlies);
    EXPECT_EQ(DescriptionOf(ProblemEntryText(&board, false, 0, false)), c.m_szExpected) << c.m_szDescription;
  }
}

TEST(ProblemEntryText, DescriptionIsCutTo512Characters) {
  auto problem = ThreeMover(std::string(600, 'a'));
  EXPECT_EQ(DescriptionOf(ProblemEntryText(problem->m_pStartBoard, false, 0, false)), std::string(512, 'a'));
  // Characters, not bytes: a two-byte letter counts once.
  std::string polish;
  for (int i = 0; i < 600; ++i) polish += "\xC5\x82";  // U+0142
  problem->m_wsDescription = polish;
  // 512 letters of two bytes each make 1024 bytes, so the cut must not fall inside a letter.
  EXPECT_EQ(DescriptionOf(ProblemEntryText(problem->m_pStartBoard, false, 0, false)), polish.substr(0, 1024));
}

TEST(PositionAsProblemText, ShownPositionBecomesAProblem) {
  // Squares left at zero are written as empty.
  std::uint8_t squares[64] = {};
  squares[Sq("b1")] = WHITE_KING;
  squares[Sq("h1")] = WHITE_ROOK;
  squares[Sq("f8")] = BLACK_KING;
  // The second argument is one more than the plies played: 4 means 3 plies, hence 2*, and 3 means
  // 2 plies, hence 1.
  EXPECT_EQ(PositionAsProblemText(3, 4, "Study", squares),
            "#3\n{  Description: After 2* move(s): Study\n  FEN: 5k2/8/8/8/8/8/8/1K5R\n}");
  EXPECT_EQ(PositionAsProblemText(2, 3, "Study", squares),
            "#2\n{  Description: After 1 move(s): Study\n  FEN: 5k2/8/8/8/8/8/8/1K5R\n}");
}

}  // namespace
