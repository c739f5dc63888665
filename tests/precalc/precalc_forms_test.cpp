// The forms of a class's data files (plain, read from disk, the two-bit
// working form with its details file, ".lz4", packed in memory and on
// disk, decompressed whole) answer every index alike; the loader's routes
// take the kind the settings ask for; damaged or foreign files of every
// kind are refused with a message naming them; the LZ4e bucket copy holds
// the whole data; the longest mates and their ".idx" cache.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "generated_classes.h"
#include "precalc/max_mate_indexes.h"
#include "precalc/packed_buffer_format.h"
#include "precalc/precalc_copies.h"
#include "precalc/precalc_files.h"
#include "temp_folder.h"

namespace {

using TRegisterPtr = std::unique_ptr<TGlobalRegister>;

// A folder with every form of a class: plain, ".lz4", ".packed.lzw", and in
// a sub-folder the two-bit working form made by a generation in that form.
class ClassForms {
 public:
  explicit ClassForms(const std::string& letters) : m_sLetters(letters), m_nCode(PosTypeFromLetters(letters)) {
    const TGlobalRegister& reg = *Generated(letters).m_pRegister;
    std::string error;
    m_bReady = WriteGenerated(letters, Folder()) && WriteLz4DataFile(reg, Path(TPrecalcFileKind::Lz4), error) &&
               WritePackedDataFile(reg, Path(TPrecalcFileKind::PackedLzw), error);
    EXPECT_TRUE(m_bReady) << error;
    const std::string twoBit = (m_Folder.Path() / "two-bit").string();
    std::filesystem::create_directory(twoBit);
    TGenerationOptions options;
    options.m_sTwoBitDetailsPath = PrecalcFilePath(twoBit, letters, TPrecalcFileKind::Plain, true);
    m_TwoBit = GenerateMaterialClass(letters, options);
    EXPECT_TRUE(m_TwoBit.m_bSuccess) << m_TwoBit.m_sError;
    if (m_TwoBit.m_bSuccess) {
      const std::vector<std::uint8_t>& marks = m_TwoBit.m_pRegister->m_aData;
      TTempFolder::Write(PlainDataFilePath(twoBit, letters), std::string(marks.begin(), marks.end()));
    }
    m_sTwoBitFolder = twoBit;
  }

  std::string Folder() const { return m_Folder.Path().string(); }
  std::string Path(TPrecalcFileKind kind) const { return PrecalcFilePath(Folder(), m_sLetters, kind); }
  std::uint64_t Code() const { return m_nCode; }
  const std::string& TwoBitFolder() const { return m_sTwoBitFolder; }
  const TGenerationResult& TwoBitGeneration() const { return m_TwoBit; }

