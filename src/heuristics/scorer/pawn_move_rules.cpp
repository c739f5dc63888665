// The running-pawn rule, which re-judges every Black pawn the node found
// running after each reply, and the rules of a reply that moves a pawn.

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/legal_move_counts.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/scorer/piece_geometry_predicates.h"
#include "heuristics/scorer/rule_families.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "heuristics/scorer/scorer_services.h"
#include "heuristics/scorer/side_material.h"
#include "predicates/black_pawn_promotion_run.h"
#include "predicates/capture_safety.h"
#include "predicates/man_capture_tests.h"
#include "predicates/white_attacker_lists.h"

namespace {

using namespace scorer_inputs;

// With at least this many plies left, the last term of ScoreRunningPawnRule is open whatever the
// material; with fewer, Black must have less material than White.
constexpr int kLongLinePlies = 25;

// White's hold on the Black man on the square after the reply: 0 it cannot
// take it, 2 the legal capture test agrees, 1 it does not (0 with few men).
int RecaptureValue(TScorerCall& call, int s) {
  TChessboard* child = call.m_Reply.m_pChild;
  // The value shares its scale with m_ucRunnerStatus, from which ScoreRunningPawnRule subtracts
  // it, so the two must keep the same meaning.
  if (!IsManCapturableByWhite(child, s)) return 0;
  if (CanWhiteCaptureOnSquare(child, FileOf(s), RankOf(s))) return 2;
  return call.m_Call.m_bFewWhiteMen ? 0 : 1;
}

bool NoWhiteManBesideOnFirstRank(const TChessboard* board, int file) {
  // On the first rank the square number equals the file, so f indexes the board directly. These
  // are the squares a pawn on the second rank could capture onto.
  for (const int f : {file - 1, file + 1})
    if (f >= 0 && f <= 7 && IsWhite(board->m_ucSquares[f])) return false;
  return true;
}

// A Black pawn stands on a lower rank than r in the set.
bool HasPawnBelow(const TShortSquareList& set, int r) {
  // A lower rank is nearer promotion. The sets hold the squares of the node, and a pawn that has
  // just moved came from a higher rank than r, so it does not count itself.
  for (const std::uint8_t s : set)
    if (RankOf(s) < r) return true;
  return false;
}

// PW7.
void SaveQueenRookPromotion(TScorerCall& call, int defended) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const int tf = FileOf(r.m_iTo);
  if (!call.Has(SH_SAVEQUEENROOK) || IsManWinnableByWhite(child, r.m_iTo)) return;
  // A negative defended means SecondRankStep had no need to work it out, so it is computed here; 0
  // or 1 is reused.
  const bool guarded = defended >= 0 ? defended != 0 : IsSquareAttackedByBlack(child, tf, 1);
  if (!guarded && TestLoneWhiteQueenAttack(child, tf, 1)) return;
  TAttackerList list;
  const std::uint8_t n = ListBlackAttackersWithoutKing(child, tf, 0, list);
  // One Black man that covers the promotion square and is itself covered is enough. The mask
  // strips the flag bits from the list entry, and the return keeps the 7 from being taken off
  // twice.
  for (int i = 0; i < n; ++i) {
    const int s = list[i] & ATTACKER_SQUARE_MASK;
    if (IsSquareAttackedByBlack(child, FileOf(s), RankOf(s))) {
      r.m_shPrimary -= 7;
      return;
    }
  }
}

