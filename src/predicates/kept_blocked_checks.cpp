/*
 * Counts the listed Black figures of one kind that pass that kind's test, and decides whether a
 * White move beside a listed figure leaves the whole list shut in. The four counters share one
 * loop and differ only in count index, root figure code and test. The list holds root squares, so
 * both paths ask CurrentSquareOfRootPiece where each figure stands now. The blocked check also
 * writes those answers to the board.
 */
#include "predicates/kept_blocked_checks.h"

#include "board/figure_codes.h"
#include "board/kept_figure_ray_scans.h"
#include "board/knight_tables.h"
#include "board/search_context.h"
#include "predicates/root_piece_tracking.h"
#include "predicates/special_heuristic_services.h"

namespace {

// The values index m_ucKeptBlockedCountByKind, so their order must match the layout of that array.
enum TKeptKind : int { KEPT_QUEENS = 0, KEPT_ROOKS, KEPT_BISHOPS, KEPT_KNIGHTS };

using TBoxingTest = bool (*)(TChessboard* board, int file, int rank);

bool QueenBoxingTest(TChessboard* board, int file, int rank) {
  TShortSquareList routes{};
  TShortSquareList second{};
  return MarkSquareAndScanRays(board, file, rank, &routes, &second);
}
bool RookBoxingTest(TChessboard* board, int file, int rank) { return ScanRaysForBlackKingLine2(board, file, rank); }
bool BishopBoxingTest(TChessboard* board, int file, int rank) { return ScanRaysForBlackKingLine(board, file, rank); }
bool KnightBoxingTest(TChessboard* board, int file, int rank) {
  return IsSquareSurroundedByBlackMen(board, file, rank, true);
}

std::uint8_t CountMarked(TChessboard* board, TKeptKind kind, TFigureCode rootCode, TBoxingTest test) {
  const TSearchStatePlain& state = board->m_pSearchContext->m_State.m_Plain;
  const std::uint8_t stored = state.m_HeuristicLine.m_KeptSelection.m_ucKeptBlockedCountByKind[kind];
  // Away from the root the figures may have moved or been taken, so a stored number other than
  // zero is not reused and the count is taken afresh.
  if (board->m_usPliesLeft == board->m_usRootPlies || stored == 0) return stored;
  const TChessboard* root = state.m_Line.m_pRootNode;
  std::uint8_t count = 0;
  for (int i = 0; i < state.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount && i < 8; ++i) {
    const int listed = state.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i];
    // The kind is read from the root board, because the listed square may by now be empty or hold
    // another man. Without a root board nothing is counted.
    if (root == nullptr || root->m_ucSquares[listed] != rootCode) continue;
    const std::uint8_t current = CurrentSquareOfRootPiece(board, listed);
    if (current == NO_SQUARE) continue;
    if (test(board, FileOf(current), RankOf(current))) ++count;
  }
  return count;
}

// Every neighbour in the directions is off the board or holds a Black man.
bool IsWalledIn(const TChessboard* board, int square, bool diagonals, bool lines) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const bool diagonal = df != 0 && dr != 0;
      if ((diagonal && !diagonals) || (!diagonal && !lines)) continue;
      // Squares beyond the edge count as walls; an empty square or a White man is a way out. A
      // rook in a corner therefore needs Black men on only two squares.
      const int f = FileOf(square) + df, r = RankOf(square) + dr;
      if (OnBoard(f, r) && !IsBlack(board->m_ucSquares[SquareAt(f, r)])) return false;
    }
  return true;
}

// The offsets are chosen by the square's move class, which is why the loop indexes the board
// without an edge test.
bool IsKnightWalledIn(const TChessboard* board, int square) {
  const int cls = KnightMoveClassBySquare[square];
  for (int i = 0; i < KnightMoveCountByClass[cls]; ++i)
    if (!IsBlack(board->m_ucSquares[square + KnightMoveOffsetsByClass[cls][i]])) return false;
  return true;
}

// The listed figure next to the target could take there.
bool CouldTakeOn(TFigureCode code, int square, int target) {
  // Distance is tested first because square numbers run on from rank to rank: 7 and 8 differ by 1
  // yet are no neighbours, while 58 and 49 are diagonal neighbours with difference 9.
  if (!IsBlack(code) || KingDistance(square, target) != 1) return false;
  const int difference = square > target ? square - target : target - square;
  if (code == BLACK_QUEEN) return true;
  if (code == BLACK_KNIGHT) return false;
  if ((code & KIND_ROOK) && (difference == 8 || difference == 1)) return true;
  if ((code & KIND_BISHOP) && (difference == 7 || difference == 9)) return true;
  return false;
}

}  // namespace

std::uint8_t CountUnblockedMarkedBlackQueens(TChessboard* board) {
  return CountMarked(board, KEPT_QUEENS, BLACK_QUEEN, QueenBoxingTest);
}
std::uint8_t CountUnblockedMarkedBlackRooks(TChessboard* board) {
  return CountMarked(board, KEPT_ROOKS, BLACK_ROOK, RookBoxingTest);
}
std::uint8_t CountUnblockedMarkedBlackBishops(TChessboard* board) {
  return CountMarked(board, KEPT_BISHOPS, BLACK_BISHOP, BishopBoxingTest);
}
std::uint8_t CountUnblockedMarkedBlackKnights(TChessboard* board) {
  return CountMarked(board, KEPT_KNIGHTS, BLACK_KNIGHT, KnightBoxingTest);
}

bool AreMarkedBlackFiguresStillBlocked(TChessboard* board) {
  const TSearchStatePlain& state = board->m_pSearchContext->m_State.m_Plain;
  const int n = state.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount < 8
                    ? state.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount
                    : 8;
  // Step 1: no listed figure, no answer.
  if (n == 0) return false;
  // Step 2: a listed figure must be able to take on the last move's target.
  const int target = board->m_LastMove.m_ucTo;
  bool nextToTarget = false;
  for (int i = 0; i < n && !nextToTarget; ++i) {
    const int listed = state.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i];
    // This reads whatever stands on the listed square now; whether it is still the root figure is
    // settled only in step 3.
    nextToTarget = CouldTakeOn(board->m_ucSquares[listed], listed, target);
  }
  if (!nextToTarget) return false;
  // Step 3: every listed figure still on its root square (the current squares are noted).
  for (int i = 0; i < n; ++i) {
    const int listed = state.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i];
    const std::uint8_t current = CurrentSquareOfRootPiece(board, listed);
    // Written before the comparison, so the slot of the first moved or captured figure is updated
    // too, while later slots keep their old values.
    board->m_ucKeptBlockedSquares[i] = current;
    if (current != listed) return false;
  }
  // Step 4: each one walled in by Black men in the directions it moves.
  for (int i = 0; i < n; ++i) {
    const int square = state.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i];
    // Step 3 has shown that current and listed squares agree, so the listed square can be read
    // directly.
    switch (board->m_ucSquares[square]) {
      case BLACK_BISHOP:
        if (!IsWalledIn(board, square, true, false)) return false;
        break;
      case BLACK_ROOK:
        if (!IsWalledIn(board, square, false, true)) return false;
        break;
      case BLACK_QUEEN:
        if (!IsWalledIn(board, square, true, true)) return false;
        break;
      case BLACK_KNIGHT:
        if (!IsKnightWalledIn(board, square)) return false;
        break;
      default:
        break;
    }
  }
  // Step 5: all still blocked.
  return true;
}
