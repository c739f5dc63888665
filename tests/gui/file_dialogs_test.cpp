// The file dialogs' filters and the import of tag blocks from another
// collection.
#include "gui/file_dialogs.h"

#include <gtest/gtest.h>

#include "platform/language.h"

#include "gui/message_box.h"
#include "gui_test_support.h"
#include "problem/problem_file.h"

namespace {

// A leading dot is dropped. The label is put in capitals, while the pattern keeps the case it was
// given.
TEST(FileDialogs, FilterOfAnExtension) {
  EXPECT_EQ(FileDialogFilter("cp"), "CP Files (*.cp)");
  EXPECT_EQ(FileDialogFilter(".cp"), "CP Files (*.cp)");
  EXPECT_EQ(FileDialogFilter("tmpReg"), "TMPREG Files (*.tmpReg)");
  // The hook answers in place of the dialog and returns its own arguments as the path, which shows
  // that the extension reaches it unchanged, dot included.
  SetFileDialogHook([](bool save, const std::string& extension) { return (save ? "s:" : "o:") + extension; });
  EXPECT_EQ(OpenFileDialog("cp"), "o:cp");
  EXPECT_EQ(SaveFileDialog(".tmpReg"), "s:.tmpReg");
  SetFileDialogHook({});
}

class TagImport : public ::testing::Test {
 protected:
  // The message texts checked below are the English ones, so the language is fixed here.
  void SetUp() override {
    g_AllTags.clear();
    g_LanguageId.store(LANGUAGE_ENGLISH);
  }
  void TearDown() override {
    g_AllTags.clear();
    SetMessageBoxHook({});
  }
  // Empties the tag set before importing, so the result holds the tags of this text alone.
  std::set<std::string> Import(const std::string& text) {
    const std::string path = m_Folder.File("tags.cp");
    TScratchWorkingDirectory::Write(path, text);
    g_AllTags.clear();
    EXPECT_TRUE(ImportTagsFromPath(path));
    return g_AllTags;
  }
  TScratchWorkingDirectory m_Folder;
};

TEST_F(TagImport, BlocksEndAtTheFirstLineWithoutTheMark) {
  EXPECT_EQ(Import("//#TAGS\n//#a\n//#b\nx\n//#c\n"), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(Import("//#TAGS\r\n//#a\r\n"), (std::set<std::string>{"a"}));  // CR LF
  // The heading must be the whole line: a space after it or before it means that no block starts.
  EXPECT_EQ(Import("//#TAGS \n//#a\n //#TAGS\n//#b\n"), (std::set<std::string>{}));
  // Inside a block a second heading is read as an ordinary tag named TAGS.
  EXPECT_EQ(Import("//#TAGS\n//#TAGS\n//#x\n"), (std::set<std::string>{"TAGS", "x"}));
  EXPECT_EQ(Import("//#TAGS\n//#\n"), (std::set<std::string>{""}));
  // A later block in the same file is read too, and a repeated tag counts once.
  EXPECT_EQ(Import("1\n//#TAGS\n//#a\n//#a\n\n//#TAGS\n//#b\n"), (std::set<std::string>{"a", "b"}));
}

TEST_F(TagImport, TextIsUtf8OnlyWhenTheFileSaysSo) {
  // "ż" is C5 BC in UTF-8; in Windows-1250 those bytes read as "Ĺ" and "Ľ".
  EXPECT_EQ(Import(" UTF-8\n//#TAGS\n//#\xC5\xBC\n"), (std::set<std::string>{"\xC5\xBC"}));
  // Without the UTF-8 line each byte becomes a letter of its own, stored as UTF-8: C5 turns into
  // C4 B9 and BC into C4 BD.
  EXPECT_EQ(Import("//#TAGS\n//#\xC5\xBC\n"), (std::set<std::string>{"\xC4\xB9\xC4\xBD"}));
}

TEST_F(TagImport, UnreadableFileIsReported) {
  std::vector<TMessageBoxCall> calls;
  SetMessageBoxHook([&calls](const TMessageBoxCall& call) {
    calls.push_back(call);
    return IDOK;
  });
  // The file was never written, so opening it fails; the import must return false and show exactly
  // one message.
  EXPECT_FALSE(ImportTagsFromPath(m_Folder.File("none.cp")));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].m_sText, "Error reading file.");
  EXPECT_EQ(calls[0].m_sCaption, "Information");
}

}  // namespace
