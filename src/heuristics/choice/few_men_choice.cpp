/*
 * Chooses the special heuristics, their settings and the node flags for a position with few men.
 * The position is measured once, with a White queen that is bound to fall already written off, and
 * the rules then work from those numbers. They run in a fixed order over the board's shared
 * heuristics bits: early rules propose, later ones replace or withdraw, and long problems put the
 * edge rule to a trial. The heuristics key depends on bits and settings, so it is computed anew
 * before trials and once more at the end.
 */
#include "heuristics/choice/few_men_choice.h"

#include <algorithm>
#include <iterator>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/heuristics_key.h"
#include "board/kept_blocked_list.h"
#include "board/king_zone_predicates.h"
#include "board/legal_move_counts.h"
#include "board/make_move_patterns.h"
#include "board/search_context.h"
#include "board/short_square_list.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/choice/activity_balance.h"
#include "heuristics/choice/choice_material.h"
#include "heuristics/choice/choice_survey.h"
#include "heuristics/choice/heuristic_choice.h"
#include "heuristics/choice/sealed_bishop_region.h"
#include "heuristics/common/black_king_surroundings.h"
#include "heuristics/common/choice_material_predicates.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/white_attack_tests.h"
#include "heuristics/filter/filter_flags.h"
#include "heuristics/reply_checks/kept_figure_selection.h"
#include "predicates/passed_pawns.h"
#include "predicates/pawn_race_tests.h"
#include "predicates/white_promotion_fact.h"
#include "problem/chess_problem.h"
#include "problem/solve_pass.h"

