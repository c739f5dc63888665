// The board predicates the Black-reply scorer asks after a reply, on
// positions whose answers can be read off the board, and the rule that
// each of them hands the board back as it found it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/scorer/black_king_zone_predicates.h"
#include "heuristics/scorer/capture_and_vacated_square_tests.h"
#include "heuristics/scorer/figures_not_to_unblock.h"
#include "heuristics/scorer/line_piece_safe_captures.h"
#include "heuristics/scorer/mobile_black_material.h"
#include "heuristics/scorer/piece_geometry_predicates.h"
#include "heuristics/scorer/stored_white_move_evaluations.h"
#include "heuristics/scorer/surrounded_king_check.h"
#include "heuristics/scorer/white_continuation_scores.h"
#include "move_test_helpers.h"
#include "random_positions.h"

namespace {

using movetest::ParseMove;
using movetest::TRootBoard;

THeuristicLineState& Line(TChessboard* b) { return StateOf(b).m_HeuristicLine; }

// Publishes a White move list for the board, as the filter and the scorer do.
void Publish(TChessboard* owner, TMove* moves, int count) {
  THeuristicLineState& line = Line(owner);
  WritableStoredWhiteMoves(line).m_pStoredWhiteMoves = moves;
  WritableStoredWhiteMoves(line).m_ucStoredWhiteMoveCount = static_cast<std::uint8_t>(count);
  WritableStoredWhiteMoves(line).m_pStoredWhiteMovesOwner = owner;
}

std::vector<TMove> Moves(std::initializer_list<const char*> texts) {
  std::vector<TMove> moves;
  for (const char* t : texts) moves.push_back(ParseMove(t));
  return moves;
}

// ---- Black-king zone ----

TEST(BlackKingZonePredicates, StepsToTheCentre) {
  struct TRow {
    const char* fen;
    int steps, capped;
  };
  const TRow rows[] = {
      {"8/8/8/3k4/8/8/8/K7 w", 0, 0},         // already in the centre
      {"8/8/8/8/8/8/8/k5K1 w", 2, 2},         // a1, b2, c3
      {"8/8/8/8/8/8/nN6/kn4K1 w", 6, 6},      // boxed in: no White man taken on the first step
      {"7K/8/8/8/8/ppN5/n1p5/knn5 w", 3, 6},  // only by taking the knight c3 on the second step
      {"8/8/8/8/8/1Q6/8/k5K1 w", 6, 6},       // every neighbour covered
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CountBlackKingStepsToCentre(b.get()), row.steps) << row.fen;
    EXPECT_EQ(CountBlackKingStepsToCentreCapped(b.get()), row.capped) << row.fen;
  }
}

TEST(BlackKingZonePredicates, PawnThatLostItsGuard) {
  struct TRow {
    const char* fen;
    const char* reply;
    bool expected;
  };
  const TRow rows[] = {
      {"6k1/4b3/3p4/8/8/8/8/K7 b", "e7h4", true},   // the bishop no longer guards d6
      {"6k1/4b3/3x4/8/8/8/8/K7 b", "e7h4", false},  // a capture-only pawn does not count
      {"7k/4b3/3p4/8/8/8/8/K7 b", "e7h4", false},   // d6 lies outside the box e5-h8 of the king on h8
      {"7k/5b2/4p3/8/8/8/8/K7 b", "f7g6", true},    // e6 lies inside it
      {"6k1/4b3/3p4/8/8/8/8/K7 b", "e7a3", false},  // from a3 the bishop still guards d6
  };
  for (const TRow& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    TChessboard* child = movetest::PlayByHand(root.get(), row.reply);
    EXPECT_EQ(HasBlackPawnNearKingLostProtection(child, 3), row.expected) << row.fen << " " << row.reply;
  }
}

