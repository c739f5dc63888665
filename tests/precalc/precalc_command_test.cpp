// The precalculation command: a generation saved after every pass, taken up
// again after a stop or after a save killed at any step, with the same
// finished data as a generation in one go; its questions and reports; and
// the registers it pinned handed back however it ends.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "board/figure_codes.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "board/solve_control.h"
#include "platform/atomic_file.h"
#include "precalc/precalc_command.h"
#include "precalc/precalc_files.h"
#include "precalc/precalc_work_files.h"
#include "precalc/register_generation.h"
#include "temp_folder.h"

namespace {

// Answers questions from a list (None once it is used up) and keeps what
// was shown.
class TScriptedHost final : public IEngineHost {
 public:
  explicit TScriptedHost(std::deque<THostAnswer> answers = {}) : m_Answers(std::move(answers)) {}
  void ShowMessage(const std::string& caption, const std::string& text, TMessageIcon) override {
    m_vMessages.push_back(caption + "|" + text);
  }
  THostAnswer AskQuestion(const std::string& caption, const std::string& text, THostQuestion buttons,
                          TMessageIcon) override {
    m_vQuestions.push_back(caption + "|" + text);
    m_vButtons.push_back(buttons);
    if (m_Answers.empty()) return THostAnswer::None;
    const THostAnswer answer = m_Answers.front();
    m_Answers.pop_front();
    return answer;
  }
  std::deque<THostAnswer> m_Answers;
  std::vector<std::string> m_vMessages;
  std::vector<std::string> m_vQuestions;
  std::vector<THostQuestion> m_vButtons;
};

// The queen's class generated in one go, and the work saved after each of
// its passes.
struct TReference {
  std::string m_sFinal;              // the finished data file
  std::vector<std::string> m_aWork;  // [pass]: the work file after it
};

const TReference& QueenReference() {
  static const TReference reference = [] {
    TReference r;
    r.m_aWork.emplace_back();
    TGenerationOptions options;
    options.m_fnSavePass = [&](int, const std::vector<std::uint8_t>& values, const std::vector<std::uint8_t>& marks,
                               std::string&) {
      std::string bytes;
      EncodeWorkBytes(values, marks, values[0], bytes);
      r.m_aWork.push_back(bytes);
      return true;
    };
    TGenerationResult result = GenerateMaterialClass("Q", options);
    TTempFolder folder;
    std::string error;
    if (result.m_bSuccess && WritePlainDataFile(*result.m_pRegister, folder.File("Q.precalc"), error))
      r.m_sFinal = TTempFolder::Read(folder.File("Q.precalc"));
    return r;
  }();
  return reference;
}

// The same class in the two-bit form: the marks saved after each pass and
// the details file it leaves as the data.
const TReference& QueenTwoBitReference() {
  static const TReference reference = [] {
    TReference r;
    r.m_aWork.emplace_back();
    TTempFolder folder;
    TGenerationOptions options;
    options.m_sTwoBitDetailsPath = folder.File("Q.precalc.details");
    const std::uint8_t flags = TGlobalRegister(PosTypeFromLetters("Q")).DataFileFlags();
    options.m_fnSavePass = [&](int, const std::vector<std::uint8_t>& bits, const std::vector<std::uint8_t>&,
                               std::string&) {
      std::string bytes(bits.begin(), bits.end());
      bytes[0] = static_cast<char>((bits[0] & ~3u) | (flags & 3u));
      r.m_aWork.push_back(bytes);
      return true;
    };
    TGenerationResult result = GenerateMaterialClass("Q", options);
    result.m_pRegister.reset();
    if (result.m_bSuccess) r.m_sFinal = TTempFolder::Read(options.m_sTwoBitDetailsPath);
    return r;
  }();
  return reference;
}

// The save is killed at the n-th step of the file layer (counted from 1),
// as a crash there would: nothing after it happens.
struct TKilled : std::runtime_error {
  TKilled() : std::runtime_error("killed") {}
};
std::atomic<int> g_StepsLeft{0};
std::vector<std::pair<TFileStep, std::string>> g_Steps;  // the steps seen, on the thread that saves
void KillAtStep(TFileStep step, const std::string& path) {
  g_Steps.emplace_back(step, path);
  if (g_StepsLeft.load() > 0 && --g_StepsLeft == 0) throw TKilled();
}

int Pass(const std::string& passFile) {
  const std::string bytes = TTempFolder::Read(passFile);
  if (bytes.size() != 4) return -1;
  return static_cast<std::uint8_t>(bytes[0]) | static_cast<std::uint8_t>(bytes[1]) << 8;
}

class PrecalcCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(QueenReference().m_sFinal.empty());
    InstallPrecalcLoader(m_Folder.Path().string());
    g_StepsLeft = 0;
    g_Steps.clear();
  }
  void TearDown() override {
    SetFileStepHook(nullptr);
    UnloadGlobalRegisters(false);
    InstallGlobalRegisterLoader(nullptr, "");
    EXPECT_FALSE(IsPrecalcJobRunning());
  }
  TPrecalcResult Run(const std::string& letters, TScriptedHost& host, const std::atomic<bool>* stop = nullptr,
                     std::function<void(int, std::uint64_t)> progress = {}) {
    TPrecalcCommandArgs args;
    args.m_sLetters = letters;
    args.m_sFolder = m_Folder.Path().string();
    args.m_uThreads = 2;
    args.m_pStop = stop;
    args.m_pHost = &host;
    args.m_fnProgress = std::move(progress);
    args.m_pControl = m_pControl;
    return RunPrecalcGenerationInForm(args, m_bTwoBit);
  }
  // Stops the queen's generation once the pass is saved.
  TPrecalcResult RunStoppedAfter(int lastPass) {
    std::atomic<bool> stop{false};
    TScriptedHost host;
    return Run("Q", host, &stop, [&](int pass, std::uint64_t) {
      if (pass == lastPass) stop = true;
    });
  }
  std::string DataPath() const { return m_Folder.File("Q.precalc"); }
  const TReference& Reference() const { return m_bTwoBit ? QueenTwoBitReference() : QueenReference(); }

  TTempFolder m_Folder;
  bool m_bTwoBit = false;  // the queen's class in the two-bit form
  const TSolveControl* m_pControl = nullptr;
};

