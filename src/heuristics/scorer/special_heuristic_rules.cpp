// The rule blocks of the special heuristics the search applies: figures
// kept blocked, the surrounded king with the no-loss heuristic, the sea
// snake, the centre steps of the extended edge, the sweeping White rook and
// the main diagonal.

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/make_white_move.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/scorer/black_king_zone_predicates.h"
#include "heuristics/scorer/figures_not_to_unblock.h"
#include "heuristics/scorer/node_facts.h"
#include "heuristics/scorer/rule_families.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "heuristics/scorer/scorer_services.h"
#include "heuristics/scorer/sea_snake_rule.h"
#include "predicates/black_king_neighbourhood.h"
#include "predicates/kept_blocked_release.h"
#include "predicates/king_routes.h"
#include "predicates/king_zone_coverage.h"
#include "predicates/side_move_lists.h"
#include "search/square_probe_map.h"

namespace {

using namespace scorer_inputs;

// The listed-figures rule needs at least this many plies left.
constexpr int kUnblockPlies = 3;
constexpr int kEarlyLine = 9;
constexpr int kKeySquarePawnDistance = 3;
constexpr std::uint8_t kNoRouteBit = 0x80;

// The count comes from the search state whichever of the two lists is read. The second loop bound
// stops at eight entries even if that count is larger.
bool IsListedFigure(const TScorerCall& call, int square) {
  const TSearchStatePlain& st = *call.m_pState;
  const int n = FiguresNotToUnblockCount(st);
  const std::uint8_t* list = UseBoardFiguresList(st) ? call.m_pNode->m_ucKeptBlockedSquares : FiguresNotToUnblock(st);
  for (int i = 0; i < n && i < 8; ++i)
    if (list[i] == square) return true;
  return false;
}

// Block 11.
void FiguresNotToUnblockRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const bool direct = call.Has(SH_DONTLETFIGUREUNBLOCK);
  // In forced-mate mode the current word can lack the bit while the saved word still has it. The
  // rule then runs through the saved word, provided SH_FINDFORCEDMATE is set.
  const bool throughSaved =
      call.m_bForcedMate && call.Has(SH_FINDFORCEDMATE) && (call.m_uiSavedShWord & SH_DONTLETFIGUREUNBLOCK) != 0;
  if (call.PliesLeft() < kUnblockPlies || !(direct || throughSaved)) return;
  if (!direct) {
    // Only when the rule runs through the saved word does it move the child's entry along with the
    // figure, at the first match, before the child is handed to the calls below.
    for (std::uint8_t& slot : child->m_ucKeptBlockedSquares)
      if (slot == r.m_iFrom) {
        slot = static_cast<std::uint8_t>(r.m_iTo);
        break;
      }
  }
  int d = 0;
  const int g = DoesMoveUnblockListedFigure(node, r.m_iFrom, r.m_iTo);
  if (g != 0) {
    const int kind = r.m_Move.PromotionKind();
    // With g = 3 a plain move or a queen promotion gives -6, a rook promotion -3 and a minor
    // promotion -1, since 3 >> 1 is 1.
    d = kind == 0 || kind == KIND_QUEEN ? -2 * g : kind == KIND_ROOK ? -g : -(g >> 1);
  }
  // Counts the plies already played: 12 at the root and 5 left make 7, which is still early, while
  // 14 and 5 make 9 and skip this term.
  if (node->m_usRootPlies - node->m_usPliesLeft < kEarlyLine) d -= IsListedFigureUnblocked(node, r.m_iFrom, r.m_iTo);
  // Outside forced-mate mode the term is held to 0 or 1, however many figures are reported. In
  // forced-mate mode the result of the update is added as it is.
  d += call.m_bForcedMate ? UpdateFiguresNotToUnblock(child, r.m_iFrom, r.m_iTo)
                          : (CountUnblockedListedFigures(child, r.m_iFrom, r.m_iTo) ? 1 : 0);
  // The list is asked for the square the figure left, the confinement for the board after the
  // move. A confined listed figure gives -2, and -3 if it also captured on a square White does not
  // attack.
  if (IsListedFigure(call, r.m_iFrom) && IsMovedBlackPieceConfined(child, r.m_Move)) {
    d -= 2;
    if (r.m_ucCapturedKind != 0 && !IsSquareAttackedByWhite(child, FileOf(r.m_iTo), RankOf(r.m_iTo))) --d;
  }
  // These key-square terms go straight into the two scores and not through d, so the recorded
  // unblock delta does not contain them.
  if (!call.m_Call.m_bReduced && (node->m_usStateFlags & SF_KEYSQUARE_BOOKKEEPING) != 0) {
    if ((ChooseWhiteKingApproachStep(child) & kNoRouteBit) != 0) r.m_shPrimary -= 4;
    if (HasBlackPawnNearKingLostProtection(child, 3)) r.m_shPrimary += 2;
    // Distance is taken from the pawn's old square to the king, both before the reply.
    const bool nearPawn =
        r.m_MovedMan == BLACK_PAWN && KingDistance(r.m_iFrom, node->BlackKingSquare()) <= kKeySquarePawnDistance;
    if (call.Has(SH_KEYSQUARE) &&
        (r.m_MovedMan == BLACK_KING || IsFigureNotToUnblockSquare(node, r.m_iFrom) || nearPawn))
      r.m_shSecondary -= 6;
  }
  // The recorded delta and the amount added to the primary score are the same eight-bit value, so
  // a reader of the field sees exactly what this rule contributed, key-square terms aside.
  r.m_cUnblockDelta = static_cast<std::int8_t>(d);
  r.m_shPrimary = static_cast<std::int16_t>(r.m_shPrimary + static_cast<std::int8_t>(d));
}

