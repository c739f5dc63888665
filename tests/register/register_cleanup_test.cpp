// Clean-up of the temporary register when it reaches its quota: what goes,
// in which order, and the registerInfo.log trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/memory_status.h"
#include "platform/ticks.h"
#include "register_test_support.h"

namespace {

using namespace register_test;

constexpr std::uint32_t SH_C = 0x0081;
constexpr std::int32_t KEY_C = 2;

class RegisterCleanup : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRegisterGlobals();
    SetRegisterLogDirectory(m_Folder.Path().string());
    m_Owner.m_Settings.m_bRegisterInfoLog = true;
    m_Reg.SetSlotCount(256);
  }
  void TearDown() override { ResetRegisterGlobals(); }

  // Boards [first, first + count) stored in the main table.
  void StoreMain(std::uint32_t first, std::uint32_t count, std::uint16_t plies, bool mate) {
    for (std::uint32_t i = first; i < first + count; ++i) {
      const TChessboard board = NumberedBoard(i);
      m_Reg.Insert(plies, &board, mate);
    }
  }
  std::uint32_t CountKnown(std::uint32_t first, std::uint32_t count, std::uint16_t plies) {
    std::uint32_t known = 0;
    for (std::uint32_t i = first; i < first + count; ++i) {
      const TChessboard board = NumberedBoard(i);
      if (m_Reg.Lookup(plies, &board, 0, 0) != 254) ++known;
    }
    return known;
  }
  std::vector<std::string> Log() { return ReadLines(m_Folder.Path() / "registerInfo.log"); }
  // The message lines of the log, without their count lines.
  std::vector<std::string> Messages() {
    std::vector<std::string> messages;
    for (const std::string& line : Log()) {
      if (line.rfind("\t\t\t", 0) != 0) messages.push_back(line);
    }
    return messages;
  }
  static bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  TTemporaryFolder m_Folder;
  TAggregatedTemporaryChessboardRegister m_Reg;
  TOwnerControl m_Owner{m_Reg};
};

TEST_F(RegisterCleanup, ShortResultsGoFirstThenLevelByLevel) {
  SetEntryQuota(m_Reg, 1000);
  StoreMain(0, 300, 3, false);    // 3-ply refutations
  StoreMain(300, 300, 5, true);   // mates in 5 plies
  StoreMain(600, 400, 9, false);  // 9-ply refutations
  ASSERT_EQ(m_Reg.GetElementsIn(), 1000u);
  ASSERT_TRUE(m_Reg.IsFull());

  EmptySomeDataWhenRegisterFull(&m_Reg, false);
  // 300 three-ply results are less than a third of the capacity: they are
  // not stored any more. Then 5 and 4 plies go, which leaves 60 % free.
  EXPECT_EQ(CountKnown(0, 300, 3), 0u);
  EXPECT_EQ(CountKnown(300, 300, 5), 0u);
  EXPECT_EQ(CountKnown(600, 400, 9), 400u);
  EXPECT_EQ(m_Reg.GetElementsIn(), 400u);
  EXPECT_EQ(m_Reg.m_bStoreShortResults.load(), 0);
  EXPECT_EQ(g_shRegisterCleanupLastLevel.load(), 5);

  const std::vector<std::string> expected = {
      "EmptySomeDataWhenRegisterFull started, msg params: 0, 0",
      "TAggregatedTemporaryChessboardRegister::RemoveNMovers start., msg params: 3, 0",
      "TTemporaryChessboardRegister::RemoveNMovers start., msg params: 3, 0",
      "TTemporaryChessboardRegister::RemoveNMovers complete., msg params: 3, 0",
      "TAggregatedTemporaryChessboardRegister::RemoveNMovers complete., msg params: 3, 0",
      "TAggregatedTemporaryChessboardRegister::RemoveNMovers start., msg params: 5, 0",
      "TTemporaryChessboardRegister::RemoveNMovers start., msg params: 5, 0",
      "TTemporaryChessboardRegister::RemoveNMovers complete., msg params: 5, 0",
      "TAggregatedTemporaryChessboardRegister::RemoveNMovers complete., msg params: 5, 0",
      "TAggregatedTemporaryChessboardRegister::RemoveNMovers start., msg params: 4, 0",
      "TTemporaryChessboardRegister::RemoveNMovers start., msg params: 4, 0",
      "TTemporaryChessboardRegister::RemoveNMovers complete., msg params: 4, 0",
      "TAggregatedTemporaryChessboardRegister::RemoveNMovers complete., msg params: 4, 0",
      "EmptySomeDataWhenRegisterFull complete, msg params: 0, 0",
  };
  EXPECT_EQ(Messages(), expected);
  // Each message has its count line: the register's counts at that moment.
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 2 * expected.size());
  EXPECT_EQ(log[1], "\t\t\tElementsIn= 1000, DoubtfulElementsIn=0");
  EXPECT_EQ(log[7], "\t\t\tElementsIn= 700, DoubtfulElementsIn=0");
  EXPECT_EQ(log.back(), "\t\t\tElementsIn= 400, DoubtfulElementsIn=0");

  // Short results are refused from now on; longer ones still go in.
  const TChessboard board = NumberedBoard(5000);
  m_Reg.Insert(3, &board, true);
  EXPECT_EQ(m_Reg.Lookup(3, &board, 0, 0), 254);
  m_Reg.Insert(5, &board, true);
  EXPECT_EQ(m_Reg.Lookup(5, &board, 0, 0), 1);
}

