#pragma once
// The program's settings: options.ini in the working directory recorded at
// start, section "chess", one key per setting. LoadOptions reads every key
// once at start; SaveOptions (the options dialog) writes most of them back.
// A missing file or key gives the default. A file that exists but could not
// be read at start (permissions, an I/O error) gives every default too, and
// is then never written in this run: the user's settings in it survive.
//
// These are the program's live settings, owned by the interface; they change
// only through the options dialog, the language switch, the thread-level
// rule of start-up and the resume of an interrupted analysis. The engine
// never reads them: a problem or a solve takes its own copy
// (CurrentEngineSettings) when it is built or starts.

#include <cstdint>
#include <functional>
#include <string>

#include "board/engine_settings.h"
#include "tablebase/tablebase_settings.h"

// The public problem database the web look-up asks.
inline constexpr const char* DEFAULT_PROBLEM_DATABASE_ADDRESS = "https://pdb.dieschwalbe.de/";

struct TProgramSettings {
  // LanguageId lives in g_LanguageId (problem/language.h).
  std::uint8_t QuickMode = 1;
  std::uint8_t WarningOnLichessDataRepetition = 0;
  std::uint16_t SchedulerLevels = 6;  // the key's value + 1
  std::uint8_t CheckTempRegCoherency = 1;
  std::uint8_t CustomScheduler = 1;
  std::uint16_t ObserverLevels = 0;
  std::int16_t LichessLevels = 1;  // -1: nothing is asked of the tablebase
  std::uint8_t WarnAboutSecondInstanceOfProgram = 2;
  std::uint8_t PromptHeuristics = 0;
  std::uint8_t MaxMemRatioForTempReg = 20;  // percent
  std::uint8_t ClearRegisterOnStartSolving = 0;
  std::uint8_t MaxMemRatioForPrecalculatedData = 20;  // percent
  std::uint8_t LetAnalyzeTheSameMoveInTwoThreads = 1;
  std::uint8_t CommentCompatibilityMode = 0;
  std::uint8_t ShowMainVariant = 1;
  std::uint8_t UseMainVariantAsSortIndications = 0;  // 0, 1 or 2
  std::uint8_t LogMoves = 0;
  std::uint8_t RegisterInfoLog = 0;
  std::uint8_t TryRelaxSpecialHeuristicsLog = 0;
  std::uint8_t MinimizeToTray = 2;  // 0 never, 1 always, else with Ctrl held
  std::uint8_t AskForGlobalRegisterRecompression = 0;
  std::uint8_t UseDataPackedForRandomAccess = 2;
  std::uint8_t GlobalRegisterForceDiskAccess = 1;
  std::string PrecalcPath;  // at most 254 characters
  std::uint8_t AskIfSaveAfterDecompressAllToMem = 0;
  std::uint8_t MultithreadingLevels = 1;  // read as a flag; the machine rule may raise it to 2
  std::uint8_t LogToFileTmpRegLoad = 0;
  std::uint8_t CustomizedVersion = 0;
  std::uint8_t EnableManualEngineControl = 0;
  std::uint8_t ScalingWarningDismissed = 0;
  std::uint8_t UsePredefinedIndications = 0;
  std::int32_t AutoSaveMinutes = 240;
  std::int32_t AutoSaveMB = 256;
  // The host of the news file; empty (the default) fetches nothing. Read
  // only, like the keys the options dialog does not show.
  std::string NewsHost;
  // The online tablebase's address. Read only.
  std::string TablebaseAddress = DEFAULT_TABLEBASE_ADDRESS;
  // The problem database's query address (scheme, host, "/"). Read only.
  std::string ProblemDatabaseAddress = DEFAULT_PROBLEM_DATABASE_ADDRESS;
  // Not kept in options.ini: the hosts of the description's link codes,
  // and the choice of the register's save dialog (size limit in MB,
  // compression).
  TDescriptionLinkHosts DescriptionLinkHosts;
  std::int32_t TmpRegSaveLimitMB = 10;
  std::uint8_t TmpRegSaveCompress = 1;
};

extern TProgramSettings g_Settings;

// Limits derived from the physical memory by LoadOptions (which also sets
// the scheduler levels' g_MaxLevelWorkers).
extern std::uint64_t g_PrecalcMemQuota;  // bytes of precalculated data
// The bytes of precalculated data a share (percent) of the memory allows.
std::uint64_t PrecalcMemQuotaForRatio(std::uint32_t percent);

// working directory + "/options.ini".
std::string OptionsIniPath();

// A message the settings have for the user: caption and text in the
// language read from the file.
using TSettingsNotice = std::function<void(const std::string& caption, const std::string& text)>;

// Reads every key in the order of the table into the settings and derives
// the memory limits; `notice` receives the messages of the two checks
// (recompression above the packed-data setting, moves log switched on).
void LoadOptions(const TSettingsNotice& notice);

// Writes the settings the options dialog shows, in their fixed order.
void SaveOptions();

// Writes one key of the settings file; false, writing nothing, when the
// file could not be read at start (or cannot be written).
bool WriteSetting(const std::string& key, const std::string& value);

// 0 when the last LoadOptions read the settings file or found none; else the
// errno value of the failed read.
int SettingsFileReadError();

// The status line's note of a settings file that could not be read.
std::string UnreadableSettingsText();

// The copy of the live settings that a problem or a solve takes: the
// engine's share of g_Settings, with the temporary register's memory limit
// derived from MaxMemRatioForTempReg and the physical memory.
TEngineSettings CurrentEngineSettings();

// Restores every setting to its default (tests).
void ResetSettingsToDefaults();
