// White checking-move candidates of one man and of the whole board, and the
// trial that makes them: fixed positions, then random ones against the rules
// of chess.

#include "predicates/white_checking_moves.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "board/make_white_move.h"
#include "board/search_context.h"
#include "brute_force_checks.h"
#include "double_step_positions.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

std::vector<std::string> FigureCandidates(TChessboard* board, const char* square) {
  TMove moves[FIGURE_CHECKING_MOVES_CAPACITY];
  const int n = AppendWhiteFigureCheckingMoves(board, Sq(square), moves);
  return movetest::Texts(moves, n);
}

std::vector<std::string> AllCandidates(TChessboard* board) {
  TMove moves[MAX_MOVES];
  const int n = GenerateWhiteCheckingMoves(board, moves);
  return movetest::Texts(moves, n);
}

using Texts = std::vector<std::string>;

struct TFigureCase {
  const char* fen;
  const char* square;
  Texts expected;  // in emission order
};

class FigureCandidatesTest : public ::testing::TestWithParam<TFigureCase> {};

TEST_P(FigureCandidatesTest, ListsTheCandidatesInOrder) {
  const TFigureCase& c = GetParam();
  TRootBoard board(c.fen);
  ASSERT_TRUE(board.IsSetUp()) << c.fen;
  EXPECT_EQ(FigureCandidates(board.get(), c.square), c.expected) << c.fen;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FigureCandidatesTest,
    ::testing::Values(
        // Knight: the second square of the pair lies off the board.
        TFigureCase{"8/6k1/8/6N1/8/8/8/K7 w", "g5", {"g5e6"}},
        // Knight two files aside, on the king's rank.
        TFigureCase{"8/8/8/8/8/1N1k4/8/K7 w", "b3", {"b3c5", "b3c1"}},
        // Knight three files and ranks away.
        TFigureCase{"8/7k/8/8/4N3/8/8/K7 w", "e4", {"e4f6", "e4g5"}},
        // Knight jumps onto White men are not candidates.
        TFigureCase{"8/6k1/4P3/6N1/8/8/8/K7 w", "g5", {}},
        // Rook: the file corner first, then the rank corner.
        TFigureCase{"7k/8/8/8/8/2K5/8/R7 w", "a1", {"a1a8", "a1h1"}},
        // A corner holding a White man is skipped.
        TFigureCase{"N6k/8/8/8/8/2K5/8/R7 w", "a1", {"a1h1"}},
        // Rook on the king's file takes the Black man between.
        TFigureCase{"3k4/8/8/3n4/8/8/8/K2R4 w", "d1", {"d1d5"}},
        // Rook on the king's file behind a White man: nothing.
        TFigureCase{"3k4/8/8/3N4/8/8/8/K2R4 w", "d1", {}},
        // Bishop on squares of the other colour than the king's.
        TFigureCase{"8/7k/8/8/8/8/8/B3K3 w", "a1", {}},
        // Bishop: the crossing squares of both diagonals heading for the king.
        TFigureCase{"5k2/8/8/8/3B4/8/8/K7 w", "d4", {"d4c5", "d4g7"}},
        // A Black man on the crossing square is taken.
        TFigureCase{"5k2/6n1/8/8/3B4/8/8/K7 w", "d4", {"d4c5", "d4g7"}},
        // A closed diagonal to the king, and a Black man before the crossing square.
        TFigureCase{"5k2/4n3/8/4p3/3B4/8/8/K7 w", "d4", {}},
        // Bishop on the king's diagonal takes the first man when it is Black.
        TFigureCase{"7k/8/8/4n3/8/8/8/B5K1 w", "a1", {"a1e5"}},
        // Queen: every square on its rays from which the king is seen.
        TFigureCase{"7k/8/8/8/8/8/8/1Q4K1 w", "b1", {"b1a1", "b1b2", "b1b8", "b1h7"}},
        // Pawn push next to the king's file.
        TFigureCase{"8/8/4k3/8/3P4/8/8/K7 w", "d4", {"d4d5"}},
        // Pawn below the king: both captures of Black men.
        TFigureCase{"8/8/3k4/2n1b3/3P4/8/8/K7 w", "d4", {"d4c5", "d4e5"}},
        // Pawn two files from the king: the capture between.
        TFigureCase{"8/8/5k2/4n3/3P4/8/8/K7 w", "d4", {"d4e5"}},
        // Double step.
        TFigureCase{"8/8/8/4k3/8/8/3P4/K7 w", "d2", {"d2d4"}},
        // Promotions: king beside on the last rank, a knight's jump away, on a diagonal.
        TFigureCase{"6k1/4P3/8/8/8/8/8/K7 w", "e7", {"e7e8q", "e7e8r"}},
        TFigureCase{"8/4P1k1/8/8/8/8/8/K7 w", "e7", {"e7e8n"}},
        TFigureCase{"8/4P3/2k5/8/8/8/8/K7 w", "e7", {"e7e8q", "e7e8b"}},
        // Promotion by capture whose diagonal runs back through the pawn's square.
        TFigureCase{"5r2/4P3/8/8/1k6/8/8/K7 w", "e7", {"e7f8q", "e7f8b"}},
        // Push promotion with the king below on the file: the pawn's square counts as empty.
        TFigureCase{"8/4P3/8/8/4k3/8/8/K7 w", "e7", {"e7e8q", "e7e8r"}},
        // Discovered: a knight in front of a rook; its direct checks are not repeated.
        TFigureCase{"4k3/8/8/8/4N3/8/8/K3R3 w", "e4", {"e4f6", "e4d6", "e4d2", "e4c3", "e4c5", "e4f2", "e4g3", "e4g5"}},
        // Discovered: a pawn on the king's file keeps only its captures.
        TFigureCase{"4k3/8/8/3n4/4P3/8/8/K3R3 w", "e4", {"e4d5"}},
        // The first man behind is Black: nothing is uncovered.
        TFigureCase{"4k3/8/8/8/4N3/8/4b3/K3R3 w", "e4", {"e4f6", "e4d6"}},
        // Discovered king steps off the rank, then castling on the first rank.
        TFigureCase{"8/8/8/8/8/8/8/2k1K2R w", "e1", {"e1e2", "e1d2", "e1f2", "e1g1"}},
        // A Black man or an empty square has no candidates.
        TFigureCase{"4k3/8/8/8/4n3/8/8/K3R3 w", "e4", {}}, TFigureCase{"4k3/8/8/8/8/8/8/K7 w", "e4", {}}));

