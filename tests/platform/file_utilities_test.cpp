/*
 * Runs the file helpers against real files and checks both the result and what is left on disk,
 * since most of them rename, back up or replace something. The fixture supplies a temporary
 * folder; helpers that work on relative names also need InWorkingFolder, which moves the process
 * into that folder for the length of the test. Several tests repeat a call on purpose, because
 * backup numbering, the directory cache and the temporary file numbers depend on what earlier
 * calls did.
 */
#include "platform/file_utilities.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so m_Folder is not shared between tests.
class FileUtilities : public ::testing::Test {
 protected:
  TTempFolder m_Folder;
  std::string File(const std::string& name) const { return m_Folder.File(name); }
  static std::string Read(const std::string& path) { return TTempFolder::Read(path); }
  static void Write(const std::string& path, const std::string& content) { TTempFolder::Write(path, content); }
};

// Makes the temporary folder the working directory for routines that use
// relative names, and restores the old one.
class InWorkingFolder {
 public:
  explicit InWorkingFolder(const fs::path& folder) : m_Old(fs::current_path()) { fs::current_path(folder); }
  // The working directory belongs to the whole process. The guard is a local of the test body, so
  // it steps out of the folder before the fixture's m_Folder is destroyed.
  ~InWorkingFolder() { fs::current_path(m_Old); }

 private:
  fs::path m_Old;
};

TEST_F(FileUtilities, SizesAndExistence) {
  Write(File("f"), "12345");
  Write(File("empty"), "");
  fs::create_directory(File("dir"));
  EXPECT_EQ(GetFileSize64(File("f")), 5);
  EXPECT_EQ(GetFileSize64(File("empty")), 0);
  // Missing files and directories both give -1, which keeps 0 free to mean an existing empty file.
  EXPECT_EQ(GetFileSize64(File("missing")), -1);
  EXPECT_EQ(GetFileSize64(File("dir")), -1);
  EXPECT_EQ(IsExistingFile(File("f")), 1);
  EXPECT_EQ(IsExistingFile(File("dir")), 0);
  EXPECT_EQ(IsExistingFile(File("missing")), 0);
  EXPECT_TRUE(CreateEmptyFile(File("new")));
  EXPECT_EQ(GetFileSize64(File("new")), 0);
  // Creation is exclusive: the file made two lines up now blocks it, and "f" below keeps its five
  // bytes.
  EXPECT_FALSE(CreateEmptyFile(File("new")));
  EXPECT_FALSE(CreateEmptyFile(File("f")));
  EXPECT_EQ(Read(File("f")), "12345");
  EXPECT_FALSE(CreateEmptyFile(File("no/such/folder")));
  EXPECT_GT(GetTotalPhysicalMemory(), 0u);
}

TEST_F(FileUtilities, ReadWholeFile) {
  Write(File("f"), std::string("ab\0c", 4));
  Write(File("empty"), "");
  std::vector<std::uint8_t> buffer;
  std::size_t size = 0;
  EXPECT_FALSE(ReadWholeFile(File("missing"), buffer, size));
  // An empty file counts as a failure, just like a missing one, and the buffer stays untouched.
  EXPECT_FALSE(ReadWholeFile(File("empty"), buffer, size));
  EXPECT_FALSE(ReadWholeFile(m_Folder.Path().string(), buffer, size));  // a directory
  EXPECT_TRUE(buffer.empty());

  ASSERT_TRUE(ReadWholeFile(File("f"), buffer, size));
  EXPECT_EQ(size, 4u);
  // The buffer gets 16 bytes beyond the content, 20 in all here, and the last of them, index 19,
  // is checked to be zero.
  ASSERT_EQ(buffer.size(), 4u + 16u);
  // The explicit length 4 is needed because the content holds a zero byte, where a plain literal
  // would end.
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), std::string("ab\0c", 4));
  EXPECT_EQ(buffer[4 + 15], 0);

  // A buffer larger than the file is reused and the read still succeeds.
  std::vector<std::uint8_t> large(100, 0xEE);
  ASSERT_TRUE(ReadWholeFile(File("f"), large, size));
  EXPECT_EQ(size, 4u);
  // The buffer is not shrunk to fit, so callers must take the length from size: 4 here, against a
  // buffer of 100.
  EXPECT_EQ(large.size(), 100u);
  EXPECT_EQ(large[1], 'b');
}

