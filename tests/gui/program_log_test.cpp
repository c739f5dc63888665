// derozIDI.log lines and the news file's message choice.
#include "gui/program_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "gui/settings_file.h"
#include "gui_test_support.h"
#include "platform/private_profile.h"

namespace {

// Checks the log writer, the separator splitter and the news reader with literal input, using a
// scratch working directory where files are written. A news line has the form
// id;version;language;text. ShowNewsMessage returns the id of a line it shows and 0 for one it
// rejects, while ReadNewsFile takes the last id from the options file and stores the new one
// there, so successive calls move through the news. TShown collects captions and texts in place of
// a message box.
TEST(ProgramLog, LinesCarryTimePidAndTheArgumentLiterally) {
  TScratchWorkingDirectory dir;
  WriteGuiLog("Program opened (%s)", "/opt/tessarine %d %n %s");
  WriteGuiLog("Program close (%s)", "/opt/tessarine");
  WriteGuiLog("no argument %s");
  const std::string text = TScratchWorkingDirectory::Read(dir.File("derozIDI.log"));
  const std::string pid = std::to_string(getpid());
  // The argument's own %d, %n and %s must come out unchanged, as must a %s with no argument. The
  // match covers the whole text, so an extra line would fail too.
  const std::regex lines("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d, " + pid +
                         ": Program opened \\(/opt/tessarine %d %n %s\\)\n"
                         "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d, " +
                         pid +
                         ": Program close \\(/opt/tessarine\\)\n"
                         "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d, " +
                         pid + ": no argument %s\n");
  EXPECT_TRUE(std::regex_match(text, lines)) << text;
}

TEST(ProgramLog, UnwritableLogLosesTheLineSilently) {
  TScratchWorkingDirectory dir;
  // The parent folder does not exist, so the log cannot be opened, and the writer must not create
  // the folder.
  ProcessInfo().m_sGuiLogPath = dir.File("missing-folder/derozIDI.log");
  WriteGuiLog("Program opened (%s)", "x");
  EXPECT_FALSE(std::filesystem::exists(ProcessInfo().m_sGuiLogPath));
}

TEST(ProgramLog, SplitByAnyOfKeepsInnerEmptyPiecesButNoEmptyTail) {
  struct Case {
    std::string text, separators;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"a;b;c;", ";", {"a", "b", "c"}},
      {"a;;c", ";", {"a", "", "c"}},
      {"", ";", {}},
      {";", ";", {""}},
      {"a.b;c", ".;", {"a", "b", "c"}},
      {"line\r\nnext", "\n", {"line\r", "next"}},
  };
  for (const Case& c : cases) {
    // The stale entry proves that the splitter clears the vector instead of appending to it.
    std::vector<std::string> parts{"stale"};
    SplitByAnyOf(c.text, parts, c.separators);
    EXPECT_EQ(parts, c.parts) << c.text;
  }
}

struct TShown {
  std::vector<std::string> texts;
  std::vector<std::string> captions;
  TNewsShower Shower() {
    // The returned function captures this, so the TShown must outlive it.
    return [this](const std::string& caption, const std::string& text) {
      captions.push_back(caption);
      texts.push_back(text);
    };
  }
};

TEST(NewsFile, VersionRuleAndStrictIds) {
  struct Case {
    const char* line;
    bool shown;
  };
  const Case cases[] = {
      {"6;7.6;EN;a", false},  {"6;7.6.0;EN;a", false}, {"6;7.6.1;EN;a", true},    {"6;7.7;EN;a", true},
      {"6;8.0;EN;a", true},   {"6;8;EN;a", false},     {"6;7.6.0.1;EN;a", false}, {"6; any ;pl; text ", true},
      {"6;*;EN;a", true},     {"6;ALL;EN;a", true},    {"6;ANY;EN;a;b", false},   {"/6;ANY;EN;a", false},
      {"-6;ANY;EN;a", false}, {"6x;ANY;EN;a", false},  {"0;ANY;EN;a", false},     {"6;ANY;EN", false},
  };
  for (const Case& c : cases) {
    TShown shown;
    const std::uint64_t id = ShowNewsMessage(c.line, 0, "news.example", shown.Shower());
    EXPECT_EQ(id != 0, c.shown) << c.line;
    EXPECT_EQ(shown.texts.size(), c.shown ? 1u : 0u) << c.line;
  }
  TShown shown;
  EXPECT_EQ(ShowNewsMessage("6; any ;pl; text ", 0, "news.example", shown.Shower()), 6u);
  EXPECT_EQ(shown.texts[0], "text");  // trimmed
  EXPECT_EQ(shown.captions[0], "Message received from news.example");
  EXPECT_EQ(ShowNewsMessage("6;ANY;EN;a", 6, "h", nullptr), 0u);  // not above the last id
}

TEST(NewsFile, ShowsOneNewMessagePerStartAndRemembersIt) {
  TScratchWorkingDirectory dir;
  WriteProfileString("chess", "LastProcessedMsgId", "5", OptionsIniPath());
  const std::string news =
      "// comment 8;ANY;EN;hidden\n"
      "\n"
      "3;ANY;EN;three\n"
      "7;ANY;EN;seven\n"
      "9;ANY;EN;nine\n";
  // Starting from 5, the first call skips 3 and shows 7, the second shows 9, and the third finds
  // nothing above 9. Id 8 would appear in between if the comment line were parsed.
  const std::vector<std::string> expected[] = {{"seven"}, {"nine"}, {}};
  for (const auto& want : expected) {
    TShown shown;
    ReadNewsFile(news, "h", shown.Shower());
    EXPECT_EQ(shown.texts, want);
  }
  EXPECT_EQ(ReadProfileInt("chess", "LastProcessedMsgId", 0, OptionsIniPath()), 9);
}

TEST(NewsFile, EmptyHostFetchesNothing) { EXPECT_EQ(FetchNewsText(""), ""); }

}  // namespace
