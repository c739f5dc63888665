#pragma once
// The heuristics dialog: the special heuristics the engine chose for a root
// board, every one of them and its parameters open to change, the relaxation
// passes the engine would run (Show), and the choice to go on (OK) or stop
// the solve (Cancel). It edits the root board in place; what OK applies is
// what the search then uses. GUI thread only.

#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/move.h"
#include "gui/heuristics_fields.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
struct TChessboard;

class THeuristicsDialog : public QDialog {
  Q_OBJECT
 public:
  // The board must stay valid while the dialog may touch it: the guard is
  // taken around every access and tells whether the board may still be
  // used (false once its solve has gone on without the dialog).
  using TBoardGuard = std::function<bool(const std::function<void()>& access)>;

  THeuristicsDialog(QWidget* owner, TChessboard* board, int rootMoveCount, TMove* rootMoves, TBoardGuard guard);

  QAbstractButton* Button(int id) const;
  QLineEdit* Edit(int id) const;
  QLabel* Label(int id) const;

  // The controls as values, and the values onto the controls.
  THeuristicsFields Fields() const;
  void ShowFields(const THeuristicsFields& fields);

  // OK: the controls are applied; the dialog closes with 1 when every field
  // was valid. Cancel closes it with 2.
  void OnOk();
  void OnCancel();
  // Pass 1 and every relaxation pass the engine would run, in a box.
  void OnShowPasses();

  // Milliseconds the dialog has been open.
  std::uint64_t OpenMs() const;

 protected:
  void reject() override;

 private:
  void BuildControls();
  // As large as the controls ask for, but no larger than the screen.
  void FitToScreen();
  void ShowMessages(const std::vector<std::string>& messages);

  TChessboard* m_pBoard;
  int m_nRootMoveCount;
  TMove* m_pRootMoves;
  TBoardGuard m_Guard;
  std::uint64_t m_ullOpenedTick;
  std::map<int, QAbstractButton*> m_mapButtons;
  std::map<int, QLineEdit*> m_mapEdits;
  std::map<int, QLabel*> m_mapLabels;
  std::vector<QButtonGroup*> m_vRadioGroups;
};

// The text Show tells: "Pass 1: ..." and a paragraph for each relaxation
// pass ("Pass 1b", a "*" for a time-dependent one), with the closing note
// when some pass depends on the time. Works on the board itself, which
// keeps the last relaxed state.
std::string HeuristicsPassesText(TChessboard* board, int rootMoveCount, TMove* rootMoves);
