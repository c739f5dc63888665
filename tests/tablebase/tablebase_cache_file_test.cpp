// The .lichess cache files: records round-trip, duplicates are reported,
// a half-written last record is ignored and cut off, an append cut short
// leaves the file as it was, damage is skipped without losing the records
// after it, reported once with a message naming the file and repaired
// through a complete new file, and messages are collected for the reporter,
// never shown under a lock.

#include "tablebase/tablebase_cache_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "tablebase/tablebase_reply.h"
#include "tablebase_test_support.h"

namespace {

using tbtest::TScratchFolder;

const char* const KEY_WIN = "8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64";
const char* const KEY_LOSS = "8/8/8/8/8/2k5/8/KQ6_b_-_-_0_64";
const char* const KEY_MATE = "k7/8/1K6/8/8/8/7Q/8_w_-_-_0_64";
const char* const KEY_STALEMATE = "k7/2Q5/1K6/8/8/8/8/8_b_-_-_0_64";

TTablebaseResult FixtureAnswer(const char* name) { return ReadTablebaseReply(tbtest::ReadFixture(name)); }

TTablebaseResult EmptyAnswer() {
  TTablebaseResult r;
  r.m_cCategory = TB_DRAW;
  r.m_shCount = 0;
  return r;
}

std::string Bytes(const std::string& key, const TTablebaseResult& r) { return EncodeTablebaseCacheRecord(key, r); }

class CacheFileTest : public ::testing::Test {
 protected:
  std::string FilePath() const { return m_Folder.Path() + "/SavedTmpSyzygyData/test.lichess"; }
  bool Load(bool warn = false) {
    TTablebaseSettings settings = tbtest::SettingsIn(m_Folder.Path());
    settings.m_bWarnOnDuplicates = warn;
    return LoadTablebaseCacheFile(m_Files, m_Cache, FilePath(), settings, m_Messages);
  }
  bool Append(const std::string& key, const TTablebaseResult& r, bool readOnly = false) {
    TTablebaseSettings settings = tbtest::SettingsIn(m_Folder.Path());
    settings.m_bReadOnlyFiles = readOnly;
    return AppendTablebaseCacheRecord(m_Files, FilePath(), key, r, settings, m_Messages);
  }

  TScratchFolder m_Folder;
  TTablebaseCacheFiles m_Files;
  TTablebaseCache m_Cache;
  TTablebaseMessages m_Messages;
};

TEST(CacheFileRecord, LayoutOfOneRecord) {
  TTablebaseResult r;
  r.m_cCategory = TB_LOSS;
  r.m_shDtm = -16;
  r.m_ucDtz = 16;
  r.m_shCount = 1;
  r.m_vMoves.push_back(TTablebaseMove{12, 20, 0, 0, TB_WIN, 300, 7});
  const std::string bytes = Bytes("k7/8/8/8/8/8/8/K7_b_-_-_0_1", r);
  const std::string key = "k7/8/8/8/8/8/8/K7_b_-_-_0_1";
  ASSERT_EQ(bytes.size(), 8 + key.size() + 8);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), key.size());
  EXPECT_EQ(bytes[1], 1);
  EXPECT_EQ(bytes.substr(2, key.size()), key);
  const std::size_t f = 2 + key.size();
  EXPECT_EQ(static_cast<unsigned char>(bytes[f]), 0xFF);      // -1
  EXPECT_EQ(static_cast<unsigned char>(bytes[f + 1]), 0xF0);  // -16 little-endian
  EXPECT_EQ(static_cast<unsigned char>(bytes[f + 2]), 0xFF);
  EXPECT_EQ(bytes[f + 3], 16);
  EXPECT_EQ(bytes[f + 4], 1);
  EXPECT_EQ(bytes[f + 5], 0);
  const std::string move = bytes.substr(f + 6);
  EXPECT_EQ(move, std::string("\x0C\x14\x00\x00\x01\x2C\x01\x07", 8));
  // Records that are never written.
  TTablebaseResult placeholder;
  EXPECT_EQ(Bytes(key, placeholder), "");
  EXPECT_EQ(Bytes("", EmptyAnswer()), "");
  EXPECT_EQ(Bytes(std::string(256, 'x'), EmptyAnswer()), "");
}

