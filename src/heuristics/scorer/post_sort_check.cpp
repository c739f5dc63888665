/*
 * Looks among the sorted Black replies for one after which a short White mate search already
 * settles the node, and turns that finding into the scorer's result. RunPostSortCheck passes a
 * series of gates, then makes the replies on child boards in up to two rounds:
 * SearchShortMateAfterBlackReply picks a shallow depth, and the second round starts two deeper on
 * the replies IsExamined selects. The first round's depth is carried over in depthUsed, so the
 * rounds must keep this order. Outside defence mode the first finding ends the call; in defence
 * mode findings are noted and the loops normally go on.
 */
#include "heuristics/scorer/post_sort_check.h"

#include <algorithm>

#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/scorer/defence_reports.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "heuristics/scorer/scorer_services.h"
#include "predicates/black_pawn_promotion_run.h"
#include "predicates/material_and_line_scans.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_king_neighbourhood.h"
#include "search/iterative_short_mate_search.h"
#include "search/mate_in_one.h"
#include "search/moves_log.h"

namespace {

using namespace scorer_inputs;

constexpr int kFewMenPlies = 11;
constexpr int kDeepLine = 9;
constexpr int kLineWalk = 9;
constexpr int kGateRootPlies = 12;
constexpr int kGatePlies = 10;
constexpr int kThoroughPlies = 14;
constexpr int kDeepDepthPlies = 21;
constexpr std::uint16_t kDeepDepth = 8, kShallowDepth = 6;
constexpr std::uint32_t kGateCHeuristics =
    SH_SWEEPINGWHITEROOK | SH_ONECOLORPLAYPOSSIBLE | SH_ZUGZWANGTRIANGLES | SH_USEBLOCKBLACKPAWNSLEVEL | SH_SEASNAKE;

bool IsOneColourPlaying(const TChessboard* board) {
  const int bits = board->m_ucPlayFlags & PF_SPECIAL_RULES;
  return bits == 1 || bits == 2;
}

int Pieces(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] + c[FC_BLACK_QUEENS] +
         c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS];
}

// Within a few boards up the line a move promoted or took a piece.
bool LineHadPromotionOrPieceCapture(const TChessboard* board) {
  int boards = 0;
  for (const TChessboard* b = board; b != nullptr && b->m_pParent != nullptr && boards < kLineWalk;
       b = b->m_pParent, ++boards) {
    const TMove move = b->m_LastMove;
    if (move.PromotionKind() != 0) return true;
    // The taken man is read from the parent board, because on b the moved man already stands on
    // that square. A captured pawn ranks below KIND_BISHOP and does not count.
    if (!move.IsNull() && KindOf(b->m_pParent->m_ucSquares[move.m_ucTo]) >= KIND_BISHOP) return true;
  }
  return false;
}

TChessboard* MakeKeptReply(TScorerCall& call, const TMove* moves, int i) {
  TChessboard* child = CopyIntoChildSlot(call.m_pNode);
  if (child == nullptr) return nullptr;
  // MakeBlackMove gets a local copy, so the entry in the sorted list stays as it was.
  TMove move = moves[i];
  return MakeBlackMove(child, move, false) == MAKE_MOVE_MADE ? child : nullptr;
}

// Black's move on the board took a White man that counts for the mode.
bool TookCountingMan(const TChessboard* board, int threatMode) {
  const TChessboard* before = board->m_pParent;
  if (before == nullptr || board->m_LastMove.IsNull()) return false;
  const int s = board->m_LastMove.m_ucTo;
  const TFigureCode taken = before->m_ucSquares[s];
  if (!IsWhite(taken)) return false;
  const std::uint8_t kind = KindOf(taken);
  if (threatMode == 0) return kind >= KIND_BISHOP;
  if (kind != KIND_PAWN) return true;
  auto* a = const_cast<TChessboard*>(board);
  const int df = FileOf(s), dr = RankOf(s);
  // A taken pawn counts only near a king that can still move; the parity of the plies left picks
  // which king. For a capture on file 4, rank 3, the Black king must stand on files 2 to 6 and
  // ranks 3 to 5, the White king on the same files and ranks 1 to 3.
  if ((board->m_usPliesLeft & 1) != 0) {
    const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
    return kf >= df - 2 && kf <= df + 2 && kr >= dr && kr <= dr + 2 && BlackKingHasFlightSquare(a, kf, kr);
  }
  const int kf = board->m_cWhiteKingFile, kr = board->m_cWhiteKingRank;
  return kf >= df - 2 && kf <= df + 2 && kr <= dr && kr >= dr - 2 && WhiteKingHasFreeNeighbourSquare(board);
}