TEST_F(RegisterCleanup, NothingRemovableRunsEveryLevelAndLogsTheFailure) {
  SetEntryQuota(m_Reg, 1000);
  StoreMain(0, 900, 301, false);  // beyond every level the loop reaches
  EmptySomeDataWhenRegisterFull(&m_Reg, false);
  EXPECT_EQ(m_Reg.GetElementsIn(), 900u);
  EXPECT_EQ(g_shRegisterCleanupLastLevel.load(), 255);
  std::vector<std::string> messages = Messages();
  std::vector<int> levels;
  for (const std::string& line : messages) {
    const std::string prefix = "TAggregatedTemporaryChessboardRegister::RemoveNMovers start., msg params: ";
    if (line.rfind(prefix, 0) == 0) levels.push_back(std::stoi(line.substr(prefix.size())));
  }
  // 3 (the short results), then n and n - 1 for n = 5, 7, ..., 255.
  ASSERT_EQ(levels.size(), 1u + 2 * 126);
  EXPECT_EQ(levels[0], 3);
  EXPECT_EQ(levels[1], 5);
  EXPECT_EQ(levels[2], 4);
  EXPECT_EQ(levels[levels.size() - 2], 255);
  EXPECT_EQ(levels.back(), 254);
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[messages.size() - 2], "!!!! EmptySomeDataWhenRegisterFull failed., msg params: 0, 0");
  EXPECT_EQ(messages.back(), "EmptySomeDataWhenRegisterFull complete, msg params: 0, 0");

  // The next clean-up starts two levels below the last one (and no longer
  // tries the short results: their flag is down).
  std::filesystem::remove(m_Folder.Path() / "registerInfo.log");
  m_Reg.m_ullLastCleanupTick = 0;
  EmptySomeDataWhenRegisterFull(&m_Reg, false);
  messages = Messages();
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[1], "TAggregatedTemporaryChessboardRegister::RemoveNMovers start., msg params: 253, 0");
}

