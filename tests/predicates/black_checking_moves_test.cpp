// Black checking moves: whether Black has one, their list, and whether one
// of them is safe; the cases of each kind, then random positions against the
// legal Black moves that check, found by the rules.

#include "predicates/black_checking_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "brute_force_checks.h"
#include "double_step_positions.h"
#include "move_test_helpers.h"
#include "predicates/black_check_services.h"
#include "predicates/black_checking_move_list.h"
#include "predicates/mate_threat_services.h"
#include "random_positions.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

struct TCase {
  const char* fen;
  bool expected;
  const char* why;
};

void ExpectCases(std::initializer_list<TCase> cases) {
  for (const TCase& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    std::uint8_t before[64];
    std::memcpy(before, board->m_ucSquares, 64);
    EXPECT_EQ(HasBlackCheckingMove(board.get()), c.expected) << c.fen << " " << c.why;
    EXPECT_EQ(std::memcmp(before, board->m_ucSquares, 64), 0) << c.fen;
    EXPECT_EQ(brute::CheckingMoves(*board.get(), false).empty(), !c.expected) << c.fen << " (rules)";
  }
}

TEST(HasBlackCheckingMove, SlidersAndKnights) {
  ExpectCases({
      {"7k/8/8/8/3b4/8/1N6/K7 b", true, "the bishop takes the one White man between"},
      {"7k/8/8/8/3b4/2N5/1N6/K7 b", false, "two men between; no crossing squares on the king's diagonal"},
      {"7k/8/8/8/8/3r4/8/K7 b", true, "the rook to d1 (or a3)"},
      {"7k/8/8/8/8/N2r4/3P4/K7 b", true, "a crossing square holding a White man: Rxa3+"},
      {"7k/8/8/8/8/1P1r4/3P4/K7 b", false, "both crossing paths closed"},
      {"7k/8/8/8/8/4b3/8/K7 b", true, "the bishop to d4"},
      {"7k/8/8/8/8/8/8/K6b b", false, "a bishop on squares of the other colour"},
      {"7k/8/8/8/8/8/4q3/K7 b", true, "the queen to e1"},
      {"7k/8/8/8/3n4/8/8/K7 b", true, "the knight to b3"},
      {"7k/8/8/8/8/8/8/K6n b", false, "a knight too far"},
  });
}

TEST(HasBlackCheckingMove, PinsAndDiscoveredChecks) {
  ExpectCases({
      // The pawn pinned by the bishop on b2 takes it along the pin line.
      {"8/8/8/4k3/8/2p5/1B6/2K5 b", true, "c3xb2+"},
      // A pawn pinned on its file may not take off it.
      {"2k5/8/8/8/8/2p5/3N4/2R1K3 b", false, "c3xd2 would expose the king"},
      // A knight pinned to its king has no check; unpinned it has.
      {"8/8/8/8/8/8/k1n1R3/5K2 b", false, "the knight on c2 is pinned by the rook on e2"},
      {"8/8/8/8/8/8/k1n5/5K2 b", true, "Ne3+"},
      // A knight in front of a rook on the White king's file uncovers it.
      {"8/8/4r3/8/4n3/8/8/4K2k b", true, "any knight move uncovers the rook"},
  });
}

TEST(HasBlackCheckingMove, Pawns) {
  ExpectCases({
      {"7k/8/8/8/2p5/8/3K4/8 b", true, "c4-c3+"},
      {"7k/8/8/2p5/8/8/3K4/8 b", false, "two steps away"},
      {"7k/2p5/8/8/3K4/8/8/8 b", true, "c7-c5+"},
      {"7k/2p5/2N5/8/3K4/8/8/8 b", false, "the double step is blocked"},
      {"7k/8/8/8/2p5/1N6/3K4/8 b", true, "c4-c3+"},
      {"7k/8/8/8/8/8/1p6/3K4 b", true, "b1=Q+ along the first rank"},
      {"7k/8/8/8/8/8/1p3K2/8 b", false, "no promotion reaches f2"},
      {"7k/8/8/8/8/8/1p1K4/8 b", true, "b1=N+"},
  });
}

TEST(HasBlackCheckingMove, ShortCastlingChecksOnTheFFile) {
  ExpectCases({{"4k2r/8/8/8/8/5K2/8/8 b", true, "O-O+ (and Rf8+)"}});
}