TEST(BlackKingZonePredicates, HangingWhitePiecesBesideTheKing) {
  const std::pair<const char*, int> rows[] = {
      {"4k3/3R4/8/8/8/8/8/K7 b", 1},              // one rook, hanging or not
      {"4k3/3Q1N2/8/8/8/8/8/K7 b", 2 * 256 + 2},  // the knight's only guard is the hanging queen
      {"4k3/3Q1N2/8/8/8/8/3R4/K7 b", 2},          // the rook d2 guards the queen: nothing hangs
      {"4k3/3P4/8/8/8/8/8/K7 b", 0},              // a pawn does not count
  };
  for (const auto& [fen, expected] : rows) {
    TRootBoard b(fen);
    ASSERT_TRUE(b.IsSetUp()) << fen;
    EXPECT_EQ(CountWhitePiecesTouchingBlackKing(b.get()), expected) << fen;
  }
}

// ---- Figures kept blocked ----

// The board's list and the context's listed squares: the squares given, in
// use under SH_DONTLETFIGUREUNBLOCK.
void SetListed(TChessboard* b, std::initializer_list<int> squares) {
  THeuristicLineState& line = Line(b);
  std::fill(std::begin(b->m_ucKeptBlockedSquares), std::end(b->m_ucKeptBlockedSquares), NO_SQUARE);
  int i = 0;
  for (const int s : squares) {
    b->m_ucKeptBlockedSquares[i] = static_cast<std::uint8_t>(s);
    line.m_KeptBlocked.m_ucKeptBlockedListedSquares[i] = static_cast<std::uint8_t>(s);
    ++i;
  }
  line.m_KeptBlocked.m_ucKeptBlockedCount = static_cast<std::uint8_t>(i);
  b->m_uiSpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
}

void SetTracked(TChessboard* b, std::initializer_list<int> squares) {
  THeuristicParameters& params = HeuristicParameters(StateOf(b));
  int i = 0;
  for (const int s : squares) params.m_ucLockedFigureSquares[i++] = static_cast<std::uint8_t>(s);
  params.m_ucLockedFigureCount = static_cast<std::uint8_t>(i);
}

TEST(KeptBlockedFigureList, ListLookUpsNeedTheBitAndASlotInUse) {
  TRootBoard b("3rrr2/4p3/8/8/8/8/8/K5k1 b");
  ASSERT_TRUE(b.IsSetUp());
  SetListed(b.get(), {E8, D8});
  EXPECT_EQ(FindFigureNotToUnblockSlot(b.get(), D8), 1);
  EXPECT_TRUE(IsFigureNotToUnblockSquare(b.get(), E8));
  // A slot beyond the count is not looked at.
  b->m_ucKeptBlockedSquares[2] = F8;
  EXPECT_EQ(FindFigureNotToUnblockSlot(b.get(), F8), NO_SQUARE);
  EXPECT_FALSE(IsFigureNotToUnblockSquare(b.get(), F8));
  b->m_uiSpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
  EXPECT_EQ(FindFigureNotToUnblockSlot(b.get(), D8), NO_SQUARE);
  EXPECT_FALSE(IsFigureNotToUnblockSquare(b.get(), E8));
}

TEST(KeptBlockedFigureList, ReplyLeavingTheSquareBesideABoxedFigure) {
  struct TRow {
    const char* fen;
    int figure;
    const char* reply;
    int expected;
  };
  const TRow rows[] = {
      {"3rrr2/4p3/8/8/8/8/8/K5k1 b", E8, "e7e5", 2},    // the rook e8 gets e7 and e6
      {"3rrr2/4p3/4n3/8/8/8/8/K5k1 b", E8, "e7e5", 1},  // e6 holds a Black man
      {"n7/2p5/1p6/8/8/8/8/K5k1 b", A8, "c7c6", 2},     // the knight a8 gets c7
      {"3rrr2/4p3/8/8/8/8/8/K5k1 b", D8, "e7e5", 0},    // the rook d8 moves freely (d7-d6, c8-b8)
      {"1n6/3p4/8/8/8/8/8/K5k1 b", B8, "d7d5", 0},      // so does the knight b8 (a6, c6)
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    SetListed(b.get(), {});
    SetTracked(b.get(), {row.figure});
    const TMove reply = ParseMove(row.reply);
    EXPECT_EQ(IsListedFigureUnblocked(b.get(), reply.m_ucFrom, reply.m_ucTo), row.expected) << row.fen;
    // Not more figures tracked than listed: nothing is asked.
    SetListed(b.get(), {H1});
    EXPECT_EQ(IsListedFigureUnblocked(b.get(), reply.m_ucFrom, reply.m_ucTo), 0) << row.fen;
  }
}

