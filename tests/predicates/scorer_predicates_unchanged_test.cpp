// Every predicate the Black-reply scorer asks hands the board back as it
// found it, on random positions before and after a Black reply: men lifted
// for a test, squares emptied and counts lowered are all put back.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/move_generators.h"
#include "board/short_square_list.h"
#include "brute_force_checks.h"
#include "move_test_helpers.h"
#include "predicates/black_king_neighbourhood.h"
#include "predicates/black_pawn_promotion_run.h"
#include "predicates/black_promotion_tests.h"
#include "predicates/check_geometry.h"
#include "predicates/heuristic_pattern_services.h"
#include "predicates/immediate_gain.h"
#include "predicates/king_zone_coverage.h"
#include "predicates/man_capture_tests.h"
#include "predicates/mate_threat_services.h"
#include "predicates/material_and_line_scans.h"
#include "predicates/promotion_release.h"
#include "predicates/scorer_predicate_services.h"
#include "predicates/side_move_lists.h"
#include "predicates/sixth_rank_pawn_moves.h"
#include "predicates/white_attacker_lists.h"
#include "predicates/white_check_availability.h"
#include "predicates/white_king_neighbourhood.h"
#include "predicates/white_one_move_reach.h"
#include "predicates/white_pawn_checks.h"
#include "predicates/white_promotion_scan.h"
#include "predicates/winning_captures.h"
#include "random_positions.h"

