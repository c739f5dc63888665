#pragma once
// HTTPConnect: the program's one HTTP client. It fetches pages below one
// base address ("https://host/") by GET and hands back the body as text.
// Every fetch is bounded: a connect time-out, a total time-out and a cap on
// the body size; certificates and host names are verified; proxies come
// from the environment (http_proxy, https_proxy, no_proxy), never for this
// machine's own addresses; redirects are
// not followed; only the schemes http and https are spoken. A reply counts
// only with status 200: anything else (no network, refused, timed out, cut
// short, too large, another status) is "no answer", the empty text.
//
// Any number of threads may fetch at once; each fetch opens its own
// transfer. Cancel() ends the transfers under way within about a second and
// refuses new ones: the program calls it at close so that no thread keeps
// it waiting for the network.

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

struct THttpLimits {
  long m_nConnectTimeoutMs = 3000;
  long m_nTotalTimeoutMs = 6000;
  std::size_t m_nMaxBodyBytes = 1 << 20;
};

class HTTPConnect {
 public:
  // The address must begin with "https://" (or "http://" for this machine
  // itself: localhost, 127.0.0.1, [::1]) and name a host;
  // any other address gives an object whose every fetch is "no answer". A
  // missing final '/' is added.
  explicit HTTPConnect(std::string_view baseAddress, const THttpLimits& limits = {});
  virtual ~HTTPConnect() = default;
  HTTPConnect(const HTTPConnect&) = delete;
  HTTPConnect& operator=(const HTTPConnect&) = delete;

  // GET base address + path. The path is the part after the host's '/'
  // ("standard?fen=...", "cfg/config.cfg"); a path with characters outside
  // the plain URL set (letters, digits and - . _ ~ / ? = & % +) is refused.
  // Never throws; empty text for no answer.
  std::string GetHTMLPage(std::string_view path) const;

  void Cancel() { m_bCancelled.store(true, std::memory_order_relaxed); }
  bool IsCancelled() const { return m_bCancelled.load(std::memory_order_relaxed); }
  bool HasAddress() const { return !m_sBase.empty(); }
  const std::string& BaseAddress() const { return m_sBase; }

 private:
  std::string m_sBase;  // empty when the address was refused
  THttpLimits m_Limits;
  std::string m_sNoProxy;
  std::atomic<bool> m_bCancelled{false};
};

// The base address with a final '/', or empty when it is not an https
// address with a host or an http address of this machine.
std::string NormaliseHttpAddress(std::string_view address);
