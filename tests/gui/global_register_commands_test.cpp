// The window's commands on the global register: the status box, the stored
// value of the shown position, stepping through a register's positions by
// index and through its longest mates, and the verification of the data,
// of one class and of every class. The data are K+Q v K, generated into a
// folder of the test; its longest mate is the known mate in 10.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "board/global_register.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "command_window_fixture.h"
#include "gui/board_mouse.h"
#include "gui/board_moves.h"
#include "gui/busy_state.h"
#include "gui/global_register_commands.h"
#include "gui/precalc_verification_commands.h"
#include "gui/solve_thread.h"
#include "gui/window_engine_host.h"
#include "kqk_distances.h"
#include "move_test_helpers.h"
#include "platform/ticks.h"
#include "precalc/precalc_files.h"
#include "precalc/precalc_loader.h"
#include "precalc/precalc_verification.h"
#include "precalc/register_generation.h"
#include "problem/fen.h"
#include "square_names.h"
#include "temp_folder.h"

namespace {

// 1: Qg7 mates at once. 2: a rook, whose data the folder lacks.
const char* const kRegisterCollection =
    "UTF-8\n"
    "1 #2\n{\n\tDescription: Queen\n\tFEN: 7k/8/5K2/6Q1/8/8/8/8\n}\n"
    "2 #2\n{\n\tDescription: Rook\n\tFEN: 7k/8/5K2/6R1/8/8/8/8\n}\n";

constexpr int kQueenLongestMate = 10;
using namespace squarenames;

const std::string kNoInformation = "No information about positions of this type";

class GlobalRegisterWindow : public CommandWindowTest {
 protected:
  std::string CollectionText() const override { return kRegisterCollection; }
  void SetUp() override {
    CommandWindowTest::SetUp();
    TGenerationResult generated = GenerateMaterialClass("Q", {});
    ASSERT_TRUE(generated.m_bSuccess) << generated.m_sError;
    std::string error;
    ASSERT_TRUE(WritePlainDataFile(*generated.m_pRegister, DataPath(), error)) << error;
    m_sOriginal = TTempFolder::Read(DataPath());
    // Refused data files are named to the window, as the program has it.
    m_SavedLoadSettings = GetPrecalcLoadSettings();
    TPrecalcLoadSettings load;
    load.m_pHost = WindowEngineHost();
    SetPrecalcLoadSettings(load);
    InstallPrecalcLoader(m_Data.Path().string());
    // Answers by the text of the box; the fixture's answers otherwise.
    SetMessageBoxHook([this](const TMessageBoxCall& call) {
      m_vMessages.push_back(call);
      for (const auto& [start, answer] : m_vAnswers)
        if (call.m_sText.rfind(start, 0) == 0) return answer(call);
      const unsigned kind = call.m_uFlags & 0xF;
      if (kind == MB_YESNO || kind == MB_YESNOCANCEL) return m_nYesNoAnswer;
      return IDOK;
    });
    ResetMaxMateWalk();
    GoTo(1);
    SetStatusText("");
  }
  void TearDown() override {
    ResetMaxMateWalk();
    WindowState().m_ShownPosition.Release();
    UnloadGlobalRegisters(false);
    InstallGlobalRegisterLoader(nullptr, "");
    SetPrecalcLoadSettings(m_SavedLoadSettings);
    CommandWindowTest::TearDown();
  }
  // Every register unloaded; the window's pin goes first.
  static void UnloadAll() { UnloadGlobalRegistersOfWindow(); }
  void Answer(const std::string& start, int answer) {
    m_vAnswers.emplace_back(start, [answer](const TMessageBoxCall&) { return answer; });
  }
  std::string DataPath() const { return PlainDataFilePath(m_Data.Path().string(), "Q"); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TMessageBoxCall& call : m_vMessages) texts.push_back(call.m_sText);
    return texts;
  }
  static std::string Placement() {
    const std::string fen = GetFenString(g_ShownBoard, false);
    return fen.substr(0, fen.find(' '));
  }
  // The index the window reports for the shown position.
  std::string ShownIndex() {
    Command(CMD_POSITION_INFORMATION);
    const std::string text = GetStatusText();
    const std::size_t colon = text.find(": ");
    return colon == std::string::npos ? "" : text.substr(colon + 2, text.size() - colon - 3);
  }
  // The data file with one position of the longest mate marked "no mate";
  // its index.
  std::uint64_t DamageOneLongestMate() {
    std::string bytes = m_sOriginal;
    for (std::size_t i = 1; i < bytes.size(); ++i)
      if (static_cast<unsigned char>(bytes[i]) == kQueenLongestMate) {
        bytes[i] = 0;
        TTempFolder::Write(DataPath(), bytes);
        return i;
      }
    ADD_FAILURE() << "no mate in 10 stored";
    return 0;
  }
  std::string FailureList() const { return m_Dir.File(PrecalcFailureListName("Q")); }
  std::string Log() const { return TScratchWorkingDirectory::Read(ProcessInfo().m_sGuiLogPath); }

