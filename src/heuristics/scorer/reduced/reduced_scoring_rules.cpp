// The scoring rules of the reduced Black-reply scorer, R1 to R22 in their
// order. Lower scores are searched first: a rule that lowers P (primary,
// weight 4) or S (secondary) recommends the reply.

#include <algorithm>

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/knight_tables.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/promotion_after_every_reply.h"
#include "heuristics/scorer/capture_and_vacated_square_tests.h"
#include "heuristics/scorer/node_facts.h"
#include "heuristics/scorer/reduced/reduced_board_tests.h"
#include "heuristics/scorer/reduced/reduced_scorer_call.h"
#include "heuristics/scorer/reduced/safe_white_promotion.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "heuristics/scorer/scorer_services.h"
#include "heuristics/scorer/sea_snake_rule.h"
#include "heuristics/scorer/side_material.h"
#include "predicates/black_checking_moves.h"
#include "predicates/black_king_neighbourhood.h"
#include "predicates/capture_safety.h"
#include "predicates/check_answer_predicates.h"
#include "predicates/material_and_line_scans.h"
#include "predicates/promotion_chances.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_guarding.h"
#include "predicates/white_king_neighbourhood.h"
#include "predicates/white_promotion_fact.h"
#include "predicates/winning_captures.h"
#include "search/iterative_short_mate_search.h"

