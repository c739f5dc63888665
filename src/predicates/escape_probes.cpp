#include "predicates/escape_probes.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/square_attacks.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

constexpr int kSeventhRank = 6;
constexpr int kLastLine = 7;
constexpr int kFirstSeventhRankSquare = A7;
constexpr int kLastSeventhRankSquare = H7;

TFigureCode At(const TChessboard* board, int file, int rank) { return board->m_ucSquares[SquareAt(file, rank)]; }

// A White man stands on a square the Black pawn takes onto.
bool HasWhiteManToTake(const TChessboard* board, int file, int rank) {
  if (rank == 0) return false;
  for (const int df : {-1, 1})
    if (OnBoard(file + df, rank - 1) && IsWhite(At(board, file + df, rank - 1))) return true;
  return false;
}

// A Black pawn whose push is blocked and that has nothing to take cannot
// move, pin or no pin.
bool IsStuckBlackPawn(const TChessboard* board, int file, int rank) {
  if (rank == 0) return true;
  return At(board, file, rank - 1) != EMPTY && !HasWhiteManToTake(board, file, rank);
}

// The squares strictly between the slider and the man are empty, and the
// first man beyond the man, seen from the slider, is the Black king.
bool IsLineToKingThroughMan(const TChessboard* board, int mf, int mr, int sf, int sr) {
  const int df = Sign(mf - sf), dr = Sign(mr - sr);
  for (int f = sf + df, r = sr + dr; f != mf || r != mr; f += df, r += dr)
    if (At(board, f, r) != EMPTY) return false;
  for (int f = mf + df, r = mr + dr; OnBoard(f, r); f += df, r += dr) {
    const TFigureCode code = At(board, f, r);
    if (code != EMPTY) return code == BLACK_KING;
  }
  return false;
}

// The square off the slider's line is closed: a White man, or a Black man
// that Black defends and that the slider does not pin (it could take back
// on the square the slider leaves open). Off the board counts as closed.
bool IsSquareClosed(const TChessboard* board, int file, int rank, int sf, int sr) {
  if (!OnBoard(file, rank)) return true;
  const TFigureCode code = At(board, file, rank);
  if (IsWhite(code)) return true;
  if (!IsBlack(code)) return false;
  return IsSquareAttackedByBlack(board, file, rank) && !IsBlackManPinnedBySlider(board, file, rank, sf, sr);
}

// Both squares beside the slider across its line: the one at -step is
// looked at only when the slider is not on the lower edge, and a slider on
// the upper edge is done once that one is closed.
bool AreBothSidesClosed(const TChessboard* board, int sf, int sr, int df, int dr, int coordinate) {
  if (coordinate > 0 && !IsSquareClosed(board, sf - df, sr - dr, sf, sr)) return false;
  if (coordinate == kLastLine) return true;
  return IsSquareClosed(board, sf + df, sr + dr, sf, sr);
}

template <int Capacity>
bool Contains(const TSquareList<Capacity>* list, int square) {
  return list != nullptr && list->Contains(static_cast<std::uint8_t>(square));
}

template <class TSecondList>
bool RecordGuard(const TChessboard* board, int file, int rank, const TShortSquareList* committed,
                 TShortSquareList* guards, const TSecondList* secondCommitted) {
  // Step 1: two free Black attackers win the square whatever White guards.
  TAttackerList black;
  const int b = ListBlackAttackersForExchange(board, file, rank, black);
  int freeBlack = 0;
  for (int i = 0; i < b; ++i) {
    const int square = black[i] & ATTACKER_SQUARE_MASK;
    if (!Contains(committed, square) && !Contains(secondCommitted, square)) ++freeBlack;
  }
  if (freeBlack >= 2) return true;
  // Step 2: the first White attacker, the king aside, that is free or that
  // guards the square along the very line it is tied to.
  TAttackerList white;
  const int w = ListWhiteAttackersForExchange(board, file, rank, white);
  const int king = board->WhiteKingSquare();
  for (int i = 0; i < w; ++i) {
    const int square = white[i] & ATTACKER_SQUARE_MASK;
    if (square == king) continue;
    if (Contains(committed, square) && !IsWhiteSliderTiedToLine(board, FileOf(square), RankOf(square), file, rank))
      continue;
    if (guards != nullptr && guards->m_ucCount < TShortSquareList::kCapacity)
      guards->Add(static_cast<std::uint8_t>(square));
    return false;
  }
  // Step 3: no usable guard.
  return true;
}

}  // namespace

