// The check records of the data files: every writer leaves the record of
// what it wrote beside its file; the loader takes a file only while its
// record matches it, refuses a damaged, foreign or relabelled one with a
// line naming it to the host (and tries the next kind of file), verifies a
// file written before records existed once and then gives it its record;
// the verification checks every form by its record; the ".idx" cache and
// the extended types alike.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "generated_classes.h"
#include "platform/regular_file.h"
#include "precalc/check_record.h"
#include "precalc/max_mate_indexes.h"
#include "precalc/packed_copy_offer.h"
#include "precalc/precalc_copies.h"
#include "precalc/precalc_files.h"
#include "precalc/precalc_loader.h"
#include "precalc/precalc_verification.h"
#include "precalc/precalc_work_files.h"
#include "precalc/register_fen_probe.h"
#include "precalc/register_values.h"
#include "recording_host.h"
#include "temp_folder.h"
#include "walled_extended_types.h"

namespace {

namespace fs = std::filesystem;
using K = TPrecalcFileKind;

// A data folder of the queen's and the rook's classes, their records
// beside them, the registry loading from it and the host of the load
// settings recording what it is told.
class DataFileTrust : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Saved = GetPrecalcLoadSettings();
    TPrecalcLoadSettings settings;
    settings.m_pHost = &m_Host;
    SetPrecalcLoadSettings(settings);
    for (const char* letters : {"Q", "R"}) ASSERT_TRUE(WriteGenerated(letters, Folder())) << letters;
    InstallPrecalcLoader(Folder());
  }
  void TearDown() override {
    UnloadGlobalRegisters(false);
    InstallGlobalRegisterLoader(nullptr, "");
    InstallExtendedRegisterLoader(nullptr, "");
    SetPrecalcLoadSettings(m_Saved);
  }
  std::string Folder() const { return m_Folder.Path().string(); }
  std::string Path(const std::string& letters, K kind = K::Plain) const {
    return PrecalcFilePath(Folder(), letters, kind);
  }
  static const TGlobalRegister& Reg(const std::string& letters) { return *Generated(letters).m_pRegister; }
  // The register of a class from the folder, as the search would have it.
  std::unique_ptr<TGlobalRegister> Load(const std::string& letters) {
    std::string error;
    return LoadGlobalRegister(Folder(), PosTypeFromLetters(letters), GetPrecalcLoadSettings(), ~0ull, false, error);
  }
  // Later loads with GlobalRegisterForceDiskAccess as given (packed files
  // first), the registry emptied.
  static void SetForceDiskAccess(bool forceDisk) {
    UnloadGlobalRegisters(false);
    TPrecalcLoadSettings settings = GetPrecalcLoadSettings();
    settings.m_bForceDiskAccess = forceDisk;
    SetPrecalcLoadSettings(settings);
  }
  // Program-log lines starting with `start`.
  int LogLines(const std::string& start) const {
    int n = 0;
    for (const std::string& line : m_Host.m_vLogLines) n += line.rfind(start, 0) == 0 ? 1 : 0;
    return n;
  }
  // The refusal of the file reached the program log and the status line.
  ::testing::AssertionResult Refused(const std::string& path, const std::string& why) const {
    const std::string start = "Refused data file " + path + ": ";
    for (const std::string& line : m_Host.m_vLogLines)
      if (line.rfind(start, 0) == 0 && line.find(why) != std::string::npos) {
        for (const std::string& status : m_Host.m_vStatusTexts)
          if (status == line) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "not on the status line: " << line;
      }
    std::string lines;
    for (const std::string& line : m_Host.m_vLogLines) lines += line + "\n";
    return ::testing::AssertionFailure() << "no line \"" << start << "..." << why << "\" in\n" << lines;
  }

  TRecordingHost m_Host;
  TTempFolder m_Folder;
  TPrecalcLoadSettings m_Saved;
};

// The bucket copy of a plain data file, with its record.
bool WriteBuckets(const TGlobalRegister& reg, const std::string& plain, const std::string& path) {
  std::FILE* data = std::fopen(plain.c_str(), "rb");
  if (data == nullptr) return false;
  const bool ok = WriteBucketCopy(reg, path, data);
  std::fclose(data);
  return ok;
}

