// libFuzzer entry: any bytes given to the LZW block decoder decode within
// the block's output area or end with -1. The first byte picks the element
// size, the block size and the initial dictionary; the rest is the code.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "precalc/lzw_block_coder.h"

namespace {

template <class T, std::uint32_t B>
void Decode(bool plain, const std::uint8_t* code, std::size_t size) {
  using D = TLzwDictionary<T, B>;
  static const std::unique_ptr<D> plainInitial = [] {
    auto d = std::make_unique<D>();
    InitPlainDictionary(*d, sizeof(T) == 1 ? 255 : 1023);
    return d;
  }();
  static const std::unique_ptr<D> seededInitial = [] {
    auto d = std::make_unique<D>();
    InitSeededDictionary(*d);
    return d;
  }();
  static const std::unique_ptr<D> work = std::make_unique<D>();
  std::vector<T> out(B);
  const std::int64_t got =
      LzwDecodeBlock(*work, plain ? *plainInitial : *seededInitial, out.data(), out.size(), code, size, B);
  if (got > static_cast<std::int64_t>(B)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t pick = data[0];
  const bool plain = (pick & 4) != 0;
  switch (pick & 3) {
    case 0:
      Decode<std::uint8_t, 8192>(plain, data + 1, size - 1);
      break;
    case 1:
      Decode<std::uint8_t, 16384>(plain, data + 1, size - 1);
      break;
    case 2:
      Decode<std::uint16_t, 8192>(plain, data + 1, size - 1);
      break;
    default:
      Decode<std::uint16_t, 16384>(plain, data + 1, size - 1);
      break;
  }
  return 0;
}
