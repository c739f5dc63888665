#include "gui/settings_file.h"

#include <atomic>
#include <string>

#include "gui/gui_state.h"
#include "platform/language.h"
#include "platform/memory_status.h"
#include "platform/private_profile.h"
#include "search/scheduler_level.h"

TProgramSettings g_Settings;
std::uint64_t g_PrecalcMemQuota = 0;

std::uint64_t PrecalcMemQuotaForRatio(std::uint32_t percent) { return percent * GetPhysicalMemoryBytes() / 100; }

namespace {

constexpr const char* SECTION = "chess";

// Set by LoadOptions: a file that could not be read is neither read from
// (a later read that happens to succeed would mix its keys with defaults)
// nor written.
std::atomic<int> g_SettingsReadError{0};

std::int32_t ReadInt(const char* key, std::int32_t defaultValue) {
  if (g_SettingsReadError.load() != 0) return defaultValue;
  return ReadProfileInt(SECTION, key, defaultValue, OptionsIniPath());
}

std::string ReadText(const char* key, const std::string& defaultValue) {
  if (g_SettingsReadError.load() != 0) return defaultValue;
  return ReadProfileString(SECTION, key, defaultValue, OptionsIniPath());
}

std::uint8_t ReadFlag(const char* key, std::int32_t defaultValue) { return ReadInt(key, defaultValue) != 0 ? 1 : 0; }

std::uint8_t ReadByte(const char* key, std::int32_t defaultValue) {
  return static_cast<std::uint8_t>(ReadInt(key, defaultValue));
}

std::uint16_t ReadWord(const char* key, std::int32_t defaultValue) {
  return static_cast<std::uint16_t>(ReadInt(key, defaultValue));
}

// 0, 1, and 2 for every other value.
std::uint8_t FoldToTwo(std::int64_t value) { return value == 0 ? 0 : value == 1 ? 1 : 2; }

void Write(const char* key, const std::string& value) { WriteSetting(key, value); }
void WriteFlag(const char* key, std::uint8_t flag) { Write(key, flag ? "1" : "0"); }
void WriteNumber(const char* key, std::int64_t value) { Write(key, std::to_string(value)); }

// The first `count` characters of a UTF-8 text.
std::string CutToCharacters(const std::string& text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (characters == count) return text.substr(0, i);
    ++characters;
  }
  return text;
}

}  // namespace

std::string OptionsIniPath() { return ProcessInfo().m_sWorkingDirectory + "/options.ini"; }

