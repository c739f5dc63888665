/*
 * These commands read and change the shown board through the register of its position type. Each
 * one first checks that there is a board, and those that need a register pin it for as long as
 * they run. A position goes to the register as 64 squares and comes back as an index or a mate
 * length; in the other direction an index is turned into 64 squares, which are then put on the
 * shown board. The walk through the longest mate keeps its place between commands, while
 * everything else is worked out afresh on each call.
 */
#include "gui/global_register_commands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <mutex>
#include <vector>

#include "board/board_summary.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "board/text_helpers.h"
#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/shown_board.h"
#include "gui/status_text.h"
#include "platform/language.h"
#include "precalc/max_mate_indexes.h"
#include "precalc/max_mate_navigation.h"
#include "problem/chess_problem.h"

namespace {

void ShowInformation(const std::string& text) {
  ShowMessageBox(g_MainWindow, text, CaptionInformation(), MB_ICONINFORMATION);
}

const char* const kNoInformationOfType = "No information about positions of this type";

// The last ply of a line is White's, so an odd number of plies left means White moves: with 3 left
// it is White's turn, with 2 left Black's.
bool IsBlackToMove(const TChessboard* board) { return board->m_usPliesLeft % 2 == 0; }

// The register of the shown board's type, pinned for the caller; without
// one, null and the user told `missing`.
TGlobalRegisterPin ShownBoardRegisterOrSay(const char* missing) {
  // The consistency check comes before the lookup, so a board that fails it is reported like a
  // type without a register. Callers must test the pin before using it.
  TChessboard* board = g_ShownBoard;
  TGlobalRegisterPin reg;
  if (board != nullptr && IsBoardConsistent(board)) reg = TGlobalRegisterPin(GetGlobalRegister(board));
  if (!reg) ShowInformation(missing);
  return reg;
}

// A steady clock does not jump when the system time is changed. The value has meaning only as a
// difference from another tick of the same clock.
std::uint64_t NowMilliseconds() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

struct TRegisterStatusEntry {
  std::string m_sLetters;
  bool m_bAvailable = false;
  std::uint64_t m_nBytes = 0;
  TGlobalRegisterUse m_Use;
};

// The registry's entries in its order, read under its locks.
std::vector<TRegisterStatusEntry> DescribeLoadedGlobalRegisters() {
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::vector<TRegisterStatusEntry> entries;
  // The map lock is taken before the use lock; code that holds both at once has to keep this
  // order, or two threads can block each other for good.
  std::lock_guard<std::mutex> lock(registry.m_csMap);
  std::lock_guard<std::mutex> useLock(registry.m_csUse);
  for (const auto& [posType, reg] : registry.m_mapRegisters) {
    TRegisterStatusEntry entry;
    entry.m_sLetters = DecodePosTypeLetters(posType);
    // A type can be in the map with a null register. It is kept as an entry, so that the status
    // can list it as unavailable.
    entry.m_bAvailable = reg != nullptr;
    if (reg != nullptr) {
      entry.m_nBytes = reg->GetMemorySize();
      const auto use = registry.m_mapUse.find(reg);
      if (use != registry.m_mapUse.end()) entry.m_Use = use->second;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The walk through the longest mate of one register, with the running
// number of the position shown.
struct TMaxMateWalk {
  TMaxMateNavigation m_Navigation;
  const TGlobalRegister* m_pRegister = nullptr;
  std::uint64_t m_nPosType = 0;  // a register made anew at the same address is another one
  std::int64_t m_nCounter = 0;
};

TMaxMateWalk& MaxMateWalk() {
  static TMaxMateWalk walk;
  return walk;
}

std::string MaxMateCacheFolder() { return ProcessInfo().m_sWorkingDirectory + "/" + MAX_MATE_CACHE_FOLDER_NAME; }

// Moves of a step's stored value; an index whose data say no mate gives 0.
int StepMoves(const TMaxMateStep& step) {
  return step.m_Answer.m_Verdict == TGlobalRegisterVerdict::Mate ? step.m_Answer.Moves() : 0;
}

}  // namespace

void PutSquaresOnShownBoard(const std::uint8_t* squares) {
  TChessboard* board = g_ShownBoard;
  if (board == nullptr) return;
  // Exactly 64 bytes are read, so the caller must pass a full board. The summary is derived from
  // these squares and is recomputed before anything is redrawn from the board.
  std::copy(squares, squares + 64, board->m_ucSquares);
  RecomputeChessboardSummary(board, false);
  // The replay list no longer fits the men.
  if (const TChessProblem* problem = CurrentProblemOrNull()) {
    // The lock ends with this block, so it is not held during the refreshes below.
    std::lock_guard<std::mutex> lock(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves.erase(problem->m_nId);
  }
  RefreshShownPosition();
  InvalidateMainWindow(true);
  RefreshControls();
}

std::string GlobalRegisterStatusText() {
  std::string text =
      "Current size of global register in memory: " + std::to_string(TotalGlobalRegisterMemory() >> 20) + " MB";
  // Loads run one at a time and announce their size only once made, so no
  // load is ever counted here as pending.
  const std::vector<TRegisterStatusEntry> entries = DescribeLoadedGlobalRegisters();
  if (entries.empty()) return text;
  text += "\n\nDetails:\n";
  // Taken after the entries were copied: the subtraction below is unsigned, and a use recorded
  // later than this moment would wrap it to a huge number.
  const std::uint64_t now = NowMilliseconds();
  for (const TRegisterStatusEntry& entry : entries) {
    if (!entry.m_bAvailable) continue;
    // Whole mebibytes, rounded down: 1572864 bytes show as 1 MB, and anything under 1048576 as 0
    // MB.
    text += entry.m_sLetters + " " + std::to_string(entry.m_nBytes / 1048576) + " MB";
    if (entry.m_Use.m_nUseCount != 0)
      text += " AllocCount=" + std::to_string(entry.m_Use.m_nUseCount);
    else
      text += " LastAccess " + std::to_string((now - entry.m_Use.m_nLastUseTick + 500) / 1000) + " sec(s). ago";
    text += "\n";
  }
  for (const TRegisterStatusEntry& entry : entries)
    if (!entry.m_bAvailable) text += entry.m_sLetters + " - unavailable/redundant/not enough memory\n";
  return text;
}

void ShowGlobalRegisterStatus() { ShowInformation(GlobalRegisterStatusText()); }

void ShowPositionInfo() {
  const TChessboard* board = g_ShownBoard;
  if (board == nullptr) return;
  if (IsBlackToMove(board)) {
    ShowInformation("No information about positions before Black's move");
    return;
  }
  const TGlobalRegisterPin reg = ShownBoardRegisterOrSay(kNoInformationOfType);
  if (!reg) return;
  // Two values are no length and are sorted out first: 0 for no mate and GLOBAL_REGISTER_NO_ENTRY
  // for no data. Other values are plies, turned into White's moves by halving and adding 1: 1 ply
  // gives #1, 3 plies give 3 / 2 + 1 = #2.
  const std::uint16_t plies = reg->IsMateByIndex(board);
  const std::uint64_t index = reg->GetIndexOfSquares(board->m_ucSquares);
  std::string text = plies == 0                          ? "No checkmate in this position"
                     : plies == GLOBAL_REGISTER_NO_ENTRY ? "No data on this position"
                                                         : "#" + std::to_string(plies / 2 + 1);
  text += " (index of this position: " + std::to_string(index) + ")";
  SetStatusText(text);
  InvalidateMainWindow(false);
}

void StepPositionOfType(int step) {
  TChessboard* board = g_ShownBoard;
  // The boards of a busy problem belong to its solve.
  if (board == nullptr || IsCurrentProblemBusy()) return;
  if (IsBlackToMove(board)) {
    ShowInformation("No info about positions before Black's move");
    return;
  }
  const TGlobalRegisterPin reg = ShownBoardRegisterOrSay("No info on positions of this type");
  if (!reg) return;
  std::uint64_t index = reg->GetIndexOfSquares(board->m_ucSquares);
  if (index == GLOBAL_REGISTER_NO_INDEX) return;
  const std::uint64_t count = reg->GetEntryCount();
  // Unsigned: a step below index 0 leaves the range as well.
  for (index += static_cast<std::uint64_t>(step); index < count; index += static_cast<std::uint64_t>(step)) {
    std::uint8_t squares[64];
    int whiteKing = 0, blackKing = 0;
    if (!reg->SquaresOfIndex(index, squares, whiteKing, blackKing)) continue;
    PutSquaresOnShownBoard(squares);
    return;
  }
}

void PastePositionByIndex(const std::string& text) {
  if (g_ShownBoard == nullptr || IsCurrentProblemBusy()) return;
  const std::string digits = TrimSpaces(text);
  // No digits, or more than an unsigned 64-bit index holds: the text is
  // no index, and the user is told so in the program's own words.
  std::uint64_t index = 0;
  bool valid = !digits.empty();
  for (const char c : digits) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests for overflow before multiplying. With 1844674407370955161 read so far, a further 5
    // gives exactly the 64-bit maximum and is accepted, while a 6 lowers the limit to
    // 1844674407370955160 and is refused.
    if (c < '0' || c > '9' || index > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
      valid = false;
      break;
    }
    index = index * 10 + digit;
  }
  if (!valid) {
    ShowInformation("Expected a integer number");
    return;
  }
  const TGlobalRegisterPin reg = ShownBoardRegisterOrSay(kNoInformationOfType);
  if (!reg) return;
  // An index that is no position leaves the shown board as it was.
  std::uint8_t squares[64];
  int whiteKing = 0, blackKing = 0;
  // The range is tested first, so SquaresOfIndex is never asked about an index beyond the entries.
  if (index < reg->GetEntryCount() && reg->SquaresOfIndex(index, squares, whiteKing, blackKing))
    PutSquaresOnShownBoard(squares);
  InvalidateMainWindow(true);
}

void ResetMaxMateWalk() {
  TMaxMateWalk& walk = MaxMateWalk();
  walk.m_Navigation.Reset();
  walk.m_pRegister = nullptr;
  walk.m_nPosType = 0;
  walk.m_nCounter = 0;
}

void StepMaxMatePosition(bool previous) {
  TChessboard* board = g_ShownBoard;
  if (board == nullptr || IsCurrentProblemBusy()) return;
  if (board->m_usPliesLeft != board->m_usRootPlies) {
    ShowInformation(PickLanguageText("Ta funkcja jest dostępna tylko na startowej szachownicy problemu.",
                                     "This functionality is available only at the starting position of a problem.",
                                     "Ця функція доступна лише на початковій позиції проблеми."));
    return;
  }
  const TGlobalRegisterPin reg = ShownBoardRegisterOrSay(kNoInformationOfType);
  if (!reg) return;
  TMaxMateWalk& walk = MaxMateWalk();
  // The kept pointer is only compared, never followed, since the register may have gone since the
  // last step.
  const bool ours = walk.m_pRegister == reg.get() && walk.m_nPosType == reg->m_nPosType;
  // Only a forward step at the end of this register's own walk offers a restart. Answering
  // anything but Yes leaves both walk and board untouched.
  const bool restart = !previous && ours && !walk.m_Navigation.Indexes().empty() && walk.m_Navigation.AtEnd();
  if (restart && ShowMessageBox(g_MainWindow, "No more such positions. Restart search from beginning?",
                                CaptionQuestion(), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // Going back needs a walk of this register that went forward.
  if (previous && (!ours || walk.m_Navigation.Indexes().empty())) return;
  if (!ours || restart) {
    // The reset clears the register and type as well, so they are set after it; otherwise the next
    // step would not recognise the walk as its own.
    ResetMaxMateWalk();
    walk.m_pRegister = reg.get();
    walk.m_nPosType = reg->m_nPosType;
  }
  std::uint64_t skipped = 0;
  TMaxMateStep step;
  if (previous) {
    step = walk.m_Navigation.Previous(*reg.get(), {}, skipped, MaxMateCacheFolder());
    if (!step.m_bFound) return;
    // The number moves by the position shown plus those skipped, mirroring the forward step: from
    // 3, a step that skips 2 leads to 6, and going back over the same 2 returns to 3. A failed
    // step back has already returned, leaving the number alone.
    walk.m_nCounter -= 1 + static_cast<std::int64_t>(skipped);
  } else {
    step = walk.m_Navigation.Next(*reg.get(), {}, skipped, MaxMateCacheFolder());
    walk.m_nCounter += 1 + static_cast<std::int64_t>(skipped);
  }
  if (step.m_bFound) PutSquaresOnShownBoard(step.m_ucSquares);
  char text[96];
  std::snprintf(text, sizeof text, "#%d (%lld/%zu)", StepMoves(step), static_cast<long long>(walk.m_nCounter),
                walk.m_Navigation.Indexes().size());
  SetStatusText(text);
  InvalidateMainWindow(true);
}
