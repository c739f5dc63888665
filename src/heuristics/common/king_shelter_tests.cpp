/*
 * Answers questions about lines, guards and blockers around the Black king, and picks the square
 * by which a man nears a target. The tests read what the board keeps: king squares, checkers, side
 * to move, figure counts and, when valid, the White rook list. Tests that ask what happens once a
 * man is gone lift it within a scope, so it is back on the board at each return. The square from
 * FindApproachSquare can be handed to IsApproachSquareControlledByWhite, which accepts 255 for
 * none. The cornered-king test combines the rook-route and centre-pawn tests and leaves the zone
 * count for last.
 */
#include "heuristics/common/king_shelter_tests.h"

#include <cstdlib>

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/neighbour_walk.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/king_zone_counts.h"
#include "predicates/capture_safety.h"

using board_geometry::AreAligned;
using board_geometry::IsCorner;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

namespace {

// Bounds of the cornered-king test: the kings must be at least 4 apart, with at most three White
// officers, at least two Black ones and at most one White man covering the king's zone.
constexpr int FAR_KINGS = 3;
constexpr int CORNER_WHITE_FIGURES_MAX = 3;
constexpr int CORNER_BLACK_FIGURES_MIN = 2;
constexpr int CORNER_WHITE_COVER_MAX = 1;

// Cross product of a-to-b and a-to-c: zero means one line, on either side of a. From a1, b2 and d4
// give 1*3 == 1*3.
bool OnLineThrough(int a, int b, int c) {
  const int df = FileOf(b) - FileOf(a), dr = RankOf(b) - RankOf(a);
  const int ef = FileOf(c) - FileOf(a), er = RankOf(c) - RankOf(a);
  return df * er == dr * ef;
}

// The screen test for one square next to the Black king.
bool ScreensSquare(TChessboard* board, int man, int n) {
  // The man must see n along a line; standing on it does not count as screening.
  if (n == man || !AreAligned(man, n)) return false;
  const int king = board->WhiteKingSquare();
  // A man pinned to the White king may leave only along the pin line, so the pin matters only when
  // n lies off that line.
  if (AreAligned(king, man) && !OnLineThrough(king, man, n) && IsPinnedToWhiteKing(board, FileOf(man), RankOf(man)))
    return false;
  if (!IsWalkClear(board, n, man)) return false;
  {
    // With the man gone, lines through its square open for Black too, so Black's takers are sought
    // on the changed board. The inner scope puts the man back before it is lifted again for the
    // defender search.
    TSquareLift lift(board, man);
    std::uint8_t taker;
    if (FindUnpinnedBlackAttacker(board, FileOf(n), RankOf(n), &taker)) return false;
  }
  TCountedFigureLift lift(board, man);
  std::uint8_t defender;
  return FindWhiteDefenderOfSquare(board, FileOf(n), RankOf(n), &defender);
}

// Safe for the rook-cut test: guarded by White and not takeable; in check
// from another man, only the guard counts, the Black king lifted.
bool IsRookNextToKingSafe(TChessboard* board, int rook) {
  // When another man gives check, or the check is double, Black cannot simply take the rook.
  // Lifting the king then lets White lines run through its square, so a guard standing behind it
  // counts.
  const std::int8_t checker = board->m_cBlackKingChecker;
  const int f = FileOf(rook), r = RankOf(rook);
  if (checker != CHECKER_NONE && checker != rook) {
    TSquareLift king(board, board->BlackKingSquare());
    return IsSquareAttackedByWhiteScanning(board, f, r);
  }
  std::uint8_t taker;
  return IsSquareAttackedByWhite(board, f, r) && !FindUnpinnedBlackAttacker(board, f, r, &taker);
}

}  // namespace

bool ReachesLineBeyondBlackKing(const TChessboard* board, int man, bool alongFile) {
  const int king = board->BlackKingSquare();
  const int from = alongFile ? RankOf(man) : FileOf(man);
  const int kingLine = alongFile ? RankOf(king) : FileOf(king);
  const int step = Sign(kingLine - from);
  if (step == 0) return false;
  // Away from the edge the walk also crosses the king's own line: from rank index 0 with the king
  // on 4, squares 1 to 4 must be empty. With the king on 7 it stops at 6.
  const int target = (kingLine == 0 || kingLine == 7) ? kingLine : kingLine + step;
  for (int x = from + step; x != target; x += step) {
    const int s = alongFile ? SquareAt(FileOf(man), x) : SquareAt(x, RankOf(man));
    if (board->m_ucSquares[s] != EMPTY) return false;
  }
  return true;
}

