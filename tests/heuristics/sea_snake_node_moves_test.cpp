#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "attached_problem.h"
#include "board/heuristics_entry.h"
#include "board/heuristics_key.h"
#include "board/move_generators.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "heuristics/sea_snake/king_island_tests.h"
#include "heuristics/sea_snake/move_scoring.h"
#include "heuristics/sea_snake/node_pattern.h"
#include "heuristics/sea_snake/pawn_chain_moves.h"
#include "heuristics/sea_snake/pendulum_piece_tests.h"
#include "heuristics/sea_snake/white_node_moves.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "reference_keys.h"
#include "search/find_mate.h"
#include "search/node_move_helpers.h"
#include "search/root_key_verification.h"
#include "search/root_move_analysis.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

struct TPattern {
  const char* pendulum2;
  const char* pendulum1;
  const char* approach;
  TFigureCode piece;
  std::vector<const char*> rootPawns;
};

int SquareOrUnset(const char* name) { return name != nullptr ? Sq(name) : -1; }

void SetPattern(TChessboard* b, const TPattern& p) {
  TSeaSnakeData& d = sea_snake::PatternOf(b);
  d = TSeaSnakeData{};
  d.m_cPendulumSquare2 = static_cast<std::int8_t>(SquareOrUnset(p.pendulum2));
  d.m_cPendulumSquare1 = static_cast<std::int8_t>(SquareOrUnset(p.pendulum1));
  d.m_cApproachSquare = static_cast<std::int8_t>(SquareOrUnset(p.approach));
  d.m_ucPendulumPiece = p.piece;
  TSeaSnakeLists& lists = sea_snake::PatternListsOf(b);
  lists = TSeaSnakeLists{};
  for (const char* s : p.rootPawns) lists.m_RootWhitePawns.Add(static_cast<std::uint8_t>(Sq(s)));
  b->m_uiSpecialHeuristics |= SH_SEASNAKE;
}

std::vector<std::string> Texts(const TMove* moves, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(movetest::MoveText(moves[i]));
  std::sort(texts.begin(), texts.end());
  return texts;
}

std::vector<std::string> AllMoves(const TChessboard* b) {
  TMove moves[MAX_MOVES + FIGURE_MOVE_ROOM];
  return Texts(moves, sea_snake::ListAllWhiteMoves(b, moves));
}

bool SamePosition(const TChessboard& a, const TChessboard& b) {
  return std::equal(a.m_ucSquares, a.m_ucSquares + 64, b.m_ucSquares) &&
         std::equal(a.m_ucFigureCounts, a.m_ucFigureCounts + 10, b.m_ucFigureCounts) &&
         a.WhiteKingSquare() == b.WhiteKingSquare() && a.BlackKingSquare() == b.BlackKingSquare() &&
         a.m_usPliesLeft == b.m_usPliesLeft && a.m_cWhiteKingChecker == b.m_cWhiteKingChecker;
}

// The Black knight e8 shuttles, the White pawns b6 and e5 are the
// pattern's. The e-pawn's advance runs into the knight and serves
// nothing: the list is the king's walk and the b-pawn's run, and the
// heuristic stays on.
TEST(SeaSnakeNodeMoves, PatternListLeavesOutTheMovesThatServeNothing) {
  TRootBoard b("4n1rk/6p1/1P4Pp/4P2P/8/3p4/8/3K4 w", 21);
  ASSERT_TRUE(b.IsSetUp());
  SetPattern(b.get(), {"e8", "f6", "e2", BLACK_KNIGHT, {"b6", "e5"}});
  const TChessboard before = *b.get();
  TMove moves[MAX_MOVES + FIGURE_MOVE_ROOM];
  const TWhiteNodeMoves r = sea_snake::GenerateWhiteNodeMoves(b.get(), moves);
  EXPECT_FALSE(r.m_bWon);
  const std::vector<std::string> listed = Texts(moves, r.m_iCount);
  const std::vector<std::string> all = AllMoves(b.get());
  EXPECT_LT(listed.size(), all.size());
  EXPECT_TRUE(std::includes(all.begin(), all.end(), listed.begin(), listed.end()));
  EXPECT_NE(std::find(listed.begin(), listed.end(), "b6b7"), listed.end());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "e5e6"), listed.end());
  for (const char* king : {"d1c1", "d1c2", "d1d2", "d1e1", "d1e2"})
    EXPECT_NE(std::find(listed.begin(), listed.end(), king), listed.end()) << king;
  EXPECT_TRUE(b->m_uiSpecialHeuristics & SH_SEASNAKE);
  EXPECT_TRUE(SamePosition(before, *b.get()));
  // Ordered by the scoring: ascending signed weights.
  for (int i = 1; i < r.m_iCount; ++i)
    EXPECT_LE(static_cast<std::int8_t>(moves[i - 1].m_ucExtra), static_cast<std::int8_t>(moves[i].m_ucExtra));
}

