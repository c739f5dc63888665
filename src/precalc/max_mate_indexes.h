#pragma once
// The longest mate a register holds and the indexes that hold it, with a
// cache of them in "<stem>.idx" files: the maximum (moves, u64), then the
// indexes in ascending order (u64 each), little-endian, with a check record
// beside it (check_record.h). A cache file is used only when it is whole,
// its record matches it (a cache written before records existed is given
// one once it passes the next checks), and every index it lists lies in
// the class and still holds the maximum; any other file is passed over and
// rewritten.

#include <cstdint>
#include <set>
#include <string>

#include "board/global_register.h"

// The folder of the caches below the start folder.
inline constexpr const char* MAX_MATE_CACHE_FOLDER_NAME = "MaxMateIndexesCache";

// The maximum value (moves; 0 when the register holds no mate), scanning
// every index from 1 on whatever the storage (no-data values left out). Up
// to maxCount of the lowest indexes holding it are added to `indexes`; in a
// class with equal men not numbered as combinations, a board is listed once,
// under its lowest index. With a cache folder the cache is read first and,
// after a scan of data on disk or packed, written (maxCount then unlimited).
std::uint16_t FindMaxMateIndexes(const TGlobalRegister& reg, std::set<std::uint64_t>& indexes, std::uint64_t maxCount,
                                 const std::string& cacheFolder = "");

std::string MaxMateIndexesCachePath(const std::string& cacheFolder, const TGlobalRegister& reg);
bool WriteMaxMateIndexesCache(const std::string& path, const TGlobalRegister& reg, std::uint16_t maximum,
                              const std::set<std::uint64_t>& indexes);
// The cached maximum after adding the cached indexes, or -1 when there is no
// usable cache for the register.
int ReadMaxMateIndexesCache(const std::string& path, const TGlobalRegister& reg, std::set<std::uint64_t>& indexes);

// The longest mate (moves) among the classes one capture or promotion away
// from a material class: the length a generation of the class starts from.
// Registers loaded only for this are unloaded again.
std::uint16_t GetMaxMateOfSuccessorTypes(const std::string& letters);
