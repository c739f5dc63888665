// options.ini: every key's default, the stored forms of odd values, the two
// checks' messages, the exact text the options path writes, and a file that
// cannot be read.
#include "gui/settings_file.h"
#include "platform/processors.h"
#include "search/scheduler_level.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "board/global_register_registry.h"
#include "gui_test_support.h"
#include "platform/language.h"
#include "platform/memory_status.h"
#include "precalc/precalc_loader.h"
#include "problem/chess_problem.h"
#include "unreadable_file.h"

namespace {

// Runs the loading and saving of options.ini against a scratch directory and checks both the
// in-memory settings and the bytes of the file. A test usually writes a file, calls Load, looks at
// g_Settings, g_LanguageId or the engine snapshot, then saves and compares the text. All of these
// are globals of the process, so the fixture resets the settings around each test and restores the
// quotas and load settings it found. Several values have a different form in the file than in
// memory, and the tests pin the conversion in both directions.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { ResetSettingsToDefaults(); }
  // Reading options.ini hands the quota and the load settings on to the
  // registry of the process, which outlives the test: a ratio of 0 read
  // here would leave every later test unable to load any data.
  void TearDown() override {
    // The reset comes first and the saved values go in last, so whatever the reset does to the
    // quotas or load settings cannot outlast the test.
    ResetSettingsToDefaults();
    g_PrecalcMemQuota = m_nSavedPrecalcMemQuota;
    SetGlobalRegisterMemoryQuota(m_nSavedRegistryQuota);
    SetPrecalcLoadSettings(m_SavedLoadSettings);
  }

  // Loads and collects the messages.
  std::vector<std::pair<std::string, std::string>> Load() {
    // The callback appends in the order of the calls, so the index of a notice is its place in the
    // sequence. The list is captured by reference and is complete only once LoadOptions has
    // returned.
    std::vector<std::pair<std::string, std::string>> notices;
    LoadOptions([&](const std::string& caption, const std::string& text) { notices.emplace_back(caption, text); });
    return notices;
  }

  // These initialisers run when the fixture is constructed, before SetUp and before any load, so
  // they hold the values from before the test. Taken inside SetUp after the reset, they could
  // already be changed.
  const std::uint64_t m_nSavedPrecalcMemQuota = g_PrecalcMemQuota;
  const std::uint64_t m_nSavedRegistryQuota = GetGlobalRegisterMemoryQuota();
  const TPrecalcLoadSettings m_SavedLoadSettings = GetPrecalcLoadSettings();
  // GoogleTest builds a new fixture for each test, so each gets its own directory object. The
  // tests that load without writing a file first depend on finding no options.ini there.
  TScratchWorkingDirectory m_Dir;
};