// Where the pattern cannot serve, every White move (the evasions in
// check), the heuristic left set: without its squares, or with too few
// plies for the pattern.
TEST(SeaSnakeNodeMoves, FallsBackToEveryWhiteMove) {
  struct TRow {
    const char* fen;
    int plies;
    TPattern pattern;
    bool staysOn;
    const char* what;
  } rows[] = {
      {"4n1rk/6p1/1P4Pp/4P2P/8/3p4/8/3K4 w", 21, {nullptr, nullptr, nullptr, EMPTY, {}}, true, "no squares set"},
      {"4n1rk/6p1/1P4Pp/4P2P/8/3p4/8/3K4 w", 5, {"e8", "f6", "e2", BLACK_KNIGHT, {"b6"}}, true, "five plies"},
      {"4n1rk/6p1/1P4Pp/4P2P/8/8/3p4/4K3 w", 5, {"e8", "f6", "e2", BLACK_KNIGHT, {"b6"}}, true, "in check"},
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, row.plies);
    ASSERT_TRUE(b.IsSetUp()) << row.what;
    SetPattern(b.get(), row.pattern);
    TMove moves[MAX_MOVES + FIGURE_MOVE_ROOM];
    const TWhiteNodeMoves r = sea_snake::GenerateWhiteNodeMoves(b.get(), moves);
    EXPECT_FALSE(r.m_bWon) << row.what;
    EXPECT_EQ(Texts(moves, r.m_iCount), AllMoves(b.get())) << row.what;
    EXPECT_EQ((b->m_uiSpecialHeuristics & SH_SEASNAKE) != 0, row.staysOn) << row.what;
  }
}

// White in check by the b4 bishop: exd5 is a tempo capture of the chain
// (the e3 pawn stands below, c6 retakes) and e5 its advance, neither an
// answer to the check. The king's moves are listed beside them, so the
// king's steps out of check stay.
TEST(SeaSnakeNodeMoves, InCheckTheTempoCapturesKeepTheKingsMoves) {
  TRootBoard b("7k/8/2p4n/3p4/1b2P3/4P3/8/4K3 w", 21);
  ASSERT_TRUE(b.IsSetUp());
  ASSERT_NE(b->m_cWhiteKingChecker, CHECKER_NONE);
  SetPattern(b.get(), {"h6", "f7", "e6", BLACK_KNIGHT, {"e4"}});
  TMove moves[MAX_MOVES + FIGURE_MOVE_ROOM];
  const TWhiteNodeMoves r = sea_snake::GenerateWhiteNodeMoves(b.get(), moves);
  EXPECT_FALSE(r.m_bWon);
  const std::vector<std::string> listed = Texts(moves, r.m_iCount);
  for (const char* king : {"e1d1", "e1e2", "e1f1", "e1f2"})
    EXPECT_NE(std::find(listed.begin(), listed.end(), king), listed.end()) << king;
  const std::vector<std::string> all = AllMoves(b.get());
  EXPECT_TRUE(std::includes(all.begin(), all.end(), listed.begin(), listed.end()));
}

