#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brute_force_checks.h"
#include "brute_force_moves.h"
#include "move_test_helpers.h"
#include "predicates/threat_moves.h"
#include "predicates/white_moves_to_square.h"
#include "random_positions.h"

namespace {

using movetest::MoveText;
using movetest::PlayLineByHand;
using movetest::Sorted;
using movetest::Sq;
using movetest::Texts;
using movetest::TRootBoard;

std::vector<std::string> ListedTo(TChessboard* board, int target) {
  TMove out[MOVES_TO_SQUARE_CAPACITY];
  const int n = ListLegalWhiteMovesToSquare(board, target, out);
  return Texts(out, n);
}

// The legal White moves onto the square by the rules, castling aside (it is
// not a move onto one square in the callers' sense).
std::vector<std::string> LegalTo(const TChessboard& board, int target) {
  std::vector<std::string> texts;
  for (const brute::TRefMove& m : brute::PseudoLegalMoves(board, true)) {
    if (m.to != target || !brute::LeavesKingSafe(board, m, true)) continue;
    const bool castling = board.m_ucSquares[m.from] == WHITE_KING && KingDistance(m.from, m.to) == 2;
    if (!castling) texts.push_back(MoveText(MakeMove(m.from, m.to, m.promotion)));
  }
  return Sorted(texts);
}

TEST(ListLegalWhiteMovesToSquare, AgreesWithTheRulesOnRandomPositions) {
  TRandomPositions positions(0x5eed2109);
  TRootBoard board;
  int compared = 0;
  for (int i = 0; i < 3000; ++i) {
    TRandomPositionOptions options;
    options.extraWhitePieces = i % 2 == 0;  // both the piece-list road and the scanning road
    const std::string fen = positions.Next(*board.get(), true, options);
    for (int target = 0; target < 64; ++target) {
      const TFigureCode code = board->m_ucSquares[target];
      if (IsWhite(code) || code == BLACK_KING) continue;
      ASSERT_EQ(Sorted(ListedTo(board.get(), target)), LegalTo(*board.get(), target))
          << fen << " onto " << movetest::SquareName(target);
      ++compared;
    }
  }
  EXPECT_GT(compared, 100000);
}

TEST(ListLegalWhiteMovesToSquare, TableOfChecksPromotionsAndEnPassant) {
  const struct {
    const char* fen;
    const char* target;
    std::vector<std::string> expected;  // in emission order
  } rows[] = {
      // Double check (rook e8, knight f3): only a king step.
      {"4r2k/8/8/8/8/5n2/8/4K3 w", "d1", {"e1d1"}},
      {"4r2k/8/8/8/8/5n2/8/R3K3 w", "a8", {}},
      // Single check by a knight: its square can be taken, no other square helps.
      {"7k/8/8/8/8/3n4/8/1R2K1N1 w", "d3", {}},
      {"7k/8/8/8/8/3n4/8/1R1QK1N1 w", "d3", {"d1d3"}},
      {"7k/8/8/8/2B5/3n4/8/4K3 w", "d2", {"e1d2"}},
      // A block between a checking rook and the king; the king itself may not step onto the line.
      {"7k/8/8/8/4r3/8/2N5/4K3 w", "e3", {"c2e3"}},
      // Promotions in the order queen, rook, bishop, knight.
      {"7k/3P4/8/8/8/8/8/K7 w", "d8", {"d7d8q", "d7d8r", "d7d8b", "d7d8n"}},
      // Captures from the lower file first, with promotions.
      {"2r4k/1P1P4/8/8/8/8/8/K7 w", "c8", {"b7c8q", "b7c8r", "b7c8b", "b7c8n", "d7c8q", "d7c8r", "d7c8b", "d7c8n"}},
      // A double step, not through a man.
      {"7k/8/8/8/8/8/4P3/K7 w", "e4", {"e2e4"}},
      {"7k/8/8/8/8/4n3/4P3/K7 w", "e4", {}},
      // A pinned bishop may move only along the pin.
      {"7k/8/8/8/3r4/8/3B4/3K4 w", "c3", {}},
      {"7k/8/8/8/8/8/2B5/1K1q4 w", "d1", {"c2d1"}},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(ListedTo(b.get(), Sq(row.target)), row.expected) << row.fen << " onto " << row.target;
  }
}

TEST(ListLegalWhiteMovesToSquare, EnPassantWithTheRankPinTest) {
  // After e7-e5, the d5 and f5 pawns both take on e6, d5 first.
  {
    TRootBoard b("7k/4p3/8/3P1P2/8/8/8/K7 b", 8);
    ASSERT_TRUE(b.IsSetUp());
    TChessboard* after = PlayLineByHand(b.get(), {"e7e5"});
    EXPECT_EQ(ListedTo(after, Sq("e6")), (std::vector<std::string>{"d5e6", "f5e6"}));
  }
  // King a5, rook h5: with e5 emptied the d5 pawn is pinned along the rank.
  {
    TRootBoard b("7k/4p3/8/K2P3r/8/8/8/8 b", 8);
    ASSERT_TRUE(b.IsSetUp());
    TChessboard* after = PlayLineByHand(b.get(), {"e7e5"});
    EXPECT_TRUE(ListedTo(after, Sq("e6")).empty());
  }
  // The double step gives check: en passant takes the checker onto e6.
  {
    TRootBoard b("7k/4p3/8/3P4/5K2/8/8/8 b", 8);
    ASSERT_TRUE(b.IsSetUp());
    TChessboard* after = PlayLineByHand(b.get(), {"e7e5"});
    ASSERT_EQ(after->m_cWhiteKingChecker, Sq("e5"));
    EXPECT_EQ(ListedTo(after, Sq("e6")), LegalTo(*after, Sq("e6")));
    EXPECT_EQ(ListedTo(after, Sq("e6")), (std::vector<std::string>{"d5e6"}));
  }
}

std::vector<std::string> PseudoTo(TChessboard* board, int target, TWhiteListRoad road) {
  TMove out[MOVES_TO_SQUARE_CAPACITY];
  const int n = GenerateWhiteMovesToSquare(board, out, target, road);
  return Texts(out, n);
}

// Both roads list every pseudo-legal White move onto a square that holds a
// Black man, castling and the king's own check aside, and nothing else.
TEST(GenerateWhiteMovesToSquare, BothRoadsListTheCapturesOnRandomPositions) {
  TRandomPositions positions(0x70500);
  TRootBoard board;
  int compared = 0;
  for (int i = 0; i < 2000; ++i) {
    TRandomPositionOptions options;
    options.extraWhitePieces = i % 2 == 0;
    const std::string fen = positions.Next(*board.get(), true, options);
    const TChessboard before = *board.get();
    for (int target = 0; target < 64; ++target) {
      if (!IsBlack(board->m_ucSquares[target]) || board->m_ucSquares[target] == BLACK_KING) continue;
      std::vector<std::string> expected;
      for (const brute::TRefMove& m : brute::PseudoLegalMoves(*board.get(), true))
        if (m.to == target) expected.push_back(MoveText(MakeMove(m.from, m.to, m.promotion)));
      const std::vector<std::string> scan = PseudoTo(board.get(), target, TWhiteListRoad::kScan);
      ASSERT_EQ(Sorted(scan), Sorted(expected)) << fen << " onto " << movetest::SquareName(target);
      if (board->m_bWhiteListsValid) {
        ASSERT_EQ(Sorted(PseudoTo(board.get(), target, TWhiteListRoad::kPieceLists)), Sorted(scan)) << fen;
      }
      ++compared;
    }
    ASSERT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << fen;
  }
  EXPECT_GT(compared, 5000);
}

TEST(GenerateWhiteMovesToSquare, OrderPromotionsAndEnPassant) {
  // Pawns first, promotions queen, knight, rook, bishop; then knights,
  // diagonals, lines, the king.
  TRootBoard b("2r4k/1P6/1N6/5B2/8/8/8/2R1K3 w");
  ASSERT_TRUE(b.IsSetUp());
  ASSERT_TRUE(b->m_bWhiteListsValid);
  EXPECT_EQ(PseudoTo(b.get(), Sq("c8"), TWhiteListRoad::kScan),
            (std::vector<std::string>{"b7c8q", "b7c8n", "b7c8r", "b7c8b", "b6c8", "f5c8", "c1c8"}));
  // The piece lists: knights, queen, rooks, bishops.
  EXPECT_EQ(PseudoTo(b.get(), Sq("c8"), TWhiteListRoad::kPieceLists),
            (std::vector<std::string>{"b7c8q", "b7c8n", "b7c8r", "b7c8b", "b6c8", "c1c8", "f5c8"}));
  // No move onto a White man; a pawn does not go diagonally onto an empty square.
  EXPECT_TRUE(PseudoTo(b.get(), Sq("b6"), TWhiteListRoad::kByValidFlag).empty());
  EXPECT_EQ(PseudoTo(b.get(), Sq("a8"), TWhiteListRoad::kByValidFlag), (std::vector<std::string>{"b6a8"}));
  // After e7-e5 the pawns beside it take en passant onto e6, the left one first.
  TRootBoard root("7k/4p3/8/3P1P2/8/8/8/K7 b", 8);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* after = PlayLineByHand(root.get(), {"e7e5"});
  EXPECT_EQ(PseudoTo(after, Sq("e5"), TWhiteListRoad::kByValidFlag), (std::vector<std::string>{"d5e6", "f5e6"}));
}

TEST(ListWhiteKingStepsUnmaskingLine, StepsOffTheLineOntoSafeSquares) {
  // King e2 between e8 and its rook e1: steps off the file, not onto d3
  // (the b1 bishop covers it), not onto f2 (own pawn).
  TRootBoard b("4k3/8/8/8/8/8/4KP2/1b2R3 w");
  ASSERT_TRUE(b.IsSetUp());
  TMove out[8];
  const int n = ListWhiteKingStepsUnmaskingLine(b.get(), 4, 7, out);
  EXPECT_EQ(Sorted(Texts(out, n)), Sorted({"e2d1", "e2d2", "e2f1", "e2f3"}));
  // Nothing with a man between, or without a slider of the line behind.
  ASSERT_TRUE(b.Set("4k3/4p3/8/8/8/8/4K3/4R3 w"));
  EXPECT_EQ(ListWhiteKingStepsUnmaskingLine(b.get(), 4, 7, out), 0);
  ASSERT_TRUE(b.Set("4k3/8/8/8/8/8/4K3/4B3 w"));
  EXPECT_EQ(ListWhiteKingStepsUnmaskingLine(b.get(), 4, 7, out), 0);
  // A diagonal needs a bishop or queen behind.
  ASSERT_TRUE(b.Set("7k/8/8/8/8/2K5/8/B7 w"));
  EXPECT_EQ(Sorted(Texts(out, ListWhiteKingStepsUnmaskingLine(b.get(), 7, 7, out))),
            Sorted({"c3b3", "c3b4", "c3c2", "c3c4", "c3d2", "c3d3"}));
}

TEST(ListWhiteKingStepsUnmaskingLine, EveryStepIsLegalAndOpensTheLine) {
  TRandomPositions positions(0x2109);
  TRootBoard board;
  int steps = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string fen = positions.Next(*board.get(), true);
    const int king = board->WhiteKingSquare();
    for (int x = 0; x < 64; ++x) {
      TMove out[8];
      const int n = ListWhiteKingStepsUnmaskingLine(board.get(), FileOf(x), RankOf(x), out);
      for (int k = 0; k < n; ++k) {
        const brute::TRefMove m{out[k].m_ucFrom, out[k].m_ucTo, 0};
        ASSERT_EQ(m.from, king);
        ASSERT_TRUE(brute::IsLegalMove(*board.get(), m, true)) << fen << " " << MoveText(out[k]);
        const TChessboard after = brute::PlayOnSquares(*board.get(), m);
        // The slider behind now reaches the square (an own man there aside).
        TChessboard probe = after;
        probe.m_ucSquares[x] = EMPTY;
        ASSERT_TRUE(brute::IsAttackedBy(probe, x, true, false)) << fen << " " << MoveText(out[k]);
        ++steps;
      }
    }
  }
  EXPECT_GT(steps, 100);
}

