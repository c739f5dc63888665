/*
 * Carries the program's settings between options.ini and g_Settings by way of one table, whose
 * rows name the key, the place of the value, the conversions for reading and writing, and the
 * default. LoadOptions first records whether the file is readable, then reads the rows in order
 * and derives the memory quota and the precalculated-data load settings from them. SaveOptions
 * walks the same table and writes the rows that have a write form. CurrentEngineSettings turns the
 * live values into a separate copy for the engine. The recorded read error links the two
 * directions: while it is set, reads yield defaults and writes are refused.
 */
#include "gui/settings_file.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "board/global_register_registry.h"
#include "gui/gui_state.h"
#include "gui/window_engine_host.h"
#include "platform/language.h"
#include "platform/memory_status.h"
#include "platform/private_profile.h"
#include "precalc/precalc_loader.h"
#include "search/scheduler_level.h"

TProgramSettings g_Settings;
std::uint64_t g_PrecalcMemQuota = 0;

// Multiplies before dividing so that the share is not rounded away: 20 percent of 17179869184
// bytes gives 3435973836, with the fraction dropped.
std::uint64_t PrecalcMemQuotaForRatio(std::uint32_t percent) { return percent * GetPhysicalMemoryBytes() / 100; }

namespace {

constexpr const char* SECTION = "chess";

// Set by LoadOptions: a file that could not be read is neither read from
// (a later read that happens to succeed would mix its keys with defaults)
// nor written.
std::atomic<int> g_SettingsReadError{0};

// 0, 1, and 2 for every other value.
std::uint8_t FoldToTwo(std::int64_t value) { return value == 0 ? 0 : value == 1 ? 1 : 2; }

// The first `count` characters of a UTF-8 text.
std::string CutToCharacters(const std::string& text, std::size_t count) {
  // Counts the characters begun so far, not the bytes passed.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut can fall
    // only where a new character starts. With a count of 2, "aéb" is cut at byte 3 and gives "aé"
    // whole.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (characters == count) return text.substr(0, i);
    ++characters;
  }
  return text;
}

// How a key's value in the file becomes the setting.
enum class TReadForm : std::uint8_t {
  Number,       // the integer, narrowed to the setting's type
  Flag,         // 1 for every value but 0
  FoldedToTwo,  // 0, 1, and 2 for every other value
  // A 5 in the file is held as 6, and the write form of the same name turns it back into 5.
  OneAbove,     // the setting holds the file's value + 1
  Text,
  Path,  // text, cut to 254 characters
};

// How the options dialog writes the setting back; Never for the keys it
// does not show.
enum class TWriteForm : std::uint8_t { Never, Number, Flag, FoldedToTwo, OneAbove };

// Where a key's value lives: a member of the settings, or the language.
using TSettingPlace =
    std::variant<std::atomic<std::int32_t>*, std::uint8_t TProgramSettings::*, std::uint16_t TProgramSettings::*,
                 std::int16_t TProgramSettings::*, std::int32_t TProgramSettings::*, std::string TProgramSettings::*>;

// One row of the table. Numeric places use m_nDefault and text places m_pszDefault; the other one
// is ignored. The defaults repeat the initializers of TProgramSettings, so a changed default has
// to be changed in both, remembering that this one is in the file's terms: SchedulerLevels has 5
// here and 6 there.
struct TSettingKey {
  const char* m_pszKey;
  TSettingPlace m_Place;
  TReadForm m_Read;
  TWriteForm m_Write;
  // The value of a missing key, in the file's terms.
  std::int32_t m_nDefault;
  // The default of a text key, also used when the file could not be read.
  const char* m_pszDefault;
};

using P = TProgramSettings;
using R = TReadForm;
using W = TWriteForm;

