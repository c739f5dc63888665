/*
 * Grades a position for the forced-mate choice from material, flight squares, checks and the men
 * around the Black king. Two independent assessments run as ladders in which the first rule that
 * applies returns, so later steps rely on what earlier ones have ruled out. Both take the two
 * sides' weights w and b from the caller and read piece numbers from the board's figure counts,
 * which must agree with its squares. Checks are tried out on child slots, while the king shelter
 * test lifts the king for a moment and puts it back.
 */
#include "heuristics/relaxation/mate_threat_assessment.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/make_black_move.h"
#include "board/search_context.h"
#include "board/square_lift.h"
#include "board/trapped_white_figures.h"
#include "board/white_figure_trapped.h"
#include "board/white_pass.h"
#include "heuristics/common/king_shelter_tests.h"
#include "heuristics/common/king_zone_attack_balance.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/pass_first_predicates.h"
#include "heuristics/relaxation/material_counts.h"
#include "heuristics/relaxation/promotion_weights.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "heuristics/relaxation/rook_activity.h"
#include "predicates/battery_unmasking.h"
#include "predicates/black_checking_move_list.h"
#include "predicates/mate_threat_services.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_king_neighbourhood.h"

using board_geometry::IsCorner;

namespace {

// Raw words of the first assessment.
constexpr std::uint16_t RAW_NONE = 0;
constexpr std::uint16_t RAW_ONE = 1;
constexpr std::uint16_t RAW_TWO = 2;
constexpr std::uint16_t RAW_THREE = 3;
constexpr std::uint16_t RAW_QUEEN_RACE = 0x0302;

// Compared with >, so the rule needs at least four counted checks.
constexpr int SAFE_CHECKS_MANY = 3;
constexpr int CROWDED_FULL_BOARD = 22;
// From this weight up the default step answers 1 at once; at 35 and 36 it first counts White's
// attacks around the king.
constexpr int HEAVY_DEFENCE_MATERIAL = 37;
constexpr int HEAVY_DEFENCE_LOW = 35;
constexpr int UNITS_RANGE_KINGS = 4;
constexpr int UNITS_RANGE_KNIGHT = 5;

// The figure sums leave out pawns and kings, so a limit on them says nothing about the number of
// men.
struct TCounts {
  int wq, wr, wb, wn, wp, bq, br, bb, bn, bp;
  int whiteFigures() const { return wq + wr + wb + wn; }
  int blackFigures() const { return bq + br + bb + bn; }
};

TCounts CountsOf(const TChessboard* board) {
  const std::uint8_t* n = board->m_ucFigureCounts;
  // Filled by position: the order must stay that of the fields in TCounts.
  return {n[FC_WHITE_QUEENS], n[FC_WHITE_ROOKS], n[FC_WHITE_BISHOPS], n[FC_WHITE_KNIGHTS], n[FC_WHITE_PAWNS],
          n[FC_BLACK_QUEENS], n[FC_BLACK_ROOKS], n[FC_BLACK_BISHOPS], n[FC_BLACK_KNIGHTS], n[FC_BLACK_PAWNS]};
}

// Includes the king, unlike whiteFigures().
int CountWhiteMen(const TChessboard* board) {
  int men = 0;
  for (const TFigureCode c : board->m_ucSquares) men += IsWhite(c);
  return men;
}

// Both bounds are inclusive and each true test adds 1. The tests read the board directly, so the
// box must lie on it.
template <class TTest>
int CountSquaresInBox(const TSquareBox& box, TTest test) {
  int count = 0;
  for (int r = box.m_iRankLo; r <= box.m_iRankHi; ++r)
    for (int f = box.m_iFileLo; f <= box.m_iFileHi; ++f) count += test(SquareAt(f, r));
  return count;
}

bool IsRecapturedByBlack(const TChessboard* board, int square) {
  std::uint8_t taker;
  return FindUnpinnedBlackAttacker(board, FileOf(square), RankOf(square), &taker);
}

int CountTrappedRooks(TChessboard* board) {
  int trapped = 0;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_ROOK) trapped += IsWhiteRookTrapped(board, FileOf(s), RankOf(s));
  return trapped;
}

// The queen screens a White line into the Black king's zone.
bool IsQueenKeyPiece(TChessboard* board) {
  // With valid lists the queen's square is known at once; otherwise each White queen on the board
  // is tried. The caller gets here only when White has a queen.
  if (board->m_bWhiteListsValid) return IsKeyPieceBlockingKingZoneLine(board, board->m_ucWhiteQueen);
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_QUEEN && IsKeyPieceBlockingKingZoneLine(board, s)) return true;
  return false;
}