TEST(HasBlackCheckingMove, EnPassant) {
  struct {
    const char* fen;
    bool expected;
  } cases[] = {
      // c4xb3 lands in front of the king on c2.
      {"7k/8/8/8/2p5/8/1PK5/8 w", true},
      {"7k/8/8/8/2p5/8/1P2K3/8 w", false},
      // Both pawns leave the fourth rank between the king and a rook.
      {"7k/8/8/8/r1p4K/8/1P6/8 w", true},
  };
  for (const auto& c : cases) {
    TRootBoard root(c.fen);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    TChessboard* board = PlayLineByHand(root.get(), {"b2b4"});
    EXPECT_EQ(HasBlackCheckingMove(board), c.expected) << c.fen;
    EXPECT_EQ(brute::CheckingMoves(*board, false).empty(), !c.expected) << c.fen;
  }
}

TEST(HasBlackCheckingMoveWhenInCheck, OnlyAnswersToTheCheck) {
  ExpectCases({
      {"r3R2k/8/8/8/8/8/8/4K3 b", true, "Rxe8+ takes the checker and checks"},
      {"r3R2k/8/8/8/8/8/8/3K4 b", false, "Rxe8 does not check"},
      {"7k/8/8/r7/8/2B5/8/4K3 b", true, "Re5 interposes and checks"},
      {"7k/8/8/r7/8/2B5/8/3K4 b", false, "Re5 interposes without check; Ra1+ is no answer"},
      {"4r3/8/8/4k3/8/5N2/8/4K3 b", true, "a king step off the file uncovers the rook"},
      {"4r3/8/8/4k3/8/5N2/1B6/4K3 b", true, "in double check too"},
  });
  TRootBoard board("r3R2k/8/8/8/8/8/8/4K3 b");
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_TRUE(HasBlackCheckingMoveWhenInCheck(board.get()));
}

TEST(BlackCheckServices, QueenOffLineAndPawnAdvance) {
  TRootBoard queen("7k/8/8/8/8/8/4q3/K7 b");
  ASSERT_TRUE(queen.IsSetUp());
  EXPECT_TRUE(CanBlackQueenGiveCheck(queen.get(), Sq("e2")));
  // Pinned on the e-file by the rook: Qh6+ is not allowed, and no square of
  // the file sees the king on h1.
  TRootBoard pinned("4k3/8/4q3/8/8/8/6P1/4R1NK b");
  ASSERT_TRUE(pinned.IsSetUp());
  EXPECT_FALSE(CanBlackQueenGiveCheck(pinned.get(), Sq("e6")));
  TRootBoard free("4k3/8/4q3/8/8/8/6P1/6NK b");
  ASSERT_TRUE(free.IsSetUp());
  EXPECT_TRUE(CanBlackQueenGiveCheck(free.get(), Sq("e6")));
  // The king on e5 between the White king and its rook leaves the file.
  TRootBoard king("4r3/8/8/4k3/8/8/8/4K3 b");
  ASSERT_TRUE(king.IsSetUp());
  EXPECT_TRUE(CanBlackFigureMoveOffLine(king.get(), 4, 4, 0, 1));
  // A rook on the file has no move off it when boxed in by its own men.
  TRootBoard rook("7k/8/8/3prp2/8/8/8/4K3 b");
  ASSERT_TRUE(rook.IsSetUp());
  EXPECT_FALSE(CanBlackFigureMoveOffLine(rook.get(), 4, 4, 0, 1));
  EXPECT_TRUE(CanBlackFigureMoveOffLine(rook.get(), 4, 4, 1, 0));
  // Men that can step onto d5: the pawn from d6, the knight from b4, the
  // bishop from g2; the knight on c7 is pinned by the rook.
  TRootBoard advance("8/k1n1R3/3p4/8/1n6/8/6b1/4K3 b");
  ASSERT_TRUE(advance.IsSetUp());
  std::uint8_t pairs[32];
  const int n = AnalyseBlackPawnAdvance(advance.get(), 3, 4, pairs);
  std::set<int> men;
  for (int i = 0; i < n; ++i) men.insert(SquareAt(pairs[2 * i], pairs[2 * i + 1]));
  EXPECT_EQ(men, (std::set<int>{Sq("d6"), Sq("b4"), Sq("g2")}));
}

