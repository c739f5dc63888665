#include "search/black_king_cage.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/solve_control.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/square_zone_probes.h"
#include "predicates/white_control_tests.h"
#include "search/king_cage_predicates.h"

using board_geometry::Abs;
using board_geometry::IsCorner;
using board_geometry::Sign;
using king_cage::ForEachNeighbour;
using king_cage::IsWalkToGoalClear;
using king_cage::TWinnableGuards;

namespace {

constexpr int kMaxFlights = 8;
// Mode 254: the per-flight step only when the count is close to the limit.
constexpr std::uint8_t kModeWhenClose = 254;

using board_geometry::IsEdgeSquare;

// Lifts the Black king off its square for the guard's lifetime.
struct TLiftedBlackKing : TSquareLift {
  explicit TLiftedBlackKing(TChessboard* b) : TSquareLift(b, b->BlackKingSquare()) {}
};

struct TMaterial {
  int queens, heavy, pieces, minors;
};

TMaterial WhiteMaterial(const TChessboard* b) {
  const std::uint8_t* c = b->m_ucFigureCounts;
  const int heavy = c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS];
  const int minors = c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS];
  return {c[FC_WHITE_QUEENS], heavy, heavy + minors, minors};
}

bool BlackHasPieces(const TChessboard* b) { return CountBlackOfficers(b) > 0; }

// The flight squares of the lifted king, by the piece-list control test.
int ListFlightSquares(const TChessboard* b, int kf, int kr, std::uint8_t* out) {
  int n = 0;
  ForEachNeighbour(kf, kr, [&](int f, int r) {
    if (!IsBlack(b->m_ucSquares[SquareAt(f, r)]) && !IsSquareAttackedByWhiteUsingPieceLists(b, f, r))
      out[n++] = static_cast<std::uint8_t>(SquareAt(f, r));
    return false;
  });
  return n;
}

template <bool EdgeHalf>
int EffectiveCount(const std::uint8_t* list, int n) {
  if constexpr (!EdgeHalf) return n;
  int edge = 0;
  for (int i = 0; i < n; ++i) edge += IsEdgeSquare(list[i]) ? 1 : 0;
  return n - edge / 2;
}

// The flight squares the Black king would have on (file, rank), its own
// square emptied; with EdgeHalf, less half of those on the edge.
template <bool EdgeHalf>
int CountKingFlightSquaresAt(TChessboard* b, int file, int rank) {
  const TKingFlights flights = CountKingFlightsAt(b, file, rank);
  return EdgeHalf ? flights.m_iCount - flights.m_iOnEdge / 2 : flights.m_iCount;
}

// Some unpinned Black man other than a plain pawn can go to a square next
// to the Black king (whatever stands there).
bool BlackFigureDefendsKingZone(const TChessboard* b) {
  return ForEachNeighbour(b->m_cBlackKingFile, b->m_cBlackKingRank, [&](int f, int r) {
    TAttackerList list;
    const int n = ListUnpinnedBlackAttackers(b, f, r, list);
    for (int i = 0; i < n; ++i)
      if (b->m_ucSquares[list[i] & ATTACKER_SQUARE_MASK] != BLACK_PAWN) return true;
    return false;
  });
}

// The queen on q can come at the king: near it, down an open file or rank
// beside it, or along an open diagonal into its field.
bool IsQueenClose(const TChessboard* b, int q) {
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank, king = SquareAt(kf, kr);
  const int qf = FileOf(q), qr = RankOf(q);
  if (KingDistance(q, king) <= 2) return true;
  if (Abs(qf - kf) <= 1 && qr != kr && IsWalkToGoalClear(b, qf, qr, 0, Sign(kr - qr), qf, kr - Sign(kr - qr)))
    return true;
  if (Abs(qr - kr) <= 1 && qf != kf && IsWalkToGoalClear(b, qf, qr, Sign(kf - qf), 0, kf - Sign(kf - qf), qr))
    return true;
  if (Abs(Abs(qf - kf) - Abs(qr - kr)) > 2) return false;
  const int df = Sign(kf - qf), dr = Sign(kr - qr);
  for (int f = qf + df, r = qr + dr; OnBoard(f, r); f += df, r += dr) {
    if (KingDistance(SquareAt(f, r), king) == 1) return true;
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  }
  return false;
}

