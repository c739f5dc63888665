#include "board/move_generators.h"

#include <bit>

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/figure_codes.h"
#include "board/move_list_writer.h"
#include "board/square_masks.h"
#include "board/step_moves.h"

namespace {

// Ray orders: orthogonal N, S, E, W; diagonal NE, NW, SE, SW.
// Knight order: offsets -17, +15, -10, +6, -15, +17, -6, +10.

// Walks one ray, its step fixed at compile time; empty squares are emitted,
// the first man ends the ray and is emitted when it holds an enemy man (and,
// with CapturesOnly, only that capture is emitted).
template <TFigureCode Enemy, bool CapturesOnly, int FileStep, int RankStep>
[[gnu::always_inline]] inline void AppendRay(const TChessboard* board, int square, TMove* out, int& n) {
  constexpr int kDelta = 8 * RankStep + FileStep;
  constexpr int kDirection = (FileStep + 1) * 3 + RankStep + 1;
  int to = square;
  for (int left = board_geometry::kRayLengths.lengths[square][kDirection]; left > 0; --left) {
    to += kDelta;
    const TFigureCode code = board->m_ucSquares[to];
    if (code == EMPTY) {
      if (!CapturesOnly) WriteGeneratedMove(out, n, square, to);
      continue;
    }
    if (code & Enemy) WriteGeneratedMove(out, n, square, to);
    break;
  }
}

// The four rays in the order of Steps.
template <TFigureCode Enemy, bool CapturesOnly, const TStep (&Steps)[4]>
int AppendRays(const TChessboard* board, int square, TMove* out) {
  int n = 0;
  AppendRay<Enemy, CapturesOnly, Steps[0].df, Steps[0].dr>(board, square, out, n);
  AppendRay<Enemy, CapturesOnly, Steps[1].df, Steps[1].dr>(board, square, out, n);
  AppendRay<Enemy, CapturesOnly, Steps[2].df, Steps[2].dr>(board, square, out, n);
  AppendRay<Enemy, CapturesOnly, Steps[3].df, Steps[3].dr>(board, square, out, n);
  return n;
}

std::uint8_t Count(int n) { return static_cast<std::uint8_t>(n); }

// The moves of one man by its code; written inline into the walk over all
// men, which calls it for every man of every node.
[[gnu::always_inline]] inline std::uint8_t WhiteFigureMovesOf(const TChessboard* board, int square, TMove* out) {
  const int f = FileOf(square), r = RankOf(square);
  switch (board->m_ucSquares[square]) {
    case WHITE_KING:
      return GenerateWhiteKingMoves(board, f, r, out);
    case WHITE_PAWN:
      return AppendWhitePawnMoves(board, f, r, out);
    case WHITE_BISHOP:
      return AppendWhiteBishopMoves(board, square, out);
    case WHITE_ROOK:
      return AppendWhiteRookMoves(board, square, out);
    case WHITE_QUEEN: {
      const std::uint8_t n = AppendWhiteRookMoves(board, square, out);
      return Count(n + AppendWhiteBishopMoves(board, square, out + n));
    }
    case WHITE_KNIGHT:
      return AppendWhiteKnightMoves(board, f, r, out);
    default:
      return 0;
  }
}

[[gnu::always_inline]] inline std::uint8_t BlackFigureMovesOf(const TChessboard* board, int square, TMove* out) {
  const int f = FileOf(square), r = RankOf(square);
  switch (board->m_ucSquares[square]) {
    case BLACK_KING:
      return AppendBlackKingMoves(board, f, r, out);
    case BLACK_PAWN:
      return AppendBlackPawnMoves(board, f, r, out);
    // A capture-only pawn that got no moves would let a defence by its
    // capture go unseen, and a non-mate could be taken for mate.
    case BLACK_CAPTURE_ONLY_PAWN:
      return AppendBlackPawnCaptures(board, f, r, out);
    case BLACK_BISHOP:
      return AppendBlackBishopMoves(board, square, out);
    case BLACK_ROOK:
      return AppendBlackRookMoves(board, square, out);
    case BLACK_QUEEN: {
      const std::uint8_t n = AppendBlackRookMoves(board, square, out);
      return Count(n + AppendBlackBishopMoves(board, square, out + n));
    }
    case BLACK_KNIGHT:
      return AppendBlackKnightMoves(board, f, r, out);
    default:
      return 0;
  }
}

}  // namespace

