#include "tablebase/solve_tablebase.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "tablebase/search_answers.h"

namespace {

// The start position's query as the waiting solve sees it. Shared with the
// query thread, which may end after the solve gave up waiting.
class TPendingTablebaseAnswer {
 public:
  void TablebaseAnswerArrived() {
    {
      std::lock_guard<std::mutex> guard(m_Lock);
      m_bArrived = true;
    }
    m_Arrived.notify_all();
  }

  bool WaitForTablebaseAnswer(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> guard(m_Lock);
    return m_Arrived.wait_for(guard, limit, [this] { return m_bArrived; });
  }

 private:
  std::mutex m_Lock;
  std::condition_variable m_Arrived;
  bool m_bArrived = false;
};

}  // namespace

bool AskTablebaseAboutStartPosition(const TSolveTablebase& tablebase, const TChessboard* start, std::int32_t waitMs) {
  TTablebaseService* service = tablebase.m_pService;
  const TTablebaseSettings& settings = tablebase.m_Settings;
  if (service == nullptr) return false;
  // Answers kept from earlier solves serve the root even when nothing may
  // be asked: reading them asks nothing.
  service->LoadTablebaseCacheFile(start, settings);
  // Negative LichessLevels: the cached query refuses whatever the problem
  // asks, and would not even call back.
  if (settings.m_shLichessLevels < 0) return false;
  auto pending = std::make_shared<TPendingTablebaseAnswer>();
  const std::uint8_t started = StartTablebaseQueryThread(
      *service, start, settings,
      [pending](const std::string& /*key*/, std::uint8_t /*status*/) { pending->TablebaseAnswerArrived(); });
  if (started != TB_START_THREAD) return false;
  return pending->WaitForTablebaseAnswer(std::chrono::milliseconds(waitMs));
}
