#include "board/square_attacks.h"

#include <bit>

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/square_lift.h"
#include "board/square_masks.h"
#include "board/square_set_tables.h"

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

// A knight a jump away from a square given by file and rank, which may lie
// off the board; only squares on the board are read.
bool IsKnightAJumpAway(const TChessboard* board, int file, int rank, TFigureCode knight) {
  for (const TStep& jump : KNIGHT_GENERATION_STEPS) {
    const int f = file + jump.df, r = rank + jump.dr;
    if (OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == knight) return true;
  }
  return false;
}

// Which of one side's knights and sliders the counts say stand on the board;
// a kind they rule out is never looked for.
struct TAttackerKinds {
  bool knights;
  bool diagonals;
  bool lines;
};

TAttackerKinds WhiteAttackerKinds(const std::uint8_t* c) {
  return {c[FC_WHITE_KNIGHTS] != 0, c[FC_WHITE_QUEENS] + c[FC_WHITE_BISHOPS] > 0,
          c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] > 0};
}

TAttackerKinds BlackAttackerKinds(const std::uint8_t* c) {
  return {c[FC_BLACK_KNIGHTS] != 0, c[FC_BLACK_QUEENS] + c[FC_BLACK_BISHOPS] > 0,
          c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] > 0};
}

// One of the candidates (sliders on a line through t) sees t over empty squares.
bool AnyCandidateReaches(std::uint64_t candidates, int t, std::uint64_t occupied) {
  for (; candidates != 0; candidates &= candidates - 1)
    if ((square_set_tables::Between(t, std::countr_zero(candidates)) & occupied) == 0) return true;
  return false;
}

// A knight or slider of one side attacks square t of the board, kinds the
// counts rule out left out. The men are read as square sets; most squares
// have no slider on any of their lines, so the occupied squares are read
// only when one stands on a line (t itself is on none).
template <TFigureCode LineMask, TFigureCode DiagonalMask, TFigureCode Knight>
[[gnu::always_inline]] inline bool SetMenReach(const TChessboard* board, int t, TAttackerKinds kinds) {
  if (kinds.knights && (square_masks::MenOfCode(board, Knight) & square_set_tables::kKnightJumps[t]) != 0) return true;
  const auto& rays = square_set_tables::kRaySets;
  std::uint64_t candidates = 0;
  if (kinds.lines) candidates |= square_masks::MenMatching(board, LineMask) & rays.lines[t];
  if (kinds.diagonals) candidates |= square_masks::MenMatching(board, DiagonalMask) & rays.diagonals[t];
  return candidates != 0 && AnyCandidateReaches(candidates, t, square_masks::NonEmpty(board));
}

// Squares off the board (which some callers pass) walk the rays by file and rank.
bool ScanSlidersOffBoard(const TChessboard* board, int file, int rank, TAttackerKinds kinds, TFigureCode diagonalMask,
                         TFigureCode lineMask) {
  if (kinds.diagonals)
    for (int i = 0; i < 4; ++i)
      if (RayEndsOnSlider(board, file, rank, kDiagonalFileSteps[i], kDiagonalRankSteps[i], diagonalMask)) return true;
  if (kinds.lines)
    for (int i = 0; i < 4; ++i)
      if (RayEndsOnSlider(board, file, rank, kLineFileSteps[i], kLineRankSteps[i], lineMask)) return true;
  return false;
}

// A square off the board (which some callers pass) by file and rank alone:
// the men that would reach it if the board went on, read only where they
// stand on it. A square number is never formed, so nothing off the board is
// read and no square of another rank is taken for it.
template <bool White>
bool IsSquareOffTheBoardAttacked(const TChessboard* board, int file, int rank, bool withKing) {
  const int kingFile = White ? board->m_cWhiteKingFile : board->m_cBlackKingFile;
  const int kingRank = White ? board->m_cWhiteKingRank : board->m_cBlackKingRank;
  if (withKing && IsKingNextTo(kingFile, kingRank, file, rank)) return true;
  // A pawn takes toward the other side: a White one from the rank below.
  const int pawnRank = White ? rank - 1 : rank + 1;
  for (const int pawnFile : {file - 1, file + 1})
    if (OnBoard(pawnFile, pawnRank) && (board->m_ucSquares[SquareAt(pawnFile, pawnRank)] &
                                        (White ? WHITE_PAWN : BLACK_PAWN)) == (White ? WHITE_PAWN : BLACK_PAWN))
      return true;
  const TAttackerKinds kinds =
      White ? WhiteAttackerKinds(board->m_ucFigureCounts) : BlackAttackerKinds(board->m_ucFigureCounts);
  if (kinds.knights && IsKnightAJumpAway(board, file, rank, White ? WHITE_KNIGHT : BLACK_KNIGHT)) return true;
  return White ? ScanSlidersOffBoard(board, file, rank, kinds, WHITE_BISHOP_OR_QUEEN, WHITE_ROOK_OR_QUEEN)
               : ScanSlidersOffBoard(board, file, rank, kinds, BLACK_BISHOP_OR_QUEEN, BLACK_ROOK_OR_QUEEN);
}

