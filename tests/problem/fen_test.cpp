/*
 * Checks the reading and writing of FEN text, and with it square names, position id text and the
 * distance between placements. TFenBoard supplies a root board: a test parses text into it, calls
 * SetPlies where the side to move matters, and compares what the writer gives back. Play goes down
 * a line through child slots, so the written castling and en-passant fields can be checked against
 * the moves played. The start position reader is tested apart, as it checks the fields more
 * strictly and throws with a reason where ParseFen returns false.
 */
#include "problem/fen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "board/line_rights.h"
#include "board/position_id.h"
#include "board/search_context.h"
#include "board/text_error.h"
#include "move_test_helpers.h"
#include "problem/placement_distance.h"
#include "problem/position_id_text.h"
#include "problem/shown_board_moves.h"
#include "problem/square_text.h"

namespace {

using movetest::ParseMove;

// A root board with its own search context (root of its own line).
class TFenBoard {
 public:
  TFenBoard() : m_Board(true) {}
  // Frees the search context that belongs to the board. Copying is deleted below, so this runs
  // once for each board built.
  ~TFenBoard() { FreeSearchContext(&m_Board); }
  TFenBoard(const TFenBoard&) = delete;
  TFenBoard& operator=(const TFenBoard&) = delete;
  TChessboard* get() { return &m_Board; }
  TChessboard* operator->() { return &m_Board; }

  // Clears both flags first, so one object can read several texts in turn. ParseFen itself clears
  // the castling flag but leaves an en-passant flag that is already set.
  bool Parse(const std::string& text) {
    m_bCastlingRestricted = m_bEnPassant = false;
    return ParseFen(&m_Board, text, m_bCastlingRestricted, m_bEnPassant);
  }
  // Side to move from the FEN's second field; the board is the root.
  void SetPlies(bool whiteToMove, int plies = 0) {
    // The parity of the plies left gives the side to move: odd is White, even is Black. Zero means
    // pick 5 or 4 by the side; another value is used as given and overrides whiteToMove, so its
    // parity must fit the side.
    if (plies == 0) plies = whiteToMove ? 5 : 4;
    // With both counters equal no ply counts as played, which is why such a board is written with
    // move number 1.
    m_Board.m_usPliesLeft = m_Board.m_usRootPlies = static_cast<std::uint16_t>(plies);
  }

  bool m_bCastlingRestricted = false;
  bool m_bEnPassant = false;

