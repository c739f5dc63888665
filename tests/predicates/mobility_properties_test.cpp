// Chess truth over seeded random positions: the mobility, flight-square and
// capture answers agree with the legal moves found from the rules alone
// (brute_force_moves.h), or, for predicates that claim a chess fact, never
// claim one that is false.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "board/black_captures.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/search_context.h"
#include "brute_force_checks.h"
#include "brute_force_moves.h"
#include "double_step_positions.h"
#include "move_test_helpers.h"
#include "predicates/black_mobility.h"
#include "predicates/en_prise.h"
#include "predicates/legal_mobility.h"
#include "predicates/material_judgements.h"
#include "predicates/move_weighing.h"
#include "predicates/promotion_chances.h"
#include "predicates/single_defences.h"
#include "predicates/special_heuristic_services.h"
#include "random_positions.h"

namespace {

using brute::BoardText;
using brute::TRefMove;
using movetest::TRootBoard;

constexpr int POSITIONS = 5000;

std::vector<TRefMove> LegalMoves(const TChessboard& b, bool white) {
  std::vector<TRefMove> legal;
  for (const TRefMove& m : brute::PseudoLegalMoves(b, white))
    if (brute::LeavesKingSafe(b, m, white)) legal.push_back(m);
  return legal;
}

bool IsKingStep(const TRefMove& m) { return KingDistance(m.from, m.to) == 1; }

// Does the move remove the man on the target (a capture there, or en passant)?
bool TakesOn(const TChessboard& b, const TRefMove& m, int target) {
  if (m.to == target) return true;
  const TFigureCode mover = b.m_ucSquares[m.from];
  return KindOf(mover) == KIND_PAWN && FileOf(m.from) != FileOf(m.to) && b.m_ucSquares[m.to] == EMPTY &&
         target == SquareAt(FileOf(m.to), RankOf(m.from));
}

// Squares next to the king that hold no man of its side and that the other
// side does not attack with the king lifted.
int BruteFlightSquares(const TChessboard& b, bool white, bool liftKing) {
  TChessboard copy = b;
  const int king = brute::KingSquareOf(b, white);
  if (liftKing) copy.m_ucSquares[king] = EMPTY;
  int count = 0;
  for (int s = 0; s < 64; ++s) {
    if (KingDistance(s, king) != 1) continue;
    const TFigureCode c = copy.m_ucSquares[s];
    if (white ? brute::IsWhiteMan(c) : brute::IsBlackMan(c)) continue;
    if (!brute::IsAttackedBy(copy, s, !white)) ++count;
  }
  return count;
}

// The White men attacking the square.
std::uint64_t CheckersOf(const TChessboard& b, int square) {
  std::uint64_t set = 0;
  for (int s = 0; s < 64; ++s)
    if (brute::IsWhiteMan(b.m_ucSquares[s]) && brute::Attacks(b, s, square)) set |= std::uint64_t{1} << s;
  return set;
}

// A Black king on an edge square with the White king two squares away and a
// few men about, so that stalemates and single legal moves come up often.
std::string CrampedBlackKingFen(std::mt19937& rng, bool whiteToMove) {
  const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  char squares[64] = {};
  int blackKing;
  do blackKing = uniform(0, 63);
  while (FileOf(blackKing) != 0 && FileOf(blackKing) != 7 && RankOf(blackKing) != 0 && RankOf(blackKing) != 7);
  int whiteKing;
  do whiteKing = uniform(0, 63);
  while (KingDistance(whiteKing, blackKing) != 2);
  squares[blackKing] = 'k';
  squares[whiteKing] = 'K';
  const char letters[] = "QRBNPPpppnbx";
  const int men = uniform(1, 4);
  for (int placed = 0; placed < men;) {
    const char letter = letters[uniform(0, 11)];
    const bool pawn = letter == 'P' || letter == 'p' || letter == 'x';
    const int s = pawn ? uniform(8, 55) : uniform(0, 63);
    if (squares[s]) continue;
    squares[s] = letter;
    ++placed;
  }
  std::string fen;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const char c = squares[SquareAt(file, rank)];
      if (!c) {
        ++empty;
        continue;
      }
      if (empty) fen += static_cast<char>('0' + empty);
      empty = 0;
      fen += c;
    }
    if (empty) fen += static_cast<char>('0' + empty);
    if (rank) fen += '/';
  }
  return fen + (whiteToMove ? " w" : " b");
}

