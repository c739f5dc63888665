/*
 * Collects search criteria in a dialog, runs the search and leads the user through the problems
 * found. The parts share FindState(): the dialog is filled from its criteria, OnOk writes the
 * input back and passes it to SearchProblems, and ShowSearchResult reads the results and moves on
 * from the shown problem. RunFindCommand shows results only after the dialog was accepted, which
 * OnOk does even when the search failed. m_bRunning marks a search in progress, and the Stop
 * button clears it. The search for similar positions bypasses the dialog and uses criteria of its
 * own.
 */
#include "gui/find_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <limits>

#include "board/fen_placement.h"
#include "board/special_heuristic_bits.h"
#include "board/special_heuristic_names.h"
#include "board/text_helpers.h"
#include "gui/busy_state.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/modal_dialogs.h"
#include "gui/move_texts.h"
#include "gui/problem_navigation.h"
#include "gui/shown_board.h"
#include "gui/status_text.h"
#include "gui/widget_by_id.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/problem_file.h"

namespace {

TFindDialog* g_FindDialog = nullptr;

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

void Inform(QWidget* owner, const std::string& text) {
  ShowMessageBox(owner, text, CaptionInformation(), MB_ICONINFORMATION);
}

// One range row: label, from and to edit ids, message, defaults.
struct TRangeRow {
  int fromId, toId;
  int index;  // into the count ranges; -1 for the stipulation
  const char* polish;
  const char* english;
  const char* ukrainian;
};

// The order of this table matters twice. The constructor's rowRanges names entries by position, so
// inserting or moving a row here means renumbering there. ReadRanges stops at the first bad row,
// so the order also decides which message the user sees.
constexpr TRangeRow kRanges[] = {
    {744, 748, -1, "Niepoprawna liczba ruchów", "Improper number of moves", "Неправильна кількість ходів"},
    {754, 758, CR_PIECES, "Niepoprawna liczba bierek na szachownicy.", "Improper number of pieces on chessboard.",
     "Неправильна кількість фігур на дошці."},
    {764, 768, CR_FIGURES, "Niepoprawna liczba figur na szachownicy.", "Improper number of figures on chessboard.",
     "Неправильна кількість фігур (без пішаків) на дошці."},
    {774, 778, CR_WHITE_PIECES, "Niepoprawna liczba białych bierek na szachownicy.",
     "Improper number of white pieces on chessboard.", "Неправильна кількість білих фігур на дошці."},
    {773, 777, CR_BLACK_PIECES, "Niepoprawna liczba czarnych bierek na szachownicy.",
     "Improper number of black pieces on chessboard.", "Неправильна кількість чорних фігур на дошці."},
    {784, 788, CR_WHITE_FIGURES, "Niepoprawna liczba białych figur na szachownicy.",
     "Improper number of white figures on chessboard.", "Неправильна кількість білих фігур (без пішаків) на дошці."},
    {783, 787, CR_BLACK_FIGURES, "Niepoprawna liczba czarnych figur na szachownicy.",
     "Improper number of black figures on chessboard.", "Неправильна кількість чорних фігур (без пішаків) на дошці."},
    {794, 798, CR_MAJOR, "Niepoprawna liczba ciężkich figur na szachownicy.",
     "Improper number of major figures on chessboard.", "Неправильна кількість важких фігур на дошці."},
    {802, 804, CR_WHITE_MAJOR, "Niepoprawna liczba białych ciężkich figur.", "Improper number of white major figures.",
     "Неправильна кількість білих важких фігур."},
    {793, 797, CR_BLACK_MAJOR, "Niepoprawna liczba czarnych ciężkich figur.", "Improper number of black major figures.",
     "Неправильна кількість чорних важких фігур."},
    {807, 809, CR_PAWNS, "Niepoprawna liczba pionów na szachownicy.", "Improper number of pawns on chessboard.",
     "Неправильна кількість пішаків на дошці."},
    {812, 814, CR_WHITE_PAWNS, "Niepoprawna liczba białych pionów na szachownicy.",
     "Improper number of white pawns on chessboard.", "Неправильна кількість білих пішаків на дошці."},
    {763, 767, CR_BLACK_PAWNS, "Niepoprawna liczba czarnych pionów na szachownicy.",
     "Improper number of black pawns on chessboard.", "Неправильна кількість чорних пішаків на дошці."}};

// The heuristic list's entries: text and number.
std::vector<std::pair<std::string, int>> HeuristicEntries() {
  std::vector<std::pair<std::string, int>> entries;
  for (int bit = 0; bit < 32; ++bit) {
    const std::uint32_t value = 1u << bit;
    const std::string name = SpecialHeuristicName(value);
    if (name.empty() || name[0] == '.') continue;
    // Two bits get three entries each, because the number must carry a strictness or mode along
    // with the bit; ApplyHeuristicNumber takes it apart again. 5, 6, 511 and 513 are not powers of
    // two, so they cannot be mistaken for the value of a single bit.
    if (value == SH_KEEPKINGONTHEEDGE) {
      entries.push_back({"SH_DONTLETKINGMOVE", 5});
      entries.push_back({"SH_DONTLETKINGMOVE with exceptions", 6});
      entries.push_back({name, 4});
    } else if (value == SH_FINDFORCEDMATE) {
      entries.push_back({name + " without other heuristics", 512});
      entries.push_back({name + " with other heuristics", 513});
      entries.push_back({name + " partially with other heuristics", 511});
    } else {
      // For bit 31 this int is negative; the cast to 32 unsigned bits in ApplyHeuristicNumber
      // restores 2147483648.
      entries.push_back({name, static_cast<int>(value)});
    }
  }
  return entries;
}

// Splits a list number into the heuristic bit and its two side settings, which are cleared first
// so that an earlier choice does not linger. 513 gives SH_FINDFORCEDMATE with mode 1, 511 the same
// bit with mode 255 and 512 with mode 0; 6 gives SH_KEEPKINGONTHEEDGE with strictness 2. Number 0
// leaves no heuristic, which OnOk tests for.
void ApplyHeuristicNumber(TSearchCriteria& c, long number) {
  c.m_ucForcedMateMode = 0;
  c.m_ucKingEdgeStrictness = 0;
  switch (number) {
    case 513:
      c.m_uiHeuristic = SH_FINDFORCEDMATE;
      c.m_ucForcedMateMode = 1;
      break;
    case 511:
      c.m_uiHeuristic = SH_FINDFORCEDMATE;
      c.m_ucForcedMateMode = 255;
      break;
    case 512:
      c.m_uiHeuristic = SH_FINDFORCEDMATE;
      break;
    case 5:
      c.m_uiHeuristic = SH_KEEPKINGONTHEEDGE;
      c.m_ucKingEdgeStrictness = 1;
      break;
    case 6:
      c.m_uiHeuristic = SH_KEEPKINGONTHEEDGE;
      c.m_ucKingEdgeStrictness = 2;
      break;
    default:
      c.m_uiHeuristic = static_cast<std::uint32_t>(number);
      break;
  }
}

// Runs the search and turns its errors into the result's error text.
void RunSearch(const TSearchCriteria& criteria) {
  // Set before the call, so that Stop during the search clears the flag instead of closing the
  // dialog.
  FindState().m_bRunning = 1;
  try {
    SearchProblems(criteria);
  } catch (const TSearchPatternError& error) {
    // The error is only stored here: OnOk still has to close the dialog, and ShowSearchResult
    // reports the text before it looks at the results. Of the two handlers, just this one passes
    // the exception's own message on.
    FindState().m_Results.m_wsErrorText =
        T("Niepoprawne wyrażenie regularne.\n\nSzczegóły błędu:\n", "Illegal regular expression.\n\nError details:\n",
          "Неправильний регулярний вираз.\n\nДеталі помилки:\n") +
        error.what();
  } catch (const std::exception&) {
    FindState().m_Results.m_wsErrorText =
        T("Wystąpił błąd podczas wyszukiwania", "An error occurred during search", "Під час пошуку сталася помилка");
  }
  FindState().m_bRunning = 0;
}

}  // namespace

