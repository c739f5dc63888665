#pragma once
// A gate for the replies of a test's HTTP server: a handler that passes it
// holds its reply while the gate is closed, so that a test keeps a request
// under way exactly as long as it needs, without any timing. A reply held
// past the safety limit goes out all the same and the gate remembers it:
// a caller that waited for the network then fails its test instead of
// hanging it.

#include <chrono>
#include <condition_variable>
#include <mutex>

class TReplyGate {
 public:
  void Close() {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_bOpen = false;
  }
  void Open() {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_bOpen = true;
    m_Opened.notify_all();
  }
  // On the server's connection thread, before the reply.
  void Pass() {
    std::unique_lock<std::mutex> guard(m_Lock);
    if (!m_Opened.wait_for(guard, SAFETY_LIMIT, [this] { return m_bOpen; })) m_bHeldTooLong = true;
  }
  bool HeldTooLong() const {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_bHeldTooLong;
  }

 private:
  static constexpr std::chrono::seconds SAFETY_LIMIT{20};
  mutable std::mutex m_Lock;
  std::condition_variable m_Opened;
  bool m_bOpen = true;
  bool m_bHeldTooLong = false;
};
