/*
 * Shows a modal box described by flag bits and translates the pressed button into a result code,
 * unless an installed hook answers instead. The hook is shared by all callers under a mutex. The
 * caption helpers pick the text of the current language.
 */
#include "gui/message_box.h"

#include <QMessageBox>
#include <QString>
#include <mutex>
#include <utility>

#include "platform/language.h"

namespace {

std::mutex g_HookMutex;
TMessageBoxHook g_Hook;

}  // namespace

void SetMessageBoxHook(TMessageBoxHook hook) {
  std::lock_guard<std::mutex> guard(g_HookMutex);
  g_Hook = std::move(hook);
}

int ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned flags) {
  {
    // The hook runs with the mutex held, so it must not call ShowMessageBox or SetMessageBoxHook
    // itself. The real box opens after the lock is released, since its event loop may lead back
    // here.
    std::lock_guard<std::mutex> guard(g_HookMutex);
    if (g_Hook) return g_Hook(TMessageBoxCall{text, caption, flags});
  }
  QMessageBox box(owner);
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromUtf8(text.c_str()));
  box.setWindowTitle(QString::fromUtf8(caption.c_str()));
  // The icon sits in the second hex digit and the buttons in the lowest: 0x34 gives 0x30, a
  // warning, and 0x4, Yes and No.
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      box.setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case MB_ICONWARNING:
      box.setIcon(QMessageBox::Warning);
      break;
    case MB_ICONINFORMATION:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  // The answer when the box ends without a recognised button; each button set below picks its own
  // refusal, and a lone OK keeps IDOK.
  int escape = IDOK;
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      escape = IDCANCEL;
      break;
    case MB_YESNOCANCEL:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      escape = IDCANCEL;
      break;
    case MB_YESNO:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      escape = IDNO;
      break;
    default:
      box.setStandardButtons(QMessageBox::Ok);
      break;
  }
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  if (!clicked) return escape;
  switch (box.standardButton(const_cast<QAbstractButton*>(clicked))) {
    case QMessageBox::Ok:
      return IDOK;
    case QMessageBox::Cancel:
      return IDCANCEL;
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    default:
      return escape;
  }
}

std::string CaptionInformation() { return PickLanguageText("Informacja", "Information", "Інформація"); }
std::string CaptionQuestion() { return PickLanguageText("Pytanie", "Question", "Питання"); }
std::string CaptionError() { return PickLanguageText("Błąd", "Error", "Помилка"); }
std::string CaptionWarning() { return PickLanguageText("Ostrzeżenie", "Warning", "Увага"); }
