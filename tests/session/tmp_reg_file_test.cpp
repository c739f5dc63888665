// .tmpReg files: what a save writes, level by level, plain and compressed,
// and how a load merges it back, refusing damaged data with a clear error.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "precalc/lz4_block_format.h"
#include "recording_host.h"
#include "session/tmp_reg_reader.h"
#include "session/tmp_reg_writer.h"
#include "tmp_reg_test_support.h"

namespace {

using namespace register_test;

// Saves registers of known contents to files in a folder of the test's own, loads them into a
// second problem's register and compares the two as maps. FillMixed supplies the contents and says
// which of them a save keeps; tests of the exact layout compare against bytes put together from
// marker and record pieces, or hand such bytes to a load. Loads go two ways: LoadTempRegister
// sizes the register, catches errors and turns them into a report and a box, while LoadIntoSized
// takes the slot count from the test and lets TTmpRegFileError through.
constexpr std::uint32_t SH_A = 0x0005;
constexpr std::int32_t KEY_A = 7;
constexpr std::uint32_t SH_B = 0x0009;
constexpr std::int32_t KEY_B = -3;

// Globals are reset before and after each test, because a test may change state that outlasts the
// fixture, as the logging test does with the log directory.
class TmpRegFile : public ::testing::Test {
 protected:
  void SetUp() override { ResetRegisterGlobals(); }
  void TearDown() override { ResetRegisterGlobals(); }

  std::string Path(const std::string& name) const { return (m_Folder.Path() / name).string(); }

  // Main-table entries of every kind, a level above the top and even levels
  // (never written), and two sub-registers. Returns what a save of a #10
  // (19 plies) keeps.
  static TRegisterContents FillMixed(TAggregatedTemporaryChessboardRegister& reg, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const TChessboard board = NumberedBoard(i);
      const auto odd = static_cast<std::uint16_t>(2 * (i % 10) + 1);
      switch (i % 5) {
        case 0:
          reg.Insert(odd, &board, true);
          break;
        case 1:
          reg.Insert(odd, &board, false);
          break;
        case 2:
          // The even count 4 stays with its record: a record's level is the larger of its counts,
          // here 9, so both counts are kept. 400 boards give 400 / 5 = 80 such records.
          reg.Insert(9, &board, true);
          reg.Insert(4, &board, false);
          break;
        case 3:
          reg.Insert(6, &board, false);
          break;  // even level
        case 4:
          reg.Insert(21, &board, true);
          break;  // above a #10
      }
      // Doubtful results are added whatever the main table got, so a board left out there can
      // still be kept in a sub-register. For i = 9 the main table holds level 21, while the
      // sub-register of SH_A and KEY_A holds level 19.
      if (i % 3 == 0) reg.InsertDoubtfulResult(odd, &board, SH_A, KEY_A, true);
      if (i % 7 == 0) reg.InsertDoubtfulResult(odd, &board, SH_B, KEY_B, false);
    }
    TRegisterContents kept;
    for (const auto& [where, entry] : ContentsOf(reg)) {
      const std::uint16_t level = std::max(entry.m_usMate, entry.m_usNoMate);
      if (level % 2 == 1 && level <= 19) kept[where] = entry;
    }
    return kept;
  }

  // A problem whose boxes the host records.
  std::unique_ptr<TChessProblem> HostedProblem(std::uint16_t moves, std::uint32_t slots = 0x400) {
    auto problem = MakeRegisterProblem(moves, slots);
    // The problem keeps a bare pointer to the fixture's host. This works because the problems are
    // locals of the test body and are gone before the fixture's members are destroyed.
    problem->m_pHost = &m_Host;
    return problem;
  }

  TTemporaryFolder m_Folder;
  TRecordingHost m_Host;
};

class TmpRegRoundTrip : public TmpRegFile, public ::testing::WithParamInterface<bool> {};

