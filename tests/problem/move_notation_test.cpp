/*
 * Tests reading long move text against a board and writing short move text from the position after
 * a move. A placement becomes a root board, moves are made on child slots, and the tests look at
 * the child, its parent or the refusal message. The side to move follows from the plies left, odd
 * for White and even for Black.
 */
#include "problem/move_notation.h"

#include <gtest/gtest.h>

#include <string>

#include "board/chess_exception.h"
#include "board/search_context.h"
#include "move_test_helpers.h"
#include "platform/language.h"
#include "problem/fen.h"
#include "problem/shown_board_moves.h"

namespace {

using movetest::ParseMove;

// A root board of its own line, set from a FEN placement.
class TLineBoard {
 public:
  // Zero plies picks a default whose parity gives the side: 9 for White, 8 for Black. A caller
  // that names the plies fixes the side by their parity, and whiteToMove is then not read.
  TLineBoard(const char* placement, bool whiteToMove, int plies = 0) : m_Board(true) {
    bool restricted = false, enPassant = false;
    EXPECT_TRUE(ParseFen(&m_Board, placement, restricted, enPassant)) << placement;
    if (plies == 0) plies = whiteToMove ? 9 : 8;
    m_Board.m_usPliesLeft = m_Board.m_usRootPlies = static_cast<std::uint16_t>(plies);
    // The line's root is the address of m_Board itself, so this object must outlive the children a
    // test uses.
    m_Board.m_pSearchContext->m_State->m_Line.m_pRootNode = &m_Board;
  }
  ~TLineBoard() { FreeSearchContext(&m_Board); }
  TLineBoard(const TLineBoard&) = delete;
  TLineBoard& operator=(const TLineBoard&) = delete;
  TChessboard* get() { return &m_Board; }

 private:
  TChessboard m_Board;
};

// Plays the move on the board's child slot and returns the child.
TChessboard* Played(TChessboard* board, const char* move) {
  EXPECT_TRUE(TryMakeMoveOnBoard(board, ParseMove(move))) << move;
  return ChildSlotOf(board);
}

constexpr const char* INITIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// Gives the refusal as a string, and a marker for accepted text, so a wrongly accepted move shows
// up readably in the comparison.
std::string ParseError(TChessboard* board, const char* text) {
  try {
    ParseMoveText(board, text);
  } catch (const ChessException& e) {
    return e.m_sMessage;
  }
  return "(accepted)";
}

TEST(ParseMoveText, LongFormsAreAcceptedShortFormsRefused) {
  TLineBoard board(INITIAL, true);
  for (const char* text : {"e2-e4", "e2e4", " e2-e4 ", "Ng1-f3", "Ng1f3", "Ng1xf3", "Ng1:f3"}) {
    const TMove move = ParseMoveText(board.get(), text);
    // Squares count from a1 = 0, eight to a rank: g1 is 6 and e2 is 1 * 8 + 4 = 12.
    const int from = text[0] == 'N' ? 6 : 12;
    EXPECT_EQ(move.m_ucFrom, from) << text;
  }
  // The move was made on the child slot with the board as its parent.
  ParseMoveText(board.get(), "e2-e4");
  const TChessboard* child = ChildSlotOf(board.get());
  EXPECT_EQ(child->m_pParent, board.get());
  EXPECT_EQ(child->m_ucSquares[28], WHITE_PAWN);
  EXPECT_EQ(board.get()->m_ucSquares[12], WHITE_PAWN);  // the board itself is unchanged
}

TEST(ParseMoveText, Refusals) {
  TLineBoard board(INITIAL, true);
  // Blanks at the ends do not count. e2-e44 then has six characters, as many as Ng1-f3, and fails
  // on its squares, while e2--e44 has seven and fails on its length.
  struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "Empty string"},
      {"   ", "Empty string"},
      {":e4", "Improper move description"},
      {"x2-e4", "Improper move description"},
      {"e4", "Short notation not supported."},
      {"Nf3", "Short notation not supported."},
      {"Nxf3", "Short notation not supported."},
      {"Nbd2", "Short notation not supported."},
      {"e7-e5", "Improper move description"},   // a Black pawn while White is to move
      {"Bg1-f3", "Improper move description"},  // the wrong figure letter
      {"Xg1-f3", "Improper move description"},  // no figure letter at all
      {"Ra1-a2", "Improper move description"},  // onto its own man
      {"e2-e5", "Illegal move"},
      {"Ng1-g3", "Illegal move"},
      {"e2-d3", "Illegal move"},               // a pawn changing file onto an empty square
      {"e2-e4Q", "Illegal move"},              // a promotion before the last rank
      {"0-0", "Illegal move"},                 // the way is blocked
      {"g1xf3", "Improper move description"},  // read as a capture text, but no pawn stands on g1
      {"e2-e9", "Improper full description of move"},
      {"e2-e44", "Improper full description of move"},
      {"e2--e44", "Improper string length"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseError(board.get(), c.text), c.message) << "'" << c.text << "'";
  // With a knight on e3 the double step is blocked and illegal, while the single step would land
  // on White's own man and gets the other message, as Ra1-a2 does above.
  TLineBoard blocked("rnbqkbnr/pppppppp/8/8/8/4N3/PPPPPPPP/R1BQKBNR", true);
  EXPECT_EQ(ParseError(blocked.get(), "e2-e4"), "Illegal move");
  EXPECT_EQ(ParseError(blocked.get(), "e2-e3"), "Improper move description");
}

