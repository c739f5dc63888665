/*
 * Answers yes-or-no questions about the Black king's neighbourhood, White's attackers and
 * captures, and open lines, for use by the heuristic rules. The two neighbour tests share one scan
 * and differ in the squares they admit. The capture test looks at Black's men one by one and, in
 * one-colour play, skips those on the other colour.
 */
#include "heuristics/filter/heuristic_king_predicates.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/square_attacks.h"
#include "board/square_scans.h"
#include "predicates/capture_safety.h"

namespace {

template <class TKeep>
bool HasSafeBlackKingNeighbour(const TChessboard* board, TKeep keep) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = kf + df, r = kr + dr;
      // The board test comes before keep, which may use f and r as table indices.
      if ((df == 0 && dr == 0) || !OnBoard(f, r) || !keep(f, r)) continue;
      if (!IsSquareAttackedByWhite(board, f, r)) return true;
    }
  return false;
}

}  // namespace

bool IsOneColourPlayActive(const TChessboard* board) {
  const int mode = board->m_ucPlayFlags & PF_SPECIAL_RULES;
  return mode == 1 || mode == 2;
}

bool IsSquareAttackedByWhiteOtherThan(const TChessboard* board, int square, int excludedSquare) {
  TAttackerList attackers;
  const int n = ListWhiteAttackersForExchange(board, FileOf(square), RankOf(square), attackers);
  if (n == 0) return false;
  if (n >= 2) return true;
  // A lone attacker counts unless it is the excluded man, typically the capturer about to leave
  // that square. The mask strips the other bits of the entry before the squares are compared.
  return (attackers[0] & ATTACKER_SQUARE_MASK) != excludedSquare;
}

bool HasBlackKingInnerSafeNeighbour(const TChessboard* board) {
  return HasSafeBlackKingNeighbour(board, [](int f, int r) { return f >= 1 && f <= 6 && r >= 1 && r <= 6; });
}

bool HasBlackKingCentralSafeNeighbour(const TChessboard* board) {
  return HasSafeBlackKingNeighbour(board, [](int f, int r) { return EdgeDistance[f] >= 2 && EdgeDistance[r] >= 2; });
}

bool CanWhiteCaptureAnyBlackFigure(TChessboard* board) {
  const int mode = board->m_ucPlayFlags & PF_SPECIAL_RULES;
  const bool oneColour = IsOneColourPlayActive(board);
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode man = board->m_ucSquares[s];
    if (!IsBlack(man) || man == BLACK_KING) continue;
    // The low bit of the mode names the playing colour: mode 1 keeps squares of colour 1, mode 2
    // those of colour 0.
    if (oneColour && SquareColor(s) != (mode & 1)) continue;
    if (CanWhiteCaptureOnSquare(board, FileOf(s), RankOf(s))) return true;
  }
  return false;
}

// Both squares must share a file, rank or diagonal, otherwise the walk misses z and leaves the
// board. Neighbouring squares give true without a step.
bool AreSquaresBetweenEmpty(const TChessboard* board, int a, int z) {
  const int df = (FileOf(z) > FileOf(a)) - (FileOf(z) < FileOf(a));
  const int dr = (RankOf(z) > RankOf(a)) - (RankOf(z) < RankOf(a));
  for (int f = FileOf(a) + df, r = RankOf(a) + dr; SquareAt(f, r) != z; f += df, r += dr)
    if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  return true;
}
