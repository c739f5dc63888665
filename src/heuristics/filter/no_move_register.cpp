#include "heuristics/filter/no_move_register.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>

#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "precalc/check_record.h"
#include "precalc/precalc_file_trust.h"
#include "precalc/precalc_loader.h"

namespace {

// Process-wide: the registers by type, the types whose load failed in this
// solve, and the folder. Reads share the lock; a load holds it alone.
struct TNoMoveRegisters {
  std::shared_mutex m_csLoad;
  std::map<std::uint64_t, std::unique_ptr<TGlobalRegister>> m_mapLoaded;
  std::set<std::uint64_t> m_setFailed;
  std::string m_sFolder;
};

TNoMoveRegisters& Registers() {
  static TNoMoveRegisters registers;
  return registers;
}

std::string DataFilePath(const std::string& folder) {
  return folder.empty() ? std::string(NO_MOVE_PRECALC_FILE) : folder + "/" + NO_MOVE_PRECALC_FILE;
}

// The data decide no search on their own, but they steer it: they are used
// only while the check record beside the file vouches for them.
std::unique_ptr<TGlobalRegister> LoadForType(const std::string& path, std::uint64_t type) {
  std::string error;
  std::unique_ptr<TGlobalRegister> reg = LoadLz4DataFile(path, type, error);
  if (reg == nullptr) return nullptr;
  TCheckRecord written;
  std::string why;
  if (ReadCheckRecord(path, written, why) != TRecordState::Read) return nullptr;
  TCheckRecord found;
  if (!RecordOfRegister(*reg, TDataForm::Lz4, found, why) || !CheckRecordMismatch(written, found).empty())
    return nullptr;
  if (reg->GetMemorySize() > GetGlobalRegisterMemoryQuota()) return nullptr;
  return reg;
}

}  // namespace

const TGlobalRegister* GetNoMoveRegister(const TChessboard* board) {
  const std::uint64_t type = GetPosType(board);
  if (type == 0) return nullptr;
  TNoMoveRegisters& r = Registers();
  {
    const std::shared_lock<std::shared_mutex> read(r.m_csLoad);
    const auto at = r.m_mapLoaded.find(type);
    if (at != r.m_mapLoaded.end()) return at->second.get();
    if (r.m_setFailed.count(type) != 0) return nullptr;
  }
  const std::unique_lock<std::shared_mutex> write(r.m_csLoad);
  const auto at = r.m_mapLoaded.find(type);
  if (at != r.m_mapLoaded.end()) return at->second.get();
  if (r.m_setFailed.count(type) != 0) return nullptr;
  std::unique_ptr<TGlobalRegister> reg;
  try {
    reg = LoadForType(DataFilePath(r.m_sFolder), type);
  } catch (...) {
    reg.reset();  // a load that throws is a load that failed
  }
  if (reg == nullptr) {
    r.m_setFailed.insert(type);
    return nullptr;
  }
  const TGlobalRegister* loaded = reg.get();
  r.m_mapLoaded.emplace(type, std::move(reg));
  return loaded;
}

void ForgetNoMoveLoadFailures() {
  TNoMoveRegisters& r = Registers();
  const std::unique_lock<std::shared_mutex> write(r.m_csLoad);
  r.m_setFailed.clear();
}

void SetNoMovePrecalcFolder(const std::string& folder) {
  TNoMoveRegisters& r = Registers();
  const std::unique_lock<std::shared_mutex> write(r.m_csLoad);
  r.m_sFolder = folder;
  r.m_setFailed.clear();
  r.m_mapLoaded.clear();
}