TEST(ParseMoveText, SideToMoveFollowsThePlies) {
  TLineBoard board(INITIAL, false);
  EXPECT_EQ(ParseError(board.get(), "e2-e4"), "Improper move description");
  EXPECT_EQ(ParseMoveText(board.get(), "e7-e5").m_ucTo, 36);
}

TEST(ParseMoveText, CastlingNeedsUnmovedMenAndSafeSquares) {
  TLineBoard free("4k3/8/8/8/8/8/8/R3K2R", true);
  EXPECT_EQ(ParseMoveText(free.get(), "0-0").m_ucTo, 6);
  EXPECT_EQ(ParseMoveText(free.get(), "0-0-0").m_ucTo, 2);
  TLineBoard attacked("4kr2/8/8/8/8/8/8/R3K2R", true);  // f1 under fire
  EXPECT_EQ(ParseError(attacked.get(), "0-0"), "Illegal move");
  // The f8 rook bears on the f-file, which this castling does not touch: the king goes from e1
  // over d1 to c1.
  EXPECT_EQ(ParseMoveText(attacked.get(), "0-0-0").m_ucTo, 2);
  TLineBoard checked("4k3/8/8/8/8/8/8/R3K2r", true);
  EXPECT_EQ(ParseError(checked.get(), "0-0-0"), "Illegal move");

  // A rook that went away and came back has lost the right.
  TLineBoard line("4k3/p7/8/8/8/8/8/R3K2R", true);
  // After these four moves only the a-pawn stands elsewhere, so the refusal of 0-0 must come from
  // the earlier moves of the line, not from the squares. The a1 rook never moved and keeps its
  // right.
  TChessboard* b = Played(line.get(), "h1h2");
  b = Played(b, "a7a6");
  b = Played(b, "h2h1");
  b = Played(b, "a6a5");
  EXPECT_EQ(ParseError(b, "0-0"), "Illegal move");
  EXPECT_EQ(ParseMoveText(b, "0-0-0").m_ucTo, 2);
}

TEST(ParseMoveText, EnPassantAndPromotion) {
  TLineBoard line("4k3/3p4/8/4P3/8/8/8/4K3", false);
  TChessboard* b = Played(line.get(), "d7d5");
  const TMove move = ParseMoveText(b, "e5:d6");
  EXPECT_EQ(move.m_ucTo, 43);
  // 35 is d5: the pawn taken en passant goes from there, not from the target square 43, d6.
  EXPECT_EQ(ChildSlotOf(b)->m_ucSquares[35], EMPTY);
  TLineBoard late("4k3/8/3p4/4P3/8/8/8/4K3", true);
  EXPECT_EQ(ParseMoveText(late.get(), "e5:d6").m_ucTo, 43);  // a capture of the pawn that stands there
  TLineBoard promotion("8/P6k/8/8/8/8/8/4K3", true);
  EXPECT_EQ(ParseMoveText(promotion.get(), "a7-a8N").PromotionKind(), KIND_KNIGHT);
  EXPECT_EQ(ParseError(promotion.get(), "a7-a8"), "Illegal move");
  EXPECT_EQ(ParseError(promotion.get(), "a7-a8K"), "Illegal move");
}

TEST(ParseMoveText, MoveLeavingTheKingInCheckIsIllegal) {
  TLineBoard pinned("4k3/4r3/8/8/8/8/4N3/4K3", true);
  EXPECT_EQ(ParseError(pinned.get(), "Ne2-c3"), "Illegal move");
  // Without plies left (Black to move) the move is only checked, not made.
  TLineBoard last("4k3/4p3/8/8/8/8/8/4K3", false, 2);
  last.get()->m_usPliesLeft = 0;
  EXPECT_EQ(ParseMoveText(last.get(), "e7-e5").m_ucTo, 36);
}