TEST(FigureCandidates, EnPassantOpeningTheRankIsListedOnce) {
  // After e7-e5, d5xe6 takes both pawns off the fifth rank between the king
  // on a5 and the queen on g5; the rook behind the queen adds nothing.
  TRootBoard root("8/4p3/8/k2P2QR/8/8/8/K7 b");
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* board = PlayLineByHand(root.get(), {"e7e5"});
  EXPECT_EQ(FigureCandidates(board, "d5"), Texts{"d5e6"});
  // Without the double step there is no en passant.
  TRootBoard plain("8/8/8/k2Pp1QR/8/8/8/K7 w");
  ASSERT_TRUE(plain.IsSetUp());
  EXPECT_EQ(FigureCandidates(plain.get(), "d5"), Texts{});
}

TEST(FigureCandidates, EnPassantOntoTheSquareBelowTheKing) {
  // e5xd6 attacks c7 and e7.
  for (const char* fen : {"8/3pk3/8/4P3/8/8/8/K7 b", "8/2kp4/8/4P3/8/8/8/K7 b"}) {
    TRootBoard root(fen);
    ASSERT_TRUE(root.IsSetUp()) << fen;
    TChessboard* board = PlayLineByHand(root.get(), {"d7d5"});
    EXPECT_EQ(FigureCandidates(board, "e5"), Texts{"e5d6"}) << fen;
  }
}

TEST(FigureCandidates, CastlingNeedsTheKingOnTheRooksNewFile) {
  struct {
    const char* fen;
    Texts expected;
  } cases[] = {
      // Long castling with the king on the d-file: b1 may be attacked.
      {"3k4/7b/8/8/8/8/8/R3K3 w", {"e1c1"}},
      // The d-file closed above d1.
      {"3k4/8/8/3P4/8/8/8/R3K3 w", {}},
      // Short castling with the king on the f-file; an attacked g1 forbids it.
      {"5k2/8/8/8/8/8/8/4K2R w", {"e1g1"}},
      {"5k2/8/8/2b5/8/8/8/4K2R w", {}},
      // The king on another file.
      {"6k1/8/8/8/8/8/8/R3K2R w", {}},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(FigureCandidates(board.get(), "e1"), c.expected) << c.fen;
  }
}

