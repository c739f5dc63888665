/*
 * Counts the squares a Black king can step to and refines that count only while it stays above the
 * caller's limit. CountFlights drives the stages in order: a plain list, the four-as-three
 * shortcut, a recount without winnable guards, then a test of single flights that can bring the
 * result to 0. The first three stages run with the king lifted off the board; the later ones need
 * it back, since they compare board squares with the king. White's material is counted once at the
 * start and handed down.
 */
#include "heuristics/reply_checks/effective_flight_count.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/reply_checks/flight_line_cover.h"
#include "predicates/square_zone_probes.h"
#include "predicates/white_control_tests.h"
#include "search/king_cage_predicates.h"

namespace reply_checks {

namespace {

using king_cage::ForEachNeighbour;

// A king has at most eight neighbours, so the flight array cannot overflow.
constexpr int kMaxFlights = 8;
constexpr int kSecondRingLimit = 5;

using board_geometry::IsEdgeSquare;

struct TMaterial {
  int queens, rooks, heavy, pieces, minors;
};

// Pawns are left out of each total. A queen, two rooks and a knight give heavy 3, minors 1 and
// pieces 4.
TMaterial WhiteMaterial(const TChessboard* b) {
  const std::uint8_t* c = b->m_ucFigureCounts;
  const int heavy = c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS];
  const int minors = c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS];
  return {c[FC_WHITE_QUEENS], c[FC_WHITE_ROOKS], heavy, heavy + minors, minors};
}

struct TFlights {
  std::uint8_t m_ucSquares[kMaxFlights];
  int m_iCount = 0;
  // Two edge flights count as one where edges are halved.
  int Effective(bool edgeHalf) const {
    if (!edgeHalf) return m_iCount;
    int edge = 0;
    for (int i = 0; i < m_iCount; ++i) edge += IsEdgeSquare(m_ucSquares[i]) ? 1 : 0;
    // The division rounds down, so a single edge flight still counts in full: five flights with
    // three on the edge give 5 - 1 = 4.
    return m_iCount - edge / 2;
  }
};

// The lifted king's flights, by the piece-list control test.
TFlights ListFlights(const TChessboard* b, int kf, int kr) {
  TFlights l;
  ForEachNeighbour(kf, kr, [&](int f, int r) {
    // An unattacked square holding a White man is a flight too, as the king can capture there.
    // With the king lifted, a line piece reaches through its square: for a rook on e1 and a king
    // on e5 with the file open, e6 is no flight.
    if (!IsBlack(b->m_ucSquares[SquareAt(f, r)]) && !IsSquareAttackedByWhiteUsingPieceLists(b, f, r))
      l.m_ucSquares[l.m_iCount++] = static_cast<std::uint8_t>(SquareAt(f, r));
    return false;
  });
  return l;
}

// The White rooks, then the queens, as the piece tests walk them: the
// listed ones with valid lists, else every square in order.
template <class TVisit>
bool AnyWhiteRook(const TChessboard* b, TVisit visit) {
  const std::uint8_t* c = b->m_ucFigureCounts;
  // The lists give at most two rooks, whatever the count says; the board walk has no such cap.
  if (b->m_bWhiteListsValid) {
    for (int i = 0; i < c[FC_WHITE_ROOKS] && i < 2; ++i)
      if (visit(b->m_ucWhiteRooks[i])) return true;
    return false;
  }
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == WHITE_ROOK && visit(s)) return true;
  return false;
}
template <class TVisit>
bool AnyWhiteQueen(const TChessboard* b, TVisit visit) {
  // This test must come first, because the list branch reads the single queen slot without
  // checking that a queen is there.
  if (b->m_ucFigureCounts[FC_WHITE_QUEENS] == 0) return false;
  if (b->m_bWhiteListsValid) return visit(b->m_ucWhiteQueen);
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == WHITE_QUEEN && visit(s)) return true;
  return false;
}

// Step 2 d/e: the first White rook or queen that takes control of the
// line of three flights, or -1. With lists the queen is asked first.
int FindCoveringPiece(TChessboard* b, bool file, int line) {
  // The line is a file number when file is true and a rank number otherwise. The visitors leave
  // their square in found and stop the walk by returning true, so the walks' own results matter
  // only for choosing whether to ask the other piece type.
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  int found = -1;
  const auto rook = [&](int s) {
    const bool covers =
        file ? CanWhiteRookCoverFlightFile(b, line, kr, s) : CanWhiteRookCoverFlightRank(b, kf, line, s);
    if (covers) found = s;
    return covers;
  };
  const auto queen = [&](int s) {
    const bool covers =
        file ? CanWhiteQueenCoverFlightFile(b, line, kr, s) : CanWhiteQueenCoverFlightRank(b, kf, line, s);
    if (covers) found = s;
    return covers;
  };
  if (b->m_bWhiteListsValid) {
    if (!AnyWhiteQueen(b, queen)) AnyWhiteRook(b, rook);
  } else if (!AnyWhiteRook(b, rook)) {
    AnyWhiteQueen(b, queen);
  }
  return found;
}