TEST_P(TmpRegRoundTrip, LoadGivesBackEveryWrittenEntry) {
  const bool compress = GetParam();
  auto source = HostedProblem(10);
  const TRegisterContents expected = FillMixed(GetTemporaryRegister(source.get()), 400);
  ASSERT_GT(expected.size(), 200u);
  const std::string path = Path("round.tmpReg");
  // The last argument false marks a save that is not automatic, so its outcome is shown in a box;
  // a null host, as in other tests, keeps the save silent.
  ASSERT_EQ(SaveTempRegister(&m_Host, source.get(), path, compress, false), TMPREG_SAVED);
  ASSERT_EQ(m_Host.m_vMessages.size(), 1u);
  EXPECT_EQ(m_Host.m_vMessages[0].m_sText, "File created: " + path);
  EXPECT_EQ(m_Host.m_vMessages[0].m_Icon, TMessageIcon::Information);

  const std::string bytes = ReadFileBytes(path);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(IsCompressedTmpRegTag(reinterpret_cast<const std::uint8_t*>(bytes.data())), compress);

  auto target = HostedProblem(10);
  const TTmpRegLoadReport report = LoadTempRegister(target.get(), path, false);
  ASSERT_TRUE(report.m_bRead) << report.m_sText;
  EXPECT_TRUE(report.m_bValid);
  EXPECT_EQ(ContentsOf(GetTemporaryRegister(target.get())), expected);
  // The 80 boards of FillMixed with both a mate and a no-mate count raise two of the four counters
  // but the total only once, so the sum is 80 too high. With another count than 400 the 80 must
  // change to a fifth of it.
  EXPECT_EQ(report.m_Statistics.m_ullTotal, report.m_Statistics.m_ullMate + report.m_Statistics.m_ullNoMate +
                                                report.m_Statistics.m_ullMateDoubtful +
                                                report.m_Statistics.m_ullMateNotDoubtful -
                                                /* records with both counts */ 80);
  EXPECT_EQ(report.m_Statistics.m_usSmallestLevel, 1);
  // Level 19 comes only from the sub-registers, since the main table gets 21 wherever odd is 19;
  // the range therefore covers doubtful results as well.
  EXPECT_EQ(report.m_Statistics.m_usLargestLevel, 19);
  EXPECT_EQ(
      m_Host.m_vMessages.back().m_sText.rfind("File has been read: " + path + "\n\nTotal number of positions: ", 0),
      0u);
  EXPECT_EQ(m_Host.StatusClears(), 1);
}

INSTANTIATE_TEST_SUITE_P(PlainAndCompressed, TmpRegRoundTrip, ::testing::Values(false, true));

TEST_F(TmpRegFile, CompressedAndPlainFilesLoadIntoTheSameEntries) {
  auto source = HostedProblem(10);
  FillMixed(GetTemporaryRegister(source.get()), 300);
  ASSERT_EQ(SaveTempRegister(nullptr, source.get(), Path("plain.tmpReg"), false, false), TMPREG_SAVED);
  ASSERT_EQ(SaveTempRegister(nullptr, source.get(), Path("packed.tmpReg"), true, false), TMPREG_SAVED);
  EXPECT_LT(ReadFileBytes(Path("packed.tmpReg")).size(), ReadFileBytes(Path("plain.tmpReg")).size());
  auto plain = HostedProblem(10);
  auto packed = HostedProblem(10);
  LoadTempRegister(plain.get(), Path("plain.tmpReg"), true);
  LoadTempRegister(packed.get(), Path("packed.tmpReg"), true);
  EXPECT_EQ(ContentsOf(GetTemporaryRegister(plain.get())), ContentsOf(GetTemporaryRegister(packed.get())));
  EXPECT_TRUE(m_Host.m_vMessages.empty()) << "a quiet load of sound data shows nothing";
}

