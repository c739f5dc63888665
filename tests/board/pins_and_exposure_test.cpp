#include <gtest/gtest.h>

#include <cstring>

#include "board/knight_tables.h"
#include "board/pins_and_exposure.h"
#include "brute_force_attacks.h"
#include "move_test_helpers.h"
#include "random_positions.h"
#include "test_positions.h"

namespace {

using movetest::Sq;

bool PinnedToBlack(const TChessboard& b, const char* s) { return IsPinnedToBlackKing(&b, s[0] - 'a', s[1] - '1'); }
bool PinnedToWhite(const TChessboard& b, const char* s) { return IsPinnedToWhiteKing(&b, s[0] - 'a', s[1] - '1'); }

TEST(Pins, PinTests) {
  const struct {
    const char* fen;
    const char* square;
    bool black;  // asked of the Black king
    bool pinned;
  } rows[] = {
      {"4k3/8/4n3/8/8/8/8/K3R3 w", "e6", true, true},
      {"4k3/8/4n3/8/4P3/8/8/K3R3 w", "e6", true, false},  // the rook is shielded
      {"4k3/4p3/4n3/8/8/8/8/K3R3 w", "e6", true, false},  // a man between square and king
      {"4k3/8/4n3/8/8/8/8/K3B3 w", "e6", true, false},    // a bishop does not pin on a file
      {"7k/8/5N2/8/8/2B5/8/K7 w", "f6", true, true},      // discovered check by a White man
      {"7k/8/5N2/8/8/2R5/8/K7 w", "f6", true, false},
      {"k7/8/8/8/8/8/8/qN2K3 w", "b1", false, true},
      {"k7/8/8/8/8/8/8/1N1qK3 w", "b1", false, false},  // queen between man and king
      {"k7/8/8/8/8/8/8/4KN1q w", "f1", false, true},
      {"k7/8/8/8/8/8/8/4KN1r w", "e1", false, false},   // the king's own square
      {"k7/8/8/1b6/8/3R4/4K3/8 w", "d3", false, true},  // diagonal pin by a bishop
      {"k7/8/8/1r6/8/3R4/4K3/8 w", "d3", false, false},
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    EXPECT_EQ(row.black ? PinnedToBlack(board, row.square) : PinnedToWhite(board, row.square), row.pinned)
        << row.fen << " " << row.square;
  }
}

TEST(Pins, PinRule) {
  const struct {
    const char* fen;
    const char* from;
    const char* to;
    bool allowed;
  } rows[] = {
      // A pawn pinned on the long diagonal may take along it, nowhere else.
      {"7k/6p1/8/8/8/8/8/B3K3 b", "g7", "f6", true},
      {"7k/6p1/8/8/8/8/8/B3K3 b", "g7", "h6", false},
      {"7k/6p1/8/8/8/8/8/B3K3 b", "g7", "g6", false},
      // A pinned knight never moves.
      {"4k3/8/4n3/8/8/8/8/K3R3 b", "e6", "d4", false},
      {"4k3/8/4r3/8/8/8/8/K3R3 b", "e6", "e1", true},  // along the pin line
      {"4k3/8/4r3/8/8/8/8/K3R3 b", "e6", "a6", false},
      // Edge squares: the scan runs only when king and man share an edge line.
      {"7k/8/8/7n/8/8/8/K6R b", "h5", "g3", false},
      {"7k/8/8/7n/8/8/8/K6Q b", "h5", "g3", false},
      {"K6k/8/8/8/8/8/8/n7 b", "a1", "b3", true},
      // White: a rook pinned on the e-file by a rook on e6.
      {"k7/8/4r3/8/8/4R3/8/4K3 w", "e3", "e6", true},
      {"k7/8/4r3/8/8/4R3/8/4K3 w", "e3", "a3", false},
      {"k7/8/4r3/8/8/4R3/8/4K3 w", "e3", "e4", true},
      {"k7/8/8/8/8/4R3/8/4K3 w", "e3", "a3", true},  // nothing pins it
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    const bool allowed = IsWhite(board.m_ucSquares[Sq(row.from)])
                             ? PinRuleAllowsWhiteMove(&board, Sq(row.from), Sq(row.to))
                             : PinRuleAllowsBlackMove(&board, Sq(row.from), Sq(row.to));
    EXPECT_EQ(allowed, row.allowed) << row.fen << " " << row.from << "-" << row.to;
  }
}

TEST(Pins, SquareCoveredByWhitePawn) {
  const struct {
    const char* fen;
    const char* square;
    bool covered;
  } rows[] = {
      {"4k3/8/8/8/8/8/1P6/4K3 w", "c3", true},
      {"4k3/8/8/8/8/8/1P6/4K3 w", "b3", false},
      {"4k3/8/8/8/8/8/1P6/4K3 w", "a1", false},
      {"7b/8/8/8/8/8/1P6/K6k w", "c3", true},   // pinned along its capture diagonal
      {"7b/8/8/8/8/8/1P6/K6k w", "a3", false},  // off the pin line
      {"7b/8/8/8/8/8/1PP5/K6k w", "b3", true},  // the c2 pawn is free
      {"4k3/8/8/8/8/8/8/4K3 w", "d4", false},
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    EXPECT_EQ(IsSquareCoveredByWhitePawn(&board, row.square[0] - 'a', row.square[1] - '1'), row.covered)
        << row.fen << " " << row.square;
  }
}

TEST(Pins, FrozenBlackFigures) {
  const struct {
    const char* fen;
    const char* square;
    bool frozen;
  } rows[] = {
      {"4k3/8/4r3/8/8/8/8/K3R3 b", "e6", false},  // a rook slides along the file
      {"4k3/8/4b3/8/8/8/8/K3R3 b", "e6", true},  {"4k3/8/4q3/8/8/8/8/K3R3 b", "e6", false},
      {"4k3/8/4p3/8/8/8/8/K3R3 b", "e6", false},  // the pawn may push
      {"4k3/8/4p3/4R3/8/8/8/K7 b", "e6", true},   // ... unless blocked
      {"4k3/8/4x3/8/8/8/8/K3R3 b", "e6", true},   // a capture-only pawn never pushes
      {"4k3/8/4n3/8/8/8/8/K3R3 b", "e6", true},  {"4k3/8/4n3/8/8/8/8/K3B3 b", "e6", false},  // no pin on the file
      {"k7/1p6/8/3B4/8/8/8/4K3 b", "b7", true},   // pawn pinned on a diagonal
      {"k7/1p6/2B5/8/8/8/8/4K3 b", "b7", false},  // ... but it can take the pinner
      {"k7/1x6/2B5/8/8/8/8/4K3 b", "b7", false}, {"k7/1b6/8/3B4/8/8/8/4K3 b", "b7", false},
      {"k7/1r6/8/3B4/8/8/8/4K3 b", "b7", true},  {"kr5R/8/8/8/8/8/8/4K3 b", "b8", false},
      {"kb5R/8/8/8/8/8/8/4K3 b", "b8", true},
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    EXPECT_EQ(IsBlackFigureFrozenByPin(&board, row.square[0] - 'a', row.square[1] - '1'), row.frozen)
        << row.fen << " " << row.square;
  }
}

TEST(Pins, WhiteEnPassantExposure) {
  const struct {
    const char* fen;  // Black has just played e7-e5; White takes d5xe6
    bool exposed;
  } rows[] = {
      {"4k3/8/8/K2Pp2r/8/8/8/8 w", true},    // both pawns leave the fifth rank
      {"4k3/8/8/KN1Pp2r/8/8/8/8 w", false},  // a knight shields the king
      {"4k3/8/8/K2Pp1Nr/8/8/8/8 w", false},
      {"4k3/6b1/8/3Pp3/8/8/1K6/8 w", true},  // the captured pawn shielded the diagonal
      {"4k3/6b1/8/3Pp3/8/2N5/1K6/8 w", false},
      {"4k3/1b6/8/3Pp3/8/5K2/8/8 w", true},   // the capturing pawn is pinned
      {"4k3/5b2/8/3Pp3/2K5/8/8/8 w", false},  // pinned along its capture diagonal
      {"4k3/8/8/3Pp3/8/8/8/4K3 w", false},
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    const TChessboard before = board;
    EXPECT_EQ(DoesWhiteMoveExposeKing(&board, MakeMove(Sq("d5"), Sq("e6"))), row.exposed) << row.fen;
    EXPECT_EQ(std::memcmp(&before, &board, sizeof board), 0) << row.fen;
  }
}

TEST(Pins, BlackEnPassantExposureRestoresACaptureOnlyPawn) {
  TChessboard board;
  ASSERT_TRUE(SetUpPosition(board, "8/8/8/8/k2xP2R/8/8/4K3 b"));
  EXPECT_TRUE(DoesBlackMoveExposeKing(&board, MakeMove(Sq("d4"), Sq("e3"))));
  EXPECT_EQ(board.m_ucSquares[Sq("d4")], BLACK_CAPTURE_ONLY_PAWN);
}

TEST(Pins, BlackEnPassantDiscoversCheck) {
  const struct {
    const char* fen;  // White has just played e2-e4; Black takes d4xe3
    bool check;
  } cases[] = {
      {"4k3/8/8/8/K2pP2r/8/8/8 b", true},      {"4k3/8/8/8/K1NpP2r/8/8/8 b", false},
      {"4k3/3r4/8/8/3pP3/8/8/3K4 b", true},    {"4k3/8/8/8/3pP3/8/8/3K4 b", false},
      {"4k3/8/8/7b/3pP3/8/1K6/8 b", false},     // h5-e2-b2? no diagonal through e4 to b2
      {"4k3/8/6b1/8/3pP3/1K6/8/8 b", false},    // g6-f5-e4-d3-c2 misses b3
      {"4k3/8/6b1/8/3pP3/8/2K5/8 b", true},     // e4 opens g6-c2
      {"4k3/8/6b1/8/3pP3/3N4/2K5/8 b", false},  // a White man between king and e4
      {"4k3/b7/8/8/3pP3/8/8/5K2 b", false},     // a7-f2 through d4 is closed by the pawn landing on e3
      {"4k3/8/8/b7/3pP3/8/5K2/8 b", false},     // a5 is off the f2-d4 diagonal
      {"4k3/8/8/8/r2pP2K/8/8/8 b", true},       // both pawns leave the fourth rank
      {"4k3/6q1/8/8/3pP3/8/8/K7 b", true},      // g7-a1 through d4
  };
  for (const auto& row : cases) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    board.m_LastMove = MakeMove(Sq("e2"), Sq("e4"));
    const TChessboard before = board;
    EXPECT_EQ(DoesBlackEnPassantDiscoverCheck(&board, 3, 3), row.check) << row.fen;
    EXPECT_EQ(std::memcmp(&before, &board, sizeof board), 0) << row.fen;
  }
}

