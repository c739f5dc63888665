/*
 * Judges exchanges by counting attackers and guards, without playing a move, to tell which Black
 * man White can win and which White man hangs on a single guard. The capture questions share one
 * exchange test, WinningAttacker, and differ in the squares they feed it and in whether a lone
 * attacker is lifted first. The guard questions weigh Black attackers against White guards
 * instead, and the queen-like walk makes its own guard test on squares along a ray.
 */
#include "predicates/winning_captures.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "predicates/attacker_xray_lists.h"
#include "predicates/man_capture_tests.h"
#include "predicates/white_captures.h"
#include "predicates/white_men_covered.h"

namespace {

using board_geometry::AreAligned;

// Whether the guard search looks through the attacker's own square, which the capture would empty.
enum class TVacate : bool { No, Yes };

std::uint8_t ValueOn(const TChessboard* board, int square) {
  return FigureValueByType[KindOf(board->m_ucSquares[square])];
}

// The win test: the square of the White man that wins the man on the
// target, or 255.
std::uint8_t WinningAttacker(TChessboard* board, int target, int excluded, TVacate vacate) {
  const int f = FileOf(target), r = RankOf(target);
  TAttackerList list;
  std::uint8_t n = ListWhiteAttackersForExchange(board, f, r, list);
  if ((board->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) != 0) KeepRookMovesOnly(board, list, n, WHITE_ROOK);
  if (n == 0) return NO_SQUARE;
  int a = -1;
  for (int i = 0; i < n; ++i) {
    if (list[i] >= ATTACKER_PINNED || list[i] == excluded) continue;
    // The strict comparison keeps the first of equally cheap attackers. Pinned men and the
    // excluded one are never chosen, yet they stay counted in n.
    if (a < 0 || ValueOn(board, list[i]) < ValueOn(board, a)) a = list[i];
  }
  if (a < 0) return NO_SQUARE;
  // A cheaper attacker gains even if Black retakes, so guards matter only from equal value up, as
  // when a rook takes a rook.
  if (ValueOn(board, a) < ValueOn(board, target)) return static_cast<std::uint8_t>(a);
  std::uint8_t guard;
  const bool guarded = vacate == TVacate::Yes && n == 1 ? FindUnpinnedBlackAttackerVacating(board, f, r, &guard, a)
                                                        : FindUnpinnedBlackAttacker(board, f, r, &guard);
  if (guarded) return NO_SQUARE;
  // Only the Black king can still retake. With n = 2 the second man keeps it off, and a pinned man
  // does that too; with n = 1 and the king at distance 1 nothing is won.
  if (n > 1 || KingDistance(board->BlackKingSquare(), target) >= 2) return static_cast<std::uint8_t>(a);
  return NO_SQUARE;
}

int CountBelowPinned(const std::uint8_t* list, int n) {
  int k = 0;
  for (int i = 0; i < n; ++i)
    if (list[i] < ATTACKER_PINNED) ++k;
  return k;
}

}  // namespace

std::uint8_t FindProfitableWhiteCapture(TChessboard* board, int file, int rank, int excludedSquare) {
  return WinningAttacker(board, SquareAt(file, rank), excludedSquare, TVacate::No);
}

std::uint8_t FindWinnableBlackPiece(TChessboard* board) {
  constexpr struct {
    TFigureCode code;
    int count;
  } kinds[] = {{BLACK_QUEEN, FC_BLACK_QUEENS},
               {BLACK_ROOK, FC_BLACK_ROOKS},
               {BLACK_BISHOP, FC_BLACK_BISHOPS},
               {BLACK_KNIGHT, FC_BLACK_KNIGHTS}};
  for (const auto& kind : kinds) {
    if (board->m_ucFigureCounts[kind.count] == 0) continue;
    for (const int s : board_geometry::kAllSquares)
      if (board->m_ucSquares[s] == kind.code && WinningAttacker(board, s, NO_SQUARE, TVacate::Yes) != NO_SQUARE)
        return static_cast<std::uint8_t>(s);
  }
  return NO_SQUARE;
}

