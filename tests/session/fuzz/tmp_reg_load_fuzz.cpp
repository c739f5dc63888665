// libFuzzer target: any bytes as a .tmpReg file. The load either succeeds or
// throws TTmpRegFileError; whatever it stores is a sound entry.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "register/aggregated_temporary_register.h"
#include "session/solve_start.h"
#include "session/tmp_reg_format.h"
#include "session/tmp_reg_reader.h"

namespace {

constexpr std::uint32_t SLOTS = 64;
constexpr std::uint32_t CAPACITY = 100000;

std::string FuzzFilePath() {
  static const std::string path = "/tmp/tessarine_tmpreg_fuzz_" + std::to_string(getpid()) + ".tmpReg";
  return path;
}

}  // namespace

// The target reads files into a register of its own (LoadTempRegisterFile);
// a problem's load, which the start sizes, is not linked in with the search.
TAggregatedTemporaryChessboardRegister& StartTmpRegLoad(TChessProblem*) { std::abort(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = FuzzFilePath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  const bool written = std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (!written) return 0;

  TAggregatedTemporaryChessboardRegister reg;
  reg.m_Quota.m_uiCapacity = CAPACITY;
  reg.m_Quota.m_ullUsableBytes = std::uint64_t{1} << 32;
  reg.m_Quota.m_ullMemoryLimit = std::uint64_t{1} << 26;
  reg.SetSlotCount(SLOTS);
  TTmpRegLoadStatistics statistics;
  try {
    LoadTempRegisterFile(reg, path, statistics);
  } catch (const TTmpRegFileError&) {
    // A damaged file is an answer, not a fault.
  }
  if (reg.m_mapDoubtful.size() > TMPREG_MAX_SUBREGISTERS) std::abort();
  std::remove(path.c_str());
  return 0;
}
