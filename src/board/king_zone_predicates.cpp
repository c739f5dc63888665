/*
 * Answers counting and yes-or-no questions about the surroundings of the kings: pawns in a box,
 * free squares around, rooks and queens within reach, and whether the Black king is wedged in. The
 * public functions take the king's place from the board's stored file and rank and pass it to
 * small helpers that cope with coordinates off the board. Attack questions go to the shared attack
 * scans, so the patterns here deal mainly with geometry.
 */
#include "board/king_zone_predicates.h"

#include <algorithm>

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/short_square_list.h"
#include "board/square_attacks.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// Zero-based, so the third to sixth ranks: the White king two ranks below and the Black pawns one
// rank above then stand on possible squares.
constexpr int PAWN_WEDGE_LOW_RANK = 2;
constexpr int PAWN_WEDGE_HIGH_RANK = 5;

// Off the board reads as empty, so pattern tests can compare neighbours without a bounds check of
// their own.
TFigureCode At(const TChessboard* board, int f, int r) {
  return OnBoard(f, r) ? board->m_ucSquares[SquareAt(f, r)] : EMPTY;
}

// Both ends of the box are included and clipped to the board: for a king on the a-file, a left
// edge of -2 becomes 0.
int CountInBox(const TChessboard* board, TFigureCode code, int f0, int f1, int r0, int r1) {
  int n = 0;
  for (int f = std::max(f0, 0); f <= std::min(f1, 7); ++f)
    for (int r = std::max(r0, 0); r <= std::min(r1, 7); ++r)
      if (board->m_ucSquares[SquareAt(f, r)] == code) ++n;
  return n;
}

// Every square of the line strictly from `from` up to, not including, `to`
// (steps of step along one coordinate) is empty.
bool AreSquaresEmpty(const TChessboard* board, int fixed, int from, int to, int step, bool alongFile) {
  for (int i = from; i != to && i >= 0 && i <= 7; i += step)
    if (board->m_ucSquares[alongFile ? SquareAt(fixed, i) : SquareAt(i, fixed)] != EMPTY) return false;
  return true;
}

bool HeavyPieceNearKing(const TChessboard* board, int square) {
  const int pf = FileOf(square), pr = RankOf(square);
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  if (Abs(pf - kf) <= 1) {
    if (Abs(kr - pr) <= 2) return true;
    const int s = Sign(kr - pr);
    // The distance exceeds 2 here, so s is not zero and the walk ends. The square beside the piece
    // and the last two before the king's rank are treated differently: with the piece on rank 0
    // and the king on 7, ranks 2 to 5 must be empty; with the king on 3, start and stop are both 2
    // and nothing is tested.
    if (AreSquaresEmpty(board, pf, pr + 2 * s, kr - s, s, true)) return true;
  }
  // The same test with files and ranks exchanged.
  if (Abs(pr - kr) <= 1) {
    if (Abs(kf - pf) <= 2) return true;
    const int s = Sign(kf - pf);
    if (AreSquaresEmpty(board, pr, pf + 2 * s, kf - s, s, false)) return true;
  }
  return false;
}

bool QueenNearKing(const TChessboard* board, int square) {
  const int king = board->BlackKingSquare();
  if (KingDistance(square, king) <= 2) return true;
  int f = FileOf(square), r = RankOf(square);
  const int kf = FileOf(king), kr = RankOf(king);
  // Accepts queens up to two squares off a true diagonal; the walk below goes straight once one
  // coordinate is level.
  if (Abs(Abs(f - kf) - Abs(r - kr)) > 2) return false;
  for (;;) {
    f += Sign(kf - f);
    r += Sign(kr - r);
    if (!OnBoard(f, r) || SquareAt(f, r) == king) return false;
    // Tested before emptiness, so the square beside the king may be occupied. From a1 to a king on
    // e5, b2 and c3 must be empty and d4 ends the walk. The distance drops by one each step, so
    // the loop ends.
    if (KingDistance(SquareAt(f, r), king) == 1) return true;
    if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  }
}

