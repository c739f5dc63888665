#include "predicates/rook_line_rating.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/filter_geometry_services.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

bool IsWhiteRookOrQueen(TFigureCode code) { return (code & WHITE_ROOK_OR_QUEEN) == WHITE_ROOK_OR_QUEEN; }

// The pin test where a pin is possible: the man stands on a line of the king.
bool IsBlackManPinned(const TChessboard* board, int square) {
  return board_geometry::AreAligned(square, board->BlackKingSquare()) && square != board->BlackKingSquare() &&
         IsPinnedToBlackKing(board, FileOf(square), RankOf(square));
}

// A Black rook or queen on the line lets the line pass only when White
// attacks it, unless it is pinned or Black is in check.
bool IsBlackHeavyManPassable(const TChessboard* board, int square) {
  if (board->m_cBlackKingChecker != CHECKER_NONE || IsBlackManPinned(board, square)) return true;
  return IsSquareAttackedByWhiteScanning(board, FileOf(square), RankOf(square));
}

// The rook on square reaches the Black king's zone: next to the king, or on
// a neighbouring file (rank) with the way along it free to one rank (file)
// from the king.
bool RookReachesKingZone(const TChessboard* board, int rook) {
  const int king = board->BlackKingSquare();
  if (KingDistance(rook, king) <= 1) return true;
  const int rf = FileOf(rook), rr = RankOf(rook);
  const int kf = FileOf(king), kr = RankOf(king);
  if (Abs(rf - kf) <= 1) {
    bool free = true;
    for (int r = rr + Sign(kr - rr); Abs(r - kr) > 1; r += Sign(kr - rr))
      if (board->m_ucSquares[SquareAt(rf, r)] != EMPTY) free = false;
    if (free) return true;
  }
  if (Abs(rr - kr) <= 1) {
    bool free = true;
    for (int f = rf + Sign(kf - rf); Abs(f - kf) > 1; f += Sign(kf - rf))
      if (board->m_ucSquares[SquareAt(f, rr)] != EMPTY) free = false;
    if (free) return true;
  }
  return false;
}

// The end square of a line of squares 0..7 that backs it: 7 when the square
// is on 0, else 0, or 7 when the square is not on 7. -1 none.
int EndSquareBacking(const TChessboard* board, int position, int (*squareAt)(int, int), int other) {
  if (position == 0) return IsWhiteRookOrQueen(board->m_ucSquares[squareAt(7, other)]) ? squareAt(7, other) : -1;
  if (IsWhiteRookOrQueen(board->m_ucSquares[squareAt(0, other)])) return squareAt(0, other);
  if (position != 7 && IsWhiteRookOrQueen(board->m_ucSquares[squareAt(7, other)])) return squareAt(7, other);
  return -1;
}

int RankSquare(int index, int rank) { return SquareAt(index, rank); }
int FileSquare(int index, int file) { return SquareAt(file, index); }

int RateRank(const TChessboard* board, int file, int rank) {
  bool blackSeen = false;
  int rook = -1;
  for (int f = 1; f <= 6; ++f) {
    if (f == file) continue;
    const int s = SquareAt(f, rank);
    const TFigureCode code = board->m_ucSquares[s];
    if (code == EMPTY) continue;
    if (IsBlack(code)) {
      if (blackSeen) return 0;
      blackSeen = true;
      if ((code & KIND_ROOK) != 0 && code != BLACK_KING) {
        if (!IsBlackHeavyManPassable(board, s)) return 0;
      } else {
        if (IsSquareAttackedByBlackWithoutKing(board, f, rank)) return 0;
        if (KingDistance(s, board->BlackKingSquare()) == 1 && !IsSquareAttackedByWhiteScanning(board, f, rank))
          return 0;
      }
    } else {
      if (!IsWhiteRookOrQueen(code)) return 0;
      rook = s;
    }
  }
  if (rook < 0) rook = EndSquareBacking(board, file, RankSquare, rank);
  if (rook < 0) return ROOK_LINE_RANK_USABLE;
  int result = ROOK_LINE_RANK_USABLE | ROOK_LINE_RANK_BACKED;
  if (IsLineOfRookMen(board, file, rank, FileOf(rook), RankOf(rook))) {
    if (IsSquareAttackedByBlack(board, FileOf(rook), RankOf(rook))) result |= ROOK_LINE_RANK_ROOK_ATTACKED;
    if (RookReachesKingZone(board, rook)) result |= ROOK_LINE_RANK_ROOK_NEAR_KING;
  }
  return result;
}

// -1: the scan ended (nothing to add); else the file's bits.
int RateFile(const TChessboard* board, int file, int rank) {
  bool blackCounted = false;
  bool defended = false;
  int rook = -1;
  for (int r = 1; r <= 6; ++r) {
    if (r == rank) continue;
    const int s = SquareAt(file, r);
    const TFigureCode code = board->m_ucSquares[s];
    if (code == EMPTY) continue;
    if (IsBlack(code)) {
      if (blackCounted) return 0;
      if ((code & KIND_ROOK) != 0 && code != BLACK_KING && !IsBlackHeavyManPassable(board, s)) return 0;
      TAttackerList list;
      const int guards = ListUnpinnedBlackAttackersWithKingAndXRays(board, file, r, list);
      if (guards > 1) return 0;
      if (guards == 1) {
        blackCounted = true;
        defended = true;
      }
    } else {
      if (!IsWhiteRookOrQueen(code)) return 0;
      rook = s;
    }
  }
  if (rook < 0) rook = EndSquareBacking(board, rank, FileSquare, file);
  if (rook < 0) return defended ? 0 : ROOK_LINE_FILE_USABLE;
  int result = ROOK_LINE_FILE_USABLE | ROOK_LINE_FILE_BACKED;
  if (IsLineOfRookMen(board, file, rank, FileOf(rook), RankOf(rook))) {
    if (IsSquareAttackedByBlack(board, FileOf(rook), RankOf(rook))) result |= ROOK_LINE_FILE_ROOK_ATTACKED;
    if (RookReachesKingZone(board, rook)) result |= ROOK_LINE_FILE_ROOK_NEAR_KING;
  }
  return result;
}

}  // namespace

std::uint8_t RateWhiteRookLinesThroughSquare(TChessboard* board, int file, int rank) {
  const int square = SquareAt(file, rank);
  const TFigureCode man = board->m_ucSquares[square];
  board->m_ucSquares[square] = EMPTY;
  const int result = RateRank(board, file, rank) | RateFile(board, file, rank);
  board->m_ucSquares[square] = man;
  return static_cast<std::uint8_t>(result);
}
