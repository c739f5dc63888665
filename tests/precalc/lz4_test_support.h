#pragma once
// Shared helpers of the codec tests: seeded test data, owned heap buffers,
// and an independent reader of block sequences for checking stream shape.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "precalc/lz4_decoder.h"

using TBytes = std::vector<std::uint8_t>;

inline TBytes RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  TBytes v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(rng());
  return v;
}

// Text-like data: words from a small vocabulary, so there are many short and
// medium matches at varying distances.
inline TBytes RepetitiveBytes(std::size_t n, std::uint32_t seed) {
  static const char* const words[] = {"mate ", "check ",  "Qh5 ",  "Nf3 ",    "1.e4 e5 ",   "zugzwang ",
                                      "key: ", "threat ", "Kxh7 ", "...Rg8 ", "stalemate ", "\n"};
  std::mt19937 rng(seed);
  TBytes v;
  v.reserve(n + 16);
  while (v.size() < n) {
    const char* w = words[rng() % (sizeof words / sizeof *words)];
    v.insert(v.end(), w, w + std::strlen(w));
  }
  v.resize(n);
  return v;
}

struct TFree {
  void operator()(std::uint8_t* p) const { std::free(p); }
};
using THeapBuffer = std::unique_ptr<std::uint8_t, TFree>;

// A malloc'ed copy of bytes, as the codec's callers hand buffers over.
inline std::uint8_t* HeapCopy(const TBytes& bytes, std::size_t extra = 0) {
  auto* p = static_cast<std::uint8_t*>(std::malloc(bytes.size() + extra + 1));
  if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
  return p;
}

inline std::uint32_t LE32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void PutLE32(TBytes& v, std::size_t at, std::uint32_t x) {
  if (at + 4 > v.size()) throw std::out_of_range("PutLE32");
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x >> 8),
                                 static_cast<std::uint8_t>(x >> 16), static_cast<std::uint8_t>(x >> 24)};
  std::memcpy(v.data() + at, bytes, 4);
}

// A copy of n bytes at p (p may be null when n is 0).
inline TBytes BytesOf(const std::uint8_t* p, std::uint64_t n) {
  TBytes v(n);
  if (n != 0) std::memcpy(v.data(), p, n);
  return v;
}

// Decodes into a new buffer; the buffer is released here.
inline TBytes Decoded(const TBytes& block) {
  std::uint8_t* out = nullptr;
  std::uint64_t size = 0;
  EXPECT_TRUE(LZ4Decode(block.data(), block.size(), &out, &size));
  THeapBuffer owned(out);
  return BytesOf(out, size);
}

// A block header in front of raw sequences.
inline TBytes MakeBlock(const char* tag, std::uint32_t size, const TBytes& sequences) {
  TBytes block(16 + sequences.size(), 0);
  std::memcpy(block.data(), tag, 4);
  PutLE32(block, 4, size);
  PutLE32(block, 8, static_cast<std::uint32_t>(block.size()));
  if (!sequences.empty()) std::memcpy(block.data() + 16, sequences.data(), sequences.size());
  return block;
}

struct TSequence {
  std::uint64_t literals;
  std::uint64_t match;  // 0 for the final run
  std::uint64_t offset;
};

// Reads the sequences of a well-formed block (after its header), written
// separately from the decoder so that it can check the encoder's shape.
inline std::vector<TSequence> ParseSequences(const std::uint8_t* p, std::size_t n, bool extended) {
  std::vector<TSequence> out;
  std::size_t i = 0;
  auto byte = [&]() {
    if (i >= n) throw std::runtime_error("sequence runs off the block");
    return p[i++];
  };
  auto extension = [&]() {
    std::uint64_t s = 0, b;
    do {
      b = byte();
      s += b;
    } while (b == 255);
    return s;
  };
  while (i < n) {
    const std::uint8_t token = byte();
    TSequence s{static_cast<std::uint64_t>(token >> 4), 0, 0};
    if (s.literals == 15) s.literals += extension();
    i += s.literals;
    if (i > n) throw std::runtime_error("literals run off the block");
    if (i == n) {
      out.push_back(s);
      break;
    }
    const unsigned nibble = token & 15;
    s.match = nibble + 4;
    if (extended) {
      int width = 2;
      if (nibble == 15) {
        const std::uint8_t e = byte();
        width = (e & 0x80) ? 3 : 2;
        s.match += e & 0x7F;
        if ((e & 0x7F) == 0x7F) s.match += extension();
      }
      for (int k = 0; k < width; ++k) s.offset |= static_cast<std::uint64_t>(byte()) << (8 * k);
    } else {
      s.offset = byte();
      s.offset |= static_cast<std::uint64_t>(byte()) << 8;
      if (nibble == 15) s.match += extension();
    }
    out.push_back(s);
  }
  return out;
}

inline std::vector<TSequence> ParseBlock(const std::uint8_t* block, std::size_t length) {
  return ParseSequences(block + 16, length - 16, block[3] == 'e');
}