// A White double step beside a Black pawn, with the White king on the
// fourth rank or on a diagonal through the pawn that moved, and a Black
// slider on that line: en passant may uncover a check.
TChessboard* WithEnPassantLine(TRootBoard& root, TRandomPositions& random) {
  const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random.Engine()); };
  for (;;) {
    TRandomPositionOptions options;
    options.maxMen = 10;
    random.Next(*root.get(), true, options);
    TChessboard* b = root.get();
    TFigureCode* sq = b->m_ucSquares;
    const int fe = uniform(0, 7);
    const int fs = fe == 0 ? 1 : fe == 7 ? 6 : fe + (uniform(0, 1) ? 1 : -1);
    const int e = SquareAt(fe, 3);
    const int blackKing = b->BlackKingSquare();
    if (RankOf(blackKing) == 3 || blackKing == e - 8 || blackKing == e - 16) continue;
    for (int f = 0; f < 8; ++f)
      if (sq[SquareAt(f, 3)] != WHITE_KING) sq[SquareAt(f, 3)] = EMPTY;
    if (sq[e - 8] == WHITE_KING || sq[e - 16] == WHITE_KING) continue;
    sq[e - 8] = EMPTY;
    sq[e - 16] = WHITE_PAWN;
    sq[SquareAt(fs, 3)] = BLACK_PAWN;
    sq[b->WhiteKingSquare()] = EMPTY;
    std::vector<int> kingSquares, sliderSquares;
    const bool onRank = uniform(0, 1) == 0;
    if (onRank) {
      for (int f = 0; f < 8; ++f) {
        if (f == fe || f == fs) continue;
        (f < fe && f < fs ? kingSquares : sliderSquares).push_back(SquareAt(f, 3));
      }
      if (uniform(0, 1)) std::swap(kingSquares, sliderSquares);
    } else {
      const int df = uniform(0, 1) ? 1 : -1, dr = uniform(0, 1) ? 1 : -1;
      for (int i = 1; OnBoard(fe + i * df, 3 + i * dr); ++i) kingSquares.push_back(SquareAt(fe + i * df, 3 + i * dr));
      for (int i = 1; OnBoard(fe - i * df, 3 - i * dr); ++i) sliderSquares.push_back(SquareAt(fe - i * df, 3 - i * dr));
    }
    if (kingSquares.empty() || sliderSquares.empty()) continue;
    const int king = kingSquares[uniform(0, static_cast<int>(kingSquares.size()) - 1)];
    const int slider = sliderSquares[uniform(0, static_cast<int>(sliderSquares.size()) - 1)];
    if (sq[king] != EMPTY || sq[slider] != EMPTY) continue;
    sq[king] = WHITE_KING;
    sq[slider] = uniform(0, 1) ? BLACK_QUEEN : (onRank ? BLACK_ROOK : BLACK_BISHOP);
    if (!RecomputeChessboardSummary(b, false) || b->m_cBlackKingChecker != CHECKER_NONE ||
        KingDistance(b->BlackKingSquare(), king) <= 1)
      continue;
    const std::string move = movetest::SquareName(e - 16) + movetest::SquareName(e);
    TChessboard* child = PlayLineByHand(b, {move.c_str()});
    if (child->m_cWhiteKingChecker != CHECKER_NONE) continue;
    return child;
  }
}

// The Black king and rooks on their castling squares, the last rank free,
// and the White king now and then on the d- or f-file below an open file.
TChessboard* WithCastling(TRootBoard& root, TRandomPositions& random, const std::string& fen) {
  const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random.Engine()); };
  TChessboard* b = root.get();
  TFigureCode* sq = b->m_ucSquares;
  const int whiteKing = b->WhiteKingSquare();
  if (RankOf(whiteKing) >= 6) return b;
  for (int s = 56; s < 64; ++s) sq[s] = EMPTY;
  sq[60] = BLACK_KING;
  sq[56] = sq[63] = BLACK_ROOK;
  const int choice = uniform(0, 3);
  if (choice < 2) {
    const int file = choice == 0 ? 3 : 5;
    const int square = SquareAt(file, uniform(0, 5));
    if (sq[square] == EMPTY) {
      sq[whiteKing] = EMPTY;
      sq[square] = WHITE_KING;
      if (uniform(0, 1))
        for (int s = square + 8; s < 56; s += 8) sq[s] = EMPTY;
    }
  }
  if (!RecomputeChessboardSummary(b, false) || b->m_cWhiteKingChecker != CHECKER_NONE) root.Set(fen.c_str());
  return b;
}

