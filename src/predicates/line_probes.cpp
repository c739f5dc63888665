/*
 * Probes lines on the current position by walking from square to square and by asking the attack
 * and capture routines. The queen probe looks at the last move from both its ends, the file probe
 * filters generated White moves by target file and capturability, and the promotion probe compares
 * what a Black man guards before and after its move. The three share no state beyond the board
 * they are given.
 */
#include "predicates/line_probes.h"

#include "board/attacker_list_variants.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/move_generators.h"
#include "board/square_attacks.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

using board_geometry::IsWalkClear;

using board_geometry::OnOneDiagonal;
using board_geometry::OnOneFileOrRank;

// Beyond the vacated origin, seen from the queen: the first man is a White
// slider of the line's kind.
bool OpensLineOnQueen(const TChessboard* board, int queen, int origin, TFigureCode slider) {
  if (!IsWalkClear(board, queen, origin)) return false;
  // The caller has checked that both squares share a line, so the signs form a step along it. From
  // a queen on d8 with origin d5 the walk starts at d4.
  const int df = Sign(FileOf(origin) - FileOf(queen)), dr = Sign(RankOf(origin) - RankOf(queen));
  for (int f = FileOf(origin) + df, r = RankOf(origin) + dr; OnBoard(f, r); f += df, r += dr) {
    const TFigureCode code = board->m_ucSquares[SquareAt(f, r)];
    // The first man met decides, since it blocks whatever stands behind it.
    if (code != EMPTY) return (code & slider) == slider && IsWhite(code);
  }
  return false;
}

}  // namespace

bool DoesLastMoveAttackBlackQueen(const TChessboard* board) {
  const int to = board->m_LastMove.m_ucTo & 63;
  const int origin = board->m_LastMove.m_ucFrom & 63;
  for (const int queen : board_geometry::kAllSquares) {
    if (board->m_ucSquares[queen] != BLACK_QUEEN) continue;
    if (DoesFigureAttackSquare(board, queen, to)) return true;
    if (OnOneDiagonal(queen, origin) && OpensLineOnQueen(board, queen, origin, WHITE_BISHOP_OR_QUEEN)) return true;
    if (OnOneFileOrRank(queen, origin) && OpensLineOnQueen(board, queen, origin, WHITE_ROOK_OR_QUEEN)) return true;
  }
  return false;
}

std::uint8_t ListWhiteLineMovesBetweenFiles(TChessboard* board, int file, TMove* out) {
  const int kingFile = board->m_cBlackKingFile;
  if (Abs(kingFile - file) <= 1) return 0;
  if (board->m_ucFigureCounts[FC_WHITE_QUEENS] == 0 && board->m_ucFigureCounts[FC_WHITE_ROOKS] == 0) return 0;
  std::uint8_t pieces[10];
  int pieceCount = 0;
  if (board->m_bWhiteListsValid) {
    // The lists hold one queen and two rooks; the counts say which are set.
    if (board->m_ucFigureCounts[FC_WHITE_QUEENS] != 0) pieces[pieceCount++] = board->m_ucWhiteQueen;
    const int rooks = board->m_ucFigureCounts[FC_WHITE_ROOKS] < 2 ? board->m_ucFigureCounts[FC_WHITE_ROOKS] : 2;
    for (int i = 0; i < rooks; ++i) pieces[pieceCount++] = board->m_ucWhiteRooks[i];
  } else {
    // Queens are gathered before rooks, as in the branch above, and the bound of ten protects the
    // array.
    for (const TFigureCode wanted : {WHITE_QUEEN, WHITE_ROOK})
      for (int s = 0; s < 64 && pieceCount < 10; ++s)
        if (board->m_ucSquares[s] == wanted) pieces[pieceCount++] = static_cast<std::uint8_t>(s);
  }
  const int low = kingFile < file ? kingFile : file, high = kingFile < file ? file : kingFile;
  std::uint8_t kept = 0;
  for (int p = 0; p < pieceCount; ++p) {
    TMove moves[MAX_MOVES];
    std::uint8_t count = GenerateWhiteFigureMoves(board, pieces[p], moves);
    count = DropIllegalWhiteMoves(board, moves, count);
    for (int i = 0; i < count; ++i) {
      const int to = moves[i].m_ucTo;
      // Both end files are excluded: with file 1 and the king on file 5, targets on files 2 to 4
      // remain.
      if (FileOf(to) <= low || FileOf(to) >= high) continue;
      if (IsSquareCapturableByBlackWithout(board, FileOf(to), RankOf(to), moves[i].m_ucFrom)) continue;
      out[kept++] = moves[i];
    }
  }
  return kept;
}

bool DoesBlackMoveAbandonPromotionSquare(const TChessboard* board, TMove move, int pawnSquare) {
  const int q = pawnSquare + 8;
  const int from = move.m_ucFrom, to = move.m_ucTo;
  // A man landing on the promotion square blocks it instead of giving it up, and king moves are
  // not judged here.
  if (q >= 64 || to == q || from == board->BlackKingSquare() || from == q || board->m_ucSquares[q] != EMPTY)
    return false;
  // The pawn lifted, on a copy: the board itself stays as it is.
  TChessboard lifted = *board;
  // A guard behind the pawn on its file is seen only with the pawn gone: pawn on 52, square 60,
  // rook on 44.
  lifted.m_ucSquares[pawnSquare] = EMPTY;
  if (!DoesFigureAttackSquare(&lifted, q, from)) return false;
  TAttackerList attackers;
  const std::uint8_t count = ListUnpinnedBlackAttackersWithXRays(&lifted, FileOf(q), RankOf(q), attackers);
  // One other guard is enough to keep the square held. The mask reduces an entry to its square
  // number.
  for (int i = 0; i < count; ++i)
    if ((attackers[i] & 63) != from) return false;
  if (KingDistance(lifted.BlackKingSquare(), q) == 1 && !IsSquareAttackedByWhite(&lifted, FileOf(q), RankOf(q)))
    return false;
  const TFigureCode mover = lifted.m_ucSquares[from];
  // The mover must not block its own new line: a rook going from 61 to 62 still covers 60 through
  // the square it left.
  lifted.m_ucSquares[from] = EMPTY;
  const bool onFileOrEighth = FileOf(to) == FileOf(q) || RankOf(to) == RankOf(q);
  const bool onDiagonal = OnOneDiagonal(to, q);
  switch (mover) {
    case BLACK_KNIGHT:
      // A knight changes square colour with each move, so it can never guard the same square from
      // its next one.
      return true;
    case BLACK_BISHOP:
      return !onDiagonal || !IsWalkClear(&lifted, to, q);
    case BLACK_ROOK:
      return !onFileOrEighth || !IsWalkClear(&lifted, to, q);
    case BLACK_QUEEN:
      return (!onFileOrEighth && !onDiagonal) || !IsWalkClear(&lifted, to, q);
    default:
      return false;
  }
}
