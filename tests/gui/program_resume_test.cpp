// Resuming an interrupted analysis at start-up: an auto-save left by a
// process that no longer runs is offered, and a Yes loads the auto-saved
// collection, the run's description and memory ratio and its temporary
// register into the shown problem; the first full paint then starts the
// solve, which keeps the register and the auto-save. So it goes whether the
// program was started alone or with a collection to open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/busy_state.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/process_startup.h"
#include "gui/settings_file.h"
#include "gui/solve_thread.h"
#include "gui/startup_thread.h"
#include "gui/status_text.h"
#include "gui_test_support.h"
#include "platform/private_profile.h"
#include "platform/single_instance.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_log_directory.h"
#include "register/register_memory_quota.h"
#include "session/auto_save.h"
#include "session/tmp_reg_writer.h"

namespace {

constexpr const char* PLACEMENT = "7k/8/8/8/8/8/6R1/K7";
constexpr const char* DESCRIPTION = "Interrupted\n\"run\" C:\\x";

// The auto-save of a #4 whose process died: its collection, its INI file
// (with another ratio per problem) and its register of `entries` positions.
void WriteInterruptedAutoSave(const std::string& folder, std::uint32_t entries) {
  std::filesystem::create_directories(folder + "/SavedTmpRegisterData");
  SetRegisterLogDirectory(folder);
  TChessProblem run;
  SetDirectMateMoves(&run, 4);
  bool castling = false, enPassant = false;
  ASSERT_TRUE(ParseFen(run.m_pStartBoard, PLACEMENT, castling, enPassant));
  run.m_pStartBoard->m_usPliesLeft = run.m_pStartBoard->m_usRootPlies = run.m_nPlies;
  run.m_pCurrentBoard = run.m_pStartBoard;
  run.m_wsDescription = DESCRIPTION;
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&run);
  reg.SetSlotCount(0x400);
  reg.m_Quota.m_uiCapacity = 1000000;
  reg.m_Quota.m_ullUsableBytes = std::uint64_t{1} << 40;
  for (std::uint32_t i = 0; i < entries; ++i) {
    TChessboard board;
    board.m_ucSquares[4] = WHITE_KING;
    board.m_ucSquares[60] = BLACK_KING;
    board.m_ucSquares[16 + i % 40] = WHITE_QUEEN;
    board.m_ucSquares[8 + i / 40] = WHITE_PAWN;
    reg.Insert(5, &board, true);
  }
  ASSERT_EQ(reg.GetElementsIn(), entries);
  ASSERT_TRUE(WriteAutoSaveIni(&run, AutoSaveIniPath(), AutoSaveCpPath()));
  WriteProfileString(AUTOSAVE_SECTION, "MaxMemRatioPerProblem", "35", AutoSaveIniPath());
  WriteProfileString(AUTOSAVE_SECTION, "ProcessId", "999999999", AutoSaveIniPath());
  ASSERT_EQ(SaveTempRegister(nullptr, &run, AutoSaveTmpRegPath(), true, true), TMPREG_SAVED);
}

constexpr const char* GIVEN_COLLECTION = "UTF-8\n1 #2\n{\n\tFEN: 4k3/8/4K3/8/8/8/8/Q7\n}\n";

// With the parameter the program is started as the README starts it, with
// the path of a collection (which the resume leaves unopened and unchanged).
class ProgramResume : public ::testing::TestWithParam<bool> {};