bool IsBlackManPinnedBySlider(const TChessboard* board, int manFile, int manRank, int sliderFile, int sliderRank) {
  const TFigureCode man = At(board, manFile, manRank), slider = At(board, sliderFile, sliderRank);
  const int df = manFile - sliderFile, dr = manRank - sliderRank;
  if (df == 0 && dr == 0) return false;
  const bool pawn = IsBlackPawnCode(man);
  // Step 1: a diagonal, which a Black bishop or queen could walk along.
  if (Abs(df) == Abs(dr)) {
    if ((slider & WHITE_BISHOP_OR_QUEEN) != WHITE_BISHOP_OR_QUEEN) return false;
    if ((man & BLACK_BISHOP_OR_QUEEN) == BLACK_BISHOP_OR_QUEEN) return false;
    if (pawn && (dr == 1 || IsStuckBlackPawn(board, manFile, manRank))) return false;
    return IsLineToKingThroughMan(board, manFile, manRank, sliderFile, sliderRank);
  }
  // Step 2: a rank or a file, which a Black rook or queen could walk along.
  if (df != 0 && dr != 0) return false;
  if ((slider & WHITE_ROOK_OR_QUEEN) != WHITE_ROOK_OR_QUEEN) return false;
  if ((man & BLACK_ROOK_OR_QUEEN) == BLACK_ROOK_OR_QUEEN) return false;
  if (pawn && dr == 0 && IsStuckBlackPawn(board, manFile, manRank)) return false;
  // On a file a pawn keeps its push: only its captures are held.
  if (pawn && df == 0 && !HasWhiteManToTake(board, manFile, manRank)) return false;
  return IsLineToKingThroughMan(board, manFile, manRank, sliderFile, sliderRank);
}

bool IsWhiteSliderTiedToLine(const TChessboard* board, int sliderFile, int sliderRank, int targetFile, int targetRank) {
  const TFigureCode slider = At(board, sliderFile, sliderRank);
  const int df = targetFile - sliderFile, dr = targetRank - sliderRank;
  if (df == 0 && dr == 0) return false;
  // Step 1: a rook along the rank looks across it at the squares below and
  // above, along the file at the squares left and right.
  if (slider == WHITE_ROOK) {
    if (dr == 0) return AreBothSidesClosed(board, sliderFile, sliderRank, 0, 1, sliderRank);
    if (df == 0) return AreBothSidesClosed(board, sliderFile, sliderRank, 1, 0, sliderFile);
    return false;
  }
  // Step 2: a bishop looks along its other diagonal, one square each way.
  if (slider == WHITE_BISHOP) {
    if (Abs(df) != Abs(dr)) return false;
    const int of = Sign(df), orr = -Sign(dr);
    return IsSquareClosed(board, sliderFile + of, sliderRank + orr, sliderFile, sliderRank) &&
           IsSquareClosed(board, sliderFile - of, sliderRank - orr, sliderFile, sliderRank);
  }
  // Step 3: other men are not tied this way.
  return false;
}

bool RecordWhiteGuardOfSquare(const TChessboard* board, int file, int rank, const TShortSquareList* committed,
                              TShortSquareList* guards, const TCommittedSquares* secondCommitted) {
  return RecordGuard(board, file, rank, committed, guards, secondCommitted);
}

bool RecordWhiteGuardOfSquare(const TChessboard* board, int file, int rank, const TShortSquareList* committed,
                              TShortSquareList* guards, const TShortSquareList* secondCommitted) {
  return RecordGuard(board, file, rank, committed, guards, secondCommitted);
}

std::uint8_t FindWhiteSeventhRankPawnNextToSquare(const TChessboard* board, int square) {
  if (square < 0 || square >= 64 || RankOf(square) < kSeventhRank) return 0;
  for (int p = kFirstSeventhRankSquare; p <= kLastSeventhRankSquare; ++p) {
    if (board->m_ucSquares[p] != WHITE_PAWN) continue;
    if (KingDistance(p, square) != 1 || SquareColor(p) == SquareColor(square)) continue;
    const int front = p + 8;
    if (board->m_ucSquares[front] != EMPTY && front != square) continue;
    const int f = FileOf(p);
    if ((f > 0 && IsBlack(board->m_ucSquares[front - 1])) || (f < 7 && IsBlack(board->m_ucSquares[front + 1])))
      continue;
    return static_cast<std::uint8_t>(p);
  }
  return 0;
}
