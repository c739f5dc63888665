/*
 * Works out how the forced-mate search should run for a position with White to move, and stores
 * the answer in the search state. ChooseForcedMateParametersForRoot measures material and king
 * flights once, tries the combined mode, and otherwise asks ChooseForcedMateParameters for a
 * parameter word that SetForcedMateParameters turns into level and relax count. The choice is a
 * chain of rules in which the first verdict wins, so the order of the steps matters. Some probes
 * change the board for a moment and put it back before the next rule reads it.
 */
#include "heuristics/relaxation/forced_mate_parameters.h"

#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/evasions.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "board/trapped_white_figures.h"
#include "board/white_figure_trapped.h"
#include "heuristics/common/choice_material_predicates.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/pass_first_predicates.h"
#include "heuristics/common/white_attack_tests.h"
#include "heuristics/relaxation/mate_threat_assessment.h"
#include "heuristics/relaxation/material_counts.h"
#include "heuristics/relaxation/promotion_weights.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "heuristics/relaxation/rook_activity.h"
#include "predicates/white_checking_moves.h"
#include "problem/position_edits.h"
#include "search/mate_in_two_by_checks.h"

using board_geometry::IsCorner;

namespace {

constexpr int MAX_LEVEL = 9;
constexpr int BASE_LEVEL = 2;
constexpr int THREAT_LEVEL = 3;
constexpr int RELAX_CAP_AT_THREAT_LEVEL = 3;
constexpr int THREAT_LEVEL_WHITE_FIGURES = 4;
constexpr int RELAX_CLASS_SINGLE = 2;
constexpr std::uint16_t HIGH_BYTE_STEP = 0x100;
constexpr std::uint16_t ASSESSED_LOW_GAIN = 2;
constexpr std::uint16_t ASSESSED_HIGH_GAIN = 2 * HIGH_BYTE_STEP;
constexpr int BLOCKED_KING_MINORS = 3;
constexpr int BLOCKED_KING_MEN_MIN = 9;
constexpr int CROWDED_KING_NEIGHBOURS = 5;
constexpr int CROWDED_KING_REGION = 29;
constexpr int HEAVY_DEFENCE_FREE_FIGURES = 3;
constexpr int HEAVY_DEFENCE_MEN_MIN = 12;
constexpr int HEAVY_DEFENCE_NEIGHBOURS = 4;
constexpr int MOBILE_PAWNS_FEW = 2;

// Parameter words of the choice's own rules.
constexpr std::uint16_t WORD_NO_RELAX = 1;
constexpr std::uint16_t WORD_ONE_RELAX = 2;
constexpr std::uint16_t WORD_THREE_RELAX = 3;
constexpr std::uint16_t WORD_FOUR_RELAX = 4;

// CountsOf fills this by position, so the order of the members must match its initialiser.
struct TCounts {
  int wq, wr, wb, wn, wp, bq, br, bb, bn;
  int whiteFigures() const { return wq + wr + wb + wn; }
};

TCounts CountsOf(const TChessboard* board) {
  const std::uint8_t* n = board->m_ucFigureCounts;
  return {n[FC_WHITE_QUEENS], n[FC_WHITE_ROOKS], n[FC_WHITE_BISHOPS], n[FC_WHITE_KNIGHTS], n[FC_WHITE_PAWNS],
          n[FC_BLACK_QUEENS], n[FC_BLACK_ROOKS], n[FC_BLACK_BISHOPS], n[FC_BLACK_KNIGHTS]};
}

// Squares off the board are skipped, so a king in the corner can reach at most 3 and a king on the
// edge at most 5.
int BlackMenNextToKing(const TChessboard* board) {
  const int king = board->BlackKingSquare();
  int men = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(king) + df, r = RankOf(king) + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      men += IsBlack(board->m_ucSquares[SquareAt(f, r)]);
    }
  return men;
}

// The White rooks, from the piece list when it is valid.
template <class TVisit>
void ForEachWhiteRook(const TChessboard* board, TVisit visit) {
  if (board->m_bWhiteListsValid) {
    // At most two list entries are read; a third rook would be visited only by the board scan
    // below. The callers here either refuse more than two rooks or want just the first.
    const int listed = board->m_ucFigureCounts[FC_WHITE_ROOKS] < 2 ? board->m_ucFigureCounts[FC_WHITE_ROOKS] : 2;
    for (int i = 0; i < listed; ++i) visit(board->m_ucWhiteRooks[i]);
    return;
  }
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_ROOK) visit(s);
}

