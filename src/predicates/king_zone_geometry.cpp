/*
 * Answers yes-or-no and counting questions about the Black king's surroundings from the squares of
 * the board. The knight test gathers the White knights and tries, for each, the jumps that lead
 * toward the king, asking the exchange list who else attacks the landing square. The reach test
 * picks a rule by the figure's kind and walks lines toward the king until a zone square or a
 * blocking man is met.
 */
#include "predicates/king_zone_geometry.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

constexpr int KNIGHT_APPROACH_DISTANCE = 3;

// Up to two White knights: the piece lists while valid, else the first two
// found from a1 up (which is what the lists would hold).
int CollectWhiteKnights(const TChessboard* board, int* squares) {
  // The count is capped at 2 because the caller's array holds two squares. Without valid lists the
  // board itself must be scanned.
  if (board->m_bWhiteListsValid) {
    const int n = std::min<int>(board->m_ucFigureCounts[FC_WHITE_KNIGHTS], 2);
    for (int i = 0; i < n; ++i) squares[i] = board->m_ucWhiteKnights[i];
    return n;
  }
  int n = 0;
  for (int s = 0; s < 64 && n < 2; ++s)
    if (board->m_ucSquares[s] == WHITE_KNIGHT) squares[n++] = s;
  return n;
}

// The knight on `knight` is the only White man attacking the square.
bool IsGoodApproachSquare(const TChessboard* board, int knight, int file, int rank) {
  if (!OnBoard(file, rank)) return false;
  TAttackerList attackers;
  const std::uint8_t n = ListWhiteAttackersForExchange(board, file, rank, attackers);
  // Entries can carry flag bits above the square number, so they are masked off before comparing.
  // Flagged entries also count toward n.
  return n == 1 && (attackers[0] & ATTACKER_SQUARE_MASK) == knight;
}

bool KnightHasApproach(const TChessboard* board, int knight) {
  const int king = board->BlackKingSquare();
  const int nf = FileOf(knight), nr = RankOf(knight);
  const int df = FileOf(king) - nf, dr = RankOf(king) - nr;
  const int sf = Sign(df), sr = Sign(dr);
  const int distance = KingDistance(knight, king);
  // From three files and three ranks away, a jump leaves (2, 1) or (1, 2), still two king steps
  // off, so no approach square exists.
  if (distance > KNIGHT_APPROACH_DISTANCE || (Abs(df) == 3 && Abs(dr) == 3)) return false;
  if (df == 0) {
    return (nf > 0 && IsGoodApproachSquare(board, knight, nf - 1, nr + 2 * sr)) ||
           (nf < 7 && IsGoodApproachSquare(board, knight, nf + 1, nr + 2 * sr));
  }
  if (dr == 0) {
    return (nr > 0 && IsGoodApproachSquare(board, knight, nf + 2 * sf, nr - 1)) ||
           IsGoodApproachSquare(board, knight, nf + 2 * sf, nr + 1);
  }
  // At distance 3 the long leg of the jump must run along the axis that is 3 apart. From (3, 1)
  // the jump (2, 1) leaves (1, 0), next to the king, while (1, 2) would leave (2, -1).
  if (distance == KNIGHT_APPROACH_DISTANCE) {
    if (Abs(df) == 3) return IsGoodApproachSquare(board, knight, nf + 2 * sf, nr + sr);
    return IsGoodApproachSquare(board, knight, nf + sf, nr + 2 * sr);
  }
  return IsGoodApproachSquare(board, knight, nf + sf, nr + 2 * sr) ||
         IsGoodApproachSquare(board, knight, nf + 2 * sf, nr + sr);
}

bool IsEmpty(const TChessboard* board, int file, int rank) { return board->m_ucSquares[SquareAt(file, rank)] == EMPTY; }