// Step 8: one flight square and a pawn shelter Black defends.
bool HasDefendedPawnShelter(TChessboard* board, std::int16_t w, std::int16_t b, int whiteFigures) {
  // Integer division: w = 10 gives a bound of 13, so Black needs at least 14.
  if (b <= w + w / 3) return false;
  const int king = board->BlackKingSquare();
  const int kf = FileOf(king), kr = RankOf(king);
  int pawns = 0;
  // The area is five files wide and runs from one rank below the king to two above it; squares off
  // the board are skipped.
  for (int r = kr - 1; r <= kr + 2; ++r)
    for (int f = kf - 2; f <= kf + 2; ++f) {
      if (!OnBoard(f, r)) continue;
      const int s = SquareAt(f, r);
      if (IsBlackPawnCode(board->m_ucSquares[s]) && IsRecapturedByBlack(board, s)) ++pawns;
    }
  // Three defended pawns are not enough alone: a defended Black officer must also stand next to
  // the king, and White must have two figures or more.
  if (pawns < 3) return false;
  const int figures = CountSquaresInBox(BoxAround(king, 1), [&](int s) {
    const TFigureCode c = board->m_ucSquares[s];
    return IsBlack(c) && c != BLACK_KING && KindOf(c) != KIND_PAWN && IsRecapturedByBlack(board, s);
  });
  return figures > 0 && whiteFigures > 1;
}

// Step 9: a crowded edge king whose shelter White besieges.
std::uint16_t AssessShelteredEdgeKing(TChessboard* board, const TCounts& n) {
  const int king = board->BlackKingSquare();
  int nextMen, nearMen, nextPawns, nearPawns;
  {
    // The king is lifted so that it does not count among its own men. The block ends the lift
    // before the siege helpers below look at the board, as they need the king in place.
    TSquareLift lift(board, king);
    const auto black = [&](int s) { return IsBlack(board->m_ucSquares[s]); };
    const auto pawn = [&](int s) { return IsBlackPawnCode(board->m_ucSquares[s]); };
    nextMen = CountSquaresInBox(BoxAround(king, 1), black);
    nearMen = CountSquaresInBox(BoxAround(king, 2), black);
    nextPawns = CountSquaresInBox(BoxAround(king, 1), pawn);
    nearPawns = CountSquaresInBox(BoxAround(king, 2), pawn);
  }
  // The wider box contains the inner one, so three men beside the king and four more at distance
  // two are enough. This answer comes before the siege is examined.
  if (nextMen >= 3 && nearMen >= 7) return RAW_ONE;
  TShortSquareList defenders;
  defenders.Clear();
  // All the conditions must hold together. The defenders list is filled only because the collector
  // wants one; just its count is used.
  const bool besieged = KingZoneAttackBalance(board) >= 5 && nextPawns >= 1 && nearPawns >= 2 &&
                        n.blackFigures() + n.whiteFigures() >= 9 && n.wq + n.wr + n.bq + n.br >= 5 &&
                        CountWhiteFiguresCoveringBlackKingZone(board) >= 3 &&
                        CollectBlackDefendersOfBlackKingZone(board, &defenders) >= 3 &&
                        !HasWhiteCheckOntoSafeSquare(board);
  return besieged ? RAW_THREE : RAW_NONE;
}

// Step 10: queens on both sides, Black pawns about to promote.
bool IsQueenRaceAgainstPromotion(TChessboard* board, const TCounts& n) {
  const int whiteKing = board->WhiteKingSquare();
  // File and rank count from 0, so the White king must stand on files a to f and ranks 1 to 6.
  if (board->EdgeDistanceOfBlackKing() != 0 || FileOf(whiteKing) > 5 || RankOf(whiteKing) > 5) return false;
  if (n.wq == 0 || n.bq == 0 || n.blackFigures() < 5 || n.whiteFigures() > 3) return false;
  if (CountBlackPawnsOnSecondRank(board) < 2) return false;
  bool seventhRankPawn = false;
  for (int s = A7; s <= H7; ++s) seventhRankPawn |= board->m_ucSquares[s] == WHITE_PAWN;
  // Black must have a check to give while White has none onto a safe square.
  return seventhRankPawn && CanBlackGiveCheck(board) && !HasWhiteCheckOntoSafeSquare(board);
}

