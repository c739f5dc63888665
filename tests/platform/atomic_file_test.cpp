// Saves that a kill at any step never leaves without the old or the new
// file under its name, backups as second names, the clean-up of the
// temporary files that killed saves leave behind, saves beyond the
// file-size limit, through symbolic links and of private files.

#include "platform/atomic_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A save beyond the file-size limit fails instead of killing the program,
// and the old file keeps every byte. Run in a child process, which sets the
// limit and ignores the signal as the program's main() does.
TEST(AtomicFile, SaveBeyondTheFileSizeLimitFailsAndKeepsTheOldFile) {
  constexpr rlim_t LIMIT = 64 * 1024;
  constexpr int SAVE_FAILED = 0;
  constexpr int SAVE_SUCCEEDED = 1;
  constexpr int NO_LIMIT = 2;
  TTempFolder folder;
  const std::string path = folder.File("coll.cp");
  const std::string oldText(LIMIT / 2, 'o');
  TTempFolder::Write(path, oldText);
  struct TCase {
    const char* m_pName;
    bool (*m_pSave)(const std::string& path, const std::string& data);
  };
  const TCase cases[] = {
      {"replacing", [](const std::string& p, const std::string& d) { return WriteFileReplacing(p, d); }},
      {"with a backup",
       [](const std::string& p, const std::string& d) { return ReplaceFileKeepingBackup(p, d, p + ".BAK"); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_pName);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      IgnoreFileSizeSignal();
      const rlimit limit{LIMIT, LIMIT};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(NO_LIMIT);
      _exit(c.m_pSave(path, std::string(LIMIT * 2, 'n')) ? SAVE_SUCCEEDED : SAVE_FAILED);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the save killed the process (signal " << WTERMSIG(status) << ")";
    ASSERT_NE(WEXITSTATUS(status), NO_LIMIT);
    EXPECT_EQ(WEXITSTATUS(status), SAVE_FAILED);
    EXPECT_EQ(TTempFolder::Read(path), oldText);
    EXPECT_TRUE(TempFilesIn(folder.Path()).empty());
  }
}

// A save through a symbolic link (relative, absolute, or a chain of them)
// replaces the file it points to and leaves the link a link; the backup
// holds the old file, not a second name of the link.
TEST(AtomicFile, SaveThroughASymbolicLinkReplacesItsTarget) {
  TTempFolder folder;
  fs::create_directory(folder.File("real"));
  const std::string target = folder.File("real/options.ini");
  struct TCase {
    const char* m_pName;
    std::string m_sLinkTo;  // what the link named "link.ini" holds
  };
  const TCase cases[] = {
      {"relative", "real/options.ini"},
      {"absolute", target},
      {"a link to a link", "chain.ini"},
  };
  fs::create_symlink("real/options.ini", folder.File("chain.ini"));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_pName);
    const std::string link = folder.File("link.ini");
    fs::remove(link);
    fs::create_symlink(c.m_sLinkTo, link);
    TTempFolder::Write(target, "old");
    ASSERT_TRUE(WriteFileReplacing(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TTempFolder::Read(target), "new");
    ASSERT_TRUE(ReplaceFileKeepingBackup(link, "newer", link + ".BAK"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TTempFolder::Read(target), "newer");
    EXPECT_EQ(TTempFolder::Read(link + ".BAK"), "new");
    EXPECT_TRUE(TempFilesIn(folder.Path()).empty());
    EXPECT_TRUE(TempFilesIn(folder.File("real")).empty());
  }
  // A link to a file not made yet: the save makes it.
  fs::remove(target);
  ASSERT_TRUE(WriteFileReplacing(folder.File("link.ini"), "first"));
  EXPECT_TRUE(fs::is_symlink(folder.File("link.ini")));
  EXPECT_EQ(TTempFolder::Read(target), "first");
  // Temporary files left beside the target by a killed save are found through the link.
  TTempFolder::Write(folder.File("real/.options.ini.tmpAbC123"), "stale");
  EXPECT_EQ(RemoveStaleTempFiles(folder.File("link.ini")), 1);
}

// The new file keeps the old one's permission bits and group.
TEST(AtomicFile, SaveKeepsPermissionsAndGroup) {
  TTempFolder folder;
  const std::string path = folder.File("private.ini");
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0444}, mode_t{0755}}) {
    TTempFolder::Write(path, "old");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(ReplaceFileKeepingBackup(path, "new", path + ".BAK"));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(TTempFolder::Read(path), "new");
  }
  // A group other than this process's own: root may give any; a user one
  // of its supplementary groups.
  gid_t other = getegid();
  if (geteuid() == 0) {
    other = getegid() + 1;
  } else {
    std::vector<gid_t> groups(static_cast<std::size_t>(getgroups(0, nullptr)));
    if (!groups.empty())
      groups.resize(static_cast<std::size_t>(getgroups(static_cast<int>(groups.size()), groups.data())));
    for (const gid_t g : groups)
      if (g != getegid()) other = g;
  }
  if (other == getegid() || chown(path.c_str(), static_cast<uid_t>(-1), other) != 0)
    GTEST_SKIP() << "no other group to give the file";
  ASSERT_TRUE(WriteFileReplacing(path, "grouped"));
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_gid, other);
  EXPECT_EQ(TTempFolder::Read(path), "grouped");
}

}  // namespace