TRandomPositionOptions OptionsFor(int i) {
  TRandomPositionOptions options;
  options.maxMen = i % 3 == 0 ? 5 : i % 3 == 1 ? 12 : 22;
  options.captureOnlyPawns = i % 4 == 0;
  return options;
}

// Black to move: men with a legal move, stalemate, the single legal move,
// pawn moves, flight squares and captures.
TEST(MobilityProperties, BlackToMoveAgreesWithTheRules) {
  TRandomPositions random(20240611);
  TRootBoard root;
  int stalemates = 0, singles = 0, captures = 0, checks = 0;
  for (int i = 0; i < 2 * POSITIONS; ++i) {
    // Every other position has a cramped Black king.
    std::string fen;
    if (i % 2 == 0) {
      fen = random.Next(*root.get(), false, OptionsFor(i / 2));
    } else {
      do fen = CrampedBlackKingFen(random.Engine(), false);
      while (!root.Set(fen.c_str()) || root->m_cWhiteKingChecker != CHECKER_NONE);
    }
    TChessboard* b = movetest::WithDoubleStepWhenPossible(root, fen, false, random.Engine(), i % 4 == 0);
    const std::string text = BoardText(*b);
    const std::vector<TRefMove> legal = LegalMoves(*b, false);
    const bool inCheck = b->m_cBlackKingChecker >= 0;
    checks += inCheck;
    std::uint8_t before[64];
    std::memcpy(before, b->m_ucSquares, 64);

    // Men with a legal move; with pushes left out, pawns count by captures.
    std::set<int> movers, moversWithoutPushes;
    bool nonPawnMoves = false;
    for (const TRefMove& m : legal) {
      movers.insert(m.from);
      const bool push = b->m_ucSquares[m.from] == BLACK_PAWN && FileOf(m.from) == FileOf(m.to);
      if (!push) moversWithoutPushes.insert(m.from);
      if (b->m_ucSquares[m.from] != BLACK_PAWN) nonPawnMoves = true;
    }
    ASSERT_EQ(CountMobileBlackFigures(b, true), movers.size()) << text;
    ASSERT_EQ(CountMobileBlackFigures(b, false), moversWithoutPushes.size()) << text;
    ASSERT_EQ(HasMobileBlackNonPawnFigure(b) != 0, nonPawnMoves) << text;

    // No legal move: mate in check, stalemate otherwise.
    TMove defence{};
    if (legal.empty()) {
      stalemates += !inCheck;
      ASSERT_EQ(FindSingleBlackDefence(b, &defence), inCheck ? DEFENCE_NONE : DEFENCE_NONE_OR_SEVERAL) << text;
    }

    if (!inCheck) {
      // Exactly one legal move: the boxed-king test counts every legal reply
      // out of check. A reply that make-move finds doubtful gives 0.
      std::uint8_t expected = DEFENCE_NONE_OR_SEVERAL;
      if (legal.size() == 1) {
        ++singles;
        TChessboard* child = ChildSlotOf(b);
        *child = *b;
        child->m_pParent = b;
        TMove only = MakeMove(legal[0].from, legal[0].to, legal[0].promotion);
        if (MakeBlackMove(child, only, false) == MAKE_MOVE_MADE) expected = DEFENCE_SINGLE;
      }
      ASSERT_EQ(FindSingleBlackDefenceWithBoxedKing(b, &defence, -1), expected) << text;
      if (expected == DEFENCE_SINGLE) {
        ASSERT_EQ(defence.m_ucFrom, legal[0].from) << text;
        ASSERT_EQ(defence.m_ucTo, legal[0].to) << text;
      }

      // Each plain Black pawn moves exactly when the rules let it.
      for (int s = 0; s < 64; ++s) {
        if (b->m_ucSquares[s] != BLACK_PAWN) continue;
        const bool moves = std::any_of(legal.begin(), legal.end(), [&](const TRefMove& m) { return m.from == s; });
        ASSERT_EQ(CanBlackPawnMoveLegally(b, s), moves) << text << " pawn " << movetest::SquareName(s);
      }
    }

    // Flight squares of the Black king, with the king on its square and lifted.
    const int king = b->BlackKingSquare();
    ASSERT_EQ(CountBlackKingFlightSquares(b), BruteFlightSquares(*b, false, false)) << text;
    const bool kingSteps =
        std::any_of(legal.begin(), legal.end(), [&](const TRefMove& m) { return m.from == king && IsKingStep(m); });
    ASSERT_EQ(BlackKingHasFlightSquare(b, FileOf(king), RankOf(king)), kingSteps) << text;

    // Black captures of each White man.
    for (int t = 0; t < 64; ++t) {
      const TFigureCode code = b->m_ucSquares[t];
      if (!IsWhite(code) || code == WHITE_KING) continue;
      const bool takes = std::any_of(legal.begin(), legal.end(), [&](const TRefMove& m) { return TakesOn(*b, m, t); });
      captures += takes;
      ASSERT_EQ(CanBlackCaptureOnSquare(b, FileOf(t), RankOf(t)), takes)
          << text << " target " << movetest::SquareName(t);
    }

    // Flight squares after each legal Black move, the king lifted on the child.
    for (const TRefMove& m : legal) {
      TMove move = MakeMove(m.from, m.to, m.promotion);
      TChessboard* child = ChildSlotOf(b);
      *child = *b;
      child->m_pParent = b;
      const bool made = MakeBlackMove(child, move, false) == MAKE_MOVE_MADE;
      const TChessboard after = brute::PlayOnSquares(*b, m);
      move = MakeMove(m.from, m.to, m.promotion);
      const int expected = made ? BruteFlightSquares(after, false, true) : 8;
      ASSERT_EQ(CountBlackKingFlightSquaresAfterMove(b, move), expected) << text << " " << movetest::MoveText(move);
    }
    ASSERT_EQ(std::memcmp(before, b->m_ucSquares, 64), 0) << text;
  }
  EXPECT_GT(stalemates, 10);
  EXPECT_GT(singles, 100);
  EXPECT_GT(captures, 2000);
  EXPECT_GT(checks, 1000);
}