// Every key of options.ini, read in this order at start. The keys the
// options dialog writes come first, in the order it writes them: a new file
// gets its lines in this order.
const TSettingKey kSettingKeys[] = {
    {"QuickMode", &P::QuickMode, R::Flag, W::Flag, 1, ""},
    {"SchedulerLevels", &P::SchedulerLevels, R::OneAbove, W::OneAbove, 5, ""},
    {"CustomScheduler", &P::CustomScheduler, R::Flag, W::Flag, 1, ""},
    {"ObserverLevels", &P::ObserverLevels, R::Number, W::Number, 0, ""},
    {"LichessLevels", &P::LichessLevels, R::Number, W::Number, 1, ""},
    {"WarnAboutSecondInstanceOfProgram", &P::WarnAboutSecondInstanceOfProgram, R::Number, W::FoldedToTwo, 2, ""},
    {"PromptHeuristics", &P::PromptHeuristics, R::Flag, W::Flag, 0, ""},
    {"MaxMemRatioForTempReg", &P::MaxMemRatioForTempReg, R::Number, W::Number, 20, ""},
    {"ClearRegisterOnStartSolving", &P::ClearRegisterOnStartSolving, R::Flag, W::Flag, 0, ""},
    {"GlobalRegisterForceDiskAccess", &P::GlobalRegisterForceDiskAccess, R::Flag, W::Flag, 1, ""},
    {"MaxMemRatioForPrecalculatedData", &P::MaxMemRatioForPrecalculatedData, R::Number, W::Number, 20, ""},
    {"CommentCompatibilityMode", &P::CommentCompatibilityMode, R::Flag, W::Flag, 0, ""},
    {"ShowMainVariant", &P::ShowMainVariant, R::Flag, W::Flag, 1, ""},
    {"UseMainVariantAsSortIndications", &P::UseMainVariantAsSortIndications, R::FoldedToTwo, W::FoldedToTwo, 0, ""},
    {"LogMoves", &P::LogMoves, R::Flag, W::Flag, 0, ""},
    {"LetAnalyzeTheSameMoveInTwoThreads", &P::LetAnalyzeTheSameMoveInTwoThreads, R::Flag, W::Flag, 1, ""},
    {"RegisterInfoLog", &P::RegisterInfoLog, R::Flag, W::Flag, 0, ""},
    {"TryRelaxSpecialHeuristicsLog", &P::TryRelaxSpecialHeuristicsLog, R::Flag, W::Flag, 0, ""},
    {"MinimizeToTray", &P::MinimizeToTray, R::Number, W::Number, 2, ""},
    // Read as a flag; the machine's thread rule may raise it to 2, which is
    // written as it stands.
    {"MultithreadingLevels", &P::MultithreadingLevels, R::Flag, W::Number, 1, ""},
    {"EnableManualEngineControl", &P::EnableManualEngineControl, R::Flag, W::Flag, 0, ""},
    {"UsePredefinedIndications", &P::UsePredefinedIndications, R::Number, W::FoldedToTwo, 0, ""},
    {"AutoSaveMinutes", &P::AutoSaveMinutes, R::Number, W::Number, 240, ""},
    {"AutoSaveMB", &P::AutoSaveMB, R::Number, W::Number, 256, ""},
    {"LanguageId", &g_LanguageId, R::Number, W::Never, 1, ""},
    {"WarningOnLichessDataRepetition", &P::WarningOnLichessDataRepetition, R::Flag, W::Never, 0, ""},
    {"CheckTempRegCoherency", &P::CheckTempRegCoherency, R::Flag, W::Never, 1, ""},
    {"AskForGlobalRegisterRecompression", &P::AskForGlobalRegisterRecompression, R::Number, W::Never, 0, ""},
    {"UseDataPackedForRandomAccess", &P::UseDataPackedForRandomAccess, R::Number, W::Never, 2, ""},
    {"PrecalcPath", &P::PrecalcPath, R::Path, W::Never, 0, ""},
    {"AskIfSaveAfterDecompressAllToMem", &P::AskIfSaveAfterDecompressAllToMem, R::Flag, W::Never, 0, ""},
    {"LogToFileTmpRegLoad", &P::LogToFileTmpRegLoad, R::Flag, W::Never, 0, ""},
    {"CustomizedVersion", &P::CustomizedVersion, R::Flag, W::Never, 0, ""},
    {"ScalingWarningDismissed", &P::ScalingWarningDismissed, R::Flag, W::Never, 0, ""},
    {"NewsHost", &P::NewsHost, R::Text, W::Never, 0, ""},
    {"TablebaseAddress", &P::TablebaseAddress, R::Text, W::Never, 0, DEFAULT_TABLEBASE_ADDRESS},
    {"ProblemDatabaseAddress", &P::ProblemDatabaseAddress, R::Text, W::Never, 0, DEFAULT_PROBLEM_DATABASE_ADDRESS},
};