TEST_F(TmpRegFile, ALoadSizesTheRegisterAsASolveOfTheProblemsPliesDoes) {
  auto source = HostedProblem(10);
  const TRegisterContents expected = FillMixed(GetTemporaryRegister(source.get()), 300);
  ASSERT_EQ(SaveTempRegister(nullptr, source.get(), Path("sized.tmpReg"), true, false), TMPREG_SAVED);
  // 10 moves and 4 moves: a large and a small register, from a small and a large one.
  for (const auto& [moves, slots] : {std::pair<std::uint16_t, std::uint32_t>{10, 0x400}, {4, 0x80000}}) {
    SCOPED_TRACE(moves);
    auto target = HostedProblem(moves, slots);
    TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(target.get());
    // Has to come before the sound load, while the slot count is still the one given at creation.
    // A register resized before the file is opened would fail here.
    LoadTempRegister(target.get(), Path("no such file.tmpReg"), true);
    EXPECT_EQ(reg.m_uiSlotCount, slots) << "a file that cannot be opened leaves the register as it was";
    ASSERT_TRUE(LoadTempRegister(target.get(), Path("sized.tmpReg"), true).m_bValid);
    // Worked out from the target's own plies and memory limit, not from the source's slots or the
    // file, so the #10 and the #4 are each held to their own size.
    const std::uint32_t solveSlots =
        CopiedRegisterSlotCount(target->m_nPlies, target->m_Settings.m_ullTempRegMemLimitMB);
    EXPECT_EQ(reg.m_uiSlotCount, solveSlots);
    EXPECT_EQ(reg.m_Table.m_uiSlotCount, solveSlots);
    for (const auto& [key, sub] : reg.m_mapDoubtful) EXPECT_EQ(sub->m_Table.m_uiSlotCount, solveSlots);
    // Holds for the #4 too: entries up to level 19 are kept although its own solve has 7 plies. A
    // load does not filter by the length of the target.
    EXPECT_EQ(ContentsOf(reg), expected);
  }
}

TEST_F(TmpRegFile, EmptyRegisterOfFivePliesIsThreeMarkers) {
  auto source = HostedProblem(3);  // 5 plies: levels 5, 3, 1
  ASSERT_EQ(SaveTempRegister(nullptr, source.get(), Path("empty.tmpReg"), false, false), TMPREG_SAVED);
  // Every odd level writes the main table's marker even when it has no records, so three levels
  // cost 3 * 12 = 36 bytes.
  EXPECT_EQ(ReadFileBytes(Path("empty.tmpReg")), MarkerBytes(0) + MarkerBytes(0) + MarkerBytes(0));
  auto target = HostedProblem(3);
  const TTmpRegLoadReport report = LoadTempRegister(target.get(), Path("empty.tmpReg"), true);
  EXPECT_TRUE(report.m_bValid);
  EXPECT_EQ(report.m_Statistics.m_ullTotal, 0u);
  EXPECT_TRUE(ContentsOf(GetTemporaryRegister(target.get())).empty());
}

// Spells out the layout: levels run downwards, and at each one the main table comes first, then
// the sub-register, each led by its marker. Markers without records are written as well, which
// gives 6 markers and 2 records, 6 * 12 + 2 * 68 = 208 bytes.
TEST_F(TmpRegFile, RecordIsWrittenOnceAtItsLevelWithItsSubRegisterMarkers) {
  auto source = HostedProblem(3);
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(source.get());
  const TChessboard a = NumberedBoard(1), b = NumberedBoard(2), c = NumberedBoard(3);
  reg.Insert(5, &a, true);
  reg.Insert(3, &a, false);                            // level 5 only
  reg.Insert(4, &b, false);                            // even: never
  // The argument true puts the 3 into the second count of the sub-register's record, so c is
  // written as (0, 3) and not as (3, 0).
  reg.InsertDoubtfulResult(3, &c, SH_A, KEY_A, true);  // level 3 of the sub-register
  ASSERT_EQ(SaveTempRegister(nullptr, source.get(), Path("levels.tmpReg"), false, false), TMPREG_SAVED);
  const std::int64_t key = CombinedHeuristicsKey(SH_A, KEY_A);
  EXPECT_EQ(ReadFileBytes(Path("levels.tmpReg")), MarkerBytes(0) + RecordBytes(a, 5, 3) + MarkerBytes(key) +  // level 5
                                                      MarkerBytes(0) + MarkerBytes(key) +
                                                      RecordBytes(c, 0, 3) +               // level 3
                                                      MarkerBytes(0) + MarkerBytes(key));  // level 1
}

