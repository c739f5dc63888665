/*
 * Judges how freely rooks and queens can move, for both sides. For Black it counts the directions
 * in which a rook or queen finds a square White cannot profitably take, and from these counts
 * tells whether a heavy piece is nearly trapped. For White it tests whether the position suits a
 * rook that sweeps along open lines while White's other line pieces are tied to pins. The Black
 * counts share one routine, with a flag for queen or rook, that works with the piece lifted off
 * its square.
 */
#include "heuristics/relaxation/heavy_piece_mobility.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/legal_move_counts.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/pass_first_predicates.h"
#include "heuristics/common/unattacked_ray_square.h"
#include "heuristics/relaxation/forced_mate_parameters.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

constexpr int kPieceValue[17] = {0, 10, 1, 0, 3, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0, 3};
constexpr int kSweepingRookMinPlies = 14;

struct TDirection {
  int df, dr;
};
// The straight directions come first, so a rook uses the first four entries and a queen all eight.
constexpr TDirection kDirections[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// The cheapest unpinned White man that can take on the square (its code,
// 0 none).
TFigureCode FindCheapestUnpinnedWhiteAttacker(const TChessboard* board, int file, int rank) {
  TAttackerList list;
  const int n = ListUnpinnedWhiteAttackersWithKing(board, file, rank, list);
  TFigureCode best = EMPTY;
  for (int i = 0; i < n; ++i) {
    // Entries marked ATTACKER_BEHIND are passed over, so a man standing behind another does not
    // become the cheapest taker.
    if ((list[i] & ATTACKER_BEHIND) != 0) continue;
    const TFigureCode c = board->m_ucSquares[list[i] & ATTACKER_SQUARE_MASK];
    if (best == EMPTY || kPieceValue[KindOf(c)] < kPieceValue[KindOf(best)]) best = c;
  }
  return best;
}

bool AttackedByWhite(const TChessboard* board, int f, int r) { return IsSquareAttackedByWhiteScanning(board, f, r); }

// White does not attack the square, or Black guards it and White's
// cheapest taker is worth as much as the piece (a rook: rook or queen).
bool IsSoundFor(const TChessboard* board, int f, int r, bool queen) {
  if (!AttackedByWhite(board, f, r)) return true;
  if (!IsSquareAttackedByBlackWithoutKing(board, f, r)) return false;
  // When the list yields no taker, the code is EMPTY, which matches no case, so an attacked square
  // stays unsound.
  const TFigureCode c = FindCheapestUnpinnedWhiteAttacker(board, f, r);
  return queen ? c == WHITE_QUEEN : (c == WHITE_ROOK || c == WHITE_QUEEN);
}

// The directions other than the excluded one
// (and, for a queen, its opposite) in which the piece, standing on the
// square, has a square to go to that White cannot win.
int CountSafeDirectionsExcept(const TChessboard* board, int file, int rank, int exDf, int exDr, bool queen) {
  int n = 0;
  for (int i = 0; i < (queen ? 8 : 4); ++i) {
    const TDirection d = kDirections[i];
    // The caller passes the way back as the excluded direction. A rook may therefore count going
    // straight on, while a queen must leave the line altogether.
    if ((d.df == exDf && d.dr == exDr) || (queen && d.df == -exDf && d.dr == -exDr)) continue;
    if (RayHasSquareWhiteDoesNotAttack(board, file, rank, d.df, d.dr)) ++n;
  }
  return n;
}

// Captures that make a direction good even when White can retake: a queen must win a queen, while
// a rook is content with a rook, queen or knight.
bool CountsAtOnce(TFigureCode c, bool queen) {
  return queen ? c == WHITE_QUEEN : (c == WHITE_ROOK || c == WHITE_QUEEN || c == WHITE_KNIGHT);
}

// The caller has checked that the first square is on the board and holds no Black man. The order
// matters: a sound first square with a further way out, or a worthwhile capture on it, settles the
// direction before the squares beyond are tried.
bool IsSafeDirection(const TChessboard* board, int from, TDirection d, bool queen) {
  const int nf = FileOf(from) + d.df, nr = RankOf(from) + d.dr;
  const TFigureCode atN = board->m_ucSquares[SquareAt(nf, nr)];
  const bool haveAnother = CountSafeDirectionsExcept(board, nf, nr, -d.df, -d.dr, queen) != 0;
  if (IsSoundFor(board, nf, nr, queen) && haveAnother) return true;
  if (CountsAtOnce(atN, queen)) return true;
  if (atN != EMPTY) {
    TAttackerList takers;
    // A lesser White man on the first square closes the direction when a White pawn covers it, or
    // when White guards it and no unpinned Black man can take there. The piece under test is off
    // the board and does not count as a taker.
    if (IsSquareCoveredByWhitePawn(board, nf, nr)) return false;
    if (AttackedByWhite(board, nf, nr) && ListUnpinnedBlackAttackersWithKing(board, nf, nr, takers) == 0) return false;
  }
  // Beyond the first square one sound square or one worthwhile capture is enough, with no need for
  // a second way out. A Black man or any other White man ends the walk.
  for (int f = nf + d.df, r = nr + d.dr; OnBoard(f, r); f += d.df, r += d.dr) {
    const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
    if (IsBlack(c)) break;
    if (c == WHITE_QUEEN || (!queen && c == WHITE_ROOK)) return true;
    if (IsSoundFor(board, f, r, queen)) return true;
    if (!queen && c == WHITE_KNIGHT) return true;
    if (c != EMPTY) break;
  }
  return !AttackedByWhite(board, nf, nr) && haveAnother;
}

std::uint8_t CountSafeDirections(TChessboard* board, int square, bool queen) {
  // With the piece off its square, White's lines run through it, and it neither guards nor blocks
  // the squares it is tested on.
  const TSquareLift lift(board, square);
  std::uint8_t n = 0;
  for (int i = 0; i < (queen ? 8 : 4); ++i) {
    const int f = FileOf(square) + kDirections[i].df, r = RankOf(square) + kDirections[i].dr;
    // The edge or a Black man next to the piece closes the direction before any closer look.
    if (!OnBoard(f, r) || IsBlack(board->m_ucSquares[SquareAt(f, r)])) continue;
    if (IsSafeDirection(board, square, kDirections[i], queen)) ++n;
  }
  return n;
}

bool IsBlackHeavy(TFigureCode c) { return c == BLACK_ROOK || c == BLACK_QUEEN; }

// The man between the slider and the Black king, when exactly one stands
// there and the two share the line; EMPTY otherwise.
TFigureCode SoleManBetween(const TChessboard* board, int square) {
  // The square must share a rank, file or diagonal with the Black king; otherwise the walk would
  // miss the king and leave the board. The callers test this first.
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const int fs = Sign(kf - FileOf(square)), rs = Sign(kr - RankOf(square));
  TFigureCode man = EMPTY;
  for (int f = FileOf(square) + fs, r = RankOf(square) + rs; f != kf || r != kr; f += fs, r += rs) {
    const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
    if (c == EMPTY) continue;
    // Two men on the line mean no pin, and the result is EMPTY just as for a clear line.
    if (man != EMPTY) return EMPTY;
    man = c;
  }
  return man;
}

}  // namespace