// Random positions with Black to move, some after a White double step and
// some with the Black king and rooks on their castling squares.
TEST(BlackCheckingMovesProperty, AgreesWithTheRules) {
  TRandomPositions random(271828);
  int withCheck = 0, inCheck = 0;
  for (int i = 0; i < 6000; ++i) {
    TRootBoard root;
    TRandomPositionOptions options;
    options.maxMen = 1 + i % 20;
    const std::string fen = random.Next(*root.get(), false, options);
    TChessboard* board = root.get();
    switch (i % 6) {
      case 1:
        board = WithCastling(root, random, fen);
        break;
      case 2:
        board = movetest::WithDoubleStepWhenPossible(root, fen, false, random.Engine(), true);
        break;
      case 3:
        board = WithEnPassantLine(root, random);
        break;
      default:
        break;
    }
    const bool expected = !brute::CheckingMoves(*board, false).empty();
    withCheck += expected;
    inCheck += board->m_cBlackKingChecker != CHECKER_NONE;
    EXPECT_EQ(HasBlackCheckingMove(board), expected) << brute::BoardText(*board);
  }
  EXPECT_GT(withCheck, 1000);
  EXPECT_GT(inCheck, 300);
}

// The board a random case of the property tests below stands on: plain,
// with castling men, after a White double step, or with an en-passant line.
TChessboard* RandomBlackToMove(TRootBoard& root, TRandomPositions& random, int i) {
  TRandomPositionOptions options;
  options.maxMen = 1 + i % 20;
  const std::string fen = random.Next(*root.get(), false, options);
  switch (i % 6) {
    case 1:
      return WithCastling(root, random, fen);
    case 2:
      return movetest::WithDoubleStepWhenPossible(root, fen, false, random.Engine(), true);
    case 3:
      return WithEnPassantLine(root, random);
    default:
      return root.get();
  }
}

std::vector<std::string> CheckingMoveTexts(TChessboard* board) {
  TMove moves[MAX_MOVES];
  const std::uint8_t n = GenerateBlackCheckingMoves(board, moves);
  return movetest::Texts(moves, n);
}

std::vector<std::string> CheckingMovesFrom(TChessboard* board, const char* square) {
  std::vector<std::string> from;
  for (const std::string& m : CheckingMoveTexts(board))
    if (m.compare(0, 2, square) == 0) from.push_back(m);
  return from;
}

TEST(GenerateBlackCheckingMoves, ListsEachKindsChecks) {
  struct {
    const char* fen;
    const char* from;
    std::vector<std::string> expected;  // in the generator's order
  } cases[] = {
      // Rook: the two corners, its file first.
      {"7k/8/8/8/8/3r4/8/K7 b", "d3", {"d3d1", "d3a3"}},
      // Bishop on the king's diagonal: only the capture of the one White man.
      {"7k/8/8/8/3b4/8/1N6/K7 b", "d4", {"d4b2"}},
      // Promotions: on the king's rank queen and rook, on its diagonal queen
      // and bishop, a knight's jump away the knight alone.
      {"7k/8/8/8/8/8/1p6/3K4 b", "b2", {"b2b1q", "b2b1r"}},
      {"7k/8/8/8/8/3K4/1p6/8 b", "b2", {"b2b1q", "b2b1b"}},
      {"7k/8/8/8/8/8/1p1K4/8 b", "b2", {"b2b1n"}},
      {"7k/8/8/2K5/8/8/1p6/2N5 b", "b2", {"b2c1q", "b2c1r"}},
      // Pawns two ranks above the king: a push beside its file; on its file
      // the captures.
      {"7k/8/8/8/2p5/8/3K4/8 b", "c4", {"c4c3"}},
      {"7k/8/8/8/3p4/2N1B3/3K4/8 b", "d4", {"d4c3", "d4e3"}},
      // A knight in front of a rook on the king's file: its two direct
      // checks, then all its moves again as discovered checks.
      {"4r2k/8/8/4n3/8/8/8/4K3 b",
       "e5",
       {"e5d3", "e5f3", "e5d7", "e5f7", "e5c6", "e5g6", "e5c4", "e5g4", "e5d3", "e5f3"}},
      // Castling whose rook lands on the f-file above the king.
      {"4k2r/8/8/8/8/8/5K2/8 b", "e8", {"e8g8"}},
      // Not while White covers f8.
      {"4k2r/8/8/8/1B6/8/5K2/8 b", "e8", {}},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    std::vector<std::string> from = CheckingMovesFrom(board.get(), c.from);
    std::vector<std::string> expected = c.expected;
    if (std::string(c.from) == "e5") {
      // The knight's own order of jumps is the move generator's.
      from = movetest::Sorted(from);
      expected = movetest::Sorted(expected);
    }
    EXPECT_EQ(from, expected) << c.fen;
  }
}