// Steps 1 and 2 of the White test: king, pawns, for a square on the board.
// Inlined, and the king's step read from the reach table: every leaf's king
// move asks it. The king's own square counts as reached, as by file and rank.
[[gnu::always_inline]] inline bool IsAttackedByWhiteKingOrPawn(const TChessboard* board, int file, int rank) {
  const int t = SquareAt(file, rank);
  if (board->m_cWhiteKingFile >= 0) {
    const int king = board->WhiteKingSquare();
    if ((board_geometry::kReachTable.kinds[king][t] & KIND_KING) != 0 || king == t) return true;
  }
  if (rank >= 2) {
    if (file > 0 && board->m_ucSquares[t - 9] == WHITE_PAWN) return true;
    if (file < 7 && board->m_ucSquares[t - 7] == WHITE_PAWN) return true;
  }
  return false;
}

// Steps 3 and 4 of the White test without the lists: knights and sliders.
bool ScanWhiteKnightsAndSliders(const TChessboard* board, int file, int rank) {
  const TAttackerKinds kinds = WhiteAttackerKinds(board->m_ucFigureCounts);
  return SetMenReach<WHITE_ROOK_OR_QUEEN, WHITE_BISHOP_OR_QUEEN, WHITE_KNIGHT>(board, SquareAt(file, rank), kinds);
}

// A listed slider on square s reaches t along a free line. Entries off the
// board (0xFF from a rebuild that found no man) never attack.
// The reach table refuses a slider off every line through t by one look-up
// (it holds nothing for s == t); only a slider on one walks.
bool ListedSliderReaches(const TChessboard* board, int t, int s, std::uint8_t lineKinds) {
  if (s >= 64 || (board_geometry::kReachTable.kinds[s][t] & lineKinds) == 0) return false;
  return board_geometry::IsAlignedWalkClear(board, t, s);
}

bool ListedRookReaches(const TChessboard* board, int t, int s) { return ListedSliderReaches(board, t, s, KIND_ROOK); }

bool ListedBishopReaches(const TChessboard* board, int t, int s) {
  return ListedSliderReaches(board, t, s, KIND_BISHOP);
}

bool ListedQueenReaches(const TChessboard* board, int t, int s) { return ListedSliderReaches(board, t, s, KIND_QUEEN); }

// The list road's knight test.
bool IsAttackedByWhiteKnight(const TChessboard* board, int t) {
  if (board->m_ucFigureCounts[FC_WHITE_KNIGHTS] == 0) return false;
  return (square_masks::MenOfCode(board, WHITE_KNIGHT) & square_set_tables::kKnightJumps[t]) != 0;
}

bool IsAttackedByBlackPawn(const TChessboard* board, int file, int rank) {
  const int t = SquareAt(file, rank);
  if (rank > 5) return false;
  // The mask takes in the capture-only pawn 0xA2.
  if (file > 0 && (board->m_ucSquares[t + 7] & BLACK_PAWN) == BLACK_PAWN) return true;
  return file < 7 && (board->m_ucSquares[t + 9] & BLACK_PAWN) == BLACK_PAWN;
}

bool IsAttackedByBlackWithoutKing(const TChessboard* board, int file, int rank) {
  if (IsAttackedByBlackPawn(board, file, rank)) return true;
  const TAttackerKinds kinds = BlackAttackerKinds(board->m_ucFigureCounts);
  return SetMenReach<BLACK_ROOK_OR_QUEEN, BLACK_BISHOP_OR_QUEEN, BLACK_KNIGHT>(board, SquareAt(file, rank), kinds);
}

}  // namespace

