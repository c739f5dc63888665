/*
 * Tests the squares around the Black king for flights, guards and White rooks or queens that cut
 * lines beside it. Several tests share one neighbour walk, whose callback returns true to stop it
 * early. Where the king would get in the way, its square is lifted or its file set off the board
 * for the duration of the test. Men set aside as winnable stay off until the caller puts them
 * back, so the two calls must be paired.
 */
#include "search/king_cage_predicates.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"

using board_geometry::Abs;
using board_geometry::IsCorner;
using board_geometry::Sign;
using king_cage::ForEachNeighbour;
using king_cage::IsWalkToGoalClear;

namespace {

constexpr int kSecondRingEnough = 3;

using board_geometry::IsEdgeSquare;
bool IsHeavy(TFigureCode c) { return c == WHITE_ROOK || c == WHITE_QUEEN; }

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
      // Any other man, the Black king included, closes this direction only; the opposite one is
      // still walked.
      break;
    }
  return false;
}

}  // namespace

// The goal is tested before its content, so a man may stand on it, while a man on an earlier
// square ends the walk. The step must not be (0, 0).
bool king_cage::IsWalkToGoalClear(const TChessboard* b, int pf, int pr, int df, int dr, int goalFile, int goalRank) {
  for (int f = pf + df, r = pr + dr; OnBoard(f, r); f += df, r += dr) {
    if (f == goalFile && r == goalRank) return true;
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  }
  return false;
}

// The caller must supply four squares. With the king on g8 and flights f7, g7, h7 and h8, rank 7
// holds three, so the rank step is 6 - 7 = -1.
TThreeFlightLine FindThreeFlightLine(const TChessboard* board, const std::uint8_t* flights) {
  TThreeFlightLine line;
  int perFile[8] = {}, perRank[8] = {};
  for (int i = 0; i < 4; ++i) {
    ++perFile[FileOf(flights[i])];
    ++perRank[RankOf(flights[i])];
    line.m_bAllOnEdge = line.m_bAllOnEdge && IsEdgeSquare(flights[i]);
  }
  // Three flights on one line lie beside the king, never on its own file or rank.
  for (int f = 0; f < 8 && line.m_iFileStep == 0; ++f)
    if (perFile[f] >= 3) line.m_iFileStep = f - board->m_cBlackKingFile;
  for (int r = 0; r < 8 && line.m_iFileStep == 0 && line.m_iRankStep == 0; ++r)
    if (perRank[r] >= 3) line.m_iRankStep = r - board->m_cBlackKingRank;
  return line;
}

bool HasCornerFlightCluster(const std::uint8_t* list, int n) {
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
  // Here last is the one square next to a corner. Flights a1, b1, c1 pass because c1 touches b1;
  // a1, b1, b2 fail because b2 is off the edge.
  for (int i = 0; i < n; ++i) {
    const int s = list[i];
    if (s != last && IsEdgeSquare(s) && !IsCorner(s) && KingDistance(s, last) == 1) return true;
  }
  return false;
}

bool WhiteHeavyPieceSeesFileAtKingRank(const TChessboard* b, int file) {
  return file >= 0 && file < 8 && HeavyPieceHoldsLine(b, file, b->m_cBlackKingRank, 0, 1);
}

bool WhiteHeavyPieceSeesRankAtKingFile(const TChessboard* b, int rank) {
  return rank >= 0 && rank < 8 && HeavyPieceHoldsLine(b, b->m_cBlackKingFile, rank, 1, 0);
}

bool IsBlackKingZoneGuardedByBlackFigure(const TChessboard* b) {
  return ForEachNeighbour(b->m_cBlackKingFile, b->m_cBlackKingRank, [&](int f, int r) {
    if (IsBlack(b->m_ucSquares[SquareAt(f, r)])) return false;
    TAttackerList list;
    const int n = ListUnpinnedBlackAttackers(b, f, r, list);
    for (int i = 0; i < n; ++i)
      if (KindOf(b->m_ucSquares[list[i] & ATTACKER_SQUARE_MASK]) != KIND_PAWN) return true;
    return false;
  });
}

