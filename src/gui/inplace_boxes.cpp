/*
 * Opens, commits and closes the edit boxes laid over the main window. Each box has a slot in the
 * window state that doubles as the sign that it is open, and some have an open mark besides.
 * Opening fills a slot through ShowInPlaceBox; closing empties it before the widget is deleted
 * later by the event loop. The number and tag boxes act on commit, while the description and
 * comment boxes write each typed change into the problem at once and leave the undo step or the
 * restore to their close functions. Enter and Escape go through the two functions at the end.
 */
#include "gui/inplace_boxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/file_commands.h"
#include "gui/gui_state.h"
#include "gui/inplace_edits.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/problem_navigation.h"
#include "gui/shown_board.h"
#include "gui/variants.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "problem/problem_file_writer.h"
#include "problem/variant_line_match.h"

namespace {

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

QString Q(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// NoInsert keeps typed text out of the item list; an editable combo box would otherwise add it on
// Enter.
QComboBox* MakeCombo(int x, int y, int width, int height) {
  auto* box = new QComboBox(g_MainWindow->Canvas());
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setGeometry(x, y, width, height);
  return box;
}

// The slot is emptied first, so the handler on the box's destruction finds another value there and
// leaves the state alone. Deletion is deferred because this can run inside one of the box's own
// signals.
void DestroyCombo(QComboBox*& box) {
  if (!box) return;
  QComboBox* gone = box;
  box = nullptr;
  gone->hide();
  gone->deleteLater();
}

// atoi's reading of a number at the start of a text.
std::int32_t LeadingNumber(const std::string& text) { return std::atoi(text.c_str()); }

// Reads "12. #3 ..." as 12. Text without a leading number reads as 0 and goes nowhere unless a
// problem 0 exists. False means that nothing was changed.
bool GoToNumberedProblem(const std::string& text) {
  const std::int32_t id = LeadingNumber(text);
  if (!g_ProblemFile.m_mapProblems.count(id)) return false;
  GoToProblem(id, true, true, true);
  return true;
}

// Shows the new box in its slot, its open mark (if it has one) set. A box
// that goes with its window leaves no state behind, unless a newer box
// holds the slot by then. The slot and the mark are asked again when the
// box goes: by then the window's state may be gone (the state kept without
// a window answers).
template <class TBox, class TSlot, class TMark>
void ShowInPlaceBox(TBox* box, TSlot slot, TMark openMark) {
  slot() = box;
  if (std::uint8_t* mark = openMark()) *mark = 1;
  QObject::connect(box, &QObject::destroyed, [box, slot, openMark] {
    if (slot() != box) return;
    slot() = nullptr;
    if (std::uint8_t* mark = openMark()) *mark = 0;
  });
  box->show();
  box->setFocus();
}

// For a box whose slot alone tells that it is open, such as the tag box.
std::uint8_t* NoOpenMark() { return nullptr; }

// Negative values count as 0, so the result is at least 1.
int DigitCount(std::int32_t value) { return static_cast<int>(std::to_string(std::max(value, 0)).size()); }

}  // namespace

void OpenProblemCombo(bool listMode) {
  if (!g_MainWindow || WindowState().m_pProblemListCombo) return;
  // A discarded new problem is gone: the box lists the problems left.
  if (AskSaveChanges(false) == ASK_CANCELLED) return;
  const TRect field = WindowState().m_ProblemNumberBox;
  // A last number of 250 has 3 digits, giving (3 + 2) * 10 = 50 pixels for the number box.
  const int width = (DigitCount(GetLastProblemId()) + 2) * 10 + (listMode ? 250 : 0);
  QComboBox* box = nullptr;
  if (listMode) {
    box = MakeCombo(400, field.top + 27, 234, 24);
  } else {
    // The box covers the whole number field and grows to the right only when the field is narrower
    // than the digits need.
    const int right = field.right - field.left >= width ? field.right : field.left + width;
    box = MakeCombo(field.left, field.top + 2, right - field.left, 24);
  }
  int selected = 0, index = 0;
  const TChessProblem* shown = CurrentProblemOrNull();
  for (const auto& [id, problem] : g_ProblemFile.m_mapProblems) {
    std::string item = std::to_string(id);
    // Plies become moves by rounding up: 5 plies give (5 + 1) / 2 = 3, shown as "12. #3 ...". The
    // number must stay in front, since choosing an item reads it back from the text.
    if (listMode && problem)
      item += ". #" + std::to_string((problem->m_nPlies + 1) / 2) + " " + problem->m_wsDescription.substr(0, 1000);
    box->addItem(Q(item));
    if (problem == shown) selected = index;
    ++index;
  }
  // Set before the signals are connected, so that preselecting the shown problem does not navigate
  // to it.
  box->setCurrentIndex(selected);
  // A choice by the user closes the list after going to the problem; a mere change of index goes
  // there and keeps the list open.
  QObject::connect(box, &QComboBox::activated, [](int) { OnProblemComboSelect(true); });
  QObject::connect(box, &QComboBox::currentIndexChanged, [](int) { OnProblemComboSelect(false); });
  ShowInPlaceBox(
      box, []() -> QComboBox*& { return WindowState().m_pProblemListCombo; },
      [] { return &ShownBoardState().m_bProblemListOpen; });
}

void CloseProblemCombo() {
  if (!WindowState().m_pProblemListCombo) return;
  DestroyCombo(WindowState().m_pProblemListCombo);
  // Cleared by hand: the handler on destruction does nothing once the slot is empty.
  ShownBoardState().m_bProblemListOpen = 0;
  if (g_ShownBoard) ShowBoard(g_ShownBoard, false, false);
}

void CommitProblemCombo() {
  QComboBox* box = WindowState().m_pProblemListCombo;
  if (!box) return;
  // An unknown number leaves the box open with its text, ready to be corrected. After a successful
  // move the tag and variant boxes close too, as they were opened for the problem just left.
  if (!GoToNumberedProblem(box->currentText().left(30).toStdString())) return;
  CloseProblemCombo();
  CloseTagCombo();
  CloseVariantNameBox();
}

void OnProblemComboSelect(bool confirmed) {
  QComboBox* box = WindowState().m_pProblemListCombo;
  if (!box || box->currentIndex() < 0) return;
  // Navigation closes the in-place lists; the list itself stays while the
  // selection merely moves.
  QComboBox* keep = box;
  // With the slot empty, CloseProblemCombo returns at once if navigation calls it, so the box
  // survives. The slot must be filled again before the confirmed close below, which would
  // otherwise find nothing to close.
  WindowState().m_pProblemListCombo = nullptr;
  const bool went = GoToNumberedProblem(keep->itemText(keep->currentIndex()).left(1023).toStdString());
  WindowState().m_pProblemListCombo = keep;
  if (went && confirmed) CloseProblemCombo();
}

void OpenTagCombo(bool removeMode) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || !g_MainWindow || WindowState().m_pTagCombo) return;
  std::vector<std::string> names;
  // Adding offers the known tags that the problem lacks (count 0), removing those that it has
  // (count 1).
  for (const std::string& tag : g_AllTags)
    if (problem->m_setTags.count(tag) == (removeMode ? 1u : 0u)) names.push_back(tag);
  // A tag held by the problem but absent from the global set is offered too, or it could not be
  // picked for removal.
  if (removeMode) {
    for (const std::string& tag : problem->m_setTags)
      if (!g_AllTags.count(tag)) names.push_back(tag);
    if (names.empty()) {
      ShowMessageBox(g_MainWindow,
                     T("Do tego problemu nie przypisano żadnych tagów", "No tags are assigned to this problem",
                       "Цій проблемі не призначено жодної мітки"),
                     CaptionInformation(), MB_ICONINFORMATION);
      return;
    }
  }
  QComboBox* box = MakeCombo(440, 100, 190, 22);
  // The mode travels with the box, where CommitTagBox reads it back.
  box->setProperty("removes", removeMode);
  for (const std::string& name : names) box->addItem(Q(name));
  // Set after the items, because adding the first item to an empty combo box puts that item's text
  // in the edit field. Selecting it all lets the first key typed replace the prompt.
  box->setEditText(Q(TagBoxPrompt(removeMode)));
  box->lineEdit()->selectAll();
  ShowInPlaceBox(
      box, []() -> QComboBox*& { return WindowState().m_pTagCombo; }, NoOpenMark);
}