// The same tests in the two-bit form, which keeps the marks in the work
// file and the values in the details file beside it.
class PrecalcCommandTwoBit : public PrecalcCommand {
 protected:
  void SetUp() override {
    PrecalcCommand::SetUp();
    ASSERT_FALSE(QueenTwoBitReference().m_sFinal.empty());
    m_bTwoBit = true;
  }
};

TEST_F(PrecalcCommand, ANewGenerationLeavesTheDataOfOneGoAndNoMarker) {
  TScriptedHost host;
  EXPECT_EQ(Run("Q", host), TPrecalcResult::Success);
  EXPECT_TRUE(host.m_vQuestions.empty());
  EXPECT_EQ(TTempFolder::Read(DataPath()), QueenReference().m_sFinal);
  EXPECT_FALSE(std::filesystem::exists(PassFilePath(DataPath())));
  // The registry reads the new data: the longest mate of king and queen.
  TGlobalRegisterPin pin(GetGlobalRegisterForType(PosTypeFromLetters("Q")));
  ASSERT_TRUE(pin);
}

TEST_F(PrecalcCommand, AStoppedGenerationIsTakenUpWithEitherAnswer) {
  struct TCase {
    THostAnswer answer;
    int stoppedAfter;
  };
  for (const TCase c :
       {TCase{THostAnswer::Yes, 7}, TCase{THostAnswer::No, 7}, TCase{THostAnswer::No, 1}, TCase{THostAnswer::Yes, 2}}) {
    std::filesystem::remove_all(m_Folder.Path());
    std::filesystem::create_directory(m_Folder.Path());
    ASSERT_EQ(RunStoppedAfter(c.stoppedAfter), TPrecalcResult::Cancelled);
    ASSERT_EQ(Pass(PassFilePath(DataPath())), c.stoppedAfter);
    EXPECT_EQ(TTempFolder::Read(WorkFilePath(DataPath())), QueenReference().m_aWork[c.stoppedAfter]);
    // Unfinished work is no data for the registry.
    EXPECT_FALSE(std::filesystem::exists(DataPath()));
    EXPECT_EQ(GetGlobalRegisterForType(PosTypeFromLetters("Q")), nullptr);
    EXPECT_EQ(LastGlobalRegisterLoadError(), "");

    TScriptedHost host({c.answer});
    EXPECT_EQ(Run("Q", host), TPrecalcResult::Success);
    ASSERT_EQ(host.m_vQuestions.size(), 1u);
    EXPECT_EQ(host.m_vQuestions[0], "Question|File already exists and contains up to #" +
                                        std::to_string(c.stoppedAfter / 2 + 1) +
                                        ".\nTo continue filling in the data from the next level, select 'Yes' or to "
                                        "fill in the contents from the current #n select 'No'.");
    EXPECT_EQ(host.m_vButtons[0], THostQuestion::YesNoCancel);
    EXPECT_EQ(TTempFolder::Read(DataPath()), QueenReference().m_sFinal) << static_cast<int>(c.answer);
    EXPECT_FALSE(std::filesystem::exists(PassFilePath(DataPath())));
  }
}

TEST_F(PrecalcCommand, CancelOnTheResumeQuestionTouchesNothing) {
  ASSERT_EQ(RunStoppedAfter(3), TPrecalcResult::Cancelled);
  const std::string work = TTempFolder::Read(WorkFilePath(DataPath()));
  TScriptedHost host({THostAnswer::Cancel});
  EXPECT_EQ(Run("Q", host), TPrecalcResult::Cancelled);
  EXPECT_EQ(TTempFolder::Read(WorkFilePath(DataPath())), work);
  EXPECT_EQ(Pass(PassFilePath(DataPath())), 3);
}

