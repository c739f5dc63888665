#pragma once
// Decoding a single "LZ4 "/"LZ4e" block or an "lz4 "/"lz4e" container.
//
// The decoder trusts nothing it reads: every length and offset is checked
// before a byte is copied, a header may not claim more output than its
// sequences can produce, and the sequences must produce exactly the size
// the header declares. Damaged data raises TCodecError with
// LZ4_DECOMPRESSION_ERROR_TEXT; the decoder never reads or writes outside
// its buffers.

#include <cstdint>

// block points to blockLength readable bytes: a whole single block, or a
// whole container (then blockLength bounds its sub-blocks).
//
// A null *output gets a new buffer (malloc, a few spare bytes beyond the
// data) that belongs to the caller afterwards. Otherwise *outputSize is the
// capacity of the supplied buffer: a single block is decoded into it as it
// is (it may point inside a larger array) and must fit; for a container the
// buffer is grown with realloc when needed.
//
// On success *outputSize is the uncompressed size. False only when the
// output cannot be allocated (a caller's buffer that failed to grow stays the
// caller's). When a container fails to decode, its output is released and
// *output and *outputSize cleared before TCodecError is thrown; a failing
// single block releases only a buffer the decoder allocated.
bool LZ4Decode(const std::uint8_t* block, std::uint64_t blockLength, std::uint8_t** output, std::uint64_t* outputSize);
