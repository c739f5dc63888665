// Files read as data are regular files: whatever else stands under the
// name (a FIFO, a folder, a device, a link to one) is told apart without
// being opened, and the reads refuse it at once, where a FIFO would hold
// them for ever.

#include "platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(RegularFile, WhatIsNoRegularFileIsNamedAndNeverRead) {
  TTempFolder folder;
  const std::string file = folder.File("file");
  TTempFolder::Write(file, "values");
  const std::string fifo = folder.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder.File("folder"));
  fs::create_symlink("/dev/zero", folder.File("zero"));
  fs::create_symlink(file, folder.File("link"));
  fs::create_symlink(folder.File("nothing"), folder.File("dangling"));
  struct TRow {
    const char* name;
    TPathKind kind;
    const char* what;  // Other: what it is
  };
  const TRow rows[] = {
      {"file", TPathKind::Regular, ""},       {"link", TPathKind::Regular, ""},
      {"fifo", TPathKind::Other, "a FIFO"},   {"folder", TPathKind::Other, "a folder"},
      {"zero", TPathKind::Other, "a device"}, {"nothing", TPathKind::Missing, ""},
      {"dangling", TPathKind::Missing, ""},
  };
  for (const TRow& row : rows) {
    const std::string path = folder.File(row.name);
    std::string what, why, bytes;
    EXPECT_EQ(KindOfPath(path, what), row.kind) << row.name;
    EXPECT_EQ(what, row.what) << row.name;
    const bool regular = row.kind == TPathKind::Regular;
    EXPECT_EQ(NotRegularFileReason(path),
              row.kind == TPathKind::Other ? "it is " + std::string(row.what) + ", not a regular file" : "")
        << row.name;
    EXPECT_EQ(ReadRegularFile(path, bytes, 100, why), regular) << row.name << ": " << why;
    if (regular) {
      EXPECT_EQ(bytes, "values");
    } else {
      EXPECT_EQ(why, row.kind == TPathKind::Other ? NotRegularFileReason(path) : "it does not exist") << row.name;
    }
    std::FILE* stream = OpenRegularFileStream(path, true, why);
    EXPECT_EQ(stream != nullptr, regular) << row.name;
    if (stream != nullptr) std::fclose(stream);
  }
  // A file longer than the reader takes.
  std::string bytes, why;
  EXPECT_FALSE(ReadRegularFile(file, bytes, 5, why));
  EXPECT_EQ(why, "it is longer than 5 bytes");
  EXPECT_TRUE(ReadRegularFile(file, bytes, 6, why));
}

}  // namespace