// The pin rule agrees with playing the capture and looking along the line.
TEST(Pins, PinRuleAgreesWithBruteForceOnRandomPositions) {
  TRandomPositions positions(110);
  for (int i = 0; i < 300; ++i) {
    TChessboard board;
    const std::string fen = positions.Next(board, i % 2 == 0, {.captureOnlyPawns = true});
    for (int from = 0; from < 64; ++from) {
      const TFigureCode c = board.m_ucSquares[from];
      if (c == EMPTY || KindOf(c) == KIND_KING) continue;
      const std::uint64_t targets = brute::AttacksFrom(board, from);
      for (int to = 0; to < 64; ++to) {
        // Only moves a man could make: no king is ever taken.
        if (!((targets >> to) & 1) || KindOf(board.m_ucSquares[to]) == KIND_KING) continue;
        const bool allowed =
            IsWhite(c) ? PinRuleAllowsWhiteMove(&board, from, to) : PinRuleAllowsBlackMove(&board, from, to);
        ASSERT_EQ(allowed, !brute::IsPinnedForMove(board, from, to)) << fen << " " << from << "-" << to;
      }
    }
    for (int s = 16; s < 64; ++s) {
      bool covered = false;
      for (int from : {s - 9, s - 7})
        if (from >= 0 && board.m_ucSquares[from] == WHITE_PAWN && brute::Attacks(board, from, s) &&
            !brute::IsPinnedForMove(board, from, s))
          covered = true;
      ASSERT_EQ(IsSquareCoveredByWhitePawn(&board, FileOf(s), RankOf(s)), covered) << fen << " " << s;
    }
  }
}