  TTempFolder m_Data;
  std::string m_sOriginal;
  TPrecalcLoadSettings m_SavedLoadSettings;
  std::vector<std::pair<std::string, std::function<int(const TMessageBoxCall&)>>> m_vAnswers;
};

TEST_F(GlobalRegisterWindow, TheStatusNamesTheLoadedAndTheMissingTypes) {
  UnloadAll();
  Command(CMD_GLOBAL_REGISTER_STATE);
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(LastMessage(), "Current size of global register in memory: 0 MB");
  EXPECT_EQ(m_vMessages[0].m_sCaption, "Information");
  // The shown position's register is pinned by the window; the rook's type
  // was asked for and has no data.
  GoTo(2);
  GoTo(1);
  Command(CMD_GLOBAL_REGISTER_STATE);
  EXPECT_EQ(LastMessage(),
            "Current size of global register in memory: 0 MB\n\nDetails:\nQ 0 MB AllocCount=1\n"
            "R - unavailable/redundant/not enough memory\n");
  const std::uint64_t released = GetTickCount64();
  WindowState().m_ShownPosition.Release();
  Command(CMD_GLOBAL_REGISTER_STATE);
  // The seconds since the release, rounded: 0 unless this machine was slow
  // in between, and never more than the test itself saw pass.
  const std::uint64_t since = GetTickCount64() - released;
  const std::string text = LastMessage();
  const std::string head = "\nQ 0 MB LastAccess ";
  const std::size_t at = text.find(head);
  const std::size_t end = text.find(" sec(s). ago\n", at);
  ASSERT_TRUE(at != std::string::npos && end != std::string::npos) << text;
  const std::string seconds = text.substr(at + head.size(), end - at - head.size());
  ASSERT_FALSE(seconds.empty()) << text;
  ASSERT_EQ(seconds.find_first_not_of("0123456789"), std::string::npos) << text;
  EXPECT_LE(std::stoull(seconds), (since + 500) / 1000) << text;
}

TEST_F(GlobalRegisterWindow, PositionInformationTellsTheStoredMateAndIndex) {
  ASSERT_TRUE(PressKey(QKeySequence("Ctrl+I")));
  EXPECT_TRUE(m_vMessages.empty());
  EXPECT_EQ(GetStatusText().rfind("#1 (index of this position: ", 0), 0u) << GetStatusText();
  // Black to move, and a type without data.
  ASSERT_TRUE(PlayMoveOnShownBoard(g5, a5, 0));
  Command(CMD_POSITION_INFORMATION);
  Command(CMD_NEXT_OF_TYPE);
  // A step shows the information after it, here the refusal again.
  const std::string blackToMove = "No information about positions before Black's move";
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{blackToMove, "No info about positions before Black's move", blackToMove}));
  m_vMessages.clear();
  GoTo(2);
  Command(CMD_POSITION_INFORMATION);
  Command(CMD_PREVIOUS_OF_TYPE);
  Command(CMD_MAX_MATE_NEXT);
  SetClipboard("1");
  Command(CMD_PASTE_BY_INDEX);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kNoInformation, "No info on positions of this type", kNoInformation,
                                               kNoInformation, kNoInformation}));
}

