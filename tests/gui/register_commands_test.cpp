// The temporary register's menu commands: saved to the position's own file,
// emptied and read back, it answers as before; a busy problem's register is
// never loaded, and saving one warns first; an existing file is replaced
// only when the user agrees.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "board/fen_placement.h"
#include "command_window_fixture.h"
#include "gui/small_dialogs.h"
#include "register/aggregated_temporary_register.h"

namespace {

// Positions of the shown #2 (queen and king against king) with known
// answers at one and three plies.
struct TRegisterEntry {
  // Only the piece placement of a FEN. Side to move, castling and en passant are not part of it.
  const char* m_szPlacement;
  // The depth the answer is stored under. The entries use 1 and 3, while Answers also asks at 5.
  std::uint16_t m_usPlies;
  bool m_bMate;
};

// Mates and non-mates are mixed on purpose: the round-trip test requires both 1 and 0 among the
// answers.
constexpr TRegisterEntry kEntries[] = {
    {"4k3/8/4K3/8/8/8/8/Q7", 3, true}, {"4k3/8/4K3/8/8/8/8/1Q6", 1, false}, {"7k/8/6K1/8/8/8/8/Q7", 1, true},
    {"k7/8/8/8/8/8/8/KQ6", 3, false},  {"8/8/8/4k3/8/8/8/Q3K3", 3, false},
};

class RegisterCommands : public CommandWindowTest {
 protected:
  // The board is value-initialised, so every field the placement does not fill stays zero. EXPECT
  // is used because a fatal ASSERT cannot stand in a function that returns a value.
  static TChessboard Board(const char* placement) {
    TChessboard board{};
    EXPECT_TRUE(ReadFenPlacement(placement, board.m_ucSquares));
    return board;
  }
  // Every answer the register gives for the entries' boards, at 1 to 5 plies.
  static std::vector<std::uint8_t> Answers(TAggregatedTemporaryChessboardRegister& reg) {
    std::vector<std::uint8_t> answers;
    for (const TRegisterEntry& entry : kEntries) {
      const TChessboard board = Board(entry.m_szPlacement);
      // Odd depths 1, 3 and 5 for five boards give 15 answers in a fixed order, so two calls can
      // be compared as whole vectors.
      for (std::uint16_t plies = 1; plies <= 5; plies += 2) answers.push_back(reg.Lookup(plies, &board, 0, 0));
    }
    return answers;
  }
  void Fill() {
    TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(Shown());
    reg.SetSlotCount(0x400);
    for (const TRegisterEntry& entry : kEntries) {
      const TChessboard board = Board(entry.m_szPlacement);
      reg.Insert(entry.m_usPlies, &board, entry.m_bMate);
    }
  }
  // Accepts the save dialog's size and compression once it opens.
  static void AcceptSaveDialog() {
    // This only registers the reaction, so it has to be called before the command that opens the
    // dialog.
    WhenDialogOpens<TSaveTempRegisterDialog>([](TSaveTempRegisterDialog* dialog) { dialog->OnOk(); });
  }
  std::string OwnFile() { return PositionTempRegisterPath(Shown()); }
};

TEST_F(RegisterCommands, SavedClearedAndLoadedRegisterAnswersAsBefore) {
  Fill();
  // The same reference is read after clearing and loading, so both commands must change this
  // register in place.
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(Shown());
  const std::vector<std::uint8_t> before = Answers(reg);
  // Without both kinds of answer, comparing before and after could succeed on a register that
  // holds nothing useful.
  ASSERT_NE(std::count(before.begin(), before.end(), std::uint8_t{1}), 0);
  ASSERT_NE(std::count(before.begin(), before.end(), std::uint8_t{0}), 0);

  AcceptSaveDialog();
  Command(CMD_SAVE_TEMP_REGISTER);
  ASSERT_TRUE(std::filesystem::exists(OwnFile()));
  Command(CMD_CLEAR_TEMP_REGISTER);
  // 254 is what a lookup gives when nothing is stored. Seeing it everywhere shows that the later
  // match comes from the file.
  EXPECT_EQ(Answers(reg), std::vector<std::uint8_t>(before.size(), 254));
  Command(CMD_LOAD_TEMP_REGISTER);
  EXPECT_EQ(Answers(reg), before);
  EXPECT_EQ(LastMessage().rfind("File has been read: ", 0), 0u) << LastMessage();
}

TEST_F(RegisterCommands, ABusyProblemsRegisterIsNeverLoaded) {
  Fill();
  AcceptSaveDialog();
  // Saved while the problem is still idle, so a readable file exists and only the busy mark can be
  // the reason for the refusal.
  Command(CMD_SAVE_TEMP_REGISTER);
  Command(CMD_CLEAR_TEMP_REGISTER);
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(Shown());
  const std::vector<std::uint8_t> empty = Answers(reg);
  // Putting the id in the set marks the problem busy without starting a solve.
  BusyState().m_BusyProblems.m_setIds.insert(Shown()->m_nId);
  for (int command : {CMD_LOAD_TEMP_REGISTER, CMD_READ_TEMP_REGISTER}) {
    m_vMessages.clear();
    m_sDialogAnswer = OwnFile();
    Command(command);
    ASSERT_EQ(m_vMessages.size(), 1u);
    EXPECT_EQ(m_vMessages[0].m_sText, "Analysis is pending.");
    EXPECT_EQ(m_vMessages[0].m_sCaption, "Information");
    EXPECT_EQ(Answers(reg), empty);
  }
  BusyState().m_BusyProblems.m_setIds.clear();
}

TEST_F(RegisterCommands, SavingARunningProblemsRegisterWarnsAndStillSaves) {
  Fill();
  BusyState().m_BusyProblems.m_setIds.insert(Shown()->m_nId);
  AcceptSaveDialog();
  Command(CMD_SAVE_TEMP_REGISTER);
  // Cleared before the ASSERT, which would leave the test on failure and skip this line.
  BusyState().m_BusyProblems.m_setIds.clear();
  ASSERT_FALSE(m_vMessages.empty());
  EXPECT_EQ(m_vMessages[0].m_sText, "Analysis pending. Stop it or pause it before trying to save temporary data");
  EXPECT_TRUE(std::filesystem::exists(OwnFile()));
}

TEST_F(RegisterCommands, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  const std::string chosen = m_Dir.File("chosen.tmpReg");
  // The text is a marker and not register data, so any write to the file shows.
  TScratchWorkingDirectory::Write(chosen, "kept");
  Fill();
  m_sDialogAnswer = chosen;
  m_nOkCancelAnswer = IDCANCEL;
  AcceptSaveDialog();
  Command(CMD_SAVE_TEMP_REGISTER_AS);
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages[0].m_sText, "The file already exists. Do you want to overwrite it?");
  EXPECT_EQ(m_vMessages[0].m_sCaption, "Question");
  EXPECT_EQ(TScratchWorkingDirectory::Read(chosen), "kept");

  m_vMessages.clear();
  m_nOkCancelAnswer = IDOK;
  AcceptSaveDialog();
  // The file still exists, so the same question comes up again and this time gets IDOK.
  Command(CMD_SAVE_TEMP_REGISTER_AS);
  EXPECT_NE(TScratchWorkingDirectory::Read(chosen), "kept");
  EXPECT_EQ(LastMessage(), "File created: " + chosen);
}

}  // namespace
