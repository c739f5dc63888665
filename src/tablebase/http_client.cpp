/*
 * Checks a base address once, at construction, then performs blocking GETs below it through
 * libcurl. The constructor stores the normalised address, or an empty one that makes later fetches
 * return at once. A fetch checks its path, sets up its own curl handle and hands libcurl two
 * callbacks, which share one transfer record: one collects the body up to the cap, the other polls
 * the cancel flag. Either can abort the transfer, and the caller then sees the same empty text as
 * for a network error.
 */
#include "tablebase/http_client.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

// The global set-up must be finished before a handle is created; call_once makes constructors
// running at the same time wait for the first.
void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Nothing is escaped here, so callers must percent-encode beforehand: a space, '#', ':' or '@' is
// refused.
bool IsPlainUrlCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case '/':
    case '?':
    case '=':
    case '&':
    case '%':
    case '+':
      return true;
    default:
      return false;
  }
}

// The authority of an address: a host name or address with an optional
// port. No user name or password: the client never logs in.
bool IsPlainAuthority(std::string_view authority) {
  if (authority.empty()) return false;
  for (const char c : authority) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  return true;
}

// Plain http is spoken only with this machine itself (a local tablebase or
// mirror); answers from anywhere else must come over a verified TLS line.
bool IsLoopbackAuthority(std::string_view authority) {
  std::string_view host = authority;
  // A bracketed IPv6 host contains colons itself, so it is cut after ']': "[::1]:8080" gives
  // "[::1]". Without a ']' npos + 1 wraps to 0, and the empty host matches nothing below.
  if (!host.empty() && host.front() == '[') {
    host = host.substr(0, host.find(']') + 1);
  } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

struct TTransfer {
  std::string m_sBody;
  std::size_t m_nCap = 0;
  bool m_bTooLarge = false;
  const HTTPConnect* m_pClient = nullptr;
};

// libcurl may deliver the body in several pieces, so the cap applies to the sum: with a cap of
// 1000 and 900 bytes held, a piece of 100 still fits and one of 101 ends the transfer.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<TTransfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->m_sBody.size() + bytes > transfer->m_nCap) {
    transfer->m_bTooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  transfer->m_sBody.append(data, bytes);
  return bytes;
}

// A non-zero return makes libcurl abort the transfer.
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<TTransfer*>(user)->m_pClient->IsCancelled() ? 1 : 0;
}

struct TCurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

}  // namespace

std::string NormaliseHttpAddress(std::string_view address) {
  std::string_view rest;
  bool plain = false;
  if (address.substr(0, 8) == "https://") {
    rest = address.substr(8);
  } else if (address.substr(0, 7) == "http://") {
    rest = address.substr(7);
    plain = true;
  } else {
    return {};
  }
  const std::size_t slash = rest.find('/');
  if (!IsPlainAuthority(rest.substr(0, slash))) return {};
  if (plain && !IsLoopbackAuthority(rest.substr(0, slash))) return {};
  // Without a slash, substr(npos) would throw.
  if (slash != std::string_view::npos)
    for (const char c : rest.substr(slash))
      if (!IsPlainUrlCharacter(c)) return {};
  std::string normal(address);
  if (normal.back() != '/') normal += '/';
  return normal;
}

HTTPConnect::HTTPConnect(std::string_view baseAddress, const THttpLimits& limits)
    : m_sBase(NormaliseHttpAddress(baseAddress)), m_Limits(limits) {
  InitialiseCurlOnce();
  // The environment's exceptions, and never a proxy for this machine itself.
  const char* noProxy = std::getenv("no_proxy");
  if (!noProxy) noProxy = std::getenv("NO_PROXY");
  if (noProxy && *noProxy) m_sNoProxy = std::string(noProxy) + ",";
  m_sNoProxy += "localhost,127.0.0.1,::1";
}

std::string HTTPConnect::GetHTMLPage(std::string_view path) const {
  if (m_sBase.empty() || IsCancelled()) return {};
  for (const char c : path)
    if (!IsPlainUrlCharacter(c)) return {};
  try {
    const std::unique_ptr<CURL, TCurlDeleter> handle(curl_easy_init());
    if (!handle) return {};
    CURL* curl = handle.get();
    const std::string url = m_sBase + std::string(path);
    TTransfer transfer;
    transfer.m_nCap = m_Limits.m_nMaxBodyBytes;
    transfer.m_pClient = this;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, m_sNoProxy.c_str());
    // A redirect thus arrives as its own 3xx status and fails the test for 200.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Query threads must not take signals for the resolver's time-outs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, m_Limits.m_nConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, m_Limits.m_nTotalTimeoutMs);
    // This refuses a body whose announced length is too large; WriteBody catches one that
    // announces none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_Limits.m_nMaxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tessarine");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // libcurl calls the progress function only with this set to 0, so cancelling depends on it.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CheckCancel);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (curl_easy_perform(curl) != CURLE_OK || transfer.m_bTooLarge) return {};
    long status = 0;
    // An HTTP error such as 404 still counts as CURLE_OK, hence the separate status test.
    if (curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) return {};
    // A member is not moved implicitly on return; without std::move the body would be copied.
    return std::move(transfer.m_sBody);
  } catch (...) {
    // Only an allocation can fail here; a fetch never throws.
    return {};
  }
}
