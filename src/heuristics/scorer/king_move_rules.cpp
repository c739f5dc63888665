// The rules of a Black king move: its distance to a lone White pawn, to the
// edge and to the Black pawns, the flight squares it keeps, the men it
// leaves behind or walks next to, and, under the forced-mate heuristic, how
// many useful answers White then has.

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/legal_move_counts.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/scorer/black_king_zone_predicates.h"
#include "heuristics/scorer/node_facts.h"
#include "heuristics/scorer/rule_families.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "heuristics/scorer/scorer_services.h"
#include "heuristics/scorer/side_material.h"
#include "heuristics/scorer/stored_white_move_evaluations.h"
#include "predicates/black_king_neighbourhood.h"
#include "predicates/black_pawn_promotion_run.h"
#include "predicates/few_white_men.h"
#include "predicates/material_and_line_scans.h"
#include "predicates/promotion_defences.h"
#include "predicates/sixth_rank_pawn_moves.h"
#include "predicates/uncapturable_checks.h"
#include "predicates/white_pawn_checks.h"

namespace {

using namespace scorer_inputs;

// Indexed by rank minus one: a Black pawn one step from promotion weighs 8, one still on its
// starting rank weighs 1.
constexpr std::uint8_t kPawnWeight[6] = {8, 4, 2, 2, 1, 1};
constexpr std::uint16_t kTouchingPiecesTwoFree = 514;
constexpr int kManyFlightsAfterMove = 4;

int PawnWeight(int square) {
  const int k = RankOf(square);
  return k >= 1 && k <= 6 ? kPawnWeight[k - 1] : 0;
}

bool HasWhiteHeavy(const TChessboard* board) {
  return board->m_ucFigureCounts[FC_WHITE_QUEENS] + board->m_ucFigureCounts[FC_WHITE_ROOKS] != 0;
}

// At most one White piece, or two without a rook or queen.
bool IsWhiteLight(const TChessboard* board) {
  const int pieces = SidePieces(board, true);
  return pieces <= 1 || (pieces == 2 && !HasWhiteHeavy(board));
}

// Counts the longer side twice: distances 3 and 1 give 3 + 3 + 1 = 7, so a step that shortens the
// longer side gains more than one that shortens the other.
int LineScore(int a, int b) { return std::max(a, b) + a + b; }

// Removes only a penalty, never a bonus. Zeroing the stored term makes a second call harmless when
// several pawns beside the king ask for it in one reply.
void TakeBackEdgeTerm(TReplyFacts& r) {
  if (r.m_shEdgeTerm <= 0) return;
  r.m_shSecondary -= r.m_shEdgeTerm;
  r.m_shEdgeTerm = 0;
}

// KM2.
void EdgeHeuristics(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  const int oldF = EdgeDistance[FileOf(r.m_iFrom)], oldR = EdgeDistance[RankOf(r.m_iFrom)];
  if (call.Has(SH_KEEPKINGONTHEEDGE)) {
    if (r.m_pChild->EdgeDistanceOfBlackKing() != 0) r.m_shSecondary -= 4 + oldF + oldR;
  } else if (call.Has(SH_KEEPKINGWITHINEXTEDGE)) {
    const int newF = EdgeDistance[FileOf(r.m_iTo)], newR = EdgeDistance[RankOf(r.m_iTo)];
    if (std::min(oldF, oldR) < std::min(newF, newR)) r.m_shSecondary -= 2 + oldF + oldR;
  }
}

// KM4; false when it does not apply.
bool LoneWhitePawnRule(TScorerCall& call) {
  // Returning true makes this rule replace the edge weight, the neighbourhood and the pawn
  // distances for the reply; White's answers are still looked at afterwards.
  TReplyFacts& r = call.m_Reply;
  const TChessboard* node = call.m_pNode;
  const std::uint8_t* c = node->m_ucFigureCounts;
  if ((node->m_usNodeFlags & NF_BLACK_BARE_KING) == 0 || c[FC_WHITE_PAWNS] != 1 || HasWhiteHeavy(node)) return false;
  int p = 0;
  while (p < 64 && node->m_ucSquares[p] != WHITE_PAWN) ++p;
  if (p == 64) return false;
  // The pawn was located on the node, before the reply, so a king move onto its square is the
  // capture of it.
  if (r.m_iTo == p) {
    r.m_shPrimary -= c[FC_WHITE_KNIGHTS] + c[FC_WHITE_BISHOPS] <= 1 ? 3 : 1;
    return true;
  }
  // Measures the king's distance to the square in front of the pawn, not to the pawn itself. With
  // the pawn on e4 the target is e5: a king going from e7 to e6 changes the score from 4 to 2, so
  // the reply gains 2.
  const auto score = [&](int king) {
    return LineScore(board_geometry::Abs(FileOf(king) - FileOf(p)),
                     board_geometry::Abs(RankOf(king) - (RankOf(p) + 1)));
  };
  r.m_shSecondary =
      static_cast<std::int16_t>(r.m_shSecondary + static_cast<std::int8_t>(score(r.m_iTo) - score(r.m_iFrom)));
  return true;
}

// KM5.
void EdgeWeightRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  const TChessboard* node = call.m_pNode;
  const TChessboard* child = r.m_pChild;
  const std::uint16_t flags = node->m_usNodeFlags;
  const int wc = KingEdgeWeight(child->BlackKingSquare(), child->EdgeDistanceOfBlackKing(), flags);
  const int wn = call.m_Pass.m_cKingZoneThreshold;
  // The starting value is how much heavier the new king square weighs than the pass's threshold; a
  // positive result delays the reply. The cases below keep it, clear it or stretch it, and the
  // first that decides shuts out the later ones.
  int e = wc - wn;
  bool decided = (flags & NF_LIGHT_MATERIAL) != 0;
  if (!decided && call.m_Call.m_bFewWhiteMenWithRunners) {
    if (call.m_Call.m_bShallow) {
      e = 0;
      decided = true;
    } else {
      // One flight square is enough to clear the term when the kings are more than three apart or
      // White has at most one piece left, so there two flights pass the test; otherwise it takes
      // three.
      const int x =
          KingDistance(child->BlackKingSquare(), child->WhiteKingSquare()) > 3 || SidePieces(child, true) <= 1 ? 1 : 2;
      if (r.m_ucChildBlackKingFlights > x) {
        e = 0;
        decided = true;
      }
    }
  }
  if (!decided && (flags & NF_DEPTH_VARIANT) != 0) {
    const int d = wc - wn;
    if (d == 0) {
      e = 0;
      if (child->EdgeDistanceOfBlackKing() == 0 &&
          node->m_ucFigureCounts[FC_WHITE_QUEENS] + node->m_ucFigureCounts[FC_WHITE_ROOKS] < 2)
        r.m_shPrimary -= 2;
    } else {
      // The integer division leaves small differences alone and pushes larger ones outward by 8: 3
      // stays 3, 4 becomes 12 and -5 becomes -13.
      e = d + 8 * board_geometry::Sign(d / 4);
      if (e > 0 && r.m_ucCapturedRank >= 2) e = 0;
    }
  }
  const int to = r.m_iTo;
  // True for b2 to g7, the squares off all four edges; the file test is needed because the range 9
  // to 54 also holds squares of the a and h files.
  const bool inner = FileOf(to) >= 1 && FileOf(to) <= 6 && to >= 9 && to <= 54;
  if (call.Has(SH_ASSERTBLACKKINGSURROUNDED) && e >= 0 && inner) {
    // The stored term must be cleared along with the skipped penalty, or TakeBackEdgeTerm could
    // later subtract points that were never added.
    r.m_shEdgeTerm = 0;
    return;
  }
  r.m_shSecondary = static_cast<std::int16_t>(r.m_shSecondary + e);
  r.m_shEdgeTerm = static_cast<std::int16_t>(e);
}