TEST_P(ProgramResume, YesResumesTheInterruptedAnalysisFromTheAutoSave) {
  TScratchWorkingDirectory dir;
  WriteInterruptedAutoSave(dir.Path(), 60);
  const bool withCollection = GetParam();
  const std::string given = withCollection ? dir.File("collection.cp") : "";
  if (withCollection) TScratchWorkingDirectory::Write(given, GIVEN_COLLECTION);
  std::vector<TMessageBoxCall> boxes;
  SetMessageBoxHook([&boxes](const TMessageBoxCall& call) {
    boxes.push_back(call);
    if (call.m_sText.find("resume interrupted analysis") != std::string::npos) return IDYES;
    return (call.m_uFlags & 0xF) == MB_YESNO ? IDNO : IDCANCEL;
  });
  ResetSettingsToDefaults();
  InitializeProcess(dir.Path(), given, "/usr/bin/tessarine");
  ASSERT_EQ(ProcessInfo().m_bResumeFromAutoSave, 1);
  auto window = std::make_unique<TMainWindow>();
  window->show();
  StartStartupThread(window.get());
  JoinStartupThread();
  // The resumed solve takes the one-shot thread flag when it starts.
  ASSERT_TRUE(ServeUntil([] {
    return PaintSync().m_bSolveAfterFirstPaint.load() == 0 && SolvingState().m_bSkipThreadProposalOnce.load() == 0 &&
           !IsCurrentProblemBusy() && !Presentation().m_bAnimationRunning.load();
  })) << "the resumed solve did not run";

  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes[0].m_sText.find("Do you want to use it automatically and resume interrupted analysis?"),
            std::string::npos);
  // The quiet load of a sound register shows nothing; the solve may tell
  // its result.
  for (std::size_t i = 1; i < boxes.size(); ++i)
    EXPECT_EQ(boxes[i].m_sText.rfind("Not found any solutions for #4", 0), 0u) << boxes[i].m_sText;
  EXPECT_NE(GetStatusText().find(" sec.)"), std::string::npos) << GetStatusText();
  EXPECT_EQ(g_ProblemFile.m_wsPath, ProcessInfo().m_sAutoSaveCpPath);
  if (withCollection) {
    // The title names the file the window holds, not the one asked for.
    EXPECT_EQ(window->windowTitle().toStdString(),
              ProcessInfo().m_sWindowTitle + " - " + ProcessInfo().m_sAutoSaveCpPath);
    EXPECT_EQ(TScratchWorkingDirectory::Read(given), GIVEN_COLLECTION);
  }
  TChessProblem* problem = CurrentProblemOrNull();
  ASSERT_NE(problem, nullptr);
  EXPECT_EQ(problem->m_wsDescription, DESCRIPTION);
  EXPECT_EQ(problem->m_nPlies, 7);
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(problem);
  EXPECT_GE(reg.GetElementsIn(), 60u);  // the solve added to the loaded register
  // The ratio of the run, shown as the setting, and the quota it gives.
  EXPECT_EQ(g_Settings.MaxMemRatioForTempReg, 35);
  EXPECT_EQ(problem->m_Settings.m_uiMaxMemRatioForTempReg, 35u);
  EXPECT_EQ(reg.m_Quota.m_uiCapacity,
            ComputeRegisterMemoryQuota(problem->m_Settings.m_ullTempRegMemLimitMB).m_uiCapacity);
  EXPECT_EQ(g_Settings.ClearRegisterOnStartSolving, 0);
  EXPECT_FALSE(problem->m_Settings.m_bClearRegisterOnStartSolving);
  // This process ran the analysis, and its solve took the resumed auto-save
  // over instead of retiring it at the start.
  EXPECT_EQ(ReadProfileString(AUTOSAVE_SECTION, "ProcessId", "", AutoSaveIniPath()), std::to_string(getpid()));
  EXPECT_FALSE(TakeSolveResumedFromAutoSave());

  window.reset();
  EndStartedProgram();
  ProcessInfo().m_bResumeFromAutoSave = 0;
  PaintSync().m_bSolveAfterFirstPaint = 0;
  ProcessInfo().m_sCommandLine.clear();
  SetMessageBoxHook(nullptr);
  ResetSettingsToDefaults();
  SetRegisterLogDirectory("");
}

INSTANTIATE_TEST_SUITE_P(StartedAloneOrWithACollection, ProgramResume, ::testing::Bool());

}  // namespace
