// The Options dialog: what each field accepts, the messages of refused
// fields, that a refusal leaves the settings as they were, and that "Save
// settings" writes options.ini.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "command_window_fixture.h"
#include "gui/options_dialog.h"
#include "gui/options_help_texts.h"

namespace {

// Each test gets a fresh dialog on the fixture's window and drives it through Apply, which types
// into fields by control number and presses apply without running the dialog. The thread count
// lives in ProcessInfo, so it is saved and put back separately from the settings, or one test's
// count would leak into the next.
class OptionsDialogTest : public CommandWindowTest {
 protected:
  void SetUp() override {
    CommandWindowTest::SetUp();
    m_uThreads = ProcessInfo().m_ullThreadsPerLevel;
    m_pDialog = std::make_unique<TOptionsDialog>(m_Window.get());
  }
  void TearDown() override {
    // The dialog was built on the window, so it is destroyed before the base class tears down.
    m_pDialog.reset();
    ProcessInfo().m_ullThreadsPerLevel = m_uThreads;
    ResetSettingsToDefaults();
    CommandWindowTest::TearDown();
  }
  // Sets the fields and applies; the message of the refusal, if any.
  bool Apply(std::initializer_list<std::pair<int, const char*>> fields) {
    // Fields not named keep the text of earlier calls on the same dialog, a refused text included.
    for (const auto& [id, text] : fields) m_pDialog->Edit(id)->setText(text);
    // Emptied first, so that the messages afterwards are those of this press alone.
    m_vMessages.clear();
    bool threadsChanged = false;
    return m_pDialog->ApplyOptionsDialog(threadsChanged);
  }
  std::uint64_t m_uThreads = 1;
  std::unique_ptr<TOptionsDialog> m_pDialog;
};

// Each text is tried in one ratio field while the other holds a valid 20, so a refusal can only
// come from the field under test. Surrounding spaces are accepted, and both ends of the range, 0
// and 100, are allowed.
TEST_F(OptionsDialogTest, RatioFieldsTakeDigitsOnly) {
  const std::pair<const char*, bool> cases[] = {{" 20 ", true}, {"20%", false}, {"-5", false},
                                                {"0", true},    {"101", false}, {"100", true}};
  for (const auto& [text, accepted] : cases) {
    EXPECT_EQ(Apply({{969, text}, {951, "20"}}), accepted) << text << ": " << LastMessage();
    if (!accepted) {
      EXPECT_EQ(LastMessage(), "Improper value in field with memory ratio for precalculated data.");
    }
    EXPECT_EQ(Apply({{969, "20"}, {951, text}}), accepted) << text;
    if (!accepted) {
      EXPECT_EQ(LastMessage(), "Improper value in field with memory ratio for temporary data.");
    }
  }
}

TEST_F(OptionsDialogTest, LevelFieldsKeepTheirBounds) {
  const std::tuple<int, const char*, bool> cases[] = {{925, "9", true},   {925, "10", false},  {925, "-1", false},
                                                      {925, "00", true},  {925, "x", false},   {987, "-1", true},
                                                      {987, "255", true}, {987, "256", false}, {987, "-2", false}};
  for (const auto& [id, text, accepted] : cases) {
    // A new dialog for each case: a refused text left in 925 would make the later 987 cases fail
    // for the wrong reason.
    m_pDialog = std::make_unique<TOptionsDialog>(m_Window.get());
    EXPECT_EQ(Apply({{id, text}}), accepted) << id << " " << text;
  }
  Apply({{925, "10"}});
  EXPECT_EQ(LastMessage(), "Invalid number of scheduler levels (min=0, max=9).");
  // 925 still holds the refused "10" and must be valid again before the message for 987 can
  // appear.
  Apply({{925, "6"}, {987, "256"}});
  EXPECT_EQ(LastMessage(), "Invalid number of levels of analysis with solutions dowanloaded from " +
                               g_Settings.TablebaseAddress + " (min=-1, max=255).");
}

// 861 is the number of threads, held within 1 to 64, and 866 the number of levels. One thread
// brings the levels down to 1, and 0 levels is raised to 1 with a message but still accepted. The
// refused pairs fit a limit on threads to the power of levels: 31^3 = 29791 and 4^7 = 16384 pass,
// 32^3 = 32768 and 4^8 = 65536 do not.
TEST_F(OptionsDialogTest, ThreadsAndLevelsAreClampedOrRefusedByLoad) {
  EXPECT_TRUE(Apply({{861, "0"}, {866, "5"}}));
  EXPECT_EQ(ProcessInfo().m_ullThreadsPerLevel, 1u);
  EXPECT_EQ(g_Settings.MultithreadingLevels, 1);
  EXPECT_TRUE(Apply({{861, "100"}, {866, "1"}}));
  EXPECT_EQ(ProcessInfo().m_ullThreadsPerLevel, 64u);
  EXPECT_TRUE(Apply({{861, "4"}, {866, "0"}}));
  EXPECT_EQ(g_Settings.MultithreadingLevels, 1);
  EXPECT_EQ(LastMessage(), "Improper value in multithreading levels option: value truncated/adjusted");
  EXPECT_TRUE(Apply({{861, "4"}, {866, "7"}}));
  EXPECT_TRUE(Apply({{861, "31"}, {866, "3"}}));
  // A refusal puts back what this press changed before it.
  g_Settings.MaxMemRatioForPrecalculatedData = 20;
  EXPECT_FALSE(Apply({{969, "50"}, {861, "32"}, {866, "3"}}));
  EXPECT_EQ(LastMessage(), "Too many threads and/or multithreading levels.");
  EXPECT_EQ(g_Settings.MaxMemRatioForPrecalculatedData, 20);
  // The count from the last accepted press, not the refused 32.
  EXPECT_EQ(ProcessInfo().m_ullThreadsPerLevel, 31u);
  EXPECT_FALSE(Apply({{861, "4"}, {866, "8"}}));
}

TEST_F(OptionsDialogTest, AutoSaveFields) {
  // Empty minutes pass, but text that doesn't start with a number is refused. The "12min" row has
  // to stay last, because the check after the loop reads the 12 it leaves behind.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"0", "256", true}, {"", "256", true}, {"abc", "256", false}, {"240", "x", false}, {"12min", "7", true}};
  for (const auto& [minutes, megabytes, accepted] : cases) {
    EXPECT_EQ(Apply({{229, minutes}, {230, megabytes}}), accepted) << minutes << " " << megabytes;
    if (!accepted) {
      EXPECT_EQ(LastMessage(), "Invalid settings for auto save");
    }
  }
  EXPECT_EQ(g_Settings.AutoSaveMinutes, 12);
}

TEST_F(OptionsDialogTest, ManualControlWarnsOnceAndSchedulerNotesFollow) {
  m_pDialog->Button(994)->setChecked(true);
  EXPECT_TRUE(Apply({}));
  ASSERT_EQ(m_vMessages.size(), 1u);
  // A result of 0 from rfind at position 0 means that the message starts with this text.
  EXPECT_EQ(m_vMessages[0].m_sText.rfind("Note that manual engine control", 0), 0u);
  // The box is still checked, but manual control is already on, so the second press says nothing.
  EXPECT_TRUE(Apply({}));
  EXPECT_TRUE(m_vMessages.empty());
  m_pDialog->Button(972)->setChecked(true);
  // Zero scheduler levels is a valid value, so the conflict with the custom scheduler gives a note
  // and not a refusal.
  EXPECT_TRUE(Apply({{925, "0"}}));
  EXPECT_EQ(LastMessage(), "Note: Due to SchedulerLevels=0, Custom scheduler will be off");
}

// 5% of 16384 MB is 819.2, shown as whole megabytes; 20% is 3276.8 MB, shown as 3.2 GB.
TEST_F(OptionsDialogTest, AmountTextsFollowTheRatio) {
  constexpr std::uint64_t kSixteenGiB = 16ull << 30;
  EXPECT_EQ(MemoryAmountText(5, kSixteenGiB), "819 MB");
  EXPECT_EQ(MemoryAmountText(20, kSixteenGiB), "3.2 GB");
  EXPECT_EQ(MemoryAmountText(50, kSixteenGiB), "8.0 GB");
  // Typing alone updates the label, without applying. Zero percent gives the same text whatever
  // memory the machine has.
  m_pDialog->Edit(951)->setText("0");
  EXPECT_EQ(m_pDialog->Label(952)->text().toStdString(), "0 MB");
}

TEST_F(OptionsDialogTest, EverySettingControlCarriesItsHelpText) {
  const std::vector<int> ids = OptionsHelpControls();
  EXPECT_EQ(ids.size(), 29u);
  for (const int id : ids) {
    // A control number belongs to either an edit field or a button, so the button is looked up
    // when there is no edit field.
    QWidget* control = m_pDialog->Edit(id) ? static_cast<QWidget*>(m_pDialog->Edit(id)) : m_pDialog->Button(id);
    ASSERT_NE(control, nullptr) << id;
    EXPECT_FALSE(control->toolTip().isEmpty()) << id;
  }
  // The std::string makes this compare the characters and not two pointers.
  EXPECT_EQ(std::string(OptionsHelpText(921)), OptionsHelpText(922));
}

TEST_F(OptionsDialogTest, SaveSettingsWritesTheFileThroughTheCommand) {
  // The handler is set before the command, since it has to act while the command has the dialog
  // open.
  WhenDialogOpens<TOptionsDialog>([](TOptionsDialog* d) {
    d->Edit(951)->setText("35");
    d->Button(922)->setChecked(true);
    d->OnSaveSettings();
  });
  Command(CMD_OPTIONS);
  EXPECT_EQ(g_Settings.MaxMemRatioForTempReg, 35);
  EXPECT_EQ(g_Settings.QuickMode, 0);
  const std::string ini = TScratchWorkingDirectory::Read(OptionsIniPath());
  EXPECT_NE(ini.find("MaxMemRatioForTempReg=35"), std::string::npos) << ini;
  // The collection's problems take the new limit.
  EXPECT_EQ(g_ProblemFile.m_mapProblems[1]->m_Settings.m_uiMaxMemRatioForTempReg, 35u);
  // Cancel changes nothing.
  WhenDialogOpens<TOptionsDialog>([](TOptionsDialog* d) {
    d->Edit(951)->setText("50");
    d->reject();
  });
  Command(CMD_OPTIONS);
  EXPECT_EQ(g_Settings.MaxMemRatioForTempReg, 35);
}

}  // namespace