bool DoesWhiteSliderPinImmobileBlackMan(const TChessboard* board, int square) {
  const TFigureCode slider = board->m_ucSquares[square];
  const int df = board->m_cBlackKingFile - FileOf(square), dr = board->m_cBlackKingRank - RankOf(square);
  // On a diagonal a pinned bishop or queen could still slide along the pin, so neither counts as
  // immobile; a pinned rook or knight has no move.
  if ((slider == WHITE_BISHOP || slider == WHITE_QUEEN) && df != 0 && Abs(df) == Abs(dr)) {
    const TFigureCode m = SoleManBetween(board, square);
    if (m == BLACK_ROOK || m == BLACK_KNIGHT || m == BLACK_CAPTURE_ONLY_PAWN) return true;
  }
  // Exactly one of the two distances is zero when the men share a rank or file. Here the bishop,
  // not the rook, is the line piece that cannot move along the pin.
  if ((slider == WHITE_ROOK || slider == WHITE_QUEEN) && (df == 0) != (dr == 0)) {
    const TFigureCode m = SoleManBetween(board, square);
    if (m == BLACK_BISHOP || m == BLACK_KNIGHT || m == BLACK_CAPTURE_ONLY_PAWN) return true;
  }
  return false;
}

bool SuitsSweepingWhiteRook(TChessboard* board) {
  const std::uint8_t* n = board->m_ucFigureCounts;
  if (board->m_usRootPlies < kSweepingRookMinPlies) return false;
  // A pawn with no pawn in front may still advance later: a White man in
  // front of it does not make it immobile.
  if (n[FC_WHITE_PAWNS] != 0 && CountUnblockedWhitePawns(board) != 0) return false;
  const bool loneRook =
      n[FC_WHITE_ROOKS] == 1 && n[FC_WHITE_QUEENS] == 0 && n[FC_WHITE_BISHOPS] == 0 && n[FC_WHITE_KNIGHTS] == 0;
  // With more White figures than the one rook, every bishop, rook and queen must hold an immobile
  // Black man in a pin, except at most one, and that one must be a rook.
  if (!loneRook) {
    if (n[FC_WHITE_ROOKS] == 0) return false;
    int free = 0, freeSquare = -1;
    for (const int s : board_geometry::kAllSquares) {
      const TFigureCode c = board->m_ucSquares[s];
      if ((c == WHITE_BISHOP || c == WHITE_ROOK || c == WHITE_QUEEN) && !DoesWhiteSliderPinImmobileBlackMan(board, s)) {
        ++free;
        freeSquare = s;
      }
    }
    if (free > 1) return false;
    if (free == 1) {
      if (board->m_ucSquares[freeSquare] != WHITE_ROOK) return false;
      const int f = FileOf(freeSquare);
      // The free rook needs an empty file down to rank index 1, and Black must not attack the
      // square at its foot. A rook already on rank 0 skips both tests.
      for (int r = RankOf(freeSquare) - 1; r >= 1; --r)
        if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
      if (RankOf(freeSquare) > 0 && IsSquareAttackedByBlack(board, f, 0)) return false;
    }
  }
  if (n[FC_BLACK_PAWNS] == 0) return false;
  // Unless the Black king stands on rank 0 himself, that rank must be empty but for the first rook
  // found, so that the rook can run along it.
  if (board->m_cBlackKingRank != 0) {
    int rook = -1;
    for (int s = 0; s < 64 && rook < 0; ++s)
      if (board->m_ucSquares[s] == WHITE_ROOK) rook = s;
    for (int f = 0; f < 8; ++f)
      if (board->m_ucSquares[f] != EMPTY && f != rook) return false;
  }
  return CountBlackMenWithSafeMove(board) <= 1;
}

