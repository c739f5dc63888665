#pragma once
// Saving a temporary register to a .tmpReg file: level by level from the
// longest results down, so that a size limit drops the shortest results,
// which are the cheapest to find again. The file is written beside its name
// and takes the name only when complete.

#include <cstdint>
#include <string>

struct TChessProblem;
class IEngineHost;

inline constexpr std::uint8_t TMPREG_SAVE_FAILED = 0;
inline constexpr std::uint8_t TMPREG_SAVED = 1;
inline constexpr std::uint8_t TMPREG_SAVED_UNCOMPRESSED = 255;  // compression had to be skipped

// Saves the problem's temporary register. The size limit is the problem's
// AutoSaveMB when automatic, else its TmpRegSaveLimitMB. Boxes go to the host
// unless automatic (or without a host). Returns TMPREG_SAVED, TMPREG_SAVED_UNCOMPRESSED
// or TMPREG_SAVE_FAILED.
std::uint8_t SaveTempRegister(IEngineHost* host, TChessProblem* problem, const std::string& path, bool compress,
                              bool automatic);

// The levels a save writes: the largest odd number not above plies, then
// every second one down to 1 (none for 0 plies).
inline std::uint16_t TopTmpRegLevel(std::uint16_t plies) {
  return (plies & 1) != 0 ? plies : static_cast<std::uint16_t>(plies == 0 ? 0 : plies - 1);
}

// The text of the "File created" box: the path and, when the size limit
// stopped the save at a level, the range of moves that fitted.
std::string TmpRegSaveReport(const std::string& path, std::uint16_t problemPlies, std::int32_t stoppedLevel);