namespace {

// The test is strictly greater, so 24 root plies is the first length that gets the edge trial.
constexpr int kLongProblemPlies = 23;

// The few-men values of the position.
struct TFewMen {
  // Plain counts from the board; a queen judged lost is still included in wQ.
  int wQ, bQ, wR, bR, wB, bB, wN, bN, wP, bP;
  // Figures without pawns and kings for each side, all men with both kings, and the White queens
  // left after the expected loss.
  int W, B, men, wQlive;
  int bFigures;  // the Black figures on the board, whatever the queen's fate
  bool queenLost;
  int edge, kdist;
  // Material sums of the board as it stands, so a lost queen still weighs 9 here although W no
  // longer counts her.
  int matW, matB;
};

// Takes the counts first and corrects them for a lost queen afterwards. With queen and knight
// against a rook that is traded for the queen, W falls from 2 to 1, B from 1 to 0 and men from 5
// to 3, while wQ and bFigures stay at 1.
TFewMen Measure(TChessboard* board) {
  TFewMen m{};
  m.wQ = CountOf(board, FC_WHITE_QUEENS);
  m.bQ = CountOf(board, FC_BLACK_QUEENS);
  m.wR = CountOf(board, FC_WHITE_ROOKS);
  m.bR = CountOf(board, FC_BLACK_ROOKS);
  m.wB = CountOf(board, FC_WHITE_BISHOPS);
  m.bB = CountOf(board, FC_BLACK_BISHOPS);
  m.wN = CountOf(board, FC_WHITE_KNIGHTS);
  m.bN = CountOf(board, FC_BLACK_KNIGHTS);
  m.wP = CountOf(board, FC_WHITE_PAWNS);
  m.bP = CountOf(board, FC_BLACK_PAWNS);
  m.W = m.wQ + m.wR + m.wB + m.wN;
  m.B = m.bQ + m.bR + m.bB + m.bN;
  m.bFigures = m.B;
  m.men = 2 + m.W + m.B + m.wP + m.bP;
  m.wQlive = m.wQ;
  m.edge = EdgeDistanceOf(board);
  m.kdist = KingsDistance(board);
  m.matW = WhiteMaterialOf(board);
  m.matB = BlackMaterialOf(board);
  std::uint8_t traded = 0;
  m.queenLost = IsWhiteQueenLost(board, &traded);
  if (m.queenLost) {
    --m.wQlive;
    --m.W;
    --m.men;
    // The queen goes for the Black man that checks the king.
    if (traded != 0) {
      --m.men;
      --m.B;
    }
  }
  return m;
}

// The rank index of the lowest Black pawn (the one on the lowest square),
// the seventh rank counted as the sixth; -1 without one.
int LowestBlackPawnRank(const TChessboard* board) {
  // The cap fits the pawn's double step: from the seventh rank it needs five moves to promote,
  // just as from the sixth. Callers compare the result plus one with half the plies left.
  for (const int s : board_geometry::kAllSquares)
    if (IsBlackPawnCode(board->m_ucSquares[s])) return std::min(RankOf(s), 5);
  return -1;
}

// The trial of the edge set for a long problem, with the fallbacks that
// loosen it step by step.
void TryEdgeForLongProblem(TChessboard* board, THeuristicTrialCache* cache) {
  THeuristicSettings& h = WritableHeuristicSettings(StateOf(board));
  // Only the edge bit and, if chosen, the promoted queen bit go into the trial; the other chosen
  // bits stay out of it.
  const std::uint32_t set = SH_KEEPKINGONTHEEDGE | (board->m_uiSpecialHeuristics & SH_DONTLETPROMOTEDQUEENMOVE);
  if (TestHeuristicSet(board, set, cache, 0)) return;
  if (!h.m_bDontLetKingMoveAllowExceptions) {
    h.m_bDontLetKingMoveAllowExceptions = true;
    // The key has to match the changed setting before the next trial runs, and again when the
    // setting is taken back.
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    if (TestHeuristicSet(board, set, cache, 0)) return;
    // Exceptions that do not help are not kept.
    h.m_bDontLetKingMoveAllowExceptions = false;
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  }
  // The last attempt with the plain edge gives up strictness and tests the edge bit alone. Unlike
  // the exceptions, strictness is not restored if this fails.
  if (h.m_bDontLetKingMoveStrict) {
    h.m_bDontLetKingMoveStrict = false;
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    if (TestHeuristicSet(board, SH_KEEPKINGONTHEEDGE, cache, 0)) return;
  }
  // The plain edge has failed in every form tried, so its bit goes; the extended edge takes its
  // place only if its own trial succeeds.
  Clear(board, SH_KEEPKINGONTHEEDGE);
  if (TestHeuristicSet(board, SH_KEEPKINGWITHINEXTEDGE, cache, 0)) Set(board, SH_KEEPKINGWITHINEXTEDGE);
}

// Black men next to the Black king: none in a corner, one on the edge,
// three inside.
bool HasFewBlackMenAroundBlackKing(const TChessboard* board) {
  int n = 0;
  for (const int s : board_geometry::kAllSquares)
    if (IsBlack(board->m_ucSquares[s]) && KingDistance(s, board->BlackKingSquare()) == 1) ++n;
  // The corner must be asked first, because its edge distance is zero too and it would otherwise
  // be allowed one man.
  if (IsBlackKingInCorner(board)) return n == 0;
  return EdgeDistanceOf(board) == 0 ? n <= 1 : n <= 3;
}

// A Black figure (the capture-only pawn included) with at most one guard,
// and that one pinned, behind another or the king, and more White attackers
// than guards.
bool HasUnderdefendedBlackFigure(const TChessboard* board) {
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    if (!IsBlack(c) || c == BLACK_KING || c == BLACK_PAWN) continue;
    TAttackerList guards, attackers;
    const int d = ListBlackAttackersForExchange(board, FileOf(s), RankOf(s), guards);
    if (d > 1) continue;
    // A single guard saves the figure only if it is neither pinned nor behind another man nor the
    // king.
    if (d == 1 && (guards[0] & (ATTACKER_PINNED | ATTACKER_BEHIND)) == 0 &&
        (guards[0] & ATTACKER_SQUARE_MASK) != board->BlackKingSquare())
      continue;
    // An unguarded figure needs one White attacker, a weakly guarded one needs two.
    if (ListWhiteAttackersForExchange(board, FileOf(s), RankOf(s), attackers) > d) return true;
  }
  return false;
}

// The limits are clipped to the board, so callers may pass a box around the king that hangs over
// the edge: files -1 to 3 become 0 to 3.
int CountWhitePawnsInBox(const TChessboard* board, int fileFrom, int fileTo, int rankFrom, int rankTo) {
  int n = 0;
  for (int f = std::max(fileFrom, 0); f <= std::min(fileTo, 7); ++f)
    for (int r = std::max(rankFrom, 0); r <= std::min(rankTo, 7); ++r)
      if (board->m_ucSquares[SquareAt(f, r)] == WHITE_PAWN) ++n;
  return n;
}