TEST_F(GlobalRegisterWindow, ADamagedDataFileGivesNoInformation) {
  TTempFolder::Write(DataPath(), std::string(7, '\x01'));
  UnloadAll();
  GoTo(2);
  GoTo(1);
  Command(CMD_POSITION_INFORMATION);
  EXPECT_EQ(Texts(), std::vector<std::string>{kNoInformation});
}

// The window loads its data through the same check as every search: a
// value changed behind its record's back is refused, named on the status
// line and in the program log, and the window has no information of it.
TEST_F(GlobalRegisterWindow, AValueChangedBehindItsRecordIsRefusedAndNamed) {
  const TPrecalcLoadSettings saved = GetPrecalcLoadSettings();
  TPrecalcLoadSettings settings = saved;
  // As the program reads its settings: data may stay on disk.
  settings.m_bForceDiskAccess = true;
  settings.m_bKeepLargeFilesOnDisk = true;
  SetPrecalcLoadSettings(settings);
  std::string bytes = m_sOriginal;
  bytes[bytes.find('\x07', 1)] = '\x08';
  TTempFolder::Write(DataPath(), bytes);
  UnloadAll();
  GoTo(2);
  GoTo(1);
  Command(CMD_POSITION_INFORMATION);
  SetPrecalcLoadSettings(saved);
  EXPECT_EQ(Texts(), std::vector<std::string>{kNoInformation});
  const std::string line =
      "Refused data file " + DataPath() + ": its values are not those its check record was written for";
  EXPECT_EQ(GetStatusText().rfind(line, 0), 0u) << GetStatusText();
  EXPECT_NE(Log().find(line), std::string::npos) << Log();
}

TEST_F(GlobalRegisterWindow, PastedIndexesPutTheirPositionUp) {
  const std::string index = ShownIndex();
  ASSERT_FALSE(index.empty());
  const std::string start = Placement();
  Command(CMD_NEXT_OF_TYPE);
  EXPECT_NE(Placement(), start);
  // The index with blanks around it brings the position back, as the
  // register orients it.
  SetClipboard(" " + index + " ");
  Command(CMD_PASTE_BY_INDEX);
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
  EXPECT_EQ(ShownIndex(), index);
  EXPECT_EQ(GetStatusText().rfind("#1 ", 0), 0u) << GetStatusText();
  const std::string pasted = Placement();

  struct TBadText {
    const char* m_szText;
    const char* m_szMessage;
    const char* m_szCaption;
  };
  // Texts that are no index get the program's own message, never the
  // text of a conversion's exception.
  const TBadText kBad[] = {
      {"12a", "Expected a integer number", "Information"},
      {"  ", "Expected a integer number", "Information"},
      {"", "Expected a integer number", "Information"},
      {"99999999999999999999999", "Expected a integer number", "Information"},
      {"18446744073709551616", "Expected a integer number", "Information"},
  };
  for (const TBadText& bad : kBad) {
    m_vMessages.clear();
    SetClipboard(bad.m_szText);
    Command(CMD_PASTE_BY_INDEX);
    ASSERT_EQ(m_vMessages.size(), 1u) << bad.m_szText;
    EXPECT_EQ(LastMessage(), bad.m_szMessage);
    EXPECT_EQ(m_vMessages[0].m_sCaption, bad.m_szCaption);
    EXPECT_EQ(Placement(), pasted);
  }
  // A picture and no text: the one box says so, nothing more follows.
  m_vMessages.clear();
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QGuiApplication::clipboard()->setImage(picture);
  Command(CMD_PASTE_BY_INDEX);
  ASSERT_EQ(m_vMessages.size(), 1u) << LastMessage();
  EXPECT_EQ(LastMessage(), "No text data in clipboard");
  EXPECT_EQ(m_vMessages[0].m_sCaption, "Information");
  EXPECT_EQ(Placement(), pasted);
  // A number beyond the register's indexes is no position: nothing moves.
  m_vMessages.clear();
  SetClipboard("4000000000");
  Command(CMD_PASTE_BY_INDEX);
  EXPECT_TRUE(m_vMessages.empty());
  EXPECT_EQ(Placement(), pasted);
}

