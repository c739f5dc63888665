#pragma once
// What the sea-snake routines of the generic node share: the pattern's
// record and lists in the search context, the pendulum piece's square, the
// probe map of the pendulum squares as a map of allowed king squares, and
// trial moves on the child slots.

#include <cstdint>
#include <memory>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/sea_snake_data.h"
#include "board/search_context.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "search/square_probe_map.h"

namespace sea_snake {

inline TSeaSnakeData& PatternOf(const TChessboard* board) { return WritableSeaSnake(StateOf(board)).m_SeaSnake; }
inline TSeaSnakeLists& PatternListsOf(const TChessboard* board) {
  return WritableSeaSnake(StateOf(board)).m_SeaSnakeLists;
}

// A pattern square as a board square, NO_SQUARE when it is not set.
inline std::uint8_t SquareOf(std::int8_t square) {
  return square >= 0 && square < 64 ? static_cast<std::uint8_t>(square) : NO_SQUARE;
}
inline bool IsSquare(int square) { return square >= 0 && square < 64; }

// P: the pendulum piece on the second pendulum square, else on the first,
// else where it went from them; NO_SQUARE when lost.
std::uint8_t LocatePendulumPiece(const TChessboard* board);

// The White move made on the board's child slot; null when refused or when
// the board has no plies left.
TChessboard* TryWhiteMove(TChessboard* board, TMove move);
// The Black move likewise; *doubtful is set when the make-move called the
// line doubtful (the child is null then).
TChessboard* TryBlackMove(TChessboard* board, TMove move, bool* doubtful = nullptr);

// Every pseudo-legal White move, square by square (the evasions in check);
// out needs room for MAX_MOVES + FIGURE_MOVE_ROOM.
int ListAllWhiteMoves(const TChessboard* board, TMove* out);
// The legal Black moves (the evasions in check).
int ListLegalBlackMoves(TChessboard* board, TMove* out);

// The squares the White king may use: a probe map's own squares, or the
// squares the node worked out itself. A missing map allows no square.
struct TAllowedSquares {
  std::uint8_t m_ucSquares[64] = {};        // 0 closed, 1..127 open, 0xFF open unless a Black pawn guards it
  std::int8_t m_cOpen[64] = {};             // the same as the king-path search reads it: above 0 open
  std::shared_ptr<TSquareProbeMap> m_pMap;  // the probe map, when the squares are its own
  bool m_bAny = false;                      // a map or the node's own squares are there

  bool Allows(int square) const { return IsSquare(square) && m_ucSquares[square] != 0; }
  // The route value the map keeps for the square (255: none recorded).
  std::uint8_t RouteValue(int square) const;
  // The route's next square the map keeps for the square (NO_SQUARE: none).
  std::uint8_t RouteNext(int square) const;
};
TAllowedSquares AllowedOfMap(std::shared_ptr<TSquareProbeMap> map);

// The probe map of the pendulum squares: looked up only, or built when
// absent. Empty when the squares are unset or the problem has no cache.
TAllowedSquares LookUpProbeMap(TChessboard* board);
TAllowedSquares TakeProbeMap(TChessboard* board);

// The king route's length between two squares over the allowed squares;
// negative when there is none.
int KingRouteLength(const TChessboard* board, int from, int to, const TAllowedSquares& allowed);
// The same with the route's squares written (room for ROUTE_CAPACITY).
int KingRoute(const TChessboard* board, int from, int to, const TAllowedSquares& allowed, std::uint8_t* route);

// A mating White move of the board, written to *out.
bool FindMatingMove(TChessboard* board, TMove* out);

// The board's SH word without SH_SEASNAKE for the life of the object.
class TSeaSnakeOff {
 public:
  explicit TSeaSnakeOff(TChessboard* board);
  ~TSeaSnakeOff();
  TSeaSnakeOff(const TSeaSnakeOff&) = delete;
  TSeaSnakeOff& operator=(const TSeaSnakeOff&) = delete;

 private:
  TChessboard* m_pBoard;
  std::uint32_t m_uWord;
  std::int32_t m_iKey;
};

// SH_SEASNAKE cleared on the board for good (the key recomputed).
void ClearSeaSnake(TChessboard* board);

}  // namespace sea_snake