TEST(GenerateBlackCheckingMoves, EnPassantThatOpensTheKingsRank) {
  TRootBoard root("7k/8/8/8/r1p4K/8/1P6/8 w");
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* board = PlayLineByHand(root.get(), {"b2b4"});
  EXPECT_EQ(CheckingMovesFrom(board, "c4"), std::vector<std::string>{"c4b3"});
  EXPECT_EQ(CheckingMovesFrom(board, "a4"), std::vector<std::string>{});
}

// Every listed move is a Black move by the rules that checks, and nothing is
// missing but the king's and pawns' discovered checks, which the list gives
// only where they leave the line for no other line of its kind.
TEST(GenerateBlackCheckingMoves, AgreesWithTheRulesOnRandomPositions) {
  TRandomPositions random(314159);
  int listed = 0;
  for (int i = 0; i < 4000; ++i) {
    TRootBoard root;
    TChessboard* board = RandomBlackToMove(root, random, i);
    const TChessboard before = *board;
    TMove moves[MAX_MOVES];
    const std::uint8_t n = GenerateBlackCheckingMoves(board, moves);
    ASSERT_EQ(0, std::memcmp(&before, board, sizeof before)) << brute::BoardText(*board);
    const std::vector<brute::TRefMove> pseudo = brute::PseudoLegalMoves(*board, false);
    std::set<std::string> texts;
    for (int j = 0; j < n; ++j) {
      const brute::TRefMove m{moves[j].m_ucFrom, moves[j].m_ucTo, moves[j].PromotionKind()};
      const bool known = std::any_of(pseudo.begin(), pseudo.end(), [&](const brute::TRefMove& p) {
        return p.from == m.from && p.to == m.to && p.promotion == m.promotion;
      });
      EXPECT_TRUE(known && brute::GivesCheck(*board, m, false))
          << brute::BoardText(*board) << " " << movetest::MoveText(moves[j]);
      texts.insert(movetest::MoveText(moves[j]));
    }
    listed += n;
    const int k = board->WhiteKingSquare();
    for (const brute::TRefMove& m : brute::CheckingMoves(*board, false)) {
      const std::uint8_t kind = KindOf(board->m_ucSquares[m.from]);
      const bool castling = kind == KIND_KING && FileOf(m.from) - FileOf(m.to) != 1 &&
                            FileOf(m.to) - FileOf(m.from) != 1 && FileOf(m.from) != FileOf(m.to);
      const bool direct = brute::Attacks(brute::PlayOnSquares(*board, m), m.to, k);
      const bool owed = castling || (kind != KIND_KING && (kind != KIND_PAWN || direct));
      if (!owed) continue;
      const TMove move = MakeMove(m.from, m.to, m.promotion);
      EXPECT_EQ(texts.count(movetest::MoveText(move)), 1u)
          << brute::BoardText(*board) << " misses " << movetest::MoveText(move);
    }
  }
  EXPECT_GT(listed, 5000);
}

