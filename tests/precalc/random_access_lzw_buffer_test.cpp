// The packed random-access buffer: every element reads back from memory and
// from disk, the header's fields as they are written, the whole-buffer
// scans, reads from many threads at once, and files that are damaged or of
// another instance, which Load refuses before anything is read outside them.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "precalc/packed_buffer_format.h"
#include "precalc/random_access_lzw_buffer.h"
#include "temp_folder.h"

namespace {

// Mate-table-like bytes: short mates, no-mates, runs and a few "no data".
std::vector<std::uint8_t> TableBytes(std::size_t n, unsigned seed) {
  // The standard fixes the output of mt19937 for a seed, so the same n and seed give the same
  // bytes on every run and a failing index can be looked up again.
  std::mt19937 random(seed);
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned r = random() % 100;
    // An r of 0 to 44 gives 0, 45 to 49 gives 255, and 50 to 99 draws once more for a value from 1
    // to 16.
    v[i] = r < 45 ? 0 : r < 50 ? 255 : static_cast<std::uint8_t>(1 + random() % 16);
    // An r below 30 takes over the previous value, whatever it is, which makes the runs. Element 0
    // has no predecessor and keeps its 0.
    if (r < 30 && i > 0) v[i] = v[i - 1];
  }
  return v;
}

std::string Packed(const std::vector<std::uint8_t>& data, const std::string& path) {
  TPackedWriter8 writer;
  // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile in a
  // function returning a string.
  EXPECT_TRUE(writer.Pack(data.size(), data.data(), false, 0, 0, 1));
  EXPECT_TRUE(writer.Save(path, true, PACKED_FLAG_COMBINATIONS));
  return TTempFolder::Read(path);
}

TEST(RandomAccessLzwBuffer, EveryElementReadsBackFromMemoryAndDisk) {
  TTempFolder folder;
  // Counts: a whole number of blocks, a short last block, one element.
  for (const std::size_t n : {std::size_t{16384 * 3}, std::size_t{16384 * 2 + 77}, std::size_t{1}}) {
    const std::vector<std::uint8_t> data = TableBytes(n, static_cast<unsigned>(n));
    const std::string path = folder.File("t.packed.lzw");
    const std::string file = Packed(data, path);
    // The header as written: the plain-dictionary bit, count, block size,
    // the caller's flags.
    ASSERT_GE(file.size(), PACKED_HEADER_SIZE);
    const auto* head = reinterpret_cast<const std::uint8_t*>(file.data());
    // The first word carries both the file's total size and, in its top bit, the dictionary kind,
    // so neither can be compared without the other.
    EXPECT_EQ(ReadLE64(head), file.size() | PACKED_PLAIN_DICTIONARY_BIT);
    EXPECT_EQ(ReadLE64(head + 8), n);
    EXPECT_EQ(ReadLE64(head + 16) & 0xFFFFFFFF, 16384u);
    EXPECT_EQ(head[24], PACKED_FLAG_COMBINATIONS);
    for (const bool onDisk : {false, true}) {
      TPackedReader16K8 reader(true);
      std::string error;
      ASSERT_TRUE(reader.Load(path, onDisk, error)) << error;
      EXPECT_EQ(reader.IsFileBacked(), onDisk);
      EXPECT_EQ(reader.GetElementCount(), n);
      // Every element decoded whole; single reads at both ends of every
      // block and at a spread of places between.
      const auto [all, count] = reader.UnpackAll();
      ASSERT_NE(all, nullptr);
      EXPECT_EQ(std::vector<std::uint8_t>(static_cast<std::uint8_t*>(all), static_cast<std::uint8_t*>(all) + count),
                data);
      // The caller owns the array from UnpackAll and releases it with free. The comparison above
      // is an EXPECT so that a mismatch still reaches this line.
      std::free(all);
      for (std::size_t i = 0; i < n; ++i) {
        // Reads the first two and the last element of a block, the last element of all, and the
        // multiples of 211. Around the first border these are 16383, 16384 and 16385; 16386 is
        // skipped and the next one read is 16458 = 78 * 211.
        if (i % 16384 >= 2 && (i + 1) % 16384 != 0 && i + 1 != n && i % 211 != 0) continue;
        // The second argument follows the parity of i, so both of its values are tried, and
        // neither may change the element returned.
        ASSERT_EQ(reader.Get(i, (i & 1) != 0), data[i]) << i << " " << onDisk;
      }
      // Beyond the count there is no element: all ones, never a read.
      EXPECT_EQ(reader.Get(n, false), 255u);
      if (onDisk) {
        EXPECT_LT(reader.GetResidentMemorySize(), reader.GetMemorySize());
      } else {
        EXPECT_EQ(reader.GetMemorySize(), file.size() + 8);
      }
    }
  }
}

