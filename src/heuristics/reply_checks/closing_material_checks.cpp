/*
 * Judges from the material left whether White can still mate in the remaining plies.
 * RunClosingMaterialChecks gathers the distances once and takes the cases in turn, and the first
 * verdict with a result other than 0 ends the run. The cases rest on the men in a box around the
 * Black king, on his flight squares, and on whether a Black queen or rook can be caught. The piece
 * counts must agree with the squares.
 */
#include "heuristics/reply_checks/closing_material_checks.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/figure_first_steps.h"
#include "board/king_zone_predicates.h"
#include "board/knight_tables.h"
#include "board/make_move_patterns.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/reply_check_call.h"
#include "predicates/king_area.h"

namespace reply_checks {

namespace {

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::IsCorner;
using board_geometry::Sign;

// A result of 0 means no objection; the second number tells the rules apart, though both queen
// cases share -13.
constexpr TMaterialVerdict kNone{0, 0};
constexpr std::uint8_t kDoubtful = 1;
constexpr std::uint8_t kNoMate = 2;

// The visitor also gets the Black king's own square, so one that counts Black men must leave him
// out.
template <class TVisit>
void ForEachInBox(const TChessboard* b, int radius, int lowRankFloor, TVisit visit) {
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  int lo = kr - radius < 0 ? 0 : kr - radius;
  // A pawn on the second rank can step two, so it is as near as one on the third: with the king on
  // the sixth rank and radius 3, the box starts at the second.
  if (lo == 2 && lowRankFloor) lo = 1;
  // Clipped to the board: the radius grows with the plies left.
  const int fileLo = std::max(0, kf - radius), fileHi = std::min(7, kf + radius), rankHi = std::min(7, kr + radius);
  for (int f = fileLo; f <= fileHi; ++f)
    for (int r = lo; r <= rankHi; ++r) visit(b->m_ucSquares[SquareAt(f, r)]);
}

// A White pawn on one of the m ranks below the eighth.
bool HasWhitePawnWithinReach(const TChessboard* b, int m) {
  // For m = 2 this is 40, so the scan runs from a6 to h7; from m = 7 on it starts at a1.
  const int first = 56 - 8 * m < 0 ? 0 : 56 - 8 * m;
  for (int s = first; s <= H7; ++s)
    if (b->m_ucSquares[s] == WHITE_PAWN) return true;
  return false;
}

struct TClosingFacts {
  int m;      // White's moves left
  int d;      // king distance
  int e;      // the Black king's edge distance
  int plies;  // plies left
};

// Step 2: White without queen and rook.
TMaterialVerdict MinorPieceEndings(TChessboard* b, const TClosingFacts& x) {
  const int minors = WhiteMinorPieces(b);
  const bool blackFigures = CountBlackOfficers(b) != 0;
  if (minors == 1 && x.plies >= 2 && !(WhitePawns(b) != 0 && !TestWhitePawnsAgainstPlies(b))) {
    const bool pawnsNear = BlackPawns(b) != 0 && CountBlackPawnsWithinRadius(b, x.plies / 2) != 0;
    // One minor piece needs Black's own men to block the king's squares; with none close by no
    // mate is expected.
    if (!pawnsNear && (!blackFigures || CountBlackFiguresNextToBlackKing(b) == 0)) return {kNoMate, -3};
    const int flights = CountBlackKingFlightsKingLifted(b);
    // At king distance 3 five flights are let through and six raise the doubt; at other distances
    // five do.
    if (x.e != 0 && flights > (x.d == 3 ? 5 : 4)) return {kDoubtful, -4};
    if (blackFigures && !AreAllBlackFiguresBoxedIn(b) && !IsCorner(b->BlackKingSquare()) && flights > 2)
      return {kDoubtful, -5};
  }
  const bool noPawnNear = CountWhitePawnsWithinRadius(b, x.m + 1) == 0 && !HasWhitePawnWithinReach(b, x.m);
  // A king on d4, three steps from the edge, meets the edge condition as long as White has at most
  // three moves.
  if (WhiteBishops(b) <= 2 && WhiteKnights(b) <= 1 && x.e >= x.m && !HasBlackManWithinRadius(b, x.plies / 2 + 1) &&
      noPawnNear)
    return {kNoMate, -6};
  if (WhiteBishops(b) == 0 && WhiteKnights(b) == 2 && noPawnNear &&
      CountBlackMenAroundBlackKing(b) + CountBlackPawnsNearBlackKing(b) <= 1 && x.d > x.m + 1)
    return {kNoMate, -9};
  return kNone;
}

// Step 3: White with neither pawn nor rook.
TMaterialVerdict PieceEndings(TChessboard* b, const TClosingFacts& x) {
  if (WhiteQueens(b) == 0) {
    // With three moves, kings three apart and the Black king one step from the edge, 3 + 1 exceeds
    // 3.
    if (WhiteBishops(b) == 1 && WhiteKnights(b) == 1 && x.e >= 1 && CountBlackMenAroundBlackKing(b) <= 1 &&
        x.d + x.e > x.m)
      return {kNoMate, -10};
    if (WhiteBishops(b) == 2 && WhiteKnights(b) == 0 && BlackPawns(b) <= 1 && x.e >= x.m) return {kDoubtful, -11};
    if (WhiteMinorPieces(b) == 2 && BlackRooks(b) != 0 && x.e != 0 && BlackPawns(b) <= 1 &&
        CountBlackMenAroundBlackKing(b) == 0 && IsBlackRookLoose(b))
      return {kDoubtful, -12};
    return kNone;
  }
  if (WhiteQueens(b) != 1 || WhiteMinorPieces(b) != 0 || BlackQueens(b) == 0 || x.d < 4) return kNone;
  // The count tested above promises a queen, so the scan has no end test; of several, the first in
  // square order is judged.
  int q = 0;
  while (b->m_ucSquares[q] != BLACK_QUEEN) ++q;
  const int king = b->BlackKingSquare();
  const int flights = CountBlackKingFlightsKingLifted(b);
  const bool free = !IsBlackQueenTrapped(b, q) && !IsSquareAttackedByWhite(b, FileOf(q), RankOf(q));
  // Beside her king three flights are enough for doubt; further off it takes four, and she may not
  // share a line with him.
  if (KingDistance(q, king) == 1) return flights >= 3 && free ? TMaterialVerdict{kDoubtful, -13} : kNone;
  if (flights >= 4 && !AreAligned(q, king) && free) return {kDoubtful, -13};
  return kNone;
}

}  // namespace

bool HasBlackManWithinRadius(const TChessboard* board, int r) {
  bool found = false;
  // The box is one wider than r: with 5 plies left the callers pass 3, and men up to four files or
  // ranks away are seen.
  ForEachInBox(board, r + 1, 0, [&](TFigureCode c) { found = found || (IsBlack(c) && c != BLACK_KING); });
  return found;
}

int CountWhitePawnsWithinRadius(const TChessboard* board, int r) {
  if (WhitePawns(board) == 0) return 0;
  int n = 0;
  ForEachInBox(board, r + 1, 1, [&](TFigureCode c) { n += c == WHITE_PAWN ? 1 : 0; });
  return n;
}

int CountBlackPawnsWithinRadius(const TChessboard* board, int r) {
  if (BlackPawns(board) == 0) return 0;
  int n = 0;
  ForEachInBox(board, r + 1, 0, [&](TFigureCode c) { n += c == BLACK_PAWN ? 1 : 0; });
  return n;
}

int CountBlackFiguresNextToBlackKing(const TChessboard* board) {
  if (CountBlackOfficers(board) == 0) return 0;
  int n = 0;
  ForEachInBox(board, 1, 0, [&](TFigureCode c) { n += IsBlack(c) && c != BLACK_KING && c != BLACK_PAWN ? 1 : 0; });
  return n;
}

bool AreAllBlackFiguresBoxedIn(const TChessboard* board) {
  const auto opens = [&](int f, int r) {
    const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
    return !IsBlack(c) || c == BLACK_KING;
  };
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (IsBlack(code) && AnyFirstStepOfFigure(code, s, opens)) return false;
  }
  return true;
}

