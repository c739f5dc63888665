#include "problem/start_history.h"

#include <cassert>
#include <cstring>

#include "board/board_geometry.h"
#include "board/chess_exception.h"
#include "board/figure_codes.h"
#include "board/line_rights.h"
#include "board/move.h"
#include "problem/position_legality.h"

namespace {

constexpr int ONE_RANK = 8;

struct TWithheldWing {
  std::uint8_t m_ucRight;
  int m_iRook;
};

constexpr TWithheldWing BLACK_WINGS[] = {{CASTLE_BLACK_SHORT, H8}, {CASTLE_BLACK_LONG, A8}};
constexpr TWithheldWing WHITE_WINGS[] = {{CASTLE_WHITE_SHORT, H1}, {CASTLE_WHITE_LONG, A1}};

// The square a rook came back from: the nearest empty one of its file and
// rank, else the nearest empty one anywhere. A legal board has at most 32
// men, so one is always free.
int NearestEmptySquare(const std::uint8_t (&squares)[64], int rook) {
  constexpr int LINE_STEPS[][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int distance = 1; distance < 8; ++distance)
    for (const auto& step : LINE_STEPS) {
      const int file = FileOf(rook) + step[0] * distance;
      const int rank = RankOf(rook) + step[1] * distance;
      if (OnBoard(file, rank) && squares[SquareAt(file, rank)] == EMPTY) return SquareAt(file, rank);
    }
  for (int distance = 1; distance < 8; ++distance)
    for (const int square : board_geometry::kAllSquares)
      if (squares[square] == EMPTY && KingDistance(square, rook) == distance) return square;
  assert(false && "a full board");
  return rook;
}

struct TPlannedMoves {
  TMove m_Moves[MAX_START_HISTORY];
  int m_iCount = 0;
};

// The moves, latest first: the side not to move made the last one. Each is
// chosen on the position before the moves already listed, so that a rook
// never comes back from an occupied square.
TPlannedMoves PlanMoves(const TChessboard* start, const TFenRights& rights) {
  const bool whiteToMove = rights.m_Side == TFenSide::White;
  // The last mover's moves: its double step first, then its rooks'.
  TMove last[3];
  int lasts = 0;
  if (rights.m_ucEnPassantSquare != NO_SQUARE) {
    const int passed = rights.m_ucEnPassantSquare;
    last[lasts++] =
        whiteToMove ? MakeMove(passed + ONE_RANK, passed - ONE_RANK) : MakeMove(passed - ONE_RANK, passed + ONE_RANK);
  }
  const int firstRook = lasts;
  for (const TWithheldWing& wing : whiteToMove ? BLACK_WINGS : WHITE_WINGS)
    if (rights.m_ucWithheldCastling & wing.m_ucRight) last[lasts++] = MakeMove(wing.m_iRook, wing.m_iRook);
  TMove other[2];
  int others = 0;
  for (const TWithheldWing& wing : whiteToMove ? WHITE_WINGS : BLACK_WINGS)
    if (rights.m_ucWithheldCastling & wing.m_ucRight) other[others++] = MakeMove(wing.m_iRook, wing.m_iRook);

  TPlannedMoves plan;
  std::uint8_t squares[64];
  std::memcpy(squares, start->m_ucSquares, sizeof squares);
  int l = 0;
  int o = 0;
  for (bool lastTurn = true; l < lasts || o < others; lastTurn = !lastTurn) {
    const bool takeLast = l < lasts && (lastTurn || o == others);
    const int index = takeLast ? l++ : o++;
    TMove move = takeLast ? last[index] : other[index];
    const bool rookMove = !takeLast || index >= firstRook;
    if (rookMove) move.m_ucFrom = static_cast<std::uint8_t>(NearestEmptySquare(squares, move.m_ucTo));
    squares[move.m_ucFrom] = squares[move.m_ucTo];
    squares[move.m_ucTo] = EMPTY;
    plan.m_Moves[plan.m_iCount++] = move;
  }
  return plan;
}

}  // namespace

void InstallStartHistory(TChessboard* start, const TFenRights& rights, std::uint16_t plies, TStartHistory& history) {
  start->m_pParent = nullptr;
  start->m_LastMove = TMove{};
  history.m_ucCount = 0;
  const TPlannedMoves plan = PlanMoves(start, rights);
  TChessboard* after = start;
  for (int i = 0; i < plan.m_iCount; ++i) {
    const TMove move = plan.m_Moves[i];
    TChessboard& before = history.m_Boards[i];
    before = *after;
    before.m_pParent = nullptr;
    before.m_pSearchContext = nullptr;
    before.m_LastMove = TMove{};
    before.m_ucSquares[move.m_ucFrom] = before.m_ucSquares[move.m_ucTo];
    before.m_ucSquares[move.m_ucTo] = EMPTY;
    // Each looks like the root of a line of its own: a walk down a searched
    // line that stops at its root stops at the start board.
    before.m_usPliesLeft = before.m_usRootPlies = static_cast<std::uint16_t>(plies + i + 1);
    try {
      CheckPositionLegality(&before, true);
    } catch (const ChessException&) {
      // A rook's square of return may attack the other king: the summary is
      // then partly rebuilt, which no reader of a past board relies on.
    }
    after->m_LastMove = move;
    after->m_pParent = &before;
    after = &before;
  }
  history.m_ucCount = static_cast<std::uint8_t>(plan.m_iCount);
}
