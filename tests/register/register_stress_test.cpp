// Many threads storing into and asking one register at once, as the threads
// of a solve do. The register must end up as single-threaded stores would
// leave it, and no answer given on the way may contradict the final one.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "register/register_caller_protocol.h"
#include "register_test_support.h"

namespace {

using namespace register_test;

constexpr int THREADS = 8;
constexpr std::uint32_t BOARDS = 12000;
constexpr std::uint32_t SLOTS = 1024;  // about a dozen boards a slot: sorted buckets form while threads store
constexpr std::uint32_t SH_WORD = 0x0045;

enum class TOpKind : std::uint8_t { MAIN, DOUBTFUL };

struct TOp {
  std::uint32_t m_uiBoard;
  TOpKind m_Kind;
  std::uint16_t m_usPlies;
  bool m_bMate;
};

std::int32_t KeyOf(std::uint32_t board) { return static_cast<std::int32_t>(board % 4) - 1; }

TChessboard StressBoard(std::uint32_t number) {
  TChessboard board = NumberedBoard(number);
  board.m_ucSearchMode = 2;  // exact search: entries are stored as given
  board.m_uiSpecialHeuristics = SH_WORD;
  board.m_iHeuristicsKey = KeyOf(number);
  return board;
}

// The stores of one board, coherent as a sound search makes them: a board
// that mates in M plies gets mates of M or more and refutations below M.
void AddOps(std::uint32_t board, std::vector<TOp>& ops) {
  switch (board % 3) {
    case 0: {
      const auto mate = static_cast<std::uint16_t>(2 * (board % 7) + 3);
      ops.push_back({board, TOpKind::MAIN, static_cast<std::uint16_t>(mate + 4), true});
      ops.push_back({board, TOpKind::MAIN, mate, true});
      ops.push_back({board, TOpKind::MAIN, static_cast<std::uint16_t>(mate - 2), false});
      break;
    }
    case 1:
      ops.push_back({board, TOpKind::MAIN, 7, false});
      ops.push_back({board, TOpKind::MAIN, 15, false});
      ops.push_back({board, TOpKind::MAIN, 11, false});
      break;
    default:
      ops.push_back({board, TOpKind::DOUBTFUL, 9, false});
      ops.push_back({board, TOpKind::DOUBTFUL, 5, false});
      if (board % 5 == 0) ops.push_back({board, TOpKind::MAIN, 3, false});
      break;
  }
}

std::vector<TOp> AllOps() {
  std::vector<TOp> ops;
  for (std::uint32_t board = 0; board < BOARDS; ++board) AddOps(board, ops);
  std::mt19937 random(12345);
  std::shuffle(ops.begin(), ops.end(), random);
  return ops;
}

void Apply(TAggregatedTemporaryChessboardRegister& reg, const TOp& op) {
  TChessboard board = StressBoard(op.m_uiBoard);
  if (op.m_Kind == TOpKind::MAIN) {
    // Certain results come from searches without special heuristics.
    board.m_uiSpecialHeuristics = 0;
    board.m_iHeuristicsKey = 0;
    StoreInTemporaryRegister(reg, &board, op.m_usPlies, op.m_bMate);
  } else {
    StoreDoubtfulInTemporaryRegister(reg, &board, op.m_usPlies);
  }
}

struct TObservation {
  std::uint32_t m_uiBoard;
  std::uint16_t m_usPlies;
  std::uint8_t m_ucAnswer;
};

// The register after the same stores made one by one.
class RegisterStress : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRegisterGlobals();
    m_vOps = AllOps();
    m_Reference.SetSlotCount(SLOTS);
    for (const TOp& op : m_vOps) Apply(m_Reference, op);
  }
  void TearDown() override { ResetRegisterGlobals(); }

  std::uint8_t ReferenceAnswer(std::uint32_t number, std::uint16_t plies) {
    TChessboard board = StressBoard(number);
    return LookupTemporaryRegister(m_Reference, &board, plies);
  }

  // Runs the stores over THREADS threads, each asking about random boards
  // between its stores; `extra` runs on one more thread meanwhile.
  template <typename Extra>
  std::vector<TObservation> RunConcurrently(TAggregatedTemporaryChessboardRegister& reg, Extra extra) {
    std::vector<std::vector<TObservation>> seen(THREADS);
    std::latch start(THREADS + 1);
    std::atomic<int> running{THREADS};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
      threads.emplace_back([&, t] {
        std::mt19937 random(static_cast<std::uint32_t>(t));
        start.arrive_and_wait();
        for (std::size_t i = static_cast<std::size_t>(t); i < m_vOps.size(); i += THREADS) {
          Apply(reg, m_vOps[i]);
          const std::uint32_t number = random() % BOARDS;
          const auto plies = static_cast<std::uint16_t>(1 + 2 * (random() % 9));
          TChessboard board = StressBoard(number);
          seen[t].push_back({number, plies, LookupTemporaryRegister(reg, &board, plies)});
        }
        running.fetch_sub(1);
      });
    }
    threads.emplace_back([&] {
      start.arrive_and_wait();
      extra(running);
    });
    for (std::thread& thread : threads) thread.join();
    std::vector<TObservation> all;
    for (const auto& list : seen) all.insert(all.end(), list.begin(), list.end());
    return all;
  }

  // An answer given while stores ran: a mate or a refutation is final; a
  // doubtful answer may later give way to a certain one, never to "unknown".
  void ExpectNoContradiction(const std::vector<TObservation>& seen, bool entriesMayBeRemoved) {
    std::size_t wrong = 0;
    for (const TObservation& o : seen) {
      const std::uint8_t final = ReferenceAnswer(o.m_uiBoard, o.m_usPlies);
      bool ok;
      if (o.m_ucAnswer == REGISTER_MATE || o.m_ucAnswer == REGISTER_NO_MATE) {
        ok = o.m_ucAnswer == final;
      } else if (o.m_ucAnswer == REGISTER_DOUBTFUL) {
        ok = final != REGISTER_UNKNOWN;
      } else {
        ok = o.m_ucAnswer == REGISTER_UNKNOWN;
      }
      if (!ok && ++wrong <= 5) {
        ADD_FAILURE() << "board " << o.m_uiBoard << " at " << o.m_usPlies << " plies answered " << int(o.m_ucAnswer)
                      << ", finally " << int(final) << (entriesMayBeRemoved ? " (with clean-ups)" : "");
      }
    }
    EXPECT_EQ(wrong, 0u);
  }

  std::vector<TOp> m_vOps;
  TAggregatedTemporaryChessboardRegister m_Reference;
};