TEST_F(RegisterCleanup, UnpinnedDoubtfulResultsAloneCanBeEnough) {
  SetEntryQuota(m_Reg, 100000);
  // 0x1001 doubtful entries under a key whose pin count went back to 0.
  PinDoubtfulSubRegister(&m_Reg, SH_A, KEY_A);
  for (std::uint32_t i = 0; i < 0x1001; ++i) {
    const TChessboard board = NumberedBoard(i);
    m_Reg.InsertDoubtful(7, &board, SH_A, KEY_A);
  }
  EXPECT_EQ(RemoveDoubtful(&m_Reg, SH_A, KEY_A), 0u);  // only unpins
  // A pinned key keeps its results.
  PinDoubtfulSubRegister(&m_Reg, SH_C, KEY_C);
  for (std::uint32_t i = 0; i < 10; ++i) {
    const TChessboard board = NumberedBoard(i);
    m_Reg.InsertDoubtful(7, &board, SH_C, KEY_C);
  }
  StoreMain(20000, 50, 3, true);
  std::filesystem::remove(m_Folder.Path() / "registerInfo.log");

  EmptySomeDataWhenRegisterFull(&m_Reg, false);
  EXPECT_EQ(m_Reg.GetDoubtfulElementsIn(), 10u);
  EXPECT_EQ(m_Reg.m_mapDoubtful.at(CombinedHeuristicsKey(SH_A, KEY_A))->GetElementsIn(), 0u);
  EXPECT_EQ(CountKnown(20000, 50, 3), 50u);  // the 3-ply results were not touched
  EXPECT_EQ(m_Reg.m_bStoreShortResults.load(), 1);
  const std::vector<std::string> expected = {
      "EmptySomeDataWhenRegisterFull started, msg params: 0, 0",
      "RemoveDoubtful start., msg params: 5, 7",
      "RemoveDoubtful complete., msg params: 5, 7",
      "EmptySomeDataWhenRegisterFull complete, msg params: 0, 0",
  };
  EXPECT_EQ(Messages(), expected);
  // The emptied sub-register stays in the map, with its slots, for reuse.
  const TChessboard board = NumberedBoard(1);
  m_Reg.InsertDoubtful(7, &board, SH_A, KEY_A);
  EXPECT_EQ(m_Reg.Lookup(7, &board, SH_A, KEY_A), 255);
}

TEST_F(RegisterCleanup, PinnedTwiceNeedsThreeRemovals) {
  PinDoubtfulSubRegister(&m_Reg, SH_A, KEY_A);
  PinDoubtfulSubRegister(&m_Reg, SH_A, KEY_A);
  for (std::uint32_t i = 0; i < 20; ++i) {
    const TChessboard board = NumberedBoard(i);
    m_Reg.InsertDoubtful(9, &board, SH_A, KEY_A);
  }
  EXPECT_EQ(RemoveDoubtful(&m_Reg, SH_A, KEY_A), 0u);
  EXPECT_EQ(RemoveDoubtful(&m_Reg, SH_A, KEY_A), 0u);
  EXPECT_EQ(m_Reg.GetDoubtfulElementsIn(), 20u);
  EXPECT_EQ(RemoveDoubtful(&m_Reg, SH_A, KEY_A), 20u);
  EXPECT_EQ(m_Reg.GetDoubtfulElementsIn(), 0u);
  EXPECT_EQ(m_Reg.GetElementsIn(), 0u);
  EXPECT_EQ(m_Reg.m_mapPins.at(CombinedHeuristicsKey(SH_A, KEY_A)), 0);
  // A key that never had a sub-register is entered with no pins.
  EXPECT_EQ(RemoveDoubtful(&m_Reg, SH_C, KEY_C), 0u);
  EXPECT_EQ(m_Reg.m_mapPins.size(), 2u);
}

TEST_F(RegisterCleanup, SubRegisterRemovalKeepsLongerDoubtfulResults) {
  const TChessboard removed = NumberedBoard(1);
  const TChessboard kept = NumberedBoard(2);
  // 'mate not doubtful' 5 and 'mate doubtful' 3 or 4.
  m_Reg.InsertDoubtfulResult(5, &removed, SH_A, KEY_A, false);
  m_Reg.InsertDoubtfulResult(3, &removed, SH_A, KEY_A, true);
  m_Reg.InsertDoubtfulResult(5, &kept, SH_A, KEY_A, false);
  m_Reg.InsertDoubtfulResult(4, &kept, SH_A, KEY_A, true);
  TAggregatedTemporaryChessboardRegister::TSubRegister* sub = m_Reg.m_mapDoubtful.begin()->second;
  EXPECT_EQ(sub->RemoveNMovers(5), 1u);
  EXPECT_FALSE(EntryOf(*sub, removed).has_value());
  EXPECT_EQ(EntryOf(*sub, kept), (TEntry{5, 4}));
  EXPECT_EQ(m_Reg.GetDoubtfulElementsIn(), 1u);
  // The main table's bound is n for both counts.
  const TChessboard main = NumberedBoard(3);
  m_Reg.Insert(5, &main, false);
  EXPECT_EQ(m_Reg.RemoveNMovers(5), 1u);
}

