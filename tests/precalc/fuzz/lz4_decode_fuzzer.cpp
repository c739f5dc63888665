// libFuzzer entry: any bytes given to the decoder decode or raise TCodecError.
#include <cstdint>
#include <cstdlib>

#include "precalc/codec_error.h"
#include "precalc/lz4_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t* out = nullptr;
  std::uint64_t length = 0;
  try {
    LZ4Decode(data, size, &out, &length);
  } catch (const TCodecError&) {
  }
  std::free(out);
  return 0;
}
