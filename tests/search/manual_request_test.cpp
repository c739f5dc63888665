// A manual-control request is served from one consistent copy by one
// thread, however requests and takers meet; under ThreadSanitizer this is
// also the check that no field is read outside the lock.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "board/solve_control.h"

namespace {

struct TPosted {
  std::int16_t slot;
  std::uint16_t moveNumber;
  std::uint8_t reorder;
  std::uint8_t jump;
  TMove move;
};

constexpr TPosted kFirst{3, 4, 1, 0, MakeMove(12, 28)};
constexpr TPosted kSecond{TARGET_ALL_THREADS, 2, 2, 5, MakeMove(6, 21)};

bool IsWholeCopyOf(const TManualRequest& taken, const TPosted& posted) {
  return taken.m_shPlies == posted.moveNumber && taken.m_nReorder == posted.reorder && taken.m_nJump == posted.jump &&
         MovesEqual(taken.m_Move, posted.move);
}

TEST(ManualRequest, IsTakenOnceWithTheStateItSavedPutBack) {
  TSolveControl control;
  control.SetState(TSolveState::Pause, 7);
  control.PostRequest(kFirst.slot, kFirst.moveNumber, kFirst.reorder, kFirst.jump, kFirst.move);

  TManualRequest request;
  // Another slot, a line above the request's, then the slot it names.
  EXPECT_EQ(control.TakeRequest(5, 9, request), TRequestTake::NotPending);
  EXPECT_EQ(control.TakeRequest(3, 3, request), TRequestTake::Unwind);
  ASSERT_EQ(control.TakeRequest(3, 4, request), TRequestTake::Taken);
  EXPECT_TRUE(IsWholeCopyOf(request, kFirst));
  EXPECT_EQ(control.State(), TSolveState::Pause);
  EXPECT_EQ(control.Target(), 7);
  EXPECT_EQ(control.TakeRequest(3, 4, request), TRequestTake::NotPending);

  // A request posted over a request goes back to run once served.
  control.PostRequest(3, 4, 0, 0, TMove{});
  control.PostRequest(3, 4, 0, 1, TMove{});
  ASSERT_EQ(control.TakeRequest(3, 4, request), TRequestTake::Taken);
  EXPECT_EQ(control.State(), TSolveState::Run);

  control.StopAll();
  EXPECT_EQ(control.TakeRequest(3, 4, request), TRequestTake::Stopped);
}

TEST(ManualRequest, TakersNeverSeeAMixOfTwoRequests) {
  TSolveControl control;
  constexpr int kPosts = 2000;
  std::atomic<bool> posting{true};
  std::atomic<int> taken{0};
  std::atomic<int> mixed{0};
  std::vector<std::thread> takers;
  for (const std::int16_t slot : {std::int16_t{3}, std::int16_t{4}, std::int16_t{3}}) {
    takers.emplace_back([&, slot] {
      while (posting.load()) {
        TManualRequest request;
        if (control.TakeRequest(slot, 10, request) != TRequestTake::Taken) continue;
        taken.fetch_add(1);
        if (!IsWholeCopyOf(request, kFirst) && !IsWholeCopyOf(request, kSecond)) mixed.fetch_add(1);
      }
    });
  }
  // On a loaded machine the takers may not run while the posts go by: post
  // on until one of them has taken a request.
  for (int i = 0; i < kPosts || taken.load() == 0; ++i) {
    const TPosted& p = i % 2 == 0 ? kFirst : kSecond;
    control.PostRequest(p.slot, p.moveNumber, p.reorder, p.jump, p.move);
    std::this_thread::yield();
  }
  posting.store(false);
  for (std::thread& t : takers) t.join();
  EXPECT_EQ(mixed.load(), 0);
  EXPECT_GT(taken.load(), 0);
}

// The defence analysis copies its problem while the user may stop the solve:
// the copy reads the cancel mark the stop writes, and takes the last one.
TEST(ManualRequest, ACopyOfTheControlTakesTheCancelMarkOfAStopMeanwhile) {
  TSolveControl source;
  std::atomic<bool> done{false};
  std::thread user([&] {
    for (int i = 0; i < 2000; ++i) {
      source.Cancel();
      source.StartRun();
    }
    source.Cancel();
    done.store(true);
  });
  TSolveControl copy;
  while (!done.load()) copy.CopyControlFrom(source);
  user.join();
  copy.CopyControlFrom(source);
  EXPECT_EQ(copy.m_bCancelled.load(), 1);
  EXPECT_TRUE(copy.IsUnlocked());
}

}  // namespace
