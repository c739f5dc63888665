/*
 * Decides whether a White candidate move, already made on the child board, breaks one of the
 * search's special heuristics. The entry point at the end runs the enabled rules in a fixed order
 * and returns the bit of the first one broken, or 0 to keep the move. The node holds the position
 * before the move, and its parents show how it arose, so rules can ask what was just captured. The
 * child is also an output: a capture may clear the rook rule's bit on it, and a lost White officer
 * is recorded in its state flags.
 */
#include "search/candidate_checks.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/en_prise.h"
#include "predicates/generic_node_predicates.h"
#include "predicates/white_checking_moves.h"
#include "problem/chess_problem.h"
#include "search/black_king_cage.h"
#include "search/mate_in_one.h"

namespace {

bool IsOfficer(TFigureCode code) {
  const std::uint8_t kind = KindOf(code);
  return code != EMPTY && kind != KIND_KING && kind != KIND_PAWN;
}

// On the Black king's file when that is the a- or h-file, or on its rank
// when that is the first or eighth.
bool OnKingEdgeLine(const TChessboard* b, int square) {
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  return ((kf == 0 || kf == 7) && FileOf(square) == kf) || ((kr == 0 || kr == 7) && RankOf(square) == kr);
}

int FirstBlackPawn(const TChessboard* b) {
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == BLACK_PAWN) return s;
  return -1;
}

// Squares 48 to 63 are the seventh and eighth ranks, so a pawn found here is one step from
// promotion.
bool WhitePawnOnUpperRanks(const TChessboard* b) {
  for (int s = 48; s < 64; ++s)
    if (b->m_ucSquares[s] == WHITE_PAWN) return true;
  return false;
}

bool CanBlackTake(const TChessboard* b, int square) {
  std::uint8_t attacker = 0;
  return FindUnpinnedBlackAttacker(b, FileOf(square), RankOf(square), &attacker);
}

bool IsDefendedByWhite(const TChessboard* b, int square) {
  return IsSquareAttackedByWhite(b, FileOf(square), RankOf(square));
}

// The key is recomputed after the bit is cleared; otherwise it would still describe the old set of
// rules.
void ClearOnChild(TChessboard* child, std::uint32_t bit) {
  child->m_uiSpecialHeuristics &= ~bit;
  child->m_iHeuristicsKey = ComputeHeuristicsKey(child);
}

