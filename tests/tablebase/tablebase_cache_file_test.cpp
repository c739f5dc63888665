// The .lichess cache files: records round-trip, duplicates are reported,
// a half-written last record is ignored and cut off, a damaged record ends
// the reading with a message naming the file, and messages are collected
// for the reporter, never shown under a lock.

#include "tablebase/tablebase_cache_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tablebase/tablebase_reply.h"
#include "tablebase_test_support.h"

namespace {

using tbtest::TScratchFolder;

const char* const KEY_WIN = "8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64";
const char* const KEY_LOSS = "8/8/8/8/8/2k5/8/KQ6_b_-_-_0_64";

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

TEST_F(CacheFileTest, ADamagedRecordEndsTheReadingWithAMessage) {
  const std::string good = Bytes(KEY_WIN, FixtureAnswer("kqk_white_wins.json"));
  const TTablebaseResult loss = FixtureAnswer("kqk_black_loses.json");
  const std::string after = Bytes(KEY_LOSS, loss);
  auto spoiled = [&](auto change) {
    std::string bytes = after;
    change(bytes);
    return bytes;
  };
  const std::size_t fields = 2 + std::string(KEY_LOSS).size();
  const std::size_t move0 = fields + 6;
  const std::string rows[] = {
      spoiled([&](std::string& b) { b[fields + 4] = 2; }),  // count differs from N
      spoiled([&](std::string& b) { b[fields + 5] = 1; }),  // count 259
      spoiled([&](std::string& b) { b[2] = 'X'; }),         // key is not a FEN
      spoiled([&](std::string& b) { b[5] = ' '; }),         // blank in the key
      spoiled([&](std::string& b) { b[fields] = 2; }),      // category 2
      spoiled([&](std::string& b) { b[fields] = static_cast<char>(-3); }),
      spoiled([&](std::string& b) { b[move0 + 1] = b[move0]; }),  // from = to
      spoiled([&](std::string& b) { b[move0] = 64; }),            // square off the board
      spoiled([&](std::string& b) { b[move0 + 4] = 5; }),         // move category
      std::string("\0\0\0\0\0\0\0\0", 8),                         // empty key
  };
  for (const std::string& bad : rows) {
    m_Cache.ClearTablebaseCache();
    m_Messages.clear();
    TScratchFolder::Write(FilePath(), good + bad + good);
    EXPECT_FALSE(Load());
    ASSERT_EQ(m_Messages.size(), 1u);
    EXPECT_EQ(m_Messages[0].m_Kind, TTablebaseMessageKind::ReadError);
    EXPECT_EQ(m_Messages[0].m_sText, "Error reading file " + FilePath());
    // The record before the damage stays.
    EXPECT_EQ(m_Cache.Size(), 1u);
    EXPECT_NE(m_Cache.FindByFen(KEY_WIN), nullptr);
  }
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
