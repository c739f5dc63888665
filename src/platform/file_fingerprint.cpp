/*
 * Records a file as path, size, last write time and a 64-bit hash, and later tells whether the
 * file on disk still matches. Size and hash come from the bytes in memory; the time is asked of
 * the path when the record is made.
 */
#include "platform/file_fingerprint.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/change_notification.h"

namespace {

constexpr std::uint64_t HASH_MULTIPLIER = 0x100000001B3ull;
// Room for the longest text: 20 decimal digits, a dash, 16 hex digits and the closing zero make
// 38.
constexpr std::size_t CHECK_TEXT_SIZE = 40;

}  // namespace

std::uint64_t HashBytes(std::string_view bytes, std::uint64_t hash) {
  // Where char is signed, a byte from 0x80 up would without the cast change the upper bits of the
  // hash too.
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * HASH_MULTIPLIER;
  return hash;
}

TFileFingerprint FingerprintOfBytes(const std::string& path, std::string_view bytes) {
  TFileFingerprint print;
  print.m_sPath = path;
  print.m_ullSize = bytes.size();
  print.m_ullWriteTime = GetFileLastWriteTime(path);
  print.m_ullHash = HashBytes(bytes);
  return print;
}

TFileFingerprint FingerprintOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return {};
  return FingerprintOfBytes(path, bytes);
}

bool IsFileChangedSince(const TFileFingerprint& recorded) {
  if (!recorded.IsKnown()) return false;
  const TFileFingerprint now = FingerprintOfFile(recorded.m_sPath);
  return now.IsKnown() && now != recorded;
}

std::string ContentCheckText(std::uint64_t size, std::uint64_t hash) {
  char text[CHECK_TEXT_SIZE];
  std::snprintf(text, sizeof text, "%llu-%016llx", static_cast<unsigned long long>(size),
                static_cast<unsigned long long>(hash));
  return text;
}
