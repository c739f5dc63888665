/*
 * Builds the options form from g_Settings, lets the user edit it, and writes the fields back after
 * checking them. The constructor fills three maps from control id to widget, and every later step
 * finds its widget through those ids, so an id used in the constructor must match the one read in
 * ApplyOptionsDialog. Both the OK and the save button go through ApplyOptionsDialog, which writes
 * to the global settings while it is still checking and rolls everything back on the first
 * refusal. Only when it returns true does the dialog close and the main window get redrawn. The
 * thread count and the precalculated data quota live outside g_Settings, so they are read, stored
 * and restored separately.
 */
#include "gui/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "board/engine_settings.h"
#include "board/global_register_registry.h"
#include "board/text_helpers.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/memory_size_text.h"
#include "gui/menus.h"
#include "gui/message_box.h"
#include "gui/modal_dialogs.h"
#include "gui/options_help_texts.h"
#include "gui/settings_file.h"
#include "gui/widget_by_id.h"
#include "platform/language.h"
#include "platform/memory_status.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"

namespace {

// The three parameters have the same type, so texts passed in the wrong order still compile and
// show up under the wrong language. The order is Polish, English, Ukrainian.
std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

// fromStdString reads the bytes as UTF-8, so the Polish and Ukrainian literals depend on this
// source being kept in UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The flag changes only the caption; the icon is the information one in both cases.
void Note(QWidget* owner, const std::string& text, bool warning) {
  ShowMessageBox(owner, text, warning ? CaptionWarning() : CaptionInformation(), MB_ICONINFORMATION);
}

// The leading number of a trimmed text (atoi rules); `hasNumber` tells
// whether the text starts with one.
long LeadingNumber(const std::string& text, bool& hasNumber) {
  // strtol moves `end` past the digits it used. For "12abc" it returns 12 with `end` at the 'a';
  // for "abc" `end` stays at `begin`, which is how a missing number is told apart from a typed 0.
  const char* begin = text.c_str();
  char* end = nullptr;
  const long value = std::strtol(begin, &end, 10);
  hasNumber = end != begin;
  return hasNumber ? value : 0;
}

// A bounded levels field: not empty, within min..max, and a 0 only from a
// text that starts with the digit 0.
bool ReadLevels(const QLineEdit* edit, long min, long max, long& value) {
  // The cut to 14 characters comes before the trim, so leading blanks count towards the 14.
  const std::string text = TrimSpaces(edit->text().left(14).toStdString());
  bool hasNumber = false;
  value = LeadingNumber(text, hasNumber);
  // The empty text must be ruled out here, before text[0] is looked at below. `value` has already
  // been overwritten at this point, so a caller must not use it after a false result.
  if (text.empty() || value < min || value > max) return false;
  // LeadingNumber also yields 0 for a text without a number, and this line separates the cases:
  // "0" passes, "abc" and "-0" are refused. Text after a number is ignored, so "6x" reads as 6.
  return value != 0 || text[0] == '0';
}

// T + T^2 + ... + T^L, stopping once it is large.
long ThreadLoad(long threads, long levels) {
  // For 4 threads and 2 levels the sum is 4 + 16 = 20. For 2 threads, 14 levels give 32766, which
  // the caller still accepts, while 15 levels give 65534, which it refuses.
  long sum = 0, power = 1;
  // The test on `sum` ends the loop before `power` can overflow: no power above 32766 is
  // multiplied again, and the factor is at most 64.
  for (long i = 0; i < levels && sum < 32767; ++i) {
    power *= threads;
    sum += power;
  }
  // Once the loop has stopped early this is not the full sum, only a value of 32767 or more, so it
  // is good for comparing with that limit and not for display.
  return sum;
}

// The settings a refused check puts back.
struct TOptionsBackup {
  // A full copy, so a newly added setting is restored without any change here. The two members
  // below exist because their values are kept outside TProgramSettings.
  TProgramSettings settings;
  std::uint64_t threads;
  std::uint64_t precalcQuota;
};

}  // namespace

std::string MemoryAmountText(std::uint32_t percent, std::uint64_t totalBytes) {
  // Multiplying before dividing by 100 keeps the precision, and the cast makes the product 64 bits
  // wide. For 25 percent of 17179869184 bytes the result is 4294967296 bytes, passed on as 4096
  // megabytes.
  return MegabytesText(static_cast<std::uint64_t>(percent) * totalBytes / 100 / (1024 * 1024), " ");
}

