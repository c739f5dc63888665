/*
 * Finishes the description and comment edits, finds FEN placements in text, and builds the
 * progress line of a register precalculation. The two close functions rely on the texts and
 * variants saved when their box opened: the problem already holds the typed change, so the saved
 * copy serves either to restore it or as the undo state. The FEN check reads a chosen file line by
 * line, looks each placement up in an index of the collection and writes the lines of the missing
 * ones to a second file. The prompts live here too, so that the code showing them and the code
 * recognizing them share one table.
 */
#include "gui/inplace_edits.h"

#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "board/global_register_registry.h"
#include "board/text_helpers.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/progress_panel.h"
#include "gui/status_text.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/problem_file.h"
#include "problem/problem_file_writer.h"
#include "problem/problem_services.h"

namespace {

// Lines of the FEN check are read in pieces of at most 2,046 bytes.
constexpr std::size_t kFenLineBytes = 2047;

// An open box closed and its mark cleared; false when none was open.
bool CloseOpenBox(std::uint8_t& open, QLineEdit*& box) {
  // The mark, not the pointer, decides whether a box is open. A second close returns false, and
  // the callers stop there without restoring or recording the edit again.
  if (!open) return false;
  open = 0;
  if (box) {
    box->hide();
    box->deleteLater();
    box = nullptr;
  }
  return true;
}

std::string ErrorOpeningFileText(const std::string& path) {
  return std::string(PickLanguageText("Błąd otwarcia pliku ", "Error opening file ", "Помилка відкриття файлу ")) +
         path;
}

bool IsPlacementLetter(char c) {
  switch (c) {
    case 'K':
    case 'Q':
    case 'R':
    case 'B':
    case 'N':
    case 'P':
    case 'k':
    case 'q':
    case 'r':
    case 'b':
    case 'n':
    case 'p':
      return true;
    default:
      return false;
  }
}

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// One prompt in Polish, English and Ukrainian.
struct TBoxPrompt {
  const char* m_szPolish;
  const char* m_szEnglish;
  const char* m_szUkrainian;
};

constexpr TBoxPrompt TAG_ADD_PROMPT = {"Wybierz lub wpisz tag", "Select or enter tag/label",
                                       "Виберіть або введіть мітку"};
constexpr TBoxPrompt TAG_REMOVE_PROMPT = {"Wybierz tag do usunięcia", "Select tag/label to remove",
                                          "Виберіть мітку для видалення"};
constexpr TBoxPrompt VARIANT_NAME_PROMPT = {"Wybierz/wpisz nazwę", "Select/enter name", "Виберіть/введіть назву"};
// A prompt missing from this table would be taken for typed text by IsInPlacePrompt.
constexpr TBoxPrompt BOX_PROMPTS[] = {TAG_ADD_PROMPT, TAG_REMOVE_PROMPT, VARIANT_NAME_PROMPT};

std::string InInterfaceLanguage(const TBoxPrompt& prompt) {
  return PickLanguageText(prompt.m_szPolish, prompt.m_szEnglish, prompt.m_szUkrainian);
}

}  // namespace

std::string TagBoxPrompt(bool removeMode) {
  return InInterfaceLanguage(removeMode ? TAG_REMOVE_PROMPT : TAG_ADD_PROMPT);
}

std::string VariantNameBoxPrompt() { return InInterfaceLanguage(VARIANT_NAME_PROMPT); }

// Blank text counts as a prompt, so it never becomes a tag. All three languages are compared,
// whichever one is in use now, and spaces around the text do not matter.
bool IsInPlacePrompt(std::string_view text) {
  const std::string trimmed = TrimSpaces(text);
  if (trimmed.empty() || IsNewProblemDescriptionPrompt(trimmed)) return true;
  return std::ranges::any_of(BOX_PROMPTS, [&](const TBoxPrompt& prompt) {
    return trimmed == prompt.m_szPolish || trimmed == prompt.m_szEnglish || trimmed == prompt.m_szUkrainian;
  });
}

void CloseDescriptionEditor(bool cancel) {
  // Step 1: close the description box, if open.
  if (!CloseOpenBox(WindowState().m_bDescriptionEditOpen, WindowState().m_pDescriptionEdit)) return;
  TChessProblem* problem = CurrentProblemOrNull();
  if (problem) {
    if (cancel) {
      // Step 2: a cancel restores the description as it was.
      problem->m_wsDescription = WindowState().m_sSavedDescription;
    } else if (problem->m_wsDescription != WindowState().m_sSavedDescription) {
      // Step 3: a changed description becomes an undoable edit.
      EditHistoryState().m_RedoStack.clear();
      // The problem already holds the new text, so the old one is passed along for the snapshot.
      // An unchanged description skips this and leaves the redo stack as it was.
      PushEditSnapshot(problem->m_pStartBoard, false, &WindowState().m_sSavedDescription);
      RefreshControls();
    }
  }
  // Step 4: redraw.
  InvalidateMainWindow(false);
}

