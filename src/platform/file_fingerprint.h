#pragma once
// What a file held when the program last read or wrote it: its size, its
// last write time and a hash of its bytes. Before writing over a file the
// program compares it with this, so that another program's change is seen
// even when the file kept its size, or its time (a coarse clock, a copy
// that keeps times).

#include <cstdint>
#include <string>
#include <string_view>

// 64-bit FNV-1a: the start value, and the step that takes one more piece of
// the bytes, so that a large file can be hashed in pieces.
inline constexpr std::uint64_t BYTES_HASH_SEED = 0xCBF29CE484222325ull;
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t hash = BYTES_HASH_SEED);

struct TFileFingerprint {
  std::string m_sPath;  // empty: nothing recorded
  std::uint64_t m_ullSize = 0;
  std::uint64_t m_ullWriteTime = 0;  // GetFileLastWriteTime
  std::uint64_t m_ullHash = 0;

  bool IsKnown() const { return !m_sPath.empty(); }
  bool operator==(const TFileFingerprint&) const = default;
};

// The fingerprint of bytes just read from or written to the file; the time
// is the file's now.
TFileFingerprint FingerprintOfBytes(const std::string& path, std::string_view bytes);

// The fingerprint of the file as it is now (its bytes read whole); unknown
// (empty path) when it cannot be read, a missing file included.
TFileFingerprint FingerprintOfFile(const std::string& path);

// True when the recorded file still exists and no longer matches the
// record in size, time or bytes. A file that is gone, or nothing recorded,
// is no change: writing then loses nothing.
bool IsFileChangedSince(const TFileFingerprint& recorded);

// "<size>-<hash as 16 hex digits>": the content alone, for records kept in
// files that may be copied without their times.
std::string ContentCheckText(std::uint64_t size, std::uint64_t hash);
