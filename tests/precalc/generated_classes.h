#pragma once
// Material classes generated once per test run, on first use, and never
// changed afterwards; and their data files written into a folder.

#include <map>
#include <mutex>
#include <string>

#include "precalc/precalc_files.h"
#include "precalc/register_generation.h"

inline const TGenerationResult& Generated(const std::string& letters) {
  static std::map<std::string, TGenerationResult> cache;
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  auto it = cache.find(letters);
  if (it == cache.end()) it = cache.emplace(letters, GenerateMaterialClass(letters, {})).first;
  return it->second;
}

// Writes the plain data file of a generated class into the folder; false
// when the class did not generate or the file could not be written.
inline bool WriteGenerated(const std::string& letters, const std::string& folder) {
  const TGenerationResult& result = Generated(letters);
  std::string error;
  return result.m_bSuccess && WritePlainDataFile(*result.m_pRegister, PlainDataFilePath(folder, letters), error);
}
