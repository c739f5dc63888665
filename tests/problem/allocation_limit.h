#pragma once
// A limit on single allocations of the test executable, so that a test can
// see how code behaves when memory runs out: while a limit is set, every
// operator new of more bytes than the limit throws std::bad_alloc.

#include <cstddef>

class TAllocationLimit {
 public:
  explicit TAllocationLimit(std::size_t largestAllowed);
  ~TAllocationLimit();
  TAllocationLimit(const TAllocationLimit&) = delete;
  TAllocationLimit& operator=(const TAllocationLimit&) = delete;
};
