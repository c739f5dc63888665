#include "board/square_attacks.h"

#include "board/board_geometry.h"

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::IsWalkClear;
using board_geometry::RayEndsOnSlider;

namespace {

constexpr int kDiagonalFileSteps[4] = {1, -1, 1, -1};  // +9, +7, -7, -9
constexpr int kDiagonalRankSteps[4] = {1, 1, -1, -1};
constexpr int kLineFileSteps[4] = {0, 0, -1, 1};  // -8, +8, -1, +1
constexpr int kLineRankSteps[4] = {-1, 1, 0, 0};

// A king whose file is -1 is not on the board and attacks nothing.
bool IsKingNextTo(int kingFile, int kingRank, int file, int rank) {
  return kingFile >= 0 && Abs(kingFile - file) <= 1 && Abs(kingRank - rank) <= 1;
}

bool IsKnightOnRow(const TChessboard* board, int target, TFigureCode knight) {
  const auto& row = KnightMoveOffsetsByClass[KnightMoveClassBySquare[target]];
  // All eight squares are read: one answer for the row, no branch per jump.
  bool found = false;
  for (const std::int8_t offset : row) found |= board->m_ucSquares[target + offset] == knight;
  return found;
}

// The first man from the square along the step matches the mask; the ray's
// length comes from the table.
template <int FileStep, int RankStep>
[[gnu::always_inline]] inline bool RayEndsOn(const TChessboard* board, int square, TFigureCode mask) {
  constexpr int kStep = 8 * RankStep + FileStep;
  constexpr int kDirection = (FileStep + 1) * 3 + RankStep + 1;
  int s = square;
  for (int n = board_geometry::kRayLengths.lengths[square][kDirection]; n > 0; --n) {
    s += kStep;
    const TFigureCode code = board->m_ucSquares[s];
    if (code != EMPTY) return (code & mask) == mask;
  }
  return false;
}

bool ScanSliders(const TChessboard* board, int file, int rank, bool diagonals, bool lines, TFigureCode diagonalMask,
                 TFigureCode lineMask) {
  if (OnBoard(file, rank)) {
    const int t = SquareAt(file, rank);
    if (diagonals && (RayEndsOn<1, 1>(board, t, diagonalMask) || RayEndsOn<-1, 1>(board, t, diagonalMask) ||
                      RayEndsOn<1, -1>(board, t, diagonalMask) || RayEndsOn<-1, -1>(board, t, diagonalMask)))
      return true;
    return lines && (RayEndsOn<0, -1>(board, t, lineMask) || RayEndsOn<0, 1>(board, t, lineMask) ||
                     RayEndsOn<-1, 0>(board, t, lineMask) || RayEndsOn<1, 0>(board, t, lineMask));
  }
  if (diagonals)
    for (int i = 0; i < 4; ++i)
      if (RayEndsOnSlider(board, file, rank, kDiagonalFileSteps[i], kDiagonalRankSteps[i], diagonalMask)) return true;
  if (lines)
    for (int i = 0; i < 4; ++i)
      if (RayEndsOnSlider(board, file, rank, kLineFileSteps[i], kLineRankSteps[i], lineMask)) return true;
  return false;
}

// Steps 1 to 3 of the White test: king, pawns, knights.
bool IsAttackedByWhiteKingPawnOrKnight(const TChessboard* board, int file, int rank) {
  if (IsKingNextTo(board->m_cWhiteKingFile, board->m_cWhiteKingRank, file, rank)) return true;
  const int t = SquareAt(file, rank);
  if (rank >= 2) {
    if (file > 0 && board->m_ucSquares[t - 9] == WHITE_PAWN) return true;
    if (file < 7 && board->m_ucSquares[t - 7] == WHITE_PAWN) return true;
  }
  return board->m_ucFigureCounts[FC_WHITE_KNIGHTS] != 0 && IsKnightOnRow(board, t, WHITE_KNIGHT);
}

bool ScanWhiteSliders(const TChessboard* board, int file, int rank) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return ScanSliders(board, file, rank, c[FC_WHITE_QUEENS] + c[FC_WHITE_BISHOPS] > 0,
                     c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] > 0, WHITE_BISHOP_OR_QUEEN, WHITE_ROOK_OR_QUEEN);
}

