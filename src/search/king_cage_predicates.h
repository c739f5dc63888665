#pragma once
// Small board tests about the Black king's surroundings and the White rooks
// and queens that can control them: the building blocks of the flight
// counts of the generic node (black_king_cage.h) and of the surrounded-king
// check. Each leaves the board as it found it.

#include <cstdint>

#include "board/chessboard.h"

// Among the flight squares: a corner, and two squares one step from a corner
// along the edge, or one such square beside another edge flight that is no
// corner.
bool HasCornerFlightCluster(const std::uint8_t* list, int n);

// Of four flight squares: the step from the Black king to the file holding
// three of them, else to such a rank (both 0 when none does), and whether
// all four stand on the edge.
struct TThreeFlightLine {
  int m_iFileStep = 0;
  int m_iRankStep = 0;
  bool m_bAllOnEdge = true;
};
TThreeFlightLine FindThreeFlightLine(const TChessboard* board, const std::uint8_t* flights);

// A White rook or queen holds the file at the Black king's rank: it stands
// on (file, king's rank), or is the first man met from there up the file,
// else down it. False off the board.
bool WhiteHeavyPieceSeesFileAtKingRank(const TChessboard* board, int file);
// The same on a rank at the king's file (right first, then left).
bool WhiteHeavyPieceSeesRankAtKingFile(const TChessboard* board, int rank);

// An unpinned Black man other than a pawn can go to a square next to the
// Black king that holds no Black man.
bool IsBlackKingZoneGuardedByBlackFigure(const TChessboard* board);

// A White rook or queen next to the king on its line that Black cannot
// take, or one file (rank) off the king with its own file (rank) open up to
// the line one beyond the king.
bool DoesWhiteHeavyPieceControlLineBesideKing(TChessboard* board);

// Squares two steps from the Black king free of Black men and of White
// attacks, counted up to 3.
int CountFreeSecondRingSquares(const TChessboard* board);

// The flights the Black king would have on (file, rank), its own square
// emptied, and how many of them stand on the edge.
struct TKingFlights {
  int m_iCount = 0;
  int m_iOnEdge = 0;
};
TKingFlights CountKingFlightsAt(TChessboard* board, int file, int rank);

// The flights the Black king would have on (file, rank), its own square
// emptied, less half (rounded down) of those on the edge.
int CountKingFlightSquaresAtEdgeHalved(TChessboard* board, int file, int rank);

namespace king_cage {

// Calls visit(f, r) for the squares around (file, rank) on the board, file
// by file from the lowest; stops when visit returns true and then returns true.
template <typename Visit>
bool ForEachNeighbour(int file, int rank, Visit visit) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = file + df, r = rank + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      if (visit(f, r)) return true;
    }
  return false;
}

// The undefended Black men next to the Black king on (file, rank) that White
// attacks at least twice: White wins them, so the flight counts set them
// aside. Take them off with SetAside (the king hidden from Black's defence
// meanwhile) and put them back with PutBack.
struct TWinnableGuards {
  std::uint8_t m_ucSquares[8];
  TFigureCode m_ucCodes[8];
  int m_iCount = 0;

  void SetAside(TChessboard* board, int file, int rank);
  void PutBack(TChessboard* board) const;
};

// From (pf, pr) in steps of (df, dr), the squares before the goal are empty
// and the goal is reached on the board.
bool IsWalkToGoalClear(const TChessboard* board, int pf, int pr, int df, int dr, int goalFile, int goalRank);

}  // namespace king_cage