TEST_F(SettingsFile, MissingFileGivesEveryDefault) {
  // SetUp has already reset the settings, so a load that simply skipped absent keys could pass
  // unnoticed. The language is therefore moved off its default of 1, to show that Load itself puts
  // the default back.
  g_LanguageId.store(0);
  g_Settings.MinimizeToTray = 9;  // must be overwritten by the default
  EXPECT_TRUE(Load().empty());
  const TProgramSettings& s = g_Settings;
  EXPECT_EQ(g_LanguageId.load(), 1);
  EXPECT_EQ(s.QuickMode, 1);
  EXPECT_EQ(s.WarningOnLichessDataRepetition, 0);
  // In memory the level is one higher than the number in the file: this default of 6 is saved as
  // SchedulerLevels=5.
  EXPECT_EQ(s.SchedulerLevels, 6);
  EXPECT_EQ(s.CheckTempRegCoherency, 1);
  EXPECT_EQ(s.CustomScheduler, 1);
  EXPECT_EQ(s.ObserverLevels, 0);
  EXPECT_EQ(s.LichessLevels, 1);
  EXPECT_EQ(s.WarnAboutSecondInstanceOfProgram, 2);
  EXPECT_EQ(s.PromptHeuristics, 0);
  EXPECT_EQ(s.MaxMemRatioForTempReg, 20);
  EXPECT_EQ(s.ClearRegisterOnStartSolving, 0);
  EXPECT_EQ(s.MaxMemRatioForPrecalculatedData, 20);
  EXPECT_EQ(s.LetAnalyzeTheSameMoveInTwoThreads, 1);
  EXPECT_EQ(s.CommentCompatibilityMode, 0);
  EXPECT_EQ(s.ShowMainVariant, 1);
  EXPECT_EQ(s.UseMainVariantAsSortIndications, 0);
  EXPECT_EQ(s.LogMoves, 0);
  EXPECT_EQ(s.RegisterInfoLog, 0);
  EXPECT_EQ(s.TryRelaxSpecialHeuristicsLog, 0);
  EXPECT_EQ(s.MinimizeToTray, 2);
  EXPECT_EQ(s.AskForGlobalRegisterRecompression, 0);
  EXPECT_EQ(s.UseDataPackedForRandomAccess, 2);
  EXPECT_EQ(s.GlobalRegisterForceDiskAccess, 1);
  EXPECT_EQ(s.PrecalcPath, "");
  EXPECT_EQ(s.AskIfSaveAfterDecompressAllToMem, 0);
  EXPECT_EQ(s.MultithreadingLevels, 1);
  EXPECT_EQ(s.LogToFileTmpRegLoad, 0);
  EXPECT_EQ(s.CustomizedVersion, 0);
  EXPECT_EQ(s.EnableManualEngineControl, 0);
  EXPECT_EQ(s.ScalingWarningDismissed, 0);
  EXPECT_EQ(s.UsePredefinedIndications, 0);
  EXPECT_EQ(s.AutoSaveMinutes, 240);
  EXPECT_EQ(s.AutoSaveMB, 256);
  EXPECT_EQ(s.NewsHost, "");
  EXPECT_EQ(s.TablebaseAddress, "https://tablebase.lichess.ovh/");
  // The derived limits: 20 percent of the physical memory.
  const std::uint64_t mib = GetPhysicalMemoryBytes() / (1024 * 1024);
  // The order of the integer steps matters: bytes are first cut to whole MiB, then multiplied,
  // then divided. With 16384 MiB, 16384 * 20 / 100 gives 3276, the fraction being dropped.
  EXPECT_EQ(CurrentEngineSettings().m_ullTempRegMemLimitMB, mib * 20 / 100);
  // The expected limit is computed from this machine's memory and processor count, so the check
  // holds on any hardware.
  EXPECT_EQ(g_MaxLevelWorkers.load(), ComputeMaxLevelWorkers(GetPhysicalMemoryBytes(), CountLogicalProcessors()));
  // This quota is in bytes, unlike the MiB limit above, and multiplies before it divides. Rounding
  // to MiB first could give a different number.
  EXPECT_EQ(g_PrecalcMemQuota, 20 * GetPhysicalMemoryBytes() / 100);
}