namespace {

bool RookCutsLine(TChessboard* board, int rook) {
  const int king = board->BlackKingSquare();
  const int df = std::abs(FileOf(rook) - FileOf(king)), dr = std::abs(RankOf(rook) - RankOf(king));
  if (df <= 1 && dr <= 1) {
    // Only with Black to move can the rook be taken at once, so its safety is asked only then. A
    // rook diagonally next to the king gives no check and goes on to the line tests below.
    if (!board->IsWhiteToMove() && !IsRookNextToKingSafe(board, rook)) return false;
    if (df == 0 || dr == 0) return true;
  }
  if (df == 1 && ReachesLineBeyondBlackKing(board, rook, true)) return true;
  return dr == 1 && ReachesLineBeyondBlackKing(board, rook, false);
}

// A Black pawn on the square guards the target unless pinned off the
// diagonal through the target.
bool GuardsTarget(const TChessboard* board, int pawn, int target) {
  // A pinned pawn still guards the target when capturing there keeps it on the line from its king.
  if (!IsBlackPawnCode(board->m_ucSquares[pawn])) return false;
  const int king = board->BlackKingSquare();
  if (!AreAligned(king, pawn) || !IsPinnedToBlackKing(board, FileOf(pawn), RankOf(pawn))) return true;
  return OnLineThrough(king, pawn, target);
}

struct TCentreTarget {
  int target, left, right;
};
// Each target is paired with the two squares from which a Black pawn attacks it, one rank higher.
// The order matters: the first INNER_TARGETS entries are the four central squares that
// BlackPawnsGuardCentre counts separately.
constexpr TCentreTarget CENTRE_TARGETS[8] = {{D5, C6, E6}, {E5, D6, F6}, {E4, D5, F5}, {D4, C5, E5},
                                             {C4, B5, D5}, {C5, B6, D6}, {F4, E5, G5}, {F5, E6, G6}};
constexpr int INNER_TARGETS = 4;

// Checks the file before the square is computed, since file 8 would otherwise wrap onto the next
// rank.
std::uint8_t SquareOrNone(int file, int rank) {
  return OnBoard(file, rank) ? static_cast<std::uint8_t>(SquareAt(file, rank)) : NO_SQUARE;
}

std::uint8_t BishopApproach(const TChessboard* board, int square, int target) {
  const int f = FileOf(square), r = RankOf(square);
  const int df = FileOf(target) - f, dr = RankOf(target) - r;
  if (std::abs(df) - std::abs(dr) >= 3) return NO_SQUARE;
  // On the target's own file or rank no diagonal leads straight to it, so one diagonal step toward
  // it is given, turned inward at the edge.
  if (df == 0) return SquareOrNone(f == 0 ? f + 1 : f - 1, r + Sign(dr));
  if (dr == 0) return SquareOrNone(f + Sign(df), r == 0 ? r + 1 : r - 1);
  const int sf = Sign(df), sr = Sign(dr);
  // Follows the diagonal toward the target to the first square touching it. Nearness is tested
  // before emptiness, so that square may be occupied. From a1 toward d6, with b2, c3 and d4 empty,
  // the result is e5.
  for (int x = f + sf, y = r + sr; OnBoard(x, y); x += sf, y += sr) {
    const int s = SquareAt(x, y);
    if (KingDistance(s, target) <= 1) return static_cast<std::uint8_t>(s);
    if (board->m_ucSquares[s] != EMPTY) return NO_SQUARE;
  }
  return NO_SQUARE;
}

std::uint8_t RookApproach(const TChessboard* board, int square, int target) {
  const int f = FileOf(square), r = RankOf(square);
  const int df = FileOf(target) - f, dr = RankOf(target) - r;
  if (std::abs(df) >= 2 && std::abs(dr) >= 2) return NO_SQUARE;
  // One file away with ranks to cover, the rook goes along its file: from a1 toward b5 it ends on
  // a5. Otherwise it goes along its rank, as from a1 toward h2, ending on h1.
  const bool alongRank = df != 0 && (dr == 0 || std::abs(df) != 1);
  const int end = alongRank ? SquareAt(FileOf(target), r) : SquareAt(f, RankOf(target));
  if (end == square) return NO_SQUARE;
  const int step = alongRank ? Sign(df) : 8 * Sign(dr);
  for (int s = square + step; s != end; s += step) {
    if (board->m_ucSquares[s] == EMPTY) continue;
    // A man in the way ends the walk and its square serves only if it is one line short of the
    // end. From a1 toward b5, a man on a4 gives a4, one on a3 gives none.
    const int offset = alongRank ? std::abs(FileOf(s) - FileOf(target)) : std::abs(RankOf(s) - RankOf(target));
    return offset == 1 ? static_cast<std::uint8_t>(s) : NO_SQUARE;
  }
  return static_cast<std::uint8_t>(end);
}

std::uint8_t KnightApproach(int square, int target) {
  const int df = FileOf(target) - FileOf(square), dr = RankOf(target) - RankOf(square);
  if (std::abs(df) > 3 || std::abs(dr) > 3 || (std::abs(df) == 3 && std::abs(dr) == 3)) return NO_SQUARE;
  const int sf = df >= 0 ? 1 : -1, sr = dr >= 0 ? 1 : -1;
  // The long leg of the jump goes along the larger difference, the file on a tie: from b1 toward
  // d4 the result is c3. Occupancy is not looked at.
  const bool wide = std::abs(df) >= std::abs(dr);
  return SquareOrNone(FileOf(square) + sf * (wide ? 2 : 1), RankOf(square) + sr * (wide ? 1 : 2));
}

}  // namespace