// Step 12: two rooks cutting the king's lines with enough helpers.
bool AssessRooksCuttingLines(TChessboard* board, std::int16_t w, std::int16_t b, std::uint16_t* result) {
  // Writes the result only when it returns true; the caller's variable is not initialised and must
  // not be read otherwise.
  if (!CanWhiteRookCutBlackKingLine(board)) return false;
  const int d = KingDistance(board->WhiteKingSquare(), board->BlackKingSquare());
  TShortSquareList covering;
  const int c = CollectWhiteMenCoveringBlackKingZone(board, &covering);
  int s = 0;
  for (const int x : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[x];
    // Men already counted as covering the zone are skipped, so nobody counts twice.
    if (!IsWhite(code) || code == WHITE_KING || covering.Contains(static_cast<std::uint8_t>(x))) continue;
    s += CanFigureGiveCheckOrUnmaskBattery(board, x);
  }
  // At least three helpers are needed, and a White king exactly three squares away counts as one.
  // With w = 12 the bound is then 22: b = 21 gives RAW_ONE, b = 22 gives RAW_TWO.
  if (c + (d == 3 ? 1 : 0) + s <= 2) return false;
  *result = b < 2 * w - 2 ? RAW_ONE : RAW_TWO;
  return true;
}

// Step 13: a heavy Black queen defence around a king without flights.
std::uint16_t AssessHeavyQueenDefence(TChessboard* board, const TCounts& n, std::uint8_t flights) {
  if (flights != 0 || n.bq == 0 || n.bq + n.br < 2) return RAW_NONE;
  if (CountBlackMenNearBlackKing(board, 1) < 5) return RAW_NONE;
  return n.wn + n.wb >= 2 ? RAW_ONE : RAW_NONE;
}

std::uint16_t AssessWithoutWhiteQueen(TChessboard* board, const TCounts& n, std::int16_t w, std::int16_t b,
                                      std::uint8_t flights) {
  // Step 11: two rooks and their helpers.
  if (n.wr != 2) return RAW_NONE;
  const int minors = n.wn + n.wb;
  // Three minor pieces decide at once if at most two White figures stand next to the king;
  // otherwise the line-cutting test below still gets its turn.
  if (minors >= 3 && CountWhiteFiguresWithinOneOfBlackKing(board) <= 2) return RAW_ONE;
  if (minors >= 2) {
    std::uint16_t result;
    if (AssessRooksCuttingLines(board, w, b, &result)) return result;
  }
  return AssessHeavyQueenDefence(board, n, flights);
}

// A Black checking move, made: counts when it left White out of check, or
// when White cannot take the checker and the checker stands away from the
// White king or is guarded.
int SafeCheckValue(const TChessboard* child, int arrival) {
  const std::int8_t checker = child->m_cWhiteKingChecker;
  // The child's checker field describes the position after the move, so a listed move that leaves
  // no checker is counted without further tests.
  if (checker == CHECKER_NONE) return 1;
  int judged = arrival;
  // A single checker may be a piece uncovered by the move, so its own square is judged and not the
  // arrival square. A double check names no single square; the arrival square stands in and no
  // capture is looked for.
  if (checker != CHECKER_DOUBLE) {
    std::uint8_t taker;
    if (FindUnpinnedWhiteAttacker(child, FileOf(checker), RankOf(checker), &taker)) return 0;
    judged = checker;
  }
  // Two or more squares away the king cannot take the checker; next to the king it counts only
  // with a Black guard.
  if (KingDistance(judged, child->WhiteKingSquare()) > 1) return 1;
  std::uint8_t guard;
  return FindBlackDefenderOfSquare(child, FileOf(judged), RankOf(judged), &guard) != 0 ? 1 : 0;
}

}  // namespace

std::uint8_t CountBlackSafeChecks(TChessboard* board) {
  if (board->IsWhiteToMove()) {
    // With White to move and already in check the answer is a flat 1, not a count. Otherwise White
    // passes on the child slot and the count runs there, so the recursion goes one level deep.
    if (board->m_cWhiteKingChecker != CHECKER_NONE) return 1;
    TChessboard* pass = MakeWhitePassOnChildSlot(board);
    if (pass == nullptr) return 0;
    // The pass changes no piece, so the state of check on the Black king is carried over to it.
    pass->m_cBlackKingChecker = board->m_cBlackKingChecker;
    return CountBlackSafeChecks(pass);
  }
  // Black's checking moves as listed: a move that checks directly and by
  // discovery counts for each.
  TMove moves[MAX_MOVES];
  const int count = GenerateBlackCheckingMoves(board, moves);
  int safe = 0;
  for (int i = 0; i < count; ++i) {
    // Each move gets a fresh copy, so the board stays unchanged. When no slot is left, the count
    // so far is returned.
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove move = moves[i];
    if (MakeBlackMove(child, move, false) != MAKE_MOVE_MADE) continue;
    safe += SafeCheckValue(child, move.m_ucTo);
  }
  return static_cast<std::uint8_t>(safe);
}

