#pragma once
// What the tablebase client needs to know of the program's settings, passed
// in by the caller (a solve passes its snapshot) so that nothing here reads
// a global setting while it runs.

#include <cstdint>
#include <string>

// The public service; options.ini may name another address.
inline constexpr const char* DEFAULT_TABLEBASE_ADDRESS = "https://tablebase.lichess.ovh/";

struct TTablebaseSettings {
  // LichessLevels: first White move levels of the search whose positions
  // are asked; 0 the search asks nothing but the window still asks for the
  // shown position; negative nothing is asked at all.
  std::int16_t m_shLichessLevels = 1;
  // WarningOnLichessDataRepetition: report duplicate keys while reading a
  // cache file.
  bool m_bWarnOnDuplicates = false;
  // Another instance of the program runs: cache files are read, never
  // written.
  bool m_bReadOnlyFiles = false;
  // The folder that holds SavedTmpSyzygyData (the working directory at
  // start); empty means the current directory.
  std::string m_sWorkingDirectory;
  // How long a caller waits for another thread's query before it goes on
  // without asking.
  std::int32_t m_nWaitForQueryMs = 1500;
  // How long a position whose query failed reads as "no answer" before it
  // may be asked again.
  std::int32_t m_nRetryFailedAfterMs = 15000;
};
