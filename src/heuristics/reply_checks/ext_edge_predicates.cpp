/*
 * Tells whether White's only queen can win a given Black figure with a check, and how many squares
 * two steps away the Black king can reach. The queen test takes White's legal checks and plays the
 * promising ones on a child position, leaving the board itself as it was. The reach count works on
 * the board with the king lifted and goes from the king's flights to the ring beyond them. A scan
 * for Black figures, which can be continued from its last result, supplies targets.
 */
#include "heuristics/reply_checks/ext_edge_predicates.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "board/square_scans.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_zone_probes.h"
#include "predicates/white_checking_moves.h"

namespace reply_checks {

namespace {

using board_geometry::IsWalkClear;
using board_geometry::LineKind;

bool SeesAlongClearLine(const TChessboard* board, int from, int to) {
  return LineKind(from, to) != 0 && IsWalkClear(board, from, to);
}

bool IsTakenByUnpinnedBlackMan(const TChessboard* board, int square) {
  std::uint8_t taker;
  return FindUnpinnedBlackAttacker(board, FileOf(square), RankOf(square), &taker);
}

bool IsGuardedByWhite(const TChessboard* board, int square) {
  std::uint8_t guard;
  return FindWhiteDefenderOfSquare(board, FileOf(square), RankOf(square), &guard);
}

// A checking queen move to d forks the target: made on the child, the queen
// stands safe, the target is undefended and the king too far to help.
bool IsWinningFork(TChessboard* board, TMove move, int target) {
  TChessboard* child = CopyIntoChildSlot(board);
  // A missing child position or a refused move counts as no win.
  if (child == nullptr || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) return false;
  const int d = move.m_ucTo, king = child->BlackKingSquare();
  if (IsTakenByUnpinnedBlackMan(child, d)) return false;
  // A queen next to the king could be taken by it, unless a White man guards her.
  if (KingDistance(d, king) == 1 && !IsGuardedByWhite(child, d)) return false;
  std::uint8_t defender;
  if (FindBlackDefenderOfSquare(child, FileOf(target), RankOf(target), &defender)) return false;
  // The king has one step to answer the check. From a distance of 3 it cannot get next to the
  // target; from 2 it can, unless White guards the squares between. For a king on e5 and a target
  // on g5 those are f4, f5 and f6. At distance 1 it already protects the target.
  const int distance = KingDistance(king, target);
  return distance > 2 || (distance == 2 && AreCommonNeighboursGuardedByWhite(child, FileOf(target), RankOf(target),
                                                                             FileOf(king), RankOf(king)));
}

bool WinsByTaking(TChessboard* board, int queen, int target) {
  TChessboard* child = CopyIntoChildSlot(board);
  TMove capture{static_cast<std::uint8_t>(queen), static_cast<std::uint8_t>(target), 0, 0};
  if (child == nullptr || MakeWhiteMove(child, capture) == MAKE_MOVE_REFUSED) return false;
  if (IsTakenByUnpinnedBlackMan(child, target)) return false;
  // The king is a possible taker too, so a target next to it must be guarded by White after the
  // capture.
  return KingDistance(child->BlackKingSquare(), target) > 1 || IsGuardedByWhite(child, target);
}

}  // namespace

std::uint8_t FindNextBlackFigure(const std::uint8_t* squares, std::uint8_t start) {
  // NO_SQUARE starts the scan at square 0; passing the previous result continues after it.
  // Starting from 63 ends at once with NO_SQUARE.
  for (int s = start == NO_SQUARE ? 0 : start + 1; s < 64; ++s)
    if (IsBlack(squares[s]) && squares[s] != BLACK_KING && squares[s] != BLACK_PAWN)
      return static_cast<std::uint8_t>(s);
  return NO_SQUARE;
}

bool CanWhiteQueenWinFigure(TChessboard* board, int file, int rank) {
  if (board->m_ucFigureCounts[FC_WHITE_QUEENS] != 1) return false;
  const int queen = WhiteQueenSquare(board);
  if (queen == NO_SQUARE) return false;
  const int target = SquareAt(file, rank), king = board->BlackKingSquare();
  TMove checks[MAX_MOVES];
  std::uint8_t n = GenerateWhiteCheckingMoves(board, checks);
  n = DropIllegalWhiteMoves(board, checks, n);
  for (int i = 0; i < n; ++i) {
    // Checks given by other pieces are passed over, including those where such a move uncovers the
    // queen's line.
    if (checks[i].m_ucFrom != queen) continue;
    const int d = checks[i].m_ucTo;
    // A checking capture of the target decides the answer at once, whether it succeeds or not.
    if (d == target) return WinsByTaking(board, queen, target);
    if (SeesAlongClearLine(board, d, target) && SeesAlongClearLine(board, d, king) &&
        IsWinningFork(board, checks[i], target))
      return true;
  }
  return false;
}

int CountReachableSecondRingSquares(TChessboard* board) {
  const int king = board->BlackKingSquare();
  const int f = FileOf(king), r = RankOf(king);
  // The king stays lifted for both passes, so that it does not shield squares behind it from
  // White's line pieces.
  TSquareLift lifted(board, king);
  TShortSquareList flights;
  flights.Clear();
  for (int ff = std::max(0, f - 1); ff <= std::min(7, f + 1); ++ff)
    for (int rr = std::max(0, r - 1); rr <= std::min(7, r + 1); ++rr) {
      const int s = SquareAt(ff, rr);
      if (s != king && !IsBlack(board->m_ucSquares[s]) && !IsSquareAttackedByWhite(board, ff, rr)) flights.Add(s);
    }
  if (flights.m_ucCount == 0) return 0;
  int count = 0;
  // Every flight stands next to the king, so a flight next to the square is
  // one of their common neighbours; the attack test, the dear one, comes last.
  const auto examine = [&](int ff, int rr) {
    if (!OnBoard(ff, rr)) return;
    const int s = SquareAt(ff, rr);
    if (IsBlack(board->m_ucSquares[s])) return;
    bool reached = false;
    // For a king on e5 whose only flight is e6, this accepts d7, e7 and f7 out of the ring.
    for (const std::uint8_t c : flights) reached = reached || KingDistance(c, s) == 1;
    if (reached && !IsSquareAttackedByWhite(board, ff, rr)) ++count;
  };
  // These rows include the ring's corners, so the columns below run only from -1 to 1 and no
  // square is counted twice: 10 and 6 make the 16 squares of a full ring.
  for (int i = -2; i <= 2; ++i) {
    examine(f + i, r + 2);
    examine(f + i, r - 2);
  }
  for (int j = -1; j <= 1; ++j) {
    examine(f + 2, r + j);
    examine(f - 2, r + j);
  }
  return count;
}

}  // namespace reply_checks