std::uint8_t CountWhiteUnitsInRange(const TChessboard* board) {
  const int king = board->BlackKingSquare();
  // The White king counts as a unit within four squares and a knight within five, while bishops,
  // rooks and queens count from anywhere. Pawns are left out.
  int units = KingDistance(board->WhiteKingSquare(), king) <= UNITS_RANGE_KINGS ? 1 : 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    if (c == WHITE_BISHOP || c == WHITE_ROOK || c == WHITE_QUEEN) ++units;
    if (c == WHITE_KNIGHT && KingDistance(s, king) <= UNITS_RANGE_KNIGHT) ++units;
  }
  return static_cast<std::uint8_t>(units);
}

std::uint16_t AssessForcedMateByMaterialAndThreats(TChessboard* board, std::int16_t w, std::int16_t b,
                                                   std::uint8_t flights) {
  const TCounts n = CountsOf(board);
  const int f = n.whiteFigures();
  // Step 1: Black ahead with two heavy pieces and checks to give.
  if (w < b && n.br + n.bq >= 2 &&
      (board->m_cWhiteKingChecker != CHECKER_NONE || CountBlackSafeChecks(board) > SAFE_CHECKS_MANY))
    return RAW_TWO;
  // Step 2: White clearly ahead needs no forced-mate search.
  const int p2 = CountBlackPawnsOnSecondRank(board);
  // Black pawns on the second rank add 2 each to Black's side only when White has two figures or
  // more. With b = 10 and two such pawns the bound is 14, but 10 against a single White figure.
  if (w > b + (f >= 2 ? 2 * p2 : 0)) return RAW_NONE;
  // Step 3: Black far ahead with pawns about to promote.
  if (b + 3 * p2 > 2 * w && (f >= 2 || (f == 1 && DoesWhitePromoteByForce(board))) && p2 >= 3) return RAW_ONE;
  // Step 4: the rules without a White queen.
  if (n.wq == 0) return AssessWithoutWhiteQueen(board, n, w, b, flights);
  // White has a queen from here on, as the step above returned in every other case.
  const int king = board->BlackKingSquare();
  // Step 5: a cornered king with no Black figure near.
  if (IsCorner(king)) {
    const int near = CountSquaresInBox(BoxAround(king, 3), [&](int s) {
      const TFigureCode c = board->m_ucSquares[s];
      return IsBlack(c) && c != BLACK_PAWN;
    });
    // The Black king itself lies in the box and is not excluded, so 1 means that no other Black
    // figure is within three squares.
    if (near != 1) return RAW_NONE;
    return f > 3 ? RAW_ONE : RAW_NONE;
  }
  // Steps 6 to 8: by the flight count.
  bool oneFlightRule = flights == 1;
  if (flights >= 2) {
    // Trapped rooks are taken off the heavy pieces: a queen with one trapped rook leaves 1 and
    // qualifies.
    if (n.wq + n.wr - CountTrappedRooks(board) == 1 && CountWhiteFiguresWithinThreeOfBlackKing(board) < 3 &&
        CountWhiteMen(board) > 3 && f - CountTrappedWhiteFiguresOnBoard(board, TTrappedQueens::Counted) > 1)
      return RAW_ONE;
    // Two or more flights go on to the shelter rule just as one flight does; only a king without
    // flights skips it.
    oneFlightRule = true;
  }
  if (flights == 0 && w <= b && f >= 4 && n.bq == 0 && CountMenOnBoard(board) >= CROWDED_FULL_BOARD) return RAW_ONE;
  if (oneFlightRule && HasDefendedPawnShelter(board, w, b, f)) return IsQueenKeyPiece(board) ? RAW_ONE : RAW_TWO;
  // Step 9: a sheltered king on the edge.
  if (board->EdgeDistanceOfBlackKing() != 0 || f <= 1) return RAW_NONE;
  // The king is on the edge but not in a corner here, since step 5 returned for the corners, and
  // White has at least two figures.
  const std::uint16_t sheltered = AssessShelteredEdgeKing(board, n);
  if (sheltered != RAW_NONE) return sheltered;
  // Step 10: queen against queen and promoting pawns.
  return IsQueenRaceAgainstPromotion(board, n) ? RAW_QUEEN_RACE : RAW_NONE;
}

