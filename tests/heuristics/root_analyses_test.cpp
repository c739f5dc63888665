// The analyses of the root position behind the choice of heuristics: the
// mobility counts and the safe-mode decision, the sea-snake analysis of
// White's moves and its helpers, and the keys with a single defence.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/choice/mobility_counts.h"
#include "heuristics/choice/root_analysis_routines.h"
#include "heuristics/choice/root_predicates.h"
#include "heuristics/choice/safe_mode_decision.h"
#include "heuristics/choice/single_defence_keys.h"
#include "heuristics/choice/white_move_analysis.h"
#include "move_test_helpers.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "random_positions.h"
#include "search/heuristic_choice_services.h"
#include "search/indicated_men.h"

namespace {

using movetest::ParseMove;
using movetest::TRootBoard;

TEST(RootAnalyses, BlackRepliesAgainstMateInOne) {
  struct TCase {
    const char* m_pFen;
    bool m_bAvoids;
  };
  const TCase cases[] = {
      {"k7/2Q5/1K6/8/8/8/8/8 b", true},   // stalemate
      {"k7/1Q6/1K6/8/8/8/8/8 b", false},  // mated
      {"k7/8/1K6/8/8/8/8/7R b", false},   // Kb8 Rh8#
      {"k7/8/2K5/8/8/8/8/7R b", true},    // Kb7 or Ka7 escapes
  };
  for (const TCase& c : cases) {
    TRootBoard board(c.m_pFen, 4);
    ASSERT_TRUE(board.IsSetUp()) << c.m_pFen;
    EXPECT_EQ(HasBlackReplyAvoidingMateInOne(board.get()), c.m_bAvoids) << c.m_pFen;
  }
}

TEST(RootAnalyses, BlackMatesWhiteAtOnce) {
  // Rh8 mates the king on a8 boxed by the Black king; with b7 free it does not.
  TRootBoard mates("K7/8/1k6/8/8/8/8/7r b", 4);
  EXPECT_TRUE(CanBlackMateWhiteAtOnce(mates.get()));
  TRootBoard escapes("K7/8/8/8/8/8/8/k6r b", 4);
  EXPECT_FALSE(CanBlackMateWhiteAtOnce(escapes.get()));
  // The test sets the heuristics aside and puts them back.
  mates->m_uiSpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  mates->m_iHeuristicsKey = 12345;
  EXPECT_TRUE(CanBlackMateWhiteAtOnce(mates.get()));
  EXPECT_EQ(mates->m_uiSpecialHeuristics, SH_KEEPKINGONTHEEDGE);
  EXPECT_EQ(mates->m_iHeuristicsKey, 12345);
}

TEST(RootAnalyses, PawnsBesideABlockedBlackBishop) {
  struct TCase {
    const char* m_pFen;
    std::string m_sPawns;  // squares, in square order
  };
  const TCase cases[] = {
      {"b7/1p6/8/8/8/8/8/K6k w", "49"},        // a8 shut by b7
      {"2b5/1p1p4/8/8/8/8/8/K6k w", "49 51"},  // c8 shut by b7 and d7
      {"2b5/1p6/8/8/8/8/8/K6k w", ""},         // d7 free
      {"2b5/1p1P4/8/8/8/8/8/K6k w", ""},       // a White man on d7
  };
  for (const TCase& c : cases) {
    TRootBoard board(c.m_pFen, 5);
    ASSERT_TRUE(board.IsSetUp()) << c.m_pFen;
    const TShortSquareList pawns = CollectPawnsBesideBlockedBlackBishop(board.get());
    std::string text;
    for (const std::uint8_t s : pawns) text += (text.empty() ? "" : " ") + std::to_string(s);
    EXPECT_EQ(text, c.m_sPawns) << c.m_pFen;
  }
}

TEST(RootAnalyses, MobilityCounts) {
  // Bare kings: the king alone moves, with a legal and a safe move.
  TRootBoard bare("k7/8/8/8/8/8/8/K7 w", 5);
  TShortSquareList black{};
  EXPECT_EQ(CountBlackMenWithLegalMove(bare.get(), &black), 1);
  EXPECT_EQ(black.m_ucCount, 1);
  EXPECT_EQ(black.m_ucSquares[0], A8);
  // A Black pawn that can only push counts for the all-moves count only.
  TRootBoard pawn("k7/8/8/8/8/p7/8/7K w", 5);
  EXPECT_EQ(CountBlackMenWithLegalMove(pawn.get(), nullptr), 1);
  EXPECT_EQ(CountMobileBlackMenAllPawnMoves(pawn.get(), nullptr), 2);
  // The White king is the only White man; a queen beside it is one more.
  TWhiteSquareList white{};
  EXPECT_EQ(CountWhiteMenWithSoundMove(bare.get(), &white), 1);
  TRootBoard queen("k7/8/8/8/8/8/8/KQ6 w", 5);
  EXPECT_EQ(CountWhiteFiguresWithSoundMove(queen.get(), nullptr), 2);
  // Black has no man but its king: after a White move that leaves the king
  // a legal move the fewest movable men are none.
  EXPECT_EQ(MinMobileBlackMenAfterWhiteMove(queen.get()), 0);
}

TEST(RootAnalyses, BlackBishopShutInByPawns) {
  struct TCase {
    const char* m_pFen;
    bool m_bShut;
  };
  const TCase cases[] = {
      {"b7/1p6/8/8/8/8/8/K6k w", true},      // its own pawn closes the one diagonal
      {"b7/8/8/8/8/8/8/K6k w", false},       // the long diagonal is open
      {"b7/1P6/P7/8/8/8/8/K6k w", true},     // b7 taken back from a6
      {"b7/1P6/8/8/8/8/8/K6k w", false},     // b7 free to take
      {"b7/1N6/P1P5/8/8/8/8/K6k w", false},  // a knight to take
  };
  for (const TCase& c : cases) {
    TRootBoard board(c.m_pFen, 5);
    ASSERT_TRUE(board.IsSetUp()) << c.m_pFen;
    EXPECT_EQ(IsBlackBishopShutInByPawns(board.get(), A8, nullptr), c.m_bShut) << c.m_pFen;
  }
}

// A solve control of its own, so that the flag the decision sets is seen.
struct TSafeModeBoard {
  TRootBoard m_Board;
  TSolveControl m_Control;
  TSafeModeBoard(const char* fen, int plies) : m_Board(fen, plies) { AttachSolveControl(m_Board.get(), &m_Control); }
  ~TSafeModeBoard() { AttachSolveControl(m_Board.get(), nullptr); }
};

TEST(RootAnalyses, SafeModeDecisionTable) {
  struct TCase {
    const char* m_pName;
    const char* m_pFen;
    int m_iPlies;
    std::uint8_t m_ucForce;
    std::uint32_t m_uWord;
    bool m_bSafe;
  };
  const TCase cases[] = {
      {"few plies", "k7/8/8/8/8/8/8/KR6 w", 11, 1, SH_SWEEPINGWHITEROOK, false},
      {"sea-snake move, no Black pawn", "k7/8/8/8/8/8/8/KR6 w", 15, 1, 0, true},
      {"sea snake on, no Black pawn", "k7/8/8/8/8/8/8/KR6 w", 15, 0, SH_SEASNAKE, true},
      {"three pawns on one file", "k7/p7/p7/p7/8/8/8/KR6 w", 15, 1, 0, false},
      {"a White pawn between them", "k7/p7/P7/p7/8/8/8/KR6 w", 15, 1, 0, true},
      {"a seventh-rank pawn is free", "k7/p7/8/8/8/8/8/KR6 w", 15, 1, 0, true},
      {"king and pawn", "k7/8/8/8/8/8/P7/K7 w", 15, 0, SH_SWEEPINGWHITEROOK, false},
      {"sweeping rook", "k7/8/8/8/8/8/P7/KR6 w", 15, 0, SH_SWEEPINGWHITEROOK, true},
      {"queen against a lone knight", "k7/8/8/8/8/8/n7/KQ6 w", 15, 0, 0, true},
  };
  for (const TCase& c : cases) {
    TSafeModeBoard b(c.m_pFen, c.m_iPlies);
    ASSERT_TRUE(b.m_Board.IsSetUp()) << c.m_pName;
    b.m_Board->m_uiSpecialHeuristics = c.m_uWord;
    EXPECT_EQ(SetSafeModeIfNeeded(b.m_Board.get(), c.m_ucForce, nullptr), c.m_bSafe) << c.m_pName;
    EXPECT_EQ(b.m_Control.m_bSafeMode, c.m_bSafe ? 1 : 0) << c.m_pName;
  }
  // Already in safe mode: nothing to decide.
  TSafeModeBoard again("k7/8/8/8/8/8/8/KR6 w", 15);
  again.m_Control.m_bSafeMode = 1;
  EXPECT_FALSE(SetSafeModeIfNeeded(again.m_Board.get(), 1, nullptr));
}

TEST(RootAnalyses, SafeModeForASingleWhiteMan) {
  struct TCase {
    const char* m_pFen;
    std::uint32_t m_uWord;
    bool m_bSafe;
  };
  const TCase cases[] = {
      {"k7/8/8/8/8/8/8/KR6 w", 0, true},
      {"k7/8/8/8/8/8/P7/K7 w", 0, true},
      {"k7/8/8/8/8/8/P7/KR6 w", 0, false},
      {"k7/8/8/8/8/8/8/KR6 w", SH_SINGLEQUEENMATE, false},
      {"k7/8/8/8/8/8/8/KR6 w", SH_DONTLETFIGUREUNBLOCK, false},
      {"k7/8/8/8/8/8/8/KR6 w", SH_REDUCTIONTOGLOBREGPOS, false},
  };
  for (const TCase& c : cases) {
    TSafeModeBoard b(c.m_pFen, 9);
    b.m_Board->m_uiSpecialHeuristics = c.m_uWord;
    EXPECT_EQ(SetSafeModeForSingleWhiteMan(b.m_Board.get()), c.m_bSafe) << c.m_pFen;
    EXPECT_EQ(b.m_Control.m_bSafeMode, c.m_bSafe ? 1 : 0) << c.m_pFen;
  }
}

TEST(RootAnalyses, NoPatternMeansNothingRecorded) {
  // Without the pattern no move is recorded, whatever the position offers:
  // the analyses never decide a solve on their own.
  TRootBoard board("7k/5K2/8/8/8/8/1p6/R7 w", 17);
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board.get(), moves);
  EXPECT_FALSE(AnalyseWhiteMovesForHeuristicSelection(board.get(), n, moves));
  EXPECT_FALSE(FindKeyMoveWithSingleDefence(board.get()));
  // Short problems are never analysed.
  TRootBoard short_("7k/5K2/8/8/8/8/1p6/R7 w", 13);
  EXPECT_FALSE(AnalyseWhiteMovesForHeuristicSelection(short_.get(), n, moves));
}

