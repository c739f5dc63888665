#include <gtest/gtest.h>

#include <string>

#include "brute_force_checks.h"
#include "brute_force_moves.h"
#include "move_test_helpers.h"
#include "predicates/black_figure_first_step.h"
#include "predicates/heuristic_pattern_services.h"
#include "predicates/mobility_capture_probes.h"
#include "predicates/side_move_lists.h"
#include "random_positions.h"

namespace {

using movetest::ParseMove;
using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

bool HasPseudoLegalMove(const TChessboard& board, int square) {
  for (const brute::TRefMove& m : brute::PseudoLegalMoves(board, false))
    if (m.from == square) return true;
  return false;
}

bool HasLegalKingStep(const TChessboard& board, int king) {
  for (const brute::TRefMove& m : brute::PseudoLegalMoves(board, false))
    if (m.from == king && brute::LeavesKingSafe(board, m, false)) return true;
  return false;
}

TEST(CanBlackFigureMove, FirstStepAgreesWithTheRulesWithoutPins) {
  // Pins aside, a Black man has a first step exactly when it has a move; the
  // king is judged by its legal steps.
  TRandomPositions positions(0x2116);
  TRootBoard board;
  int asked = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string fen = positions.Next(*board.get(), false);
    for (int s = 0; s < 64; ++s) {
      const TFigureCode code = board->m_ucSquares[s];
      if (!IsBlack(code)) continue;
      const bool expected =
          code == BLACK_KING ? HasLegalKingStep(*board.get(), s) : HasPseudoLegalMove(*board.get(), s);
      ASSERT_EQ(CanBlackFigureMove(board.get(), FileOf(s), RankOf(s)), expected)
          << fen << " " << movetest::SquareName(s);
      ++asked;
    }
  }
  EXPECT_GT(asked, 10000);
}

TEST(CanBlackFigureMove, TableOfEdgeCases) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
  } rows[] = {
      // A rook boxed by its own men with a White man on one neighbour may
      // capture: mobile.
      {"kbrRn3/2p5/8/8/8/8/8/7K b", "c8", true},
      {"kbrbn3/2p5/8/8/8/8/8/7K b", "c8", false},
      // Pins are not looked at: the c7 rook, pinned by c1 to c8, still counts.
      {"2k5/2r5/8/8/8/8/8/2R4K b", "c7", true},
      // A capture-only pawn never counts; a blocked pawn with nothing to take neither.
      {"7k/8/8/8/3x4/8/8/7K b", "d4", false},
      {"7k/8/8/8/3p4/3P4/8/7K b", "d4", false},
      {"7k/8/8/8/3p4/3PP3/8/7K b", "d4", true},
      // Knight in the corner: both targets hold Black men.
      {"n6k/2p5/1p6/8/8/8/8/7K b", "a8", false},
      // Queen with one free diagonal neighbour.
      {"k7/pp6/qp6/pp6/8/8/8/7K b", "a6", false},
      {"k7/pp6/qp6/p7/8/8/8/7K b", "a6", true},
      // Empty square, White man.
      {"7k/8/8/8/8/8/8/R6K b", "a1", false},
      {"7k/8/8/8/8/8/8/R6K b", "b1", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const int s = Sq(row.square);
    EXPECT_EQ(CanBlackFigureMove(b.get(), FileOf(s), RankOf(s)), row.expected) << row.fen << " " << row.square;
  }
}

TEST(CanBlackFigureMove, KingAnswersForItsRecordedSquare) {
  // The king on h8, mated by the h1 rook with the f7 king covering g7, g8:
  // no flight square.
  TRootBoard b("7k/5K2/8/8/8/8/8/7R b");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_FALSE(CanBlackFigureMove(b.get(), 7, 7));
  TRootBoard free("7k/8/8/8/8/8/8/K7 b");
  ASSERT_TRUE(free.IsSetUp());
  EXPECT_TRUE(CanBlackFigureMove(free.get(), 7, 7));
}

TEST(CanBlackFigureMove, EnPassantOnlyRightAfterTheDoubleStep) {
  // d4 blocked by d3; c2-c4 lets d4 take en passant.
  TRootBoard b("7k/8/8/8/3p4/3N4/2P5/7K w", 7);
  ASSERT_TRUE(b.IsSetUp());
  TChessboard* after = PlayLineByHand(b.get(), {"c2c4"});
  EXPECT_TRUE(CanBlackFigureMove(after, 3, 3));
  // The same pawn on c4 after another last move: not mobile.
  TRootBoard later("7k/8/8/8/2Pp4/3N4/8/6K1 w", 7);
  ASSERT_TRUE(later.IsSetUp());
  TChessboard* quiet = PlayLineByHand(later.get(), {"g1h1"});
  EXPECT_FALSE(CanBlackFigureMove(quiet, 3, 3));
}

TEST(HasSafeCheckingCapture, AcceptedCapturesCannotBeTakenBack) {
  // Every capture the probe accepts (target -1) is a legal checking capture
  // that no legal Black move takes back.
  TRandomPositions positions(0x116);
  TRootBoard board;
  int accepted = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string fen = positions.Next(*board.get(), true);
    if (board->m_cBlackKingChecker >= 0) continue;
    if (!HasSafeCheckingCapture(board.get(), -1)) continue;
    bool found = false;
    for (const brute::TRefMove& m : brute::CheckingMoves(*board.get(), true)) {
      if (!IsBlack(board->m_ucSquares[m.to])) continue;
      const TChessboard after = brute::PlayOnSquares(*board.get(), m);
      bool retaken = false;
      for (const brute::TRefMove& r : brute::PseudoLegalMoves(after, false))
        if (r.to == m.to && brute::LeavesKingSafe(after, r, false)) retaken = true;
      if (!retaken) found = true;
    }
    ASSERT_TRUE(found) << fen;
    ++accepted;
  }
  EXPECT_GT(accepted, 20);
}