// Block 12.
void SurroundedKingNoLossRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  if (r.m_MovedMan == BLACK_KING) {
    // A shallow node counts no flights for the loop head: count both here.
    const bool shallow = call.m_Call.m_bShallow;
    const int f0 = shallow ? CountBlackKingFlightsKingLifted(call.m_pNode) : call.m_Call.m_ucBlackKingFlights;
    const int f1 = shallow ? CountBlackKingFlightsKingLifted(child) : r.m_ucChildBlackKingFlights;
    // With 3 flights before the move, 4 after it give -2, 3 give -1 and 2 leave the score alone.
    if (f1 > f0) r.m_shSecondary -= 2;
    if (f1 == f0) --r.m_shSecondary;
  } else {
    // Two separate threats: a White piece to take anywhere, and any White
    // man (a pawn included) near the Black king.
    if (CanBlackFigureCaptureWhitePiece(child, r.m_iTo)) r.m_shSecondary -= 2;
    if (AttacksWhitePieceNearBlackKing(child, r.m_iTo)) r.m_shSecondary -= 2;
  }
  // This holds for king moves too: a king that captures stands on the target square itself, so its
  // distance is 0 and the test passes.
  if (r.m_ucCapturedKind != 0 && KingDistance(r.m_iTo, child->BlackKingSquare()) <= 2) r.m_shPrimary -= 2;
}

// Block 13.
void SeaSnakeRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  r.m_shPrimary += SeaSnakePrimaryDelta(call.m_pNode, r.m_pChild, r.m_iFrom, r.m_iTo, r.m_ucCapturedKind);
}

// Asks whether White can take the man that just moved and so push the king's distance from the
// centre back to at least its old value. It is true only if Black has no real recapture and one
// such capture, actually made, shows the old count or more.
bool UndoesCentreGain(TScorerCall& call, int steps) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const int to = r.m_iTo;
  TAttackerList white, black;
  const std::uint8_t nw = ListWhiteAttackersForExchange(child, FileOf(to), RankOf(to), white);
  // Entries below ATTACKER_PINNED are plain squares of men free to capture. Marked entries stay in
  // nw but are not ready.
  int whiteReady = 0;
  for (int i = 0; i < nw; ++i) whiteReady += white[i] < ATTACKER_PINNED;
  if (whiteReady == 0) return false;
  const std::uint8_t nb = ListBlackAttackersForExchange(child, FileOf(to), RankOf(to), black);
  int blackReady = 0, lastReady = -1;
  for (int i = 0; i < nb; ++i) {
    if (black[i] >= ATTACKER_PINNED) continue;
    ++blackReady;
    lastReady = black[i];
  }
  if (blackReady > 1) return false;
  // A king as the only ready defender does not count when White has a second attacker, because it
  // could not take back on a guarded square. With nw = 1 it can, and the gain stands.
  if (blackReady == 1 && !(lastReady == call.m_pNode->BlackKingSquare() && nw > 1)) return false;
  for (int i = 0; i < nw; ++i) {
    if (white[i] >= ATTACKER_PINNED) continue;
    // Each try starts from a fresh copy, since the previous capture was played on the same slot.
    TChessboard* grandchild = CopyIntoChildSlot(child);
    if (grandchild == nullptr) return false;
    const int from = white[i];
    // A White pawn capturing on the last rank must promote, and the queen stands for all choices.
    const bool promotes = child->m_ucSquares[from] == WHITE_PAWN && RankOf(to) == 7;
    TMove capture = MakeMove(from, to, promotes ? KIND_QUEEN : 0);
    if (MakeWhiteMove(grandchild, capture) == MAKE_MOVE_REFUSED) continue;
    if (CountBlackKingStepsToCentre(grandchild) >= steps) return true;
  }
  return false;
}