bool IsWhiteQueenClose(const TChessboard* b) {
  if (b->m_bWhiteListsValid) return b->m_ucFigureCounts[FC_WHITE_QUEENS] > 0 && IsQueenClose(b, b->m_ucWhiteQueen);
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == WHITE_QUEEN && IsQueenClose(b, s)) return true;
  return false;
}

// Step 3: four flights against a limit of 3 that one White move settles.
bool FourFlightsCountAsThree(const TChessboard* b, const std::uint8_t* list, const TMaterial& w) {
  if (w.queens > 0 && HasCornerFlightCluster(list, 4)) return true;
  const TThreeFlightLine line = FindThreeFlightLine(b, list);
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  const int df = line.m_iFileStep, dr = line.m_iRankStep;
  if (df != 0 || dr != 0) {
    if (line.m_bAllOnEdge && IsEdgeSquare(kf + df, kr + dr)) return true;
    if (df != 0 ? WhiteHeavyPieceSeesFileAtKingRank(b, kf + 2 * df) : WhiteHeavyPieceSeesRankAtKingFile(b, kr + 2 * dr))
      return true;
    if (w.queens > 0 && w.heavy >= 2 && !IsBlackKingZoneGuardedByBlackFigure(b)) return true;
  }
  return false;
}

// Step 7: whether White can deal with the king stepping onto the flight.
template <bool EdgeHalf>
bool IsFlightSettled(TChessboard* b, int s, int limit, const TMaterial& w) {
  const int c = CountKingFlightSquaresAt<EdgeHalf>(b, FileOf(s), RankOf(s));
  if (c <= limit) return true;
  if (c == limit + 1) {
    if (w.queens > 0 && QueenSharesFlightNeighbour(b, FileOf(s), RankOf(s))) return true;
    if (IsEdgeSquare(s) && w.heavy >= 1 && w.pieces >= 3 && !BlackHasPieces(b)) return true;
    if (w.heavy >= 2 && DoesWhiteHeavyPieceControlLineBesideKing(b) && CountBlackKingSecondRingSquares(b) <= 5)
      return true;
  }
  return w.heavy >= 3 && w.minors >= 3 && CountBlackKingSecondRingSquares(b) < 3;
}

template <bool EdgeHalf>
std::uint8_t FlightSquaresWithinLimit(TChessboard* b, int limit, int mode) {
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  const TMaterial w = WhiteMaterial(b);
  std::uint8_t list[kMaxFlights];
  int n;
  {
    TLiftedBlackKing lifted(b);
    // Step 1: the lifted king's flights, those on the edge counted half where asked.
    int listed = ListFlightSquares(b, kf, kr, list);
    n = EffectiveCount<EdgeHalf>(list, listed);
    if (n <= limit) return static_cast<std::uint8_t>(n);
    // Step 3: four flights that the heavy pieces hold count as three.
    if (n == 4 && limit == 3 && w.heavy >= 1 && FourFlightsCountAsThree(b, list, w)) return 3;
    // Step 4: Black men next to the king that White wins are set aside,
    // the king hidden from the defence test meanwhile.
    TWinnableGuards guards;
    guards.SetAside(b, kf, kr);
    listed = ListFlightSquares(b, kf, kr, list);
    n = EffectiveCount<EdgeHalf>(list, listed);
    guards.PutBack(b);
  }
  // Step 5: within the limit now, or no further tests asked for.
  if (n <= limit || mode == 0) return static_cast<std::uint8_t>(n);
  // Step 6: in the close mode, give up when the excess or White's force says so.
  if (mode == kModeWhenClose) {
    const int excess = n - limit;
    const bool strong = w.pieces > 2 || w.heavy >= 2;
    if (excess > 2 || !strong) return static_cast<std::uint8_t>(n);
    if (excess == 2 && (BlackFigureDefendsKingZone(b) || !IsWhiteQueenClose(b))) return static_cast<std::uint8_t>(n);
  }
  // Step 7: every remaining flight must be one White can deal with.
  for (int i = 0; i < n; ++i)
    if (!IsFlightSettled<EdgeHalf>(b, list[i], limit, w)) return static_cast<std::uint8_t>(n);
  return 0;
}

}  // namespace