TEST(KeptBlockedFigureList, ReplyShuttingAListedFigureIn) {
  struct TRow {
    const char* fen;
    int listed;
    const char* reply;
    int expected;
  };
  const TRow rows[] = {
      {"8/8/2p5/8/4n3/8/8/K5k1 b", C6, "e4c5", 1},  // in front of the listed pawn
      {"b7/8/8/4n3/8/8/8/K5k1 b", A8, "e5c6", 1},   // on the bishop's diagonal, d5 beyond it empty
      {"b7/8/8/3Pn3/8/8/8/K5k1 b", A8, "e5c6", 1},  // d5 holds a White man
      {"b7/8/8/4n3/8/8/8/K5k1 b", A8, "e5g6", 0},   // off the bishop's lines
      {"8/8/2p5/8/4n3/8/8/K5k1 b", C6, "e4d6", 0},  // beside the pawn, not in front of it
  };
  for (const TRow& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    SetListed(root.get(), {row.listed});
    TChessboard* child = movetest::PlayByHand(root.get(), row.reply);
    const TMove reply = ParseMove(row.reply);
    EXPECT_EQ(CountUnblockedListedFigures(child, reply.m_ucFrom, reply.m_ucTo), row.expected) << row.fen;
    EXPECT_EQ(UpdateFiguresNotToUnblock(child, reply.m_ucFrom, reply.m_ucTo), row.expected) << row.fen;
  }
}

TEST(KeptBlockedFigureList, UpdateMovesTheSlotWithTheListedFigure) {
  TRootBoard root("7r/8/8/8/8/8/8/K5k1 b");
  ASSERT_TRUE(root.IsSetUp());
  SetListed(root.get(), {H8});
  TChessboard* child = movetest::PlayByHand(root.get(), "h8h6");
  ASSERT_EQ(child->m_ucKeptBlockedSquares[0], H8);
  EXPECT_EQ(UpdateFiguresNotToUnblock(child, H8, H6), 0);
  EXPECT_EQ(child->m_ucKeptBlockedSquares[0], H6);
}

// ---- Surrounded king and mobile material ----

TEST(SurroundedKingCheck, FlightsBeforeAndAfterTheReplyAndTheQuickMate) {
  struct TRow {
    const char* fen;
    const char* reply;
    bool bit;
    bool expected;
  };
  const TRow rows[] = {
      {"8/p7/8/4k3/8/8/8/K6R b", "a7a6", false, false},    // the heuristic is off
      {"8/p7/8/4k3/8/8/8/K6R b", "a7a6", true, true},      // eight flights, no mate in one
      {"8/p7/8/4k3/8/8/8/K2R1R2 b", "a7a6", true, false},  // d- and f-files covered: two flights left
  };
  for (const TRow& row : rows) {
    TRootBoard root(row.fen, 2);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    if (row.bit) root->m_uiSpecialHeuristics |= SH_ASSERTBLACKKINGSURROUNDED;
    TChessboard* child = movetest::PlayByHand(root.get(), row.reply);
    const std::uint8_t nesting = StateOf(child).m_Counters.m_ucDoubtfulCheckNesting;
    StateOf(child).m_MovesLog.m_iDecidingHeuristic = 0;
    EXPECT_EQ(IsBlackKingSurroundedCheckFailing(child, child->m_LastMove), row.expected) << row.fen;
    EXPECT_EQ(IsBlackKingSurroundedCheckFailingLogged(child, child->m_LastMove), row.expected) << row.fen;
    EXPECT_EQ(StateOf(child).m_MovesLog.m_iDecidingHeuristic, row.expected ? SH_ASSERTBLACKKINGSURROUNDED : 0u);
    EXPECT_EQ(StateOf(child).m_Counters.m_ucDoubtfulCheckNesting, nesting);
  }
}

