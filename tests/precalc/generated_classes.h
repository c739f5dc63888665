#pragma once
// Material classes generated once per test run, on first use, and never
// changed afterwards; and their data files written into a folder.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "board/global_register_registry.h"
#include "precalc/precalc_files.h"
#include "precalc/precalc_loader.h"
#include "precalc/register_generation.h"
#include "temp_folder.h"

// The classes that captures and promotions of a test class lead to and
// that hold mates, which its generation reads.
inline std::vector<std::string> ClassesToGenerateFirst(const std::string& letters) {
  if (letters == "P") return {"Q", "R"};
  if (letters == "Qq" || letters == "Qr" || letters == "Qb" || letters == "Qn") return {"Q"};
  if (letters == "Qp") return {"Q", "Qq", "Qr", "Qb", "Qn"};
  return {};
}

inline bool WriteGenerated(const std::string& letters, const std::string& folder);

inline const TGenerationResult& Generated(const std::string& letters) {
  static std::map<std::string, TGenerationResult> cache;
  static std::recursive_mutex lock;
  std::lock_guard<std::recursive_mutex> guard(lock);
  auto it = cache.find(letters);
  if (it != cache.end()) return it->second;
  const std::vector<std::string> first = ClassesToGenerateFirst(letters);
  if (first.empty()) return cache.emplace(letters, GenerateMaterialClass(letters, {})).first->second;
  // The classes it leads to, read through the registry from a folder of
  // their own; the registry is left as it was found.
  TTempFolder folder;
  for (const std::string& next : first) WriteGenerated(next, folder.Path().string());
  const std::string before = GlobalRegisterFolder();
  UnloadGlobalRegisters(false);
  InstallPrecalcLoader(folder.Path().string());
  TGenerationResult result = GenerateMaterialClass(letters, {});
  UnloadGlobalRegisters(false);
  if (before.empty())
    InstallGlobalRegisterLoader(nullptr, "");
  else
    InstallPrecalcLoader(before);
  return cache.emplace(letters, std::move(result)).first->second;
}

// Writes the plain data file of a generated class into the folder; false
// when the class did not generate or the file could not be written.
inline bool WriteGenerated(const std::string& letters, const std::string& folder) {
  const TGenerationResult& result = Generated(letters);
  std::string error;
  return result.m_bSuccess && WritePlainDataFile(*result.m_pRegister, PlainDataFilePath(folder, letters), error);
}
