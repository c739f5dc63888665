#pragma once
// The .tmpReg file of a temporary register: table markers and records, no
// header. A marker is u32 0xFFFFFFFF and the 64-bit key of the table whose
// records follow (0 the main table, else heuristics key << 32 | SH word); a
// record is u16 MovesMate, u16 MovesNoMate and the 64 squares. Every number
// is little-endian. A compressed file is the codec's block of the whole
// plain image, recognised by its tag.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "board/figure_codes.h"
#include "register/register_item.h"
#include "register/tmp_reg_load_statistics.h"

inline constexpr std::uint32_t TMPREG_MARKER_TAG = 0xFFFFFFFF;
inline constexpr std::size_t TMPREG_MARKER_SIZE = 12;
inline constexpr std::size_t TMPREG_RECORD_SIZE = 68;
// The plies a line can reach: records outside 1..599 are damaged.
inline constexpr std::uint16_t TMPREG_MAX_PLIES = 599;
// A file may bring at most this many heuristics keys into a register (with
// those it already holds); every key costs a slot array of its own.
inline constexpr std::size_t TMPREG_MAX_SUBREGISTERS = 256;

// The four tags of a compressed file: a block or a container, plain or
// extended sequences.
bool IsCompressedTmpRegTag(const std::uint8_t* first4);

// Writes a marker (12 bytes) and a record (68 bytes).
void EncodeTmpRegMarker(std::uint8_t* out, std::int64_t key);
void EncodeTmpRegRecord(std::uint8_t* out, const TTemporaryRegisterItem& item);
// Reads a record back.
void DecodeTmpRegRecord(const std::uint8_t* in, TTemporaryRegisterItem& item);
inline bool IsTmpRegMarker(const std::uint8_t* in) {
  return in[0] == 0xFF && in[1] == 0xFF && in[2] == 0xFF && in[3] == 0xFF;
}
std::int64_t DecodeTmpRegMarkerKey(const std::uint8_t* in);

// A figure code that a board of the search can hold (0xA2 included).
bool IsKnownFigureCode(TFigureCode code);
// Every square holds a known code, each count is 0 or 1..599, and at least
// one count is not 0.
bool IsValidTmpRegRecord(const TTemporaryRegisterItem& item);

// The level of a record: the larger of its two counts.
inline std::uint16_t TmpRegRecordLevel(const TTemporaryRegisterItem& item) {
  return item.MovesMate > item.MovesNoMate ? item.MovesMate : item.MovesNoMate;
}

// A .tmpReg file that cannot be read: the text says what went wrong, the
// path names the file (empty when the error came from an open stream).
class TTmpRegFileError : public std::runtime_error {
 public:
  explicit TTmpRegFileError(const std::string& text, std::string path = {})
      : std::runtime_error(text), m_sPath(std::move(path)) {}
  const std::string& Path() const { return m_sPath; }

 private:
  std::string m_sPath;
};