TEST_F(GlobalRegisterWindow, StepsThroughTheIndexesAndStopsAtTheEnds) {
  const std::uint64_t index = std::stoull(ShownIndex());
  Command(CMD_NEXT_OF_TYPE);
  const std::uint64_t next = std::stoull(ShownIndex());
  EXPECT_GT(next, index);
  Command(CMD_PREVIOUS_OF_TYPE);
  EXPECT_EQ(std::stoull(ShownIndex()), index);
  // From the last position of the register nothing lies further on; from
  // the first nothing before.
  const TGlobalRegisterPin reg(GetGlobalRegisterForType(PosTypeFromLetters("Q")));
  ASSERT_TRUE(reg);
  const std::uint64_t count = reg->GetEntryCount();
  for (std::uint64_t last = count - 1;; --last) {
    SetClipboard(std::to_string(last));
    Command(CMD_PASTE_BY_INDEX);
    if (std::stoull(ShownIndex()) == last) break;
    ASSERT_GT(last, index);
  }
  const std::string end = Placement();
  const std::string endIndex = ShownIndex();
  Command(CMD_NEXT_OF_TYPE);
  EXPECT_EQ(Placement(), end);
  EXPECT_EQ(ShownIndex(), endIndex);
  EXPECT_TRUE(m_vMessages.empty());
}

TEST_F(GlobalRegisterWindow, WalksThePositionsOfTheLongestMate) {
  // Going back before any step forward does nothing.
  Command(CMD_MAX_MATE_PREVIOUS);
  EXPECT_EQ(GetStatusText(), "");
  Command(CMD_MAX_MATE_NEXT);
  const std::string first = GetStatusText();
  ASSERT_EQ(first.rfind("#10 (1/", 0), 0u) << first;
  const std::string total = first.substr(first.find('/') + 1);
  const std::string firstBoard = Placement();
  // The window's own value of the position agrees.
  Command(CMD_POSITION_INFORMATION);
  EXPECT_EQ(GetStatusText().rfind("#10 (index", 0), 0u) << GetStatusText();
  Command(CMD_MAX_MATE_NEXT);
  EXPECT_EQ(GetStatusText(), "#10 (2/" + total);
  EXPECT_NE(Placement(), firstBoard);
  Command(CMD_MAX_MATE_PREVIOUS);
  EXPECT_EQ(GetStatusText(), "#10 (1/" + total);
  EXPECT_EQ(Placement(), firstBoard);
  Command(CMD_MAX_MATE_PREVIOUS);
  EXPECT_EQ(Placement(), firstBoard);
  EXPECT_TRUE(m_vMessages.empty());

  // Past the last one the walk asks to start again.
  const int n = std::stoi(total);
  for (int i = 1; i < n; ++i) Command(CMD_MAX_MATE_NEXT);
  EXPECT_EQ(GetStatusText(), "#10 (" + std::to_string(n) + "/" + total);
  const std::string restart = "No more such positions. Restart search from beginning?";
  m_nYesNoAnswer = IDNO;
  Command(CMD_MAX_MATE_NEXT);
  EXPECT_EQ(Texts(), std::vector<std::string>{restart});
  EXPECT_EQ(GetStatusText(), "#10 (" + std::to_string(n) + "/" + total);
  m_nYesNoAnswer = IDYES;
  Command(CMD_MAX_MATE_NEXT);
  EXPECT_EQ(GetStatusText(), first);
  EXPECT_EQ(Placement(), firstBoard);
}

TEST_F(GlobalRegisterWindow, TheLongestMateIsWalkedOnlyAtTheStart) {
  ASSERT_TRUE(PlayMoveOnShownBoard(g5, a5, 0));
  Command(CMD_MAX_MATE_NEXT);
  Command(CMD_MAX_MATE_PREVIOUS);
  const std::string atStart = "This functionality is available only at the starting position of a problem.";
  EXPECT_EQ(Texts(), (std::vector<std::string>{atStart, atStart}));
  EXPECT_EQ(GetStatusText().find('#'), std::string::npos);
}