TEST(SurroundedKingCheck, FourFlightsBeforeTheReplyAreTooFew) {
  // The knights d4, d5, d6 and e4 leave the king four flights; Nd4-b3 gives it a fifth.
  TRootBoard root("8/8/3n4/3nk3/3nn3/8/8/K6R b", 2);
  ASSERT_TRUE(root.IsSetUp());
  root->m_uiSpecialHeuristics |= SH_ASSERTBLACKKINGSURROUNDED;
  TChessboard* child = movetest::PlayByHand(root.get(), "d4b3");
  EXPECT_FALSE(IsBlackKingSurroundedCheckFailing(child, child->m_LastMove));
  // Five flights before the reply (Nd5, Nd6, Ne4), six after Ne4-c3, no mate in one: the reply refutes.
  TRootBoard five("8/8/3n4/3nk3/4n3/8/8/K6R b", 2);
  ASSERT_TRUE(five.IsSetUp());
  five->m_uiSpecialHeuristics |= SH_ASSERTBLACKKINGSURROUNDED;
  TChessboard* refuting = movetest::PlayByHand(five.get(), "e4c3");
  EXPECT_TRUE(IsBlackKingSurroundedCheckFailing(refuting, refuting->m_LastMove));
}

TEST(SumSafeBlackMaterial, FrozenAndBoxedMenAddNothing) {
  const std::pair<const char*, int> rows[] = {
      {"rn6/p7/8/8/8/8/8/K5k1 w", 4},   // rook boxed in by a7 and b8: the pawn 1, the knight 3
      {"4k3/4n3/8/8/8/8/8/K3R3 w", 0},  // the knight is pinned
      {"4k3/8/8/8/8/3x4/8/K7 w", 0},    // a capture-only pawn counts as boxed in
      {"4k3/8/8/8/8/3p4/3P4/K7 w", 1},  // a pawn that cannot move still adds 1
  };
  for (const auto& [fen, expected] : rows) {
    TRootBoard b(fen);
    ASSERT_TRUE(b.IsSetUp()) << fen;
    EXPECT_EQ(SumSafeBlackMaterial(b.get()), expected) << fen;
  }
}

// ---- Stored and generated White moves ----

TEST(StoredWhiteMoveEvaluations, KeepsTheUncapturableChecksInOrder) {
  struct TRow {
    const char* fen;
    std::vector<TMove> stored;
    std::vector<std::string> kept;
  };
  const TRow rows[] = {
      // King steps off the e-file uncover the rook e1; along the file they do not.
      {"4k3/8/8/8/4K3/8/8/4R3 w", Moves({"e4e5", "e4d4", "e4e3", "e4f3"}), {"e4d4", "e4f3"}},
      // A knight behind the king uncovers nothing.
      {"4k3/8/8/8/4K3/8/8/4N3 w", Moves({"e4d4", "e4f3"}), {}},
      // The knight e6 uncovers the rook and stands next to the king on d8: kept only while the bishop guards d8.
      {"4k3/8/4N3/B7/8/8/8/K3R3 w", Moves({"e6d8", "e6c5"}), {"e6d8", "e6c5"}},
      {"4k3/8/4N3/8/8/8/8/K3R3 w", Moves({"e6d8", "e6c5"}), {"e6c5"}},
      // A quiet move and a check the king takes back.
      {"4k3/8/8/8/8/8/3Q4/K7 w", Moves({"d2d3", "d2d7", "d2d8"}), {}},
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, 5);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    std::vector<TMove> list = row.stored;
    Publish(b.get(), list.data(), static_cast<int>(list.size()));
    const int n = EvaluateStoredWhiteMoves(b.get(), list.data());
    EXPECT_EQ(movetest::Texts(list.data(), n), row.kept) << row.fen;
  }
}

TEST(StoredWhiteMoveEvaluations, BestCaptureOfTheStoredList) {
  struct TRow {
    const char* fen;
    const char* move;
    bool promotingPawn;
    int expected;
  };
  const TRow rows[] = {
      {"4k3/8/8/3n4/8/8/B7/K7 w", "a2d5", false, 3},    // a minor piece with no rook or queen on the board
      {"4k3/8/8/3n4/8/8/B7/K7 w", "a2d5", true, 2},     // a pawn of the prologue spoils that
      {"4k2r/8/8/3n4/8/8/B7/K7 w", "a2d5", false, 2},   // so does a rook
      {"4k3/8/2p5/3n4/4K3/8/8/8 w", "e4d5", false, 0},  // the king would take a guarded knight
      {"4k3/8/8/3n4/4K3/8/8/8 w", "e4d5", false, 3},   {"4k3/8/8/8/8/8/B7/K7 w", "a2d5", false, 0},  // nothing to take
      {"4k3/r7/8/3n4/8/8/B7/K7 w", "a2d5", false, 0},  // the bishop is pinned on the a-file
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, 5);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    std::vector<TMove> list = Moves({row.move});
    Publish(b.get(), list.data(), 1);
    EXPECT_EQ(GetBestStoredWhiteCaptureValue(b.get(), row.promotingPawn), row.expected) << row.fen;
  }
}

