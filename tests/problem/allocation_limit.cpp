/*
 * Replaces the global allocation operators by malloc and free behind one size check, which the
 * limit object switches on and off. The limit lives in one process-wide atomic and the destructor
 * stores 0, not the earlier value, so limits do not nest.
 */
#include "allocation_limit.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_LargestAllowed{0};  // 0: no limit

void* Allocate(std::size_t size) {
  const std::size_t limit = g_LargestAllowed.load(std::memory_order_relaxed);
  if (limit != 0 && size > limit) throw std::bad_alloc();
  // malloc(0) may return null, which would look like exhausted memory; one byte is asked for
  // instead.
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

TAllocationLimit::TAllocationLimit(std::size_t largestAllowed) { g_LargestAllowed.store(largestAllowed); }
TAllocationLimit::~TAllocationLimit() { g_LargestAllowed.store(0); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The exception has to become null here, since leaving a noexcept function would terminate.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
