#pragma once
// The Options dialog (command 170): the program-wide settings held in
// memory, applied at OK and also written to options.ini by "Save settings".
// Every field is checked in a fixed order; the first refused one shows its
// message, keeps the dialog open with that field focused for correction and
// leaves the settings as they were.

#include <QDialog>
#include <cstdint>
#include <map>
#include <string>

class QAbstractButton;
class QLabel;
class QLineEdit;

// The memory amount of a share: "%d MB" below 1000 MB, else "%0.1f GB".
std::string MemoryAmountText(std::uint32_t percent, std::uint64_t totalBytes);

// A text of decimal digits only (blanks around allowed); false otherwise.
bool ReadUnsignedText(const std::string& text, std::uint32_t& value);

class TOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TOptionsDialog(QWidget* owner);

  // The control with the dialog's id (edits, radio buttons, check boxes,
  // the two amount labels); null for an unknown id.
  QLineEdit* Edit(int id) const;
  QAbstractButton* Button(int id) const;
  QLabel* Label(int id) const;

  // Checks and applies the fields; true when every check passed.
  bool ApplyOptionsDialog(bool& threadsChanged);
  void OnOk();
  void OnSaveSettings();

 private:
  void UpdateAmount(int editId, int labelId);
  std::map<int, QLineEdit*> m_mapEdits;
  std::map<int, QAbstractButton*> m_mapButtons;
  std::map<int, QLabel*> m_mapLabels;
};

// Command 170.
int ShowOptionsDialog();