TEST_F(DataFileTrust, EveryWriterLeavesTheRecordOfWhatItWrote) {
  const TGlobalRegister& queen = Reg("Q");
  std::string error;
  ASSERT_TRUE(WriteLz4DataFile(queen, Path("Q", K::Lz4), error)) << error;
  ASSERT_TRUE(WritePackedDataFile(queen, Path("Q", K::PackedLzw), error)) << error;
  ASSERT_TRUE(WriteBuckets(queen, Path("Q"), Path("Q", K::PackedLz4e)));
  // The simple copy goes under the same name: in a folder of its own.
  TTempFolder simple;
  const std::string simplePlain = PlainDataFilePath(simple.Path().string(), "Q");
  ASSERT_TRUE(WritePlainDataFile(queen, simplePlain, error)) << error;
  std::unique_ptr<TGlobalRegister> onDisk = LoadPlainDataFile(simplePlain, queen.m_nPosType, true, error);
  ASSERT_NE(onDisk, nullptr) << error;
  ASSERT_TRUE(MakeSimplePackedCopy(*onDisk, simplePlain, m_Host));
  // Every form carries the checksum of the same values: the plain file's.
  std::uint64_t checksum = 0;
  ASSERT_TRUE(ChecksumOfFile(Path("Q"), checksum));
  struct TRow {
    std::string path;
    TDataForm form;
  };
  const TRow rows[] = {{Path("Q"), TDataForm::Plain},
                       {Path("Q", K::Lz4), TDataForm::Lz4},
                       {Path("Q", K::PackedLzw), TDataForm::PackedLzw},
                       {Path("Q", K::PackedLz4e), TDataForm::BucketCopy},
                       {simplePlain + ".packed.lz4", TDataForm::SimpleCopy}};
  for (const TRow& row : rows) {
    TCheckRecord record;
    std::string why;
    ASSERT_EQ(ReadCheckRecord(row.path, record, why), TRecordState::Read) << row.path;
    EXPECT_EQ(record.m_sClass, "Q") << row.path;
    EXPECT_EQ(record.m_Form, row.form) << row.path;
    EXPECT_EQ(record.m_nEntries, 40960u) << row.path;
    EXPECT_EQ(record.m_nChecksum, checksum) << row.path;
    // The packed copy, which its loader does not decode whole, by its bytes too.
    EXPECT_EQ(record.m_bHasFileChecksum, row.form == TDataForm::PackedLzw) << row.path;
    std::uint64_t bytes = 0;
    if (record.m_bHasFileChecksum) {
      ASSERT_TRUE(ChecksumOfFile(row.path, bytes));
      EXPECT_EQ(record.m_nFileChecksum, bytes);
    }
  }
  // The record is a few lines of text.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(checksum));
  EXPECT_EQ(TTempFolder::Read(Path("Q") + ".check"),
            std::string("Tessarine check record 1\nclass Q\nform plain\nentries 40960\nchecksum ") + hex + "\n");
  // The verification finds every form as its record says.
  const TVerificationResult verified = VerifyPrecalcFile("Q", Path("Q"), TVerificationOptions{});
  ASSERT_TRUE(verified.m_bRan) << verified.m_sError;
  ASSERT_EQ(verified.m_aForms.size(), 4u);
  for (const TFormVerdict& form : verified.m_aForms)
    EXPECT_EQ(form.m_State, TFormVerdict::TState::Matches) << form.m_sPath << " " << form.m_sWhy;
  // Nothing was refused or verified on the way.
  EXPECT_TRUE(m_Host.m_vLogLines.empty());
}