// Frozen: pinned, and no step along the pin line.
TEST(Pins, FrozenAgreesWithBruteForceOnRandomPositions) {
  TRandomPositions positions(1100);
  int frozenSeen = 0;
  for (int i = 0; i < 400; ++i) {
    TChessboard board;
    const std::string fen = positions.Next(board, false, {.captureOnlyPawns = true});
    const int k = board.BlackKingSquare();
    for (int s = 0; s < 64; ++s) {
      const TFigureCode c = board.m_ucSquares[s];
      if (!IsBlack(c) || KindOf(c) == KIND_KING) continue;
      const int df = FileOf(s) - FileOf(k), dr = RankOf(s) - RankOf(k);
      bool frozen = false;
      if (df == 0 || dr == 0 || df == dr || df == -dr) {
        // A knight's jump always leaves the line: it tells whether the man is pinned.
        int off = -1;
        for (int t = 0; t < 64 && off < 0; ++t)
          if (IsKnightJump(s, t)) off = t;
        if (brute::IsPinnedForMove(board, s, off)) {
          const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
          const bool diagonal = sf != 0 && sr != 0;
          bool moves;
          switch (KindOf(c)) {
            case KIND_QUEEN:
              moves = true;
              break;
            case KIND_ROOK:
              moves = !diagonal;
              break;
            case KIND_BISHOP:
              moves = diagonal;
              break;
            case KIND_PAWN:
              if (sf == 0)
                moves = c == BLACK_PAWN && board.m_ucSquares[s - 8] == EMPTY;
              else if (diagonal && sr == -1)
                moves = board.m_ucSquares[s + 8 * sr + sf] != EMPTY;  // the pinner stands next to it
              else
                moves = false;
              break;
            default:
              moves = false;
          }
          frozen = !moves;
        }
      }
      frozenSeen += frozen;
      ASSERT_EQ(IsBlackFigureFrozenByPin(&board, FileOf(s), RankOf(s)), frozen) << fen << " " << s;
    }
  }
  EXPECT_GT(frozenSeen, 10);
}