// Black captures with one White man lifted, where the lift changes no check.
TEST(MobilityProperties, CaptureWithALiftedManAgreesWithTheRules) {
  TRandomPositions random(77031);
  TRootBoard root;
  int compared = 0;
  for (int i = 0; i < POSITIONS; ++i) {
    random.Next(*root.get(), false, OptionsFor(i));
    TChessboard* b = root.get();
    const std::string text = BoardText(*b);
    std::vector<int> whiteMen;
    for (int s = 0; s < 64; ++s)
      if (IsWhite(b->m_ucSquares[s]) && b->m_ucSquares[s] != WHITE_KING) whiteMen.push_back(s);
    if (whiteMen.size() < 2) continue;
    const int lifted = whiteMen[random.Engine()() % whiteMen.size()];
    TChessboard without = *b;
    without.m_ucSquares[lifted] = EMPTY;
    // The summary's checker is kept through the lift: skip lifts that change
    // which White men attack the Black king.
    const int king = b->BlackKingSquare();
    if (CheckersOf(without, king) != CheckersOf(*b, king)) continue;
    const std::vector<TRefMove> legal = LegalMoves(without, false);
    for (const int t : whiteMen) {
      if (t == lifted) continue;
      const bool takes =
          std::any_of(legal.begin(), legal.end(), [&](const TRefMove& m) { return TakesOn(without, m, t); });
      ++compared;
      ASSERT_EQ(IsSquareCapturableByBlackWithout(b, FileOf(t), RankOf(t), lifted), takes)
          << text << " target " << movetest::SquareName(t) << " lifted " << movetest::SquareName(lifted);
    }
  }
  EXPECT_GT(compared, 3000);
}

