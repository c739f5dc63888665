#include "search/candidate_services.h"

#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"

// TODO(White candidate generation)
std::uint8_t RelocateTrackedPiece(const TChessboard* board, const std::uint8_t* tracked) {
  for (int i = 0; i < 2; ++i)
    if (tracked[i] < 64 && board->m_ucSquares[tracked[i]] == tracked[4]) return tracked[i];
  return NO_SQUARE;
}

// TODO(White candidate generation)
int CountObstaclesTowardBlackKing(const TChessboard* board, int file, int rank) {
  return KingDistance(SquareAt(file, rank), board->BlackKingSquare()) <= 2 ? 0 : 3;
}

// TODO(White candidate generation)
int FindPinnedBlackPieceOnRank(const TChessboard* board, int square) {
  const int step = board->m_cBlackKingFile > FileOf(square) ? 1 : -1;
  if (board->m_cBlackKingFile == FileOf(square)) return 0;
  for (int f = FileOf(square) + step; f >= 0 && f < 8; f += step) {
    const int s = SquareAt(f, RankOf(square));
    const TFigureCode code = board->m_ucSquares[s];
    if (code == EMPTY) continue;
    if (!IsBlack(code) || code == BLACK_KING) return 0;
    return IsPinnedToBlackKing(board, f, RankOf(square)) ? s : 0;
  }
  return 0;
}

// TODO(White candidate generation)
bool HasWhitePawnSafePromotion(TChessboard* board) {
  const int king = board->BlackKingSquare();
  for (int s = 48; s <= 55; ++s) {
    if (board->m_ucSquares[s] != WHITE_PAWN) continue;
    for (int t = s + 7; t <= s + 9; ++t) {
      if (FileOf(t) - FileOf(s) > 1 || FileOf(s) - FileOf(t) > 1) continue;
      const bool push = t == s + 8;
      if (push ? board->m_ucSquares[t] != EMPTY : !IsBlack(board->m_ucSquares[t])) continue;
      if (!PinRuleAllowsWhiteMove(board, s, t) || KingDistance(t, king) <= 1) continue;
      board->m_ucSquares[s] = EMPTY;
      const bool attacked = IsSquareAttackedByBlack(board, FileOf(t), RankOf(t));
      board->m_ucSquares[s] = WHITE_PAWN;
      if (!attacked) return true;
    }
  }
  return false;
}

// TODO(White candidate generation)
bool HasUnpinnedWhitePieceDiagonallyBelow(const TChessboard* /*board*/, int /*square*/) { return true; }

// TODO(White candidate generation)
bool BlackPieceTargetsWhiteKing(const TChessboard* /*board*/) { return false; }

// TODO(White candidate generation)
int BlackPieceTargetsWhiteKingAfterMove(TChessboard* /*board*/, TMove /*move*/) { return 1; }

namespace {
std::uint8_t NoReach(TShortSquareList* candidates, bool* inconclusive) {
  if (candidates != nullptr) candidates->Clear();
  if (inconclusive != nullptr) *inconclusive = false;
  return 0;
}
}  // namespace

// TODO(White candidate generation)
std::uint8_t ProbeSquareReachRecursive1(TChessboard* /*board*/, int /*file*/, int /*rank*/, std::uint8_t* /*tracked*/,
                                        TShortSquareList* candidates, bool* inconclusive) {
  return NoReach(candidates, inconclusive);
}

// TODO(White candidate generation)
std::uint8_t ProbeSquareReachRecursive2(TChessboard* /*board*/, int /*file*/, int /*rank*/, std::uint8_t* /*tracked*/,
                                        TShortSquareList* candidates, bool* inconclusive) {
  return NoReach(candidates, inconclusive);
}

// TODO(White candidate generation)
std::uint8_t ProbeSquareReachRecursive3(TChessboard* /*board*/, int /*file*/, int /*rank*/, std::uint8_t* /*tracked*/,
                                        TShortSquareList* candidates, bool* inconclusive) {
  return NoReach(candidates, inconclusive);
}