// A file copied under another class's name, one value changed, zeros of
// the right size: refused with its line, and the class then has no data.
TEST_F(DataFileTrust, DamagedForeignOrRelabelledFilesAreRefusedWithTheirLine) {
  const std::string queen = TTempFolder::Read(Path("Q"));
  const std::string rook = TTempFolder::Read(Path("R"));
  std::string changed = queen;
  changed[changed.find('\x07', 1)] = '\x08';
  const std::string zeros(queen.size(), '\0');
  std::string lz4Changed;
  {
    // A sound block of values that are not the ones recorded.
    TTempFolder scratch;
    ASSERT_TRUE(
        WriteLz4eFile(reinterpret_cast<const std::uint8_t*>(changed.data()), changed.size(), scratch.File("x.lz4")));
    lz4Changed = TTempFolder::Read(scratch.File("x.lz4"));
  }
  struct TRow {
    const char* what;
    const char* letters;  // the class loaded
    K kind;               // the file damaged (the class's other files removed)
    std::string content;
    bool keepRecord;     // the record of the file's name stays
    const char* record;  // else, when not null, the record comes from the file of this class
    const char* why;
  };
  const TRow rows[] = {
      {"the queen's file as the rook's", "R", K::Plain, queen, false, nullptr,
       "it has no check record, and its verification found"},
      {"the queen's file and record as the rook's", "R", K::Plain, queen, false, "Q",
       "its check record is of the class Q, not R"},
      {"the rook's file as the queen's", "Q", K::Plain, rook, true, nullptr,
       "its values are not those its check record was written for"},
      {"one value 7 changed to 8", "Q", K::Plain, changed, true, nullptr,
       "its values are not those its check record was written for"},
      {"zeros of the right size", "Q", K::Plain, zeros, true, nullptr,
       "its values are not those its check record was written for"},
      {"zeros of the right size without a record", "Q", K::Plain, zeros, false, nullptr, "its verification found"},
      {"a sound lz4 block of other values", "Q", K::Lz4, lz4Changed, true, nullptr,
       "its values are not those its check record was written for"},
  };
  for (const TRow& row : rows) {
    UnloadGlobalRegisters(false);
    m_Host.m_vLogLines.clear();
    m_Host.m_vStatusTexts.clear();
    const std::string path = Path(row.letters, row.kind);
    std::string error;
    for (const K kind : {K::Plain, K::Lz4, K::PackedLzw}) {
      fs::remove(Path(row.letters, kind));
      fs::remove(Path(row.letters, kind) + ".check");
    }
    if (row.kind == K::Lz4) {
      ASSERT_TRUE(WriteLz4DataFile(Reg(row.letters), path, error)) << error;
    } else {
      ASSERT_TRUE(WriteGenerated(row.letters, Folder()));
    }
    if (!row.keepRecord) fs::remove(path + ".check");
    if (row.record != nullptr) {
      ASSERT_TRUE(WriteGenerated(row.record, m_Folder.File("other")));
      fs::copy_file(PlainDataFilePath(m_Folder.File("other"), row.record) + ".check", path + ".check",
                    fs::copy_options::overwrite_existing);
    }
    TTempFolder::Write(path, row.content);
    const std::uint64_t code = PosTypeFromLetters(row.letters);
    EXPECT_EQ(GetGlobalRegisterForType(code), nullptr) << row.what;
    EXPECT_TRUE(Refused(path, row.why)) << row.what;
    EXPECT_EQ(LastGlobalRegisterLoadError().rfind("Refused data file " + path + ": ", 0), 0u) << row.what;
    EXPECT_FALSE(
        ProbeFenInGlobalRegister(std::string("7k/8/5K2/6") + row.letters + "1/8/8/8/8 w - -").m_Answer.IsKnown())
        << row.what;
    // A refused file never gets a record it did not have.
    if (!row.keepRecord && row.record == nullptr) {
      EXPECT_FALSE(fs::exists(path + ".check")) << row.what;
    }
  }
}

// A refused file gives way to the next kind of file of the class; the
// search then reads that one.
TEST_F(DataFileTrust, ARefusedFileGivesWayToASoundForm) {
  std::string error;
  ASSERT_TRUE(WritePackedDataFile(Reg("R"), Path("R", K::PackedLzw), error)) << error;
  fs::copy_file(Path("Q"), Path("R"), fs::copy_options::overwrite_existing);
  fs::remove(Path("R") + ".check");
  const std::unique_ptr<TGlobalRegister> rook = Load("R");
  ASSERT_NE(rook, nullptr);
  EXPECT_EQ(rook->m_nStorage, 2);
  EXPECT_TRUE(Refused(Path("R"), "its verification found"));
  for (std::uint64_t i = 0; i < 40960; i += 97) ASSERT_EQ(rook->GetMateAtIndex(i), Reg("R").GetMateAtIndex(i)) << i;
}

