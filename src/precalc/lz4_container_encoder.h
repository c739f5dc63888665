#pragma once
// Compressing into an "lz4 " container: the input cut into equal chunks (the
// last takes the rest), each compressed into an "LZ4 " block on a thread of
// its own, the blocks stored back to back behind a 32-byte header.
//
// Output contract as for the single-block encoders, except that a supplied
// buffer whose capacity *outputLength is below the container is grown with
// realloc, and a failure leaves the output untouched (a buffer that could
// not grow stays the caller's). An exception of a worker (std::bad_alloc)
// reaches the caller after every worker has been joined.

#include <cstdint>

// Inputs of this size or more are worth a thread per core.
inline constexpr std::uint64_t LZ4_MULTITHREAD_THRESHOLD = 2097152;

// One sub-block per physical processor core.
bool LZ4EncodeMultithreaded(const std::uint8_t* source, std::uint64_t sourceLength, std::uint8_t** output,
                            std::uint64_t* outputLength);

// The same with a given number of sub-blocks (at least 1), one thread each.
bool LZ4EncodeContainer(const std::uint8_t* source, std::uint64_t sourceLength, std::uint8_t** output,
                        std::uint64_t* outputLength, std::uint32_t blockCount);

// The compressed save of the temporary register: a container when the image
// has at least LZ4_MULTITHREAD_THRESHOLD bytes and the machine more than one
// core, else one "LZ4 " block exactly as LZ4Encode.
bool CompressTempRegisterImage(const std::uint8_t* source, std::uint64_t sourceLength, std::uint8_t** output,
                               std::uint64_t* outputLength);