TEST_F(TmpRegFile, SizeLimitKeepsTheLongestResultsAndNamesTheMovesThatFitted) {
  // #12: 23 plies. 10000 results of level 15 (680,000 bytes) fit in 1 MB;
  // the limit is reached during level 13.
  auto source = HostedProblem(12, 0x4000);
  for (std::uint32_t i = 0; i < 20000; ++i) {
    const TChessboard board = NumberedBoard(i);
    GetTemporaryRegister(source.get()).Insert(i < 10000 ? 15 : 13, &board, true);
  }
  source->m_Settings.m_nTmpRegSaveLimitMB = 1;
  const std::string path = Path("limited.tmpReg");
  ASSERT_EQ(SaveTempRegister(&m_Host, source.get(), path, false, false), TMPREG_SAVED);
  ASSERT_EQ(m_Host.m_vMessages.size(), 1u);
  // A level of n plies belongs to move (n + 1) / 2: 23 gives #12, and 13, the level where the
  // limit struck, gives #7.
  EXPECT_EQ(m_Host.m_vMessages[0].m_sText,
            "File created: " + path + "\n\nPositions that fitted in the required size start from #12 to #7.");
  const std::uint64_t size = ReadFileBytes(path).size();
  EXPECT_LE(size, 1024u * 1024u);
  // The file must also be nearly full: less than one 68-byte record may be left over, with 72
  // bytes allowed for the markers of the 6 levels from 23 down to 13.
  EXPECT_GT(size, 1024u * 1024u - 68u - 12u * 6u);

  auto target = HostedProblem(12, 0x4000);
  LoadTempRegister(target.get(), path, true);
  std::uint32_t level15 = 0, level13 = 0;
  for (const auto& [where, entry] : ContentsOf(GetTemporaryRegister(target.get()))) {
    (entry.m_usMate == 15 ? level15 : level13)++;
  }
  EXPECT_EQ(level15, 10000u);
  // After 6 * 12 + 680000 bytes, 368504 of the 1048576 are left, room for 5419 records of 68
  // bytes. So level 13 is written in part, neither left out nor complete.
  EXPECT_GT(level13, 5000u);
  EXPECT_LT(level13, 10000u);
}

TEST_F(TmpRegFile, SaveReportNamesTheFirstMoveLeftOut) {
  EXPECT_EQ(TmpRegSaveReport("f", 23, 13),
            "File created: f\n\nPositions that fitted in the required size start from #12 to #7.");
  // Here -1 stands for a save that no limit cut short, so the sentence about fitting positions is
  // left out.
  EXPECT_EQ(TmpRegSaveReport("f", 23, -1), "File created: f");
  EXPECT_EQ(TopTmpRegLevel(23), 23);
  EXPECT_EQ(TopTmpRegLevel(24), 23);
  EXPECT_EQ(TopTmpRegLevel(0), 0);
}

TEST_F(TmpRegFile, SaveReplacesTheFileWholeAndLeavesNothingBeside) {
  auto source = HostedProblem(3);
  const std::string path = Path("replace.tmpReg");
  // A longer file stands in the way, so leftover bytes of the old content would make the result
  // longer than the 36 bytes of three markers.
  WriteFileBytes(path, std::string(5000, 'x'));
  ASSERT_EQ(SaveTempRegister(nullptr, source.get(), path, false, false), TMPREG_SAVED);
  EXPECT_EQ(ReadFileBytes(path).size(), 36u);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path())) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "replace.tmpReg");
  }
  EXPECT_EQ(files, 1);
}

TEST_F(TmpRegFile, SaveIntoAMissingFolderFailsWithABoxUnlessAutomatic) {
  auto source = HostedProblem(3);
  const std::string path = Path("no such folder/x.tmpReg");
  EXPECT_EQ(SaveTempRegister(&m_Host, source.get(), path, true, false), TMPREG_SAVE_FAILED);
  ASSERT_EQ(m_Host.m_vMessages.size(), 1u);
  EXPECT_EQ(m_Host.m_vMessages[0].m_sCaption, "Information");
  EXPECT_EQ(m_Host.m_vMessages[0].m_sText, "Error opening file " + path);
  // The last argument now marks the save as automatic: the same code comes back, but no box is
  // added and the count stays at 1.
  EXPECT_EQ(SaveTempRegister(&m_Host, source.get(), path, true, true), TMPREG_SAVE_FAILED);
  EXPECT_EQ(m_Host.m_vMessages.size(), 1u);
}

