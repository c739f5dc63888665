#pragma once
// The output buffers of the codecs: the caller's own (from malloc) or one
// made for it.

#include <cstdint>
#include <cstdlib>

// An output buffer of at least `capacity` bytes: a new one when *output is
// null, else the caller's, grown when its *outputLength is smaller. Null
// when it cannot be had; the caller's buffer then stays in *output.
inline std::uint8_t* ProvideOutputBuffer(std::uint8_t** output, std::uint64_t outputLength, std::uint64_t capacity) {
  if (*output == nullptr) return static_cast<std::uint8_t*>(std::malloc(capacity));
  if (outputLength >= capacity) return *output;
  auto* grown = static_cast<std::uint8_t*>(std::realloc(*output, capacity));
  if (grown != nullptr) *output = grown;
  return grown;
}