// Heavy means a queen, or a rook together with at least one more piece, a second rook included.
// Against that, a king with at most one flight square skips the neighbourhood and pawn distance
// rules.
bool PassesKingNeighbourhoodGuard(const TScorerCall& call) {
  const TChessboard* node = call.m_pNode;
  const std::uint8_t* c = node->m_ucFigureCounts;
  if (call.Has(SH_FINDFORCEDMATE) || call.m_Call.m_bShallow) return false;
  const bool heavy = c[FC_WHITE_QUEENS] != 0 ||
                     (c[FC_WHITE_ROOKS] != 0 && c[FC_WHITE_ROOKS] + c[FC_WHITE_KNIGHTS] + c[FC_WHITE_BISHOPS] >= 2);
  return !(call.m_Call.m_ucBlackKingFlights <= 1 && heavy);
}

// A White pawn stands on the file above the square, below the eighth rank.
bool HasWhitePawnAboveOnFile(const TChessboard* board, int s) {
  for (int r = RankOf(s) + 1; r <= 6; ++r)
    if (board->m_ucSquares[SquareAt(FileOf(s), r)] == WHITE_PAWN) return true;
  return false;
}

// KM6.1.
void WhiteNeighbour(TScorerCall& call, int s) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  // A White man that White covers on the board after the reply cannot be taken by the king next,
  // so it earns nothing.
  if (IsSquareAttackedByWhite(r.m_pChild, FileOf(s), RankOf(s))) return;
  const TScorerCallFacts& f = call.m_Call;
  const std::uint8_t* c = node->m_ucFigureCounts;
  const bool pawnRules =
      node->m_ucSquares[s] == WHITE_PAWN && (f.m_ucBlackPieces >= 2 || c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] != 0 ||
                                             f.m_RunningBlackPawns.m_ucCount + f.m_FlaggedBlackPawns.m_ucCount != 0);
  if (!pawnRules) {
    --r.m_shPrimary;
    return;
  }
  // A primary point is worth four secondary ones in the sort byte, so these cases make the attack
  // on the pawn count a quarter as much. One of them is a Black material lead of 9 or more.
  if (HasPawnOrWhiteKingInFileBandAbove(node, FileOf(s), RankOf(s)) || HasWhitePawnAboveOnFile(node, s) ||
      SideMaterial(node, false) >= SideMaterial(node, true) + 9 ||
      IsSquareCapturableByBlackWithout(node, FileOf(s), 7, s))
    --r.m_shSecondary;
  else
    --r.m_shPrimary;
}