bool PrefersSweepingRookOverKeyRook(TChessboard* board) {
  int rook = -1;
  for (int s = 0; s < 64 && rook < 0; ++s)
    if (board->m_ucSquares[s] == WHITE_ROOK) rook = s;
  if (rook < 0) return false;
  // The answer is no only when rook and king both stand on rank 0, the king has no flight square,
  // and every Black pawn is on the file of one of them.
  if (RankOf(rook) > 0 || board->m_cBlackKingRank > 0) return true;
  if (BlackKingHasFlightSquare(board, board->m_cBlackKingFile, board->m_cBlackKingRank)) return true;
  for (const int s : board_geometry::kAllSquares)
    if (IsBlackPawnCode(board->m_ucSquares[s]) && FileOf(s) != FileOf(rook) && FileOf(s) != board->m_cBlackKingFile)
      return true;
  return false;
}

std::uint8_t CountBlackRookSafeDirections(TChessboard* board, int square) {
  return CountSafeDirections(board, square, false);
}

std::uint8_t CountBlackQueenSafeDirections(TChessboard* board, int square) {
  return CountSafeDirections(board, square, true);
}

bool IsBlackRookNearlyTrapped(TChessboard* board, int square) {
  const int f0 = FileOf(square), r0 = RankOf(square);
  bool figureNext = false, heavyNext = false;
  for (int f = f0 - 1; f <= f0 + 1; ++f)
    for (int r = r0 - 1; r <= r0 + 1; ++r) {
      if (!OnBoard(f, r) || (f == f0 && r == r0)) continue;
      const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
      if (IsBlack(c) && c != BLACK_KING && !IsBlackPawnCode(c)) figureNext = true;
      if (IsBlackHeavy(c)) heavyNext = true;
    }
  // Exactly one safe direction is required: a rook with none gives false, just as one with two
  // does. A Black figure other than king or pawn must also stand beside it.
  if (!figureNext || CountBlackRookSafeDirections(board, square) != 1) return false;
  // With fewer than three Black heavy pieces, or one next to the rook, the verdict stands.
  // Otherwise two heavy pieces with at least two safe directions cancel it; the rook itself has
  // just one and is not among them.
  if (board->m_ucFigureCounts[FC_BLACK_ROOKS] + board->m_ucFigureCounts[FC_BLACK_QUEENS] < 3 || heavyNext) return true;
  int mobile = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    if (c == BLACK_ROOK && CountBlackRookSafeDirections(board, s) >= 2) ++mobile;
    if (c == BLACK_QUEEN && CountBlackQueenSafeDirections(board, s) >= 2) ++mobile;
  }
  return mobile < 2;
}

bool HasNearlyTrappedBlackHeavyPiece(TChessboard* board) {
  if (board->m_ucFigureCounts[FC_BLACK_ROOKS] + board->m_ucFigureCounts[FC_BLACK_QUEENS] == 0) return false;
  for (const int q : board_geometry::kAllSquares) {
    // The queen needs no neighbouring figure to count as nearly trapped; one remaining safe
    // direction is enough.
    if (board->m_ucSquares[q] != BLACK_QUEEN || CountBlackQueenSafeDirections(board, q) != 1) continue;
    int whiteQueen = -1;
    for (int df = -1; df <= 1 && whiteQueen < 0; ++df)
      for (int dr = -1; dr <= 1 && whiteQueen < 0; ++dr) {
        const int f = FileOf(q) + df, r = RankOf(q) + dr;
        if (OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == WHITE_QUEEN) whiteQueen = SquareAt(f, r);
      }
    // A White queen next to the Black one cancels the verdict only if at least two unpinned Black
    // men can take it. The search then goes on to other queens and the rooks.
    if (whiteQueen < 0) return true;
    TAttackerList takers;
    if (ListUnpinnedBlackAttackers(board, FileOf(whiteQueen), RankOf(whiteQueen), takers) < 2) return true;
  }
  for (const int r : board_geometry::kAllSquares)
    if (board->m_ucSquares[r] == BLACK_ROOK && IsBlackRookNearlyTrapped(board, r)) return true;
  return false;
}
