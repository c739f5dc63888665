/*
 * Searches captures and promotions by alternating two levels that call each other through the
 * public entry. The Black level needs one successful move, the White level tries to refute with
 * any of its moves, and the balance passed down carries the material won so far. A Black move is
 * first judged statically, by what White can win back at once, and searched deeper only if that
 * fails. The promotion exchange supplies part of that static judgement. Moves are made on child
 * slots, so the parent board still shows what stood on the target.
 */
#include "heuristics/scorer/short_capture_line.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/scorer_predicate_services.h"
#include "predicates/side_move_lists.h"
#include "search/mate_in_two_by_checks.h"

namespace {

constexpr std::uint8_t kQueenKept = 8;
// A promotion counts as the new figure's value less this cost, so the same promotion weighs one
// point more for White than for Black.
constexpr int kBlackPromotionCost = 2;
constexpr int kWhitePromotionCost = 1;
constexpr int SEVENTH_RANK_FIRST = 48, SEVENTH_RANK_LAST = 55;

int ValueOf(TFigureCode code) { return FigureValueByType[KindOf(code)]; }

int PromotionGain(TMove move, int cost) {
  const int kind = move.PromotionKind();
  return kind == 0 ? 0 : FigureValueByType[kind] - cost;
}

// The largest gain of an immediate White promotion on the board.
int BestWhitePromotionGain(TChessboard* board) {
  // Takes the best over all pawns, not the sum, as White has a single move. For a pawn on e7 (52)
  // the capture targets are 59 and 61.
  int best = 0;
  for (int p = SEVENTH_RANK_FIRST; p <= SEVENTH_RANK_LAST; ++p) {
    if (board->m_ucSquares[p] != WHITE_PAWN) continue;
    const int f = FileOf(p);
    int a = 0;
    for (const int side : {-1, 1}) {
      if (f + side < 0 || f + side > 7) continue;
      const int target = p + 8 + side;
      const TFigureCode man = board->m_ucSquares[target];
      if (!IsBlack(man)) continue;
      const TPromotionExchange e = EvaluateWhitePromotionExchange(board, f, 6, f + side, 7);
      if (e.m_ucGains != 0) a = std::max(a, e.m_ucGain + ValueOf(man));
    }
    // The push is looked at only while no capture has reached 8, the gain of a new queen that
    // stays.
    if (board->m_ucSquares[p + 8] == EMPTY && a < kQueenKept) {
      const TPromotionExchange e = EvaluateWhitePromotionExchange(board, f, 6, f, 7);
      if (e.m_ucGains != 0) a = std::max<int>(a, e.m_ucGain);
    }
    best = std::max(best, a);
  }
  return best;
}

std::uint8_t BlackLevel(TChessboard* board, std::uint8_t plies, std::int16_t threshold, std::int16_t balance,
                        TMove* list) {
  TMove moves[MAX_MOVES];
  const std::uint8_t n = ListBlackRepliesOfSide(board, moves);
  std::uint8_t successes = 0;
  bool anyLegal = false;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove move = moves[i];
    const std::uint8_t made = MakeBlackMove(child, move, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    anyLegal = true;
    if (made == MAKE_MOVE_DOUBTFUL) {
      if (list != nullptr) list[0] = moves[i];
      return 1;
    }
    // The captured man is read from the parent board, because on the child the moved man already
    // stands there.
    const int gain =
        (move.IsNull() ? 0 : ValueOf(board->m_ucSquares[move.m_ucTo])) + PromotionGain(move, kBlackPromotionCost);
    const int after = balance + gain;
    bool success = false;
    if (after >= threshold) {
      // With threshold 3 and balance 0, winning 5 gives 5. If White can regain 2, the 3 left is
      // enough, unless White mates by checks; if White can regain 3, it is not.
      const int regained = std::max<int>(BestWhitePromotionGain(child), GetBestImmediateWhiteCaptureValue(child));
      success = after - regained >= threshold && !IsWhiteMateInTwoByChecks(child);
    }
    // The deeper search gets the balance without the regained value taken off, since the White
    // level plays those recaptures itself. From 3 plies it goes to White with 2 and Black with 1,
    // where the static test is final.
    if (!success && plies > 1)
      success = SearchShortCaptureLine(child, static_cast<std::uint8_t>(plies - 1), threshold,
                                       static_cast<std::int16_t>(after), nullptr) != 0;
    if (!success) continue;
    // Inner levels are called without a list and stop at the first success; only the outermost
    // call can collect moves.
    if (list == nullptr) return 1;
    list[successes++] = moves[i];
  }
  if (anyLegal) return successes;
  return board->m_cBlackKingChecker < 0 ? 1 : 0;
}

std::uint8_t WhiteLevel(TChessboard* board, std::uint8_t plies, std::int16_t threshold, std::int16_t balance) {
  TMove moves[MAX_MOVES];
  const std::uint8_t n = ListWhiteMovesOfSide(board, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    // What White wins comes off Black's balance: from 5, losing a man worth 3 leaves 2 for the
    // next Black level.
    const int lost = ValueOf(board->m_ucSquares[move.m_ucTo]) + PromotionGain(move, kWhitePromotionCost);
    if (SearchShortCaptureLine(child, static_cast<std::uint8_t>(plies - 1), threshold,
                               static_cast<std::int16_t>(balance - lost), nullptr) == 0)
      return 0;
  }
  return 1;
}

}  // namespace

