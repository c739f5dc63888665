#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/backed_squares.h"
#include "board/knight_tables.h"
#include "board/search_context.h"
#include "brute_force_checks.h"
#include "brute_force_moves.h"
#include "move_test_helpers.h"
#include "predicates/pinning_moves.h"
#include "predicates/rook_line_rating.h"
#include "predicates/white_figure_probes.h"
#include "predicates/white_king_steps.h"
#include "random_positions.h"
#include "search/capture_mate_search.h"

namespace {

using movetest::MoveText;
using movetest::ParseMove;
using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::Texts;
using movetest::TRootBoard;

// The man on the square is pinned to its king by an enemy slider.
bool IsPinnedBlackMan(const TChessboard& b, int man) {
  const int king = brute::KingSquareOf(b, false);
  const int df = FileOf(man) - FileOf(king), dr = RankOf(man) - RankOf(king);
  if (man == king || !(df == 0 || dr == 0 || df == dr || df == -dr)) return false;
  const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
  for (int f = FileOf(king) + sf, r = RankOf(king) + sr; SquareAt(f, r) != man; f += sf, r += sr)
    if (b.m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  for (int f = FileOf(man) + sf, r = RankOf(man) + sr; OnBoard(f, r); f += sf, r += sr) {
    const TFigureCode c = b.m_ucSquares[SquareAt(f, r)];
    if (c == EMPTY) continue;
    const TFigureCode mask = (sf != 0 && sr != 0) ? WHITE_BISHOP_OR_QUEEN : WHITE_ROOK_OR_QUEEN;
    return (c & mask) == mask;
  }
  return false;
}

TEST(ListWhitePinningMoves, EveryLegalListedMovePinsTheMan) {
  TRandomPositions positions(0x2122);
  TRootBoard board;
  int pins = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string fen = positions.Next(*board.get(), true);
    for (int man = 0; man < 64; ++man) {
      const TFigureCode code = board->m_ucSquares[man];
      if (!IsBlack(code) || code == BLACK_KING) continue;
      TMove out[MAX_MOVES];
      const int n = ListWhitePinningMoves(board.get(), out, FileOf(man), RankOf(man));
      for (int k = 0; k < n; ++k) {
        const brute::TRefMove m{out[k].m_ucFrom, out[k].m_ucTo, out[k].PromotionKind()};
        const bool castling = board->m_ucSquares[m.from] == WHITE_KING && KingDistance(m.from, m.to) == 2;
        if (castling || !brute::IsLegalMove(*board.get(), m, true)) continue;
        const TChessboard after = brute::PlayOnSquares(*board.get(), m);
        ASSERT_TRUE(IsPinnedBlackMan(after, man))
            << fen << " " << MoveText(out[k]) << " pins " << movetest::SquareName(man);
        ++pins;
      }
    }
  }
  EXPECT_GT(pins, 200);
}

TEST(ListWhitePinningMoves, TableOfPins) {
  const struct {
    const char* fen;
    const char* man;
    std::vector<std::string> expected;  // sorted
  } rows[] = {
      // The c3 knight on the a1 king's diagonal: the queen comes to d4, e5 or f6.
      {"8/8/5Q2/8/8/2n5/8/k6K w", "c3", {"f6d4", "f6e5"}},
      // A bishop on d4 already behind it: its moves off the diagonal, with
      // the f6 queen behind (d4xc3 stays on it).
      {"8/8/5Q2/8/3B4/2n5/8/k6K w", "c3", {"d4a7", "d4b6", "d4c5", "d4e3", "d4f2", "d4g1"}},
      // A Black bishop on the king's diagonal cannot be pinned on it.
      {"8/8/5Q2/8/8/2b5/8/k6K w", "c3", {}},
      // A rook file line: the rook comes behind the d5 knight.
      {"3k4/8/8/3n4/8/8/8/6RK w", "d5", {"g1d1"}},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TMove out[MAX_MOVES];
    const int n = ListWhitePinningMoves(b.get(), out, FileOf(Sq(row.man)), RankOf(Sq(row.man)));
    EXPECT_EQ(movetest::Sorted(Texts(out, n)), movetest::Sorted(row.expected)) << row.fen;
  }
}

TEST(ListWhitePinningMoves, CastlingOnlyWhileTheLineKeepsTheRight) {
  // Black king d8, knight d5: Ra1-d1 or 0-0-0 brings the rook to d1.
  TRootBoard b("3k4/8/8/3n4/8/8/8/R3K3 w", 9);
  ASSERT_TRUE(b.IsSetUp());
  TMove out[MAX_MOVES];
  int n = ListWhitePinningMoves(b.get(), out, 3, 4);
  EXPECT_EQ(Texts(out, n), (std::vector<std::string>{"a1d1", "e1c1"}));
  // After Ke1-f1-e1 the right is gone.
  TChessboard* back = PlayLineByHand(b.get(), {"e1f1", "d8c8", "f1e1", "c8d8"});
  n = ListWhitePinningMoves(back, out, 3, 4);
  EXPECT_EQ(Texts(out, n), (std::vector<std::string>{"a1d1"}));
}

TEST(GenerateWhiteMovesPinningBlackMan, TableOfPins) {
  const struct {
    const char* fen;
    const char* man;
    std::vector<std::string> expected;
  } rows[] = {
      // The c3 knight between the a1 king and an empty diagonal: the g1
      // bishop comes to d4.
      {"8/8/8/8/8/2n5/8/k5BK w", "c3", {"g1d4"}},
      // A Black bishop there cannot be pinned on the diagonal.
      {"8/8/8/8/8/2b5/8/k5BK w", "c3", {}},
      // The d7 pawn below d8 on the king's rank: the queen and the rook
      // promotion; the h1 rook is shut in by its own pawn.
      {"kn6/3P4/8/8/8/8/7P/6KR w", "b8", {"d7d8q", "d7d8r"}},
      // With the h-file open the rook comes to h8 as well.
      {"kn6/3P4/8/8/8/8/8/6KR w", "b8", {"d7d8q", "d7d8r", "h1h8"}},
      // The e8 knight stands in front of the h8 rook: its moves off the rank.
      {"k1n1N2R/8/8/8/8/8/8/7K w", "c8", {"e8c7", "e8d6", "e8f6", "e8g7"}},
      // A Black pawn beyond the knight ends the walk; taking it pins too.
      {"8/8/8/4p2Q/8/2n5/8/k6K w", "c3", {"h5e5"}},
      // The e7 pawn on the king's file pins only while it cannot push and
      // has a man to take (d6).
      {"4k3/4p3/3Pn3/8/8/8/8/4R1K1 w", "e7", {"e1e6"}},
      {"4k3/4p3/4n3/8/8/8/8/4R1K1 w", "e7", {}},
      // Something between the man and its king: no pin.
      {"8/8/8/8/8/2n5/1p6/k5BK w", "c3", {}},
      // A rook on a file cannot be pinned there; White without the line's
      // slider pins nothing either.
      {"3k4/8/8/3r4/8/8/8/6RK w", "d5", {}},
      {"3k4/8/8/3n4/8/8/8/6BK w", "d5", {}},
  };
  for (const auto& row : rows) {
    for (const TWhiteListRoad road : {TWhiteListRoad::kPieceLists, TWhiteListRoad::kScan}) {
      TRootBoard b(row.fen);
      ASSERT_TRUE(b.IsSetUp()) << row.fen;
      TMove out[MAX_MOVES];
      const int n = GenerateWhiteMovesPinningBlackMan(b.get(), out, FileOf(Sq(row.man)), RankOf(Sq(row.man)), road);
      EXPECT_EQ(movetest::Sorted(Texts(out, n)), movetest::Sorted(row.expected)) << row.fen;
    }
  }
}

TEST(GenerateWhiteMovesPinningBlackMan, EveryLegalListedMovePinsAndBothRoadsAgree) {
  TRandomPositions positions(0x1875);
  TRootBoard board;
  int pins = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string fen = positions.Next(*board.get(), true);
    for (int man = 0; man < 64; ++man) {
      const TFigureCode code = board->m_ucSquares[man];
      if (!IsBlack(code) || code == BLACK_KING) continue;
      const TChessboard before = *board.get();
      TMove out[MAX_MOVES];
      const int n = GenerateWhiteMovesPinningBlackMan(board.get(), out, FileOf(man), RankOf(man));
      ASSERT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << fen;
      if (board->m_bWhiteListsValid) {
        TMove scanned[MAX_MOVES];
        const int k =
            GenerateWhiteMovesPinningBlackMan(board.get(), scanned, FileOf(man), RankOf(man), TWhiteListRoad::kScan);
        ASSERT_EQ(movetest::Sorted(Texts(out, n)), movetest::Sorted(Texts(scanned, k))) << fen;
      }
      for (int k = 0; k < n; ++k) {
        const brute::TRefMove m{out[k].m_ucFrom, out[k].m_ucTo, out[k].PromotionKind()};
        if (!brute::IsLegalMove(*board.get(), m, true)) continue;
        const TChessboard after = brute::PlayOnSquares(*board.get(), m);
        ASSERT_TRUE(IsPinnedBlackMan(after, man))
            << fen << " " << MoveText(out[k]) << " pins " << movetest::SquareName(man);
        ++pins;
      }
    }
  }
  EXPECT_GT(pins, 200);
}