std::vector<std::string> RecordedMoves(const TChessProblem& problem) {
  std::vector<std::string> texts;
  for (const TMove& m : problem.m_setSeaSnakeOnlyAfter) texts.push_back(movetest::MoveText(m));
  std::sort(texts.begin(), texts.end());
  return texts;
}

// A Black rook on d6 that can only shuttle to b6 (see the detection's
// tests). With the White queen on a1 the pattern does not hold yet; Qa2
// makes it, and that move is recorded with the pattern for the search. With
// the queen on a2 already, the pawn moves that keep the shape are.
TEST(RootAnalyses, TheMovesAfterWhichTheSeaSnakeHolds) {
  struct TCase {
    const char* m_pFen;
    std::vector<std::string> m_vMoves;
  };
  const TCase cases[] = {
      {"3r4/2P1P3/3r4/1K6/2Q1P3/1R6/6P1/Qr1kbB2 w", {"a1a2"}},
      {"3r4/2P1P3/3r4/1K6/2Q1P3/1R6/Q5P1/1r1kbB2 w", {"g2g3", "g2g4"}},
      {"3r4/2P1P3/3r4/1K6/2Q1P3/8/Q5P1/1r1kbB2 w", {}},  // no rook on b3: no shape at all
  };
  for (const TCase& c : cases) {
    TRootBoard board(c.m_pFen, 21);
    ASSERT_TRUE(board.IsSetUp()) << c.m_pFen;
    TChessProblem problem;
    board->m_pProblem = &problem;
    board->m_uiSpecialHeuristics = SH_DONTLETFIGUREUNBLOCK;
    board->m_iHeuristicsKey = 4321;
    const TChessboard before = *board.get();
    TMove moves[MAX_MOVES];
    const int n = ListWhiteMovesOfSide(board.get(), moves);
    EXPECT_EQ(AnalyseWhiteMovesForHeuristicSelection(board.get(), n, moves), !c.m_vMoves.empty()) << c.m_pFen;
    EXPECT_EQ(RecordedMoves(problem), c.m_vMoves) << c.m_pFen;
    EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << c.m_pFen;
    const THeuristicLineState& line = StateOf(board.get()).m_HeuristicLine;
    EXPECT_EQ(line.m_Tracking.m_ucTrackedPiece[4], c.m_vMoves.empty() ? NO_SQUARE : BLACK_ROOK) << c.m_pFen;
    board->m_pProblem = nullptr;
  }
}