TEST_F(TmpRegFile, MarkersInARowAndAMarkerBeforeTheLastRecord) {
  const TChessboard a = NumberedBoard(5), b = NumberedBoard(6);
  const std::int64_t key = CombinedHeuristicsKey(SH_A, KEY_A);
  // A marker only switches the table for the records after it, so repeated ones have no effect,
  // and the total of 2 shows that markers are not counted as records.
  WriteFileBytes(Path("hand.tmpReg"), MarkerBytes(0) + MarkerBytes(0) + RecordBytes(a, 7, 0) + MarkerBytes(key) +
                                          MarkerBytes(key) + RecordBytes(b, 0, 5));
  auto target = HostedProblem(5);
  const TTmpRegLoadReport report = LoadTempRegister(target.get(), Path("hand.tmpReg"), true);
  EXPECT_TRUE(report.m_bValid);
  EXPECT_EQ(report.m_Statistics.m_ullTotal, 2u);
  const TRegisterContents expected = {
      {{0, std::vector<std::uint8_t>(a.m_ucSquares, a.m_ucSquares + 64)}, TEntry{7, 0}},
      {{key, std::vector<std::uint8_t>(b.m_ucSquares, b.m_ucSquares + 64)}, TEntry{0, 5}},
  };
  EXPECT_EQ(ContentsOf(GetTemporaryRegister(target.get())), expected);
  // A marker cut short ends the load quietly.
  WriteFileBytes(Path("cut.tmpReg"), RecordBytes(a, 7, 0) + MarkerBytes(key) + RecordBytes(b, 0, 5).substr(0, 60));
  auto cut = HostedProblem(5);
  // The marker here is whole, and the record after it has 60 of its 68 bytes. Such a rest is
  // ignored and the load still counts as valid, so only a is stored.
  EXPECT_TRUE(LoadTempRegister(cut.get(), Path("cut.tmpReg"), true).m_bValid);
  EXPECT_EQ(ContentsOf(GetTemporaryRegister(cut.get())).size(), 1u);
}

TEST_F(TmpRegFile, FirstRecordOfZeroesIsSkipped) {
  const TChessboard a = NumberedBoard(9);
  // These first 68 bytes fill one record, but the last two are not zero, so the skip cannot depend
  // on the record being zero throughout. It is not counted in the total and does not make the load
  // invalid. The record of a follows with no marker before it and so goes into the main table.
  WriteFileBytes(Path("zero.tmpReg"), std::string(66, '\0') + "\x01\x02" + RecordBytes(a, 3, 0));
  auto target = HostedProblem(5);
  const TTmpRegLoadReport report = LoadTempRegister(target.get(), Path("zero.tmpReg"), true);
  EXPECT_TRUE(report.m_bValid);
  EXPECT_EQ(report.m_Statistics.m_ullTotal, 1u);
  EXPECT_EQ(EntryOf<0>(GetTemporaryRegister(target.get()), a), (TEntry{3, 0}));
}

TEST_F(TmpRegFile, LoadingTwiceChangesNothing) {
  auto source = HostedProblem(10);
  FillMixed(GetTemporaryRegister(source.get()), 200);
  ASSERT_EQ(SaveTempRegister(nullptr, source.get(), Path("twice.tmpReg"), true, false), TMPREG_SAVED);
  auto target = HostedProblem(10);
  LoadTempRegister(target.get(), Path("twice.tmpReg"), true);
  const TRegisterContents once = ContentsOf(GetTemporaryRegister(target.get()));
  LoadTempRegister(target.get(), Path("twice.tmpReg"), true);
  EXPECT_EQ(ContentsOf(GetTemporaryRegister(target.get())), once);
}

// One way to spoil a sound record: m_Code is put on m_iSquare of a numbered board, and the two
// counts are stored as given.
struct TBadRecord {
  const char* m_pName;
  int m_iSquare;
  TFigureCode m_Code;
  std::uint16_t m_usMate;
  std::uint16_t m_usNoMate;
};

