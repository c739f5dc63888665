/*
 * Answers yes-or-no questions about White's control of squares, above all near the Black king,
 * without changing the board. The attack test looks through White pieces, so a slider lined up
 * behind another piece counts too. Where m_bWhiteListsValid is set, the attack and fence tests
 * read sliders' squares from the piece lists; otherwise they search the board. The figure counts
 * are used in both cases to skip kinds White does not have.
 */
#include "predicates/white_control_tests.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/square_scans.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

// Scanning path: walk the ray; the slider answers, a Black man or a White
// pawn ends it, any other White man is passed over.
bool RayReachedBySlider(const TChessboard* board, int file, int rank, int df, int dr, TFigureCode mask) {
  for (int f = file + df, r = rank + dr; OnBoard(f, r); f += df, r += dr) {
    const TFigureCode code = board->m_ucSquares[SquareAt(f, r)];
    if (code == EMPTY) continue;
    // This test comes first so that a matching slider ends the walk; on a file or rank, a bishop
    // fails it and is passed over.
    if (IsWhite(code) && (code & mask) == mask) return true;
    if (IsBlack(code) || code == WHITE_PAWN) return false;
  }
  return false;
}

// Piece-list path: from the square to the listed piece, both excluded; a
// Black man or White pawn blocks, one other man is seen through.
bool ListedPieceReaches(const TChessboard* board, int square, int piece) {
  // A piece does not reach its own square, and without a common line the step below would not lead
  // to it.
  if (piece == square || !board_geometry::AreAligned(square, piece)) return false;
  const int step = 8 * Sign(RankOf(piece) - RankOf(square)) + Sign(FileOf(piece) - FileOf(square));
  int passed = 0;
  for (int s = square + step; s != piece; s += step) {
    const TFigureCode code = board->m_ucSquares[s];
    if (code == EMPTY) continue;
    // With rooks on a1 and d1, the walk from h1 to a1 passes d1 as its one permitted man and
    // answers true; a second man between them would end it.
    if (IsBlack(code) || code == WHITE_PAWN || ++passed > 1) return false;
  }
  return true;
}

using board_geometry::OnOneFileOrRankOrSame;

}  // namespace

bool IsSquareAttackedByWhiteUsingPieceLists(const TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  if (Abs(board->m_cWhiteKingFile - file) <= 1 && Abs(board->m_cWhiteKingRank - rank) <= 1) return true;
  const auto holds = [&](int f, int r, TFigureCode code) {
    return OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == code;
  };
  // White pawns never stand on rank index 0, so none can attack a square below rank index 2.
  if (rank >= 2 && (holds(file - 1, rank - 1, WHITE_PAWN) || holds(file + 1, rank - 1, WHITE_PAWN))) return true;
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_WHITE_KNIGHTS] > 0)
    for (const TStep& step : KNIGHT_STEPS)
      if (holds(file + step.df, rank + step.dr, WHITE_KNIGHT)) return true;
  if (!board->m_bWhiteListsValid) {
    if (c[FC_WHITE_QUEENS] + c[FC_WHITE_BISHOPS] > 0)
      for (const TStep& step : DIAGONAL_STEPS_NE_SE_NW_SW)
        if (RayReachedBySlider(board, file, rank, step.df, step.dr, WHITE_BISHOP_OR_QUEEN)) return true;
    if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] > 0)
      for (const TStep& step : LINE_STEPS_S_N_W_E)
        if (RayReachedBySlider(board, file, rank, step.df, step.dr, WHITE_ROOK_OR_QUEEN)) return true;
    return false;
  }
  if (c[FC_WHITE_QUEENS] > 0 && ListedPieceReaches(board, s, board->m_ucWhiteQueen)) return true;
  for (int i = 0; i < c[FC_WHITE_ROOKS] && i < 2; ++i) {
    const int rook = board->m_ucWhiteRooks[i];
    // ListedPieceReaches accepts any aligned pair, so the rook is held to files and ranks here and
    // the bishop below to diagonals.
    if (OnOneFileOrRankOrSame(rook, s) && ListedPieceReaches(board, s, rook)) return true;
  }
  for (int i = 0; i < c[FC_WHITE_BISHOPS] && i < 2; ++i) {
    const int bishop = board->m_ucWhiteBishops[i];
    if (!OnOneFileOrRankOrSame(bishop, s) && ListedPieceReaches(board, s, bishop)) return true;
  }
  return false;
}

// Looks for a neighbour of the given square that no Black man attacks and that at least two White
// attackers reach, the queen among them. The queen's square is read without testing the count or
// the list flag, so the caller must know that it is current.
bool QueenSharesFlightNeighbour(const TChessboard* board, int file, int rank) {
  static constexpr TStep kOrder[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
  const int queen = board->m_ucWhiteQueen;
  for (const TStep& step : kOrder) {
    const int f = file + step.df, r = rank + step.dr;
    if (!OnBoard(f, r)) continue;
    std::uint8_t blackAttacker;
    if (FindBlackAttacker(board, f, r, &blackAttacker)) continue;
    TAttackerList attackers;
    const int n = ListWhiteAttackersForExchange(board, f, r, attackers);
    if (n < 2) continue;
    for (int i = 0; i < n; ++i)
      if (attackers[i] == queen) return true;
  }
  return false;
}

bool DoesHeavyPieceFenceBlackKing(const TChessboard* board) {
  const int king = board->BlackKingSquare();
  const int kf = FileOf(king), kr = RankOf(king);
  const auto fences = [&](int p) {
    const int pf = FileOf(p), pr = RankOf(p);
    // King e8 and rook g1: the files are two apart, so the walk from g1 to g8 must be clear. A
    // piece already on the king's rank needs no walk. The next line asks the same with ranks and
    // files exchanged.
    if (Abs(pf - kf) == 2 && (pr == kr || board_geometry::IsWalkClear(board, p, SquareAt(pf, kr)))) return true;
    return Abs(pr - kr) == 2 && (pf == kf || board_geometry::IsWalkClear(board, p, SquareAt(kf, pr)));
  };
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (board->m_bWhiteListsValid) {
    if (c[FC_WHITE_QUEENS] > 0 && fences(board->m_ucWhiteQueen)) return true;
    // The bound of 2 keeps the index within the first two entries, whatever the count.
    for (int i = 0; i < c[FC_WHITE_ROOKS] && i < 2; ++i)
      if (fences(board->m_ucWhiteRooks[i])) return true;
    return false;
  }
  for (const TFigureCode code : {WHITE_QUEEN, WHITE_ROOK})
    for (const int s : SquaresHolding(board, code))
      if (fences(s)) return true;
  return false;
}

bool IsWhiteHeavyPieceAlignedWithBlackKing(const TChessboard* board) {
  const int king = board->BlackKingSquare();
  for (const int s : SquaresHolding(board, WHITE_ROOK, WHITE_QUEEN)) {
    const bool sameLine = FileOf(s) == FileOf(king) || RankOf(s) == RankOf(king);
    // A blocked piece does not end the search, since another may have a clear line; only when none
    // has does the fence test decide.
    if (sameLine && board_geometry::IsWalkClear(board, s, king)) return true;
  }
  return DoesHeavyPieceFenceBlackKing(board);
}