// A generation over finished data works beside them: stopped or failed,
// it leaves them as they were, their record vouching for them, and the
// registry reads them meanwhile; finished, it replaces them (the old ones
// kept as ".BAK").
TEST_F(PrecalcCommand, AStoppedGenerationOverFinishedDataLeavesThemInUse) {
  for (const bool twoBit : {false, true}) {
    m_bTwoBit = twoBit;
    std::filesystem::remove_all(m_Folder.Path());
    std::filesystem::create_directory(m_Folder.Path());
    TScriptedHost first;
    ASSERT_EQ(Run("Q", first), TPrecalcResult::Success);
    const std::string finished = TTempFolder::Read(DataPath());
    const std::string record = TTempFolder::Read(DataPath() + ".check");
    ASSERT_FALSE(record.empty());
    ASSERT_EQ(RunStoppedAfter(5), TPrecalcResult::Cancelled);
    EXPECT_EQ(Pass(PassFilePath(DataPath())), 5);
    EXPECT_EQ(TTempFolder::Read(DataPath()), finished);
    EXPECT_EQ(TTempFolder::Read(DataPath() + ".check"), record);
    {
      TGlobalRegisterPin pin(GetGlobalRegisterForType(PosTypeFromLetters("Q")));
      ASSERT_TRUE(pin) << LastGlobalRegisterLoadError();
    }
    UnloadGlobalRegisters(false);
    TScriptedHost again({THostAnswer::Yes});
    EXPECT_EQ(Run("Q", again), TPrecalcResult::Success);
    EXPECT_EQ(TTempFolder::Read(DataPath()), QueenReference().m_sFinal);
    EXPECT_EQ(TTempFolder::Read(DataPath() + ".check"), record);
    EXPECT_EQ(TTempFolder::Read(DataPath() + ".BAK"), finished);
    EXPECT_FALSE(std::filesystem::exists(PassFilePath(DataPath())));
    EXPECT_FALSE(std::filesystem::exists(WorkFilePath(DataPath())));
    EXPECT_FALSE(std::filesystem::exists(WorkDetailsFilePath(DataPath())));
  }
}

// An earlier version kept a generation's work under the data file's own
// name with the marker D + ".iter", and no record of it: such a state is
// refused as data, and set aside by the next run, which starts over.
TEST_F(PrecalcCommand, AStoppedGenerationOfAnEarlierVersionIsSetAside) {
  for (const bool twoBit : {false, true}) {
    m_bTwoBit = twoBit;
    std::filesystem::remove_all(m_Folder.Path());
    std::filesystem::create_directory(m_Folder.Path());
    ASSERT_EQ(RunStoppedAfter(4), TPrecalcResult::Cancelled);
    const std::string work = TTempFolder::Read(WorkFilePath(DataPath()));
    std::filesystem::rename(WorkFilePath(DataPath()), DataPath());
    if (twoBit) std::filesystem::rename(WorkDetailsFilePath(DataPath()), DetailsFilePath(DataPath()));
    std::filesystem::rename(PassFilePath(DataPath()), LegacyPassFilePath(DataPath()));
    std::filesystem::remove(WorkRecordPath(DataPath()));
    EXPECT_EQ(GetGlobalRegisterForType(PosTypeFromLetters("Q")), nullptr);
    EXPECT_NE(LastGlobalRegisterLoadError().find("unfinished"), std::string::npos) << LastGlobalRegisterLoadError();
    UnloadGlobalRegisters(false);
    TScriptedHost host;
    EXPECT_EQ(Run("Q", host), TPrecalcResult::Success) << twoBit;
    EXPECT_TRUE(host.m_vQuestions.empty()) << twoBit;
    ASSERT_EQ(host.m_vMessages.size(), 1u) << twoBit;
    EXPECT_EQ(host.m_vMessages[0], "Information|The saved work " + WorkFilePath(DataPath()) +
                                       " cannot be taken up (it has no check record): it is set aside as " +
                                       WorkFilePath(DataPath()) + ".damaged, and the generation starts over");
    EXPECT_EQ(TTempFolder::Read(WorkFilePath(DataPath()) + ".damaged"), work) << twoBit;
    EXPECT_EQ(TTempFolder::Read(DataPath()), QueenReference().m_sFinal) << twoBit;
    EXPECT_FALSE(std::filesystem::exists(LegacyPassFilePath(DataPath()))) << twoBit;
    TGlobalRegisterPin pin(GetGlobalRegisterForType(PosTypeFromLetters("Q")));
    EXPECT_TRUE(pin) << twoBit << " " << LastGlobalRegisterLoadError();
  }
}

