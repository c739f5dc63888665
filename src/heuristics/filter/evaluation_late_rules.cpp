// The last rule group of the evaluation path: rooks against many pawns, a
// shuttling rook, bishops on the main diagonals, threats after a Black
// pass, the White king's walk, the king-zone pressure and the last
// promotions.

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/filter_context_inputs.h"
#include "heuristics/filter/black_king_edge_keeping.h"
#include "heuristics/filter/evaluation_path_predicates.h"
#include "heuristics/filter/evaluation_path_state.h"
#include "heuristics/filter/position_predicate_stand_ins.h"
#include "heuristics/filter/reply_check_stand_ins.h"
#include "heuristics/filter/white_king_route.h"
#include "predicates/short_mate_replies.h"
#include "predicates/square_zone_probes.h"
#include "predicates/white_checking_moves.h"
#include "search/black_king_cage.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"

namespace {

// The callers use this to decide whether the moved man can stay where it landed.
bool CanBlackTake(TChessboard* b, int s) { return CanBlackCaptureOnSquare(b, FileOf(s), RankOf(s)); }

// White's queens, rooks, bishops and knights; king and pawns stay out of the sum, so a result of 1
// means a single piece beside them.
int WhitePieces(const TChessboard* b) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  return fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
}

// A Black pass on the board allows White a short mate.
bool PassAllowsShortMate(TChessboard* c) {
  // The pass is played on the child slot of the given board, so that slot is overwritten. Without
  // a pass board the answer is false and the calling rule does not fire.
  TChessboard* pass = MakeBlackPassOnChildSlot(c);
  if (pass == nullptr) return false;
  if (IsWhiteMateInOne(pass)) return true;
  // A mate in n moves takes 2n - 1 plies, so each search below is asked only when the remaining
  // plies cover it: 3 for two moves, 5 for three, 7 for four.
  const int plies = pass->m_usPliesLeft;
  if (plies <= 1) return false;
  if (plies <= 3) {
    if (IsWhiteMateInTwo(pass)) return true;
  } else {
    // With more than 3 plies left the mate in two is asked on a copy cut down to 3 plies. The pass
    // board keeps its own count, which the longer searches below still need.
    TChessboard* three = ChildSlotOf(pass);
    *three = *pass;
    three->m_pParent = pass->m_pParent;
    three->m_usPliesLeft = 3;
    if (IsWhiteMateInTwo(three)) return true;
  }
  // With 5 or 6 plies left the three-move search is the last one; from 7 on the four-move search
  // follows if the shorter one fails.
  return (plies >= 5 && IsWhiteMateInThree(pass)) || (plies >= 7 && IsWhiteMateInFour(pass));
}

// The moved man attacks the square by its kind (a slider: by sharing the
// line).
bool AttacksByKind(TChessboard* c, TFigureCode man, int from, int s) {
  // This is geometry alone: men standing between the two squares are not looked at, so a queen
  // counts as attacking through a blocker.
  const int df = std::abs(FileOf(from) - FileOf(s)), dr = std::abs(RankOf(from) - RankOf(s));
  switch (man) {
    case WHITE_QUEEN:
      return df == 0 || dr == 0 || df == dr;
    case WHITE_ROOK:
      return df == 0 || dr == 0;
    case WHITE_BISHOP:
      return df == dr;
    case WHITE_KNIGHT:
      // The squared distance is 5 just for steps of 1 and 2, since 1 + 4 = 5; no other pair of
      // whole numbers gives it.
      return df * df + dr * dr == 5;
    case WHITE_PAWN:
      // The pawn case does not use the from square; the board is asked about the target square
      // instead.
      return IsSquareCoveredByWhitePawn(c, FileOf(s), RankOf(s));
    default:
      return false;
  }
}