// The engine's copy carries what options.ini says, and a problem built with
// it keeps its values when the live settings change afterwards.
TEST_F(SettingsFile, LoadFillsTheEngineSnapshot) {
  // Nearly all values here differ from the defaults, so a field that was not copied into the
  // snapshot shows up as a default. UseMainVariantAsSortIndications=5 is out of range on purpose.
  TScratchWorkingDirectory::Write(OptionsIniPath(),
                                  "[chess]\n"
                                  "QuickMode=0\n"
                                  "SchedulerLevels=3\n"
                                  "CheckTempRegCoherency=0\n"
                                  "CustomScheduler=0\n"
                                  "MaxMemRatioForTempReg=7\n"
                                  "ClearRegisterOnStartSolving=1\n"
                                  "MaxMemRatioForPrecalculatedData=0\n"
                                  "CommentCompatibilityMode=1\n"
                                  "UseMainVariantAsSortIndications=5\n"
                                  "RegisterInfoLog=1\n"
                                  "MultithreadingLevels=0\n"
                                  "LogToFileTmpRegLoad=1\n"
                                  "UsePredefinedIndications=2\n"
                                  "AutoSaveMinutes=15\n"
                                  "AutoSaveMB=64\n");
  Load();
  const TEngineSettings e = CurrentEngineSettings();
  EXPECT_EQ(e.m_nQuickMode, 0);
  // The snapshot carries the file's number, 3, not the in-memory form that is one higher. The
  // problem built from it below adds the one again and has 4.
  EXPECT_EQ(e.m_nSchedulerLevels, 3);
  EXPECT_FALSE(e.m_bCheckTempRegCoherency);
  EXPECT_EQ(e.m_nCustomScheduler, 0);
  EXPECT_EQ(e.m_uiMaxMemRatioForTempReg, 7u);
  // The limit follows the ratio just read, not the default 20: with 16384 MiB, 16384 * 7 / 100
  // gives 1146.
  EXPECT_EQ(e.m_ullTempRegMemLimitMB, GetPhysicalMemoryBytes() / (1024 * 1024) * 7 / 100);
  EXPECT_TRUE(e.m_bClearRegisterOnStartSolving);
  EXPECT_EQ(e.m_uiMaxMemRatioForPrecalculatedData, 0u);
  EXPECT_EQ(e.m_nCommentCompatibilityMode, 1);
  // The 5 in the file arrives as 2, so the engine gets the limited value and not the raw one.
  EXPECT_EQ(e.m_nUseMainVariantAsSortIndications, 2);
  EXPECT_TRUE(e.m_bRegisterInfoLog);
  EXPECT_EQ(e.m_nMultithreadingLevels, 0);
  EXPECT_TRUE(e.m_bLogToFileTmpRegLoad);
  EXPECT_EQ(e.m_nUsePredefinedIndications, 2);
  EXPECT_EQ(e.m_uiAutoSaveMinutes, 15u);
  EXPECT_EQ(e.m_uiAutoSaveMB, 64u);
  // Not in options.ini: the built-in link hosts and the save dialog's choice.
  EXPECT_EQ(e.m_DescriptionLinkHosts.m_sYacpdb, "www.yacpdb.org");
  EXPECT_EQ(e.m_nTmpRegSaveLimitMB, 10);
  EXPECT_EQ(e.m_nTmpRegSaveCompress, 1);

  // The problem takes its settings from e at construction. The live settings are changed only
  // after this, which is what makes the checks below meaningful.
  TChessProblem problem(e);
  EXPECT_EQ(problem.m_bSafeMode, 1);
  EXPECT_EQ(problem.m_nSchedulerLevels, 4);
  g_Settings.MaxMemRatioForPrecalculatedData = 30;
  g_Settings.QuickMode = 1;
  EXPECT_EQ(problem.m_Settings.m_uiMaxMemRatioForPrecalculatedData, 0u);
  EXPECT_EQ(problem.m_Settings.m_nQuickMode, 0);
  // A snapshot taken now does see the 30, so the change reached the live settings and only the
  // problem's own copy stayed at 0.
  EXPECT_EQ(CurrentEngineSettings().m_uiMaxMemRatioForPrecalculatedData, 30u);
}

// With no file present, Load supplies the defaults and SaveOptions has to create the file, section
// header included.
TEST_F(SettingsFile, SaveWritesTheDialogKeysExactlyInOrder) {
  Load();
  SaveOptions();
  // The whole text is compared, so an added, missing or moved key fails the test. Keys such as
  // LanguageId, CheckTempRegCoherency and PrecalcPath have defaults too but must not appear,
  // because the options path does not write them.
  EXPECT_EQ(TScratchWorkingDirectory::Read(OptionsIniPath()),
            "[chess]\n"
            "QuickMode=1\n"
            "SchedulerLevels=5\n"
            "CustomScheduler=1\n"
            "ObserverLevels=0\n"
            "LichessLevels=1\n"
            "WarnAboutSecondInstanceOfProgram=2\n"
            "PromptHeuristics=0\n"
            "MaxMemRatioForTempReg=20\n"
            "ClearRegisterOnStartSolving=0\n"
            "GlobalRegisterForceDiskAccess=1\n"
            "MaxMemRatioForPrecalculatedData=20\n"
            "CommentCompatibilityMode=0\n"
            "ShowMainVariant=1\n"
            "UseMainVariantAsSortIndications=0\n"
            "LogMoves=0\n"
            "LetAnalyzeTheSameMoveInTwoThreads=1\n"
            "RegisterInfoLog=0\n"
            "TryRelaxSpecialHeuristicsLog=0\n"
            "MinimizeToTray=2\n"
            "MultithreadingLevels=1\n"
            "EnableManualEngineControl=0\n"
            "UsePredefinedIndications=0\n"
            "AutoSaveMinutes=240\n"
            "AutoSaveMB=256\n");
}