bool IsKeyPieceBlockingKingZoneLine(TChessboard* board, int square) {
  // Not in check, the man may go to a square beside the Black king that no White man holds. In
  // check it must take the checker, so only a checker beside that king counts; a double check
  // rules out moves by men other than the king.
  const std::int8_t checker = board->m_cWhiteKingChecker;
  const int king = board->BlackKingSquare();
  if (checker == CHECKER_NONE) {
    return ForEachNeighbourByFile(FileOf(king), RankOf(king), [&](int f, int r) {
      const int n = SquareAt(f, r);
      return !IsWhite(board->m_ucSquares[n]) && ScreensSquare(board, square, n);
    });
  }
  if (checker != CHECKER_DOUBLE && KingDistance(checker, king) == 1) return ScreensSquare(board, square, checker);
  return false;
}

bool CanWhiteRookCutBlackKingLine(TChessboard* board) {
  if (board->m_ucFigureCounts[FC_WHITE_ROOKS] == 0) return false;
  // Valid lists give the rook squares directly, read for at most two rooks; otherwise the whole
  // board is scanned.
  if (board->m_bWhiteListsValid) {
    const int listed = board->m_ucFigureCounts[FC_WHITE_ROOKS] < 2 ? board->m_ucFigureCounts[FC_WHITE_ROOKS] : 2;
    for (int i = 0; i < listed; ++i)
      if (RookCutsLine(board, board->m_ucWhiteRooks[i])) return true;
    return false;
  }
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_ROOK && RookCutsLine(board, s)) return true;
  return false;
}

bool HasClearRookRouteToBlackKingLines(const TChessboard* board, int square) {
  const int king = board->BlackKingSquare();
  if (KingDistance(square, king) <= 1) return true;
  if (FileOf(square) == FileOf(king) || RankOf(square) == RankOf(king)) return false;
  // Two routes are tried, each with one turn: a rook on b2 against a king on g7 goes by b7 or by
  // g2.
  return IsWalkClear(board, square, SquareAt(FileOf(square), RankOf(king))) ||
         IsWalkClear(board, square, SquareAt(FileOf(king), RankOf(square)));
}