// A listed slider on square s reaches t along a free line. Entries off the
// board (0xFF from a rebuild that found no man) never attack.
// The squares strictly between t and s along their line are empty.
bool IsLineFree(const TChessboard* board, int t, int s, int step) {
  for (int q = t + step; q != s; q += step)
    if (board->m_ucSquares[q] != EMPTY) return false;
  return true;
}

// The reach table refuses a slider off every line through t by one look-up
// (it holds nothing for s == t); only a slider on one walks.
bool ListedSliderReaches(const TChessboard* board, int t, int s, std::uint8_t lineKinds) {
  if (s >= 64 || (board_geometry::kReachTable.kinds[s][t] & lineKinds) == 0) return false;
  return IsLineFree(board, t, s, board_geometry::LineFromTo(t, s).step);
}

bool ListedRookReaches(const TChessboard* board, int t, int s) { return ListedSliderReaches(board, t, s, KIND_ROOK); }

bool ListedBishopReaches(const TChessboard* board, int t, int s) {
  return ListedSliderReaches(board, t, s, KIND_BISHOP);
}

bool ListedQueenReaches(const TChessboard* board, int t, int s) { return ListedSliderReaches(board, t, s, KIND_QUEEN); }

bool IsAttackedByBlackWithoutKing(const TChessboard* board, int file, int rank) {
  const int t = SquareAt(file, rank);
  if (rank <= 5) {
    // The mask takes in the capture-only pawn 0xA2.
    if (file > 0 && (board->m_ucSquares[t + 7] & BLACK_PAWN) == BLACK_PAWN) return true;
    if (file < 7 && (board->m_ucSquares[t + 9] & BLACK_PAWN) == BLACK_PAWN) return true;
  }
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_BLACK_KNIGHTS] != 0 && IsKnightOnRow(board, t, BLACK_KNIGHT)) return true;
  return ScanSliders(board, file, rank, c[FC_BLACK_QUEENS] + c[FC_BLACK_BISHOPS] > 0,
                     c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] > 0, BLACK_BISHOP_OR_QUEEN, BLACK_ROOK_OR_QUEEN);
}

}  // namespace

bool IsSquareAttackedByWhite(const TChessboard* board, int file, int rank) {
  if (IsAttackedByWhiteKingPawnOrKnight(board, file, rank)) return true;
  if (!board->m_bWhiteListsValid) return ScanWhiteSliders(board, file, rank);

  // While the lists are valid they name every White slider: the answer is final.
  const int t = SquareAt(file, rank);
  if (t < 0 || t >= 64) return ScanWhiteSliders(board, file, rank);
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_WHITE_QUEENS] != 0 && ListedQueenReaches(board, t, board->m_ucWhiteQueen)) return true;
  if (c[FC_WHITE_ROOKS] != 0) {
    if (ListedRookReaches(board, t, board->m_ucWhiteRooks[0])) return true;
    if (c[FC_WHITE_ROOKS] == 2 && ListedRookReaches(board, t, board->m_ucWhiteRooks[1])) return true;
  }
  if (c[FC_WHITE_BISHOPS] != 0) {
    if (ListedBishopReaches(board, t, board->m_ucWhiteBishops[0])) return true;
    if (c[FC_WHITE_BISHOPS] == 2 && ListedBishopReaches(board, t, board->m_ucWhiteBishops[1])) return true;
  }
  return false;
}

bool IsSquareAttackedByWhiteScanning(const TChessboard* board, int file, int rank) {
  return IsAttackedByWhiteKingPawnOrKnight(board, file, rank) || ScanWhiteSliders(board, file, rank);
}

bool IsSquareAttackedByWhiteVacating(TChessboard* board, int file, int rank, int vacatedSquare) {
  // The lists still name a man on the vacated square: only the scan is sound here.
  const TFigureCode saved = board->m_ucSquares[vacatedSquare];
  board->m_ucSquares[vacatedSquare] = EMPTY;
  const bool attacked = IsSquareAttackedByWhiteScanning(board, file, rank);
  board->m_ucSquares[vacatedSquare] = saved;
  return attacked;
}