// Stricter than LeadingNumber: a sign, a decimal point or a trailing letter makes the whole text
// invalid. `value` is left untouched on failure, which lets callers keep an earlier number.
bool ReadUnsignedText(const std::string& text, std::uint32_t& value) {
  const std::string trimmed = TrimSpaces(text.substr(0, 254));
  // Nine digits give at most 999999999, which fits in 32 bits, so the conversion below cannot
  // overflow. Leading zeros count as digits too, so "0000000005" with its ten digits is refused.
  if (trimmed.empty() || trimmed.size() > 9) return false;
  for (const char c : trimmed)
    if (c < '0' || c > '9') return false;
  value = static_cast<std::uint32_t>(std::strtoul(trimmed.c_str(), nullptr, 10));
  return true;
}

// Lays the form out row by row. The helper lambdas capture `row` by reference and place their
// widget in the current row, so each `++row` has to come after all widgets of that row. Column 0
// holds the description and columns 1 to 3 the controls. The widgets are owned by the dialog
// through Qt parenting, and the maps only point to them.
TOptionsDialog::TOptionsDialog(QWidget* owner) : QDialog(owner) {
  setWindowTitle(Q(T("Opcje", "Options", "Опції")));
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto label = [&](const std::string& text) {
    auto* l = new QLabel(Q(text), this);
    l->setWordWrap(true);
    grid->addWidget(l, row, 0);
  };
  // Returns the new field so that a caller can adjust it further. `column` lets two fields share a
  // row, as with threads and levels.
  auto edit = [&](int id, long value, int column = 1) {
    auto* e = new QLineEdit(QString::number(value), this);
    e->setObjectName(QString::number(id));
    e->setToolTip(OptionsHelpText(id));
    e->setMaximumWidth(60);
    m_mapEdits[id] = e;
    grid->addWidget(e, row, column);
    return e;
  };
  // One row of exclusive choices. `checkedId` must be one of the listed ids, otherwise the group
  // starts with no button checked.
  auto radios = [&](std::initializer_list<std::pair<int, std::string>> items, int checkedId) {
    auto* box = new QHBoxLayout();
    // Each row needs its own group. All radio buttons have the dialog as parent, and without
    // groups Qt would treat them as one exclusive set, so choosing an answer in one row would
    // clear the others.
    auto* group = new QButtonGroup(this);
    for (const auto& [id, text] : items) {
      auto* b = new QRadioButton(Q(text), this);
      b->setToolTip(OptionsHelpText(id));
      b->setChecked(id == checkedId);
      group->addButton(b, id);
      m_mapButtons[id] = b;
      box->addWidget(b);
    }
    // Spans columns 1 to 3, so long answers do not widen the narrow column of the number fields.
    grid->addLayout(box, row, 1, 1, 3);
  };
  auto check = [&](int id, bool checked, int column = 1) {
    auto* b = new QCheckBox(this);
    b->setToolTip(OptionsHelpText(id));
    b->setChecked(checked);
    m_mapButtons[id] = b;
    grid->addWidget(b, row, column);
  };
  // Creates the text beside a percentage field and registers it, because UpdateAmount rewrites it
  // while the user types.
  auto amount = [&](int id, const std::string& text) {
    auto* l = new QLabel(Q(text), this);
    m_mapLabels[id] = l;
    grid->addWidget(l, row, 2);
  };
  const TProgramSettings& s = g_Settings;
  const std::uint64_t memory = GetPhysicalMemoryBytes();
  const std::string no = T("Nie", "No", "Ні"), yes = T("Tak", "Yes", "Так");

  label(T("Liczba wątków ^ liczba poziomów wielowątkowości", "Num.of threads ^ num.of multithreading levels",
          "Кількість потоків ^ кількість рівнів багатопотоковості"));
  // The thread count comes from the process information and not from g_Settings, unlike the level
  // count beside it.
  edit(861, static_cast<long>(ProcessInfo().m_ullThreadsPerLevel));
  grid->addWidget(new QLabel("^", this), row, 2);
  edit(866, s.MultithreadingLevels, 3);
  ++row;
  label(T("Dodawaj powtórzone pozycje do danych tymczasowych", "Add repeated positions to temporary data",
          "Додавати повторені позиції до тимчасових даних"));
  // Any nonzero QuickMode selects 921. ApplyOptionsDialog looks only at 921 when it stores the
  // choice, since 922 is its opposite.
  radios({{921, T("Tak (tryb szybki)", "Yes (quick mode)", "Так (швидкий режим)")},
          {922, T("Nie (tryb bezpieczny)", "No (safe mode)", "Ні (безпечний режим)")}},
         s.QuickMode ? 921 : 922);
  ++row;
  label(T("Maks. % pamięci RAM, którą mogą zająć dane tymczasowe problemu",
          "Max. % of RAM that temporary data of a problem can occupy",
          "Макс. % RAM, який можуть займати тимчасові дані задачі"));
  edit(951, s.MaxMemRatioForTempReg);
  amount(952, MemoryAmountText(s.MaxMemRatioForTempReg, memory));
  ++row;
  label(T("Liczba poziomów planisty (domyślnie=6, wył.=0)", "Num.of scheduler levels (default=6, off=0)",
          "Кількість рівнів планувальника (типово=6, вимк.=0)"));
  edit(925, s.SchedulerLevels);
  grid->addWidget(new QLabel(Q(T("Własny planista", "Custom scheduler", "Власний планувальник")), this), row, 2);
  check(972, s.CustomScheduler != 0, 3);
  ++row;
  label(T("Używaj wariantu głównego jako wskazówek sortowania dla silnika (może przyspieszyć rozwiązywanie)",
          "Use main variant as sort indications for engine (can speed up solving)",
          "Використовувати основний варіант як вказівки сортування для рушія (може пришвидшити розв'язування)"));
  // Stored 0 and 1 select 976 and 977, and any other value falls to 978, so one button is checked
  // whatever the settings hold. Storing maps 978 back to 2.
  radios({{976, no}, {977, yes}, {978, T("Także inne warianty", "Also other variants", "Також інші варіанти")}},
         s.UseMainVariantAsSortIndications == 0   ? 976
         : s.UseMainVariantAsSortIndications == 1 ? 977
                                                  : 978);
  ++row;
  label(T("Liczba poziomów obserwatora (domyślnie=0, wył.=0)", "Num.of observer levels (default=0, off=0)",
          "Кількість рівнів спостерігача (типово=0, вимк.=0)"));
  edit(926, s.ObserverLevels)->setEnabled(false);
  ++row;
  label(T("Maks. % pamięci, którą mogą zająć dane przeliczone/Nalimowa",
          "Max. % of memory that precalculated/Nalimov data can occupy",
          "Макс. % пам'яті, яку можуть займати попередньо обчислені дані/Налимова"));
  edit(969, s.MaxMemRatioForPrecalculatedData);
  amount(970, MemoryAmountText(s.MaxMemRatioForPrecalculatedData, memory));
  ++row;
  // The sentence is put together around the configured tablebase address, so the first part must
  // end and the last part begin with a blank.
  label(T("Liczba poziomów ruchów z rozwiązaniami pobieranymi z ", "Num.of move levels with solutions taken from ",
          "Кількість рівнів ходів з розв'язками з ") +
        s.TablebaseAddress +
        T(" (domyślnie=1, wył.=0, także w GUI wył.=-1)", " (default=1, off=0, even in GUI off=-1)",
          " (типово=1, вимк.=0, навіть у GUI вимк.=-1)"));
  edit(987, s.LichessLevels);
  ++row;
  // These ids are matched by position with the values in checkValues below; adding or moving an
  // entry in one array requires the same change in the other.
  const std::pair<int, std::string> checks[] = {
      {966, T("Zawsze czyść dane tymczasowe przy rozpoczęciu rozwiązywania",
              "Always clear temporary data when starting solving",
              "Завжди очищати тимчасові дані на початку розв'язування")},
      {940, T("Zawsze wyświetlaj okno wyboru heurystyk", "Always display heuristics selection dialog",
              "Завжди показувати вікно вибору евристик")},
      {973, T("Zawsze wyświetlaj wariant główny przy przechodzeniu do problemu",
              "Always display main variant when navigating to a problem",
              "Завжди показувати основний варіант під час переходу до задачі")}};
  // Same order as `checks`: index 1, for example, pairs id 940 with PromptHeuristics.
  const bool checkValues[] = {s.ClearRegisterOnStartSolving != 0, s.PromptHeuristics != 0, s.ShowMainVariant != 0};
  for (std::size_t i = 0; i < std::size(checks); ++i, ++row) {
    label(checks[i].second);
    check(checks[i].first, checkValues[i]);
  }
  label(T("Minimalizuj program do obszaru powiadomień (zasobnik)", "Minimize program to notification area (sys.tray)",
          "Згортати програму в область сповіщень (трей)"));
  radios({{982, no}, {983, yes}, {984, T("Tylko z klawiszem Ctrl", "Only with Ctrl key", "Лише з клавішею Ctrl")}},
         s.MinimizeToTray == 0   ? 982
         : s.MinimizeToTray == 1 ? 983
                                 : 984);
  ++row;
  label(T("Zapisuj pełny dziennik analizy (niezalecane)", "Write full log of analysis (unrecommended)",
          "Записувати повний журнал аналізу (не рекомендовано)"));
  check(986, s.LogMoves != 0);
  ++row;
  label(T("Ostrzegaj, jeśli to nie pierwsza instancja programu", "Warn if not the first instance of program",
          "Попереджати, якщо це не перший екземпляр програми"));
  // The stored numbers do not follow the order of the buttons: 0 is 989, 2 is 990, and 1 is 991.
  // ApplyOptionsDialog uses the same crossed mapping when it stores the choice.
  radios({{989, no},
          {990, yes},
          {991, T("Tylko informacja na pasku stanu", "Only info in status bar", "Лише інформація в рядку стану")}},
         s.WarnAboutSecondInstanceOfProgram == 0   ? 989
         : s.WarnAboutSecondInstanceOfProgram == 2 ? 990
                                                   : 991);
  ++row;
  label(T("Włącz ręczne sterowanie silnikiem", "Enable manual engine control", "Увімкнути ручне керування рушієм"));
  radios({{995, no}, {994, T("Tak (niezalecane)", "Yes (not recommended)", "Так (не рекомендовано)")}},
         s.EnableManualEngineControl ? 994 : 995);
  ++row;
  label(T("Używaj predefiniowanych ustawień dla znanych kompozycji",
          "Use predefined optimized settings for known compositions",
          "Використовувати наперед визначені налаштування для відомих композицій"));
  radios({{997, no},
          {998, yes},
          {999, T("Tak+oznacz takie problemy", "Yes+mark such problems", "Так+позначати такі задачі")}},
         s.UsePredefinedIndications == 0   ? 997
         : s.UsePredefinedIndications == 1 ? 998
                                           : 999);
  ++row;
  label(T("Automatyczny zapis danych tymczasowych co (min.) / rozmiar pliku (MB)",
          "Autosave of temporary data every (min.) / file size (MB)",
          "Автозбереження тимчасових даних кожні (хв.) / розмір файлу (MB)"));
  edit(229, s.AutoSaveMinutes);
  edit(230, s.AutoSaveMB, 2);
  ++row;
  auto* buttons = new QHBoxLayout();
  auto* save = new QPushButton(Q(T("&Zapisz ustawienia", "&Save settings", "&Зберегти налаштування")), this);
  auto* ok = new QPushButton("&OK", this);
  auto* cancel = new QPushButton(Q(T("&Anuluj", "&Cancel", "&Скасувати")), this);
  // Enter in a number field therefore acts as OK and not as "Save settings", which comes first in
  // the row.
  ok->setDefault(true);
  buttons->addWidget(save);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, row, 0, 1, 4);
  // Both save and OK lead to slots that may leave the dialog open, whereas cancel goes straight to
  // reject. Nothing has been written to the settings by then, since only ApplyOptionsDialog does
  // that.
  connect(save, &QPushButton::clicked, this, &TOptionsDialog::OnSaveSettings);
  connect(ok, &QPushButton::clicked, this, &TOptionsDialog::OnOk);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Connected only now, when both the field and its amount label are in the maps. The starting
  // amounts were already computed while the rows were built.
  connect(m_mapEdits[951], &QLineEdit::textChanged, this, [this] { UpdateAmount(951, 952); });
  connect(m_mapEdits[969], &QLineEdit::textChanged, this, [this] { UpdateAmount(969, 970); });
}

