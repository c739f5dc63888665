/*
 * Appends a register's trace message to a text file, which is opened and closed for each message,
 * so a folder set later takes effect at the next one. The register's log lock covers the settings
 * test and both lines, which keeps the two lines of one message together.
 */
#include "register/register_info_log.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "board/solve_control.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_log_directory.h"

namespace {

constexpr const char* REGISTER_INFO_LOG_NAME = "registerInfo.log";

std::string RegisterInfoLogPath() {
  const std::string directory = RegisterLogDirectory();
  // Without this case an empty folder would give "/registerInfo.log", a file in the root.
  if (directory.empty()) return REGISTER_INFO_LOG_NAME;
  return directory + "/" + REGISTER_INFO_LOG_NAME;
}

}  // namespace

void WriteRegisterInfoLog(TAggregatedTemporaryChessboardRegister* reg, const char* message, std::int32_t a,
                          std::int32_t b) {
  if (reg == nullptr) return;
  std::lock_guard logLock(reg->m_csLog);
  // The setting of the register's problem; a register of no problem logs nothing.
  if (reg->m_pProblem == nullptr || !reg->m_pProblem->m_Settings.m_bRegisterInfoLog) return;
  std::FILE* file = std::fopen(RegisterInfoLogPath().c_str(), "a");
  if (file == nullptr) return;
  std::fprintf(file, "%s, msg params: %d, %d\n", message, a, b);
  std::fprintf(file, "\t\t\tElementsIn= %d, DoubtfulElementsIn=%d\n", static_cast<int>(reg->GetElementsIn()),
               static_cast<int>(reg->m_uiDoubtfulElementsIn.load(std::memory_order_relaxed)));
  std::fclose(file);
}