bool WriteSetting(const std::string& key, const std::string& value) {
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
  g_SettingsReadError.store(ProfileFileError(OptionsIniPath()));
  // Keys 1 to 24 in the table's order.
  g_LanguageId.store(ReadInt("LanguageId", 1));
  s.QuickMode = ReadFlag("QuickMode", 1);
  s.WarningOnLichessDataRepetition = ReadFlag("WarningOnLichessDataRepetition", 0);
  s.SchedulerLevels = static_cast<std::uint16_t>(ReadInt("SchedulerLevels", 5) + 1);
  s.CheckTempRegCoherency = ReadFlag("CheckTempRegCoherency", 1);
  s.CustomScheduler = ReadFlag("CustomScheduler", 1);
  s.ObserverLevels = ReadWord("ObserverLevels", 0);
  s.LichessLevels = static_cast<std::int16_t>(ReadInt("LichessLevels", 1));
  s.WarnAboutSecondInstanceOfProgram = ReadByte("WarnAboutSecondInstanceOfProgram", 2);
  s.PromptHeuristics = ReadFlag("PromptHeuristics", 0);
  s.MaxMemRatioForTempReg = ReadByte("MaxMemRatioForTempReg", 20);
  InitMaxLevelWorkers();
  s.ClearRegisterOnStartSolving = ReadFlag("ClearRegisterOnStartSolving", 0);
  s.MaxMemRatioForPrecalculatedData = ReadByte("MaxMemRatioForPrecalculatedData", 20);
  g_PrecalcMemQuota = PrecalcMemQuotaForRatio(s.MaxMemRatioForPrecalculatedData);
  s.LetAnalyzeTheSameMoveInTwoThreads = ReadFlag("LetAnalyzeTheSameMoveInTwoThreads", 1);
  s.CommentCompatibilityMode = ReadFlag("CommentCompatibilityMode", 0);
  s.ShowMainVariant = ReadFlag("ShowMainVariant", 1);
  s.UseMainVariantAsSortIndications = FoldToTwo(ReadInt("UseMainVariantAsSortIndications", 0));
  s.LogMoves = ReadFlag("LogMoves", 0);
  s.RegisterInfoLog = ReadFlag("RegisterInfoLog", 0);
  s.TryRelaxSpecialHeuristicsLog = ReadFlag("TryRelaxSpecialHeuristicsLog", 0);
  s.MinimizeToTray = ReadByte("MinimizeToTray", 2);
  s.AskForGlobalRegisterRecompression = ReadByte("AskForGlobalRegisterRecompression", 0);
  s.UseDataPackedForRandomAccess = ReadByte("UseDataPackedForRandomAccess", 2);
  s.GlobalRegisterForceDiskAccess = ReadFlag("GlobalRegisterForceDiskAccess", 1);
  // Key 25.
  s.PrecalcPath = CutToCharacters(ReadText("PrecalcPath", ""), 254);
  // The two checks speak the language just read.
  const std::int32_t language = g_LanguageId.load();
  const std::string caption = language == 0 ? "Ostrzeżenie" : language == 2 ? "Увага" : "Warning";
  if (s.UseDataPackedForRandomAccess < s.AskForGlobalRegisterRecompression) {
    if (notice)
      notice(caption, language == 0 ? "Wartość parametru AskForGlobalRegisterRecompression nie powinna być większa "
                                      "niż UseDataPackedForRandomAccess."
                                    : "Value of parameter AskForGlobalRegisterRecompression should not be greater "
                                      "than UseDataPackedForRandomAccess.");
    s.AskForGlobalRegisterRecompression = s.UseDataPackedForRandomAccess;
  }
  s.AskIfSaveAfterDecompressAllToMem = ReadFlag("AskIfSaveAfterDecompressAllToMem", 0);
  if (s.LogMoves && notice)
    notice(caption, language == 0
                        ? "Program został otwarty z opcją zapisu pełnego loga analizy - opcja jest niezalecana "
                          "(wydłuża czas analizy i produkowane są b.duże pliki)"
                        : "Program has been opened with the option to write log of full analysis - this option is "
                          "not recommended (it makes solving last much longer and produces large log files)");
  // Keys 27 to 34.
  s.MultithreadingLevels = ReadFlag("MultithreadingLevels", 1);
  s.LogToFileTmpRegLoad = ReadFlag("LogToFileTmpRegLoad", 0);
  s.CustomizedVersion = ReadFlag("CustomizedVersion", 0);
  s.EnableManualEngineControl = ReadFlag("EnableManualEngineControl", 0);
  s.ScalingWarningDismissed = ReadFlag("ScalingWarningDismissed", 0);
  s.UsePredefinedIndications = ReadByte("UsePredefinedIndications", 0);
  s.AutoSaveMinutes = ReadInt("AutoSaveMinutes", 240);
  s.AutoSaveMB = ReadInt("AutoSaveMB", 256);
  s.NewsHost = ReadText("NewsHost", "");
  s.TablebaseAddress = ReadText("TablebaseAddress", DEFAULT_TABLEBASE_ADDRESS);
  s.ProblemDatabaseAddress = ReadText("ProblemDatabaseAddress", DEFAULT_PROBLEM_DATABASE_ADDRESS);
}

