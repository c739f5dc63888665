#pragma once
// Numbering of the squares of a run of equal men (two to five of one kind
// and colour) by the rank of their square set among all sets of that size,
// in lexicographic order of the ascending sets: equal men are
// interchangeable, and a rank takes about K! fewer indexes than one 64-way
// digit per man. Sets are drawn from the 64 squares (pieces) or from the 48
// squares a2..h7 (pawns, numbered from square 8).

#include <cstdint>
#include <memory>
#include <vector>

class CMappingCombinationIndexIntoSetBase {
 public:
  virtual ~CMappingCombinationIndexIntoSetBase() = default;
  // C(N, K), the number of indexes.
  virtual std::uint64_t GetCombinationCount() const = 0;
  // The K square bytes of an index, relative to the first square of the
  // range (add 8 for pawns). No range check: index < GetCombinationCount().
  virtual const std::uint8_t* GetSet(std::uint64_t index) const = 0;
  // Rank of K real squares in ascending order (pawns 8..55).
  virtual std::uint64_t GetIndex(const std::uint8_t* squares) const = 0;

  const std::uint8_t* m_pSets = nullptr;  // first byte of the set table
  std::uint64_t m_nK = 0;                 // squares per set
};

template <int N, int K, typename TSquare, int Offset>
class CMappingCombinationIndexIntoSet final : public CMappingCombinationIndexIntoSetBase {
  static_assert(K >= 2 && K <= 5 && (N == 64 || N == 48));

 public:
  CMappingCombinationIndexIntoSet();
  std::uint64_t GetCombinationCount() const override;
  const std::uint8_t* GetSet(std::uint64_t index) const override { return m_aSets.data() + K * index; }
  std::uint64_t GetIndex(const std::uint8_t* squares) const override;

 private:
  std::vector<TSquare> m_aSets;
};

// Binomial coefficient C(n, k) for n up to 64 and k up to 5.
std::uint64_t SmallBinomial(int n, int k);

// The mapping for a run of K (2..5) equal men, pawns or pieces. Throws
// std::bad_alloc when its table cannot be made.
std::unique_ptr<CMappingCombinationIndexIntoSetBase> MakeCombinationMapping(int k, bool pawns);
