#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "board/move_generators.h"
#include "board/white_pawn_evasions.h"
#include "move_test_helpers.h"

namespace {

using movetest::MoveText;
using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::Texts;
using movetest::TRootBoard;
using Strings = std::vector<std::string>;

Strings WhiteMoves(TChessboard* b, const char* square) {
  TMove out[32];
  return Texts(out, GenerateWhiteFigureMoves(b, Sq(square), out));
}

Strings BlackMoves(TChessboard* b, const char* square) {
  TMove out[32];
  return Texts(out, GenerateBlackFigureMoves(b, Sq(square), out));
}

// Emission orders are part of the contract: the search sees moves in them.
TEST(MoveGenerators, EmissionOrders) {
  const struct {
    const char* fen;
    const char* square;
    bool white;
    Strings moves;
  } rows[] = {
      {"8/8/7k/8/3Q4/8/K7/8 w", "d4", true, {"d4d5", "d4d6", "d4d7", "d4d8", "d4d3", "d4d2", "d4d1", "d4e4", "d4f4",
                                             "d4g4", "d4h4", "d4c4", "d4b4", "d4a4", "d4e5", "d4f6", "d4g7", "d4h8",
                                             "d4c5", "d4b6", "d4a7", "d4e3", "d4f2", "d4g1", "d4c3", "d4b2", "d4a1"}},
      {"8/8/7K/8/3q4/8/k7/8 b", "d4", false, {"d4d5", "d4d6", "d4d7", "d4d8", "d4d3", "d4d2", "d4d1", "d4e4", "d4f4",
                                              "d4g4", "d4h4", "d4c4", "d4b4", "d4a4", "d4e5", "d4f6", "d4g7", "d4h8",
                                              "d4c5", "d4b6", "d4a7", "d4e3", "d4f2", "d4g1", "d4c3", "d4b2", "d4a1"}},
      // Knight order by offsets -17, +15, -10, +6, -15, +17, -6, +10.
      {"7k/8/8/8/8/8/8/N6K w", "a1", true, {"a1b3", "a1c2"}},
      {"7k/8/8/8/3N4/8/8/7K w", "d4", true, {"d4c2", "d4c6", "d4b3", "d4b5", "d4e2", "d4e6", "d4f3", "d4f5"}},
      // Own men stop a ray, an enemy man ends it as a capture.
      {"7k/8/8/8/8/P7/8/R1n4K w", "a1", true, {"a1a2", "a1b1", "a1c1"}},
      {"7k/8/8/8/4n3/8/6P1/K6B w", "h1", true, {}},
      {"7k/8/8/8/4n3/8/8/6KB w", "h1", true, {"h1g2", "h1f3", "h1e4"}},
      // King steps: -8, -9, -7, +8, +7, +9, -1, +1.
      {"7k/8/8/8/3K4/8/8/8 w", "d4", true, {"d4d3", "d4c3", "d4e3", "d4d5", "d4c5", "d4e5", "d4c4", "d4e4"}},
      // Pawn: push, double step, captures lower file first.
      {"7k/8/8/8/8/3n1r2/4P3/7K w", "e2", true, {"e2e3", "e2e4", "e2d3", "e2f3"}},
      {"7k/8/8/8/4p3/8/4P3/7K w", "e2", true, {"e2e3"}},
      {"7k/8/8/8/8/4p3/4P3/7K w", "e2", true, {}},
      {"7k/4p3/3N1B2/8/8/8/8/7K b", "e7", false, {"e7e6", "e7e5", "e7d6", "e7f6"}},
      // Promotions Q, R, B, N on the push, then on each capture.
      {"r6k/1P6/8/8/8/8/8/7K w", "b7", true, {"b7b8q", "b7b8r", "b7b8b", "b7b8n", "b7a8q", "b7a8r", "b7a8b", "b7a8n"}},
      {"7k/8/8/8/8/8/1p6/R1N4K b",
       "b2",
       false,
       {"b2b1q", "b2b1r", "b2b1b", "b2b1n", "b2a1q", "b2a1r", "b2a1b", "b2a1n", "b2c1q", "b2c1r", "b2c1b", "b2c1n"}},
      // A capture-only pawn takes (promoting on the last rank) but never pushes.
      {"7k/8/8/3x4/2N1B3/8/8/7K b", "d5", false, {"d5c4", "d5e4"}},
      {"7k/3x4/8/8/8/8/8/7K b", "d7", false, {}},
      {"7k/8/8/8/8/8/3x4/2R1N2K b",
       "d2",
       false,
       {"d2c1q", "d2c1r", "d2c1b", "d2c1n", "d2e1q", "d2e1r", "d2e1b", "d2e1n"}},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(row.white ? WhiteMoves(b.get(), row.square) : BlackMoves(b.get(), row.square), row.moves)
        << row.fen << " " << row.square;
  }
}

TEST(MoveGenerators, DispatchersIgnoreOtherColoursAndEmptySquares) {
  TRootBoard b("7k/8/8/8/3q4/8/8/4K3 w");
  TMove out[32];
  EXPECT_EQ(GenerateWhiteFigureMoves(b.get(), Sq("d4"), out), 0);
  EXPECT_EQ(GenerateWhiteFigureMoves(b.get(), Sq("a1"), out), 0);
  EXPECT_EQ(GenerateBlackFigureMoves(b.get(), Sq("e1"), out), 0);
}

TEST(MoveGenerators, ByteThreeIsLeftAlone) {
  TRootBoard b("7k/8/8/8/8/8/8/N6K w");
  TMove out[4];
  for (TMove& m : out) m = MakeMove(0, 0, 0, 0xA5);
  ASSERT_EQ(GenerateWhiteFigureMoves(b.get(), Sq("a1"), out), 2);
  EXPECT_EQ(out[0].m_ucExtra, 0xA5);
  EXPECT_EQ(out[1].m_ucExtra, 0xA5);
  EXPECT_EQ(out[0].m_ucPromotion, 0);
}

TEST(MoveGenerators, CaptureOnlyVariants) {
  TRootBoard b("7k/8/1n3b2/8/3R4/8/3n1p2/B3K3 w");
  TMove out[32];
  // Rook d4: north to d8 empty, south d3 then d2 Black knight.
  EXPECT_EQ(Texts(out, AppendWhiteRookCaptures(b.get(), Sq("d4"), out)), Strings({"d4d2"}));
  // Bishop a1: up-right b2, c3, d4 own rook: nothing.
  EXPECT_EQ(Texts(out, AppendWhiteBishopCaptures(b.get(), Sq("a1"), out)), Strings{});
  EXPECT_EQ(Texts(out, GenerateWhiteKingCaptures(b.get(), 4, 0, out)), Strings({"e1d2", "e1f2"}));
  TRootBoard knight("7k/8/8/4p3/2N5/8/1r1P4/7K w");
  EXPECT_EQ(Texts(out, AppendWhiteKnightCaptures(knight.get(), 2, 3, out)), Strings({"c4b2", "c4e5"}));
  TRootBoard pawn("7k/8/8/8/8/3n1r2/4P3/7K w");
  EXPECT_EQ(Texts(out, AppendWhitePawnCaptures(pawn.get(), 4, 1, out)), Strings({"e2d3", "e2f3"}));
}

TEST(MoveGenerators, EnPassantNeedsTheDoubleStepAsLastMoveOfALine) {
  // White: e5 takes a pawn that has just gone d7-d5 or f7-f5.
  TRootBoard b("4k3/3p1p2/8/4P3/8/8/8/4K3 b", 6);
  ASSERT_TRUE(b.IsSetUp());
  TChessboard* afterD5 = PlayLineByHand(b.get(), {"d7d5"});
  EXPECT_EQ(WhiteMoves(afterD5, "e5"), Strings({"e5e6", "e5d6"}));
  TChessboard* afterF5 = PlayLineByHand(b.get(), {"f7f5"});
  EXPECT_EQ(WhiteMoves(afterF5, "e5"), Strings({"e5e6", "e5f6"}));

  // The same squares on a board without a parent: no en passant.
  TRootBoard root("4k3/5p2/8/3pP3/8/8/8/4K3 w");
  root->m_LastMove = movetest::ParseMove("d7d5");
  EXPECT_EQ(WhiteMoves(root.get(), "e5"), Strings({"e5e6"}));

  // A single step to the fifth rank is no double step.
  TRootBoard single("4k3/8/3p4/4P3/8/8/8/4K3 b", 6);
  TChessboard* afterSingle = PlayLineByHand(single.get(), {"d6d5"});
  EXPECT_EQ(WhiteMoves(afterSingle, "e5"), Strings({"e5e6"}));

  // Black: d4 takes e2-e4 and c2-c4.
  TRootBoard black("4k3/8/8/8/3p4/8/2P1P3/4K3 w", 7);
  EXPECT_EQ(BlackMoves(PlayLineByHand(black.get(), {"e2e4"}), "d4"), Strings({"d4d3", "d4e3"}));
  EXPECT_EQ(BlackMoves(PlayLineByHand(black.get(), {"c2c4"}), "d4"), Strings({"d4d3", "d4c3"}));
  // The capture-only pawn takes en passant too, and does not push.
  TRootBoard blocked("4k3/8/8/8/3x4/8/4P3/4K3 w", 7);
  EXPECT_EQ(BlackMoves(PlayLineByHand(blocked.get(), {"e2e4"}), "d4"), Strings({"d4e3"}));
}

TEST(MoveGenerators, WhitePawnInCheckGivesOnlyAnswers) {
  const struct {
    const char* fen;
    const char* square;
    Strings moves;
  } rows[] = {
      {"7k/8/8/8/1b6/P7/2P5/4K3 w", "c2", {"c2c3"}},  // interposes, c4 does not
      {"7k/8/8/8/1b6/P7/2P5/4K3 w", "a3", {"a3b4"}},  // takes the checker
      {"7k/8/8/8/r3K3/8/1P6/8 w", "b2", {"b2b4"}},    // only the double step blocks
      {"7k/8/8/8/r3K3/2P5/8/8 w", "c3", {"c3c4"}},
      {"4r2k/8/8/8/8/5n2/3P4/4K3 w", "d2", {}},                                 // double check: nothing
      {"6rk/5P2/8/8/8/8/8/6K1 w", "f7", {"f7g8q", "f7g8r", "f7g8b", "f7g8n"}},  // promoting capture
      {"k7/8/8/8/8/2b5/3P4/r3K3 w", "d2", {}},                                  // rank check: d2xc3 answers nothing
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(WhiteMoves(b.get(), row.square), row.moves) << row.fen;
  }
}

TEST(MoveGenerators, PinnedWhitePawnKeepsOnlyMovesAlongThePin) {
  // A knight check on e1 from f3 with the pawn pinned on the e-file: e2xf3
  // would leave the file.
  TRootBoard file("k3r3/8/8/8/8/5n2/4P3/4K3 w");
  ASSERT_TRUE(file.IsSetUp());
  EXPECT_EQ(WhiteMoves(file.get(), "e2"), Strings{});
  // Out of check the generator is pseudo-legal: the pinned pawn still takes.
  TRootBoard quiet("k3r3/8/8/8/8/5b2/4P3/4K3 w");
  ASSERT_TRUE(quiet.IsSetUp());
  EXPECT_EQ(WhiteMoves(quiet.get(), "e2"), Strings({"e2e3", "e2e4", "e2f3"}));
}

// In check a pawn takes the checker before it steps between.
TEST(MoveGenerators, WhitePawnTakesTheCheckerBeforeItBlocks) {
  TRootBoard b("3k4/8/8/3r3K/4P3/8/8/8 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_EQ(WhiteMoves(b.get(), "e4"), Strings({"e4d5", "e4e5"}));
}

TEST(MoveGenerators, WhitePawnTakesACheckingPawnEnPassant) {
  // e7-e5 gives check to the king on f4; d5 takes it en passant.
  TRootBoard b("4k3/4p3/8/3P4/5K2/8/8/8 b", 6);
  ASSERT_TRUE(b.IsSetUp());
  TChessboard* child = PlayLineByHand(b.get(), {"e7e5"});
  ASSERT_EQ(child->m_cWhiteKingChecker, Sq("e5"));
  EXPECT_EQ(WhiteMoves(child, "d5"), Strings({"d5e6"}));
  TMove out[12];
  EXPECT_EQ(Texts(out, AppendWhitePawnCaptureEvasions(child, 3, 4, out)), Strings({"d5e6"}));
}

TEST(MoveGenerators, CastlingWhenLegal) {
  const struct {
    const char* fen;
    Strings castlings;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/R3K2R w", {"e1g1", "e1c1"}},
      {"4k3/8/8/8/8/8/8/RN2K1NR w", {}},  // men between
      {"4k3/8/8/8/8/8/8/R3KB1R w", {"e1c1"}},
      {"4k3/8/8/8/8/8/5r2/R3K2R w", {"e1c1"}},          // f1 attacked
      {"4k3/8/8/8/8/8/6r1/R3K2R w", {"e1c1"}},          // g1 attacked
      {"4k3/8/8/8/8/8/3r4/R3K2R w", {"e1g1"}},          // d1 attacked
      {"4k3/8/8/8/8/8/2r5/R3K2R w", {"e1g1"}},          // c1 attacked
      {"4k3/8/8/8/8/8/1r6/R3K2R w", {"e1g1", "e1c1"}},  // b1 may be attacked
      // Every Black kind guards the squares the king crosses.
      {"4k3/8/8/8/8/8/4p3/R3K2R w", {}},                 // a pawn takes on d1 and f1
      {"4k3/8/8/8/8/8/2x5/R3K2R w", {"e1g1"}},           // the capture-only pawn takes on d1
      {"4k3/8/8/8/8/8/x7/R3K2R w", {"e1g1", "e1c1"}},    // ... on b1 only
      {"4k3/8/8/8/8/7n/8/R3K2R w", {"e1c1"}},            // knight on g1
      {"4k3/8/8/8/8/1n6/8/R3K2R w", {"e1g1"}},           // knight on c1 (and a1)
      {"4k3/8/b7/8/8/8/8/R3K2R w", {"e1c1"}},            // bishop on f1
      {"4k3/8/b7/8/8/8/4P3/R3K2R w", {"e1g1", "e1c1"}},  // ... blocked on e2
      {"4k3/8/8/8/q7/8/8/R3K2R w", {"e1g1"}},            // queen on d1
      {"8/8/8/8/8/8/6k1/R3K2R w", {"e1c1"}},             // the Black king on f1 and g1
      {"4k3/8/8/8/8/8/2r2r2/R3K2R w", {}},               // both sides guarded
      {"4k3/8/8/8/8/8/8/R3K2n w", {"e1c1"}},             // no rook on h1
      {"4k3/8/8/8/8/8/8/R3K1R1 w", {"e1c1"}},            // rook not on h1
      {"4k3/8/8/8/1b6/8/8/R3K2R w", {}},                 // in check
      {"4k3/8/8/8/8/8/8/R2K3R w", {}},                   // king not on e1
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TMove out[16];
    const int n = GenerateWhiteKingMoves(b.get(), b->m_cWhiteKingFile, b->m_cWhiteKingRank, out);
    Strings castlings;
    for (int i = 0; i < n; ++i)
      if (FileOf(out[i].m_ucFrom) == 4 && (FileOf(out[i].m_ucTo) == 6 || FileOf(out[i].m_ucTo) == 2) &&
          RankOf(out[i].m_ucFrom) == RankOf(out[i].m_ucTo))
        castlings.push_back(MoveText(out[i]));
    EXPECT_EQ(castlings, row.castlings) << row.fen;
  }
}

TEST(MoveGenerators, CastlingComesAfterTheKingSteps) {
  TRootBoard b("4k3/8/8/8/8/8/8/R3K2R w");
  EXPECT_EQ(WhiteMoves(b.get(), "e1"), Strings({"e1e2", "e1d2", "e1f2", "e1d1", "e1f1", "e1g1", "e1c1"}));
  TRootBoard black("r3k2r/8/8/8/8/8/8/4K3 b");
  EXPECT_EQ(BlackMoves(black.get(), "e8"), Strings({"e8e7", "e8d7", "e8f7", "e8d8", "e8f8", "e8g8", "e8c8"}));
}

TEST(MoveGenerators, BlackCastlingWhenLegal) {
  const struct {
    const char* fen;
    Strings castlings;
  } rows[] = {
      {"r3k2r/8/8/8/8/8/8/4K3 b", {"e8g8", "e8c8"}},
      {"r3k2r/8/8/8/8/8/5R2/4K3 b", {"e8c8"}},  // f8 attacked
      {"r3k2r/8/8/8/8/8/3R4/4K3 b", {"e8g8"}},  // d8 attacked
      {"r3k2r/8/8/8/8/8/1R6/4K3 b", {"e8g8", "e8c8"}},
      {"r3k2r/8/8/8/8/8/4R3/4K3 b", {}},  // check
      {"rn2k1nr/8/8/8/8/8/8/4K3 b", {}},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TMove out[16];
    const int n = AppendBlackKingMoves(b.get(), 4, 7, out);
    Strings castlings;
    for (int i = 0; i < n; ++i)
      if (out[i].m_ucFrom == Sq("e8") && (out[i].m_ucTo == Sq("g8") || out[i].m_ucTo == Sq("c8")))
        castlings.push_back(MoveText(out[i]));
    EXPECT_EQ(castlings, row.castlings) << row.fen;
  }
}

TEST(MoveGenerators, CastlingRightsComeFromTheLine) {
  TRootBoard b("r3k2r/p7/8/8/8/8/P7/R3K2R w", 9);
  ASSERT_TRUE(b.IsSetUp());
  auto castlings = [](TChessboard* board, bool white) {
    TMove out[16];
    const int n = white ? GenerateWhiteKingMoves(board, 4, 0, out) : AppendBlackKingMoves(board, 4, 7, out);
    Strings c;
    for (int i = 0; i < n; ++i)
      if (std::abs(FileOf(out[i].m_ucTo) - FileOf(out[i].m_ucFrom)) == 2) c.push_back(MoveText(out[i]));
    return c;
  };
  EXPECT_EQ(castlings(b.get(), true), Strings({"e1g1", "e1c1"}));
  // The h1 rook goes away and comes back: no short castling any more.
  TChessboard* back = PlayLineByHand(b.get(), {"h1h3", "a7a6", "h3h1", "a6a5"});
  EXPECT_EQ(castlings(back, true), Strings({"e1c1"}));
  // The king goes away and comes back: no castling at all.
  TChessboard* king = PlayLineByHand(b.get(), {"e1f1", "a7a6", "f1e1", "a6a5"});
  EXPECT_EQ(castlings(king, true), Strings{});
  // Black's a8 rook went away and came back.
  TChessboard* black = PlayLineByHand(b.get(), {"a2a3", "a8b8", "a3a4", "b8a8", "a4a5"});
  EXPECT_EQ(castlings(black, false), Strings({"e8g8"}));
  // A rook that arrives on h1 where the root board had none gives no right.
  TRootBoard noRook("4k3/8/8/8/8/8/8/R3K1R1 w", 9);
  TChessboard* arrived = PlayLineByHand(noRook.get(), {"g1h1", "e8d8"});
  EXPECT_EQ(castlings(arrived, true), Strings({"e1c1"}));
}

TEST(MoveGenerators, PawnMovesOffTheKingLine) {
  TMove out[16];
  // Pawn on the Black king's file (rook behind it on e1): captures only.
  TRootBoard file("4k3/8/8/3n1b2/4P3/8/8/K3R3 w");
  ASSERT_TRUE(file.IsSetUp());
  EXPECT_EQ(Texts(out, AppendWhitePawnMovesOffKingLine(file.get(), 4, 3, out)), Strings({"e4d5", "e4f5"}));
  // Pawn on the Black king's rank: the push and both captures leave it.
  TRootBoard rank("8/8/8/3n1b2/k3P2R/8/8/K7 w");
  ASSERT_TRUE(rank.IsSetUp());
  EXPECT_EQ(Texts(out, AppendWhitePawnMovesOffKingLine(rank.get(), 4, 3, out)), Strings({"e4e5", "e4d5", "e4f5"}));
  // Pawn on the a8-h1 diagonal of the king (bishop on h1): a capture onto
  // the diagonal through the king stays on a line of the king.
  TRootBoard diagonal("k7/8/8/3nbn2/4P3/8/K7/7B w");
  ASSERT_TRUE(diagonal.IsSetUp());
  EXPECT_EQ(Texts(out, AppendWhitePawnMovesOffKingLine(diagonal.get(), 4, 3, out)), Strings({"e4f5"}));
}

TEST(MoveGenerators, KingMovesOffTheKingLine) {
  TMove out[16];
  // King on the Black king's file: steps off the e-file and off rank 8.
  TRootBoard file("4k3/8/8/8/4K3/8/8/4R3 w");
  ASSERT_TRUE(file.IsSetUp());
  EXPECT_EQ(Texts(out, AppendWhiteKingMovesOffKingLine(file.get(), 4, 3, out)),
            Strings({"e4d3", "e4f3", "e4d5", "e4f5", "e4d4", "e4f4"}));
  // King on a diagonal: steps onto a diagonal of the Black king are skipped.
  TRootBoard diagonal("7k/8/8/8/3K4/8/8/B7 w");
  ASSERT_TRUE(diagonal.IsSetUp());
  EXPECT_EQ(Texts(out, AppendWhiteKingMovesOffKingLine(diagonal.get(), 3, 3, out)),
            Strings({"d4d3", "d4e3", "d4d5", "d4c5", "d4c4", "d4e4"}));
  // Black king on the first rank with nothing between: castling follows.
  TRootBoard castle("8/8/8/8/8/8/8/R3K2k w");
  ASSERT_TRUE(castle.IsSetUp());
  EXPECT_EQ(Texts(out, AppendWhiteKingMovesOffKingLine(castle.get(), 4, 0, out)),
            Strings({"e1e2", "e1d2", "e1f2", "e1c1"}));
}

}  // namespace