TEST(StoredWhiteMoveEvaluations, GeneratedChecksThatBlackCannotTake) {
  const std::pair<const char*, int> rows[] = {
      {"k7/8/8/8/8/8/1Q6/r6K w", 1},   // in check: Qxa1+ only
      {"k7/8/8/8/8/8/8/1K5R w", 1},    // Rh8+
      {"k7/6b1/8/8/8/8/8/1K5R w", 0},  // Bxh8 takes the rook
      {"k7/8/8/8/8/8/8/K7 w", 0},
  };
  for (const auto& [fen, expected] : rows) {
    TRootBoard b(fen, 5);
    ASSERT_TRUE(b.IsSetUp()) << fen;
    EXPECT_EQ(EvaluateGeneratedWhiteMoves(b.get()), expected) << fen;
  }
}

// Black to move and in check cannot pass: the routines that ask after a
// Black pass answer 0 at once instead of asking the same position again.
TEST(StoredWhiteMoveEvaluations, BlackInCheckHasNoPass) {
  TRootBoard b("4k3/8/8/8/8/8/8/K3R3 b", 4);
  ASSERT_TRUE(b.IsSetUp());
  ASSERT_NE(b->m_cBlackKingChecker, CHECKER_NONE);
  std::vector<TMove> list = Moves({"e1e7"});
  Publish(b.get(), list.data(), 1);
  EXPECT_EQ(EvaluateStoredWhiteMoves(b.get(), list.data()), 0);
  EXPECT_EQ(EvaluateGeneratedWhiteMoves(b.get()), 0);
  EXPECT_FALSE(CanFigureCheckUncapturably(b.get(), E1));
}

// After a Black pass the routines answer for White.
TEST(StoredWhiteMoveEvaluations, BlackToMoveAsksAfterAPass) {
  TRootBoard b("4k3/8/8/8/4K3/8/8/4R3 b", 4);
  ASSERT_TRUE(b.IsSetUp());
  std::vector<TMove> list = Moves({"e4d4", "e4e5"});
  Publish(b.get(), list.data(), 2);
  EXPECT_EQ(EvaluateStoredWhiteMoves(b.get(), list.data()), 1);
  EXPECT_EQ(movetest::MoveText(list[0]), "e4d4");
}

// A list published for one node is never read at another: a scorer at a
// grandchild of the node sees no list while the node's frame runs, nor
// after it has returned and left its list behind. The list lives on the
// heap, so that a read of it once freed fails under AddressSanitizer.
TEST(StoredWhiteMoveEvaluations, ListOfAnotherNodeIsNeverRead) {
  TRootBoard root("4k3/8/8/8/4K3/8/8/4R3 b", 6);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* node = movetest::PlayByHand(root.get(), "e8f8");
  TChessboard* reply = nullptr;
  TMove out[4];
  {
    auto published = std::make_unique<std::vector<TMove>>(Moves({"e4d4", "e1e8"}));
    Publish(node, published->data(), 2);
    reply = movetest::PlayLineByHand(node, {"e1e2", "f8g8"});
    EXPECT_EQ(EvaluateStoredWhiteMoves(reply, out), 0);
    EXPECT_EQ(GetBestStoredWhiteCaptureValue(reply, false), 0);
  }
  // The node's list is gone; its pointer is still published.
  EXPECT_EQ(EvaluateStoredWhiteMoves(reply, out), 0);
  EXPECT_EQ(GetBestStoredWhiteCaptureValue(reply, false), 0);
  WritableStoredWhiteMoves(Line(node)).m_pStoredWhiteMoves = nullptr;
}