// The analysis names the men in the position after the move it records:
// with the queen's step to a3 recorded, the queen it names on a3 is found
// along the line from there (from the root a3 was empty, and the queen's
// arrival would count as a capture).
TEST(RootAnalyses, TheMenNamedAfterTheRecordedMoveAreFollowedFromThere) {
  TRootBoard board("3r4/2P1P3/3r4/1K6/1Q2P3/1R6/Q5P1/1r1kbB2 w", 21);
  ASSERT_TRUE(board.IsSetUp());
  TChessProblem problem;
  problem.m_mapIndicationSquares = std::make_unique<TIndicationSquares>();
  board->m_pProblem = &problem;
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board.get(), moves);
  ASSERT_TRUE(AnalyseWhiteMovesForHeuristicSelection(board.get(), n, moves));
  ASSERT_EQ(RecordedMoves(problem), std::vector<std::string>{"b4a3"});
  ASSERT_EQ(problem.m_mapIndicationSquares->count(static_cast<std::uint8_t>(movetest::Sq("a3"))), 1u);
  TChessboard* line = movetest::PlayLine(board.get(), {"b4a3", "d8h8", "a3a4"});
  ASSERT_NE(line, nullptr);
  TShortSquareList squares;
  squares.Clear();
  CollectSortIndicationSquares(line, &squares);
  ASSERT_EQ(squares.m_ucCount, 1);
  EXPECT_EQ(squares.m_ucSquares[0], movetest::Sq("a4"));
  EXPECT_TRUE(IsIndicatedManOn(line, movetest::Sq("a4")));
  board->m_pProblem = nullptr;
}