// Counted in characters, so a path with non-ASCII letters may take more than 254 bytes.
constexpr std::size_t kPathCharacters = 254;

// The file's integer for the key in the setting's terms.
std::int64_t NumberFromFile(const TSettingKey& key, std::int32_t value) {
  // The result is 64 bits wide so that OneAbove can add 1 to the largest 32-bit value without
  // overflow. Default values pass through here as well, which is why the table gives them in the
  // file's terms.
  switch (key.m_Read) {
    case R::Flag:
      return value != 0 ? 1 : 0;
    case R::FoldedToTwo:
      // Negative values fold to 2 as well, since only 0 and 1 are kept.
      return FoldToTwo(value);
    case R::OneAbove:
      return static_cast<std::int64_t>(value) + 1;
    default:
      return value;
  }
}

// Reads one row into its place. Numbers are not checked against a range: the final cast keeps the
// low bits that fit the member, so 300 for an 8-bit setting is held as 44.
void ReadKey(const TSettingKey& key, TProgramSettings& settings) {
  // A file that could not be read gives the defaults.
  const bool unread = g_SettingsReadError.load() != 0;
  // The lambda is compiled once for each alternative of TSettingPlace. The branches must be if
  // constexpr, because settings.*place does not compile for the pointer to the language, and a
  // string does not take a number.
  std::visit(
      [&](auto place) {
        using TPlace = decltype(place);
        if constexpr (std::is_same_v<TPlace, std::string TProgramSettings::*>) {
          std::string text =
              unread ? key.m_pszDefault : ReadProfileString(SECTION, key.m_pszKey, key.m_pszDefault, OptionsIniPath());
          settings.*place = key.m_Read == R::Path ? CutToCharacters(text, kPathCharacters) : std::move(text);
        } else {
          const std::int32_t raw =
              unread ? key.m_nDefault : ReadProfileInt(SECTION, key.m_pszKey, key.m_nDefault, OptionsIniPath());
          const std::int64_t value = NumberFromFile(key, raw);
          // The language is a global atomic outside TProgramSettings, so it is stored through the
          // pointer and the settings argument plays no part.
          if constexpr (std::is_same_v<TPlace, std::atomic<std::int32_t>*>)
            place->store(static_cast<std::int32_t>(value));
          else
            settings.*place = static_cast<std::remove_reference_t<decltype(settings.*place)>>(value);
        }
      },
      key.m_Place);
}

