/*
 * Measures king walks to pawns by means of the route searches. JudgeBlackKingDistanceToPawns
 * condenses the Black king's route lengths into a code, and FindWhiteKingPathToSquare prepares the
 * tables for a White king search and hands out its path.
 */
#include "heuristics/filter/king_pawn_routes.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "board/board_geometry.h"
#include "board/square_lift.h"
#include "predicates/king_route_searches.h"

int JudgeBlackKingDistanceToPawns(TChessboard* board, const TShortSquareList& list) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const auto whiteFigures = [fc] {
    return fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
  };
  std::optional<TCountedFigureLift> lift;
  if (whiteFigures() == 1)
    for (const int s : board_geometry::kAllSquares) {
      const TFigureCode man = board->m_ucSquares[s];
      if (IsWhite(man) && man != WHITE_KING && man != WHITE_PAWN) {
        // The optional outlives the loop, so the figure stays lifted during the route searches
        // below.
        lift.emplace(board, s);
        break;
      }
    }
  if (fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] != 0 || whiteFigures() > 1)
    return 0;
  int n = 0, sum = 0, largest = 0;
  for (const std::uint8_t s : list) {
    if (board->m_ucSquares[s] != BLACK_PAWN) continue;
    const std::uint8_t length = GetBlackKingRouteLength(board, board->BlackKingSquare(), s, nullptr);
    if (length == NO_ROUTE) return 1;
    ++n;
    sum += length;
    largest = std::max<int>(largest, length);
  }
  // This also protects the division.
  if (n == 0) return 1;
  // The division truncates, so the longest route can decide. Lengths 5, 5 and 6 average 5 with a
  // largest of 6 and give 0; lengths 4, 4 and 8 also average 5, but the 8 gives 255.
  const int average = sum / n;
  return average > 5 || (average > 4 && largest > 7) ? 255 : 0;
}

bool FindWhiteKingPathToSquare(TChessboard* board, int start, int target, std::uint8_t* route,
                               const TShortSquareList* forbidden) {
  std::int8_t attacks[64], deadEnds[64];
  std::memset(attacks, -1, sizeof attacks);
  std::memset(deadEnds, -1, sizeof deadEnds);
  if (forbidden != nullptr)
    for (const std::uint8_t s : *forbidden) attacks[s] = 1;
  std::uint8_t path[ROUTE_PATH_CAPACITY] = {};
  path[0] = static_cast<std::uint8_t>(start);
  if (!SearchWhiteKingRoute(board, 1, path, start, target, attacks, deadEnds)) return false;
  // The whole path array is copied, so route needs room for ROUTE_PATH_CAPACITY bytes. On failure
  // it is left untouched.
  if (route != nullptr) std::memcpy(route, path, sizeof path);
  return true;
}
