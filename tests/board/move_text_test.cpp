/*
 * Checks moves against their long-notation text in both directions, then the naming of a board's
 * last move. Literal tables fix what the writer produces, what the reader accepts and which
 * message each rejected text raises. A sweep over the squares then feeds the writer's output back
 * into the reader, so the two must agree beyond the listed rows. The closing tests build a parent
 * board and its child, because the figure and the capture sign come from the position before the
 * move.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/chess_exception.h"
#include "board/chessboard.h"
#include "board/move_text.h"
#include "board/text_error.h"

namespace {

// The return builds a string from the char buffer, so Move2String must terminate the text even
// when it writes nothing, as for a square of 64.
std::string TextOf(TMove move, TFigureCode figure, bool capture) {
  char text[MOVE_TEXT_SIZE];
  Move2String(move, text, figure, capture);
  return text;
}

TMove Read(const std::string& text, bool whiteToMove = true) {
  // Starts from a move with a non-zero last byte, so the reader has to clear it. From a zeroed
  // move, the m_ucExtra check in ReadsEveryForm would pass even if String2Move never touched that
  // byte.
  TMove move = MakeMove(0, 0, 0, 0x55);
  String2Move(move, text, whiteToMove);
  return move;
}

// The template argument checks the exception type as well as its text: an unrelated type is not
// caught here and fails the test. If nothing is thrown, the placeholder comes back and matches no
// expected message.
template <typename Exception>
std::string MessageOf(const std::string& text) {
  try {
    Read(text);
  } catch (const Exception& e) {
    return e.what();
  }
  return "<no exception>";
}

}  // namespace

// The text depends on the figure passed in, not on a board: e1-g1 is "0-0" for a king but "Re1-g1"
// for a rook. EMPTY still gets a letter, while pawns get none. Squares count from a1 = 0 along the
// ranks, so E8 - 8 * 2 is 60 - 16 = 44, which is e6.
TEST(MoveText, WritesEveryForm) {
  const struct {
    TMove move;
    TFigureCode figure;
    bool capture;
    const char* text;
  } rows[] = {
      {MakeMove(E2, E4), WHITE_PAWN, false, "e2-e4"},
      {MakeMove(E2, E4), EMPTY, false, "Ee2-e4"},
      {MakeMove(E5, D6), WHITE_PAWN, true, "e5:d6"},
      {MakeMove(E7, E8 - 8 * 2), BLACK_CAPTURE_ONLY_PAWN, false, "e7-e6"},  // kind 2: no letter
      {MakeMove(G1, F3), WHITE_KNIGHT, false, "Ng1-f3"},
      {MakeMove(B8, C6), BLACK_KNIGHT, false, "Nb8-c6"},  // colour is not written
      {MakeMove(D1, D8), WHITE_QUEEN, true, "Qd1:d8"},
      {MakeMove(A1, H8), WHITE_BISHOP, false, "Ba1-h8"},
      {MakeMove(A8, A1), BLACK_ROOK, true, "Ra8:a1"},
      {MakeMove(E1, F1), WHITE_KING, false, "Ke1-f1"},
      {MakeMove(E1, G1), WHITE_KING, false, "0-0"},
      {MakeMove(E1, C1), WHITE_KING, false, "0-0-0"},
      {MakeMove(E8, G8), BLACK_KING, false, "0-0"},
      {MakeMove(E8, C8), BLACK_KING, false, "0-0-0"},
      {MakeMove(E1, G1), WHITE_ROOK, false, "Re1-g1"},  // only a king castles
      {MakeMove(E7, E8, KIND_QUEEN), WHITE_PAWN, false, "e7-e8Q"},
      {MakeMove(B7, A8, KIND_KNIGHT), WHITE_PAWN, true, "b7:a8N"},
      {MakeMove(E7, E8, KIND_ROOK), WHITE_PAWN, false, "e7-e8R"},
      {MakeMove(E7, E8, KIND_BISHOP), WHITE_PAWN, false, "e7-e8B"},
      {MakeMove(E7, E8, KIND_KING), WHITE_PAWN, false, "e7-e8K"},
      {MakeMove(E7, E8, KIND_PAWN), WHITE_PAWN, false, "e7-e8 "},
      {MakeMove(E7, E8, 3), WHITE_PAWN, false, "e7-e8E"},
      // The marks of byte 2 are not part of the promotion kind.
      {MakeMove(E7, E8, MOVE_MARK_FILTERED | MOVE_MARK_REPLY_CHECKED | KIND_QUEEN), WHITE_PAWN, false, "e7-e8Q"},
      {MakeMove(E2, E4, MOVE_MARK_FILTERED), WHITE_PAWN, false, "e2-e4"},
      // A promotion letter replaces the figure letter, whatever the figure.
      {MakeMove(E7, E8, KIND_QUEEN), WHITE_KING, false, "e7-e8Q"},
      {MakeMove(E1, E1), WHITE_KING, true, "-"},
      {MakeMove(64, E4), WHITE_PAWN, false, ""},
      {MakeMove(E2, 200), WHITE_KNIGHT, false, ""},
      {MakeMove(200, 200), WHITE_KNIGHT, false, "-"},  // the null-move test comes first
  };
  // The casts to int make a failure print squares and codes as numbers, since byte-sized values
  // would stream as characters.
  for (const auto& row : rows)
    EXPECT_EQ(TextOf(row.move, row.figure, row.capture), row.text)
        << int(row.move.m_ucFrom) << "-" << int(row.move.m_ucTo) << " figure " << int(row.figure);
}

// The reader takes more than the writer produces: either case, outer blanks, any separator. The
// capture sign leaves no trace in the move, so "Ke1-e2" and "Ke1:e2" read the same. Castling text
// names no squares, so the side to move picks the rank: "0-0" is e1-g1 for White and e8-g8 for
// Black.
TEST(MoveText, ReadsEveryForm) {
  const struct {
    const char* text;
    bool white;
    TMove move;
  } rows[] = {
      {"e2-e4", true, MakeMove(E2, E4)},
      {"e4:d5", true, MakeMove(E4, D5)},
      {"e5:d6", true, MakeMove(E5, D6)},
      {"Ng1-f3", true, MakeMove(G1, F3)},
      {"Ke1-e2", true, MakeMove(E1, E2)},
      {"Ke1:e2", true, MakeMove(E1, E2)},
      {"Xe1-e2", true, MakeMove(E1, E2)},  // the figure letter is not checked
      {"e7-e8Q", true, MakeMove(E7, E8, KIND_QUEEN)},
      {"e7-e8q", true, MakeMove(E7, E8, KIND_QUEEN)},
      {"b7:a8N", true, MakeMove(B7, A8, KIND_KNIGHT)},
      {"e7-e8R", true, MakeMove(E7, E8, KIND_ROOK)},
      {"e7-e8B", true, MakeMove(E7, E8, KIND_BISHOP)},
      {"e7-e8G", true, MakeMove(E7, E8, KIND_BISHOP)},  // Polish letters too
      {"e7-e8S", true, MakeMove(E7, E8, KIND_KNIGHT)},
      {"b2:a1q", false, MakeMove(9, 0, KIND_QUEEN)},
      {"E2-E4", true, MakeMove(E2, E4)},
      {"e2 e4", true, MakeMove(E2, E4)},  // the separator is not checked
      {" e2-e4 ", true, MakeMove(E2, E4)},
      {"  Ng1-f3", true, MakeMove(G1, F3)},
      {"a1-h8", true, MakeMove(A1, H8)},
      {"h8:a1", false, MakeMove(H8, A1)},
      {"0-0", true, MakeMove(E1, G1)},
      {"0-0-0", true, MakeMove(E1, C1)},
      {"0-0", false, MakeMove(E8, G8)},
      {"0-0-0", false, MakeMove(E8, C8)},
      {" 0-0-0 ", false, MakeMove(E8, C8)},
  };
  for (const auto& row : rows) {
    const TMove move = Read(row.text, row.white);
    // Comparing field by field makes a failure show which byte differs.
    EXPECT_EQ(move.m_ucFrom, row.move.m_ucFrom) << row.text;
    EXPECT_EQ(move.m_ucTo, row.move.m_ucTo) << row.text;
    EXPECT_EQ(move.m_ucPromotion, row.move.m_ucPromotion) << row.text;
    EXPECT_EQ(move.m_ucExtra, 0) << row.text;
  }
}

// Length alone does not decide the message: "Nbg1-f3" and "e7-e8QQ" both have seven characters but
// fail differently. The empty string is told apart from blanks, so that test has to come before
// trimming.
TEST(MoveText, RejectsMalformedText) {
  const struct {
    const char* text;
    const char* message;
  } rows[] = {
      {"", "Empty string"},
      {"   ", "Improper string length"},  // nothing left once trimmed
      {"e2e4", "Improper string length"},
      {"Nbg1-f3", "Improper string length"},
      {"Qd1-d8+", "Improper string length"},
      {"e7-e8QQ", "Improper full description of move"},  // one promotion letter only
      {"12-e4", "Improper full description of move"},
      {"e2-44", "Improper full description of move"},
      {"ee-e4", "Improper full description of move"},
      {"e2-e#", "Improper full description of move"},
      {"e2-e4+", "Improper full description of move"},
      // Squares off the board.
      {"i2-i4", "Improper full description of move"},
      {"e0-e1", "Improper full description of move"},
      {"e2-e9", "Improper full description of move"},
      {"Ka9-a1", "Improper full description of move"},
      {"a1-z1", "Improper full description of move"},
      {"0-0-0-0", "Improper string length"},
      {"0-0-00", "Improper full description of move"},
  };
  for (const auto& row : rows) EXPECT_EQ(MessageOf<ChessException>(row.text), row.message) << '"' << row.text << '"';

  // In these three texts the last character is a letter that names no figure, and that complaint
  // wins over the shape of the text. "O-O" is written with letters, not the zeros castling needs.
  EXPECT_EQ(MessageOf<TTextError>("e7-e8X"), "Unknown figure letter: X");
  EXPECT_EQ(MessageOf<TTextError>("O-O"), "Unknown figure letter: O");
  EXPECT_EQ(MessageOf<TTextError>("e2-ee"), "Unknown figure letter: e");
}

TEST(MoveText, ExceptionCarriesItsMessage) {
  try {
    Read("e2e4");
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    // Caught through the std::exception base, so what() has to work as a virtual call. Catching by
    // reference keeps the real type, which the cast below relies on.
    EXPECT_STREQ(e.what(), "Improper string length");
    const auto* chess = dynamic_cast<const ChessException*>(&e);
    ASSERT_NE(chess, nullptr);
    EXPECT_EQ(chess->m_sMessage, "Improper string length");
    // A copy must carry the message too, since exception objects may be copied while they are
    // thrown or stored.
    const ChessException copy(*chess);
    EXPECT_STREQ(copy.what(), "Improper string length");
  }
}

// Every text written for a move on the board reads back as that move.
TEST(MoveText, RoundTripsEveryMove) {
  // Kings are left out because some of their moves turn into castling text. A white king's e8-g8,
  // for example, could come back as e1-g1, since the squares are lost.
  const TFigureCode figures[] = {WHITE_PAWN, WHITE_KNIGHT, WHITE_BISHOP, WHITE_ROOK, WHITE_QUEEN,
                                 BLACK_PAWN, BLACK_KNIGHT, BLACK_BISHOP, BLACK_ROOK, BLACK_QUEEN};
  for (int from = 0; from < 64; ++from)
    for (int to = 0; to < 64; ++to) {
      // A null move is written as "-", which names no square to read back.
      if (from == to) continue;
      for (const TFigureCode figure : figures)
        for (const bool capture : {false, true}) {
          const TMove move = MakeMove(from, to);
          const TMove back = Read(TextOf(move, figure, capture), IsWhite(figure));
          // ASSERT stops at the first mismatch; the loops make 64 * 63 * 10 * 2 = 80640 round
          // trips, and one fault could otherwise flood the output.
          ASSERT_TRUE(MovesEqual(back, move)) << TextOf(move, figure, capture);
        }
      // King steps of one file, which are never taken for castling.
      if (FileOf(from) - FileOf(to) <= 1 && FileOf(to) - FileOf(from) <= 1) {
        const TMove move = MakeMove(from, to);
        ASSERT_TRUE(MovesEqual(Read(TextOf(move, WHITE_KING, false)), move)) << TextOf(move, WHITE_KING, false);
      }
    }
  // Steps -1 and 1 are promotions by capture, 0 is the plain push. The edge files lose one step
  // each, which leaves 8 * 3 - 2 = 22 pairs of squares for each side and kind.
  for (int file = 0; file < 8; ++file)
    for (const int step : {-1, 0, 1}) {
      if (file + step < 0 || file + step > 7) continue;
      for (const int kind : PromotionKinds) {
        const TMove white = MakeMove(SquareAt(file, 6), SquareAt(file + step, 7), kind);
        const TMove black = MakeMove(SquareAt(file, 1), SquareAt(file + step, 0), kind);
        EXPECT_TRUE(MovesEqual(Read(TextOf(white, WHITE_PAWN, step != 0), true), white));
        EXPECT_TRUE(MovesEqual(Read(TextOf(black, BLACK_PAWN, step != 0), false), black));
      }
    }
  // The side passed to the reader must match the king, because the text is the same for both
  // colours.
  const struct {
    TMove move;
    TFigureCode king;
    bool white;
  } castlings[] = {{MakeMove(E1, G1), WHITE_KING, true},
                   {MakeMove(E1, C1), WHITE_KING, true},
                   {MakeMove(E8, G8), BLACK_KING, false},
                   {MakeMove(E8, C8), BLACK_KING, false}};
  for (const auto& c : castlings) EXPECT_TRUE(MovesEqual(Read(TextOf(c.move, c.king, false), c.white), c.move));
}

namespace {

// A parent board and the child reached by one move, squares only.
struct TLine {
  // The child points at the parent inside the same object. A copied TLine would still point into
  // its source, so build each one in place.
  TChessboard parent;
  TChessboard child;

  TLine(std::initializer_list<std::pair<int, TFigureCode>> before, TMove move) {
    for (const auto& [square, code] : before) parent.m_ucSquares[square] = code;
    // The copy must come before the next two lines, as it overwrites the child's parent pointer
    // and last move.
    child = parent;
    child.m_pParent = &parent;
    child.m_LastMove = move;
    TFigureCode moved = parent.m_ucSquares[move.m_ucFrom];
    // Keeps the pawn's colour bits and swaps only the kind, so a white pawn promoting with
    // KIND_QUEEN becomes a white queen.
    if (move.PromotionKind() != 0) moved = static_cast<TFigureCode>((moved & (WHITE | BLACK)) | move.PromotionKind());
    // Clearing comes before placing so that a null move works: for e1-e1 the king is removed and
    // put straight back. Only these two squares change; a castling rook or a pawn taken en passant
    // stays where it was.
    child.m_ucSquares[move.m_ucFrom] = EMPTY;
    child.m_ucSquares[move.m_ucTo] = moved;
  }
  std::string Text() const {
    char text[MOVE_TEXT_SIZE];
    LastMoveToText(&child, text);
    return text;
  }
};

}  // namespace

TEST(MoveText, LastMoveTakesFigureAndCaptureFromParent) {
  EXPECT_EQ(TLine({{G1, WHITE_KNIGHT}}, MakeMove(G1, F3)).Text(), "Ng1-f3");
  EXPECT_EQ(TLine({{F3, WHITE_KNIGHT}, {E5, BLACK_PAWN}}, MakeMove(F3, E5)).Text(), "Nf3:e5");
  EXPECT_EQ(TLine({{E2, WHITE_PAWN}}, MakeMove(E2, E4)).Text(), "e2-e4");
  EXPECT_EQ(TLine({{E4, WHITE_PAWN}, {D5, BLACK_PAWN}}, MakeMove(E4, D5)).Text(), "e4:d5");
  EXPECT_EQ(TLine({{B7, WHITE_PAWN}, {A8, BLACK_ROOK}}, MakeMove(B7, A8, KIND_QUEEN)).Text(), "b7:a8Q");
  EXPECT_EQ(TLine({{E7, WHITE_PAWN}}, MakeMove(E7, E8, KIND_KNIGHT)).Text(), "e7-e8N");
  EXPECT_EQ(TLine({{E1, WHITE_KING}, {7, WHITE_ROOK}}, MakeMove(E1, G1)).Text(), "0-0");
  EXPECT_EQ(TLine({{E8, BLACK_KING}, {A8, BLACK_ROOK}}, MakeMove(E8, C8)).Text(), "0-0-0");
  EXPECT_EQ(TLine({{D8, BLACK_QUEEN}, {D1, WHITE_ROOK}}, MakeMove(D8, D1)).Text(), "Qd8:d1");
  EXPECT_EQ(TLine({{E1, WHITE_KING}}, MakeMove(E1, E1)).Text(), "-");

  // En passant: the pawn changes file onto an empty square (the captured
  // pawn is gone from the child).
  TLine enPassant({{E5, WHITE_PAWN}, {D5, BLACK_PAWN}}, MakeMove(E5, D6));
  // TLine does not remove a pawn taken en passant, so the test does it by hand.
  enPassant.child.m_ucSquares[D5] = EMPTY;
  EXPECT_EQ(enPassant.Text(), "e5:d6");
  // Black's en passant: d4xe3.
  EXPECT_EQ(TLine({{27, BLACK_PAWN}, {28, WHITE_PAWN}}, MakeMove(27, 20)).Text(), "d4:e3");
  // A figure changing file onto an empty square is no capture.
  EXPECT_EQ(TLine({{C1, WHITE_BISHOP}}, MakeMove(C1, F1 + 8 * 3)).Text(), "Bc1-f4");
}

TEST(MoveText, LastMoveWithoutParentReadsTheBoardItself) {
  TChessboard board;
  // The move has already been played on this board, so the knight stands on the target square and
  // g1 is empty.
  board.m_ucSquares[F3] = WHITE_KNIGHT;
  board.m_LastMove = MakeMove(G1, F3);
  char text[MOVE_TEXT_SIZE];
  LastMoveToText(&board, text);
  EXPECT_STREQ(text, "Ng1-f3");

  // A capture cannot be told without the parent.
  board.m_ucSquares[D5] = WHITE_PAWN;
  // The pawn changes file, as in the en passant cases, yet "-" is expected: without a parent that
  // rule must not apply.
  board.m_LastMove = MakeMove(E4, D5);
  LastMoveToText(&board, text);
  EXPECT_STREQ(text, "e4-d5");

  const TLastMoveText record = LastMoveToString(&board);
  EXPECT_EQ(record.m_Move.AsWord(), board.m_LastMove.AsWord());
  EXPECT_EQ(record.m_sText, "e4-d5");
}

TEST(MoveText, LastMoveWithImpossibleSquaresIsEmpty) {
  TLine line({{E2, WHITE_PAWN}}, MakeMove(E2, E4));
  // The bad square is set after construction because the TLine constructor indexes the board with
  // the move's squares, and 250 would run past the end.
  line.child.m_LastMove = MakeMove(E2, 250);
  EXPECT_EQ(line.Text(), "");
  // Repeats the check without a parent, this time with the bad square as the origin while the
  // target is valid.
  line.child.m_pParent = nullptr;
  line.child.m_LastMove = MakeMove(250, E4);
  EXPECT_EQ(line.Text(), "");
  EXPECT_EQ(LastMoveToString(&line.child).m_sText, "");
}