std::uint8_t AssessForcedMateByAttack(TChessboard* board, std::int16_t w, std::int16_t b, bool rookFlag) {
  const TCounts n = CountsOf(board);
  const int king = board->BlackKingSquare();
  // Step 1: only minor pieces, and no promotion by force.
  if (n.wq == 0 && n.wr == 0 && !DoesWhitePromoteByForce(board)) return 2;
  // Steps 2 and 3: a lone rook.
  bool loneRookRule = n.wp == 0;
  // With White pawns the rule holds only for a king on the first rank and a strong Black side: w =
  // 11 gives 16, so b must be at least 17.
  if (n.wp > 0)
    loneRookRule =
        RankOf(king) == 0 && board->EdgeDistanceOfBlackKing() == 0 && n.bq > 0 && n.bq + n.br >= 3 && b > (3 * w) / 2;
  // A White queen excludes the rule unless a Black rook guards the cornered king. With one helper
  // and w = 8 the bound is 20: b = 19 answers 2, b = 20 answers 4.
  if (loneRookRule && !(n.wq > 0 && !IsCornerKingGuardedByBlackRook(board)) && n.wr == 1 && n.wn + n.wb <= 2)
    return (n.wn + n.wb + n.wq >= 2 || (5 * w) / 2 > b) ? 2 : 4;
  // Step 4: overwhelming Black material.
  if (b > 2 * w && n.whiteFigures() <= 3) return n.wq > 0 ? 2 : 3;
  // Step 5: blocked Black figures guarding the king.
  const int v = SumValueOfBlockedFiguresGuardingSquare(board, king);
  // Blocked guards are taken off Black's weight: with b = 30, v = 9 and w = 21 the remaining 21
  // does not exceed White's, and the default step decides.
  bool toDefault = v > 0 && b - v <= w;
  bool toRookRule = false;
  if (!toDefault) {
    // Three rooks skip the minor-piece step, and a queen leads to the default, so step 6 sees no
    // White queen and at most two rooks.
    if (n.wr > 2)
      toRookRule = true;
    else if (n.wq > 0)
      toDefault = true;
  }
  // Step 6: minor pieces around a king.
  if (!toDefault && !toRookRule) {
    const int d = KingDistance(board->WhiteKingSquare(), king);
    // A White king at distance two counts as a third piece beside two minor ones.
    bool minorsDecide = n.wn + n.wb + (d == 2 ? 1 : 0) >= 3;
    if (minorsDecide && IsCorner(king)) {
      if (CountBlackFiguresWithinTwoOfBlackKing(board) != 0) {
        minorsDecide = false;
      } else {
        TShortSquareList defenders;
        defenders.Clear();
        const int count = CollectBlackFiguresDefendingBlackKingZone(board, &defenders);
        // No defender leaves the decision standing, one leaves it only if White controls the
        // approach square, and two or more cancel it. Entry 0 is read only when the count is 1.
        if (count == 1) {
          const int defender = defenders.m_ucSquares[0];
          const std::uint8_t a = FindApproachSquare(board, defender, king);
          minorsDecide = IsApproachSquareControlledByWhite(board, defender, a);
        } else if (count >= 2) {
          minorsDecide = false;
        }
      }
    }
    if (minorsDecide) return n.wr > 1 ? 2 : 3;
  }
  // Step 7: rooks of no help.
  if (!toDefault && n.wq == 0 && rookFlag) return 2;
  // Step 8: the default.
  if (2 * w - 2 <= b) return 1;
  if (KingDistance(board->WhiteKingSquare(), king) == 2 && CountWhiteKingFreeNeighbourSquares(board) < 3) return 1;
  if (b >= HEAVY_DEFENCE_MATERIAL) return 1;
  if (b >= HEAVY_DEFENCE_LOW) {
    int sum = 0;
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        const int f = FileOf(king) + df, r = RankOf(king) + dr;
        if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
        TAttackerList attackers;
        // The sum is taken square by square, so a piece that attacks two neighbours of the king
        // counts twice. The king's own square is skipped.
        sum += ListUnpinnedWhiteAttackersWithKing(board, f, r, attackers);
      }
    if (sum <= 3) return 1;
  }
  if (n.wq == 0 && n.wr == 0) return 1;
  // With w = 12 only b from 18 to 21 gets past this line: the step began by answering 1 for b of
  // 22 or more. A lone rook without a queen is the one case left.
  if ((3 * w) / 2 > b || n.wq != 0 || n.wr != 1) return 0;
  if (CountWhiteMen(board) <= 4) return 1;
  if (n.wr + n.wb + n.wn != 3) return 0;
  // The rook counts at any distance, and so do bishops: a rook and two bishops already make three
  // and answer 0. With two knights it depends on how near they and the White king are.
  return CountWhiteUnitsInRange(board) <= 2 ? 1 : 0;
}