TEST_F(GlobalRegisterWindow, TheLongestMateIndexesAreCachedWhereTheFolderExists) {
  const std::filesystem::path folder = std::filesystem::path(m_Dir.Path()) / "MaxMateIndexesCache";
  std::filesystem::create_directory(folder);
  // Data held in memory are scanned every time; data read from disk once.
  const TPrecalcLoadSettings saved = GetPrecalcLoadSettings();
  TPrecalcLoadSettings settings = saved;
  settings.m_bForceDiskAccess = true;
  SetPrecalcLoadSettings(settings);
  UnloadAll();
  GoTo(2);
  GoTo(1);
  Command(CMD_MAX_MATE_NEXT);
  SetPrecalcLoadSettings(saved);
  const std::string first = GetStatusText();
  ASSERT_EQ(first.rfind("#10 (1/", 0), 0u) << first;
  // Cached: maximum and indexes, eight bytes each.
  const std::string cache = TScratchWorkingDirectory::Read((folder / "Q.idx").string());
  ASSERT_GE(cache.size(), 16u);
  EXPECT_EQ(cache[0], kQueenLongestMate);
  EXPECT_EQ(std::to_string(cache.size() / 8 - 1),
            first.substr(first.find('/') + 1, first.size() - first.find('/') - 2));
}

TEST_F(GlobalRegisterWindow, VerifiesTheShownClass) {
  m_nYesNoAnswer = IDCANCEL;  // the slow settings off, a fix asked about later
  Command(CMD_VERIFY_PRECALC);
  EXPECT_EQ(GetStatusText(), "Complete (0 fault(s) found, 0 fixable, 0 fixed)");
  EXPECT_FALSE(std::filesystem::exists(FailureList()));
  EXPECT_EQ(Texts().size(), 3u);
  EXPECT_EQ(m_vMessages[2].m_sText,
            "Should program try to fix data, in case an error is encountered?\n\nNote: select CANCEL to ask later");
  // The settings are back.
  EXPECT_EQ(g_Settings.UseDataPackedForRandomAccess, 2);
  EXPECT_EQ(g_Settings.GlobalRegisterForceDiskAccess, 1);
  EXPECT_FALSE(IsCurrentProblemBusy());
  EXPECT_FALSE(IsVerificationRunning());
  // Unfinished data: the longest mate stored is told first.
  m_vMessages.clear();
  Command(CMD_VERIFY_PARTIAL_PRECALC);
  EXPECT_EQ(LastMessage(), "Max. mate in the partially generated file is #10");
  EXPECT_EQ(GetStatusText(), "Complete (0 fault(s) found, 0 fixable, 0 fixed)");
}

TEST_F(GlobalRegisterWindow, ARepairRestoresADamagedValue) {
  struct TCase {
    int m_nFixAnswer;    // to the question before the run
    int m_nLaterAnswer;  // to the question at the fault, when asked
    bool m_bAsked;
    bool m_bFixed;
  };
  const TCase kCases[] = {
      {IDYES, IDNO, false, true},
      {IDNO, IDYES, false, false},
      {IDCANCEL, IDYES, true, true},
      {IDCANCEL, IDNO, true, false},
  };
  for (const TCase& c : kCases) {
    const std::uint64_t index = DamageOneLongestMate();
    const std::string damaged = TTempFolder::Read(DataPath());
    std::filesystem::remove(FailureList());
    UnloadAll();
    m_vMessages.clear();
    m_vAnswers.clear();
    Answer("Should program try to fix data", c.m_nFixAnswer);
    Answer("Error encountered. Try fix?", c.m_nLaterAnswer);
    m_nYesNoAnswer = IDCANCEL;
    Command(CMD_VERIFY_PRECALC);
    EXPECT_EQ(GetStatusText(),
              std::string("Complete (1 fault(s) found, 1 fixable, ") + (c.m_bFixed ? "1" : "0") + " fixed)");
    const std::vector<std::string> texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Error encountered. Try fix?"), c.m_bAsked ? 1 : 0);
    EXPECT_EQ(TTempFolder::Read(DataPath()), c.m_bFixed ? m_sOriginal : damaged);
    // Listed: the index, the men, the stored and the recomputed plies.
    const std::string list = TScratchWorkingDirectory::Read(FailureList());
    EXPECT_EQ(list.rfind(std::to_string(index) + ",", 0), 0u) << list;
    EXPECT_NE(list.find(",0,19\n"), std::string::npos) << list;
    TTempFolder::Write(DataPath(), m_sOriginal);
  }
}

