// Every routine of the forced-mate choice, the edge choice's net around the
// Black king, the filter's route and gate tests and the shared square and
// reach tests they ask works on the caller's board and must hand it back as
// it found it: men taken off for a test, mirrored copies and trial moves all
// undone.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "board/attacker_list_variants.h"
#include "board/special_heuristic_bits.h"
#include "board/trapped_white_figures.h"
#include "candidates/material_gain_search.h"
#include "heuristics/choice/white_man_mobility.h"
#include "heuristics/common/choice_position_predicates.h"
#include "heuristics/common/king_shelter_tests.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/line_escape_probes.h"
#include "heuristics/common/pass_first_predicates.h"
#include "heuristics/common/white_attack_tests.h"
#include "heuristics/common/white_stalemate_in_one.h"
#include "heuristics/common/white_strong_continuation.h"
#include "heuristics/filter/heuristic_pawn_predicates.h"
#include "heuristics/filter/heuristic_route_predicates.h"
#include "heuristics/filter/queen_against_rooks_white_half.h"
#include "heuristics/relaxation/forced_mate_cycle.h"
#include "heuristics/relaxation/forced_mate_parameters.h"
#include "heuristics/relaxation/mate_threat_assessment.h"
#include "heuristics/relaxation/promotion_weights.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "heuristics/relaxation/rook_activity.h"
#include "heuristics/reply_checks/forced_material_win.h"
#include "heuristics_test_helpers.h"
#include "move_test_helpers.h"
#include "predicates/attacker_xray_lists.h"
#include "predicates/black_king_net.h"
#include "predicates/black_mobility.h"
#include "predicates/black_promotion_tests.h"
#include "predicates/double_check_boxing.h"
#include "predicates/escape_probes.h"
#include "predicates/lookahead_predicates.h"
#include "predicates/safe_white_captures.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/square_reach_services.h"
#include "predicates/unstoppable_black_pawns.h"
#include "predicates/white_guard_probes.h"
#include "random_positions.h"
#include "search/heuristic_choice_services.h"
#include "search/root_filter_gate.h"

