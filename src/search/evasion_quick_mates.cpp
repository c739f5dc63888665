#include "search/evasion_quick_mates.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/capture_safety.h"
#include "predicates/side_move_lists.h"
#include "search/predicate_services.h"
#include "search/quicker_mate_probes.h"
#include "search/small_mate_searches.h"

namespace {

constexpr int kTrackedCode = 4;
constexpr int kFirstRankDepth = 11, kDefaultDepth = 9;

// The probe of a reply from f to t on its child: cap 11 when the tracked
// piece leaves both its squares, else cap 9; SH_SEASNAKE off meanwhile.
bool ProbeAnswersReply(TChessboard* before, TChessboard* child, int f, int t, bool* leftTrackedSquares) {
  const std::uint8_t* tracked = before->m_pSearchContext->m_State->m_HeuristicLine.m_Tracking.m_ucTrackedPiece;
  const bool trackedMove = (f == tracked[0] || f == tracked[1]) && before->m_ucSquares[f] == tracked[kTrackedCode];
  const bool leaves = trackedMove && t != tracked[0] && t != tracked[1];
  if (leftTrackedSquares != nullptr) *leftTrackedSquares = leaves;
  child->m_uiSpecialHeuristics &= ~SH_SEASNAKE;
  child->m_iHeuristicsKey = ComputeHeuristicsKey(child);
  return leaves ? LookForQuickerMate<11>(child) : LookForQuickerMate<9>(child);
}

bool IsPromotedBeyondReach(TChessboard* child, TMove reply) {
  return reply.PromotionKind() != 0 && !CanWhiteCaptureOnSquare(child, FileOf(reply.m_ucTo), RankOf(reply.m_ucTo));
}

// T is safe for a promoting pawn (lifted): not next to the Black king
// unguarded, and no Black man but the king can take there.
bool IsPromotionSquareSafe(TChessboard* b, int t) {
  if (KingDistance(t, b->BlackKingSquare()) <= 1 && !IsSquareAttackedByWhite(b, FileOf(t), RankOf(t))) return false;
  std::uint8_t taker;
  return !FindUnpinnedBlackAttacker(b, FileOf(t), RankOf(t), &taker);
}

// A capture onto T that is not safe still counts when a second White pawn
// on the seventh rank covers T and, with it lifted too, fewer than two
// Black men attack T.
bool IsCoveredBySecondPawn(TChessboard* b, int t, int secondPawn) {
  if (secondPawn < 48 || secondPawn > 55 || b->m_ucSquares[secondPawn] != WHITE_PAWN) return false;
  if (!IsSquareCoveredByWhitePawn(b, FileOf(t), RankOf(t))) return false;
  b->m_ucSquares[secondPawn] = EMPTY;
  TAttackerList attackers;
  const int count = ListUnpinnedBlackAttackersWithKingAndXRays(b, FileOf(t), RankOf(t), attackers);
  b->m_ucSquares[secondPawn] = WHITE_PAWN;
  return count < 2;
}

// The safe-promotion test on a board with White to move.
bool HasSafePromotion(TChessboard* b) {
  for (int s = 48; s <= 55; ++s) {
    if (b->m_ucSquares[s] != WHITE_PAWN) continue;
    const int f = FileOf(s);
    if (b->m_cWhiteKingChecker >= 0) {
      // Only a single check from the eighth rank diagonally in front can be
      // answered, by taking the checker.
      const int checker = b->m_cWhiteKingChecker;
      if (checker == CHECKER_DOUBLE || RankOf(checker) != 7 || (checker != s + 7 && checker != s + 9)) continue;
      if (FileOf(checker) - f != 1 && f - FileOf(checker) != 1) continue;
      if (!PinRuleAllowsWhiteMove(b, s, checker)) continue;
      b->m_ucSquares[s] = EMPTY;
      const bool safe = IsPromotionSquareSafe(b, checker);
      b->m_ucSquares[s] = WHITE_PAWN;
      if (safe) return true;
      continue;
    }
    b->m_ucSquares[s] = EMPTY;
    bool counts = false;
    const int ahead = s + 8;
    if (b->m_ucSquares[ahead] == EMPTY && PinRuleAllowsWhiteMove(b, s, ahead) && IsPromotionSquareSafe(b, ahead))
      counts = true;
    for (int side = -1; side <= 1 && !counts; side += 2) {
      if (f + side < 0 || f + side > 7) continue;
      const int t = ahead + side;
      if (!IsBlack(b->m_ucSquares[t]) || !PinRuleAllowsWhiteMove(b, s, t)) continue;
      counts = IsPromotionSquareSafe(b, t) || IsCoveredBySecondPawn(b, t, s + 2 * side);
    }
    b->m_ucSquares[s] = WHITE_PAWN;
    if (counts) return true;
  }
  return false;
}

// Step 5.3: a Black pawn on the second rank beside t that may still take.
bool HasTakingPawnBeside(const TChessboard* b, int t) {
  if (RankOf(t) != 0 || b->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) return false;
  for (int side = -1; side <= 1; side += 2) {
    const int f = FileOf(t) + side;
    if (f < 0 || f > 7) continue;
    const int pawn = SquareAt(f, 1);
    if (b->m_ucSquares[pawn] != BLACK_PAWN) continue;
    // A pin along the diagonal from the pawn to t does not hold it back.
    const int king = b->BlackKingSquare();
    const bool alongCapture = (FileOf(king) - f) * (RankOf(t) - 1) == (RankOf(king) - 1) * (FileOf(t) - f);
    if (alongCapture || !IsPinnedToBlackKing(b, f, 1)) return true;
  }
  return false;
}

// Whether the pawn analysis of the sea-snake pattern found a target square
// for the tracked piece.
bool HasPawnAnalysisTarget(const TChessboard* board) {
  return board->m_pSearchContext != nullptr &&
         StateOf(board).m_HeuristicLine.m_SeaSnakeLine->m_SeaSnake.m_bPawnTarget != 0;
}

bool HasBlackPawnOnFirstTwoRanks(const TChessboard* b) {
  for (int s = 0; s < 16; ++s)
    if (b->m_ucSquares[s] == BLACK_PAWN) return true;
  return false;
}

}  // namespace