bool IsSquareAttackedByBlack(const TChessboard* board, int file, int rank) {
  return IsKingNextTo(board->m_cBlackKingFile, board->m_cBlackKingRank, file, rank) ||
         IsAttackedByBlackWithoutKing(board, file, rank);
}

bool IsSquareAttackedByBlackWithoutKing(const TChessboard* board, int file, int rank) {
  return IsAttackedByBlackWithoutKing(board, file, rank);
}

bool IsSquareAttackedByBlackOrKingVacating(TChessboard* board, int file, int rank, int vacatedSquare) {
  const TFigureCode saved = board->m_ucSquares[vacatedSquare];
  board->m_ucSquares[vacatedSquare] = EMPTY;
  const bool attacked = IsSquareAttackedByBlack(board, file, rank);
  board->m_ucSquares[vacatedSquare] = saved;
  return attacked;
}

bool DoesFigureAttackSquare(const TChessboard* board, int targetSquare, int fromSquare) {
  const TFigureCode code = board->m_ucSquares[fromSquare];
  const int df = FileOf(fromSquare) - FileOf(targetSquare);
  const int dr = RankOf(fromSquare) - RankOf(targetSquare);
  switch (KindOf(code)) {
    case KIND_KING:
      return Abs(df) <= 1 && Abs(dr) <= 1;
    case KIND_PAWN:
      return Abs(df) == 1 && dr == (IsWhite(code) ? -1 : 1);
    case KIND_BISHOP:
      return Abs(df) == Abs(dr) && IsWalkClear(board, fromSquare, targetSquare);
    case KIND_ROOK:
      return (df == 0 || dr == 0) && IsWalkClear(board, fromSquare, targetSquare);
    case KIND_QUEEN:
      return AreAligned(fromSquare, targetSquare) && IsWalkClear(board, fromSquare, targetSquare);
    case KIND_KNIGHT:
      return Abs(df) * Abs(dr) == 2;
    default:
      return false;
  }
}

bool HasBlackRookOrQueenOnRay(const TChessboard* board, int file, int rank, int fileStep, int rankStep) {
  if (fileStep == 0 && rankStep == 0)
    return (board->m_ucSquares[SquareAt(file, rank)] & BLACK_ROOK_OR_QUEEN) == BLACK_ROOK_OR_QUEEN;
  return RayEndsOnSlider(board, file, rank, fileStep, rankStep, BLACK_ROOK_OR_QUEEN);
}

bool HasBlackBishopOrQueenOnRay(const TChessboard* board, int file, int rank, int fileStep, int rankStep) {
  if (fileStep == 0 && rankStep == 0)
    return (board->m_ucSquares[SquareAt(file, rank)] & BLACK_BISHOP_OR_QUEEN) == BLACK_BISHOP_OR_QUEEN;
  return RayEndsOnSlider(board, file, rank, fileStep, rankStep, BLACK_BISHOP_OR_QUEEN);
}

bool IsOnDiagonalOfMove(int square, TMove move) {
  const int d1 = static_cast<std::int8_t>(square - move.m_ucFrom);
  const int d2 = static_cast<std::int8_t>(square - move.m_ucTo);
  return (d1 % 9 == 0 && d2 % 9 == 0) || (d1 % 7 == 0 && d2 % 7 == 0);
}

bool IsSquareBetween(int square, int endA, int endB) {
  const int fs = FileOf(square), rs = RankOf(square);
  const int fa = FileOf(endA), ra = RankOf(endA);
  const int fb = FileOf(endB), rb = RankOf(endB);
  const auto strictlyBetween = [](int x, int a, int b) { return (a < x && x < b) || (b < x && x < a); };
  if (ra == rb) return rs == ra && strictlyBetween(fs, fa, fb);
  if (fa == fb) return fs == fa && strictlyBetween(rs, ra, rb);
  if (Abs(fa - fb) == Abs(ra - rb))
    return Abs(fs - fa) == Abs(rs - ra) && Abs(fs - fb) == Abs(rs - rb) && strictlyBetween(fs, fa, fb);
  return false;
}