// A file without a record (written before records existed) is verified
// once, before any of its values is used, and then has the record its
// writer would have written; later loads take it by that record alone.
TEST_F(DataFileTrust, AFileWrittenBeforeRecordsIsVerifiedOnceThenLoadsByItsRecord) {
  ASSERT_TRUE(WriteGenerated("P", Folder()));
  std::string error;
  ASSERT_TRUE(WritePackedDataFile(Reg("R"), Path("R", K::PackedLzw), error)) << error;
  fs::remove(Path("R"));
  fs::remove(Path("R") + ".check");
  struct TRow {
    const char* letters;
    std::string path;
  };
  // The pawn's verification reads the classes it promotes to, through the
  // registry that is loading it.
  const TRow rows[] = {{"P", Path("P")}, {"R", Path("R", K::PackedLzw)}};
  std::vector<std::string> records;
  for (const TRow& row : rows) {
    records.push_back(TTempFolder::Read(row.path + ".check"));
    fs::remove(row.path + ".check");
  }
  for (int round = 0; round < 2; ++round) {
    UnloadGlobalRegisters(false);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
      const TRow& row = rows[i];
      TGlobalRegisterPin pin(GetGlobalRegisterForType(PosTypeFromLetters(row.letters)));
      ASSERT_TRUE(pin) << row.letters << " " << LastGlobalRegisterLoadError();
      EXPECT_EQ(LogLines("Verifying data file " + row.path + ": it has no check record"), 1) << row.letters;
      EXPECT_EQ(LogLines("Verified data file " + row.path + " (it had no check record): its record is written"), 1)
          << row.letters;
      EXPECT_EQ(TTempFolder::Read(row.path + ".check"), records[i]) << row.letters;
    }
  }
  // One that fails its verification is refused and gets no record.
  UnloadGlobalRegisters(false);
  std::string zeros(40960, '\0');
  TTempFolder::Write(Path("Q"), zeros);
  fs::remove(Path("Q") + ".check");
  EXPECT_EQ(GetGlobalRegisterForType(PosTypeFromLetters("Q")), nullptr);
  EXPECT_TRUE(Refused(Path("Q"), "it has no check record, and its verification found"));
  EXPECT_FALSE(fs::exists(Path("Q") + ".check"));
}

// The verification checks every form by its record, a folder that holds
// the packed copy alone too, and gives its record to a form that holds the
// values it proved.
TEST_F(DataFileTrust, TheVerificationChecksEveryFormByItsRecord) {
  std::string error;
  ASSERT_TRUE(WritePackedDataFile(Reg("R"), Path("R", K::PackedLzw), error)) << error;
  fs::remove(Path("R"));
  fs::remove(Path("R") + ".check");
  const std::string packed = Path("R", K::PackedLzw);
  const std::string sound = TTempFolder::Read(packed);
  const auto verify = [&] { return VerifyPrecalcFile("R", Path("R"), TVerificationOptions{}); };
  TVerificationResult result = verify();
  ASSERT_TRUE(result.m_bRan) << result.m_sError;
  EXPECT_EQ(result.m_sVerifiedPath, packed);
  EXPECT_EQ(result.m_nFaults, 0u);
  ASSERT_EQ(result.m_aForms.size(), 1u);
  EXPECT_EQ(result.m_aForms[0].m_State, TFormVerdict::TState::Matches);
  // Without its record it is proven and given one again.
  const std::string record = TTempFolder::Read(packed + ".check");
  fs::remove(packed + ".check");
  result = verify();
  ASSERT_EQ(result.m_aForms.size(), 1u);
  EXPECT_EQ(result.m_aForms[0].m_State, TFormVerdict::TState::Written);
  EXPECT_EQ(TTempFolder::Read(packed + ".check"), record);
  // Twenty flipped bytes: refused by its record, and no record is written
  // for what it holds now.
  std::string flipped = sound;
  for (int k = 0; k < 20; ++k) {
    const std::size_t at = 64 + static_cast<std::size_t>(k) * (flipped.size() - 64) / 20;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
  }
  TTempFolder::Write(packed, flipped);
  result = verify();
  ASSERT_EQ(result.m_aForms.size(), 1u);
  EXPECT_EQ(result.m_aForms[0].m_State, TFormVerdict::TState::Refused);
  EXPECT_EQ(result.m_aForms[0].m_sWhy.rfind("Refused data file " + packed + ": ", 0), 0u) << result.m_aForms[0].m_sWhy;
  EXPECT_EQ(TTempFolder::Read(packed + ".check"), record);
  // The loader refuses it alike.
  EXPECT_EQ(Load("R"), nullptr);
  EXPECT_TRUE(Refused(packed, ""));
}