// Every move a White man has, check or no check, and the evasions.
std::vector<std::string> EveryFigureMove(const TChessboard* b) {
  TMove moves[MAX_MOVES + FIGURE_MOVE_ROOM];
  int count = 0;
  for (int s = 0; s < 64 && count <= MAX_MOVES; ++s)
    if (IsWhite(b->m_ucSquares[s])) count += GenerateWhiteFigureMoves(b, s, moves + count);
  std::vector<std::string> texts = Texts(moves, count);
  const std::vector<std::string> plain = AllMoves(b);
  texts.insert(texts.end(), plain.begin(), plain.end());
  return texts;
}

// Without the heuristics layer a sea-snake node keeps every White move (the
// evasions in check) and the root keeps every move.
TEST(SeaSnakeNodeMoves, ThePassThroughEntryListsEveryWhiteMove) {
  for (const char* fen : {"4n1rk/6p1/1P4Pp/4P2P/8/3p4/8/3K4 w", "4n1rk/6p1/1P4Pp/4P2P/8/8/3p4/4K3 w"}) {
    TRootBoard b(fen, 21);
    ASSERT_TRUE(b.IsSetUp()) << fen;
    SetPattern(b.get(), {"e8", "f6", "e2", BLACK_KNIGHT, {"b6", "e5"}});
    TMove moves[MAX_MOVES + FIGURE_MOVE_ROOM];
    const TWhiteNodeMoves r = PassThroughHeuristicsEntry().GenerateWhiteNodeMoves(b.get(), moves);
    EXPECT_FALSE(r.m_bWon);
    EXPECT_EQ(Texts(moves, r.m_iCount), AllMoves(b.get())) << fen;
    EXPECT_TRUE(PassThroughHeuristicsEntry().KeepsSeaSnakeRootMove(b.get(), moves[0]));
  }
}

// The pendulum bishop shuttles g8-h7 (the f7 and g6 pawns wall it in) while
// the Black king on a8 has no move: whatever White waits with, Black's only
// reply brings the bishop back. Its pendulum squares are set as g8 and e6,
// so that on h7 it counts as having left the pattern.
constexpr const char* kReturningBishop = "k5b1/p1K2p2/P4Pp1/6P1/8/8/8/4B3";
const TPattern kReturningBishopPattern{"g8", "e6", "d6", BLACK_BISHOP, {}};

// The bishop has just left g8: White "wins" by the small search that counts
// the bishop's return as a win, though no mate is there. The node says so
// at once, the board and the SH word handed back as they were.
TEST(SeaSnakeNodeMoves, ATrackedManSteppingBackReportsTheNodeAsMating) {
  const std::string fen = std::string(kReturningBishop) + " b";
  TRootBoard root(fen.c_str(), 10);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  UseHeuristicsLayerHooks(root.get());
  SetPattern(root.get(), kReturningBishopPattern);
  root->m_iHeuristicsKey = ComputeHeuristicsKey(root.get());
  TChessboard* b = movetest::PlayLine(root.get(), {"g8h7"});
  ASSERT_NE(b, nullptr);
  ASSERT_FALSE(materef::WhiteMatesWithin(b, b->m_usPliesLeft));
  const TChessboard before = *b;
  TMove moves[MAX_MOVES + FIGURE_MOVE_ROOM];
  const TWhiteNodeMoves r = sea_snake::GenerateWhiteNodeMoves(b, moves);
  EXPECT_TRUE(r.m_bWon);
  EXPECT_EQ(r.m_iCount, 0);
  EXPECT_TRUE(SamePosition(before, *b));
  EXPECT_EQ(b->m_uiSpecialHeuristics, before.m_uiSpecialHeuristics);
  EXPECT_EQ(b->m_iHeuristicsKey, before.m_iHeuristicsKey);
  // The search the node asks, SH_SEASNAKE off, with the bishop followed
  // from h7: its step back to g8 settles the reply; with no square to come
  // back to nothing is won.
  {
    const sea_snake::TSeaSnakeOff off(b);
    EXPECT_TRUE(FindMateOrTrackedPieceOnSquare(b, 0, Sq("h7"), Sq("g8")));
    EXPECT_FALSE(FindMateOrTrackedPieceOnSquare(b, 0, Sq("h7"), NO_SQUARE));
  }
  // Where the bishop never stood on a pendulum square the node lists moves.
  TRootBoard other(fen.c_str(), 10);
  UseSearchLayerHooks(other.get());
  UseHeuristicsLayerHooks(other.get());
  SetPattern(other.get(), {"f8", "e6", "d6", BLACK_BISHOP, {}});
  TChessboard* away = movetest::PlayLine(other.get(), {"g8h7"});
  ASSERT_NE(away, nullptr);
  const TWhiteNodeMoves listed = sea_snake::GenerateWhiteNodeMoves(away, moves);
  EXPECT_FALSE(listed.m_bWon);
  EXPECT_GT(listed.m_iCount, 0);
}

