/*
 * Judges whether a Black pawn can run down to promotion, answering runs, doubtful or stopped. With
 * White to move, the first stage asks whether White can deal with the pawn where it stands; unless
 * that stops it, the verdict is handed to the path walk, which can lower it but never raise it.
 * With Black to move, captures onto the neighbouring files are tried first, recursively, and the
 * walk down the pawn's own file decides if none succeeds.
 */
#include "predicates/black_pawn_promotion_run.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/black_pawn_run.h"
#include "predicates/few_white_men.h"
#include "predicates/promotion_release.h"
#include "predicates/square_threat_moves.h"

namespace {

using board_geometry::Abs;
using board_geometry::AreAligned;

int WhitePieces(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS];
}

// The Black pawn on the protector square may take back on the pawn's square.
bool IsProtectorFree(const TChessboard* board, int protector, int pawn) {
  const int k = board->BlackKingSquare();
  // A man not in line with its king cannot be pinned to it.
  if (!AreAligned(protector, k)) return true;
  // The king on the diagonal through the protector and the pawn: taking
  // back keeps the line.
  const int df = FileOf(pawn) - FileOf(protector), dr = RankOf(pawn) - RankOf(protector);
  const int kf = FileOf(k) - FileOf(protector), kr = RankOf(k) - RankOf(protector);
  // Cross product test for one common line: protector e5, pawn d4 and king g7 give 2 * -1 on both
  // sides, so the capture stays on the pin line. With the king on h5 it is -3 against 0, and the
  // tests below decide.
  if (kf * dr == kr * df) return true;
  const int pf = FileOf(protector), pr = RankOf(protector);
  const bool onEdge = pf == 0 || pf == 7 || pr == 0 || pr == 7;
  if (onEdge) {
    const bool kingOnThatEdge = (FileOf(k) == pf && (pf == 0 || pf == 7)) || (RankOf(k) == pr && (pr == 0 || pr == 7));
    // A line from the king through an edge square leaves the board there unless it runs along that
    // edge, so no pinning man can stand behind the protector. A protector on a5 can be pinned by a
    // king on a8, not by one on e5.
    if (board->EdgeDistanceOfBlackKing() != 0 || !kingOnThatEdge) return true;
  }
  return !IsPinnedToBlackKing(board, pf, pr);
}

std::int8_t WhiteToMoveStage(TChessboard* board, int a, int b) {
  const int p = SquareAt(a, b);
  const int wk = board->WhiteKingSquare();
  // The White king can take the pawn itself. Its own square is vacated for the test, so that it
  // does not hide a Black line guarding the pawn.
  if (KingDistance(wk, p) <= 1 && !IsSquareAttackedByBlackOrKingVacating(board, a, b, wk)) return PAWN_RACE_STOPPED;
  if (IsSquareCoveredByWhitePawn(board, a, b)) return PAWN_RACE_STOPPED;
  std::uint8_t defender;
  // A pinned defender cannot be relied on to take the pawn, so it counts like none.
  if (!FindWhiteNonKingDefenderOfSquare(board, a, b, &defender) || (defender & DEFENDER_PINNED) != 0)
    return PAWN_RACE_RUNS;
  // Only a lone White piece leaves room for doubt; with a second one the pawn counts as stopped.
  if (board->m_ucSquares[p] != BLACK_PAWN || WhitePieces(board) != 1) return PAWN_RACE_STOPPED;
  // The protector stands one rank higher, and a Black pawn is never on rank index 7, hence b < 6.
  // For a pawn on d4 the protectors are c5 and e5.
  if (board->m_ucFigureCounts[FC_BLACK_PAWNS] != 0 && b < 6) {
    for (const int side : {-1, 1}) {
      if (a + side < 0 || a + side > 7) continue;
      const int protector = SquareAt(a + side, b + 1);
      if (board->m_ucSquares[protector] == BLACK_PAWN && IsProtectorFree(board, protector, p))
        return PAWN_RACE_DOUBTFUL;
    }
  }
  if (KingDistance(board->BlackKingSquare(), p) <= 1) return PAWN_RACE_DOUBTFUL;
  return CanBlackPawnPromoteIfPieceLeaves(board, defender, p) ? PAWN_RACE_STOPPED : PAWN_RACE_DOUBTFUL;
}