TEST(RateWhiteRookLinesThroughSquare, RankAndFileBits) {
  // Two Black men on rank 4: the rank is not usable; the e-file is, backed
  // by the e1 rook (end square).
  TRootBoard two("7k/8/8/8/1p4p1/8/8/K3R3 w");
  ASSERT_TRUE(two.IsSetUp());
  EXPECT_EQ(RateWhiteRookLinesThroughSquare(two.get(), 4, 3), ROOK_LINE_FILE_USABLE | ROOK_LINE_FILE_BACKED);
  // One Black pawn: the rank is usable but not backed.
  TRootBoard one("7k/8/8/8/1p6/8/8/K3R3 w");
  ASSERT_TRUE(one.IsSetUp());
  EXPECT_EQ(RateWhiteRookLinesThroughSquare(one.get(), 4, 3),
            ROOK_LINE_RANK_USABLE | ROOK_LINE_FILE_USABLE | ROOK_LINE_FILE_BACKED);
  // A White man on the square is lifted for the tests and put back.
  TRootBoard knight("7k/8/8/8/1p2N3/8/8/K3R3 w");
  ASSERT_TRUE(knight.IsSetUp());
  const TChessboard before = *knight.get();
  EXPECT_EQ(RateWhiteRookLinesThroughSquare(knight.get(), 4, 3),
            ROOK_LINE_RANK_USABLE | ROOK_LINE_FILE_USABLE | ROOK_LINE_FILE_BACKED);
  EXPECT_EQ(std::memcmp(&before, knight.get(), sizeof before), 0);
  // A rook on the h-file next to the Black king backs the rank and reaches
  // the king's zone; attacked by the g8 rook.
  TRootBoard zone("6rk/8/8/8/4N2R/8/8/K7 w");
  ASSERT_TRUE(zone.IsSetUp());
  const std::uint8_t bits = RateWhiteRookLinesThroughSquare(zone.get(), 4, 3);
  EXPECT_EQ(bits & (ROOK_LINE_RANK_USABLE | ROOK_LINE_RANK_BACKED | ROOK_LINE_RANK_ROOK_NEAR_KING),
            ROOK_LINE_RANK_USABLE | ROOK_LINE_RANK_BACKED | ROOK_LINE_RANK_ROOK_NEAR_KING);
}