// A king two lines or more from the edge against light White material.
void ChooseForKingInside(TChessboard* board, const TFewMen& m, bool light) {
  // One White pawn that cannot be stopped from promoting rules out everything below, the promoted
  // queen bit included.
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_PAWN && IsWhitePawnPromotionUnstoppable(board, s)) return;
  // The live queen count is used, so a position whose only queen is about to fall can still
  // qualify by its minor pieces or its rook.
  const bool minorOnly = m.wQlive == 0 && m.wR == 0 && m.wB + m.wN <= 3;
  const bool rookAndMinor = m.wR == 1 && m.wQlive == 0 && m.wB + m.wN <= 2;
  if (!minorOnly && !rookAndMinor) return;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  if (CountBlackPawnsAroundBlackKing(board) > 1) return;
  int low = std::max(kr - 2, 0);
  // A box starting on the third rank is stretched to the second, so that pawns on their home
  // squares count as well. For a king on rank index 4 it then covers indices 1 to 6.
  if (low == 2) low = 1;
  if (CountWhitePawnsInBox(board, kf - 2, kf + 2, low, kr + 2) > 2) return;
  if (m.wR != 0 && m.edge <= board->m_usPliesLeft / 3 && m.B == 0 && !CanAnyBlackPawnMove(board))
    Set(board, SH_SAVEQUEENROOK);
  else if (!light)
    Set(board, SH_DONTLOSEANYFIGURES);
  if (m.kdist == 2 && !light) {
    bool guarded = true;
    {
      // With the White king lifted, Black guards whose line runs through his square are seen too.
      // The inner block ends the lift, so the king is back before the bits are chosen. One
      // unguarded Black pawn beside him is enough to drop the rule.
      const TSquareLift king(board, board->WhiteKingSquare());
      for (int s = 0; s < 64 && guarded; ++s)
        if (IsBlackPawnCode(board->m_ucSquares[s]) && KingDistance(s, board->WhiteKingSquare()) == 1 &&
            !IsSquareAttackedByBlack(board, FileOf(s), RankOf(s)))
          guarded = false;
    }
    if (guarded) Set(board, SH_DONTRECEDEBLACKKING);
  }
  if (m.bP != 0) Set(board, SH_DONTLETPROMOTEDQUEENMOVE);
}

// White's only men are two bishops, one of them on a long diagonal that
// runs through the cornered Black king.
bool IsBishopPairOnLongDiagonalOfKing(const TChessboard* board, const TFewMen& m) {
  // The bishop list is read below, so it has to be valid, and the count of two guarantees that
  // both entries are filled.
  if (!board->m_bWhiteListsValid || m.wB != 2 || m.wQ + m.wR + m.wN + m.wP != 0) return false;
  const int king = board->BlackKingSquare();
  for (int i = 0; i < 2; ++i) {
    const int b = board->m_ucWhiteBishops[i];
    const bool longDiagonal = FileOf(b) == RankOf(b) || FileOf(b) + RankOf(b) == 7;
    const int df = FileOf(b) - FileOf(king), dr = RankOf(b) - RankOf(king);
    // Being on a long diagonal is not enough; the king must share it. With the king on a1, a
    // bishop on d4 has both differences 3 and fits, while one on e4 has 4 and 3 and does not.
    if (longDiagonal && (df == dr || df == -dr)) return true;
  }
  return false;
}

// The board's play mode of a sealed Black bishop: White keeps out of its
// region and off its sealing pawns, Black may pass.
constexpr std::uint8_t kSealedBishopPlay = 3;

