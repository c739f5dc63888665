/*
 * Judges the White king's surroundings from his file and rank and the squares array, changing
 * nothing. IsBlackPieceNearWhiteKing sorts the man by kind and hands line pieces to LineTest and
 * DiagonalTest, which ask whether a walk toward the king enters the three-by-three block around
 * him. The free-square count and its yes-or-no twin share IsFreeNeighbour, so they cannot
 * disagree.
 */
#include "predicates/white_king_neighbourhood.h"

#include "board/board_geometry.h"
#include "board/square_attacks.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// The eight steps in the order the count visits them.
constexpr int kSteps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};

bool IsFreeNeighbour(const TChessboard* board, int f, int r) {
  return OnBoard(f, r) && !IsWhite(board->m_ucSquares[SquareAt(f, r)]) && !IsSquareAttackedByBlack(board, f, r);
}

// The rook walk along the man's file toward the White king's rank (or along
// its rank toward the king's file) reaches the king's band of three before
// an occupied square.
bool LineWalkReachesBand(const TChessboard* board, int file, int rank, int fileStep, int rankStep) {
  const int wkf = board->m_cWhiteKingFile, wkr = board->m_cWhiteKingRank;
  for (int f = file + fileStep, r = rank + rankStep; OnBoard(f, r); f += fileStep, r += rankStep) {
    // The band is tested before the occupant, so a man standing on the band's first square does
    // not stop the line from counting. With the king on rank 0 and a rook on rank 6, ranks 5 to 2
    // must be empty, but rank 1 need not be.
    if (rankStep != 0 ? Abs(r - wkr) <= 1 : Abs(f - wkf) <= 1) return true;
    if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  }
  return false;
}

bool LineTest(const TChessboard* board, int file, int rank, int dF, int dR) {
  if (Abs(dF) <= 1 && Abs(dR) <= 1) return true;
  if (Abs(dF) <= 1) return LineWalkReachesBand(board, file, rank, 0, -Sign(dR));
  if (Abs(dR) <= 1) return LineWalkReachesBand(board, file, rank, -Sign(dF), 0);
  // More than one file and more than one rank away, neither of a rook's lines touches the block.
  return false;
}

bool DiagonalTest(const TChessboard* board, int file, int rank, int dF, int dR) {
  // Straight above or below the king no walk is needed: a bishop on (4,4) reaches (3,3), next to a
  // king on (4,2), with its first step, whereas from three squares off neither diagonal touches
  // the block. The next line is the same case turned sideways.
  if (dF == 0) return Abs(dR) <= 2;
  if (dR == 0) return Abs(dF) <= 2;
  const int wk = board->WhiteKingSquare();
  const int fs = -Sign(dF), rs = -Sign(dR);
  for (int f = file + fs, r = rank + rs; OnBoard(f, r); f += fs, r += rs) {
    const int s = SquareAt(f, r);
    if (KingDistance(s, wk) <= 1) return true;
    if (board->m_ucSquares[s] != EMPTY) return false;
  }
  return false;
}

}  // namespace

bool IsWhiteKingBesideFileOnUpperRanks(const TChessboard* board, int file, int rank) {
  if (rank < 5 || Abs(board->m_cWhiteKingFile - file) != 1) return false;
  const int wkr = board->m_cWhiteKingRank;
  return rank == 5 ? wkr == 6 : wkr == 6 || wkr == 7;
}

bool IsBlackPieceNearWhiteKing(const TChessboard* board, int file, int rank) {
  const TFigureCode code = board->m_ucSquares[SquareAt(file, rank)];
  const int dF = file - board->m_cWhiteKingFile, dR = rank - board->m_cWhiteKingRank;
  if (code == BLACK_KING) return KingDistance(board->BlackKingSquare(), board->WhiteKingSquare()) == 2;
  // Black pawns attack downwards, so one two ranks up and two files aside still hits a square
  // touching the king; from below his rank it hits none.
  if (code <= BLACK_PAWN) return dR >= 0 && dR <= 2 && Abs(dF) <= 2;
  // From three files and two ranks off, a jump can land one off each way, beside the king; from
  // three and three the closest jump still ends two squares away.
  if (code == BLACK_KNIGHT) return Abs(dF) <= 3 && Abs(dR) <= 3 && !(Abs(dF) == 3 && Abs(dR) == 3);
  if ((code & KIND_ROOK) != 0) {
    if (LineTest(board, file, rank, dF, dR)) return true;
    if ((code & KIND_BISHOP) == 0) return false;
  }
  if ((code & KIND_BISHOP) != 0) return DiagonalTest(board, file, rank, dF, dR);
  return false;
}

std::uint8_t CountWhiteKingFreeNeighbourSquares(const TChessboard* board) {
  int count = 0;
  for (const auto& step : kSteps)
    if (IsFreeNeighbour(board, board->m_cWhiteKingFile + step[0], board->m_cWhiteKingRank + step[1])) ++count;
  return static_cast<std::uint8_t>(count);
}

bool WhiteKingHasFreeNeighbourSquare(const TChessboard* board) {
  for (const auto& step : kSteps)
    if (IsFreeNeighbour(board, board->m_cWhiteKingFile + step[0], board->m_cWhiteKingRank + step[1])) return true;
  return false;
}

bool HasWhiteKingSquareNotCoveredByWhite(const TChessboard* board) {
  for (int dr = -1; dr <= 1; ++dr)
    for (int df = -1; df <= 1; ++df) {
      const int f = board->m_cWhiteKingFile + df, r = board->m_cWhiteKingRank + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      if (!IsSquareAttackedByWhite(board, f, r)) return true;
    }
  return false;
}
