// What a finished solve records in the solved-positions store, the
// comparison of found and expected key moves, the shared hint-move queues,
// and the no-mate probe of the doubtful sub-registers.
#include "register/solve_result_records.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "register/aggregated_temporary_register.h"
#include "register/hint_move_queue.h"
#include "register/solved_positions_files.h"
#include "register/solved_positions_store.h"
#include "register_test_support.h"

namespace {

namespace fs = std::filesystem;
using register_test::NumberedBoard;

// Both the fixture's store and the freshly loaded ones bind to this position, so a loaded store
// looks for the very record the fixture's store wrote.
const TChessboard kRecordedStart = NumberedBoard(3);
// Squares count from a1 = 0 along each rank, so e2 is 4 + 8 * 1 = 12 and e4 is 4 + 8 * 3 = 28.
constexpr TMove E2E4 = MakeMove(12, 28);
constexpr TMove D2D4 = MakeMove(11, 27);

// A store bound to its start position in a fresh working directory that
// holds the store's folder.
class SolveResultRecords : public ::testing::Test {
 protected:
  // The old directory is saved before anything can fail, since TearDown runs even after a failed
  // assertion here. The store's folder has a relative name, so the working directory must change
  // before it is created. mkdtemp fills in the pattern in place, which needs a writable array.
  void SetUp() override {
    m_OldDirectory = fs::current_path();
    char pattern[] = "/tmp/tessarine-records-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Directory = pattern;
    fs::current_path(m_Directory);
    fs::create_directory("SolvedProblemsDB");
    SetStartPosition(m_Store, &kRecordedStart, nullptr);
  }
  // The process leaves the directory before deleting it, and the error_code overload keeps a
  // failed deletion from throwing out of the teardown.
  void TearDown() override {
    fs::current_path(m_OldDirectory);
    std::error_code ignored;
    fs::remove_all(m_Directory, ignored);
  }
  // A missing file gives an empty vector rather than an error, so callers assert the size before
  // they index into it.
  std::vector<std::uint8_t> FileBytes() const {
    std::ifstream in(m_Store.m_sInfoFilePath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // memcpy permits an offset of any alignment and reads in the host's byte order. The caller must
  // make sure that offset + 4 bytes exist.
  static std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    return word;
  }

  fs::path m_OldDirectory;
  fs::path m_Directory;
  TChessboardRegister<bool> m_Store;
};

TEST_F(SolveResultRecords, FirstSolutionRecordIsWrittenInTheStoresLayout) {
  const TMove promotion = MakeMove(52, 60, KIND_QUEEN | MOVE_MARK_FILTERED, 9);
  ASSERT_TRUE(RecordFirstSolution(m_Store, &promotion, 15, 70000));
  const std::vector<std::uint8_t> bytes = FileBytes();
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(bytes[0] | bytes[1] << 8, 15);
  EXPECT_EQ(bytes[2], 1);
  EXPECT_EQ(bytes[3], 0);
  EXPECT_LT(Word(bytes, 8), 240000u);  // hhmmss without a leading zero
  EXPECT_EQ(Word(bytes, 12), 70000u);  // the solve's milliseconds
  EXPECT_EQ(Word(bytes, 16), 988u);    // the version word
  EXPECT_EQ(Word(bytes, 20), 1u);
  EXPECT_EQ(bytes[24], 52);
  EXPECT_EQ(bytes[25], 60);
  EXPECT_EQ(bytes[26], KIND_QUEEN);  // the marks are not kept
  EXPECT_EQ(bytes[27], 0);
  // Taken after the write, so the recorded date cannot be the greater one.
  const TRecordStamp now = RecordStampNow();
  EXPECT_LE(Word(bytes, 4), now.m_uiDate);
  EXPECT_GE(Word(bytes, 4), now.m_uiDate - 1);

  // Read back by a store of the same position, the record answers.
  TChessboardRegister<bool> loaded;
  // Nothing was recorded through this store, so its answers below can only come from the file.
  SetStartPosition(loaded, &kRecordedStart, nullptr);
  // A solution in 15 plies also settles 17, but leaves 13 open.
  EXPECT_TRUE(GetSolvedState(loaded, 15));
  EXPECT_TRUE(GetSolvedState(loaded, 17));
  EXPECT_FALSE(GetSolvedState(loaded, 13));
  EXPECT_TRUE(MovesEqual(GetSolvedProblemInfo(loaded).m_Info.m_KeyMove, promotion));
}

TEST_F(SolveResultRecords, TheSameKeyMoveIsRecordedOnce) {
  ASSERT_TRUE(RecordFirstSolution(m_Store, &E2E4, 15, 100));
  // With the file deleted, a second write would show itself by creating it again. Recording the
  // same key still returns true, and the plies stay at 15 rather than becoming 17.
  fs::remove(m_Store.m_sInfoFilePath);
  EXPECT_TRUE(RecordFirstSolution(m_Store, &E2E4, 17, 200));
  EXPECT_FALSE(fs::exists(m_Store.m_sInfoFilePath));
  EXPECT_EQ(m_Store.m_SolvedInfo.m_shPlies, 15);
  // Another key is a new record.
  EXPECT_TRUE(RecordFirstSolution(m_Store, &D2D4, 17, 200));
  EXPECT_TRUE(fs::exists(m_Store.m_sInfoFilePath));
  EXPECT_EQ(m_Store.m_SolvedInfo.m_shPlies, 17);
}

TEST_F(SolveResultRecords, NoSolutionRecordKeepsTheOldMoveBytes) {
  ASSERT_TRUE(RecordFirstSolution(m_Store, &E2E4, 15, 100));
  // A null key records "no solution". The word at offset 20 drops from 1 to 0 while bytes 24 and
  // 25 still hold 12 and 28 from the earlier e2e4, so those bytes mean a key only when that word
  // is 1.
  ASSERT_TRUE(RecordFirstSolution(m_Store, nullptr, 13, 50));
  const std::vector<std::uint8_t> bytes = FileBytes();
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(bytes[0], 13);
  EXPECT_EQ(Word(bytes, 20), 0u);
  EXPECT_EQ(bytes[24], 12);
  EXPECT_EQ(bytes[25], 28);
  // No mate in 13 plies: the record answers for 13 and fewer.
  EXPECT_TRUE(GetSolvedState(m_Store, 11));
  // The earlier solution in 15 no longer answers: the later record has replaced it, and having no
  // mate in 13 says nothing about 15.
  EXPECT_FALSE(GetSolvedState(m_Store, 15));
}

TEST_F(SolveResultRecords, SolutionsRecordCarriesItsMoves) {
  ASSERT_TRUE(RecordSolutions(m_Store, {}, 15, 10));
  EXPECT_EQ(FileBytes().size(), 48u);

  ASSERT_TRUE(RecordSolutions(m_Store, {E2E4, D2D4}, 15, 1234));
  const std::vector<std::uint8_t> bytes = FileBytes();
  // Each move adds 4 bytes behind the 48 that an empty list also writes, so two moves make 56.
  ASSERT_EQ(bytes.size(), 48u + 8u);
  EXPECT_EQ(bytes[3], 1);
  // Time, version and move count repeat the first-solution group of offsets 12, 16 and 20, shifted
  // by 24 bytes to 36, 40 and 44.
  EXPECT_EQ(Word(bytes, 36), 1234u);
  EXPECT_EQ(Word(bytes, 40), 988u);
  EXPECT_EQ(Word(bytes, 44), 2u);
  TChessboardRegister<bool> loaded;
  SetStartPosition(loaded, &kRecordedStart, nullptr);
  EXPECT_TRUE(HasSolutionFor(loaded, 15));
  EXPECT_FALSE(HasSolutionFor(loaded, 13));
  EXPECT_TRUE(SameMoveSet(GetSolvedProblemInfo(loaded).m_vKeyMoves, {D2D4, E2E4}));
}

TEST_F(SolveResultRecords, AStoreWithoutItsFolderKeepsTheRecordInMemory) {
  // The folder goes after SetUp has bound the store, so it is the write that fails. The false
  // result reports only that, as the solution is still found in memory.
  fs::remove_all("SolvedProblemsDB");
  EXPECT_FALSE(RecordSolutions(m_Store, {E2E4}, 15, 10));
  EXPECT_TRUE(HasSolutionFor(m_Store, 15));
  // A store kept in memory writes nothing even with its folder back.
  fs::create_directory("SolvedProblemsDB");
  KeepStoreInMemory(m_Store);
  EXPECT_FALSE(RecordFirstSolution(m_Store, &D2D4, 15, 10));
  EXPECT_FALSE(fs::exists(m_Store.m_sInfoFilePath));
}

TEST(SameMoveSet, ComparesTheMovesAsSets) {
  const TMove toQueen = MakeMove(52, 60, KIND_QUEEN);
  const TMove toRook = MakeMove(52, 60, KIND_ROOK);
  struct TCase {
    std::vector<TMove> m_vFound, m_vExpected;
    bool m_bSame;
  };
  // Equal lengths prove nothing: e2e4 twice and e2e4 with d2d4 both have two entries, so each side
  // must be contained in the other. The promotion piece counts in the comparison, while the filter
  // mark and the fourth MakeMove argument do not.
  const TCase cases[] = {
      {{E2E4, D2D4}, {D2D4, E2E4}, true},
      {{}, {}, true},
      {{E2E4}, {E2E4, D2D4}, false},
      {{E2E4, D2D4}, {E2E4}, false},
      {{toQueen}, {toRook}, false},
      {{MakeMove(12, 28, MOVE_MARK_FILTERED, 7)}, {E2E4}, true},
      // Duplicates name nothing more: the same set, and no set gains a move.
      {{E2E4, E2E4}, {E2E4}, true},
      {{E2E4, E2E4}, {E2E4, D2D4}, false},
      {{E2E4, D2D4}, {E2E4, E2E4}, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(SameMoveSet(c.m_vFound, c.m_vExpected), c.m_bSame);
}

TEST(HintMoveQueues, FourAreLentAndAFreedOneIsLentEmptyAgain) {
  THintMoveQueuePool pool;
  std::atomic<THintMoveQueue*> places[5];
  // Declared after the pool and the places, so the holders are destroyed first, while what they
  // give back to and clear still exists.
  std::vector<std::unique_ptr<THintMoveQueueHolder>> holders;
  for (int i = 0; i < 5; ++i) {
    holders.push_back(std::make_unique<THintMoveQueueHolder>(pool));
    EXPECT_EQ(AcquireHintMoveQueue(*holders.back(), places[i]) != nullptr, i < 4) << i;
    EXPECT_EQ(places[i].load() != nullptr, i < 4);
  }
  // The raw pointer is kept because releasing the holder clears its place. The pool still owns the
  // queue, so the pointer can be compared and read later.
  THintMoveQueue* second = places[1].load();
  ASSERT_TRUE(PublishHintMove(*second, E2E4));
  EXPECT_TRUE(HintQueueContains(*second, E2E4));
  EXPECT_FALSE(HintQueueContains(*second, D2D4));

  // A holder without a queue gives nothing back; one with a queue clears its place.
  ReleaseHintMoveQueue(*holders[4]);
  EXPECT_EQ(pool.m_ullLent.load(), 4u);
  ReleaseHintMoveQueue(*holders[1]);
  EXPECT_EQ(places[1].load(), nullptr);
  EXPECT_EQ(pool.m_ullLent.load(), 3u);

  THintMoveQueueHolder next(pool);
  std::atomic<THintMoveQueue*> place{nullptr};
  // Three of the four queues are still lent, so only the one just freed can come back.
  EXPECT_EQ(AcquireHintMoveQueue(next, place), second);
  EXPECT_FALSE(HintQueueContains(*second, E2E4));
  // Destroying a holder returns its queue. Holders 0, 2 and 3 return theirs, the already released
  // one must not count twice, and the one lent to next remains: 4 - 3 = 1.
  holders.clear();
  EXPECT_EQ(pool.m_ullLent.load(), 1u);
}

TEST(HintMoveQueues, AFullQueueKeepsItsMovesAndTakesNoMore) {
  THintMoveQueuePool pool;
  THintMoveQueueHolder holder(pool);
  std::atomic<THintMoveQueue*> place{nullptr};
  THintMoveQueue* queue = AcquireHintMoveQueue(holder, place);
  ASSERT_NE(queue, nullptr);
  // Each i gives a different move: the first square cycles through 64 values and the second rises
  // after each cycle. Move (0, 3) is thus i = 192, and e2e4 would need i = 28 * 64 + 12 = 1804,
  // beyond what the 8-bit count can reach.
  for (int i = 0; i < HINT_MOVE_QUEUE_CAPACITY; ++i) ASSERT_TRUE(PublishHintMove(*queue, MakeMove(i % 64, i / 64)));
  EXPECT_FALSE(PublishHintMove(*queue, E2E4));
  EXPECT_EQ(queue->m_ucReadyCount.load(), HINT_MOVE_QUEUE_CAPACITY);
  EXPECT_TRUE(HintQueueContains(*queue, MakeMove(0, 3)));
  EXPECT_FALSE(HintQueueContains(*queue, E2E4));
}

TEST(HintMoveQueues, ReadersSeeOnlyStoredMovesWhileWritersAppend) {
  THintMoveQueuePool pool;
  THintMoveQueueHolder holder(pool);
  std::atomic<THintMoveQueue*> place{nullptr};
  THintMoveQueue* queue = AcquireHintMoveQueue(holder, place);
  ASSERT_NE(queue, nullptr);
  std::atomic<bool> done{false};
  std::atomic<int> unstored{0};
  std::thread reader([&] {
    while (!done.load()) {
      // The count is read before the slots, so each index below it must already hold its move. A
      // writer that raised the count before storing the move could be caught here.
      const std::uint8_t count = queue->m_ucReadyCount.load();
      for (std::uint8_t i = 0; i < count; ++i)
        if (queue->m_Moves[i].IsNull()) unstored.fetch_add(1);
    }
  });
  std::vector<std::thread> writers;
  for (int w = 0; w < 3; ++w)
    writers.emplace_back([&, w] {
      // Three writers with 60 different moves each give the 180 expected below. The last move of
      // each has 8 + 59 = 67, the value looked up at the end.
      for (int i = 0; i < 60; ++i) PublishHintMove(*queue, MakeMove(w, 8 + i));
    });
  for (std::thread& writer : writers) writer.join();
  // Set only after the writers are joined, so the reader may check throughout the appends, and
  // before joining the reader, which would otherwise loop forever.
  done = true;
  reader.join();
  EXPECT_EQ(unstored.load(), 0);
  EXPECT_EQ(queue->m_ucReadyCount.load(), 180);
  for (int w = 0; w < 3; ++w) EXPECT_TRUE(HintQueueContains(*queue, MakeMove(w, 67)));
}

TEST(DoubtfulProbe, AMateLengthAloneAnswersNothing) {
  register_test::ResetRegisterGlobals();
  TAggregatedTemporaryChessboardRegister reg;
  reg.SetSlotCount(16);
  const TChessboard board = NumberedBoard(9);
  constexpr std::uint32_t SH = 0x5;
  constexpr std::int32_t KEY = 7;
  reg.InsertDoubtfulResult(5, &board, SH, KEY, false);  // a mate length only
  // Shorter, equal and longer questions all stay unknown, so a stored mate length cannot pass for
  // a refutation.
  for (std::uint16_t plies : {3, 5, 7}) EXPECT_EQ(reg.Lookup(plies, &board, SH, KEY), REGISTER_UNKNOWN);
  reg.InsertDoubtfulResult(5, &board, SH, KEY, true);  // no mate within 5 plies
  EXPECT_EQ(reg.Lookup(5, &board, SH, KEY), REGISTER_DOUBTFUL);
  // A refutation within 5 plies leaves a mate in 7 possible, so the longer question stays unknown.
  EXPECT_EQ(reg.Lookup(7, &board, SH, KEY), REGISTER_UNKNOWN);
  register_test::ResetRegisterGlobals();
}

}  // namespace
