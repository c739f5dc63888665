/*
 * Chooses between the evaluation and the heuristic path by an ordered chain of rules in which the
 * first match decides. DecideFilterPath settles the forced-mate cases, then DecideByRules gathers
 * the counts in TTerms and answers E or K. E is final, while K may lead to one retry with
 * NF_FILTER_PAWN_RUN cleared, and a K that remains still becomes evaluation if the wrong-bishop
 * pattern holds. The order matters, because later rules rely on the cases that earlier ones have
 * removed.
 */
#include "heuristics/filter/path_decision.h"

#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "board/square_scans.h"
#include "board/trapped_white_figures.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/filter/endgame_classes.h"
#include "heuristics/filter/filter_flags.h"
#include "heuristics/filter/locked_king_shuttle.h"
#include "predicates/bishop_reach.h"

namespace {

// E: the evaluation path, H: the heuristic path, K: the retry test.
enum class TVerdict : std::uint8_t { E, H, K, Next };

struct TTerms {
  int heavy, minor, blackPieces, flights, around, kingDistance, nearPawns;
  bool edge;
};

TTerms TermsOf(TChessboard* b) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  TTerms t{};
  t.heavy = fc[FC_WHITE_ROOKS] + fc[FC_WHITE_QUEENS];
  t.minor = fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
  t.blackPieces = fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS];
  {
    // The king is lifted so that it does not shield the squares behind it from a White line; the
    // block puts it back before the rest is read.
    const TSquareLift lift(b, b->BlackKingSquare());
    t.flights = CountBlackKingFlightSquares(b);
  }
  // Black men of all kinds count here, pawns included, unlike in blackPieces.
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      if ((df != 0 || dr != 0) && OnBoard(kf + df, kr + dr) && IsBlack(b->m_ucSquares[SquareAt(kf + df, kr + dr)]))
        ++t.around;
  t.kingDistance = KingDistance(b->WhiteKingSquare(), b->BlackKingSquare());
  t.edge = b->EdgeDistanceOfBlackKing() == 0;
  t.nearPawns = CountWhitePawnsWithinTwoOfBlackKing(b);
  return t;
}

int FirstWhiteBishop(const TChessboard* b) {
  // The list's first slot is read only while the lists are valid; otherwise the board is scanned.
  return b->m_bWhiteListsValid ? b->m_ucWhiteBishops[0] : FirstSquareHolding(b, WHITE_BISHOP);
}

// Rule 17: a queen with other men.
TVerdict QueenWithOthers(TChessboard* b, const TTerms& t) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  // The callers arrive with one queen and at most one minor figure, so this sends a knight, or no
  // minor figure at all, to E.
  if (fc[FC_WHITE_BISHOPS] != 1) return TVerdict::E;
  if (t.edge && t.kingDistance < 4) return TVerdict::E;
  if (fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS] > 0) return TVerdict::E;
  const int bishop = FirstWhiteBishop(b);
  const int bk = b->BlackKingSquare();
  if (bishop < 64 && !IsWhiteBishopTrapped(b, FileOf(bishop), RankOf(bishop)) &&
      CanBishopReachKingArea(b, bishop, bk) && CanBishopApproachBlackKing(b, bishop))
    return TVerdict::E;
  const int queen = WhiteQueenSquare(b);
  // A queen two squares from a king without Black men beside it lowers the bar: one flight is then
  // enough for K, while elsewhere one flight still gives E.
  const int needed = queen < 64 && KingDistance(queen, bk) == 2 && t.around == 0 ? 1 : 2;
  return t.flights < needed ? TVerdict::E : TVerdict::K;
}

