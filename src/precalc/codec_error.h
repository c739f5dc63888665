#pragma once
// TCodecError: a compressed block or container that cannot be decoded (bad
// tag, a run or match that leaves its buffer, sizes that do not add up).
// Thrown instead of reading or writing outside a buffer; carries the text
// the program shows for it.

#include <stdexcept>

inline constexpr const char* LZ4_DECOMPRESSION_ERROR_TEXT = "An error occurred during LZ4 decompression.";

class TCodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