std::uint8_t EvaluateWhitePieceMoves(TChessboard* board, int square) {
  TMove captures[MAX_MOVES];
  const int n = GenerateWhiteCaptures(board, square, captures);
  int best = NO_SQUARE;
  for (int i = 0; i < n; ++i) {
    const int to = captures[i].m_ucTo;
    if (board->m_ucSquares[to] == BLACK_KING || to == best) continue;
    if (best != NO_SQUARE && ValueOn(board, to) <= ValueOn(board, best)) continue;
    // The winner may be another man than the one on the given square, since the test weighs all
    // White attackers of the target.
    if (WinningAttacker(board, to, NO_SQUARE, TVacate::Yes) != NO_SQUARE) best = to;
  }
  return static_cast<std::uint8_t>(best);
}

std::uint8_t AnalyseLastBlackMoveSquare(TChessboard* child) {
  TChessboard* parent = child->m_pParent;
  if (parent == nullptr) return NO_SQUARE;
  int q = child->m_LastMove.m_ucTo;
  const int from = child->m_LastMove.m_ucFrom;
  // En passant: the pawn changed file onto a square that was empty before, so the man taken stood
  // one rank higher. A capture landing on d3 (19) took the pawn on d4 (27).
  if (child->m_ucSquares[q] == BLACK_PAWN && FileOf(from) != FileOf(q) && parent->m_ucSquares[q] == EMPTY) q += 8;
  return FindWhiteManGuardedOnlyFromSquare(parent, q);
}

std::uint8_t FindWhiteManGuardedOnlyFromSquare(TChessboard* board, int square) {
  std::uint8_t covered[8];
  const std::uint8_t n = ListWhiteMenCoveredFromSquare(board, square, covered);
  const int bk = board->BlackKingSquare(), wk = board->WhiteKingSquare();
  for (int i = 0; i < n; ++i) {
    const int s = covered[i] & ATTACKER_SQUARE_MASK;
    TAttackerList black;
    const int j = CountBelowPinned(black, ListBlackAttackersWithXRays(board, FileOf(s), RankOf(s), black));
    const int k = KingDistance(bk, s) == 1 ? 1 : 0;
    if (j + k == 0) continue;
    TAttackerList white;
    const int w = ListWhiteAttackersWithXRays(board, FileOf(s), RankOf(s), white);
    // A pinned guard cannot retake from an ordinary attacker, but it still bars the square to the
    // Black king. So with j = 0 and k = 1 pinned guards count as well.
    const int g = j > 0 ? CountBelowPinned(white, w) : w;
    if (g + (KingDistance(wk, s) == 1 ? 1 : 0) == 1) return static_cast<std::uint8_t>(s);
  }
  return NO_SQUARE;
}

bool DoesLineReachBlackQueen(TChessboard* board, int square) {
  const int king = board->WhiteKingSquare();
  const int sf = FileOf(square), sr = RankOf(square);
  const bool pinned = square != king && AreAligned(square, king) && IsPinnedToWhiteKing(board, sf, sr);
  const int bk = board->BlackKingSquare();
  for (int fs = -1; fs <= 1; ++fs)
    for (int rs = -1; rs <= 1; ++rs) {
      if ((fs == 0 && rs == 0) || !OnBoard(sf + fs, sr + rs)) continue;
      // The cross product is zero only for steps parallel to the pin line. With the king on e1 and
      // the man on e4, step (0, 1) gives 0 = 0 and stays, while (1, 1) gives 0 against -3 and is
      // skipped.
      if (pinned && (FileOf(king) - sf) * rs != (RankOf(king) - sr) * fs) continue;
      for (int f = sf + fs, r = sr + rs; OnBoard(f, r); f += fs, r += rs) {
        const int s = SquareAt(f, r);
        const TFigureCode man = board->m_ucSquares[s];
        if (man == BLACK_QUEEN) return true;
        if (IsWhite(man)) break;
        std::uint8_t guard;
        if (!FindUnpinnedBlackAttackerVacating(board, f, r, &guard, square)) {
          if (KingDistance(bk, s) >= 2) return true;
          TAttackerList list;
          if (ListWhiteAttackersForExchange(board, f, r, list) > 1) return true;
        }
        // A Black man other than the queen is first tested as a capture square and then ends the
        // ray.
        if (man != EMPTY) break;
      }
    }
  return false;
}