TEST(IsSquareBackedByBlackFigure, FiguresAndPawnChains) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
  } rows[] = {
      // A rook guards d4, or does not.
      {"7k/8/8/r7/8/8/8/K7 w", "d4", false},
      {"7k/8/8/8/8/8/8/K2r4 w", "d4", true},
      // A pawn on e5 guards d4; the pawn is backed by the f6 pawn, itself by the g8 knight.
      {"6nk/8/5p2/4p3/8/8/8/K7 w", "d4", true},
      // Without the knight the chain has nothing behind it.
      {"7k/8/5p2/4p3/8/8/8/K7 w", "d4", false},
      // The king alone does not back.
      {"8/8/8/4k3/8/8/8/K7 w", "d4", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(IsSquareBackedByBlackFigure(b.get(), FileOf(Sq(row.square)), RankOf(Sq(row.square))), row.expected)
        << row.fen;
  }
}

TEST(IsWhiteFigureShutIn, TableOfFigures) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
  } rows[] = {
      // A rook in the corner with White men on its two neighbours.
      {"7k/8/8/8/8/8/P7/RN5K w", "a1", true},
      {"7k/8/8/8/8/8/P7/R6K w", "a1", false},
      // A knight whose jumps all land on White men.
      {"7k/8/8/8/8/1P6/2P5/N6K w", "a1", true},
      {"7k/8/8/8/8/1P6/8/N6K w", "a1", false},
      // A bishop whose free diagonal squares are edge squares next to the
      // Black king that nothing else of White covers.
      {"1k6/1B6/P1P5/8/8/8/8/7K w", "b7", true},
      // The h8 rook covers c8: the bishop is not needed there, not shut in.
      {"1k5R/1B6/P1P5/8/8/8/8/7K w", "b7", false},
      // Kings and pawns count as shut in.
      {"7k/8/8/8/8/8/8/K7 w", "a1", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(IsWhiteFigureShutIn(b.get(), Sq(row.square)), row.expected) << row.fen;
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.fen;
  }
}