TFindDialog::TFindDialog(QWidget* owner) : QDialog(owner) {
  g_FindDialog = this;
  setWindowTitle(Q(T("Znajdź", "Find", "Знайти")));
  auto* grid = new QGridLayout(this);
  int row = 0;
  // The helpers capture row by reference, so a widget lands in the row that is current at the
  // call. They also enter it in a map under its id, where Edit, Check and List look it up.
  auto addEdit = [&](int id, int column, int span = 1) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    m_mapEdits[id] = edit;
    grid->addWidget(edit, row, column, 1, span);
    return edit;
  };
  auto addCheck = [&](int id, const std::string& text, int column, int span = 2) {
    auto* box = new QCheckBox(Q(text), this);
    m_mapChecks[id] = box;
    grid->addWidget(box, row, column, 1, span);
  };
  auto addList = [&](int id, int column, int span) {
    auto* list = new QComboBox(this);
    list->setEditable(true);
    m_mapLists[id] = list;
    grid->addWidget(list, row, column, 1, span);
  };
  grid->addWidget(
      new QLabel(
          Q(T("Szukaj w opisie problemu\n(lub podaj FEN/id):", "Search in problem description\n(or provide FEN/id):",
              "Шукати в описі задачі\n(або вкажіть FEN/id):")),
          this),
      row, 0);
  addEdit(710, 1, 4)->setMaxLength(static_cast<int>(SEARCH_TEXT_LIMIT));
  ++row;
  addCheck(730, T("Uwzględniaj wielkość liter", "Case sensitive", "З урахуванням регістру"), 1);
  addCheck(735, T("Wyrażenie regularne", "Regular expression", "Регулярний вираз"), 3);
  ++row;
  const char* rowLabels[][3] = {
      {"Mat w (warunek):", "Mate in (stipulation):", "Мат у (умова):"},
      {"Liczba bierek na szachownicy:", "Num.of pieces on board:", "Кількість фігур на дошці:"},
      {"w tym białych/czarnych bierek:", "including white/black pieces:", "у тому числі білих/чорних фігур:"},
      {"Liczba figur na szachownicy:", "Num.of figures on board:", "Кількість фігур (без пішаків) на дошці:"},
      {"w tym białych/czarnych figur:", "including white/black figures:", "у тому числі білих/чорних фігур:"},
      {"Liczba ciężkich figur:", "Number of major figures:", "Кількість важких фігур:"},
      {"w tym białych/czarnych ciężkich:", "incl.white/black major figures:", "у тому числі білих/чорних важких:"},
      {"Liczba pionów:", "Number of pawns:", "Кількість пішаків:"},
      {"W tym białych/czarnych pionów:", "Including white/black pawns:", "У тому числі білих/чорних пішаків:"}};
  // Rows of kRanges per label row: single rows and White/Black pairs.
  const std::vector<std::vector<int>> rowRanges = {{0}, {1}, {3, 4}, {2}, {5, 6}, {7}, {8, 9}, {10}, {11, 12}};
  // Entry r of rowRanges belongs to label r. A single range fills columns 1 and 2; in a pair White
  // takes columns 1 and 2, Black 3 and 4. Entry {3, 4}, for instance, puts the white and black
  // piece counts beside the third label.
  for (std::size_t r = 0; r < rowRanges.size(); ++r, ++row) {
    grid->addWidget(new QLabel(Q(T(rowLabels[r][0], rowLabels[r][1], rowLabels[r][2])), this), row, 0);
    int column = 1;
    for (const int index : rowRanges[r]) {
      addEdit(kRanges[index].fromId, column++)->setPlaceholderText(Q(T("od", "from", "від")));
      addEdit(kRanges[index].toId, column++)->setPlaceholderText(Q(T("do", "to", "до")));
    }
  }
  addCheck(815,
           T("Tylko gdy czarny król na bandzie", "Only when black king on the edge", "Лише коли чорний король на краю"),
           0);
  addCheck(816, T("Tylko nierozwiązane problemy", "Only unsolved problems", "Лише нерозв'язані задачі"), 2);
  ++row;
  grid->addWidget(new QLabel(Q(T("Szukaj wg kodu FEN:", "Search by FEN code:", "Шукати за кодом FEN:")), this), row, 0);
  addEdit(825, 1, 4)->setMaxLength(static_cast<int>(SEARCH_TEXT_LIMIT));
  ++row;
  grid->addWidget(new QLabel(Q(T("Szukaj wg etykiet:", "Search by tag(s):", "Шукати за мітками:")), this), row, 0);
  addList(835, 1, 2);
  addList(836, 3, 2);
  ++row;
  grid->addWidget(new QLabel(Q(T("Szukaj wg heurystyk:", "Search by heuristics:", "Шукати за евристиками:")), this),
                  row, 0);
  addList(845, 1, 2);
  addCheck(842, T("Uwzgl. zrelaksowane heurystyki:", "Incl.relaxed heuristics:", "Вкл. послаблені евристики:"), 3);
  ++row;
  addCheck(855, T("Tylko z wymuszonym SafeMode", "Only with forced SafeMode", "Лише з примусовим SafeMode"), 0);
  m_pProgress = new QLabel(this);
  grid->addWidget(m_pProgress, row, 2, 1, 3);
  ++row;
  auto* buttons = new QHBoxLayout();
  auto* reset = new QPushButton(Q(T("Resetuj", "Reset", "Скинути")), this);
  m_pOk = new QPushButton("&OK", this);
  m_pOk->setDefault(true);
  auto* stop = new QPushButton(Q(T("&Stop", "&Stop", "&Cтоп")), this);
  buttons->addWidget(reset);
  buttons->addWidget(m_pOk);
  buttons->addWidget(stop);
  grid->addLayout(buttons, row, 0, 1, 5);
  connect(reset, &QPushButton::clicked, this, &TFindDialog::OnReset);
  connect(m_pOk, &QPushButton::clicked, this, &TFindDialog::OnOk);
  connect(stop, &QPushButton::clicked, this, &TFindDialog::OnStop);
  // Must come last, since it looks up the widgets made above.
  FillFromCriteria();
}