TEST_F(GlobalRegisterWindow, ASecondPassLooksOnlyAtTheListedIndexes) {
  // Two damaged longest mates: one said to be no mate, one a mate in 9.
  const std::uint64_t noMate = DamageOneLongestMate();
  std::string bytes = TTempFolder::Read(DataPath());
  std::uint64_t shorter = 0;
  for (std::size_t i = noMate + 1; i < bytes.size() && shorter == 0; ++i)
    if (static_cast<unsigned char>(bytes[i]) == kQueenLongestMate) shorter = i;
  ASSERT_NE(shorter, 0u);
  bytes[shorter] = kQueenLongestMate - 1;
  TTempFolder::Write(DataPath(), bytes);
  // The first pass's list names the first only.
  TScratchWorkingDirectory::Write(FailureList(), std::to_string(noMate) + ",x,0,19\n");
  const std::string question = "Unempty log file PrecalcFailuresQ.txt already exists\nApply second-pass fixes to data?";
  Answer(question, IDYES);
  Answer("Should program try to fix data", IDYES);
  m_nYesNoAnswer = IDCANCEL;
  Command(CMD_VERIFY_PRECALC);
  const std::vector<std::string> texts = Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), question), 1);
  EXPECT_EQ(GetStatusText(), "Complete (1 fault(s) found, 1 fixable, 1 fixed)");
  const std::string second = TScratchWorkingDirectory::Read(m_Dir.File(PrecalcFailureListName("Q", true)));
  EXPECT_EQ(second.rfind(std::to_string(noMate) + ",", 0), 0u) << second;
  EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 1);
  EXPECT_EQ(static_cast<unsigned char>(TTempFolder::Read(DataPath())[noMate]), kQueenLongestMate);
  // With a second pass's list there already, the lists are merged by hand
  // first: nothing runs.
  SetStatusText("");
  m_vMessages.clear();
  Command(CMD_VERIFY_PRECALC);
  EXPECT_EQ(LastMessage(),
            "Istnieje plik 2-giego passu PrecalcFailuresQ_pass2.txt\n\n Zmerge'uj go ręcznie z plikiem 1-szego "
            "passu PrecalcFailuresQ.txt");
  // No verification result: the status line names only the file, still
  // damaged, that the window refused when it took the position up again.
  EXPECT_EQ(GetStatusText().rfind("Refused data file " + DataPath() + ": ", 0), 0u) << GetStatusText();
  // Declining the second pass runs a first pass over every index.
  m_vAnswers.clear();
  Answer(question, IDNO);
  Answer("Should program try to fix data", IDNO);
  Command(CMD_VERIFY_PRECALC);
  EXPECT_EQ(GetStatusText(), "Complete (1 fault(s) found, 0 fixable, 0 fixed)");
}

TEST_F(GlobalRegisterWindow, AStoppedVerificationIsCancelled) {
  DamageOneLongestMate();
  m_nYesNoAnswer = IDCANCEL;
  // The stop arrives while the worker waits for the answer.
  m_vAnswers.emplace_back("Error encountered. Try fix?", [this](const TMessageBoxCall&) {
    Command(CMD_STOP);
    return IDNO;
  });
  Command(CMD_VERIFY_PRECALC);
  EXPECT_EQ(GetStatusText(), "Cancelled");
  EXPECT_EQ(LastMessage(), "Check failed because of the following reason:\nCancelled by user");
  EXPECT_EQ(m_vMessages.back().m_sCaption, "Error");
  EXPECT_FALSE(IsCurrentProblemBusy());
}