// Saved work that is not what a save left is never taken up: with a
// message naming it, it is set aside (kept under ".damaged" names) and the
// generation starts over from pass 1, ending with the data of one go. A
// second damaged work goes beside the first; the values that a pass cut
// short wrote into the details file beside the saved marks do not count.
TEST_F(PrecalcCommand, SavedWorkThatIsNotWhatWasSavedIsSetAside) {
  const std::uint64_t entries = TGlobalRegister(PosTypeFromLetters("Q")).GetEntryCount();
  const auto zeroed = [](const std::string& path) {
    TTempFolder::Write(path, std::string(TTempFolder::Read(path).size(), '\0'));
  };
  // The first index (past 0, the flags' place) whose White mark in the
  // saved marks is (or is not) set.
  const auto markedIndex = [this, entries](bool marked) {
    const std::string bits = TTempFolder::Read(WorkFilePath(DataPath()));
    for (std::uint64_t i = 1; i < entries; ++i)
      if ((((static_cast<unsigned char>(bits[i / 4]) >> (2 * (i % 4))) & 1) != 0) == marked) return i;
    return std::uint64_t{0};
  };
  const auto setDetail = [this](std::uint64_t i, char value) {
    std::string details = TTempFolder::Read(WorkDetailsFilePath(DataPath()));
    details[i] = value;
    TTempFolder::Write(WorkDetailsFilePath(DataPath()), details);
  };
  struct TRow {
    const char* what;
    bool twoBit;
    std::function<void()> damage;
    const char* why;  // what the message says, empty: the work is taken up
  };
  const std::string work = WorkFilePath(DataPath());
  const TRow rows[] = {
      {"the pass number set to 40", false,
       [&] { TTempFolder::Write(PassFilePath(DataPath()), std::string("\x28\0\0\0", 4)); },
       "it is not what its check record says was saved"},
      {"the work zeroed", false, [&] { zeroed(work); }, "it is not what its check record says was saved"},
      {"the work shorter", false, [&] { TTempFolder::Write(work, "short"); },
       "it holds 5 bytes where the class has 40960"},
      {"the record gone", false, [&] { std::filesystem::remove(WorkRecordPath(DataPath())); },
       "it has no check record"},
      {"the record damaged", false,
       [&] { TTempFolder::Write(WorkRecordPath(DataPath()), "Tessarine work record 1\n"); }, "its check record "},
      {"the work a FIFO", false,
       [&] {
         std::filesystem::remove(work);
         ASSERT_EQ(mkfifo(work.c_str(), 0600), 0);
       },
       "it is a FIFO, not a regular file"},
      {"the marker a FIFO", false,
       [&] {
         std::filesystem::remove(PassFilePath(DataPath()));
         ASSERT_EQ(mkfifo(PassFilePath(DataPath()).c_str(), 0600), 0);
       },
       "its pass number "},
      {"the details zeroed", true, [&] { zeroed(WorkDetailsFilePath(DataPath())); },
       "it is not what its check record says was saved"},
      {"a marked mate's length changed", true, [&] { setDetail(markedIndex(true), 9); },
       "it is not what its check record says was saved"},
      {"the details gone", true, [&] { std::filesystem::remove(WorkDetailsFilePath(DataPath())); },
       "its details file "},
      {"a value where no mate is marked", true, [&] { setDetail(markedIndex(false), 6); }, ""},
  };
  for (const TRow& row : rows) {
    m_bTwoBit = row.twoBit;
    std::filesystem::remove_all(m_Folder.Path());
    std::filesystem::create_directory(m_Folder.Path());
    ASSERT_EQ(RunStoppedAfter(5), TPrecalcResult::Cancelled) << row.what;
    row.damage();
    const bool setAside = *row.why != '\0';
    int firstPass = 0;
    TScriptedHost host({THostAnswer::Yes});
    EXPECT_EQ(Run("Q", host, nullptr, [&](int pass, std::uint64_t) { firstPass = firstPass == 0 ? pass : firstPass; }),
              TPrecalcResult::Success)
        << row.what;
    EXPECT_EQ(TTempFolder::Read(DataPath()), QueenReference().m_sFinal) << row.what;
    if (!setAside) {
      EXPECT_TRUE(host.m_vMessages.empty()) << row.what;
      EXPECT_EQ(firstPass, 6) << row.what;
      continue;
    }
    EXPECT_TRUE(host.m_vQuestions.empty()) << row.what;
    EXPECT_EQ(firstPass, 1) << row.what;
    ASSERT_EQ(host.m_vMessages.size(), 1u) << row.what;
    const std::string start = "Information|The saved work " + work + " cannot be taken up (";
    const std::string end = "): it is set aside as " + work + ".damaged, and the generation starts over";
    EXPECT_EQ(host.m_vMessages[0].rfind(start + row.why, 0), 0u) << row.what << ": " << host.m_vMessages[0];
    EXPECT_NE(host.m_vMessages[0].find(end), std::string::npos) << row.what << ": " << host.m_vMessages[0];
    EXPECT_TRUE(std::filesystem::exists(PassFilePath(DataPath()) + ".damaged")) << row.what;
    for (const std::string& file : {work, PassFilePath(DataPath()), WorkRecordPath(DataPath())})
      EXPECT_FALSE(std::filesystem::exists(file)) << row.what << " " << file;
  }
  // A second damaged work goes beside the first.
  m_bTwoBit = false;
  for (const char* ending : {".damaged,", ".damaged2,"}) {
    ASSERT_EQ(RunStoppedAfter(3), TPrecalcResult::Cancelled);
    TTempFolder::Write(PassFilePath(DataPath()), std::string("\x28\0\0\0", 4));
    TScriptedHost host;
    EXPECT_EQ(Run("Q", host), TPrecalcResult::Success);
    ASSERT_EQ(host.m_vMessages.size(), 1u);
    EXPECT_NE(host.m_vMessages[0].find("set aside as " + work + ending), std::string::npos) << host.m_vMessages[0];
  }
  EXPECT_EQ(Pass(PassFilePath(DataPath()) + ".damaged"), 40);
  EXPECT_EQ(Pass(PassFilePath(DataPath()) + ".damaged2"), 40);
}