// The pawn shares a line other than its file with the king square and is
// pinned to the king there.
bool IsPinnedAcrossFile(const TChessboard* board, int pawn, int king) {
  if (FileOf(pawn) == FileOf(king) || !board_geometry::AreAligned(pawn, king)) return false;
  return IsPinnedToBlackKing(board, FileOf(pawn), RankOf(pawn));
}

// The result is read as a signed byte, so 255 counts as -1 and passes the test.
bool PromotionSquareWeak(TChessboard* child, int file) {
  return static_cast<std::int8_t>(EvaluateBlackPromotionSquare(child, file, 1)) <= 0;
}

// KM6.2.
void RunningPawnNeighbour(TScorerCall& call, int s) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const int file = FileOf(s), rank = RankOf(s);
  if (CanBlackPawnRunToPromotion(child, file, rank) == PAWN_RACE_STOPPED) {
    r.m_shSecondary += HasWhiteHeavy(child) ? 1 : 4;
    return;
  }
  const bool pinnedBefore = IsPinnedAcrossFile(call.m_pNode, s, r.m_iFrom);
  const bool pinnedAfter = IsPinnedAcrossFile(child, s, r.m_iTo);
  // The king's step has released the pawn. For a pawn on b3, a king on c2 touches both b2 and b1,
  // so v is 2 and the reply gains 4; on c3 it touches only b2 and gains 3; on c4 it touches
  // neither and gains 2.
  if (pinnedBefore && !pinnedAfter) {
    int v = 0;
    if (KingDistance(r.m_iTo, s - 8) == 1) {
      v = 2;
      for (int y = rank - 1; y >= 0; --y)
        if (KingDistance(r.m_iTo, SquareAt(file, y)) != 1) v = 1;
    }
    r.m_shSecondary -= v + 2;
    if (!call.m_Call.m_bReduced && rank == 1 && PromotionSquareWeak(child, file)) {
      --r.m_shPrimary;
      if (IsWhiteLight(child)) {
        --r.m_shPrimary;
        TakeBackEdgeTerm(r);
      }
    }
    return;
  }
  // A pawn pinned both before and after the move gains nothing from it, not even the promotion
  // bonus below.
  if (pinnedBefore) return;
  if (!call.m_Call.m_bReduced && rank == 1 && !pinnedAfter && PromotionSquareWeak(child, file)) --r.m_shPrimary;
}

