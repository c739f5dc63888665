/*
 * Runs the small modal dialogs for saving a temporary register, for sort indications and for
 * entering a move, and carries out the save and load commands. Each Show function builds its
 * dialog and runs it; OnOk checks the input, stores the result outside the dialog and accepts,
 * while wrong input brings a message and leaves the dialog open. Results travel through
 * g_Settings, the problem itself or DialogInputs, because the dialog is gone when its Show
 * function returns. SaveShownTempRegister and LoadShownTempRegister work on the current problem
 * and, unless a file is to be chosen, agree on the path from PositionTempRegisterPath.
 */
#include "gui/small_dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "board/move_text.h"
#include "board/position_id.h"
#include "board/text_helpers.h"
#include "gui/busy_state.h"
#include "gui/file_dialogs.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/modal_dialogs.h"
#include "gui/settings_file.h"
#include "gui/status_text.h"
#include "gui/window_engine_host.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/sort_indication_text.h"
#include "session/tmp_reg_reader.h"
#include "session/tmp_reg_writer.h"

// One instance for the whole program: it carries the board into the sort indications dialog and
// the entered move out of the move dialog.
TDialogInputs& DialogInputs() {
  static TDialogInputs inputs;
  return inputs;
}

namespace {

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

// Decodes the bytes as UTF-8, which the Polish and Ukrainian texts depend on.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// OK and Cancel in a row, wired to the dialog's check and to reject.
template <typename TDialog>
QHBoxLayout* OkCancelRow(TDialog* dialog) {
  // The row has no parent yet; it gets its owner when the caller adds it to the dialog's layout.
  auto* row = new QHBoxLayout();
  auto* ok = new QPushButton(Q(T("&OK", "&OK", "&OK")), dialog);
  auto* cancel = new QPushButton(Q(T("&Anuluj", "&Cancel", "&Скасувати")), dialog);
  // Makes Enter in a text field act as OK.
  ok->setDefault(true);
  ok->setObjectName("ok");
  cancel->setObjectName("cancel");
  // Connected to OnOk and not to accept, so that the dialog closes only after its input has passed
  // the check.
  QObject::connect(ok, &QPushButton::clicked, dialog, &TDialog::OnOk);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

void Inform(QWidget* owner, const std::string& text) {
  ShowMessageBox(owner, text, CaptionInformation(), MB_ICONINFORMATION);
}

}  // namespace

// Opens with 32 MB and compression on each time, whatever was chosen before; the stored settings
// are not read back.
TSaveTempRegisterDialog::TSaveTempRegisterDialog(QWidget* owner) : QDialog(owner) {
  setWindowTitle(Q(T("Zapisz dane rejestru tymczasowego na dysk", "Save temporary register data to disk",
                     "Зберегти дані тимчасового реєстру на диск")));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      Q(T("Oczekiwany maks. rozmiar pliku:", "Excpected max.file size:", "Очікуваний макс. розмір файлу:")), this));
  auto* sizeRow = new QHBoxLayout();
  m_pSize = new QLineEdit("32", this);
  sizeRow->addWidget(m_pSize);
  sizeRow->addWidget(new QLabel("MB", this));
  layout->addLayout(sizeRow);
  m_pCompress = new QCheckBox(Q(T("Kompresuj dane", "Compress data", "Стискати дані")), this);
  m_pCompress->setChecked(true);
  layout->addWidget(m_pCompress);
  layout->addLayout(OkCancelRow(this));
}

void TSaveTempRegisterDialog::OnOk() {
  const std::string text = TrimSpaces(m_pSize->text().left(1022).toStdString());
  // Reads the leading digits only: 32abc gives 32 and 1.5 gives 1. Text without a leading number
  // gives 0 and is refused below together with negative values.
  const int size = std::atoi(text.c_str());
  if (size <= 0) {
    Inform(this, T("Nieprawidłowa wartość", "Invalid value", "Неправильне значення"));
    return;
  }
  // Written only after the check, so Cancel or a wrong value leaves both settings alone.
  // SaveShownTempRegister reads them once the dialog has been accepted.
  g_Settings.TmpRegSaveLimitMB = size;
  g_Settings.TmpRegSaveCompress = m_pCompress->isChecked() ? 1 : 0;
  accept();
}