// Rule 11: the checking man also attacks a lone Black figure that nothing
// defends.
bool HitsLoneBlackFigure(const TChessboard* N, const TCandidateScore& c) {
  TChessboard* C = c.C;
  // s keeps the last figure found, so it names the lone figure only once the count has proved to
  // be 1.
  int s = NO_SQUARE, figures = 0;
  for (const int q : board_geometry::kAllSquares)
    if (IsBlack(C->m_ucSquares[q]) && KindOf(C->m_ucSquares[q]) >= KIND_BISHOP) {
      ++figures;
      s = q;
    }
  // The man is read from the board after the move, so its kind is the one it has on the target
  // square.
  if (figures != 1 || !AttacksByKind(C, C->m_ucSquares[c.m_iTo], c.m_iTo, s)) return false;
  const int to = c.m_iTo;
  std::uint8_t x;
  // A checking man that an unpinned Black man can take wins nothing, so the rule ends here.
  if (FindUnpinnedBlackAttacker(C, FileOf(to), RankOf(to), &x)) return false;
  // Next to the Black king the checking man also needs a White defender, otherwise the king could
  // take it.
  if (KingDistance(to, C->BlackKingSquare()) < 2 && !FindWhiteDefenderOfSquare(C, FileOf(to), RankOf(to), &x))
    return false;
  if (FindBlackDefenderOfSquare(C, FileOf(s), RankOf(s), &x) != 0) return false;
  // White has just moved, so the Black king's square on the node still holds after the candidate.
  const int bk = N->BlackKingSquare();
  const int d = KingDistance(s, bk);
  // From distance 3 the king cannot step next to the figure in one move. At distance 2 it could,
  // through a square adjacent to both, so White must guard those squares. At distance 1 it already
  // stands beside the figure and the answer is false.
  return d >= 3 || (d == 2 && AreCommonNeighboursGuardedByWhite(C, FileOf(s), RankOf(s), FileOf(bk), RankOf(bk)));
}

}  // namespace