TEST_F(CacheFileTest, AppendedRecordsReadBack) {
  const TTablebaseResult win = FixtureAnswer("kqk_white_wins.json");
  const TTablebaseResult loss = FixtureAnswer("kqk_black_loses.json");
  // The folder is made on the first append.
  EXPECT_TRUE(Append(KEY_WIN, win));
  EXPECT_TRUE(Append(KEY_LOSS, loss));
  EXPECT_TRUE(Append("k7/2Q5/1K6/8/8/8/8/8_b_-_-_0_64", EmptyAnswer()));
  EXPECT_TRUE(m_Messages.empty());
  EXPECT_TRUE(Load());
  EXPECT_TRUE(m_Messages.empty());
  EXPECT_EQ(m_Cache.Size(), 3u);
  const TTablebaseEntry readWin = m_Cache.FindByFen(KEY_WIN);
  ASSERT_NE(readWin, nullptr);
  EXPECT_TRUE(SameTablebaseContent(*readWin, win));
  EXPECT_TRUE(SameTablebaseContent(*m_Cache.FindByFen(KEY_LOSS), loss));
  const TTablebaseEntry empty = m_Cache.FindByFen("k7/2Q5/1K6/8/8/8/8/8_b_-_-_0_1");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->m_shCount, 0);
}

TEST_F(CacheFileTest, MissingAndEmptyFiles) {
  EXPECT_FALSE(Load());
  EXPECT_TRUE(m_Messages.empty());
  TScratchFolder::Write(FilePath(), "");
  EXPECT_TRUE(Load());
  EXPECT_EQ(m_Cache.Size(), 0u);
  EXPECT_TRUE(m_Messages.empty());
}

TEST_F(CacheFileTest, DuplicatesAreReportedAndTheLaterRecordWins) {
  TTablebaseResult first = FixtureAnswer("kqk_white_wins.json");
  TTablebaseResult same = first;
  same.m_vMoves[2].m_ucReserved = 0x55;    // never compared (nor written)
  same.m_vMoves[3].m_ucPromotion |= 0x80;  // marks above the promotion kind are not compared
  TTablebaseResult other = first;
  other.m_vMoves[0].m_shDtm = -14;
  TScratchFolder::Write(FilePath(), Bytes(KEY_WIN, first) + Bytes(KEY_WIN, same) + Bytes(KEY_WIN, other));
  // Without the switch: silent.
  EXPECT_TRUE(Load(false));
  EXPECT_TRUE(m_Messages.empty());
  EXPECT_EQ(m_Cache.Size(), 1u);
  EXPECT_EQ(m_Cache.FindByFen(KEY_WIN)->m_vMoves[0].m_shDtm, -14);
  m_Cache.ClearTablebaseCache();
  EXPECT_TRUE(Load(true));
  ASSERT_EQ(m_Messages.size(), 2u);
  EXPECT_EQ(m_Messages[0].m_Kind, TTablebaseMessageKind::DuplicateEntry);
  EXPECT_EQ(m_Messages[0].m_sText, std::string("Duplicate entry ") + KEY_WIN + "\nwhile reading file " + FilePath() +
                                       "\n\nBoth entries are the same");
  EXPECT_EQ(m_Messages[1].m_sText,
            std::string("Duplicate entry ") + KEY_WIN + "\nwhile reading file " + FilePath() + "\n\nEntries differ");
  EXPECT_EQ(m_Cache.Size(), 1u);
  EXPECT_EQ(m_Cache.FindByFen(KEY_WIN)->m_vMoves[0].m_shDtm, -14);
}