// KM6.3.
void OtherPawnNeighbour(TScorerCall& call, int s) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const int file = FileOf(s), rank = RankOf(s);
  const bool fewOnChild = IsFewWhiteMenPosition(child);
  if (CanBlackPawnRunToPromotion(child, file, rank) != PAWN_RACE_STOPPED) {
    // With a White queen or rook on the board the gain of 4 shrinks to 1, but in a position with
    // few White men only if some running pawn is nearer to promotion than this one.
    int t = -4;
    if (HasWhiteHeavy(child)) {
      if (!fewOnChild) {
        t = -1;
      } else {
        for (const std::uint8_t runner : call.m_Call.m_RunningBlackPawns)
          if (RankOf(runner) < rank) t = -1;
      }
    }
    r.m_shSecondary = static_cast<std::int16_t>(r.m_shSecondary + t);
    if (!call.m_Call.m_bReduced && rank == 1 && PromotionSquareWeak(child, file)) {
      r.m_shPrimary -= 2;
      if (IsWhiteLight(child)) {
        --r.m_shPrimary;
        TakeBackEdgeTerm(r);
      }
    }
    return;
  }
  // Black pawns move towards rank 0, so a pawn eight squares above the king's new square has the
  // king standing in its way.
  const bool aboveNewSquare = s == r.m_iTo + 8;
  if (!aboveNewSquare || r.m_ucCapturedKind != 0) {
    // The gains below go to a king that newly comes to the pawn's side; one that already touched
    // it from the old square gets none.
    if (KingDistance(s, r.m_iFrom) <= 1 || !fewOnChild || HasPawnOrWhiteKingInFileBandBelow(child, file, rank)) return;
    if (IsSquareAttackedByWhite(child, file, rank) && !IsSquareAttackedByBlackVacating(child, file, rank, r.m_iFrom)) {
      --r.m_shPrimary;
      return;
    }
    // The square the pawn steps to next. White either attacks it or holds it with a man other than
    // queen or king, and the king's arrival counts only if the test for Black attackers finds none
    // there.
    const int u = s - 8;
    const TFigureCode below = child->m_ucSquares[u];
    const bool taken = IsSquareAttackedByWhite(child, file, rank - 1) ||
                       (IsWhite(below) && below != WHITE_QUEEN && below != WHITE_KING);
    if (taken && !IsSquareAttackedByBlackVacating(child, file, rank - 1, r.m_iFrom)) r.m_shSecondary -= 3;
    return;
  }
  if (fewOnChild && !HasPawnOrWhiteKingInFileBandBelow(child, file, rank)) r.m_shSecondary += 2;
}