// Step 2: four flights against a limit of 3 that one White move settles.
bool FourFlightsCountAsThree(TChessboard* b, const TFlights& l, const TMaterial& w) {
  const std::uint8_t* list = l.m_ucSquares;
  if (w.queens > 0 && HasCornerFlightCluster(list, 4)) return true;
  const TThreeFlightLine line = FindThreeFlightLine(b, list);
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  // One step is non-zero when three flights lie in a line beside the king; both zero means there
  // is no such line. With the king on file 4 and a file step of 1, the flights are on file 5 and
  // the heavy-piece test looks at file 6.
  const int df = line.m_iFileStep, dr = line.m_iRankStep;
  if (df == 0 && dr == 0) return false;
  if (line.m_bAllOnEdge && IsEdgeSquare(kf + df, kr + dr)) return true;
  const bool file = df != 0;
  if (file ? WhiteHeavyPieceSeesFileAtKingRank(b, kf + 2 * df) : WhiteHeavyPieceSeesRankAtKingFile(b, kr + 2 * dr))
    return true;
  const int cover = FindCoveringPiece(b, file, file ? kf + df : kr + dr);
  // Only the first covering piece found is tested for capture, so the order in which
  // FindCoveringPiece asks queen and rooks can change the answer.
  if (cover >= 0 && !CanBlackCaptureWhiteMajorPiece(b, cover)) return true;
  return w.queens > 0 && w.heavy >= 2 && !IsBlackKingZoneGuardedByBlackFigure(b);
}

// Step 4: the flights recounted with every undefended Black man next to
// the king that White attacks twice set aside, the king hidden meanwhile.
TFlights RecountWithoutWinnableGuards(TChessboard* b, int kf, int kr) {
  king_cage::TWinnableGuards guards;
  guards.SetAside(b, kf, kr);
  // The list must be taken between SetAside and PutBack. A man taken off can open White lines
  // through its square, which is how the count can fall.
  const TFlights l = ListFlights(b, kf, kr);
  guards.PutBack(b);
  return l;
}

// Step 6 c: a White rook checks from a square Black does not attack.
bool HasSafeRookCheck(const TChessboard* b) {
  const int king = b->BlackKingSquare(), kf = FileOf(king), kr = RankOf(king);
  const auto safeAt = [&](int rook, int d) {
    // Here d is where the rook's file crosses the king's rank, or its rank the king's file: a rook
    // on a1 against a king on e5 tries a5 and e1. A Black man on d does not rule it out, since the
    // rook may capture there.
    if (IsWhite(b->m_ucSquares[d])) return false;
    if (d != king && !board_geometry::IsWalkClear(b, d, king)) return false;
    if (d != rook && !board_geometry::IsWalkClear(b, rook, d)) return false;
    return !IsSquareAttackedByBlack(b, FileOf(d), RankOf(d));
  };
  return AnyWhiteRook(b, [&](int rook) {
    return safeAt(rook, SquareAt(FileOf(rook), kr)) || safeAt(rook, SquareAt(kf, RankOf(rook)));
  });
}

// Step 6 d: the king on the second line from an edge, a White rook or queen
// on the line two steps further in.
bool IsSecondLineKingFenced(const TChessboard* b, const TMaterial& w) {
  if (b->EdgeDistanceOfBlackKing() != 1 || w.heavy == 0 || w.pieces < 2) return false;
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  // The fence is two steps inward: a king on file 1 is fenced on file 3, one on file 6 on file 4.
  // The value -1 matches no square, and near a corner either fence is enough.
  const int fenceFile = kf == 1 ? 3 : kf == 6 ? 4 : -1;
  const int fenceRank = kr == 1 ? 3 : kr == 6 ? 4 : -1;
  const auto fences = [&](int s) { return FileOf(s) == fenceFile || RankOf(s) == fenceRank; };
  if (b->m_bWhiteListsValid) return AnyWhiteQueen(b, fences) || AnyWhiteRook(b, fences);
  for (const int s : board_geometry::kAllSquares)
    if ((b->m_ucSquares[s] & WHITE_ROOK_OR_QUEEN) == WHITE_ROOK_OR_QUEEN && IsWhite(b->m_ucSquares[s]) && fences(s))
      return true;
  return false;
}