// The rook's values, one move shorter wherever White mates in two or more:
// sound data of their own, with records that vouch for them, but not the
// rook's class as it is.
std::unique_ptr<TGlobalRegister> OlderRookValues() {
  std::string why;
  std::unique_ptr<TGlobalRegister> older = PlainCopyOfRegister(*Generated("R").m_pRegister, why);
  for (std::size_t i = 1; i < older->m_aData.size(); ++i)
    if (older->m_aData[i] >= 2 && older->m_aData[i] != GLOBAL_REGISTER_NO_DATA) --older->m_aData[i];
  return older;
}

// Copies of older values beside the rook's data (a class generated again
// beside them, or copies from another folder): the loader and the
// verification take none of the forms and name both files; once the class
// is finished again, the copies are rewritten from the new data (the older
// ones kept as ".BAK") and every form answers alike.
TEST_F(DataFileTrust, CopiesOfOtherValuesBesideTheDataAreRefusedUntilTheClassIsWrittenAgain) {
  const std::unique_ptr<TGlobalRegister> older = OlderRookValues();
  std::string error;
  ASSERT_TRUE(WriteLz4DataFile(*older, Path("R", K::Lz4), error)) << error;
  ASSERT_TRUE(WritePackedDataFile(*older, Path("R", K::PackedLzw), error)) << error;
  const std::string line = "Refused data file " + Path("R", K::Lz4) + ": its check record and that of " + Path("R") +
                           " vouch for different values";
  for (const bool forceDisk : {false, true}) {
    SetForceDiskAccess(forceDisk);
    EXPECT_EQ(GetGlobalRegisterForType(PosTypeFromLetters("R")), nullptr) << forceDisk;
    EXPECT_EQ(LastGlobalRegisterLoadError().rfind(line, 0), 0u) << LastGlobalRegisterLoadError();
  }
  const TVerificationResult refused = VerifyPrecalcFile("R", Path("R"), TVerificationOptions{});
  EXPECT_FALSE(refused.m_bRan);
  EXPECT_EQ(refused.m_sError.rfind(line, 0), 0u) << refused.m_sError;
  EXPECT_EQ(refused.m_aForms.size(), 3u);

  std::string copyError;
  ASSERT_TRUE(FinishGenerationFiles(Reg("R"), Path("R"), {}, error, copyError)) << error;
  EXPECT_EQ(copyError, "");
  EXPECT_FALSE(TTempFolder::Read(Path("R", K::Lz4) + ".BAK").empty());
  for (const bool forceDisk : {false, true}) {
    SetForceDiskAccess(forceDisk);
    TGlobalRegisterPin pin(GetGlobalRegisterForType(PosTypeFromLetters("R")));
    ASSERT_TRUE(pin) << LastGlobalRegisterLoadError();
    EXPECT_EQ(pin.get()->m_nStorage, forceDisk ? 2 : 0);
    for (std::uint64_t i = 0; i < 40960; i += 7)
      ASSERT_EQ(pin.get()->GetMateAtIndex(i), Reg("R").GetMateAtIndex(i)) << i;
  }
  const TVerificationResult verified = VerifyPrecalcFile("R", Path("R"), TVerificationOptions{});
  ASSERT_TRUE(verified.m_bRan) << verified.m_sError;
  EXPECT_EQ(verified.m_nFaults, 0u);
  ASSERT_EQ(verified.m_aForms.size(), 3u);
  for (const TFormVerdict& form : verified.m_aForms)
    EXPECT_EQ(form.m_State, TFormVerdict::TState::Matches) << form.m_sPath << " " << form.m_sWhy;
}