TEST_F(CacheFileTest, AHalfWrittenLastRecordIsIgnoredAndCutOff) {
  const std::string good = Bytes(KEY_WIN, FixtureAnswer("kqk_white_wins.json"));
  const std::string next = Bytes(KEY_LOSS, FixtureAnswer("kqk_black_loses.json"));
  for (const std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{10}, next.size() - 1}) {
    m_Cache.ClearTablebaseCache();
    TScratchFolder::Write(FilePath(), good + next.substr(0, cut));
    EXPECT_TRUE(Load()) << cut;
    EXPECT_TRUE(m_Messages.empty()) << cut;
    EXPECT_EQ(m_Cache.Size(), 1u) << cut;
    EXPECT_EQ(std::filesystem::file_size(FilePath()), good.size()) << cut;
  }
  // The next append then lands on a record boundary.
  EXPECT_TRUE(Append(KEY_LOSS, FixtureAnswer("kqk_black_loses.json")));
  m_Cache.ClearTablebaseCache();
  EXPECT_TRUE(Load());
  EXPECT_EQ(m_Cache.Size(), 2u);
}

TEST_F(CacheFileTest, ReadOnlyFilesKeepTheirTail) {
  const std::string good = Bytes(KEY_WIN, FixtureAnswer("kqk_white_wins.json"));
  TScratchFolder::Write(FilePath(), good + "\x05");
  TTablebaseSettings settings = tbtest::SettingsIn(m_Folder.Path());
  settings.m_bReadOnlyFiles = true;
  EXPECT_TRUE(LoadTablebaseCacheFile(m_Files, m_Cache, FilePath(), settings, m_Messages));
  EXPECT_EQ(std::filesystem::file_size(FilePath()), good.size() + 1);
}

// Whatever the damage, the records after it are read, the file is named
// once, and it is rewritten to exactly its good records.
TEST_F(CacheFileTest, ADamagedRecordIsSkippedAndTheRecordsAfterItKept) {
  const std::string good = Bytes(KEY_WIN, FixtureAnswer("kqk_white_wins.json"));
  const std::string after = Bytes(KEY_MATE, FixtureAnswer("mate_in_one.json"));
  const TTablebaseResult loss = FixtureAnswer("kqk_black_loses.json");
  const std::string damaged = Bytes(KEY_LOSS, loss);
  auto spoiled = [&](auto change) {
    std::string bytes = damaged;
    change(bytes);
    return bytes;
  };
  const std::size_t fields = 2 + std::string(KEY_LOSS).size();
  const std::size_t move0 = fields + 6;
  const std::pair<const char*, std::string> rows[] = {
      {"count differs from N", spoiled([&](std::string& b) { b[fields + 4] = 2; })},
      {"count 259", spoiled([&](std::string& b) { b[fields + 5] = 1; })},
      {"key is not a FEN", spoiled([&](std::string& b) { b[2] = 'X'; })},
      {"blank in the key", spoiled([&](std::string& b) { b[5] = ' '; })},
      {"category 2", spoiled([&](std::string& b) { b[fields] = 2; })},
      {"category -3", spoiled([&](std::string& b) { b[fields] = static_cast<char>(-3); })},
      {"from = to", spoiled([&](std::string& b) { b[move0 + 1] = b[move0]; })},
      {"square off the board", spoiled([&](std::string& b) { b[move0] = 64; })},
      {"move category 5", spoiled([&](std::string& b) { b[move0 + 4] = 5; })},
      {"a move from an empty square", spoiled([&](std::string& b) { b[move0] = 20; })},
      {"a won move with a negative dtm", spoiled([&](std::string& b) { b[move0 + 6] = static_cast<char>(0xFF); })},
      {"a move named twice", spoiled([&](std::string& b) { b.replace(move0 + 8, 2, b.substr(move0, 2)); })},
      {"empty key", std::string("\0\0\0\0\0\0\0\0", 8)},
      {"a stray byte", std::string("\x7F", 1)},
      {"a length running past the end", std::string("\xF0\xF0", 2)},
  };
  for (const auto& [why, bad] : rows) {
    SCOPED_TRACE(why);
    m_Cache.ClearTablebaseCache();
    m_Messages.clear();
    TScratchFolder::Write(FilePath(), good + bad + after);
    EXPECT_FALSE(Load());
    ASSERT_EQ(m_Messages.size(), 1u);
    EXPECT_EQ(m_Messages[0].m_Kind, TTablebaseMessageKind::ReadError);
    EXPECT_EQ(m_Messages[0].m_sText, "Error reading file " + FilePath());
    // The records on both sides of the damage stay; the damaged one is not
    // taken.
    EXPECT_EQ(m_Cache.Size(), 2u);
    EXPECT_NE(m_Cache.FindByFen(KEY_WIN), nullptr);
    EXPECT_NE(m_Cache.FindByFen(KEY_MATE), nullptr);
    EXPECT_EQ(m_Cache.FindByFen(KEY_LOSS), nullptr);
    // Repaired: the good records alone, read again without a word.
    EXPECT_EQ(TScratchFolder::Read(FilePath()), good + after);
    m_Messages.clear();
    EXPECT_TRUE(Load());
    EXPECT_TRUE(m_Messages.empty());
  }
}

