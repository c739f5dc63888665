#include <gtest/gtest.h>

#include <cstring>

#include "brute_force_moves.h"
#include "move_test_helpers.h"
#include "predicates/check_geometry.h"
#include "random_positions.h"

namespace {

using movetest::ParseMove;
using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

// The Black king stands attacked once the White move is played.
bool GivesCheck(const TChessboard& board, TMove move) {
  const TChessboard after = brute::PlayOnSquares(board, {move.m_ucFrom, move.m_ucTo, move.PromotionKind()});
  return brute::IsAttackedBy(after, brute::KingSquareOf(after, false), true);
}

TEST(CheckGeometry, SliderBehindASquare) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
  } rows[] = {
      {"4k3/8/8/8/4N3/8/8/4R2K w", "e4", true},     // rook behind on the file
      {"4k3/8/8/8/4N3/8/8/4B2K w", "e4", false},    // a bishop does not move on a file
      {"4k3/8/8/1N6/B7/8/8/7K w", "b5", true},      // bishop behind on the diagonal
      {"4k3/8/8/1N6/Q7/8/8/7K w", "b5", true},      // the queen moves on both
      {"4k3/8/4p3/8/4N3/8/8/4R2K w", "e4", false},  // the line to the king is blocked
      {"4k3/8/8/8/4N3/4b3/8/4R2K w", "e4", false},  // the first man beyond is Black
      {"4k3/8/8/8/8/8/8/4R2K w", "e4", true},       // an empty square on the line
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(DoesFigureCheckBlackKingOnLine(b.get(), Sq(row.square)), row.expected) << row.fen;
  }
}

// A slider with exactly one man between it and the Black king on a line it
// moves along, that man no Black slider of the line's kind.
TEST(CheckGeometry, OneManBetweenSliderAndBlackKing) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
  } rows[] = {
      {"4k3/8/8/4p3/8/8/8/4R2K w", "e1", true},     // a pawn between rook and king
      {"4k3/8/8/4r3/8/8/8/4R2K w", "e1", false},    // a Black rook on the file
      {"4k3/8/8/4b3/8/8/8/4R2K w", "e1", true},     // a bishop does not move on a file
      {"4k3/8/4p3/4p3/8/8/8/4R2K w", "e1", false},  // two men between
      {"4k3/8/8/8/8/8/8/4R2K w", "e1", false},      // none between: that is check
      {"4k3/8/8/4N3/8/8/8/4B2K w", "e1", false},    // a bishop does not move on a file
      {"7k/8/5b2/8/8/8/8/Q6K w", "a1", false},      // a Black bishop on the diagonal
      {"7k/8/5n2/8/8/8/8/Q6K w", "a1", true},       // a knight on the queen's diagonal
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, 5);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(IsOneManBetweenSliderAndBlackKing(b.get(), Sq(row.square)), row.expected) << row.fen;
  }
}

