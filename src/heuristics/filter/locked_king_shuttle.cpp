#include "heuristics/filter/locked_king_shuttle.h"

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/square_attacks.h"
#include "heuristics/filter/scorer_stand_ins.h"
#include "predicates/blocked_figures.h"
#include "predicates/special_heuristic_services.h"

namespace {

// King steps in the order (-1,-1), (-1,0), (-1,+1), (0,+1), (+1,+1), (+1,0), (+1,-1), (0,-1).
constexpr TStep kRound[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};

// Walking up the file from above the square over empty squares and the
// White king, a Black pawn is met.
bool HasBlackPawnAboveOnFile(const TChessboard* board, int square) {
  for (int s = square + 8; s < 64; s += 8) {
    const TFigureCode c = board->m_ucSquares[s];
    if (IsBlackPawnCode(c)) return true;
    if (c != EMPTY && c != WHITE_KING) return false;
  }
  return false;
}

// Every neighbour in the steps that lies on the board holds `code`, or a
// Black man other than the king when code is 0.
bool NeighboursHold(const TChessboard* board, int square, const TStep* steps, int n, TFigureCode code) {
  const int f = FileOf(square), r = RankOf(square);
  for (int i = 0; i < n; ++i) {
    if (!OnBoard(f + steps[i].df, r + steps[i].dr)) continue;
    const TFigureCode c = board->m_ucSquares[SquareAt(f + steps[i].df, r + steps[i].dr)];
    if (code != EMPTY ? c != code : !(IsBlack(c) && c != BLACK_KING)) return false;
  }
  return true;
}

bool IsFreeOfBlack(const TChessboard* board, int f, int r) {
  return OnBoard(f, r) && !IsBlack(board->m_ucSquares[SquareAt(f, r)]);
}

}  // namespace

bool IsLockedPawnPositionWithKingShuttle(TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  // Rule 1: material.
  if (fc[FC_BLACK_PAWNS] == 0 ||
      fc[FC_WHITE_ROOKS] + fc[FC_WHITE_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS] != 0)
    return false;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    const int f = FileOf(s), r = RankOf(s);
    // Rule 2: White pawns stand blocked and take nothing.
    if (c == WHITE_PAWN) {
      const TFigureCode front = s + 8 < 64 ? board->m_ucSquares[s + 8] : EMPTY;
      if (front == EMPTY || front == WHITE_KING) return false;
      if ((f > 0 && r < 7 && IsBlack(board->m_ucSquares[s + 7])) ||
          (f < 7 && r < 7 && IsBlack(board->m_ucSquares[s + 9])))
        return false;
    }
    // Rules 3 and 4: White knights and bishops are shut in by their pawns
    // unless a Black pawn stands ahead on their file.
    if (c == WHITE_KNIGHT && !HasBlackPawnAboveOnFile(board, s) &&
        !NeighboursHold(board, s, KNIGHT_STEPS, 8, WHITE_PAWN))
      return false;
    if (c == WHITE_BISHOP && !HasBlackPawnAboveOnFile(board, s) &&
        !NeighboursHold(board, s, DIAGONAL_STEPS, 4, WHITE_PAWN))
      return false;
    // Rules 5 and 6: Black knights and bishops are boxed in by their own men.
    if (c == BLACK_KNIGHT && !IsKnightSquareBoxedInByBlackMen(board, f, r)) return false;
    if (c == BLACK_BISHOP && !NeighboursHold(board, s, DIAGONAL_STEPS, 4, EMPTY)) return false;
  }
  const int wk = board->WhiteKingSquare(), bk = board->BlackKingSquare();
  // Rule 7: kings in opposition: the common squares are White's to take.
  if (KingDistance(wk, bk) == 2) {
    TShortSquareList common{};
    GetCommonNeighbourSquares(wk, bk, &common);
    for (const std::uint8_t s : common) {
      if (IsBlack(board->m_ucSquares[s])) continue;
      std::uint8_t capturer;
      if (FindWhiteCapturerOfSquare(board, FileOf(s), RankOf(s), &capturer) == 0) return false;
    }
  }
  // Rule 8: exactly one flight.
  const int kf = FileOf(bk), kr = RankOf(bk);
  int flights = 0, flight = NO_SQUARE;
  for (const TStep& step : kRound) {
    const int f = kf + step.df, r = kr + step.dr;
    if (!IsFreeOfBlack(board, f, r) || IsSquareAttackedByWhite(board, f, r)) continue;
    ++flights;
    flight = SquareAt(f, r);
  }
  if (flights != 1) return false;
  // Rule 9: the flight leads nowhere.
  for (const TStep& step : kRound) {
    const int f = FileOf(flight) + step.df, r = RankOf(flight) + step.dr;
    if (!IsFreeOfBlack(board, f, r) || SquareAt(f, r) == bk) continue;
    if (!IsSquareAttackedByWhite(board, f, r)) return false;
  }
  // Rule 10: the White king can still wait.
  return WhiteKingHasFreeNeighbourSquare(board);
}
