/*
 * Answers questions about which men can reach, take on or leave a square, with a few pawn and move
 * counts beside them. The reach tests share one pattern: an interposer list fills a buffer with
 * file and rank bytes in pairs, and the entries are then filtered, for Black by the pin rule.
 * CanWhiteFigureCaptureOnSquare hands empty squares to FindWhiteFigureReachingSquare and judges
 * occupied ones itself. Where a man would leave its square, a TSquareLift takes it off for the
 * attack test.
 */
#include "heuristics/common/choice_position_predicates.h"

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/evasions.h"
#include "board/knight_tables.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/slider_steps.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "board/white_pass.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/unattacked_ray_square.h"
#include "predicates/side_move_lists.h"

bool CanBlackMoveAnyMan(TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  if (board->m_ucSquares[square] != EMPTY) return false;
  const int king = board->BlackKingSquare();
  if (KingDistance(king, square) == 1) {
    // The king is lifted so that it does not shield the target from a White line piece behind it.
    // The block ends the lift before the list and the pin test below read the board.
    TSquareLift lifted(board, king);
    if (!IsSquareAttackedByWhiteScanning(board, f, r)) return true;
  }
  std::uint8_t pairs[2 * INTERPOSER_CAPACITY];
  const int n = ListBlackInterposers(board, f, r, pairs);
  for (int i = 0; i < n; ++i)
    if (PinRuleAllowsBlackMove(board, SquareAt(pairs[2 * i], pairs[2 * i + 1]), square)) return true;
  return false;
}

std::uint8_t FindHighestWhitePawn(const TChessboard* board) {
  for (int s = 63; s >= 0; --s)
    if (board->m_ucSquares[s] == WHITE_PAWN) return static_cast<std::uint8_t>(s);
  return NO_SQUARE;
}

// Both bounds are inclusive and the area may hang over the edge of the board; a lower bound above
// its upper bound gives 0.
int CountWhitePawnsInArea(const TChessboard* board, int fileFrom, int rankFrom, int fileTo, int rankTo) {
  int n = 0;
  for (int f = fileFrom; f <= fileTo; ++f)
    for (int r = rankFrom; r <= rankTo; ++r)
      if (OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == WHITE_PAWN) ++n;
  return n;
}

bool IsBlackKnightJumpSafe(TChessboard* board, int from, int to) {
  // A knight cannot move along the line it is pinned on, so a pin forbids all its jumps.
  if (IsPinnedToBlackKing(board, FileOf(from), RankOf(from))) return false;
  if (!IsSquareAttackedByWhite(board, FileOf(to), RankOf(to))) return true;
  // From its old square the knight attacks its own goal and would otherwise count as the guard
  // that protects it there.
  TSquareLift knight(board, from);
  return IsSquareAttackedByBlack(board, FileOf(to), RankOf(to));
}

std::uint8_t CountSafeBlackQueenDirections(TChessboard* board, int square) {
  int n = 0;
  // Without the lift the queen would hide the squares behind it from White's line pieces, and they
  // would look unattacked.
  TSquareLift queen(board, square);
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df != 0 || dr != 0) && RayHasSquareWhiteDoesNotAttack(board, FileOf(square), RankOf(square), df, dr)) ++n;
    }
  return static_cast<std::uint8_t>(n);
}

bool IsWhiteFigureBoxedIn(const TChessboard* board, int square) {
  const TFigureCode code = board->m_ucSquares[square];
  const int f = FileOf(square), r = RankOf(square);
  if (code == WHITE_KNIGHT) {
    const int cls = KnightMoveClassBySquare[square];
    for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
      // The class tables must list only jumps that stay on the board, as no OnBoard test follows.
      const int to = square + KnightMoveOffsetsByClass[cls][i];
      if (!IsWhite(board->m_ucSquares[to]) && !IsSquareAttackedByBlack(board, FileOf(to), RankOf(to))) return false;
    }
    return true;
  }
  if (code != WHITE_BISHOP && code != WHITE_ROOK && code != WHITE_QUEEN) return false;
  // Line pieces are judged by the first square in each direction alone, and Black's attacks on it
  // are ignored, unlike for the knight.
  return !AnySliderStep(code, [&](int df, int dr) {
    return OnBoard(f + df, r + dr) && !IsWhite(board->m_ucSquares[SquareAt(f + df, r + dr)]);
  });
}

int CountBlackLegalMoves(TChessboard* board) {
  TMove moves[MAX_MOVES];
  return ListBlackLegalMoves(board, moves);
}

bool FindWhiteFigureReachingSquare(const TChessboard* board, int file, int rank, std::uint8_t* out) {
  // The interposer list walks the men in this routine's order; its pawns are
  // no figures.
  std::uint8_t pairs[2 * INTERPOSER_CAPACITY];
  const int n = ListWhiteInterposers(board, file, rank, pairs);
  for (int i = 0; i < n; ++i) {
    if (board->m_ucSquares[SquareAt(pairs[2 * i], pairs[2 * i + 1])] == WHITE_PAWN) continue;
    // The caller provides room for two bytes; they are written only on success.
    out[0] = pairs[2 * i];
    out[1] = pairs[2 * i + 1];
    return true;
  }
  return false;
}

bool CanWhiteFigureCaptureOnSquare(const TChessboard* board, int file, int rank) {
  const int square = SquareAt(file, rank);
  const TFigureCode there = board->m_ucSquares[square];
  if (there == EMPTY) {
    std::uint8_t figure[2];
    return FindWhiteFigureReachingSquare(board, file, rank, figure);
  }
  if (IsWhite(there)) return false;
  // The king and en-passant pawns may take too, but only a figure answers.
  const std::int8_t checker = board->m_cWhiteKingChecker;
  // When a man on another square gives check, a figure's capture here does not remove it.
  if (checker != CHECKER_NONE && checker != square) return false;
  TAttackerList attackers;
  const int n = ListUnpinnedWhiteAttackers(board, file, rank, attackers);
  for (int i = 0; i < n; ++i)
    if (KindOf(board->m_ucSquares[attackers[i] & ATTACKER_SQUARE_MASK]) >= KIND_BISHOP) return true;
  return false;
}

// Keeps the list's order and returns the number of pairs, not bytes. The pin rule may drop
// nothing, so outPairs needs room for as many pairs as the interposer list can return.
std::uint8_t ListBlackMenReachingSquare(const TChessboard* board, int file, int rank, std::uint8_t* outPairs) {
  std::uint8_t pairs[2 * INTERPOSER_CAPACITY];
  const int n = ListBlackInterposers(board, file, rank, pairs);
  std::uint8_t kept = 0;
  const int target = SquareAt(file, rank);
  for (int i = 0; i < n; ++i) {
    if (!PinRuleAllowsBlackMove(board, SquareAt(pairs[2 * i], pairs[2 * i + 1]), target)) continue;
    outPairs[2 * kept] = pairs[2 * i];
    outPairs[2 * kept + 1] = pairs[2 * i + 1];
    ++kept;
  }
  return kept;
}