// The text the options dialog writes for the key.
std::string TextToWrite(const TSettingKey& key, const TProgramSettings& settings) {
  // The counterpart of ReadKey: the same visit over the place, but steered by m_Write, which may
  // differ from m_Read. MultithreadingLevels, for example, is read as a flag and written as the
  // number it holds.
  return std::visit(
      [&](auto place) -> std::string {
        using TPlace = decltype(place);
        if constexpr (std::is_same_v<TPlace, std::string TProgramSettings::*>) {
          return settings.*place;
        } else if constexpr (std::is_same_v<TPlace, std::atomic<std::int32_t>*>) {
          return std::to_string(place->load());
        } else {
          using TValue = std::remove_cv_t<std::remove_reference_t<decltype(settings.*place)>>;
          const TValue value = settings.*place;
          switch (key.m_Write) {
            case W::Flag:
              return value != 0 ? "1" : "0";
            case W::FoldedToTwo:
              return std::to_string(FoldToTwo(value));
            case W::OneAbove:
              // The subtraction is done in int, and the cast brings it back to the member's width.
              // For the 16-bit SchedulerLevels a file value of 65535 is held as 0 and so written
              // as 65535 again.
              return std::to_string(static_cast<TValue>(value - 1));
            default:
              // An 8-bit value is promoted to int here, so its digits are written and not the
              // character with that code.
              return std::to_string(value);
          }
        }
      },
      key.m_Place);
}

}  // namespace

std::string OptionsIniPath() { return ProcessInfo().m_sWorkingDirectory + "/options.ini"; }

bool WriteSetting(const std::string& key, const std::string& value) {
  // SaveOptions writes through this function too, so this one test keeps an unreadable file
  // untouched for both ways of writing.
  if (g_SettingsReadError.load() != 0) return false;
  return WriteProfileString(SECTION, key, value, OptionsIniPath());
}

int SettingsFileReadError() { return g_SettingsReadError.load(); }

std::string UnreadableSettingsText() {
  return PickLanguageText(
      "Nie można odczytać pliku ustawień options.ini: program używa ustawień domyślnych i nie zmieni tego pliku.",
      "The settings file options.ini could not be read: the program uses default settings and leaves the file "
      "unchanged.",
      "Не вдалося прочитати файл налаштувань options.ini: програма використовує типові налаштування і не змінює "
      "цей файл.");
}

void LoadOptions(const TSettingsNotice& notice) {
  TProgramSettings& s = g_Settings;
  // Must come before the loop, since ReadKey looks at this value to choose between the file and
  // the defaults. Each call stores it anew, so a later successful load lifts the ban on writing.
  g_SettingsReadError.store(ProfileFileError(OptionsIniPath()));
  for (const TSettingKey& key : kSettingKeys) ReadKey(key, s);
  InitMaxLevelWorkers();
  // Needs the percentage that the loop has just read; the registry gets the same number of bytes.
  g_PrecalcMemQuota = PrecalcMemQuotaForRatio(s.MaxMemRatioForPrecalculatedData);
  SetGlobalRegisterMemoryQuota(g_PrecalcMemQuota);
  TPrecalcLoadSettings load;
  load.m_bForceDiskAccess = s.GlobalRegisterForceDiskAccess != 0;
  load.m_iUsePackedForRandomAccess = s.UseDataPackedForRandomAccess;
  load.m_sAdditionalFolder = s.PrecalcPath;
  // Fixed here; no key of the file governs it.
  load.m_bKeepLargeFilesOnDisk = true;
  // Kept no higher than UseDataPackedForRandomAccess, as the check below
  // tells the user.
  load.m_iAskForRecompression = std::min(s.AskForGlobalRegisterRecompression, s.UseDataPackedForRandomAccess);
  load.m_pHost = WindowEngineHost();
  SetPrecalcLoadSettings(load);
  // The two checks speak the language just read.
  const std::int32_t language = g_LanguageId.load();
  // Language 0 is Polish and 2 Ukrainian; any other value gets the English caption.
  const std::string caption = language == 0 ? "Ostrzeżenie" : language == 2 ? "Увага" : "Warning";
  // Compares the values as read. With AskForGlobalRegisterRecompression at 2 and
  // UseDataPackedForRandomAccess at 1 the user is told, and the live setting drops to 1, the value
  // already handed over in the load settings.
  if (s.UseDataPackedForRandomAccess < s.AskForGlobalRegisterRecompression) {
    if (notice)
      notice(caption, language == 0 ? "Wartość parametru AskForGlobalRegisterRecompression nie powinna być większa "
                                      "niż UseDataPackedForRandomAccess."
                                    : "Value of parameter AskForGlobalRegisterRecompression should not be greater "
                                      "than UseDataPackedForRandomAccess.");
    // Done even without a notice function. Nothing is written back here, so the file keeps its
    // larger value and the next load reports it again.
    s.AskForGlobalRegisterRecompression = s.UseDataPackedForRandomAccess;
  }
  // Only a message: the moves log stays switched on.
  if (s.LogMoves && notice)
    notice(caption, language == 0
                        ? "Program został otwarty z opcją zapisu pełnego loga analizy - opcja jest niezalecana "
                          "(wydłuża czas analizy i produkowane są b.duże pliki)"
                        : "Program has been opened with the option to write log of full analysis - this option is "
                          "not recommended (it makes solving last much longer and produces large log files)");
}