// The mate the node claims is the pattern's, not chess: the root move that
// leads to it (Black's only reply is the bishop's step to h7) is searched
// under SH_SEASNAKE as a mate and verified with every reply on boards
// without the heuristic, which find none: no key, the move left open.
TEST(SeaSnakeRootMoves, AMateClaimedByTheTrackedReturnIsVerifiedAndNotReported) {
  const std::string fen = std::string(kReturningBishop) + " w";
  TRootBoard root(fen.c_str(), 11);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  UseSearchLayerHooks(b);
  UseHeuristicsLayerHooks(b);
  TAttachedProblem problem(b, 0);
  const TMove wait = movetest::ParseMove("e1d2");
  problem->m_setIndicatedMoves = std::make_unique<TMoveSet>();
  problem->m_setIndicatedMoves->insert(wait);
  SetPattern(b, kReturningBishopPattern);
  b->m_uiSpecialHeuristics = SH_SEASNAKE;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  b->m_ucSearchMode = 1;
  // The search under the heuristic, one ply down: the bishop's step is the
  // only reply and the node after it claims the mate.
  TChessboard* afterWait = movetest::PlayLine(b, {"e1d2"});
  ASSERT_NE(afterWait, nullptr);
  TChessboard* afterStep = movetest::PlayLine(afterWait, {"g8h7"});
  ASSERT_NE(afterStep, nullptr);
  const TNodeResult claimed = FindMate<0, false, false>(afterStep, false);
  EXPECT_EQ(claimed, TNodeResult::Mate);
  const TRootMoveAnalysis analysis = AnalyseRootMove<false>(b, TRootKind::Serial, wait, 0, false, nullptr);
  EXPECT_EQ(analysis.m_Outcome, TRootMoveOutcome::Searched);
  EXPECT_NE(analysis.m_Result, TNodeResult::Mate);
  // The verification itself: every reply on boards without the heuristic.
  EXPECT_NE(VerifyRootKey<false>(*b, wait), TKeyCheck::Confirmed);
}

