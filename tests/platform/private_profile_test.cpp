/*
 * Exercises reading, writing and deleting keys of an INI file through the profile functions,
 * checking both the values read back and the exact text left on disk. A write keeps the other
 * lines, replaces or adds the key's own line and leaves LF line ends, so several tests compare the
 * whole file afterwards. Failures show as the caller's default on a read and as false on a write,
 * and a refused write must leave the old content in place.
 */
#include "platform/private_profile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"
#include "unreadable_file.h"

namespace {

class PrivateProfile : public ::testing::Test {
 protected:
  TTempFolder m_Folder;
  // Built from m_Folder, so it must stay declared after it: members are initialised in declaration
  // order. The file itself does not exist until a test writes it.
  std::string m_sPath = m_Folder.File("options.ini");
};

TEST_F(PrivateProfile, ReadsValuesWithDefaults) {
  TTempFolder::Write(m_sPath,
                     "; settings\r\n"
                     "[chess]\r\n"
                     "LanguageId = 2\r\n"
                     "Name=  \"quoted value\"  \r\n"
                     "Bad=abc\r\n"
                     "Neg=-15x\r\n"
                     "Huge=99999999999\r\n"
                     "[other]\n"
                     "LanguageId=0\n");
  EXPECT_EQ(ReadProfileInt("chess", "LanguageId", 1, m_sPath), 2);
  EXPECT_EQ(ReadProfileInt("CHESS", "languageid", 1, m_sPath), 2);  // names ignore case
  EXPECT_EQ(ReadProfileInt("other", "LanguageId", 1, m_sPath), 0);
  EXPECT_EQ(ReadProfileInt("chess", "Missing", 7, m_sPath), 7);
  EXPECT_EQ(ReadProfileInt("nosection", "LanguageId", 7, m_sPath), 7);
  EXPECT_EQ(ReadProfileInt("chess", "Bad", 7, m_sPath), 0);  // present but not a number
  // Digits are read up to the first character that is none, so -15x gives -15, while abc has no
  // leading digits and gives 0, not the default 7.
  EXPECT_EQ(ReadProfileInt("chess", "Neg", 7, m_sPath), -15);
  // Too large for 32 bits: the result stops at 2^31 - 1 instead of wrapping.
  EXPECT_EQ(ReadProfileInt("chess", "Huge", 7, m_sPath), 2147483647);
  // The blanks around the value go first, then the enclosing pair of quotes.
  EXPECT_EQ(ReadProfileString("chess", "Name", "", m_sPath), "quoted value");
  EXPECT_EQ(ReadProfileString("chess", "Missing", "dflt", m_sPath), "dflt");
  EXPECT_EQ(ReadProfileInt("chess", "LanguageId", 9, m_Folder.File("missing.ini")), 9);
}

TEST_F(PrivateProfile, WriteCreatesTheFileAndReadsBack) {
  ASSERT_TRUE(WriteProfileString("AutoSave", "ProcessId", "1234", m_sPath));
  ASSERT_TRUE(WriteProfileString("AutoSave", "Description", "Mate in 12", m_sPath));
  // The second write finds the section made by the first and adds its key below, without a second
  // header.
  EXPECT_EQ(TTempFolder::Read(m_sPath), "[AutoSave]\nProcessId=1234\nDescription=Mate in 12\n");
  EXPECT_EQ(ReadProfileInt("AutoSave", "ProcessId", 0, m_sPath), 1234);
}

TEST_F(PrivateProfile, WriteReplacesInPlaceAndKeepsEverythingElse) {
  TTempFolder::Write(m_sPath,
                     "; comment kept\r\n"
                     "[chess]\r\n"
                     "QuickMode=1\r\n"
                     "\r\n"
                     "[gui]\r\n"
                     "Width=640\r\n");
  // The match ignores case, but the line takes the caller's spelling: QuickMode=1 becomes
  // quickmode=0, while the header stays [chess].
  ASSERT_TRUE(WriteProfileString("CHESS", "quickmode", "0", m_sPath));
  // A new key goes after the last key of its section, before the blank line that precedes [gui].
  ASSERT_TRUE(WriteProfileString("chess", "SchedulerLevels", "5", m_sPath));
  // A section not found is appended at the end of the file with its key.
  ASSERT_TRUE(WriteProfileString("new", "Key", "v", m_sPath));
  EXPECT_EQ(TTempFolder::Read(m_sPath),
            "; comment kept\n[chess]\nquickmode=0\nSchedulerLevels=5\n\n[gui]\nWidth=640\n[new]\nKey=v\n");
  ASSERT_TRUE(DeleteProfileKey("chess", "SchedulerLevels", m_sPath));
  EXPECT_EQ(ReadProfileString("chess", "SchedulerLevels", "gone", m_sPath), "gone");
  EXPECT_EQ(ReadProfileInt("gui", "Width", 0, m_sPath), 640);
}

TEST_F(PrivateProfile, RefusesNamesAndValuesTheFormatCannotCarry) {
  EXPECT_FALSE(WriteProfileString("", "k", "v", m_sPath));
  EXPECT_FALSE(WriteProfileString("s", "", "v", m_sPath));
  // Read back, the line would split at the first equals sign and give key a; likewise a bracket
  // would end the section name early, and a line break would start a new line.
  EXPECT_FALSE(WriteProfileString("s", "a=b", "v", m_sPath));
  EXPECT_FALSE(WriteProfileString("s]", "k", "v", m_sPath));
  EXPECT_FALSE(WriteProfileString("s", "k", "two\nlines", m_sPath));
  // Parent folders are not created for the caller.
  EXPECT_FALSE(WriteProfileString("s", "k", "v", m_Folder.File("no/such/folder.ini")));
}

// A file that exists but cannot be read is never rebuilt from nothing: every
// write fails and leaves it as it was; a missing file is no such failure.
TEST_F(PrivateProfile, UnreadableFileIsNeverRewritten) {
  const std::string text = "; mine\n[chess]\nLanguageId=0\nQuickMode=0\n[other]\nKey=v\n";
  TTempFolder::Write(m_sPath, text);
  EXPECT_EQ(ProfileFileError(m_sPath), 0);
  EXPECT_EQ(ProfileFileError(m_Folder.File("missing.ini")), 0);
  {
    // Lives only in this block, so that the file can be read again for the comparison below.
    TUnreadableFile unreadable(m_sPath);
    if (!unreadable.Holds()) GTEST_SKIP() << "this process reads every file";
    EXPECT_NE(ProfileFileError(m_sPath), 0);
    // The file holds 0, so getting 1 shows that the default came back.
    EXPECT_EQ(ReadProfileInt("chess", "LanguageId", 1, m_sPath), 1);
    EXPECT_FALSE(WriteProfileString("chess", "LanguageId", "1", m_sPath));
    EXPECT_FALSE(WriteProfileStrings("chess", {{"QuickMode", "1"}, {"New", "x"}}, m_sPath));
    EXPECT_FALSE(DeleteProfileKey("chess", "QuickMode", m_sPath));
  }
  EXPECT_EQ(TTempFolder::Read(m_sPath), text);
  // A folder under the name cannot be read either.
  std::filesystem::create_directory(m_Folder.File("folder.ini"));
  EXPECT_NE(ProfileFileError(m_Folder.File("folder.ini")), 0);
  EXPECT_FALSE(WriteProfileString("chess", "LanguageId", "1", m_Folder.File("folder.ini")));
}

}  // namespace