// Pieces of a kind: the listed ones while the lists are valid, else every
// one from a1 upwards.
template <typename Visit>
bool AnyWhitePiece(const TChessboard* board, TFigureCode code, Visit visit) {
  if (board->m_bWhiteListsValid) {
    if (code == WHITE_QUEEN) return board->m_ucFigureCounts[FC_WHITE_QUEENS] > 0 && visit(board->m_ucWhiteQueen);
    // The cap keeps the index within the two list entries read here, even if the count is higher.
    for (int i = 0; i < std::min<int>(board->m_ucFigureCounts[FC_WHITE_ROOKS], 2); ++i)
      if (visit(board->m_ucWhiteRooks[i])) return true;
    return false;
  }
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == code && visit(s)) return true;
  return false;
}

// With the Black king on e5 this needs White pawns on d5, e4 and f5, the White king on e3, Black
// pawns on d6 and f6, and no Black pawn on e6 or e7.
bool IsPawnWedge(const TChessboard* board, int kf, int kr) {
  if (kr < PAWN_WEDGE_LOW_RANK || kr > PAWN_WEDGE_HIGH_RANK || kf < 1 || kf > 6) return false;
  if (At(board, kf, kr - 1) != WHITE_PAWN || At(board, kf, kr - 2) != WHITE_KING) return false;
  if (At(board, kf - 1, kr) != WHITE_PAWN || At(board, kf + 1, kr) != WHITE_PAWN) return false;
  if (At(board, kf - 1, kr + 1) != BLACK_PAWN || At(board, kf + 1, kr + 1) != BLACK_PAWN) return false;
  for (int r = kr + 1; r <= 6; ++r)
    if (At(board, kf, r) == BLACK_PAWN) return false;
  // Next to the edge the pattern would look at the file two beyond the
  // king, which lies off the board: an empty file, so the wedge holds there
  // as on the inner files.
  return true;
}

std::uint8_t BishopWedge(TChessboard* board, int kf, int kr) {
  int bishop = -1;
  for (const TStep& d : LINE_STEPS) {
    if (At(board, kf + d.df, kr + d.dr) != WHITE_BISHOP) continue;
    const int of = kf - d.df, orr = kr - d.dr;
    // The square opposite the bishop must not hold a Black pawn; one off the board qualifies too,
    // as with the king on e8 and the bishop on e7.
    if (!OnBoard(of, orr) || At(board, of, orr) == BLACK_PAWN) bishop = SquareAt(kf + d.df, kr + d.dr);
  }
  if (bishop < 0 || KingDistance(bishop, board->WhiteKingSquare()) != 1) return 0;
  const int bf = FileOf(bishop), br = RankOf(bishop);
  const std::int8_t checker = board->m_cBlackKingChecker;
  // When another man gives check, only White's cover of the bishop's square decides, and Black's
  // attackers on it are not asked for.
  if (checker >= 0 && checker != bishop)
    return IsSquareAttackedByWhiteVacating(board, bf, br, board->BlackKingSquare()) ? 1 : 0;
  if (!IsSquareAttackedByWhite(board, bf, br)) return 0;
  std::uint8_t attacker;
  // Only the yes or no matters; the attacker's square is discarded.
  return FindUnpinnedBlackAttacker(board, bf, br, &attacker) ? 0 : 1;
}

}  // namespace

int CountWhitePawnsBelowBlackKing(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile;
  const int kr = board->m_cBlackKingRank;
  // A king on rank index 4 gets one extra rank, down to 1: a pawn there can double-step to 3 and
  // attack the king's rank. For a king on 5 the box covers 3 to 6.
  const int low = std::max(kr == 4 ? kr - 3 : kr - 2, 1);
  const int high = std::min(kr + 1, 6);
  return CountInBox(board, WHITE_PAWN, kf - 2, kf + 2, low, high);
}

