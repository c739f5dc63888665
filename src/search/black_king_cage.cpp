#include "search/black_king_cage.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/solve_control.h"
#include "board/square_attacks.h"
#include "predicates/square_zone_probes.h"
#include "predicates/white_control_tests.h"

using board_geometry::Abs;
using board_geometry::IsCorner;
using board_geometry::Sign;

namespace {

// A king file the attack tests never find next to any square.
constexpr std::int8_t kKingOffBoardFile = 15;
constexpr int kMaxFlights = 8;
// Mode 254: the per-flight step only when the count is close to the limit.
constexpr std::uint8_t kModeWhenClose = 254;

bool IsEdge(int f, int r) { return f == 0 || f == 7 || r == 0 || r == 7; }
bool IsEdgeSquare(int s) { return IsEdge(FileOf(s), RankOf(s)); }
bool IsHeavy(TFigureCode c) { return c == WHITE_ROOK || c == WHITE_QUEEN; }

// Lifts the Black king off its square for the guard's lifetime.
class TLiftedBlackKing {
 public:
  explicit TLiftedBlackKing(TChessboard* b) : m_Board(b), m_iSquare(b->BlackKingSquare()) {
    m_Code = b->m_ucSquares[m_iSquare];
    b->m_ucSquares[m_iSquare] = EMPTY;
  }
  ~TLiftedBlackKing() { m_Board->m_ucSquares[m_iSquare] = m_Code; }
  TLiftedBlackKing(const TLiftedBlackKing&) = delete;
  TLiftedBlackKing& operator=(const TLiftedBlackKing&) = delete;

 private:
  TChessboard* m_Board;
  int m_iSquare;
  TFigureCode m_Code;
};

// Calls visit(f, r) for the squares around (file, rank) on the board, in
// scan order; stops when visit returns true and then returns true.
template <typename Visit>
bool ForEachNeighbour(int file, int rank, Visit visit) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = file + df, r = rank + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      if (visit(f, r)) return true;
    }
  return false;
}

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
  TLiftedBlackKing lifted(b);
  int n = 0, edge = 0;
  ForEachNeighbour(file, rank, [&](int f, int r) {
    if (!IsBlack(b->m_ucSquares[SquareAt(f, r)]) && !IsSquareAttackedByWhite(b, f, r)) {
      ++n;
      edge += IsEdge(f, r) ? 1 : 0;
    }
    return false;
  });
  return EdgeHalf ? n - edge / 2 : n;
}

// Among the flights on the edge, a corner with two squares one step from a
// corner along the edge, or with one such square beside another edge
// flight that is no corner.
bool FlightSquaresFormCornerPocket(const std::uint8_t* list, int n) {
  bool corner = false;
  int nearCorner = 0, last = -1;
  for (int i = 0; i < n; ++i) {
    const int s = list[i];
    if (!IsEdgeSquare(s)) continue;
    if (IsCorner(s)) {
      corner = true;
    } else if (std::max(EdgeDistance[FileOf(s)], EdgeDistance[RankOf(s)]) == 1) {
      ++nearCorner;
      last = s;
    }
  }
  if (!corner || nearCorner == 0) return false;
  if (nearCorner >= 2) return true;
  for (int i = 0; i < n; ++i) {
    const int s = list[i];
    if (s != last && IsEdgeSquare(s) && !IsCorner(s) && KingDistance(s, last) == 1) return true;
  }
  return false;
}

// A White rook or queen holds the line through `start` (the square of the
// line level with the king): it stands there, or is the first man met from
// there in the first direction, or else in the second.
bool HeavyPieceHoldsLine(const TChessboard* b, int startFile, int startRank, int df, int dr) {
  if (IsHeavy(b->m_ucSquares[SquareAt(startFile, startRank)])) return true;
  for (const int sign : {1, -1})
    for (int f = startFile + sign * df, r = startRank + sign * dr; OnBoard(f, r); f += sign * df, r += sign * dr) {
      const TFigureCode code = b->m_ucSquares[SquareAt(f, r)];
      if (code == EMPTY) continue;
      if (IsHeavy(code)) return true;
      break;
    }
  return false;
}

bool WhiteHeavyPieceCommandsFile(const TChessboard* b, int file) {
  return file >= 0 && file < 8 && HeavyPieceHoldsLine(b, file, b->m_cBlackKingRank, 0, 1);
}

bool WhiteHeavyPieceCommandsRank(const TChessboard* b, int rank) {
  return rank >= 0 && rank < 8 && HeavyPieceHoldsLine(b, b->m_cBlackKingFile, rank, 1, 0);
}

// Some unpinned Black man other than a pawn can go to a square next to the
// Black king; with emptyOnly, to one that holds no Black man.
bool BlackFigureReachesKingZone(const TChessboard* b, bool emptyOnly, bool anyPawnKind) {
  return ForEachNeighbour(b->m_cBlackKingFile, b->m_cBlackKingRank, [&](int f, int r) {
    if (emptyOnly && IsBlack(b->m_ucSquares[SquareAt(f, r)])) return false;
    TAttackerList list;
    const int n = ListUnpinnedBlackAttackers(b, f, r, list);
    for (int i = 0; i < n; ++i) {
      const TFigureCode code = b->m_ucSquares[list[i] & ATTACKER_SQUARE_MASK];
      const bool pawn = anyPawnKind ? KindOf(code) == KIND_PAWN : code == BLACK_PAWN;
      if (!pawn) return true;
    }
    return false;
  });
}

bool BlackPieceCoversKingNeighbourSquare(const TChessboard* b) { return BlackFigureReachesKingZone(b, true, true); }

bool BlackFigureDefendsKingZone(const TChessboard* b) { return BlackFigureReachesKingZone(b, false, false); }

