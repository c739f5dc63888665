#pragma once
// The small modal dialogs of the main window: the size and compression of
// a saved temporary register (1006), the sort indications of a problem
// (1005) and one move typed for the manual engine control (1008), with
// their launchers, and the commands that save and read the temporary
// register. Each dialog checks what was typed at OK and stays open with a
// message when it is refused.

#include <QDialog>
#include <string>

#include "board/chessboard.h"
#include "board/move.h"

struct TChessProblem;
class QCheckBox;
class QLineEdit;

// Dialog 1006: "Excpected max.file size:" in MB and "Compress data".
class TSaveTempRegisterDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TSaveTempRegisterDialog(QWidget* owner);
  QLineEdit* SizeEdit() const { return m_pSize; }
  QCheckBox* CompressBox() const { return m_pCompress; }
  void OnOk();

 private:
  QLineEdit* m_pSize = nullptr;
  QCheckBox* m_pCompress = nullptr;
};

// Dialog 1005 over the problem of DialogInputs().m_pSortIndicationsBoard.
class TSortIndicationsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TSortIndicationsDialog(QWidget* owner);
  QLineEdit* TextEdit() const { return m_pText; }
  void OnOk();

 private:
  QLineEdit* m_pText = nullptr;
};

// Dialog 1008: the move goes to DialogInputs().m_EnteredMove.
class TEnterMoveDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TEnterMoveDialog(QWidget* owner);
  QLineEdit* TextEdit() const { return m_pText; }
  void OnOk();

 private:
  QLineEdit* m_pText = nullptr;
};

// What the small dialogs work on and give back.
struct TDialogInputs {
  TChessboard* m_pSortIndicationsBoard = nullptr;
  TMove m_EnteredMove{};  // from equal to to: no move
};

TDialogInputs& DialogInputs();

// Launchers: the dialog's result (QDialog::Accepted or Rejected).
int ShowSaveTempRegisterDialog();
int ShowSortIndicationsDialog(TChessboard* board);
int ShowEnterMoveDialog();

// Commands 178 (folder SavedTmpRegisterData, named by the position id) and
// 193 (a file the user chooses): the dialog, then the save.
void SaveShownTempRegister(bool chooseFile);
// Commands 179 (the position's own file, as 178 names it) and 194 (a file
// the user chooses): the file merged into the shown problem's temporary
// register, with the result in a box. Refused while the problem is solved.
void LoadShownTempRegister(bool chooseFile);
// The position's own register file: SavedTmpRegisterData in the working
// folder, the file named by the id of the problem's start position.
std::string PositionTempRegisterPath(const TChessProblem* problem);