// SH_SWEEPINGWHITEROOK: a rook that leaves the first rank must not hang or
// overtake Black's pawns; an officer taken lifts the rule.
std::uint32_t CheckSweepingRook(const TChessboard* node, TChessboard* child, TMove move, TFigureCode captured) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const int king = child->BlackKingSquare();
  const bool probe = StateOf(node).m_Counters.m_ucQuickerMateNesting != 0;
  const bool blackInCheck = child->m_cBlackKingChecker != CHECKER_NONE;
  if (child->m_ucSquares[to] == WHITE_ROOK && RankOf(to) != 0) {
    // The rook is excused in a nested probe if it did not start on the king's edge line, when it
    // moves from beyond the first rank onto that line, when it leaves Black in check, or when a
    // pinned Black piece is found on its rank.
    const bool exempt = (probe && !OnKingEdgeLine(child, from)) ||
                        (RankOf(from) != 0 && !OnKingEdgeLine(child, from) && OnKingEdgeLine(child, to)) ||
                        blackInCheck || FindPinnedBlackPieceOnRank(child, to) != 0;
    if (!exempt) {
      const int pawn = FirstBlackPawn(child);
      if (captured == EMPTY) {
        // A quiet move may not reach the rank of the pawn found: with the pawn on 12, a rook
        // landing on 8 or higher is rejected. A mating threat along the king's rank excuses this,
        // but only inside a nested probe.
        const bool threat = RankOf(to) == child->m_cBlackKingRank && !IsLastMovedWhitePieceEnPrise(child) && probe &&
                            (blackInCheck || TestMateInOneAfterBlackPass(child));
        if (!threat && pawn >= 0 && RankOf(to) >= RankOf(pawn)) return SH_SWEEPINGWHITEROOK;
      }
      if (CanBlackTake(child, to)) return SH_SWEEPINGWHITEROOK;
      if (KingDistance(to, king) == 1 && !IsDefendedByWhite(child, to)) return SH_SWEEPINGWHITEROOK;
      // With another pawn found on squares 0 to 15, taking a pawn passes only if White would mate
      // at once after a Black pass. If no pass board is available, the move is not rejected.
      if (captured == BLACK_PAWN && pawn >= 0 && pawn <= 15) {
        if (TChessboard* pass = MakeBlackPassOnChildSlot(child); pass != nullptr && !IsWhiteMateInOne(pass))
          return SH_SWEEPINGWHITEROOK;
      }
    }
  }
  if (!IsBlack(captured) || !IsOfficer(captured)) return 0;
  // On the first rank, taking the piece that Black's last move brought there does not lift the
  // rule if that move promoted or a candidate filter is running.
  if (RankOf(to) == 0) {
    const TChessboard* parent = node->m_pParent;
    const TMove last = node->m_LastMove;
    if (parent == nullptr ||
        (last.m_ucTo == to && (StateOf(node).m_Counters.m_ucCandidateFilterNesting != 0 || last.PromotionKind() != 0)))
      return 0;
  }
  if (!BlackKingHasFlightSquare(child, child->m_cBlackKingFile, child->m_cBlackKingRank)) return 0;
  const int checker = child->m_cBlackKingChecker;
  // When no other piece gives check, Black may simply take the capturing man, so it must be out of
  // reach. Under another check only a king next to it matters, and its defence is judged with the
  // king's square vacated.
  bool lift;
  if (checker == CHECKER_NONE || checker == to)
    lift = (KingDistance(to, king) != 1 || IsDefendedByWhite(child, to)) && !CanBlackTake(child, to);
  else
    lift = KingDistance(to, king) != 1 || IsSquareAttackedByWhiteVacating(child, FileOf(to), RankOf(to), king);
  if (lift) ClearOnChild(child, SH_SWEEPINGWHITEROOK);
  return 0;
}

// White's previous move took a Black queen, with White in check now.
bool QueenJustWon(const TChessboard* node, TFigureCode captured) {
  if (captured == BLACK_QUEEN) return true;
  const TChessboard* parent = node->m_pParent;
  if (node->m_cWhiteKingChecker == CHECKER_NONE || parent == nullptr || parent->m_pParent == nullptr) return false;
  // The parent's last move is White's previous one, and the grandparent still shows what stood on
  // its target square.
  return parent->m_pParent->m_ucSquares[parent->m_LastMove.m_ucTo] == BLACK_QUEEN;
}

// A rook can reach the Black king's line through a corner Black does not
// guard (king one step from the edge).
bool HasRookRoute(const TChessboard* b) {
  const int king = b->BlackKingSquare();
  auto clearBetween = [&](int a, int z) {
    const int df = (FileOf(z) > FileOf(a)) - (FileOf(z) < FileOf(a));
    const int dr = (RankOf(z) > RankOf(a)) - (RankOf(z) < RankOf(a));
    for (int f = FileOf(a) + df, r = RankOf(a) + dr; f != FileOf(z) || r != RankOf(z); f += df, r += dr)
      if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
    return true;
  };
  auto routeFrom = [&](int rook) {
    // The corners complete the rectangle of rook and king: rook on 0 and king on 54 give 48 and 6.
    // For a rook already on the king's line they are the king's square and its own, both skipped.
    // A Black man on a corner does not block the route.
    const int corners[2] = {SquareAt(FileOf(rook), RankOf(king)), SquareAt(FileOf(king), RankOf(rook))};
    for (const int corner : corners) {
      if (corner == king || IsWhite(b->m_ucSquares[corner])) continue;
      if (clearBetween(rook, corner) && clearBetween(corner, king) &&
          !IsSquareAttackedByBlack(b, FileOf(corner), RankOf(corner)))
        return true;
    }
    return false;
  };
  if (b->m_bWhiteListsValid) {
    const int rooks = b->m_ucFigureCounts[FC_WHITE_ROOKS] < 2 ? b->m_ucFigureCounts[FC_WHITE_ROOKS] : 2;
    for (int i = 0; i < rooks; ++i)
      if (routeFrom(b->m_ucWhiteRooks[i])) return true;
    return false;
  }
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == WHITE_ROOK && routeFrom(s)) return true;
  return false;
}