// Diagonal steps from the square toward the king: true at a square next to
// the king; an occupied square or the edge ends the walk.
bool DiagonalWalkReachesZone(const TChessboard* board, int square) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const int sf = Sign(kf - FileOf(square)), sr = Sign(kr - RankOf(square));
  if (sf == 0 || sr == 0) return false;
  for (int f = FileOf(square) + sf, r = RankOf(square) + sr; OnBoard(f, r); f += sf, r += sr) {
    // The zone is tested before occupancy, so a man on the zone square itself does not block. From
    // 4 files and 2 ranks away the walk passes (3, 1) and (2, 0) and succeeds at (1, -1).
    if (Abs(f - kf) <= 1 && Abs(r - kr) <= 1) return true;
    if (!IsEmpty(board, f, r)) return false;
  }
  return false;
}

}  // namespace

bool IsWhitePawnNextToBlackKing(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      if ((df != 0 || dr != 0) && OnBoard(kf + df, kr + dr) &&
          board->m_ucSquares[SquareAt(kf + df, kr + dr)] == WHITE_PAWN)
        return true;
  return false;
}

std::uint8_t CountAdvancedBlackPawns(const TChessboard* board, bool secondRankToo) {
  // Squares run eight to a rank from a1, so 16 ends after rank index 1 and 24 after rank index 2.
  // Rank index 0 holds no pawns and adds nothing.
  const int end = secondRankToo ? 24 : 16;
  std::uint8_t n = 0;
  for (int s = 0; s < end; ++s)
    if (board->m_ucSquares[s] == BLACK_PAWN) ++n;
  return n;
}

bool AreWhiteKnightsNearBlackKing(const TChessboard* board) {
  int knights[2];
  const int n = CollectWhiteKnights(board, knights);
  // One knight without an approach square fails the test, and a board without White knights passes
  // it.
  for (int i = 0; i < n; ++i)
    if (!KnightHasApproach(board, knights[i])) return false;
  return true;
}

bool DoesFigureReachBlackKingZone(const TChessboard* board, int square) {
  const int king = board->BlackKingSquare();
  const int kf = FileOf(king), kr = RankOf(king);
  const int f = FileOf(square), r = RankOf(square);
  const int adf = Abs(kf - f), adr = Abs(kr - r);
  const int distance = KingDistance(square, king);
  switch (KindOf(board->m_ucSquares[square])) {
    case KIND_BISHOP:
      if (distance <= 2) return true;
      return Abs(adf - adr) <= 2 && DiagonalWalkReachesZone(board, square);
    case KIND_ROOK: {
      if (distance <= 1) return true;
      // Distance is above 1 here, so a file difference of at most 1 means the ranks differ by 2 or
      // more. The step is therefore not zero, and the rank branch could not apply, which is why a
      // blocked file returns false.
      if (adf <= 1) {
        const int step = Sign(kr - r);
        for (int rr = r + step; rr >= 0 && rr < 8 && step != 0; rr += step) {
          if (Abs(rr - kr) <= 1) return true;
          if (!IsEmpty(board, f, rr)) return false;
        }
        return false;
      }
      if (adr <= 1) {
        const int step = Sign(kf - f);
        for (int ff = f + step; ff >= 0 && ff < 8 && step != 0; ff += step) {
          if (Abs(ff - kf) <= 1) return true;
          if (!IsEmpty(board, ff, r)) return false;
        }
      }
      return false;
    }
    case KIND_QUEEN: {
      if (distance <= 2) return true;
      // The squares from the queen up to the rank (or file) next to the king.
      if (adf <= 1 && board_geometry::IsWalkClear(board, square, SquareAt(f, kr - Sign(kr - r)))) return true;
      if (adr <= 1 && board_geometry::IsWalkClear(board, square, SquareAt(kf - Sign(kf - f), r))) return true;
      return Abs(adf - adr) <= 2 && DiagonalWalkReachesZone(board, square);
    }
    case KIND_KNIGHT:
      // Within distance 3 the sum limit rules out only the (3, 3) corner, as in KnightHasApproach.
      return distance <= 3 && adf + adr <= 5;
    default:
      return false;
  }
}