TEST_F(FileUtilities, IsDirectoryCachedRemembersTheFirstAnswer) {
  const std::string dir = File("later");
  // This first question must come before the directory exists, since its answer is the one
  // remembered.
  EXPECT_FALSE(IsDirectoryCached(dir));
  fs::create_directory(dir);
  EXPECT_FALSE(IsDirectoryCached(dir));  // answered from the cache, not the disk
  EXPECT_TRUE(IsDirectoryCached(m_Folder.Path().string()));
  fs::remove(m_Folder.Path() / "x");
  EXPECT_TRUE(IsDirectoryCached(m_Folder.Path().string()));
}

TEST_F(FileUtilities, BackupFileNumbersItsBackups) {
  const std::string path = File("coll.cp");
  EXPECT_FALSE(BackupFile(File("missing.cp"), false));
  EXPECT_FALSE(fs::exists(File("missing.cp.BAK")));

  Write(path, "v1");
  EXPECT_TRUE(BackupFile(path, false));
  // The backup is a move, not a copy, which is why the test writes the file anew before each call.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(Read(path + ".BAK"), "v1");

  Write(path, "v2");
  EXPECT_TRUE(BackupFile(path, false));
  // Without deleteOld an existing backup is kept and the next free name is used: .BAK, then .BAK1,
  // then .BAK2.
  EXPECT_EQ(Read(path + ".BAK"), "v1");
  EXPECT_EQ(Read(path + ".BAK1"), "v2");

  Write(path, "v3");
  EXPECT_TRUE(BackupFile(path, false));
  EXPECT_EQ(Read(path + ".BAK2"), "v3");

  // With deleteOld the plain .BAK is replaced.
  Write(path, "v4");
  EXPECT_TRUE(BackupFile(path, true));
  EXPECT_EQ(Read(path + ".BAK"), "v4");
  // Only the plain .BAK is replaced; the numbered backups stay.
  EXPECT_EQ(Read(path + ".BAK1"), "v2");
}

TEST_F(FileUtilities, BackupFileWReplacesTheBackupAndSkipsADirectory) {
  const std::string path = File("coll.cp");
  Write(path + ".BAK", "old backup");
  Write(path, "current");
  EXPECT_TRUE(BackupFileW(path));
  EXPECT_EQ(Read(path + ".BAK"), "current");
  EXPECT_FALSE(fs::exists(path + ".BAK1"));

  // A directory under the backup name is never replaced: the next name is taken.
  fs::remove(path + ".BAK");
  fs::create_directory(path + ".BAK");
  Write(path, "again");
  EXPECT_TRUE(BackupFileW(path));
  EXPECT_TRUE(fs::is_directory(path + ".BAK"));
  EXPECT_EQ(Read(path + ".BAK1"), "again");
}

TEST_F(FileUtilities, RenameWithRetryNeverReplaces) {
  Write(File("a"), "a");
  Write(File("b"), "b");
  EXPECT_EQ(RenameWithRetry(File("a"), File("b"), 0), EEXIST);  // one try
  EXPECT_EQ(RenameWithRetry(File("a"), File("b"), 2), EEXIST);  // three tries, 0 + 100 ms of waiting
  EXPECT_EQ(Read(File("b")), "b");
  EXPECT_EQ(RenameWithRetry(File("a"), File("c"), 5), 0);
  EXPECT_EQ(Read(File("c")), "a");
  EXPECT_FALSE(fs::exists(File("a")));
}

TEST_F(FileUtilities, RotateRegressionLog) {
  InWorkingFolder here(m_Folder.Path());
  Write("RegressionTest.log", "run 2");
  EXPECT_EQ(RotateRegressionLog(), 0);
  EXPECT_EQ(Read("RegressionTest.log.BAK"), "run 2");
  EXPECT_FALSE(fs::exists("RegressionTest.log"));
  EXPECT_NE(RotateRegressionLog(), 0);  // nothing to rotate
}

