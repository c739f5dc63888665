#include "precalc/lz4_match_table.h"

#include <algorithm>

void TLZ4MatchTable::Enter(std::uint64_t position, std::uint32_t fourBytes) {
  std::vector<std::uint64_t>& bucket = m_Buckets[LZ4BucketOf(fourBytes)];
  if (bucket.size() >= m_Limits.m_nBucketCap)
    bucket.erase(bucket.begin(), bucket.end() - static_cast<std::ptrdiff_t>(m_Limits.m_nBucketKept));
  bucket.push_back(position);
}

void PruneMatchTable(TLZ4MatchTable& table, std::uint64_t currentPosition, std::uint64_t window) {
  if (currentPosition < window) return;
  const std::uint64_t oldestKept = currentPosition - window + 1;
  for (std::vector<std::uint64_t>& bucket : table.m_Buckets) {
    // Entries are ascending, so the outdated ones form a prefix.
    bucket.erase(bucket.begin(), std::lower_bound(bucket.begin(), bucket.end(), oldestKept));
  }
}
