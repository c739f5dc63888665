#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (a free port chosen by the system)
// for the client tests: each connection gets one reply, chosen by a handler
// from the request target, and is closed. Replies can misbehave on purpose:
// arrive late, stop half way, carry no length. Every connection is served
// on its own thread; the destructor stops them all promptly.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TCannedReply {
  int m_nStatus = 200;
  std::string m_sBody;
  int m_nDelayMs = 0;        // before the reply is sent
  bool m_bTruncate = false;  // announce the whole body, send half of it, close
  bool m_bNoLength = false;  // no Content-Length: the body ends with the connection
};

class TLocalHttpServer {
 public:
  using THandler = std::function<TCannedReply(const std::string& target)>;

  explicit TLocalHttpServer(THandler handler) : m_Handler(std::move(handler)) {
    m_nListen = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(m_nListen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(m_nListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(m_nListen, 64);
    socklen_t length = sizeof address;
    getsockname(m_nListen, reinterpret_cast<sockaddr*>(&address), &length);
    m_nPort = ntohs(address.sin_port);
    m_Acceptor = std::thread([this] { AcceptLoop(); });
  }

  ~TLocalHttpServer() {
    m_bStop.store(true);
    m_Acceptor.join();
    std::vector<std::thread> connections;
    {
      std::lock_guard<std::mutex> guard(m_Lock);
      connections.swap(m_Connections);
    }
    for (std::thread& t : connections) t.join();
    close(m_nListen);
  }

  TLocalHttpServer(const TLocalHttpServer&) = delete;
  TLocalHttpServer& operator=(const TLocalHttpServer&) = delete;

  int Port() const { return m_nPort; }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(m_nPort) + "/"; }

  // Requests received so far (targets without the leading '/').
  std::vector<std::string> Targets() const {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_vTargets;
  }
  int RequestCount() const { return static_cast<int>(Targets().size()); }
  int RequestCount(const std::string& target) const {
    int n = 0;
    for (const std::string& t : Targets()) n += t == target;
    return n;
  }

  // A port on 127.0.0.1 where nothing listens: connections are refused.
  static int RefusingPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
  }

 private:
  void AcceptLoop() {
    while (!m_bStop.load()) {
      pollfd p{m_nListen, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const int connection = accept(m_nListen, nullptr, nullptr);
      if (connection < 0) continue;
      std::lock_guard<std::mutex> guard(m_Lock);
      m_Connections.emplace_back([this, connection] { Serve(connection); });
    }
  }

  // Waits for the socket up to the time left; false when stopping.
  bool WaitReadable(int s) {
    while (!m_bStop.load()) {
      pollfd p{s, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  void SendAll(int s, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size() && !m_bStop.load()) {
      const ssize_t n = send(s, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  void Serve(int s) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      if (!WaitReadable(s)) break;
      const ssize_t n = recv(s, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t start = request.find(' ');
    const std::size_t end = start == std::string::npos ? std::string::npos : request.find(' ', start + 1);
    if (end != std::string::npos) {
      std::string target = request.substr(start + 1, end - start - 1);
      if (!target.empty() && target[0] == '/') target.erase(0, 1);
      {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_vTargets.push_back(target);
      }
      const TCannedReply reply = m_Handler(target);
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.m_nDelayMs);
      while (!m_bStop.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::string head =
          "HTTP/1.1 " + std::to_string(reply.m_nStatus) + " Canned\r\nContent-Type: application/json\r\n";
      if (!reply.m_bNoLength) head += "Content-Length: " + std::to_string(reply.m_sBody.size()) + "\r\n";
      head += "Connection: close\r\n\r\n";
      const std::string body = reply.m_bTruncate ? reply.m_sBody.substr(0, reply.m_sBody.size() / 2) : reply.m_sBody;
      SendAll(s, head + body);
    }
    shutdown(s, SHUT_RDWR);
    close(s);
  }

  THandler m_Handler;
  int m_nListen = -1;
  int m_nPort = 0;
  std::atomic<bool> m_bStop{false};
  std::thread m_Acceptor;
  mutable std::mutex m_Lock;
  std::vector<std::thread> m_Connections;
  std::vector<std::string> m_vTargets;
};

// Canned replies by target; anything else gets a 404.
class TCannedReplies {
 public:
  void Set(const std::string& target, TCannedReply reply) {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Replies[target] = std::move(reply);
  }
  TCannedReply operator()(const std::string& target) const {
    std::lock_guard<std::mutex> guard(m_Lock);
    const auto found = m_Replies.find(target);
    if (found == m_Replies.end()) return TCannedReply{404, "{}"};
    return found->second;
  }

 private:
  mutable std::mutex m_Lock;
  std::map<std::string, TCannedReply> m_Replies;
};