namespace {

using namespace scorer_inputs;
using board_geometry::AreAligned;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

// Masks for the node's m_usNodeFlags, read through TReducedCall::Flag, with the exception of
// kLastPawnCost below.
constexpr std::uint16_t kFewMen = 0x2;
constexpr std::uint16_t kLightMaterial = 0x8;
constexpr std::uint16_t kBishopFlag = 0x10;
constexpr std::uint16_t kStrongBlackFlag = 0x100;
constexpr std::uint16_t kMainDiagonalPawn = 0x200;
constexpr std::uint16_t kBareKingPawn = 0x400;
// Belongs to a different word from its neighbours: KingReply tests it against m_usStateFlags
// directly, so passing it to Flag() would read the wrong bits.
constexpr std::uint16_t kLastPawnCost = 0x800;
constexpr std::uint32_t kEdgeHeuristics = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE;
constexpr std::uint32_t kPromotedMoves = SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE;
// Both bits are needed together, which Has() cannot express because it accepts either one;
// SurroundedWithoutLosses therefore compares the masked word with the whole mask.
constexpr std::uint32_t kSurroundedAndNoLoss = SH_ASSERTBLACKKINGSURROUNDED | SH_DONTLOSEANYFIGURES;
// Serves files and ranks alike: index 3 or 4 is central and gives 0, index 0 or 7 gives 3.
constexpr std::int8_t kCentreDistance[8] = {3, 2, 1, 0, 0, 1, 2, 3};

using board_geometry::Abs;
int FileDistance(int a, int b) { return Abs(FileOf(a) - FileOf(b)); }
int RankDistance(int a, int b) { return Abs(RankOf(a) - RankOf(b)); }
bool Gives(const TChessboard* child) { return child->m_cWhiteKingChecker != CHECKER_NONE; }
// The rank is computed against the node, so the men counted there include the one being captured.
int Rank(const TReducedCall& call, std::uint8_t kind) { return PlainCaptureRank(kind, call.m_pNode); }
int EdgeOf(const TChessboard* b) { return (b->m_usStateFlags & SF_EDGE_DISTANCE) >> SF_EDGE_DISTANCE_SHIFT; }
int WhitePiecesOf(const TChessboard* b) { return SidePieces(b, true); }

// R1.
void CheckingReply(TReducedCall& call, std::int16_t base) {
  // Must run before the other rules, because it assigns P and S from base instead of adjusting
  // them and would wipe out earlier terms. Base is P on entry, and S is derived from it as well.
  TReducedReply& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  if (!Gives(child)) return;
  // In the second pass a check gets one flat score, P = base - 15 and S = base, and the finer
  // distinctions below are skipped.
  if (call.m_bSecondPass) {
    r.m_shPrimary = static_cast<std::int16_t>(base - 15);
    r.m_shSecondary = base;
    return;
  }
  if (r.m_Move.PromotionKind() == KIND_KNIGHT) {
    r.m_shSecondary = static_cast<std::int16_t>(base - 2);
  } else if (call.Flag(kFewMen)) {
    r.m_shPrimary = static_cast<std::int16_t>(base - 3);
    if (r.m_MovedMan == BLACK_QUEEN) r.m_shSecondary = static_cast<std::int16_t>(base - 1);
  } else if (call.PliesLeft() > 19 && IsLastMovedFigureCapturableForFree(child)) {
    r.m_shSecondary = static_cast<std::int16_t>(base + Rank(call, KindOf(r.m_MovedMan)) - 5);
    if (TestBlackDefenceOfPawnSquare(child, r.m_iTo, 0)) ++r.m_shSecondary;
  } else {
    r.m_shSecondary = static_cast<std::int16_t>(base - 6);
  }
  const int wk = node->WhiteKingSquare();
  // What follows is for checks where the moved man is not the sole checker, that is discovered and
  // double checks, and where White has at most two pieces. The moved man can then use the tempo.
  if (r.m_iTo == child->m_cWhiteKingChecker || call.m_iWhitePieces > 2) return;
  // No extra credit if the White king could simply take the moved man: it stands next to him and
  // no Black man covers it.
  if (KingDistance(r.m_iTo, wk) == 1 && !IsSquareAttackedByBlack(child, FileOf(r.m_iTo), RankOf(r.m_iTo))) return;
  if (r.m_ucCapturedKind != 0) r.m_shSecondary -= Rank(call, r.m_ucCapturedKind);
  const std::uint8_t q = FindWhiteQueenOrRookSquare(child);
  // A Black reply leaves the White men on their squares, so the piece found on the child can be
  // looked up on the node under the same square.
  if (q != NO_SQUARE && DoesFigureAttackSquare(child, q, r.m_iTo))
    r.m_shPrimary -= Rank(call, KindOf(node->m_ucSquares[q]));
}

// R2.
void StrongLinePiece(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  // Read from the child, so a promoted piece counts as what it became and not as a pawn.
  const TFigureCode man = child->m_ucSquares[r.m_iTo];
  if (!call.m_Pass.m_bStrongBlack || !(man & (KIND_BISHOP | KIND_ROOK))) return;
  const int f = r.m_iFrom, wk = node->WhiteKingSquare();
  const bool orthogonal = FileOf(f) == FileOf(wk) || RankOf(f) == RankOf(wk);
  const bool diagonal = FileDistance(f, wk) == RankDistance(f, wk);
  const bool rookLine = (man & KIND_ROOK) && orthogonal;
  const bool bishopLine = (man & KIND_BISHOP) && diagonal && !rookLine;
  if (rookLine || bishopLine) {
    // Walks from the square being left towards the White king, counting the men in between and
    // remembering the last one. The loop ends at the king because the line test above has shown
    // that both squares share a line.
    const int step = board_geometry::LineFromTo(f, wk).step;
    int between = 0, last = -1;
    for (int s = f + step; s != wk; s += step)
      if (node->m_ucSquares[s] != EMPTY) ++between, last = s;
    // Exactly one man in between means the piece may already be holding a pin. With a rook on e8,
    // a knight on e4 and the king on e1, leaving the e-file gives that pin up.
    if (between == 1) {
      const TFigureCode w = node->m_ucSquares[last];
      const bool lineMan = rookLine ? (w & WHITE_ROOK_OR_QUEEN) == WHITE_ROOK_OR_QUEEN
                                    : (w & WHITE_BISHOP_OR_QUEEN) == WHITE_BISHOP_OR_QUEEN;
      // A man that moves along this very line, or a pawn, does not count as usefully pinned, so
      // leaving it costs nothing here.
      if ((w & 0x40) && w != WHITE_PAWN && !lineMan) {
        std::uint8_t taker;
        const bool takeable =
            (KingDistance(wk, f) == 1 && !IsSquareAttackedByBlackOrKingVacating(node, FileOf(f), RankOf(f), wk)) ||
            FindUnpinnedWhiteAttacker(node, FileOf(f), RankOf(f), &taker);
        // The old pin was not under threat of capture, so making a new one is no gain and the rule
        // gives nothing.
        if (!takeable) return;
      }
    }
  }
  const std::uint8_t pin = TestPinByLastBlackMove(child);
  if (pin == 0) return;
  const int t = r.m_iTo;
  // The new pin is credited when White does not attack the pinning piece or when a Black man other
  // than the king protects it; kind 1 gives P - 2, other kinds P - 5.
  if (!IsSquareAttackedByWhite(child, FileOf(t), RankOf(t)) ||
      IsSquareAttackedByBlackWithoutKing(child, FileOf(t), RankOf(t)))
    r.m_shPrimary -= pin == 1 ? 2 : 5;
}

// R3.
void FirstRankPawnPath(TReducedCall& call) {
  const TReducedReply& r = call.m_Reply;
  const TFigureCode* sq = call.m_pNode->m_ucSquares;
  const int f = r.m_iFrom, t = r.m_iTo;
  // The man leaves the first rank from directly in front of a Black pawn on the second, which
  // clears that pawn's promotion square. A rook going from a1 to a5 with a pawn on a2 gets S - 7.
  if (RankOf(f) != 0 || sq[8 + FileOf(f)] != BLACK_PAWN) return;
  // Moving along the first rank to a square that blocks another pawn in the same way wins nothing:
  // a1 to b1 with pawns on a2 and b2 is left unscored.
  if (RankOf(t) == 0 && sq[8 + FileOf(t)] == BLACK_PAWN) return;
  call.m_Reply.m_shSecondary -= 7;
}

// R4.
void SurroundedWithoutLosses(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  // Requires both bits of the pair, hence the comparison instead of Has().
  if ((call.Sh() & kSurroundedAndNoLoss) != kSurroundedAndNoLoss) return;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  if (r.m_MovedMan != BLACK_KING) {
    if (CanBlackFigureCaptureWhitePiece(child, r.m_iTo)) r.m_shSecondary -= 2;
    if (AttacksWhitePieceNearBlackKing(child, r.m_iTo)) r.m_shSecondary -= 2;
  } else {
    // With the king lifted: a square behind it on a White line is no flight.
    const std::uint8_t a = CountBlackKingFlightsKingLifted(node), b = CountBlackKingFlightsKingLifted(child);
    // The two tests exclude each other: gaining flight squares gives S - 2, keeping their number
    // gives S - 1, and losing some gives nothing.
    if (b > a) r.m_shSecondary -= 2;
    if (b == a) r.m_shSecondary -= 1;
  }
  // The distance is taken to the king's square on the child, so a capture by the king himself has
  // distance 0 and qualifies.
  if (r.m_ucCapturedKind != 0 && KingDistance(r.m_iTo, child->BlackKingSquare()) <= 2) r.m_shPrimary -= 2;
}

// R6.
void SweepingRook(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  if (!call.Has(SH_SWEEPINGWHITEROOK)) return;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int t = r.m_iTo;
  if (IsBlackPawnCode(r.m_MovedMan)) {
    // Checks and captures by pawns are exempt; the terms below concern quiet pawn moves.
    if (Gives(child) || r.m_ucCapturedKind != 0) return;
    // Pawn moves are graded by how far they get: +7 for a double step (from minus to is 16), +5
    // for a single step short of the last rank, and a promotion is judged separately.
    if (r.m_iFrom - t == 16) {
      r.m_shPrimary += 7;
    } else if (RankOf(t) >= 1) {
      r.m_shPrimary += 5;
    } else {
      TAttackerList list;
      // A promotion is charged like an ordinary step if an unpinned White rook can take the new
      // piece and no Black man protects its square. Otherwise it is recommended, by 2 for a queen
      // and 1 for another piece.
      const int n = ListUnpinnedWhiteAttackers(child, FileOf(t), RankOf(t), list);
      bool rook = false;
      // The list entries can carry more than the square, so the mask keeps the six square bits.
      // The rook is looked up on the node, where White stands as on the child.
      for (int i = 0; i < n && !rook; ++i) rook = node->m_ucSquares[list[i] & 63] == WHITE_ROOK;
      std::uint8_t taker;
      if (rook && !FindBlackAttacker(child, FileOf(t), RankOf(t), &taker))
        r.m_shPrimary += 5;
      else
        r.m_shPrimary -= r.m_Move.PromotionKind() == KIND_QUEEN ? 2 : 1;
    }
    return;
  }
  if (r.m_MovedMan == BLACK_KING) return;
  const int king = node->BlackKingSquare();
  // Landing on the king's file or rank with nothing in between costs 3. The walk is tested on the
  // node, so the moving man still stands on its old square there.
  if ((FileOf(t) == FileOf(king) || RankOf(t) == RankOf(king)) && IsWalkClear(node, t, king)) r.m_shPrimary += 3;
}

// R7.
void DiagonalPiece(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  const int d = call.m_Pass.m_ucDiagonalPiece;
  // Applies to one particular man, the one found by the pass facts; replies by other men leave the
  // rule here.
  if (d == NO_SQUARE || r.m_iFrom != d) return;
  if (r.m_ucCapturedKind != 0) r.m_shPrimary -= Rank(call, r.m_ucCapturedKind);
  const int king = call.m_pNode->BlackKingSquare();
  // Unequal file and rank distances mean that the target lies on neither diagonal through the
  // king, so the piece has left the line it stood on, which is rewarded with 20.
  if (FileDistance(r.m_iTo, king) != RankDistance(r.m_iTo, king)) r.m_shPrimary -= 20;
}

// R8's material step.
void MaterialStep(TReducedCall& call, int rank) {
  TReducedReply& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  // Three states are kept so that the costly promotion search runs at most once here: the second
  // step reuses a known answer and searches only if the first step did not.
  enum { Undecided, Found, None } answer = Undecided;
  // The material bonus needs a reason: the strong-Black flag, or one of the two mating heuristics
  // with more than three Black pieces and Black ahead in material. Without one, the first step is
  // skipped.
  const bool undecided = !call.Flag(kStrongBlackFlag) &&
                         (!call.Has(SH_ASSERTBLACKKINGSURROUNDED | SH_FINDFORCEDMATE) || call.m_iBlackPieces <= 3 ||
                          GetBlackPieceMaterial(node) <= GetWhitePieceMaterial(node));
  if (!undecided) {
    answer = FindSafeWhitePromotion(child, 48) != 0 ? Found : None;
    // Captures has already subtracted the rank once, so this doubles it: a capture of rank 5 costs
    // P 10 in total, provided White has no safe promotion left on the child.
    if (answer == None) r.m_shPrimary -= rank;
  }
  // A capture within two squares of the Black king, while White has at most three pieces, weakens
  // the ring around him. It earns 5 more under the same promotion condition.
  if (call.Has(SH_ASSERTBLACKKINGSURROUNDED) && call.m_iWhitePieces <= 3 &&
      KingDistance(r.m_iTo, node->BlackKingSquare()) <= 2) {
    if (answer == None || (answer == Undecided && FindSafeWhitePromotion(child, 48) == 0)) r.m_shPrimary -= 5;
  }
}

// R8.
void Captures(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  if (r.m_ucCapturedKind == 0) return;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const std::uint8_t* c = node->m_ucFigureCounts;
  const int rank = Rank(call, r.m_ucCapturedKind);
  r.m_shPrimary -= rank;
  // Recorded for KingReply, which runs later and drops an edge penalty when the king took such a
  // man.
  r.m_bTookMinorOrMore = rank >= 2;
  if (rank == 1) {
    const int t = r.m_iTo;
    // The captured pawn stood one step from promotion and could have promoted safely on the node.
    // Removing it gives S - 10 if White is left without rook and queen, or S - 6 if he has a rook
    // but no queen.
    if (RankOf(t) == 6 && FindSafeWhitePromotion(node, t) == t) {
      const std::uint8_t* cc = child->m_ucFigureCounts;
      if (cc[FC_WHITE_ROOKS] + cc[FC_WHITE_QUEENS] == 0)
        r.m_shSecondary -= 10;
      else if (c[FC_WHITE_QUEENS] == 0)
        r.m_shSecondary -= 6;
    } else if (RankOf(t) != 6 && !call.Flag(kFewMen)) {
      // With primary weight 4, an ordinary pawn capture in a fuller position nets 4 * -1 + 3 = -1,
      // hardly better than a quiet move. Pawns on the seventh rank are spared this surcharge.
      r.m_shSecondary += 3;
    }
    // Against bare pawns, a capture on the rank of the most advanced free pawn counts in P; other
    // pawn captures count in S.
    if (call.m_iWhitePieces == 0) {
      if (call.m_Pass.m_ucFreePawn != NO_SQUARE && RankOf(t) == RankOf(call.m_Pass.m_ucFreePawn))
        r.m_shPrimary -= 1;
      else
        r.m_shSecondary -= 1;
    }
    // Rank 1 ends here, so pawn captures do not reach the material step.
    return;
  }
  if (rank >= 3) {
    const bool noPawnFewMinors = c[FC_WHITE_PAWNS] == 0 && c[FC_WHITE_KNIGHTS] + c[FC_WHITE_BISHOPS] <= 1;
    // Counted on the node, so the captured man is included: when a rook or queen is taken, a value
    // of 1 means White's last heavy piece goes.
    const int heavies = c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS];
    // Forced-mate mode has two large bonuses of its own. Both return after the material step so
    // that the general terms below are not added on top.
    if (call.Has(SH_FINDFORCEDMATE)) {
      if (r.m_ucCapturedKind == KIND_QUEEN && FindSafeCheckingWhitePromotion(child) == 0) {
        r.m_shPrimary -= 11;
        MaterialStep(call, rank);
        return;
      }
      if (r.m_ucCapturedKind == KIND_ROOK && heavies == 1 && FindSafeWhitePromotion(child, 48) == 0) {
        // Taking the last rook of a White side without pawns and with at most one minor piece
        // gives 11, otherwise 7; both require that no safe White promotion remains.
        r.m_shPrimary -= noPawnFewMinors ? 11 : 7;
        MaterialStep(call, rank);
        return;
      }
    }
    if (heavies == 1) {
      r.m_shSecondary -= call.Has(SH_FINDFORCEDMATE) ? 6 : 2;
      if (noPawnFewMinors) r.m_shPrimary -= 11;
    } else if (c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] != 0) {
      r.m_shSecondary -= 2;
      // Black must still be ahead after White's promotion threats are deducted from his material;
      // a lead that a new queen would cancel earns nothing.
      if (SideMaterial(child, false) - EvaluateWhitePromotionThreats(child) > SideMaterial(child, true))
        r.m_shPrimary -= 2;
    }
  }
  MaterialStep(call, rank);
}