TSortIndicationsDialog::TSortIndicationsDialog(QWidget* owner) : QDialog(owner) {
  setWindowTitle(Q(T("Wskazówki sortowania", "Sort indications", "Вказівки сортування")));
  auto* layout = new QVBoxLayout(this);
  m_pText = new QLineEdit(this);
  m_pText->setMaxLength(1023);
  // The board must be in DialogInputs before the dialog is built. Without a board or a problem the
  // field stays empty, and OK will act as Cancel.
  if (DialogInputs().m_pSortIndicationsBoard && ProblemOf(DialogInputs().m_pSortIndicationsBoard))
    m_pText->setText(Q(JoinSortIndications(ProblemOf(DialogInputs().m_pSortIndicationsBoard)->m_SortIndications)));
  layout->addWidget(m_pText);
  for (const char* line :
       {"Syntax: [ ~ ] [n.] [F] sqrFrom [| - | : | > ] sqrTo [ + | * ]",
        "Moves should be separated with a comma or semicolon.", "  ~ means a suggestion to sort this move as the worst",
        "  * only if this piece cannot be captured after the move",
        "  > means a move that is not a capture ('-' is for any move)", "  n is an optional move number"})
    layout->addWidget(new QLabel(line, this));
  layout->addLayout(OkCancelRow(this));
}

void TSortIndicationsDialog::OnOk() {
  TChessProblem* problem =
      DialogInputs().m_pSortIndicationsBoard ? ProblemOf(DialogInputs().m_pSortIndicationsBoard) : nullptr;
  if (!problem) {
    reject();
    return;
  }
  // The parser writes straight into the problem, so there is nothing to copy after accept. A
  // refused text shows the parser's message and can be corrected in the open dialog.
  try {
    // The parser leaves the indications as they were when it refuses.
    ParseSortIndications(problem->m_SortIndications, TrimSpaces(m_pText->text().toStdString()));
    accept();
  } catch (const std::exception& error) {
    Inform(this, error.what());
  }
}

TEnterMoveDialog::TEnterMoveDialog(QWidget* owner) : QDialog(owner) {
  setWindowTitle(Q(T("Wprowadź ruch", "Enter move", "Введіть хід")));
  // Clears the move of an earlier use, so that it cannot be taken for this dialog's answer.
  DialogInputs().m_EnteredMove = TMove{};
  auto* layout = new QVBoxLayout(this);
  m_pText = new QLineEdit(this);
  m_pText->setMaxLength(1023);
  layout->addWidget(m_pText);
  layout->addLayout(OkCancelRow(this));
}

void TEnterMoveDialog::OnOk() {
  try {
    // Parsed into a local first: when String2Move throws halfway, DialogInputs still holds the
    // empty move.
    TMove move{};
    // Castling is read as White's, whoever is to move.
    String2Move(move, TrimSpaces(m_pText->text().toStdString()), true);
    DialogInputs().m_EnteredMove = move;
    accept();
  } catch (const std::exception& error) {
    Inform(this, error.what());
  } catch (...) {
    // Exceptions of other types stop here as well, since OnOk runs as a Qt slot and Qt does not
    // support exceptions passing through its signal delivery.
    Inform(this, "An error occurred.");
  }
}

int ShowSaveTempRegisterDialog() {
  TSaveTempRegisterDialog dialog(g_MainWindow);
  return RunModalDialog(dialog);
}

int ShowSortIndicationsDialog(TChessboard* board) {
  // Has to precede the construction, because the constructor already reads the indications through
  // it.
  DialogInputs().m_pSortIndicationsBoard = board;
  TSortIndicationsDialog dialog(g_MainWindow);
  return RunModalDialog(dialog);
}