// Every key the options path writes, each away from its default: written
// into a file that holds other lines, read back, and written again, the file
// is the same to the byte, and the values read are those that were written.
TEST_F(SettingsFile, WrittenSettingsReadBackAndWriteTheSameFile) {
  // The comment line, LanguageId and the [view] section are not the options path's own. New keys
  // must go in at the end of [chess], after LanguageId and before [view], or they would land in
  // the wrong section.
  const std::string before = "; kept as it is\n[chess]\nLanguageId=2\n[view]\nZoom=2\n";
  const std::string written =
      "; kept as it is\n"
      "[chess]\n"
      "LanguageId=2\n"
      "QuickMode=0\n"
      "SchedulerLevels=2\n"
      "CustomScheduler=0\n"
      "ObserverLevels=3\n"
      "LichessLevels=-1\n"
      "WarnAboutSecondInstanceOfProgram=1\n"
      "PromptHeuristics=1\n"
      "MaxMemRatioForTempReg=35\n"
      "ClearRegisterOnStartSolving=1\n"
      "GlobalRegisterForceDiskAccess=0\n"
      "MaxMemRatioForPrecalculatedData=15\n"
      "CommentCompatibilityMode=1\n"
      "ShowMainVariant=0\n"
      "UseMainVariantAsSortIndications=2\n"
      "LogMoves=1\n"
      "LetAnalyzeTheSameMoveInTwoThreads=0\n"
      "RegisterInfoLog=1\n"
      "TryRelaxSpecialHeuristicsLog=1\n"
      "MinimizeToTray=0\n"
      "MultithreadingLevels=0\n"
      "EnableManualEngineControl=1\n"
      "UsePredefinedIndications=1\n"
      "AutoSaveMinutes=30\n"
      "AutoSaveMB=512\n"
      "[view]\n"
      "Zoom=2\n";
  TScratchWorkingDirectory::Write(OptionsIniPath(), before);
  Load();
  // A reference to the global, so after the reset and the second load the same name shows the
  // values read back.
  TProgramSettings& s = g_Settings;
  s.QuickMode = 0;
  // Saved as SchedulerLevels=2, one lower than in memory, and read back as 3.
  s.SchedulerLevels = 3;
  s.CustomScheduler = 0;
  s.ObserverLevels = 3;
  s.LichessLevels = -1;
  s.WarnAboutSecondInstanceOfProgram = 1;
  s.PromptHeuristics = 1;
  s.MaxMemRatioForTempReg = 35;
  s.ClearRegisterOnStartSolving = 1;
  s.GlobalRegisterForceDiskAccess = 0;
  s.MaxMemRatioForPrecalculatedData = 15;
  s.CommentCompatibilityMode = 1;
  s.ShowMainVariant = 0;
  s.UseMainVariantAsSortIndications = 2;
  s.LogMoves = 1;
  s.LetAnalyzeTheSameMoveInTwoThreads = 0;
  s.RegisterInfoLog = 1;
  s.TryRelaxSpecialHeuristicsLog = 1;
  s.MinimizeToTray = 0;
  s.MultithreadingLevels = 0;
  s.EnableManualEngineControl = 1;
  s.UsePredefinedIndications = 1;
  s.AutoSaveMinutes = 30;
  s.AutoSaveMB = 512;
  // A real copy, unlike s: it keeps the values as set while the global is reset and loaded again.
  const TProgramSettings set = s;
  SaveOptions();
  EXPECT_EQ(TScratchWorkingDirectory::Read(OptionsIniPath()), written);

  // Without this reset the comparisons could pass on values left over from the assignments above,
  // even if Load read nothing.
  ResetSettingsToDefaults();
  Load();
  // SaveOptions does not write the language, so the 2 comes from the line that was in the file
  // beforehand.
  EXPECT_EQ(g_LanguageId.load(), 2);
  EXPECT_EQ(s.QuickMode, set.QuickMode);
  EXPECT_EQ(s.SchedulerLevels, set.SchedulerLevels);
  EXPECT_EQ(s.CustomScheduler, set.CustomScheduler);
  EXPECT_EQ(s.ObserverLevels, set.ObserverLevels);
  EXPECT_EQ(s.LichessLevels, set.LichessLevels);
  EXPECT_EQ(s.WarnAboutSecondInstanceOfProgram, set.WarnAboutSecondInstanceOfProgram);
  EXPECT_EQ(s.PromptHeuristics, set.PromptHeuristics);
  EXPECT_EQ(s.MaxMemRatioForTempReg, set.MaxMemRatioForTempReg);
  EXPECT_EQ(s.ClearRegisterOnStartSolving, set.ClearRegisterOnStartSolving);
  EXPECT_EQ(s.GlobalRegisterForceDiskAccess, set.GlobalRegisterForceDiskAccess);
  EXPECT_EQ(s.MaxMemRatioForPrecalculatedData, set.MaxMemRatioForPrecalculatedData);
  EXPECT_EQ(s.CommentCompatibilityMode, set.CommentCompatibilityMode);
  EXPECT_EQ(s.ShowMainVariant, set.ShowMainVariant);
  EXPECT_EQ(s.UseMainVariantAsSortIndications, set.UseMainVariantAsSortIndications);
  EXPECT_EQ(s.LogMoves, set.LogMoves);
  EXPECT_EQ(s.LetAnalyzeTheSameMoveInTwoThreads, set.LetAnalyzeTheSameMoveInTwoThreads);
  EXPECT_EQ(s.RegisterInfoLog, set.RegisterInfoLog);
  EXPECT_EQ(s.TryRelaxSpecialHeuristicsLog, set.TryRelaxSpecialHeuristicsLog);
  EXPECT_EQ(s.MinimizeToTray, set.MinimizeToTray);
  EXPECT_EQ(s.MultithreadingLevels, set.MultithreadingLevels);
  EXPECT_EQ(s.EnableManualEngineControl, set.EnableManualEngineControl);
  EXPECT_EQ(s.UsePredefinedIndications, set.UsePredefinedIndications);
  EXPECT_EQ(s.AutoSaveMinutes, set.AutoSaveMinutes);
  EXPECT_EQ(s.AutoSaveMB, set.AutoSaveMB);
  // All the keys exist by now, so this save has to replace values in place. A key appended a
  // second time or moved would change the text.
  SaveOptions();
  EXPECT_EQ(TScratchWorkingDirectory::Read(OptionsIniPath()), written);
}