void SaveOptions() {
  const TProgramSettings& s = g_Settings;
  WriteFlag("QuickMode", s.QuickMode);
  WriteNumber("SchedulerLevels", static_cast<std::uint16_t>(s.SchedulerLevels - 1));
  WriteFlag("CustomScheduler", s.CustomScheduler);
  WriteNumber("ObserverLevels", s.ObserverLevels);
  WriteNumber("LichessLevels", s.LichessLevels);
  WriteNumber("WarnAboutSecondInstanceOfProgram", FoldToTwo(s.WarnAboutSecondInstanceOfProgram));
  WriteFlag("PromptHeuristics", s.PromptHeuristics);
  WriteNumber("MaxMemRatioForTempReg", s.MaxMemRatioForTempReg);
  WriteFlag("ClearRegisterOnStartSolving", s.ClearRegisterOnStartSolving);
  WriteFlag("GlobalRegisterForceDiskAccess", s.GlobalRegisterForceDiskAccess);
  WriteNumber("MaxMemRatioForPrecalculatedData", s.MaxMemRatioForPrecalculatedData);
  WriteFlag("CommentCompatibilityMode", s.CommentCompatibilityMode);
  WriteFlag("ShowMainVariant", s.ShowMainVariant);
  WriteNumber("UseMainVariantAsSortIndications", FoldToTwo(s.UseMainVariantAsSortIndications));
  WriteFlag("LogMoves", s.LogMoves);
  WriteFlag("LetAnalyzeTheSameMoveInTwoThreads", s.LetAnalyzeTheSameMoveInTwoThreads);
  WriteFlag("RegisterInfoLog", s.RegisterInfoLog);
  WriteFlag("TryRelaxSpecialHeuristicsLog", s.TryRelaxSpecialHeuristicsLog);
  WriteNumber("MinimizeToTray", s.MinimizeToTray);
  WriteNumber("MultithreadingLevels", s.MultithreadingLevels);
  WriteFlag("EnableManualEngineControl", s.EnableManualEngineControl);
  WriteNumber("UsePredefinedIndications", FoldToTwo(s.UsePredefinedIndications));
  WriteNumber("AutoSaveMinutes", s.AutoSaveMinutes);
  WriteNumber("AutoSaveMB", s.AutoSaveMB);
}

TEngineSettings CurrentEngineSettings() {
  const TProgramSettings& s = g_Settings;
  TEngineSettings e;
  e.m_nMultithreadingLevels = s.MultithreadingLevels;
  e.m_nQuickMode = s.QuickMode;
  e.m_nSchedulerLevels = static_cast<std::uint16_t>(s.SchedulerLevels - 1);
  e.m_nCustomScheduler = s.CustomScheduler;
  e.m_nUseMainVariantAsSortIndications = s.UseMainVariantAsSortIndications;
  e.m_nUsePredefinedIndications = s.UsePredefinedIndications;
  e.m_nCommentCompatibilityMode = s.CommentCompatibilityMode;
  e.m_bCheckTempRegCoherency = s.CheckTempRegCoherency != 0;
  e.m_bRegisterInfoLog = s.RegisterInfoLog != 0;
  e.m_bLogMoves = s.LogMoves != 0;
  e.m_uiMaxMemRatioForTempReg = s.MaxMemRatioForTempReg;
  e.m_bClearRegisterOnStartSolving = s.ClearRegisterOnStartSolving != 0;
  e.m_bLogToFileTmpRegLoad = s.LogToFileTmpRegLoad != 0;
  e.m_uiAutoSaveMinutes = static_cast<std::uint32_t>(s.AutoSaveMinutes);
  e.m_uiAutoSaveMB = static_cast<std::uint32_t>(s.AutoSaveMB);
  e.m_nTmpRegSaveLimitMB = s.TmpRegSaveLimitMB;
  e.m_nTmpRegSaveCompress = s.TmpRegSaveCompress;
  e.m_ullTempRegMemLimitMB = TempRegMemLimitForRatio(s.MaxMemRatioForTempReg);
  e.m_uiMaxMemRatioForPrecalculatedData = s.MaxMemRatioForPrecalculatedData;
  e.m_DescriptionLinkHosts = s.DescriptionLinkHosts;
  return e;
}

void ResetSettingsToDefaults() {
  g_Settings = TProgramSettings{};
  g_LanguageId.store(1);
  g_SettingsReadError.store(0);
}
