#pragma once
// One answer of the online tablebase as the program keeps it: the outcome of
// the position for the side to move and, for each legal move, the outcome of
// the position after it (for the side to move there). The numbers are those
// the service reports, squeezed into small codes; the same fields are stored
// in the .lichess cache files.

#include <cstdint>
#include <vector>

// Category codes: the result for the side to move.
inline constexpr std::int8_t TB_WIN = 1;
inline constexpr std::int8_t TB_DRAW = 0;
inline constexpr std::int8_t TB_LOSS = -1;
inline constexpr std::int8_t TB_UNDETERMINED = -2;

// dtm as the service reports it, in plies, sign kept; this value for none.
inline constexpr std::int16_t TB_DTM_NONE = -32768;
// dtz code (see TablebaseDtzToCode); this value for none.
inline constexpr std::uint8_t TB_DTZ_NONE = 255;

// The most moves one answer may list: no position of at most seven men has
// more legal moves, and the program's move lists hold no more.
inline constexpr int TB_MAX_MOVES = 248;

struct TTablebaseMove {
  std::uint8_t m_ucFrom = 0;
  std::uint8_t m_ucTo = 0;
  std::uint8_t m_ucPromotion = 0;  // promotion kind as in TMove: 0, 12, 8, 4, 16
  std::uint8_t m_ucReserved = 0;   // never read
  std::int8_t m_cCategory = TB_UNDETERMINED;
  std::int16_t m_shDtm = TB_DTM_NONE;
  std::uint8_t m_ucDtz = TB_DTZ_NONE;
};

struct TTablebaseResult {
  std::int8_t m_cCategory = TB_UNDETERMINED;
  std::int16_t m_shDtm = TB_DTM_NONE;
  std::uint8_t m_ucDtz = TB_DTZ_NONE;
  // -1: no usable move list (the placeholder of a query under way or failed,
  // or an unusable reply); else the size of m_vMoves.
  std::int16_t m_shCount = -1;
  std::vector<TTablebaseMove> m_vMoves;
};

// The placeholder stored while a position is asked, and left when the
// query fails.
inline TTablebaseResult TablebasePlaceholder() { return TTablebaseResult{}; }

// The sign of a dtm fits the category it stands beside: a win is counted
// from the winner's side (positive), a loss from the loser's (negative, 0
// for mated), a draw has no distance but 0. Undetermined and none fit
// anything.
bool TablebaseDistanceFitsCategory(std::int8_t category, std::int16_t dtm);

// The check of a record before it is kept. A reply from the service must
// hold a decided category (or a dtm beside an undetermined one); a record
// read from a cache file may hold any category code. Both need a count of 0
// to 255 matching the moves, moves with category codes from -2 to 1 and
// two different squares of the board, no move (from, to, promotion kind)
// twice, and every dtm fitting its category. Whether the moves are legal
// is the answer check's question (tablebase_answer_check.h).
bool IsUsableTablebaseReply(const TTablebaseResult& result);
bool IsUsableTablebaseFileRecord(const TTablebaseResult& result);

// Field by field as the cache-file reader compares duplicates: the result's
// fields and, per move, from, to, promotion kind (low 5 bits), category,
// dtm and dtz. The reserved byte is not compared.
bool SameTablebaseContent(const TTablebaseResult& a, const TTablebaseResult& b);