bool IsCornerKingGuardedByBlackRook(TChessboard* board) {
  const int king = board->BlackKingSquare();
  if (!IsCorner(king) || KingDistance(king, board->WhiteKingSquare()) <= FAR_KINGS) return false;
  const std::uint8_t* n = board->m_ucFigureCounts;
  const int white = CountWhiteOfficers(board);
  const int black = CountBlackOfficers(board);
  if (white > CORNER_WHITE_FIGURES_MAX || black < CORNER_BLACK_FIGURES_MIN || n[FC_BLACK_ROOKS] == 0) return false;
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != BLACK_ROOK || !HasClearRookRouteToBlackKingLines(board, s)) continue;
    // The first rook with a route settles the answer, because the remaining conditions do not
    // depend on which rook it is.
    return BlackPawnsGuardCentre(board) &&
           CollectWhiteMenCoveringBlackKingZone(board, nullptr) <= CORNER_WHITE_COVER_MAX;
  }
  return false;
}

bool BlackPawnsGuardCentre(const TChessboard* board) {
  if (board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) return false;
  int inner = 0, all = 0;
  for (int i = 0; i < 8; ++i) {
    const TCentreTarget& t = CENTRE_TARGETS[i];
    const bool guarded = GuardsTarget(board, t.left, t.target) || GuardsTarget(board, t.right, t.target);
    all += guarded;
    if (i < INNER_TARGETS) inner += guarded;
  }
  // Two guarded inner targets need two outer ones as well. Pawns on d6 and e6 guard d5, e5, c5 and
  // f5 and pass; pawns on c6 and d5 guard only d5, e4 and c4 and fail.
  if (inner <= 1) return false;
  if (inner == 3) return true;
  return all >= 4;
}

std::uint8_t FindApproachSquare(const TChessboard* board, int square, int target) {
  const TFigureCode code = board->m_ucSquares[square];
  const int f = FileOf(square), r = RankOf(square);
  const int df = FileOf(target) - f, dr = RankOf(target) - r;
  switch (KindOf(code)) {
    case KIND_KING:
      return SquareOrNone(f + Sign(df), r + Sign(dr));
    case KIND_PAWN: {
      const int forward = IsWhite(code) ? 1 : -1;
      const int ahead = dr * forward;
      if (ahead < 0 || ahead > 2 || std::abs(df) > 1) return NO_SQUARE;
      // The pawn's approach is its diagonal step, onto the target's file when that is adjacent: a
      // White pawn on e4 with target f6 gets f5.
      const int side = df != 0 ? df : (f == 0 ? 1 : -1);
      return SquareOrNone(f + side, r + forward);
    }
    case KIND_BISHOP:
      return BishopApproach(board, square, target);
    case KIND_ROOK:
      return RookApproach(board, square, target);
    case KIND_QUEEN: {
      const std::uint8_t byRook = RookApproach(board, square, target);
      return byRook != NO_SQUARE ? byRook : BishopApproach(board, square, target);
    }
    case KIND_KNIGHT:
      return KnightApproach(square, target);
    default:
      return NO_SQUARE;
  }
}

bool IsApproachSquareControlledByWhite(TChessboard* board, int square, int approach) {
  const int f = FileOf(square), r = RankOf(square);
  if (IsSquareCoveredByWhitePawn(board, f, r) || CanWhiteCaptureOnSquare(board, f, r)) return true;
  const std::uint8_t kind = KindOf(board->m_ucSquares[square]);
  const bool slider = kind == KIND_BISHOP || kind == KIND_ROOK || kind == KIND_QUEEN;
  // Without an approach square the walk has no end on the board.
  if (!slider || approach >= 64 || approach == square || !AreAligned(square, approach)) return false;
  // The alignment test above guarantees that this step lands on the approach square, which is what
  // ends the loop.
  const int step = 8 * Sign(RankOf(approach) - r) + Sign(FileOf(approach) - f);
  for (int s = square + step;; s += step) {
    // A pawn one rank below may step into the slider's way if another White pawn covers the square
    // and no pin forbids it. For b7 that is a pawn on b6 backed by one on a6 or c6. The rank test
    // keeps s - 8 on the board.
    if (RankOf(s) > 0 && IsSquareCoveredByWhitePawn(board, FileOf(s), RankOf(s)) &&
        board->m_ucSquares[s - 8] == WHITE_PAWN && PinRuleAllowsWhiteMove(board, s - 8, s))
      return true;
    if (s == approach) return false;
  }
}
