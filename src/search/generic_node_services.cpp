#include "search/generic_node_services.h"

#include "board/attacker_list_variants.h"
#include "board/make_move_patterns.h"
#include "board/square_attacks.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"

// TODO(generic search node)
bool LookForQuickerMateWithDepthSetting(TChessboard* /*board*/) { return false; }

// TODO(generic search node)
bool ProbeQueenLineThroughBlackRook(TChessboard* /*board*/, TMove* /*outMove*/) { return false; }

namespace {

// The Black king's neighbours that hold no Black man and are not attacked
// by White with the king off its square; edge squares counted once in all
// when edgeOnce.
int CountFlightSquares(TChessboard* board, bool edgeOnce, bool centralOnly) {
  const int king = board->BlackKingSquare();
  const TFigureCode code = board->m_ucSquares[king];
  board->m_ucSquares[king] = EMPTY;
  int count = 0;
  bool edgeCounted = false;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(king) + df, r = RankOf(king) + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      if (centralOnly && (f < 2 || f > 5 || r < 2 || r > 5)) continue;
      if (IsBlack(board->m_ucSquares[SquareAt(f, r)]) || IsSquareAttackedByWhiteScanning(board, f, r)) continue;
      const bool edge = f == 0 || f == 7 || r == 0 || r == 7;
      if (edgeOnce && edge) {
        if (edgeCounted) continue;
        edgeCounted = true;
      }
      ++count;
    }
  board->m_ucSquares[king] = code;
  return count;
}

}  // namespace

// TODO(generic search node)
bool BlackKingHasMoreFlightSquaresThan(TChessboard* board, int n) {
  return CountFlightSquares(board, false, false) > n;
}

// TODO(generic search node)
bool BlackKingHasMoreFlightSquaresEdgeOnce(TChessboard* board, int n) {
  return CountFlightSquares(board, true, false) > n;
}

// TODO(generic search node)
int BlackKingFlightSquaresWithinLimit(TChessboard* board, int /*limit*/, int /*flag*/) {
  return CountFlightSquares(board, false, false);
}

// TODO(generic search node)
int BlackKingFlightSquaresWithinLimitStrict(TChessboard* board, int /*limit*/, int /*flag*/) {
  return CountFlightSquares(board, false, false);
}

// TODO(generic search node)
bool BlackKingHasCentralFlightSquare(TChessboard* board) { return CountFlightSquares(board, false, true) > 0; }

// TODO(generic search node)
bool CanWhiteCaptureUndefendedPieceNextToBlackKing(TChessboard* board) {
  const int king = board->BlackKingSquare();
  for (int s = 0; s < 64; ++s) {
    if (s == king || !IsBlack(board->m_ucSquares[s]) || KingDistance(s, king) != 1) continue;
    // Defended by another Black man: ask with the king lifted.
    const TFigureCode kingCode = board->m_ucSquares[king];
    board->m_ucSquares[king] = EMPTY;
    std::uint8_t defender;
    const bool defended = FindBlackDefenderOfSquare(board, FileOf(s), RankOf(s), &defender) != 0;
    board->m_ucSquares[king] = kingCode;
    if (!defended && IsSquareAttackedByWhite(board, FileOf(s), RankOf(s))) return true;
  }
  return false;
}

// TODO(generic search node)
bool BlackPawnReachedSquareWithoutQueenLoss(TChessboard* board, int square) { return HasBlackPawnMoved(board, square); }

// TODO(generic search node)
bool WhiteMoveForcesQuickerMate(TChessboard* /*board*/, TMove /*move*/) { return false; }

// TODO(generic search node)
bool ForcedQueenWinLineWhite(TChessboard* /*board*/) { return false; }
