// Sizing, clearing and exchanging registers, and what happens when memory
// runs out while they grow.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/ticks.h"
#include "register_test_support.h"

namespace {

using namespace register_test;

constexpr std::uint32_t SH_B = 0x0009;
constexpr std::int32_t KEY_B = -3;

class RegisterLifecycle : public ::testing::Test {
 protected:
  void SetUp() override { ResetRegisterGlobals(); }
  void TearDown() override { ResetRegisterGlobals(); }

  // count boards in the main table (mates of 2i+1 plies) and half as many in
  // each of two sub-registers.
  static void Fill(TAggregatedTemporaryChessboardRegister& reg, std::uint32_t count, std::uint32_t first = 0) {
    for (std::uint32_t i = first; i < first + count; ++i) {
      const TChessboard board = NumberedBoard(i);
      reg.Insert(static_cast<std::uint16_t>(2 * (i % 50) + 1), &board, true);
      if (i % 2 == 0) reg.InsertDoubtful(9, &board, SH_A, KEY_A);
      if (i % 2 == 1) reg.InsertDoubtful(11, &board, SH_B, KEY_B);
    }
  }
  static void ExpectFilled(TAggregatedTemporaryChessboardRegister& reg, std::uint32_t count, std::uint32_t first = 0) {
    for (std::uint32_t i = first; i < first + count; ++i) {
      const TChessboard board = NumberedBoard(i);
      const auto plies = static_cast<std::uint16_t>(2 * (i % 50) + 1);
      ASSERT_EQ(reg.Lookup(plies, &board, SH_A, KEY_A), 1) << i;
      if (plies > 2) {
        ASSERT_EQ(reg.Lookup(static_cast<std::uint16_t>(plies - 2), &board, SH_A, KEY_A),
                  i % 2 == 0 && plies - 2 <= 9 ? 255 : 254)
            << i;
      }
    }
  }
};

TEST_F(RegisterLifecycle, SlotCountChangeKeepsEveryEntry) {
  TAggregatedTemporaryChessboardRegister reg;
  reg.SetSlotCount(16);
  Fill(reg, 600);
  const auto* slots = reg.m_Table.m_pSlots;
  reg.SetSlotCount(16);  // same count: nothing happens
  EXPECT_EQ(reg.m_Table.m_pSlots, slots);

  reg.SetSlotCount(1024);
  EXPECT_EQ(reg.m_Table.m_uiSlotCount, 1024u);
  for (const auto& [key, sub] : reg.m_mapDoubtful) EXPECT_EQ(sub->m_Table.m_uiSlotCount, 1024u);
  EXPECT_EQ(reg.GetElementsIn(), 1200u);
  EXPECT_EQ(reg.m_Table.CountItems(), 600u);
  ExpectFilled(reg, 600);

  reg.SetSlotCount(4);
  ExpectFilled(reg, 600);
  EXPECT_EQ(reg.GetDoubtfulElementsIn(), 600u);
}

TEST_F(RegisterLifecycle, ElementCountsAddUpAndBytesReturnToTheSlotArrays) {
  TAggregatedTemporaryChessboardRegister reg;
  reg.SetSlotCount(8);
  const std::int64_t emptyBytes = reg.GetBytesIn();
  EXPECT_EQ(emptyBytes, 8 * 8);
  Fill(reg, 300);
  EXPECT_EQ(reg.GetElementsIn(), reg.m_uiElementsIn.load() + reg.GetDoubtfulElementsIn());
  EXPECT_EQ(reg.GetDoubtfulElementsIn(), 300u);
  EXPECT_GT(reg.GetBytesIn(), emptyBytes + 600 * static_cast<std::int64_t>(sizeof(TTemporaryRegisterItem)));

  reg.RemoveNMovers(21);  // main mates of up to 21 plies, doubtful up to 19
  EXPECT_EQ(reg.m_uiElementsIn.load(), reg.m_Table.CountItems());
  std::uint64_t doubtful = 0;
  for (const auto& [key, sub] : reg.m_mapDoubtful) doubtful += sub->m_Table.CountItems();
  EXPECT_EQ(reg.GetDoubtfulElementsIn(), doubtful);
  EXPECT_EQ(reg.GetElementsIn(), reg.m_uiElementsIn.load() + reg.GetDoubtfulElementsIn());

  // Emptied: the slot arrays are left, and of the buckets only the headers
  // of sorted slots (with their arrays when small enough to keep).
  reg.RemoveNMovers(255);
  EXPECT_EQ(reg.GetElementsIn(), 0u);
  std::int64_t expected = 0;
  for (const auto& [key, sub] : reg.m_mapDoubtful) {
    expected += 8 * 8;
    for (std::uint32_t i = 0; i < 8; ++i) {
      const std::uint64_t word = sub->m_Table.m_pSlots[i].load();
      ASSERT_TRUE(!TRegisterCombinedMap::HasBucket(word) || TRegisterCombinedMap::IsSorted(word));
      if (TRegisterCombinedMap::HasBucket(word))
        expected += SortedBucketBytes(*TRegisterCombinedMap::SortedBucketOf(word));
    }
  }
  EXPECT_EQ(reg.m_llDoubtfulBytes.load(), expected);
}

TEST_F(RegisterLifecycle, ClearModes) {
  TAggregatedTemporaryChessboardRegister reg;
  reg.SetSlotCount(32);
  Fill(reg, 100);
  PinDoubtfulSubRegister(&reg, SH_A, KEY_A);

  // -1: the sub-registers go, the main table stays.
  reg.Clear(-1, true);
  EXPECT_TRUE(reg.m_mapDoubtful.empty());
  EXPECT_EQ(reg.GetDoubtfulElementsIn(), 0u);
  EXPECT_EQ(reg.m_llDoubtfulBytes.load(), 0);
  EXPECT_EQ(reg.GetElementsIn(), 100u);
  EXPECT_EQ(reg.m_mapPins.size(), 1u);  // pins stay

  // 1: the main table is emptied and keeps its slots.
  const auto* slots = reg.m_Table.m_pSlots;
  reg.m_bStoreShortResults = 0;
  reg.Clear(1, true);
  EXPECT_EQ(reg.m_Table.m_pSlots, slots);
  EXPECT_EQ(reg.GetElementsIn(), 0u);
  EXPECT_EQ(reg.m_bStoreShortResults.load(), 1);  // clearing lets short results in again
  const TChessboard board = NumberedBoard(3);
  reg.Insert(3, &board, true);
  EXPECT_EQ(reg.Lookup(3, &board, 0, 0), 1);

  // 0: everything, and the main table has no slots until the next SetSlotCount.
  Fill(reg, 10);
  reg.Clear(0, true);
  EXPECT_FALSE(reg.m_Table.HasSlots());
  EXPECT_EQ(reg.GetElementsIn(), 0u);
  EXPECT_EQ(reg.Lookup(3, &board, 0, 0), 254);
  reg.SetSlotCount(32);
  Fill(reg, 10);
  ExpectFilled(reg, 10);
}

// The program reads its own clock; a round in which the test itself spent
// 600 ms where it expects no repaint proves nothing and is run again.
TEST_F(RegisterLifecycle, ClearingRepaintsTheWindowAtMostEvery600Ms) {
  constexpr std::uint64_t kWithinMs = 599;
  int conclusive = 0;
  for (int round = 0; round < 20 && conclusive == 0; ++round) {
    TRecordingSolve solve;
    TRecordingHost& window = solve.m_Host;
    TAggregatedTemporaryChessboardRegister reg;
    reg.m_pProblem = &solve.m_Control;
    reg.SetSlotCount(1 << 12);
    Fill(reg, 50);
    // No repaint within the first 600 ms, nor at all with noRepaint.
    const std::uint64_t clearing = GetTickCount64();
    reg.Clear(1, false);
    const bool clearedInTime = GetTickCount64() - clearing <= kWithinMs;
    const int repaintsOfTheClear = window.m_iRepaints;
    EXPECT_EQ(reg.m_uiElementsIn.load(), 0u);

    TClearingRepaint repaint(&window, false);
    SleepMilliseconds(650);
    EXPECT_FALSE(repaint.AfterSlot(1022));  // only at slots with the low ten bits set
    const std::uint64_t repainting = GetTickCount64();
    EXPECT_TRUE(repaint.AfterSlot(1023));
    const bool repaintedAgain = repaint.AfterSlot(2047);  // 600 ms must pass again
    const bool checkedInTime = GetTickCount64() - repainting <= kWithinMs;
    TClearingRepaint quiet(&window, true);
    EXPECT_FALSE(quiet.AfterSlot(1023));
    if (!clearedInTime || !checkedInTime) continue;
    ++conclusive;
    EXPECT_EQ(repaintsOfTheClear, 0);
    EXPECT_FALSE(repaintedAgain);
    EXPECT_EQ(window.m_iRepaints, 1);
  }
  EXPECT_EQ(conclusive, 1) << "every round took longer than 600 ms";
}

TEST_F(RegisterLifecycle, SwapExchangesEverythingButTheLocks) {
  TAggregatedTemporaryChessboardRegister a;
  TAggregatedTemporaryChessboardRegister b;
  a.SetSlotCount(16);
  b.SetSlotCount(64);
  Fill(a, 40);
  a.m_bStoreShortResults = 0;
  a.m_Quota.m_uiCapacity = 1234;
  PinDoubtfulSubRegister(&a, SH_A, KEY_A);

  a.Swap(b);
  EXPECT_EQ(a.GetElementsIn(), 0u);
  EXPECT_EQ(a.m_uiSlotCount, 64u);
  EXPECT_EQ(b.m_uiSlotCount, 16u);
  EXPECT_EQ(b.GetElementsIn(), 80u);
  EXPECT_EQ(b.m_bStoreShortResults.load(), 0);
  EXPECT_EQ(b.m_Quota.m_uiCapacity, 1234u);
  EXPECT_EQ(b.m_mapPins.size(), 1u);
  EXPECT_TRUE(a.m_mapPins.empty());
  ExpectFilled(b, 40);
  // The sub-registers now count into b.
  for (const auto& [key, sub] : b.m_mapDoubtful) EXPECT_EQ(sub->m_pOwner, &b);
  b.RemoveNMovers(13);
  EXPECT_EQ(b.GetDoubtfulElementsIn(), 0u);
  EXPECT_EQ(a.GetDoubtfulElementsIn(), 0u);
}

TEST_F(RegisterLifecycle, SwapContentsLeavesTheRegistersOwnFields) {
  TAggregatedTemporaryChessboardRegister problemRegister;
  TAggregatedTemporaryChessboardRegister analysis;
  problemRegister.SetSlotCount(32);
  analysis.SetSlotCount(32);
  Fill(problemRegister, 30);
  problemRegister.m_Quota.m_uiCapacity = 777;

  problemRegister.SwapContents(analysis);
  EXPECT_EQ(problemRegister.GetElementsIn(), 0u);
  EXPECT_EQ(problemRegister.m_Quota.m_uiCapacity, 777u);  // stays with its object
  EXPECT_EQ(analysis.GetElementsIn(), 60u);
  for (const auto& [key, sub] : analysis.m_mapDoubtful) EXPECT_EQ(sub->m_pOwner, &analysis);

  // The analysis searches on the empty register and swaps back.
  const TChessboard extra = NumberedBoard(500);
  problemRegister.Insert(9, &extra, true);
  problemRegister.InsertDoubtful(9, &extra, SH_A, KEY_A);
  problemRegister.SwapContents(analysis);
  EXPECT_EQ(problemRegister.GetElementsIn(), 60u);
  EXPECT_EQ(analysis.GetElementsIn(), 2u);
  ExpectFilled(problemRegister, 30);
  EXPECT_EQ(problemRegister.Lookup(9, &extra, SH_A, KEY_A), 254);
  // Removals in a sub-register lower its present owner's count.
  problemRegister.RemoveNMovers(13);
  EXPECT_EQ(problemRegister.GetDoubtfulElementsIn(), 0u);
  EXPECT_EQ(analysis.GetDoubtfulElementsIn(), 1u);
}

TEST_F(RegisterLifecycle, FailedStoreReleasesItsSlotAndLogs) {
  TTemporaryFolder folder;
  SetRegisterLogDirectory(folder.Path().string());
  TAggregatedTemporaryChessboardRegister reg;
  TOwnerControl owner(reg);
  owner.m_Settings.m_bRegisterInfoLog = true;
  reg.SetSlotCount(1);
  const TChessboard board = NumberedBoard(1);

  InjectRegisterAllocationFailures(0, 1);  // the slot's first bucket
  reg.Insert(5, &board, true);
  EXPECT_EQ(reg.GetElementsIn(), 0u);
  // The slot was released: a lookup, a store and a removal pass get through.
  EXPECT_EQ(reg.Lookup(5, &board, 0, 0), 254);
  reg.Insert(5, &board, true);
  EXPECT_EQ(reg.Lookup(5, &board, 0, 0), 1);
  EXPECT_EQ(reg.RemoveNMovers(5), 1u);

  const std::vector<std::string> lines = ReadLines(folder.Path() / "registerInfo.log");
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Exception caught in method TChessboardRegister::Insert, msg params: 0, 0");
  EXPECT_EQ(lines[1], "\t\t\tElementsIn= 0, DoubtfulElementsIn=0");
  EXPECT_EQ(lines[2], "EmptySomeDataWhenRegisterFull started, msg params: 0, 0");
}

TEST_F(RegisterLifecycle, BucketConversionRetriesOnceThenDropsTheStore) {
  TAggregatedTemporaryChessboardRegister reg;
  reg.SetSlotCount(1);
  for (std::uint32_t i = 0; i < 8; ++i) {
    const TChessboard board = NumberedBoard(i);
    reg.Insert(7, &board, true);
  }
  const TChessboard ninth = NumberedBoard(8);
  const std::uint64_t inlineWord = reg.m_Table.m_pSlots[0].load();

  InjectRegisterAllocationFailures(0, 2);  // both tries of the conversion
  reg.Insert(7, &ninth, true);
  EXPECT_EQ(reg.m_Table.m_pSlots[0].load(), inlineWord);  // slot restored and released
  EXPECT_EQ(reg.GetElementsIn(), 8u);
  EXPECT_EQ(reg.Lookup(7, &ninth, 0, 0), 254);

  InjectRegisterAllocationFailures(0, 1);  // the retry succeeds
  reg.Insert(7, &ninth, true);
  EXPECT_TRUE(TRegisterCombinedMap::IsSorted(reg.m_Table.m_pSlots[0].load()));
  EXPECT_EQ(reg.GetElementsIn(), 9u);
  for (std::uint32_t i = 0; i < 9; ++i) {
    const TChessboard board = NumberedBoard(i);
    EXPECT_EQ(reg.Lookup(7, &board, 0, 0), 1) << i;
  }
}

TEST_F(RegisterLifecycle, FailedSubRegisterCreationStoresNothing) {
  TAggregatedTemporaryChessboardRegister reg;
  reg.SetSlotCount(16);
  const TChessboard board = NumberedBoard(1);
  InjectRegisterAllocationFailures(0, 1);  // the new sub-register's slot array
  reg.InsertDoubtful(5, &board, SH_A, KEY_A);
  EXPECT_TRUE(reg.m_mapDoubtful.empty());
  EXPECT_EQ(reg.GetDoubtfulElementsIn(), 0u);
  EXPECT_EQ(reg.m_llDoubtfulBytes.load(), 0);
  reg.InsertDoubtful(5, &board, SH_A, KEY_A);
  EXPECT_EQ(reg.Lookup(5, &board, SH_A, KEY_A), 255);
}

TEST_F(RegisterLifecycle, RehashOutOfMemoryDropsTheEntries) {
  TAggregatedTemporaryChessboardRegister reg;
  reg.SetSlotCount(16);
  Fill(reg, 200);
  // The new array and a few buckets succeed, then one allocation fails: what
  // was moved goes back, the rehash reports failure and the entries go.
  InjectRegisterAllocationFailures(5, 1);
  reg.SetSlotCount(256);
  EXPECT_EQ(reg.m_Table.m_uiSlotCount, 256u);
  EXPECT_EQ(reg.m_uiElementsIn.load(), 0u);
  EXPECT_EQ(reg.m_Table.CountItems(), 0u);
  // The sub-registers were rehashed without trouble.
  EXPECT_EQ(reg.GetDoubtfulElementsIn(), 200u);
  Fill(reg, 200);
  ExpectFilled(reg, 200);
}

TEST_F(RegisterLifecycle, RehashThatCannotPutBackEndsInAnError) {
  TAggregatedTemporaryChessboardRegister reg;
  reg.SetSlotCount(16);
  Fill(reg, 100);
  // Enough successes that some old slots were emptied before the failure:
  // the items moved out of them cannot go back.
  InjectRegisterAllocationFailures(30, 1000000);
  try {
    reg.SetSlotCount(256);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Out of memory in TRegisterCombinedMap::Rehash");
  }
  InjectRegisterAllocationFailures(0, 0);
  EXPECT_EQ(reg.m_uiElementsIn.load(), 0u);
  EXPECT_EQ(reg.m_Table.CountItems(), 0u);
  // Usable again.
  reg.SetSlotCount(256);
  Fill(reg, 100, 1000);
  ExpectFilled(reg, 100, 1000);
}

}  // namespace