// One or two White rooks, no queen, and every rook unhelpful.
bool AreWhiteRooksUnhelpful(TChessboard* board, const TCounts& n) {
  if (n.wq != 0 || n.wr < 1 || n.wr > 2) return false;
  bool all = true;
  ForEachWhiteRook(board, [&](int s) { all = all && IsWhiteRookUnhelpful(board, s); });
  return all;
}

// The visitor cannot stop the walk, so later rooks are ignored by testing for NO_SQUARE, which is
// also the result when White has no rook.
int FirstWhiteRookSquare(const TChessboard* board) {
  int first = NO_SQUARE;
  ForEachWhiteRook(board, [&](int s) {
    if (first == NO_SQUARE) first = s;
  });
  return first;
}

// Class 0 becomes word 1, which means suited without relaxation and stays distinct from
// FORCED_MATE_NOT_SUITED. Class 1 becomes word 2, read later as one relaxation, and class 2
// becomes word 3, read as three.
std::uint16_t AttackWord(std::uint8_t relaxClass) {
  return relaxClass != 0 ? static_cast<std::uint16_t>(relaxClass + 1) : WORD_NO_RELAX;
}

// The position mirrored with the colours swapped, without special
// heuristics (the key follows the cleared word, so nothing the probes
// store is filed under the real board's heuristics).
bool MirrorWithColoursSwapped(TChessboard* board) {
  MirrorBoardSwapColours(board);
  // On failure the board is left mirrored, so the caller must restore its copy in either case.
  if (!RecomputeChessboardSummary(board, true)) return false;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  return true;
}

// Step 10: Black's counterplay, judged on the position mirrored with the
// colours swapped so that Black plays as White. The board record is put
// back whole.
bool HasBlackCounterplay(TChessboard* board, const TCounts& n) {
  const THeuristicParameters& locks = HeuristicParameters(StateOf(board));
  // Locked figures are taken off first: with two rooks on the board and one locked, the rook
  // condition fails.
  const bool manyFree = n.bq - locks.m_ucLockedBlackQueens >= 1 && n.br - locks.m_ucLockedBlackRooks >= 2 &&
                        n.bb - locks.m_ucLockedBlackBishops >= 2 && n.bn - locks.m_ucLockedBlackKnights >= 2;
  // Read before any mirroring, because the colours change places. A White king in check would
  // become a Black king in check with White to move, so neither probe is run then: the check
  // itself counts as counterplay when Black has many free figures, and as none otherwise.
  const bool whiteInCheck = board->m_cWhiteKingChecker != CHECKER_NONE;
  const TChessboard saved = *board;
  bool counterplay = false;
  if (manyFree) {
    if (whiteInCheck) return true;
    if (MirrorWithColoursSwapped(board)) {
      TMove moves[MAX_MOVES];
      std::uint8_t count = GenerateWhiteCheckingMoves(board, moves);
      count = DropIllegalWhiteMoves(board, moves, count);
      // One legal check is not enough; Black needs at least two different checking moves.
      counterplay = count >= 2;
    }
    *board = saved;
    if (counterplay) return true;
  }
  if (whiteInCheck) return false;
  if (MirrorWithColoursSwapped(board)) {
    // Setting the lowest bit makes the ply count odd: 14 becomes 15 and 15 stays. Restoring the
    // saved record undoes it.
    board->m_usPliesLeft = static_cast<std::uint16_t>(board->m_usPliesLeft | 1);
    counterplay = IsWhiteMateInTwoByChecks(board);
  }
  *board = saved;
  return counterplay;
}