// A lone Black bishop (knights beside it allowed): sealed in, White plays
// one colour; else a lone White bishop of the other colour is marked.
std::uint16_t ChooseOneColourPlay(TChessboard* board, const TFewMen& m) {
  TSealingPawns pawns;
  TSealedRegion region;
  // Sealing is only considered without Black knights; the opposite-coloured bishop case further
  // down accepts them, but then returns the scorer flag without setting the bit.
  if (m.bN == 0 && IsBlackBishopSealedIn(board, pawns, region)) {
    Set(board, SH_ONECOLORPLAYPOSSIBLE);
    // The old special rule bits are cleared before the mode is written, so that two modes cannot
    // mix; the other play flags survive.
    board->m_ucPlayFlags = static_cast<std::uint8_t>((board->m_ucPlayFlags & ~PF_SPECIAL_RULES) | kSealedBishopPlay);
    TRootState& root = StateOf(board).m_Root;
    // The sealing pawns become squares White may not move to, and the region becomes squares for
    // White's paths to avoid. Both are stored in the root state together with their counts.
    std::copy(pawns.begin(), pawns.end(), root.m_ucForbiddenTargetSquares);
    root.m_ucForbiddenTargetCount = pawns.m_ucCount;
    std::copy(region.begin(), region.end(), root.m_ucForbiddenPathSquares);
    root.m_ucForbiddenPathCount = region.m_ucCount;
    return 0;
  }
  if (Has(board, SH_ONECOLORPLAYPOSSIBLE) || m.wB != 1) return 0;
  int black = 0;
  while (black < 64 && board->m_ucSquares[black] != BLACK_BISHOP) ++black;
  // The index 64 means no bishop was found and must be caught before the square colours are
  // compared. Bishops of the same colour give neither bit nor flag.
  if (black == 64 || SquareColor(board->m_ucWhiteBishops[0]) == SquareColor(black)) return 0;
  if (m.wR + m.wQlive == 0 && m.bN == 0) Set(board, SH_ONECOLORPLAYPOSSIBLE);
  return NF_SCORER_FLAG;
}

// Queen and one more figure against a king on the edge: the queen is kept
// when no White pawn can promote within White's moves left and, with a
// White knight about and the king on its lower half among Black pawns, no
// Black pawn stands on the king's file.
bool SuitsQueenSavedOnTheEdge(const TChessboard* board, const TFewMen& m) {
  const int whiteMoves = (board->m_usPliesLeft + 1) / 2;
  // A pawn counts if it can reach the last rank step by step in White's remaining moves. Five
  // plies leave three moves, so ranks with index 4 to 6 are searched.
  for (int r = std::max(7 - whiteMoves, 0); r <= 6; ++r)
    for (int f = 0; f < 8; ++f)
      if (board->m_ucSquares[SquareAt(f, r)] == WHITE_PAWN) return false;
  // The king's file matters only with a White knight, a king on ranks 1 to 4 and some Black pawn;
  // otherwise the queen is kept at once.
  if (m.wN == 0 || board->m_cBlackKingRank > 3 || m.bP == 0) return true;
  for (int r = 1; r <= 6; ++r)
    if (IsBlackPawnCode(board->m_ucSquares[SquareAt(board->m_cBlackKingFile, r)])) return false;
  return true;
}

// Two knights alone mate only a king whose own figures hem it in: every
// Black figure (and blocked pawn) keeps its square, added to a list already
// in force or starting one here.
void KeepBlackFiguresAgainstTwoKnights(TChessboard* board) {
  THeuristicLineState& line = StateOf(board).m_HeuristicLine;
  if (!Has(board, SH_DONTLETFIGUREUNBLOCK)) {
    // A new list starts empty both in the line state and in the board's own copy, and notes the
    // plies left and whether it begins at the root. A list already in force keeps its entries and
    // its start.
    ClearKeptBlockedList(line.m_KeptBlocked);
    std::fill(std::begin(board->m_ucKeptBlockedSquares), std::end(board->m_ucKeptBlockedSquares), NO_SQUARE);
    Set(board, SH_DONTLETFIGUREUNBLOCK);
    SetKeptBlockedAtRoot(line.m_KeptBlocked, board->m_usPliesLeft == board->m_usRootPlies);
    SetKeptBlockedStartPlies(line.m_KeptBlocked, board->m_usPliesLeft);
  }
  const int kSlots = static_cast<int>(std::size(line.m_KeptBlocked.m_ucKeptBlockedListedSquares));
  // The loop stops when the slots are full, so figures on higher squares may stay unlisted.
  for (int s = 0; s < 64 && line.m_KeptBlocked.m_ucKeptBlockedCount < kSlots; ++s) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsBlack(code) || code == BLACK_KING || code == BLACK_PAWN) continue;
    const std::uint8_t* listed = line.m_KeptBlocked.m_ucKeptBlockedListedSquares;
    // A square listed earlier is skipped, so it does not use up a second slot.
    if (std::find(listed, listed + line.m_KeptBlocked.m_ucKeptBlockedCount, s) !=
        listed + line.m_KeptBlocked.m_ucKeptBlockedCount)
      continue;
    const int i =
        AppendKeptBlockedEntry(line.m_KeptBlocked, static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(s));
    // The board's copy uses the index returned by the append, which keeps both lists in step.
    board->m_ucKeptBlockedSquares[i] = static_cast<std::uint8_t>(s);
  }
}

}  // namespace

