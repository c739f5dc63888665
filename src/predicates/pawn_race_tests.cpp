#include "predicates/pawn_race_tests.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/square_attacks.h"
#include "predicates/kept_blocked_checks.h"

using board_geometry::Abs;

namespace {

constexpr int SEVENTH_RANK = 6;
constexpr int CENTRE_FILE_FIRST = 2, CENTRE_FILE_LAST = 5;

int FirstWhiteBishop(const TChessboard* board) {
  if (board->m_bWhiteListsValid) return board->m_ucWhiteBishops[0];
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_BISHOP) return s;
  return -1;
}

// Step 1: a seventh-rank pawn promotes at once.
bool PromotesAtOnce(const TChessboard* board, int f) {
  const auto unguarded = [&](int file) { return !IsSquareAttackedByBlack(board, file, 7); };
  if (board->m_ucSquares[SquareAt(f, 7)] == EMPTY && unguarded(f)) return true;
  for (const int df : {-1, 1}) {
    const int file = f + df;
    if (file < 0 || file > 7) continue;
    if (IsBlack(board->m_ucSquares[SquareAt(file, 7)]) && unguarded(file)) return true;
  }
  return false;
}

}  // namespace

bool IsBlackPawnAheadOfPawn(const TChessboard* board, int file, int rank) {
  if (rank >= SEVENTH_RANK) return false;
  for (int r = rank + 1; r <= SEVENTH_RANK; ++r)
    for (int f = std::max(0, file - 1); f <= std::min(7, file + 1); ++f)
      if (board->m_ucSquares[SquareAt(f, r)] == BLACK_PAWN) return true;
  return false;
}

std::uint8_t CountBlackPawnsAheadOfPawn(const TChessboard* board, int file, int rank) {
  std::uint8_t count = 0;
  for (int r = rank + 1; r <= SEVENTH_RANK; ++r) {
    if (board->m_ucSquares[SquareAt(file, r)] == BLACK_PAWN) ++count;
    if (r < rank + 2) continue;
    if (file > 0 && board->m_ucSquares[SquareAt(file - 1, r)] == BLACK_PAWN) ++count;
    if (file < 7 && board->m_ucSquares[SquareAt(file + 1, r)] == BLACK_PAWN) ++count;
  }
  return count;
}

bool HasWhiteBishopsOnBothColours(const TChessboard* board) {
  if (board->m_ucFigureCounts[FC_WHITE_BISHOPS] < 2) return false;
  if (board->m_bWhiteListsValid)
    return SquareColor(board->m_ucWhiteBishops[0]) != SquareColor(board->m_ucWhiteBishops[1]);
  const int first = FirstWhiteBishop(board);
  for (int s = first + 1; first >= 0 && s < 64; ++s)
    if (board->m_ucSquares[s] == WHITE_BISHOP && SquareColor(s) != SquareColor(first)) return true;
  return false;
}

bool IsWhitePawnPromotionUnstoppable(TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  const int plies = board->m_usPliesLeft;
  const int w = (plies + 1) / 2;
  const std::uint8_t* c = board->m_ucFigureCounts;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  // Step 1: a seventh-rank pawn that promotes at once.
  if (r == SEVENTH_RANK && PromotesAtOnce(board, f)) return true;
  // Step 2: with no free Black figure and no Black pawn ahead, the pawn outruns the king within the moves left.
  const auto freeFigures = static_cast<std::int8_t>((c[FC_BLACK_QUEENS] - CountUnblockedMarkedBlackQueens(board)) +
                                                    (c[FC_BLACK_ROOKS] - CountUnblockedMarkedBlackRooks(board)) +
                                                    (c[FC_BLACK_BISHOPS] - CountUnblockedMarkedBlackBishops(board)) +
                                                    (c[FC_BLACK_KNIGHTS] - CountUnblockedMarkedBlackKnights(board)));
  const bool pawnAhead = IsBlackPawnAheadOfPawn(board, f, r);
  if (freeFigures <= 0 && !pawnAhead) {
    if (kr < r) {
      if (7 - r <= w) return true;
    } else if (CountWhiteOfficers(board) > 0) {
      const int d = KingDistance(board->WhiteKingSquare(), square);
      const int x = (plies + 1) & ~1;
      if (d < x / 3) {
        const int v = (kr == r || Abs(kf - f) > 1) ? w : (plies + 1) / 4;
        if (7 - r <= v) return true;
      }
    }
  }
  // Step 3: a Black bishop, rook or queen, or two knights, stop it.
  if (c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] > 0 || c[FC_BLACK_KNIGHTS] >= 2) return false;
  // Step 4: the pawn must stand far enough up for the moves left (a rank more with the Black king in front).
  const int t = std::min(w, 127) / 2;
  const int u = std::max(0, 7 - t);
  const int v = Abs(kf - f) <= 1 && kr > r ? u + 1 : u;
  if (r < v) return false;
  // Step 5: no Black pawn ahead: it runs.
  if (!pawnAhead) return true;
  // Step 6: past Black pawns only with two White figures against none, two ranks further up.
  const int whiteFigures = CountWhiteOfficers(board);
  const int blackFigures = CountBlackOfficers(board);
  if (whiteFigures <= 1 || blackFigures > 0 || r < u + 2) return false;
  // Step 7: a centre pawn with at most one Black pawn ahead.
  if (f >= CENTRE_FILE_FIRST && f <= CENTRE_FILE_LAST && CountBlackPawnsAheadOfPawn(board, f, r) <= 1) return true;
  // Step 8: two White queens, rooks or knights; else one of them with a bishop.
  const int h = c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_KNIGHTS];
  if (h >= 2) return true;
  if (h != 1 || c[FC_WHITE_BISHOPS] == 0) return false;
  // Step 9: bishops on both colours.
  if (c[FC_WHITE_BISHOPS] >= 2 && HasWhiteBishopsOnBothColours(board)) return true;
  // Step 10: one bishop: no Black pawn ahead on its file or a file next to it stands off the bishop's colour.
  const int bishop = FirstWhiteBishop(board);
  if (bishop < 0) return false;
  for (int s = 8 * r; s < 64; ++s)
    if (board->m_ucSquares[s] == BLACK_PAWN && Abs(FileOf(s) - f) <= 1 && SquareColor(s) != SquareColor(bishop))
      return false;
  return true;
}

bool CanBlackPawnReachSquareFrom(const TChessboard* board, int targetFile, int targetRank, int pawnSquare) {
  const int cf = FileOf(pawnSquare), cr = RankOf(pawnSquare);
  if (cf == targetFile && cr == targetRank) return true;
  if (targetRank >= cr) return false;
  if (cr == targetRank + 1 && Abs(cf - targetFile) == 1) return true;
  const int below = pawnSquare - 8;
  const TFigureCode belowCode = board->m_ucSquares[below];
  if ((belowCode == EMPTY || belowCode == BLACK_PAWN) &&
      CanBlackPawnReachSquareFrom(board, targetFile, targetRank, below))
    return true;
  if (cf > 0) {
    if (IsWhite(board->m_ucSquares[pawnSquare - 9]) &&
        CanBlackPawnReachSquareFrom(board, targetFile, targetRank, pawnSquare - 9))
      return true;
    if (cf == 7) return false;
  }
  if (IsWhite(board->m_ucSquares[pawnSquare - 7]))
    return CanBlackPawnReachSquareFrom(board, targetFile, targetRank, pawnSquare - 7);
  return false;
}
