// The root preparation's endgame gate: which positions send their root list
// to the candidate filter at once.

#include <gtest/gtest.h>

#include <cstring>

#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "move_test_helpers.h"
#include "search/root_filter_gate.h"

namespace {

using movetest::TRootBoard;

bool Gate(TChessboard* b) {
  TRootGateInputs in;
  const std::uint8_t* fc = b->m_ucFigureCounts;
  in.m_iWhiteMaterial = 9 * fc[FC_WHITE_QUEENS] + 5 * fc[FC_WHITE_ROOKS] +
                        3 * (fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS]) + fc[FC_WHITE_PAWNS];
  in.m_iBlackMaterial = 9 * fc[FC_BLACK_QUEENS] + 5 * fc[FC_BLACK_ROOKS] +
                        3 * (fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS]) + fc[FC_BLACK_PAWNS];
  return TakesRootFewMenStage(b, in);
}

TEST(RootFilterGate, TheDecisionTable) {
  const struct {
    const char* what;
    const char* fen;
    int plies;
    bool expected;
  } cases[] = {
      {"one figure", "4k3/8/8/8/8/8/8/R3K3 w", 13, true},
      {"too short", "4k3/8/8/8/8/8/8/R3K3 w", 11, false},
      // Blocked pawns and bishops that cannot move the pawns on.
      {"White's material stuck", "4k3/8/8/2p1p3/2P1P3/8/8/2B1KB2 w", 13, true},
      {"a White pawn can push", "4k3/8/8/2p1p3/2P1P3/8/7P/2B1KB2 w", 13, false},
      // Only pawns beside the White king, none of them on its way to promote.
      {"pawns only", "4k3/p7/8/8/8/8/PPPP4/4K3 w", 13, true},
      // The b6 pawn walks in under its king's cover: the ordinary order.
      {"pawns only, one escorted to promotion", "k7/2K4p/1P6/8/8/8/6PP/8 w", 13, false},
      {"pawns only, the escort far", "k7/7p/1P6/8/8/8/6PP/4K3 w", 13, true},
      // A lone rook against a king in the middle with room to run.
      {"the rook against a free king", "7R/7p/8/3k4/8/8/PPP5/K7 w", 13, true},
      {"the rook with the kings face to face", "4k3/7p/4K3/8/8/8/PPP5/7R w", 13, false},
      // One light figure against a king with three flights or more.
      {"a knight against a free king", "4k3/7p/8/8/8/8/PPP5/K5N1 w", 13, true},
      // Bishops of one colour and nothing else cannot mate alone.
      {"bishops of one colour", "4k3/8/8/8/8/8/B1B5/1B1BK3 w", 13, true},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen, c.plies);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    const TChessboard before = *b.get();
    EXPECT_EQ(Gate(b.get()), c.expected) << c.what;
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0) << c.what;
  }
}

// The last stage: a node flag of the heuristics sends the list to the filter
// unless the edge heuristic holds the king, in its strict form or in the
// relaxed one the relaxation keeps (exceptions allowed), away from a corner.
// Queen and rook against two pawns pass every earlier stage.
TEST(RootFilterGate, NodeFlagsSendTheListUnlessTheEdgeHeuristicHoldsTheKing) {
  const struct {
    const char* what;
    const char* fen;
    std::uint16_t flags;
    bool edgeBit;
    bool strict;
    bool exceptions;
    bool expected;
  } cases[] = {
      {"no node flag", "4k3/pp6/8/8/8/8/8/QR2K3 w", 0x0000, false, false, false, false},
      {"only the light-material flag", "4k3/pp6/8/8/8/8/8/QR2K3 w", 0x0100, false, false, false, false},
      {"no edge heuristic", "4k3/pp6/8/8/8/8/8/QR2K3 w", 0x0004, false, true, false, true},
      {"the strict form", "4k3/pp6/8/8/8/8/8/QR2K3 w", 0x0004, true, true, false, false},
      {"the strict form with exceptions", "4k3/pp6/8/8/8/8/8/QR2K3 w", 0x0004, true, true, true, false},
      {"the plain form", "4k3/pp6/8/8/8/8/8/QR2K3 w", 0x0004, true, false, false, true},
      {"the relaxed form left on the plain form", "4k3/pp6/8/8/8/8/8/QR2K3 w", 0x0004, true, false, true, false},
      {"the relaxed form left without the bit", "4k3/pp6/8/8/8/8/8/QR2K3 w", 0x0004, false, false, true, false},
      {"the strict form, the king in a corner", "7k/pp6/8/8/8/8/8/QR2K3 w", 0x0004, true, true, false, true},
      {"the relaxed form, the king in a corner", "7k/pp6/8/8/8/8/8/QR2K3 w", 0x0004, false, false, true, true},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen, 13);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    b->m_usNodeFlags = c.flags;
    b->m_uiSpecialHeuristics = c.edgeBit ? SH_KEEPKINGONTHEEDGE : 0;
    THeuristicSettings& settings = WritableHeuristicSettings(StateOf(b.get()));
    settings.m_bDontLetKingMoveStrict = c.strict;
    settings.m_bDontLetKingMoveAllowExceptions = c.exceptions;
    EXPECT_EQ(Gate(b.get()), c.expected) << c.what;
  }
}

TEST(RootFilterGate, WhiteMaterialIsStuckOnlyWhenNoPawnAndNoKnightCanMove) {
  const struct {
    const char* what;
    const char* fen;
    bool expected;
  } cases[] = {
      {"pawns locked", "4k3/8/8/2p5/2P5/8/8/4K3 w", true},
      {"a capture open", "4k3/8/8/2pp4/2P5/8/8/4K3 w", false},
      {"no Black pawn", "4k3/8/8/8/2P5/8/8/4K3 w", false},
      {"a rook on the board", "4k3/8/8/2p5/2P5/8/8/R3K3 w", false},
      // The knight on a1 jumps only onto its own blocked pawns b3 and c2.
      {"a knight boxed in by its pawns", "4k3/8/8/8/1p6/1Pp5/2P5/N3K3 w", true},
      {"a knight free", "4k3/8/8/2p5/2P5/8/8/N3K3 w", false},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen, 13);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    EXPECT_EQ(IsWhiteMaterialStuck(b.get()), c.expected) << c.what;
  }
}

}  // namespace