void CloseTagCombo() {
  DestroyCombo(WindowState().m_pTagCombo);
  InvalidateMainWindow(false);
}

// An unknown tag to remove or a declined question returns early and keeps the box open with its
// text. A missing problem or an untouched prompt closes it without an edit.
void CommitTagBox() {
  QComboBox* box = WindowState().m_pTagCombo;
  TChessProblem* problem = CurrentProblemOrNull();
  if (!box || !problem) {
    CloseTagCombo();
    return;
  }
  const std::string tag = box->currentText().left(511).toStdString();
  const bool removes = box->property("removes").toBool();
  // The box as it opened names no tag to add.
  if (!removes && IsInPlacePrompt(tag)) {
    CloseTagCombo();
    return;
  }
  // For a removal, a tag that only this problem holds counts as known as well, matching the list
  // OpenTagCombo built.
  const bool known = g_AllTags.count(tag) != 0 || (removes && problem->m_setTags.count(tag) != 0);
  if (removes) {
    if (!known) {
      ShowMessageBox(g_MainWindow,
                     T("Wybierz z listy tag do usunięcia", "Select the tag to delete from the list",
                       "Виберіть зі списку мітку для видалення"),
                     CaptionInformation(), MB_ICONINFORMATION);
      return;
    }
    if (ShowMessageBox(g_MainWindow,
                       T("Czy na pewno chcesz usunąć ten tag z problemu?\n",
                         "Are you sure you want to delete the following tag from this problem?\n",
                         "Ви впевнені, що хочете видалити цю мітку з проблеми?\n") +
                           tag,
                       CaptionQuestion(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
      return;
    // Taken before the erase, while the problem still holds the tag.
    PushEditSnapshot(problem->m_pStartBoard, true);
    problem->m_setTags.erase(tag);
    // The global set keeps a tag as long as one problem uses it. Removing the tag from the last of
    // its problems drops it there too, so it is no longer offered.
    bool used = false;
    for (const auto& [id, other] : g_ProblemFile.m_mapProblems) used = used || (other && other->m_setTags.count(tag));
    if (!used) g_AllTags.erase(tag);
  } else {
    // Only a tag new to the global set needs a confirmation; a known one is added without a
    // question.
    if (!known &&
        ShowMessageBox(g_MainWindow,
                       T("Czy na pewno chcesz utworzyć nowy tag:\n", "Are you sure you want to create a new tag:\n",
                         "Ви впевнені, що хочете створити нову мітку:\n") +
                           tag,
                       CaptionQuestion(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
      return;
    PushEditSnapshot(problem->m_pStartBoard, true);
    problem->m_setTags.insert(tag);
    g_AllTags.insert(tag);
  }
  CloseTagCombo();
  RefreshControls();
}

void OpenDescriptionEditor() {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || !g_MainWindow || WindowState().m_bDescriptionEditOpen) return;
  TRect area = WindowState().m_DescriptionBox;
  // Narrows the box evenly from both sides, keeping its centre: a width of 600 shrinks by 20 a
  // step to 480, the first value not above 490.
  while (area.right - area.left > 490) {
    area.left += 10;
    area.right -= 10;
  }
  // Grows a low field evenly up and down: a height of 15 becomes 17, 19, then 21.
  while (area.bottom - area.top < 20) {
    --area.top;
    ++area.bottom;
  }
  auto* box = new QLineEdit(g_MainWindow->Canvas());
  box->setGeometry(area.left, std::max(area.top, 0), area.right - area.left, area.bottom - area.top);
  // CloseDescriptionEditor restores this text on cancel and compares against it on commit, so it
  // must be kept before the first key is typed.
  WindowState().m_sSavedDescription = problem->m_wsDescription;
  // The new problem's prompt is shown behind an empty box: what is typed
  // replaces it.
  if (IsNewProblemDescriptionPrompt(problem->m_wsDescription))
    box->setPlaceholderText(Q(problem->m_wsDescription));
  else
    box->setText(Q(problem->m_wsDescription));
  // textEdited is sent for the user's typing only, not for setText, so filling the box does not
  // write to the problem. The current problem is looked up at each change instead of being
  // captured.
  QObject::connect(box, &QLineEdit::textEdited, [](const QString& text) {
    // The problem holds what is typed at once; the header follows it.
    if (TChessProblem* shown = CurrentProblemOrNull()) shown->m_wsDescription = text.toStdString();
    InvalidateMainWindow(false);
  });
  ShowInPlaceBox(
      box, []() -> decltype(WindowState().m_pDescriptionEdit)& { return WindowState().m_pDescriptionEdit; },
      [] { return &WindowState().m_bDescriptionEditOpen; });
}

std::optional<TCommentTarget> CommentTargetAt(int index) {
  TChessProblem* problem = CurrentProblemOrNull();
  TChessboard* board = g_ShownBoard;
  if (!problem || !board || index < 0) return std::nullopt;
  std::vector<TMove> redo;
  {
    // Copies the redo moves under the lock, so that the matching below runs without it. A problem
    // without a redo list gets an empty one from operator[].
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    for (const TRedoMoveEntry& entry : EditHistoryState().m_RedoMoves[problem->m_nId].m_vEntries)
      redo.push_back(entry.m_Move);
  }
  const TVariant* best = nullptr;
  const int mainCount = MatchMainVariant(problem, board, redo);
  const int bestCount = BestVariantMatch(problem, board, redo, &best);
  const TVariant* main = GetMainVariant(problem);
  // The main variant wins as far as it matches. With a main match of 3 moves and a best match of
  // 5, index 2 takes the main variant, index 4 the best one, and index 5 has no target.
  const TVariant* target = index < mainCount && main ? main : index < bestCount ? best : nullptr;
  if (!target || static_cast<std::size_t>(index) >= target->m_vMoves.size()) {
    ShowMessageBox(g_MainWindow,
                   T("Komentarze można dodawać tylko do ruchów należących do wariantu",
                     "You can add comments only to moves that belong to a variant",
                     "Коментарі можна додавати лише до ходів, що належать до варіанту"),
                   CaptionInformation(), MB_ICONINFORMATION);
    return std::nullopt;
  }
  return TCommentTarget{target->m_wsName, static_cast<std::size_t>(index)};
}

void OpenMoveCommentEditor(const TCommentTarget& target) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || !g_MainWindow || WindowState().m_bCommentEditOpen) return;
  const auto variant = problem->m_mapVariants.find(target.m_sVariant);
  // The name and index may no longer fit the stored variants, so both are checked before the move
  // is touched.
  if (variant == problem->m_mapVariants.end() || target.m_nMove >= variant->second.m_vMoves.size()) return;
  TVariantMove& move = variant->second.m_vMoves[target.m_nMove];
  // The whole map is copied: on commit it is compared with the edited one and becomes the undo
  // state.
  WindowState().m_mapSavedVariants = problem->m_mapVariants;
  // Points into the variant's move vector, so that vector must not grow or be replaced while the
  // box is open.
  WindowState().m_pCommentTargetMove = &move;
  WindowState().m_sSavedComment = move.m_wsComment;
  WindowState().m_bCommentBracketRemoved = 0;
  auto* box = new QLineEdit(g_MainWindow->Canvas());
  box->setGeometry(50, 470, 570, 23);
  box->setText(Q(move.m_wsComment));
  // Takes ']' out as it is typed: "mate]" is kept as "mate". The setText call sends no textEdited,
  // so the handler does not call itself.
  QObject::connect(box, &QLineEdit::textEdited, [box](const QString& text) {
    QString kept = text;
    kept.remove(']');
    WindowState().m_bCommentBracketRemoved = kept != text ? 1 : 0;
    if (kept != text) box->setText(kept);
    if (TVariantMove* edited = WindowState().m_pCommentTargetMove) edited->m_wsComment = kept.toStdString();
    InvalidateMainWindow(false);
  });
  ShowInPlaceBox(
      box, []() -> decltype(WindowState().m_pCommentEdit)& { return WindowState().m_pCommentEdit; },
      [] { return &WindowState().m_bCommentEditOpen; });
}

void CommentLastMove() {
  TChessProblem* problem = CurrentProblemOrNull();
  TChessboard* board = g_ShownBoard;
  if (!problem || !board || !g_MainWindow || WindowState().m_bCommentEditOpen) return;
  if (board->m_usPliesLeft == board->m_usRootPlies) return;
  // Plies played, less one, is the index of the last move: with 6 plies at the root and 4 left, 2
  // were played and the index is 1.
  if (const auto target = CommentTargetAt(board->m_usRootPlies - board->m_usPliesLeft - 1))
    OpenMoveCommentEditor(*target);
}

// True means that a box was open at the start, even if a commit then kept it open, for example for
// an unknown number.
bool CommitOpenBoxes() {
  const bool any = WindowState().m_pProblemListCombo || WindowState().m_pTagCombo || WindowState().m_pVariantCombo ||
                   WindowState().m_bDescriptionEditOpen || WindowState().m_bCommentEditOpen;
  if (!any) return false;
  CommitProblemCombo();
  // Tested again here because a successful CommitProblemCombo has already closed the tag and
  // variant boxes.
  if (WindowState().m_pTagCombo) CommitTagBox();
  if (WindowState().m_pVariantCombo) CommitVariantNameBox();
  CloseDescriptionEditor(false);
  CloseCommentEditor(false);
  return true;
}

bool CancelOpenBoxes() {
  const bool any = WindowState().m_pProblemListCombo || WindowState().m_pTagCombo || WindowState().m_pVariantCombo ||
                   WindowState().m_bDescriptionEditOpen || WindowState().m_bCommentEditOpen;
  if (!any) return false;
  // The calls without a test cope with a box that is not open: they return early or, for the tag
  // box, find an empty slot.
  CloseProblemCombo();
  CloseTagCombo();
  if (WindowState().m_pVariantCombo) CloseVariantNameBox();
  // True restores the text saved when the box opened, undoing what was written to the problem
  // during typing.
  CloseDescriptionEditor(true);
  CloseCommentEditor(true);
  return true;
}
