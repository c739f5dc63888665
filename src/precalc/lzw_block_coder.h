#pragma once
// The LZW code of one block of a packed buffer: codes of growing width
// (the bit length of the dictionary's entry count) packed least significant
// bit first, no clear code and no end code, a fresh dictionary per block.
//
// The decoder trusts nothing it reads: a code beyond the dictionary, a code
// running past the block's bytes or a string running past the output area
// ends the decode with -1; it never reads or writes outside its buffers.

#include <cstdint>

#include "precalc/lzw_dictionary.h"

// Codes `count` symbols into `output` (zero-filled, `capacity` bytes) with
// `work` reset from `initial`; the bytes of code, or 0 when they do not fit
// the capacity or a symbol has no code in the initial dictionary (16-bit
// values above 1023 and, with the plain dictionary, the fill value).
template <class TElement, std::uint32_t BlockSize>
std::uint64_t LzwEncodeBlock(TLzwDictionary<TElement, BlockSize>& work,
                             const TLzwDictionary<TElement, BlockSize>& initial, std::uint8_t* output,
                             std::uint64_t capacity, const TElement* source, std::uint64_t count);

// Decodes the code in input[0 .. inputLength) into output (room for
// outputCapacity elements) until at least `wanted` elements are produced;
// the number produced, or -1 for damaged code (which includes code that
// ends before `wanted`).
template <class TElement, std::uint32_t BlockSize>
std::int64_t LzwDecodeBlock(TLzwDictionary<TElement, BlockSize>& work,
                            const TLzwDictionary<TElement, BlockSize>& initial, TElement* output,
                            std::uint64_t outputCapacity, const std::uint8_t* input, std::uint64_t inputLength,
                            std::uint64_t wanted);

// Binary search of a string in the coder's sorted offset array: true and its
// place when it is an entry, else false and the place it would take.
template <class TElement, std::uint32_t BlockSize>
bool LzwFindString(const TLzwDictionary<TElement, BlockSize>& d, const TElement* symbols, std::uint32_t length,
                   std::uint32_t& place);