// Steps 4 to 7: the rules with a White queen.
bool DecideQueenRules(TChessboard* board, const TCounts& n, std::int16_t w, std::int16_t b, std::uint16_t* word) {
  // True means that a rule has set the word, and FORCED_MATE_NOT_SUITED is such a verdict too. On
  // false the word is left unset and the caller goes on to step 8.
  const int king = board->BlackKingSquare();
  // Step 5: queen and bishop against a bare king zone.
  if (n.wr == 0 && n.wn == 0 && n.wp == 0 && n.bb >= 1 && n.wq + n.wb == 2 && b >= (3 * w) / 2 &&
      CollectBlackDefendersOfBlackKingZone(board, nullptr) == 0 && CountBlackFiguresWithinTwoOfBlackKing(board) == 0) {
    *word = WORD_THREE_RELAX;
    return true;
  }
  // Step 6: a crowded king against a lone queen.
  if (BlackMenNextToKing(board) >= CROWDED_KING_NEIGHBOURS && n.whiteFigures() <= 3 && n.wr + n.wq == 1 &&
      !CanWhiteQueenMoveSafely(board) && CollectBlackFiguresDefendingBlackKingZone(board, nullptr) >= 3) {
    // The flood fill is the costly part, so it runs only after the cheaper tests have passed. A
    // smaller region falls through to step 7.
    TRegionList region;
    region.Clear();
    FloodBlackKingFreeRegion(board, king, &region);
    if (region.m_ucCount >= CROWDED_KING_REGION) {
      *word = WORD_FOUR_RELAX;
      return true;
    }
  }
  // Step 7: a heavy Black defence.
  if (CountFreeBlackFigures(board) < HEAVY_DEFENCE_FREE_FIGURES || CountMenOnBoard(board) <= HEAVY_DEFENCE_MEN_MIN) {
    *word = FORCED_MATE_NOT_SUITED;
    return true;
  }
  // From here on Black has at least three free figures and more than twelve men are on the board.
  if (CountBlackMenNearBlackKing(board, 2) == 0 && n.whiteFigures() <= 2) {
    *word = FORCED_MATE_NOT_SUITED;
    return true;
  }
  // The division drops the remainder: with b = 20 the bound is 26, so White material up to 25
  // passes. The defenders must also outnumber the White men covering the king zone.
  if (BlackMenNextToKing(board) >= HEAVY_DEFENCE_NEIGHBOURS && w < (4 * b) / 3 &&
      CountBlackKingFlightsKingLifted(board) <= 1 &&
      CollectBlackDefendersOfBlackKingZone(board, nullptr) > CollectWhiteMenCoveringBlackKingZone(board, nullptr)) {
    *word = WORD_ONE_RELAX;
    return true;
  }
  return false;
}

// Step 11: a weak White attack on a blocked king.
bool DecideWeakAttack(TChessboard* board, const TCounts& n, int a, int b, std::uint16_t* word) {
  // The caller has made sure that b is below 4/3 of a. With a = 20, b can be at most 25: below 20
  // the search is refused here, and 25 meets the 5/4 test that follows.
  if (b < a) {
    *word = FORCED_MATE_NOT_SUITED;
    return true;
  }
  const bool weak = CountUnblockedWhitePawns(board) <= MOBILE_PAWNS_FEW || b >= (5 * a) / 4 || n.br + n.bq >= 2 ||
                    (n.br + n.bq == 1 && n.bb + n.bn >= 3) ||
                    (n.wr == 1 && IsWhiteRookUnhelpful(board, FirstWhiteRookSquare(board)));
  // The caller then asks DecideQueenCase, which refuses because White has no queen on this path.
  if (!weak) return false;
  *word = WORD_ONE_RELAX;
  return true;
}

// Step 12: the queen cases.
std::uint16_t DecideQueenCase(TChessboard* board, const TCounts& n, int a, int b) {
  if (b <= a || n.wq != 1) return FORCED_MATE_NOT_SUITED;
  const int queen = SingleWhiteQueenSquare(board);
  if (queen == NO_SQUARE) return FORCED_MATE_NOT_SUITED;
  const bool lost = IsWhiteQueenLost(board);
  // A queen exactly two steps from the king without a safe check earns one relaxation even when it
  // is not lost; a lost queen gets three wherever it stands.
  if (KingDistance(queen, board->BlackKingSquare()) == 2 && !CanWhiteManGiveSafeCheck(board, queen))
    return lost ? WORD_THREE_RELAX : WORD_ONE_RELAX;
  return lost ? WORD_THREE_RELAX : FORCED_MATE_NOT_SUITED;
}

