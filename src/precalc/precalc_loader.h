#pragma once
// Loading a register from its data files: which kind of file is taken and
// how its values are held (a plain array in memory, the open data file read
// index by index, a two-bit working file with its details file, or a packed
// buffer in memory or on disk). Every form answers every probe alike.
//
// Every size, count and offset a file gives is checked against the file's
// size and the class before it is used; a damaged or foreign file is
// refused with a message naming it, and the next kind of file is tried.

#include <cstdint>
#include <memory>
#include <string>

#include "board/global_register.h"
#include "platform/engine_host.h"

// The settings of options.ini that choose the route. The defaults read
// everything into memory (what the developer tools want); the program
// passes its own settings (SetPrecalcLoadSettings).
struct TPrecalcLoadSettings {
  // GlobalRegisterForceDiskAccess: data may stay on disk; packed files come
  // first and keep their blocks on disk, plain files are read from disk.
  bool m_bForceDiskAccess = false;
  // UseDataPackedForRandomAccess: 2 or more, a packed file is used packed;
  // 0 or 1, it is decompressed whole; 3 or more, a ".packed.lz4" copy (which
  // nothing reads) ends the loading without data.
  int m_iUsePackedForRandomAccess = 2;
  // PrecalcPath: a second tree, looked in first for plain and packed files.
  std::string m_sAdditionalFolder;
  // Data larger than the memory quota stay on disk, plain files of a
  // quarter of it or more too, and packed files of that size keep their
  // blocks there (the program's way; the tools read whole what the quota
  // admits, and the registry refuses the rest).
  bool m_bKeepLargeFilesOnDisk = false;
  // AskForGlobalRegisterRecompression: which smaller copies of a plain file
  // just opened for reads from disk are offered (packed_copy_offer.h), and
  // the host that asks. 0: none.
  int m_iAskForRecompression = 0;
  IEngineHost* m_pHost = nullptr;
};

// The register of a type from the folders; null with `error` empty when no
// file of the type exists, else with the reason every present file was
// refused. `quota` is the memory quota of precalculated data in bytes. While a generation or verification job runs
// (jobRunning) large files are still read into memory.
std::unique_ptr<TGlobalRegister> LoadGlobalRegister(const std::string& folder, std::uint64_t posType,
                                                    const TPrecalcLoadSettings& settings, std::uint64_t quota,
                                                    bool jobRunning, std::string& error);

// The single forms. A plain file of exactly count / 4 bytes is the two-bit
// working form and needs its details file beside it. keepOnDisk leaves a
// plain file open for reads from disk, a packed file's blocks on disk.
std::unique_ptr<TGlobalRegister> LoadPlainDataFile(const std::string& path, std::uint64_t posType, bool keepOnDisk,
                                                   std::string& error);
std::unique_ptr<TGlobalRegister> LoadLz4DataFile(const std::string& path, std::uint64_t posType, std::string& error);
std::unique_ptr<TGlobalRegister> LoadPackedDataFile(const std::string& path, std::uint64_t posType, bool keepOnDisk,
                                                    std::string& error);

// The registry's loader: LoadGlobalRegister with the settings installed and
// the registry's quota.
std::unique_ptr<TGlobalRegister> LoadGlobalRegisterFromFolder(const std::string& folder, std::uint64_t posType,
                                                              std::string& error);

// Lets the registry load registers on demand from the folder.
void InstallPrecalcLoader(const std::string& folder);
// The route settings of later loads.
void SetPrecalcLoadSettings(const TPrecalcLoadSettings& settings);
TPrecalcLoadSettings GetPrecalcLoadSettings();