// The moves of an answer, its last one with the given category and dtm.
TTablebaseResult EndingWith(std::int8_t category, std::int16_t dtm) {
  TTablebaseResult r = FixtureAnswer("kqk_white_wins.json");
  r.m_vMoves.pop_back();  // the draw; b1d3 is last now
  r.m_vMoves.back().m_cCategory = category;
  r.m_vMoves.back().m_shDtm = dtm;
  r.m_shCount = static_cast<std::int16_t>(r.m_vMoves.size());
  return r;
}

// An append that stopped two bytes short, and two appends after it: the
// short record, completed with the head of the next one, would read as a
// record of other bytes (a dtm of 7662 instead of -18 for a loss) and
// leave the reader off the record boundaries. Only the short record goes.
TEST_F(CacheFileTest, AnAppendCutShortLosesOnlyItselfNotTheRecordsAfterIt) {
  const std::string first = Bytes(KEY_MATE, FixtureAnswer("mate_in_one.json"));
  // A key of 29 bytes: the 7662 of the short record's last move is 0x1DEE.
  const std::string thirdKey = "8/8/8/8/8/2k5/8/KQ6_b_-_-_0_1";
  const std::string third = Bytes(thirdKey, FixtureAnswer("kqk_black_loses.json"));
  const std::string fourth = Bytes(KEY_STALEMATE, EmptyAnswer());
  const std::pair<const char*, TTablebaseResult> rows[] = {
      {"a loss, whose dtm then has the wrong sign", EndingWith(TB_LOSS, -18)},
      {"a result left open, which any dtm fits", EndingWith(TB_UNDETERMINED, -18)},
  };
  for (const auto& [why, shortAnswer] : rows) {
    SCOPED_TRACE(why);
    m_Cache.ClearTablebaseCache();
    m_Messages.clear();
    const std::string cut = Bytes(KEY_WIN, shortAnswer);
    TScratchFolder::Write(FilePath(), first + cut.substr(0, cut.size() - 2) + third + fourth);
    EXPECT_FALSE(Load());
    EXPECT_EQ(m_Messages.size(), 1u);
    EXPECT_EQ(m_Cache.Size(), 3u);
    EXPECT_EQ(m_Cache.FindByFen(KEY_WIN), nullptr);
    ASSERT_NE(m_Cache.FindByFen(thirdKey), nullptr);
    EXPECT_TRUE(SameTablebaseContent(*m_Cache.FindByFen(thirdKey), FixtureAnswer("kqk_black_loses.json")));
    ASSERT_NE(m_Cache.FindByFen(KEY_STALEMATE), nullptr);
    EXPECT_NE(m_Cache.FindByFen(KEY_MATE), nullptr);
    EXPECT_EQ(TScratchFolder::Read(FilePath()), first + third + fourth);
  }
}

