/*
 * Exercises, on real files in a temporary folder, a rename that refuses to overwrite and a save
 * that replaces a file whole. RenameNoReplace returns 0 or an errno value, so the tests compare
 * with EEXIST and ENOENT directly instead of reading errno.
 */
#include "platform/file_rename.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/atomic_file.h"
#include "temp_folder.h"

namespace {

TEST(RenameNoReplace, MovesToAFreeName) {
  TTempFolder folder;
  TTempFolder::Write(folder.File("a"), "data");
  EXPECT_EQ(RenameNoReplace(folder.File("a"), folder.File("b")), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.File("a")));
  EXPECT_EQ(TTempFolder::Read(folder.File("b")), "data");
}

TEST(RenameNoReplace, NeverReplacesAnExistingFile) {
  TTempFolder folder;
  TTempFolder::Write(folder.File("a"), "new");
  TTempFolder::Write(folder.File("b"), "old");
  // A refused rename must change neither side, so both files are read back.
  EXPECT_EQ(RenameNoReplace(folder.File("a"), folder.File("b")), EEXIST);
  EXPECT_EQ(TTempFolder::Read(folder.File("a")), "new");
  EXPECT_EQ(TTempFolder::Read(folder.File("b")), "old");
}

TEST(RenameNoReplace, ReportsAMissingSource) {
  TTempFolder folder;
  EXPECT_EQ(RenameNoReplace(folder.File("missing"), folder.File("b")), ENOENT);
}

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporaryFile) {
  TTempFolder folder;
  const std::string path = folder.File("options.ini");
  // The old text is longer than the new one, so a save that overwrote in place without truncating
  // would leave a tail.
  TTempFolder::Write(path, "old content that is longer");
  ASSERT_TRUE(WriteFileReplacing(path, "new"));
  EXPECT_EQ(TTempFolder::Read(path), "new");
  // The one entry is options.ini itself; a leftover temporary file would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()),
            1);
}

TEST(AtomicFile, FailsInAMissingFolderWithoutSideEffects) {
  TTempFolder folder;
  EXPECT_FALSE(WriteFileReplacing(folder.File("no/such/file"), "x"));
  std::string temp;
  EXPECT_FALSE(WriteTempFileBeside(folder.File("no/such/file"), "x", temp));
}

}  // namespace