TEST(ShortMoveText, ExamplesOfTheRules) {
  struct {
    const char* placement;
    bool white;
    const char* move;
    const char* text;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4K1N1", true, "g1f3", "Nf3"},       {"4k3/8/8/8/8/5N2/8/1N2K3", true, "b1d2", "Nbd2"},
      {"4k3/8/8/3p4/4P3/8/8/4K3", true, "e4d5", "ed5"},     {"4k3/7r/8/8/8/8/8/4K2Q", true, "h1h7", "Q:h7"},
      {"7k/4P3/8/8/8/8/8/4K3", true, "e7e8q", "e8Q"},       {"4k3/8/8/8/8/8/8/R3K3", true, "a1a3", "Ra3"},
      {"4k3/8/8/8/R7/8/8/R3K3", true, "a1a3", "R1a3"},      {"4k3/8/8/8/8/8/8/R3K2R", true, "e1g1", "0-0"},
      {"4k3/8/8/8/8/8/8/R3K2R", true, "e1c1", "0-0-0"},     {"4k3/8/8/4p3/3P4/8/8/4K3", false, "e5d4", "ed4"},
      {"4k3/8/8/2p1p3/3P4/8/8/4K3", false, "e5d4", "e:d4"}, {"Q3Q3/8/8/8/Q7/8/8/4K2k", true, "a8e4", "Qa8-e4"},
      {"4k3/8/8/3p4/2P1P3/8/8/4K3", true, "e4d5", "e:d5"},  {"4k3/8/8/8/8/8/3R4/R3K3", true, "a1d1", "Rad1"},
  };
  // The table fixes how much of the start square is written. Rooks on a1 and a4 share the file, so
  // the rank tells them apart: R1a3. For a8-e4 the queen on e8 shares the rank and the one on a4
  // the file, so neither is enough and the text is Qa8-e4. A sole pawn capture is ed5, but e:d5
  // when a pawn on c4 could take too.
  for (const auto& c : cases) {
    TLineBoard board(c.placement, c.white);
    const TChessboard* after = Played(board.get(), c.move);
    EXPECT_EQ(ShortMoveText(after), c.text) << c.placement << " " << c.move;
    char buffer[SHORT_MOVE_TEXT_SIZE];
    ShortMoveText(after, buffer);
    EXPECT_STREQ(buffer, c.text);
  }
  TLineBoard root(INITIAL, true);
  EXPECT_EQ(ShortMoveText(root.get()), "");
}

TEST(ShortMoveText, PinnedMenAreNoOtherMovers) {
  // The knight on f3 is pinned by the bishop on b7, so it could not have gone to d2.
  TLineBoard board("7k/1b6/8/8/2N5/5N2/8/7K", true);
  const TChessboard* after = Played(board.get(), "c4d2");
  std::uint8_t others[64];
  EXPECT_EQ(CountOtherMovers(after, others), 0);
  EXPECT_EQ(ShortMoveText(after), "Nd2");
  // The same squares without the bishop: f3, index 21, becomes a second mover and the file letter
  // c appears.
  TLineBoard free("7k/8/8/8/2N5/5N2/8/7K", true);
  const TChessboard* both = Played(free.get(), "c4d2");
  ASSERT_EQ(CountOtherMovers(both, others), 1);
  EXPECT_EQ(others[0], 21);
  EXPECT_EQ(ShortMoveText(both), "Ncd2");
  // A king move has no other movers.
  TLineBoard kings("7k/8/8/8/8/8/8/4K3", true);
  EXPECT_EQ(CountOtherMovers(Played(kings.get(), "e1e2"), others), 0);
}

TEST(DefencesText, EndOfALine) {
  g_LanguageId = LANGUAGE_ENGLISH;
  TLineBoard open("4k3/8/8/8/8/8/8/R3K3", true, 1);
  EXPECT_EQ(DefencesText(open.get()), "");
  const TChessboard* quiet = Played(open.get(), "a1a2");
  EXPECT_EQ(DefencesText(quiet), "Last move, no mate. ");
  // A board of its own: another move from open would be made on the child slot that quiet points
  // to, and quiet is read again below.
  TLineBoard checking("4k3/8/8/8/8/8/8/R3K3", true, 1);
  const TChessboard* check = Played(checking.get(), "a1a8");
  EXPECT_EQ(DefencesText(check), "Last move, no mate. Defences: Ke8-e7, Ke8-d7, Ke8-f7");
  // g8 lies on the rook's rank and g7 beside the king on f7, so h7 is the only flight and the
  // heading turns singular.
  TLineBoard single("7k/5K2/8/8/8/8/8/R7", true, 1);
  EXPECT_EQ(DefencesText(Played(single.get(), "a1a8")), "Last move, no mate. Defence: Kh8-h7");
  g_LanguageId = LANGUAGE_POLISH;
  EXPECT_EQ(DefencesText(quiet), "Ostatni ruch, brak mata. ");
  g_LanguageId = LANGUAGE_ENGLISH;
}

TEST(CountLetters, CountsAsciiLetters) {
  EXPECT_EQ(CountLetters("Nb1-c3"), 3);
  EXPECT_EQ(CountLetters("0-0"), 0);
  EXPECT_EQ(CountLetters(""), 0);
}

}  // namespace
