// libFuzzer entry: any bytes taken as a packed image are refused by the
// buffer's checks or read element by element and whole without a read or
// write outside the buffer. The first byte picks the reader instance (its
// low two bits) and the dictionary (bit 2); the rest is the image.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "precalc/random_access_lzw_buffer.h"

namespace {

template <class TReader>
void Read(bool plain, const std::uint8_t* image, std::size_t size) {
  TReader reader(plain);
  std::string error;
  if (!reader.LoadImage(std::vector<std::uint8_t>(image, image + size), error)) return;
  const std::uint64_t count = reader.GetElementCount();
  // A few elements of each block, then the whole-buffer scans.
  for (std::uint64_t i = 0; i < count && i < (1u << 22); i += 4093) reader.Get(i, false);
  if (count > 0) reader.Get(count - 1, true);
  if (count <= (1u << 22)) {
    const auto [all, n] = reader.UnpackAll();
    if (all != nullptr && n != count) std::abort();
    std::free(all);
    std::set<std::uint64_t> indexes;
    reader.FindMaxValueIndexes(indexes, 16);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool plain = (data[0] & 4) != 0;
  switch (data[0] & 3) {
    case 0:
      Read<TPackedReader8K8>(plain, data + 1, size - 1);
      break;
    case 1:
      Read<TPackedReader8K16>(plain, data + 1, size - 1);
      break;
    case 2:
      Read<TPackedReader16K8>(plain, data + 1, size - 1);
      break;
    default:
      Read<TPackedReader16K16>(plain, data + 1, size - 1);
      break;
  }
  return 0;
}