bool DoesWhiteHeavyPieceControlLineBesideKing(TChessboard* b) {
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
          // Another man gives check, so only the king's own capture counts. With the king lifted,
          // a White line through its square can still protect p.
          TSquareLift lifted(b, b->BlackKingSquare());
          skipped = !IsSquareAttackedByWhiteScanning(b, pf, pr);
        }
      }
      // A piece Black can take at once holds nothing.
      if (skipped) return false;
      if (pf == kf || pr == kr) return true;
    }
    if (Abs(pf - kf) == 1) {
      const int step = Sign(kr - pr);
      // The open stretch must pass the king by one square if the board allows. King e5, rook d1:
      // d2 to d5 must be empty and d6 may be occupied; with the king on e8 the goal is d8.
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
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == WHITE_ROOK && cuts(s)) return true;
  if (c[FC_WHITE_QUEENS] == 0) return false;
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == WHITE_QUEEN && cuts(s)) return true;
  return false;
}

int CountFreeSecondRingSquares(const TChessboard* b) {
  const int kf = b->m_cBlackKingFile, kr = b->m_cBlackKingRank;
  int n = 0;
  for (int df = -2; df <= 2; ++df)
    for (int dr = -2; dr <= 2; ++dr) {
      if (Abs(df) != 2 && Abs(dr) != 2) continue;
      const int f = kf + df, r = kr + dr;
      if (!OnBoard(f, r) || IsBlack(b->m_ucSquares[SquareAt(f, r)]) || IsSquareAttackedByWhite(b, f, r)) continue;
      // Stopping here caps the count, so 3 means three or more.
      if (++n == kSecondRingEnough) return n;
    }
  return n;
}

TKingFlights CountKingFlightsAt(TChessboard* b, int file, int rank) {
  // Without the king in the way, White's line attacks reach the squares behind it, and its vacated
  // square can itself count as a flight when (file, rank) is next to it.
  TSquareLift lifted(b, b->BlackKingSquare());
  TKingFlights flights;
  ForEachNeighbour(file, rank, [&](int f, int r) {
    if (!IsBlack(b->m_ucSquares[SquareAt(f, r)]) && !IsSquareAttackedByWhite(b, f, r)) {
      ++flights.m_iCount;
      flights.m_iOnEdge += IsEdgeSquare(f, r) ? 1 : 0;
    }
    return false;
  });
  return flights;
}

int CountKingFlightSquaresAtEdgeHalved(TChessboard* b, int file, int rank) {
  const TKingFlights flights = CountKingFlightsAt(b, file, rank);
  // On b2 with all eight neighbours free, five lie on the edge, giving 8 - 5 / 2 = 6.
  return flights.m_iCount - flights.m_iOnEdge / 2;
}

namespace king_cage {

// The square must be the king's own, since its file is restored from the argument. A second call
// before PutBack would lose the men already taken off, as the count restarts at zero.
void TWinnableGuards::SetAside(TChessboard* board, int file, int rank) {
  // Off the board the king neither defends its men nor blocks a line.
  constexpr std::int8_t kKingOffBoardFile = 15;
  m_iCount = 0;
  board->m_cBlackKingFile = kKingOffBoardFile;
  ForEachNeighbour(file, rank, [&](int f, int r) {
    const int s = SquareAt(f, r);
    if (!IsBlack(board->m_ucSquares[s]) || IsSquareAttackedByBlack(board, f, r)) return false;
    TAttackerList attackers;
    if (ListWhiteAttackersForExchange(board, f, r, attackers) < 2) return false;
    m_ucSquares[m_iCount] = static_cast<std::uint8_t>(s);
    m_ucCodes[m_iCount++] = board->m_ucSquares[s];
    // Taken off at once, so later neighbours are judged without this man as defender or blocker.
    board->m_ucSquares[s] = EMPTY;
    return false;
  });
  board->m_cBlackKingFile = static_cast<std::int8_t>(file);
}

void TWinnableGuards::PutBack(TChessboard* board) const {
  for (int i = 0; i < m_iCount; ++i) board->m_ucSquares[m_ucSquares[i]] = m_ucCodes[i];
}

}  // namespace king_cage
