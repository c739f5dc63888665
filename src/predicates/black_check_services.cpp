/*
 * Answers three questions about Black's men: whether a queen has a move that checks, whether a man
 * can leave a given line, and which men can step onto a square to block. Candidate moves are
 * filtered through Black's pin rule, except those of the king, whose steps are tested for attack
 * instead.
 */
#include "predicates/black_check_services.h"

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"

namespace {

using board_geometry::Sign;

// The direction of a move as a step, for lines and diagonals; (0, 0) for a
// knight's jump.
void StepOf(int from, int to, int& fileStep, int& rankStep) {
  const int df = FileOf(to) - FileOf(from), dr = RankOf(to) - RankOf(from);
  // Unequal distances that are both non-zero are taken as a knight's jump: (1, 2) gives (0, 0),
  // while (3, -3) gives (1, -1).
  if (df != 0 && dr != 0 && board_geometry::Abs(df) != board_geometry::Abs(dr)) {
    fileStep = rankStep = 0;
    return;
  }
  fileStep = Sign(df);
  rankStep = Sign(dr);
}

}  // namespace

bool CanBlackQueenGiveCheck(const TChessboard* board, int square) {
  const int king = board->WhiteKingSquare();
  const auto seesKing = [&](int t) {
    return t != king && board_geometry::AreAligned(t, king) && board_geometry::IsWalkClear(board, t, king);
  };
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      for (int f = FileOf(square) + df, r = RankOf(square) + dr; OnBoard(f, r); f += df, r += dr) {
        const int t = SquareAt(f, r);
        const TFigureCode code = board->m_ucSquares[t];
        if (IsBlack(code)) break;
        // Tested before the break below, so that a check given by taking a White man counts.
        if (seesKing(t) && PinRuleAllowsBlackMove(board, square, t)) return true;
        if (code != EMPTY) break;  // a White man: taken, the direction ends
      }
    }
  return false;
}

bool CanBlackFigureMoveOffLine(TChessboard* board, int file, int rank, int fileStep, int rankStep) {
  const int s = SquareAt(file, rank);
  const TFigureCode code = board->m_ucSquares[s];
  const auto offLine = [&](int to) {
    int fs, rs;
    StepOf(s, to, fs, rs);
    // Both directions along the line count as staying on it; a knight's (0, 0) matches neither as
    // long as the line's step is not zero.
    return !((fs == fileStep && rs == rankStep) || (fs == -fileStep && rs == -rankStep));
  };
  if (code == BLACK_KING) {
    // The king is lifted so that it does not shield the squares behind it from a White slider; it
    // must be back before the return.
    board->m_ucSquares[s] = EMPTY;
    bool free = false;
    for (int df = -1; df <= 1 && !free; ++df)
      for (int dr = -1; dr <= 1 && !free; ++dr) {
        const int f = file + df, r = rank + dr;
        if ((!df && !dr) || !OnBoard(f, r)) continue;
        const int t = SquareAt(f, r);
        free = offLine(t) && !IsBlack(board->m_ucSquares[t]) && !IsSquareAttackedByWhite(board, f, r);
      }
    board->m_ucSquares[s] = BLACK_KING;
    return free;
  }
  TMove moves[32];
  const int n = GenerateBlackFigureMoves(board, s, moves);
  for (int i = 0; i < n; ++i) {
    const int t = moves[i].m_ucTo;
    if (!offLine(t) || !PinRuleAllowsBlackMove(board, s, t)) continue;
    // En passant also takes a pawn off the board, which may open a line.
    const bool enPassant = KindOf(code) == KIND_PAWN && FileOf(t) != file && board->m_ucSquares[t] == EMPTY;
    if (enPassant && DoesBlackMoveExposeKing(board, moves[i])) continue;
    return true;
  }
  return false;
}

// Keeps the order of the interposer list and packs the allowed men as file and rank pairs. The
// result counts pairs, so 2 means four bytes written, and outPairs may need room for
// INTERPOSER_CAPACITY pairs.
std::uint8_t AnalyseBlackPawnAdvance(const TChessboard* board, int file, int rank, std::uint8_t* outPairs) {
  std::uint8_t men[2 * INTERPOSER_CAPACITY];
  const int n = ListBlackInterposers(board, file, rank, men);
  const int t = SquareAt(file, rank);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    if (!PinRuleAllowsBlackMove(board, SquareAt(men[2 * i], men[2 * i + 1]), t)) continue;
    outPairs[2 * count] = men[2 * i];
    outPairs[2 * count + 1] = men[2 * i + 1];
    ++count;
  }
  return static_cast<std::uint8_t>(count);
}