namespace {

TEST(PrivateProfileLineEnds, CrOnlyCrLfAndAByteOrderMarkAreRead) {
  struct TRow {
    const char* m_pName;
    std::string m_sText;
  };
  // Each row spells the same three lines, so one set of expectations serves them all.
  const TRow rows[] = {
      {"LF", "[chess]\nLanguageId=2\nName=x\n"},
      {"CR LF", "[chess]\r\nLanguageId=2\r\nName=x\r\n"},
      {"CR only", "[chess]\rLanguageId=2\rName=x\r"},
      {"mixed, no last line end", "[chess]\r\nLanguageId=2\rName=x"},
      {"byte-order mark", "\xEF\xBB\xBF[chess]\r\nLanguageId=2\r\nName=x\r\n"},
  };
  TTempFolder folder;
  const std::string path = folder.File("options.ini");
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.m_pName);
    TTempFolder::Write(path, row.m_sText);
    EXPECT_EQ(ReadProfileInt("chess", "LanguageId", 1, path), 2);
    EXPECT_EQ(ReadProfileString("chess", "Name", "", path), "x");
    // A write keeps every other line and writes LF.
    ASSERT_TRUE(WriteProfileString("chess", "QuickMode", "0", path));
    EXPECT_EQ(ReadProfileInt("chess", "LanguageId", 1, path), 2);
    // The byte-order mark is gone, each CR or CR LF has become one LF, and a last line without an
    // end gets one before QuickMode is added.
    EXPECT_EQ(TTempFolder::Read(path), "[chess]\nLanguageId=2\nName=x\nQuickMode=0\n");
  }
}

TEST(PrivateProfileLineEnds, SeveralKeysAreWrittenInOneReplacement) {
  TTempFolder folder;
  const std::string path = folder.File("AutoSave.tmpReg.ini");
  ASSERT_TRUE(WriteProfileString("AutoSave", "ProcessId", "1", path));
  // ProcessId is replaced where it stands; the keys not yet there follow in the order given.
  ASSERT_TRUE(WriteProfileStrings("AutoSave", {{"FEN", "8/8 w"}, {"ProcessId", "2"}, {"Stipulation", "7"}}, path));
  EXPECT_EQ(TTempFolder::Read(path), "[AutoSave]\nProcessId=2\nFEN=8/8 w\nStipulation=7\n");
  // One value the format cannot carry: nothing is written.
  EXPECT_FALSE(WriteProfileStrings("AutoSave", {{"FEN", "x"}, {"Description", "two\nlines"}}, path));
  // FEN came before the bad value in the list, yet keeps its old text: a refused list is not
  // applied in part.
  EXPECT_EQ(ReadProfileString("AutoSave", "FEN", "", path), "8/8 w");
}

}  // namespace
