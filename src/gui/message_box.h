#pragma once
// Message boxes in the form the commands are written in: a text, a caption,
// buttons and an icon chosen by flags, and the pressed button as result.
// Texts are always shown as plain text (they may come from files or the
// network). Tests install a hook that answers instead of a person.

#include <functional>
#include <string>

class QWidget;

// Buttons.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
// Icons.
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;

// Results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct TMessageBoxCall {
  std::string m_sText;     // UTF-8
  std::string m_sCaption;  // UTF-8
  unsigned m_uFlags = 0;
};

using TMessageBoxHook = std::function<int(const TMessageBoxCall&)>;

// Shows a modal box owned by `owner` (null: no owner) and returns the button
// pressed; closing the box counts as Cancel, or as OK / No when the box has
// no Cancel button.
int ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned flags);

// With a hook installed, every box is answered by the hook and nothing is
// shown. An empty hook restores the real boxes.
void SetMessageBoxHook(TMessageBoxHook hook);

// The captions of the three languages.
std::string CaptionInformation();  // "Informacja" / "Information" / "Інформація"
std::string CaptionQuestion();     // "Pytanie" / "Question" / "Питання"
std::string CaptionError();        // "Błąd" / "Error" / "Помилка"
std::string CaptionWarning();      // "Ostrzeżenie" / "Warning" / "Увага"
// "An error occurred" in every language, as start-up shows it.
inline constexpr const char* CAPTION_AN_ERROR_OCCURRED = "An error occurred";