TEST_F(GlobalRegisterWindow, VerificationRefusalsAreTold) {
  m_nYesNoAnswer = IDYES;
  g_Settings.UseDataPackedForRandomAccess = 0;
  g_Settings.GlobalRegisterForceDiskAccess = 0;
  // No data of the shown type.
  GoTo(2);
  Command(CMD_VERIFY_PRECALC);
  EXPECT_EQ(LastMessage(), kNoInformation);
  // A damaged file.
  GoTo(1);
  TTempFolder::Write(DataPath(), std::string(7, '\x01'));
  m_vMessages.clear();
  Command(CMD_VERIFY_PRECALC);
  EXPECT_EQ(LastMessage().rfind("Check failed because of the following reason:\n", 0), 0u) << LastMessage();
  EXPECT_EQ(GetStatusText(), "Cancelled");
  // Declined: nothing runs.
  g_Settings.UseDataPackedForRandomAccess = 2;
  m_nYesNoAnswer = IDNO;
  SetStatusText("");
  m_vMessages.clear();
  Command(CMD_VERIFY_PRECALC);
  EXPECT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(GetStatusText(), "");
  EXPECT_FALSE(IsCurrentProblemBusy());
}

const std::string kMissingThree =
    "List of missing precalculated data for positions with 3 pieces without pawns:\nR\n\nShould program look for "
    "missing precalculated data for positions with more pieces?";
const std::string kVerifyQuestion =
    "Should correctness of data be verified?\n\n(it would slow down significantly - in case of error detection, "
    "error logs will be created)";

TEST_F(GlobalRegisterWindow, TheFileCheckListsWhatIsMissing) {
  m_nYesNoAnswer = IDNO;
  Command(CMD_CHECK_PRECALC_FILES);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kVerifyQuestion, kMissingThree}));
  EXPECT_EQ(Log().find("Starting verification"), std::string::npos);
  // Going on lists the classes with a pawn next.
  m_vMessages.clear();
  m_vAnswers.clear();
  Answer("List of missing precalculated data for positions with 3 pieces without", IDYES);
  Command(CMD_CHECK_PRECALC_FILES);
  ASSERT_EQ(m_vMessages.size(), 3u);
  EXPECT_EQ(m_vMessages[2].m_sText.rfind("List of missing precalculated data for positions with 3 pieces with "
                                         "pawns:\nP\n\n",
                                         0),
            0u)
      << m_vMessages[2].m_sText;
}

TEST_F(GlobalRegisterWindow, TheFileCheckVerifiesThePresentClasses) {
  Answer(kVerifyQuestion, IDYES);
  m_nYesNoAnswer = IDNO;
  const std::string before = Placement();
  Command(CMD_CHECK_PRECALC_FILES);
  // No question of a job in the batch.
  EXPECT_EQ(Texts(), (std::vector<std::string>{kVerifyQuestion, kMissingThree}));
  const std::string log = Log();
  EXPECT_NE(log.find("Starting verification of precalculated data for position type Q\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Verification of precalculated data for position type Q complete - all OK\n"), std::string::npos)
      << log;
  // The shown board is left on the class's sample board.
  EXPECT_EQ(Placement(), "5K1k/8/8/8/8/8/Q7/8");
  EXPECT_NE(Placement(), before);
  EXPECT_FALSE(IsCurrentProblemBusy());

  // From a class without data on, nothing is verified; from the queen's on,
  // the queen's data are.
  std::filesystem::remove(ProcessInfo().m_sGuiLogPath);
  GoTo(2);
  m_vMessages.clear();
  Command(CMD_CHECK_PRECALC_FILES_RESUME);
  EXPECT_EQ(Texts(), std::vector<std::string>{kMissingThree});
  EXPECT_EQ(Log().find("Starting verification"), std::string::npos);
  DamageOneLongestMate();
  GoTo(1);
  Command(CMD_CHECK_PRECALC_FILES_RESUME);
  EXPECT_NE(Log().find("Verification of precalculated data for position type Q complete: 1 failure(s) detected\n"),
            std::string::npos)
      << Log();
  // The batch never repairs.
  EXPECT_NE(TTempFolder::Read(DataPath()), m_sOriginal);
  EXPECT_EQ(LastVerificationFaults(), 1u);
}

}  // namespace

