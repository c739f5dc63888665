// The HTTP client against a server of the test's own: a page is fetched
// whole, and every other outcome is "no answer" (the empty text) in bounded
// time.

#include "tablebase/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "local_http_server.h"
#include "tablebase_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

using tbtest::MillisecondsSince;

TEST(HttpAddress, OnlyPlainHttpAndHttpsAddresses) {
  EXPECT_EQ(NormaliseHttpAddress("https://tablebase.lichess.ovh/"), "https://tablebase.lichess.ovh/");
  EXPECT_EQ(NormaliseHttpAddress("https://tablebase.lichess.ovh"), "https://tablebase.lichess.ovh/");
  // Plain http only to this machine: answers from elsewhere must come over verified TLS.
  EXPECT_EQ(NormaliseHttpAddress("http://127.0.0.1:8080/tb"), "http://127.0.0.1:8080/tb/");
  EXPECT_EQ(NormaliseHttpAddress("http://localhost/"), "http://localhost/");
  EXPECT_EQ(NormaliseHttpAddress("http://[::1]:9000"), "http://[::1]:9000/");
  for (const char* refused :
       {"", "tablebase.lichess.ovh", "ftp://host/", "file:///etc/passwd", "https://", "https:///path",
        "http://tablebase.lichess.ovh/", "http://127.0.0.1.example.org/", "http://localhost.example.org:80/",
        "https://user:secret@host/", "https://host/a b", "https://host/#x", "https://ho st/", "HTTPS://host/"})
    EXPECT_EQ(NormaliseHttpAddress(refused), "") << refused;
  const HTTPConnect none("");
  EXPECT_FALSE(none.HasAddress());
  EXPECT_EQ(none.GetHTMLPage("cfg/config.cfg"), "");
}

TEST(HttpClient, FetchesALongPageWhole) {
  std::string body;
  for (int i = 0; body.size() < 20000; ++i) body += "line " + std::to_string(i) + "\n";
  TLocalHttpServer server([&](const std::string& target) {
    return target == "cfg/config.cfg" ? TCannedReply{200, body} : TCannedReply{404, "missing"};
  });
  const HTTPConnect client(server.Address(), tbtest::PatientLimits());
  EXPECT_EQ(client.GetHTMLPage("cfg/config.cfg"), body);
  // Without a length the body ends with the connection.
  TLocalHttpServer open([&](const std::string&) { return TCannedReply{200, body, 0, false, true}; });
  EXPECT_EQ(HTTPConnect(open.Address(), tbtest::PatientLimits()).GetHTMLPage("x"), body);
}

TEST(HttpClient, EveryOtherOutcomeIsNoAnswer) {
  const std::string huge(200 * 1024, 'x');
  struct TRow {
    const char* m_szName;
    TCannedReply m_Reply;
  };
  const TRow rows[] = {
      {"status 404", {404, R"({"category":"win","moves":[]})"}},
      {"status 500", {500, R"({"category":"win","moves":[]})"}},
      {"status 204", {204, ""}},
      {"redirect", {302, "elsewhere"}},
      {"slow", {200, R"({"category":"win"})", tbtest::NEVER_MS}},
      {"truncated", {200, std::string(4000, 'y'), 0, true}},
      {"huge with length", {200, huge}},
      {"huge without length", {200, huge, 0, false, true}},
  };
  for (const TRow& row : rows) {
    TLocalHttpServer server([&](const std::string&) { return row.m_Reply; });
    // Short time-outs only where the reply is held back for them.
    const HTTPConnect client(server.Address(),
                             row.m_Reply.m_nDelayMs > 0 ? tbtest::ShortLimits() : tbtest::PatientLimits());
    const auto start = Clock::now();
    EXPECT_EQ(client.GetHTMLPage("standard?fen=x"), "") << row.m_szName;
    EXPECT_LT(MillisecondsSince(start), tbtest::PROMPT_END_MS) << row.m_szName;
    EXPECT_EQ(server.RequestCount(), 1) << row.m_szName;
  }
  const HTTPConnect refused("http://127.0.0.1:" + std::to_string(TLocalHttpServer::RefusingPort()) + "/",
                            tbtest::ShortLimits());
  const auto start = Clock::now();
  EXPECT_EQ(refused.GetHTMLPage("standard?fen=x"), "");
  EXPECT_LT(MillisecondsSince(start), tbtest::PROMPT_END_MS);
}

TEST(HttpClient, ThisMachineIsReachedWithoutAProxy) {
  TLocalHttpServer server([](const std::string&) { return TCannedReply{200, "direct"}; });
  const std::string proxy = "http://127.0.0.1:" + std::to_string(TLocalHttpServer::RefusingPort());
  setenv("http_proxy", proxy.c_str(), 1);
  setenv("no_proxy", "example.org", 1);
  const HTTPConnect client(server.Address(), tbtest::PatientLimits());
  const std::string page = client.GetHTMLPage("x");
  unsetenv("http_proxy");
  unsetenv("no_proxy");
  EXPECT_EQ(page, "direct");
}

TEST(HttpClient, PathsOutsideThePlainUrlSetAreNotSent) {
  TLocalHttpServer server([](const std::string&) { return TCannedReply{200, "ok"}; });
  const HTTPConnect client(server.Address(), tbtest::PatientLimits());
  for (const char* path : {"a b", "a\r\nHost: evil", "x#y", "x\"y", "x<y>", "x\\y"})
    EXPECT_EQ(client.GetHTMLPage(path), "") << path;
  EXPECT_EQ(server.RequestCount(), 0);
  EXPECT_EQ(client.GetHTMLPage("standard?fen=8/8/8/8/8/8/8/8_w_-_-_0_1"), "ok");
}

TEST(HttpClient, CancelEndsATransferUnderWayAndRefusesNewOnes) {
  TLocalHttpServer server([](const std::string&) { return TCannedReply{200, "late", tbtest::NEVER_MS}; });
  THttpLimits limits;
  limits.m_nTotalTimeoutMs = 30000;
  HTTPConnect client(server.Address(), limits);
  std::string page = "unset";
  std::thread fetch([&] { page = client.GetHTMLPage("slow"); });
  while (server.RequestCount() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto start = Clock::now();
  client.Cancel();
  fetch.join();
  EXPECT_EQ(page, "");
  EXPECT_LT(MillisecondsSince(start), tbtest::PROMPT_END_MS);
  EXPECT_EQ(client.GetHTMLPage("slow"), "");
  EXPECT_EQ(server.RequestCount(), 1);
}

}  // namespace