// White to move: king steps off a line, knight moves, the cheapest taker of
// a Black man, and the figure answers that claim a legal move.
TEST(MobilityProperties, WhiteToMoveAgreesWithTheRules) {
  TRandomPositions random(55117);
  TRootBoard root;
  int soundClaims = 0, checks = 0, mates = 0, promotions = 0, winningCaptures = 0;
  for (int i = 0; i < POSITIONS; ++i) {
    const std::string fen = random.Next(*root.get(), true, OptionsFor(i));
    TChessboard* b = movetest::WithDoubleStepWhenPossible(root, fen, true, random.Engine(), i % 2 == 0);
    const std::string text = BoardText(*b);
    const std::vector<TRefMove> legal = LegalMoves(*b, true);
    const bool inCheck = b->m_cWhiteKingChecker >= 0;
    checks += inCheck;
    std::uint8_t before[64];
    std::memcpy(before, b->m_ucSquares, 64);
    const auto hasLegalMove = [&](int from) {
      return std::any_of(legal.begin(), legal.end(), [&](const TRefMove& m) { return m.from == from; });
    };

    // The White king: a flight square, and steps off a given line.
    const int king = b->WhiteKingSquare();
    const bool kingSteps =
        std::any_of(legal.begin(), legal.end(), [&](const TRefMove& m) { return m.from == king && IsKingStep(m); });
    ASSERT_EQ(WhiteKingHasFlightSquare(b), kingSteps) << text;
    const int fileStep = static_cast<int>(random.Engine()() % 3) - 1;
    const int rankStep = fileStep == 0 ? 1 : static_cast<int>(random.Engine()() % 3) - 1;
    const bool offLine = std::any_of(legal.begin(), legal.end(), [&](const TRefMove& m) {
      if (m.from != king || !IsKingStep(m)) return false;
      const int df = FileOf(m.to) - FileOf(m.from), dr = RankOf(m.to) - RankOf(m.from);
      return !(df == fileStep && dr == rankStep) && !(df == -fileStep && dr == -rankStep);
    });
    ASSERT_EQ(CanWhiteFigureMoveOffLine(b, FileOf(king), RankOf(king), fileStep, rankStep), offLine)
        << text << " line " << fileStep << "," << rankStep;

    for (int s = 0; s < 64; ++s) {
      const TFigureCode code = b->m_ucSquares[s];
      // Out of check a knight moves exactly when the rules let it.
      if (code == WHITE_KNIGHT && !inCheck) {
        ASSERT_EQ(CanWhiteKnightMove(b, FileOf(s), RankOf(s)), hasLegalMove(s)) << text << " " << s;
      }
      // A figure said to have a sound move (or a sound answer to the check)
      // has a legal move.
      if (IsWhite(code) && code != WHITE_KING && CanWhiteFigureMoveSafely(b, s)) {
        ++soundClaims;
        ASSERT_TRUE(hasLegalMove(s)) << text << " figure " << movetest::SquareName(s);
      }
      // Out of check, the cheapest White man (not the king) that can legally
      // take a Black man is the one named.
      if (IsBlack(code) && code != BLACK_KING && !inCheck) {
        int cheapest = 99;
        for (const TRefMove& m : legal)
          if (m.to == s && b->m_ucSquares[m.from] != WHITE_KING)
            cheapest = std::min<int>(cheapest, FigureValueByType[KindOf(b->m_ucSquares[m.from])]);
        const TFigureCode named = CheapestWhiteAttackerCode(b, FileOf(s), RankOf(s));
        ASSERT_EQ(named == EMPTY ? 99 : FigureValueByType[KindOf(named)], cheapest)
            << text << " target " << movetest::SquareName(s);
      }
    }

    // A safe promotion and a winning capture are legal moves.
    if (CanWhitePawnPromoteSafely(b)) {
      ++promotions;
      ASSERT_TRUE(std::any_of(legal.begin(), legal.end(), [](const TRefMove& m) { return m.promotion != 0; })) << text;
    }
    if (HasWinningWhiteCapture(b)) {
      ++winningCaptures;
      ASSERT_TRUE(std::any_of(legal.begin(), legal.end(), [&](const TRefMove& m) {
        return IsBlack(b->m_ucSquares[m.to]);
      })) << text;
    }

    // Mates first: a move weighed as mate is checkmate, and a legal mate
    // that make-move accepts is weighed as one.
    std::vector<TMove> moves;
    for (const TRefMove& m : legal) moves.push_back(MakeMove(m.from, m.to, m.promotion));
    if (!moves.empty() && moves.size() <= MAX_MOVES) {
      WeighAndSortWhiteMovesMatesFirst(b, moves.data(), static_cast<std::uint8_t>(moves.size()));
      for (const TMove& move : moves) {
        const TRefMove m{move.m_ucFrom, move.m_ucTo, move.PromotionKind()};
        const TChessboard after = brute::PlayOnSquares(*b, m);
        const bool mate = brute::GivesCheck(*b, m, true) && LegalMoves(after, false).empty();
        mates += mate;
        if (move.m_ucExtra == WEIGHT_MATE) {
          ASSERT_TRUE(mate) << text << " " << movetest::MoveText(move);
        }
        if (mate) {
          ASSERT_TRUE(move.m_ucExtra == WEIGHT_MATE || move.m_ucExtra == WEIGHT_REFUSED) << text;
        }
      }
    }
    ASSERT_EQ(std::memcmp(before, b->m_ucSquares, 64), 0) << text;
  }
  EXPECT_GT(soundClaims, 3000);
  EXPECT_GT(checks, 500);
  EXPECT_GT(mates, 50);
  EXPECT_GT(promotions, 20);
  EXPECT_GT(winningCaptures, 500);
}

}  // namespace