int CountBlackPawnsNearBlackKing(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile;
  const int kr = board->m_cBlackKingRank;
  return CountInBox(board, BLACK_PAWN, kf - 2, kf + 2, kr - 2, kr + 2);
}

int CountBlackPawnsAroundBlackKing(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile;
  const int kr = board->m_cBlackKingRank;
  return CountInBox(board, BLACK_PAWN, kf - 1, kf + 1, kr - 1, kr + 1);
}

int CountFreeSquaresTwoFromBlackKing(const TChessboard* board) {
  int n = 0;
  for (int df = -2; df <= 2; ++df)
    for (int dr = -2; dr <= 2; ++dr) {
      // Skips the inner three by three block, leaving a ring of at most 16 squares. A White man on
      // the ring counts as free when White does not cover it.
      if (Abs(df) != 2 && Abs(dr) != 2) continue;
      const int f = board->m_cBlackKingFile + df;
      const int r = board->m_cBlackKingRank + dr;
      if (OnBoard(f, r) && !IsBlack(board->m_ucSquares[SquareAt(f, r)]) && !IsSquareAttackedByWhite(board, f, r)) ++n;
    }
  return n;
}

int CountWhitePawnsReadyToPromote(const TChessboard* board) {
  if (board->m_ucFigureCounts[FC_WHITE_PAWNS] == 0) return 0;
  int n = 0;
  for (int f = 0; f < 8; ++f) {
    if (At(board, f, 6) != WHITE_PAWN) continue;
    // Each pawn counts once, however many ways it can promote; one that is blocked with nothing to
    // capture does not count.
    if (At(board, f, 7) == EMPTY || (f > 0 && IsBlack(At(board, f - 1, 7))) || (f < 7 && IsBlack(At(board, f + 1, 7))))
      ++n;
  }
  return n;
}

int CountBlackRooksAroundWhiteKing(const TChessboard* board) {
  TShortSquareList rooks;
  rooks.Clear();
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = board->m_cWhiteKingFile + df;
      const int r = board->m_cWhiteKingRank + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      TAttackerList list;
      const int n = ListUnpinnedBlackAttackersWithXRays(board, f, r, list);
      for (int i = 0; i < n; ++i) {
        // The list entry is masked to its square bits before it serves as a board index.
        const int s = list[i] & ATTACKER_SQUARE_MASK;
        if (board->m_ucSquares[s] == BLACK_ROOK) rooks.Add(static_cast<std::uint8_t>(s));
      }
    }
  return rooks.m_ucCount;
}

int CountRookSightedKingNeighbours(const TChessboard* board) {
  int n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = board->m_cBlackKingFile + df;
      const int r = board->m_cBlackKingRank + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      for (const TStep& d : LINE_STEPS) {
        const int s = board_geometry::FirstManOnRay(board, f, r, d.df, d.dr);
        if (s >= 0 && board->m_ucSquares[s] == WHITE_ROOK) {
          ++n;
          // Counts neighbours, not rooks, so one sighting is enough. A rook on d1 with an open
          // file gives three for a king on e5: d4, d5 and d6.
          break;
        }
      }
    }
  return n;
}

bool CanWhiteHeavyPieceReachBlackKing(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] == 0) return false;
  const auto near = [&](int s) { return HeavyPieceNearKing(board, s); };
  // Straight lines are tried for rooks and queens first; diagonals are left to the queen alone.
  if (AnyWhitePiece(board, WHITE_ROOK, near) || AnyWhitePiece(board, WHITE_QUEEN, near)) return true;
  return AnyWhitePiece(board, WHITE_QUEEN, [&](int s) { return QueenNearKing(board, s); });
}

std::uint8_t IsBlackKingWedgedIn(TChessboard* board) {
  const int kf = board->m_cBlackKingFile;
  const int kr = board->m_cBlackKingRank;
  if (IsPawnWedge(board, kf, kr)) return 1;
  return BishopWedge(board, kf, kr);
}