TFindDialog::~TFindDialog() {
  if (g_FindDialog == this) g_FindDialog = nullptr;
}

QLineEdit* TFindDialog::Edit(int id) const { return WidgetById(m_mapEdits, id); }
QCheckBox* TFindDialog::Check(int id) const { return WidgetById(m_mapChecks, id); }
QComboBox* TFindDialog::List(int id) const { return WidgetById(m_mapLists, id); }

void TFindDialog::FillFromCriteria() {
  const TSearchCriteria& c = FindState().m_Criteria;
  Edit(710)->setText(Q(c.m_wsText));
  Edit(825)->setText(Q(c.m_sFen));
  Check(730)->setChecked(c.m_bCaseSensitive);
  Check(735)->setChecked(c.m_bRegularExpression);
  auto fill = [this](int id, long value, long defaultValue) {
    // A value equal to the default is left blank so that the placeholder shows: a stipulation
    // range of 1 to 5 appears as an empty field and "5".
    Edit(id)->setText(value == defaultValue ? QString() : QString::number(value));
  };
  for (const TRangeRow& r : kRanges) {
    if (r.index < 0) {
      fill(r.fromId, c.m_shStipulationFrom, 1);
      fill(r.toId, c.m_shStipulationTo, 300);
    } else {
      const TCountRange& range = c.m_aCounts[static_cast<std::size_t>(r.index)];
      fill(r.fromId, range.m_ucFrom, DefaultCountRanges[r.index].m_ucFrom);
      fill(r.toId, range.m_ucTo, DefaultCountRanges[r.index].m_ucTo);
    }
  }
  Check(815)->setChecked(c.m_bBlackKingOnEdge);
  Check(816)->setChecked(c.m_bUnsolvedOnly);
  Check(855)->setChecked(c.m_bForcedSafeModeOnly);
  // The relaxed box and, further down, the heuristic list start unset even when the stored
  // criteria hold a choice, so a heuristic search must be chosen anew each time.
  Check(842)->setChecked(false);
  for (const int id : {835, 836}) {
    QComboBox* list = List(id);
    list->clear();
    for (const std::string& tag : g_AllTags) list->addItem(Q(tag));
    // Adding entries to an empty combo box makes the first one current. Without this reset the
    // first known tag would become a criterion unasked.
    list->setCurrentIndex(-1);
    list->setEditText(QString());
  }
  // Picks the first entry that begins with the stored tag, ignoring case, so a typed "pin" finds
  // an entry "Pinned". A tag that no entry begins with leaves the list blank.
  auto select = [](QComboBox* list, const std::string& tag) {
    for (int i = 0; i < list->count(); ++i)
      if (list->itemText(i).startsWith(Q(tag), Qt::CaseInsensitive)) {
        list->setCurrentIndex(i);
        return;
      }
  };
  auto tag = FindState().m_Tags.begin();
  if (tag != FindState().m_Tags.end()) select(List(835), *tag++);
  if (tag != FindState().m_Tags.end()) select(List(836), *tag);
  QComboBox* heuristics = List(845);
  heuristics->clear();
  for (const auto& [text, number] : HeuristicEntries()) heuristics->addItem(Q(text), number);
  heuristics->setCurrentIndex(-1);
  heuristics->setEditText(QString());
}