TEST(HasSafeCheckingCapture, TableOfRejections) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // Rxd8+ with nothing to take back.
      {"3r2k1/5ppp/8/8/8/8/8/3R2K1 w", true},
      // The same with the e6 knight guarding d8: taken back, rejected.
      {"3r2k1/5ppp/4n3/8/8/8/8/3R2K1 w", false},
      // A discovered check by a king capture: refused while the man is
      // guarded (c5 guards b4), accepted when it is not.
      {"k7/8/8/2p5/Kp6/8/8/R7 w", false},
      {"k7/8/8/8/Kp6/8/8/R7 w", true},
      // Qxf7+ next to the king with the queen alone: the king takes back.
      {"6k1/5p2/8/8/8/8/8/5QK1 w", false},
      // The same with the c4 bishop behind the capture square: accepted.
      {"6k1/5p2/8/8/2B5/8/8/5QK1 w", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(HasSafeCheckingCapture(b.get(), -1), row.expected) << row.fen;
  }
  // A target decides: the capture must land on it (or keep it covered).
  TRootBoard b("3r2k1/5ppp/8/8/8/8/8/3R2K1 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_TRUE(HasSafeCheckingCapture(b.get(), static_cast<std::int8_t>(Sq("d8"))));
}

TEST(CanFigureReachBlackKingZone, TableOfFigures) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
  } rows[] = {
      // A White knight is never examined.
      {"8/8/8/4k3/8/3N4/8/K7 w", "d3", false},
      // A Black knight two files and one rank away from a free zone square.
      {"8/8/8/4k3/8/1n6/8/K7 b", "b3", true},
      // Too far away (king distance 4).
      {"8/8/8/4k3/8/8/n7/K7 b", "a2", false},
      // A rook on a neighbouring file walks down to the king's ranks.
      {"3R4/8/8/8/8/4k3/8/K7 w", "d8", true},
      // ... unless a man stands in the way first.
      {"3R4/3p4/8/8/8/4k3/8/K7 w", "d8", false},
      // A rook on a rank next to the king walks along it.
      {"8/8/8/8/R7/4k3/8/K7 w", "a4", true},
      // A bishop on the king's file two ranks away steps diagonally in.
      {"8/8/4B3/8/4k3/8/8/K7 w", "e6", true},
      // A bishop walking diagonally meets a man first.
      {"8/8/B7/1p6/8/4k3/8/K7 w", "a6", false},
      {"8/8/B7/8/8/4k3/8/K7 w", "a6", true},
      // Pawns and kings: never.
      {"8/8/8/4k3/8/3P4/8/K7 w", "d3", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const int s = Sq(row.square);
    EXPECT_EQ(CanFigureReachBlackKingZone(b.get(), FileOf(s), RankOf(s)), row.expected) << row.fen << " " << row.square;
  }
}

TEST(CanWhiteManMoveAfterBlackMove, TheManMustStillBeThereAndMove) {
  // After ...Rxd1 the d1 square holds a Black rook: false. After ...Kh7 the
  // White rook on d1 still moves.
  TRootBoard b("3r3k/8/8/8/8/8/8/3R3K b", 6);
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_FALSE(CanWhiteManMoveAfterBlackMove(b.get(), Sq("d1"), ParseMove("d8d1")));
  EXPECT_TRUE(CanWhiteManMoveAfterBlackMove(b.get(), Sq("d1"), ParseMove("h8h7")));
  // The knight lands in front of the b2 pawn, which has nothing to take.
  TRootBoard p("7k/8/8/8/8/8/1P6/n6K b", 6);
  ASSERT_TRUE(p.IsSetUp());
  EXPECT_FALSE(CanWhiteManMoveAfterBlackMove(p.get(), Sq("b2"), ParseMove("a1b3")));
}

// The man's moves when it belongs to the side to move, castling among them
// and pins not looked at; nothing for the other side's men or an empty square.
TEST(GenerateMovesOfFigureOnSquare, MovesOfTheSideToMove) {
  const struct {
    const char* fen;
    int plies;
    const char* square;
    int expected;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/4K2R w", 5, "e1", 6},  // five steps and the short castling
      {"4k3/8/8/8/8/8/8/4K2R w", 5, "h1", 9},    {"4k3/8/8/8/8/8/8/4K2R w", 5, "e8", 0},  // Black's king, White to move
      {"4k3/8/8/8/8/8/8/4K2R w", 5, "d4", 0},                                             // an empty square
      {"4k3/8/8/8/8/8/8/4K2R b", 6, "e8", 5},    {"4k3/8/8/8/8/8/8/4K2R b", 6, "h1", 0},
      {"4k3/4r3/8/8/8/8/4B3/4K3 w", 5, "e2", 9},  // pinned, yet its moves are listed
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, row.plies);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TMove moves[FIGURE_MOVES_CAPACITY];
    EXPECT_EQ(GenerateMovesOfFigureOnSquare(b.get(), Sq(row.square), 0, moves), row.expected)
        << row.fen << " " << row.square;
  }
}

}  // namespace