// PW4 to PW7, for a step to the second rank with the promotion square free.
void SecondRankStep(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const TChessboard* node = call.m_pNode;
  const int tf = FileOf(r.m_iTo);
  const bool a = IsSquareAttackedByWhite(child, tf, 1);
  int defended = -1;
  bool promotionSquare = false;
  bool g = false;
  // This stays -1 when White does not attack the pawn; SaveQueenRookPromotion reads that as
  // unknown, not as undefended.
  if (a) defended = IsSquareAttackedByBlack(child, tf, 1) ? 1 : 0;
  if (!a || defended == 1) {
    // The pawn's square is passed as vacated because the pawn will have left it on promoting,
    // which opens the file behind it. An attacked and undefended pawn skips this, leaving
    // promotionSquare false.
    g = IsSquareAttackedByWhiteVacating(child, tf, 0, r.m_iTo);
    promotionSquare = !g || IsSquareAttackedByBlackOrKingVacating(child, tf, 0, r.m_iTo);
  }
  if (promotionSquare) {
    const bool lightAndEdge = SidePieces(child, true) <= 1 && call.Has(SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
    const int k = CountKnightTargetsFromSquare(child, tf);
    // The last branch needs k of at least 1 and adds k - 1: nothing for a pawn that White can win
    // around the square, 2 when it is Black's last piece.
    if (call.m_Call.m_bReduced || !NoWhiteManBesideOnFirstRank(node, tf) || lightAndEdge || k == 0) {
      // A first queen is worth 6, a further one 3. One point goes back when White attacks the pawn
      // or the promotion square, so an uncontested first queen gives -6 and a contested one -5.
      r.m_shSecondary -= node->m_ucFigureCounts[FC_BLACK_QUEENS] != 0 ? 3 : 6;
      if (a || g) ++r.m_shSecondary;
    } else {
      r.m_shPrimary = static_cast<std::int16_t>(r.m_shPrimary + k - 1);
    }
  }
  if (!call.m_Call.m_bReduced) SaveQueenRookPromotion(call, defended);
}

// PW8.
void PawnMoveTail(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int king = node->BlackKingSquare();
  // The pawn leaves the king's side and the square it gives up is not attacked by White, so the
  // king gains a flight square. That counts double when he had none on the node.
  if (KingDistance(r.m_iFrom, king) == 1 && KingDistance(r.m_iTo, king) > 1 &&
      !IsSquareAttackedByWhite(child, FileOf(r.m_iFrom), RankOf(r.m_iFrom))) {
    --r.m_shPrimary;
    if (!BlackKingHasFlightSquare(node, node->m_cBlackKingFile, node->m_cBlackKingRank)) --r.m_shPrimary;
  }
  if (r.m_iFrom - r.m_iTo == 16 && !call.m_Call.m_bFewWhiteMenWithRunners && node->m_ucSearchMode < 2 &&
      !QuickMode(node))
    r.m_shSecondary += 2;
  // Equal file and rank means the long diagonal from A1 to H8.
  if ((node->m_usNodeFlags & NF_QUEEN_LINE_MARK) != 0 && FileOf(r.m_iTo) == RankOf(r.m_iTo)) --r.m_shPrimary;
  // The node's last move ended on the White king's square, so it was the king that moved.
  if (node->m_LastMove.m_ucTo == node->WhiteKingSquare() && call.m_Call.m_ucWhitePieces >= 3 &&
      call.m_Call.m_ucBlackPieces >= 3)
    ++r.m_shSecondary;
}

bool PathBlocked(const TChessboard* child, int file, int rank) {
  // Black pieces do not count as blocking, as they can step aside; the promotion square itself is
  // included.
  for (int y = rank - 1; y >= 0; --y) {
    const TFigureCode man = child->m_ucSquares[SquareAt(file, y)];
    if (IsWhite(man) || man == BLACK_PAWN) return true;
  }
  return false;
}

// Scores the advance towards promotion. Its early returns end this part alone, since
// ScorePawnMoveRules runs PawnMoveTail afterwards in any case.
void PawnMoveBody(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const TScorerCallFacts& f = call.m_Call;
  const int rank = RankOf(r.m_iTo), tf = FileOf(r.m_iTo);
  // A promotion is not scored here, nor a pawn with too few plies to run. On rank index 3 it needs
  // 4 <= plies / 2, so 8 plies pass and 7 do not. Past this line the rank is at least 1, which
  // keeps the index r.m_iTo - 8 on the board.
  if (rank == 0 || rank + 1 > child->m_usPliesLeft / 2) return;
  if (!f.m_bFewWhiteMenWithRunners && PathBlocked(child, tf, rank)) {
    if (f.m_ucBlackPieces + f.m_ucWhitePieces < 3) r.m_shSecondary += 4;
    return;
  }
  const bool aheadEmpty = node->m_ucSquares[r.m_iTo - 8] == EMPTY;
  if ((node->m_usNodeFlags & NF_DEPTH_VARIANT) != 0) {
    // When another flagged or running pawn is already nearer promotion, the advance counts in the
    // secondary score instead of the primary one.
    if (!f.m_bReduced && f.m_bFewWhiteMenWithRunners &&
        (HasPawnBelow(f.m_FlaggedBlackPawns, rank) || HasPawnBelow(f.m_RunningBlackPawns, rank)))
      r.m_shSecondary -= 3;
    else
      --r.m_shPrimary;
    if (r.m_iFrom - r.m_iTo == 16) --r.m_shSecondary;
    if (rank == 1) {
      r.m_shSecondary -= 2;
      if (!f.m_bReduced && aheadEmpty && IsSquareAttackedByBlack(child, tf, 1) && IsSquareAttackedByBlack(child, tf, 0))
        r.m_shPrimary -= 4;
    }
    return;
  }
  r.m_shSecondary -= rank <= 2 ? 2 : 1;
  // Short of the second rank, or with the promotion square occupied, the race test decides. On
  // rank index 2 a pawn that is not stopped gets -2 and -1, together -3.
  if (rank != 1 || !aheadEmpty) {
    if (!f.m_bReduced && CanBlackPawnRunToPromotion(child, tf, rank) != PAWN_RACE_STOPPED) --r.m_shSecondary;
    return;
  }
  SecondRankStep(call);
}

}  // namespace