TEST(WhiteCheckingMoves, NoCheckMeansAnEmptyList) {
  TRootBoard board("7k/8/8/8/8/8/P7/K7 w");
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_EQ(AllCandidates(board.get()), Texts{});
}

TEST(WhiteCheckingMoves, BatteryThroughABishop) {
  // The rook's file is blocked by its own bishop: the bishop's direct checks
  // come first, then every other bishop move in ray order.
  TRootBoard board("3k4/8/8/8/3B4/8/8/K2R4 w");
  ASSERT_TRUE(board.IsSetUp());
  const Texts expected = {"d4b6", "d4f6", "d4e5", "d4g7", "d4h8", "d4c5",
                          "d4a7", "d4e3", "d4f2", "d4g1", "d4c3", "d4b2"};
  EXPECT_EQ(FigureCandidates(board.get(), "d4"), expected);
  EXPECT_EQ(FigureCandidates(board.get(), "d1"), Texts{});
  EXPECT_EQ(AllCandidates(board.get()), expected);
}

TEST(WhiteCheckingMoves, MenInSquareOrder) {
  TRootBoard board("7Q/8/8/2k5/8/8/8/R3K3 w");
  ASSERT_TRUE(board.IsSetUp());
  Texts expected = FigureCandidates(board.get(), "a1");
  EXPECT_EQ(expected, (Texts{"a1a5", "a1c1"}));
  const Texts queen = FigureCandidates(board.get(), "h8");
  ASSERT_FALSE(queen.empty());
  expected.insert(expected.end(), queen.begin(), queen.end());
  EXPECT_EQ(AllCandidates(board.get()), expected);
}

TEST(CanFigureGiveCheck, MakesTheCandidates) {
  struct {
    const char* fen;
    const char* square;
    bool expected;
  } cases[] = {
      {"3k4/8/8/8/8/8/8/K6R w", "h1", true},
      // The knight's two checks are refused: it is pinned by the bishop.
      {"8/8/8/2k1b3/8/8/1N6/K7 w", "b2", false},
      {"8/8/8/2k5/8/8/1N6/K7 w", "b2", true},
      // A Black man or an empty square.
      {"3k4/8/8/8/8/8/8/K6r w", "h1", false},
      {"3k4/8/8/8/8/8/8/K6R w", "g1", false},
      // Black to move: asked after a pass.
      {"3k4/8/8/8/8/8/8/K6R b", "h1", true},
      {"8/8/8/2k1b3/8/8/1N6/K7 b", "b2", false},
      // Black to move and in check: no pass, no answer.
      {"3k4/8/8/8/8/8/8/K2R4 b", "d1", false},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(CanFigureGiveCheck(board.get(), Sq(c.square)), c.expected) << c.fen << " " << c.square;
  }
}

TEST(CanFigureGiveCheck, NoPliesLeftForThePass) {
  TRootBoard board("3k4/8/8/8/8/8/8/K6R b", 2);
  ASSERT_TRUE(board.IsSetUp());
  board->m_usPliesLeft = 0;
  EXPECT_FALSE(CanFigureGiveCheck(board.get(), Sq("h1")));
}

// The pass board clears its own running maximum; the word of the board that
// passes is its node's and stays as it was.
TEST(MakeBlackPassOnChildSlot, ClearsOnlyTheWordOfThePassBoard) {
  TRootBoard board("4k3/8/8/8/8/8/8/R3K3 b", 6);
  ASSERT_TRUE(board.IsSetUp());
  std::uint16_t* words = StateOf(board.get()).m_Line.m_usPlyMaxValues;
  words[6] = 9;
  words[5] = 7;
  const TChessboard before = *board.get();
  TChessboard* pass = MakeBlackPassOnChildSlot(board.get());
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->m_pParent, board.get());
  EXPECT_EQ(pass->m_usPliesLeft, 5);
  EXPECT_EQ(pass->m_LastMove.m_ucFrom, Sq("e8"));
  EXPECT_EQ(pass->m_LastMove.m_ucTo, Sq("e8"));
  EXPECT_EQ(words[6], 9);
  EXPECT_EQ(words[5], 0);
  EXPECT_EQ(0, std::memcmp(&before, board.get(), sizeof before));

  // Black in check by the rook on e1 may not pass.
  TRootBoard checked("4k3/8/8/8/8/8/8/K3R3 b", 6);
  ASSERT_TRUE(checked.IsSetUp());
  EXPECT_EQ(MakeBlackPassOnChildSlot(checked.get()), nullptr);
}