bool BlackEscapesAfterCheckerCaptured(TChessboard* board) {
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(board, replies);
  for (int i = 0; i < count; ++i) {
    const TMove reply = replies[i];
    if (board->m_ucSquares[reply.m_ucFrom] == BLACK_PAWN && board->m_ucSquares[reply.m_ucTo] == EMPTY) continue;
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return true;
    TMove made = reply;
    const std::uint8_t result = MakeBlackMove(child, made, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL) return true;
    if (IsPromotedBeyondReach(child, reply)) return true;
    if (!ProbeAnswersReply(board, child, reply.m_ucFrom, reply.m_ucTo, nullptr)) return true;
  }
  return false;
}

bool BlackEscapesAfterEvasion(TChessboard* board) {
  const TChessboard* parent = board->m_pParent;
  const int checkFrom = parent != nullptr ? parent->m_LastMove.m_ucFrom : -1;
  const int checkTo = parent != nullptr ? parent->m_LastMove.m_ucTo : -1;
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(board, replies);
  if (count == 0) return false;
  for (int i = 0; i < count; ++i) {
    const TMove reply = replies[i];
    const int f = reply.m_ucFrom, t = reply.m_ucTo;
    // Step 2: the checking man stepping straight back, and quiet pawn steps, are not tried.
    if (f == checkTo && t == checkFrom) continue;
    const bool quietPawn = board->m_ucSquares[f] == BLACK_PAWN && board->m_ucSquares[t] == EMPTY;
    if (quietPawn) continue;
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return true;
    TMove made = reply;
    const std::uint8_t result = MakeBlackMove(child, made, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL || IsPromotedBeyondReach(child, reply)) return true;
    // Step 3: a reply the probe answers is refuted.
    bool leftTrackedSquares = false;
    if (ProbeAnswersReply(board, child, f, t, &leftTrackedSquares)) continue;
    const bool capture = board->m_ucSquares[t] != EMPTY && !reply.IsNull();
    if (capture || f != checkTo) {
      // Step 4: a capture or another man's move escapes, unless a tracked man moved and
      // a safe promotion or White forcing the man back answers it.
      const std::uint8_t* tracked = board->m_pSearchContext->m_State->m_HeuristicLine.m_Tracking.m_ucTrackedPiece;
      const bool trackedMove = (f == tracked[0] || f == tracked[1]) && board->m_ucSquares[f] == tracked[kTrackedCode];
      if (capture || !trackedMove) return true;
      const bool promotion = HasSafePromotion(child);
      if (leftTrackedSquares && !promotion) return true;
      if (promotion || WhiteForcesManBack(child, checkTo, checkFrom)) continue;
      return true;
    }
    // Step 5: the checking man moved on without taking.
    if (child->m_cWhiteKingChecker >= 0 && !CanWhiteCaptureOnSquare(child, FileOf(t), RankOf(t))) return true;
    if (WhiteForcesManBack(child, t, checkFrom)) continue;
    const int depth = HasTakingPawnBeside(board, t) ? kFirstRankDepth : kDefaultDepth;
    if (!HasPawnAnalysisTarget(board)) return true;
    if (!HasBlackPawnOnFirstTwoRanks(child)) return true;
    if (!FindMateLightReduced(child, static_cast<std::uint16_t>(depth), t, checkFrom)) return true;
  }
  return false;
}

bool WhiteForcesManBack(TChessboard* board, int from, int to) {
  TMove moves[MAX_MOVES];
  int count = 0;
  for (const int s : board_geometry::kAllSquares)
    if (IsWhite(board->m_ucSquares[s]) && count + FIGURE_MOVES_CAPACITY <= MAX_MOVES)
      count += GenerateWhiteFigureMoves(board, s, moves + count);
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    TMove replies[MAX_MOVES];
    int n = ListBlackRepliesOfSide(child, replies);
    n = DropIllegalBlackMoves(child, replies, static_cast<std::uint8_t>(n));
    if (n == 0) {
      if (child->m_cBlackKingChecker >= 0) return true;
      continue;
    }
    n = DropRepliesLosingToShortMate(child, replies, n);
    if (n == 1 && replies[0].m_ucFrom == from && replies[0].m_ucTo == to) return true;
  }
  return false;
}