// ---- Piece geometry ----

TEST(PieceGeometryPredicates, KnightTargetsAroundASquare) {
  struct TRow {
    const char* fen;
    int square;
    int expected;
  };
  const TRow rows[] = {
      {"k7/8/4b3/6N1/8/8/8/K7 w", D4, 3},   // Black's last piece, won by Nxe6
      {"k7/8/4b3/6N1/8/8/8/K6n w", D4, 2},  // Black keeps another piece
      {"k7/8/4x3/6N1/8/8/8/K7 w", D4, 2},   // a capture-only pawn counts like a piece
      {"k7/8/4p3/6N1/8/8/8/K7 w", D4, 0},   // an ordinary pawn a jump away does not
      {"k7/8/3p4/8/8/8/8/K2R4 w", D4, 1},   // a pawn on a ray, won by the rook
      {"k7/8/4b3/6N1/8/8/K7/8 w", D4, 3},   // in check from e6: the knight takes the checker
      {"k7/8/4b3/6N1/8/8/8/K6r w", D4, 0},  // in check from h1: Nxe6 does not answer it
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CountKnightTargetsFromSquare(b.get(), row.square), row.expected) << row.fen;
  }
}

TEST(PieceGeometryPredicates, LoneQueenWinsTheMan) {
  struct TRow {
    const char* fen;
    int square;
    bool expected;
  };
  const TRow rows[] = {
      {"k7/8/8/3r4/8/8/8/K2Q4 w", D5, true},     // Qxd5+ and nothing takes back
      {"k7/8/1n6/3r4/8/8/8/K2Q4 w", D5, false},  // Nxd5 takes back, whatever else the queen has
      {"k7/8/8/3r4/8/8/8/K2Q3Q w", D5, false},   // two queens
      {"k7/8/8/7n/8/8/K7/3Q4 w", H5, true},      // Qd5+ forks the king and the knight h5
      {"k7/8/8/7n/8/8/K7/8 w", H5, false},       // no queen
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(TestLoneWhiteQueenAttack(b.get(), FileOf(row.square), RankOf(row.square)), row.expected) << row.fen;
  }
}

TEST(PieceGeometryPredicates, SoleWhitePiece) {
  const std::pair<const char*, int> rows[] = {
      {"k7/8/8/8/8/8/8/KQ1R4 w", B1},  // the queen, rooks beside it or not
      {"k7/8/8/8/8/8/8/K2R4 w", D1},         {"k7/8/8/8/8/8/8/K2R3R w", NO_SQUARE},  // two rooks
      {"k7/8/8/8/8/8/8/K1BN4 w", NO_SQUARE},                                         // a bishop and a knight
      {"k7/8/8/8/8/8/4P3/K1N5 w", C1},                                               // pawns never count
      {"k7/8/8/8/8/8/8/KQQ5 w", NO_SQUARE},                                          // two queens
  };
  for (const auto& [fen, expected] : rows) {
    TRootBoard b(fen);
    ASSERT_TRUE(b.IsSetUp()) << fen;
    EXPECT_EQ(FindSoleWhitePieceSquare(b.get()), expected) << fen;
  }
}

// ---- Captures and vacated squares ----

TEST(CaptureAndVacatedSquareTests, BlackTakesAManWithoutAnAnswer) {
  struct TRow {
    const char* fen;
    int square;
    bool expected;
  };
  const TRow rows[] = {
      {"7k/8/2p5/3N4/8/8/8/K7 w", D5, true},    // cxd5, and the knight has neither check nor capture
      {"7k/8/1rp5/3N4/8/8/8/K7 w", D5, false},  // Nxb6 wins a piece first
      {"7k/8/2p5/3R4/8/8/8/K7 w", D5, false},   // Rd8+ cannot be taken
      {"7k/8/8/3N4/8/8/8/K7 w", D5, false},     // nothing takes the knight
      {"7k/8/8/8/8/8/8/K7 w", NO_SQUARE, false},
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CanBlackTakeOnSquare(b.get(), row.square), row.expected) << row.fen;
  }
}