// R9.
void StepBesideOwnKing(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  const int king = call.m_pNode->BlackKingSquare();
  const bool takesNothing = r.m_Move.IsNull() || call.m_pNode->m_ucSquares[r.m_iTo] == EMPTY;
  // A man arriving beside its own king without taking anything fills a square the king might need.
  // A man that was already beside him only shifts and is not charged.
  if (r.m_MovedMan != BLACK_KING && KingDistance(r.m_iTo, king) == 1 && KingDistance(r.m_iFrom, king) != 1 &&
      takesNothing)
    r.m_shSecondary += 1;
}

// R10. May end the call by its short search (not in forced-mate mode).
void Promotion(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  const std::uint8_t kind = r.m_Move.PromotionKind();
  if (kind == 0) return;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  // Any promotion gets this; the queen terms below add to it. With one White piece, 19 plies left
  // and no special bits, a new queen reaches P - 6 and S - 4.
  r.m_shSecondary -= 2;
  if (kind == KIND_QUEEN) {
    r.m_shPrimary -= 4;
    if (call.Flag(kFewMen) || call.m_iWhitePieces <= 1) r.m_shPrimary -= 2;
    if (call.PliesLeft() >= 19) r.m_shSecondary -= 2;
    if (call.Has(kPromotedMoves)) r.m_shPrimary -= call.m_iWhitePieces <= 2 ? 3 : 1;
    if (call.Has(SH_SAVEQUEENROOK)) r.m_shPrimary -= 7;
  } else {
    r.m_shPrimary -= Rank(call, kind);
    if (call.Has(SH_DONTLETPROMOTEDFIGUREMOVE)) r.m_shSecondary -= 2;
  }
  // The rest concerns promotions that give check with at least 13 plies left and a White king with
  // two free neighbour squares or fewer, where a quick finish is plausible enough to pay for a
  // search.
  if (!Gives(child) || call.PliesLeft() < 13 || CountWhiteKingFreeNeighbourSquares(child) > 2) return;
  // The search may end the call, so it is barred in forced-mate mode, when the scorer only orders,
  // and in search modes of 2 and above.
  if (!call.m_bForcedMate && !call.m_bOrdersOnly && node->m_ucSearchMode < 2) {
    const int found = SearchShortMateIteratively(child, 2, 2, true);
    if (found != 0) {
      // With code 3 the repetition level has to be handed to the parent before leaving, since the
      // decided call goes no further through the rules.
      if (found == 3) PassRepetitionLevelUp(*call.m_pState, call.PliesLeft());
      call.m_bDecided = true;
      // Stored negated because the search ran on the child. ScoreReducedReply sees m_bDecided and
      // stops, so the reply's score parts stay unfinished and must not be used.
      call.m_iDecision = -found;
      return;
    }
  }
  // Reached when the search was barred or found nothing: the check is still worth a little.
  r.m_shSecondary -= 2;
}

