// The blocks after the surrounded king: the capture-knight and key-figure
// blocks, the reduction to the global register, the main-diagonal,
// sea-snake, bishop and one-colour blocks, and the quick-mate escape test
// that asks the checks for every Black reply.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>

#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/reply_check_call.h"
#include "heuristics/reply_checks/global_register_reduction.h"
#include "heuristics/reply_checks/last_blocks.h"
#include "heuristics/reply_checks/quick_mate_escape.h"
#include "reply_check_test_helpers.h"

namespace {

using replytest::TReplyLine;
using namespace reply_checks;

using replytest::kPass;
using TRow = replytest::TBlockRow;
using TSetUp = replytest::TBlockSetUp;

void RunRows(std::uint32_t word, std::initializer_list<TRow> rows, const TSetUp& setUp = {}) {
  replytest::RunBlockRows(word, rows, setUp);
}

TEST(CaptureKnightBlock, LoneKnightDistanceForm) {
  RunRows(SH_CAPTUREKNIGHT,
          {
              {"6k1/8/5n2/8/8/8/P7/1K5Q w", 9, {"b1a1", "f6d5"}, 1, "a central knight far from both kings"},
              {"6k1/8/5n2/8/8/8/PK6/7Q w", 9, {"b2b3", "f6d5"}, kPass, "the White king near the knight"},
              {"6k1/7p/5n2/8/8/8/P7/1K5Q w", 9, {"b1a1", "f6d5"}, kPass, "Black keeps a pawn"},
              {"7k/8/5n2/8/8/8/P7/1K5Q w", 9, {"b1a1", "f6d5"}, kPass, "the Black king in the corner"},
              {"6k1/8/5n2/8/8/8/P7/1K1R4 w", 9, {"b1a1", "f6d5"}, kPass, "a White rook on the knight's file"},
              {"6k1/8/5n2/8/8/8/P7/1K2R3 w", 9, {"b1a1", "f6d5"}, 1, "a White rook off its lines"},
              {"6k1/8/5n2/8/8/8/P7/1KRR4 w", 9, {"b1a1", "f6d5"}, kPass, "two White figures"},
          });
}

TEST(CaptureKnightBlock, CrossingForm) {
  const TSetUp crossing = [](TChessboard* b) { ReplyCheckStateOf(b).m_bCaptureKnightCrossingForm = true; };
  RunRows(SH_CAPTUREKNIGHT,
          {
              {"6k1/8/2n5/8/8/8/P7/K6Q w", 9, {"a1b1", "c6e5"}, 1, "crossed to a square no White man takes"},
              {"6k1/8/2n5/8/8/8/P6Q/K7 w", 9, {"a1b1", "c6e5"}, kPass, "the queen takes it on e5"},
              {"6k1/8/2n5/8/8/8/P7/K6Q w", 9, {"a1b1", "c6b4"}, kPass, "the knight stays on its half"},
              {"6k1/8/4n3/8/8/8/P7/K6Q w", 9, {"a1b1", "e6f4"}, kPass, "already on the king's half at the root"},
          },
          crossing);
}

// K: the key figure's square at the node; P: the man it pins.
TSetUp KeyFigure(const char* key, const char* pinned) {
  return [key, pinned](TChessboard* b) {
    StateOf(b).m_HeuristicLine.m_LightSearch.m_ucKeyWhiteFigureNow = movetest::Sq(key);
    WritableHeuristicSettings(StateOf(b)).m_ucKeyWhiteFigurePinnedSquare = movetest::Sq(pinned);
  };
}

TEST(KeyWhiteFigureBlock, KnownKeyFigure) {
  RunRows(SH_KEYWHITEFIGURE,
          {
              {"4k3/8/p1n5/1B6/8/8/8/4K2Q w", 9, {"e1e2", "a6b5"}, 1, "the key bishop taken, no mate"},
              {"7k/6pp/p7/1B6/8/8/8/R3K3 w", 9, {"e1e2", "a6b5"}, 0, "the key bishop taken, Ra8 mates"},
              {"4k3/8/p1n5/1B6/8/8/8/4K2Q w", 9, {"e1e2", "e8e7"}, kPass, "a king move is no interposition"},
          },
          KeyFigure("b5", "c6"));
  // The knight on d7 between bishop and king, defended by the king only:
  // the bishop takes it for good, so the interposition passes.
  RunRows(SH_KEYWHITEFIGURE,
          {
              {"4k3/8/8/1B3n2/8/8/8/4K2Q w", 9, {"e1e2", "f5d6"}, kPass, "off the pin line"},
          },
          KeyFigure("b5", "c6"));
}

TEST(KeyWhiteFigureBlock, DefendedInterpositionWithOnePlyLeftPasses) {
  // d7 lies between the key bishop on b5 and the king on e8, defended by
  // the king alone.
  RunRows(SH_KEYWHITEFIGURE,
          {
              {"4k3/8/5n2/1B6/8/8/8/4K2Q w", 3, {"e1e2", "f6d7"}, kPass, "one ply left"},
          },
          KeyFigure("b5", "a1"));
}

TEST(MainDiagonalAndSeaSnakeBlocks, SeaSnakeQueen) {
  RunRows(SH_SEASNAKE,
          {
              {"k7/8/8/3q4/8/8/8/R3K2R w", 9, {"h1h2", "d5d4"}, 1, "the queen escapes to a free square"},
              {"k7/8/8/3q4/8/8/8/R3K2R w", 9, {"h1h2", "d5d2"}, kPass, "the queen steps into White's reach"},
              {"k7/8/8/3q4/8/8/8/R3K2R w", 9, {"h1h2", "a8b7"}, kPass, "a king move"},
          });
  // While a quicker-mate probe runs, every reply is accepted at once.
  RunRows(SH_SEASNAKE, {{"k7/8/8/3q4/8/8/8/R3K2R w", 9, {"h1h2", "d5d4"}, 0, "inside a probe"}},
          [](TChessboard* b) { StateOf(b).m_Counters.m_ucQuickerMateNesting = 1; });
}

TEST(MainDiagonalAndSeaSnakeBlocks, MainDiagonalNeedsTheStrictEdgeHeuristic) {
  const TSetUp held = [](TChessboard* b) {
    WritableHeuristicSettings(StateOf(b)).m_ucMainDiagonalBlackPiece = movetest::Sq("c6");
  };
  // The bishop on c6 leaves the king's long diagonal for a free square.
  RunRows(SH_DONTLEAVEMAINDIAGONAL, {{"k7/8/2b5/8/8/8/8/4K1NR w", 9, {"g1f3", "c6e8"}, kPass, "without the edge bit"}},
          held);
  RunRows(SH_DONTLEAVEMAINDIAGONAL | SH_KEEPKINGONTHEEDGE,
          {
              {"k7/8/2b5/8/8/8/8/4K1NR w", 9, {"g1f3", "c6e8"}, 1, "off the diagonal, no mate by checks"},
              {"k7/8/2b5/8/8/8/8/4K1NR w", 9, {"g1f3", "c6d5"}, kPass, "still on the diagonal"},
          },
          [&held](TChessboard* b) {
            held(b);
            WritableHeuristicSettings(StateOf(b)).m_bDontLetKingMoveStrict = true;
          });
}

TEST(SweepingRookBlock, TheBishopKeepsItsDiagonals) {
  RunRows(SH_SWEEPINGWHITEROOK,
          {
              {"k4b2/8/8/8/8/8/8/N3K2R w", 9, {"h1h2", "f8h6", "h2g2", "h6e3"}, 1, "off the root's diagonals, untaken"},
              {"k4b2/8/8/8/8/8/8/N3K2R w", 9, {"e1e2", "f8h6", "h1h2", "h6e3"}, kPass, "the White king takes it"},
              {"k4b2/8/8/8/8/8/8/N3K2R w", 9, {"h1h2", "f8h6", "h2g2", "h6g7"}, kPass, "back on a root diagonal"},
              {"k3b3/8/8/8/8/8/8/N3K2R w", 9, {"e1d1", "e8g6", "d1c1", "g6e4"}, kPass, "the king's colour"},
          });
}

TEST(OneColourBlock, ManPromotedOnTheFirstRank) {
  TReplyLine promoted("k7/8/8/8/8/8/p7/3QK2R w", 9, SH_ONECOLORPLAYPOSSIBLE, {"h1h2", "a2a1q", "h2h3", "a1b1"});
  ASSERT_TRUE(promoted.IsSetUp());
  EXPECT_TRUE(WasReplyMadeByPromotedMan(promoted.Board()));
  TReplyLine rook("k7/8/8/8/8/8/8/r2QK2R w", 9, SH_ONECOLORPLAYPOSSIBLE, {"h1h2", "a1b1"});
  ASSERT_TRUE(rook.IsSetUp());
  EXPECT_FALSE(WasReplyMadeByPromotedMan(rook.Board()));
  // Without one-colour play the block never objects.
  TReplyLine plain("k7/8/8/8/8/8/p7/3QK2R w", 9, SH_ONECOLORPLAYPOSSIBLE, {"h1h2", "a2a1q", "h2h3", "a1b1"});
  ASSERT_TRUE(plain.IsSetUp());
  const int answer = plain.Check();
  plain.Board()->m_uiSpecialHeuristics = SH_KEYLINE;
  EXPECT_EQ(answer, plain.Check());
}

// A figure born by promotion in the line may not move off to safety.
TEST(PromotedFigureBlock, ThePromotedKnightStaysPut) {
  RunRows(SH_DONTLETPROMOTEDFIGUREMOVE,
          {
              {"k7/8/8/8/8/8/1p6/3QK2R w", 11, {"h1h2", "b2b1n", "h2h4", "b1c3"}, 1, "off to a square White leaves"},
              {"k7/8/8/8/8/8/1p6/3QK2R w", 11, {"h1h2", "b2b1n", "h2h3", "b1c3"}, kPass, "en prise to the rook"},
              {"k7/8/8/8/8/8/1n6/3QK2R w", 11, {"h1h2", "b2c4"}, kPass, "a knight of the start position"},
          });
}

TEST(DiagonalNeighbour, FirstNeighbourNextToTheKing) {
  TReplyLine line("8/8/8/3k4/8/8/8/K7 w", 5, SH_KEYLINE, {});
  ASSERT_TRUE(line.IsSetUp());
  EXPECT_EQ(FindDiagonalNeighbourNextToBlackKing(line.Board(), movetest::Sq("d3")), movetest::Sq("c4"));
  EXPECT_EQ(FindDiagonalNeighbourNextToBlackKing(line.Board(), movetest::Sq("f5")), movetest::Sq("e4"));
  EXPECT_EQ(FindDiagonalNeighbourNextToBlackKing(line.Board(), movetest::Sq("a1")), 255);
}

TEST(GlobalRegisterReduction, GatesAndTheBoardKept) {
  // A White pawn, no Black pawn: never reduced.
  for (const char* fen : {"7k/8/8/8/8/p7/P7/R5K1 w", "7k/8/8/8/8/8/8/R5K1 w"}) {
    TReplyLine line(fen, 21, SH_REDUCTIONTOGLOBREGPOS, {});
    ASSERT_TRUE(line.IsSetUp()) << fen;
    EXPECT_FALSE(TryReducePositionToGlobalRegister(line.Board())) << fen;
  }
  // Without any register the reduced position cannot be judged; the board
  // is bit for bit as before.
  TReplyLine line("7k/8/8/8/8/p7/8/R5K1 w", 21, SH_REDUCTIONTOGLOBREGPOS, {"g1f1", "h8g8"});
  ASSERT_TRUE(line.IsSetUp());
  const TChessboard before = *line.Board();
  EXPECT_EQ(line.Check(), 0);
  const TChessboard* after = line.Board();
  EXPECT_EQ(std::memcmp(before.m_ucSquares, after->m_ucSquares, sizeof before.m_ucSquares), 0);
  EXPECT_EQ(std::memcmp(before.m_ucFigureCounts, after->m_ucFigureCounts, sizeof before.m_ucFigureCounts), 0);
  EXPECT_EQ(before.m_usNodeFlags, after->m_usNodeFlags);
}

// A register of one material class in the process registry for the test's
// length, every position holding the same stored value (moves to mate, 0
// no mate, 255 no data).
class TUniformRegister {
 public:
  TUniformRegister(std::uint64_t posType, std::uint8_t value) : m_Register(posType) {
    m_Register.ComputeIndexMultipliers();
    m_Register.m_aData.assign(m_Register.GetEntryCount(), value);
    m_Register.m_bLoaded = true;
    std::lock_guard<std::mutex> lock(g_GlobalRegisterRegistry->m_csMap);
    SetGlobalRegisterEntry(*g_GlobalRegisterRegistry, posType, &m_Register);
    std::lock_guard<std::mutex> useLock(g_GlobalRegisterRegistry->m_csUse);
    g_GlobalRegisterRegistry->m_mapUse[&m_Register] = {};
  }
  ~TUniformRegister() {
    std::lock_guard<std::mutex> lock(g_GlobalRegisterRegistry->m_csMap);
    EraseGlobalRegisterEntry(*g_GlobalRegisterRegistry, m_Register.m_nPosType);
    std::lock_guard<std::mutex> useLock(g_GlobalRegisterRegistry->m_csUse);
    g_GlobalRegisterRegistry->m_mapUse.erase(&m_Register);
  }
  TUniformRegister(const TUniformRegister&) = delete;
  TUniformRegister& operator=(const TUniformRegister&) = delete;