// From (pf, pr) along one coordinate toward the goal, the squares between
// are empty and the goal is reached on the board.
bool IsWalkToGoalClear(const TChessboard* b, int pf, int pr, int df, int dr, int goalFile, int goalRank) {
  for (int f = pf + df, r = pr + dr; OnBoard(f, r); f += df, r += dr) {
    if (f == goalFile && r == goalRank) return true;
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  }
  return false;
}

// A White rook or queen next to the king on its line that Black cannot
// take, or one file (rank) off the king with its own file (rank) open up to
// the line one beyond the king.
bool WhiteHeavyPieceCutsOffBlackKing(TChessboard* b) {
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  const auto cuts = [&](int p) {
    const int pf = FileOf(p), pr = RankOf(p);
    if (KingDistance(p, SquareAt(kf, kr)) == 1) {
      bool skipped = false;
      if (!b->IsWhiteToMove()) {
        const std::int8_t checker = b->m_cBlackKingChecker;
        if (checker == CHECKER_NONE || checker == p) {
          std::uint8_t taker;
          skipped = !IsSquareAttackedByWhite(b, pf, pr) || FindUnpinnedBlackAttacker(b, pf, pr, &taker);
        } else {
          TLiftedBlackKing lifted(b);
          skipped = !IsSquareAttackedByWhiteScanning(b, pf, pr);
        }
      }
      // A piece Black can take at once holds nothing.
      if (skipped) return false;
      if (pf == kf || pr == kr) return true;
    }
    if (Abs(pf - kf) == 1) {
      const int step = Sign(kr - pr);
      const int goal = OnBoard(kf, kr + step) ? kr + step : kr;
      if (step != 0 && IsWalkToGoalClear(b, pf, pr, 0, step, pf, goal)) return true;
    }
    if (Abs(pr - kr) == 1) {
      const int step = Sign(kf - pf);
      const int goal = OnBoard(kf + step, kr) ? kf + step : kf;
      if (step != 0 && IsWalkToGoalClear(b, pf, pr, step, 0, goal, pr)) return true;
    }
    return false;
  };
  const std::uint8_t* c = b->m_ucFigureCounts;
  if (b->m_bWhiteListsValid) {
    for (int i = 0; i < c[FC_WHITE_ROOKS] && i < 2; ++i)
      if (cuts(b->m_ucWhiteRooks[i])) return true;
    return c[FC_WHITE_QUEENS] > 0 && cuts(b->m_ucWhiteQueen);
  }
  for (int s = 0; s < 64; ++s)
    if (b->m_ucSquares[s] == WHITE_ROOK && cuts(s)) return true;
  if (c[FC_WHITE_QUEENS] == 0) return false;
  for (int s = 0; s < 64; ++s)
    if (b->m_ucSquares[s] == WHITE_QUEEN && cuts(s)) return true;
  return false;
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
  for (int s = 0; s < 64; ++s)
    if (b->m_ucSquares[s] == WHITE_QUEEN && IsQueenClose(b, s)) return true;
  return false;
}

// Step 3: four flights against a limit of 3 that one White move settles.
bool FourFlightsCountAsThree(const TChessboard* b, const std::uint8_t* list, const TMaterial& w) {
  if (w.queens > 0 && FlightSquaresFormCornerPocket(list, 4)) return true;
  int perFile[8] = {}, perRank[8] = {};
  bool allOnEdge = true;
  for (int i = 0; i < 4; ++i) {
    ++perFile[FileOf(list[i])];
    ++perRank[RankOf(list[i])];
    allOnEdge = allOnEdge && IsEdgeSquare(list[i]);
  }
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  int df = 0, dr = 0;
  for (int f = 0; f < 8 && df == 0; ++f)
    if (perFile[f] >= 3) df = f - kf;
  for (int r = 0; r < 8 && df == 0 && dr == 0; ++r)
    if (perRank[r] >= 3) dr = r - kr;
  if (df != 0 || dr != 0) {
    if (allOnEdge && IsEdge(kf + df, kr + dr)) return true;
    if (df != 0 ? WhiteHeavyPieceCommandsFile(b, kf + 2 * df) : WhiteHeavyPieceCommandsRank(b, kr + 2 * dr))
      return true;
    if (w.queens > 0 && w.heavy >= 2 && !BlackPieceCoversKingNeighbourSquare(b)) return true;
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
    if (w.heavy >= 2 && WhiteHeavyPieceCutsOffBlackKing(b) && CountBlackKingSecondRingSquares(b) <= 5) return true;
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
    std::uint8_t removedSquares[kMaxFlights], removedCodes[kMaxFlights];
    int removed = 0;
    b->m_cBlackKingFile = kKingOffBoardFile;
    ForEachNeighbour(kf, kr, [&](int f, int r) {
      const int s = SquareAt(f, r);
      if (!IsBlack(b->m_ucSquares[s]) || IsSquareAttackedByBlack(b, f, r)) return false;
      TAttackerList attackers;
      if (ListWhiteAttackersForExchange(b, f, r, attackers) < 2) return false;
      removedSquares[removed] = static_cast<std::uint8_t>(s);
      removedCodes[removed++] = b->m_ucSquares[s];
      b->m_ucSquares[s] = EMPTY;
      return false;
    });
    b->m_cBlackKingFile = static_cast<std::int8_t>(kf);
    listed = ListFlightSquares(b, kf, kr, list);
    n = EffectiveCount<EdgeHalf>(list, listed);
    for (int i = 0; i < removed; ++i) b->m_ucSquares[removedSquares[i]] = removedCodes[i];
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
    if (IsEdge(f, r)) {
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