// Some odd values are changed on reading, others only on writing, and some not at all. The test
// follows each through a load, a save and a second load, so a change to either side of the
// conversion shows which step moved.
TEST_F(SettingsFile, OddValuesAreStoredNarrowedAndWrittenBackAsStored) {
  TScratchWorkingDirectory::Write(OptionsIniPath(),
                                  "[chess]\n"
                                  "LanguageId=0\n"
                                  "SchedulerLevels=0\n"
                                  "MaxMemRatioForTempReg=300\n"
                                  "UseMainVariantAsSortIndications=7\n"
                                  "UsePredefinedIndications=9\n"
                                  "WarnAboutSecondInstanceOfProgram=5\n"
                                  "QuickMode=-3\n"
                                  "MultithreadingLevels=5\n"
                                  "MinimizeToTray=7\n"
                                  "CheckTempRegCoherency=0\n"
                                  "AutoSaveMinutes=-1\n"
                                  "ScalingWarningDismissed=1\n"
                                  "LichessLevels=-1\n"
                                  "TablebaseAddress=http://127.0.0.1:8080/\n");
  EXPECT_TRUE(Load().empty());
  const TProgramSettings& s = g_Settings;
  EXPECT_EQ(g_LanguageId.load(), 0);
  // The file's 0 becomes 1, the same shift by one as for any other level.
  EXPECT_EQ(s.SchedulerLevels, 1);
  EXPECT_EQ(s.MaxMemRatioForTempReg, 44);  // 300 modulo 256
  EXPECT_EQ(s.UseMainVariantAsSortIndications, 2);
  EXPECT_EQ(s.UsePredefinedIndications, 9);  // as read; folded when written
  // Kept at 5 in memory and lowered only by the save, which writes 2, as with
  // UsePredefinedIndications above.
  EXPECT_EQ(s.WarnAboutSecondInstanceOfProgram, 5);
  // A flag: the non-zero -3 is stored as 1.
  EXPECT_EQ(s.QuickMode, 1);
  EXPECT_EQ(s.MultithreadingLevels, 1);  // a flag when read
  // Neither reading nor writing limits this one, so the 7 also goes back into the file as 7.
  EXPECT_EQ(s.MinimizeToTray, 7);
  EXPECT_EQ(s.CheckTempRegCoherency, 0);
  EXPECT_EQ(s.AutoSaveMinutes, -1);
  EXPECT_EQ(s.ScalingWarningDismissed, 1);
  EXPECT_EQ(s.LichessLevels, -1);  // signed: asking switched off
  EXPECT_EQ(s.TablebaseAddress, "http://127.0.0.1:8080/");
  // The machine rule may raise the levels to 2; the options path writes it.
  g_Settings.MultithreadingLevels = 2;
  // The save runs on the values as loaded, apart from the level set to 2 just above.
  SaveOptions();
  ResetSettingsToDefaults();
  const std::string text = TScratchWorkingDirectory::Read(OptionsIniPath());
  // The in-memory 1 goes back to 0. These searches prove only that a line is present; the order of
  // the keys is covered by the tests that compare the full text.
  EXPECT_NE(text.find("SchedulerLevels=0\n"), std::string::npos);
  EXPECT_NE(text.find("MaxMemRatioForTempReg=44\n"), std::string::npos);
  EXPECT_NE(text.find("UseMainVariantAsSortIndications=2\n"), std::string::npos);
  // Here the 9 is folded: memory held it as read, the file receives 2.
  EXPECT_NE(text.find("UsePredefinedIndications=2\n"), std::string::npos);
  EXPECT_NE(text.find("WarnAboutSecondInstanceOfProgram=2\n"), std::string::npos);
  EXPECT_NE(text.find("MultithreadingLevels=2\n"), std::string::npos);
  EXPECT_NE(text.find("MinimizeToTray=7\n"), std::string::npos);
  EXPECT_NE(text.find("AutoSaveMinutes=-1\n"), std::string::npos);
  EXPECT_NE(text.find("LichessLevels=-1\n"), std::string::npos);
  // Keys the options path does not write keep what the file holds.
  EXPECT_NE(text.find("LanguageId=0\n"), std::string::npos);
  EXPECT_NE(text.find("CheckTempRegCoherency=0\n"), std::string::npos);
  EXPECT_NE(text.find("ScalingWarningDismissed=1\n"), std::string::npos);
  // Read back: the same values (the levels as a flag again).
  Load();
  EXPECT_EQ(g_Settings.SchedulerLevels, 1);
  // The narrowing is stable after the first pass: 44 is below 256, so it reads back as 44 and
  // further saves leave it alone.
  EXPECT_EQ(g_Settings.MaxMemRatioForTempReg, 44);
  // The 2 in the file collapses to 1 because reading treats the key as a flag. The value 2
  // therefore does not survive a reload by itself.
  EXPECT_EQ(g_Settings.MultithreadingLevels, 1);
}