bool BlackKingHasMoreFlightSquaresThan(TChessboard* board, std::uint8_t limit) {
  TLiftedBlackKing lifted(board);
  int count = 0;
  return ForEachNeighbour(board->m_cBlackKingFile, board->m_cBlackKingRank, [&](int f, int r) {
    if (IsBlack(board->m_ucSquares[SquareAt(f, r)]) || IsSquareAttackedByWhite(board, f, r)) return false;
    return ++count > limit;
  });
}

bool BlackKingHasMoreFlightSquaresEdgeOnce(TChessboard* board, std::uint8_t limit) {
  TLiftedBlackKing lifted(board);
  int count = 0;
  bool edgeCounted = false;
  return ForEachNeighbour(board->m_cBlackKingFile, board->m_cBlackKingRank, [&](int f, int r) {
    if (IsBlack(board->m_ucSquares[SquareAt(f, r)]) || IsSquareAttackedByWhite(board, f, r)) return false;
    if (IsEdgeSquare(f, r)) {
      if (edgeCounted) return false;
      edgeCounted = true;
    }
    return ++count > limit;
  });
}

std::uint8_t BlackKingFlightSquaresWithinLimit(TChessboard* board, std::uint8_t limit, std::uint8_t mode) {
  return FlightSquaresWithinLimit<false>(board, limit, mode);
}

std::uint8_t BlackKingFlightSquaresWithinLimitEdgeHalf(TChessboard* board, std::uint8_t limit, std::uint8_t mode) {
  return FlightSquaresWithinLimit<true>(board, limit, mode);
}

bool BlackKingHasCentralFlightSquare(TChessboard* board) {
  return ForEachNeighbour(board->m_cBlackKingFile, board->m_cBlackKingRank, [&](int f, int r) {
    if (f < 2 || f > 5 || r < 2 || r > 5) return false;
    TLiftedBlackKing lifted(board);
    return !IsSquareAttackedByWhiteScanning(board, f, r);
  });
}

bool CanWhiteCaptureUndefendedPieceNextToBlackKing(const TChessboard* board) {
  const int whiteKing = board->WhiteKingSquare();
  return ForEachNeighbour(board->m_cBlackKingFile, board->m_cBlackKingRank, [&](int f, int r) {
    const TFigureCode code = board->m_ucSquares[SquareAt(f, r)];
    if (!IsBlack(code) || code == BLACK_KING || IsSquareAttackedByBlackWithoutKing(board, f, r)) return false;
    if (KingDistance(whiteKing, SquareAt(f, r)) == 1) {
      // The Black king cannot retake: any legal capture wins the man.
      std::uint8_t taker;
      return FindUnpinnedWhiteAttacker(board, f, r, &taker);
    }
    // The king is not next to the square, so the list holds no king.
    TAttackerList attackers;
    const int n = ListWhiteAttackersForExchange(board, f, r, attackers);
    if (n < 2) return false;
    for (int i = 0; i < n; ++i)
      if ((attackers[i] & (ATTACKER_PINNED | ATTACKER_BEHIND)) == 0) return true;
    return false;
  });
}

bool BlackPawnReachedSquareWithoutQueenLoss(const TChessboard* board, int square) {
  // Step 1: a root board has no pawn move behind it, unless a position analysis made it.
  if (board->m_usPliesLeft == board->m_usRootPlies && (board->m_pParent == nullptr || !IsPositionAnalysis(board)))
    return false;
  // Step 2: the latest Black pawn move onto the square, Black's boards only.
  const TChessboard* x = board;
  for (;;) {
    if (x == nullptr || x->m_pParent == nullptr) return false;
    const TMove m = x->m_LastMove;
    if (m.m_ucTo == square && x->m_pParent->m_ucSquares[m.m_ucFrom] == BLACK_PAWN) break;
    x = x->m_pParent->m_pParent;
  }
  // Step 3: did White's move before it take a queen?
  const TChessboard* y = x->m_pParent;
  const TChessboard* z = y->m_pParent;
  if (z == nullptr || KindOf(z->m_ucSquares[y->m_LastMove.m_ucTo]) != KIND_QUEEN) return true;
  const TChessboard* beforeZ = z->m_pParent;
  if (beforeZ == nullptr) return true;
  // A queen exchange answered a quiet Black move (or a pass): the pawn's
  // man is what is left of it.
  const TMove blackMove = z->m_LastMove;
  return !blackMove.IsNull() && beforeZ->m_ucSquares[blackMove.m_ucTo] != EMPTY;
}
