/*
 * Answers whether Black can capture on a square, and whether one Black man attacks a White bishop,
 * rook, queen or knight. The capture questions share one test, which reads the stored king square
 * and checker without recomputing them, so both must be current. That test may briefly empty the
 * king's square, and the variant that lifts a man also changes counts and White lists; each undoes
 * its change before returning. The single-man test reads only the squares.
 */
#include "board/black_captures.h"

#include <cstring>
#include <initializer_list>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/directions.h"
#include "board/figure_codes.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"

namespace {

// Kings and pawns are left out, so the ray walk passes over White ones without counting them.
bool IsWhiteFigure(TFigureCode code) {
  return code == WHITE_BISHOP || code == WHITE_ROOK || code == WHITE_QUEEN || code == WHITE_KNIGHT;
}

// The White lists and their flag, kept so that a lifted man comes back at
// the index it had: the generators read the lists in order.
struct TWhiteListSnapshot {
  std::uint8_t rooks[2], bishops[2], knights[2], queen;
  bool valid;

  explicit TWhiteListSnapshot(const TChessboard* b)
      : rooks{b->m_ucWhiteRooks[0], b->m_ucWhiteRooks[1]},
        bishops{b->m_ucWhiteBishops[0], b->m_ucWhiteBishops[1]},
        knights{b->m_ucWhiteKnights[0], b->m_ucWhiteKnights[1]},
        queen(b->m_ucWhiteQueen),
        valid(b->m_bWhiteListsValid) {}
  void Restore(TChessboard* b) const {
    std::memcpy(b->m_ucWhiteRooks, rooks, 2);
    std::memcpy(b->m_ucWhiteBishops, bishops, 2);
    std::memcpy(b->m_ucWhiteKnights, knights, 2);
    b->m_ucWhiteQueen = queen;
    b->m_bWhiteListsValid = valid;
  }
};

bool CanPawnTakeEnPassant(TChessboard* board, int target) {
  const int file = FileOf(target);
  if (RankOf(target) != 3 || board->m_ucSquares[target] != WHITE_PAWN) return false;
  // For e2-e4 the last move must be 12 to 28; a Black pawn on d4 (27) or f4 (29) then captures
  // onto e3 (20), which is target - 8.
  if (board->m_LastMove.m_ucFrom != target - 16 || board->m_LastMove.m_ucTo != target) return false;
  if (board->m_usPliesLeft & 1) return false;  // White to move
  for (const int df : {-1, 1}) {
    if (file + df < 0 || file + df > 7) continue;
    const int pawn = target + df;
    if (!IsBlackPawnCode(board->m_ucSquares[pawn])) continue;
    const TMove capture = MakeMove(pawn, target - 8);
    if (!DoesBlackMoveExposeKing(board, capture)) return true;
  }
  return false;
}

// A ray from the square: true at a White figure met before any Black man.
bool RayHitsWhiteFigure(const TChessboard* board, int file, int rank, int df, int dr) {
  for (int f = file + df, r = rank + dr; OnBoard(f, r); f += df, r += dr) {
    const TFigureCode code = board->m_ucSquares[SquareAt(f, r)];
    if (IsWhiteFigure(code)) return true;
    if (IsBlack(code)) return false;
  }
  return false;
}

bool DiagonalsHitWhiteFigure(const TChessboard* board, int file, int rank) {
  return RayHitsWhiteFigure(board, file, rank, 1, 1) || RayHitsWhiteFigure(board, file, rank, -1, 1) ||
         RayHitsWhiteFigure(board, file, rank, 1, -1) || RayHitsWhiteFigure(board, file, rank, -1, -1);
}

}  // namespace