TEST(CheckGeometry, ChecksByKindAndDiscovery) {
  const struct {
    const char* fen;
    const char* move;
    bool expected;
  } rows[] = {
      // A queen landing a knight's jump from the king, on no line: no check.
      {"4k3/8/8/8/8/8/8/Q6K w", "a1d6", false},
      {"4k3/8/8/8/8/8/8/Q6K w", "a1a4", true},
      {"4k3/8/8/8/8/8/8/1N5K w", "b1d7", false},  // not a legal target: geometry only
      {"4k3/8/8/8/8/8/3N4/7K w", "d2f6", true},
      {"4k3/8/8/8/8/8/3N4/4R2K w", "d2c4", false},
      {"4k3/8/8/8/4N3/8/8/4R2K w", "e4c5", true},    // discovered by the rook
      {"4k3/8/8/8/4B3/8/8/4R2K w", "e4c6", true},    // discovered
      {"4k3/8/8/8/4R3/8/8/4R2K w", "e4e2", false},   // stays on the line
      {"4k3/8/8/8/4P3/8/8/4R2K w", "e4e5", false},   // a push along the file
      {"4k3/8/8/3p4/4P3/8/8/4R2K w", "e4d5", true},  // a capture off the file
      {"8/8/3k4/8/4P3/8/8/7K w", "e4e5", true},      // the pawn checks from e5
      {"8/8/8/3k4/8/4P3/8/7K w", "e3e4", true},
      // Castling: the rook checks along the file or along the first rank.
      {"5k2/8/8/8/8/8/8/4K2R w", "e1g1", true},
      {"4k3/8/8/8/8/8/8/4K2R w", "e1g1", false},
      {"8/8/8/8/8/8/8/k3K2R w", "e1g1", true},
      {"3k4/8/8/8/8/8/8/R3K3 w", "e1c1", true},
      {"8/8/8/8/8/8/8/R3K1k1 w", "e1c1", true},
      {"8/8/8/8/8/8/8/R3K2k w", "e1c1", true},
      {"8/8/8/8/8/8/7k/R3K3 w", "e1c1", false},
      // Promotions: by the new figure, and by uncovering a rook.
      {"4k3/1P6/8/8/8/8/8/7K w", "b7b8q", true},
      {"4k3/1P6/8/8/8/8/8/7K w", "b7b8n", false},
      {"2k5/4P3/8/8/8/8/8/7K w", "e7e8n", false},
      {"8/1P4k1/8/8/8/8/8/7K w", "b7b8r", false},
      {"nk6/1P6/8/8/8/8/8/1R5K w", "b7a8n", true},
      {"nk6/1P6/8/8/8/8/8/2R4K w", "b7a8n", false},
      // The new figure checks through the square the pawn has left.
      {"8/4P3/8/8/8/8/8/4k2K w", "e7e8q", true},
      {"8/4P3/8/8/8/8/8/4k2K w", "e7e8b", false},
      {"4r3/3P4/2k5/8/8/8/8/7K w", "d7e8b", true},
      {"4r3/3P4/2k5/8/8/8/8/7K w", "d7e8r", false},
      // A knight promotion that checks only by uncovering the a6 bishop.
      {"2k5/1P6/B7/8/8/8/8/7K w", "b7b8n", true},
      {"n1k5/1P6/B7/8/8/8/8/7K w", "b7a8n", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(ClassifyWhiteMoveNearBlackKing(b.get(), ParseMove(row.move)), row.expected) << row.fen << " " << row.move;
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0);
  }
}

TEST(CheckGeometry, EnPassantChecks) {
  const struct {
    const char* fen;
    const char* blackDoubleStep;
    bool checks;
    const char* discoverer;  // nullptr when none
  } rows[] = {
      // The pawn itself checks from d6.
      {"8/3pk3/8/4P3/8/8/8/7K b", "d7d5", true, nullptr},
      // Both pawns leave the fifth rank: the a5 rook sees h5.
      {"8/3p4/8/R3P2k/8/8/8/7K b", "d7d5", true, "a5"},
      // The captured pawn had blocked the a2 bishop's check: taking it
      // uncovers the bishop again.
      {"6k1/3p4/8/4P3/8/8/B7/7K b", "d7d5", true, "a2"},
      // The pawn lands on f6, on the a1 bishop's diagonal, and blocks it.
      {"6k1/5p2/8/4P3/8/8/8/B6K b", "f7f5", false, nullptr},
      // The capturing pawn leaves the e-file: the e1 rook checks e8.
      {"4k3/3p4/8/4P3/8/8/8/4R2K b", "d7d5", true, "e1"},
      // It leaves the b2-h8 diagonal: the b2 bishop checks h8.
      {"7k/5p2/8/4P3/8/8/1B6/7K b", "f7f5", false, nullptr},
      {"7k/3p4/8/4P3/8/8/1B6/K7 b", "d7d5", true, "b2"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, 6);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TChessboard* child = PlayLineByHand(b.get(), {row.blackDoubleStep});
    const int landing = ParseMove(row.blackDoubleStep).m_ucTo;
    const TMove capture = MakeMove(Sq("e5"), landing + 8);
    EXPECT_EQ(GivesCheck(*child, capture), row.checks) << row.fen;  // the fixture itself
    EXPECT_EQ(DoesWhiteEnPassantGiveCheck(child, capture), row.checks) << row.fen;
    EXPECT_EQ(ClassifyWhiteMoveNearBlackKing(child, capture), row.checks) << row.fen;
    const std::uint8_t found = FindEnPassantDiscoveredCheck(child, capture);
    EXPECT_EQ(found, row.discoverer ? Sq(row.discoverer) : NO_SQUARE) << row.fen;
    EXPECT_EQ(IsMoveOnLineWithBlackKing(child, capture), row.discoverer != nullptr) << row.fen;
  }
}