bool IsThorough(const TScorerCall& call, int threatMode) {
  const TChessboard* node = call.m_pNode;
  const std::uint8_t* c = node->m_ucFigureCounts;
  const int blackHeavies = c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS];
  const int minors = c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS];
  if (node->m_usRootPlies - node->m_usPliesLeft <= 8 && c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] == 0 &&
      (blackHeavies == 0 || (blackHeavies == 1 && minors < 7)))
    return true;
  const TChessboard* a = node->m_pParent;
  if (a == nullptr) return false;
  if (TookCountingMan(a, threatMode)) return true;
  if (a->m_LastMove.PromotionKind() != 0) return true;
  // Board a follows Black's previous move and e the Black move before that. The older capture
  // counts only if White answered it with check, which the checker on the board between them
  // shows.
  const TChessboard* aParent = a->m_pParent;
  const TChessboard* e = aParent != nullptr ? aParent->m_pParent : nullptr;
  return e != nullptr && TookCountingMan(e, threatMode) && aParent->m_cBlackKingChecker >= 0;
}

bool IsExamined(const TScorerCall& call, const TChessboard* child, const TMove& move, bool thorough) {
  if (thorough) return true;
  const TChessboard* node = call.m_pNode;
  // The target square is read from the node, since the child already holds the moved man there.
  // The tests below need the position after the reply and so use the child.
  if (KindOf(node->m_ucSquares[move.m_ucTo]) >= KIND_BISHOP || move.PromotionKind() != 0) return true;
  auto* c = const_cast<TChessboard*>(child);
  if (DoesLastMoveHitFigureNotToUnblock(child)) return true;
  const int to = move.m_ucTo;
  const TFigureCode man = child->m_ucSquares[to];
  if (man == BLACK_PAWN && CanBlackPawnRunToPromotion(c, FileOf(to), RankOf(to)) != PAWN_RACE_STOPPED) return true;
  return call.Has(SH_ASSERTBLACKKINGSURROUNDED) && man == BLACK_KING &&
         CanBlackKingEscapeWithinSteps(c, 2, child->m_cBlackKingFile, child->m_cBlackKingRank);
}

TScorerResult EndWith(TScorerCall& call, const TChessboard* child, int r) {
  if (call.m_bLogMoves) LogMove(child, &child->m_LastMove, true);
  // A result of 3 stands for repetition, so its level is handed up before the verdict -3 is
  // returned.
  if (r == 3) PassRepetitionLevelUp(*call.m_pState, call.PliesLeft());
  return ScorerDecision(static_cast<TScorerVerdict>(-r));
}

}  // namespace

bool CanBlackKingEscapeWithinSteps(TChessboard* board, int steps, int file, int rank) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = file + df, r = rank + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsSquareAttackedByWhite(board, f, r)) continue;
      // The last step needs a square with more than three flight squares; earlier steps only need
      // to stay on the board and off White's attacks. With steps 2 the king may thus pass through
      // a cramped square to a roomy one.
      if (steps <= 1 ? CountKingFlightSquaresAt(board, f, r) > 3
                     : CanBlackKingEscapeWithinSteps(board, steps - 1, f, r))
        return true;
    }
  return false;
}

int SearchShortMateAfterBlackReply(TChessboard* board, std::uint16_t& depthUsed) {
  const TSearchStatePlain& st = State(board);
  const int rootPlies = board->m_usRootPlies, h = board->m_usPliesLeft;
  if (rootPlies <= 11 || h <= 9 || QuickerMateNesting(st) != 0 || ShortMateNesting(st) != 0) return 0;
  if ((board->m_uiSpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) != 0 && IsOneColourPlaying(board)) return 0;
  if (FindGlobalRegisterEntry(board) || IsWhiteMateInOne(board)) return 0;
  int c = 1, b = 0;
  if (rootPlies >= 15) c = 2;
  if (rootPlies >= 21) b = std::min((rootPlies - 15) / 2, 51);
  const int d = std::max(c, b);
  const bool few = Pieces(board) <= 1 && board->m_pParent != nullptr && LineHadPromotionOrPieceCapture(board);
  // c falls back to 1 far from the root. With 21 root plies d is 3, so c stays 2 down to 15 plies
  // left; with few pieces after a promotion or piece capture it stays 2 down to 7.
  if (h < rootPlies - 2 * d && (!few || h < 7)) c = 1;
  int l = std::min(h - 1, 2 * c);
  // Long lines search deeper near the root: with 31 root plies and 29 left, c is 2 and l grows
  // from 4 to 8.
  if (rootPlies > 30) {
    if (h == rootPlies - 2)
      l += 4;
    else if (h >= rootPlies - 6 || few)
      l += 2;
  }
  int men = 2;
  for (const std::uint8_t count : board->m_ucFigureCounts) men += count;
  // The sum starts at 2, so this cap applies when the figure counts add up to 5 or less and two
  // pawns stand one step from promotion.
  if (l > 6 && men <= 7) {
    int promoting = 0;
    for (int s = 48; s < 64; ++s) promoting += board->m_ucSquares[s] == WHITE_PAWN;
    for (int s = 0; s < 16; ++s) promoting += board->m_ucSquares[s] == BLACK_PAWN;
    if (promoting >= 2) l = 6;
  }
  if (DefenceAnalysisRunning(board) && l > 4) l = 4;
  // Set only when a search really runs; the early returns above leave the caller's value
  // untouched.
  depthUsed = static_cast<std::uint16_t>(l);
  return SearchShortMateIteratively(board, 2, static_cast<std::uint16_t>(l), false);
}