TEST(RandomAccessLzwBuffer, TwoByteElementsAndTheSeededDictionary) {
  TTempFolder folder;
  std::mt19937 random(3);
  std::vector<std::uint16_t> data(16384 * 2 + 5);
  // About a third of the elements are 65535, the two-byte "no data"; the others go up to 299, so
  // some need their high byte and a reader that dropped it would fail.
  for (auto& v : data) v = random() % 3 == 0 ? 65535 : static_cast<std::uint16_t>(random() % 300);
  TPackedWriter16 writer(false);
  ASSERT_TRUE(writer.Pack(data.size(), data.data(), false, 0, 0, 1));
  const std::string path = folder.File("w.packed.lzw");
  ASSERT_TRUE(writer.Save(path, false, PACKED_FLAG_TWO_BYTES));
  // The seeded dictionary leaves bit 63 clear; the reader must be made with
  // the same dictionary.
  const std::string file = TTempFolder::Read(path);
  EXPECT_EQ(ReadLE64(reinterpret_cast<const std::uint8_t*>(file.data())) & PACKED_PLAIN_DICTIONARY_BIT, 0u);
  TPackedReader16K16 reader(false);
  std::string error;
  ASSERT_TRUE(reader.Load(path, true, error)) << error;
  for (std::size_t i = 0; i < data.size(); i += 97) ASSERT_EQ(reader.Get(i, false), data[i]) << i;
  // The last index, 32772, is no multiple of 97, so the loop above misses it; it lies in the short
  // last block of 5 elements.
  EXPECT_EQ(reader.Get(data.size() - 1, false), data.back());
  const auto [all, count] = reader.UnpackAll();
  ASSERT_NE(all, nullptr);
  // The count is in elements, not bytes: it is added to a two-byte pointer here.
  EXPECT_EQ(std::vector<std::uint16_t>(static_cast<std::uint16_t*>(all), static_cast<std::uint16_t*>(all) + count),
            data);
  std::free(all);
  EXPECT_EQ(reader.GetElementSize(), 2u);
  // The other instance refuses the block size.
  TPackedReader8K16 other(false);
  EXPECT_FALSE(other.Load(path, false, error));
  EXPECT_NE(error.find(path), std::string::npos);
}

