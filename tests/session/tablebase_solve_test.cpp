// Whole solves of king and queen against king with the online tablebase
// played by a server of our own on 127.0.0.1. The truth is the complete
// table of the ending built from the rules (kqk_distances.h): its key moves,
// and the reply a true tablebase gives. A true answer may only spare the
// search the moves that draw; an answer that is missing, late, broken, for
// another position or at odds with itself changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/perft.h"
#include "board/search_hooks.h"
#include "kqk_distances.h"
#include "local_http_server.h"
#include "move_test_helpers.h"
#include "patient_http_limits.h"
#include "platform/processors.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/run_options.h"
#include "search/search_layer_hooks.h"
#include "session/solve_session.h"
#include "tablebase/tablebase_service.h"
#include "temp_folder.h"

namespace {

using kqk::TPosition;

using movetest::Sq;

// Mate in nine; the queen given away on c4, c5 or c6 draws.
constexpr TPosition kMateInNine = {Sq("a1"), Sq("c1"), Sq("d5")};
// Mate in seven; Qb6 and every king move stalemate the king in the corner,
// and the queen given away on a7, b7 or b8 draws.
constexpr TPosition kMateInSeven = {Sq("h8"), Sq("c7"), Sq("a8")};

// The start of a solve asks the tablebase only for a problem of more than
// seven moves.
constexpr int kMinAskedMoves = 8;

std::string Fen(const TPosition& p) { return kqk::Placement(p) + " w - - 0 1"; }
// What every request about the position begins with (the move counters
// follow).
std::string TargetOf(const TPosition& p) { return "standard?fen=" + kqk::Placement(p) + "_w_-_-_"; }

std::vector<std::string> Texts(const std::vector<TMove>& moves) {
  std::vector<std::string> texts;
  for (const TMove& move : moves) texts.push_back(PerftMoveText(move));
  std::sort(texts.begin(), texts.end());
  return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// What a solve proved and what its root searched.
struct TSolved {
  std::vector<std::string> keys;
  std::vector<std::string> rootMoves;
  std::size_t cacheEntriesAfter = 0;
};

// How a solve may reach the tablebase: the folder of its cache files (a
// fresh one by default) and the levels of the settings and the problem.
struct TReach {
  const TTempFolder* folder = nullptr;
  std::int16_t lichessLevels = 1;
  std::int16_t problemLichessLevels = -1;
};

// The same set-up for every solve: all solutions, two threads (so the root
// keeps its table of the moves it hands out).
TSolved Solve(const TPosition& position, int moves, TTablebaseService* service, const TReach& reach = {}) {
  TChessProblem problem;
  bool castlingRestricted = false;
  bool enPassant = false;
  EXPECT_TRUE(ParseFen(problem.m_pStartBoard, Fen(position).c_str(), castlingRestricted, enPassant));
  SetDirectMateMoves(&problem, static_cast<std::uint16_t>(moves));
  problem.m_nRunOptions |= RO_ALLSOLUTIONS;
  problem.m_shLichessLevelsOption = reach.problemLichessLevels;
  SetThreadsOption(&problem, 2);
  const TTempFolder fresh;
  TSolveSessionArgs args;
  args.m_pfnRunLine = [](const std::string&) {};
  args.m_Tablebase.m_pService = service;
  args.m_Tablebase.m_Settings.m_shLichessLevels = reach.lichessLevels;
  args.m_Tablebase.m_Settings.m_sWorkingDirectory = (reach.folder != nullptr ? *reach.folder : fresh).Path().string();
  TMoveList result;
  SolveSession(&problem, result, args);
  TSolved solved;
  solved.keys = Texts(result.m_vMoves);
  const TRootBoard* root = GetRootBoard(&problem);
  EXPECT_NE(root, nullptr);
  if (root != nullptr) solved.rootMoves = Texts(root->m_vecRootMoves.m_vMoves);
  if (service != nullptr) solved.cacheEntriesAfter = service->Cache().Size();
  ReleaseSolveMemory(&problem, nullptr);
  return solved;
}

// A tablebase that answers the one position with the reply, and anything
// else with a 404.
class TFakeTablebase {
 public:
  TFakeTablebase(const TPosition& position, TCannedReply reply, const THttpLimits& limits = PatientHttpLimits())
      : m_sTarget(TargetOf(position)),
        m_Reply(std::move(reply)),
        m_Server([this](const std::string& target) {
          return target.rfind(m_sTarget, 0) == 0 ? m_Reply : TCannedReply{404, "{}"};
        }),
        m_Service(m_Server.Address(), limits) {}

  TTablebaseService& Service() { return m_Service; }
  int TimesAsked() const { return m_Server.RequestCount(); }

  // Short, so that a reply held back ends the query soon.
  static THttpLimits ShortLimits() {
    THttpLimits limits;
    limits.m_nConnectTimeoutMs = 200;
    limits.m_nTotalTimeoutMs = 200;
    return limits;
  }

 private:
  std::string m_sTarget;
  TCannedReply m_Reply;
  TLocalHttpServer m_Server;
  TTablebaseService m_Service;  // closed before the server goes
};

// The reply of a tablebase that calls the given moves draws and is
// otherwise true: its own distance follows its best remaining move, so
// that it does not contradict itself.
kqk::TReply ConsistentLie(const TPosition& p, const std::vector<std::string>& drawn) {
  kqk::TReply reply = kqk::TrueReply(p);
  int best = -1;
  for (kqk::TReplyMove& m : reply.moves) {
    if (Contains(drawn, m.uci)) {
      m.category = "draw";
      m.dtm = "null";
      m.dtz = "0";
      m.checkmate = false;
    }
    if (m.category == "loss" && (best < 0 || -std::stoi(m.dtm) < best)) best = -std::stoi(m.dtm);
  }
  if (best < 0) {
    reply.category = "draw";
    reply.dtm = "null";
    reply.dtz = "0";
  } else {
    reply.dtm = std::to_string(best + 1);
    reply.dtz = reply.dtm;
  }
  return reply;
}

// Another position, the black king elsewhere, whose true reply calls a key
// move of the position a draw: believed, it would cost that key. Wanted
// with White's legal moves the same as the position's, or not.
TPosition NeighbourWithAFalseDraw(const TPosition& p, int moves, bool sameMoves) {
  const auto moveTexts = [](const TPosition& q) {
    std::vector<std::string> texts;
    for (const kqk::TWhiteMove& m : kqk::TTable::WhiteMoves(q))
      texts.push_back(kqk::SquareName(m.from) + kqk::SquareName(m.to));
    std::sort(texts.begin(), texts.end());
    return texts;
  };
  const std::vector<std::string> keys = kqk::Table().Keys(p, moves);
  for (int square = 0; square < 64; ++square) {
    const TPosition other = {p.whiteKing, p.whiteQueen, square};
    if (square == p.blackKing || !kqk::TTable::IsLegal(other, true)) continue;
    if ((moveTexts(other) == moveTexts(p)) != sameMoves) continue;
    for (const std::string& draw : kqk::Table().Draws(other))
      if (Contains(keys, draw)) return other;
  }
  ADD_FAILURE() << "no neighbour of " << Fen(p);
  return p;
}

class TablebaseSolveTest : public ::testing::Test {
 protected:
  // A machine of two cores whatever this one has (a run pinned to one core
  // would clamp the two threads to one and make no root board).
  void SetUp() override {
    SetCachedProcessorCounts(2, 2);
    InstallSearchHooks(&SearchLayerHooks());
  }
  void TearDown() override {
    InstallSearchHooks(nullptr);
    SetCachedProcessorCounts(0, 0);
  }
};

// The table the tests trust agrees with what is known of the ending.
TEST(KqkTable, EveryPositionIsWonAndNoMateTakesMoreThanTenMoves) {
  EXPECT_EQ(kqk::Table().LongestMate(), 10);
  EXPECT_TRUE(kqk::Table().EveryWhiteMoveWins());
  EXPECT_EQ(kqk::Table().WhiteMatesIn(kMateInNine), 9);
  EXPECT_EQ(kqk::Table().WhiteMatesIn(kMateInSeven), 7);
  EXPECT_EQ(kqk::Table().Draws(kMateInNine), (std::vector<std::string>{"c1c4", "c1c5", "c1c6"}));
  EXPECT_EQ(kqk::Table().Draws(kMateInSeven),
            (std::vector<std::string>{"c7a7", "c7b6", "c7b7", "c7b8", "h8g7", "h8g8", "h8h7"}));
}

struct TStipulation {
  TPosition position;
  int moves;
};

// At the true distance, just above it and one below: the keys are the
// table's with or without the answer, the start position is asked once
// when the problem is long enough, and the moves the answer shows to draw
// are searched only without it.
TEST_F(TablebaseSolveTest, ATrueAnswerSparesOnlyTheDrawsAndKeepsEveryKey) {
  const std::vector<TStipulation> cases = {
      {kMateInNine, 9}, {kMateInNine, 8}, {kMateInSeven, 8}, {kMateInSeven, 7}, {kMateInSeven, 6},
  };
  for (const TStipulation& c : cases) {
    SCOPED_TRACE(Fen(c.position) + " #" + std::to_string(c.moves));
    const std::vector<std::string> keys = kqk::Table().Keys(c.position, c.moves);
    const std::vector<std::string> draws = kqk::Table().Draws(c.position);
    const TSolved alone = Solve(c.position, c.moves, nullptr);
    EXPECT_EQ(alone.keys, keys);

    TFakeTablebase tablebase(c.position, TCannedReply{200, kqk::TrueReply(c.position).Json()});
    const TSolved helped = Solve(c.position, c.moves, &tablebase.Service());
    EXPECT_EQ(helped.keys, keys);
    const bool asked = c.moves >= kMinAskedMoves;
    EXPECT_EQ(tablebase.TimesAsked(), asked ? 1 : 0);
    // A windowless solve empties the answers it gathered.
    EXPECT_EQ(helped.cacheEntriesAfter, 0u);
    if (!asked) {
      EXPECT_EQ(helped.rootMoves, alone.rootMoves);
      continue;
    }
    std::vector<std::string> spared;
    for (const std::string& move : alone.rootMoves)
      if (!Contains(draws, move)) spared.push_back(move);
    EXPECT_LT(spared.size(), alone.rootMoves.size()) << "the search alone tries a draw";
    EXPECT_EQ(helped.rootMoves, spared);
  }
}

struct TUntrusted {
  const char* name;
  std::function<TCannedReply(const TPosition&, int moves)> reply;
};

// Whatever the server does wrong, the solve ends with the table's keys and
// searches what it searches alone. Each wrong reply, believed, would cost
// keys: they carry a lie where they carry moves at all.
TEST_F(TablebaseSolveTest, AnAnswerThatCannotBeTrustedChangesNothing) {
  const auto lie = [](const TPosition& p, int moves) { return ConsistentLie(p, kqk::Table().Keys(p, moves)); };
  const std::vector<TUntrusted> cases = {
      {"not JSON",
       [](const TPosition&, int) {
         return TCannedReply{200, "<html>busy</html>"};
       }},
      {"cut short",
       [&](const TPosition& p, int moves) {
         return TCannedReply{200, lie(p, moves).Json(), 0, true};
       }},
      {"status 404",
       [&](const TPosition& p, int moves) {
         return TCannedReply{404, lie(p, moves).Json()};
       }},
      {"another position",
       [](const TPosition& p, int moves) {
         return TCannedReply{200, kqk::TrueReply(NeighbourWithAFalseDraw(p, moves, false)).Json()};
       }},
      // Only the stalemates tell this one from the position's answer.
      {"another position with the same moves",
       [](const TPosition& p, int moves) {
         return TCannedReply{200, kqk::TrueReply(NeighbourWithAFalseDraw(p, moves, true)).Json()};
       }},
      {"its own result a draw beside winning moves",
       [&](const TPosition& p, int moves) {
         kqk::TReply reply = lie(p, moves);
         reply.category = "draw";
         reply.dtm = "null";
         reply.dtz = "0";
         return TCannedReply{200, reply.Json()};
       }},
      {"its own distance shorter than any move's",
       [&](const TPosition& p, int moves) {
         kqk::TReply reply = lie(p, moves);
         reply.dtm = kqk::TrueReply(p).dtm;
         reply.dtz = reply.dtm;
         return TCannedReply{200, reply.Json()};
       }},
      {"a move twice, once drawn",
       [](const TPosition& p, int moves) {
         kqk::TReply reply = kqk::TrueReply(p);
         kqk::TReplyMove twin;
         twin.uci = kqk::Table().Keys(p, moves).front();
         twin.category = "draw";
         twin.dtm = "null";
         twin.dtz = "0";
         reply.moves.insert(reply.moves.begin(), twin);
         return TCannedReply{200, reply.Json()};
       }},
      // Beyond the client's time-out, within the solve's wait for the answer.
      {"later than the time-out",
       [&](const TPosition& p, int moves) {
         return TCannedReply{200, lie(p, moves).Json(), 1200};
       }},
  };
  const TPosition position = kMateInSeven;
  const int moves = 8;
  const std::vector<std::string> keys = kqk::Table().Keys(position, moves);
  const TSolved alone = Solve(position, moves, nullptr);
  ASSERT_EQ(alone.keys, keys);
  for (const TUntrusted& c : cases) {
    SCOPED_TRACE(c.name);
    const TCannedReply reply = c.reply(position, moves);
    // Only the late reply meets the short time-out; the others arrive whole.
    TFakeTablebase tablebase(position, reply,
                             reply.m_nDelayMs > 0 ? TFakeTablebase::ShortLimits() : PatientHttpLimits());
    const TSolved helped = Solve(position, moves, &tablebase.Service());
    EXPECT_EQ(tablebase.TimesAsked(), 1);
    EXPECT_EQ(helped.keys, keys);
    EXPECT_EQ(helped.rootMoves, alone.rootMoves);
  }
}

// No tablebase to be reached: the same keys, the same search; an answer an
// earlier solve kept in the cache file still serves, also when the settings
// forbid asking and only the problem wants the tablebase.
TEST_F(TablebaseSolveTest, WithNoServerTheSolveIsTheSearchAloneOrUsesTheCacheFile) {
  for (const TStipulation& s : {TStipulation{kMateInSeven, 8}, TStipulation{kMateInNine, 8}}) {
    SCOPED_TRACE(Fen(s.position) + " #" + std::to_string(s.moves));
    const std::vector<std::string> keys = kqk::Table().Keys(s.position, s.moves);
    const TSolved alone = Solve(s.position, s.moves, nullptr);
    TTablebaseService refused("http://127.0.0.1:" + std::to_string(TLocalHttpServer::RefusingPort()) + "/",
                              TFakeTablebase::ShortLimits());
    const TSolved unreached = Solve(s.position, s.moves, &refused);
    EXPECT_EQ(unreached.keys, keys);
    EXPECT_EQ(unreached.rootMoves, alone.rootMoves);

    const TTempFolder folder;
    {
      TFakeTablebase tablebase(s.position, TCannedReply{200, kqk::TrueReply(s.position).Json()});
      const TSolved helped = Solve(s.position, s.moves, &tablebase.Service(), TReach{&folder});
      ASSERT_EQ(tablebase.TimesAsked(), 1);
      ASSERT_LT(helped.rootMoves.size(), alone.rootMoves.size());
    }
    for (const TReach reach : {TReach{&folder}, TReach{&folder, -1, 1}}) {
      const TSolved fromFile = Solve(s.position, s.moves, &refused, reach);
      EXPECT_EQ(fromFile.keys, keys);
      EXPECT_LT(fromFile.rootMoves.size(), alone.rootMoves.size()) << "levels " << reach.lichessLevels;
    }
  }
}

}  // namespace