// Every legal White move of random positions: the geometric answer is the
// check that the move gives on the board.
TEST(CheckGeometry, AgreesWithTheBoardAfterEveryLegalMove) {
  TRandomPositions positions(3141);
  int moves = 0;
  for (int i = 0; i < 3000; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), true);
    for (const brute::TRefMove& m : brute::PseudoLegalMoves(*b.get(), true)) {
      if (!brute::LeavesKingSafe(*b.get(), m, true)) continue;
      const TMove move = MakeMove(m.from, m.to, m.promotion);
      ++moves;
      const TChessboard before = *b.get();
      ASSERT_EQ(ClassifyWhiteMoveNearBlackKing(b.get(), move), GivesCheck(*b.get(), move))
          << fen << " " << movetest::MoveText(move);
      if (move.PromotionKind() != 0) DoesWhitePromotionGiveCheck(b.get(), move);
      ASSERT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << fen << " " << movetest::MoveText(move);
    }
  }
  EXPECT_GT(moves, 40000);
}

// En-passant captures after a Black double step in random positions.
TEST(CheckGeometry, EnPassantAgreesWithTheBoard) {
  TRandomPositions positions(2718);
  int captures = 0;
  for (int i = 0; i < 40000 && captures < 1500; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), false);
    b->m_usPliesLeft = b->m_usRootPlies = 6;
    for (int file = 0; file < 8; ++file) {
      const int from = SquareAt(file, 6), to = SquareAt(file, 4);
      if (b->m_ucSquares[from] != BLACK_PAWN || b->m_ucSquares[from - 8] != EMPTY || b->m_ucSquares[to] != EMPTY)
        continue;
      if (!brute::LeavesKingSafe(*b.get(), {from, to, 0}, false)) continue;
      for (const int side : {-1, 1}) {
        if (file + side < 0 || file + side > 7 || b->m_ucSquares[to + side] != WHITE_PAWN) continue;
        TChessboard* child = PlayLineByHand(b.get(), {(movetest::SquareName(from) + movetest::SquareName(to)).c_str()});
        const TMove capture = MakeMove(to + side, to + 8);
        if (!brute::LeavesKingSafe(*child, {capture.m_ucFrom, capture.m_ucTo, 0}, true)) continue;
        if (child->m_cBlackKingChecker != CHECKER_NONE) continue;
        ++captures;
        const TChessboard before = *child;
        const bool checks = GivesCheck(*child, capture);
        ASSERT_EQ(DoesWhiteEnPassantGiveCheck(child, capture), checks) << fen << " file " << file;
        ASSERT_EQ(ClassifyWhiteMoveNearBlackKing(child, capture), checks) << fen;
        // A check that the pawn itself does not give is a discovered one.
        const int king = child->BlackKingSquare();
        const bool byPawn = RankOf(king) == 6 && (FileOf(king) - file == 1 || file - FileOf(king) == 1);
        const std::uint8_t discoverer = FindEnPassantDiscoveredCheck(child, capture);
        if (discoverer != NO_SQUARE) {
          EXPECT_TRUE(checks) << fen;
          const TChessboard after = brute::PlayOnSquares(*child, {capture.m_ucFrom, capture.m_ucTo, 0});
          EXPECT_TRUE(brute::Attacks(after, discoverer, king)) << fen;
        } else {
          EXPECT_TRUE(!checks || byPawn) << fen;
        }
        EXPECT_EQ(IsMoveOnLineWithBlackKing(child, capture), discoverer != NO_SQUARE) << fen;
        EXPECT_EQ(std::memcmp(&before, child, sizeof before), 0) << fen;
      }
    }
  }
  EXPECT_GT(captures, 300);
}

}  // namespace
