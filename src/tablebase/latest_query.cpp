#include "tablebase/latest_query.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "tablebase/search_answers.h"

struct TLatestTablebaseQueryState {
  struct TRequest {
    TTablebaseQueryTarget m_Target;
    TTablebaseSettings m_Settings;
    TTablebaseQueryCallback m_Callback;
  };

  mutable std::mutex m_Lock;
  std::optional<TRequest> m_Waiting;  // the newest position not yet taken
  bool m_bRunning = false;            // a query thread works for this object
};

namespace {

using TState = TLatestTablebaseQueryState;

// The query thread: asks until no position waits.
void AskWaitingPositions(TTablebaseService& service, const std::shared_ptr<TState>& state) {
  while (true) {
    std::int32_t waitMs = 0;
    {
      std::lock_guard<std::mutex> guard(state->m_Lock);
      if (!state->m_Waiting || service.Client().IsCancelled()) {
        state->m_Waiting.reset();
        state->m_bRunning = false;
        return;
      }
      waitMs = state->m_Waiting->m_Settings.m_nWaitForQueryMs;
    }
    // Other threads' queries go first for a while; the position is taken
    // only after the wait, so that one shown meanwhile is the one asked.
    if (!WaitForTablebaseQueryTurn(service.QueriesInFlight(), waitMs))
      service.QueriesInFlight().fetch_add(1, std::memory_order_acq_rel);
    TState::TRequest request;
    {
      std::lock_guard<std::mutex> guard(state->m_Lock);
      request = std::move(*state->m_Waiting);
      state->m_Waiting.reset();
    }
    // Gives the count back on every way out.
    QueryTablebaseCached(service, std::move(request.m_Target.m_sKey), request.m_Target.m_sCacheFile, request.m_Settings,
                         request.m_Callback);
  }
}

}  // namespace

TLatestTablebaseQuery::TLatestTablebaseQuery(TTablebaseService& service)
    : m_Service(service), m_pState(std::make_shared<TLatestTablebaseQueryState>()) {}

TLatestTablebaseQuery::~TLatestTablebaseQuery() = default;

std::uint8_t TLatestTablebaseQuery::Ask(const TChessboard* board, const TTablebaseSettings& settings,
                                        TTablebaseQueryCallback callback) {
  if (!MayAskTablebase(board, settings) || m_Service.Client().IsCancelled()) return TB_START_NOT_ASKED;
  TLatestTablebaseQueryState::TRequest request{TablebaseQueryTargetOf(board, settings), settings, std::move(callback)};
  bool start = false;
  {
    std::lock_guard<std::mutex> guard(m_pState->m_Lock);
    m_pState->m_Waiting = std::move(request);
    start = !m_pState->m_bRunning;
    m_pState->m_bRunning = true;
  }
  if (!start) return TB_START_THREAD;
  // Everything that can fail leaves nothing waiting behind it.
  auto giveUp = [this] {
    std::lock_guard<std::mutex> guard(m_pState->m_Lock);
    m_pState->m_Waiting.reset();
    m_pState->m_bRunning = false;
  };
  bool started = false;
  try {
    started =
        m_Service.StartQueryThread([&service = m_Service, state = m_pState] { AskWaitingPositions(service, state); });
  } catch (...) {
    giveUp();
    throw;
  }
  if (!started) {
    giveUp();
    return TB_START_NOT_ASKED;
  }
  return TB_START_THREAD;
}

bool TLatestTablebaseQuery::IsIdle() const {
  std::lock_guard<std::mutex> guard(m_pState->m_Lock);
  return !m_pState->m_Waiting && !m_pState->m_bRunning;
}
