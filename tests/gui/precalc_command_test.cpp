// The window's precalculation of the shown position's class: it runs on a
// worker while the window stays live, asks its questions through the
// window's boxes, and tells the result in a box or the status line.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>

#include "board/global_register_registry.h"
#include "command_window_fixture.h"
#include "gui/precalc_commands.h"
#include "gui/solve_thread.h"
#include "precalc/precalc_command.h"
#include "precalc/precalc_files.h"
#include "precalc/precalc_work_files.h"
#include "problem/chess_problem.h"
#include "register/aggregated_temporary_register.h"
#include "session/solve_start.h"
#include "temp_folder.h"

namespace {

const char* const kPrecalcCollection =
    "UTF-8\n"
    "1 #2\n{\n\tDescription: Queen\n\tFEN: 7k/8/5K2/6Q1/8/8/8/8\n}\n"
    "2 #2\n{\n\tDescription: Pawn\n\tFEN: 7k/8/5K2/6P1/8/8/8/8\n}\n"
    "3 #2\n{\n\tDescription: Bare kings\n\tFEN: 7k/8/5K2/8/8/8/8/8\n}\n";

const std::string kPackedQuestion =
    "Option to use compressed data \"random access\" (ini: UseDataPackedForRandomAccess) is on - it slows down data "
    "generation process.\nDo you want to continue?\n\nNOTE: Select CANCEL, to continue with changed setting to force "
    "unpack data to memory (for better performance)";

class PrecalcWindow : public CommandWindowTest {
 protected:
  std::string CollectionText() const override { return kPrecalcCollection; }
  void SetUp() override {
    CommandWindowTest::SetUp();
    InstallPrecalcLoader(m_Data.Path().string());
  }
  void TearDown() override {
    StopPrecalculation();
    WindowState().m_ShownPosition.Release();
    UnloadGlobalRegisters(false);
    InstallGlobalRegisterLoader(nullptr, "");
    CommandWindowTest::TearDown();
  }
  void RunCommand() {
    Command(CMD_PRECALCULATE);
    WaitWhileServingEvents([] { return !IsPrecalculationRunning(); });
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TMessageBoxCall& call : m_vMessages) texts.push_back(call.m_sText);
    return texts;
  }
  std::string DataPath() const { return m_Data.File("Q.precalc"); }
  TTempFolder m_Data;
};

TEST_F(PrecalcWindow, GeneratesTheShownClassOnAWorker) {
  GoTo(1);
  m_nYesNoAnswer = IDCANCEL;  // both slow settings switched off for the command
  Command(CMD_PRECALCULATE);
  // The command returns at once; the window serves events meanwhile.
  EXPECT_TRUE(IsPrecalculationRunning());
  EXPECT_EQ(g_Settings.UseDataPackedForRandomAccess, 0);
  WaitWhileServingEvents([] { return !IsPrecalculationRunning(); });
  ASSERT_EQ(m_vMessages.size(), 3u);
  EXPECT_EQ(m_vMessages[0].m_sText, kPackedQuestion);
  EXPECT_EQ(m_vMessages[0].m_sCaption, "Question");
  EXPECT_EQ(m_vMessages[2].m_sText, "Success");
  EXPECT_EQ(m_vMessages[2].m_sCaption, "Information");
  // The settings are back, the data in the folder the window reads.
  EXPECT_EQ(g_Settings.UseDataPackedForRandomAccess, 2);
  EXPECT_EQ(g_Settings.GlobalRegisterForceDiskAccess, 1);
  EXPECT_TRUE(std::filesystem::exists(DataPath()));
  EXPECT_FALSE(std::filesystem::exists(PassFilePath(DataPath())));
  EXPECT_FALSE(IsCurrentProblemBusy());
}