std::uint8_t SearchShortCaptureLine(TChessboard* board, std::uint8_t plies, std::int16_t threshold,
                                    std::int16_t balance, TMove* list) {
  // The recursion itself never arrives with 0, as Black goes deeper only from 3 plies or more and
  // White from 2 or more.
  if (plies == 0) return 0;
  // The parity alone picks the side, so the caller must pass an odd count exactly when Black is to
  // move.
  return (plies & 1) != 0 ? BlackLevel(board, plies, threshold, balance, list)
                          : WhiteLevel(board, plies, threshold, balance);
}

TPromotionExchange EvaluateWhitePromotionExchange(TChessboard* board, int pawnFile, int pawnRank, int targetFile,
                                                  int targetRank) {
  const int pawn = SquareAt(pawnFile, pawnRank);
  const int target = SquareAt(targetFile, targetRank);
  const std::int8_t checker = board->m_cWhiteKingChecker;
  // A promotion that captures the checking man is still allowed.
  if (checker != CHECKER_NONE && checker != target) return {0, 0};
  if (!PinRuleAllowsWhiteMove(board, pawn, target)) return {0, 0};
  // With the pawn off its square, lines running through it reach the target, so men behind it are
  // found as capturers or guards.
  const TSquareLift lift(board, pawn);
  std::uint8_t capturer = NO_SQUARE;
  const bool man = FindUnpinnedBlackAttacker(board, targetFile, targetRank, &capturer);
  const bool king = KingDistance(board->BlackKingSquare(), target) == 1;
  // A king alone cannot take on a square that White covers, so the queen stays.
  if (!man && (!king || IsSquareAttackedByWhite(board, targetFile, targetRank))) return {1, kQueenKept};
  TAttackerList guards;
  const std::uint8_t n = ListUnpinnedWhiteAttackers(board, targetFile, targetRank, guards);
  if (man != king) {
    if (n > 0 || KingDistance(board->WhiteKingSquare(), target) == 1)
      return king ? TPromotionExchange{1, kQueenKept}
                  : TPromotionExchange{1, static_cast<std::uint8_t>(ValueOf(board->m_ucSquares[capturer]) - 1)};
    return {0, 0};
  }
  if (n == 0) return {0, 0};
  // List entries carry more than the square, so they are masked before they index the board.
  int cheapest = ValueOf(board->m_ucSquares[guards[0] & ATTACKER_SQUARE_MASK]);
  for (int i = 1; i < n; ++i)
    cheapest = std::min(cheapest, ValueOf(board->m_ucSquares[guards[i] & ATTACKER_SQUARE_MASK]));
  const int taker = ValueOf(board->m_ucSquares[capturer]);
  // A taker worth 5 against a guard worth 3 gives 5 - 3 - 1 = 1. A difference of one gives (1, 0),
  // which still lets the caller add the value of a man captured by promoting.
  if (cheapest < taker) return {1, static_cast<std::uint8_t>(taker - cheapest - 1)};
  return {0, 0};
}
