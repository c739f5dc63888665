/*
 * Turns markers and records into bytes and back, and judges the records read. Numbers are handled
 * byte by byte, so the layout does not depend on the machine. Decoding checks nothing, so a reader
 * looks for a marker first and passes each decoded item to IsValidTmpRegRecord before storing it.
 */
#include "session/tmp_reg_format.h"

#include <array>
#include <cstring>

#include "precalc/lz4_block_format.h"

namespace {

void WriteLE16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::uint16_t ReadLE16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

constexpr std::array<bool, 256> MakeKnownCodeTable() {
  std::array<bool, 256> known{};
  for (const TFigureCode code :
       {EMPTY, WHITE_KING, WHITE_PAWN, WHITE_BISHOP, WHITE_ROOK, WHITE_QUEEN, WHITE_KNIGHT, BLACK_KING, BLACK_PAWN,
        BLACK_BISHOP, BLACK_ROOK, BLACK_QUEEN, BLACK_KNIGHT, BLACK_CAPTURE_ONLY_PAWN}) {
    known[code] = true;
  }
  return known;
}

constexpr std::array<bool, 256> KNOWN_CODES = MakeKnownCodeTable();

// The limit also keeps records apart from markers: four 0xFF bytes would be two counts of 65535,
// far above 599.
bool IsValidCount(std::uint16_t count) { return count <= TMPREG_MAX_PLIES; }

}  // namespace

bool IsCompressedTmpRegTag(const std::uint8_t* first4) {
  return HasTag(first4, LZ4_PLAIN_TAG) || HasTag(first4, LZ4_EXTENDED_TAG) || HasTag(first4, LZ4_CONTAINER_TAG) ||
         HasTag(first4, LZ4_EXTENDED_CONTAINER_TAG);
}

void EncodeTmpRegMarker(std::uint8_t* out, std::int64_t key) {
  const auto word = static_cast<std::uint64_t>(key);
  WriteLE32(out, TMPREG_MARKER_TAG);
  // The low half goes first: heuristics key 5 with SH word 7 gives 07 00 00 00 05 00 00 00.
  WriteLE32(out + 4, static_cast<std::uint32_t>(word));
  WriteLE32(out + 8, static_cast<std::uint32_t>(word >> 32));
}

std::int64_t DecodeTmpRegMarkerKey(const std::uint8_t* in) {
  // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
  return static_cast<std::int64_t>(ReadLE32(in + 4) | static_cast<std::uint64_t>(ReadLE32(in + 8)) << 32);
}

void EncodeTmpRegRecord(std::uint8_t* out, const TTemporaryRegisterItem& item) {
  WriteLE16(out, item.MovesMate);
  WriteLE16(out + 2, item.MovesNoMate);
  std::memcpy(out + 4, item.m_Board.m_ucSquares, 64);
}

void DecodeTmpRegRecord(const std::uint8_t* in, TTemporaryRegisterItem& item) {
  item.MovesMate = ReadLE16(in);
  item.MovesNoMate = ReadLE16(in + 2);
  std::memcpy(item.m_Board.m_ucSquares, in + 4, 64);
}

bool IsKnownFigureCode(TFigureCode code) { return KNOWN_CODES[code]; }

bool IsValidTmpRegRecord(const TTemporaryRegisterItem& item) {
  if (!IsValidCount(item.MovesMate) || !IsValidCount(item.MovesNoMate)) return false;
  // A count of 0 means no result of that kind, so two zeros leave nothing to store.
  if (item.MovesMate == 0 && item.MovesNoMate == 0) return false;
  for (const TFigureCode code : item.m_Board.m_ucSquares) {
    if (!KNOWN_CODES[code]) return false;
  }
  return true;
}