TEST_F(SettingsFile, RecompressionAboveThePackedSettingIsLoweredWithOneMessage) {
  TScratchWorkingDirectory::Write(OptionsIniPath(),
                                  "[chess]\nLanguageId=2\nAskForGlobalRegisterRecompression=2\n"
                                  "UseDataPackedForRandomAccess=1\n");
  const auto notices = Load();
  // An ASSERT and not an EXPECT, because indexing an empty list below would be undefined
  // behaviour.
  ASSERT_EQ(notices.size(), 1u);
  // The caption is in the language given by LanguageId=2 in the same file, so the language must be
  // in force before the check reports. The message text itself is English here.
  EXPECT_EQ(notices[0].first, "Увага");
  EXPECT_EQ(notices[0].second,
            "Value of parameter AskForGlobalRegisterRecompression should not be greater than "
            "UseDataPackedForRandomAccess.");
  // Lowered from 2 to the value of UseDataPackedForRandomAccess, which is 1.
  EXPECT_EQ(g_Settings.AskForGlobalRegisterRecompression, 1);
  // In memory only: the file keeps 2.
  EXPECT_NE(TScratchWorkingDirectory::Read(OptionsIniPath()).find("AskForGlobalRegisterRecompression=2"),
            std::string::npos);
}

TEST_F(SettingsFile, MovesLogWarnsInTheLanguageRead) {
  TScratchWorkingDirectory::Write(OptionsIniPath(), "[chess]\nLanguageId=0\nLogMoves=1\n");
  const auto notices = Load();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].first, "Ostrzeżenie");
  // With a start position of 0, rfind can match only at the beginning, so this tests a prefix. The
  // rest of the message is left open.
  EXPECT_EQ(notices[0].second.rfind("Program został otwarty z opcją zapisu pełnego loga analizy", 0), 0u);
  // The notice only warns; the setting stays on.
  EXPECT_EQ(g_Settings.LogMoves, 1);
}