TEST(RandomAccessLzwBuffer, ScansOfTheWholeBuffer) {
  struct TRow {
    const char* what;
    std::vector<std::uint8_t> data;
    std::uint32_t maxCount;
    std::uint32_t maximum;
    std::set<std::uint64_t> indexes;
  };
  // In the first row the 9 at index 0 and the 255 are passed over, so the maximum is 5. It stands
  // at 2, 3 and 5, and the limit of 2 keeps the lowest two. A limit of 0 still returns the maximum
  // but collects no index.
  const std::vector<TRow> rows = {
      {"index 0 is left out", {9, 3, 5, 5, 255, 5}, 2, 5, {2, 3}},
      {"all no data", std::vector<std::uint8_t>(20, 255), 4, 0, {}},
      {"value only", {0, 1, 7, 7}, 0, 7, {}},
      {"zeros until a mate", {0, 0, 0, 2, 0, 2}, 10, 2, {3, 5}},
  };
  for (const TRow& row : rows) {
    TPackedReader16K8 reader(true);
    // The reader packs straight into its own memory here, so the scans are tested without a file
    // or Load.
    ASSERT_TRUE(reader.Pack(row.data.size(), row.data.data(), false, 0, 0, 1)) << row.what;
    std::set<std::uint64_t> found;
    EXPECT_EQ(reader.FindMaxValueIndexes(found, row.maxCount), row.maximum) << row.what;
    EXPECT_EQ(found, row.indexes) << row.what;
    const auto [all, count] = reader.UnpackAll();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(static_cast<std::uint8_t*>(all), static_cast<std::uint8_t*>(all) + count),
              row.data);
    std::free(all);
  }
  TPackedReader16K8 reader(true);
  // A packed buffer takes no single-element writes. The exception is a plain std::string, which a
  // handler for std::exception would not catch.
  EXPECT_THROW(reader.Update(0, 1), std::string);
}