 private:
  TChessboard m_Board;
};

// Plays a move on the child slot and returns the child.
TChessboard* Play(TChessboard* board, const char* move) {
  EXPECT_TRUE(TryMakeMoveOnBoard(board, ParseMove(move))) << move;
  // The caller gets a plain pointer into the line of the root board and frees nothing, so the
  // TFenBoard at the root must stay in scope while the pointer is used.
  return ChildSlotOf(board);
}

TEST(Fen, PlacementRoundTrip) {
  const char* placements[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
      "8/8/8/8/8/8/8/K6k",
      "4k3/8/8/8/8/8/8/R3K2R",
      "r3k2r/8/8/8/8/8/8/4K3",
      "4R2k/6p1/6Kn/8/8/8/8/7R",
      "1n1qkb1r/P2ppp1P/8/2pP4/8/8/1PP2PP1/R1B1K1NR",
      "7k/5Q2/6K1/8/8/8/8/8",
  };
  for (const char* placement : placements) {
    TFenBoard board;
    ASSERT_TRUE(board.Parse(placement)) << placement;
    // The second argument true asks for the placement alone; with false the other five fields
    // follow.
    EXPECT_EQ(GetFenString(board.get(), true), placement);
    // And a second time through the text just written.
    TFenBoard again;
    ASSERT_TRUE(again.Parse(GetFenString(board.get(), true)));
    // Compares the codes and not the text, because two different codes can be written with the
    // same letter, as the capture-only pawn shows further down.
    EXPECT_EQ(0, std::memcmp(board->m_ucSquares, again->m_ucSquares, 64)) << placement;
  }
}

// The castling letters written come from the kings and rooks at home, so each text states just the
// rights its men can have. For example r3k3 over 4K2R gives Kq. A text that stated fewer would
// raise the flag and be written back differently.
TEST(Fen, FullTextRoundTripOnARootBoard) {
  const char* texts[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
      "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1",
      "r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1",
      "4k3/8/8/8/8/8/8/4K3 b - - 0 1",
      "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
  };
  for (const char* text : texts) {
    TFenBoard board;
    ASSERT_TRUE(board.Parse(text)) << text;
    EXPECT_FALSE(board.m_bCastlingRestricted) << text;
    EXPECT_FALSE(board.m_bEnPassant) << text;
    // The writer takes the side from the plies and not from the text that was parsed, so the side
    // field is carried over by hand.
    board.SetPlies(std::strstr(text, " w ") != nullptr);
    EXPECT_EQ(GetFenString(board.get(), false), text);
  }
}

// Input may use g, s, w and h, which come back as b, n, r and q, so a text is not always written
// as it was read. Case still tells the colour.
TEST(Fen, LettersReadAndWritten) {
  TFenBoard board;
  // Polish letters and either case read as the men they name.
  ASSERT_TRUE(board.Parse("gswhk3/8/8/8/8/8/8/GSWHK3"));
  EXPECT_EQ(GetFenString(board.get(), true), "bnrqk3/8/8/8/8/8/8/BNRQK3");

  // The capture-only pawn is written as the Black pawn it is; read back it is a plain one.
  ASSERT_TRUE(board.Parse("4k3/8/8/8/8/8/p7/4K3"));
  // Squares count from a1 = 0 along each rank and then upwards, so 8 is a2, where the p of the
  // text stands.
  board->m_ucSquares[8] = BLACK_CAPTURE_ONLY_PAWN;
  const std::string written = GetFenString(board.get(), true);
  EXPECT_EQ(written, "4k3/8/8/8/8/8/p7/4K3");
  TFenBoard again;
  ASSERT_TRUE(again.Parse(written));
  EXPECT_EQ(again->m_ucSquares[8], BLACK_PAWN);

  // Unknown kinds are written E or e.
  board->m_ucSquares[9] = WHITE | 0x03;
  board->m_ucSquares[10] = BLACK | 0x1F;
  EXPECT_EQ(GetFenString(board.get(), true), "4k3/8/8/8/8/8/pEe5/4K3");
}

// ParseFen and IsValidFen must both refuse each text. The last rows break the rules of chess and
// not the form: K3K3 fills its eight squares but holds two White kings, and 4k2R over 4K2r has
// each king attacked by a rook along its own rank.
TEST(Fen, MalformedOrIllegalTextsAreRefused) {
  const char* texts[] = {
      " 4k3/8/8/8/8/8/8/4K3",        // leading blank
      "4k3/8/8/8/{8/8/8/4K3",        // a comment brace
      "4k3",                         // no '/'
      "",                            //
      "4k3/8/8/8/8/8/4K3",           // seven ranks
      "4k3/8/8/8/8/8/8/8/4K3",       // nine ranks
      "4k3/8/8/8/8/8/8/4K3/",        // a ninth, empty rank
      "4k2/8/8/8/8/8/8/4K3",         // a rank of 7
      "4k4/8/8/8/8/8/8/4K3",         // a rank of 9
      "4k3/8/8/8/8/8/8/4K2R1",       // a rank of 9 by a trailing digit
      "4k3/0/8/8/8/8/8/4K3",         // digit 0
      "4k3/9/8/8/8/8/8/4K3",         // digit 9
      "4k3/8/8/8/3X4/8/8/4K3",       // an unknown letter
      "4k3/8/8/8/3-4/8/8/4K3",       // an unknown character
      "4k2P/8/8/8/8/8/8/4K3",        // pawn on rank 8
      "4k3/8/8/8/8/8/8/p3K3 w - -",  // pawn on rank 1
      "4k3/8/8/8/8/8/8/K3K3",        // two White kings
      "4k2R/8/8/8/8/8/8/4K2r",       // both kings in check
  };
  for (const char* text : texts) {
    TFenBoard board;
    EXPECT_FALSE(board.Parse(text)) << '"' << text << '"';
    EXPECT_FALSE(IsValidFen(text)) << '"' << text << '"';
  }
}

TEST(Fen, BarePlacementKeepsEveryCastlingAllowed) {
  TFenBoard board;
  ASSERT_TRUE(board.Parse("8/8/8/8/8/8/8/K6k"));
  EXPECT_FALSE(board.m_bCastlingRestricted);
  EXPECT_FALSE(board.m_bEnPassant);
  ASSERT_TRUE(board.Parse("r3k2r/8/8/8/8/8/8/R3K2R"));
  EXPECT_FALSE(board.m_bCastlingRestricted);
  // 15 has the four low bits set, one for each castling, since all kings and rooks stand at home
  // and the line holds no moves.
  EXPECT_EQ(CastlingRightsFromHistory(board.get()), 15);
}

// The flag rises when the field leaves out a right that the men at home could have. R3K2R with Qkq
// lacks K, and r3k3 with K lacks q, so both are restricted. Where no king and rook stand at home,
// "-" withholds nothing and the flag stays down.
TEST(Fen, CastlingFieldThatWithholdsARightRaisesTheFlag) {
  const struct {
    const char* m_pText;
    bool m_bRestricted;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/R3K2R b - - 0 1", true},  // the side field changes nothing
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", false}, {"4k3/8/8/8/8/8/8/R3K2R w K - 0 1", true},
      {"4k3/8/8/8/8/8/8/R3K2R w Qkq - 0 1", true}, {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", false},  // nothing to castle
      {"r3k3/8/8/8/8/8/8/4K3 w q - 0 1", false},   {"r3k3/8/8/8/8/8/8/4K3 w K - 0 1", true},
      {"4k3/8/8/8/8/8/8/R3K2R  ", true},  // a trailing blank: an empty castling field
  };
  for (const auto& c : cases) {
    TFenBoard board;
    ASSERT_TRUE(board.Parse(c.m_pText)) << c.m_pText;
    EXPECT_EQ(board.m_bCastlingRestricted, c.m_bRestricted) << c.m_pText;
  }
}

// Calls ParseFen directly, since TFenBoard::Parse clears both flags beforehand and would hide what
// ParseFen does with old values.
TEST(Fen, EnPassantFieldOnlyRaisesTheFlag) {
  bool restricted = true;
  bool enPassant = false;
  TFenBoard board;
  ASSERT_TRUE(ParseFen(board.get(), "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", restricted, enPassant));
  EXPECT_TRUE(enPassant);
  EXPECT_FALSE(restricted);  // cleared on entry
  enPassant = false;
  // Runs of blanks count as one separator; otherwise the fields would shift and the "-" would be
  // missed.
  ASSERT_TRUE(ParseFen(board.get(), "4k3/8/8/8/4P3/8/8/4K3   b   -   -  0 1", restricted, enPassant));
  EXPECT_FALSE(enPassant);
  enPassant = true;  // never cleared by the reader
  ASSERT_TRUE(ParseFen(board.get(), "4k3/8/8/8/4P3/8/8/4K3 b - - 0 1", restricted, enPassant));
  EXPECT_TRUE(enPassant);
}

// Each move uses up one ply, so the side changes with the parity of 11, 10, 9 and 8. The move
// number is 1 plus half the plies played, rounded down: 1, 1, 2, 2. The en-passant square is
// written after a double step even when no enemy pawn can take: e3 appears though Black's pawns
// are all still at home.
TEST(Fen, SideToMoveEnPassantAndMoveNumberFollowTheLine) {
  TFenBoard root;
  ASSERT_TRUE(root.Parse("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"));
  root.SetPlies(true, 11);
  EXPECT_EQ(GetFenString(root.get(), false), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  TChessboard* board = Play(root.get(), "e2e4");
  EXPECT_EQ(GetFenString(board, false), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  board = Play(board, "e7e5");
  EXPECT_EQ(GetFenString(board, false), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");
  board = Play(board, "g1f3");
  EXPECT_EQ(GetFenString(board, false), "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 0 2");
  // A given move number replaces the computed one.
  char buffer[FEN_BUFFER_SIZE];
  // The caller supplies the buffer, which must hold FEN_BUFFER_SIZE characters. The last argument
  // 17 stands in place of the 2 that three plies would give.
  EXPECT_STREQ(WriteFen(board, buffer, false, 17), "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 0 17");
}

// The placement alone cannot decide the castling field. After e1f1, h8g8 and f1e1 the White king
// and both rooks stand at home, yet K and Q are gone because the line holds the king's moves.
TEST(Fen, KingThatLeftAndCameBackHasNoCastling) {
  TFenBoard root;
  ASSERT_TRUE(root.Parse("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R"));
  root.SetPlies(true, 11);
  TChessboard* board = Play(root.get(), "e1f1");
  board = Play(board, "h8g8");
  board = Play(board, "f1e1");
  EXPECT_EQ(board->m_ucSquares[4], WHITE_KING);
  EXPECT_EQ(GetFenString(board, false), "r3k1r1/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b q - 0 2");
  // A rook that went away and came back gives up its side only.
  board = Play(board, "g8h8");
  // The placement is that of the root again, but only q is left: K and Q went with the king's
  // moves, k with the trip of the h8 rook.
  EXPECT_EQ(GetFenString(board, false), "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w q - 0 3");
}

TEST(Fen, LongestTextFitsTheBuffer) {
  TFenBoard board;
  // Fills the squares directly, since a board with 48 White pawns is not one to be read from text.
  // With no empty square, no digit shortens a rank and the placement takes 64 letters and 7
  // slashes.
  for (int s = 0; s < 64; ++s)
    board->m_ucSquares[s] = s < 8 ? WhiteBackRank[s] : s >= 56 ? BlackBackRank[s - 56] : WHITE_PAWN;
  board.SetPlies(true);
  char buffer[FEN_BUFFER_SIZE];
  const std::string text = WriteFen(board.get(), buffer, false, 65535);
  EXPECT_EQ(text, "rnbqkbnr/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP/RNBQKBNR w KQkq - 0 65535");
  // Must be strictly smaller, because the buffer also holds the terminating zero: this text has 88
  // characters and needs 89.
  EXPECT_LT(text.size(), static_cast<std::size_t>(FEN_BUFFER_SIZE));
}

// A looser check than IsValidFen: it adds up the squares of the whole placement and counts the
// kings. K7k makes 65 squares and seven ranks make 56, so both fail, while 9 and 7 together make
// the 16 of two ranks and pass. Fields after the placement do not matter.
TEST(Fen, IsValidFenPlacementCountsMenAndKings) {
  EXPECT_TRUE(IsValidFenPlacement("8/8/8/8/8/8/8/K6k"));
  EXPECT_TRUE(IsValidFenPlacement("8/8/8/8/8/8/8/K6k w - - 0 1"));
  EXPECT_TRUE(IsValidFenPlacement("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"));
  EXPECT_FALSE(IsValidFenPlacement("8/8/8/8/8/8/8/K5Kk"));
  EXPECT_FALSE(IsValidFenPlacement("8/8/8/8/8/8/K6k"));
  EXPECT_FALSE(IsValidFenPlacement("8/8/8/8/8/8/8/K7k"));
  // Ranks are not checked one by one: only the totals count.
  EXPECT_TRUE(IsValidFenPlacement("9/7/8/8/8/8/8/K6k"));
}

// The number is the file plus eight times the rank, both counted from 0: e4 is 4 + 3 * 8 = 28. The
// file letter may be upper or lower case.
TEST(SquareText, NamesReadAndRefused) {
  EXPECT_EQ(String2Square("a1"), 0);
  EXPECT_EQ(String2Square("H8"), 63);
  EXPECT_EQ(String2Square("e4"), 28);
  EXPECT_EQ(String2Square("e4-e5"), 28);  // the first two characters
  // The values lie just outside the ranges: i follows h, the backquote comes right before a in
  // ASCII, and 0 and 9 enclose 1 to 8. A text shorter than two characters must throw as well.
  for (const char* text : {"i1", "a9", "a0", "`1", "a", "", "1a"}) {
    try {
      String2Square(text);
      // Reached only when nothing was thrown, so a square name accepted by mistake is reported
      // here.
      ADD_FAILURE() << text;
    } catch (const TTextError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Error in String2Square() ") + text);
    }
  }
}

TEST(PositionIdText, RoundTripAndRefusals) {
  TFenBoard board;
  ASSERT_TRUE(board.Parse("4R2k/6p1/6Kn/8/8/8/8/7R"));
  const std::string text = ToAlphanum6(TChessboardId(board->m_ucSquares));
  TChessboard other;
  other.m_usPliesLeft = 77;
  ASSERT_TRUE(ParseChessboardIdText(&other, text));
  EXPECT_EQ(0, std::memcmp(board->m_ucSquares, other.m_ucSquares, 64));
  EXPECT_EQ(other.m_usPliesLeft, 77);  // nothing but the squares changes

  // Taken after a successful read, so the last comparison shows that three refusals in a row wrote
  // nothing, not even squares decoded before the text ran out.
  std::uint8_t before[64];
  std::memcpy(before, other.m_ucSquares, 64);
  EXPECT_FALSE(ParseChessboardIdText(&other, "!!!"));
  EXPECT_FALSE(ParseChessboardIdText(&other, text.substr(0, 3)));  // bits end before the last square
  EXPECT_FALSE(ParseChessboardIdText(&other, std::string(200, 'Z')));
  EXPECT_EQ(0, std::memcmp(before, other.m_ucSquares, 64));
}

// A man that moved changes two squares but costs 1: the pawn from e2 to e3 is one difference, not
// two. A missing, added or exchanged man costs 1 as well, and the empty board costs all four men.
// The argument false leaves out the mirrored and shifted comparisons tested below.
TEST(PlacementDistance, CountsDifferingSquaresAndMovedMenOnce) {
  TFenBoard board;
  ASSERT_TRUE(board.Parse("4k3/8/8/8/8/8/4P3/R3K3"));
  const struct {
    const char* m_pPlacement;
    int m_iDistance;
  } cases[] = {
      {"4k3/8/8/8/8/8/4P3/R3K3", 0},  {"4k3/8/8/8/8/4P3/8/R3K3", 1},  // the pawn moved
      {"4k3/8/8/8/8/8/8/R3K3", 1},                                    // the pawn missing
      {"4k3/8/8/8/8/8/4PP2/R3K3", 1},                                 // a pawn more
      {"4k3/8/8/8/8/8/4N3/R3K3", 1},                                  // another man on its square
      {"4k3/8/8/8/8/4P3/8/3RK3", 2},                                  // two men moved
      {"8/8/8/8/8/8/8/8", 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlacementDistance(board.get(), c.m_pPlacement, false), c.m_iDistance) << c.m_pPlacement;
}

TEST(PlacementDistance, MirrorImageCostsOne) {
  TFenBoard board;
  ASSERT_TRUE(board.Parse("4k3/8/8/8/8/8/1P6/R3K3"));
  // The same men with the files reversed: the kings go from e to d, the pawn from b2 to g2 and the
  // rook from a1 to h1.
  const char* mirrored = "3k4/8/8/8/8/8/6P1/3K3R";
  EXPECT_GT(PlacementDistance(board.get(), mirrored, false), 1);
  // The mirror image has a fixed cost of 1, so it still ranks behind an identical placement, which
  // costs 0 even with the images allowed.
  EXPECT_EQ(PlacementDistance(board.get(), mirrored, true), 1);
  EXPECT_EQ(PlacementDistance(board.get(), "4k3/8/8/8/8/8/1P6/R3K3", true), 0);
}

// Unlike the mirror image, a shift costs nothing in itself; only men pushed over the edge count.
// One file to the left loses the rook from a1 and costs 1, one rank down loses the rook and the
// king from the first rank and costs 2. The texts need not be legal positions: the pawn may land
// on b1.
TEST(PlacementDistance, ShiftedPlacementCostsTheMenThatFellOff) {
  TFenBoard board;
  ASSERT_TRUE(board.Parse("4k3/8/8/8/8/8/1P6/R3K3"));
  const struct {
    const char* m_pPlacement;
    int m_iDistance;
  } cases[] = {
      {"5k2/8/8/8/8/8/2P5/1R3K2", 0},  // one file right
      {"6k1/8/8/8/8/8/3P4/2R3K1", 0},  // two files right
      {"3k4/8/8/8/8/8/P7/3K4", 1},     // one file left: the rook fell off the a-file
      {"8/4k3/8/8/8/8/8/1P6", 2},      // one rank down: the rook and the king fell off
      {"8/8/8/8/8/1P6/R3K3/8", 1},     // one rank up: the Black king fell off
      // Without '/' the up and down shifts give the empty board: the king and
      // the men count, not the queen written on rank 8.
      {"Q7", 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlacementDistance(board.get(), c.m_pPlacement, true), c.m_iDistance) << c.m_pPlacement;
}

// The return value is the index where the next rank starts, just past the slash, or the text
// length if there is no slash. "r3k2r/8" has its slash at 5 and gives 6, so a caller can go on
// from there.
TEST(PlacementDistance, RankDecoderNeverWritesPastTheRank) {
  TFigureCode rank[8];
  EXPECT_EQ(RankSquaresFromText("r3k2r/8", 0, rank), 6u);
  EXPECT_EQ(rank[0], BLACK_ROOK);
  EXPECT_EQ(rank[4], BLACK_KING);
  EXPECT_EQ(rank[7], BLACK_ROOK);
  // Eleven kings meet eight squares. The surplus is read but not stored, so the result still lands
  // behind the slash at index 11.
  EXPECT_EQ(RankSquaresFromText("KKKKKKKKKKK/8", 0, rank), 12u);
  for (const TFigureCode code : rank) EXPECT_EQ(code, WHITE_KING);
  // The 9 already uses up all eight squares, so the Q after it is read and dropped.
  EXPECT_EQ(RankSquaresFromText("9Q", 0, rank), 2u);
  for (const TFigureCode code : rank) EXPECT_EQ(code, EMPTY);
  EXPECT_EQ(RankSquaresFromText("2h", 0, rank), 2u);  // Polish queen
  EXPECT_EQ(rank[2], BLACK_QUEEN);
  EXPECT_EQ(RankSquaresFromText("", 0, rank), 0u);
}

// A start position's FEN: what it states beyond the placement.
TEST(StartPositionFen, ReadsTheRightsTheFieldsState) {
  const struct {
    const char* m_pText;
    const char* m_pPlacement;
    std::uint8_t m_ucWithheld;
    std::uint8_t m_ucEnPassant;
  } cases[] = {
      {"8/8/8/3N4/6Q1/3k4/8/R3K3 w - - 0 1", "8/8/8/3N4/6Q1/3k4/8/R3K3", CASTLE_WHITE_LONG, NO_SQUARE},
      {"8/8/8/3N4/6Q1/3k4/8/R3K3 w Q - 0 1", "8/8/8/3N4/6Q1/3k4/8/R3K3", 0, NO_SQUARE},
      // Without a castling field men at home keep their castling.
      {"8/8/8/3N4/6Q1/3k4/8/R3K3 w", "8/8/8/3N4/6Q1/3k4/8/R3K3", 0, NO_SQUARE},
      {"8/8/8/3N4/6Q1/3k4/8/R3K3", "8/8/8/3N4/6Q1/3k4/8/R3K3", 0, NO_SQUARE},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Kq", "r3k2r/8/8/8/8/8/8/R3K2R", CASTLE_WHITE_LONG | CASTLE_BLACK_SHORT, NO_SQUARE},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 12 40", "r3k2r/8/8/8/8/8/8/R3K2R", 0, NO_SQUARE},
      {"4k2r/6p1/p6p/8/1R2N3/8/4Q3/1K6 w - -", "4k2r/6p1/p6p/8/1R2N3/8/4Q3/1K6", CASTLE_BLACK_SHORT, NO_SQUARE},
      // Blanks around and between the fields.
      {" \t8/4N3/6Pp/R2pP2k/8/6PP/8/4K3   w -  d6 0 1 \n", "8/4N3/6Pp/R2pP2k/8/6PP/8/4K3", 0, D6},
      // A double step that discovers a check is one Black may just have made.
      {"4b3/8/8/1K1pP3/8/8/8/7k w - d6", "4b3/8/8/1K1pP3/8/8/8/7k", 0, D6},
  };
  for (const auto& c : cases) {
    TFenBoard board;
    const TFenRights rights = ReadStartPositionFen(board.get(), c.m_pText);
    EXPECT_EQ(GetFenString(board.get(), true), c.m_pPlacement) << c.m_pText;
    EXPECT_EQ(rights.m_ucWithheldCastling, c.m_ucWithheld) << c.m_pText;
    EXPECT_EQ(rights.m_ucEnPassantSquare, c.m_ucEnPassant) << c.m_pText;
    // A text that withholds no castling and names no en-passant square counts as stating nothing,
    // even if all its fields are written out.
    EXPECT_EQ(rights.StatesAny(), c.m_ucWithheld != 0 || c.m_ucEnPassant != NO_SQUARE) << c.m_pText;
    // The summary is rebuilt for the new squares.
    const auto* squares = board->m_ucSquares;
    // An index into the array is a square number, so a plain search gives the king squares that
    // the board must report.
    EXPECT_EQ(board->WhiteKingSquare(), std::find(squares, squares + 64, WHITE_KING) - squares) << c.m_pText;
    EXPECT_EQ(board->BlackKingSquare(), std::find(squares, squares + 64, BLACK_KING) - squares) << c.m_pText;
  }
}

// With Black to move the en-passant square is the one White's double step
// passed, on the third rank; the side field must say b.
TEST(StartPositionFen, BlackToMoveReadsWhitesDoubleStep) {
  const struct {
    const char* m_pText;
    std::uint8_t m_ucEnPassant;  // NO_SQUARE: refused
    // Null means the text is accepted. This field decides, not NO_SQUARE: a text with "-" or
    // without further fields is accepted and has no en-passant square either.
    const char* m_pReason;
  } cases[] = {
      {"7k/5K2/6P1/8/5pP1/5P2/8/R7 b - g3 0 1", G3, nullptr},
      {"7k/5K2/6P1/8/5pP1/5P2/8/R7 b - -", NO_SQUARE, nullptr},
      {"7k/5K2/6P1/8/5pP1/5P2/8/R7", NO_SQUARE, nullptr},
      {"7k/5K2/6P1/8/5pP1/5P2/8/R7 w - g3", NO_SQUARE, "Black must be to move"},
      {"7k/5K2/6P1/8/5pP1/5P2/8/R7 x", NO_SQUARE, "the side to move \"x\" must be b"},
      {"7k/5K2/6P1/8/5pP1/5P2/8/R7 b - g6", NO_SQUARE,
       "the en-passant field \"g6\" must be \"-\" or a square of the third rank"},
      {"7k/5K2/6P1/8/5pP1/5P2/8/R7 b - f3", NO_SQUARE,
       "the en-passant square f3 needs a White pawn that has just played f2-f4"},
      // Before g2-g4 the rook on a8 would have given check with White to move.
      {"R6k/5K2/6P1/8/5pP1/5P2/8/8 b - g3", NO_SQUARE, "Black's king would have stood in check before it"},
  };
  for (const auto& c : cases) {
    TFenBoard board;
    try {
      // The side the text must name is passed in, and a text naming the other side is refused.
      // Without a side field this side is assumed, as the third row shows.
      const TFenRights rights = ReadPositionFen(board.get(), c.m_pText, TFenSide::Black);
      EXPECT_EQ(c.m_pReason, nullptr) << c.m_pText;
      EXPECT_EQ(rights.m_ucEnPassantSquare, c.m_ucEnPassant) << c.m_pText;
      EXPECT_EQ(rights.m_Side, TFenSide::Black) << c.m_pText;
    } catch (const ChessException& e) {
      // Has to stop the test here, since the search below would otherwise be given a null pointer.
      ASSERT_NE(c.m_pReason, nullptr) << c.m_pText << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.m_pReason), std::string::npos) << c.m_pText << ": " << e.what();
    }
  }
}

TEST(StartPositionFen, RefusalsGiveTheReasonAndLeaveTheBoard) {
  // A castling field of this length must not be copied into the message, so the row expects only
  // the start of the text to be quoted.
  const std::string longGarbage = "4k3/8/8/8/8/8/8/R3K3 w " + std::string(130000, 'Z');
  const struct {
    std::string m_sText;
    // Part of the message, enough to tell which check refused the text. In the row with b7, the
    // pawn on d5 now blocks the bishop's diagonal to g2; before d7-d5 that line was open, so
    // White's king would have been in check with Black to move.
    const char* m_pReason;
    // True where the material cannot come from the initial array, which has an error type of its
    // own. Eight pawns with two queens fail this way: the second queen needs a promotion, but no
    // pawn is missing.
    bool m_bUnreachable;
  } cases[] = {
      {"", "the text is empty", false},
      {" \t ", "the text is empty", false},
      {"4k3/8/8/8/8/8/4K3 w", "the placement must be eight ranks of eight squares", false},
      {"4k3/8/8/8/8/8/8/R3K3 b", "White must be to move", false},
      {"4k3/8/8/8/8/8/8/R3K3 x", "the side to move \"x\" must be w", false},
      {"4k3/8/8/8/8/8/8/R3K3 w ZZZZ", "the castling field \"ZZZZ\" must be \"-\" or K, Q, k, q in this order", false},
      {"r3k2r/8/8/8/8/8/8/R3K2R w QK", "the castling field \"QK\"", false},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KK", "the castling field \"KK\"", false},
      {"r3k2r/8/8/8/8/8/8/R3K2R w -K", "the castling field \"-K\"", false},
      {"4k3/8/8/8/8/8/8/R3K3 w - z9", "the en-passant field \"z9\" must be \"-\" or a square of the sixth rank", false},
      {"4k3/8/8/8/8/8/8/R3K3 w - d3", "the en-passant field \"d3\"", false},
      {"4k3/8/8/8/8/8/8/R3K3 w - d6x", "the en-passant field \"d6x\"", false},
      {"4k3/8/8/8/8/8/8/R3K3 w - - x 1", "the halfmove clock \"x\" must be digits", false},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 +1", "the move number \"+1\" must be digits", false},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 -1", "the move number \"-1\" must be digits", false},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1 Qa1", "a FEN has at most six fields", false},
      {longGarbage, "cannot read the FEN \"4k3/8/8/8/8/8/8/R3K3 w ZZZZ", false},
      // Rights the men cannot have.
      {"4k3/8/8/8/8/8/8/R3K3 w K", "the castling field grants K, but the White king and rook do not stand on e1 and h1",
       false},
      {"4k3/8/8/8/8/8/8/R3K3 w Qk", "grants k, but the Black king and rook do not stand on e8 and h8", false},
      {"r2k4/8/8/8/8/8/8/R3K3 w Qq", "grants q, but the Black king and rook do not stand on e8 and a8", false},
      {"8/4N3/6Pp/R2pP2k/8/6PP/8/4K3 w - e6", "the en-passant square e6 needs a Black pawn that has just played e7-e5",
       false},
      {"8/3p4/8/3pP3/8/8/8/k3K3 w - d6", "needs a Black pawn that has just played d7-d5", false},
      {"b7/8/8/3pP3/8/8/6K1/k7 w - d6", "White's king would have stood in check before it", false},
      // Positions no rule lets stand.
      {"k7/8/8/8/8/8/8/KK6 w", "illegal position: Illegal number of kings.", false},
      {"4k2R/8/8/8/8/8/8/4K2r w", "illegal position: Both kings attacked.", false},
      {"4k3/8/8/8/P7/PPPPPPPP/8/4K3 w - - 0 1", "illegal position: White has more than 8 pawns", true},
      {"4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w", "White has more promoted men than missing pawns", true},
      {"k1qq4/8/8/8/8/8/pppppppp/K7 w", "Black has more promoted men than missing pawns", true},
      {"QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/8/8/8/8/QQK4k w", "White has more than 16 men", true},
  };
  for (const auto& c : cases) {
    const std::string shown = c.m_sText.substr(0, 60);
    TFenBoard board;
    // The initial array serves as a known content, so a refused text that wrote to the board would
    // show in the comparison at the end of the loop.
    ASSERT_TRUE(board.Parse("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"));
    try {
      ReadStartPositionFen(board.get(), c.m_sText);
      ADD_FAILURE() << shown;
    } catch (const TUnreachableMaterialError& e) {
      EXPECT_TRUE(c.m_bUnreachable) << shown << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.m_pReason), std::string::npos) << shown << ": " << e.what();
    } catch (const ChessException& e) {
      // Unreachable material must not arrive as a plain ChessException, or a caller could not tell
      // it from a text that is malformed or illegal.
      EXPECT_FALSE(c.m_bUnreachable) << shown << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.m_pReason), std::string::npos) << shown << ": " << e.what();
      // Long input is quoted cut short.
      EXPECT_LT(std::string(e.what()).size(), 400u) << shown;
    }
    // Holds for errors in late fields too, such as a bad move number: the board may change only
    // after the whole text has passed.
    EXPECT_EQ(GetFenString(board.get(), true), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR") << shown;
  }
}

// Only the placement at the start counts, after any blanks. The text with ZZZZ is recognised
// although ReadStartPositionFen refuses it, so a faulty FEN can still be told from other input.
TEST(StartPositionFen, APlacementAtTheStartMarksATextMeantAsAFen) {
  for (const char* text : {"4k3/8/8/8/8/8/8/R3K3", "  4k3/8/8/8/8/8/8/R3K3 w ZZZZ", "4k3/8/8/8/8/8/8/R3K3\tw"})
    EXPECT_TRUE(StartsWithFenPlacement(text)) << text;
  // Seven ranks do not count, nor does a full placement further inside the text, such as one in a
  // comment of a game.
  for (const char* text : {"", "   ", "4k3/8/8/8/8/8/4K3 w", "#2\n{ FEN: 4k3/8/8/8/8/8/8/R3K3 }", "1. e2-e4 e7-e5"})
    EXPECT_FALSE(StartsWithFenPlacement(text)) << text;
}

}  // namespace