TEST(RootPredicates, FirstBlackPawnInTime) {
  struct TCase {
    const char* m_pFen;
    int m_iPlies;
    bool m_bInTime;
  };
  const TCase cases[] = {
      {"k7/8/8/8/8/8/6p1/K7 b", 12, true},  // g2: rank index 1 needs 2 moves' worth
      {"k7/8/8/8/8/8/6p1/K7 w", 3, false},
      {"k7/6p1/8/8/8/8/8/K7 b", 12, true},   // g7 counts 5: 6 >= 6
      {"k7/6p1/8/8/8/8/8/K7 w", 11, false},  // 5 >= 6 fails
      {"k7/8/8/8/8/8/8/K7 w", 99, false},    // no pawn
      // The lowest pawn decides: g2 in time although g7 would not be.
      {"k7/6p1/8/8/8/8/6p1/K7 w", 5, true},
  };
  for (const TCase& c : cases) {
    TRootBoard board(c.m_pFen, c.m_iPlies);
    ASSERT_TRUE(board.IsSetUp()) << c.m_pFen;
    EXPECT_EQ(CanFirstBlackPawnPromoteInTime(board.get()), c.m_bInTime) << c.m_pFen << " " << c.m_iPlies;
  }
}

TEST(RootPredicates, RookLinesBesideTheBlackKing) {
  struct TCase {
    const char* m_pFen;
    int m_iSquare;
    bool m_bReaches;
  };
  const TCase cases[] = {
      {"8/8/8/4k3/R7/8/8/K7 w", A4, true},                                            // target d4
      {"8/8/8/4k3/RnN5/8/8/K7 w", A4, true},                                          // a White rook passes men
      {"8/8/8/4k3/RnNP4/8/8/K7 w", A4, false},                                        // a White pawn on d4
      {"8/8/8/4k3/Qn6/8/8/K7 w", A4, false},                                          // a queen needs the way free
      {"8/8/8/4k3/Q7/8/8/K7 w", A4, true},     {"8/8/8/4k3/8/8/8/K3R3 w", E1, true},  // along the file to e4
      {"8/8/8/4k3/8/8/8/K6R w", H1, false},                                           // neither line
      {"8/8/8/4k3/3R4/8/8/K7 w", D4, true},                                           // beside the king
  };
  for (const TCase& c : cases) {
    TRootBoard board(c.m_pFen, 9);
    ASSERT_TRUE(board.IsSetUp()) << c.m_pFen;
    EXPECT_EQ(RookLineReachesBlackKingSide(board.get(), c.m_iSquare), c.m_bReaches) << c.m_pFen;
  }
  // The filters keep list order.
  TRootBoard board("8/8/8/4k3/R7/8/8/KB5R w", 9);
  TShortSquareList in{};
  for (const int s : {A4, B1, H1}) in.Add(static_cast<std::uint8_t>(s));
  TShortSquareList out{};
  KeepRookLinesReachingBlackKing(board.get(), out, in);
  ASSERT_EQ(out.m_ucCount, 1);
  EXPECT_EQ(out.m_ucSquares[0], A4);
  KeepRooksAndQueens(board.get(), out, in);
  ASSERT_EQ(out.m_ucCount, 2);
  EXPECT_EQ(out.m_ucSquares[0], A4);
  EXPECT_EQ(out.m_ucSquares[1], H1);
}

