#include "precalc/lz4_container_encoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/processors.h"
#include "precalc/joined_threads.h"
#include "precalc/lz4_block_format.h"
#include "precalc/lz4_encoder.h"
#include "precalc/output_buffer.h"

namespace {

constexpr std::uint64_t CHUNK_ALIGNMENT = 16;

// One compressed sub-block; its buffer is released unless handed on.
struct TSlot {
  std::uint8_t* m_pBuffer = nullptr;
  std::uint64_t m_nLength = 0;
  ~TSlot() { std::free(m_pBuffer); }
};

}  // namespace

bool LZ4EncodeContainer(const std::uint8_t* source, std::uint64_t sourceLength, std::uint8_t** output,
                        std::uint64_t* outputLength, std::uint32_t blockCount) {
  // Step 1: refuse an input larger than a block format can describe
  if (sourceLength > LZ4_MAX_INPUT) return false;
  // Step 2: split the input into one aligned chunk per block
  const std::uint32_t count = std::max<std::uint32_t>(blockCount, 1);
  std::uint64_t chunk = (sourceLength + count - 1) / count;
  chunk = (chunk + CHUNK_ALIGNMENT - 1) / CHUNK_ALIGNMENT * CHUNK_ALIGNMENT;

  // Steps 3 and 4: compress the chunks side by side, one thread each. With many blocks and a small input the aligned
  // chunks can reach the end early; the blocks past it are empty.
  std::vector<TSlot> slots(count);
  RunJoinedThreads(count, [&](std::uint32_t i) {
    const std::uint64_t begin = std::min(sourceLength, i * chunk);
    const std::uint64_t length = i + 1 == count ? sourceLength - begin : std::min(chunk, sourceLength - begin);
    TSlot& slot = slots[i];
    if (!LZ4EncodeChunk(source + begin, length, &slot.m_pBuffer, &slot.m_nLength, false)) {
      slot.m_pBuffer = nullptr;
      slot.m_nLength = 0;
    }
  });

  // Step 5: every block must have compressed, and their sum must fit one container body
  std::uint64_t body = 0;
  for (const TSlot& slot : slots) {
    if (slot.m_pBuffer == nullptr || slot.m_nLength == 0) return false;
    body += slot.m_nLength;
  }
  if (body > LZ4_MAX_BLOCK) return false;

  // Step 6: an output buffer that holds the header and the body, new or the caller's grown
  const std::uint64_t total = body + LZ4_CONTAINER_HEADER_SIZE;
  std::uint8_t* out = ProvideOutputBuffer(output, *outputLength, total);
  if (out == nullptr) return false;

  // Step 7: write the header, then the blocks one after another
  std::memcpy(out, LZ4_CONTAINER_TAG, 4);
  WriteLE32(out + LZ4_CONTAINER_SIZE_OFFSET, static_cast<std::uint32_t>(sourceLength));
  WriteLE32(out + LZ4_CONTAINER_BODY_OFFSET, static_cast<std::uint32_t>(body));
  WriteLE32(out + LZ4_CONTAINER_COUNT_OFFSET, count);
  std::memset(out + LZ4_CONTAINER_COUNT_OFFSET + 4, 0, LZ4_CONTAINER_HEADER_SIZE - LZ4_CONTAINER_COUNT_OFFSET - 4);
  std::uint64_t at = LZ4_CONTAINER_HEADER_SIZE;
  for (const TSlot& slot : slots) {
    std::memcpy(out + at, slot.m_pBuffer, slot.m_nLength);
    at += slot.m_nLength;
  }
  *output = out;
  *outputLength = total;
  return true;
}

bool LZ4EncodeMultithreaded(const std::uint8_t* source, std::uint64_t sourceLength, std::uint8_t** output,
                            std::uint64_t* outputLength) {
  const unsigned cores = GetNumberOfProcessorCores(false, true);
  return LZ4EncodeContainer(source, sourceLength, output, outputLength, cores);
}

bool CompressTempRegisterImage(const std::uint8_t* source, std::uint64_t sourceLength, std::uint8_t** output,
                               std::uint64_t* outputLength) {
  if (sourceLength >= LZ4_MULTITHREAD_THRESHOLD && GetNumberOfProcessorCores(false, true) > 1)
    return LZ4EncodeMultithreaded(source, sourceLength, output, outputLength);
  return LZ4Encode(source, sourceLength, output, outputLength);
}
