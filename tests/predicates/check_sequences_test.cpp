#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "board/evasions.h"
#include "mate_hooks.h"
#include "move_test_helpers.h"
#include "predicates/black_reply_mate_probes.h"
#include "predicates/check_sequences.h"
#include "predicates/line_repetition.h"
#include "predicates/side_move_lists.h"
#include "predicates/single_defence_by_test.h"
#include "random_positions.h"

namespace {

using matehooks::NotKnownHooks;
using matehooks::TScopedHooks;
using movetest::MoveText;
using movetest::PlayLine;
using movetest::TRootBoard;

TEST(FindSingleBlackDefenceMateInOne, MateStalemateAPassAndADoubtfulReply) {
  TMove out{};
  TRootBoard mated("k7/1Q6/1K6/8/8/8/8/8 b", 6);
  TScopedHooks matedHooks(mated.get(), matehooks::BruteForceHooks());
  EXPECT_EQ(FindSingleBlackDefenceMateInOne(mated.get(), &out), SINGLE_DEFENCE_ALL_LOSE);
  TRootBoard stalemate("k7/8/1Q6/8/8/8/8/7K b", 6);
  TScopedHooks stalemateHooks(stalemate.get(), matehooks::BruteForceHooks());
  EXPECT_EQ(FindSingleBlackDefenceMateInOne(stalemate.get(), &out), SINGLE_DEFENCE_NONE_OR_MANY);
  // In one-colour play the pass is Black's only reply, and no mate follows.
  stalemate->m_ucPlayFlags |= 1;
  EXPECT_EQ(FindSingleBlackDefenceMateInOne(stalemate.get(), &out), SINGLE_DEFENCE_FOUND);
  EXPECT_EQ(MoveText(out), "a8a8");
  // Kxa7 leaves White a bare king: doubtful.
  TRootBoard doubtful("1k6/R7/8/8/8/8/8/7K b", 6);
  TScopedHooks doubtfulHooks(doubtful.get(), matehooks::BruteForceHooks());
  EXPECT_EQ(FindSingleBlackDefenceMateInOne(doubtful.get(), &out), SINGLE_DEFENCE_NONE_OR_MANY);
  EXPECT_TRUE(BlackFigureHasSafeMoveAvoidingMateInOne(doubtful.get(), movetest::Sq("b8")));
  // Ka7 is Black's only move and no mate in one follows it.
  TRootBoard one("k7/8/2K5/8/8/8/8/1R6 b", 6);
  TScopedHooks oneHooks(one.get(), matehooks::BruteForceHooks());
  EXPECT_EQ(FindSingleBlackDefenceMateInOne(one.get(), &out), SINGLE_DEFENCE_FOUND);
  EXPECT_EQ(MoveText(out), "a8a7");
}

TEST(FindSingleBlackDefenceBy, TheCallersRefutationTestAndNoPlyLeft) {
  const auto never = [](TChessboard*) { return false; };
  const auto always = [](TChessboard*) { return true; };
  TMove out{};
  // Ka7 is Black's only move.
  TRootBoard one("k7/8/2K5/8/8/8/8/1R6 b", 6);
  EXPECT_EQ(FindSingleBlackDefenceBy(one.get(), &out, never), DEFENCE_SINGLE);
  EXPECT_EQ(MoveText(out), "a8a7");
  EXPECT_EQ(FindSingleBlackDefenceBy(one.get(), &out, always), DEFENCE_NONE);
  // Three king moves: the second defence ends the walk.
  TRootBoard three("k7/8/8/8/8/8/8/7K b", 6);
  EXPECT_EQ(FindSingleBlackDefenceBy(three.get(), &out, never), DEFENCE_NONE_OR_SEVERAL);
  // Without a ply no reply is made: mate when in check, else no answer.
  one->m_usPliesLeft = 0;
  EXPECT_EQ(FindSingleBlackDefenceBy(one.get(), &out, never), DEFENCE_NONE_OR_SEVERAL);
  TRootBoard checked("k7/8/2K5/8/8/8/8/R7 b", 6);
  checked->m_usPliesLeft = 0;
  EXPECT_EQ(FindSingleBlackDefenceBy(checked.get(), &out, never), DEFENCE_NONE);
}

TEST(WhiteKingCannotEscapeChecks, KingMovesOnlyAndNothingWhileBlackIsInCheck) {
  TRootBoard checked("k7/1Q6/1K6/8/8/8/8/8 b", 6);
  EXPECT_FALSE(WhiteKingCannotEscapeChecks(checked.get()));
  TRootBoard quiet("k7/8/8/8/8/8/8/R5K1 w", 7);
  EXPECT_FALSE(WhiteKingCannotEscapeChecks(quiet.get()));
}

TEST(ListNonRepeatingUncapturableChecks, ChecksBlackCannotTake) {
  TRootBoard free("7k/4r3/8/8/8/8/8/R5K1 w", 7);
  TMove list[MAX_MOVES];
  int n = ListNonRepeatingUncapturableChecks(free.get(), list);
  EXPECT_EQ(movetest::Texts(list, n), std::vector<std::string>{"a1a8"});
  TRootBoard covered("7k/4r3/8/8/4b3/8/8/R5K1 w", 7);
  n = ListNonRepeatingUncapturableChecks(covered.get(), list);
  EXPECT_EQ(n, 0);
  // A king step counts only when it discovers check.
  TRootBoard battery("7k/8/8/8/8/8/7K/7R w", 7);
  EXPECT_TRUE(IsKingStepDiscoveringCheck(battery.get(), movetest::ParseMove("h2g3")));
  EXPECT_FALSE(IsKingStepDiscoveringCheck(battery.get(), movetest::ParseMove("h2h3")));
}

TEST(IsMateByUncapturableChecks, ShortCases) {
  TRootBoard board("7k/4r3/8/8/8/8/8/R5K1 w", 7);
  TScopedHooks hooks(board.get(), NotKnownHooks());
  EXPECT_FALSE(IsMateByUncapturableChecks(board.get(), 0));
  // One move: an uncapturable check is enough.
  EXPECT_TRUE(IsMateByUncapturableChecks(board.get(), 1));
  TRootBoard covered("7k/4r3/8/8/4b3/8/8/R5K1 w", 7);
  TScopedHooks coveredHooks(covered.get(), NotKnownHooks());
  EXPECT_FALSE(IsMateByUncapturableChecks(covered.get(), 1));
  // A mate in one counts below three moves.
  TRootBoard mate("6k1/8/6K1/8/8/8/8/R7 w", 7);
  TScopedHooks mateHooks(mate.get(), matehooks::BruteForceHooks());
  EXPECT_TRUE(IsMateByUncapturableChecks(mate.get(), 2));
  EXPECT_TRUE(IsMateByUncapturableChecks(mate.get(), 3));
}

TEST(FindCheckForcingBlackReturn, AcceptsAMateAndRestoresItsSlots) {
  TRootBoard root("k7/8/1K6/8/8/8/8/7R b", 8);
  TChessboard* x = PlayLine(root.get(), {"a8b8"});
  ASSERT_NE(x, nullptr);
  TScopedHooks hooks(root.get(), matehooks::BruteForceHooks());
  // As make-move prepares it: one ply lower, no checker recorded.
  --x->m_usPliesLeft;
  x->m_cBlackKingChecker = CHECKER_NONE;
  TChessboard* first = ChildSlotOf(x);
  TChessboard* second = x->m_pSearchContext->ChildSlot(x->m_usPliesLeft - 1);
  std::memset(first->m_ucSquares, 0x5A, sizeof first->m_ucSquares);
  std::memset(second->m_ucSquares, 0xA5, sizeof second->m_ucSquares);
  const TChessboard savedFirst = *first, savedSecond = *second;
  TMove out{};
  EXPECT_EQ(FindCheckForcingBlackReturn(x, &out), 1);
  EXPECT_EQ(MoveText(out), "h1h8");
  EXPECT_EQ(std::memcmp(first, &savedFirst, sizeof savedFirst), 0);
  EXPECT_EQ(std::memcmp(second, &savedSecond, sizeof savedSecond), 0);
}

// The legal moves of the side to move.
int ListWalkMoves(TChessboard* board, TMove* moves) {
  const std::uint8_t n =
      board->IsWhiteToMove() ? ListWhiteMovesOfSide(board, moves) : ListBlackRepliesOfSide(board, moves);
  return board->IsWhiteToMove() ? DropIllegalWhiteMoves(board, moves, n) : DropIllegalBlackMoves(board, moves, n);
}

// One ply of a random walk, made on the board's child slot: a move to an
// empty square (with takes, now and then a capture), often the reverse of
// the side's own last move. Null when no move is made.
TChessboard* StepRandomWalk(TChessboard* board, const TMove* moves, int n, std::mt19937& engine, bool takes) {
  std::vector<TMove> quiet;
  for (int i = 0; i < n; ++i)
    if (board->m_ucSquares[moves[i].m_ucTo] == EMPTY || (takes && engine() % 16 == 0)) quiet.push_back(moves[i]);
  if (quiet.empty()) return nullptr;
  TMove chosen = quiet[std::uniform_int_distribution<std::size_t>(0, quiet.size() - 1)(engine)];
  if (board->m_pParent != nullptr && board->m_pParent->m_pParent != nullptr && engine() % 3 != 0) {
    const TMove own = board->m_pParent->m_LastMove;
    for (const TMove& m : quiet)
      if (m.m_ucFrom == own.m_ucTo && m.m_ucTo == own.m_ucFrom) chosen = m;
  }
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  const std::uint8_t made = board->IsWhiteToMove() ? MakeWhiteMove(child, chosen) : MakeBlackMove(child, chosen, false);
  return made == MAKE_MOVE_MADE ? child : nullptr;
}

// Random walks of reversible moves: whenever the test reports a repetition,
// an earlier board of the line, an even number of plies (at least four)
// above, holds the same squares with the same side to move; and a position
// equal to the one four plies above (Black's castling rights too), reached
// by four reversible moves, is always reported.
TEST(RepeatsEarlierPosition, ReportsOnlyRealRepetitions) {
  std::mt19937 engine(0x5eba51a);
  TRandomPositions positions(0x1ec7a11);
  TRootBoard root;
  int reported = 0;
  for (int game = 0; game < 300; ++game) {
    TRandomPositionOptions options;
    options.maxMen = 3;
    const std::string fen = positions.Next(*root.get(), true, options);
    if (root->m_ucFigureCounts[FC_WHITE_PAWNS] + root->m_ucFigureCounts[FC_BLACK_PAWNS] != 0) continue;
    root->m_usPliesLeft = root->m_usRootPlies = 41;
    TChessboard* board = root.get();
    for (int ply = 0; ply < 24; ++ply) {
      TMove moves[MAX_MOVES];
      const int n = ListWalkMoves(board, moves);
      board = StepRandomWalk(board, moves, n, engine, false);
      if (board == nullptr) break;
      bool real = false;
      const TChessboard* e = board;
      for (int up = 1; e != nullptr && !real; ++up) {
        e = e->m_pParent;
        if (e != nullptr && up >= 4 && up % 2 == 0) real = std::memcmp(e->m_ucSquares, board->m_ucSquares, 64) == 0;
      }
      const TChessboard* four =
          board->m_pParent && board->m_pParent->m_pParent && board->m_pParent->m_pParent->m_pParent
              ? board->m_pParent->m_pParent->m_pParent->m_pParent
              : nullptr;
      const bool repeats = RepeatsEarlierPosition(board);
      if (repeats) {
        ++reported;
        ASSERT_TRUE(real) << fen << " ply " << ply;
      }
      if (four != nullptr && std::memcmp(four->m_ucSquares, board->m_ucSquares, 64) == 0 &&
          BlackCastlingRightsOfLine(four) == BlackCastlingRightsOfLine(board)) {
        ASSERT_TRUE(repeats) << fen;
      }
    }
  }
  EXPECT_GT(reported, 50);
}

// The candidates listed once for a node find, for every Black reply, the
// board the whole walk finds: on long lines of mostly reversible moves
// (past the list's capacity) with a capture now and then.
TEST(FindRepeatedAncestorAmong, AgreesWithTheWalkForEveryReply) {
  std::mt19937 engine(0x7e9ea7);
  TRandomPositions positions(0x5ca1ab1e);
  TRootBoard root;
  int found = 0, beyondCapacity = 0;
  for (int game = 0; game < 200; ++game) {
    TRandomPositionOptions options;
    options.maxMen = 4;
    const std::string fen = positions.Next(*root.get(), true, options);
    if (root->m_ucFigureCounts[FC_WHITE_PAWNS] + root->m_ucFigureCounts[FC_BLACK_PAWNS] != 0) continue;
    root->m_usPliesLeft = root->m_usRootPlies = 61;
    TChessboard* board = root.get();
    for (int ply = 0; ply < 56; ++ply) {
      TMove moves[MAX_MOVES];
      const int n = ListWalkMoves(board, moves);
      if (n == 0) break;
      TChessboard* child = ChildSlotOf(board);
      if (!board->IsWhiteToMove()) {
        TRepetitionCandidates candidates;
        ListRepetitionCandidates(board, candidates);
        beyondCapacity += candidates.m_bMore ? 1 : 0;
        for (int i = 0; i < n; ++i) {
          *child = *board;
          child->m_pParent = board;
          TMove reply = moves[i];
          if (MakeBlackMove(child, reply, false) == MAKE_MOVE_REFUSED) continue;
          const TChessboard* walked = FindRepeatedAncestor(child);
          found += walked != nullptr ? 1 : 0;
          ASSERT_EQ(FindRepeatedAncestorAmong(child, candidates), walked)
              << fen << " ply " << ply << ' ' << MoveText(moves[i]);
        }
      }
      board = StepRandomWalk(board, moves, n, engine, true);
      if (board == nullptr) break;
    }
  }
  EXPECT_GT(found, 100);
  EXPECT_GT(beyondCapacity, 10);
}

}  // namespace