TEST(RandomAccessLzwBuffer, PackFileWritesWhatPackAndSaveWrite) {
  TTempFolder folder;
  const std::vector<std::uint8_t> data = TableBytes(16384 * 2 + 9, 11);
  const std::string raw = folder.File("raw");
  TTempFolder::Write(raw, std::string(data.begin(), data.end()));
  std::FILE* in = std::fopen(raw.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  TPackedWriter8 writer;
  const std::string path = folder.File("f.packed.lzw");
  EXPECT_FALSE(writer.PackFile(path, in, data.size(), PACKED_FLAG_TWO_BYTES));  // not two-byte data
  // The same handle is used after the refused call with no rewind here, so that refusal must not
  // cost this call any of its input.
  ASSERT_TRUE(writer.PackFile(path, in, data.size(), 0));
  std::fclose(in);
  // A chunk ends with 8 zero bytes, counted in the total and in no block.
  const std::string fromFile = TTempFolder::Read(path);
  const std::string fromMemory = Packed(data, folder.File("m.packed.lzw"));
  // Only the sizes are compared, since the two files were saved with different flags and their
  // headers differ.
  EXPECT_EQ(fromFile.size(), fromMemory.size() + 8);
  TPackedReader16K8 reader(true);
  std::string error;
  ASSERT_TRUE(reader.Load(path, false, error)) << error;
  for (std::size_t i = 0; i < data.size(); i += 101) ASSERT_EQ(reader.Get(i, false), data[i]);
}

TEST(RandomAccessLzwBuffer, ManyReadersAtOnce) {
  const std::vector<std::uint8_t> data = TableBytes(16384 * 8, 21);
  TTempFolder folder;
  const std::string path = folder.File("t.packed.lzw");
  Packed(data, path);
  for (const bool onDisk : {false, true}) {
    TPackedReader16K8 reader(true);
    std::string error;
    ASSERT_TRUE(reader.Load(path, onDisk, error)) << error;
    std::vector<std::thread> threads;
    // Each thread counts in an element of its own, and the vector is sized before the first thread
    // starts, so the counters need no lock.
    std::vector<int> wrong(12, 0);
    for (int t = 0; t < 12; ++t)
      threads.emplace_back([&, t] {
        std::mt19937 random(static_cast<unsigned>(t));
        for (int k = 0; k < 400; ++k) {
          const std::size_t i = random() % data.size();
          if (reader.Get(i, false) != data[i]) ++wrong[static_cast<std::size_t>(t)];
        }
      });
    // The counters may be read only after every thread has been joined.
    for (std::thread& t : threads) t.join();
    for (const int w : wrong) EXPECT_EQ(w, 0) << onDisk;
  }
}

TEST(RandomAccessLzwBuffer, DamagedFilesAreRefused) {
  TTempFolder folder;
  const std::vector<std::uint8_t> data = TableBytes(16384 * 3 + 5, 31);
  const std::string good = Packed(data, folder.File("good"));
  // Copies the good file and overwrites one 64-bit little-endian word at the byte offset, so a row
  // differs from a loadable file in that field alone.
  const auto with = [&](std::size_t at, std::uint64_t v) {
    std::string s = good;
    WriteLE64(reinterpret_cast<std::uint8_t*>(s.data()) + at, v);
    return s;
  };
  const std::uint64_t size = good.size() | PACKED_PLAIN_DICTIONARY_BIT;
  // The data fill three blocks and 5 elements of a fourth, so four 8-byte offsets follow the
  // header and the first block's code starts after them.
  const std::uint64_t firstBlock = PACKED_HEADER_SIZE + 8 * 4;
  struct TRow {
    const char* what;
    std::string content;
  };
  // The rows go from wrong lengths through the header's count and block size to the offset table,
  // where the entry at PACKED_HEADER_SIZE + 8 * k belongs to block k. For example, setting entry 1
  // to firstBlock - 1 puts block 1 before block 0.
  const TRow rows[] = {
      {"empty", ""},
      {"shorter than its header", good.substr(0, 20)},
      {"truncated", good.substr(0, good.size() - 1)},
      {"one byte too many", good + '\0'},
      {"a count beyond the offsets", with(8, ~std::uint64_t{0} >> 1)},
      {"a count of more blocks than listed", with(8, 16384ull * 9)},
      {"another block size", with(16, 8192)},
      {"a block inside the offset table", with(PACKED_HEADER_SIZE, 8)},
      {"blocks out of order", with(PACKED_HEADER_SIZE + 8, firstBlock - 1)},
      {"a block beyond the file", with(PACKED_HEADER_SIZE + 16, size)},
      {"a block too long to be code", with(PACKED_HEADER_SIZE + 8, firstBlock + 50000)},
  };
  for (const TRow& row : rows) {
    const std::string path = folder.File("bad.packed.lzw");
    TTempFolder::Write(path, row.content);
    for (const bool onDisk : {false, true}) {
      // Made anew for each load, so no state from an earlier row can hide a failure, and gone
      // before the next row rewrites the same path.
      TPackedReader16K8 reader(true);
      std::string error;
      EXPECT_FALSE(reader.Load(path, onDisk, error)) << row.what;
      EXPECT_NE(error.find(path), std::string::npos) << row.what << ": " << error;
      // Nothing to read: every element is no data.
      EXPECT_EQ(reader.Get(0, false), 255u) << row.what;
    }
  }
  // Damaged code inside a block: the reads of that block give no data, the
  // other blocks read on.
  std::string bad = good;
  // Overwrites 38 bytes of the first block's code and leaves the header and offsets intact, which
  // is why Load still accepts the file: the damage shows only when the block is decoded.
  for (std::size_t i = firstBlock + 2; i < firstBlock + 40; ++i) bad[i] = '\xFF';
  const std::string path = folder.File("code.packed.lzw");
  TTempFolder::Write(path, bad);
  TPackedReader16K8 reader(true);
  std::string error;
  ASSERT_TRUE(reader.Load(path, false, error)) << error;
  // The last element of block 0 lies behind the damage, while the next read, index 32771, falls in
  // block 2.
  EXPECT_EQ(reader.Get(16383, false), 255u);
  EXPECT_EQ(reader.Get(16384 * 2 + 3, false), data[16384 * 2 + 3]);
  // Unpacking is all or nothing: one bad block gives a null pointer and a count of 0, so there is
  // nothing to free.
  const auto [all, count] = reader.UnpackAll();
  EXPECT_EQ(all, nullptr);
  EXPECT_EQ(count, 0u);
}

}  // namespace