// Recursive flood fill. A square enters the region before it is expanded, so it is expanded once
// and the recursion ends after at most 64 squares. The local list holds what this call found,
// since the shared region keeps growing during the recursion.
void VisitFreeRegion(TChessboard* board, int square, TRegionList* region) {
  TRegionList local;
  local.Clear();
  const int king = board->BlackKingSquare();
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(square) + df, r = RankOf(square) + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      const auto s = static_cast<std::uint8_t>(SquareAt(f, r));
      // This test runs with the king on the board, so the king's own square is never added.
      if (IsBlack(board->m_ucSquares[s]) || region->Contains(s)) continue;
      bool attacked;
      {
        // The king is off only for this attack test, so that a White line piece also covers the
        // squares behind him. The inner scope puts him back before the next square is looked at.
        TSquareLift lift(board, king);
        attacked = IsSquareAttackedByWhiteScanning(board, f, r);
      }
      if (attacked) continue;
      region->Add(s);
      local.Add(s);
    }
  for (const std::uint8_t s : local) VisitFreeRegion(board, s, region);
}

}  // namespace

void SetForcedMateParameters(TChessboard* board, std::uint16_t word) {
  TSearchStatePlain& st = StateOf(board);
  // The word must not be 0: that means not suited, yet it would be taken here as level 2 without
  // relaxation.
  const int low = word & 0xFF, high = word >> 8;
  // Step 1: the mode that runs partially with the other heuristics.
  WritableForcedMateSettings(st).m_bForcedMateKingZoneCaptures = true;
  // -1 marks the partial mode; ChooseForcedMateParametersForRoot writes 1 for the full
  // combination.
  WritableForcedMateSettings(st).m_cForcedMateWithOtherHeuristics = -1;
  // Steps 2 and 3: the relax count and the base level.
  int relax = 0;
  int base = BASE_LEVEL;
  if (low > 1) {
    // Class 2 depends on the high byte: word 0x002 gives one relaxation, word 0x102 gives two. The
    // higher base level is considered only when there is something to relax.
    relax = (low == RELAX_CLASS_SINGLE && high == 0) ? low - 1 : low;
    base = SuitsThreatLevelForForcedMate(board) ? THREAT_LEVEL : BASE_LEVEL;
  }
  // Steps 4 to 6: the level, and the relax count within the top level.
  int level = base + high;
  if (level > MAX_LEVEL) level = MAX_LEVEL;
  WritableForcedMateSettings(st).m_cForcedMateLevel = static_cast<std::int8_t>(level);
  HeuristicParameters(st).m_cForcedMateStartLevel = static_cast<std::int8_t>(level);
  // Word 4 on a position that suits the threat level gives level 3 with relax count 3; at level 2
  // the count of 4 is kept.
  if (level == THREAT_LEVEL && relax == 4) relax = RELAX_CAP_AT_THREAT_LEVEL;
  // Keeps level plus relax count within 9. Word 0x603 on base level 2 gives level 8, and its count
  // of 3 is cut to 1.
  if (level + relax > MAX_LEVEL) relax = MAX_LEVEL - level;
  WritableForcedMateSettings(st).m_ucForcedMateRelaxCount = static_cast<std::uint8_t>(relax);
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}

bool ChooseForcedMateParametersForRoot(TChessboard* board) {
  const auto white = static_cast<std::int16_t>(WhiteMaterial(board));
  const auto black = static_cast<std::int16_t>(BlackMaterial(board));
  const std::uint8_t flights = CountBlackKingFlightsKingLifted(board);
  TSearchStatePlain& st = StateOf(board);
  // With the other heuristics: level 3, no relaxation.
  if (SuitsForcedMateWithOtherHeuristics(board, white, black, flights)) {
    // This mode bypasses the parameter word, so level, start level and relax count are all set
    // here before the key is recomputed.
    WritableForcedMateSettings(st).m_cForcedMateWithOtherHeuristics = 1;
    WritableForcedMateSettings(st).m_cForcedMateLevel = THREAT_LEVEL;
    HeuristicParameters(st).m_cForcedMateStartLevel = THREAT_LEVEL;
    WritableForcedMateSettings(st).m_ucForcedMateRelaxCount = 0;
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    return true;
  }
  const std::uint16_t word = ChooseForcedMateParameters(board, white, black, flights);
  if (word == FORCED_MATE_NOT_SUITED) {
    // The forced-mate search the user asked for runs at level 2 without relaxation.
    WritableForcedMateSettings(st).m_cForcedMateLevel = 2;
    WritableForcedMateSettings(st).m_ucForcedMateRelaxCount = 0;
    return false;
  }
  SetForcedMateParameters(board, word);
  return true;
}