void ScoreRunningPawnRule(TScorerCall& call) {
  const TScorerCallFacts& f = call.m_Call;
  if (f.m_RunningBlackPawns.m_ucCount == 0 || !f.m_bRunnersClassified) return;
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const bool pawnMoved = r.m_MovedMan == BLACK_PAWN;
  // m_ucRunnerStatus runs parallel to the pawn list, so i must index both.
  for (int i = 0; i < f.m_RunningBlackPawns.m_ucCount; ++i) {
    int s = f.m_RunningBlackPawns.m_ucSquares[i];
    // The runner that made the reply is followed to its new square; one that has promoted is no
    // longer a pawn and is skipped.
    if (r.m_iFrom == s) {
      s = r.m_iTo;
      if (s <= 7) continue;
    }
    const int t = RecaptureValue(call, s);
    // Only the change since the node counts: status 0 turning into 2 adds 4, and 2 turning into 0
    // takes 4 off.
    r.m_shSecondary = static_cast<std::int16_t>(r.m_shSecondary + 2 * (t - f.m_ucRunnerStatus[i]));
    if (pawnMoved || s < 8) continue;
    const bool aheadBefore = node->m_ucSquares[s - 8] == EMPTY, aheadAfter = child->m_ucSquares[s - 8] == EMPTY;
    // A reply that blocks the square ahead adds 2, one that clears it takes 2 off, and no change
    // gives 0.
    r.m_shSecondary = static_cast<std::int16_t>(r.m_shSecondary + 2 * ((aheadBefore ? 1 : 0) - (aheadAfter ? 1 : 0)));
    const int file = FileOf(s);
    // Rewards a piece that newly covers the promotion square of a pawn on the second rank: White
    // could take there on the node, Black could not take back, and after the reply he can. The
    // pawn is left out of these tests because it will have moved on.
    if (t == 0 && (child->m_usPliesLeft >= kLongLinePlies || SideMaterial(child, false) < SideMaterial(child, true)) &&
        RankOf(s) == 1 && NoWhiteManBesideOnFirstRank(node, file) && aheadBefore && aheadAfter &&
        CanWhiteCaptureOnSquareWithManRemoved(node, file, 0, s) &&
        !IsSquareCapturableByBlackWithout(node, file, 0, s) && IsSquareCapturableByBlackWithout(child, file, 0, s))
      r.m_shSecondary -= 2;
  }
}

void ScorePawnMoveRules(TScorerCall& call) {
  PawnMoveBody(call);
  PawnMoveTail(call);
}