// Block 14.
void CentreStepsRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const std::uint8_t* c = child->m_ucFigureCounts;
  // The rule is for positions where White has neither queen nor rook, so a king driven to the edge
  // by heavy pieces is not scored here.
  if (call.m_Call.m_bReduced || c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] != 0 ||
      (call.m_pNode->m_usStateFlags & SF_WRONG_BISHOP) != 0)
    return;
  const int steps = call.m_Call.m_cBlackKingStepsToCentre;
  const int capped = CountBlackKingStepsToCentreCapped(child);
  // Going from 4 steps to 2 gives k = 2, which takes 2 off the primary score, or 4 under
  // NF_DEPTH_VARIANT. Going from 3 to 4 gives k = -1 and adds instead.
  int k = static_cast<std::int8_t>(steps - capped);
  // Only a gain made by another man is tested, as the king itself cannot be captured. A loss is
  // kept as it is.
  if (k > 0 && r.m_MovedMan != BLACK_KING && UndoesCentreGain(call, steps)) k = 0;
  r.m_shPrimary -= (call.m_pNode->m_usNodeFlags & NF_DEPTH_VARIANT) != 0 ? 2 * k : k;
  // The flag is cleared only if both counts are 6, in which case k is 0 already.
  r.m_bCentreRuleFlag = !(k == 0 && steps == 6 && capped == 6);
}

// Block 15.
void SweepingRookRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int from = r.m_iFrom, to = r.m_iTo;
  if (r.m_MovedMan == BLACK_PAWN) {
    if (child->m_cWhiteKingChecker != CHECKER_NONE || r.m_ucCapturedKind != 0) return;
    // Ranks are eight squares apart and Black pawns move down, so 52 to 36 is a double step. It
    // earns 7, a single step short of the last rank 5.
    if (from - to == 16) {
      r.m_shPrimary += 7;
    } else if (RankOf(to) != 0) {
      r.m_shPrimary += 5;
    } else {
      TAttackerList list;
      // The promotion square decides: a free White rook that can take an undefended new piece
      // there earns the 5 of an ordinary step. Otherwise the score drops by 1, or by 2 for a
      // queen.
      const std::uint8_t n = ListUnpinnedWhiteAttackers(child, FileOf(to), 0, list);
      bool rook = false;
      // The men can be looked up on the board before the reply, because captures have already
      // returned and White's men stand unchanged.
      for (int i = 0; i < n && !rook; ++i) rook = node->m_ucSquares[list[i] & ATTACKER_SQUARE_MASK] == WHITE_ROOK;
      std::uint8_t attacker;
      if (rook && !FindBlackAttacker(child, FileOf(to), RankOf(to), &attacker)) {
        r.m_shPrimary += 5;
      } else {
        --r.m_shPrimary;
        if (r.m_Move.PromotionKind() == KIND_QUEEN) --r.m_shPrimary;
      }
    }
    return;
  }
  if (r.m_MovedMan == BLACK_KING || KindOf(r.m_MovedMan) == KIND_PAWN) return;
  const int k = node->BlackKingSquare();
  // Any piece landing on the king's file or rank with a clear walk to it earns 3, whatever its own
  // way of moving. The walk is read before the reply, with the mover still on its old square.
  const bool shares = FileOf(to) == FileOf(k) || RankOf(to) == RankOf(k);
  if (shares && to != k && board_geometry::IsWalkClear(node, to, k)) r.m_shPrimary += 3;
}

// Block 16.
void MainDiagonalRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  const TChessboard* node = call.m_pNode;
  // Only the piece noted for this pass is judged. The first test keeps an unset square from being
  // compared.
  if (call.m_Pass.m_shMainDiagonalPiece == NO_SQUARE || r.m_iFrom != call.m_Pass.m_shMainDiagonalPiece) return;
  if (r.m_ucCapturedKind != 0) r.m_shPrimary -= PlainCaptureRank(r.m_ucCapturedKind, node);
  const int k = node->BlackKingSquare();
  // Equal file and rank distances mean a shared diagonal: 3 files and 3 ranks away is accepted, 3
  // files and 2 ranks away costs 20.
  if (board_geometry::Abs(FileOf(r.m_iTo) - FileOf(k)) != board_geometry::Abs(RankOf(r.m_iTo) - RankOf(k)))
    r.m_shPrimary -= 20;
}

}  // namespace

// The listed-figures rule is called without a bit test because it also accepts the saved word and
// checks for itself. The diagonal rule depends on the pass and not on the word, so it runs even
// when the word is 0.
void ScoreSpecialHeuristicRules(TScorerCall& call) {
  if (!SpecialHeuristicRulesApply(call)) return;
  if (call.Sh() != 0) {
    FiguresNotToUnblockRule(call);
    if (call.Has(SH_DONTLOSEANYFIGURES) && call.Has(SH_ASSERTBLACKKINGSURROUNDED)) SurroundedKingNoLossRule(call);
    if (call.Has(SH_SEASNAKE)) SeaSnakeRule(call);
    if (call.Has(SH_KEEPKINGWITHINEXTEDGE)) CentreStepsRule(call);
    if (call.Has(SH_SWEEPINGWHITEROOK)) SweepingRookRule(call);
  }
  MainDiagonalRule(call);
}
