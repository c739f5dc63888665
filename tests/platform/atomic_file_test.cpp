// Saves that a kill at any step never leaves without the old or the new
// file under its name, backups as second names, and the clean-up of the
// temporary files that killed saves leave behind.

#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "crash_points.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using crash_points::ForEveryCrashPoint;
using crash_points::TOutcome;

std::vector<std::string> TempFilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".tmp") != std::string::npos)
      names.push_back(entry.path().filename().string());
  return names;
}

TEST(AtomicFile, ReplacingKeepsTheOldFileAsASecondName) {
  TTempFolder folder;
  const std::string path = folder.File("x.cspdb");
  TTempFolder::Write(path, "old");
  TTempFolder::Write(path + ".BAK", "older");
  ASSERT_TRUE(ReplaceFileKeepingBackup(path, "new", path + ".BAK"));
  EXPECT_EQ(TTempFolder::Read(path), "new");
  EXPECT_EQ(TTempFolder::Read(path + ".BAK"), "old");
  // A first save has nothing to keep.
  ASSERT_TRUE(ReplaceFileKeepingBackup(folder.File("fresh"), "data", folder.File("fresh.BAK")));
  EXPECT_FALSE(fs::exists(folder.File("fresh.BAK")));
  // A backup name held by a folder does not stop the save.
  fs::create_directory(folder.File("y.BAK"));
  TTempFolder::Write(folder.File("y"), "one");
  ASSERT_TRUE(ReplaceFileKeepingBackup(folder.File("y"), "two", folder.File("y.BAK")));
  EXPECT_EQ(TTempFolder::Read(folder.File("y")), "two");
  EXPECT_TRUE(TempFilesIn(folder.Path()).empty());
}

TEST(AtomicFile, BackupCopyLeavesTheFileAlone) {
  TTempFolder folder;
  const std::string path = folder.File("coll.cp");
  TTempFolder::Write(path, "content");
  TTempFolder::Write(path + ".BAK", "stale");
  ASSERT_TRUE(MakeBackupCopy(path, path + ".BAK"));
  EXPECT_EQ(TTempFolder::Read(path), "content");
  EXPECT_EQ(TTempFolder::Read(path + ".BAK"), "content");
  EXPECT_FALSE(MakeBackupCopy(folder.File("missing"), folder.File("missing.BAK")));
}

// For every step at which a save can be killed, the name holds the old or
// the new file whole, and the backup (when there is one) the old file.
TEST(AtomicFile, KillAtAnyStepOfASaveLeavesTheOldOrTheNewFile) {
  TTempFolder folder;
  const std::string path = folder.File("store.cspdb");
  const std::string backup = path + ".BAK";
  const std::string oldText(5000, 'o');
  const std::string newText(7000, 'n');
  const int steps = ForEveryCrashPoint(
      [&] {
        fs::remove_all(folder.Path());
        fs::create_directory(folder.Path());
        TTempFolder::Write(path, oldText);
      },
      [&] { return ReplaceFileKeepingBackup(path, newText, backup); },
      [&](int k, TOutcome outcome) {
        SCOPED_TRACE("killed before step " + std::to_string(k));
        ASSERT_NE(outcome, TOutcome::Failed);
        const std::string now = TTempFolder::Read(path);
        EXPECT_TRUE(now == oldText || now == newText) << now.size() << " bytes";
        if (fs::exists(backup)) {
          EXPECT_EQ(TTempFolder::Read(backup), oldText);
        }
        if (outcome == TOutcome::Completed) {
          EXPECT_EQ(now, newText);
          EXPECT_TRUE(TempFilesIn(folder.Path()).empty());
        }
      });
  EXPECT_GE(steps, 5);  // create, write, sync, backup, rename at least
}

TEST(AtomicFile, StaleTemporaryFilesGoButThoseOfLivingWritersStay) {
  TTempFolder folder;
  const std::string path = folder.File("coll.cp");
  TTempFolder::Write(path, "collection");
  // Left by killed saves: unlocked files of the pattern.
  TTempFolder::Write(folder.File(".coll.cp.tmpAbC123"), std::string(1000, 'x'));
  TTempFolder::Write(folder.File(".coll.cp.tmpzzzzzz"), "y");
  // Not of the pattern, or of another file: kept.
  TTempFolder::Write(folder.File(".coll.cp.tmpTooLong1"), "z");
  TTempFolder::Write(folder.File(".other.cp.tmpAbC123"), "z");
  TTempFolder::Write(folder.File("coll.cp.tmpAbC123"), "z");
  // A save that is writing right now, in this process and in another one.
  TTempFileBeside writing(path);
  ASSERT_TRUE(writing.IsOpen());
  ASSERT_TRUE(writing.Write("half"));
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const std::string otherWriter = folder.File(".coll.cp.tmpOther1");
  TTempFolder::Write(otherWriter, "other process");
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(otherWriter.c_str(), O_RDONLY);
    flock(fd, LOCK_EX);
    const char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);

  EXPECT_EQ(RemoveStaleTempFiles(path), 2);
  EXPECT_FALSE(fs::exists(folder.File(".coll.cp.tmpAbC123")));
  EXPECT_FALSE(fs::exists(folder.File(".coll.cp.tmpzzzzzz")));
  for (const char* kept : {".coll.cp.tmpTooLong1", ".other.cp.tmpAbC123", "coll.cp.tmpAbC123", "coll.cp"})
    EXPECT_TRUE(fs::exists(folder.File(kept))) << kept;
  EXPECT_TRUE(fs::exists(writing.Path()));
  EXPECT_TRUE(fs::exists(otherWriter));

  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  // The other writer died: its file is stale now.
  EXPECT_EQ(RemoveStaleTempFiles(path), 1);
  EXPECT_FALSE(fs::exists(otherWriter));
  ASSERT_TRUE(writing.Sync());
  ASSERT_TRUE(writing.ReplaceTarget());
  EXPECT_EQ(TTempFolder::Read(path), "half");
}

TEST(AtomicFile, UnnamedTemporaryFileGoesWithItsWriter) {
  TTempFolder folder;
  std::string name;
  {
    TTempFileBeside temp(folder.File("a.ini"));
    ASSERT_TRUE(temp.Write("x"));
    name = temp.Path();
    EXPECT_TRUE(fs::exists(name));
  }
  EXPECT_FALSE(fs::exists(name));
  TTempFileBeside missing(folder.File("no/such/a.ini"));
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_FALSE(missing.Write("x"));
}

}  // namespace