std::uint8_t GenerateWhiteFigureMoves(const TChessboard* board, int square, TMove* out) {
  return WhiteFigureMovesOf(board, square, out);
}

std::uint8_t GenerateBlackFigureMoves(const TChessboard* board, int square, TMove* out) {
  return BlackFigureMovesOf(board, square, out);
}

namespace {

// The men of the side to move in square order, their moves in that order.
template <bool White>
int GenerateAllMovesOf(const TChessboard* board, TMove* out, int room, bool* truncated) {
  int count = 0;
  for (std::uint64_t men = square_masks::MenOfColour(board, White ? WHITE : BLACK); men != 0; men &= men - 1) {
    const int square = std::countr_zero(men);
    // Straight into the list while a man's most moves fit, else through a
    // buffer that is copied only when its moves do.
    if (count + FIGURE_MOVE_ROOM <= room) [[likely]] {
      count += White ? WhiteFigureMovesOf(board, square, out + count) : BlackFigureMovesOf(board, square, out + count);
      continue;
    }
    TMove buffer[FIGURE_MOVE_ROOM];
    const int n =
        White ? GenerateWhiteFigureMoves(board, square, buffer) : GenerateBlackFigureMoves(board, square, buffer);
    if (count + n > room) {
      if (truncated != nullptr) *truncated = true;
      break;
    }
    for (int i = 0; i < n; ++i) out[count + i] = buffer[i];
    count += n;
  }
  return count;
}

}  // namespace

int GenerateAllMoves(const TChessboard* board, TMove* out, int room, bool* truncated) {
  return board->IsWhiteToMove() ? GenerateAllMovesOf<true>(board, out, room, truncated)
                                : GenerateAllMovesOf<false>(board, out, room, truncated);
}

std::uint8_t AppendWhiteKnightMoves(const TChessboard* board, int file, int rank, TMove* out) {
  return Count(AppendStepMoves<KNIGHT_GENERATION_STEPS>(board, file, rank, out,
                                                        [](int, int, TFigureCode c) { return !(c & WHITE); }));
}

std::uint8_t AppendBlackKnightMoves(const TChessboard* board, int file, int rank, TMove* out) {
  return Count(AppendStepMoves<KNIGHT_GENERATION_STEPS>(board, file, rank, out,
                                                        [](int, int, TFigureCode c) { return !(c & BLACK); }));
}

std::uint8_t AppendWhiteKnightCaptures(const TChessboard* board, int file, int rank, TMove* out) {
  return Count(AppendStepMoves<KNIGHT_GENERATION_STEPS>(board, file, rank, out,
                                                        [](int, int, TFigureCode c) { return (c & BLACK) != 0; }));
}

std::uint8_t AppendWhiteBishopMoves(const TChessboard* board, int square, TMove* out) {
  return Count(AppendRays<BLACK, false, DIAGONAL_STEPS_NE_NW_SE_SW>(board, square, out));
}

std::uint8_t AppendBlackBishopMoves(const TChessboard* board, int square, TMove* out) {
  return Count(AppendRays<WHITE, false, DIAGONAL_STEPS_NE_NW_SE_SW>(board, square, out));
}

std::uint8_t AppendWhiteRookMoves(const TChessboard* board, int square, TMove* out) {
  return Count(AppendRays<BLACK, false, LINE_STEPS_N_S_E_W>(board, square, out));
}

std::uint8_t AppendBlackRookMoves(const TChessboard* board, int square, TMove* out) {
  return Count(AppendRays<WHITE, false, LINE_STEPS_N_S_E_W>(board, square, out));
}

std::uint8_t AppendWhiteBishopCaptures(const TChessboard* board, int square, TMove* out) {
  return Count(AppendRays<BLACK, true, DIAGONAL_STEPS_NE_NW_SE_SW>(board, square, out));
}

std::uint8_t AppendWhiteRookCaptures(const TChessboard* board, int square, TMove* out) {
  return Count(AppendRays<BLACK, true, LINE_STEPS_N_S_E_W>(board, square, out));
}