// Returns the lower file of the first two neighbouring files whose lowest Black pawns have a free
// way, or -1. Pawns on c4 and d5, for instance, give 2 if files b to e hold no White pawn and no
// White man stands on c1 to c4 or d1 to d5.
int FindPassedBlackPawnPairFile(const TChessboard* board) {
  // The lowest Black pawn of each file on ranks 2 to 7 (8: none), and the
  // files holding a White pawn.
  int lowestBlack[8];
  bool whitePawn[8] = {};
  for (int f = 0; f < 8; ++f) {
    lowestBlack[f] = 8;
    for (int r = 0; r < 8; ++r) {
      const TFigureCode code = board->m_ucSquares[SquareAt(f, r)];
      if (code == WHITE_PAWN) whitePawn[f] = true;
      if (code == BLACK_PAWN && r >= 1 && r <= 6 && r < lowestBlack[f]) lowestBlack[f] = r;
    }
  }
  // Any White man counts here, not just a pawn, and the pawn's own square ends the range. It is
  // called only for files that have a Black pawn, so the marker 8 is not used as a rank.
  const auto noWhiteBelow = [&](int f) {
    for (int r = 0; r <= lowestBlack[f]; ++r)
      if (IsWhite(board->m_ucSquares[SquareAt(f, r)])) return false;
    return true;
  };
  for (int f = 0; f < 7; ++f) {
    if (lowestBlack[f] == 8 || lowestBlack[f + 1] == 8) continue;
    bool white = false;
    // Both files and their outer neighbours are checked, since a White pawn there could stop or
    // capture the pair; files off the board are passed over.
    for (int g = f - 1; g <= f + 2; ++g) white = white || (g >= 0 && g < 8 && whitePawn[g]);
    if (!white && noWhiteBelow(f) && noWhiteBelow(f + 1)) return f;
  }
  return -1;
}