// Step 6: one of White's resources against the king.
bool HasResourceAgainstKing(const TChessboard* b, const TMaterial& w) {
  if (w.heavy >= 2 && IsWhiteHeavyPieceAlignedWithBlackKing(b)) return true;
  if (w.queens > 0 &&
      (b->EdgeDistanceOfBlackKing() <= 1 || KingDistance(b->WhiteKingSquare(), b->BlackKingSquare()) == 2) &&
      w.pieces >= 2)
    return true;
  if (HasSafeRookCheck(b) || IsSecondLineKingFenced(b, w)) return true;
  const TChessboard* parent = b->m_pParent;
  const int to = b->m_LastMove.m_ucTo;
  // Black was in check, and the reply neither landed on the checker's square nor moved the king.
  // That leaves a block, or an en passant capture of a checking pawn.
  return parent != nullptr && parent->m_cBlackKingChecker != CHECKER_NONE && !b->m_LastMove.IsNull() &&
         parent->m_cBlackKingChecker != to && b->m_ucSquares[to] != BLACK_KING;
}

// Step 7: White can deal with the king stepping onto the flight.
bool IsFlightSettled(TChessboard* b, int s, int limit, const TMaterial& w, bool edgeHalf) {
  // The count is of the king's further flights from s. With limit 3, a count of 3 settles the
  // flight at once and 4 gets the extra tests below; a higher count is left to the test of
  // overwhelming force at the end.
  const int c = edgeHalf ? CountKingFlightSquaresAtEdgeHalved(b, FileOf(s), RankOf(s))
                         : CountKingFlightSquaresAt(b, FileOf(s), RankOf(s));
  if (c <= limit) return true;
  if (c == limit + 1) {
    if (w.queens > 0 && QueenSharesFlightNeighbour(b, FileOf(s), RankOf(s))) return true;
    if (IsEdgeSquare(s) && w.heavy >= 1 && w.pieces >= 3 && CountBlackOfficers(b) == 0) return true;
    if (w.heavy >= 2 && DoesWhiteHeavyPieceControlLineBesideKing(b) &&
        CountBlackKingSecondRingSquares(b) <= kSecondRingLimit)
      return true;
  }
  return w.heavy >= 3 && w.minors >= 3 && CountFreeSecondRingSquares(b) < 3;
}

std::uint8_t CountFlights(TChessboard* b, int limit, int mode, bool edgeHalf) {
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  const TMaterial w = WhiteMaterial(b);
  TFlights l;
  int n;
  {
    TSquareLift lifted(b, b->BlackKingSquare());
    l = ListFlights(b, kf, kr);
    n = l.Effective(edgeHalf);
    if (n <= limit) return static_cast<std::uint8_t>(n);
    if (n == 4 && limit == 3 && w.heavy >= 1 && FourFlightsCountAsThree(b, l, w)) return 3;
    // The new list replaces the first one, so the later stages examine only flights that remain
    // after the recount.
    l = RecountWithoutWinnableGuards(b, kf, kr);
    n = l.Effective(edgeHalf);
  }
  if (n <= limit || mode == FLIGHTS_RECOUNT_ONLY) return static_cast<std::uint8_t>(n);
  if (mode == FLIGHTS_REDUCE_WITH_RESOURCES && !HasResourceAgainstKing(b, w)) return static_cast<std::uint8_t>(n);
  // With edges halved, the number examined is the halved count: five flights with two on the edge
  // give n = 4, and the first four are tried.
  const int examined = edgeHalf ? n : l.m_iCount;
  for (int i = 0; i < examined && i < l.m_iCount; ++i)
    if (!IsFlightSettled(b, l.m_ucSquares[i], limit, w, edgeHalf)) return static_cast<std::uint8_t>(n);
  return 0;
}

}  // namespace

// The limit is a cut-off as well as a threshold: a count at or below it is returned without
// further refinement, so results obtained with different limits are not directly comparable.
std::uint8_t CountEffectiveBlackKingFlights(TChessboard* board, std::uint8_t limit, std::uint8_t mode) {
  return CountFlights(board, limit, mode, false);
}

std::uint8_t CountEffectiveBlackKingFlightsManyQueens(TChessboard* board, std::uint8_t limit) {
  return CountFlights(board, limit, FLIGHTS_REDUCE_WITH_RESOURCES, true);
}

}  // namespace reply_checks