TEST(RootPredicates, KeySquareOrderAndDistance) {
  EXPECT_LT(CompareKeySquares(B2, A1), 0);
  EXPECT_GT(CompareKeySquares(A1, B2), 0);
  EXPECT_LT(CompareKeySquares(D4, B2), 0);
  EXPECT_EQ(CompareKeySquares(D4, E5), 0);
  TRootBoard board("k7/8/8/8/8/8/8/K7 w", 9);
  EXPECT_FALSE(AnyKeySquareFarFromWhiteKing(board.get(), 255));
  // 255 above b2: b2 is one step from a1.
  EXPECT_FALSE(AnyKeySquareFarFromWhiteKing(board.get(), (255u << 8) | B2));
  EXPECT_TRUE(AnyKeySquareFarFromWhiteKing(board.get(), (255u << 16) | (B2 << 8) | D4));
}

// The packed key squares are the candidates farthest from the edge (corners
// last), at most four, the best in the highest byte that holds one.
TEST(RootPredicates, PackedKeySquaresAreTheBestCandidates) {
  const auto order = [](int s) {
    const int f = FileOf(s), r = RankOf(s);
    if ((f == 0 || f == 7) && (r == 0 || r == 7)) return -1;
    return std::min({f, 7 - f, r, 7 - r});
  };
  TRandomPositions positions(20261229);
  TRandomPositionOptions options;
  options.minMen = 3;
  options.maxMen = 8;
  int withCandidates = 0;
  for (int i = 0; i < 400; ++i) {
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), i % 2 == 0, options);
    std::vector<int> candidates;
    for (int s = 0; s < 64; ++s)
      if (IsKeySquareCandidate(root.get(), FileOf(s), RankOf(s))) candidates.push_back(s);
    const std::uint32_t packed = PackKeySquareCandidates(root.get());
    if (candidates.empty()) {
      EXPECT_EQ(packed, 255u) << fen;
      continue;
    }
    ++withCandidates;
    const int kept = std::min<int>(4, static_cast<int>(candidates.size()));
    std::vector<int> squares;  // best first
    for (int k = kept - 1; k >= 0; --k) squares.push_back(static_cast<int>((packed >> (8 * k)) & 0xFF));
    if (kept < 4) {
      EXPECT_EQ((packed >> (8 * kept)), 255u) << fen;
    }
    for (int k = 0; k < kept; ++k) {
      EXPECT_NE(std::find(candidates.begin(), candidates.end(), squares[k]), candidates.end()) << fen;
      if (k > 0) {
        EXPECT_GE(order(squares[k - 1]), order(squares[k])) << fen;
      }
    }
    for (const int s : candidates) {
      if (std::find(squares.begin(), squares.end(), s) == squares.end()) {
        EXPECT_LE(order(s), order(squares.back())) << fen;
      }
    }
  }
  EXPECT_GT(withCandidates, 10);
}

TEST(RootPredicates, QueenAndKnightAgainstAFreeKing) {
  struct TCase {
    const char* m_pFen;
    bool m_bHolds;
  };
  const TCase cases[] = {
      {"4k3/8/8/8/8/8/8/KQN5 w", true},      {"4k3/8/8/8/8/8/P7/KQN5 w", false},
      {"4k3/8/8/8/8/8/8/KQNB4 w", false},    {"3rkr2/8/8/8/8/8/8/KQN5 w", true},  // two men beside the king
      {"3rkr2/4p3/8/8/8/8/8/KQN5 w", false},                                      // three
  };
  for (const TCase& c : cases) {
    TRootBoard board(c.m_pFen, 9);
    ASSERT_TRUE(board.IsSetUp()) << c.m_pFen;
    EXPECT_EQ(IsQueenKnightAgainstFreeKing(board.get()), c.m_bHolds) << c.m_pFen;
  }
}