void CloseCommentEditor(bool cancel) {
  // Step 1: close the comment box, if open.
  if (!CloseOpenBox(WindowState().m_bCommentEditOpen, WindowState().m_pCommentEdit)) return;
  TChessProblem* problem = CurrentProblemOrNull();
  // Cancel writes back only the one comment that was edited. Commit compares all variants with the
  // copy made at opening, so a comment typed and then put back to its old text leaves no undo
  // step.
  if (cancel) {
    // Step 2: a cancel restores the comment as it was.
    if (WindowState().m_pCommentTargetMove)
      WindowState().m_pCommentTargetMove->m_wsComment = WindowState().m_sSavedComment;
  } else if (problem && !VariantMapsEqual(problem->m_mapVariants, WindowState().m_mapSavedVariants)) {
    // Step 3: changed variants become an undoable edit.
    EditHistoryState().m_RedoStack.clear();
    PushEditSnapshot(problem->m_pStartBoard, false, nullptr, &WindowState().m_mapSavedVariants);
    RefreshControls();
  }
  // Step 4: redraw.
  InvalidateMainWindow(false);
  // Step 5: tell that ']' was taken out of the comment.
  if (WindowState().m_bCommentBracketRemoved)
    ShowMessageBox(g_MainWindow, "Komentarze nie mogą zawierać znaku ']'", CaptionInformation(), MB_ICONINFORMATION);
}