// The lookups are const and go through a helper because operator[] of a map is not available on a
// const object and would insert a null entry for an unknown id.
QLineEdit* TOptionsDialog::Edit(int id) const { return WidgetById(m_mapEdits, id); }

QAbstractButton* TOptionsDialog::Button(int id) const { return WidgetById(m_mapButtons, id); }

QLabel* TOptionsDialog::Label(int id) const { return WidgetById(m_mapLabels, id); }

// Runs at each change of a percentage field. A text that is not a plain number, such as an emptied
// field, leaves the last amount on display. The upper limit of 100 is not applied here but when
// the dialog is confirmed.
void TOptionsDialog::UpdateAmount(int editId, int labelId) {
  std::uint32_t ratio = 0;
  if (ReadUnsignedText(m_mapEdits[editId]->text().toStdString(), ratio))
    m_mapLabels[labelId]->setText(Q(MemoryAmountText(ratio, GetPhysicalMemoryBytes())));
}

// Reads the fields in a fixed order and stores each value as soon as it passes, so later steps see
// the new settings in `s`. Every failed check must leave through `refuse`, because a bare `return
// false` would keep the values stored so far. `threadsChanged` is set only after the thread
// checks, so callers initialize it.
bool TOptionsDialog::ApplyOptionsDialog(bool& threadsChanged) {
  TProgramSettings& s = g_Settings;
  // Must be taken before the first assignment below, since `s` refers to the global settings
  // themselves.
  const TOptionsBackup backup{s, ProcessInfo().m_ullThreadsPerLevel, g_PrecalcMemQuota};
  // The refused field, when one is at fault, gets the focus with its text
  // selected, so that the next keys correct it.
  auto refuse = [&](const std::string& text, bool warning, QLineEdit* field = nullptr) {
    s = backup.settings;
    ProcessInfo().m_ullThreadsPerLevel = backup.threads;
    g_PrecalcMemQuota = backup.precalcQuota;
    // Restoring the variable is not enough: the registry was given the new quota in step 1 and has
    // to be given the old one again.
    SetGlobalRegisterMemoryQuota(g_PrecalcMemQuota);
    // Matters when step 8 refuses, because step 7 has by then already changed the manual control
    // setting and called this.
    EnableManualControlItems();
    Note(this, text, warning);
    if (field) {
      field->setFocus();
      field->selectAll();
    }
    return false;
  };
  // Steps 1 and 2: the memory ratio, at most 100.
  std::uint32_t ratio = 0;
  // The range test runs only if the text was read, so it never judges a stale number. Both 0 and
  // 100 are accepted, and "101" or "50%" is refused.
  if (!ReadUnsignedText(Edit(969)->text().toStdString(), ratio) || ratio > 100)
    return refuse(T("Nieprawidłowa wartość w polu proporcji pamięci dla danych przeliczonych.",
                    "Improper value in field with memory ratio for precalculated data.",
                    "Неправильне значення в полі частки пам'яті для попередньо обчислених даних."),
                  false, Edit(969));
  // The limit of 100 makes the narrowing to 8 bits lossless.
  s.MaxMemRatioForPrecalculatedData = static_cast<std::uint8_t>(ratio);
  g_PrecalcMemQuota = PrecalcMemQuotaForRatio(ratio);
  SetGlobalRegisterMemoryQuota(g_PrecalcMemQuota);
  if (!ReadUnsignedText(Edit(951)->text().toStdString(), ratio) || ratio > 100)
    return refuse(T("Nieprawidłowa wartość w polu proporcji pamięci dla danych tymczasowych.",
                    "Improper value in field with memory ratio for temporary data.",
                    "Неправильне значення в полі частки пам'яті для тимчасових даних."),
                  false, Edit(951));
  // Compared before the next line overwrites the old ratio. The flag is used only in step 11,
  // after the last check, so a refused dialog never touches the problems.
  const bool tempRatioChanged = s.MaxMemRatioForTempReg != ratio;
  s.MaxMemRatioForTempReg = static_cast<std::uint8_t>(ratio);
  // Step 3: the scheduler levels.
  long value = 0;
  if (!ReadLevels(Edit(925), 0, 9, value))
    return refuse(
        T("Nieprawidłowa liczba poziomów planisty (min=0, max=", "Invalid number of scheduler levels (min=0, max=",
          "Неправильна кількість рівнів планувальника (min=0, max=") +
            "9).",
        false, Edit(925));
  s.SchedulerLevels = static_cast<std::uint16_t>(value);
  // Step 4: the tablebase levels.
  if (!ReadLevels(Edit(987), -1, 255, value))
    return refuse(T("Nieprawidłowa liczba poziomów analizy z rozwiązaniami pobieranymi z ",
                    "Invalid number of levels of analysis with solutions dowanloaded from ",
                    "Неправильна кількість рівнів аналізу з розв'язками, завантаженими з ") +
                      s.TablebaseAddress + " (min=-1, max=255).",
                  false, Edit(987));
  // Here -1 is a legal value of its own, different from 0, which is why the field goes through
  // ReadLevels and is stored signed.
  s.LichessLevels = static_cast<std::int16_t>(value);
  // Step 5: a count that is no number is refused rather than taken as 1;
  // a number out of range is brought into it.
  std::uint32_t typedThreads = 0;
  if (!ReadUnsignedText(Edit(861)->text().toStdString(), typedThreads))
    return refuse(T("Liczba wątków musi być liczbą całkowitą od 1 do 64.",
                    "The number of threads must be a whole number from 1 to 64.",
                    "Кількість потоків має бути цілим числом від 1 до 64."),
                  false, Edit(861));
  // Adjusted without a message: "0" becomes 1 and "100" becomes 64.
  const long threads = std::clamp(static_cast<long>(typedThreads), 1L, 64L);
  bool hasNumber = false;
  long levels = 1;
  // With a single thread the levels field is not read at all and the level count becomes 1,
  // whatever was typed.
  if (threads >= 2) {
    levels = LeadingNumber(TrimSpaces(Edit(866)->text().toStdString()), hasNumber);
    if (levels < 0) {
      levels = 1;
    } else if (levels == 0 || levels > 64) {
      // A field without a number also arrives here as 0 and becomes 1 with the message, while a
      // negative number was set to 1 silently above.
      levels = levels == 0 ? 1 : 64;
      Note(this,
           T("Nieprawidłowa wartość opcji poziomów wielowątkowości: wartość obcięta/dostosowana",
             "Improper value in multithreading levels option: value truncated/adjusted",
             "Неправильне значення рівнів багатопотоковості: значення обрізано/скориговано"),
           false);
    }
  }
  // Step 6: refuse a thread load too large.
  if (ThreadLoad(threads, levels) >= 32767)
    return refuse(T("Za dużo wątków i/lub poziomów wielowątkowości.", "Too many threads and/or multithreading levels.",
                    "Забагато потоків та/або рівнів багатопотоковості."),
                  false);
  // Both comparisons use the backup, so the result tells whether this confirmation changes
  // anything, not whether the values differ from some default. OnSaveSettings needs it to decide
  // on its message.
  threadsChanged = static_cast<std::uint64_t>(threads) != backup.threads ||
                   static_cast<std::uint8_t>(levels) != backup.settings.MultithreadingLevels;
  ProcessInfo().m_ullThreadsPerLevel = static_cast<std::uint64_t>(threads);
  s.MultithreadingLevels = static_cast<std::uint8_t>(levels);
  // Step 7: warn before manual engine control is switched on.
  const bool manual = Button(994)->isChecked();
  if (manual && !s.EnableManualEngineControl)
    Note(this,
         T("Ręczne sterowanie silnikiem (dostępne z menu kontekstowego w obszarze informacji o postępie) należy "
           "stosować bardzo ostrożnie, w przeciwnym razie może prowadzić do pominięcia rozwiązań lub fałszywych "
           "rozwiązań.",
           "Note that manual engine control (reachable from context menu in progress info area) should be used very "
           "carefully, otherwise can result in skipping solutions or false positives.",
           "Ручне керування рушієм (доступне з контекстного меню в області інформації про прогрес) слід "
           "використовувати дуже обережно, інакше можна пропустити розв'язки або отримати хибні."),
         true);
  // Stored after the comparison above, which needs the old value to warn only on the change from
  // off to on. The message informs and does not ask: the option is switched on either way.
  s.EnableManualEngineControl = manual ? 1 : 0;
  EnableManualControlItems();
  // Step 8: the auto-save minutes and megabytes.
  const std::string minutesText = TrimSpaces(Edit(229)->text().toStdString());
  const std::string megabytesText = TrimSpaces(Edit(230)->text().toStdString());
  const long minutes = LeadingNumber(minutesText, hasNumber);
  const long megabytes = LeadingNumber(megabytesText, hasNumber);
  // A result of 0 is accepted only from an empty field or from exactly "0". "abc" and "00" are
  // refused, while "15 min" passes as 15 because only the leading number counts.
  auto zeroOk = [](long number, const std::string& text) { return number != 0 || text.empty() || text == "0"; };
  if (minutes < 0 || megabytes < 0 || !zeroOk(minutes, minutesText) || !zeroOk(megabytes, megabytesText))
    return refuse(T("Nieprawidłowe ustawienia automatycznego zapisu", "Invalid settings for auto save",
                    "Неправильні налаштування автозбереження"),
                  true);
  // Step 9: store the accepted values.
  s.AutoSaveMinutes = static_cast<std::int32_t>(minutes);
  // No check refuses from step 9 on, so the remaining assignments need no way back.
  s.AutoSaveMB = static_cast<std::int32_t>(megabytes);
  s.QuickMode = Button(921)->isChecked() ? 1 : 0;
  s.PromptHeuristics = Button(940)->isChecked() ? 1 : 0;
  s.ShowMainVariant = Button(973)->isChecked() ? 1 : 0;
  s.LogMoves = Button(986)->isChecked() ? 1 : 0;
  // If neither 982 nor 983 is checked, the third button 984 is meant, stored as 2.
  s.MinimizeToTray = Button(982)->isChecked() ? 0 : Button(983)->isChecked() ? 1 : 2;
  // Mirrors the constructor: 990 is stored as 2 and 991 as 1.
  s.WarnAboutSecondInstanceOfProgram = Button(989)->isChecked() ? 0 : Button(990)->isChecked() ? 2 : 1;
  s.ClearRegisterOnStartSolving = Button(966)->isChecked() ? 1 : 0;
  s.CustomScheduler = Button(972)->isChecked() ? 1 : 0;
  s.UseMainVariantAsSortIndications = Button(978)->isChecked() ? 2 : Button(977)->isChecked() ? 1 : 0;
  s.UsePredefinedIndications = Button(999)->isChecked() ? 2 : Button(998)->isChecked() ? 1 : 0;
  // Step 10: advise against the scheduler with full logging.
  if (s.LogMoves && s.SchedulerLevels != 0)
    Note(this,
         T("Pełne logowanie analizy jest włączone. Zaleca się wyłączenie planisty dla czytelności/liniowości "
           "zapisów dziennika.",
           "Full analysis logging is on. It is highly recommended to switch off scheduler for readability/linearity "
           "of log records.",
           "Повне журналювання аналізу ввімкнено. Рекомендується вимкнути планувальник для читабельності/лінійності "
           "записів журналу."),
         true);
  // Cannot appear together with the logging advice above, which needs a scheduler level other than
  // 0. The stored CustomScheduler value stays as chosen.
  if (s.SchedulerLevels == 0 && s.CustomScheduler)
    Note(this,
         T("Uwaga: z powodu SchedulerLevels=0 własny planista będzie wyłączony",
           "Note: Due to SchedulerLevels=0, Custom scheduler will be off",
           "Примітка: через SchedulerLevels=0 власний планувальник буде вимкнено"),
         true);
  // Step 11: the collection's problems take the new limit of their
  // temporary data.
  if (tempRatioChanged)
    for (auto& [id, problem] : g_ProblemFile.m_mapProblems)
      if (problem) SetMaxMemRatioForTempReg(problem->m_Settings, s.MaxMemRatioForTempReg);
  return true;
}

// A refusal returns before accept(), which keeps the dialog open with the user's entries. The
// thread flag is required by the call but has no use here, as nothing is written to a file.
void TOptionsDialog::OnOk() {
  bool threadsChanged = false;
  if (!ApplyOptionsDialog(threadsChanged)) return;
  accept();
  InvalidateMainWindow(true);
}

// Same path as OnOk, with the settings file written between applying and closing. A refusal
// returns first, so rejected values never reach the file.
void TOptionsDialog::OnSaveSettings() {
  bool threadsChanged = false;
  if (!ApplyOptionsDialog(threadsChanged)) return;
  if (threadsChanged)
    Note(this,
         T("Ustawienia wątków nie zostaną zapisane", "Note that thread settings will not be saved",
           "Налаштування потоків не буде збережено"),
         false);
  // Must follow ApplyOptionsDialog, because it takes no arguments and the new values are in the
  // global settings only after that call.
  SaveOptions();
  accept();
  InvalidateMainWindow(true);
}

// The dialog lives on the stack, so it and all its child widgets are destroyed on return, and each
// call builds the form anew from the current settings.
int ShowOptionsDialog() {
  TOptionsDialog dialog(g_MainWindow);
  return RunModalDialog(dialog);
}