int KingEdgeTerm(const TReducedCall& call, int kingSquare, int edge) {
  return KingEdgeWeight(kingSquare, edge, call.m_pNode->m_usNodeFlags);
}

// R11.
void KingReply(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  if (r.m_MovedMan != BLACK_KING) return;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  // Counts the king replies graded in this pass; the counter belongs to the pass facts, not to the
  // reply.
  ++call.m_Pass.m_ucKingReplies;
  const int f = r.m_iFrom, t = r.m_iTo;
  // Adds the change of the king's approach cost to the pawn between node and child: from 5 to 3
  // gives P - 2. The cast brings the child's value to the signed byte type in which the node's is
  // kept.
  if (node->m_usStateFlags & kLastPawnCost)
    r.m_shPrimary += static_cast<std::int8_t>(
                         GetBlackKingApproachCost(child, call.m_Pass.m_iLastPawnFile, call.m_Pass.m_iLastPawnRank)) -
                     call.m_Pass.m_cLastPawnApproachCost;
  if (call.Has(kEdgeHeuristics)) {
    const int bk = node->BlackKingSquare();
    const int nodeEdge = EdgeDistance[FileOf(bk)] + EdgeDistance[RankOf(bk)];
    if (call.Has(SH_KEEPKINGONTHEEDGE)) {
      // Leaving the edge is what Black wants when the heuristic tries to hold him there. The
      // reward grows with the node king's summed file and rank edge distances.
      if (EdgeOf(child) != 0) r.m_shSecondary -= 4 + nodeEdge;
    } else {
      const int before = std::min(EdgeDistance[FileOf(bk)], EdgeDistance[RankOf(bk)]);
      const int after = std::min(EdgeDistance[FileOf(t)], EdgeDistance[RankOf(t)]);
      // The looser variant rewards a step that increases the distance to the nearest edge.
      if (before < after) r.m_shSecondary -= 2 + nodeEdge;
    }
  }
  const std::uint8_t* c = node->m_ucFigureCounts;
  if (call.Flag(kBareKingPawn) && c[FC_WHITE_PAWNS] == 1 && c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] == 0) {
    // The count test above guarantees one White pawn, so the scan finds it. The limit of 56 below
    // keeps the square in front of it on the board.
    int pawn = 0;
    while (pawn < 64 && node->m_ucSquares[pawn] != WHITE_PAWN) ++pawn;
    if (pawn < 56) {
      const int n = pawn + 8;
      if (t == pawn) {
        r.m_shPrimary -= c[FC_WHITE_KNIGHTS] + c[FC_WHITE_BISHOPS] <= 1 ? 3 : 1;
      } else {
        const auto g = [n](int x) {
          const int df = FileDistance(x, n), dr = RankDistance(x, n);
          // Distance to the square in front of the pawn, with the longer direction counted twice.
          // With a pawn on e4 that is e5: a king on g7 has 2 * 2 + 2 = 6, on f6 it has 2 * 1 + 1 =
          // 3, so the step gives S - 3.
          return 2 * std::max(df, dr) + std::min(df, dr);
        };
        r.m_shSecondary += g(t) - g(f);
      }
    }
    // In this ending the chase of the pawn replaces the general edge term.
    return;
  }
  const int e = EdgeOf(child);
  // Negative when the king's new square is better for Black than the node's target weight.
  int d = KingEdgeTerm(call, t, e) - call.m_Pass.m_cEdgeTarget;
  if (!call.Flag(kLightMaterial) && call.Flag(kFewMen)) {
    // Differences of 4 and more are enlarged by 8, while smaller ones stay as they are because d /
    // 4 truncates to 0: 5 becomes 13, -4 becomes -12 and 3 remains 3.
    if (d != 0) d += 8 * Sign(d / 4);
    // Winning a piece outweighs a worse king square, so the penalty is dropped. A zero made here
    // can still qualify for the bonus on the next line.
    if (d > 0 && r.m_bTookMinorOrMore) d = 0;
    if (d == 0 && e == 0 && c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] < 2) r.m_shPrimary -= 2;
  }
  // True for squares off the border, b2 to g7. With the surrounded-king heuristic a king going
  // there is not charged, though an improvement (negative d) still counts.
  const bool inner = t >= 9 && t <= 54 && FileOf(t) >= 1 && FileOf(t) <= 6;
  if (!(call.Has(SH_ASSERTBLACKKINGSURROUNDED) && d >= 0 && inner)) r.m_shSecondary += d;
}

// R12.
void BishopReply(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  if (r.m_MovedMan != BLACK_BISHOP) return;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int f = r.m_iFrom, t = r.m_iTo;
  if (call.Has(SH_KEYDIAGONAL) && IsOnDiagonalOfMove(t, TMove::FromWord(KeyDiagonal(node)))) r.m_shPrimary -= 3;
  if (call.Flag(kBishopFlag)) {
    if (r.m_ucCapturedKind != 0) {
      r.m_shPrimary -= 2;
    } else {
      const std::uint8_t g = FindWhitePieceOnDiagonals(child, t);
      // Credited when the bishop sees a White man from its new square and saw none from its old
      // one; a bishop that already had a target gains nothing.
      if (g != NO_SQUARE && FindWhitePieceOnDiagonals(node, f) == NO_SQUARE) {
        r.m_shPrimary -= 1;
        // A pawn whose square in front is occupied cannot step away from the bishop, so it is a
        // better target.
        if (g < 56 && node->m_ucSquares[g] == WHITE_PAWN && node->m_ucSquares[g + 8] != EMPTY) r.m_shPrimary -= 2;
      }
    }
  }
  static constexpr int kCorners[4] = {0, 7, 56, 63};
  // For each corner, the two ends of the diagonal that holds both exits of a knight standing
  // there. A knight on a1 can go to b3 or c2, and a bishop on d1 or a4 covers both.
  static constexpr int kPairs[4][2] = {{3, 24}, {4, 31}, {32, 59}, {60, 39}};
  for (int i = 0; i < 4; ++i) {
    if (node->m_ucSquares[kCorners[i]] != WHITE_KNIGHT) continue;
    // Arriving at such a square gains 2 and leaving it loses 2, so a move from one end to the
    // other, d1 to a4, comes out even.
    if (t == kPairs[i][0] || t == kPairs[i][1]) r.m_shPrimary -= 2;
    if (f == kPairs[i][0] || f == kPairs[i][1]) r.m_shPrimary += 2;
  }
}

// R13.
void KnightReply(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  if (r.m_MovedMan != BLACK_KNIGHT) return;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int f = r.m_iFrom, t = r.m_iTo;
  if ((r.m_ucCapturedKind == 0 || r.m_ucCapturedKind == KIND_PAWN) && !Gives(child)) {
    const auto centre = [](int s) { return std::max(kCentreDistance[RankOf(s)], kCentreDistance[FileOf(s)]); };
    // The worse of the file and rank distances counts: g8 has 3 and f6 has 1, so that move gives S
    // - 2.
    r.m_shSecondary += centre(t) - centre(f);
    if (call.Flag(kFewMen)) {
      const int bk = node->BlackKingSquare();
      // Half the approach to the own king, truncated: from distance 5 to 2 gives S - 1, while a
      // change of a single square gives 0.
      r.m_shSecondary += -((KingDistance(f, bk) - KingDistance(t, bk)) / 2);
    }
  }
  if (call.m_iWhitePieces <= 2 && call.m_iBlackPieces >= 2) {
    const int cls = KnightMoveClassBySquare[t];
    for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
      // The offsets come from the target square's class, which keeps the jumps on the board
      // without a border test.
      const int s = t + KnightMoveOffsetsByClass[cls][i];
      // Counts White men attacked by the knight whose code has bit 0x04 or 0x08 set; each one
      // lowers S by 1.
      if ((child->m_ucSquares[s] & 0x4C) >= 0x44 && (child->m_ucSquares[s] & 0x40)) r.m_shSecondary -= 1;
    }
  }
}

