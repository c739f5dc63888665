#pragma once
// Tablebase answers as the search uses them: each move of an answer gets a
// distance code from White's point of view, the moves are grouped by code,
// and White's candidate list can be cut down to the moves that the
// tablebase shows to mate within the plies left.
//
// Distance codes (signed 16-bit):
//   1 .. 32766   White mates in that many plies
//   32767        White wins at an unstated distance
//   0            draw, or no distance and no decided result
//   -32767       White loses at an unstated distance
//   -32768       no information
//   other < 0    Black mates; the absolute value is the distance in plies

#include <cstdint>
#include <map>
#include <set>

#include "board/chessboard.h"
#include "board/move.h"
#include "tablebase/tablebase_records.h"

inline constexpr std::int16_t TB_CODE_WIN = 32767;
inline constexpr std::int16_t TB_CODE_DRAW = 0;
inline constexpr std::int16_t TB_CODE_LOSS = -32767;
inline constexpr std::int16_t TB_CODE_NONE = -32768;

// One move of a group: the first four bytes of the tablebase move and its
// dtz code.
struct TTablebaseGroupMove {
  std::uint8_t m_ucFrom = 0;
  std::uint8_t m_ucTo = 0;
  std::uint8_t m_ucPromotion = 0;
  std::uint8_t m_ucReserved = 0;
  std::uint8_t m_ucDtz = TB_DTZ_NONE;

  friend auto operator<=>(const TTablebaseGroupMove&, const TTablebaseGroupMove&) = default;
};

// Codes in ascending order, each with its moves. The caller owns the groups
// and empties them before each use.
class TTablebaseMoveGroups : public std::map<std::int16_t, std::set<TTablebaseGroupMove>> {
 public:
  // True when some code is a distance: neither 0 nor 32767, -32768, -32767.
  bool HasDecisiveTablebaseDistance() const;
};

// The code of one move of the answer for `board`, from the move's dtm and
// category (both of the position after the move).
std::int16_t TablebaseDistanceCode(const TTablebaseMove& move, bool whiteToMove);

// False when the entry is null or holds no move list (count negative); else
// adds every move of the entry to the group of its code and returns true.
bool GroupTablebaseMovesByDistance(const TTablebaseResult* entry, TTablebaseMoveGroups& groups,
                                   const TChessboard* board);

// Keeps in the candidate list only the moves of the groups whose code is
// -32768, 32767, or a positive distance of at most the plies left on the
// board; a kept move gets its dtz code as sort weight (byte 3). When those
// groups hold no move the list is left whole. Moves are matched by from, to
// and promotion kind. Returns the new count.
int CollectTablebaseMovesWithinDepth(const TChessboard* board, TMove* moves, int count,
                                     const TTablebaseMoveGroups& groups);
