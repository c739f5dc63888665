/*
 * Answers three separate questions by reading the board, without making a move. The defender
 * search tries the king, pawns, knights, diagonals and straight lines in that order and stops at
 * the first man that qualifies; figure counts skip the kinds White does not have. The path and
 * step-aside tests are plain geometry and ask nothing about pins or checks.
 */
#include "predicates/defender_search.h"

#include <initializer_list>

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/pins_and_exposure.h"

using board_geometry::Sign;

namespace {

// A square is at most 63, so the added 128 stays separable: a rook on d1 (3) behind a pinned man
// gives 131. The result is always true, which lets callers return the call itself.
bool Found(std::uint8_t* out, int square, bool behindPinned) {
  *out = static_cast<std::uint8_t>(square + (behindPinned ? DEFENDER_BEHIND_PINNED : 0));
  return true;
}

// Walks the ray from the square; a matching White slider that may take is
// the answer, a pinned one is passed over (and marks what follows).
bool RayDefender(const TChessboard* board, int square, int df, int dr, TFigureCode mask, bool behindPinned,
                 std::uint8_t* out) {
  for (int f = FileOf(square) + df, r = RankOf(square) + dr; OnBoard(f, r); f += df, r += dr) {
    const int s = SquareAt(f, r);
    const TFigureCode code = board->m_ucSquares[s];
    if (code == EMPTY) continue;
    if (!IsWhite(code) || (code & mask) != mask) return false;
    if (PinRuleAllowsWhiteMove(board, s, square)) return Found(out, s, behindPinned);
    // The walk goes on through the pinned slider, so a rook behind a pinned queen on the same file
    // can still be found, with the mark set.
    behindPinned = true;
  }
  return false;
}

bool IsFreeForBlack(const TChessboard* board, int f, int r) {
  return OnBoard(f, r) && !IsBlack(board->m_ucSquares[SquareAt(f, r)]);
}

}  // namespace

std::uint8_t FindWhiteDefenderWithXRay(const TChessboard* board, int file, int rank, std::uint8_t* out) {
  const int s = SquareAt(file, rank);
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (board_geometry::Abs(board->m_cWhiteKingFile - file) <= 1 &&
      board_geometry::Abs(board->m_cWhiteKingRank - rank) <= 1)
    return Found(out, board->WhiteKingSquare(), false);
  const bool diagonalSliders = c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS] > 0;
  // White pawns never stand on the first rank, so no pawn can guard a square on rank 0 or 1.
  if (c[FC_WHITE_PAWNS] > 0 && rank >= 2) {
    for (const int df : {-1, 1}) {
      if (file + df < 0 || file + df > 7) continue;
      const int p = SquareAt(file + df, rank - 1);
      if (board->m_ucSquares[p] != WHITE_PAWN) continue;
      // When a pawn on d4 is pinned and may not take on e5, the search goes on from d4 over c3, b2
      // and a1.
      if (PinRuleAllowsWhiteMove(board, p, s)) return Found(out, p, false);
      // A pinned pawn: a bishop or queen behind it on the same diagonal.
      if (diagonalSliders && RayDefender(board, p, df, -1, WHITE_BISHOP_OR_QUEEN, true, out)) {
        // RayDefender tests the slider's capture onto the pawn's square;
        // the capture onto the target runs along the same diagonal.
        return true;
      }
    }
  }
  if (c[FC_WHITE_KNIGHTS] > 0) {
    // The knight list is read only while marked valid; otherwise the eight jumps back from the
    // target are looked up on the board.
    if (board->m_bWhiteListsValid) {
      for (int i = 0; i < c[FC_WHITE_KNIGHTS] && i < 2; ++i) {
        const int k = board->m_ucWhiteKnights[i];
        const int df = board_geometry::Abs(FileOf(k) - file), dr = board_geometry::Abs(RankOf(k) - rank);
        // A product of 2 arises only from offsets of 1 and 2, which is the knight's jump.
        if (df * dr == 2 && PinRuleAllowsWhiteMove(board, k, s)) return Found(out, k, false);
      }
    } else {
      for (const TStep& step : KNIGHT_STEPS) {
        const int f = file + step.df, r = rank + step.dr;
        if (!OnBoard(f, r)) continue;
        const int k = SquareAt(f, r);
        if (board->m_ucSquares[k] == WHITE_KNIGHT && PinRuleAllowsWhiteMove(board, k, s)) return Found(out, k, false);
      }
    }
  }
  if (diagonalSliders)
    for (const TStep& step : DIAGONAL_STEPS_NE_SE_NW_SW)
      if (RayDefender(board, s, step.df, step.dr, WHITE_BISHOP_OR_QUEEN, false, out)) return 1;
  if (c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] > 0)
    for (const TStep& step : LINE_STEPS_S_N_W_E)
      if (RayDefender(board, s, step.df, step.dr, WHITE_ROOK_OR_QUEEN, false, out)) return 1;
  return 0;
}

bool IsPathClearIgnoringSquare(const TChessboard* board, int ignoredFile, int ignoredRank, int fromFile, int fromRank,
                               int toFile, int toRank) {
  const int df = board_geometry::Abs(toFile - fromFile), dr = board_geometry::Abs(toRank - fromRank);
  if (df * dr == 2) return true;
  const int from = SquareAt(fromFile, fromRank), to = SquareAt(toFile, toRank);
  if (!board_geometry::AreAligned(from, to)) return false;
  const int ignored = SquareAt(ignoredFile, ignoredRank);
  // Squares count 8 per rank and 1 per file: from a1 (0) to c3 (18) the step is 9, and only b2 (9)
  // is looked at, neither end.
  const int step = 8 * Sign(toRank - fromRank) + Sign(toFile - fromFile);
  for (int s = from + step; s != to && step != 0; s += step)
    if (s != ignored && board->m_ucSquares[s] != EMPTY) return false;
  return true;
}

bool CanBlackLineFigureStepAside(const TChessboard* board, int referenceSquare, int figureSquare, TFigureCode code,
                                 int fileStep, int rankStep) {
  const int bf = FileOf(figureSquare), br = RankOf(figureSquare);
  switch (code) {
    case BLACK_BISHOP:
      // For a bishop on d4 and the line (1, 1) the two squares tried are c5 and e3, its neighbours
      // on the other diagonal.
      if (IsFreeForBlack(board, bf - fileStep, br + rankStep)) return true;
      return IsFreeForBlack(board, bf + fileStep, br - rankStep);
    case BLACK_ROOK:
      // A zero rank step means the line is a rank, so the rook leaves it up or down; otherwise it
      // leaves sideways.
      if (rankStep == 0) {
        if (br > 0 && IsFreeForBlack(board, bf, br - 1)) return true;
        if (br == 7) return false;
        return IsFreeForBlack(board, bf, br + 1);
      }
      if (bf > 0 && IsFreeForBlack(board, bf - 1, br)) return true;
      if (bf == 7) return false;
      return IsFreeForBlack(board, bf + 1, br);
    case BLACK_QUEEN:
      for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
          if ((df == 0 && dr == 0) || !OnBoard(bf + df, br + dr)) continue;
          const int n = SquareAt(bf + df, br + dr);
          // A Black neighbour is looked past to the square beyond it, and there the distance to
          // the reference square is not asked.
          if (IsBlack(board->m_ucSquares[n])) {
            if (IsFreeForBlack(board, bf + 2 * df, br + 2 * dr)) return true;
          } else if (KingDistance(n, referenceSquare) > 1) {
            return true;
          }
        }
      return false;
    default:
      return false;
  }
}