// Six bad records stand between two sound ones, so the last one proves that the load goes on after
// damage. The total of 8 counts dropped records too, while only 2 reach the register.
TEST_F(TmpRegFile, DamagedRecordsAreDroppedCountedAndReported) {
  const TBadRecord bad[] = {
      {"unknown White kind", 20, 0x45, 5, 0},
      {"two colours", 20, 0xC1, 5, 0},
      {"Black of no kind", 20, 0x80, 5, 0},
      {"mate beyond any line", 20, WHITE_ROOK, 600, 0},
      {"no mate beyond any line", 20, WHITE_ROOK, 0, 0xFFFF},
      {"nothing known", 20, WHITE_ROOK, 0, 0},
  };
  const TChessboard good = NumberedBoard(11);
  std::string bytes = MarkerBytes(0) + RecordBytes(good, 5, 0);
  for (const TBadRecord& record : bad) {
    TChessboard board = NumberedBoard(12);
    board.m_ucSquares[record.m_iSquare] = record.m_Code;
    bytes += RecordBytes(board, record.m_usMate, record.m_usNoMate);
  }
  const TChessboard captureOnly = MakeBoard({{4, WHITE_KING}, {60, BLACK_KING}, {52, BLACK_CAPTURE_ONLY_PAWN}});
  // 599 is just below the 600 refused for a mate above, and the capture-only pawn is a code the
  // check accepts.
  bytes += RecordBytes(captureOnly, 0, 599);
  WriteFileBytes(Path("bad.tmpReg"), bytes);

  auto target = HostedProblem(5);
  const TTmpRegLoadReport report = LoadTempRegister(target.get(), Path("bad.tmpReg"), true);
  EXPECT_TRUE(report.m_bRead);
  EXPECT_FALSE(report.m_bValid);
  EXPECT_EQ(report.m_Statistics.m_ullTotal, 8u);
  EXPECT_EQ(report.m_Statistics.m_ullDropped, std::size(bad));
  EXPECT_EQ(EntryOf<0>(GetTemporaryRegister(target.get()), good), (TEntry{5, 0}));
  EXPECT_EQ(EntryOf<0>(GetTemporaryRegister(target.get()), captureOnly), (TEntry{0, 599}));
  EXPECT_EQ(ContentsOf(GetTemporaryRegister(target.get())).size(), 2u);
  // Shown although quiet.
  ASSERT_EQ(m_Host.m_vMessages.size(), 1u);
  const std::string& text = m_Host.m_vMessages[0].m_sText;
  EXPECT_EQ(text.rfind("File has been read with errors: " + Path("bad.tmpReg") +
                           "\n\nNOTE: invalid positions were detected - invalid data?",
                       0),
            0u);
  EXPECT_NE(text.find("\nDamaged records dropped: 6"), std::string::npos);
  EXPECT_EQ(m_Host.m_vMessages[0].m_Icon, TMessageIcon::Warning);
}

// Each key needs a sub-register with a table of its own, so without a bound the file would decide
// how many are created. The 40 keys past the bound lose their one record each, and the load
// returns false.
TEST_F(TmpRegFile, AFileMayBringOnlyBoundedlyManyHeuristicsKeys) {
  std::string bytes;
  const std::size_t keys = TMPREG_MAX_SUBREGISTERS + 40;
  for (std::size_t i = 1; i <= keys; ++i) {
    bytes += MarkerBytes(CombinedHeuristicsKey(static_cast<std::uint32_t>(i), 1)) + RecordBytes(NumberedBoard(1), 0, 5);
  }
  WriteFileBytes(Path("keys.tmpReg"), bytes);
  auto target = HostedProblem(5, 16);
  TTmpRegLoadStatistics statistics;
  EXPECT_FALSE(LoadIntoSized(GetTemporaryRegister(target.get()), Path("keys.tmpReg"), 16, statistics));
  EXPECT_EQ(GetTemporaryRegister(target.get()).m_mapDoubtful.size(), TMPREG_MAX_SUBREGISTERS);
  EXPECT_EQ(statistics.m_ullDropped, 40u);
}

struct TBrokenFile {
  const char* m_pName;
  std::string m_sBytes;
  const char* m_pReason;
};