// Flight squares of the Black king on the board, the king lifted.
int FlightSquaresKingLifted(const TChessboard* b) {
  TChessboard lifted = *b;
  lifted.m_ucSquares[b->BlackKingSquare()] = EMPTY;
  return CountBlackKingFlightSquares(&lifted);
}

// The depth-variant rule with allowance n, in and out of check.
bool TooManyFlightsDepthVariant(TChessboard* child, int n) {
  const auto* c = child->m_ucFigureCounts;
  // A White king within three squares counts as one more officer: with a queen or rook on the
  // board, two officers and the near king reach 3 and get the milder count.
  const int near = KingDistance(child->WhiteKingSquare(), child->BlackKingSquare()) <= 3 ? 1 : 0;
  if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] != 0 && CountWhiteOfficers(child) + near >= 3)
    return BlackKingHasMoreFlightSquaresEdgeOnce(child, n);
  return BlackKingHasMoreFlightSquaresThan(child, n);
}

std::uint32_t CheckSurroundedUnchecked(const TChessboard* node, TChessboard* child, TMove move, TFigureCode captured) {
  const auto* c = child->m_ucFigureCounts;
  const int officers = CountWhiteOfficers(child);
  const int edge = child->EdgeDistanceOfBlackKing();
  // n is the number of flights tolerated. Queen and rook against a king on the edge raise it from
  // 2 to 3; taking an officer while promoting to a queen then brings it to 5.
  int n = (child->m_uiSpecialHeuristics & SH_SAVEQUEENROOK) && officers == 1 ? 3 : 2;
  if (c[FC_WHITE_QUEENS] > 1 || (child->m_usNodeFlags & NF_BLACK_BARE_KING) ||
      (c[FC_WHITE_ROOKS] != 0 && edge == 0 && (c[FC_WHITE_QUEENS] != 0 || WhitePawnOnUpperRanks(child)))) {
    ++n;
    if (c[FC_WHITE_QUEENS] >= 3 && officers < 5) ++n;
  }
  if (move.PromotionKind() == KIND_QUEEN) ++n;
  if (IsBlack(captured) && IsOfficer(captured)) ++n;
  if (child->m_usNodeFlags & NF_DEPTH_VARIANT)
    return TooManyFlightsDepthVariant(child, n) ? SH_ASSERTBLACKKINGSURROUNDED : 0;
  if (CountBlackOfficers(child) == 0 && officers >= 3) {
    ++n;
    if (captured == BLACK_PAWN) ++n;
  }
  // All rooks together count one, so two rooks without a queen give 1 and need a safe promotion to
  // turn on the per-flight step.
  const int heavy = c[FC_WHITE_QUEENS] + (c[FC_WHITE_ROOKS] != 0 ? 1 : 0);
  const int strong = heavy >= 2 || (heavy == 1 && HasWhitePawnSafePromotion(child)) ? 1 : 0;
  const int limit =
      BlackKingFlightSquaresWithinLimit(child, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(strong));
  // Despite its name, limit holds the flight count found, or 0 when White can deal with every
  // flight. The tests below are excuses for a count above n.
  if (limit <= n) return 0;
  if (c[FC_WHITE_QUEENS] != 0 && c[FC_BLACK_QUEENS] == 0 && QueenJustWon(node, captured)) return 0;
  // Here n is 2 and the count 3: a rook with an open route excuses the move unless the king has a
  // central flight.
  if (n < 3 && limit - n <= 1 && c[FC_WHITE_ROOKS] != 0 && edge == 1 && HasRookRoute(child))
    return BlackKingHasCentralFlightSquare(child) ? SH_ASSERTBLACKKINGSURROUNDED : 0;
  // A count below the number of flights the king had before the move is accepted, even above n.
  if (limit < FlightSquaresKingLifted(node)) return 0;
  if (c[FC_WHITE_QUEENS] == 0 || edge >= 2 || !CanWhiteCaptureUndefendedPieceNextToBlackKing(child) ||
      BlackKingFlightSquaresWithinLimitEdgeHalf(child, static_cast<std::uint8_t>(n),
                                                static_cast<std::uint8_t>(strong)) > n)
    return SH_ASSERTBLACKKINGSURROUNDED;
  return 0;
}

