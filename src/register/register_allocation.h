#pragma once
// Allocation of the register's buckets and item arrays. Every allocation of
// the register tables passes RegisterAllocationCheckpoint, so that the
// handling of an exhausted heap (the stores, the bucket conversion, the
// rehash) can be driven on purpose: a test arms a number of failures for its
// own thread.

#include <cstddef>
#include <memory>
#include <new>

// Throws std::bad_alloc when a failure armed on this thread is due.
void RegisterAllocationCheckpoint();

// Arms failures on the calling thread: the next `succeedFirst` allocations
// succeed, the `failCount` after them throw std::bad_alloc. (0, 0) disarms.
void InjectRegisterAllocationFailures(int succeedFirst, int failCount);

// The allocator of the sorted buckets' item arrays.
template <typename T>
struct TRegisterAllocator {
  using value_type = T;
  TRegisterAllocator() = default;
  template <typename U>
  TRegisterAllocator(const TRegisterAllocator<U>&) {}
  T* allocate(std::size_t n) {
    RegisterAllocationCheckpoint();
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) { std::allocator<T>().deallocate(p, n); }
  template <typename U>
  bool operator==(const TRegisterAllocator<U>&) const {
    return true;
  }
  template <typename U>
  bool operator!=(const TRegisterAllocator<U>&) const {
    return false;
  }
};