// The count of an attacker list less its men that cannot take at once.
int ReducedAttackerCount(const std::uint8_t* list, int n) {
  int c = n;
  bool carried = false;
  for (int i = 0; i < n; ++i) {
    const bool prevBehind = i > 0 && (list[i - 1] & ATTACKER_BEHIND) != 0;
    if (prevBehind && carried) --c;
    if ((list[i] & ATTACKER_PINNED) != 0) --c;
    if ((list[i] & ATTACKER_PINNED) != 0 && (list[i] & ATTACKER_BEHIND) != 0)
      carried = true;
    else if (!prevBehind)
      carried = false;
  }
  return c;
}

// KM6.4.
void LeftBehindNeighbour(TScorerCall& call, int s) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  // Skips empty squares, White men and pawns, and pieces the king still touches from its new
  // square. That last test also drops the new square itself, so the man read from the node is
  // still standing there on the child.
  if (node->m_ucSquares[s] <= BLACK_PAWN || KingDistance(s, r.m_iTo) < 2) return;
  TAttackerList white, black;
  const std::uint8_t nw = ListWhiteAttackersForExchange(child, FileOf(s), RankOf(s), white);
  if (nw == 0) return;
  const std::uint8_t nb = ListBlackAttackersForExchange(child, FileOf(s), RankOf(s), black);
  // Fewer usable defenders than attackers adds the piece's capture rank to the primary part, which
  // delays the reply.
  if (ReducedAttackerCount(black, nb) < ReducedAttackerCount(white, nw))
    r.m_shPrimary += CaptureRank(call, KindOf(node->m_ucSquares[s]), node);
}

void KingNeighbourhood(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  const TChessboard* node = call.m_pNode;
  const TScorerCallFacts& f = call.m_Call;
  // One pass over the offsets serves two squares: what the king meets around its new square, and
  // what it leaves around the old one.
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const int nf = FileOf(r.m_iTo) + df, nr = RankOf(r.m_iTo) + dr;
      if (OnBoard(nf, nr)) {
        const int s = SquareAt(nf, nr);
        const TFigureCode m = node->m_ucSquares[s];
        // Men are read from the node, and a White man that already touched the old king square is
        // no new target, so it is passed over.
        if (IsWhite(m) && KingDistance(s, r.m_iFrom) > 1) {
          WhiteNeighbour(call, s);
        } else if (m == BLACK_PAWN) {
          if (f.m_RunningBlackPawns.Contains(static_cast<std::uint8_t>(s)))
            RunningPawnNeighbour(call, s);
          else
            OtherPawnNeighbour(call, s);
        }
      }
      const int of = FileOf(r.m_iFrom) + df, orank = RankOf(r.m_iFrom) + dr;
      // A reply that captured something of rank 2 or more is not charged for the pieces it leaves
      // behind.
      if (r.m_ucCapturedRank < 2 && OnBoard(of, orank)) LeftBehindNeighbour(call, SquareAt(of, orank));
    }
}

struct TPawnSums {
  int far = 0, near = 0, block = 0;
};

// Splits the weighted pawns into those away from the king and those it touches, the latter counted
// again for each square ahead that it touches too. A pawn on b3 weighs 4; with the king on c2, far
// is 0, near is 4 and block is 8, for b2 and b1.
TPawnSums SumsAround(const TShortSquareList& pawns, int king) {
  std::uint8_t far = 0, near = 0, block = 0;
  for (const std::uint8_t p : pawns) {
    const int w = PawnWeight(p);
    const int d = KingDistance(p, king);
    far = static_cast<std::uint8_t>(far + (d - 1) * w);
    if (d != 1) continue;
    near = static_cast<std::uint8_t>(near + w);
    if (p >= 8 && KingDistance(p - 8, king) == 1) {
      block = static_cast<std::uint8_t>(block + w);
      if (RankOf(p) >= 2 && KingDistance(p - 16, king) == 1) block = static_cast<std::uint8_t>(block + w);
    }
  }
  return {far, near, block};
}