std::uint8_t CachedInterpositions(TReducedCall& call, int from, bool blackKing) {
  // The two kings share one array, the Black king's counts starting at 64. Entries describe the
  // node, so they serve every reply from the same square within a pass.
  std::uint8_t& e = call.m_Pass.m_ucInterpositions[from + (blackKing ? 64 : 0)];
  if (e == NO_SQUARE) {
    const TChessboard* node = call.m_pNode;
    e = ListInterpositionSquares(node, blackKing ? node->BlackKingSquare() : node->WhiteKingSquare(), from);
  }
  return e;
}

// R14 and R15's interposition terms.
void InterpositionTerms(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  // The node's count from the old square minus the child's count from the new one, so a gain of
  // interposition squares lowers S. The old count is cached, while the new one depends on the
  // reply.
  r.m_shSecondary +=
      CachedInterpositions(call, r.m_iFrom, false) - ListInterpositionSquares(child, child->WhiteKingSquare(), r.m_iTo);
  // The same comparison towards the Black king is made only when White has at least three rooks,
  // bishops and queens.
  if (call.m_Pass.m_iHeavyAndBishops >= 3)
    r.m_shSecondary += CachedInterpositions(call, r.m_iFrom, true) -
                       ListInterpositionSquares(child, child->BlackKingSquare(), r.m_iTo);
}

// R14.
void RookReply(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  if (r.m_MovedMan != BLACK_ROOK) return;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int f = r.m_iFrom, t = r.m_iTo, bk = node->BlackKingSquare(), wk = node->WhiteKingSquare();
  if (call.Flag(kFewMen)) {
    // Distances beyond 3 are treated as equal, so the rook is drawn to its king only at close
    // range: 3 to 2 gives P - 1, 6 to 4 gives nothing.
    r.m_shPrimary += Sign(std::min(KingDistance(t, bk), 3) - std::min(KingDistance(f, bk), 3));
    return;
  }
  if (call.Has(SH_KEYLINE) && FileOf(t) == KeyLine(node)) {
    r.m_shPrimary -= 3;
    return;
  }
  // A quarter of the mobility change, truncated towards zero: 7 to 12 squares gives S - 1, and a
  // loss of three squares costs nothing.
  r.m_shSecondary -= (CountOrthogonalMobilityForBlack(child, t) - call.m_Pass.m_Mobility.Rook(call.m_pNode, f)) / 4;
  if (FileOf(f) == FileOf(wk) || RankOf(f) == RankOf(wk)) r.m_shSecondary += 1;
  // Together with the line above, moving along the White king's file or rank cancels out; reaching
  // one gains 1 and leaving one costs 1.
  if (FileOf(t) == FileOf(wk) || RankOf(t) == RankOf(wk)) r.m_shSecondary -= 1;
  if (SeesUndefendedWhiteMinorOnLines(child, t)) r.m_shSecondary -= 1;
  if (node->m_ucFigureCounts[FC_BLACK_QUEENS] != 0) InterpositionTerms(call);
}

// R15.
void QueenReply(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  if (r.m_MovedMan != BLACK_QUEEN || r.m_ucCapturedKind != 0) return;
  TChessboard* child = r.m_pChild;
  const std::uint8_t a = call.m_Pass.m_Mobility.Queen(call.m_pNode, r.m_iFrom);
  const auto n = static_cast<std::uint8_t>(CountDiagonalMobilityForBlack(child, r.m_iTo) +
                                           CountOrthogonalMobilityForBlack(child, r.m_iTo));
  // A hemmed-in queen gets a finer scale. From 2 to 14 squares is 12 / 4 = 3 and goes to P; from
  // 12 to 20 is 8 / 6 = 1 and goes to S, because both counts exceed 10.
  const int q = (n - a) / (a <= 3 ? 4 : 6);
  if (q != 0) {
    if (n > 10 && a > 10)
      r.m_shSecondary -= q;
    else
      r.m_shPrimary -= q;
  } else if (n > 2 * a && a < 5) {
    // Catches gains that the division rounds away: from 1 to 4 squares gives 3 / 4 = 0, yet
    // mobility has more than doubled.
    r.m_shPrimary -= 1;
  }
  InterpositionTerms(call);
}

// R16.
void PawnReply(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  if (!IsBlackPawnCode(r.m_MovedMan)) return;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int f = r.m_iFrom, t = r.m_iTo, bk = node->BlackKingSquare();
  const bool doubleStep = f - t == 16;
  // The pawn needs RankOf(t) further moves to promote, and the test asks for one Black move more
  // than that. A pawn on the third rank (index 2) needs at least 6 plies on the child.
  if (RankOf(t) != 0 && child->m_usPliesLeft / 2 >= RankOf(t) + 1) {
    bool blocked = false;
    for (int s = t - 8; s >= 0 && !blocked; s -= 8) {
      const TFigureCode code = child->m_ucSquares[s];
      // White men and Black pawns block the path; other Black pieces do not, since they can step
      // aside.
      blocked = (code & 0x40) || IsBlackPawnCode(code);
    }
    if (blocked) {
      if (call.m_iBlackPieces + call.m_iWhitePieces <= 2) r.m_shSecondary += 4;
    } else if (call.Flag(kFewMen)) {
      r.m_shPrimary -= 1;
      if (doubleStep) r.m_shSecondary -= 1;
      if (RankOf(t) == 1) r.m_shSecondary -= 2;
    } else {
      r.m_shSecondary -= RankOf(t) <= 2 ? 2 : 1;
      if (RankOf(t) == 1 && node->m_ucSquares[t - 8] == EMPTY) {
        const int promo = t - 8;
        // White controls the pawn's square and no Black man answers. The same is asked of the
        // promotion square with the pawn lifted, so that lines running through it count.
        const bool held = IsSquareAttackedByWhite(child, FileOf(t), RankOf(t)) &&
                          !IsSquareAttackedByBlack(child, FileOf(t), RankOf(t));
        const bool promoHeld = IsSquareAttackedByWhiteVacating(child, FileOf(promo), RankOf(promo), t) &&
                               !IsSquareAttackedByBlackOrKingVacating(child, FileOf(promo), RankOf(promo), t);
        if (!held && !promoHeld) {
          // An unhindered pawn one step from promotion gains most when Black has no queen: S - 2 -
          // 6 = -8, or -7 if White attacks either square.
          r.m_shSecondary -= node->m_ucFigureCounts[FC_BLACK_QUEENS] != 0 ? 3 : 6;
          if (IsSquareAttackedByWhite(child, FileOf(t), RankOf(t)) ||
              IsSquareAttackedByWhiteVacating(child, FileOf(promo), RankOf(promo), t))
            r.m_shSecondary += 1;
        }
      }
    }
  }
  // A pawn leaving the king's side opens a square next to him. It counts as a flight if White does
  // not attack it on the child, and counts double if the king had none before.
  if (KingDistance(f, bk) == 1 && KingDistance(t, bk) != 1 && !IsSquareAttackedByWhite(child, FileOf(f), RankOf(f))) {
    r.m_shPrimary -= 1;
    if (!BlackKingHasFlightSquare(node, FileOf(bk), RankOf(bk))) r.m_shPrimary -= 1;
  }
  if (doubleStep && node->m_ucSearchMode < 2 && !SafeMode(node)) r.m_shSecondary += 2;
  // Equal file and rank indices mean the diagonal from a1 to h8.
  if (call.Flag(kMainDiagonalPawn) && FileOf(t) == RankOf(t)) r.m_shPrimary -= 1;
  // White's last move was a king move, recognised by the king standing on its target square.
  if (node->m_ucSquares[node->m_LastMove.m_ucTo & 63] == WHITE_KING && call.m_iWhitePieces >= 3 &&
      call.m_iBlackPieces >= 3)
    r.m_shSecondary += 1;
}