TEST(RootPredicates, WhiteMenHitFromAPinnedRook) {
  // The Black rook e5 is pinned on the e-file by the White rook e1: it may
  // take e1 but not the knight on its rank.
  TRootBoard board("4k3/8/8/1N2r3/8/8/8/4R1K1 w", 9);
  TShortSquareList out{};
  ASSERT_EQ(ListWhiteMenHitFrom(board.get(), E5, out), 2);
  EXPECT_TRUE(out.Contains(E1));
  EXPECT_TRUE(out.Contains(B5 + 64));
  // Unpinned it strikes both freely.
  TRootBoard free_("3k4/8/8/1N2r3/8/8/8/4R1K1 w", 9);
  ASSERT_EQ(ListWhiteMenHitFrom(free_.get(), E5, out), 2);
  EXPECT_TRUE(out.Contains(E1));
  EXPECT_TRUE(out.Contains(B5));
  // A pawn strikes forward: a Black pawn down the board.
  TRootBoard pawn("4k3/8/8/8/3p4/2N1B3/8/6K1 w", 9);
  ASSERT_EQ(ListWhiteMenHitFrom(pawn.get(), D4, out), 2);
}

TEST(RootPredicates, BlackDefencesOnMateAndStalemate) {
  TMove defence{};
  TRootBoard stalemate("k7/2Q5/1K6/8/8/8/8/8 b", 6);
  EXPECT_EQ(ClassifyBlackDefences(stalemate.get(), &defence), 0);
  TRootBoard mate("k7/1Q6/1K6/8/8/8/8/8 b", 6);
  EXPECT_EQ(ClassifyBlackDefences(mate.get(), &defence), 2);
  // Every reply is mated at once: none, with legal replies.
  TRootBoard lost("7k/8/6K1/8/8/8/8/R7 b", 6);
  EXPECT_EQ(ClassifyBlackDefences(lost.get(), &defence), 2);
  // Bare kings: the king has several replies that escape.
  TRootBoard free_("4k3/8/8/8/8/8/8/K7 b", 6);
  EXPECT_EQ(ClassifyBlackDefences(free_.get(), &defence), 0);
}

// No ply left: no reply can be made; a king in check counts as mated, any
// other as having no defence to name.
TEST(RootPredicates, BlackDefencesWithNoPlyLeft) {
  TMove defence{};
  TRootBoard checked("k7/1Q6/1K6/8/8/8/8/8 b", 0);
  ASSERT_TRUE(checked.IsSetUp());
  EXPECT_EQ(ClassifyBlackDefences(checked.get(), &defence), 2);
  TRootBoard free_("4k3/8/8/8/8/8/8/K7 b", 0);
  ASSERT_TRUE(free_.IsSetUp());
  EXPECT_EQ(ClassifyBlackDefences(free_.get(), &defence), 0);
}

TEST(RootAnalysisRoutines, KingSquaresForABackRankMate) {
  // Ra8 mates whatever the White king does: every empty square qualifies
  // but a2 to a7 (on the rook's way) and a8 (its target).
  TRootBoard board("7k/6pp/8/8/8/8/8/R3K3 w", 5);
  const TChessboard before = *board.get();
  TWhiteSquareList squares{};
  const int n = ListWhiteKingSquaresForMove(board.get(), squares, ParseMove("a1a8"));
  EXPECT_GT(n, 20);
  for (const int s : {A2, A3, A4, A5, A6, A7, A8}) EXPECT_FALSE(squares.Contains(static_cast<std::uint8_t>(s))) << s;
  EXPECT_TRUE(squares.Contains(E1));
  EXPECT_TRUE(squares.Contains(C3));
  EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0);
  // A king move starts only from the king's own square.
  TRootBoard kingMove("7k/6pp/8/8/8/8/8/R3K3 w", 5);
  ListWhiteKingSquaresForMove(kingMove.get(), squares, ParseMove("e1e2"));
  EXPECT_TRUE(squares.m_ucCount == 0 || (squares.m_ucCount == 1 && squares.m_ucSquares[0] == E1));
}