TEST_F(RegisterStress, EightThreadsEndAsSingleThreadedStores) {
  TAggregatedTemporaryChessboardRegister reg;
  reg.SetSlotCount(SLOTS);
  // A ninth thread keeps asking about boards meanwhile.
  std::vector<TObservation> scanned;
  const std::vector<TObservation> seen = RunConcurrently(reg, [&](std::atomic<int>& running) {
    while (running.load() > 0) {
      for (std::uint32_t number = 0; number < BOARDS; number += 97) {
        TChessboard board = StressBoard(number);
        scanned.push_back({number, 9, LookupTemporaryRegister(reg, &board, 9)});
      }
    }
  });
  ExpectNoContradiction(seen, false);
  ExpectNoContradiction(scanned, false);

  EXPECT_EQ(reg.GetElementsIn(), m_Reference.GetElementsIn());
  EXPECT_EQ(reg.GetDoubtfulElementsIn(), m_Reference.GetDoubtfulElementsIn());
  EXPECT_EQ(reg.m_Table.CountItems(), reg.m_uiElementsIn.load());
  EXPECT_EQ(reg.m_mapDoubtful.size(), 4u);
  for (const auto& [key, sub] : reg.m_mapDoubtful) {
    ASSERT_NE(m_Reference.FindSubRegister(key), nullptr);
    EXPECT_EQ(sub->GetElementsIn(), m_Reference.FindSubRegister(key)->GetElementsIn());
  }
  for (std::uint32_t number = 0; number < BOARDS; ++number) {
    TChessboard board = StressBoard(number);
    for (std::uint16_t plies = 1; plies <= 19; plies += 2) {
      ASSERT_EQ(LookupTemporaryRegister(reg, &board, plies), ReferenceAnswer(number, plies))
          << "board " << number << " at " << plies << " plies";
    }
    ASSERT_EQ(EntryOf(reg, board), EntryOf(m_Reference, board)) << number;
  }
  EXPECT_TRUE(reg.m_TableLock.IsFree());
  EXPECT_TRUE(reg.m_RegisterLock.IsFree());
}

TEST_F(RegisterStress, CleanUpsWhileStoringNeverGiveAWrongAnswer) {
  TAggregatedTemporaryChessboardRegister reg;
  reg.SetSlotCount(SLOTS);
  // Room for a fraction of the entries: the stores keep starting clean-ups,
  // and the ninth thread pins, unpins and empties sub-registers meanwhile.
  SetEntryQuota(reg, 4000);
  const std::vector<TObservation> seen = RunConcurrently(reg, [&](std::atomic<int>& running) {
    for (int round = 0; running.load() > 0; ++round) {
      const std::int32_t key = round % 4 - 1;
      PinDoubtfulSubRegister(&reg, SH_WORD, key);
      RemoveDoubtful(&reg, SH_WORD, key);
      RemoveDoubtful(&reg, SH_WORD, key);
      {
        std::lock_guard cleanupLock(g_RegisterCleanupLock);  // the tick is kept under it
        reg.m_ullLastCleanupTick = 0;
      }
      std::this_thread::yield();
    }
  });
  // What was removed answers "unknown"; nothing answers wrongly.
  std::vector<TObservation> unknownAllowed;
  for (const TObservation& o : seen) {
    if (o.m_ucAnswer != REGISTER_UNKNOWN) unknownAllowed.push_back(o);
  }
  ExpectNoContradiction(unknownAllowed, true);
  for (std::uint32_t number = 0; number < BOARDS; ++number) {
    TChessboard board = StressBoard(number);
    for (std::uint16_t plies = 1; plies <= 19; plies += 2) {
      const std::uint8_t answer = LookupTemporaryRegister(reg, &board, plies);
      if (answer != REGISTER_UNKNOWN && answer != REGISTER_DOUBTFUL) {
        ASSERT_EQ(answer, ReferenceAnswer(number, plies)) << "board " << number << " at " << plies << " plies";
      }
    }
  }
  // The counts still agree with what the tables hold.
  EXPECT_EQ(reg.m_Table.CountItems(), reg.m_uiElementsIn.load());
  std::uint64_t doubtful = 0;
  for (const auto& [key, sub] : reg.m_mapDoubtful) {
    EXPECT_EQ(sub->m_Table.CountItems(), sub->GetElementsIn());
    doubtful += sub->GetElementsIn();
  }
  EXPECT_EQ(reg.GetDoubtfulElementsIn(), doubtful);
  // A few stores may pass the quota test at once. (Doubtful stores go on
  // after their one clean-up attempt, so only the main table is bounded.)
  EXPECT_LE(reg.m_uiElementsIn.load(), 4000u + THREADS);
  EXPECT_GE(g_shRegisterCleanupLastLevel.load(), 5);  // the removal loop did run
}

}  // namespace
