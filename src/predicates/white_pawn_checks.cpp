/*
 * Answers separate questions about White's pawns and queen from the position as it stands, without
 * playing the moves out. EvaluateWhitePawnOnRank sends a pawn to the seventh- or sixth-rank test,
 * and both ask Capt whether Black could take on the squares involved. The tests for checks start
 * from the Black king or the queen's square, and those for ordinary moves leave pins to
 * PawnMoveAllowed. The king blockade and en-passant tests write to the board directly, so they
 * must put back what they change before returning.
 */
#include "predicates/white_pawn_checks.h"

#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"

namespace {

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

// Black can take a White man arriving on the square once the pawn has left.
bool Capt(TChessboard* board, int file, int rank, int pawn) {
  return IsSquareCapturableByBlackWithout(board, file, rank, pawn);
}

bool PawnMoveAllowed(const TChessboard* board, int from, int to) { return PinRuleAllowsWhiteMove(board, from, to); }

bool SeventhRankPromotes(TChessboard* board, int f, int pawn) {
  const int push = SquareAt(f, 7);
  // The capture test leaves the pawn out because its departure can open a line: with pawn e7 and a
  // Black rook on e2, the rook sees e8 after the push.
  if (board->m_ucSquares[push] == EMPTY && PawnMoveAllowed(board, pawn, push) && !Capt(board, f, 7, pawn)) return true;
  for (const int side : {-1, 1}) {
    const int cf = f + side;
    if (cf < 0 || cf > 7) continue;
    const int target = SquareAt(cf, 7);
    if (IsBlack(board->m_ucSquares[target]) && PawnMoveAllowed(board, pawn, target) && !Capt(board, cf, 7, pawn))
      return true;
  }
  return false;
}

// The left capture from the sixth rank fails when the Black king stands in
// front of a White pawn beside it that it would otherwise have to keep out.
bool IsKingBlockadeException(TChessboard* board, int f, int pawn) {
  // A pawn on the h-file has no neighbour to its right.
  if (f >= 7) return false;
  const int beside = SquareAt(f + 1, 6);
  if (board->m_ucSquares[beside] != WHITE_PAWN || board->m_ucSquares[SquareAt(f + 1, 7)] != BLACK_KING) return false;
  // A pawn on e6 guards f7 itself, so it is lifted to see whether a White pawn there has another
  // guard.
  board->m_ucSquares[pawn] = EMPTY;
  const bool besideCovered = IsSquareAttackedByWhiteScanning(board, f + 1, 6);
  board->m_ucSquares[pawn] = WHITE_PAWN;
  if (besideCovered) return false;
  // The pawn on f7 guards e8, so it is lifted in turn, with the e6 pawn back in place, to see
  // whether White covers e8 without it.
  board->m_ucSquares[beside] = EMPTY;
  const bool stopCovered = IsSquareAttackedByWhiteScanning(board, f, 7);
  board->m_ucSquares[beside] = WHITE_PAWN;
  return !stopCovered;
}

bool SixthRankPromotes(TChessboard* board, int f, int pawn) {
  const int push = SquareAt(f, 6);
  // Two pushes are needed, e6 to e7 and then e8, so both squares must be empty and out of Black's
  // reach.
  if (board->m_ucSquares[push] == EMPTY && board->m_ucSquares[SquareAt(f, 7)] == EMPTY &&
      PawnMoveAllowed(board, pawn, push) && !Capt(board, f, 6, pawn) && !Capt(board, f, 7, pawn))
    return true;
  for (const int side : {-1, 1}) {
    const int cf = f + side;
    if (cf < 0 || cf > 7) continue;
    const int target = SquareAt(cf, 6);
    if (!IsBlack(board->m_ucSquares[target]) || !PawnMoveAllowed(board, pawn, target)) continue;
    // After the capture the pawn still has to push: taking on d7 needs d8 empty.
    if (board->m_ucSquares[SquareAt(cf, 7)] != EMPTY) continue;
    if (Capt(board, cf, 6, pawn) || Capt(board, cf, 7, pawn)) continue;
    return side > 0 || !IsKingBlockadeException(board, f, pawn);
  }
  return false;
}

// The first man along the ray from the square lies beyond `beyond` and is a
// White slider of the mask.
bool FirstManBeyondIsSlider(const TChessboard* board, int from, int toward, int beyond, TFigureCode mask) {
  const int fs = Sign(FileOf(toward) - FileOf(from)), rs = Sign(RankOf(toward) - RankOf(from));
  const int reach = KingDistance(from, beyond);
  const int man = board_geometry::FirstManOnRay(board, FileOf(from), RankOf(from), fs, rs);
  // A first man no farther away than `beyond` means that the line is shut before the vacated
  // square, so leaving it uncovers nothing.
  return man >= 0 && KingDistance(from, man) > reach && (board->m_ucSquares[man] & mask) == mask &&
         IsWhite(board->m_ucSquares[man]);
}

}  // namespace

bool EvaluateWhitePawnOnRank(TChessboard* board, int file, int rank) {
  if (rank < 5) return false;
  const int pawn = SquareAt(file, rank);
  // Rank 5 is what remains, as a pawn does not stand on the last rank.
  return rank == 6 ? SeventhRankPromotes(board, file, pawn) : SixthRankPromotes(board, file, pawn);
}