// A White man stands on the path square q = (a, y).
std::int8_t BlockerTest(TChessboard* board, int a, int b, int y, bool strict) {
  // A blocker leaves doubt only on the promotion square, directly below a pawn on rank index 1,
  // and with few White men.
  if (y != 0 || b != 1 || !strict) return PAWN_RACE_STOPPED;
  const int q = SquareAt(a, y);
  const int bk = board->BlackKingSquare();
  // Here -1 means not asked yet, so the attack query runs just once. When the king can take an
  // unguarded blocker itself, no other Black attacker is needed.
  int attacked = -1;
  bool skipDefence = false;
  if (KingDistance(bk, q) == 1) {
    attacked = IsSquareAttackedByWhite(board, a, y);
    skipDefence = attacked == 0;
  }
  if (!skipDefence && !IsSquareAttackedByBlackWithoutKing(board, a, y)) return PAWN_RACE_STOPPED;
  // The pawn's own square: if White attacks it and neither the king nor another Black man holds
  // it, the pawn falls before the blocker can be taken.
  if (KingDistance(bk, SquareAt(a, 1)) != 1 && !IsSquareAttackedByBlackWithoutKing(board, a, 1) &&
      IsSquareAttackedByWhite(board, a, 1))
    return PAWN_RACE_STOPPED;
  if (attacked < 0) attacked = IsSquareAttackedByWhite(board, a, y);
  if (attacked != 0) return PAWN_RACE_STOPPED;
  TMove moves[MAX_MOVES];
  const std::uint8_t n = GenerateWhiteMovesGuardingSquare(board, a, y, moves);
  // A move of the blocker itself is passed over, since it opens the file; a guard brought by
  // another man stops the run.
  for (int i = 0; i < n; ++i)
    if (moves[i].m_ucFrom != q) return PAWN_RACE_STOPPED;
  return PAWN_RACE_DOUBTFUL;
}

std::int8_t PathStage(TChessboard* board, int a, int b, std::int8_t result) {
  const bool strict = IsFewWhiteMenPosition(board);
  const int bk = board->BlackKingSquare(), wk = board->WhiteKingSquare();
  // The walk ends on the promotion square, rank index 0. A Black man other than a pawn does not
  // end it; its square goes through the attack tests like an empty one.
  for (int y = b - 1; y >= 0; --y) {
    const int q = SquareAt(a, y);
    const TFigureCode man = board->m_ucSquares[q];
    if (IsWhite(man)) return BlockerTest(board, a, b, y, strict);
    if (man == BLACK_PAWN) return PAWN_RACE_STOPPED;
    int attackers = 0;
    bool pawnAttacker = false;
    if (strict) {
      TAttackerList list;
      attackers = ListUnpinnedWhiteAttackers(board, a, y, list);
      for (int i = 0; i < attackers; ++i)
        if (KindOf(board->m_ucSquares[list[i] & ATTACKER_SQUARE_MASK]) == KIND_PAWN) pawnAttacker = true;
    } else {
      std::uint8_t attacker;
      // Outside the strict case one unpinned attacker already stops the pawn, so no count is
      // needed.
      attackers = FindUnpinnedWhiteAttacker(board, a, y, &attacker) ? 1 : 0;
    }
    if (attackers > 0) {
      if (!strict || pawnAttacker) return PAWN_RACE_STOPPED;
      if (!IsSquareAttackedByBlackWithoutKing(board, a, y)) {
        // Without another Black guard, the Black king must stand beside the square against a
        // single attacker, with the White king not near. Even then the run is only doubtful.
        if (KingDistance(bk, q) > 1 || attackers > 1 || KingDistance(wk, q) <= 1) return PAWN_RACE_STOPPED;
      }
      result = PAWN_RACE_DOUBTFUL;
    }
    if (KingDistance(wk, q) == 1 && !IsSquareAttackedByBlack(board, a, y)) return PAWN_RACE_STOPPED;
  }
  return result;
}

}  // namespace

std::int8_t CanBlackPawnRunToPromotion(TChessboard* board, int file, int rank) {
  const int p = SquareAt(file, rank);
  if (!board->IsWhiteToMove()) {
    for (const int side : {-1, 1}) {
      const int cf = file + side;
      if (cf < 0 || cf > 7 || rank < 1) continue;
      const int target = SquareAt(cf, rank - 1);
      if (!IsWhite(board->m_ucSquares[target])) continue;
      // The recursion sees the board unchanged, with Black still to move, and judges the way on
      // from the capture square. From rank index 1 the capture itself promotes, so there is no
      // further run to ask about.
      if (rank != 1 && CanBlackPawnRunToPromotion(board, cf, rank - 1) == PAWN_RACE_STOPPED) continue;
      const TFigureCode pawn = board->m_ucSquares[p];
      // The pawn is taken off so that White lines through its old square reach the capture square;
      // it must be put back before any return.
      board->m_ucSquares[p] = EMPTY;
      const bool covered = IsSquareAttackedByWhiteScanning(board, cf, rank - 1);
      board->m_ucSquares[p] = pawn;
      if (!covered) return PAWN_RACE_RUNS;
    }
    return PathStage(board, file, rank, PAWN_RACE_RUNS);
  }
  const std::int8_t first = WhiteToMoveStage(board, file, rank);
  if (first == PAWN_RACE_STOPPED) return first;
  return PathStage(board, file, rank, first);
}
