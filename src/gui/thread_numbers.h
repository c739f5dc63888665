#pragma once
// The numbers under which the progress panel lists a solve's threads, so
// that the user can follow one of them. A thread is known by its key (the
// node stack of its outermost search context); its number comes from the
// slot id of the context that reported, counted from the first slot of the
// deepest multithreading level.

#include <cstdint>
#include <map>

// First slot id of the numbered threads: w x (min(p, 64) + 1)^(levels - 2),
// or w below three levels; w the workers per level, p the branching of the
// levels above (w, or the previous root thread count when that is smaller).
std::int32_t ThreadNumberBase(int levels, int workersPerLevel, int branching);

class TThreadNumbers {
 public:
  struct TNumbered {
    std::int32_t m_nNumber;
    // The number was new or changed and the key is now the only one.
    bool m_bSingle;
  };

  // The key's number after a report from `slot`: slot - base + 1 with more
  // than one level and a slot at or past the base (a key whose number
  // differs takes the new one); otherwise a key keeps the number it had, and
  // a new key gets the next free place in the order of arrival.
  TNumbered Register(const void* key, std::int32_t slot, std::int32_t base, int levels);
  // -1 when the key has no number.
  std::int32_t NumberOf(const void* key) const;
  void Forget(const void* key) { m_Numbers.erase(key); }
  void Clear() { m_Numbers.clear(); }
  std::size_t Size() const { return m_Numbers.size(); }

 private:
  std::map<const void*, std::int32_t> m_Numbers;
};