// The checking man after a Black check is safe by the rules: no legal White
// capture of it by a man other than the king (not asked in a double check,
// where the moved man is the one judged), and the king cannot take it.
bool IsCheckSafeByRules(const TChessboard& after, int movedTo) {
  const int k = brute::KingSquareOf(after, true);
  int checkers = 0, checker = -1;
  for (int s = 0; s < 64; ++s)
    if (brute::IsBlackMan(after.m_ucSquares[s]) && brute::Attacks(after, s, k)) {
      ++checkers;
      checker = s;
    }
  if (checkers == 0) return false;
  const int at = checkers > 1 ? movedTo : checker;
  if (checkers == 1)
    for (const brute::TRefMove& w : brute::PseudoLegalMoves(after, true))
      if (w.from != k && w.to == at && brute::LeavesKingSafe(after, w, true)) return false;
  return KingDistance(k, at) > 1 || brute::IsAttackedBy(after, at, false);
}

TEST(CanBlackGiveCheck, SafeChecksOnly) {
  struct {
    const char* fen;
    bool expected;
    const char* why;
  } cases[] = {
      {"7k/8/8/8/8/8/8/K6r w", true, "White is in check"},
      {"7k/8/8/8/8/8/3q4/K7 w", true, "after a White pass the queen checks from afar"},
      {"7k/8/8/8/8/7r/1P6/K2R4 b", false, "Ra3+ is met by bxa3"},
      {"7k/8/8/8/8/7r/8/K2R4 b", true, "Ra3+ with nothing to take the rook"},
      {"7k/8/8/4b3/8/7r/1P6/K2R4 b", true, "the pawn on b2 is pinned: Ra3+ stands (Bxb2+ does not)"},
      {"7k/8/8/8/8/1p6/8/K7 b", false, "b2+ is taken by the king"},
      {"7k/8/8/8/8/1p1n4/8/K7 b", true, "b2+ is guarded by the knight"},
      {"Q3r2k/8/8/8/8/4b3/8/4K3 b", false,
       "discovered checks lose the rook to the queen; the double checks Bd2+ and Bf2+ stand next to the king"},
      {"Q3r2k/8/8/8/8/1n2b3/8/4K3 b", true, "the double check Bd2+ is guarded by the knight"},
      {"7k/8/8/8/8/8/8/K7 b", false, "no Black man but the king"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    const TChessboard before = *board.get();
    EXPECT_EQ(CanBlackGiveCheck(board.get()), c.expected) << c.fen << ": " << c.why;
    EXPECT_EQ(0, std::memcmp(&before, board.get(), sizeof before)) << c.fen;
  }
}

// Bounded by the rules from both sides: every safe check that the list owes
// (see above) makes the answer true; a true answer rests on a legal check
// that is safe or that make-move calls doubtful.
TEST(CanBlackGiveCheck, AgreesWithTheRulesOnRandomPositions) {
  TRandomPositions random(161803);
  int safe = 0, unsafeOnly = 0;
  for (int i = 0; i < 3000; ++i) {
    TRootBoard root;
    TChessboard* board = RandomBlackToMove(root, random, i);
    bool owedSafe = false, anySafe = false, anyCheck = false;
    const int k = board->WhiteKingSquare();
    for (const brute::TRefMove& m : brute::CheckingMoves(*board, false)) {
      anyCheck = true;
      const TChessboard after = brute::PlayOnSquares(*board, m);
      TChessboard* child = movetest::ChildOf(board);
      TMove move = MakeMove(m.from, m.to, m.promotion);
      const bool doubtful = MakeBlackMove(child, move, false) == MAKE_MOVE_DOUBTFUL;
      const bool good = doubtful || IsCheckSafeByRules(after, m.to);
      const std::uint8_t kind = KindOf(board->m_ucSquares[m.from]);
      const bool direct = brute::Attacks(after, m.to, k);
      anySafe = anySafe || good;
      owedSafe = owedSafe || (good && kind != KIND_KING && (kind != KIND_PAWN || direct));
    }
    const TChessboard before = *board;
    const bool answer = CanBlackGiveCheck(board);
    ASSERT_EQ(0, std::memcmp(&before, board, sizeof before)) << brute::BoardText(*board);
    EXPECT_TRUE(answer || !owedSafe) << brute::BoardText(*board);
    EXPECT_TRUE(anySafe || !answer) << brute::BoardText(*board);
    safe += answer;
    unsafeOnly += anyCheck && !anySafe;
  }
  EXPECT_GT(safe, 500);
  EXPECT_GT(unsafeOnly, 100);
}

}  // namespace