bool IsSquareAttackedByWhite(const TChessboard* board, int file, int rank) {
  if (!OnBoard(file, rank)) [[unlikely]]
    return IsSquareOffTheBoardAttacked<true>(board, file, rank, true);
  if (!board->m_bWhiteListsValid) return IsSquareAttackedByWhiteScanning(board, file, rank);
  if (IsAttackedByWhiteKingOrPawn(board, file, rank)) return true;
  const int t = SquareAt(file, rank);
  if (IsAttackedByWhiteKnight(board, t)) return true;

  // While the lists are valid they name every White slider: the answer is final.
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
  if (!OnBoard(file, rank)) [[unlikely]]
    return IsSquareOffTheBoardAttacked<true>(board, file, rank, true);
  return IsAttackedByWhiteKingOrPawn(board, file, rank) || ScanWhiteKnightsAndSliders(board, file, rank);
}

bool IsSquareAttackedByWhiteVacating(TChessboard* board, int file, int rank, int vacatedSquare) {
  // The lists still name a man on the vacated square: only the scan is sound here.
  TSquareLift lift(board, vacatedSquare);
  return IsSquareAttackedByWhiteScanning(board, file, rank);
}

bool IsSquareAttackedByBlack(const TChessboard* board, int file, int rank) {
  if (!OnBoard(file, rank)) [[unlikely]]
    return IsSquareOffTheBoardAttacked<false>(board, file, rank, true);
  return IsKingNextTo(board->m_cBlackKingFile, board->m_cBlackKingRank, file, rank) ||
         IsAttackedByBlackWithoutKing(board, file, rank);
}

std::uint64_t SquaresAttackedByBlack(const TChessboard* board, std::uint64_t squares) {
  const TAttackerKinds kinds = BlackAttackerKinds(board->m_ucFigureCounts);
  const std::uint64_t knights = kinds.knights ? square_masks::MenOfCode(board, BLACK_KNIGHT) : 0;
  const std::uint64_t lines = kinds.lines ? square_masks::MenMatching(board, BLACK_ROOK_OR_QUEEN) : 0;
  const std::uint64_t diagonals = kinds.diagonals ? square_masks::MenMatching(board, BLACK_BISHOP_OR_QUEEN) : 0;
  const std::uint64_t occupied = square_masks::NonEmpty(board);
  const auto& rays = square_set_tables::kRaySets;
  std::uint64_t attacked = 0;
  for (std::uint64_t rest = squares; rest != 0; rest &= rest - 1) {
    const int t = std::countr_zero(rest);
    const int file = FileOf(t), rank = RankOf(t);
    const std::uint64_t candidates = (lines & rays.lines[t]) | (diagonals & rays.diagonals[t]);
    if (IsKingNextTo(board->m_cBlackKingFile, board->m_cBlackKingRank, file, rank) ||
        IsAttackedByBlackPawn(board, file, rank) || (knights & square_set_tables::kKnightJumps[t]) != 0 ||
        AnyCandidateReaches(candidates, t, occupied))
      attacked |= rest & -rest;
  }
  return attacked;
}

bool IsSquareAttackedByBlackWithoutKing(const TChessboard* board, int file, int rank) {
  if (!OnBoard(file, rank)) [[unlikely]]
    return IsSquareOffTheBoardAttacked<false>(board, file, rank, false);
  return IsAttackedByBlackWithoutKing(board, file, rank);
}

bool IsSquareAttackedByBlackOrKingVacating(TChessboard* board, int file, int rank, int vacatedSquare) {
  const TSquareLift lift(board, vacatedSquare);
  return IsSquareAttackedByBlack(board, file, rank);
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
  const int origin = move.m_ucFrom;
  // On the diagonal through the origin rising (slope +1) or falling (-1).
  const auto onDiagonal = [origin](int s, int slope) {
    return RankOf(s) - RankOf(origin) == slope * (FileOf(s) - FileOf(origin));
  };
  for (const int slope : {1, -1})
    if (onDiagonal(move.m_ucTo, slope) && onDiagonal(square, slope)) return true;
  return false;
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
