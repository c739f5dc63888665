/*
 * Answers questions about the board's geometry without changing it: which edge the Black king is
 * near, how far along it a square lies, what stands between two squares, and whether White
 * controls part of a rectangle. The distance test builds on the edge test and passes its 255
 * through, so callers must tell 1 from 255 and not just test for nonzero.
 */
#include "predicates/filter_geometry_services.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/square_attacks.h"

std::uint8_t GetBlackKingEdge(const TChessboard* board) {
  const int f = board->m_cBlackKingFile, r = board->m_cBlackKingRank;
  switch (board->EdgeDistanceOfBlackKing()) {
    case 0:
      if ((f == 0 || f == 7) && (r == 0 || r == 7)) return EDGE_NONE;
      if (f == 0) return EDGE_A_FILE;
      if (f == 7) return EDGE_H_FILE;
      return r == 0 ? EDGE_FIRST_RANK : EDGE_LAST_RANK;
    case 1:
      if ((r == 1 || r == 6) && (f == 1 || f == 6)) return EDGE_NONE;
      if (f == 1) return EDGE_A_FILE;
      if (f == 6) return EDGE_H_FILE;
      return r == 1 ? EDGE_FIRST_RANK : EDGE_LAST_RANK;
    default:
      return EDGE_NONE;
  }
}

std::uint8_t IsSquareFarFromBlackKingAlongEdge(const TChessboard* board, int square) {
  const std::uint8_t e = GetBlackKingEdge(board);
  if (e == EDGE_NONE) return EDGE_NONE;
  // A file edge runs along the ranks, a rank edge along the files.
  const int along = (e & 1) ? RankOf(square) - board->m_cBlackKingRank : FileOf(square) - board->m_cBlackKingFile;
  // With the king on e1, h1 is 3 files away and gives 1, while g1 is 2 away and gives 0.
  return along > 2 || along < -2 ? 1 : 0;
}

bool IsLineOfRookMen(const TChessboard* board, int fileA, int rankA, int fileB, int rankB) {
  if (fileA != fileB && rankA != rankB) return false;
  const int a = SquareAt(fileA, rankA);
  const int b = SquareAt(fileB, rankB);
  if (a == b) return true;
  const TFigureCode first = board->m_ucSquares[a];
  const int step = 8 * board_geometry::Sign(rankB - rankA) + board_geometry::Sign(fileB - fileA);
  int others = 0;
  for (int s = a + step; s != b; s += step) {
    const TFigureCode code = board->m_ucSquares[s];
    if (code == EMPTY) continue;
    if ((code & KIND_ROOK) == 0) return false;
    // When the first square is empty its colour bits are 0, so every man between counts as another
    // colour and a second one fails the test.
    if ((code & (WHITE | BLACK)) != (first & (WHITE | BLACK)) && ++others > 1) return false;
  }
  return true;
}

bool IsRectangleControlledByWhite(const TChessboard* board, int firstFile, int lastFile, int lastRank) {
  const int blackKing = board->BlackKingSquare();
  for (int f = firstFile; f <= lastFile; ++f) {
    for (int r = 0; r <= lastRank; ++r) {
      if (!OnBoard(f, r) || IsSquareAttackedByBlackWithoutKing(board, f, r)) continue;
      // The Black king guards its neighbouring squares, so one White attacker is not enough there,
      // and men lined up behind another are not counted. The king's own square has distance 0 and
      // takes the other branch.
      if (KingDistance(SquareAt(f, r), blackKing) == 1) {
        TAttackerList list;
        const int n = ListWhiteAttackersForExchange(board, f, r, list);
        int direct = 0;
        for (int i = 0; i < n; ++i)
          if ((list[i] & ATTACKER_BEHIND) == 0) ++direct;
        if (direct >= 2) return true;
      } else if (IsSquareAttackedByWhite(board, f, r)) {
        return true;
      }
    }
  }
  return false;
}