TEST_F(TmpRegFile, BrokenFilesGiveAnErrorNamingTheFile) {
  auto source = HostedProblem(10);
  FillMixed(GetTemporaryRegister(source.get()), 200);
  ASSERT_EQ(SaveTempRegister(nullptr, source.get(), Path("good.tmpReg"), true, false), TMPREG_SAVED);
  const std::string packed = ReadFileBytes(Path("good.tmpReg"));
  std::string wrongSize = packed;
  // Raises one size field by 1 and leaves the packed data alone, so the header no longer agrees
  // with what follows it.
  WriteLE32(reinterpret_cast<std::uint8_t*>(wrongSize.data()) + LZ4_BLOCK_SIZE_OFFSET,
            ReadLE32(reinterpret_cast<const std::uint8_t*>(packed.data()) + LZ4_BLOCK_SIZE_OFFSET) + 1);

  // Three bytes cannot hold the four-byte tag and count as empty; the bare tag passes that test
  // and fails only in decompression.
  const TBrokenFile broken[] = {
      {"three bytes", "abc", "Error - data file is empty."},
      {"empty", "", "Error - data file is empty."},
      {"tag alone", "LZ4 ", "An error occurred during LZ4 decompression."},
      {"truncated block", packed.substr(0, packed.size() / 2), "An error occurred during LZ4 decompression."},
      {"size beyond the data", wrongSize, "An error occurred during LZ4 decompression."},
  };
  for (const TBrokenFile& file : broken) {
    SCOPED_TRACE(file.m_pName);
    m_Host.m_vMessages.clear();
    const std::string path = Path("broken.tmpReg");
    WriteFileBytes(path, file.m_sBytes);
    auto target = HostedProblem(10);
    TTmpRegLoadStatistics statistics;
    try {
      // Works below the level that shows boxes: the error arrives as an exception and the host
      // stays untouched, so the box counted later comes from LoadTempRegister alone.
      LoadIntoSized(GetTemporaryRegister(target.get()), path, 0x400, statistics);
      ADD_FAILURE() << "no error";
    } catch (const TTmpRegFileError& error) {
      EXPECT_EQ(error.Path(), path);
      EXPECT_EQ(std::string(error.what()), "Error reading file " + path + "\n\n" + file.m_pReason);
    }
    const TTmpRegLoadReport report = LoadTempRegister(target.get(), path, true);
    EXPECT_FALSE(report.m_bRead);
    ASSERT_EQ(m_Host.m_vMessages.size(), 1u);
    EXPECT_EQ(m_Host.m_vMessages[0].m_sCaption, "Information");
    EXPECT_EQ(m_Host.m_vMessages[0].m_sText, "Error reading file " + path + "\n\n" + file.m_pReason);
  }
}

TEST_F(TmpRegFile, UncompressedSizeIsCheckedBeforeAnythingIsAllocated) {
  auto source = HostedProblem(10);
  FillMixed(GetTemporaryRegister(source.get()), 200);
  const std::string path = Path("packed.tmpReg");
  ASSERT_EQ(SaveTempRegister(nullptr, source.get(), path, true, false), TMPREG_SAVED);
  const std::string packed = ReadFileBytes(path);
  const std::uint32_t imageSize = ReadLE32(reinterpret_cast<const std::uint8_t*>(packed.data()) + 4);
  const std::string tooLarge =
      "Error reading file " + path + "\n\nError - the data is larger than the register may hold.";

  // A register that may hold fewer bytes than the image refuses it whole.
  auto small = HostedProblem(10);
  // One byte short of the image. With the limit equal to imageSize the same register takes the
  // file, so the limit itself is still allowed.
  GetTemporaryRegister(small.get()).m_Quota.m_ullMemoryLimit = imageSize - 1;
  TTmpRegLoadStatistics statistics;
  try {
    LoadIntoSized(GetTemporaryRegister(small.get()), path, 0x400, statistics);
    ADD_FAILURE() << "no error";
  } catch (const TTmpRegFileError& error) {
    EXPECT_EQ(std::string(error.what()), tooLarge);
  }
  EXPECT_EQ(GetTemporaryRegister(small.get()).GetElementsIn(), 0u);
  GetTemporaryRegister(small.get()).m_Quota.m_ullMemoryLimit = imageSize;
  EXPECT_TRUE(LoadIntoSized(GetTemporaryRegister(small.get()), path, 0x400, statistics));

  // A header claiming more than the register may hold is refused before the
  // decoder sees it.
  std::string claim = packed;
  // Bytes 4 to 7 hold the uncompressed size. The claim of 4294967280 bytes exceeds the limit of
  // 2^30 = 1073741824 set below, so the size error must win over a decompression error.
  WriteLE32(reinterpret_cast<std::uint8_t*>(claim.data()) + 4, 0xFFFFFFF0u);
  WriteFileBytes(path, claim);
  auto target = HostedProblem(10);
  GetTemporaryRegister(target.get()).m_Quota.m_ullMemoryLimit = std::uint64_t{1} << 30;
  try {
    LoadIntoSized(GetTemporaryRegister(target.get()), path, 0x400, statistics);
    ADD_FAILURE() << "no error";
  } catch (const TTmpRegFileError& error) {
    EXPECT_EQ(std::string(error.what()), tooLarge);
  }
}

