// Whether move-number sort indications apply to a line: placement
// patterns, the line against a stored sequence, and the walk over the
// earlier White moves. Lines are played by hand from hand-made positions;
// every expected answer is read off the board.

#include <gtest/gtest.h>

#include <string>

#include "board/figure_codes.h"
#include "move_test_helpers.h"
#include "search/root_move_patterns.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w";

TEST(BoardMatchesFenRow, PatternsAgainstOneBoard) {
  // Black king e8 and pawn a7; White king e1 and rook h1.
  TRootBoard root("4k3/p7/8/8/8/8/8/4K2R w");
  ASSERT_TRUE(root.IsSetUp());
  struct TCase {
    const char* pattern;
    bool match;
  };
  const TCase cases[] = {
      {"4k3/p7/8/8/8/8/8/4K2R", true},
      {"4k3/8/8/8/8/8/8/4K2R", true},     // a digit accepts the black pawn
      {"4k3/1p6/8/8/8/8/8/4K2R", false},  // "p" wants a black pawn on b7
      {"4k3/P7/8/8/8/8/8/4K2R", false},   // a White pawn is not a black one
      {"8/p7/8/8/8/8/8/4K2R", false},     // a king where only empty squares may be
      {"4k3/p7/8/8/8/8/8/7R", false},     // the White king on e1
      {"4k3/p07/8/8/8/8/8/4K2R", true},   // "0" covers no square
      {"4k3/p7/8/8/8/8/8/4Kx1R", true},   // any other character: an empty square
      {"4k3/p7/8/8/8/8/8/4Kxx1", false},  // ... and h1 holds the rook
      {"4k3-p7-8-8-8-8-8-4K2R", true},    // any separator
      {"4k3/p7/8/8/8/8/8/4K2", false},    // ends before rank 1 is done
      {"4k3/p8/8/8/8/8/8/4K2R", false},   // a rank of nine squares
      {"4k3/p7x/8/8/8/8/8/4K2R", false},  // ... and of nine by a letter
      {"4k3/p6/8/8/8/8/8/4K2R", false},   // a rank of seven squares
      {"", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(BoardMatchesFenRow(root.get(), c.pattern), c.match) << c.pattern;
}

TVariant Line(std::initializer_list<const char*> moves) {
  TVariant v;
  for (const char* m : moves) v.m_vMoves.push_back({movetest::ParseMove(m), m, ""});
  return v;
}

TEST(LastMovesMatchSequence, LineAgainstVariant) {
  TRootBoard root(kStart, 11);
  TChessboard* afterNf3 = movetest::PlayLineByHand(root.get(), {"e2e4", "e7e5", "g1f3"});
  const TVariant ruy = Line({"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"});
  EXPECT_TRUE(LastMovesMatchSequence(ruy, afterNf3, 3));
  EXPECT_TRUE(LastMovesMatchSequence(ruy, afterNf3->m_pParent, 2));
  EXPECT_TRUE(LastMovesMatchSequence(ruy, afterNf3, 0));
  EXPECT_FALSE(LastMovesMatchSequence(ruy, afterNf3, 4));  // the line is shorter
  EXPECT_FALSE(LastMovesMatchSequence(Line({"e2e4", "e7e6", "g1f3"}), afterNf3, 3));
  EXPECT_FALSE(LastMovesMatchSequence(Line({"e2e4", "e7e5"}), afterNf3, 3));  // the variant is shorter
  // The line's last two moves are not the variant's first two.
  EXPECT_FALSE(LastMovesMatchSequence(ruy, afterNf3, 2));
}

TSortIndication Hint(const char* from, const char* to) {
  TSortIndication h;
  h.m_ucFrom = from != nullptr ? static_cast<std::uint8_t>(Sq(from)) : 255;
  h.m_ucTo = static_cast<std::uint8_t>(Sq(to));
  return h;
}

// 1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 4.Ba4 from the start position.
class PositionPattern : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Root.IsSetUp());
    m_pAfter3 = movetest::PlayLineByHand(m_Root.get(), {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"});
    m_pAfter4 = movetest::PlayLineByHand(m_pAfter3, {"a7a6", "b5a4"});
  }
  TRootBoard m_Root{kStart, 15};
  TChessboard* m_pAfter3 = nullptr;
  TChessboard* m_pAfter4 = nullptr;
};

TEST_F(PositionPattern, EarlierMovesFollowTheirHints) {
  TSortIndication knight = Hint("g1", "f3");
  knight.m_ucFigure = WHITE_KNIGHT;
  TSortIndication bishop = Hint("g1", "f3");
  bishop.m_ucFigure = WHITE_BISHOP;
  TSortIndication capture = Hint(nullptr, "f3");
  capture.m_ucCapture = 1;
  TSortIndication quiet = Hint(nullptr, "f3");
  quiet.m_ucCapture = 0;
  TSortIndication check = Hint(nullptr, "f3");
  check.m_ucChecks = 1;
  TSortIndication before = Hint("g1", "f3");
  before.m_sAttachedText = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR";
  TSortIndication notBefore = Hint("g1", "f3");
  notBefore.m_sAttachedText = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR";
  struct TCase {
    const char* name;
    TSortIndicationMap map;
    bool match;
  };
  const TCase cases[] = {
      {"both hints", {{1, {Hint("e2", "e4")}}, {2, {Hint("g1", "f3")}}}, true},
      {"second differs", {{1, {Hint("e2", "e4")}}, {2, {Hint("b1", "c3")}}}, false},
      {"first differs", {{1, {Hint("d2", "d4")}}, {2, {Hint("g1", "f3")}}}, false},
      {"any from square", {{2, {Hint(nullptr, "f3")}}}, true},
      {"second of two entries", {{2, {Hint("b1", "c3"), Hint("g1", "f3")}}}, true},
      {"number 0 stands in", {{0, {Hint("e2", "e4")}}, {1, {Hint("d2", "d4")}}}, true},
      {"number 0 fails too", {{0, {Hint("c2", "c4")}}, {1, {Hint("d2", "d4")}}}, false},
      {"only hints above", {{4, {Hint("d2", "d4")}}}, true},
      {"above and below", {{1, {Hint("d2", "d4")}}, {4, {Hint("b5", "a4")}}}, false},
      {"no hints", {}, true},
      {"the knight moved", {{2, {knight}}}, true},
      {"a bishop did not", {{2, {bishop}}}, false},
      {"no capture", {{2, {capture}}}, false},
      {"quiet", {{2, {quiet}}}, true},
      {"no check", {{2, {check}}}, false},
      {"placement before the move", {{2, {before}}}, true},
      {"another placement", {{2, {notBefore}}}, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(BoardMatchesPositionPattern(c.map, 3, m_pAfter3), c.match) << c.name;
}

// A hint's own earlier-hints flag asks the walk below its number once more;
// a hint taken from a variant asks the line up to it instead.
TEST_F(PositionPattern, NestedWalkAndVariantHints) {
  TSortIndication second = Hint("g1", "f3");
  TSortIndicationMap map{{1, {Hint("d2", "d4")}}, {2, {second}}};
  // The walk from move 4 meets move 2 first, whose own check fails at move 1.
  EXPECT_FALSE(BoardMatchesPositionPattern(map, 4, m_pAfter4));
  map[2][0].m_bFromText = 0;  // no earlier hints asked by this one
  map.erase(1);
  EXPECT_TRUE(BoardMatchesPositionPattern(map, 4, m_pAfter4));

  const TVariant ruy = Line({"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"});
  const TVariant other = Line({"e2e4", "e7e5", "g1f3", "g8f6", "f1b5"});
  for (const bool same : {true, false}) {
    TSortIndication fromVariant = Hint("f1", "b5");
    fromVariant.m_bFromText = 0;
    fromVariant.m_shMoveNumber = 3;
    fromVariant.m_pSourceVariant = same ? &ruy : &other;
    const TSortIndicationMap variantMap{{3, {fromVariant}}};
    EXPECT_EQ(BoardMatchesPositionPattern(variantMap, 4, m_pAfter4), same);
  }
}

// The safe flag: the man that moved must not be lost at once.
TEST(PositionPatternSafety, MovedManMustBeSafe) {
  struct TCase {
    const char* name;
    std::initializer_list<const char*> line;  // ends with White's fourth move
    const char* to;                           // White's third move arrived here
    bool safe;
  };
  const TCase cases[] = {
      // The bishop on b5 is attacked by no black man.
      {"bishop b5", {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4"}, "b5", true},
      // Qd8 sees g5 along the emptied diagonal.
      {"knight g5", {"e2e4", "e7e5", "g1f3", "b8c6", "f3g5", "d7d6", "g5f3"}, "g5", false},
      // The pawn on d4 is taken by e5 (and by Nc6).
      {"pawn d4", {"e2e4", "e7e5", "g1f3", "b8c6", "d2d4", "d7d6", "c2c3"}, "d4", false},
  };
  for (const TCase& c : cases) {
    TRootBoard root(kStart, 15);
    TChessboard* after4 = movetest::PlayLineByHand(root.get(), c.line);
    TSortIndication plain = Hint(nullptr, c.to);
    TSortIndication safe = plain;
    safe.m_bStar = 1;
    EXPECT_TRUE(BoardMatchesPositionPattern({{3, {plain}}}, 4, after4)) << c.name;
    EXPECT_EQ(BoardMatchesPositionPattern({{3, {safe}}}, 4, after4), c.safe) << c.name;
  }
}

// A pawn's double step is safe only when no black pawn beside it may take
// it en passant; a capture that would open a rank onto its own king may
// not be made.
TEST(PositionPatternSafety, DoubleStepAndEnPassant) {
  struct TCase {
    const char* fen;
    const char* blackMove;
    const char* whiteMove;
    bool safe;
  };
  const TCase cases[] = {
      {"4k3/8/8/8/3p4/8/4P3/4K3 w", "e8d8", "e1f1", false},  // d4 takes on e3
      {"4k3/8/8/8/5p2/8/4P3/4K3 w", "e8d8", "e1d1", false},  // so does f4
      {"8/8/8/8/k2p3R/8/4P3/4K3 w", "a4a3", "e1d1", true},   // ... but here Rh4 would give check
      {"8/8/8/8/6p1/8/4P3/k3K3 w", "a1a2", "e1d1", true},    // no pawn beside e4
  };
  for (const TCase& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    TChessboard* after = movetest::PlayByHand(root.get(), "e2e4");
    TSortIndication plain = Hint("e2", "e4");
    TSortIndication safe = plain;
    safe.m_bStar = 1;
    TChessboard* next = movetest::PlayLineByHand(after, {c.blackMove, c.whiteMove});
    EXPECT_TRUE(BoardMatchesPositionPattern({{1, {plain}}}, 2, next)) << c.fen;
    EXPECT_EQ(BoardMatchesPositionPattern({{1, {safe}}}, 2, next), c.safe) << c.fen;
  }
}

TEST(FindPlyEntry, ExactMoveNumberOnly) {
  const TSortIndicationMap map{{0, {Hint("e2", "e4")}}, {2, {Hint("g1", "f3"), Hint("b1", "c3")}}};
  ASSERT_NE(FindPlyEntry(map, 2), nullptr);
  EXPECT_EQ(FindPlyEntry(map, 2)->size(), 2u);
  EXPECT_NE(FindPlyEntry(map, 0), nullptr);
  EXPECT_EQ(FindPlyEntry(map, 1), nullptr);
  EXPECT_EQ(FindPlyEntry(map, 3), nullptr);
}

}  // namespace