bool HasWhitePawnCheckingMove(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  // The pawn must arrive on kr - 1 from kr - 2 or lower, and pawns start on rank 1, so kr has to
  // be at least 3.
  if (kr <= 2) return false;
  const auto pawnAt = [&](int f, int r) {
    return f >= 0 && f <= 7 && board->m_ucSquares[SquareAt(f, r)] == WHITE_PAWN;
  };
  for (const int t : {kf - 1, kf + 1}) {
    if (t < 0 || t > 7) continue;
    const int target = SquareAt(t, kr - 1);
    const TFigureCode man = board->m_ucSquares[target];
    if (IsBlack(man)) {
      // These are the two files beside t: king e8 and target d7 give e6 and c6. pawnAt rejects a
      // file off the board.
      for (const int from : {kf, 2 * t - kf})
        if (pawnAt(from, kr - 2) && PawnMoveAllowed(board, SquareAt(from, kr - 2), target)) return true;
    } else if (man == EMPTY) {
      if (pawnAt(t, kr - 2) && PawnMoveAllowed(board, SquareAt(t, kr - 2), target)) return true;
      // A double step ends on rank 3 and so checks a king on rank 4: king e5, pawn d2 to d4 over
      // an empty d3.
      if (kr == 4 && pawnAt(t, 1) && board->m_ucSquares[SquareAt(t, 2)] == EMPTY &&
          PawnMoveAllowed(board, SquareAt(t, 1), target))
        return true;
    }
  }
  return false;
}

bool CanWhiteQueenGiveCheck(const TChessboard* board, int square) {
  const int king = board->BlackKingSquare();
  for (int fs = -1; fs <= 1; ++fs)
    for (int rs = -1; rs <= 1; ++rs) {
      if (fs == 0 && rs == 0) continue;
      for (int f = FileOf(square) + fs, r = RankOf(square) + rs; OnBoard(f, r); f += fs, r += rs) {
        const int x = SquareAt(f, r);
        const TFigureCode man = board->m_ucSquares[x];
        if (IsWhite(man)) break;
        const bool seesKing = x == king || (AreAligned(x, king) && IsWalkClear(board, x, king));
        // PawnMoveAllowed is the plain pin rule, so it serves the queen as well.
        if (seesKing && PawnMoveAllowed(board, square, x)) return true;
        // Placed after the test so that a capture on x counts before the ray ends.
        if (man != EMPTY) break;
      }
    }
  return false;
}

bool DoesWhiteEnPassantGiveCheck(TChessboard* board, int file, int rank) {
  const int from = SquareAt(file, rank);
  // The last move must be the Black double step, because t is read from it and the landing square
  // derived: after d7 to d5, t is d5 and landing is d6.
  const int t = board->m_LastMove.m_ucTo;
  const int landing = t + 8;
  const int king = board->BlackKingSquare();
  const TFigureCode savedFrom = board->m_ucSquares[from], savedT = board->m_ucSquares[t],
                    savedLanding = board->m_ucSquares[landing];
  board->m_ucSquares[from] = EMPTY;
  board->m_ucSquares[t] = EMPTY;
  // The pawn has to stand on its new square during the tests, since it can block a line that the
  // two departures open.
  board->m_ucSquares[landing] = WHITE_PAWN;
  bool check = false;
  if (RankOf(king) == rank) {
    // Both pawns leave this rank, so the slider must stand past the farther one. With king b5,
    // pawns d5 and e5 and a rook on h5, the rook's distance 6 exceeds 3.
    const int farther = KingDistance(king, from) > KingDistance(king, t) ? from : t;
    check = FirstManBeyondIsSlider(board, king, from, farther, WHITE_ROOK_OR_QUEEN);
  } else if (FileOf(king) == file) {
    check = FirstManBeyondIsSlider(board, king, from, from, WHITE_ROOK_OR_QUEEN);
  } else if (Abs(FileOf(king) - file) == Abs(RankOf(king) - rank)) {
    check = FirstManBeyondIsSlider(board, king, from, from, WHITE_BISHOP_OR_QUEEN);
  }
  // The file of t is left out because the pawn landing on t + 8 closes it again; the taken pawn
  // can open a diagonal.
  if (!check && FileOf(king) != FileOf(t) && Abs(FileOf(king) - FileOf(t)) == Abs(RankOf(king) - RankOf(t)))
    check = FirstManBeyondIsSlider(board, king, t, t, WHITE_BISHOP_OR_QUEEN);
  // No return stands between the changes and this point, so the board is restored whatever the
  // result.
  board->m_ucSquares[landing] = savedLanding;
  board->m_ucSquares[t] = savedT;
  board->m_ucSquares[from] = savedFrom;
  return check;
}

namespace {
bool BandHolds(const TChessboard* board, int file, int firstRank, int lastRank) {
  // Files off the board are skipped, and an empty rank range, as below rank 0 or above rank 6,
  // gives false.
  for (int f = file - 1; f <= file + 1; ++f) {
    if (f < 0 || f > 7) continue;
    for (int r = firstRank; r <= lastRank; ++r) {
      const TFigureCode man = board->m_ucSquares[SquareAt(f, r)];
      if (man == WHITE_KING || man == WHITE_PAWN || man == BLACK_PAWN) return true;
    }
  }
  return false;
}
}  // namespace

bool HasPawnOrWhiteKingInFileBandBelow(const TChessboard* board, int file, int rank) {
  return BandHolds(board, file, 0, rank - 1);
}

bool HasPawnOrWhiteKingInFileBandAbove(const TChessboard* board, int file, int rank) {
  // Rank 7 is not scanned, so a White king there does not count.
  return BandHolds(board, file, rank + 1, 6);
}
