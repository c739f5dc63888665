/*
 * Counts down armed allocation failures separately for each thread.
 */
#include "register/register_allocation.h"

namespace {

thread_local int tl_iSucceedFirst = 0;
thread_local int tl_iFailCount = 0;

}  // namespace

void RegisterAllocationCheckpoint() {
  // Armed with (2, 1), two calls pass, the third throws, the fourth passes.
  if (tl_iFailCount == 0) return;
  if (tl_iSucceedFirst > 0) {
    --tl_iSucceedFirst;
    return;
  }
  --tl_iFailCount;
  throw std::bad_alloc();
}

void InjectRegisterAllocationFailures(int succeedFirst, int failCount) {
  tl_iSucceedFirst = succeedFirst;
  tl_iFailCount = failCount;
}