bool IsBlackQueenTrapped(TChessboard* board, int queenSquare) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      for (int f = FileOf(queenSquare) + df, r = RankOf(queenSquare) + dr; OnBoard(f, r); f += df, r += dr) {
        const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
        if (IsBlack(c)) break;
        // A square covered by a White pawn is no escape even when Black guards it, as a pawn for
        // the queen is a good trade.
        if (!IsSquareCoveredByWhitePawn(board, f, r)) {
          if (!IsSquareAttackedByWhite(board, f, r)) return false;
          // Once lifted she cannot count as the guard of her own target; the lift ends with this
          // block, before the walk goes on.
          TSquareLift queen(board, queenSquare);
          if (IsSquareAttackedByBlack(board, f, r)) return false;
        }
        if (IsWhite(c)) break;
      }
    }
  return true;
}

bool IsBlackRookLoose(const TChessboard* board) {
  int rook = 0;
  while (rook < 64 && board->m_ucSquares[rook] != BLACK_ROOK) ++rook;
  if (rook == 64) return true;
  const int king = board->BlackKingSquare();
  const int kf = FileOf(king), kr = RankOf(king), rf = FileOf(rook), rr = RankOf(rook);
  if (KingDistance(rook, king) == 1 || IsSquareAttackedByWhite(board, rf, rr)) return false;
  if (Abs(rf - kf) == Abs(rr - kr)) return false;
  const int whiteKing = board->WhiteKingSquare();
  const int wf = FileOf(whiteKing), wr = RankOf(whiteKing);
  if (KingDistance(rook, king) <= 2 && Abs(wf - kf) == Abs(wr - kr)) {
    // The White king on a free diagonal of the Black king: beyond the
    // Black king a Black bishop or queen would be pinned.
    const int sf = Sign(kf - wf), sr = Sign(kr - wr);
    bool clear = true;
    for (int f = wf + sf, r = wr + sr; SquareAt(f, r) != king && clear; f += sf, r += sr)
      clear = board->m_ucSquares[SquareAt(f, r)] == EMPTY;
    if (clear) {
      for (int f = kf + sf, r = kr + sr; OnBoard(f, r); f += sf, r += sr) {
        const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
        if (c == EMPTY) continue;
        if ((c & BLACK_BISHOP_OR_QUEEN) == BLACK_BISHOP_OR_QUEEN) return false;
        break;
      }
    }
  }
  if (WhiteKnights(board) != 0) {
    const int ff = Abs(rf - kf), fr = Abs(rr - kr);
    // At these gaps a knight can attack both: king e8 and rook e6 from c7, king e8 and rook e4
    // from d6.
    if (rf == kf) return !(fr == 2 || fr == 4);
    if (rr == kr) return !(ff == 2 || ff == 4);
    return !(ff == 1 && fr == 3);
  }
  return true;
}