// A White pawn of the child on the sixth rank has a safe advance.
bool SixthRankPawnAdvances(TChessboard* child, int p) {
  // Expects p on squares 40 to 47. The pawn's next square plus 8 then stays within the board.
  TFigureCode* sq = child->m_ucSquares;
  const int g = FileOf(p), bk = child->BlackKingSquare();
  if (RankOf(bk) == 7 && Abs(FileOf(bk) - g) == 1) {
    // The pawn is lifted so that White pieces behind it also cover the two squares ahead. It has
    // to be put back before the pin test and before the loop below reads the board.
    sq[p] = EMPTY;
    std::uint8_t taker;
    const bool covered = IsSquareAttackedByWhite(child, g, 6) && IsSquareAttackedByWhite(child, g, 7) &&
                         !FindBlackAttacker(child, g, 6, &taker) && !FindBlackAttacker(child, g, 7, &taker);
    sq[p] = WHITE_PAWN;
    const int wk = child->WhiteKingSquare();
    // A pin along the pawn's own file does not prevent it from advancing, so pins in other
    // directions are the ones that matter.
    const bool pinnedAcross = FileOf(wk) != g && AreAligned(p, wk) && IsPinnedToWhiteKing(child, g, RankOf(p));
    if (covered && !pinnedAcross) return true;
  }
  // Two captures and the push; -1 marks a capture that would leave the board at the a- or h-file.
  const int targets[3] = {g > 0 ? p + 7 : -1, g < 7 ? p + 9 : -1, p + 8};
  for (int i = 0; i < 3; ++i) {
    const int l = targets[i];
    if (l < 0 || sq[l + 8] != EMPTY) continue;
    if (i < 2 ? sq[l] < 0x80 : sq[l] != EMPTY) continue;
    if (IsSquareAttackedByBlack(child, FileOf(l), RankOf(l))) continue;
    // A fresh copy is taken for each try because MakeWhiteMove changes the board; without a free
    // slot the try is skipped.
    TChessboard* next = CopyIntoChildSlot(child);
    if (next == nullptr) continue;
    TMove move = MakeMove(p, l);
    if (MakeWhiteMove(next, move) != MAKE_MOVE_MADE) continue;
    const int e = l + 8;
    // The advance counts when Black neither attacks the promotion square, nor can bring a man to
    // guard it, nor can gain time with a check.
    if (!IsSquareAttackedByBlack(next, FileOf(e), RankOf(e)) &&
        !CanAnyBlackFigureComeToGuardSquare(next, FileOf(e), RankOf(e)) && !HasBlackCheckingMove(next))
      return true;
  }
  return false;
}

// R17's promotion resource of White on the child.
bool WhiteHasPromotionResource(TChessboard* child) {
  if (child->m_usPliesLeft & 1) {
    if (FindSafeWhitePromotion(child, 48) != 0) return true;
    if (Gives(child)) return CanWhitePawnPromote(child);
    // A pawn on the sixth rank needs two White moves to promote, so with one ply left the loop is
    // pointless.
    if (child->m_usPliesLeft == 1) return false;
    for (int p = 40; p < 48; ++p)
      if (child->m_ucSquares[p] == WHITE_PAWN && SixthRankPawnAdvances(child, p)) return true;
    return false;
  }
  return child->m_ucFigureCounts[FC_WHITE_PAWNS] != 0 && DoesEveryBlackReplyLetPawnPromote(child);
}

bool IsPinnedOffLine(const TChessboard* child, int t, int q) {
  // True when the man on t is pinned to its king and q lies off the pin line. A rook on e6 pinned
  // to a king on e8 may take on e3 but not on b6.
  const int bk = child->BlackKingSquare();
  if (!AreAligned(t, bk) || !IsPinnedToBlackKing(child, FileOf(t), RankOf(t))) return false;
  // The man may still take along the pin line.
  return !(AreAligned(q, bk) &&
           (FileOf(q) - FileOf(t)) * (RankOf(t) - RankOf(bk)) == (RankOf(q) - RankOf(t)) * (FileOf(t) - FileOf(bk)));
}

bool QueenWasSafe(TChessboard* node, int q) {
  const int bk = node->BlackKingSquare();
  std::uint8_t taker;
  // When Black is in check, captures by other men are disregarded: the queen is at risk only from
  // an adjacent king, and not if White covers her with the king lifted from his square.
  if (node->m_cBlackKingChecker >= 0) {
    if (KingDistance(bk, q) != 1) return true;
    return IsSquareAttackedByWhiteVacating(node, FileOf(q), RankOf(q), bk);
  }
  const bool kingTakes = KingDistance(bk, q) == 1 && !IsSquareAttackedByWhite(node, FileOf(q), RankOf(q));
  // Otherwise she was safe if neither the king nor an unpinned man could take her.
  // SingleWhiteQueen uses this to reward attacks that are new.
  return !kingTakes && !FindUnpinnedBlackAttacker(node, FileOf(q), RankOf(q), &taker);
}