TEST(CaptureAndVacatedSquareTests, BlackManReachesTheSquareTheKingStepsTo) {
  const std::pair<const char*, bool> rows[] = {
      {"7k/8/8/8/8/r7/8/4K3 w", true},     // Ra2 hits e2 from a square White cannot take on
      {"7k/8/8/8/8/r7/8/1B2K3 w", false},  // the bishop b1 takes on a2; Re3 stands beside the king unguarded
  };
  for (const auto& [fen, expected] : rows) {
    TRootBoard b(fen);
    ASSERT_TRUE(b.IsSetUp()) << fen;
    EXPECT_EQ(TestWithManRemoved(b.get(), E2, E1, E2), expected) << fen;
    EXPECT_EQ(b->WhiteKingSquare(), E1) << fen;
  }
}

TEST(CaptureAndVacatedSquareTests, ListersSeeThePromotionSquareWithThePawnGone) {
  // The rook c1 guards c8 only once the pawn c7 has left the file; the bishop a6 guards it anyway.
  TRootBoard b("7k/2P5/b7/8/8/8/K7/2r5 b");
  ASSERT_TRUE(b.IsSetUp());
  TAttackerList list;
  EXPECT_EQ(ListBlackAttackersVacating(b.get(), 2, list, C7), 2);
  EXPECT_EQ(ListBlackAttackersWithXRaysVacating(b.get(), 2, list, C7), 2);
  EXPECT_EQ(b->m_ucSquares[C7], WHITE_PAWN);
}

// ---- White continuation and king neighbours ----

TEST(WhiteContinuationScores, CheckingContinuation) {
  struct TRow {
    const char* fen;
    int plies;
    bool expected;
  };
  const TRow rows[] = {
      {"k7/8/1K6/8/8/8/8/7R w", 1, false},  // one ply left: nothing is generated
      {"k7/8/1K6/8/8/8/8/7R w", 3, true},   // Rh8 mates
      {"k7/8/8/8/8/8/8/K6R w", 3, false},   // no check or threat mates at once
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, row.plies);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(HasWhiteCheckingContinuation(b.get()), row.expected) << row.fen;
  }
}

TEST(WhiteContinuationScores, NeighboursThatAreNotLost) {
  const std::pair<const char*, const char*> rows[] = {
      // The pawn e2 in front of the king, e3 empty, may still move: never valued.
      {"k7/8/8/3b4/8/8/4P3/4K3 b", "d5c4"},
      // The bishop f2, pinned by the rook that just came to h2, has no second attacker.
      {"k6r/8/8/8/8/8/4KB2/8 b", "h8h2"},
  };
  for (const auto& [fen, reply] : rows) {
    TRootBoard root(fen);
    ASSERT_TRUE(root.IsSetUp()) << fen;
    TChessboard* child = movetest::PlayByHand(root.get(), reply);
    EXPECT_EQ(ScoreWhiteKingNeighbours(child), 0) << fen;
    EXPECT_EQ(ScoreWhiteKingNeighboursWide(child), 0) << fen;
  }
}

// ---- Safe captures by line pieces ----

TEST(LinePieceSafeCaptures, CaptureWithNoTakeBack) {
  struct TRow {
    const char* fen;
    int square;
    bool bishopOrQueen, rookOrQueen;
  };
  const TRow rows[] = {
      {"k7/8/8/8/8/3n4/K1B4r/8 w", D3, false, false},    // only a pinned bishop attacks
      {"k7/8/4p3/3n4/8/8/B7/K2R4 w", D5, false, false},  // a pawn takes back
      {"k7/8/8/3n4/8/3R4/K7/3r4 w", D5, false, false},   // the rook d1 takes back once the rook d3 has gone
      {"k7/8/8/3n4/8/3R4/K7/8 w", D5, false, true},
      {"k7/8/8/3n4/8/3R4/K6r/8 w", D5, false, false},  // in check from h2
      {"k7/8/8/3n4/8/3Q4/K7/8 w", D5, true, true},     // a queen counts for both
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const int f = FileOf(row.square), r = RankOf(row.square);
    EXPECT_EQ(CanWhiteBishopOrQueenCaptureSafely(b.get(), f, r), row.bishopOrQueen) << row.fen;
    EXPECT_EQ(CanWhiteRookOrQueenCaptureSafely(b.get(), f, r), row.rookOrQueen) << row.fen;
  }
}