// Random positions, some right after a Black double step, some with the
// White king and rooks on their castling squares.
class RandomWhitePositions {
 public:
  explicit RandomWhitePositions(std::uint32_t seed) : m_Random(seed) {}

  TChessboard* Next(TRootBoard& root) {
    const int kind = m_iCount++ % 4;
    TRandomPositionOptions options;
    options.maxMen = 16;
    std::string fen = m_Random.Next(*root.get(), true, options);
    if (kind == 1) {
      // Castling: the White king on e1 and rooks in the corners, when free.
      TChessboard* b = root.get();
      const int king = b->WhiteKingSquare();
      if (b->m_ucSquares[4] == EMPTY && b->m_ucSquares[0] == EMPTY && b->m_ucSquares[7] == EMPTY &&
          KingDistance(4, b->BlackKingSquare()) > 1) {
        b->m_ucSquares[king] = EMPTY;
        b->m_ucSquares[4] = WHITE_KING;
        b->m_ucSquares[0] = b->m_ucSquares[7] = WHITE_ROOK;
        if (!RecomputeChessboardSummary(b, false) || b->m_cBlackKingChecker != CHECKER_NONE) root.Set(fen.c_str());
      }
      return root.get();
    }
    if (kind == 2) return movetest::WithDoubleStepWhenPossible(root, fen, true, m_Random.Engine(), true);
    if (kind == 3) return WithEnPassantLine(root);
    return root.get();
  }

  // A Black double step beside a White pawn, with the Black king on the
  // fifth rank or on a diagonal through the pawn that moved, and a White
  // slider somewhere on that line.
  TChessboard* WithEnPassantLine(TRootBoard& root) {
    std::mt19937& rng = m_Random.Engine();
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (;;) {
      TRandomPositionOptions options;
      options.maxMen = 10;
      m_Random.Next(*root.get(), false, options);
      TChessboard* b = root.get();
      const int fe = uniform(0, 7);
      const int fs = fe == 0 ? 1 : fe == 7 ? 6 : fe + (uniform(0, 1) ? 1 : -1);
      const int e = SquareAt(fe, 4);
      TFigureCode* sq = b->m_ucSquares;
      const int whiteKing = b->WhiteKingSquare();
      if (RankOf(whiteKing) == 4 || whiteKing == e + 8 || whiteKing == e + 16) continue;
      for (int f = 0; f < 8; ++f)
        if (sq[SquareAt(f, 4)] != BLACK_KING) sq[SquareAt(f, 4)] = EMPTY;
      if (sq[e + 8] == BLACK_KING || sq[e + 16] == BLACK_KING) continue;
      sq[e + 8] = EMPTY;
      sq[e + 16] = BLACK_PAWN;
      sq[SquareAt(fs, 4)] = WHITE_PAWN;
      sq[b->BlackKingSquare()] = EMPTY;
      // The king and the slider on opposite sides of the two pawns, or on a
      // diagonal through e.
      std::vector<int> kingSquares, sliderSquares;
      const bool onRank = uniform(0, 1) == 0;
      if (onRank) {
        for (int f = 0; f < 8; ++f) {
          if (f == fe || f == fs) continue;
          ((f < fe) == (f < fs) && (f < fe) ? kingSquares : sliderSquares).push_back(SquareAt(f, 4));
        }
        if (uniform(0, 1)) std::swap(kingSquares, sliderSquares);
      } else {
        const int df = uniform(0, 1) ? 1 : -1, dr = uniform(0, 1) ? 1 : -1;
        for (int i = 1; OnBoard(fe + i * df, 4 + i * dr); ++i) kingSquares.push_back(SquareAt(fe + i * df, 4 + i * dr));
        for (int i = 1; OnBoard(fe - i * df, 4 - i * dr); ++i)
          sliderSquares.push_back(SquareAt(fe - i * df, 4 - i * dr));
      }
      if (kingSquares.empty() || sliderSquares.empty()) continue;
      const int king = kingSquares[uniform(0, static_cast<int>(kingSquares.size()) - 1)];
      const int slider = sliderSquares[uniform(0, static_cast<int>(sliderSquares.size()) - 1)];
      if (sq[king] != EMPTY || sq[slider] != EMPTY) continue;
      sq[king] = BLACK_KING;
      sq[slider] = uniform(0, 1) ? WHITE_QUEEN : (onRank ? WHITE_ROOK : WHITE_BISHOP);
      if (!RecomputeChessboardSummary(b, false) || b->m_cWhiteKingChecker != CHECKER_NONE ||
          KingDistance(b->WhiteKingSquare(), king) <= 1)
        continue;
      const std::string move = movetest::SquareName(e + 16) + movetest::SquareName(e);
      TChessboard* child = movetest::PlayLineByHand(b, {move.c_str()});
      if (child->m_cBlackKingChecker != CHECKER_NONE) continue;
      return child;
    }
  }