  int Pins() {
    std::lock_guard<std::mutex> lock(g_GlobalRegisterRegistry->m_csUse);
    return g_GlobalRegisterRegistry->m_mapUse[&m_Register].m_nUseCount;
  }

 private:
  TGlobalRegister m_Register;
};

// The pawn on a3 takes no part in the play: the rook's register judges.
TEST(GlobalRegisterReduction, TheRegisterJudgesTheReducedPosition) {
  movetest::TRootBoard reduced("8/7k/8/8/8/8/5K2/R7 w", 19);
  ASSERT_TRUE(reduced.IsSetUp());
  const std::uint64_t rookClass = GetPosType(reduced.get());
  struct {
    std::uint8_t stored;
    int plies;
    int expected;
    const char* what;
  } rows[] = {
      {0, 21, 1, "no mate in the reduced position"},
      {11, 21, kPass, "a mate within the plies left and two"},
      {12, 21, 1, "a mate longer than the plies left and two"},
      {GLOBAL_REGISTER_NO_DATA, 21, kPass, "no data never objects"},
      {0, 19, kPass, "17 plies left: the block does not run"},
  };
  for (const auto& row : rows) {
    TUniformRegister reg(rookClass, row.stored);
    RunRows(SH_REDUCTIONTOGLOBREGPOS,
            {{"7k/8/8/8/8/p7/6K1/R7 w", row.plies, {"g1f2", "h8h7"}, row.expected, row.what}});
    EXPECT_EQ(reg.Pins(), 0) << row.what;
  }
}

// With Kh6 against Kh8, Rg1 stalemates: the register's no-mate may rest on
// that, which the removed pawn, free to move, would have prevented.
TEST(GlobalRegisterReduction, AStalemateAMobilePawnPreventsKeepsQuiet) {
  movetest::TRootBoard reduced("7k/8/7K/8/8/8/8/1R6 w", 19);
  ASSERT_TRUE(reduced.IsSetUp());
  TUniformRegister reg(GetPosType(reduced.get()), 0);
  RunRows(SH_REDUCTIONTOGLOBREGPOS,
          {
              {"6k1/8/7K/8/8/p7/8/R7 w", 21, {"a1b1", "g8h8"}, kPass, "the mobile pawn prevents the stalemate"},
              {"6k1/8/7K/8/P7/p7/8/R7 w", 21, {"a1b1", "g8h8"}, kPass, "a White pawn: never reduced"},
              {"6k1/8/7K/8/p7/P7/8/R7 w", 21, {"a1b1", "g8h8"}, kPass, "a White pawn: never reduced"},
          });
}

TEST(GlobalRegisterReduction, PawnNextToTheKing) {
  struct {
    const char* fen;
    bool next;
  } rows[] = {{"7k/6p1/8/8/8/8/8/R5K1 w", true}, {"7k/8/6p1/8/8/8/8/R5K1 w", false}, {"7k/p7/8/8/8/8/8/R5K1 w", false}};
  for (const auto& row : rows) {
    TReplyLine line(row.fen, 21, SH_REDUCTIONTOGLOBREGPOS, {});
    ASSERT_TRUE(line.IsSetUp()) << row.fen;
    EXPECT_EQ(HasBlackPawnNextToBlackKing(line.Board()), row.next) << row.fen;
  }
}

TEST(QuickMateEscape, RepliesThatEscape) {
  struct {
    const char* fen;
    const char* white;
    bool escapes;
    const char* what;
  } rows[] = {
      {"k7/8/8/8/8/8/8/K6R w", "h1h2", true, "the king walks on"},
      {"7k/8/6K1/8/8/8/8/1R6 w", "b1b7", false, "every reply is mated at once"},
      {"k7/8/1Q6/8/8/8/8/K7 w", "a1a2", false, "stalemate: no reply at all"},
  };
  for (const auto& row : rows) {
    TReplyLine line(row.fen, 9, SH_FINDFORCEDMATE | SH_KEYLINE, {row.white});
    ASSERT_TRUE(line.IsSetUp()) << row.what;
    TChessboard* b = line.Board();
    const std::uint32_t word = b->m_uiSpecialHeuristics;
    const std::int32_t key = b->m_iHeuristicsKey;
    EXPECT_EQ(CanBlackEscapeQuickMate(b), row.escapes) << row.what;
    EXPECT_EQ(b->m_uiSpecialHeuristics, word) << row.what;
    EXPECT_EQ(b->m_iHeuristicsKey, key) << row.what;
  }
}

// An exception thrown inside a block leaves the nesting counter as it was,
// so that the moves log is not silenced for good.
TEST(ReplyCheckFrameExceptions, AThrowingSearchLeavesTheNestingCounter) {
  // Black's rook takes White's queen beside a king hemmed in by its pawns,
  // no mate in one: the queen's block asks the nested search by checks.
  TReplyLine takes("7k/r5pp/8/8/8/8/Q7/6KN w", 9, SH_SAVEQUEENROOK, {"g1f1", "a7a2"});
  ASSERT_TRUE(takes.IsSetUp());
  TChessboard* b = takes.Board();
  TSearchContext* context = b->m_pSearchContext;
  const TSearchHooks saved = context->m_Hooks;
  TForcedMateRootHooks throwing = ForcedMateRootHooks(b);
  const auto stop = [](TChessboard*, std::uint16_t) -> std::uint8_t { throw std::runtime_error("stopped"); };
  throwing.FindMateByChecksNested = stop;
  throwing.FindForcedMateNested = stop;
  throwing.FindForcedMateAfterReply = stop;
  context->m_Hooks.m_pForcedMateRoot = &throwing;
  StateOf(b).m_Counters.m_ucDoubtfulCheckNesting = 2;
  EXPECT_THROW(takes.Check(), std::runtime_error);
  EXPECT_EQ(StateOf(b).m_Counters.m_ucDoubtfulCheckNesting, 2);
  context->m_Hooks = saved;
}

}  // namespace