bool SuitsThreatLevelForForcedMate(TChessboard* board) {
  if (board->m_ucFigureCounts[FC_WHITE_QUEENS] > 0 && CountBlackMenNearBlackKing(board, 2) == 0) return true;
  if (CountWhiteFiguresWithinTwoOfBlackKing(board) < THREAT_LEVEL_WHITE_FIGURES) return false;
  // The figure count alone does not suffice: the five-by-five box, cut at the board's edge, must
  // also hold a rook or queen. A man passes the mask test only when it has every bit of the mask.
  const TSquareBox box = BoxAround(board->BlackKingSquare(), 2);
  for (int r = box.m_iRankHi; r >= box.m_iRankLo; --r)
    for (int f = box.m_iFileLo; f <= box.m_iFileHi; ++f)
      if ((board->m_ucSquares[SquareAt(f, r)] & WHITE_ROOK_OR_QUEEN) == WHITE_ROOK_OR_QUEEN) return true;
  return false;
}

bool SuitsForcedMateWithOtherHeuristics(TChessboard* board, std::int16_t whiteMaterial, std::int16_t blackMaterial,
                                        std::uint8_t blackKingFlights) {
  if (board->EdgeDistanceOfBlackKing() == 0 || blackKingFlights > 3 || whiteMaterial > blackMaterial) return false;
  const TCounts n = CountsOf(board);
  const int f = n.whiteFigures();
  // At most two White figures may be left once the trapped ones are taken off.
  if (f - CountTrappedWhiteFigures(board) > 2) return false;
  if (blackKingFlights >= 2) {
    const int trapped = CountTrappedWhiteFiguresOnBoard(board, TTrappedQueens::LeftOut);
    const int near = KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) <= 2 ? 1 : 0;
    // With two or three flights White needs two helpers, and a White king within two steps counts
    // as one. King near, three figures and two of them trapped gives 1 + 3 - 2 = 2, which passes.
    if (near + f - trapped <= 1) return false;
  }
  // With a single figure, or none, a White pawn near the Black king has to help.
  if (f > 1) return true;
  return CountWhitePawnsWithinTwoOfBlackKing(board) != 0;
}