// Returns the length of the placement field at the start of the text, or 0 if there is none.
// "8/8/8/4k3/8/8/4K3/8 w" gives 19: 12 digits and letters plus 7 slashes. The other FEN fields are
// not looked at.
std::size_t FenPlacementLength(std::string_view text) {
  std::size_t i = 0;
  int whiteKings = 0, blackKings = 0;
  for (int rank = 0; rank < 8; ++rank) {
    if (rank > 0) {
      if (i >= text.size() || text[i] != '/') return 0;
      ++i;
    }
    int squares = 0;
    // Stops once the rank is full, but a digit can overshoot: "p8" counts 1 + 8 = 9 and is refused
    // below. A rank cut short, such as "ppp/", is refused by the same test.
    while (i < text.size() && squares < 8) {
      const char c = text[i];
      if (c >= '1' && c <= '8') {
        squares += c - '0';
      } else if (IsPlacementLetter(c)) {
        squares += 1;
        whiteKings += c == 'K';
        blackKings += c == 'k';
      } else {
        break;
      }
      ++i;
    }
    if (squares != 8) return 0;
  }
  // Exactly one king of each colour is required; this also turns away an empty board.
  if (whiteKings != 1 || blackKings != 1) return 0;
  // The field must end at white space or at the end of the text, so a longer word that merely
  // begins like a placement is refused.
  if (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') return 0;
  return i;
}

// Returns the placements in the order of the line, duplicates included.
std::vector<std::string> FindFenPlacements(std::string_view line) {
  std::vector<std::string> placements;
  std::size_t i = 0;
  while (i < line.size()) {
    // Step 4.1: skip white space.
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    // Step 4.2: keep a FEN placement that starts here.
    const std::size_t length = FenPlacementLength(line.substr(i));
    if (length) placements.emplace_back(line.substr(i, length));
    // Step 4.3: skip the rest of the word.
    ++i;
    while (i < line.size() && (IsAsciiAlnum(line[i]) || line[i] == '/')) ++i;
  }
  return placements;
}

// Three results are possible after the user agrees: no placement in the file, all of them present,
// or a list of the missing ones. Only the last opens the output file.
void CheckFensOfFile(const std::string& path) {
  const std::string caption = CaptionInformation();
  // Step 1: open the file, or say why not.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r"), &std::fclose);
  if (!file) {
    ShowMessageBox(g_MainWindow, ErrorOpeningFileText(path), caption, MB_ICONINFORMATION);
    return;
  }
  // Step 2: tell where the missing codes go, and let the user decline.
  const std::string out = path + ".FENNotFound.txt";
  if (ShowMessageBox(g_MainWindow,
                     "All the file will be searched for FEN codes and it will be verified if such positions are "
                     "present in the current .cp file opened by the program.\n\nFEN codes of the positions that were "
                     "not found will be written to file " +
                         out,
                     caption, MB_ICONQUESTION | MB_YESNO) != IDYES)
    return;
  // Steps 3 to 5: look every FEN of the file up in the collection; the missing ones are written out.
  std::size_t found = 0;
  std::vector<std::string> missing;
  try {
    // Built once before reading, so each placement costs one lookup instead of a walk through the
    // collection.
    const TPositionIndex placements = BuildPositionIndex();
    char buffer[kFenLineBytes];
    while (std::fgets(buffer, sizeof buffer, file.get())) {
      const std::string line(buffer);
      for (const std::string& placement : FindFenPlacements(line)) {
        ++found;
        // Keeps the whole line with its line end, not just the placement, so the output can be
        // written back unchanged. It is added once per missing placement: a line with two of them
        // appears twice, and the count in the report stays a count of placements.
        if (!placements.count(placement)) missing.push_back(line);
      }
    }
  } catch (...) {
    // What was gathered up to the exception is kept and reported by the steps below.
    ShowMessageBox(g_MainWindow, "Exception has been caught.", caption, MB_ICONINFORMATION);
  }
  file.reset();
  // Step 6: report what was found.
  if (found == 0) {
    ShowMessageBox(g_MainWindow, "No FEN codes found in this file", caption, MB_ICONINFORMATION);
    return;
  }
  if (missing.empty()) {
    ShowMessageBox(g_MainWindow,
                   "All FEN codes found in this file are already present in the current .cp file opened in program "
                   "window.",
                   caption, MB_ICONINFORMATION);
    return;
  }
  // Opened only when there is something to write; mode "w" replaces the content of an earlier list
  // of that name.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> output(std::fopen(out.c_str(), "w"), &std::fclose);
  if (!output) {
    ShowMessageBox(g_MainWindow, ErrorOpeningFileText(out), caption, MB_ICONINFORMATION);
    return;
  }
  for (const std::string& line : missing) std::fputs(line.c_str(), output.get());
  output.reset();
  ShowMessageBox(g_MainWindow,
                 std::to_string(found) + " FEN code(s) found.\n\n" + std::to_string(missing.size()) +
                     " of them were not found in the current .cp file opened in program window.\n\nList of these FEN "
                     "codes saved to file " +
                     out,
                 caption, MB_ICONINFORMATION);
}

// The register size is an estimate in bytes: 1000 entries give 1000 * 96 * 1.36986301369863, cut
// to 131506. The global registers are named only when they take memory.
std::string PrecalcProgressText(std::uint64_t registerEntries, std::uint64_t globalRegisterBytes,
                                std::int16_t mateNumber, double percent, bool flag, std::int16_t atLeast) {
  std::string text =
      "TR=" +
      FormatMemorySize(static_cast<std::uint64_t>(static_cast<double>(registerEntries) * 96 * 1.36986301369863));
  if (globalRegisterBytes != 0) text += " GR=" + FormatMemorySize(globalRegisterBytes);
  char progress[128];
  // A negative atLeast means that no lower bound is shown. Mate number 5 at 12.5 percent reads
  // "Searching for #5: 12.50%"; with atLeast 4 it reads "Searching for #5 (of at least #4) :
  // 12.50%".
  if (atLeast < 0)
    std::snprintf(progress, sizeof progress, "Searching for #%d%s: %0.2f%%", mateNumber, flag ? " (b)" : "", percent);
  else
    std::snprintf(progress, sizeof progress, "Searching for #%d%s (of at least #%d) : %0.2f%%", mateNumber,
                  flag ? " (b)" : "", atLeast, percent);
  return text + " " + progress;
}

void PrecalcProgressCallback(std::int16_t mateNumber, double percent, bool flag, std::int16_t atLeast) {
  // The entry count the progress panel last showed.
  std::uint64_t entries = 0;
  {
    // Held just long enough to copy the count; the text is built and messages are pumped after the
    // lock is released.
    std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProgressPanel);
    entries = ProgressPanel().m_uiShownRegisterEntries;
  }
  SetStatusText(PrecalcProgressText(entries, TotalGlobalRegisterMemory(), mateNumber, percent, flag, atLeast));
  InvalidateMainWindow(false);
  // Waiting messages are handled here only with one thread per level, after the redraw was asked
  // for, so the new status can be painted during the calculation.
  if (ProcessInfo().m_ullThreadsPerLevel == 1) PumpPendingMessages();
}

void InvalidateProgressPanel() { InvalidateClientRect(ProgressPanel().m_PanelRect); }