TEST_F(SettingsFile, PrecalcPathIsCutTo254Characters) {
  const std::string longPath(300, 'p');
  TScratchWorkingDirectory::Write(OptionsIniPath(), "[chess]\nPrecalcPath=" + longPath + "\n");
  Load();
  EXPECT_EQ(g_Settings.PrecalcPath, std::string(254, 'p'));
  // Characters, not bytes: a two-byte letter counts once.
  std::string letters;
  // The letter takes two bytes in UTF-8, so 260 of them make 520 bytes, over the limit by either
  // count.
  for (int i = 0; i < 260; ++i) letters += "ł";
  TScratchWorkingDirectory::Write(OptionsIniPath(), "[chess]\nPrecalcPath=" + letters + "\n");
  Load();
  // 254 letters of two bytes are 508 bytes. A cut by bytes would leave 254 bytes, only 127
  // letters.
  EXPECT_EQ(g_Settings.PrecalcPath.size(), 254u * 2);
}

// A file that exists but cannot be read gives every default and is never
// written in this run, even once it reads again: the defaults would replace
// the user's settings. A missing file is no such case: it is created.
TEST_F(SettingsFile, UnreadableFileGivesDefaultsAndIsNeverWritten) {
  // LanguageId, QuickMode and NewsHost all differ from their defaults, so the checks can tell
  // defaults from values that were read after all.
  const std::string text = "[chess]\nLanguageId=0\nQuickMode=0\nNewsHost=news.example\n";
  TScratchWorkingDirectory::Write(OptionsIniPath(), text);
  {
    TUnreadableFile unreadable(OptionsIniPath());
    // Where the process can still read the file, the condition under test cannot be set up.
    // GTEST_SKIP returns from the test at once, and TearDown still runs.
    if (!unreadable.Holds()) GTEST_SKIP() << "this process reads every file";
    EXPECT_TRUE(Load().empty());
    EXPECT_NE(SettingsFileReadError(), 0);
    EXPECT_EQ(g_LanguageId.load(), 1);
    EXPECT_EQ(g_Settings.QuickMode, 1);
    EXPECT_EQ(g_Settings.NewsHost, "");
    // The single-key write reports its refusal through the return value. SaveOptions is called
    // next without a result to check, so the text comparison after the block is what proves it
    // wrote nothing.
    EXPECT_FALSE(WriteSetting("LanguageId", "1"));
    SaveOptions();
    // The file is readable from here on, yet both writes must still be refused: what counts is the
    // failed load, not the state of the file at the time of writing.
    unreadable.Restore();
    EXPECT_FALSE(WriteSetting("LanguageId", "1"));
    SaveOptions();
  }
  EXPECT_EQ(TScratchWorkingDirectory::Read(OptionsIniPath()), text);
  // Read at the next start, the file is the program's again.
  Load();
  // A new successful load clears the error, and with it the ban on writing.
  EXPECT_EQ(SettingsFileReadError(), 0);
  EXPECT_EQ(g_Settings.QuickMode, 0);
  // Only the one value changes in place; the neighbouring lines keep their text and order.
  EXPECT_TRUE(WriteSetting("QuickMode", "1"));
  EXPECT_EQ(TScratchWorkingDirectory::Read(OptionsIniPath()),
            "[chess]\nLanguageId=0\nQuickMode=1\nNewsHost=news.example\n");
  // Now the file is absent rather than unreadable. The load reports no error, and the next write
  // creates the file with its section header and that single key.
  std::remove(OptionsIniPath().c_str());
  Load();
  EXPECT_EQ(SettingsFileReadError(), 0);
  EXPECT_TRUE(WriteSetting("LanguageId", "2"));
  EXPECT_EQ(TScratchWorkingDirectory::Read(OptionsIniPath()), "[chess]\nLanguageId=2\n");
}

}  // namespace