TEST(CanWhiteKnightReachSquare, AgreesWithTheKnightsAndTheirPins) {
  TRandomPositions positions(0x21220);
  TRootBoard board;
  for (int i = 0; i < 2000; ++i) {
    const std::string fen = positions.Next(*board.get(), true);
    for (int target = 0; target < 64; ++target) {
      if (IsWhite(board->m_ucSquares[target])) continue;
      bool expected = false;
      for (int s = 0; s < 64; ++s)
        if (board->m_ucSquares[s] == WHITE_KNIGHT && IsKnightJump(s, target) &&
            !brute::IsPinnedForMove(*board.get(), s, target))
          expected = true;
      ASSERT_EQ(CanWhiteKnightReachSquare(board.get(), FileOf(target), RankOf(target)), expected)
          << fen << " " << movetest::SquareName(target);
    }
  }
}

TEST(StepWhiteKingAwayFromSquare, KingEndsSafeAndAway) {
  TRandomPositions positions(0x212200);
  TRootBoard board;
  int moved = 0;
  for (int i = 0; i < 2000; ++i) {
    TRandomPositionOptions options;
    options.maxMen = 10;
    const std::string fen = positions.Next(*board.get(), true, options);
    if (board->m_cWhiteKingChecker >= 0) continue;
    const int king = board->WhiteKingSquare();
    for (const bool away : {true, false}) {
      // A target next to the king (or its own square for stepping off it).
      const int target = away ? (king % 8 < 7 ? king + 1 : king - 1) : king;
      const TChessboard before = *board.get();
      const bool stepped = away ? StepWhiteKingAwayFromSquare(board.get(), FileOf(target), RankOf(target))
                                : StepWhiteKingOffSquare(board.get(), FileOf(target), RankOf(target));
      if (!stepped) {
        ASSERT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << fen;
        continue;
      }
      const int now = board->WhiteKingSquare();
      ASSERT_EQ(board->m_ucSquares[now], WHITE_KING) << fen;
      ASSERT_EQ(board->m_ucSquares[king], EMPTY) << fen;
      ASSERT_EQ(KingDistance(king, now), 1) << fen;
      if (away)
        ASSERT_GE(KingDistance(now, target), 2) << fen;
      else
        ASSERT_NE(now, target) << fen;
      ASSERT_FALSE(brute::IsAttackedBy(*board.get(), now, false)) << fen;
      const bool checks = brute::IsAttackedBy(*board.get(), board->BlackKingSquare(), true);
      ASSERT_EQ(board->m_cBlackKingChecker >= 0, checks) << fen;
      ++moved;
      *board.get() = before;
    }
  }
  EXPECT_GT(moved, 1000);
}