TEST_F(RegisterCleanup, RemovalFromInlineAndSortedSlots) {
  TAggregatedTemporaryChessboardRegister reg;
  reg.SetSlotCount(1);
  // Inline: two adjacent matching items between two that stay.
  const std::uint16_t inlinePlies[4] = {9, 3, 3, 9};
  for (std::uint32_t i = 0; i < 4; ++i) {
    const TChessboard board = NumberedBoard(i);
    reg.Insert(inlinePlies[i], &board, true);
  }
  EXPECT_EQ(reg.RemoveNMovers(3), 2u);
  const TInlineBucket* bucket = TRegisterCombinedMap::InlineBucketOf(reg.m_Table.m_pSlots[0].load());
  ASSERT_EQ(bucket->m_ullCount, 2u);
  EXPECT_EQ(bucket->m_Items[0].MovesMate, 9);
  EXPECT_EQ(bucket->m_Items[1].MovesMate, 9);
  const TChessboard third = NumberedBoard(3);
  EXPECT_EQ(reg.Lookup(9, &third, 0, 0), 1);
  // An inline bucket emptied by a removal is given back.
  EXPECT_EQ(reg.RemoveNMovers(9), 2u);
  EXPECT_FALSE(TRegisterCombinedMap::HasBucket(reg.m_Table.m_pSlots[0].load()));
  EXPECT_EQ(reg.GetElementsIn(), 0u);

  // Sorted, some match (three or more: the kept ones are rebuilt).
  for (std::uint32_t i = 0; i < 20; ++i) {
    const TChessboard board = NumberedBoard(i);
    reg.Insert(i % 2 == 0 ? 3 : 11, &board, false);
  }
  EXPECT_EQ(reg.RemoveNMovers(3), 10u);
  for (std::uint32_t i = 0; i < 20; ++i) {
    const TChessboard board = NumberedBoard(i);
    EXPECT_EQ(reg.Lookup(3, &board, 0, 0), i % 2 == 0 ? 254 : 0) << i;
  }
  // One or two matches are taken out where they stand.
  const TChessboard extra = NumberedBoard(100);
  reg.Insert(5, &extra, false);
  EXPECT_EQ(reg.RemoveNMovers(5), 1u);
  EXPECT_EQ(reg.GetElementsIn(), 10u);
  const TRegisterItemArray& items = TRegisterCombinedMap::SortedBucketOf(reg.m_Table.m_pSlots[0].load())->m_Items;
  for (std::size_t i = 1; i < items.size(); ++i) EXPECT_TRUE(items[i - 1].m_Board < items[i].m_Board);
}

TEST_F(RegisterCleanup, EmptiedSortedSlotKeepsOnlyASmallArray) {
  // An array of at most 32 items stays for the next inserts; a larger one
  // goes. The capacity an insert leaves depends on the thread's scratch
  // array (earlier work on the thread), so the rule is checked against it.
  constexpr std::size_t kSmallArray = 32;
  for (const std::uint32_t itemCount : {20u, 30u, 40u}) {
    TAggregatedTemporaryChessboardRegister reg;
    reg.SetSlotCount(1);
    for (std::uint32_t i = 0; i < itemCount; ++i) {
      const TChessboard board = NumberedBoard(i);
      reg.Insert(3, &board, true);
    }
    const std::uint64_t word = reg.m_Table.m_pSlots[0].load();
    const TRegisterItemArray& items = TRegisterCombinedMap::SortedBucketOf(word)->m_Items;
    const std::size_t capacity = items.capacity();
    EXPECT_EQ(reg.RemoveNMovers(3), itemCount);
    ASSERT_EQ(reg.m_Table.m_pSlots[0].load(), word);  // the slot keeps its header
    EXPECT_EQ(items.size(), 0u);
    EXPECT_EQ(items.capacity(), capacity <= kSmallArray ? capacity : 0u)
        << itemCount << " items, capacity " << capacity;
    EXPECT_EQ(reg.GetElementsIn(), 0u);
  }
}