// The append itself: a write stopped by a full disk (here the file-size
// limit of a child process, 46 of the record's 48 bytes in) leaves the file
// at its length before, so that the next append starts on a boundary.
TEST_F(CacheFileTest, AnAppendCutShortByAFullDiskLeavesTheFileAsItWas) {
  constexpr int APPEND_FAILED = 0, APPEND_SUCCEEDED = 1, NO_LIMIT = 2;
  const TTablebaseResult shortAnswer = EndingWith(TB_LOSS, -18);
  const TTablebaseResult third = FixtureAnswer("kqk_black_loses.json");
  ASSERT_TRUE(Append(KEY_MATE, FixtureAnswer("mate_in_one.json")));
  const std::string before = TScratchFolder::Read(FilePath());
  const std::size_t recordSize = Bytes(KEY_WIN, shortAnswer).size();
  ASSERT_EQ(recordSize, 2 + std::string(KEY_WIN).size() + 6 + 8 * shortAnswer.m_vMoves.size());
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    IgnoreFileSizeSignal();
    const rlim_t limit = before.size() + recordSize - 2;
    const rlimit rl{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(NO_LIMIT);
    _exit(Append(KEY_WIN, shortAnswer) ? APPEND_SUCCEEDED : APPEND_FAILED);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the append killed the process (signal " << WTERMSIG(status) << ")";
  ASSERT_NE(WEXITSTATUS(status), NO_LIMIT);
  EXPECT_EQ(WEXITSTATUS(status), APPEND_FAILED);
  EXPECT_EQ(TScratchFolder::Read(FilePath()), before);
  // The appends after it read back, every one.
  EXPECT_TRUE(Append("8/8/8/8/8/2k5/8/KQ6_b_-_-_0_1", third));
  EXPECT_TRUE(Append(KEY_STALEMATE, EmptyAnswer()));
  EXPECT_TRUE(Load());
  EXPECT_TRUE(m_Messages.empty());
  EXPECT_EQ(m_Cache.Size(), 3u);
  ASSERT_NE(m_Cache.FindByFen(KEY_LOSS), nullptr);
  EXPECT_TRUE(SameTablebaseContent(*m_Cache.FindByFen(KEY_LOSS), third));
}

std::vector<std::pair<TFileStep, std::string>> g_Steps;
void RecordStep(TFileStep step, const std::string& path) { g_Steps.emplace_back(step, path); }

// A damaged file is told once, however often it is read, and its repair
// never leaves half a file under its name: the good records go to a
// temporary file beside it, which then takes the name.
TEST_F(CacheFileTest, ADamagedFileIsReportedOnceAndRepairedThroughATemporaryFile) {
  const std::string good = Bytes(KEY_WIN, FixtureAnswer("kqk_white_wins.json"));
  const std::string damaged = good + "\x01\x02\x03" + Bytes(KEY_MATE, FixtureAnswer("mate_in_one.json"));
  TScratchFolder::Write(FilePath(), damaged);
  // A second instance may not write: the file stays, and is named once.
  TTablebaseSettings readOnly = tbtest::SettingsIn(m_Folder.Path());
  readOnly.m_bReadOnlyFiles = true;
  for (int round = 0; round < 3; ++round) {
    m_Cache.ClearTablebaseCache();
    EXPECT_FALSE(LoadTablebaseCacheFile(m_Files, m_Cache, FilePath(), readOnly, m_Messages));
    EXPECT_EQ(m_Cache.Size(), 2u);
  }
  EXPECT_EQ(m_Messages.size(), 1u);
  EXPECT_EQ(TScratchFolder::Read(FilePath()), damaged);
  // The writing instance repairs it, without a second message.
  g_Steps.clear();
  SetFileStepHook(&RecordStep);
  EXPECT_FALSE(Load());
  SetFileStepHook(nullptr);
  EXPECT_EQ(m_Messages.size(), 1u);
  EXPECT_EQ(TScratchFolder::Read(FilePath()), good + Bytes(KEY_MATE, FixtureAnswer("mate_in_one.json")));
  const auto written =
      std::find_if(g_Steps.begin(), g_Steps.end(), [](const auto& step) { return step.first == TFileStep::Write; });
  const auto renamed =
      std::find_if(g_Steps.begin(), g_Steps.end(), [](const auto& step) { return step.first == TFileStep::Rename; });
  ASSERT_NE(written, g_Steps.end());
  ASSERT_NE(renamed, g_Steps.end());
  EXPECT_LT(written - g_Steps.begin(), renamed - g_Steps.begin());
  EXPECT_NE(written->second, FilePath());
  EXPECT_EQ(std::filesystem::path(written->second).parent_path(), std::filesystem::path(FilePath()).parent_path());
  EXPECT_EQ(renamed->second, FilePath());
  // Damaged again later: told again.
  TScratchFolder::Write(FilePath(), damaged);
  EXPECT_FALSE(Load());
  EXPECT_EQ(m_Messages.size(), 2u);
}

TEST(CacheFileScan, TheSeedFileReadsWhole) {
  const std::string file = tbtest::ReadFixture("seed.lichess");
  const std::vector<std::uint8_t> bytes(file.begin(), file.end());
  const TTablebaseFileScan scan = ReadTablebaseCacheRecords(bytes.data(), bytes.size());
  EXPECT_EQ(scan.m_End, TTablebaseFileEnd::Complete);
  EXPECT_EQ(scan.m_vRecords.size(), 3u);
  EXPECT_EQ(scan.m_nWholeBytes, bytes.size());
}

TEST_F(CacheFileTest, AReadOnlyInstanceAppendsNothingAndSaysNothing) {
  EXPECT_FALSE(Append(KEY_WIN, FixtureAnswer("kqk_white_wins.json"), true));
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
  EXPECT_TRUE(m_Messages.empty());
}

TEST_F(CacheFileTest, AFailedAppendIsReportedOncePerFile) {
  // A file where the folder should be: neither the folder nor the file can
  // be made.
  TScratchFolder::Write(m_Folder.Path() + "/SavedTmpSyzygyData", "in the way");
  const TTablebaseResult win = FixtureAnswer("kqk_white_wins.json");
  EXPECT_FALSE(Append(KEY_WIN, win));
  EXPECT_FALSE(Append(KEY_WIN, win));
  EXPECT_FALSE(Append(KEY_LOSS, FixtureAnswer("kqk_black_loses.json")));
  ASSERT_EQ(m_Messages.size(), 1u);
  EXPECT_EQ(m_Messages[0].m_Kind, TTablebaseMessageKind::WriteError);
  EXPECT_EQ(m_Messages[0].m_sText,
            "Error writing do file " + FilePath() + "\n\nCurrent directory = " + m_Folder.Path());
}

TEST(CacheFilePath, NamedByThePositionIdOfTheStartBoard) {
  tbtest::TTestBoard board(tbtest::KQK_WHITE_WINS);
  const std::string path = TablebaseCacheFilePath(board.Board(), "/work/dir");
  EXPECT_EQ(path.rfind("/work/dir/SavedTmpSyzygyData/", 0), 0u) << path;
  EXPECT_EQ(path.substr(path.size() - 8), ".lichess");
  EXPECT_EQ(TablebaseCacheFilePath(board.Board(), ""), "." + path.substr(std::string("/work/dir").size()));
  EXPECT_EQ(TablebaseCacheFilePath(nullptr, "/work/dir"), "");
}

TEST(CacheFileScan, NeverReadsBeyondTheData) {
  // Every prefix of a valid file scans without reading past its end (the
  // sanitizer builds check the reads); whole records are kept.
  const std::string file = Bytes(KEY_WIN, FixtureAnswer("kqk_white_wins.json")) + Bytes(KEY_LOSS, EmptyAnswer());
  for (std::size_t n = 0; n <= file.size(); ++n) {
    std::vector<std::uint8_t> bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
    const TTablebaseFileScan scan = ReadTablebaseCacheRecords(bytes.data(), bytes.size());
    EXPECT_NE(scan.m_End, TTablebaseFileEnd::Damaged) << n;
    EXPECT_LE(scan.m_nWholeBytes, n);
  }
}

}  // namespace
