#pragma once
// TChessboardId: the compact key of a placement of men, used as a map key and,
// through its text form, in file names (solved positions, saved registers,
// precalculated data, cached tablebase answers). The bit format, bit order
// and alphabet are therefore a file format. The id holds the men only: side
// to move, castling rights and en passant are not part of it.
//
// Squares a1..h8 in order: an empty square is one 0 bit; an occupied square
// is a 1 bit followed by the 4-bit short code of its man, least significant
// bit first. Bit k is bit (k mod 8) of byte (k div 8). m men give 64 + 4m bits.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "board/text_error.h"

// Errors of building or reading back an id: "Unknown figure code",
// "Exception in TChessboardId", "Unknown figure short code",
// "Wrong chessboard id".
class TPositionIdError : public TTextError {
 public:
  using TTextError::TTextError;
};

inline constexpr int CHESSBOARD_ID_BYTES = 40;

struct TChessboardId {
  std::int16_t m_shBitCount;  // n; bits at n and beyond are 0
  std::uint8_t m_ucBits[CHESSBOARD_ID_BYTES];

  TChessboardId() { Clear(); }
  // From the 64 square codes of a board (TChessboard::m_ucSquares). Throws
  // TPositionIdError for a code without a short code (0xA2 included).
  explicit TChessboardId(const std::uint8_t (&squares)[64]);

  // All bytes zero: no bits.
  void Clear() { std::memset(this, 0, sizeof *this); }

  // Sets or clears bit n and counts it. Throws TPositionIdError "Exception in
  // TChessboardId" when the 40 bytes are full.
  void AppendBit(bool bit);

  // Writes the 64 square codes back and returns the array. Bits after the
  // 64th square are ignored. Throws TPositionIdError for an unused short code
  // or when the bits end before the last square.
  std::uint8_t* ToChessboard(std::uint8_t (&squares)[64]) const;

  // Rebuilds the id from its ToAlphanum6 text. False for a character outside
  // the alphabet or a text too long for 40 bytes. The bit count becomes six
  // times the text length; the padding bits are zero, so the placement reads
  // back the same.
  bool FromAlphanum6(std::string_view text);
};
static_assert(sizeof(TChessboardId) == 42, "the id is stored on disk: 2 bytes count, 40 bytes bits");
static_assert(offsetof(TChessboardId, m_ucBits) == 2);

// Equal ids hold the same bits; the order is a plain byte order for map keys.
inline bool operator==(const TChessboardId& a, const TChessboardId& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool operator<(const TChessboardId& a, const TChessboardId& b) { return std::memcmp(&a, &b, sizeof a) < 0; }

// Text form: one character per six bits from bit 0 (the group's first bit
// least significant), "0"-"9", "a"-"z", "A"-"Z", "(", ")". Two bare kings
// give 12 characters, 32 men 32.
std::string ToAlphanum6(const TChessboardId& id);

// Relative file name of the cached online-tablebase answer for the position:
// "./SavedTmpSyzygyData/" + text + "." + CasePatternKey(text) + ".lichess".
std::string TablebaseCacheFileName(const TChessboardId& id);
