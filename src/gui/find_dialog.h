#pragma once
// The find dialog (command 156, Ctrl+F): the criteria of a problem search,
// checked at OK, then the search and the first problem found; F3 and
// Shift+F3 step through the problems found, and "Find similar positions"
// searches for positions like the shown one.

#include <QDialog>
#include <map>
#include <set>
#include <string>

#include "gui/problem_search.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFindDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TFindDialog(QWidget* owner);
  ~TFindDialog() override;

  // Controls by the dialog's ids: edits 710, 825 and the range edits;
  // check boxes 730, 735, 815, 816, 842, 855; lists 835, 836, 845.
  QLineEdit* Edit(int id) const;
  QCheckBox* Check(int id) const;
  QComboBox* List(int id) const;
  QLabel* ProgressLabel() const { return m_pProgress; }

  void OnOk();
  void OnStop();
  void OnReset();

 private:
  void FillFromCriteria();
  bool ReadRanges();
  std::map<int, QLineEdit*> m_mapEdits;
  std::map<int, QCheckBox*> m_mapChecks;
  std::map<int, QComboBox*> m_mapLists;
  QLabel* m_pProgress = nullptr;
  QPushButton* m_pOk = nullptr;
};

// Shows a problem found; true when it switched to one.
bool ShowSearchResult(bool first, bool back, bool silent);
// The similar-positions search on the shown position.
void SearchSimilarPositions();
// Command 156: the dialog and, after OK, the first result.
void RunFindCommand();