// Killed at every step of the save of pass 3 and of the finished files,
// the disk holds the old or the new state, and the generation taken up
// again ends with the data of one go.
TEST_F(PrecalcCommand, ASaveKilledAtAnyStepLeavesAStateThatResumes) {
  // The steps of the whole generation, counted once.
  SetFileStepHook(KillAtStep);
  {
    TScriptedHost host;
    ASSERT_EQ(Run("Q", host), TPrecalcResult::Success);
  }
  // Step numbers (from 1) at which the saves of the passes end: the renames
  // of the pass file.
  std::vector<int> saveEnds{0};
  for (std::size_t i = 0; i < g_Steps.size(); ++i)
    if (g_Steps[i].first == TFileStep::Rename && g_Steps[i].second == PassFilePath(DataPath()))
      saveEnds.push_back(static_cast<int>(i) + 1);
  const int passes = static_cast<int>(QueenReference().m_aWork.size()) - 1;
  ASSERT_EQ(static_cast<int>(saveEnds.size()) - 1, passes);
  const int total = static_cast<int>(g_Steps.size());
  std::vector<int> kills;
  for (int k = saveEnds[2] + 1; k <= saveEnds[3]; ++k) kills.push_back(k);  // the save of pass 3
  for (int k = saveEnds[passes] + 1; k <= total; ++k) kills.push_back(k);   // the finish
  ASSERT_GE(kills.size(), 10u);
  for (const int kill : kills) {
    std::filesystem::remove_all(m_Folder.Path());
    std::filesystem::create_directory(m_Folder.Path());
    g_StepsLeft = kill;
    {
      TScriptedHost host;
      EXPECT_THROW(Run("Q", host), TKilled) << kill;
    }
    EXPECT_FALSE(IsPrecalcJobRunning());
    const int saved = Pass(PassFilePath(DataPath()));
    if (saved != -1 && std::filesystem::exists(WorkFilePath(DataPath()))) {
      // The work of the pass the marker names, or of the one after it.
      const std::string work = TTempFolder::Read(WorkFilePath(DataPath()));
      ASSERT_GE(saved, 1) << kill;
      ASSERT_LT(saved, passes + 1) << kill;
      const bool same = work == QueenReference().m_aWork[saved];
      const bool ahead = saved < passes && work == QueenReference().m_aWork[saved + 1];
      EXPECT_TRUE(same || ahead) << kill << " pass " << saved;
    } else {
      // The finish wrote the data, and only the marker may be left.
      EXPECT_TRUE(saved == -1 || saved == passes) << kill;
      EXPECT_EQ(TTempFolder::Read(DataPath()), QueenReference().m_sFinal) << kill;
    }
    TScriptedHost host({THostAnswer::Yes});
    EXPECT_EQ(Run("Q", host), TPrecalcResult::Success) << kill;
    // The work of every step is vouched for by its record: none is set aside.
    EXPECT_TRUE(host.m_vMessages.empty()) << kill << " " << host.m_vMessages[0];
    EXPECT_EQ(TTempFolder::Read(DataPath()), QueenReference().m_sFinal) << kill;
    EXPECT_FALSE(std::filesystem::exists(PassFilePath(DataPath()))) << kill;
    EXPECT_FALSE(std::filesystem::exists(WorkFilePath(DataPath()))) << kill;
    EXPECT_FALSE(std::filesystem::exists(WorkRecordPath(DataPath()))) << kill;
    // The data and their record agree: the registry takes them.
    TGlobalRegisterPin pin(GetGlobalRegisterForType(PosTypeFromLetters("Q")));
    EXPECT_TRUE(pin) << kill << " " << LastGlobalRegisterLoadError();
  }
}

// A class whose work cannot fit what the process may map is refused with
// its figures before the saved work is read or anything is allocated, as
// under `ulimit -v`. The limit is set in a child process; the sanitizers'
// shadow memory takes no such limit.
TEST_F(PrecalcCommand, AClassTooLargeForTheAddressLimitIsRefusedWithItsFigures) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "no address limit under the sanitizers";
#else
  // The child starts afresh: this process runs worker threads.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Six men in the two-bit form: 10 x 64^5 indexes, two bits each.
  m_bTwoBit = true;
  const auto refuse = [this] {
    // The process may map 1 GB more than it has mapped.
    std::uint64_t pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%" SCNu64, &pages) != 1) std::_Exit(2);
    std::fclose(statm);
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) + (std::uint64_t{1} << 30);
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
    TScriptedHost host;
    const TPrecalcResult result = Run("QRBN", host);
    for (const std::string& message : host.m_vMessages) std::fprintf(stderr, "%s\n", message.c_str());
    std::_Exit(result == TPrecalcResult::Failure && host.m_vMessages.size() == 1 ? 0 : 1);
  };
  EXPECT_EXIT(refuse(), ::testing::ExitedWithCode(0),
              "Information\\|Not enough memory to allocate buffer for data generation\\.\n"
              "class QRBN needs 2\\.5 GB, more than the [0-9.]+ [MG]B allowed");
  GTEST_FLAG_SET(death_test_style, style);