namespace {

using movetest::TRootBoard;

// Asks the predicates that need no square. Their answers are dropped, because only what they leave
// behind on the board matters here; ExpectUnchanged compares the board straight after this call.
void ProbeWholeBoard(TChessboard* b) {
  FindPromotableWhitePawn(b, TPromotionScanMode::Plain);
  FindPromotableWhitePawn(b, TPromotionScanMode::Relaxed);
  FindPromotingBlackPawn(b);
  HasBlackPawnAboutToPromote(b);
  GetImmediateGainOfSideToMove(b);
  TMove list[MAX_MOVES];
  GenerateWhitePawnMoves(b, 0, list);
  HasWhitePawnCheckingMove(b);
  CountWhiteKingFreeNeighbourSquares(b);
  CanBlackTakeLoneWhiteHeavyPiece(b);
  FindWinnableBlackPiece(b);
  // Asked with White to move only, so the Black-to-move root skips it and the child after Black's
  // reply runs it.
  if (b->IsWhiteToMove()) HasLegalWhiteCheckingMove(b);
  // These calls look back at the last move, so they need a board that has a parent. A random root
  // has none to offer; the child made by MakeBlackMove has.
  if (b->m_pParent != nullptr) {
    IsLastMovedWhiteFigureCapturable(b);
    AnalyseLastBlackMoveSquare(b);
    std::uint8_t squares[32], sliders[32];
    CollectLinesOpenedByLastMove(b, squares, sliders);
    if (IsBlack(b->m_ucSquares[b->m_LastMove.m_ucTo])) IsMovedBlackPieceConfined(b, b->m_LastMove);
  }
}

// Asks every predicate that fits what stands on s. The first two blocks depend on the man's
// colour, the calls after them run for empty squares too, and the last block needs an empty
// square. As in ProbeWholeBoard, the answers are dropped.
void ProbeSquare(TChessboard* b, int s) {
  const int f = FileOf(s), r = RankOf(s);
  const TFigureCode man = b->m_ucSquares[s];
  if (IsBlack(man)) {
    IsManCapturableByWhite(b, s);
    IsManWinnableByWhite(b, s);
    IsBlackManPinnedOffLine(b, s, b->WhiteKingSquare());
    AttacksWhitePieceNearBlackKing(b, s);
    IsBlackPieceNearWhiteKing(b, f, r);
    FindProfitableWhiteCapture(b, f, r, NO_SQUARE);
    if (man == BLACK_PAWN && r >= 1) CanBlackPawnRunToPromotion(b, f, r);
    // Squares below 16 are the two lowest ranks, where a Black pawn is one step from promoting.
    if (man == BLACK_PAWN && s < 16) {
      IsBlackPawnPromotionFree(b, s);
      CanBlackPawnPromoteSafely(b, s);
    }
  }
  if (IsWhite(man)) {
    IsManCapturableByBlack(b, s);
    IsWhiteManPinnedOffLine(b, s, b->BlackKingSquare());
    EvaluateWhitePieceMoves(b, s);
    DoesLineReachBlackQueen(b, s);
    FindWhiteManGuardedOnlyFromSquare(b, s);
    if (man == WHITE_PAWN) EvaluateWhitePawnOnRank(b, f, r);
    if (man == WHITE_QUEEN) CanWhiteQueenGiveCheck(b, s);
    TMove moves[FIGURE_MOVES_CAPACITY];
    // Each generated target is tried as the square the man leaves for, so the promotion question
    // is asked once per move of the man and not once per man.
    const int n = GenerateWhiteFigureMoves(b, s, moves);
    for (int i = 0; i < n; ++i) {
      CanBlackPawnPromoteIfPieceLeaves(b, s, moves[i].m_ucTo);
      if (b->IsWhiteToMove() && moves[i].PromotionKind() != 0) DoesWhitePromotionGiveCheck(b, moves[i]);
    }
  }
  TMove figureMoves[FIGURE_MOVES_CAPACITY];
  GenerateMovesOfFigureOnSquare(b, s, 0, figureMoves);
  TMove guards[MAX_MOVES];
  GenerateWhiteNonKingMovesGuardingSquare(b, f, r, guards);
  TAttackerList attackers;
  ListWhiteAttackersOfSquare(b, f, r, attackers);
  // Only a place for the two calls below to write to; its value is never read.
  std::uint8_t out = 0;
  FindWhiteCapturerOfSquare(b, f, r, &out);
  // Kings are never lifted. The target stays e5 (file 4, rank 4) while the lifted man changes with
  // s, so the man may stand on the target, beside it or far from it.
  if (man != EMPTY && man != WHITE_KING && man != BLACK_KING) CanWhiteCaptureOnSquareWithManRemoved(b, 4, 4, s);
  CanWhiteBringManToBearOnSquare(b, f, r);
  CountKingZoneSquaresCoveredByMan(b, b->BlackKingSquare(), s);
  CountKingZoneSquaresCoveredByMan(b, b->WhiteKingSquare(), s);
  CanBlackKnightSafelyAttackSquare(b, s);
  // The target is fixed at d4 (file 3, rank 3) and s is the square treated as vacated, whether or
  // not a man stands there.
  IsSquareAttackedByBlackVacating(b, 3, 3, s);
  FindBlackGuardOfSquareVacating(b, 3, 3, &out, s);
  FindWhitePieceOnDiagonals(b, s);
  CountDiagonalMobilityForBlack(b, s);
  CountOrthogonalMobilityForBlack(b, s);
  SeesUndefendedWhiteMinorOnLines(b, s);
  HasPawnOrWhiteKingInFileBandAbove(b, f, r);
  HasPawnOrWhiteKingInFileBandBelow(b, f, r);
  GetBlackKingApproachCost(b, f, r);
  CountFreeOrthogonalNeighbours(b, s);
  CountFreeDiagonalNeighbours(b, s);
  if (man == EMPTY) {
    std::uint8_t pairs[2 * INTERPOSER_CAPACITY];
    ListWhiteMenMovingOntoSquare(b, f, r, pairs);
    // The long diagonal a1-h8 with the blocker on s, which for most squares lies off the line.
    IsLineClearWithBlocker(b, 0, 0, 7, 7, BLACK_KNIGHT, s);
    // The line is the whole rank of s, so here the blocker is on the line every time, at its ends
    // included.
    IsLineClearWithBlocker(b, 0, r, 7, r, WHITE_PAWN, s);
  }
}

// Compares the whole object byte by byte, so counts and lists held in the board are covered as
// well as its squares, while a parent is compared by its pointer alone. A failing ASSERT leaves
// this function only; the test goes on to its next board.
void ExpectUnchanged(TChessboard* b, const std::string& where) {
  const TChessboard before = *b;
  ProbeWholeBoard(b);
  ASSERT_EQ(0, std::memcmp(&before, b, sizeof before)) << where << " whole board";
  for (int s = 0; s < 64; ++s) {
    ProbeSquare(b, s);
    // Checked after every square, so that a failure names the square whose probes changed the
    // board.
    ASSERT_EQ(0, std::memcmp(&before, b, sizeof before)) << where << " square " << s;
  }
}

TEST(ScorerPredicates, LeaveTheBoardAsTheyFoundIt) {
  TRandomPositions random(1440);
  TRandomPositionOptions options;
  options.captureOnlyPawns = true;
  for (int i = 0; i < 150; ++i) {
    TRootBoard root;
    const std::string fen = random.Next(*root.get(), false, options);
    // Gives the position plies to play with: with none left, the walks over a side's moves answer
    // false without trying a move.
    root->m_usPliesLeft = root->m_usRootPlies = 10;
    ExpectUnchanged(root.get(), fen);
    // Looks for the first reply that is legal and that MakeBlackMove accepts, probes the board
    // after it and stops. When no reply qualifies, only the root has been probed.
    for (const brute::TRefMove& m : brute::PseudoLegalMoves(*root.get(), false)) {
      if (!brute::LeavesKingSafe(*root.get(), m, false)) continue;
      TChessboard* child = movetest::ChildOf(root.get());
      TMove move = MakeMove(m.from, m.to, m.promotion);
      if (MakeBlackMove(child, move, false) == MAKE_MOVE_REFUSED) continue;
      ExpectUnchanged(child, fen + " after " + movetest::MoveText(move));
      break;
    }
  }
}

}  // namespace