std::uint32_t CheckSurroundedInCheck(const TChessboard* node, TChessboard* child, TMove move, TFigureCode captured) {
  const int checker = child->m_cBlackKingChecker;
  if (checker == CHECKER_DOUBLE) return 0;
  const auto* c = child->m_ucFigureCounts;
  const int officers = CountWhiteOfficers(child);
  const int edge = child->EdgeDistanceOfBlackKing();
  int n = 3;
  // Unlike the rule out of check, these bonuses do not add up: two queens give 4, three with fewer
  // than five officers give 5, and the rook case is considered only otherwise.
  if (c[FC_WHITE_QUEENS] > 1 || (child->m_usNodeFlags & NF_BLACK_BARE_KING))
    n = c[FC_WHITE_QUEENS] >= 3 && officers < 5 ? 5 : 4;
  else if (c[FC_WHITE_ROOKS] != 0 && edge == 0 && (c[FC_WHITE_QUEENS] != 0 || WhitePawnOnUpperRanks(child)))
    n = 4;
  if (move.PromotionKind() == KIND_QUEEN) ++n;
  if (IsBlack(captured) && IsOfficer(captured)) ++n;
  if (child->m_usNodeFlags & NF_DEPTH_VARIANT)
    return TooManyFlightsDepthVariant(child, n) ? SH_ASSERTBLACKKINGSURROUNDED : 0;
  if (BlackKingFlightSquaresWithinLimit(child, n, 0xFE) <= n) return 0;
  if (c[FC_WHITE_QUEENS] != 0 && c[FC_BLACK_QUEENS] == 0 && QueenJustWon(node, captured)) return 0;
  const TChessboard* parent = node->m_pParent;
  // The parent's last move is White's previous one, so a promotion to a queen followed by a queen
  // check from the eighth rank is let through.
  if (checker == move.m_ucTo && child->m_ucSquares[checker] == WHITE_QUEEN && RankOf(move.m_ucFrom) == 7 &&
      parent != nullptr && parent->m_LastMove.PromotionKind() == KIND_QUEEN)
    return 0;
  // A checking queen needs help: three officers and a king on the edge make 3 + 1 = 4 and pass,
  // while three with the king elsewhere are rejected.
  if (checker >= 0 && checker < 64 && child->m_ucSquares[checker] == WHITE_QUEEN)
    return officers + (edge == 0 ? 1 : 0) < 4 ? SH_ASSERTBLACKKINGSURROUNDED : 0;
  return SH_ASSERTBLACKKINGSURROUNDED;
}

using board_geometry::OnOneDiagonal;