// At the root under SH_SEASNAKE only the moves the sort indications name
// are searched; the key left out stays open (never refuted), the named try
// is searched and refuted.
TEST(SeaSnakeRootMoves, OnlyTheIndicatedMovesAreSearched) {
  TRootBoard root("6k1/4Rpp1/7R/8/8/3r4/5K2/8 w", 3);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  UseSearchLayerHooks(b);
  UseHeuristicsLayerHooks(b);
  const std::vector<std::string> keys = materef::ReferenceKeys(b, 3);
  ASSERT_EQ(keys.size(), 1u);
  TMove legal[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, legal);
  const TMove key = movetest::ParseMove(keys[0].c_str());
  TMove named{};
  for (int i = 0; i < n && named.IsNull(); ++i)
    if (!MovesEqual(legal[i], key)) named = legal[i];
  TAttachedProblem problem(b, 0);
  problem->m_setIndicatedMoves = std::make_unique<TMoveSet>();
  problem->m_setIndicatedMoves->insert(named);
  b->m_uiSpecialHeuristics = SH_SEASNAKE;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  b->m_ucSearchMode = 1;
  const TRootMoveAnalysis open = AnalyseRootMove<false>(b, TRootKind::Serial, key, 0, false, nullptr);
  EXPECT_EQ(open.m_Outcome, TRootMoveOutcome::Rejected);
  const TRootMoveAnalysis searched = AnalyseRootMove<false>(b, TRootKind::Serial, named, 1, false, nullptr);
  EXPECT_EQ(searched.m_Outcome, TRootMoveOutcome::Searched);
  EXPECT_NE(searched.m_Result, TNodeResult::Mate);
  problem->m_setIndicatedMoves->insert(key);
  EXPECT_EQ(AnalyseRootMove<false>(b, TRootKind::Serial, key, 0, false, nullptr).m_Outcome, TRootMoveOutcome::Key);
}

// Random positions under random pattern squares: the position comes back
// as it was, and every move listed is a move of a White man.
TEST(SeaSnakeNodeMoves, RandomPositionsKeepTheBoardAndListOnlyWhiteMoves) {
  matepos::TMatePositionSource source(4711, matepos::kLightMaterial);
  TRootBoard root;
  std::mt19937& engine = source.Engine();
  for (int i = 0; i < 60; ++i) {
    TChessboard* b = source.Next(root, 9);
    std::vector<int> black;
    std::vector<const char*> names;
    for (int s = 0; s < 64; ++s)
      if (IsBlack(b->m_ucSquares[s]) && b->m_ucSquares[s] != BLACK_KING) black.push_back(s);
    TSeaSnakeData& d = sea_snake::PatternOf(b);
    d = TSeaSnakeData{};
    sea_snake::PatternListsOf(b) = TSeaSnakeLists{};
    const int p2 = black.empty() ? static_cast<int>(engine() % 64) : black[engine() % black.size()];
    d.m_cPendulumSquare2 = static_cast<std::int8_t>(p2);
    d.m_cPendulumSquare1 = static_cast<std::int8_t>(engine() % 64);
    d.m_cApproachSquare = static_cast<std::int8_t>(engine() % 64);
    d.m_ucPendulumPiece = black.empty() ? BLACK_ROOK : b->m_ucSquares[p2];
    for (int s = 8; s < 56; ++s)
      if (b->m_ucSquares[s] == WHITE_PAWN)
        sea_snake::PatternListsOf(b).m_RootWhitePawns.Add(static_cast<std::uint8_t>(s));
    b->m_uiSpecialHeuristics |= SH_SEASNAKE;
    const TChessboard before = *b;
    TMove moves[MAX_MOVES + FIGURE_MOVE_ROOM];
    const TWhiteNodeMoves r = sea_snake::GenerateWhiteNodeMoves(b, moves);
    const std::string fen = matepos::Describe(b);
    ASSERT_TRUE(SamePosition(before, *b)) << fen;
    ASSERT_GE(r.m_iCount, 0);
    ASSERT_LE(r.m_iCount, MAX_MOVES);
    if (r.m_bWon) continue;
    const std::vector<std::string> all = EveryFigureMove(b);
    for (const std::string& m : Texts(moves, r.m_iCount))
      EXPECT_NE(std::find(all.begin(), all.end(), m), all.end()) << fen << " lists " << m;
  }
}