bool CanBlackCaptureOnSquare(TChessboard* board, int file, int rank) {
  const int target = SquareAt(file, rank);
  const int checker = board->m_cBlackKingChecker;
  const int king = board->BlackKingSquare();
  const bool kingNext = KingDistance(king, target) == 1;
  if (checker < 0 || checker == target) {
    if (kingNext && !IsSquareAttackedByWhite(board, file, rank)) return true;
    std::uint8_t taker;
    if (FindUnpinnedBlackAttacker(board, file, rank, &taker)) return true;
    // En passant needs its own test because the capturing pawn stands beside the target and does
    // not land on it.
    return CanPawnTakeEnPassant(board, target);
  }
  // In check by a man elsewhere: a capture answers the check only when the
  // king itself takes.
  if (!kingNext) return false;
  // The king must not shield the target from the checker: with a rook on a8 checking along the
  // rank to e8, a man on f8 looks unguarded until e8 is empty.
  board->m_ucSquares[king] = EMPTY;
  const bool guarded = IsSquareAttackedByWhiteScanning(board, file, rank);
  board->m_ucSquares[king] = BLACK_KING;
  return !guarded;
}

bool IsSquareCapturableByBlackWithout(TChessboard* board, int file, int rank, int liftedSquare) {
  const TFigureCode code = board->m_ucSquares[liftedSquare];
  const TWhiteListSnapshot lists(board);
  LiftFigureFromSquare(board, liftedSquare);
  const bool result = CanBlackCaptureOnSquare(board, file, rank);
  PutFigure(board, liftedSquare, code);
  // Must follow PutFigure, which writes the lists itself. With rooks listed as a1, h1, lifting a1
  // moves h1 into the first slot and putting a1 back lists it second; the saved copy brings back
  // a1, h1.
  lists.Restore(board);
  return result;
}

bool CanBlackCaptureWhiteMajorPiece(TChessboard* board, int excludedSquare) {
  // The count includes a queen on excludedSquare, so if she is the only one the answer is false
  // and rooks are not tried.
  const TFigureCode target = board->m_ucFigureCounts[FC_WHITE_QUEENS] != 0 ? WHITE_QUEEN : WHITE_ROOK;
  for (const int s : board_geometry::kAllSquares)
    if (s != excludedSquare && board->m_ucSquares[s] == target && CanBlackCaptureOnSquare(board, FileOf(s), RankOf(s)))
      return true;
  return false;
}

bool CanBlackFigureCaptureWhitePiece(const TChessboard* board, int square) {
  const TFigureCode code = board->m_ucSquares[square];
  const int file = FileOf(square), rank = RankOf(square);
  if (code == BLACK_PAWN) {
    if (rank == 0) return false;
    // From e5 (36) these are d4 (27) and f4 (29). The file tests stop a wrap: a5 (32) minus 9
    // would be h3 (23).
    return (file > 0 && IsWhiteFigure(board->m_ucSquares[square - 9])) ||
           (file < 7 && IsWhiteFigure(board->m_ucSquares[square - 7]));
  }
  if (code == BLACK_KNIGHT) {
    for (const TStep& step : KNIGHT_STEPS) {
      const int f = file + step.df, r = rank + step.dr;
      if (OnBoard(f, r) && IsWhiteFigure(board->m_ucSquares[SquareAt(f, r)])) return true;
    }
    return false;
  }
  if ((code & BLACK_ROOK_OR_QUEEN) == BLACK_ROOK_OR_QUEEN) {
    if (RayHitsWhiteFigure(board, file, rank, -1, 0) || RayHitsWhiteFigure(board, file, rank, 1, 0) ||
        RayHitsWhiteFigure(board, file, rank, 0, -1) || RayHitsWhiteFigure(board, file, rank, 0, 1))
      return true;
    // A queen matches both slider masks and goes on to the diagonals; a rook ends here with false.
    return (code & BLACK_BISHOP_OR_QUEEN) == BLACK_BISHOP_OR_QUEEN && DiagonalsHitWhiteFigure(board, file, rank);
  }
  if (code == BLACK_BISHOP) return DiagonalsHitWhiteFigure(board, file, rank);
  return false;
}