TEST(RootAnalysisRoutines, CapturePlanInCheckTakesOnlyWithTheKing) {
  // Qxe8 would mate with the White king anywhere, but the bishop on c3
  // checks it: only the king may take, and its own capture on a2 (where the
  // rook is tried next) gives no king square.
  TRootBoard inCheck("4r1k1/5ppp/8/8/8/2b5/4Q3/K7 w", 5);
  ASSERT_TRUE(inCheck.IsSetUp());
  ASSERT_NE(inCheck->m_cWhiteKingChecker, CHECKER_NONE);
  const TChessboard before = *inCheck.get();
  EXPECT_EQ(FindWhiteKingSquareForCapturePlan(inCheck.get(), E8, A2), NO_SQUARE);
  EXPECT_EQ(std::memcmp(&before, inCheck.get(), sizeof before), 0);
  // Out of check the queen's capture finds its king squares.
  TRootBoard free_("4r1k1/5ppp/8/8/8/8/4Q3/K7 w", 5);
  ASSERT_TRUE(free_.IsSetUp());
  EXPECT_NE(FindWhiteKingSquareForCapturePlan(free_.get(), E8, A2), NO_SQUARE);
}

TEST(RootAnalysisRoutines, KingSupportNeedsABoxedKing) {
  // Without the White king on f7 the Black king has g8, g7 and h7.
  TRootBoard free_("7k/5K2/8/8/8/8/8/8 w", 5);
  EXPECT_EQ(FindWhiteKingSupportSquare(free_.get()), NO_SQUARE);
}

TEST(RootAnalysisRoutines, SafeSquaresForABlackRook) {
  TShortSquareList excluded{};
  for (const int s : {A3, A4, A5, A6, A7, A8, C1, D1, E1, F1, G1, H1}) excluded.Add(static_cast<std::uint8_t>(s));
  // b1 is attacked by the rook b2 but guarded by the knight d2 as well as
  // by the rook itself; a2 only by the rook itself.
  TRootBoard guarded("7k/8/8/8/8/8/1R1n4/r6K w", 5);
  EXPECT_EQ(FindSafeSquareForBlackFigure(guarded.get(), A1, nullptr, excluded), B1);
  TRootBoard alone("7k/8/8/8/8/8/1R6/r6K w", 5);
  EXPECT_EQ(FindSafeSquareForBlackFigure(alone.get(), A1, nullptr, excluded), NO_SQUARE);
  // With the White rook on the guard list its attack does not count.
  TShortSquareList guards{};
  guards.Add(B2);
  EXPECT_EQ(FindSafeSquareForBlackFigure(alone.get(), A1, &guards, excluded), A2);
  // A square a White pawn covers is never taken, guarded or not.
  TShortSquareList allButA4{};
  for (const int s : {A2, A3, A5, A6, A7, A8, B1, C1, D1, E1, F1, G1, H1}) allButA4.Add(static_cast<std::uint8_t>(s));
  TRootBoard covered("7k/8/1n6/8/8/1P6/8/r6K w", 5);
  EXPECT_EQ(FindSafeSquareForBlackFigure(covered.get(), A1, nullptr, allButA4), NO_SQUARE);
}

TEST(RootAnalysisRoutines, AttackersWithPinMarksAndRookMoves) {
  // c3: the pawn b2, the knight b1, and the rook e3 pinned on the e-file.
  TRootBoard board("4r2k/8/8/8/8/4R3/1P6/1N2K3 w", 5);
  TShortSquareList out{};
  ASSERT_EQ(ListWhiteAttackersWithPinMarks(board.get(), 2, 2, out), 3);
  EXPECT_EQ(out.m_ucSquares[0], B2);
  EXPECT_EQ(out.m_ucSquares[1], B1);
  EXPECT_EQ(out.m_ucSquares[2], E3 + 64);
  // The pinned rook may still take along its pin line.
  ASSERT_EQ(ListWhiteAttackersWithPinMarks(board.get(), 4, 7, out), 1);
  EXPECT_EQ(out.m_ucSquares[0], E3);

  struct TCase {
    const char* m_pFen;
    int m_iMoves;
  };
  const TCase cases[] = {
      {"7k/8/8/8/8/8/8/R6K w", 13},  // a-file 7, first rank to g1 6
      {"7k/8/8/8/p7/8/8/R6K w", 9},  // a2, a3, a4 taken
      {"7k/8/8/8/P7/8/8/R6K w", 8},  // a2, a3 only
  };
  for (const TCase& c : cases) {
    TRootBoard rook(c.m_pFen, 5);
    EXPECT_EQ(CountWhiteRookMovesFromSquare(rook.get(), A1), c.m_iMoves) << c.m_pFen;
  }
}