// Rules 2 to 17; Next never comes back.
TVerdict DecideByRules(TFilterCall& call) {
  TChessboard* b = call.m_pBoard;
  const std::uint8_t* fc = b->m_ucFigureCounts;
  const std::uint32_t word = b->m_uiSpecialHeuristics;
  const TTerms t = TermsOf(b);
  // Rules 2 to 6.
  if ((b->m_usNodeFlags & (NF_DEPTH_VARIANT | NF_FILTER_PAWN_RUN)) == (NF_DEPTH_VARIANT | NF_FILTER_PAWN_RUN) &&
      call.m_iEffectiveQueens == 0)
    return TVerdict::K;
  if (t.heavy + t.minor == 0) return TVerdict::K;
  if (word & SH_CAPTUREKNIGHT) return TVerdict::K;
  if (b->m_usNodeFlags & NF_LIGHT_MATERIAL) return TVerdict::K;
  if (b->m_usStateFlags & SF_SINGLE_QUEEN_LIFTED) return TVerdict::K;
  // Rule 7.
  if ((b->m_usNodeFlags & NF_LONE_FIGURE) && fc[FC_WHITE_QUEENS] == 0 && !t.edge &&
      fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] <= 1 && t.flights > 1)
    return TVerdict::K;
  // Rule 8.
  if ((b->m_usNodeFlags & NF_DEPTH_VARIANT) && t.heavy == 0) {
    if (t.blackPieces == 0 && !HasBlackKingConfinementHeuristic(b, true)) return TVerdict::K;
    if (!t.edge && t.flights >= 3) return TVerdict::K;
  }
  // Rules 9 to 11.
  if ((b->m_ucPlayFlags & PF_SPECIAL_RULES) + call.m_cLoneQueenClass > 0) return TVerdict::K;
  if (call.m_bCaptureIntoRace || call.m_bPawnRaceSeen) return TVerdict::K;
  if (call.m_bHeuristicPathHint && t.heavy < 2) return TVerdict::K;
  // A negative value means not tested yet. The answer is kept in the call, so the second pass of a
  // retry reuses it.
  if (call.m_cLockedPosition < 0) call.m_cLockedPosition = IsLockedPawnPositionWithKingShuttle(b) ? 1 : 0;
  if (call.m_cLockedPosition == 1) return TVerdict::K;
  // Rules 12 to 14.
  if (t.heavy >= 2) return TVerdict::E;
  // A White side without figures has already left with K, so minor is at least 1: two minor
  // figures give E whatever the flights, a single one only with fewer than three.
  if (t.heavy == 0) return t.minor > 1 || t.flights < 3 ? TVerdict::E : TVerdict::K;
  if (t.minor > 1) return TVerdict::E;
  // Rule 15: one rook.
  if (fc[FC_WHITE_ROOKS] == 1) {
    if (t.nearPawns > 1) return TVerdict::E;
    if (t.edge) return t.kingDistance <= 4 || t.nearPawns != 0 || t.around > 1 ? TVerdict::E : TVerdict::K;
    if (t.flights >= 5) return TVerdict::K;
    if (t.flights < 2) return TVerdict::E;
    // The men around the king must outnumber both 2 and its flights: with 2 flights three men are
    // enough, with 4 flights it takes five.
    if (t.around > std::max(2, t.flights)) return TVerdict::E;
    return t.kingDistance <= 3 ? TVerdict::E : TVerdict::K;
  }
  // Rule 16: one queen.
  const bool oneMinorBlack =
      fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] == 1 && fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS] == 0;
  if (t.edge) {
    // On the edge exactly one Black minor figure is required and a king distance above 4; off the
    // edge, below, one or none will do and the distance need only exceed 3.
    if (fc[FC_WHITE_BISHOPS] == 0 && fc[FC_WHITE_KNIGHTS] <= 1 && oneMinorBlack && t.kingDistance > 4 &&
        t.nearPawns == 0 && t.around == 0)
      return TVerdict::K;
    return QueenWithOthers(b, t);
  }
  const bool atMostOneMinorBlack =
      fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] <= 1 && fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS] == 0;
  if (t.kingDistance > 3 && atMostOneMinorBlack && t.nearPawns == 0 && t.around == 0) return TVerdict::K;
  // With one of these bits set the position goes on to QueenWithOthers, which answers E because
  // there is no bishop.
  if (fc[FC_WHITE_PAWNS] == 0 && fc[FC_WHITE_BISHOPS] == 0 &&
      !(word & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED)))
    return TVerdict::K;
  return QueenWithOthers(b, t);
}