int ShowEnterMoveDialog() {
  TEnterMoveDialog dialog(g_MainWindow);
  const int result = RunModalDialog(dialog);
  // After Cancel or a closed window the caller finds an empty move, whatever the dialog had
  // stored.
  if (result != QDialog::Accepted) DialogInputs().m_EnteredMove = TMove{};
  return result;
}

// Asks in order for the size limit, the file and the overwriting. Leaving any of these dialogs
// without consent ends the command before the register is written.
void SaveShownTempRegister(bool chooseFile) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return;
  // Step 1: a running solve changes the register while it is written; say
  // so, and save all the same.
  if (IsCurrentProblemBusy() && !IsWholeSolvePaused(problem))
    ShowMessageBox(g_MainWindow,
                   T("Rozwiązywanie problemu w toku. Zatrzymaj je lub spauzuj przez zapisaniem rejestru tymczasowego",
                     "Analysis pending. Stop it or pause it before trying to save temporary data",
                     "Вирішується проблема. Зупиніть або призупиніть їх перед збереженням тимчасового реєстру"),
                   CaptionInformation(), MB_ICONINFORMATION);
  // Step 2: the size limit and the compression.
  if (ShowSaveTempRegisterDialog() != QDialog::Accepted) return;
  // Step 3: the position's own file, or one the user names.
  std::string path;
  if (chooseFile) {
    path = SaveFileDialog("tmpReg");
    // An empty path means that no file was chosen.
    if (path.empty()) return;
  } else {
    path = PositionTempRegisterPath(problem);
    // With an error_code a directory that cannot be made does not throw out of the command.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  }
  // Step 4: an existing file is replaced only when the user says so.
  std::error_code missing;
  // The error_code form does not throw; when the path cannot be examined it gives false, and the
  // command goes on without the question.
  if (std::filesystem::exists(path, missing) &&
      ShowMessageBox(
          g_MainWindow,
          T("Plik już istnieje. Czy chcesz go nadpisać?", "The file already exists. Do you want to overwrite it?",
            "Файл уже існує. Ви хочете перезаписати його?"),
          CaptionQuestion(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  // Step 5: the save.
  problem->m_Settings.m_nTmpRegSaveLimitMB = g_Settings.TmpRegSaveLimitMB;
  // The limit reaches the writer through the problem's settings, set just above, while the
  // compression goes as an argument.
  SaveTempRegister(WindowEngineHost(), problem, path, g_Settings.TmpRegSaveCompress != 0, false);
}

void LoadShownTempRegister(bool chooseFile) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return;
  // The solve writes to the register meanwhile.
  if (IsCurrentProblemBusy()) {
    ShowMessageBox(g_MainWindow,
                   T("Rozwiązywanie problemu w toku.", "Analysis is pending.", "Виконується вирішення задачі."),
                   CaptionInformation(), MB_ICONINFORMATION);
    return;
  }
  const std::string path = chooseFile ? OpenFileDialog("tmpReg") : PositionTempRegisterPath(problem);
  if (path.empty()) return;
  // The text is set, the window invalidated and the pending messages handled before the load, so
  // that the notice can be painted while this thread is still free.
  SetStatusText(T("Odczyt pliku...", "Loading file...", "Читання файлу..."));
  InvalidateMainWindow(true);
  PumpPendingMessages();
  AttachWindowHost(problem);
  LoadTempRegister(problem, path, false);
}

std::string PositionTempRegisterPath(const TChessProblem* problem) {
  // The id comes from the squares of the start board, not the board on show. Saving and loading
  // therefore meet at the same file, and problems with the same start squares share it.
  const std::string id = ToAlphanum6(TChessboardId(problem->m_pStartBoard->m_ucSquares));
  return ProcessInfo().m_sWorkingDirectory + "/SavedTmpRegisterData/" + id + "." + CasePatternKey(id) + ".tmpReg";
}