// The from argument is the entry point: 1 or less starts at the rook rating, 2 at the shuttle, 3
// at the king and bishop rules, and a larger value at rule 4; the later rules run for any value.
// The rules rewrite c.W one after another in integer arithmetic, so their order matters: 3 halved
// and then doubled gives 2, while doubled and then halved it gives 3. Some results are held at 1
// or more, others may reach 0.
void ApplyLateRules(const TFilterCall& call, const TEvaluationFacts& facts, TCandidateScore& c, int from) {
  TChessboard* N = call.m_pBoard;
  const std::uint8_t* fc = N->m_ucFigureCounts;
  const std::uint32_t word = N->m_uiSpecialHeuristics;
  const TMove move = c.m_Move;
  const int to = c.m_iTo, f = c.m_iFrom;
  const bool captures = c.m_Captured != EMPTY;
  if (from <= 1 && c.W >= 2) {
    // Rule 1: a rook against many pawns (the first three rules only for a
    // candidate with W >= 2 after the rook rules).
    if (c.m_Moved == WHITE_ROOK && (N->m_usNodeFlags & NF_PARALLEL_THRESHOLD) && fc[FC_BLACK_PAWNS] >= 5 &&
        !c.E.m_bHangingMan) {
      // The low two bits of the rating are a level, with 0 ending the rule; the higher bits are
      // flags, compared below in the pairs 0x0C, 0x30 and 0xC0.
      const std::uint8_t v = RateRookRankAgainstBlackMen(c.C, to);
      if ((v & 3) != 0) {
        // The same rating for the rook's old square on the node, so that only an improvement made
        // by this move counts.
        const std::uint8_t g = RateRookRankAgainstBlackMen(N, f);
        // A rook at the king already ends the rule, unless the rating is at
        // its top level and the capture's shut-in answer was 0.
        const bool atKing = IsRookAtOrOpenToBlackKing(N, f) && !((v & 3) == 3 && c.m_ucShutIn < 1);
        // The level must rise, and a rise from 1 to 2 is not enough: 0 to 1, 0 to 2, 1 to 3 and 2
        // to 3 go on.
        if (!atKing && !((g & 3) >= (v & 3) || ((v & 3) == 2 && (g & 3) == 1))) {
          // Keeps the flags the move adds. With W = 12, a new flag in each of the three pairs
          // gives 2, a new one in 0x0C without both others gives 4, and none in 0x0C gives 6.
          const std::uint8_t gained = static_cast<std::uint8_t>(v & ~g);
          if (gained & 0x0C)
            c.W = (gained & 0x30) && (gained & 0xC0) ? std::max(c.W / 6, 1) : std::max(c.W / 3, 1);
          else
            c.W = std::max(c.W / 2, 1);
        }
      }
    }
  }
  if (from <= 2 && facts.m_usRookShuttle != 0 && N->m_pParent != nullptr && N->m_pParent->m_pParent != nullptr) {
    // Rule 2: a rook shuttling while Black can wait.
    const int low = facts.m_usRookShuttle & 0xFF, high = facts.m_usRookShuttle >> 8;
    // The move is tested on the board two plies back, at White's previous turn. The mate searches
    // come last because the cheaper tests can settle the rule first, and the replies are examined
    // only if Black can take the rook.
    if (!((low & 0x80) == 0 && f == low) && f != high && !IsWhiteMoveSafeAndUnpinned(N->m_pParent->m_pParent, move) &&
        PassAllowsShortMate(c.C) && (!CanBlackTake(c.C, to) || DoAllBlackRepliesAllowShortMate(c.C)))
      c.W = std::max(c.W / 6, 1);
  }
  if (from <= 3) {
    // Rule 3: the king beside a promotion; a bishop on a main diagonal.
    if (c.m_Moved == WHITE_KING && !c.E.m_bCheckReply && IsWhiteKingBesidePromotingPawn(c.C)) c.W /= 2;
    const int bk = N->BlackKingSquare();
    if (c.m_Moved == WHITE_BISHOP && IsOnMainDiagonal(to) && SquareColor(to) == SquareColor(bk) &&
        DoesWhiteFigureGuardBlackKingZone(c.C, FileOf(to), RankOf(to)) &&
        !IsBlackKingLineCutByWhiteRook(c.C, FileOf(to), RankOf(to))) {
      // The bishop is newly placed only if its old square was off the main diagonals and did not
      // guard the king's zone either.
      const bool fresh = !IsOnMainDiagonal(f) && !DoesWhiteFigureGuardBlackKingZone(N, FileOf(f), RankOf(f));
      const bool tookFigure = captures && KindOf(c.m_Captured) >= KIND_BISHOP;
      // The limit 0 means that the Black king must have no flight square on the node.
      if ((fresh || tookFigure) && !BlackKingHasMoreFlightSquaresThan(N, 0)) {
        const bool mate = PassAllowsShortMate(c.C);
        // A mate after a pass divides by 3; a figure capture without that mate divides by 2. W = 9
        // becomes 3 or 4.
        if ((mate || tookFigure) && (!CanBlackTake(c.C, to) || DoAllBlackRepliesAllowShortMate(c.C)))
          c.W = mate ? std::max(c.W / 3, 1) : std::max(c.W / 2, 1);
      }
    }
  }
  // Rule 4: the walk along the edge.
  const std::uint8_t edge = filter_inputs::EdgeSwitchSquare(N);
  // 255 stands for no square; the rule also wants a quiet move and the Black king on the edge.
  if ((N->m_usNodeFlags & NF_QUEEN_LINE_MARK) && edge != 255 && !c.E.m_bCheck && N->EdgeDistanceOfBlackKing() == 0) {
    const int df = std::abs(FileOf(to) - FileOf(edge)), dr = std::abs(RankOf(to) - RankOf(edge));
    std::uint8_t x;
    if ((df == 0 || dr == 0 || df == dr) && !FindUnpinnedBlackAttacker(c.C, FileOf(to), RankOf(to), &x) &&
        TestMateInOneAfterBlackPass(c.C)) {
      const int d = KingDistance(c.C->WhiteKingSquare(), c.C->BlackKingSquare());
      if (CanWhiteKeepBlackKingOnEdge(c.C, 2, d == 2)) c.W /= 2;
    }
  }
  // Rule 5: the queen on the Black king's diagonal.
  if (call.m_bQueenDiagonal) {
    const int q = N->m_ucWhiteQueen;
    bool fires;
    if (RankOf(q) == 7) {
      // With a Black man on the diagonal just its capture counts. With none, the queen herself
      // must move diagonally by at most two squares.
      const std::uint8_t h = FindBlackManOnMainDiagonal(N, q);
      fires = h != NO_SQUARE ? to == h
                             : f == q && std::abs(FileOf(to) - FileOf(q)) == std::abs(RankOf(to) - RankOf(q)) &&
                                   KingDistance(q, to) <= 2;
    } else {
      // With the queen off the last rank, the rule wants a move that ends on the last rank of the
      // mover's own file, such as 12 to 60.
      fires = to == SquareAt(FileOf(f), 7);
    }
    // There is no lower limit here: a W below 16 becomes 0.
    if (fires) c.W /= 16;
  }
  // Rule 6: the White king's route.
  if ((word & SH_AREKINGSNEAR) && (word & SH_ONECOLORPLAYPOSSIBLE)) {
    // The fourfold increase comes first and the cases below work against it; a capture ends at
    // twice the old W.
    c.W *= 4;
    if (captures) {
      c.W /= 2;
    } else {
      const TKingRouteAnswer route = FindWhiteKingRouteToBlackKing(c.C);
      const int l = static_cast<std::int8_t>(facts.m_ucKingRouteLength);
      // Lengths and squares are read as signed bytes, so a negative value means no route. Losing a
      // route of length 1 or more makes the factor 16 in total.
      if (static_cast<std::int8_t>(route.m_ucFirstStep) < 0) {
        if (l >= 1) c.W *= 4;
      } else if (l >= 0) {
        const int l2 = static_cast<std::int8_t>(route.m_ucMoves);
        // A shorter route divides, a longer one multiplies. Starting from W = 3, already raised to
        // 12, a route going from 5 to 4 gives 12 / 2 = 6, from 5 to 6 gives 24, and an equal
        // length leaves 12.
        c.W = l2 < l ? c.W / (l - l2 + 1) : c.W * (l2 - l + 1);
      } else {
        // A route that did not exist before cancels the factor 4 from above.
        c.W /= 4;
      }
    }
  }
  // Rule 7: bishops of one colour.
  if (((word & SH_KEEPKINGNEARCORNER) || N->m_usPliesLeft == N->m_usRootPlies) && HasOnlySameColouredWhiteBishops(N) &&
      fc[FC_BLACK_PAWNS] > 0) {
    // p is the file of the Black pawn on the lowest square. A file number is also the number of
    // that file's first-rank square, so a pawn on 27 gives p = 3, the square where it would
    // promote.
    int p = NO_SQUARE;
    for (int s = 8; s < 64 && p == NO_SQUARE; ++s)
      if (IsBlackPawnCode(N->m_ucSquares[s])) p = FileOf(s);
    TAttackerList list;
    if (p != NO_SQUARE && to == p && c.m_Moved == WHITE_BISHOP &&
        ListUnpinnedWhiteAttackersWithXRays(N, FileOf(p), RankOf(p), list) >= 3)
      c.W /= 2;
  }
  // Rule 8: pressure on the king's zone.
  if ((!(word & SH_FINDFORCEDMATE) || N->m_cWhiteKingChecker != CHECKER_NONE) &&
      c.C->m_cBlackKingChecker == CHECKER_NONE && WhitePieces(N) >= 4 &&
      fc[FC_WHITE_ROOKS] + fc[FC_WHITE_QUEENS] >= 1) {
    // A positive d means that the move adds attacks on the king's zone compared with the node.
    const int d = CountWhiteAttacksOnBlackKingZone(c.C) - facts.m_iXRayAttacks;
    if (d != 0) {
      const int bk = N->BlackKingSquare();
      if (IsSquareAttackedByBlackWithoutKing(c.C, FileOf(to), RankOf(to)) ||
          (KingDistance(to, bk) == 1 && !IsSquareAttackedByWhite(c.C, FileOf(to), RankOf(to)))) {
        // A man that can be taken earns at most a halving: W = 10 with d = 3 gives 7, with d = 8
        // it gives 5.
        c.W = std::max(std::max(c.W / 2, 1), c.W - d);
      } else {
        c.W = d < 0 ? 5 * c.W / 4 : std::max(3 * c.W / 4, 1);
        if (std::abs(c.W) >= 2) c.W = d > 0 ? std::max(c.W + d - 1, 1) : std::max(c.W + d + 1, 1);
      }
    }
  }
  // Rule 9: a mate in one without a forced reply.
  if (c.m_bMateInOne && !c.m_bForcedMateReply) c.W = 2 * c.W + (c.W >> 1);
  // Rules 10 and 11: the pawn's double step; a lone Black figure.
  bool askLone = c.E.m_bCheck;
  if (c.m_bMarked && c.m_Moved == WHITE_PAWN && to - f == 16 && !c.E.m_bCheck) {
    askLone = false;
    // A reply starting one square beside the pawn's new square points to the neighbour on the
    // other side. After 12 to 28 and a reply from 29, side is -1 and the pawn on 11 is tested; it
    // must have 19 and 27 empty for its own double step.
    const int e = c.E.m_LastSurvivingReply.m_ucFrom;
    const int side = to - e;
    if (std::abs(side) == 1 && FileOf(f) + side >= 0 && FileOf(f) + side <= 7) {
      const int fsq = f + side;
      if (N->m_ucSquares[fsq] == WHITE_PAWN && fsq + 16 < 64 && N->m_ucSquares[fsq + 8] == EMPTY &&
          N->m_ucSquares[fsq + 16] == EMPTY)
        c.W /= 2;
    }
  }
  if (askLone && HitsLoneBlackFigure(N, c)) c.W /= 2;
  // Rule 12: the record's multipliers.
  if (c.E.m_bQueenCheckParried) c.W *= 2;
  // Two such replies triple W.
  if (c.E.m_nUnblockedFigureReplies != 0 && !(word & SH_SWEEPINGWHITEROOK)) c.W *= c.E.m_nUnblockedFigureReplies + 1;
  // Rule 13: the king-approach mode.
  if (call.m_bKingApproachMode) {
    // This answer shuts out the increases in the other branch.
    if (IsLastWhiteCaptureNearBlackKingSafe(c.C, 3)) {
      c.W /= 3;
    } else {
      if ((word & SH_KEYSQUARE) && TestBlackPawnsBesideKing(c.C)) c.W *= 2;
      if (call.m_ucKingApproachStep == NO_SQUARE) {
        if (!c.E.m_bCheck) c.W *= 2;
      } else if (c.E.m_bCheckReply) {
        // The reply's check is asked before the king's step, so even the advised step is
        // multiplied by 4 when a reply gives check.
        c.W *= 4;
      } else if (c.m_Moved == WHITE_KING && to == call.m_ucKingApproachStep) {
        c.W = 0;
      } else {
        c.W += 1;
      }
    }
  }
  // Rule 14: the cornering switch.
  if (filter_inputs::IsCorneringSwitchOn(N)) {
    // The bishop takes the pawn that Black has just moved.
    if (c.m_Moved == WHITE_BISHOP && IsBlackPawnCode(c.m_Captured) && to == N->m_LastMove.m_ucTo) c.W /= 4;
    const int before = KingDistance(N->WhiteKingSquare(), N->BlackKingSquare());
    const int after = KingDistance(c.C->WhiteKingSquare(), c.C->BlackKingSquare());
    const bool lined = FileOf(N->WhiteKingSquare()) == FileOf(N->BlackKingSquare()) ||
                       RankOf(N->WhiteKingSquare()) == RankOf(N->BlackKingSquare());
    // The kings stood two apart on one file or rank and are still two apart after the king's move;
    // White must have a rook and no queen.
    if (c.m_Moved == WHITE_KING && lined && before == 2 && fc[FC_WHITE_QUEENS] == 0 && fc[FC_WHITE_ROOKS] > 0 &&
        after == 2)
      c.W /= 2;
  }
  // Rule 15: the check of a reply; a promotion that stays safe.
  c.W += c.E.m_bCheckReply;
  // The two conditions share a single halving, even if both hold.
  if (c.E.m_bPromotionStaysSafe ||
      ((c.C->m_LastMove.m_ucPromotion & MOVE_PROMOTION_MASK) != 0 && !CanBlackTake(c.C, to)))
    c.W /= 2;
}