// Stores each row as soon as it passes. The first bad row is reported and ends the reading with
// false; OnOk then returns with the dialog open, while the rows before it stay stored in the
// criteria.
bool TFindDialog::ReadRanges() {
  TSearchCriteria& c = FindState().m_Criteria;
  for (const TRangeRow& r : kRanges) {
    const bool stipulation = r.index < 0;
    const long defaultFrom = stipulation ? 1 : DefaultCountRanges[r.index].m_ucFrom;
    const long defaultTo = stipulation ? 300 : DefaultCountRanges[r.index].m_ucTo;
    const long from = ParseIntOrDefault(Edit(r.fromId)->text().toStdString(), static_cast<std::int32_t>(defaultFrom));
    const long to = ParseIntOrDefault(Edit(r.toId)->text().toStdString(), static_cast<std::int32_t>(defaultTo));
    const long lowest = stipulation ? 1 : DefaultCountRanges[r.index].m_ucFrom;
    // The low limit is checked on from and the high one on to; with to not below from, both ends
    // lie within the defaults. For the stipulation 2 to 5 passes, while 0 to 5, 2 to 301 and 5 to
    // 2 are refused.
    const bool refused = from < lowest || to > defaultTo || to < from;
    if (refused) {
      std::string text = T(r.polish, r.english, r.ukrainian);
      if (stipulation && to > 300) text += "\n\nmax = 300";
      Inform(this, text);
      return false;
    }
    if (stipulation) {
      c.m_shStipulationFrom = static_cast<std::int16_t>(from);
      c.m_shStipulationTo = static_cast<std::int16_t>(to);
    } else {
      c.m_aCounts[static_cast<std::size_t>(r.index)] = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)};
    }
  }
  return true;
}

