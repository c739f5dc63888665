#pragma once
// TEngineSettings: what the engine reads of the program's settings, as plain
// values. The interface owns the live settings (options.ini and its
// dialogs); a problem takes a copy when it is built and a solve when it
// starts, so a setting changed meanwhile never reaches a running solve and
// two problems never see each other's values. Engine code reads the copy of
// its solve (EngineSettingsOf), never a process-wide value.

#include <cstdint>
#include <string>

// Hosts of the databases the link codes of a description point to. A code
// whose host is empty or not a plain host name makes no link.
struct TDescriptionLinkHosts {
  std::string m_sYacpdb = "www.yacpdb.org";             // Y and YACPDB=
  std::string m_sPdb = "pdb.dieschwalbe.de";            // P
  std::string m_sAlbrecht;                              // A: no public default
  std::string m_sMeson = "www.bstephen.me.uk";          // M
  std::string m_sSuperProblem = "www.superproblem.ru";  // S
  std::string m_sComments = "gameknot.com";             // G
};

// Physical memory in MiB times percent / 100.
std::uint64_t TempRegMemLimitForRatio(std::uint32_t percent);

struct TEngineSettings {
  // Read when a problem is built.
  // Search levels that fan out to worker threads.
  std::int32_t m_nMultithreadingLevels = 1;
  // Solve with quick mode (a problem's safe mode is its negation).
  std::int32_t m_nQuickMode = 1;
  // Scheduler levels; a problem uses this plus 1.
  std::int32_t m_nSchedulerLevels = 5;
  std::int32_t m_nCustomScheduler = 1;
  // 0, 1 or 2: which variants also give sort indications.
  std::int32_t m_nUseMainVariantAsSortIndications = 0;
  // 0 off, 1 on, 2 on and known problems marked.
  std::int32_t m_nUsePredefinedIndications = 0;
  // Collections live under their name with "x" appended, beside a copy
  // without variant comments.
  std::int32_t m_nCommentCompatibilityMode = 0;

  // The temporary register.
  // Report incoherent entries of exact searches in an "Error" box.
  bool m_bCheckTempRegCoherency = true;
  // Append clean-up traces to registerInfo.log.
  bool m_bRegisterInfoLog = false;
  // Trace every relaxation step of the special heuristics in
  // TryRelaxSpecialHeuristics.log.
  bool m_bTryRelaxSpecialHeuristicsLog = false;
  // Every thread writes the moves it searches to a log file of its own.
  bool m_bLogMoves = false;
  // Percent of physical memory the temporary register may use.
  std::uint32_t m_uiMaxMemRatioForTempReg = 20;
  // Empty the register when a solve starts.
  bool m_bClearRegisterOnStartSolving = false;
  // Two workers of a multithreaded root may analyse one doubtful root move
  // at the same time, each at its own heuristic level.
  bool m_bLetAnalyzeTheSameMoveInTwoThreads = true;
  // Write TmpRegLoad.log and the decompressed image while a .tmpReg loads.
  bool m_bLogToFileTmpRegLoad = false;
  // Auto-save period in minutes and size limit in MB; 0 turns auto-save off.
  std::uint32_t m_uiAutoSaveMinutes = 240;
  std::uint32_t m_uiAutoSaveMB = 256;
  // The choice of the save dialog of the temporary register: the largest
  // size of the file in MB (at least 1) and whether to compress.
  std::int32_t m_nTmpRegSaveLimitMB = 10;
  std::uint8_t m_nTmpRegSaveCompress = 1;
  // Memory limit of a temporary register in MB: physical memory in MB times
  // m_uiMaxMemRatioForTempReg / 100. Read by every register's constructor.
  std::uint64_t m_ullTempRegMemLimitMB = TempRegMemLimitForRatio(20);

  // The percentage of physical memory allowed for precalculated data; 0
  // switches precalculated data off.
  std::uint32_t m_uiMaxMemRatioForPrecalculatedData = 20;

  TDescriptionLinkHosts m_DescriptionLinkHosts;
};

// Sets m_uiMaxMemRatioForTempReg (clamped to 1..100) and recomputes
// m_ullTempRegMemLimitMB from the physical memory.
void SetMaxMemRatioForTempReg(TEngineSettings& settings, std::uint32_t percent);

// The defaults, for work outside any solve or problem.
const TEngineSettings& DefaultEngineSettings();