TEST(RootAnalysisRoutines, WhiteMenBesideARoute) {
  TRootBoard board("7k/8/8/8/8/2N5/1B6/K7 w", 5);
  TShortSquareList route{};
  for (const int s : {B3, C4, D4}) route.Add(static_cast<std::uint8_t>(s));
  TShortSquareList out{};
  // Next to b3 stand the bishop b2 and the knight c3; only c3 is one step
  // from d4.
  ListWhiteMenNextToRouteSquares(out, route, board.get());
  ASSERT_EQ(out.m_ucCount, 1);
  EXPECT_EQ(out.m_ucSquares[0], C3);
}

TEST(RootAnalyses, RoutinesLeaveTheBoardAsTheyFoundIt) {
  TRandomPositions positions(20261228);
  TRandomPositionOptions options;
  options.minMen = 3;
  options.maxMen = 12;
  for (int i = 0; i < 40; ++i) {
    const bool white = i % 2 == 0;
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), white, options);
    root->m_usPliesLeft = root->m_usRootPlies = static_cast<std::uint16_t>(white ? 17 : 16);
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, root.get(), sizeof before);
    TShortSquareList l1{};
    TWhiteSquareList l2{};
    CountMobileBlackMen(root.get(), &l1);
    CountMobileBlackMenAllPawnMoves(root.get(), &l1);
    CountBlackMenWithLegalMove(root.get(), &l1);
    CountWhiteMenWithSoundMove(root.get(), &l2);
    CountWhiteFiguresWithSoundMove(root.get(), &l2);
    for (int s = 0; s < 64; ++s)
      if (root->m_ucSquares[s] == BLACK_BISHOP) IsBlackBishopShutInByPawns(root.get(), s, nullptr);
    CollectPawnsBesideBlockedBlackBishop(root.get());
    for (int s = 0; s < 64; ++s) {
      if (root->m_ucSquares[s] != EMPTY) ListWhiteMenHitFrom(root.get(), s, l1);
      if (root->m_ucSquares[s] == WHITE_ROOK) RookLineReachesBlackKingSide(root.get(), s);
      IsKeySquareCandidate(root.get(), FileOf(s), RankOf(s));
    }
    CanFirstBlackPawnPromoteInTime(root.get());
    FindWhiteKingSupportSquare(root.get());
    for (int s = 0; s < 64; ++s) {
      const TFigureCode c = root->m_ucSquares[s];
      if (IsBlack(c) && (c & (KIND_ROOK | KIND_BISHOP)) && KindOf(c) != KIND_KNIGHT)
        FindSafeSquareForBlackFigure(root.get(), s, nullptr, l1);
    }
    // The king-square studies search deeply: a few positions suffice.
    if (white && i < 12) {
      TMove moves[MAX_MOVES];
      const int n = ListWhiteMovesOfSide(root.get(), moves);
      TShortSquareList guards{};
      TWhiteSquareList kings{};
      for (int k = 0; k < n && k < 3; ++k) {
        CollectWhiteMenGuardingMate(root.get(), guards, moves[k]);
        ListWhiteKingSquaresForMove(root.get(), kings, moves[k]);
      }
      for (int x = 0; x < 64; ++x)
        if (IsBlack(root->m_ucSquares[x]) && root->m_ucSquares[x] != BLACK_KING &&
            KingDistance(x, root->WhiteKingSquare()) > 1)
          for (int y = 0; y < 64; ++y)
            if (root->m_ucSquares[y] == EMPTY && KingDistance(x, y) == 1) {
              FindWhiteKingSquareForCapturePlan(root.get(), x, y);
              break;
            }
    }
    IsQueenKnightAgainstFreeKing(root.get());
    if (white) {
      MinMobileBlackMenAfterWhiteMove(root.get());
      TMove out[MAX_MOVES];
      ListWhiteMovesWithSingleDefence(root.get(), out);
      TMove moves[MAX_MOVES];
      AnalyseWhiteMovesForHeuristicSelection(root.get(), ListWhiteMovesOfSide(root.get(), moves), moves);
    } else {
      HasBlackReplyAvoidingMateInOne(root.get());
      CanBlackMateWhiteAtOnce(root.get());
      TMove defence{};
      ClassifyBlackDefences(root.get(), &defence);
    }
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
