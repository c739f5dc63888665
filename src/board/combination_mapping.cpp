/*
 * Turns square sets into ranks and back. The constructor writes every set in lexicographic order,
 * so a set's position in the table is its rank; GetIndex computes that same rank from binomials
 * without searching the table. The two must keep the same order, or an index would no longer lead
 * back to its set.
 */
#include "board/combination_mapping.h"

#include <array>

namespace {

constexpr int kMaxN = 64;
constexpr int kMaxK = 5;

constexpr std::array<std::array<std::uint64_t, kMaxK + 1>, kMaxN + 1> MakeBinomials() {
  std::array<std::array<std::uint64_t, kMaxK + 1>, kMaxN + 1> c{};
  for (int n = 0; n <= kMaxN; ++n) {
    c[n][0] = 1;
    // Pascal's rule; row 0 is set to 0 here because it has no row above. Entries with k > n come
    // out as 0, which GetIndex relies on.
    for (int k = 1; k <= kMaxK; ++k) c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
  }
  return c;
}

constexpr auto kBinomials = MakeBinomials();

}  // namespace

std::uint64_t SmallBinomial(int n, int k) {
  if (n < 0 || k < 0 || n > kMaxN || k > kMaxK) return 0;
  return kBinomials[n][k];
}

template <int N, int K, typename TSquare, int Offset>
CMappingCombinationIndexIntoSet<N, K, TSquare, Offset>::CMappingCombinationIndexIntoSet() {
  m_aSets.resize(static_cast<std::size_t>(K * SmallBinomial(N, K)));
  std::array<int, K> set{};
  for (int i = 0; i < K; ++i) set[i] = i;
  std::size_t at = 0;
  for (;;) {
    for (int i = 0; i < K; ++i) m_aSets[at++] = static_cast<TSquare>(set[i]);
    // Finds the rightmost place that can still rise; place i ends at N - K + i. With N = 64 and K
    // = 2, {0, 63} stops at place 0 and becomes {1, 2}.
    int i = K - 1;
    while (i >= 0 && set[i] == N - K + i) --i;
    if (i < 0) break;
    ++set[i];
    for (int j = i + 1; j < K; ++j) set[j] = set[j - 1] + 1;
  }
  // Taken after the last write, when the table has its final size, since a resize could move the
  // bytes.
  m_pSets = m_aSets.data();
  m_nK = K;
}

template <int N, int K, typename TSquare, int Offset>
std::uint64_t CMappingCombinationIndexIntoSet<N, K, TSquare, Offset>::GetCombinationCount() const {
  return SmallBinomial(N, K);
}

// The sets before a given one: at each place, those that hold a smaller
// element there after the same elements before it. Of the k-subsets of n
// consecutive numbers, C(n, k) - C(n - j, k) start within the lowest j.
template <int N, int K, typename TSquare, int Offset>
std::uint64_t CMappingCombinationIndexIntoSet<N, K, TSquare, Offset>::GetIndex(const std::uint8_t* squares) const {
  std::uint64_t rank = 0;
  int low = 0;  // lowest number still free
  for (int i = 0; i < K; ++i) {
    const int a = squares[i] - Offset;
    const int n = N - low, k = K - i;
    // With N = 64, the set {1, 3} adds C(64, 2) - C(63, 2) = 63 for the sets starting at 0, then
    // 62 - 61 = 1 for {1, 2}, giving rank 64.
    rank += SmallBinomial(n, k) - SmallBinomial(n - (a - low), k);
    low = a + 1;
  }
  return rank;
}

template class CMappingCombinationIndexIntoSet<64, 2, std::uint8_t, 0>;
template class CMappingCombinationIndexIntoSet<48, 2, std::uint8_t, 8>;
template class CMappingCombinationIndexIntoSet<64, 3, std::uint8_t, 0>;
template class CMappingCombinationIndexIntoSet<48, 3, std::uint8_t, 8>;
template class CMappingCombinationIndexIntoSet<64, 4, std::uint8_t, 0>;
template class CMappingCombinationIndexIntoSet<48, 4, std::uint8_t, 8>;
template class CMappingCombinationIndexIntoSet<64, 5, std::uint8_t, 0>;
template class CMappingCombinationIndexIntoSet<48, 5, std::uint8_t, 8>;

std::unique_ptr<CMappingCombinationIndexIntoSetBase> MakeCombinationMapping(int k, bool pawns) {
  // Size and kind share one key: three pawns give 7, three pieces 6. Sizes outside 2 to 5 match no
  // case and yield null.
  switch (k * 2 + (pawns ? 1 : 0)) {
    case 4:
      return std::make_unique<CMappingCombinationIndexIntoSet<64, 2, std::uint8_t, 0>>();
    case 5:
      return std::make_unique<CMappingCombinationIndexIntoSet<48, 2, std::uint8_t, 8>>();
    case 6:
      return std::make_unique<CMappingCombinationIndexIntoSet<64, 3, std::uint8_t, 0>>();
    case 7:
      return std::make_unique<CMappingCombinationIndexIntoSet<48, 3, std::uint8_t, 8>>();
    case 8:
      return std::make_unique<CMappingCombinationIndexIntoSet<64, 4, std::uint8_t, 0>>();
    case 9:
      return std::make_unique<CMappingCombinationIndexIntoSet<48, 4, std::uint8_t, 8>>();
    case 10:
      return std::make_unique<CMappingCombinationIndexIntoSet<64, 5, std::uint8_t, 0>>();
    case 11:
      return std::make_unique<CMappingCombinationIndexIntoSet<48, 5, std::uint8_t, 8>>();
    default:
      return nullptr;
  }
}