TEST(StepWhiteKingAwayFromSquare, NothingToDoAndNoWayOut) {
  TRootBoard far("7k/8/8/8/8/8/8/K7 w");
  ASSERT_TRUE(far.IsSetUp());
  EXPECT_TRUE(StepWhiteKingAwayFromSquare(far.get(), 4, 4));
  EXPECT_EQ(far->WhiteKingSquare(), Sq("a1"));
  EXPECT_TRUE(StepWhiteKingOffSquare(far.get(), 1, 1));
  EXPECT_EQ(far->WhiteKingSquare(), Sq("a1"));
  // Boxed by its own men: no step.
  TRootBoard boxed("7k/8/8/8/8/8/PP6/KN6 w");
  ASSERT_TRUE(boxed.IsSetUp());
  EXPECT_FALSE(StepWhiteKingOffSquare(boxed.get(), 0, 0));
  // A step after which Black has no check is preferred: the Black rook on
  // b8 could check the king on the b-file.
  TRootBoard prefer("1r5k/8/8/8/8/8/8/K7 w");
  ASSERT_TRUE(prefer.IsSetUp());
  EXPECT_TRUE(StepWhiteKingOffSquare(prefer.get(), 0, 0));
  EXPECT_EQ(prefer->WhiteKingSquare(), Sq("a2"));
}

TEST(FindCaptureThatMatesInFive, MatingCaptureIsStored) {
  // Rxd8 mates on the back rank; nothing else is known to mate.
  TRootBoard b("3r2k1/5ppp/8/8/8/8/8/3R2K1 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_TRUE(FindCaptureThatMatesInFive(b.get()));
  EXPECT_TRUE(MovesEqual(b->m_pSearchContext->m_State->m_Line.m_FoundWhiteMove, ParseMove("d1d8")));
  // With the e6 knight guarding d8 the capture can be taken back.
  TRootBoard guarded("3r2k1/5ppp/4n3/8/8/8/8/3R2K1 w");
  ASSERT_TRUE(guarded.IsSetUp());
  EXPECT_FALSE(FindCaptureThatMatesInFive(guarded.get()));
}

TEST(FindSafeWhiteCaptureWithMate, CaptureThatCannotBeTakenBack) {
  const struct {
    const char* fen;
    bool found;
    const char* move;
    const char* why;
  } cases[] = {
      {"3r2k1/5ppp/8/8/8/8/8/3R2K1 w", true, "d1d8", "Rxd8 mates on the back rank"},
      {"3r2k1/5ppp/4n3/8/8/8/8/3R2K1 w", false, "", "the knight takes back on d8"},
      {"3r2k1/5ppp/5n2/8/8/8/8/3R2K1 w", true, "d1d8", "Rxd8+ Ne8 Rxe8: every reply allows a mate"},
      {"6k1/5ppp/8/3n4/8/8/8/3R2K1 w", false, "", "Rxd5 takes safely but does not mate"},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen, 3);
    ASSERT_TRUE(b.IsSetUp()) << c.fen;
    EXPECT_EQ(FindSafeWhiteCaptureWithMate(b.get()), c.found) << c.why;
    if (c.found) {
      EXPECT_TRUE(MovesEqual(b->m_pSearchContext->m_State->m_Line.m_FoundWhiteMove, ParseMove(c.move))) << c.why;
    }
  }
}

}  // namespace