TEST_F(FileUtilities, WidenByteFileToWords) {
  const std::string path = File("data.bin");
  const std::string backup = File("data.bin.bytes");
  Write(path, "\x01\x02\xFF");
  Write(backup, "older backup");
  ASSERT_TRUE(WidenByteFileToWords(path, backup));
  // Each byte becomes a 16-bit word, low byte first, and is zero-extended: FF turns into FF 00,
  // not FF FF.
  EXPECT_EQ(Read(path), std::string("\x01\x00\x02\x00\xFF\x00", 6));
  EXPECT_EQ(Read(backup), "\x01\x02\xFF");
  // A file already under the backup name is moved aside to its own .BAK, not lost.
  EXPECT_EQ(Read(backup + ".BAK"), "older backup");

  // An empty file widens to an empty file.
  Write(File("empty"), "");
  ASSERT_TRUE(WidenByteFileToWords(File("empty"), File("empty.old")));
  EXPECT_EQ(GetFileSize64(File("empty")), 0);

  // A missing file fails and leaves nothing behind.
  EXPECT_FALSE(WidenByteFileToWords(File("missing"), File("missing.old")));
  EXPECT_FALSE(fs::exists(File("missing.old")));
}

TEST_F(FileUtilities, WidenByteFileToWordsKeepsTheFileWhenTheBackupNameIsTaken) {
  const std::string path = File("data.bin");
  Write(path, "\x05\x06");
  fs::create_directory(File("data.old"));  // no file, so it is not moved aside, and it blocks the rename
  EXPECT_FALSE(WidenByteFileToWords(path, File("data.old")));
  // The failed backup rename must leave the original bytes in place, not the widened ones.
  EXPECT_EQ(Read(path), "\x05\x06");
  EXPECT_TRUE(fs::is_directory(File("data.old")));
}

TEST_F(FileUtilities, WriteTempProblemFile) {
  InWorkingFolder here(m_Folder.Path());
  const std::string text = "7 #2\r\nNoMirror\n";
  // The prefix is both input and output: it comes back as the path of the file made, so it is
  // reset before each call.
  std::string prefix = "12_";
  ASSERT_TRUE(WriteTempProblemFile(prefix, &text, false));
  EXPECT_EQ(prefix, "tmp/12_1.cp");
  // The text gains a UTF-8 header line and a blank line, and its \r\n becomes \n.
  EXPECT_EQ(Read("tmp/12_1.cp"), "UTF-8\n\n7 #2\nNoMirror\n");
  prefix = "12_";
  ASSERT_TRUE(WriteTempProblemFile(prefix, &text, false));
  EXPECT_EQ(prefix, "tmp/12_2.cp");
  prefix = "12_";
  ASSERT_TRUE(WriteTempProblemFile(prefix, &text, true));
  // Numbers are counted per extension: 12_1.cp and 12_2.cp exist, yet the first .cpx gets 1.
  EXPECT_EQ(prefix, "tmp/12_1.cpx");
  prefix = "";
  // A null text makes an empty file, without even the header.
  ASSERT_TRUE(WriteTempProblemFile(prefix, nullptr, false));
  EXPECT_EQ(prefix, "tmp/1.cp");
  EXPECT_EQ(GetFileSize64("tmp/1.cp"), 0);
  // Nothing but the four files: no temporary files left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator("tmp"), fs::directory_iterator()), 4);
}

TEST_F(FileUtilities, SaveFileWithBackup) {
  const std::string path = File("coll.cp");
  ASSERT_TRUE(SaveFileWithBackup(path, "first"));
  EXPECT_EQ(Read(path), "first");
  EXPECT_FALSE(fs::exists(path + ".BAK"));
  ASSERT_TRUE(SaveFileWithBackup(path, "second"));
  ASSERT_TRUE(SaveFileWithBackup(path, "third"));
  EXPECT_EQ(Read(path), "third");
  // One generation is kept: the third save overwrites the backup "first" with "second", and no
  // .BAK1 appears.
  EXPECT_EQ(Read(path + ".BAK"), "second");
  EXPECT_FALSE(fs::exists(path + ".BAK1"));
  EXPECT_FALSE(SaveFileWithBackup(File("no/such/coll.cp"), "x"));
}

}  // namespace
