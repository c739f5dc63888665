#include "search/candidate_services.h"

#include "board/board_geometry.h"
#include "board/heuristics_entry_calls.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/square_attacks.h"

namespace {

// The tracked man left `left` for a neighbour n: a man moving diagonally
// only on a diagonal step to a square on the partner's file or rank, a man
// moving orthogonally only on an orthogonal step to a square on neither.
std::uint8_t NeighbourHoldingTrackedMan(const TChessboard* board, int left, int partner, TFigureCode code) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const int f = FileOf(left) + df, r = RankOf(left) + dr;
      if (!OnBoard(f, r) || board->m_ucSquares[SquareAt(f, r)] != code) continue;
      const bool sharesLine = f == FileOf(partner) || r == RankOf(partner);
      const bool diagonal = (code & 4) != 0 && df != 0 && dr != 0 && sharesLine;
      const bool orthogonal = (code & 8) != 0 && (df == 0 || dr == 0) && !sharesLine;
      if (diagonal || orthogonal) return static_cast<std::uint8_t>(SquareAt(f, r));
    }
  return NO_SQUARE;
}

}  // namespace

std::uint8_t RelocateTrackedPiece(const TChessboard* board, const std::uint8_t* tracked) {
  const TFigureCode code = tracked[4];
  const TSearchContext* context = board->m_pSearchContext;
  if (context != nullptr && context->m_State->m_HeuristicLine.m_SeaSnakeLine->m_SeaSnake.m_ucRelocateByList != 0 &&
      context->m_State->m_HeuristicLine.m_SeaSnakeLine->m_SeaSnake.m_ucPendulumPiece == code) {
    const TShortSquareList& list = context->m_State->m_HeuristicLine.m_SeaSnakeLine->m_SeaSnake.m_RelocationSquares;
    for (int i = 0; i < list.m_ucCount && i < 23; ++i)
      if (list.m_ucSquares[i] < 64 && board->m_ucSquares[list.m_ucSquares[i]] == code) return list.m_ucSquares[i];
    return NO_SQUARE;
  }
  // Knights, pawns and kings are never relocated.
  if ((code & 0xC) == 0 || tracked[0] >= 64 || tracked[1] >= 64) return NO_SQUARE;
  for (int i = 0; i < 2; ++i) {
    const std::uint8_t found = NeighbourHoldingTrackedMan(board, tracked[i], tracked[1 - i], code);
    if (found != NO_SQUARE) return found;
  }
  return NO_SQUARE;
}

int CountObstaclesTowardBlackKing(const TChessboard* board, int file, int rank) {
  const int king = board->BlackKingSquare();
  int distance = KingDistance(SquareAt(file, rank), king);
  if (distance <= 2) return 0;
  // Every step closes the file and the rank distance by one where they
  // differ, so the king distance falls by one a step.
  const int fileStep = board_geometry::Sign(FileOf(king) - file);
  const int rankStep = board_geometry::Sign(RankOf(king) - rank);
  int obstacles = 0;
  while (--distance >= 1) {
    if (file != FileOf(king)) file += fileStep;
    if (rank != RankOf(king)) rank += rankStep;
    if (board->m_ucSquares[SquareAt(file, rank)] != EMPTY) ++obstacles;
  }
  return obstacles;
}

// The map builders' variants 1 to 3 are the probe's levels 3 to 1.
std::uint8_t ProbeSquareReachRecursive1(TChessboard* board, int file, int rank, std::uint8_t* tracked,
                                        TShortSquareList* candidates, bool* inconclusive) {
  return ProbeKingSquare(3, board, file, rank, tracked, candidates, inconclusive);
}

std::uint8_t ProbeSquareReachRecursive2(TChessboard* board, int file, int rank, std::uint8_t* tracked,
                                        TShortSquareList* candidates, bool* inconclusive) {
  return ProbeKingSquare(2, board, file, rank, tracked, candidates, inconclusive);
}

std::uint8_t ProbeSquareReachRecursive3(TChessboard* board, int file, int rank, std::uint8_t* tracked,
                                        TShortSquareList* candidates, bool* inconclusive) {
  return ProbeKingSquare(1, board, file, rank, tracked, candidates, inconclusive);
}