namespace {

using heuristicstest::Flights;
using movetest::TRootBoard;

using TProbe = std::function<void(TChessboard*)>;

// Every square of a White rook, queen or knight the rook and shelter tests
// take; every other man the approach tests take.
void ProbeEveryMan(TChessboard* b) {
  // The answers are thrown away throughout: only the effect on the board matters. Calls limited to
  // one kind of man stand behind a test of the square's content.
  for (int s = 0; s < 64; ++s) {
    const TFigureCode c = b->m_ucSquares[s];
    if (c == WHITE_ROOK) {
      RookLineReachesBlackKingZone(b, s);
      IsWhiteRookPassive(b, s);
      IsWhiteRookUnhelpful(b, s);
    }
    if (IsWhite(c) && c != WHITE_KING) {
      IsKeyPieceBlockingKingZoneLine(b, s);
      CanWhiteManGiveSafeCheck(b, s);
    }
    // The square found for the man is handed straight to the control test, so the second call
    // depends on the first.
    if (IsBlack(c) && c != BLACK_KING) {
      const std::uint8_t a = FindApproachSquare(b, s, b->BlackKingSquare());
      IsApproachSquareControlledByWhite(b, s, a);
    }
    // One list takes both the White and the Black attackers. Nothing reads it afterwards, so its
    // content between the calls does not matter.
    TAttackerList list;
    ListWhiteAttackersWithXRays(b, FileOf(s), RankOf(s), list);
    ListBlackAttackersWithXRays(b, FileOf(s), RankOf(s), list);
    CountKingFlightSquaresAt(b, FileOf(s), RankOf(s));
    // This asks for the flights with the man on s taken off. An empty square has no man to remove,
    // and a king of either colour must stay on the board.
    if (c != EMPTY && KindOf(c) != KIND_KING)
      CountKingFlightSquaresWithout(b, b->m_cBlackKingFile, b->m_cBlackKingRank, s);
  }
}

// The shared square, reach and blocking tests, asked of every square and
// man, and of the promotion guards of White pawns on the seventh rank.
void ProbeSharedSquareTests(TChessboard* b) {
  CountBlackPawnsAboutToPromote(b);
  AreWhiteMenBlockedByBlackPawns(b);
  IsBlackKingCagedByPawns(b);
  TShortSquareList named;
  // The list is declared without an initialiser, so it must be emptied before squares are
  // collected into it.
  named.Clear();
  CollectSortIndicationSquares(b, &named);
  TMove out[MAX_MOVES];
  for (int s = 0; s < 64; ++s) {
    const TFigureCode c = b->m_ucSquares[s];
    const int f = FileOf(s), r = RankOf(s);
    // The flag follows the lowest bit of the square number, so both of its values are tried on
    // every board: false for s = 0, true for s = 1.
    IsSquareSurroundedByBlackMen(b, f, r, (s & 1) != 0);
    CanBoxingBlackManMove(b, s);
    CanBlackPieceMove(b, f, r);
    IsSquareAttackedByBlockedWhiteFigure(b, f, r);
    FindWhitePawnCaptureSource(b, f, r, nullptr);
    IsPromotionSquareGuardedOnce(b, s);
    ListBlackMenReachingSquare(b, f, r, out, NO_SQUARE);
    if (c == WHITE_KNIGHT) CanWhiteKnightMove(b, f, r);
    // From here on only Black men other than the king are asked about.
    if (!IsBlack(c) || c == BLACK_KING) continue;
    CanManReachSquare(b, s, b->WhiteKingSquare(), out);
    // Trying all 64 targets for each man would be slow, so every fifth is taken, starting at s %
    // 5. A man on square 7 gets 2, 7, 12 and so on up to 62, and men with another remainder get
    // other squares.
    for (int t = s % 5; t < 64; t += 5)
      if (b->m_ucSquares[t] == EMPTY) CanWhiteWinMovedBlackMan(b, FileOf(t), RankOf(t), s, t);
  }
  // For a White pawn on the seventh rank, p + 8 is the square straight ahead, where it promotes.
  // Each Black move that reaches that square is then tested for giving up its guard.
  for (int p = A7; p <= H7; ++p) {
    if (b->m_ucSquares[p] != WHITE_PAWN) continue;
    for (int s = 0; s < 64; ++s) {
      if (!IsBlack(b->m_ucSquares[s])) continue;
      // The return value is the number of moves written to out. With zero the inner loop does not
      // run, so stale entries from earlier calls are not read.
      const int n = CanManReachSquare(b, s, p + 8, out);
      for (int i = 0; i < n; ++i) DoesBlackMoveAbandonPromotionGuard(b, out[i], p);
    }
  }
}

// The table is built once, on the first call, and shared by all positions. The name in each entry
// is what a failure prints. A probe that writes to the board itself, such as to the plies left,
// must put the old value back before it returns.
const std::vector<std::pair<const char*, TProbe>>& Probes() {
  static const std::vector<std::pair<const char*, TProbe>> probes = {
      {"choice",
       [](TChessboard* b) {
         const std::int16_t w = WhiteMaterial(b), k = BlackMaterial(b);
         const std::uint8_t f = Flights(b);
         SuitsForcedMateWithOtherHeuristics(b, w, k, f);
         ChooseForcedMateParameters(b, w, k, f);
         SuitsThreatLevelForForcedMate(b);
         CountUnblockedWhitePawns(b);
         TRegionList region;
         region.Clear();
         FloodBlackKingFreeRegion(b, b->BlackKingSquare(), &region);
       }},
      {"assessments",
       [](TChessboard* b) {
         const std::int16_t w = WhiteMaterial(b), k = BlackMaterial(b);
         AssessForcedMateByMaterialAndThreats(b, w, k, Flights(b));
         // Both values of the flag are asked, so both forms of the attack assessment are covered.
         AssessForcedMateByAttack(b, w, k, false);
         AssessForcedMateByAttack(b, w, k, true);
         CountBlackSafeChecks(b);
         CountWhiteUnitsInRange(b);
       }},
      {"zone and shelter",
       [](TChessboard* b) {
         CountTrappedWhiteFigures(b);
         CountBlackKingOuterFlightSquares(b);
         WhiteKingHasFlightSquareScan(b);
         CountBlackMenNearBlackKing(b, 2);
         CanWhiteRookCutBlackKingLine(b);
         IsCornerKingGuardedByBlackRook(b);
         BlackPawnsGuardCentre(b);
       }},
      {"attack and promotion",
       [](TChessboard* b) {
         IsWhiteQueenLost(b);
         HasSafeWhiteThreatMove(b);
         CanWhiteRookOrQueenGiveUncapturableCheck(b);
         AddWhitePromotionWeight(b, 0);
         AddBlackPromotionWeight(b, 0);
         HasWhiteCheckOntoSafeSquare(b);
         CanWhiteQueenMoveSafely(b);
         CanWhiteStalemateInOne(b);
       }},
      {"every man", ProbeEveryMan},
      {"shared square tests", ProbeSharedSquareTests},
      {"white men's mobility and the trapped figures",
       [](TChessboard* b) {
         // The Black figures kept blocked, as the heuristic would keep them.
         const std::uint32_t word = b->m_uiSpecialHeuristics;
         std::uint8_t kept[8];
         // The squares are saved along with the word above, because this probe overwrites both.
         std::memcpy(kept, b->m_ucKeptBlockedSquares, sizeof kept);
         b->m_uiSpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
         // Fills at most eight slots with Black queens, rooks, bishops and knights. With three
         // such figures only slots 0 to 2 are written and the others keep what they held.
         for (int s = 0, n = 0; s < 64 && n < 8; ++s)
           if (IsBlack(b->m_ucSquares[s]) && b->m_ucSquares[s] != BLACK_KING && b->m_ucSquares[s] != BLACK_PAWN)
             b->m_ucKeptBlockedSquares[n++] = static_cast<std::uint8_t>(s);
         for (int s = 0; s < 64; ++s) {
           const TFigureCode c = b->m_ucSquares[s];
           const int f = FileOf(s), r = RankOf(s);
           if (IsWhite(c)) CanWhiteManOnSquareMove(b, f, r);
           if (c == WHITE_BISHOP) IsWhiteBishopTrapped(b, f, r);
           if (c == WHITE_ROOK) IsWhiteRookTrapped(b, f, r);
           if (c == WHITE_QUEEN) IsSquareSealedByPawns(b, s);
         }
         // Squares and word go back before the caller compares, or the probe's own setup would be
         // reported as a change.
         std::memcpy(b->m_ucKeptBlockedSquares, kept, sizeof kept);
         b->m_uiSpecialHeuristics = word;
       }},
      {"continuations, material lines and men won",
       [](TChessboard* b) {
         const std::uint16_t plies = b->m_usPliesLeft;
         // The plies are set to a fixed 5 for these two calls, whatever the random board came
         // with, and restored right after them.
         b->m_usPliesLeft = 5;
         HasWhiteStrongContinuation(b);
         // The callback accepts every board it is handed, so it never cuts a line short.
         CanWhiteWinMaterialByForce(b, 3, 0, [](TChessboard*) { return true; });
         b->m_usPliesLeft = plies;
         const TShortSquareList none{};
         for (int s = 0; s < 64; ++s) {
           const TFigureCode c = b->m_ucSquares[s];
           if (IsWhite(c)) {
             // A new empty list for each man, so guards recorded for one do not carry over to the
             // next. The shared empty list fills the two const arguments.
             TShortSquareList guards{};
             RecordWhiteGuardOfSquare(b, FileOf(s), RankOf(s), &none, &guards, &none);
           }
           if (c == BLACK_PAWN) CanBlackPawnCaptureOnSquareSafely(b, FileOf(s), RankOf(s));
         }
       }},
      {"filter services",
       [](TChessboard* b) {
         for (int s = 0; s < 64; ++s) {
           if (!IsBlack(b->m_ucSquares[s]) || b->m_ucSquares[s] == BLACK_KING) continue;
           TAttackerList list;
           CanWhiteReachSquare(b, FileOf(s), RankOf(s), list);
           ListWhiteMenReachingSquare(b, FileOf(s), RankOf(s), list);
         }
         IsBlackPawnAboutToPromote(b);
         CountActiveBlackFigures(b);
         HasUnstoppableBlackPawn(b);
         CanWhiteWinRookWithQueen(b, 2);
       }},
      {"the edge choice's net around the Black king",
       [](TChessboard* b) {
         TShortSquareList escapes{}, attackers{}, lines{}, heavy{}, close{};
         CollectBlackKingEscapeSquares(b, &escapes);
         // The order matters from here: the attackers found feed the capture test and the rook and
         // queen filter, and that filter's result feeds the closeness filter.
         CollectWhiteAttackersAroundBlackKing(b, &attackers);
         CollectWhiteLinePiecesAroundBlackKing(b, &lines);
         IsSomeListedWhiteManCapturable(b, attackers);
         CountWhitePawnWallBelowBlackKing(b);
         FilterRookAndQueenSquares(b, &heavy, attackers);
         FilterSquaresCloseToBlackKing(b, &close, heavy);
         for (int s = 0; s < 64; ++s) {
           std::uint8_t defender = 0;
           FindUnpinnedBlackDefenderOfSquare(b, FileOf(s), RankOf(s), &defender);
         }
         // Asked with the plies the threat and the check need.
         const std::uint16_t plies = b->m_usPliesLeft;
         b->m_usPliesLeft = 5;
         HasQuietWhiteMoveThreateningMate(b);
         HasWhiteCheckLeavingKingBoxed(b);
         b->m_usPliesLeft = plies;
       }},
      {"filter routes, rook files and gates",
       [](TChessboard* b) {
         // Asked with the plies the gate and the material search need.
         const std::uint16_t plies = b->m_usPliesLeft;
         b->m_usPliesLeft = 13;
         WhiteKingRouteLengthToBlackKing(b);
         for (int s = 0; s < 64; ++s)
           if (b->m_ucSquares[s] == BLACK_BISHOP) {
             // Asked first with 255, which lies outside the squares 0 to 63 and so names no queen,
             // then once for each White queen on the board.
             MinBishopStepsFromBlackKingZone(b, s, 255);
             for (int q = 0; q < 64; ++q)
               if (b->m_ucSquares[q] == WHITE_QUEEN) MinBishopStepsFromBlackKingZone(b, s, q);
           }
         int a = 0, f = 0;
         FindRookFilesAgainstBlackPawns(b, &a, &f);
         CanWhiteGainMaterialWithin(b, 3, 1, 0);
         IsWhiteMaterialStuck(b);
         // The gate gets value-initialised inputs, since only its effect on the board is checked.
         TakesRootFewMenStage(b, TRootGateInputs{});
         b->m_usPliesLeft = plies;
       }},
  };
  return probes;
}

TEST(BoardUnchangedTests, RoutinesLeaveTheBoardAsTheyFoundIt) {
  TRandomPositions positions(20261219);
  TRandomPositionOptions options;
  options.minMen = 2;
  options.maxMen = 24;
  for (int i = 0; i < 150; ++i) {
    TRootBoard root;
    // The choice looks at start positions: White to move.
    const std::string fen = positions.Next(*root.get(), true, options);
    for (const auto& [name, probe] : Probes()) {
      // A new copy is taken before each probe, so a change is charged to the probe that made it
      // and not to those that follow. The comparison covers the whole object byte by byte, so a
      // difference in any field shows.
      unsigned char before[sizeof(TChessboard)];
      std::memcpy(before, root.get(), sizeof before);
      probe(root.get());
      EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << name << " changed " << fen;
    }
  }
}

TEST(BoardUnchangedTests, CycleDecisionChangesOnlyTheContext) {
  TRandomPositions positions(7);
  for (int i = 0; i < 40; ++i) {
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), true);
    // The heuristics key is the one board field this decision may change. It is saved here and put
    // back before the comparison, so any other difference still fails.
    const std::int32_t key = root->m_iHeuristicsKey;
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, root.get(), sizeof before);
    DecideForcedMateCycleTwice(root.get());
    root->m_iHeuristicsKey = key;
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