TEST_F(RegisterCleanup, ReturnsAtOnceWhenTooSoonOrNotTheRegistersShortage) {
  SetEntryQuota(m_Reg, 1000);
  StoreMain(0, 1000, 3, false);
  // Within 16 ms of the last clean-up: nothing happens. The last one is
  // dated ahead, so that the call still falls within 16 ms of it however
  // late it runs.
  m_Reg.m_ullLastCleanupTick = GetTickCount64() + 60000;
  EmptySomeDataWhenRegisterFull(&m_Reg, false);
  EXPECT_EQ(m_Reg.GetElementsIn(), 1000u);

  // An allocation failure while a quarter of the capacity is free is not the
  // register's shortage.
  TAggregatedTemporaryChessboardRegister roomy;
  roomy.SetSlotCount(64);
  SetEntryQuota(roomy, 1000);
  for (std::uint32_t i = 0; i < 700; ++i) {
    const TChessboard board = NumberedBoard(i);
    roomy.Insert(3, &board, false);
  }
  EmptySomeDataWhenRegisterFull(&roomy, true);
  EXPECT_EQ(roomy.GetElementsIn(), 700u);
  // With less than a quarter free it frees what it can.
  for (std::uint32_t i = 700; i < 800; ++i) {
    const TChessboard board = NumberedBoard(i);
    roomy.Insert(3, &board, false);
  }
  EmptySomeDataWhenRegisterFull(&roomy, true);
  EXPECT_EQ(roomy.GetElementsIn(), 0u);

  // While another clean-up runs, a caller returns at once.
  g_bRegisterCleanupBusy = 1;
  m_Reg.m_ullLastCleanupTick = 0;
  EmptySomeDataWhenRegisterFull(&m_Reg, false);
  g_bRegisterCleanupBusy = 0;
  EXPECT_EQ(m_Reg.GetElementsIn(), 1000u);
}

TEST_F(RegisterCleanup, NoLogFileWhileTheSwitchIsOff) {
  m_Owner.m_Settings.m_bRegisterInfoLog = false;
  SetEntryQuota(m_Reg, 10);
  StoreMain(0, 10, 3, false);
  EmptySomeDataWhenRegisterFull(&m_Reg, false);
  RemoveDoubtful(&m_Reg, SH_A, KEY_A);
  EXPECT_EQ(m_Reg.GetElementsIn(), 0u);
  EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / "registerInfo.log"));
}

TEST_F(RegisterCleanup, QuotaFollowsTheMemoryRatioSetting) {
  TSolveControl problem;
  problem.m_Settings.m_ullTempRegMemLimitMB = 1;  // 1 MiB
  TAggregatedTemporaryChessboardRegister small(&problem);
  EXPECT_EQ(small.m_Quota.m_ullMemoryLimit, 1024u * 1024u);
  EXPECT_EQ(small.m_Quota.m_ullUsableBytes, static_cast<std::uint64_t>(1024 * 1024 * 0.73));
  EXPECT_EQ(small.m_Quota.m_uiCapacity, static_cast<std::uint32_t>(1024 * 1024 * 0.73) / 96);
  // A register of no problem takes the default limit.
  TAggregatedTemporaryChessboardRegister plain;
  EXPECT_EQ(plain.m_Quota.m_ullMemoryLimit,
            std::min(GetPhysicalMemoryBytes(), DefaultEngineSettings().m_ullTempRegMemLimitMB * 1024 * 1024));

  TEngineSettings settings;
  SetMaxMemRatioForTempReg(settings, 20);
  EXPECT_EQ(settings.m_ullTempRegMemLimitMB, GetPhysicalMemoryBytes() / (1024 * 1024) * 20 / 100);
  SetMaxMemRatioForTempReg(settings, 0);  // clamped to 1
  EXPECT_EQ(settings.m_uiMaxMemRatioForTempReg, 1u);
  EXPECT_EQ(settings.m_ullTempRegMemLimitMB, GetPhysicalMemoryBytes() / (1024 * 1024) / 100);
}

}  // namespace