// A repair rewrites the data file in place: it gets its record again, and
// the copies beside it, which hold the values from before, are written
// again from the repaired ones.
TEST_F(DataFileTrust, ARepairGivesTheFileItsRecordAndRewritesTheCopies) {
  std::string why;
  std::unique_ptr<TGlobalRegister> damaged = PlainCopyOfRegister(Reg("R"), why);
  // A longest mate one move longer: nothing leads there by a best line, so
  // the repair of this index alone puts the class in order.
  std::set<std::uint64_t> longest;
  ASSERT_EQ(FindMaxMateIndexes(Reg("R"), longest, 1), 16);
  damaged->m_aData[*longest.begin()] = 17;
  std::string error;
  ASSERT_TRUE(WritePlainDataFile(*damaged, Path("R"), error)) << error;
  ASSERT_TRUE(WriteLz4DataFile(*damaged, Path("R", K::Lz4), error)) << error;
  ASSERT_TRUE(WritePackedDataFile(*damaged, Path("R", K::PackedLzw), error)) << error;
  TVerificationOptions options;
  options.m_bRepair = true;
  const TVerificationResult repaired = VerifyPrecalcFile("R", Path("R"), options);
  ASSERT_TRUE(repaired.m_bRan) << repaired.m_sError;
  EXPECT_EQ(repaired.m_nFaults, 1u);
  EXPECT_EQ(repaired.m_nFixed, 1u);
  ASSERT_EQ(repaired.m_aForms.size(), 3u);
  for (const TFormVerdict& form : repaired.m_aForms)
    EXPECT_EQ(form.m_State, TFormVerdict::TState::Written) << form.m_sPath << " " << form.m_sWhy;
  for (const bool forceDisk : {false, true}) {
    SetForceDiskAccess(forceDisk);
    TGlobalRegisterPin pin(GetGlobalRegisterForType(PosTypeFromLetters("R")));
    ASSERT_TRUE(pin) << LastGlobalRegisterLoadError();
    EXPECT_EQ(pin.get()->GetMateAtIndex(*longest.begin()), Reg("R").GetMateAtIndex(*longest.begin()));
  }
  const TVerificationResult again = VerifyPrecalcFile("R", Path("R"), TVerificationOptions{});
  ASSERT_TRUE(again.m_bRan) << again.m_sError;
  for (const TFormVerdict& form : again.m_aForms)
    EXPECT_EQ(form.m_State, TFormVerdict::TState::Matches) << form.m_sPath << " " << form.m_sWhy;
}

// What is no regular file under the name of a data file, a record or a
// details file (a FIFO, a folder, a link to /dev/zero) is never read: it
// is named and refused at once, by the loader and by the verification,
// and a sound form of the class beside it is taken.
TEST_F(DataFileTrust, WhatIsNoRegularFileIsRefusedByName) {
  struct TRow {
    const char* what;
    std::string path;     // what is put there
    const char* kind;     // "fifo", "folder" or "zero"
    std::string refused;  // the file named
    std::string why;
    bool loads;  // another form of the class is taken
  };
  const std::string plain = Path("R");
  const TRow rows[] = {
      {"the record a FIFO", plain + ".check", "fifo", plain,
       "its check record " + plain + ".check is a FIFO, not a regular file", false},
      {"the data file a folder", plain, "folder", plain, "it is a folder, not a regular file", false},
      {"the data file a link to /dev/zero", plain, "zero", plain, "it is a device, not a regular file", false},
      {"the details file of two-bit marks a FIFO", plain + ".details", "fifo", plain + ".details",
       "it is a FIFO, not a regular file", false},
      {"the lz4 copy a FIFO beside the data", Path("R", K::Lz4), "fifo", Path("R", K::Lz4),
       "it is a FIFO, not a regular file", true},
      {"the lz4 copy's record a FIFO", Path("R", K::Lz4) + ".check", "fifo", Path("R", K::Lz4),
       "is a FIFO, not a regular file", true},
  };
  for (const TRow& row : rows) {
    UnloadGlobalRegisters(false);
    m_Host.m_vLogLines.clear();
    m_Host.m_vStatusTexts.clear();
    for (const std::string& name :
         {plain, plain + ".check", plain + ".details", Path("R", K::Lz4), Path("R", K::Lz4) + ".check"})
      fs::remove_all(name);
    ASSERT_TRUE(WriteGenerated("R", Folder()));
    std::string error;
    if (row.loads) {
      ASSERT_TRUE(WriteLz4DataFile(Reg("R"), Path("R", K::Lz4), error)) << error;
    }
    // The marks of a two-bit pair: a quarter of a byte per index.
    if (row.path == plain + ".details") TTempFolder::Write(plain, std::string(40960 / 4, '\0'));
    fs::remove_all(row.path);
    if (std::string(row.kind) == "fifo") {
      ASSERT_EQ(mkfifo(row.path.c_str(), 0600), 0) << row.what;
    }
    if (std::string(row.kind) == "folder") fs::create_directory(row.path);
    if (std::string(row.kind) == "zero") fs::create_symlink("/dev/zero", row.path);
    TGlobalRegisterPin pin(GetGlobalRegisterForType(PosTypeFromLetters("R")));
    EXPECT_EQ(static_cast<bool>(pin), row.loads) << row.what;
    EXPECT_TRUE(Refused(row.refused, row.why)) << row.what;
    const TVerificationResult verified = VerifyPrecalcFile("R", plain, TVerificationOptions{});
    bool named = false;
    for (const TFormVerdict& form : verified.m_aForms)
      named = named || (form.m_State == TFormVerdict::TState::Refused &&
                        form.m_sWhy.rfind("Refused data file " + row.refused + ": ", 0) == 0 &&
                        form.m_sWhy.find(row.why) != std::string::npos);
    named = named || verified.m_sError.find(row.why) != std::string::npos;
    EXPECT_TRUE(named) << row.what << " " << verified.m_sError;
    // Still what it was: nothing was written over it.
    std::string what;
    EXPECT_EQ(KindOfPath(row.path, what), TPathKind::Other) << row.what;
  }
}

