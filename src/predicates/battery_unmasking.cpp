#include "predicates/battery_unmasking.h"

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/knight_tables.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/white_checking_moves.h"
#include "predicates/white_pin_freeze.h"

namespace {

using board_geometry::Sign;

// The pin rule by direction: a man pinned to the White king may still move
// parallel to the line from the king to its square.
class TPinRule {
 public:
  TPinRule(const TChessboard* board, int square) : m_pBoard(board), m_iSquare(square) {
    const int king = board->WhiteKingSquare();
    m_bOnKingLine = square != king && board_geometry::AreAligned(square, king);
    m_iLineFile = Sign(FileOf(square) - FileOf(king));
    m_iLineRank = Sign(RankOf(square) - RankOf(king));
  }
  bool Allows(int fileStep, int rankStep) {
    if (!m_bOnKingLine) return true;
    if ((fileStep == m_iLineFile && rankStep == m_iLineRank) || (fileStep == -m_iLineFile && rankStep == -m_iLineRank))
      return true;
    if (m_iPinned < 0) m_iPinned = IsPinnedToWhiteKing(m_pBoard, FileOf(m_iSquare), RankOf(m_iSquare)) ? 1 : 0;
    return m_iPinned == 0;
  }

 private:
  const TChessboard* m_pBoard;
  int m_iSquare;
  bool m_bOnKingLine;
  int m_iLineFile, m_iLineRank;
  int m_iPinned = -1;  // not asked yet
};

// A neighbour (f, r) the White king may step to: on the board, no White man,
// not attacked by Black with the king lifted.
bool IsKingStepFree(const TChessboard* board, int f, int r) {
  return OnBoard(f, r) && !IsWhite(board->m_ucSquares[SquareAt(f, r)]) && !IsSquareAttackedByBlack(board, f, r);
}

bool CanLinePieceStep(const TChessboard* board, int s, TPinRule& pin, const TStep (&steps)[4]) {
  for (const TStep& step : steps) {
    const int f = FileOf(s) + step.df, r = RankOf(s) + step.dr;
    if (OnBoard(f, r) && !IsWhite(board->m_ucSquares[SquareAt(f, r)]) && pin.Allows(step.df, step.dr)) return true;
  }
  return false;
}

}  // namespace

bool CanWhiteFigureMove(TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  TPinRule pin(board, square);
  switch (board->m_ucSquares[square]) {
    case WHITE_KING: {
      const TSquareLift lifted(board, board->WhiteKingSquare());
      for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
          if ((df || dr) && IsKingStepFree(board, f + df, r + dr)) return true;
      return false;
    }
    case WHITE_PAWN:
      if (r < 7 && board->m_ucSquares[square + 8] == EMPTY && pin.Allows(0, 1)) return true;
      if (r < 7 && f > 0 && IsBlack(board->m_ucSquares[square + 7]) && pin.Allows(-1, 1)) return true;
      return r < 7 && f < 7 && IsBlack(board->m_ucSquares[square + 9]) && pin.Allows(1, 1);
    case WHITE_ROOK:
      return CanLinePieceStep(board, square, pin, LINE_STEPS);
    case WHITE_QUEEN:
      return CanLinePieceStep(board, square, pin, LINE_STEPS) || CanLinePieceStep(board, square, pin, DIAGONAL_STEPS);
    case WHITE_BISHOP:
      return CanLinePieceStep(board, square, pin, DIAGONAL_STEPS);
    case WHITE_KNIGHT: {
      if (IsWhiteFigureFrozenByPin(board, f, r)) return false;
      const int cls = KnightMoveClassBySquare[square];
      for (int i = 0; i < KnightMoveCountByClass[cls]; ++i)
        if (!IsWhite(board->m_ucSquares[square + KnightMoveOffsetsByClass[cls][i]])) return true;
      return false;
    }
    default:
      return false;
  }
}

bool CanFigureGiveCheckOrUnmaskBattery(TChessboard* board, int square) {
  // Step 1: on Black's move, ask the board after a Black pass.
  if (!board->IsWhiteToMove()) {
    TChessboard* pass = MakeBlackPassOnChildSlot(board);
    return pass != nullptr && CanFigureGiveCheckOrUnmaskBattery(pass, square);
  }
  // Step 2: the man gives check itself.
  if (CanFigureGiveCheck(board, square)) return true;

  // Step 3: a rear man aimed at the Black king.
  const TFigureCode code = board->m_ucSquares[square];
  const int k = board->BlackKingSquare();
  if (!IsWhite(code) || square == k) return false;
  const bool line = FileOf(square) == FileOf(k) || RankOf(square) == RankOf(k);
  const bool diagonal = !line && board_geometry::AreAligned(square, k);
  if (!((code & KIND_ROOK) && line) && !((code & KIND_BISHOP) && diagonal)) return false;

  // Step 4: exactly one man between, and White.
  const int fileStep = Sign(FileOf(square) - FileOf(k)), rankStep = Sign(RankOf(square) - RankOf(k));
  const int step = 8 * rankStep + fileStep;
  int front = -1;
  for (int s = k + step; s != square; s += step) {
    if (board->m_ucSquares[s] == EMPTY) continue;
    if (front >= 0) return false;
    front = s;
  }
  if (front < 0 || !IsWhite(board->m_ucSquares[front])) return false;

  // Steps 5 and 6: the front man can move, and a move of it leaves the line.
  if (!CanWhiteFigureMove(board, front)) return false;
  const int ff = FileOf(front), fr = RankOf(front);
  switch (board->m_ucSquares[front]) {
    case WHITE_PAWN: {
      if (ff != FileOf(k)) return true;
      // On the king's file only a capture leaves the line.
      TPinRule pin(board, front);
      if (ff > 0 && IsBlack(board->m_ucSquares[front + 7]) && pin.Allows(-1, 1)) return true;
      return ff < 7 && IsBlack(board->m_ucSquares[front + 9]) && pin.Allows(1, 1);
    }
    case WHITE_KING: {
      const TSquareLift lifted(board, board->WhiteKingSquare());
      for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
          if (!df && !dr) continue;
          // The two neighbours on the line itself do not unmask it.
          if ((df == fileStep && dr == rankStep) || (df == -fileStep && dr == -rankStep)) continue;
          if (IsKingStepFree(board, ff + df, fr + dr)) return true;
        }
      return false;
    }
    default:
      return true;
  }
}