// A return before the search leaves the dialog open for a correction. Input goes into the shared
// criteria step by step, so what was read before such a return is already stored there.
void TFindDialog::OnOk() {
  TSearchCriteria& c = FindState().m_Criteria;
  // Step 1: the searched text and FEN; an invalid FEN is refused.
  c.m_wsText = Edit(710)->text().left(static_cast<int>(SEARCH_TEXT_LIMIT)).toStdString();
  // An empty field means no FEN criterion and skips the check. The length is cut in QString units,
  // before the conversion to UTF-8, as setMaxLength counts it.
  const std::string fen = TrimSpaces(Edit(825)->text().left(static_cast<int>(SEARCH_TEXT_LIMIT)).toStdString());
  if (!fen.empty() && !IsValidFen(fen)) {
    Inform(this, T("Niepoprawny kod FEN.", "Improper FEN code.", "Неправильний код FEN."));
    return;
  }
  c.m_sFen = fen;
  // Steps 2 to 4: the text options, the ranges and the flags.
  c.m_bCaseSensitive = Check(730)->isChecked();
  c.m_bRegularExpression = Check(735)->isChecked();
  if (!ReadRanges()) return;
  c.m_bBlackKingOnEdge = Check(815)->isChecked();
  c.m_bUnsolvedOnly = Check(816)->isChecked();
  c.m_bForcedSafeModeOnly = Check(855)->isChecked();
  // Step 5: the tags, empty ones left out.
  std::set<std::string> tags;
  // The set makes the same tag chosen in both lists count once.
  for (const int id : {835, 836}) {
    const std::string tag = TrimSpaces(List(id)->currentText().left(127).toStdString());
    if (!tag.empty()) tags.insert(tag);
  }
  FindState().m_Tags = tags;
  c.m_setTags = tags;
  // Step 6: the heuristic, picked from the list or typed as a number.
  QComboBox* heuristics = List(845);
  long number = 0;
  const QString typed = heuristics->currentText().left(127);
  // In an editable list the current index can still point to an earlier pick after the user typed
  // over it, so the entry's number is used only while the text equals that entry.
  if (heuristics->currentIndex() >= 0 && heuristics->itemText(heuristics->currentIndex()) == typed) {
    number = heuristics->currentData().toInt();
  } else {
    // Other text is compared with the bare bit names, letter case included, and is not parsed as a
    // number. This also reaches names that start with a point, which HeuristicEntries leaves out.
    for (int bit = 0; bit < 32; ++bit)
      if (typed.toStdString() == SpecialHeuristicName(1u << bit)) {
        number = static_cast<long>(1u << bit);
        break;
      }
  }
  ApplyHeuristicNumber(c, number);
  // Step 7: a heuristic criterion needs every solve stopped.
  c.m_bIncludeRelaxed = false;
  // Forced SafeMode counts as a heuristic search too. The busy check comes before the question, so
  // that nobody agrees to a search that cannot start. The relaxed box is read only in this branch
  // and has no effect on other searches.
  if (c.m_uiHeuristic != 0 || c.m_bForcedSafeModeOnly) {
    if (IsAnyProblemBusy()) {
      ShowMessageBox(this,
                     T("Trwa rozwiązywanie problemu - wyszukiwanie wg heurystyk jest niedostępne do czasu jego "
                       "zakończenia.",
                       "Problem solving is pending - search by heuristics is unavailable until solving is complete.",
                       "Триває розв'язування задачі - пошук за евристиками недоступний до його завершення."),
                     CaptionInformation(), MB_OK);
      return;
    }
    if (ShowMessageBox(this,
                       T("Wybrano wyszukiwanie wg heurystyk - może ono być czasochłonne. Czy chcesz kontynuować?",
                         "Search by heuristics is selected - such search may be time-consuming. Do you want to "
                         "continue?",
                         "Вибрано пошук за евристиками - він може бути тривалим. Бажаєте продовжити?"),
                       CaptionQuestion(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
      return;
    c.m_bIncludeRelaxed = Check(842)->isChecked();
  }
  // Steps 8 and 9: OK stays disabled while the search runs.
  m_pOk->setEnabled(false);
  c.m_bSimilarOnly = false;
  TrimFindTextIfFen(c.m_wsText);
  // RunSearch turns standard exceptions into an error text, so after one OK is still enabled again
  // and the dialog closes as accepted; the caller then shows the error.
  RunSearch(c);
  m_pOk->setEnabled(true);
  accept();
}

void TFindDialog::OnStop() {
  // During a search Stop only clears the flag and leaves closing to OnOk, which accepts the dialog
  // once SearchProblems returns. At other times it rejects the dialog, and no result is shown.
  if (FindState().m_bRunning.load()) {
    FindState().m_bRunning = 0;
    return;
  }
  reject();
}

void TFindDialog::OnReset() {
  FindState().m_Criteria = TSearchCriteria();
  // At least one black piece is required, the same lower bound that SearchSimilarPositions sets.
  FindState().m_Criteria.m_aCounts[CR_BLACK_PIECES].m_ucFrom = 1;
  FillFromCriteria();
}

// With first it goes to the lowest found id; otherwise back chooses the previous or next match,
// seen from the shown problem. True means it went to a match, and before each false a message was
// shown. silent holds back only the notice about similar positions, not the error or the
// nothing-found message.
bool ShowSearchResult(bool first, bool back, bool silent) {
  TSearchResults& results = FindState().m_Results;
  // Step 1: report a search that failed.
  if (!results.m_wsErrorText.empty()) {
    Inform(g_MainWindow, results.m_wsErrorText);
    return false;
  }
  // Step 2: say once that only similar positions were found.
  if (results.m_ucOnlySimilar == 1 && !silent) {
    Inform(g_MainWindow,
           T("Znaleziono tylko podobne pozycje", "Only similar positions found", "Знайдено лише схожі позиції"));
    // 1 means the notice is still due, 2 that it was given. Both are non-zero, so the note in step
    // 4 keeps its wording for similar problems.
    results.m_ucOnlySimilar = 2;
  }
  // Step 3: the found problem to go to: the first, or the next or previous one from the shown problem.
  const std::set<std::int32_t>& found = results.m_setFound;
  const std::size_t n = found.size();
  const TChessProblem* shown = CurrentProblemOrNull();
  // Without a shown problem the smallest possible id stands in: next then starts at the first
  // match, and previous finds none.
  const std::int32_t shownId = shown ? shown->m_nId : std::numeric_limits<std::int32_t>::min();
  bool hasTarget = false;
  std::int32_t target = 0;
  if (n > 0 && first) {
    target = *found.begin();
    results.m_uCurrentIndex = 0;
    hasTarget = true;
  } else if (n > 0 && !back) {
    // With found ids 3, 7 and 12 and problem 7 shown at index 1, the target is 12 and the index
    // becomes 2. From 5, which is no match, the target is 7 and the index stays. From 12 there is
    // no target, and the bound keeps the index at 2.
    auto it = found.lower_bound(shownId);
    if (it != found.end() && *it == shownId) {
      ++it;
      if (results.m_uCurrentIndex + 1 < n) ++results.m_uCurrentIndex;
    }
    if (it != found.end()) {
      target = *it;
      hasTarget = true;
    }
  } else if (n > 0) {
    // One step back from upper_bound lands on the shown id or, if that is no match, on the nearest
    // lower one. With 3, 7 and 12 found, 7 at index 1 leads to 3 and index 0, while 10 leads to 7
    // with the index unchanged. From 3 there is no target. The begin() tests are needed because
    // stepping back from a set's first element is undefined.
    auto it = found.upper_bound(shownId);
    if (it != found.begin()) {
      --it;
      bool ok = true;
      if (*it == shownId) {
        if (results.m_uCurrentIndex > 0) --results.m_uCurrentIndex;
        if (it == found.begin())
          ok = false;
        else
          --it;
      }
      if (ok) {
        target = *it;
        hasTarget = true;
      }
    }
  }
  // Step 4: go to the found problem and tell how many there are.
  if (hasTarget) {
    std::string note;
    if (first) {
      note = results.m_ucOnlySimilar != 0
                 ? T("Znaleziono podobne problemy: ", "Found similar problems: ", "Знайдено схожі задачі: ")
                 : T("Znaleziono problemy spełniające kryteria: ", "Found problems that match criteria: ",
                     "Знайдено задачі, які відповідають критеріям: ");
      note += std::to_string(n);
      if (n > 1)
        note += T(" (użyj F3/Shift+F3, aby przejść do następnego/poprzedniego pasującego problemu)",
                  " (use F3/Shift+F3 to navigate to next/previous matching problem)",
                  " (використовуйте F3/Shift+F3 для переходу до наступної/попередньої задачі)");
    } else {
      // The index counts from 0: index 1 of 3 matches reads "Problem 2 of 3 that match criteria".
      note = T("Problem ", "Problem ", "Проблема ") + std::to_string(results.m_uCurrentIndex + 1) +
             T(" z ", " of ", " із ") + std::to_string(n) +
             T(" spełniających kryteria", " that match criteria", ", які відповідають критеріям");
    }
    SetFindNote(note);
    GoToProblem(target, true, true, false);
    return true;
  }
  // Step 5: nothing found: say so, with the criteria.
  SetStatusText("");
  InvalidateMainWindow(true);
  std::string text = T("Nie znaleziono problemu spełniającego kryteria wyszukiwania",
                       "No problem found that matches search criteria", "Не знайдено задачі, що відповідає критеріям");
  if (!results.m_vCriteriaTexts.empty()) {
    text += "\n\n";
    for (const std::string& line : results.m_vCriteriaTexts) text += line + "\n";
  }
  Inform(g_MainWindow, text);
  return false;
}

// Passes the FEN of the shown board as the search text. The criteria are local, so those kept for
// the dialog stay unchanged. Showing the results is left to ShowSearchResult. Without a shown
// board nothing is searched and the earlier results remain.
void SearchSimilarPositions() {
  if (!g_ShownBoard) return;
  TSearchCriteria criteria;
  criteria.m_wsText = GetFenString(g_ShownBoard, true);
  criteria.m_aCounts[CR_BLACK_PIECES].m_ucFrom = 1;
  criteria.m_bSimilarOnly = true;
  FindState().m_bRunning = 1;
  try {
    SearchProblems(criteria);
  } catch (...) {
    // What was published is shown.
  }
  // Reached after an exception too; a flag left set would make Stop in the next dialog clear it
  // instead of closing the dialog.
  FindState().m_bRunning = 0;
}

void RunFindCommand() {
  TFindDialog dialog(g_MainWindow);
  // Accepted tells that the search returned, not that it succeeded; ShowSearchResult tells an
  // error, matches and no matches apart.
  if (RunModalDialog(dialog) == QDialog::Accepted) ShowSearchResult(true, false, false);
}