// KM7.
void PawnRaceDistances(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  const TScorerCallFacts& f = call.m_Call;
  if (!f.m_bFewWhiteMen) return;
  if (f.m_FlaggedBlackPawns.m_ucCount != 0) {
    const TPawnSums a = SumsAround(f.m_FlaggedBlackPawns, r.m_iFrom), b = SumsAround(f.m_FlaggedBlackPawns, r.m_iTo);
    // Moving away from the pawns raises the score and moving closer lowers it. Each difference is
    // divided on its own and rounds towards zero, so a far change of 3 adds nothing; merging the
    // divisions would change results.
    r.m_shSecondary = static_cast<std::int16_t>(r.m_shSecondary + (b.far - a.far) / 4 - (b.near - a.near) / 2 -
                                                (b.block - a.block) / 2);
    if (f.m_FlaggedBlackPawns.m_ucCount > 1 && CountListedSquaresNearBlackKing(r.m_pChild, f.m_FlaggedBlackPawns) > 1)
      r.m_shPrimary -= 2;
  }
  if (f.m_RunningBlackPawns.m_ucCount != 0) {
    const TPawnSums a = SumsAround(f.m_RunningBlackPawns, r.m_iFrom), b = SumsAround(f.m_RunningBlackPawns, r.m_iTo);
    const bool heavy = HasWhiteHeavy(call.m_pNode);
    // Without a White queen or rook the same king step counts half as much.
    const int farDiv = heavy ? 8 : 16, nearDiv = heavy ? 4 : 8;
    r.m_shSecondary = static_cast<std::int16_t>(r.m_shSecondary + (b.far - a.far) / farDiv -
                                                (b.near - a.near) / nearDiv - (b.block - a.block) / nearDiv);
  }
}

// KM8.
void WhiteAnswers(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  TChessboard* node = call.m_pNode;
  // A reply after which White has no checking move is tried earlier, and by more while Black still
  // has a queen.
  if (call.Has(SH_SAVEQUEENROOK) && !HasWhiteMoveGivingCheck(child, 255, 0)) {
    if (child->m_ucFigureCounts[FC_BLACK_QUEENS] == 0)
      r.m_shSecondary -= 3;
    else
      r.m_shPrimary -= 2;
  }
  if (!call.Has(SH_FINDFORCEDMATE)) return;
  const int b = CountWhitePiecesTouchingBlackKing(child) >= kTouchingPiecesTwoFree ? r.m_shPrimary - 1 : r.m_shPrimary;
  // The listing and estimate below serve a White king that is not in check; a checking reply takes
  // the other branch and its own estimate.
  if (child->m_cWhiteKingChecker == CHECKER_NONE) {
    TSearchStatePlain& st = *call.m_pState;
    const int generated = GenerateAllMoves(child, call.m_WhiteMoves, MAX_MOVES);
    const std::uint8_t legal = DropIllegalWhiteMoves(child, call.m_WhiteMoves, static_cast<std::uint8_t>(generated));
    // The list lives in this call only: the stored list is the caller's
    // again once the estimates have read it.
    const std::uint8_t savedCount = StoredWhiteMoveCount(st);
    TMove* const savedMoves = StoredWhiteMoves(st);
    const TChessboard* const savedOwner = StoredWhiteMovesOwner(st);
    StoredWhiteMoveCount(st) = legal;
    StoredWhiteMoves(st) = call.m_WhiteMoves;
    StoredWhiteMovesOwner(st) = child;
    const int a = EvaluateStoredWhiteMoves(child, call.m_WhiteMoves);
    // An estimate of 1 counts as few only without a White queen and if the first listed move still
    // leaves the Black king four or more flights. Testing legal first keeps an empty list's first
    // entry from being used.
    const bool fewAnswers =
        a == 0 || (a == 1 && node->m_ucFigureCounts[FC_WHITE_QUEENS] == 0 && legal > 0 &&
                   CountBlackKingFlightSquaresAfterMove(child, call.m_WhiteMoves[0]) >= kManyFlightsAfterMove);
    if (fewAnswers) {
      r.m_shPrimary = static_cast<std::int16_t>(HasWhitePawnCheckingMove(child) ? b - 1 : b - 3);
    } else {
      // Without White heavy pieces and with more flights than before, White's answers weigh half:
      // an estimate of 5 adds 2.
      const bool halve = !HasWhiteHeavy(child) && r.m_ucChildBlackKingFlights > call.m_Call.m_ucBlackKingFlights;
      r.m_shPrimary = static_cast<std::int16_t>(halve ? b + a / 2 : b + a);
      StoredWhiteMoveCount(st) = static_cast<std::uint8_t>(a);
      const int capture = GetBestStoredWhiteCaptureValue(child, call.m_Call.m_bBlackPawnPromotes);
      if (capture != 0) r.m_shPrimary = static_cast<std::int16_t>(r.m_shPrimary + capture);
    }
    // Count, list and owner go back together on both paths. A return added between the swap and
    // this point would leave the state pointing at this call's own move buffer.
    StoredWhiteMoveCount(st) = savedCount;
    StoredWhiteMoves(st) = savedMoves;
    StoredWhiteMovesOwner(st) = savedOwner;
  } else {
    r.m_shPrimary = static_cast<std::int16_t>(b + EvaluateGeneratedWhiteMoves(child));
  }
  // A separate buffer, so this probe for White pawn moves leaves the call's move list untouched.
  TMove scratch[MAX_MOVES];
  if (GenerateWhitePawnMoves(child, 0, scratch) != 0) ++r.m_shPrimary;
}

}  // namespace

