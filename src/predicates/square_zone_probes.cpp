/*
 * Answers separate questions about squares, most of them near the Black king, by walking a small
 * set of squares and asking the board's attack, guard and pin tests. The king's place is read from
 * m_cBlackKingFile and m_cBlackKingRank, which must agree with the squares. The rectangle test
 * lifts a man and puts him back before it returns.
 */
#include "predicates/square_zone_probes.h"

#include <algorithm>
#include <initializer_list>

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/king_zone_predicates.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "predicates/filter_geometry_services.h"
#include "predicates/mate_threat_services.h"
#include "predicates/special_heuristic_services.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// No square number, so it must be ruled out before KingDistance is asked.
constexpr std::uint8_t NO_KEPT_BLOCKED_SQUARE = 0xFF;

// Adds the counts returned by list and drops the entries, so a man listed for three neighbours
// adds 3. A king in a corner has only three neighbours.
template <typename ListAttackers>
std::uint8_t SumOverKingZone(const TChessboard* board, ListAttackers list) {
  std::uint8_t sum = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = board->m_cBlackKingFile + df;
      const int r = board->m_cBlackKingRank + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      TAttackerList entries;
      sum = static_cast<std::uint8_t>(sum + list(board, f, r, entries));
    }
  return sum;
}

using board_geometry::IsEdgeSquare;

}  // namespace

// The ring holds 16 squares at the most: the count always fits.
std::uint8_t CountBlackKingSecondRingSquares(const TChessboard* board) {
  return static_cast<std::uint8_t>(CountFreeSquaresTwoFromBlackKing(board));
}

std::uint8_t CountWhiteAttacksOnBlackKingZone(const TChessboard* board) {
  return SumOverKingZone(board, ListUnpinnedWhiteAttackersWithKingAndXRays);
}

std::uint8_t CountWhiteExchangeAttacksOnBlackKingZone(const TChessboard* board) {
  return SumOverKingZone(board, ListWhiteAttackersForExchange);
}

bool AreCommonNeighboursGuardedByWhite(const TChessboard* board, int fileA, int rankA, int fileB, int rankB) {
  TShortSquareList common;
  GetCommonNeighbourSquares(SquareAt(fileA, rankA), SquareAt(fileB, rankB), &common);
  for (const std::uint8_t s : common) {
    std::uint8_t guard;
    if (!FindWhiteDefenderOfSquare(board, FileOf(s), RankOf(s), &guard)) return false;
  }
  return true;
}

std::uint8_t CountWeaklyGuardedSquaresOnRay(const TChessboard* board, std::int8_t file, std::int8_t rank,
                                            std::int8_t fileStep, std::int8_t rankStep) {
  int n = 0;
  // Men do not end the walk: from file 0, rank 0 with step (1, 0) it judges files 1 to 7.
  for (int f = file + fileStep, r = rank + rankStep; OnBoard(f, r); f += fileStep, r += rankStep) {
    TAttackerList list;
    const int count = ListBlackAttackersWithoutKing(board, f, r, list);
    // Stays true when the list is empty; one guard that is not a pawn, or a pawn with a Black
    // defender, turns it false.
    bool weak = true;
    for (int i = 0; i < count && weak; ++i) {
      const int s = list[i] & ATTACKER_SQUARE_MASK;
      std::uint8_t defender;
      weak = board->m_ucSquares[s] == BLACK_PAWN && !FindBlackAttacker(board, FileOf(s), RankOf(s), &defender);
    }
    if (weak) ++n;
    // A zero step would never leave the square, so it is judged once.
    if (fileStep == 0 && rankStep == 0) break;
  }
  return static_cast<std::uint8_t>(n);
}

std::uint8_t IsSquareFarAlongBlackKingEdge(const TChessboard* board, int square) {
  const std::uint8_t edge = GetBlackKingEdge(board);
  // Not zero, so callers must compare with 1, not test for non-zero.
  if (edge == EDGE_NONE) return EDGE_NONE;
  // Only the coordinate along the edge is compared: king on rank 0 and square on rank 3 gives 3 >
  // 2, so 1.
  if (edge == EDGE_A_FILE || edge == EDGE_H_FILE) return Abs(RankOf(square) - board->m_cBlackKingRank) > 2 ? 1 : 0;
  return Abs(FileOf(square) - board->m_cBlackKingFile) > 2 ? 1 : 0;
}

bool IsRectangleAttackedByWhiteWithoutMan(TChessboard* board, std::int8_t firstFile, std::int8_t lastFile,
                                          std::int8_t lastRank, int liftSquare) {
  const TFigureCode man = board->m_ucSquares[liftSquare];
  board->m_ucSquares[liftSquare] = EMPTY;
  bool attacked = false;
  // The flag ends both loops without a return, so the man is put back on every path.
  for (int f = firstFile; f <= lastFile && !attacked; ++f)
    for (int r = 0; r <= lastRank && !attacked; ++r)
      attacked = OnBoard(f, r) && IsSquareAttackedByWhiteScanning(board, f, r);
  board->m_ucSquares[liftSquare] = man;
  return attacked;
}