// The cache of the longest mates: written with its record, refused (and
// made again) when the two disagree, given a record when it had none and
// passes the checks of its indexes.
TEST_F(DataFileTrust, TheLongestMateCacheCarriesItsRecord) {
  TTempFolder cache;
  const TGlobalRegister& rook = Reg("R");
  std::string error;
  ASSERT_TRUE(WritePackedDataFile(rook, Path("R", K::PackedLzw), error)) << error;
  const std::unique_ptr<TGlobalRegister> packed =
      LoadPackedDataFile(Path("R", K::PackedLzw), rook.m_nPosType, false, error);
  ASSERT_NE(packed, nullptr) << error;
  const std::string path = MaxMateIndexesCachePath(cache.Path().string(), *packed);
  std::set<std::uint64_t> all;
  ASSERT_EQ(FindMaxMateIndexes(*packed, all, 10, cache.Path().string()), 16);
  ASSERT_GE(all.size(), 2u);
  TCheckRecord record;
  std::string why;
  ASSERT_EQ(ReadCheckRecord(path, record, why), TRecordState::Read);
  EXPECT_EQ(record.m_Form, TDataForm::MaxMateIndexes);
  EXPECT_EQ(record.m_nEntries, all.size());
  const std::string recordText = TTempFolder::Read(path + ".check");
  // An index gone from the list: every index left holds the maximum, but
  // the record tells the list is not the one written.
  const std::string whole = TTempFolder::Read(path);
  TTempFolder::Write(path, whole.substr(0, whole.size() - 8));
  std::set<std::uint64_t> found;
  EXPECT_EQ(FindMaxMateIndexes(*packed, found, 10, cache.Path().string()), 16);
  EXPECT_EQ(found, all);
  EXPECT_TRUE(Refused(path, "its check record counts"));
  EXPECT_EQ(TTempFolder::Read(path), whole);
  // A cache written before records: read, and given its record.
  fs::remove(path + ".check");
  m_Host.m_vLogLines.clear();
  found.clear();
  EXPECT_EQ(ReadMaxMateIndexesCache(path, *packed, found), 16);
  EXPECT_EQ(found, all);
  EXPECT_EQ(TTempFolder::Read(path + ".check"), recordText);
  EXPECT_TRUE(m_Host.m_vLogLines.empty());
  // A damaged record: refused.
  TTempFolder::Write(path + ".check", "Tessarine check record 1\nclass R\n");
  found.clear();
  EXPECT_EQ(ReadMaxMateIndexesCache(path, *packed, found), -1);
  EXPECT_TRUE(Refused(path, "its check record is damaged"));
}