// While the command runs the problem's temporary register keeps to 3 % of
// the memory, and the pause command holds the generation; both end with it.
TEST_F(PrecalcWindow, ThePauseHoldsItAndTheTemporaryRegisterGivesWay) {
  GoTo(1);
  TChessProblem* problem = CurrentProblemOrNull();
  ASSERT_NE(problem, nullptr);
  const std::uint32_t ratio = problem->m_Settings.m_uiMaxMemRatioForTempReg;
  ASSERT_GT(ratio, 3u);
  const std::uint64_t limit = GetTemporaryRegister(problem).m_Quota.m_ullMemoryLimit;
  GetTemporaryRegister(problem).SetSlotCount(0x80000);
  m_nYesNoAnswer = IDCANCEL;
  Command(CMD_PRECALCULATE);
  ASSERT_TRUE(IsPrecalculationRunning());
  EXPECT_EQ(problem->m_Settings.m_uiMaxMemRatioForTempReg, 3u);
  EXPECT_LT(GetTemporaryRegister(problem).m_Quota.m_ullMemoryLimit, limit);
  EXPECT_EQ(GetTemporaryRegister(problem).m_uiSlotCount, 16384u);
  Command(CMD_PAUSE);
  EXPECT_EQ(problem->State(), TSolveState::Pause);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  WaitWhileServingEvents([&] { return std::chrono::steady_clock::now() >= until; });
  EXPECT_TRUE(IsPrecalculationRunning());
  EXPECT_FALSE(std::filesystem::exists(PassFilePath(DataPath())));
  Command(CMD_RESUME);
  WaitWhileServingEvents([] { return !IsPrecalculationRunning(); });
  EXPECT_EQ(m_vMessages.back().m_sText, "Success");
  EXPECT_EQ(problem->m_Settings.m_uiMaxMemRatioForTempReg, ratio);
  EXPECT_EQ(GetTemporaryRegister(problem).m_Quota.m_ullMemoryLimit, limit);
  // The slots come back with the start of the next solve.
  StartSolve(problem, TSolveStart::Search);
  EXPECT_EQ(GetTemporaryRegister(problem).m_uiSlotCount,
            CopiedRegisterSlotCount(problem->m_nPlies, problem->m_Settings.m_ullTempRegMemLimitMB));
}

TEST_F(PrecalcWindow, RefusalsAndFailuresAreTold) {
  m_nYesNoAnswer = IDYES;
  GoTo(3);
  Command(CMD_PRECALCULATE);
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages[0].m_sText,
            "Only positions with from 3 up to 6 pieces are handled (and positions consistent with SH_SINGLEQUEENMATE)");
  EXPECT_FALSE(IsPrecalculationRunning());
  m_vMessages.clear();
  GoTo(2);
  RunCommand();
  ASSERT_EQ(m_vMessages.size(), 3u);
  // King and pawn against king needs the queen's and the rook's data first.
  EXPECT_EQ(m_vMessages[2].m_sText,
            "An error occurred during data generation.\nNo global register found for position type Q\n");
  EXPECT_EQ(GetStatusText(), "Failure");
  // Declining a question ends the command before anything starts.
  m_vMessages.clear();
  m_nYesNoAnswer = IDNO;
  GoTo(1);
  Command(CMD_PRECALCULATE);
  EXPECT_FALSE(IsPrecalculationRunning());
  EXPECT_EQ(Texts(), std::vector<std::string>{kPackedQuestion});
  EXPECT_EQ(GetStatusText(), "Cancelled");
}

TEST_F(PrecalcWindow, TheResumeQuestionComesFromTheWorker) {
  std::atomic<bool> stop{false};
  TPrecalcCommandArgs args;
  args.m_sLetters = "Q";
  args.m_sFolder = m_Data.Path().string();
  args.m_pStop = &stop;
  args.m_fnProgress = [&](int pass, std::uint64_t) { stop = pass == 3; };
  ASSERT_EQ(RunPrecalcGeneration(args), TPrecalcResult::Cancelled);
  const std::string work = TTempFolder::Read(DataPath());
  GoTo(1);
  m_nYesNoAnswer = IDCANCEL;
  RunCommand();
  ASSERT_EQ(m_vMessages.size(), 3u);
  EXPECT_EQ(m_vMessages[2].m_sText.rfind("File already exists and contains up to #2.\n", 0), 0u);
  EXPECT_EQ(GetStatusText(), "Cancelled");
  EXPECT_EQ(TTempFolder::Read(DataPath()), work);
}

}  // namespace