TMaterialVerdict RunClosingMaterialChecks(TChessboard* board) {
  TChessboard* b = board;
  // The half is rounded up because White moves first: 5 plies hold three White moves.
  const TClosingFacts x{(b->m_usPliesLeft + 1) / 2, KingsDistance(b), b->EdgeDistanceOfBlackKing(), b->m_usPliesLeft};
  // Step 1: king and at most a rook besides the pawns.
  bool minorEndings = false;
  if (WhiteQueens(b) == 0 && WhiteMinorPieces(b) == 0 && WhiteRooks(b) <= 1) {
    if (HasWhitePawnWithinReach(b, x.m)) {
      // A pawn that may still promote bars the quick verdict; step 2 then takes over, provided
      // White has no rook.
      minorEndings = true;
    } else if (!HasBlackManWithinRadius(b, x.plies / 2 + 1) && CountWhitePawnsWithinRadius(b, x.m + 1) <= 1 &&
               x.d + 2 * (x.e - 1) > x.m) {
      // With three moves, kings four apart and the Black king one step from the edge, 4 + 0
      // exceeds 3; on the edge itself the sum is 2 and this verdict is not given.
      return {kNoMate, -2};
    }
  } else {
    minorEndings = true;
  }
  // Step 2: without queen and rook.
  if (minorEndings && WhiteHeavyPieces(b) == 0) {
    const TMaterialVerdict v = MinorPieceEndings(b, x);
    if (v.m_ucResult != 0) return v;
  }
  // Step 3: without pawn and rook.
  if (WhitePawns(b) == 0 && WhiteRooks(b) == 0) return PieceEndings(b, x);
  return kNone;
}

}  // namespace reply_checks