// Adds up the king terms in an order that matters: the edge weight must be stored before the
// neighbourhood rules, which may take it back.
void ScoreKingMoveRules(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  // Counted before the early return, so king replies that skip these rules are in the total too.
  ++call.m_Pass.m_ucKingReplyCount;
  if (r.m_bCentreRuleFlag) return;
  const TChessboard* node = call.m_pNode;
  const TScorerPassFacts& p = call.m_Pass;
  // KM1, which needs a White pawn to measure from.
  if ((node->m_usStateFlags & SF_WRONG_BISHOP) != 0 && p.m_ucLastWhitePawn != NO_SQUARE) {
    // Both costs are read as signed bytes, and only the change caused by the reply counts: a king
    // that gets cheaper access to the pawn lowers its score.
    const int cost = static_cast<std::int8_t>(
        GetBlackKingApproachCost(r.m_pChild, FileOf(p.m_ucLastWhitePawn), RankOf(p.m_ucLastWhitePawn)));
    r.m_shPrimary =
        static_cast<std::int16_t>(r.m_shPrimary + cost - static_cast<std::int8_t>(p.m_ucLastWhitePawnApproachCost));
  }
  EdgeHeuristics(call);
  // KM3.
  if (call.Has(SH_ASSERTBLACKKINGSURROUNDED) && !call.m_Call.m_bShallow) {
    const int f0 = call.m_Call.m_ucBlackKingFlights, f1 = r.m_ucChildBlackKingFlights;
    // Gained flights always count: going from 2 to 4 lowers the secondary part by 4. Lost flights
    // are charged only to a quiet reply that gives no check.
    if (f1 >= f0 || (r.m_ucCapturedKind == 0 && r.m_pChild->m_cWhiteKingChecker < 0))
      r.m_shSecondary = static_cast<std::int16_t>(r.m_shSecondary + 2 * (f0 - f1));
  }
  if (!LoneWhitePawnRule(call)) {
    EdgeWeightRule(call);
    if (PassesKingNeighbourhoodGuard(call)) {
      KingNeighbourhood(call);
      // A reduced call stops with the neighbourhood terms, before the pawn distances and White's
      // answers.
      if (call.m_Call.m_bReduced) return;
      PawnRaceDistances(call);
    }
  }
  if (!call.m_Call.m_bReduced) WhiteAnswers(call);
}