// En-passant exposure agrees with playing the capture on a copy.
TEST(Pins, EnPassantTestsAgreeWithBruteForce) {
  TRandomPositions positions(1101);
  std::mt19937& engine = positions.Engine();
  int whiteExposed = 0, blackExposed = 0, discovered = 0, asked = 0;
  for (int i = 0; i < 6000; ++i) {
    TChessboard board;
    const bool whiteToMove = i % 2 == 0;
    positions.Next(board, whiteToMove, {.maxMen = 12});
    // Plant the pawns: White's capture d5xe6-like on a random file pair, or Black's mirror.
    const int fx = static_cast<int>(engine() % 8);
    const int fp = fx == 0 ? 1 : fx == 7 ? 6 : fx + ((engine() & 1) ? 1 : -1);
    const int pawnRank = whiteToMove ? 4 : 3;
    const int step = whiteToMove ? 1 : -1;
    const int captured = SquareAt(fx, pawnRank), from = SquareAt(fp, pawnRank);
    const int to = captured + 8 * step, origin = captured + 16 * step;
    bool free = true;
    for (int s : {captured, from, to, origin})
      if (board.m_ucSquares[s] == WHITE_KING || board.m_ucSquares[s] == BLACK_KING) free = false;
    if (!free) continue;
    board.m_ucSquares[captured] = whiteToMove ? BLACK_PAWN : WHITE_PAWN;
    board.m_ucSquares[from] = whiteToMove ? WHITE_PAWN : BLACK_PAWN;
    board.m_ucSquares[to] = board.m_ucSquares[origin] = EMPTY;
    // A Black line piece somewhere makes lines through the pawns worth asking about.
    const int extra = static_cast<int>(engine() % 64);
    if (!whiteToMove && board.m_ucSquares[extra] == EMPTY && extra != to && extra != origin)
      board.m_ucSquares[extra] = (engine() & 1) ? BLACK_QUEEN : ((engine() & 1) ? BLACK_ROOK : BLACK_BISHOP);
    if (!RecomputeChessboardSummary(&board, false)) continue;
    board.m_LastMove = MakeMove(origin, captured);
    const int ownKing = whiteToMove ? board.WhiteKingSquare() : board.BlackKingSquare();
    // The tests answer for lines through the moved men; a king already in check is the caller's affair.
    if (brute::IsAttackedBy(board, ownKing, !whiteToMove)) continue;
    ++asked;
    TChessboard after = board;
    after.m_ucSquares[to] = after.m_ucSquares[from];
    after.m_ucSquares[from] = after.m_ucSquares[captured] = EMPTY;
    const bool exposedByBrute = brute::IsAttackedBy(after, ownKing, !whiteToMove);
    const TChessboard before = board;
    const TMove move = MakeMove(from, to);
    const bool exposed = whiteToMove ? DoesWhiteMoveExposeKing(&board, move) : DoesBlackMoveExposeKing(&board, move);
    ASSERT_EQ(exposed, exposedByBrute) << "capture " << from << "-" << to;
    ASSERT_EQ(std::memcmp(&before, &board, sizeof board), 0);
    (whiteToMove ? whiteExposed : blackExposed) += exposed;

    if (!whiteToMove) {
      // The same position seen from Black's capture: does it open a line to the White king?
      const int wk = board.WhiteKingSquare();
      bool check = false;
      for (int through : {from, captured}) {
        const int df = FileOf(through) - FileOf(wk), dr = RankOf(through) - RankOf(wk);
        if (!(df == 0 || dr == 0 || df == dr || df == -dr)) continue;
        const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
        for (int f = FileOf(wk) + sf, r = RankOf(wk) + sr; OnBoard(f, r); f += sf, r += sr) {
          const int s = SquareAt(f, r);
          const TFigureCode m = after.m_ucSquares[s];
          if (m == EMPTY) continue;
          const TFigureCode mask = (sf != 0 && sr != 0) ? BLACK_BISHOP_OR_QUEEN : BLACK_ROOK_OR_QUEEN;
          if (KingDistance(wk, s) > KingDistance(wk, through) && (m & mask) == mask) check = true;
          break;
        }
      }
      ASSERT_EQ(DoesBlackEnPassantDiscoverCheck(&board, FileOf(from), RankOf(from)), check)
          << "capture " << from << "-" << to;
      ASSERT_EQ(std::memcmp(&before, &board, sizeof board), 0);
      discovered += check;
    }
  }
  EXPECT_GT(asked, 1000);
  EXPECT_GT(whiteExposed, 5);
  EXPECT_GT(blackExposed, 5);
  EXPECT_GT(discovered, 5);
}

}  // namespace