TScorerResult RunPostSortCheck(TScorerCall& call, TMove* moves, int kept) {
  TChessboard* node = call.m_pNode;
  const TSearchStatePlain& st = *call.m_pState;
  const TScorerResult keep = KeptReplies(kept);
  if (kept == 0 || call.m_bOrdersOnly) return keep;
  // Gate A.
  if (node->m_ucSearchMode > 1 || node->m_uiSpecialHeuristics == 0) return keep;
  // The few-men gate of short lines.
  if (call.m_Call.m_bReduced) {
    if (call.PliesLeft() <= kFewMenPlies) return keep;
    // More than 9 plies below the root, a reduced call goes on only with at most one piece on the
    // board and a recent promotion or piece capture.
    if (node->m_usRootPlies - node->m_usPliesLeft > kDeepLine) {
      if (call.m_Call.m_ucWhitePieces + call.m_Call.m_ucBlackPieces > 1 || node->m_pParent == nullptr) return keep;
      if (!LineHadPromotionOrPieceCapture(node)) return keep;
    }
  }
  // Gate B.
  if (node->m_usRootPlies < kGateRootPlies || call.PliesLeft() < kGatePlies || QuickerMateNesting(st) != 0 ||
      ShortMateNesting(st) != 0)
    return keep;
  if (call.Has(SH_ONECOLORPLAYPOSSIBLE) && IsOneColourPlaying(node)) return keep;
  // First step: the replies after the first, by the line's depth.
  std::uint16_t depthUsed = 0;
  // The first reply is left out here; the second step takes it in when its depth range allows.
  for (int i = 1; i < kept; ++i) {
    TChessboard* child = MakeKeptReply(call, moves, i);
    if (child == nullptr) continue;
    const int r = SearchShortMateAfterBlackReply(child, depthUsed);
    if (r == 0) continue;
    if (call.m_bDefence) NoteDefenceFinding(call, child, moves[i]);
    // If the probed board has fewer plies left than the pending request, the repetition is
    // returned at once, even in defence mode and without passing the level up.
    if (r == 3 && IsRequestPendingFor(node)) {
      const TChessboard* probed = ShortMateBoard(st);
      if (probed != nullptr && probed->m_usPliesLeft < RequestPlies(node)) {
        if (call.m_bLogMoves && !call.m_bDefence) LogMove(child, &child->m_LastMove, true);
        return ScorerDecision(TScorerVerdict::Repetition);
      }
    }
    if (call.m_bDefence) {
      if (r == 3) PassRepetitionLevelUp(*call.m_pState, call.PliesLeft());
      continue;
    }
    return EndWith(call, child, r);
  }
  const std::uint8_t* c = node->m_ucFigureCounts;
  const int threatMode = c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] == 0 &&
                                 c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] <= 2 &&
                                 call.Has(SH_ASSERTBLACKKINGSURROUNDED)
                             ? 3
                             : 0;
  // Gate C.
  if (call.PliesLeft() < kThoroughPlies || NestedSearchRunning(st) || call.Has(kGateCHeuristics)) return keep;
  if (call.Has(SH_FINDFORCEDMATE) && !ForcedMateInitialEdgePass(st) && ForcedMateWithOtherHeuristics(st) <= 0 &&
      !ForcedMateCycleTwice(st))
    return keep;
  const bool thorough = IsThorough(call, threatMode);
  // Second step: deeper searches after the replies that matter.
  const std::uint16_t limit =
      call.PliesLeft() >= kDeepDepthPlies && !call.Has(SH_FINDFORCEDMATE) ? kDeepDepth : kShallowDepth;
  // After a first step at depth 4 this starts at 6. With limit 8 all kept replies are candidates;
  // with limit 6 the first one is skipped again. Depth 6 used would start at 8, above a limit of
  // 6, and ends the check. If no search ran, it starts at 2.
  const std::uint16_t first = static_cast<std::uint16_t>(depthUsed + 2);
  if (first > limit) return keep;
  for (int i = first == limit ? 1 : 0; i < kept; ++i) {
    TChessboard* child = MakeKeptReply(call, moves, i);
    if (child == nullptr || !IsExamined(call, child, moves[i], thorough) || FindGlobalRegisterEntry(child)) continue;
    const int r = SearchShortMateIteratively(child, first, limit, true);
    if (r == 0) continue;
    if (!call.m_bDefence) return EndWith(call, child, r);
    NoteDefenceFinding(call, child, moves[i]);
    if (r == 3) PassRepetitionLevelUp(*call.m_pState, call.PliesLeft());
  }
  return keep;
}