// Returns the node flags and leaves the chosen bits, settings and key on the board. The few-men
// call marks the board's node flags as well and opens some rules that other callers do not get.
std::uint16_t SelectSpecialHeuristicsForFewMen(TChessboard* board, bool fewMenCall, bool keepProbeFlag,
                                               THeuristicTrialCache* cache) {
  TSearchStatePlain& st = StateOf(board);
  THeuristicSettings& h = WritableHeuristicSettings(st);
  const TFewMen m = Measure(board);
  std::uint16_t ret = NF_FEW_MEN;
  if (fewMenCall) board->m_usNodeFlags |= NF_FEW_MEN;
  if (IsWhiteMaterialLight(board)) ret |= NF_WHITE_MATERIAL_LIGHT;
  if (m.bFigures + m.bP == 0) ret |= NF_BLACK_BARE_KING;
  const bool light = IsLightMaterialPattern(board);
  if (light) ret |= NF_LIGHT_MATERIAL;
  if (keepProbeFlag) ret |= NF_GLOBAL_REGISTER;
  // A list of kept figures already in force is not searched for again.
  if (!Has(board, SH_DONTLETFIGUREUNBLOCK)) {
    THeuristicLineState& line = st.m_HeuristicLine;
    SelectKeptBlockedSquares(line.m_KeptBlocked, [board](std::uint8_t* squares) {
      return reply_checks::FindFiguresNotToUnblock(board, squares, false);
    });
  }

  bool loneRook = false;
  // Several rules in this block read White's piece lists, directly or through their helpers, so
  // the whole block depends on those lists being valid.
  if (board->m_bWhiteListsValid) {
    const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
    const bool central = kf >= 2 && kf <= 5 && kr >= 2 && kr <= 5;
    if (m.bFigures == 0 && !central && m.wQlive + m.wR != 0 && m.wB == 0) ret |= NF_FILTER_PAWN_RUN;
    if (m.bFigures == 1 && m.wR == 1 && m.wP == 0) {
      const bool knight = m.bN == 1;
      if (m.W == 1) {
        // Remembered for later: the edge rule may be set only further down, and a lone rook
        // against one figure then trades it for the extended edge.
        loneRook = true;
        if (knight && BlackKingHasFlightSquare(board, board->m_cBlackKingFile, board->m_cBlackKingRank)) {
          Set(board, SH_CAPTUREKNIGHT);
          st.m_HeuristicLine.m_FilterProbes.m_ucCaptureKnightState = 0;
          h.m_ucRelaxOnCapturedFigures = 1;
          h.m_usDeferCheckMoves = 3;
        } else if (!knight) {
          h.m_ucRelaxOnCapturedFigures = 1;
          h.m_usDeferCheckMoves = 1;
        }
      } else if (m.W == 2 && m.wB + m.wN == 1 && knight) {
        Set(board, SH_CAPTUREKNIGHT);
        st.m_HeuristicLine.m_FilterProbes.m_ucCaptureKnightState = 0;
        if (m.edge == 0 && Has(board, SH_KEEPKINGONTHEEDGE)) {
          Clear(board, SH_KEEPKINGONTHEEDGE);
          Set(board, SH_KEEPKINGWITHINEXTEDGE);
        }
        h.m_ucRelaxOnCapturedFigures = 1;
        h.m_usDeferCheckMoves = 2;
      }
    }
    if (m.bFigures == 1 && m.bR == 1 && m.W == 1 && m.wQlive == 1) {
      h.m_ucRelaxOnCapturedFigures = 1;
      h.m_usDeferCheckMoves = 0;
    }
    if (m.edge == 0 && m.bFigures <= 1 && LiftedKingFlights(board) > 1) ret |= NF_FILTER_PAWN_RUN;
    // White's only figures are two minor pieces. A Black figure en prise counts like an extra
    // White pawn, so one pawn plus such a figure needs at least two Black figures.
    if (m.W == 2 && m.wB + m.wN == 2 && m.wP + (IsBlackFigureEnPrise(board, false) ? 1 : 0) <= m.bFigures &&
        HasFewBlackMenAroundBlackKing(board) && !light) {
      ret |= NF_FILTER_PAWN_RUN;
      // Two knights need a Black figure left to help the mate: with a single figure that is
      // underdefended, 1 - 1 = 0 and the bit is not set. With a bishop in the pair this does not
      // matter.
      if (m.wN != 2 || m.bFigures - (HasUnderdefendedBlackFigure(board) ? 1 : 0) > 0) Set(board, SH_DONTLOSEANYFIGURES);
      if (m.queenLost) HeuristicParameters(st).m_ReplyChecks.m_ucAllowedFigureLosses = 1;
    }
    // Rook and two bishops weigh 11, so Black needs at least 14 for this rule.
    if (m.W == 3 && m.wR == 1 && m.wB == 2 && m.wP == 0 && m.matW + 2 < m.matB && !light && m.kdist > 4 &&
        CountBlackMenNearBlackKing(board, 2) == 0)
      Set(board, SH_DONTLOSEANYFIGURES);
    if (m.bB == 1 && m.bR + m.bQ == 0) ret |= ChooseOneColourPlay(board, m);
    // The counts differ when a Black queen is not among those held in, so she may still give
    // checks.
    if (m.bQ != HeldInBlackFiguresAtRoot(board).queens && m.wQlive >= 1 && m.W >= 2 && m.wP + m.bP != 0)
      Set(board, SH_DONTLETBLACKQUEENCHECKTWICE);
    if (fewMenCall && m.wQlive == 1 && m.wR == 0) {
      bool advanced = false;
      // The scan starts at the sixth rank; a White pawn there or beyond keeps the queen rule from
      // being set.
      for (int s = SquareAt(0, 5); s < 64; ++s)
        if (board->m_ucSquares[s] == WHITE_PAWN) advanced = true;
      if (!advanced && (m.edge != 0 || m.W == 1 || (m.W == 2 && SuitsQueenSavedOnTheEdge(board, m))))
        Set(board, SH_SAVEQUEENROOK);
    }
  }

  if (board->m_usPliesLeft > 10) {
    const int lowest = LowestBlackPawnRank(board);
    // At 11 plies half is 5, so a lowest pawn on rank index 4 still counts and one on index 5 does
    // not; from 12 plies on each of them does.
    if (lowest >= 0 && lowest + 1 <= board->m_usPliesLeft / 2) {
      const bool figure = ((m.W <= 1 && m.wQlive == 0) || (m.wR == 0 && m.wQ == 0 && m.wB + m.wN <= 2 && m.wP == 0)) &&
                          (m.W != 0 || m.bR + m.bQ != 0);
      Set(board, figure ? SH_DONTLETPROMOTEDFIGUREMOVE : SH_DONTLETPROMOTEDQUEENMOVE);
    }
    if (m.wQlive + m.wR <= 1 && (st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount != 0 ||
                                 st.m_HeuristicLine.m_KeptSelection.m_DynamicKeptBlockedList.m_ucCount != 0))
      reply_checks::SetUpFiguresNotToUnblock(board);
    // White's men as they stand, a lost queen among them.
    const int whiteMen = m.wQ + m.wR + m.wB + m.wN + m.wP;
    if (fewMenCall && ((m.wR == 0 && m.wQ == 0) || whiteMen == 1)) {
      std::uint8_t far = 0;
      const bool promoting = FindPromotingWhitePawn(board, &far);
      bool skip =
          (m.W != 0 && promoting && far == 0) || (promoting && m.W >= 2 && m.B == 0 && (m.W != 2 || m.edge <= 1));
      // A king among its own men that the plain edge already holds.
      if (!skip && m.edge != 0 && m.W >= 3 && m.B == 0 && CountBlackMenNearBlackKing(board, 2) != 0) {
        // The trial needs a key for the bits chosen so far. If the plain edge already holds the
        // king, the rule of near kings is not added.
        board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
        skip = TestKeepKingOnEdge(board, false, false, false, cache);
      }
      if (!skip) Set(board, SH_AREKINGSNEAR);
    }
    if (m.edge == 0) {
      Set(board, SH_KEEPKINGONTHEEDGE);
      // A corner makes the edge rule strict. Elsewhere on the edge strictness is lifted only when
      // White has neither a live queen nor a rook; otherwise the setting stays as it came.
      if (IsBlackKingInCorner(board)) {
        h.m_bDontLetKingMoveStrict = true;
        if (IsBishopPairOnLongDiagonalOfKing(board, m)) {
          Set(board, SH_DONTLEAVEMAINDIAGONAL);
          h.m_ucMainDiagonalBlackPiece = 0xFF;
        }
      } else if (m.wQlive == 0 && m.wR == 0)
        h.m_bDontLetKingMoveStrict = false;
    }
    if (m.edge >= 2) ChooseForKingInside(board, m, light);
  }

  if (m.wQlive == 0 && m.wR == 0) {
    const int lowest = LowestBlackPawnRank(board);
    // The pair is looked for only if the lowest pawn is near enough: with 8 plies left its rank
    // index may be at most 3.
    const int file = lowest >= 0 && lowest + 1 <= board->m_usPliesLeft / 2 ? FindPassedBlackPawnPairFile(board) : -1;
    if (file >= 0) {
      ret |= NF_PAWN_PAIR;
      HeuristicParameters(st).m_ucPassedPawnPairFile = static_cast<std::uint8_t>(file);
    }
  }

  // Up to two flights count as surrounded away from the edge. Three do only against a Black side
  // without figures, when at least four White men cover the king's zone.
  const int n = LiftedKingFlights(board);
  TShortSquareList covering{};
  if (m.edge != 0 &&
      (n <= 2 || (n == 3 && m.bFigures == 0 && CollectWhiteMenCoveringBlackKingZone(board, &covering) >= 4))) {
    if (m.W >= 3) {
      // Three figures suffice alone. Two need the kings within two squares and a fifth man on the
      // board, and two knights also need a White pawn near the king, a forced promotion, or a king
      // without flights while White has a pawn.
      Set(board, SH_ASSERTBLACKKINGSURROUNDED);
    } else if (m.W == 2 && m.kdist <= 2 && m.men > 4) {
      if (m.wN != 2 || CountWhitePawnsWithinTwoOfBlackKing(board) != 0)
        Set(board, SH_ASSERTBLACKKINGSURROUNDED);
      else if (CanWhitePawnPromoteByForce(board) || (n == 0 && m.wP != 0))
        Set(board, SH_ASSERTBLACKKINGSURROUNDED);
    }
  }

  // The surrounded king takes precedence over the unreceding one. This comes before the pawnless
  // case below, which may drop the surrounded bit again without bringing the other back.
  if (Has(board, SH_ASSERTBLACKKINGSURROUNDED)) Clear(board, SH_DONTRECEDEBLACKKING);
  if ((loneRook || Has(board, SH_CAPTUREKNIGHT)) && m.bP == 0 && Has(board, SH_KEEPKINGONTHEEDGE)) {
    Clear(board, SH_KEEPKINGONTHEEDGE);
    Set(board, SH_KEEPKINGWITHINEXTEDGE);
  }
  if (m.wP + m.bP == 0 && m.W <= 2 && m.wQlive == 0) {
    Clear(board, SH_ASSERTBLACKKINGSURROUNDED);
    Set(board, SH_AREKINGSNEAR);
  }
  // Against at most one Black man besides the king, keeping every figure is narrowed to keeping
  // the rook.
  if (Has(board, SH_DONTLOSEANYFIGURES) && m.wR != 0 && m.B + m.bP <= 1) {
    Clear(board, SH_DONTLOSEANYFIGURES);
    Set(board, SH_SAVEQUEENROOK);
  }
  // The extended edge is a fallback for a king one line from the edge, taken only if none of the
  // three king rules is in force.
  if (fewMenCall && m.edge == 1 &&
      !Has(board, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED) &&
      (m.wR + m.wQ != 0 || m.wN >= 2))
    Set(board, SH_KEEPKINGWITHINEXTEDGE);
  if (fewMenCall && Has(board, SH_DONTLETPROMOTEDQUEENMOVE) && DoesWhiteActivityDominate(board))
    HeuristicParameters(st).m_Relaxation.m_bPromotedQueenMoveDoubtful = true;
  // The raw queen count is used, so a queen about to fall still prevents this case. It must follow
  // the rules that set the edge bits, because it removes them, and the long trial below is then
  // skipped.
  if (m.wN == 2 && m.wQ + m.wR + m.wB + m.wP == 0) {
    Clear(board, SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
    KeepBlackFiguresAgainstTwoKnights(board);
  }

  if (board->m_usRootPlies > kLongProblemPlies && Has(board, SH_KEEPKINGONTHEEDGE)) {
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    TryEdgeForLongProblem(board, cache);
  }
  // The division rounds down: against 7 points of Black material the limit is 21 / 2 = 10.
  if (Has(board, SH_DONTLETPROMOTEDQUEENMOVE) && Has(board, SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED) &&
      m.wQ != 0 && m.matW >= (3 * m.matB) / 2)
    Clear(board, SH_DONTLETPROMOTEDQUEENMOVE);
  // If both promotion bits are still set, the figure bit wins, so at most one of them leaves this
  // choice.
  if (Has(board, SH_DONTLETPROMOTEDQUEENMOVE) && Has(board, SH_DONTLETPROMOTEDFIGUREMOVE))
    Clear(board, SH_DONTLETPROMOTEDQUEENMOVE);

  // The key is taken after the last rule has changed the bits; computed earlier, it would describe
  // another set. The problem's own options are applied after it.
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  if (const TChessProblem* problem = ProblemOf(board)) ApplyProblemHeuristicOptions(problem, board);
  return ret;
}