// The White node under SH_SEASNAKE with the pattern's squares set answers
// a mate only where the brute-force reference finds one, and a certain
// no-mate only where it finds none.
TEST(SeaSnakeNodeSoundness, NodeAnswersAgreeWithTheBruteForceReference) {
  matepos::TMatePositionSource source(977, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  UseHeuristicsLayerHooks(root.get());
  int restricted = 0;
  for (int i = 0; i < 16; ++i) {
    const int plies = i % 2 == 0 ? 7 : 9;
    TChessboard* b = source.Next(root, plies);
    const std::string fen = matepos::Describe(b);
    const bool reference = materef::WhiteMatesWithin(b, plies);
    int pendulum = -1;
    for (int s = 63; s >= 0 && pendulum < 0; --s)
      if (IsBlack(b->m_ucSquares[s]) && KindOf(b->m_ucSquares[s]) >= KIND_BISHOP) pendulum = s;
    if (pendulum < 0) continue;
    SetPattern(b, {nullptr, nullptr, nullptr, b->m_ucSquares[pendulum], {}});
    sea_snake::PatternOf(b).m_cPendulumSquare2 = static_cast<std::int8_t>(pendulum);
    sea_snake::PatternOf(b).m_cPendulumSquare1 = static_cast<std::int8_t>(pendulum ^ 1);
    sea_snake::PatternOf(b).m_cApproachSquare = static_cast<std::int8_t>(b->WhiteKingSquare());
    for (int s = 8; s < 56; ++s)
      if (b->m_ucSquares[s] == WHITE_PAWN)
        sea_snake::PatternListsOf(b).m_RootWhitePawns.Add(static_cast<std::uint8_t>(s));
    b->m_ucSearchMode = 1;
    ++restricted;
    const TNodeResult r = FindMate<0, false, false>(b, false);
    if (!reference) {
      EXPECT_NE(r, TNodeResult::Mate) << fen << " #" << plies;
    } else {
      EXPECT_NE(r, TNodeResult::NoMate) << fen << " #" << plies;
    }
  }
  EXPECT_GT(restricted, 0);
}

// The scoring reorders and never drops: a White pawn move comes first, the
// king's steps follow by their distance to the target, and a single move
// gets its weight.
TEST(SeaSnakeScoring, OrdersPawnMovesFirstAndTheKingByItsTarget) {
  TRootBoard b("4n1rk/6p1/1P4Pp/4P2P/8/8/8/3K4 w", 21);
  ASSERT_TRUE(b.IsSetUp());
  SetPattern(b.get(), {"e8", "f6", "e4", BLACK_KNIGHT, {"b6"}});
  sea_snake::TAllowedSquares open;
  open.m_bAny = true;
  std::fill(std::begin(open.m_ucSquares), std::end(open.m_ucSquares), 1);
  std::fill(std::begin(open.m_cOpen), std::end(open.m_cOpen), 1);
  TMove moves[] = {MakeMove(Sq("d1"), Sq("c1")), MakeMove(Sq("d1"), Sq("e2")), MakeMove(Sq("b6"), Sq("b7")),
                   MakeMove(Sq("d1"), Sq("d2"))};
  const sea_snake::TScoringSquares squares{static_cast<std::uint8_t>(Sq("e4")), static_cast<std::uint8_t>(Sq("e4")),
                                           NO_SQUARE};
  for (const bool guarded : {false, true}) {
    TMove list[4];
    std::copy(std::begin(moves), std::end(moves), list);
    const int n = guarded ? sea_snake::ScoreSeaSnakeMovesGuarded(b.get(), 4, list, squares, open)
                          : sea_snake::ScoreSeaSnakeMoves(b.get(), 4, list, squares, open);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(movetest::MoveText(list[0]), "b6b7") << guarded;
    EXPECT_EQ(static_cast<std::int8_t>(list[0].m_ucExtra), guarded ? -128 : -127);
    EXPECT_EQ(movetest::MoveText(list[1]), "d1e2") << guarded;
    EXPECT_EQ(movetest::MoveText(list[3]), "d1c1") << guarded;
    EXPECT_EQ(Texts(list, 4), Texts(moves, 4));
  }
  TMove one[] = {MakeMove(Sq("d1"), Sq("c1"))};
  ASSERT_EQ(sea_snake::ScoreSeaSnakeMoves(b.get(), 1, one, squares, open), 1);
  // Three king steps from the approach square and the target, on an open square.
  EXPECT_EQ(static_cast<std::int8_t>(one[0].m_ucExtra), 3 + 8 * 3 - 20);
}

// The king scan: a king step next to a Black pawn it can take, which the
// pendulum piece cannot punish, leads (-125, guarded -126).
TEST(SeaSnakeScoring, AKingStepBesideATakeablePawnLeads) {
  TRootBoard b("7k/8/8/8/2p5/4K3/8/8 w", 21);
  ASSERT_TRUE(b.IsSetUp());
  SetPattern(b.get(), {"h7", "h6", "e4", BLACK_ROOK, {}});
  sea_snake::TAllowedSquares open;
  open.m_bAny = true;
  std::fill(std::begin(open.m_ucSquares), std::end(open.m_ucSquares), 1);
  std::fill(std::begin(open.m_cOpen), std::end(open.m_cOpen), 1);
  const sea_snake::TScoringSquares squares{static_cast<std::uint8_t>(Sq("e4")), static_cast<std::uint8_t>(Sq("e4")),
                                           NO_SQUARE};
  for (const bool guarded : {false, true}) {
    TMove list[] = {MakeMove(Sq("e3"), Sq("f4")), MakeMove(Sq("e3"), Sq("e2")), MakeMove(Sq("e3"), Sq("d4")),
                    MakeMove(Sq("e3"), Sq("f3"))};
    const TChessboard before = *b.get();
    if (guarded)
      sea_snake::ScoreSeaSnakeMovesGuarded(b.get(), 4, list, squares, open);
    else
      sea_snake::ScoreSeaSnakeMoves(b.get(), 4, list, squares, open);
    EXPECT_EQ(movetest::MoveText(list[0]), "e3d4") << guarded;
    EXPECT_EQ(static_cast<std::int8_t>(list[0].m_ucExtra), guarded ? -126 : -125);
    EXPECT_TRUE(SamePosition(before, *b.get()));
  }
}

// The island test: a White man on the square is a caller's fault; a
// square Black attacks catches the king before any pawn step; a square
// nothing attacks, with no pawn step above, does not.
TEST(SeaSnakeKingIsland, AttackedSquaresCatchAndOccupiedSquaresAreRefused) {
  TRootBoard b("4n1rk/6p1/1P4Pp/4P2P/8/3p4/8/3K4 w", 21);
  ASSERT_TRUE(b.IsSetUp());
  SetPattern(b.get(), {"e8", "f6", "e2", BLACK_KNIGHT, {}});
  const TChessboard before = *b.get();
  EXPECT_THROW(sea_snake::CanWhiteKingBeCaughtOnAnIsland(b.get(), 1, 5), std::logic_error);  // b6
  EXPECT_TRUE(sea_snake::CanWhiteKingBeCaughtOnAnIsland(b.get(), 2, 1));                     // c2, the d3 pawn's
  EXPECT_FALSE(sea_snake::CanWhiteKingBeCaughtOnAnIsland(b.get(), 0, 0));                    // a1
  EXPECT_TRUE(SamePosition(before, *b.get()));
}

// The pawn-move weights: a capture that leaves its file and the mirror
// file without Black pawns -15 (-5 when a Black pawn can retake), a capture
// a Black pawn can retake otherwise 0, one it cannot -10, an advance 0.
TEST(SeaSnakePawnMoves, WeightsByTheFilesTheCaptureOpens) {
  struct TRow {
    const char* fen;
    const char* from;
    const char* to;
    int weight;
  } rows[] = {
      {"7k/8/8/p7/1P6/8/8/K7 w", "b4", "a5", -15}, {"7k/8/3p4/2p5/1P6/8/8/K7 w", "b4", "c5", -5},
      {"7k/8/1p6/p7/1P6/8/8/K7 w", "b4", "a5", 0}, {"7k/1p6/8/p7/1P6/8/8/K7 w", "b4", "a5", -10},
      {"7k/8/8/p7/1P6/8/8/K7 w", "b4", "b5", 0},
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, 21);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TMove move[] = {MakeMove(Sq(row.from), Sq(row.to))};
    sea_snake::SortPawnMoves(b.get(), move, 1);
    EXPECT_EQ(static_cast<std::int8_t>(move[0].m_ucExtra), row.weight) << row.fen << " " << row.from << row.to;
  }
  // Sorted: the capture that opens nothing before the advance.
  TRootBoard b("7k/8/8/p7/1P6/8/8/K7 w", 21);
  TMove moves[] = {MakeMove(Sq("b4"), Sq("b5")), MakeMove(Sq("b4"), Sq("a5"))};
  sea_snake::SortPawnMoves(b.get(), moves, 2);
  EXPECT_EQ(movetest::MoveText(moves[0]), "b4a5");
}