#endif
}

TEST_F(PrecalcCommand, FailuresAreReportedAsFailures) {
  // A class whose capture leads to data that do not exist.
  {
    TScriptedHost host;
    EXPECT_EQ(Run("Qr", host), TPrecalcResult::Failure);
    ASSERT_EQ(host.m_vMessages.size(), 1u);
    EXPECT_EQ(host.m_vMessages[0],
              "Information|An error occurred during data generation.\nNo global register found for position type Q\n");
  }
  // A data folder that cannot be written: the first save fails.
  {
    InstallPrecalcLoader(m_Folder.File("blocked"));
    TTempFolder::Write(m_Folder.File("blocked"), "a file, not a folder");
    TPrecalcCommandArgs args;
    TScriptedHost host;
    args.m_sLetters = "Q";
    args.m_sFolder = m_Folder.File("blocked");
    args.m_pHost = &host;
    EXPECT_EQ(RunPrecalcGeneration(args), TPrecalcResult::Failure);
    ASSERT_EQ(host.m_vMessages.size(), 1u);
    EXPECT_EQ(host.m_vMessages[0],
              "Error|Cannot open file to write: " + m_Folder.File("blocked") + "/Q.precalc.work.check");
  }
  // A work file name held by a folder: the new file cannot take the name,
  // and the save says so instead of going on.
  {
    std::filesystem::create_directory(WorkFilePath(DataPath()));
    TScriptedHost host;
    EXPECT_EQ(Run("Q", host), TPrecalcResult::Failure);
    ASSERT_EQ(host.m_vMessages.size(), 1u);
    EXPECT_EQ(host.m_vMessages[0], "Error|Error writing to file: " + WorkFilePath(DataPath()));
    EXPECT_FALSE(std::filesystem::exists(PassFilePath(DataPath())));
    std::filesystem::remove(WorkFilePath(DataPath()));
  }
  // The data file's name held by a folder: the finish says so, and the
  // work of the last pass stays to be finished once the name is free.
  {
    std::filesystem::create_directory(DataPath());
    TScriptedHost host;
    EXPECT_EQ(Run("Q", host), TPrecalcResult::Failure);
    ASSERT_EQ(host.m_vMessages.size(), 1u);
    EXPECT_EQ(host.m_vMessages[0], "Error|Error writing to file: " + DataPath());
    EXPECT_TRUE(std::filesystem::exists(PassFilePath(DataPath())));
    std::filesystem::remove(DataPath());
    TScriptedHost resumed({THostAnswer::Yes});
    EXPECT_EQ(Run("Q", resumed), TPrecalcResult::Success);
    EXPECT_EQ(TTempFolder::Read(DataPath()), QueenReference().m_sFinal);
    std::filesystem::remove(DataPath());
  }
}

TEST_F(PrecalcCommand, PinsTakenDuringAJobAreHandedBack) {
  TScriptedHost host;
  ASSERT_EQ(Run("Q", host), TPrecalcResult::Success);
  // The queen's data are pinned for the passes of queen against rook;
  // stopped, the job hands them back.
  const std::atomic<bool> stop{true};
  EXPECT_EQ(Run("Qr", host, &stop), TPrecalcResult::Cancelled);
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::lock_guard<std::mutex> lock(registry.m_csUse);
  for (const auto& [reg, use] : registry.m_mapUse) EXPECT_EQ(use.m_nUseCount, 0) << reg->m_sLetters;
}

