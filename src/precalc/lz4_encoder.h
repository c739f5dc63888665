#pragma once
// Compressing into one block: "LZ4 " (plain sequences, offsets below 64 KiB)
// or "LZ4e" (extended sequences reaching back 16 MiB). The encoders search
// every candidate of a bucket, so they are slow but compress well; they are
// used where data is written once and read often.
//
// Common contract: output points to the buffer pointer and outputLength to
// its length. A null *output makes the encoder allocate the buffer (malloc);
// a buffer the caller supplies (from malloc) has capacity *outputLength and
// is grown with realloc when that is below LZ4WorkingCapacity. On success
// *outputLength is the block length and the buffer belongs to the caller,
// who releases it with free. False, with no new output, when the input is
// longer than 0xFFFFFFFF bytes or the output cannot be allocated; a failing
// match table raises std::bad_alloc.

#include <cstdint>

// Capacity that an output buffer needs for an input of sourceLength bytes:
// sourceLength * 105 / 100 + 16, raised where short inputs without matches
// would need a few bytes more.
std::uint64_t LZ4WorkingCapacity(std::uint64_t sourceLength);

// One "LZ4 " block, the buffer shrunk to the block.
bool LZ4Encode(const std::uint8_t* source, std::uint64_t sourceLength, std::uint8_t** output,
               std::uint64_t* outputLength);

// One "LZ4e" block, the buffer shrunk to the block.
bool LZ4eEncode(const std::uint8_t* source, std::uint64_t sourceLength, std::uint8_t** output,
                std::uint64_t* outputLength);

// One "LZ4e" block; the buffer keeps its working capacity so that it can be
// reused for the next bucket.
bool LZ4eEncodeBucket(const std::uint8_t* source, std::uint64_t sourceLength, std::uint8_t** output,
                      std::uint64_t* outputLength);

// LZ4eEncode when extended, else LZ4Encode.
bool LZ4EncodeChunk(const std::uint8_t* source, std::uint64_t sourceLength, std::uint8_t** output,
                    std::uint64_t* outputLength, bool extended);