// R17.
void SingleWhiteQueen(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  // The rule is meant for a single target, so none or several White queens end it.
  if (child->m_ucFigureCounts[FC_WHITE_QUEENS] != 1) return;
  int q = -1;
  for (int s = 0; s < 64 && q < 0; ++s)
    if (child->m_ucSquares[s] == WHITE_QUEEN) q = s;
  if (q < 0) return;
  const int f = r.m_iFrom, t = r.m_iTo;
  // The reply's own man decides the form of the attack: a promoted piece
  // does not count as a rook, bishop or knight reply.
  const TFigureCode m = r.m_MovedMan;
  const bool fewMen = call.Flag(kFewMen);
  const int childPieces = WhitePiecesOf(child);
  const bool check = Gives(child);
  const int df = FileDistance(t, q), dr = RankDistance(t, q);
  bool attacks = false;
  const bool slider = m == BLACK_ROOK || m == BLACK_BISHOP;
  if (m == BLACK_ROOK) attacks = (df == 0 || dr == 0) && IsWalkClear(child, t, q);
  if (m == BLACK_BISHOP) attacks = df == dr && df != 0 && IsWalkClear(child, t, q);
  if (m == BLACK_KNIGHT) attacks = df * dr == 2;
  // Black pawns capture towards lower ranks, so the attacked queen stands one rank below on a
  // neighbouring file.
  if (IsBlackPawnCode(m)) attacks = RankOf(t) == RankOf(q) + 1 && df == 1;
  // A pinned man that cannot reach the queen along the pin line does not threaten her.
  if (attacks && IsPinnedOffLine(child, t, q)) attacks = false;
  if (attacks && slider) {
    bool penalised = false;
    // The cross product shows that the old square, the new square and the queen lie on one line.
    // The piece then faced her line already, and moving along it is new only if it removed a man.
    const bool sameLine =
        AreAligned(f, q) && AreAligned(f, t) &&
        (FileOf(f) - FileOf(t)) * (RankOf(t) - RankOf(q)) == (RankOf(f) - RankOf(t)) * (FileOf(t) - FileOf(q));
    if (sameLine) {
      if (r.m_ucCapturedKind != 0) {
        // A capture between the old square and the queen takes away her shield and counts twice as
        // much as one elsewhere on the line; few men double it again.
        r.m_shSecondary -= (IsSquareBetween(t, f, q) ? 2 : 1) * (fewMen ? 2 : 1);
        penalised = true;
      }
    } else {
      r.m_shSecondary -= fewMen ? 4 : 2;
      penalised = true;
    }
    if (penalised && check) r.m_shPrimary -= childPieces <= 2 ? 3 : 2;
  } else if (attacks) {
    if (QueenWasSafe(node, q)) {
      if (fewMen)
        r.m_shPrimary -= 1;
      else
        r.m_shSecondary -= 2;
    }
    // Check and queen attack in one move is a fork. A knight's counts most, because it cannot be
    // blocked: with at most two White pieces it gives P - 4, on top of the attack's own term.
    if (check) {
      if (m == BLACK_KNIGHT)
        r.m_shPrimary -= childPieces <= 2 ? 4 : 3;
      else
        r.m_shPrimary -= childPieces <= 2 ? 3 : 2;
    }
  }
  // A line uncovered onto the queen.
  if (!AreAligned(f, q) || f == q || !IsWalkClear(child, f, q)) return;
  // The cast makes a byte such as 255 negative, which stands for no uncovered line.
  if (static_cast<std::int8_t>(TestDiscoveredLineFromLastMove(child, FileOf(q), RankOf(q))) < 0) return;
  const std::uint8_t* cc = child->m_ucFigureCounts;
  // Winning the queen by discovery is rated as decisive only if White keeps no rook and at most
  // one minor piece, and the line does not lead to a Black queen.
  if (cc[FC_WHITE_ROOKS] != 0 || cc[FC_WHITE_KNIGHTS] + cc[FC_WHITE_BISHOPS] > 1 || DoesLineReachBlackQueen(child, q))
    return;
  if (!WhiteHasPromotionResource(child)) r.m_shPrimary -= 7;
}

// R18.
void FreePawn(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  const int F = call.m_Pass.m_ucFreePawn;
  if (!call.Flag(kLightMaterial) || F == NO_SQUARE) return;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int f = r.m_iFrom, t = r.m_iTo;
  // White has not moved, so a missing pawn was captured. Taking the only one gives 10; taking one
  // on the seventh rank gives 5, unless the taker came from the square in front of it and White
  // can recapture.
  if (child->m_ucSquares[F] != WHITE_PAWN) {
    if (node->m_ucFigureCounts[FC_WHITE_PAWNS] == 1)
      r.m_shPrimary -= 10;
    else if (RankOf(F) == 6 && (f != F + 8 || !IsSquareAttackedByWhite(child, FileOf(F), RankOf(F))))
      r.m_shPrimary -= 5;
    return;
  }
  // Keeps the square in front of the pawn on the board.
  if (F >= 56) return;
  const int n = F + 8;
  int d = 0;
  // King and knight are judged by how much nearer they come to the square in front of the pawn.
  if (r.m_MovedMan == BLACK_KING || r.m_MovedMan == BLACK_KNIGHT) d = KingDistance(t, n) - KingDistance(f, n);
  const bool a = IsSquareAttackedByBlack(child, FileOf(F), RankOf(F));
  // Lifted for one test, so that a Black line piece behind the pawn also counts as controlling the
  // square in front. It must be restored before the board is used again.
  child->m_ucSquares[F] = EMPTY;
  bool y = IsSquareAttackedByBlackWithoutKing(child, FileOf(n), RankOf(n));
  child->m_ucSquares[F] = WHITE_PAWN;
  // If the king alone controls the square, this counts under conditions: it was already controlled
  // and another man moved, the reply gives check, or the White king does not support the pawn from
  // a neighbouring file.
  if (!y && KingDistance(child->BlackKingSquare(), n) <= 1)
    y = (call.m_Pass.m_bFreePawnFrontAttacked && r.m_MovedMan != BLACK_KING) || Gives(child) ||
        !IsWhiteKingBesideFileOnUpperRanks(child, FileOf(F), RankOf(F));
  // Control of the front square weighs 8 and an attack on the pawn 4. Gaining both gives -12,
  // losing both +12, to which the distance change is added.
  d = static_cast<std::int8_t>(d +
                               4 * (2 * (static_cast<int>(call.m_Pass.m_bFreePawnFrontAttacked) - static_cast<int>(y)) +
                                    static_cast<int>(call.m_Pass.m_bFreePawnAttacked) - static_cast<int>(a)));
  // A loss is charged at once; a gain has to pass the exchange test below.
  if (d >= 0) {
    r.m_shSecondary += d;
    return;
  }
  TAttackerList list;
  const int white = ListWhiteAttackersForExchange(child, FileOf(t), RankOf(t), list);
  std::uint8_t defender;
  // The gain counts if White cannot attack the man on its new square, or if his lone attacker is
  // taken to be the adjacent king and Black defends the square.
  if (white == 0 || (white == 1 && FindBlackDefenderOfSquare(child, FileOf(t), RankOf(t), &defender) != 0 &&
                     KingDistance(t, child->WhiteKingSquare()) == 1))
    r.m_shSecondary += d;
}

