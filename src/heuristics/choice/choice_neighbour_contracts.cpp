/*
 * Computes small counts and yes-or-no facts by scanning the squares afresh on each call, keeping
 * nothing between calls. Rook lines are walked in two directions: outwards from a White rook or
 * queen towards the Black king, or back from the squares beside that king to the first man met.
 * The one exception to plain scanning is the escape count, which tries Black moves on a board with
 * Black to move.
 */
#include "heuristics/choice/choice_neighbour_contracts.h"

#include <cstdlib>
#include <utility>

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_scans.h"
#include "board/white_pass.h"
#include "heuristics/common/sound_move_counts.h"

namespace {

constexpr std::pair<int, int> kRookLines[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

int BlackMenNextTo(const TChessboard* board, int square) {
  int n = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    // A distance of exactly 1 leaves out the square itself, so the king standing on it is not
    // counted; Black pawns are.
    if (KingDistance(s, square) == 1 && IsBlack(c)) ++n;
  }
  return n;
}

}  // namespace

std::uint8_t CountPromotableWhitePawnsOnSeventhRank(const TChessboard* board) {
  std::uint8_t n = 0;
  for (int f = 0; f < 8; ++f) {
    if (board->m_ucSquares[SquareAt(f, 6)] != WHITE_PAWN) continue;
    const bool push = board->m_ucSquares[SquareAt(f, 7)] == EMPTY;
    // The range test comes before SquareAt, so a pawn on file 0 never looks up file -1. The king
    // is excluded because it cannot be captured.
    const auto takes = [&](int tf) {
      return tf >= 0 && tf < 8 && IsBlack(board->m_ucSquares[SquareAt(tf, 7)]) &&
             board->m_ucSquares[SquareAt(tf, 7)] != BLACK_KING;
    };
    if (push || takes(f - 1) || takes(f + 1)) ++n;
  }
  return n;
}

bool CanWhiteHeavyPieceReachBlackKingZone(const TChessboard* board) {
  const int king = board->BlackKingSquare();
  for (const int s : SquaresHolding(board, WHITE_ROOK, WHITE_QUEEN)) {
    if (KingDistance(s, king) <= 2) return true;
    for (const auto& d : kRookLines)
      for (int f = FileOf(s) + d.first, r = RankOf(s) + d.second; OnBoard(f, r); f += d.first, r += d.second) {
        // Tested before the stop on an occupied square, so the square of the first man on the line
        // still counts as reached.
        if (KingDistance(SquareAt(f, r), king) == 1) return true;
        if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) break;
      }
  }
  return false;
}

// Each square is counted once however many rooks see it. With a rook on a8, the Black king on e8
// and nothing else near, d8 counts, while f8 looks left and meets the king first.
std::uint8_t CountSquaresNearBlackKingSeenByWhiteRook(const TChessboard* board) {
  std::uint8_t n = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (KingDistance(s, board->BlackKingSquare()) != 1) continue;
    bool seen = false;
    for (const auto& d : kRookLines)
      for (int f = FileOf(s) + d.first, r = RankOf(s) + d.second; OnBoard(f, r) && !seen; f += d.first, r += d.second) {
        const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
        if (c == EMPTY) continue;
        seen = c == WHITE_ROOK;
        break;
      }
    if (seen) ++n;
  }
  return n;
}

std::uint8_t CountBlackFiguresEscapingMate(TChessboard* node) {
  constexpr std::uint8_t kEnough = 3;
  TChessboard* const board = BoardWithBlackToMove(node);
  // No board with Black to move gives 0, the same answer as a position where no figure escapes.
  if (board == nullptr) return 0;
  std::uint8_t n = 0;
  // Each test tries moves, so the loop ends at the third figure; a result of 3 means three or
  // more.
  for (int s = 0; s < 64 && n < kEnough; ++s) {
    const TFigureCode c = board->m_ucSquares[s];
    if (IsBlack(c) && c != BLACK_KING && !IsBlackPawnCode(c) && HasSoundBlackMove(board, s, false)) ++n;
  }
  return n;
}

std::uint8_t CountBlackRooksNearWhiteKing(const TChessboard* board) {
  std::uint8_t n = 0;
  const int kf = board->m_cWhiteKingFile, kr = board->m_cWhiteKingRank;
  for (const int s : SquaresHolding(board, BLACK_ROOK))
    if (std::abs(FileOf(s) - kf) <= 1 || std::abs(RankOf(s) - kr) <= 1) ++n;
  return n;
}

bool HasQueenAndKnightWithFewBlackMenAroundKing(const TChessboard* board) {
  const std::uint8_t* n = board->m_ucFigureCounts;
  if (n[FC_WHITE_QUEENS] != 1 || n[FC_WHITE_KNIGHTS] != 1 || n[FC_WHITE_ROOKS] != 0 || n[FC_WHITE_BISHOPS] != 0 ||
      n[FC_WHITE_PAWNS] != 0)
    return false;
  return BlackMenNextTo(board, board->BlackKingSquare()) < 3;
}