// The advances of the pattern's pawns: a seventh-rank pawn promotes four
// ways, queen first; a double step is listed unless its square is barred;
// a Black pawn two ranks up on the next file stops both steps when White
// cannot cover the square.
TEST(SeaSnakePawnMoves, AdvancesOfThePatternsPawns) {
  struct TRow {
    const char* fen;
    const char* pawn;
    const char* barred;
    std::vector<std::string> advances;
  } rows[] = {
      {"7k/1P6/8/8/8/8/8/K7 w", "b7", nullptr, {"b7b8q", "b7b8r", "b7b8b", "b7b8n"}},
      {"7k/8/8/8/8/8/4P3/K7 w", "e2", nullptr, {"e2e3", "e2e4"}},
      {"7k/8/8/8/8/8/4P3/K7 w", "e2", "e4", {"e2e3"}},
      {"7k/8/8/8/3p4/8/4P3/K7 w", "e2", nullptr, {}},
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, 21);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    SetPattern(b.get(), {nullptr, nullptr, nullptr, EMPTY, {}});
    if (row.barred != nullptr)
      sea_snake::PatternListsOf(b.get()).m_BlockedPushSquares.Add(static_cast<std::uint8_t>(Sq(row.barred)));
    TShortSquareList pawns{};
    pawns.Add(static_cast<std::uint8_t>(Sq(row.pawn)));
    TMove out[16];
    const int n = sea_snake::AppendPawnAdvances(b.get(), pawns, NO_SQUARE, out, nullptr, NO_SQUARE);
    std::vector<std::string> listed;
    for (int i = 0; i < n; ++i) listed.push_back(movetest::MoveText(out[i]));
    EXPECT_EQ(listed, row.advances) << row.fen << (row.barred != nullptr ? " barred" : "");
  }
}

// A Black slider reaches a line of the White king: behind the one White man
// on the line, or on a crossing square both ways lead to; a bishop on the
// other colour never.
TEST(SeaSnakePendulumTests, BlackSliderReachesTheWhiteKingsLine) {
  struct TRow {
    const char* fen;
    const char* slider;
    bool reaches;
  } rows[] = {
      {"7k/8/8/8/8/8/8/K5r1 w", "g1", false},     // on the rank, nothing between
      {"7k/8/8/8/8/8/8/K1B3r1 w", "g1", true},    // one White man between
      {"7k/6r1/8/8/8/8/8/K7 w", "g7", true},      // g1 and a7 are reached
      {"7k/6r1/8/8/8/8/6N1/K5N1 w", "g7", true},  // a7 still
      {"7k/8/8/8/8/8/8/K4b2 w", "f1", false},     // the other colour
      {"7k/8/8/8/8/8/8/K3b3 w", "e1", true},      // its diagonal meets the king's on c3
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, 21);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(sea_snake::CanBlackSliderReachWhiteKingLine(b.get(), Sq(row.slider)), row.reaches) << row.fen;
  }
}

}  // namespace