// R19.
void StoppedPromotion(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  const int q0 = call.m_Pass.m_iSafePromotion;
  if (q0 <= 0) return;
  TChessboard* child = r.m_pChild;
  // The node had a safe White promotion; if the child still has one, the reply has stopped
  // nothing.
  if (FindSafeWhitePromotion(child, 48) != 0) return;
  const int t = r.m_iTo;
  bool resource = false;
  const int wk = child->WhiteKingSquare();
  const bool pinnedAcross =
      FileOf(wk) != FileOf(q0) && AreAligned(q0, wk) && IsPinnedToWhiteKing(child, FileOf(q0), RankOf(q0));
  const int c = child->m_cWhiteKingChecker;
  if (t != q0 && child->m_ucSquares[q0 + 8] == EMPTY && !pinnedAcross && c >= 0 && c != CHECKER_DOUBLE &&
      TestBlackDefenceOfPawnSquare(child, c, 0)) {
    const int bk = child->BlackKingSquare();
    for (int p = 48; p < 56 && !resource; ++p) {
      if (child->m_ucSquares[p] != WHITE_PAWN) continue;
      if (Abs(FileOf(p) - FileOf(bk)) > 2 || RankOf(bk) < 5 || IsSquareAttackedByWhiteVacating(child, FileOf(p), 7, p))
        resource = FindSafeWhitePromotion(child, p) == p;
    }
  }
  TAttackerList list;
  // The attackers of the promotion square are listed with the pawn lifted. If the White king
  // stands beside that square, Black men lined up behind one another are included too.
  const bool kingNear = KingDistance(wk, q0 + 8) == 1;
  const int n = kingNear ? ListBlackAttackersWithXRaysVacating(child, FileOf(q0), list, q0)
                         : ListBlackAttackersVacating(child, FileOf(q0), list, q0);
  if (resource || (n == 1 && TestBlackDefenceOfPawnSquare(child, list[0] & 63, 0))) return;
  // Stopping a White queen is graded on the same scale as making a Black one, so these terms
  // repeat the ones in Promotion and should change together with them.
  r.m_shPrimary -= 4;
  if (call.Flag(kFewMen) || call.m_iWhitePieces <= 1) r.m_shPrimary -= 2;
  if (call.PliesLeft() >= 19) r.m_shSecondary -= 2;
  if (call.Has(kPromotedMoves)) r.m_shPrimary -= call.m_iWhitePieces <= 2 ? 3 : 1;
  if (call.Has(SH_SAVEQUEENROOK)) r.m_shPrimary -= 7;
  r.m_shPrimary -= child->m_ucFigureCounts[FC_WHITE_QUEENS] == 0 ? 2 : 1;
}

// R20.
void EdgeNeighbour(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  if (!call.Has(kEdgeHeuristics)) return;
  const TChessboard* child = r.m_pChild;
  const int f = r.m_iFrom;
  // The vacated square must adjoin the king for his route away from the edge to be affected.
  if (KingDistance(f, child->BlackKingSquare()) != 1) return;
  const int nearest = std::min(EdgeDistance[FileOf(f)], EdgeDistance[RankOf(f)]);
  const int edge = EdgeOf(call.m_pNode);
  if (call.Has(SH_KEEPKINGONTHEEDGE)) {
    // A king on the edge gains access to a square one step inside; the branch below does the same
    // one ring further in.
    if (edge == 0 && nearest == 1) r.m_shPrimary -= 1;
  } else if (edge == 1 && nearest == 2) {
    r.m_shPrimary -= 1;
  }
}

bool EnPassantAnswers(TChessboard* child, int t) {
  for (int side = -1; side <= 1; side += 2) {
    // Computed before the file test but read after it, so a pawn on the a- or h-file does not look
    // at the other side of the board.
    const int s = t + side;
    if (FileOf(t) + side < 0 || FileOf(t) + side > 7 || child->m_ucSquares[s] != WHITE_PAWN) continue;
    // Assumes a double step to t, so White captures onto the square passed over, t + 8: after e7
    // to e5 a pawn on d5 or f5 lands on e6. A capture that would expose the White king is no
    // answer.
    if (!DoesWhiteMoveExposeKing(child, MakeMove(s, t + 8))) return true;
  }
  return false;
}

// R21.
void NoHeuristicsMode(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  if (node->m_ucSearchMode != 2) return;
  TChessboard* child = r.m_pChild;
  const std::uint8_t* cc = child->m_ucFigureCounts;
  // Tested as a bit, not for equality, so a captured kind that contains the rook bit qualifies as
  // well.
  if ((r.m_ucCapturedKind & KIND_ROOK) && cc[FC_WHITE_ROOKS] + cc[FC_WHITE_QUEENS] == 0) r.m_shPrimary -= 2;
  if (!Gives(child)) return;
  int men = 0;
  // Kings and pawns are included, and the count is of the node, before any capture by the reply.
  for (const int s : board_geometry::kAllSquares) men += node->m_ucSquares[s] != EMPTY;
  if (men <= 7) return;
  const int t = r.m_iTo, wk = child->WhiteKingSquare(), c = child->m_cWhiteKingChecker;
  if (c == CHECKER_DOUBLE) {
    // A double check can only be met by the king, so it counts unless he can take an uncovered man
    // beside him.
    if (KingDistance(t, wk) != 1 || IsSquareAttackedByBlack(child, FileOf(t), RankOf(t))) r.m_shSecondary -= 6;
  } else if (c == t) {
    std::uint8_t taker;
    // The king is lifted for the cover test, so that a Black line piece aiming through his square
    // still protects the checker.
    const bool kingTakes =
        KingDistance(t, wk) == 1 && !IsSquareAttackedByBlackOrKingVacating(child, FileOf(t), RankOf(t), wk);
    // A checking pawn that made a double step can also be removed en passant, which the attacker
    // search on its own square would not show.
    const bool doubleStepPawn = IsBlackPawnCode(r.m_MovedMan) && r.m_iFrom - t == 16 && RankOf(t) == 4;
    if (!kingTakes && !FindUnpinnedWhiteAttacker(child, FileOf(t), RankOf(t), &taker) &&
        !(doubleStepPawn && EnPassantAnswers(child, t)))
      r.m_shSecondary -= 6;
  } else if (c >= 0) {
    // For a discovered check the capture by the king is the one answer examined here.
    if (KingDistance(c, wk) != 1 || IsSquareAttackedByBlackOrKingVacating(child, FileOf(c), RankOf(c), wk))
      r.m_shSecondary -= 6;
  }
}

// R22.
void LoneHeavyPiece(TReducedCall& call) {
  TReducedReply& r = call.m_Reply;
  // Targets up to 15 are the last two ranks. Such a pawn move is slightly discouraged unless it
  // captures a piece with the rook bit.
  if (call.m_Pass.m_bLoneHeavy && IsBlackPawnCode(r.m_MovedMan) && r.m_iTo <= 15 && !(r.m_ucCapturedKind & KIND_ROOK))
    r.m_shPrimary += 1;
}

}  // namespace

void ScoreReducedReply(TReducedCall& call) {
  // Taken before any rule runs, because CheckingReply assigns relative to this value and therefore
  // comes first.
  const std::int16_t base = call.m_Reply.m_shPrimary;
  CheckingReply(call, base);
  StrongLinePiece(call);
  FirstRankPawnPath(call);
  SurroundedWithoutLosses(call);
  // Takes the place of R5 between R4 and R6; its terms go to P alone.
  if (call.Has(SH_SEASNAKE)) {
    TReducedReply& r = call.m_Reply;
    r.m_shPrimary += SeaSnakePrimaryDelta(call.m_pNode, r.m_pChild, r.m_iFrom, r.m_iTo, r.m_ucCapturedKind);
  }
  SweepingRook(call);
  DiagonalPiece(call);
  // Has to precede KingReply, which reads m_bTookMinorOrMore.
  Captures(call);
  StepBesideOwnKing(call);
  Promotion(call);
  // The short search has settled the node, so grading this reply further would be wasted; the
  // caller must look at m_bDecided before the scores.
  if (call.m_bDecided) return;
  KingReply(call);
  BishopReply(call);
  KnightReply(call);
  RookReply(call);
  QueenReply(call);
  PawnReply(call);
  SingleWhiteQueen(call);
  FreePawn(call);
  StoppedPromotion(call);
  EdgeNeighbour(call);
  NoHeuristicsMode(call);
  LoneHeavyPiece(call);
}