TEST_F(PrecalcCommand, APauseHoldsTheGenerationUntilItGoesOnOrStops) {
  for (const bool resumed : {true, false}) {
    std::filesystem::remove_all(m_Folder.Path());
    std::filesystem::create_directory(m_Folder.Path());
    TSolveControl control;
    ASSERT_TRUE(control.SetState(TSolveState::Pause, TARGET_ALL_THREADS));
    m_pControl = &control;
    std::atomic<bool> stop{false};
    std::atomic<int> passes{0};
    TPrecalcResult result = TPrecalcResult::Failure;
    std::thread generation([&] {
      TScriptedHost host;
      result = Run("Q", host, &stop, [&](int, std::uint64_t) { ++passes; });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(passes.load(), 0);
    if (resumed)
      control.SetState(TSolveState::Run, TARGET_ALL_THREADS);
    else
      stop = true;
    generation.join();
    if (resumed) {
      EXPECT_EQ(result, TPrecalcResult::Success);
      EXPECT_EQ(TTempFolder::Read(DataPath()), QueenReference().m_sFinal);
    } else {
      // Stopped while held: no pass was taken for done.
      EXPECT_EQ(result, TPrecalcResult::Cancelled);
      EXPECT_EQ(passes.load(), 0);
      EXPECT_FALSE(std::filesystem::exists(PassFilePath(DataPath())));
    }
  }
}

TEST_F(PrecalcCommandTwoBit, TheFinishedDataAreThoseOfTheByteForm) {
  TScriptedHost host;
  ASSERT_EQ(Run("Q", host), TPrecalcResult::Success);
  EXPECT_TRUE(host.m_vMessages.empty());
  EXPECT_EQ(TTempFolder::Read(DataPath()), QueenReference().m_sFinal);
  EXPECT_EQ(TTempFolder::Read(DataPath() + ".BIT_DATA"), QueenTwoBitReference().m_aWork.back());
  EXPECT_FALSE(std::filesystem::exists(PassFilePath(DataPath())));
  EXPECT_FALSE(std::filesystem::exists(DetailsFilePath(DataPath())));
  TGlobalRegisterPin pin(GetGlobalRegisterForType(PosTypeFromLetters("Q")));
  EXPECT_TRUE(pin);
}

TEST_F(PrecalcCommandTwoBit, AStoppedGenerationIsTakenUpWithEitherAnswer) {
  struct TCase {
    THostAnswer answer;
    int stoppedAfter;
  };
  for (const TCase c :
       {TCase{THostAnswer::Yes, 7}, TCase{THostAnswer::No, 7}, TCase{THostAnswer::No, 1}, TCase{THostAnswer::Yes, 2}}) {
    std::filesystem::remove_all(m_Folder.Path());
    std::filesystem::create_directory(m_Folder.Path());
    ASSERT_EQ(RunStoppedAfter(c.stoppedAfter), TPrecalcResult::Cancelled);
    ASSERT_EQ(Pass(PassFilePath(DataPath())), c.stoppedAfter);
    EXPECT_EQ(TTempFolder::Read(WorkFilePath(DataPath())), Reference().m_aWork[c.stoppedAfter]);
    EXPECT_EQ(GetGlobalRegisterForType(PosTypeFromLetters("Q")), nullptr);

    TScriptedHost host({c.answer});
    EXPECT_EQ(Run("Q", host), TPrecalcResult::Success);
    ASSERT_EQ(host.m_vQuestions.size(), 1u);
    EXPECT_NE(host.m_vQuestions[0].find("contains up to #" + std::to_string(c.stoppedAfter / 2 + 1) + "."),
              std::string::npos);
    EXPECT_EQ(TTempFolder::Read(DataPath()), QueenReference().m_sFinal) << static_cast<int>(c.answer);
    EXPECT_FALSE(std::filesystem::exists(PassFilePath(DataPath())));
  }
}

// Killed at every step of the save of pass 3 (the details file put on the
// disk, the marks, the pass number) and of the finish (the renames, the
// marker), the disk holds a state that the next run takes up, and that run
// ends with the data of one go.
TEST_F(PrecalcCommandTwoBit, ASaveKilledAtAnyStepLeavesAStateThatResumes) {
  SetFileStepHook(KillAtStep);
  {
    TScriptedHost host;
    ASSERT_EQ(Run("Q", host), TPrecalcResult::Success);
  }
  std::vector<int> saveEnds{0};
  for (std::size_t i = 0; i < g_Steps.size(); ++i)
    if (g_Steps[i].first == TFileStep::Rename && g_Steps[i].second == PassFilePath(DataPath()))
      saveEnds.push_back(static_cast<int>(i) + 1);
  const int passes = static_cast<int>(Reference().m_aWork.size()) - 1;
  ASSERT_EQ(static_cast<int>(saveEnds.size()) - 1, passes);
  const int total = static_cast<int>(g_Steps.size());
  std::vector<int> kills;
  for (int k = saveEnds[2] + 1; k <= saveEnds[3]; ++k) kills.push_back(k);
  for (int k = saveEnds[passes] + 1; k <= total; ++k) kills.push_back(k);
  ASSERT_GE(kills.size(), 10u);
  const std::uint64_t entries = TGlobalRegister(PosTypeFromLetters("Q")).GetEntryCount();
  for (const int kill : kills) {
    std::filesystem::remove_all(m_Folder.Path());
    std::filesystem::create_directory(m_Folder.Path());
    g_StepsLeft = kill;
    {
      TScriptedHost host;
      EXPECT_THROW(Run("Q", host), TKilled) << kill;
    }
    EXPECT_FALSE(IsPrecalcJobRunning());
    const int saved = Pass(PassFilePath(DataPath()));
    if (saved != -1 && std::filesystem::exists(WorkFilePath(DataPath()))) {
      // The marks of the pass the marker names, or of the one after it,
      // with the details file beside them.
      ASSERT_LE(saved, passes) << kill;
      const TSavedGeneration work = ReadSavedTwoBitGeneration(DataPath(), entries, TTwoBitFinish::PlainFile);
      ASSERT_EQ(work.m_State, TResumeState::Resumable) << kill;
      EXPECT_EQ(work.m_nPass, saved) << kill;
      const std::string bits(work.m_aValues.begin(), work.m_aValues.end());
      const bool same = bits == Reference().m_aWork[saved];
      const bool ahead = saved < passes && bits == Reference().m_aWork[saved + 1];
      EXPECT_TRUE(same || ahead) << kill << " pass " << saved;
    } else {
      // A finish cut short is completed when the next run reads the state.
      ReadSavedTwoBitGeneration(DataPath(), entries, TTwoBitFinish::PlainFile);
      EXPECT_EQ(TTempFolder::Read(DataPath()), QueenReference().m_sFinal) << kill;
      EXPECT_FALSE(std::filesystem::exists(PassFilePath(DataPath()))) << kill;
    }
    TScriptedHost host({THostAnswer::Yes});
    EXPECT_EQ(Run("Q", host), TPrecalcResult::Success) << kill;
    EXPECT_TRUE(host.m_vMessages.empty()) << kill << " " << host.m_vMessages[0];
    EXPECT_EQ(TTempFolder::Read(DataPath()), QueenReference().m_sFinal) << kill;
    EXPECT_FALSE(std::filesystem::exists(PassFilePath(DataPath()))) << kill;
    TGlobalRegisterPin pin(GetGlobalRegisterForType(PosTypeFromLetters("Q")));
    EXPECT_TRUE(pin) << kill << " " << LastGlobalRegisterLoadError();
  }
}

TEST_F(PrecalcCommandTwoBit, FailuresAreReportedAsFailures) {
  // A work file name held by a folder: the first save fails, silently in
  // this form, and nothing claims a saved pass.
  {
    std::filesystem::create_directory(WorkFilePath(DataPath()));
    TScriptedHost host;
    EXPECT_EQ(Run("Q", host), TPrecalcResult::Failure);
    EXPECT_TRUE(host.m_vMessages.empty());
    EXPECT_FALSE(std::filesystem::exists(PassFilePath(DataPath())));
    std::filesystem::remove(WorkFilePath(DataPath()));
  }
}

TEST(PrecalcQuestions, SlowSettingsAreAskedAbout) {
  const std::string packed =
      "Question|Option to use compressed data \"random access\" (ini: UseDataPackedForRandomAccess) is on - it slows "
      "down data generation process.\nDo you want to continue?\n\nNOTE: Select CANCEL, to continue with changed "
      "setting to force unpack data to memory (for better performance)";
  const std::string disk =
      "Question|There is an option on to use data from disk (ini: GlobalRegisterForceDiskAccess) that significatly "
      "slows down data generation.\nDo you want to continue?\n\nSelect CANCEL to continue with adjusted value of the "
      "parameter (to load data into memory)";
  const std::string path = "Question|There is an additional PrecalcPath = /data\nDo you want to continue?";
  struct TCase {
    std::uint8_t packed, disk;
    const char* precalcPath;
    std::deque<THostAnswer> answers;
    bool goesOn;
    std::vector<std::string> asked;
    std::uint8_t packedAfter, diskAfter;
  };
  using A = THostAnswer;
  const std::vector<TCase> cases = {
      {0, 0, "", {}, true, {}, 0, 0},
      {2, 1, "", {A::Yes, A::Yes}, true, {packed, disk}, 2, 1},
      {2, 1, "", {A::Cancel, A::Cancel}, true, {packed, disk}, 0, 0},
      {2, 1, "", {A::No}, false, {packed}, 2, 1},
      {0, 1, "/data", {A::Yes, A::No}, false, {disk, path}, 0, 1},
      {0, 0, "/data", {A::Yes}, true, {path}, 0, 0},
      {1, 0, "", {}, false, {packed}, 1, 0},  // nobody answers: declined
  };
  for (const TCase& c : cases) {
    TScriptedHost host(c.answers);
    TPrecalcSlowSettings settings;
    settings.m_ucUseDataPackedForRandomAccess = c.packed;
    settings.m_ucGlobalRegisterForceDiskAccess = c.disk;
    settings.m_sPrecalcPath = c.precalcPath;
    EXPECT_EQ(AskPrecalcSettingQuestions(host, settings), c.goesOn);
    EXPECT_EQ(host.m_vQuestions, c.asked);
    EXPECT_EQ(settings.m_ucUseDataPackedForRandomAccess, c.packedAfter);
    EXPECT_EQ(settings.m_ucGlobalRegisterForceDiskAccess, c.diskAfter);
  }
}

TEST(PrecalcQuestions, PawnsOnTheirPromotionRank) {
  struct TCase {
    std::vector<std::pair<int, std::uint8_t>> men;
    int expected;
  };
  const std::vector<TCase> cases = {
      {{}, 255},
      {{{60, WHITE_PAWN}}, 60},                    // e8
      {{{3, BLACK_PAWN}}, 3},                      // d1
      {{{3, WHITE_PAWN}, {60, BLACK_PAWN}}, 255},  // each on its own first rank: no promotion
      {{{60, WHITE_PAWN}, {3, BLACK_PAWN}}, 64},
      {{{56, WHITE_PAWN}, {63, WHITE_PAWN}}, 64},
      {{{52, WHITE_PAWN}, {60, WHITE_QUEEN}}, 255},  // e7 only
  };
  for (const TCase& c : cases) {
    std::uint8_t squares[64] = {};
    for (const auto& [square, code] : c.men) squares[square] = code;
    EXPECT_EQ(FindPawnOnPromotionRank(squares), c.expected);
  }
}

}  // namespace