bool HasBlackPawnNextToKingWithSafeMove(TChessboard* board) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = board->m_cBlackKingFile + df;
      const int r = board->m_cBlackKingRank + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      if (board->m_ucSquares[SquareAt(f, r)] == BLACK_PAWN && HasBlackManSafeMove(board, SquareAt(f, r))) return true;
    }
  return false;
}

bool IsDynamicBlockedFigureNearSquareUnguarded(const TChessboard* board, int square) {
  const TSearchState& state = board->m_pSearchContext->m_State;
  const int count =
      std::min<int>(state->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, sizeof board->m_ucKeptBlockedSquares);
  for (int i = 0; i < count; ++i) {
    const std::uint8_t s = board->m_ucKeptBlockedSquares[i];
    if (s == NO_KEPT_BLOCKED_SQUARE || KingDistance(s, square) > 1) continue;
    // Slot i links two arrays: the board's square is measured and tested, the heuristic line's is
    // looked up in the dynamic list.
    if (!state->m_HeuristicLine.m_KeptSelection.m_DynamicKeptBlockedList.Contains(
            state->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i]))
      continue;
    if (!IsSquareAttackedByBlack(board, FileOf(s), RankOf(s))) return true;
  }
  return false;
}

// Walks along the file towards the king's rank and past it, trying to turn at ranks within one of
// the king's. With the king on file 6, rank 7 and the man on file 0, rank 0, it turns at ranks 6
// and 7; a first man met on file 5 with a code from BLACK_BISHOP up gives true.
bool CanAttackBlackFigureBesideKingViaFile(const TChessboard* board, int square) {
  const int f = FileOf(square);
  const int r = RankOf(square);
  const int kf = board->m_cBlackKingFile;
  const int kr = board->m_cBlackKingRank;
  // This also keeps both step directions non-zero, without which the loops below would not
  // advance.
  if (Abs(f - kf) <= 1 || r == kr) return false;
  const int fileStep = Sign(kf - f);
  for (int g = r + Sign(kr - r); g >= 0 && g <= 7; g += Sign(kr - r)) {
    const TFigureCode code = board->m_ucSquares[SquareAt(f, g)];
    std::uint8_t attacker;
    if (Abs(g - kr) <= 1 && !IsWhite(code) && !FindUnpinnedBlackAttacker(board, f, g, &attacker)) {
      for (int x = f + fileStep; x >= 0 && x <= 7; x += fileStep) {
        const TFigureCode met = board->m_ucSquares[SquareAt(x, g)];
        if (Abs(x - kf) <= 1 && met >= BLACK_BISHOP) return true;
        if (met != EMPTY) break;
      }
    }
    // Tested after the turn, so a Black man on the turning square may be taken but ends the walk.
    if (code != EMPTY) return false;
  }
  return false;
}

bool CanBishopStepToInnerSquare(const TChessboard* board, int square) {
  const TFigureCode code = board->m_ucSquares[square];
  const bool white = code == WHITE_BISHOP;
  const TFigureCode ownColour = white ? WHITE : BLACK;
  const int king = white ? board->WhiteKingSquare() : board->BlackKingSquare();
  const int f = FileOf(square);
  const int r = RankOf(square);
  const int kf = FileOf(king);
  const int kr = RankOf(king);
  const bool onLine = board_geometry::AreAligned(square, king) && square != king;
  const int lineFile = Sign(f - kf);
  const int lineRank = Sign(r - kr);
  // A man on an edge square can be pinned only along that edge.
  const bool edgeFile = f == 0 || f == 7;
  const bool edgeRank = r == 0 || r == 7;
  const bool pinPossible = !IsEdgeSquare(f, r) || (edgeFile && kf == f) || (edgeRank && kr == r);
  bool pinned = false;
  bool pinKnown = false;
  for (const int df : {-1, 1}) {
    for (const int dr : {-1, 1}) {
      const int nf = f + df;
      const int nr = r + dr;
      if (nf < 1 || nf > 6 || nr < 1 || nr > 6) continue;
      if ((board->m_ucSquares[SquareAt(nf, nr)] & ownColour) != 0) continue;
      if (!onLine) return true;
      // A step along the king's line keeps any pin. King on file 2, rank 2 and bishop on file 4,
      // rank 4 give the direction (1, 1), so (1, 1) and (-1, -1) are allowed.
      if ((df == lineFile && dr == lineRank) || (df == -lineFile && dr == -lineRank)) return true;
      if (!pinPossible) return true;
      // Asked only when the answer hangs on it, and once for all four steps.
      if (!pinKnown) {
        pinned = white ? IsPinnedToWhiteKing(board, f, r) : IsPinnedToBlackKing(board, f, r);
        pinKnown = true;
      }
      if (!pinned) return true;
    }
  }
  return false;
}