TEST(ListThreatMoves, FallbackTakesMovesThatLeaveTheKingNoSquare) {
  // No mate threat is known here (the mate tests answer "none"), so only the
  // fallback lets a move in: White ahead in material, the Black king left
  // without a square, no White piece hanging and no Black move after a pass.
  const struct {
    const char* fen;
    std::vector<std::string> expected;
  } rows[] = {
      // Kh6 opens the g-file for the rook and keeps h7: Black is stalemated.
      {"7k/8/6K1/8/8/8/8/6R1 w", {"g6h6"}},
      // A check enters only through the fallback: Rh1 mates; Rg7, guarded,
      // stalemates.
      {"7k/5K2/8/8/8/8/8/6R1 w", {"g1g7", "g1h1"}},
      // With a Black rook to move, Rg7 no longer boxes Black in; taking the
      // rook with check does.
      {"7k/5K2/8/8/8/8/8/6Rr w", {"g1h1"}},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, 9);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TMove out[MAX_MOVES];
    EXPECT_EQ(Texts(out, ListThreatMoves(b.get(), out)), row.expected) << row.fen;
  }
  // With two plies left after the move the fallback is closed.
  TRootBoard shallow("7k/8/6K1/8/8/8/8/6R1 w", 3);
  ASSERT_TRUE(shallow.IsSetUp());
  TMove out[MAX_MOVES];
  EXPECT_EQ(ListThreatMoves(shallow.get(), out), 0);
}

}  // namespace