namespace {

// K+Q v K at #10, analysed after 1.Qh1-b7 Ke8-d8: the position analysis
// answers from the data, and every group of keys is labelled with the
// mate length an independent K+Q v K table gives from the board shown.
class KqkPositionAnalysis : public GlobalRegisterWindow {
 protected:
  std::string CollectionText() const override {
    return "UTF-8\n1 #10\n{\n\tDescription: Queen\n\tFEN: 4k3/8/8/8/8/8/8/K6Q\n}\n";
  }
};

TEST_F(KqkPositionAnalysis, EveryGroupSaysTheMateLengthFromTheBoardShown) {
  constexpr int a1 = 0, b7 = 49, h1 = 7, e8 = 60, d8 = 59;
  ASSERT_TRUE(PlayMoveOnShownBoard(h1, b7, 0));
  ASSERT_TRUE(PlayMoveOnShownBoard(e8, d8, 0));
  TChessboard* analysed = g_ShownBoard;
  // The table's length of every White move, in moves from the board shown.
  std::map<std::string, int> lengths;
  const kqk::TTable& table = kqk::Table();
  for (const kqk::TWhiteMove& move : table.WhiteMoves({a1, b7, d8})) {
    const int mated = table.BlackMatedIn(move.after);
    if (mated != kqk::kUnknown) lengths[kqk::SquareName(move.from) + kqk::SquareName(move.to)] = mated + 1;
  }
  ASSERT_FALSE(lengths.empty());
  const std::regex group(R"((^| \| | >> )#(\d+) ([^|>]*?)(?=$| \| | >> ))");
  const std::regex move(R"(([a-h][1-8])-([a-h][1-8]))");
  for (const int command : {CMD_START, CMD_START_ALL_SOLUTIONS}) {
    SCOPED_TRACE(command);
    Command(command);
    ASSERT_TRUE(ServeUntil(
        [] { return !IsCurrentProblemBusy() && !AnySolveRunning() && !Presentation().m_bAnimationRunning.load(); }));
    std::string text = GetStatusText();
    const std::string tail = " (from register)";
    ASSERT_GT(text.size(), tail.size());
    ASSERT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    text.resize(text.size() - tail.size());
    // The groups cover the whole text, each led by its label, shortest
    // first: those within the 17 plies left, then the longer ones.
    std::map<std::string, int> listed;
    int previous = 0;
    std::size_t covered = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), group); it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      EXPECT_EQ(static_cast<std::size_t>(m.position(0)), covered) << text;
      covered = static_cast<std::size_t>(m.position(0) + m.length(0));
      const int label = std::stoi(m[2]);
      EXPECT_GT(label, previous) << text;
      EXPECT_EQ(m[1] == " >> ", label > 9) << text;
      previous = label;
      const std::string moves = m[3];
      for (auto mv = std::sregex_iterator(moves.begin(), moves.end(), move); mv != std::sregex_iterator(); ++mv) {
        const std::string coordinates = (*mv)[1].str() + (*mv)[2].str();
        EXPECT_EQ(label, lengths[coordinates]) << coordinates << " in " << text;
        listed[coordinates] = label;
      }
    }
    EXPECT_EQ(covered, text.size()) << text;
    EXPECT_EQ(listed, lengths) << text;
    // The shortest key is played.
    ASSERT_NE(g_ShownBoard, analysed);
    const int shortest = std::min_element(lengths.begin(), lengths.end(), [](const auto& a, const auto& b) {
                           return a.second < b.second;
                         })->second;
    EXPECT_EQ(lengths[movetest::MoveText(g_ShownBoard->m_LastMove)], shortest);
    UndoMove(true, false);
    ASSERT_EQ(g_ShownBoard, analysed);
  }
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
}

}  // namespace