// Follows the table's order and skips the keys that the dialog does not show. A key that cannot be
// written does not stop those after it.
void SaveOptions() {
  for (const TSettingKey& key : kSettingKeys)
    if (key.m_Write != W::Never) WriteSetting(key.m_pszKey, TextToWrite(key, g_Settings));
}

// Returns a copy by value, so a later change of g_Settings does not reach a solve that already
// holds its own.
TEngineSettings CurrentEngineSettings() {
  const TProgramSettings& s = g_Settings;
  TEngineSettings e;
  e.m_nMultithreadingLevels = s.MultithreadingLevels;
  e.m_nQuickMode = s.QuickMode;
  // Back to the file's terms: the live value 6 is passed on as 5.
  e.m_nSchedulerLevels = static_cast<std::uint16_t>(s.SchedulerLevels - 1);
  e.m_nCustomScheduler = s.CustomScheduler;
  e.m_nUseMainVariantAsSortIndications = s.UseMainVariantAsSortIndications;
  e.m_nUsePredefinedIndications = s.UsePredefinedIndications;
  e.m_nCommentCompatibilityMode = s.CommentCompatibilityMode;
  e.m_bCheckTempRegCoherency = s.CheckTempRegCoherency != 0;
  e.m_bRegisterInfoLog = s.RegisterInfoLog != 0;
  e.m_bTryRelaxSpecialHeuristicsLog = s.TryRelaxSpecialHeuristicsLog != 0;
  e.m_bLogMoves = s.LogMoves != 0;
  e.m_uiMaxMemRatioForTempReg = s.MaxMemRatioForTempReg;
  e.m_bClearRegisterOnStartSolving = s.ClearRegisterOnStartSolving != 0;
  e.m_bLogToFileTmpRegLoad = s.LogToFileTmpRegLoad != 0;
  e.m_uiAutoSaveMinutes = static_cast<std::uint32_t>(s.AutoSaveMinutes);
  e.m_uiAutoSaveMB = static_cast<std::uint32_t>(s.AutoSaveMB);
  // This and the compression choice have no key in the table, so LoadOptions leaves them as they
  // are.
  e.m_nTmpRegSaveLimitMB = s.TmpRegSaveLimitMB;
  e.m_nTmpRegSaveCompress = s.TmpRegSaveCompress;
  // Worked out at every call, so a percentage changed in the meantime counts from the next copy
  // on.
  e.m_ullTempRegMemLimitMB = TempRegMemLimitForRatio(s.MaxMemRatioForTempReg);
  e.m_uiMaxMemRatioForPrecalculatedData = s.MaxMemRatioForPrecalculatedData;
  e.m_DescriptionLinkHosts = s.DescriptionLinkHosts;
  return e;
}

void ResetSettingsToDefaults() {
  // Takes the defaults from the member initializers, not from the table. The quota and the load
  // settings derived by LoadOptions are left alone.
  g_Settings = TProgramSettings{};
  // The language lives outside the struct and needs its own reset; 1 is the table's default too.
  g_LanguageId.store(1);
  // Also allows WriteSetting to write again.
  g_SettingsReadError.store(0);
}