// An extended type's data carry their record; changed, or without one
// (there is no verification of these to repeat), they are refused.
TEST_F(DataFileTrust, ExtendedTypeDataCarryTheirRecord) {
  TTempFolder custom;
  const walled::TGenerated g = walled::GenerateBoth(custom.Path().string());
  ASSERT_EQ(g.m_ucResult, 1);
  const std::string path = ExtendedTypeFilePath(custom.Path().string(), g.m_pRegister->m_sLetters);
  TCheckRecord record;
  std::string why;
  ASSERT_EQ(ReadCheckRecord(path, record, why), TRecordState::Read);
  EXPECT_EQ(record.m_Form, TDataForm::Extended);
  EXPECT_EQ(record.m_sClass, g.m_pRegister->m_sLetters);
  ASSERT_EQ(ReadCheckRecord(path + ".lz4", record, why), TRecordState::Read);
  EXPECT_EQ(record.m_Form, TDataForm::ExtendedLz4);
  const walled::TPlacement p = walled::Walled(walled::Square("d1"), walled::Square("h8"));
  UnloadGlobalRegisters(false);
  {
    TGlobalRegisterPin pin(GetExtendedGlobalRegister(p.squares, true));
    ASSERT_TRUE(pin) << LastGlobalRegisterLoadError();
  }
  const std::string sound = TTempFolder::Read(path);
  std::string changed = sound;
  changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 1);
  struct TRow {
    const char* what;
    std::string content;
    bool keepRecord;
    const char* why;
  };
  const TRow rows[] = {
      {"a changed value", changed, true, "its values are not those"},
      {"no record", sound, false, "it has no check record"},
  };
  for (const TRow& row : rows) {
    UnloadGlobalRegisters(false);
    TTempFolder::Write(path, row.content);
    if (!row.keepRecord) fs::remove(path + ".check");
    EXPECT_EQ(GetExtendedGlobalRegister(p.squares, true), nullptr) << row.what;
    EXPECT_TRUE(Refused(path, row.why)) << row.what;
  }
}

TEST(CheckRecord, TextsThatAreNoRecordAreRefused) {
  const TCheckRecord record{"Qr", TDataForm::TwoBit, 2621440, 0x0123456789abcdefull};
  const std::string text = CheckRecordText(record);
  TCheckRecord back;
  std::string why;
  ASSERT_TRUE(ParseCheckRecord(text, back, why)) << why;
  EXPECT_EQ(back.m_sClass, "Qr");
  EXPECT_EQ(back.m_Form, TDataForm::TwoBit);
  EXPECT_EQ(back.m_nEntries, 2621440u);
  EXPECT_EQ(back.m_nChecksum, 0x0123456789abcdefull);
  EXPECT_TRUE(CheckRecordMismatch(record, back).empty());
  EXPECT_FALSE(back.m_bHasFileChecksum);
  TCheckRecord packed = record;
  packed.m_bHasFileChecksum = true;
  packed.m_nFileChecksum = 42;
  const std::string packedText = CheckRecordText(packed);
  EXPECT_EQ(packedText, text + "file 000000000000002a\n");
  ASSERT_TRUE(ParseCheckRecord(packedText, back, why)) << why;
  EXPECT_TRUE(back.m_bHasFileChecksum);
  EXPECT_EQ(back.m_nFileChecksum, 42u);
  // Found by the bytes alone, the record is compared by them.
  TCheckRecord byBytes = packed;
  byBytes.m_bHasChecksum = false;
  byBytes.m_nFileChecksum = 43;
  EXPECT_NE(CheckRecordMismatch(packed, byBytes).find("its bytes are not those"), std::string::npos);
  byBytes.m_nFileChecksum = 42;
  EXPECT_TRUE(CheckRecordMismatch(packed, byBytes).empty());
  EXPECT_FALSE(CheckRecordMismatch(record, byBytes).empty());  // nothing to compare
  const std::string bad[] = {
      "",
      text.substr(0, text.size() - 18),
      "Tessarine check record 2" + text.substr(24),
      text + "more\n",
      text.substr(0, text.find("form")) + "form zipped" + text.substr(text.find("\nentries")),
      text.substr(0, text.find("checksum")) + "checksum 123\n",
      text.substr(0, text.find("entries")) + "entries -1" + text.substr(text.find("\nchecksum")),
      text + "file 12\n",
      packedText + "file 000000000000002a\n",
  };
  for (const std::string& t : bad) EXPECT_FALSE(ParseCheckRecord(t, back, why)) << t;
}

}  // namespace