std::uint16_t ChooseForcedMateParameters(TChessboard* board, std::int16_t w, std::int16_t b, std::uint8_t flights) {
  const TCounts n = CountsOf(board);
  const int king = board->BlackKingSquare();
  // Step 1: the mate-threat assessment.
  const std::uint16_t assessed = AssessForcedMateByMaterialAndThreats(board, w, b, flights);
  // 0 means that the assessment gave no verdict. Otherwise the gain goes to the byte in use: 1
  // becomes 3, a relax class of 3, and 0x100 becomes 0x300, three added levels.
  if (assessed != 0) return assessed < HIGH_BYTE_STEP ? assessed + ASSESSED_LOW_GAIN : assessed + ASSESSED_HIGH_GAIN;
  // Step 2: the rook flag.
  const bool rookFlag = AreWhiteRooksUnhelpful(board, n);
  // Step 3: a blocked king without flights.
  if (flights == 0) {
    // The rook flag is false whenever White has a queen, so with a queen this step is skipped.
    // Without one, unhelpful rooks together count as one minor piece: two minors and such a rook
    // reach the required three.
    const bool heavy = n.wq > 0 || n.wr > 0;
    const bool skip = (heavy && (!rookFlag || b - SumValueOfBlockedFiguresGuardingSquare(board, king) < w)) ||
                      n.wn + n.wb + (rookFlag ? 1 : 0) < BLOCKED_KING_MINORS ||
                      CountMenOnBoard(board) <= BLOCKED_KING_MEN_MIN;
    // AttackWord does not return 0, so once this point is reached the search is accepted, with or
    // without relaxation.
    if (!skip) return AttackWord(AssessForcedMateByAttack(board, w, AddBlackPromotionWeight(board, b), rookFlag));
  }
  // Steps 4 to 7: with a White queen.
  if (n.wq > 0) {
    std::uint16_t word;
    if (DecideQueenRules(board, n, w, b, &word)) return word;
  }
  // Step 8: the balance adjusted for promotions.
  const int bAdjusted = AddBlackPromotionWeight(board, b);
  // Away from the corner White may trail a little and still count as ahead: a = 18 gives a bound
  // of 24, so Black may have up to 23. Against a king in the corner White needs strictly more.
  int a = AddWhitePromotionWeight(board, w);
  bool ahead = IsCorner(king) ? a > bAdjusted : (4 * a) / 3 > bAdjusted;
  if (ahead) {
    // Step 9: pinned White figures and idle rooks count less.
    TShortSquareList pinned;
    pinned.Clear();
    CollectPinnedWhitePieces(board, &pinned);
    // A pinned figure keeps a value of 1, so a pinned rook worth 5 takes 4 off White's sum.
    for (const std::uint8_t s : pinned) a -= FigureValueByType[KindOf(board->m_ucSquares[s])] - 1;
    // Without a queen, having no rook costs 2 and a single rook costs 1, or 3 when it is
    // unhelpful; White must then still exceed Black outright. Two or more rooks cost nothing.
    if (n.wq == 0) {
      if (n.wr == 0) {
        a -= 2;
      } else if (n.wr == 1) {
        a -= 1;
        if (IsWhiteRookUnhelpful(board, FirstWhiteRookSquare(board))) {
          a -= 2;
          if (a <= bAdjusted) ahead = false;
        }
      }
    }
    // After the deductions the 4/3 test applies to a king in the corner as well.
    if (ahead && (4 * a) / 3 <= bAdjusted) ahead = false;
  }
  // When White is ahead and Black has no counterplay, the verdict falls inside this block. Step 13
  // is reached only when one of the two fails.
  if (ahead) {
    // Step 10: Black's counterplay.
    if (!HasBlackCounterplay(board, n)) {
      // Step 11: a weak White attack on a blocked king.
      if (flights == 0 && n.wq == 0 && n.wr <= 1) {
        std::uint16_t word;
        if (DecideWeakAttack(board, n, a, bAdjusted, &word)) return word;
      }
      // Step 12: the queen cases.
      return DecideQueenCase(board, n, a, bAdjusted);
    }
  }
  // Step 13: the fallback needs a bishop.
  if (n.wb == 0) return FORCED_MATE_NOT_SUITED;
  // The White sum still carries the deductions of step 9 when that step ran, so the fallback
  // judges the reduced attack.
  return AttackWord(
      AssessForcedMateByAttack(board, static_cast<std::int16_t>(a), static_cast<std::int16_t>(bAdjusted), rookFlag));
}

bool RelaxEdgeForQueenAndBishop(TChessboard* board) {
  const TSearchStatePlain& st = StateOf(board);
  const TCounts n = CountsOf(board);
  if (HeuristicParameters(st).m_ucForcedMateSecondCycleRelaxCount != 0) return false;
  if ((board->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) == 0 || !st.m_Heuristics->m_bDontLetKingMoveStrict)
    return false;
  if (n.wq != 1 || n.wb != 1 || n.wr != 0 || n.wn != 0) return false;
  // All conditions are tested before this write, so a false result leaves the word and its key
  // untouched.
  board->m_uiSpecialHeuristics = (board->m_uiSpecialHeuristics & ~SH_KEEPKINGONTHEEDGE) | SH_ASSERTBLACKKINGSURROUNDED;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  return true;
}

std::uint8_t CountUnblockedWhitePawns(const TChessboard* board) {
  int mobile = 0;
  // Starting at a2 and ending at h7 keeps the squares one rank ahead on the board.
  for (int s = A2; s <= H7; ++s) {
    if (board->m_ucSquares[s] != WHITE_PAWN) continue;
    // Only a pawn in front counts as a block, since another man may still move away.
    bool moves = KindOf(board->m_ucSquares[s + 8]) != KIND_PAWN;
    // The file test stops a capture from the h-file wrapping round to the a-file. A pawn that can
    // both step and take still counts once.
    for (const int df : {-1, 1})
      if (!moves && OnBoard(FileOf(s) + df, RankOf(s) + 1) && IsBlack(board->m_ucSquares[s + 8 + df])) moves = true;
    mobile += moves;
  }
  return static_cast<std::uint8_t>(mobile);
}

// The region is not cleared here: squares already in it are treated as visited and would stop the
// flood.
void FloodBlackKingFreeRegion(TChessboard* board, int square, TRegionList* region) {
  VisitFreeRegion(board, square, region);
}