// The promoted men Black just moved may not be left alone by White.
std::uint32_t CheckAfterMarkedMove(const TChessboard* node, const TChessboard* child, TMove move) {
  const TSearchStatePlain& st = StateOf(node);
  const std::uint32_t sh = child->m_uiSpecialHeuristics;
  if (sh & SH_DONTLETFIGUREUNBLOCK) {
    // A slot holding 0xFF is skipped; any other square that differs from the listed one rejects
    // the move.
    for (int i = 0; i < st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount && i < 8; ++i) {
      const std::uint8_t kept = child->m_ucKeptBlockedSquares[i];
      if (kept != 0xFF && kept != st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i])
        return SH_DONTLETFIGUREUNBLOCK;
    }
  }
  if ((child->m_usStateFlags & SF_BLACK_PROMOTIONS) == 0) return 0;
  const TMove last = node->m_LastMove;
  const TFigureCode mover = node->m_ucSquares[last.m_ucTo];
  auto* mutableNode = const_cast<TChessboard*>(node);
  if ((sh & SH_DONTLETPROMOTEDQUEENMOVE) && mover == BLACK_QUEEN && last.PromotionKind() == 0 &&
      move.m_ucTo != last.m_ucTo) {
    const TChessProblem* problem = ProblemOf(node);
    const bool startQueens = problem != nullptr && problem->m_pStartBoard != nullptr &&
                             problem->m_pStartBoard->m_ucFigureCounts[FC_BLACK_QUEENS] != 0;
    // If the start board is known to have Black queens, this one may be an original, so the line
    // must show a pawn arriving on its square. Otherwise it is taken as promoted without a search.
    if (!startQueens || BlackPawnReachedSquareWithoutQueenLoss(mutableNode, last.m_ucTo))
      return SH_DONTLETPROMOTEDQUEENMOVE;
  }
  if ((sh & SH_DONTLETPROMOTEDFIGUREMOVE) && IsBlack(mover) && IsOfficer(mover) && move.m_ucTo != last.m_ucTo &&
      BlackPawnReachedSquareWithoutQueenLoss(mutableNode, last.m_ucTo))
    return SH_DONTLETPROMOTEDFIGUREMOVE;
  return 0;
}

}  // namespace

std::uint32_t RejectingHeuristicOfCandidate(const TChessboard* node, TChessboard* child, TMove move) {
  if (node->m_ucSearchMode != 1 || (child->m_uiSpecialHeuristics & kCandidateCheckMask) == 0) return 0;
  const TSearchStatePlain& st = StateOf(node);
  const TFigureCode captured = node->m_ucSquares[move.m_ucTo];
  if ((child->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) &&
      (CountBlackOfficers(child) != 0 || CountWhiteOfficers(child) == 0))
    if (const std::uint32_t reason = CheckSweepingRook(node, child, move, captured)) return reason;
  if ((child->m_uiSpecialHeuristics & SH_ASSERTBLACKKINGSURROUNDED) &&
      !((child->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) && st.m_ForcedMate->m_bForcedMateCycleTwice)) {
    std::uint32_t reason;
    // The strict form has a fixed allowance of 2 and ignores material, captures and checks.
    if (st.m_Heuristics->m_bAssertSurroundedStrict)
      reason = BlackKingHasMoreFlightSquaresEdgeOnce(child, 2) ? SH_ASSERTBLACKKINGSURROUNDED : 0;
    else if (child->m_cBlackKingChecker == CHECKER_NONE)
      reason = CheckSurroundedUnchecked(node, child, move, captured);
    else
      reason = CheckSurroundedInCheck(node, child, move, captured);
    if (reason != 0) return reason;
  }
  if ((child->m_uiSpecialHeuristics & SH_DONTLEAVEMAINDIAGONAL) &&
      (child->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) && IsKingMoveStrict(st) &&
      node->m_ucSquares[move.m_ucFrom] == WHITE_BISHOP) {
    // A bishop sharing a diagonal with the Black king must still share one after moving: with the
    // king on 63, going from 18 to 27 passes and from 18 to 4 is rejected.
    const int king = child->BlackKingSquare();
    if (OnOneDiagonal(move.m_ucFrom, king) && !OnOneDiagonal(move.m_ucTo, king)) return SH_DONTLEAVEMAINDIAGONAL;
  }
  if ((node->m_LastMove.m_ucPromotion & MOVE_MARK_FILTERED) && st.m_Heuristics->m_bDontLetPromotedStrict)
    if (const std::uint32_t reason = CheckAfterMarkedMove(node, child, move)) return reason;
  // This step records and never rejects: the parent shows what Black's last move took. A child
  // rejected above returns without the mark.
  if ((child->m_uiSpecialHeuristics & SH_DONTLOSEANYFIGURES) && node->m_pParent != nullptr) {
    const TFigureCode lost = node->m_pParent->m_ucSquares[node->m_LastMove.m_ucTo];
    if (IsWhite(lost) && IsOfficer(lost)) child->m_usStateFlags |= SF_BLACK_TOOK_OFFICER;
  }
  return 0;
}
