#include "heuristics/reply_checks/flight_line_cover.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"

namespace reply_checks {

namespace {

using board_geometry::IsWalkClear;

// The line's coordinate and the one along it, for a file (the file, the
// rank) or a rank (the rank, the file).
struct TAxis {
  bool m_bRank;
  int Square(int line, int along) const { return m_bRank ? SquareAt(along, line) : SquareAt(line, along); }
  int Line(int s) const { return m_bRank ? RankOf(s) : FileOf(s); }
  int Along(int s) const { return m_bRank ? FileOf(s) : RankOf(s); }
};

enum class TCover : std::uint8_t { Yes, No, TryDiagonal };

bool CanBlackTakeOn(const TChessboard* board, int square) {
  std::uint8_t taker;
  return FindUnpinnedBlackAttacker(board, FileOf(square), RankOf(square), &taker);
}

// The men strictly between two squares of one line: their count, capped at
// 2, and the first.
int MenBetween(const TChessboard* board, int from, int to, int* first) {
  const int step = board_geometry::LineFromTo(from, to).step;
  int n = 0;
  for (int s = from + step; s != to && n < 2; s += step)
    if (board->m_ucSquares[s] != EMPTY && n++ == 0) *first = s;
  return n;
}

// The piece on the line behind exactly one man it can clear, or a move of
// the piece along its other line onto the target's line.
TCover CoverAlongLine(TChessboard* board, TAxis axis, int line, int kingAlong, int piece) {
  const int target = axis.Square(line, kingAlong);
  if (axis.Line(piece) == line) {
    if (piece == target) return TCover::TryDiagonal;
    int man = -1;
    if (MenBetween(board, target, piece, &man) != 1) return TCover::TryDiagonal;
    if (IsWhite(board->m_ucSquares[man])) return TCover::Yes;
    return PinRuleAllowsWhiteMove(board, piece, man) && !CanBlackTakeOn(board, man) ? TCover::Yes : TCover::No;
  }
  const int d = axis.Square(line, axis.Along(piece));
  if (IsWalkClear(board, piece, d) && IsWalkClear(board, d, target) && !IsWhite(board->m_ucSquares[d]) &&
      PinRuleAllowsWhiteMove(board, piece, d) && !CanBlackTakeOn(board, d))
    return TCover::Yes;
  return TCover::TryDiagonal;
}

// The queen's diagonal move onto the line, up and then down the line.
bool CoverByDiagonal(const TChessboard* board, TAxis axis, int line, int kingAlong, int queen) {
  const int k = board_geometry::Abs(axis.Line(queen) - line);
  if (k == 0) return false;
  const int target = axis.Square(line, kingAlong);
  const auto reaches = [&](int along) {
    const int d = axis.Square(line, along);
    std::uint8_t defender;
    return IsWalkClear(board, queen, d) && IsWalkClear(board, d, target) && !IsWhite(board->m_ucSquares[d]) &&
           !FindBlackDefenderOfSquare(board, FileOf(d), RankOf(d), &defender);
  };
  const int qa = axis.Along(queen);
  if (qa + k <= 7 && reaches(qa + k)) return true;
  return qa - k >= 0 && reaches(qa - k);
}

bool QueenCovers(TChessboard* board, TAxis axis, int line, int kingAlong, int queen) {
  switch (CoverAlongLine(board, axis, line, kingAlong, queen)) {
    case TCover::Yes:
      return true;
    case TCover::No:
      return false;
    case TCover::TryDiagonal:
      break;
  }
  return CoverByDiagonal(board, axis, line, kingAlong, queen);
}

}  // namespace

bool CanWhiteQueenCoverFlightFile(TChessboard* board, int file, int kingRank, int queen) {
  return QueenCovers(board, TAxis{false}, file, kingRank, queen);
}
bool CanWhiteQueenCoverFlightRank(TChessboard* board, int kingFile, int rank, int queen) {
  return QueenCovers(board, TAxis{true}, rank, kingFile, queen);
}
bool CanWhiteRookCoverFlightFile(TChessboard* board, int file, int kingRank, int rook) {
  return CoverAlongLine(board, TAxis{false}, file, kingRank, rook) == TCover::Yes;
}
bool CanWhiteRookCoverFlightRank(TChessboard* board, int kingFile, int rank, int rook) {
  return CoverAlongLine(board, TAxis{true}, rank, kingFile, rook) == TCover::Yes;
}

}  // namespace reply_checks