// ---- Every routine hands the board back ----

// The board as the routines must leave it: everything but the order of the
// two entries of a White piece list (a lifted man comes back second).
bool SameBoard(const TChessboard& a, const TChessboard& b) {
  TChessboard x = a, y = b;
  for (TChessboard* c : {&x, &y}) {
    std::sort(std::begin(c->m_ucWhiteRooks), std::end(c->m_ucWhiteRooks));
    std::sort(std::begin(c->m_ucWhiteBishops), std::end(c->m_ucWhiteBishops));
    std::sort(std::begin(c->m_ucWhiteKnights), std::end(c->m_ucWhiteKnights));
  }
  return std::memcmp(&x, &y, sizeof x) == 0;
}

using TProbe = std::function<void(TChessboard*)>;

const std::vector<std::pair<const char*, TProbe>>& Probes() {
  static const std::vector<std::pair<const char*, TProbe>> probes = {
      {"king zone",
       [](TChessboard* b) {
         CountBlackKingStepsToCentre(b);
         CountBlackKingStepsToCentreCapped(b);
         CountWhitePiecesTouchingBlackKing(b);
         SumSafeBlackMaterial(b);
       }},
      {"white moves",
       [](TChessboard* b) {
         EvaluateGeneratedWhiteMoves(b);
         HasWhiteCheckingContinuation(b);
         ScoreWhiteKingNeighbours(b);
         ScoreWhiteKingNeighboursWide(b);
         FindSoleWhitePieceSquare(b);
       }},
      {"every square",
       [](TChessboard* b) {
         for (int s = 0; s < 64; ++s) {
           const TFigureCode c = b->m_ucSquares[s];
           CountKnightTargetsFromSquare(b, s);
           CanWhiteBishopOrQueenCaptureSafely(b, FileOf(s), RankOf(s));
           CanWhiteRookOrQueenCaptureSafely(b, FileOf(s), RankOf(s));
           if (IsWhite(c)) CanBlackTakeOnSquare(b, s);
           if (c == WHITE_PAWN) {
             TAttackerList list;
             ListBlackAttackersVacating(b, FileOf(s), list, s);
             ListBlackAttackersWithXRaysVacating(b, FileOf(s), list, s);
           }
           const int k = b->WhiteKingSquare();
           if (KingDistance(s, k) == 1 && !IsWhite(c) && c != BLACK_KING) TestWithManRemoved(b, s, k, s);
         }
       }},
  };
  return probes;
}

TEST(ScorerPredicates, RoutinesLeaveTheBoardAsTheyFoundIt) {
  TRandomPositions positions(20261228);
  TRandomPositionOptions options;
  options.minMen = 2;
  options.maxMen = 20;
  options.captureOnlyPawns = true;
  for (int i = 0; i < 120; ++i) {
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), true, options);
    root.Set(fen.c_str(), 5);
    for (const auto& [name, probe] : Probes()) {
      const TChessboard before = *root.get();
      probe(root.get());
      EXPECT_TRUE(SameBoard(before, *root.get())) << name << " changed " << fen;
    }
    // The queen test may note the queen's square while the lists are invalid.
    const TChessboard before = *root.get();
    for (int s = 0; s < 64; ++s) TestLoneWhiteQueenAttack(root.get(), FileOf(s), RankOf(s));
    TChessboard after = *root.get();
    if (!before.m_bWhiteListsValid) after.m_ucWhiteQueen = before.m_ucWhiteQueen;
    EXPECT_TRUE(SameBoard(before, after)) << "queen attack changed " << fen;
  }
}

TEST(ScorerPredicates, WideNeighbourScoreNeverExceedsTheNarrowOne) {
  TRandomPositions positions(4242);
  for (int i = 0; i < 300; ++i) {
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), true);
    root.Set(fen.c_str(), 5);
    const int narrow = ScoreWhiteKingNeighbours(root.get());
    const int wide = ScoreWhiteKingNeighboursWide(root.get());
    EXPECT_LE(wide, narrow) << fen;
  }
}

}  // namespace