// The retry test: Black just promoted to a rook or queen in few-men mode.
bool IsRetryDue(const TChessboard* b) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  if (b->m_pParent == nullptr || (b->m_LastMove.PromotionKind() & KIND_ROOK) == 0) return false;
  if ((b->m_usNodeFlags & (NF_DEPTH_VARIANT | NF_FILTER_PAWN_RUN)) != (NF_DEPTH_VARIANT | NF_FILTER_PAWN_RUN))
    return false;
  if (fc[FC_WHITE_ROOKS] + fc[FC_WHITE_QUEENS] != 0) return false;
  const int square = b->m_LastMove.m_ucTo;
  return !IsSquareAttackedByWhite(b, FileOf(square), RankOf(square));
}

}  // namespace

// Example: White pawn a4 and a dark-squared bishop against Black pawns a6 and b7. The corner a8 is
// light, a6 stands ahead of the a-pawn and b7 on the neighbouring file, so the pattern holds.
bool IsWrongBishopRookPawnPattern(const TChessboard* b) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  if (fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS] != 0) return false;
  if (fc[FC_WHITE_KNIGHTS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_QUEENS] != 0 || fc[FC_WHITE_BISHOPS] == 0) return false;
  if (fc[FC_WHITE_PAWNS] == 0 || fc[FC_BLACK_PAWNS] == 0) return false;
  int colours = 0, pawnFile = -1, lowest = NO_SQUARE;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = b->m_ucSquares[s];
    if (c == WHITE_BISHOP) colours |= 1 << SquareColor(s);
    if (c != WHITE_PAWN) continue;
    if ((FileOf(s) != 0 && FileOf(s) != 7) || (pawnFile >= 0 && FileOf(s) != pawnFile)) return false;
    pawnFile = FileOf(s);
    // All White pawns must share one file, so the first one met stands for the lowest; this needs
    // kAllSquares to run up the ranks.
    if (lowest == NO_SQUARE) lowest = s;
  }
  // The values 1 and 2 mean bishops on one square colour; 3 means both colours, and then one
  // bishop covers the corner.
  if (colours != 1 && colours != 2) return false;
  // a8 is light, h8 dark; a bishop of the promotion square's colour helps.
  const int promotion = SquareAt(pawnFile, 7);
  if (colours == (1 << SquareColor(promotion))) return false;
  if (RankOf(lowest) >= 6) return false;
  bool blocked = false;
  for (int r = RankOf(lowest) + 1; r < 8 && !blocked; ++r)
    blocked = IsBlackPawnCode(b->m_ucSquares[SquareAt(pawnFile, r)]);
  if (!blocked) return false;
  const int inner = pawnFile == 0 ? 1 : 6;
  for (int r = RankOf(lowest) + 1; r < 8; ++r)
    if (IsBlackPawnCode(b->m_ucSquares[SquareAt(inner, r)])) return true;
  return false;
}

TFilterPath DecideFilterPath(TFilterCall& call) {
  TChessboard* b = call.m_pBoard;
  const std::uint8_t* fc = b->m_ucFigureCounts;
  // Rule 1: the forced-mate search evaluates below its root.
  if (b->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) {
    // Only a root with at most two White figures goes on to the rules below.
    if (b->m_usPliesLeft != b->m_usRootPlies) return TFilterPath::Evaluation;
    if (fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] + fc[FC_WHITE_QUEENS] > 2)
      return TFilterPath::Evaluation;
  }
  TVerdict v = DecideByRules(call);
  if (v == TVerdict::K && IsRetryDue(b)) {
    // Without this flag the first rule cannot match, so the second pass reaches the later ones.
    // The flag stays cleared on the board, and a second K is not retried.
    b->m_usNodeFlags = static_cast<std::uint16_t>(b->m_usNodeFlags & ~NF_FILTER_PAWN_RUN);
    v = DecideByRules(call);
  }
  if (v == TVerdict::E) return TFilterPath::Evaluation;
  // The last check, reached through K.
  return IsWrongBishopRookPawnPattern(b) ? TFilterPath::Evaluation : TFilterPath::Heuristic;
}
