#include "predicates/king_area.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/special_heuristic_bits.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

constexpr int KNIGHT_REACH_DISTANCE = 4;

// Walks from (f, r) in steps of (df, dr): true at the first square near the
// king by the given test, before its occupancy is looked at; a man ends it.
template <typename Near>
bool WalkUntilNear(const TChessboard* board, int f, int r, int df, int dr, Near near) {
  for (;;) {
    f += df;
    r += dr;
    if (!OnBoard(f, r)) return false;
    if (near(f, r)) return true;
    if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  }
}

}  // namespace

bool IsBlackPieceNearBlackKing(const TChessboard* board, int file, int rank) {
  const TFigureCode code = board->m_ucSquares[SquareAt(file, rank)];
  const int kf = board->m_cBlackKingFile;
  const int kr = board->m_cBlackKingRank;
  const int df = Abs(file - kf);
  const int dr = Abs(rank - kr);
  if (code == BLACK_KNIGHT) {
    if (std::max(df, dr) >= KNIGHT_REACH_DISTANCE) return false;
    return df <= 2 || dr <= 2;
  }
  if (!IsBlack(code)) return false;
  if ((code & KIND_ROOK) != 0) {
    if (df <= 1) {
      if (dr <= 1) return true;
      if (WalkUntilNear(board, file, rank, 0, Sign(kr - rank), [&](int, int r) { return Abs(r - kr) <= 1; }))
        return true;
    } else if (dr <= 1) {
      if (WalkUntilNear(board, file, rank, Sign(kf - file), 0, [&](int f, int) { return Abs(f - kf) <= 1; }))
        return true;
    }
  }
  if ((code & KIND_BISHOP) == 0) return false;
  if (file == kf) return dr <= 2;
  if (rank == kr) return df <= 2;
  const int king = board->BlackKingSquare();
  int f = file;
  int r = rank;
  for (;;) {
    f += Sign(kf - f);
    r += Sign(kr - r);
    if (!OnBoard(f, r)) return false;
    if (KingDistance(SquareAt(f, r), king) <= 1) return true;
    if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  }
}

std::uint8_t CountBlackMenAroundBlackKing(const TChessboard* board) {
  int n = 0;
  for (int f = board->m_cBlackKingFile - 1; f <= board->m_cBlackKingFile + 1; ++f)
    for (int r = board->m_cBlackKingRank - 1; r <= board->m_cBlackKingRank + 1; ++r)
      if (OnBoard(f, r) && IsBlack(board->m_ucSquares[SquareAt(f, r)])) ++n;
  return static_cast<std::uint8_t>(n - 1);
}

bool CanWhiteWinManAfterTrialMove(TChessboard* board, int file, int rank, int fromSquare, int toSquare) {
  // The whole record is put back at the end: lifting and putting White men
  // may reorder the piece lists.
  const TChessboard saved = *board;

  // Step 1: make the trial move on the board itself (the record is restored in step 5).
  const TFigureCode man = board->m_ucSquares[fromSquare];
  LiftFigureFromSquare(board, fromSquare);
  if (board->m_ucSquares[toSquare] != EMPTY) LiftFigureFromSquare(board, toSquare);
  PutFigure(board, toSquare, man);

  // Step 2: the White attackers of the man (only rooks under the sweeping-rook heuristic).
  const TFigureCode victim = board->m_ucSquares[SquareAt(file, rank)];
  TAttackerList list;
  int n = ListWhiteAttackersForExchange(board, file, rank, list);
  if ((board->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) != 0) {
    int kept = 0;
    for (int i = 0; i < n; ++i)
      if (board->m_ucSquares[list[i] & ATTACKER_SQUARE_MASK] == WHITE_ROOK) list[kept++] = list[i];
    n = kept;
  }

  // Step 3: the cheapest unpinned attacker.
  int cheapest = -1;
  for (int i = 0; i < n; ++i) {
    if (list[i] >= ATTACKER_PINNED) continue;
    if (cheapest < 0 || FigureValueByType[KindOf(board->m_ucSquares[list[i]])] <
                            FigureValueByType[KindOf(board->m_ucSquares[cheapest])])
      cheapest = list[i];
  }

  // Step 4: it wins a dearer man, or one no unpinned Black man guards and, for a lone taker, not next to the Black
  // king.
  bool wins = false;
  if (cheapest >= 0) {
    if (FigureValueByType[KindOf(board->m_ucSquares[cheapest])] < FigureValueByType[KindOf(victim)]) {
      wins = true;
    } else {
      if (n == 1) LiftFigureFromSquare(board, cheapest);
      std::uint8_t defender;
      if (FindUnpinnedBlackAttacker(board, file, rank, &defender))
        wins = false;
      else
        wins = !(n == 1 && KingDistance(board->BlackKingSquare(), SquareAt(file, rank)) <= 1);
    }
  }

  // Step 5: put the record back.
  *board = saved;
  return wins;
}
