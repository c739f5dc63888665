#pragma once
// The values of a register read in order whatever its storage, as the
// bytes of the plain value array (element after element, little-endian, the
// flags byte first); their checksum (XXH3-64) as a check record holds it
// (check_record.h); and a copy of them in memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "board/global_register.h"

// The bytes of n elements, little-endian, into `out` (n x their size).
template <class TElement>
void ElementBytes(const TElement* elements, std::size_t n, std::uint8_t* out) {
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < sizeof(TElement); ++k)
      out[i * sizeof(TElement) + k] = static_cast<std::uint8_t>(elements[i] >> (8 * k));
}

// A checksum taken piece by piece.
class TValueChecksum {
 public:
  TValueChecksum();
  ~TValueChecksum();
  TValueChecksum(const TValueChecksum&) = delete;
  TValueChecksum& operator=(const TValueChecksum&) = delete;

  void Add(const void* bytes, std::size_t length);
  std::uint64_t Value() const;

 private:
  struct TState;
  TState* m_pState;
};

std::uint64_t ChecksumOfBytes(const void* bytes, std::size_t length);
// Of a whole file; false when it cannot be read.
bool ChecksumOfFile(const std::string& path, std::uint64_t& checksum);

// Hands the register's values to the sink in order, piece by piece: its
// plain array, its open data file or details file, or its packed blocks
// decoded. False with the reason when some cannot be read.
using TValueSink = std::function<void(const std::uint8_t* bytes, std::size_t length)>;
bool ReadRegisterValues(const TGlobalRegister& reg, const TValueSink& sink, std::string& why);
// The checksum of those values.
bool ChecksumOfRegister(const TGlobalRegister& reg, std::uint64_t& checksum, std::string& why);

// A register of the same class and indexing holding the values as a plain
// array in memory; null with the reason when they cannot be read (or do not
// fit in memory).
std::unique_ptr<TGlobalRegister> PlainCopyOfRegister(const TGlobalRegister& reg, std::string& why);
// True when the register holds its values as a complete plain array.
bool HoldsPlainArray(const TGlobalRegister& reg);