TEST_F(TmpRegFile, MissingFileIsAnOpeningError) {
  auto target = HostedProblem(5);
  const TTmpRegLoadReport report = LoadTempRegister(target.get(), Path("none.tmpReg"), true);
  EXPECT_FALSE(report.m_bRead);
  ASSERT_EQ(m_Host.m_vMessages.size(), 1u);
  EXPECT_EQ(m_Host.m_vMessages[0].m_sText, "Error opening file " + Path("none.tmpReg"));
}

TEST_F(TmpRegFile, LoggingLoadWritesTheLogAndTheImage) {
  SetRegisterLogDirectory(m_Folder.Path().string());
  auto source = HostedProblem(3);
  const TChessboard board = MakeBoard({{4, WHITE_KING}, {60, BLACK_KING}, {0, WHITE_ROOK}});
  GetTemporaryRegister(source.get()).Insert(5, &board, true);
  GetTemporaryRegister(source.get()).InsertDoubtfulResult(3, &board, SH_A, KEY_A, true);
  ASSERT_EQ(SaveTempRegister(nullptr, source.get(), Path("logged.tmpReg"), true, false), TMPREG_SAVED);
  auto target = HostedProblem(3);
  target->m_Settings.m_bLogToFileTmpRegLoad = true;
  ASSERT_TRUE(LoadTempRegister(target.get(), Path("logged.tmpReg"), true).m_bValid);
  const std::string image = ReadFileBytes(m_Folder.Path() / "UncompressedTmpRegLoadData.tmpReg");
  // The saved file is compressed, yet the image has the plain length: markers for main table and
  // sub-register at levels 5, 3 and 1, and two records.
  EXPECT_EQ(image.size(), 6 * 12u + 2 * 68u);
  const std::string log = ReadFileBytes(m_Folder.Path() / "TmpRegLoad.log");
  EXPECT_NE(log.find("5,0,0,0,4k3/8/8/8/8/8/8/R3K3 "), std::string::npos) << log;
  // A line gives both counts, then the two parts of the heuristics key, then the position. Here 5
  // and 7 are SH_A and KEY_A, where the main table's line has 0,0.
  EXPECT_NE(log.find("0,3,5,7,4k3/8/8/8/8/8/8/R3K3 "), std::string::npos) << log;
}

TEST_F(TmpRegFile, StatisticsText) {
  TTmpRegLoadStatistics statistics;
  statistics.m_ullTotal = 10;
  statistics.m_ullMate = 4;
  statistics.m_ullNoMate = 3;
  statistics.m_ullMateDoubtful = 2;
  statistics.m_ullMateNotDoubtful = 1;
  statistics.m_usSmallestLevel = 3;
  statistics.m_usLargestLevel = 23;
  EXPECT_EQ(FormatTmpRegLoadStatistics(statistics),
            "Total number of positions: 10\n#n range: #2-#12\nTotal number of 'mate' positions: 4\n"
            "Total number of 'no mate' positions: 3\nTotal number of 'mate doubtful' positions: 2\n"
            "Total number of 'mate not doubtful' positions: 1");
}

}  // namespace