 private:
  TRandomPositions m_Random;
  int m_iCount = 0;
};

std::string RefText(const brute::TRefMove& m) { return movetest::MoveText(MakeMove(m.from, m.to, m.promotion)); }

TEST(WhiteCheckingMovesProperty, EveryLegalCheckIsListedAndEveryMadeCandidateChecks) {
  RandomWhitePositions positions(20261217);
  int checksSeen = 0, candidatesMade = 0;
  for (int i = 0; i < 4000; ++i) {
    TRootBoard root;
    TChessboard* board = positions.Next(root);
    std::string where;
    for (int s = 63; s >= 0; s -= 8) {
      for (int f = 0; f < 8; ++f) where += LetterByFigureCode[board->m_ucSquares[s - 7 + f]];
      where += '/';
    }
    where += " last " + movetest::MoveText(board->m_LastMove);

    TMove moves[MAX_MOVES];
    const int n = GenerateWhiteCheckingMoves(board, moves);
    std::set<std::string> listed;
    int perSquare = 0;
    for (int s = 0; s < 64; ++s) {
      TMove own[FIGURE_CHECKING_MOVES_CAPACITY];
      perSquare += AppendWhiteFigureCheckingMoves(board, s, own);
    }
    EXPECT_EQ(perSquare, n) << where;
    for (int j = 0; j < n; ++j) {
      EXPECT_TRUE(listed.insert(movetest::MoveText(moves[j])).second)
          << "twice: " << movetest::MoveText(moves[j]) << " " << where;
      // Made on the child slot: an accepted candidate leaves the king in check,
      // which the rules confirm on the squares.
      TChessboard* child = ChildSlotOf(board);
      *child = *board;
      child->m_pParent = board;
      TMove move = moves[j];
      if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
      ++candidatesMade;
      const brute::TRefMove ref{moves[j].m_ucFrom, moves[j].m_ucTo, moves[j].PromotionKind()};
      EXPECT_GE(child->m_cBlackKingChecker, 0) << movetest::MoveText(moves[j]) << " " << where;
      EXPECT_TRUE(brute::IsLegalMove(*board, ref, true)) << movetest::MoveText(moves[j]) << " " << where;
      EXPECT_TRUE(brute::GivesCheck(*board, ref, true)) << movetest::MoveText(moves[j]) << " " << where;
    }
    for (const brute::TRefMove& check : brute::CheckingMoves(*board, true)) {
      ++checksSeen;
      EXPECT_TRUE(listed.count(RefText(check))) << "missing " << RefText(check) << " " << where;
    }
  }
  // The sample must exercise the property.
  EXPECT_GT(checksSeen, 2000);
  EXPECT_GT(candidatesMade, 2000);
}

TEST(CanFigureGiveCheckProperty, AgreesWithTheLegalChecksOfEachMan) {
  RandomWhitePositions positions(7151);
  for (int i = 0; i < 1500; ++i) {
    TRootBoard root;
    TChessboard* board = positions.Next(root);
    const std::vector<brute::TRefMove> checks = brute::CheckingMoves(*board, true);
    for (int s = 0; s < 64; ++s) {
      if (!IsWhite(board->m_ucSquares[s])) continue;
      bool legalCheck = false, madeCheck = false;
      for (const brute::TRefMove& m : checks) {
        if (m.from != s) continue;
        legalCheck = true;
        // Make-move may refuse a legal move by the material rules; the answer
        // follows make-move.
        TChessboard* child = ChildSlotOf(board);
        *child = *board;
        child->m_pParent = board;
        TMove move = MakeMove(m.from, m.to, m.promotion);
        if (MakeWhiteMove(child, move) != MAKE_MOVE_REFUSED) madeCheck = true;
      }
      EXPECT_EQ(CanFigureGiveCheck(board, s), madeCheck) << "square " << s << " legal check " << legalCheck;
    }
  }
}

}  // namespace