 private:
  std::string m_sLetters;
  std::uint64_t m_nCode;
  TTempFolder m_Folder;
  std::string m_sTwoBitFolder;
  TGenerationResult m_TwoBit;
  bool m_bReady = false;
};

struct TForm {
  const char* what;
  TRegisterPtr reg;
};

std::vector<TForm> EveryForm(const ClassForms& forms, std::string& error) {
  std::vector<TForm> all;
  const std::uint64_t code = forms.Code();
  const std::string plain = forms.Path(TPrecalcFileKind::Plain);
  const std::string packed = forms.Path(TPrecalcFileKind::PackedLzw);
  all.push_back({"plain in memory", LoadPlainDataFile(plain, code, false, error)});
  all.push_back({"plain on disk", LoadPlainDataFile(plain, code, true, error)});
  all.push_back(
      {"two-bit with details",
       LoadPlainDataFile(PlainDataFilePath(forms.TwoBitFolder(), DecodePosTypeLetters(code)), code, false, error)});
  all.push_back({"lz4", LoadLz4DataFile(forms.Path(TPrecalcFileKind::Lz4), code, error)});
  all.push_back({"packed in memory", LoadPackedDataFile(packed, code, false, error)});
  all.push_back({"packed on disk", LoadPackedDataFile(packed, code, true, error)});
  TPrecalcLoadSettings unpack;
  unpack.m_iUsePackedForRandomAccess = 0;
  TTempFolder onlyPacked;
  const std::string onlyPackedPath =
      PrecalcFilePath(onlyPacked.Path().string(), DecodePosTypeLetters(code), TPrecalcFileKind::PackedLzw);
  std::filesystem::copy_file(packed, onlyPackedPath);
  std::filesystem::copy_file(packed + ".check", onlyPackedPath + ".check");
  all.push_back({"packed decompressed whole",
                 LoadGlobalRegister(onlyPacked.Path().string(), code, unpack, ~std::uint64_t{0}, false, error)});
  return all;
}

TEST(PrecalcForms, EveryFormAnswersEveryIndexAlike) {
  struct TRow {
    const char* letters;
    int longest;  // moves: the endgame's longest mate
  };
  for (const TRow row : {TRow{"Q", 10}, TRow{"R", 16}}) {
    ASSERT_TRUE(Generated(row.letters).m_bSuccess);
    const TGlobalRegister& generated = *Generated(row.letters).m_pRegister;
    const ClassForms forms(row.letters);
    std::string error;
    std::vector<TForm> all = EveryForm(forms, error);
    std::set<std::uint64_t> longestIndexes;
    FindMaxMateIndexes(generated, longestIndexes, 5);
    ASSERT_FALSE(longestIndexes.empty());
    for (TForm& form : all) {
      ASSERT_NE(form.reg, nullptr) << row.letters << " " << form.what << ": " << error;
      const std::uint64_t count = generated.GetEntryCount();
      // A packed read decodes its block up to the index: a spread of
      // indexes, and both sides of every block boundary, are enough there
      // (the buffer's own tests read every element).
      const bool packed = form.reg->m_nStorage == 2;
      for (std::uint64_t i = 0; i <= count; ++i) {
        if (packed && i % 61 != 0 && (i + 1) % 16384 > 1) continue;
        ASSERT_EQ(form.reg->GetMateAtIndex(i), generated.GetMateAtIndex(i))
            << row.letters << " " << form.what << " " << i;
      }
      std::set<std::uint64_t> indexes;
      EXPECT_EQ(FindMaxMateIndexes(*form.reg, indexes, 5), row.longest) << row.letters << " " << form.what;
      EXPECT_EQ(indexes, longestIndexes) << form.what;
    }
    EXPECT_TRUE(all[1].reg->IsFileBacked());
    EXPECT_TRUE(all[2].reg->m_bBitArray);
    EXPECT_EQ(all[4].reg->m_nStorage, 2);
    EXPECT_TRUE(all[5].reg->GetPackedBuffer()->IsFileBacked());
    EXPECT_EQ(all[6].reg->m_nStorage, 0);
    // The generation in the two-bit form finds what the byte form finds.
    EXPECT_EQ(forms.TwoBitGeneration().m_nLongest, row.longest);
    EXPECT_EQ(forms.TwoBitGeneration().m_nMates, Generated(row.letters).m_nMates);
  }
}

TEST(PrecalcForms, RoutesTakeTheKindTheSettingsAskFor) {
  const ClassForms forms("Q");
  const std::string folder = forms.Folder();
  TTempFolder other;
  struct TRow {
    const char* what;
    TPrecalcLoadSettings settings;
    std::vector<TPrecalcFileKind> kinds;  // the files left in the folder
    bool extra;                           // the files are in the additional folder instead
    int storage;                          // 0 plain, 1 plain on disk, 2 packed, 3 packed on disk, -1 refused
  };
  TPrecalcLoadSettings memory, disk, unpack, endAtCopy, extra;
  disk.m_bForceDiskAccess = true;
  unpack.m_iUsePackedForRandomAccess = 1;
  endAtCopy.m_bForceDiskAccess = true;
  endAtCopy.m_iUsePackedForRandomAccess = 3;
  extra.m_sAdditionalFolder = other.Path().string();
  using K = TPrecalcFileKind;
  const TRow rows[] = {
      {"memory: plain before packed", memory, {K::Plain, K::PackedLzw}, false, 0},
      {"memory: lz4 alone", memory, {K::Lz4}, false, 0},
      {"memory: packed alone stays packed", memory, {K::PackedLzw}, false, 2},
      {"memory: packed unpacked whole", unpack, {K::PackedLzw}, false, 0},
      {"disk: packed first, blocks on disk", disk, {K::Plain, K::Lz4, K::PackedLzw}, false, 3},
      {"disk: plain read from disk", disk, {K::Plain}, false, 1},
      {"disk: a copy that is never read ends the load", endAtCopy, {K::Plain, K::PackedLz4e}, false, -1},
      {"the additional folder", extra, {K::Plain}, true, 0},
  };
  for (const TRow& row : rows) {
    TTempFolder here;
    const std::string target = row.extra ? other.Path().string() : here.Path().string();
    for (const TPrecalcFileKind kind : row.kinds) {
      const std::string to = PrecalcFilePath(target, "Q", kind);
      if (kind == K::PackedLz4e) {
        TTempFolder::Write(to, "any");
        continue;
      }
      // With its record: the file is the writer's.
      for (const char* ending : {"", ".check"})
        std::filesystem::copy_file(forms.Path(kind) + ending, to + ending,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::string error;
    const TRegisterPtr reg = LoadGlobalRegister(here.Path().string(), forms.Code(), row.settings, ~0ull, false, error);
    for (const TPrecalcFileKind kind : row.kinds)
      for (const char* ending : {"", ".check"}) std::filesystem::remove(PrecalcFilePath(target, "Q", kind) + ending);
    if (row.storage < 0) {
      EXPECT_EQ(reg, nullptr) << row.what;
      EXPECT_FALSE(error.empty()) << row.what;
      continue;
    }
    ASSERT_NE(reg, nullptr) << row.what << ": " << error;
    const int storage =
        reg->m_nStorage == 2 ? (reg->GetPackedBuffer()->IsFileBacked() ? 3 : 2) : (reg->IsFileBacked() ? 1 : 0);
    EXPECT_EQ(storage, row.storage) << row.what;
    EXPECT_EQ(reg->GetMateAtIndex(12345), Generated("Q").m_pRegister->GetMateAtIndex(12345)) << row.what;
  }
  // No file at all is no error.
  TTempFolder empty;
  std::string error;
  EXPECT_EQ(LoadGlobalRegister(empty.Path().string(), forms.Code(), disk, ~0ull, false, error), nullptr);
  EXPECT_TRUE(error.empty());
}

TEST(PrecalcForms, DamagedFilesOfEveryKindAreRefused) {
  const ClassForms forms("Q");
  const std::uint64_t code = forms.Code();
  const std::string lz4 = TTempFolder::Read(forms.Path(TPrecalcFileKind::Lz4));
  const std::string packed = TTempFolder::Read(forms.Path(TPrecalcFileKind::PackedLzw));
  const std::string plain = TTempFolder::Read(forms.Path(TPrecalcFileKind::Plain));
  std::string flipped = lz4;
  flipped[lz4.size() / 2] = static_cast<char>(flipped[lz4.size() / 2] ^ 0x5A);
  std::string foreign = packed;
  WriteLE64(reinterpret_cast<std::uint8_t*>(foreign.data()) + 8, 40960 * 64);  // another class's count
  std::string twoBytes = packed;
  twoBytes[24] = PACKED_FLAG_TWO_BYTES;  // a small class never has them
  struct TRow {
    const char* what;
    TPrecalcFileKind kind;
    std::string content;
  };
  const TRow rows[] = {
      {"lz4 truncated", TPrecalcFileKind::Lz4, lz4.substr(0, lz4.size() - 3)},
      {"lz4 with a flipped byte", TPrecalcFileKind::Lz4, flipped},
      {"lz4 of another size", TPrecalcFileKind::Lz4, ""},
      {"packed truncated", TPrecalcFileKind::PackedLzw, packed.substr(0, packed.size() - 1)},
      {"packed of another class", TPrecalcFileKind::PackedLzw, foreign},
      {"packed with two-byte values", TPrecalcFileKind::PackedLzw, twoBytes},
      {"plain two-bit without details", TPrecalcFileKind::Plain, plain.substr(0, plain.size() / 4)},
  };
  for (const TRow& row : rows) {
    TTempFolder folder;
    const std::string path = PrecalcFilePath(folder.Path().string(), "Q", row.kind);
    std::string content = row.content;
    if (std::string(row.what) == "lz4 of another size") {
      // A good block of data one byte short of the class.
      ASSERT_TRUE(WriteLz4eFile(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size() - 1, path));
      content = TTempFolder::Read(path);
    }
    TTempFolder::Write(path, content);
    std::string error;
    TRegisterPtr reg;
    if (row.kind == TPrecalcFileKind::Lz4) reg = LoadLz4DataFile(path, code, error);
    if (row.kind == TPrecalcFileKind::PackedLzw) reg = LoadPackedDataFile(path, code, true, error);
    if (row.kind == TPrecalcFileKind::Plain) reg = LoadPlainDataFile(path, code, false, error);
    EXPECT_EQ(reg, nullptr) << row.what;
    EXPECT_NE(error.find(path), std::string::npos) << row.what << ": " << error;
    // The routes refuse it alike and say why.
    error.clear();
    EXPECT_EQ(LoadGlobalRegister(folder.Path().string(), code, {}, ~0ull, false, error), nullptr) << row.what;
    EXPECT_NE(error.find(path), std::string::npos) << row.what << ": " << error;
  }
  // A details file of the wrong size is refused too.
  TTempFolder folder;
  const std::string marks = PlainDataFilePath(folder.Path().string(), "Q");
  TTempFolder::Write(marks, plain.substr(0, plain.size() / 4));
  TTempFolder::Write(marks + ".details", plain.substr(0, plain.size() - 1));
  std::string error;
  EXPECT_EQ(LoadPlainDataFile(marks, code, false, error), nullptr);
  EXPECT_NE(error.find(".details"), std::string::npos) << error;
}

TEST(PrecalcForms, BucketCopyHoldsTheWholeData) {
  TTempFolder folder;
  struct TRow {
    const char* what;
    std::uint64_t count;
    std::uint16_t flags;
    std::uint64_t bucketSize;
    std::uint64_t buckets;
  };
  const TRow rows[] = {
      {"one-byte values, one bucket", 40960, 0, LZ4E_BUCKET_SIZE, 1},
      // Two-byte values: all count x 2 bytes, not the first half only.
      {"two-byte values", 30000, PACKED_FLAG_TWO_BYTES, 16384, 4},
      {"one byte past a bucket", 4097, 0, 4096, 2},
  };
  for (const TRow& row : rows) {
    const std::uint64_t bytes = row.count * (row.flags != 0 ? 2 : 1);
    std::string data(bytes, '\0');
    for (std::uint64_t i = 0; i < bytes; ++i) data[i] = static_cast<char>((i * 7 / 5) % 23);
    const std::string raw = folder.File("raw");
    TTempFolder::Write(raw, data);
    std::FILE* file = std::fopen(raw.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    const std::string path = folder.File("copy.packed.lz4");
    EXPECT_TRUE(WriteLz4eBucketFile(path, file, row.count, row.flags, row.bucketSize)) << row.what;
    std::fclose(file);
    std::string back, why;
    std::uint64_t buckets = 0;
    EXPECT_TRUE(ReadLz4eBucketFile(
        path,
        [&](std::uint64_t, const std::uint8_t* p, std::uint64_t n) {
          back.append(reinterpret_cast<const char*>(p), n);
          ++buckets;
          return true;
        },
        why))
        << row.what << ": " << why;
    EXPECT_EQ(back, data) << row.what;
    EXPECT_EQ(buckets, row.buckets) << row.what;
    EXPECT_TRUE(std::filesystem::exists(path + ".log"));
    // A damaged copy is refused, whatever was damaged.
    std::string copy = TTempFolder::Read(path);
    for (const std::size_t at : {std::size_t{8}, std::size_t{16}, std::size_t{32}, copy.size() - 2}) {
      std::string bad = copy;
      bad[at] = static_cast<char>(bad[at] ^ 0x41);
      TTempFolder::Write(path, bad);
      std::string damaged;
      EXPECT_FALSE(ReadLz4eBucketFile(
                       path,
                       [&](std::uint64_t, const std::uint8_t* p, std::uint64_t n) {
                         damaged.append(reinterpret_cast<const char*>(p), n);
                         return true;
                       },
                       why) &&
                   damaged == data)
          << row.what << " byte " << at;
    }
  }
}

TEST(PrecalcForms, LongestMateCache) {
  const ClassForms forms("R");
  TTempFolder cache;
  std::string error;
  const TRegisterPtr packed = LoadPackedDataFile(forms.Path(TPrecalcFileKind::PackedLzw), forms.Code(), false, error);
  ASSERT_NE(packed, nullptr) << error;
  const std::string path = MaxMateIndexesCachePath(cache.Path().string(), *packed);
  EXPECT_EQ(path, cache.File("R.idx"));
  // The first call scans and writes every index of the maximum; the second
  // reads them back.
  std::set<std::uint64_t> first, second;
  EXPECT_EQ(FindMaxMateIndexes(*packed, first, 10, cache.Path().string()), 16);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 8 * (first.size() + 1));
  EXPECT_EQ(FindMaxMateIndexes(*packed, second, 10, cache.Path().string()), 16);
  EXPECT_EQ(first, second);
  for (const std::uint64_t i : first) EXPECT_EQ(packed->GetMateAtIndex(i), 31);
  // A cache that does not fit the data is passed over and rewritten.
  struct TRow {
    const char* what;
    std::uint16_t maximum;
    std::set<std::uint64_t> indexes;
  };
  const TRow stale[] = {
      {"another maximum", 15, first},
      {"an index beyond the class", 16, {*first.begin(), 40960 * 9}},
      {"an index of a shorter mate", 16, {*first.begin(), 1}},
  };
  for (const TRow& row : stale) {
    ASSERT_TRUE(WriteMaxMateIndexesCache(path, *packed, row.maximum, row.indexes));
    std::set<std::uint64_t> found;
    EXPECT_EQ(FindMaxMateIndexes(*packed, found, 10, cache.Path().string()), 16) << row.what;
    EXPECT_EQ(found, first) << row.what;
  }
  TTempFolder::Write(path, "short");
  std::set<std::uint64_t> found;
  EXPECT_EQ(ReadMaxMateIndexesCache(path, *packed, found), -1);
  // A plain array in memory writes no cache.
  std::filesystem::remove(path);
  std::set<std::uint64_t> plain;
  EXPECT_EQ(FindMaxMateIndexes(*Generated("R").m_pRegister, plain, 10, cache.Path().string()), 16);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PrecalcForms, LongestMateOfSuccessorClasses) {
  TTempFolder folder;
  ASSERT_TRUE(WriteGenerated("Q", folder.Path().string()));
  ASSERT_TRUE(WriteGenerated("R", folder.Path().string()));
  InstallPrecalcLoader(folder.Path().string());
  struct TRow {
    const char* letters;
    int longest;
  };
  // Captures reach Q (10 moves) and R (16); a pawn promotes to classes that
  // have no data here, and "r" and "P" alone hold no mate.
  for (const TRow row : {TRow{"Q", 0}, TRow{"QR", 16}, TRow{"Qr", 10}, TRow{"RP", 16}, TRow{"Qq", 10}})
    EXPECT_EQ(GetMaxMateOfSuccessorTypes(row.letters), row.longest) << row.letters;
  // Registers loaded for the probe only are gone again; one loaded before
  // stays.
  EXPECT_EQ(g_GlobalRegisterRegistry->m_uiRegisterCount.load(), 0u);
  TGlobalRegister* queen = GetGlobalRegisterForType(PosTypeFromLetters("Q"));
  ASSERT_NE(queen, nullptr);
  EXPECT_EQ(GetMaxMateOfSuccessorTypes("QR"), 16);
  EXPECT_EQ(g_GlobalRegisterRegistry->m_uiRegisterCount.load(), 1u);
  TouchGlobalRegister(queen, false);
  UnloadGlobalRegisters(false);
  InstallGlobalRegisterLoader(nullptr, "");
}

}  // namespace
