// The heuristics key and the kept-blocked list of SH_DONTLETFIGUREUNBLOCK.

#include <gtest/gtest.h>

#include <cstring>

#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// Three Black figures (rook a8, knight b8, bishop c8) and pawns a7, b7.
constexpr const char* kPosition = "rnb1k3/pp6/8/8/8/8/8/4K3 w";

// A record of settings with every byte zero (its definition gives others).
template <class TRecord>
TRecord Zeroed() {
  // The memset overwrites the values the record's own initialisers have just given it.
  TRecord record;
  std::memset(static_cast<void*>(&record), 0, sizeof record);
  return record;
}

// Each test starts from a fresh root board with 9 plies left and its own solve control. State()
// reaches the search state through the root's context, and Key() computes the root's key anew
// instead of reading the one stored on the board.
class HeuristicsKey : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Root.Set(kPosition, 9));
    AttachSolveControl(m_Root.get(), &m_Control);
    // A fresh context applies the kept-blocked heuristic dynamically; the
    // expected keys below start from a clear flag.
    WritableHeuristicSettings(State()).m_bApplyDLFUDynamically = false;
  }
  TSearchStatePlain& State() { return m_Root->m_pSearchContext->m_State.m_Plain; }
  std::int32_t Key() { return ComputeHeuristicsKey(m_Root.get()); }

  // Declared before the board attached to it, so it is destroyed after that board.
  TSolveControl m_Control;
  TRootBoard m_Root;
};

// Parameters count only through a heuristic bit. Even the dynamic flag, which adds 1 in the next
// test, must vanish when no bit is set.
TEST_F(HeuristicsKey, NoBitsGiveZeroWhateverTheParameters) {
  WritableHeuristicSettings(State()).m_bApplyDLFUDynamically = true;
  WritableForcedMateSettings(State()).m_cForcedMateLevel = 5;
  EXPECT_EQ(Key(), 0);
}

TEST_F(HeuristicsKey, BitWithoutParametersLeavesNoTrace) {
  // This heuristic has no parameters, so its bit alone leaves the key at 0; it does let the
  // dynamic flag through, which adds 1.
  m_Root->m_uiSpecialHeuristics = SH_AREKINGSNEAR;
  EXPECT_EQ(Key(), 0);
  WritableHeuristicSettings(State()).m_bApplyDLFUDynamically = true;
  EXPECT_EQ(Key(), 1);
  m_Root->m_uiSpecialHeuristics = SH_AREKINGSNEAR | SH_KEYSQUARE | SH_ZUGZWANG;
  EXPECT_EQ(Key(), 1);
}

// Each row switches on its bits, lets its function write the parameters and compares the whole
// key. Signed values enter as such: a key figure square of 255 counts as -1. Of the play flags
// 0x12 only the 2 enters.
TEST_F(HeuristicsKey, ParameterTerms) {
  const struct {
    std::uint32_t bits;
    void (*set)(TSearchStatePlain&, TChessboard&);
    std::int32_t expected;
  } rows[] = {
      {SH_KEEPKINGONTHEEDGE,
       [](TSearchStatePlain& s, TChessboard& b) {
         WritableHeuristicSettings(s).m_bDontLetKingMoveStrict = true;
         WritableHeuristicSettings(s).m_bEdgeInclCorner = true;
         b.m_usStateFlags |= SF_EDGE_DEFERRED;
       },
       8 + 2 + 1},
      {SH_ONECOLORPLAYPOSSIBLE, [](TSearchStatePlain&, TChessboard& b) { b.m_ucPlayFlags = 0x12; }, 2},
      {SH_ZUGZWANGTRIANGLES,
       [](TSearchStatePlain& s, TChessboard&) {
         // The rook square is added with its sign, so -1 borrows from the queen's part: 192 - 1 =
         // 191.
         s.m_HeuristicLine.m_QueenLine.m_cZugzwangQueenSquare = 3;
         s.m_HeuristicLine.m_QueenLine.m_cZugzwangRookSquare = -1;
       },
       3 * 64 - 1},
      {SH_SAVEQUEENROOK,
       [](TSearchStatePlain& s, TChessboard& b) {
         // The dynamic setting gives 2 and the captured rook 1, together 3. The second lives in
         // the board's state flags, not in the search state.
         WritableHeuristicSettings(s).m_bSaveQueenRookDynamic = true;
         b.m_usStateFlags |= SF_SAVED_ROOK_CAPTURED;
       },
       3},
      {SH_DONTLOSEANYFIGURES,
       [](TSearchStatePlain& s, TChessboard&) { WritableHeuristicSettings(s).m_ucDontLoseFiguresPawns = 2; }, 2},
      {SH_SKIPWORSTWHITEMOVES, [](TSearchStatePlain&, TChessboard&) {}, 1},
      {SH_KEYWHITEFIGURE,
       [](TSearchStatePlain& s, TChessboard&) { WritableHeuristicSettings(s).m_ucKeyWhiteFigureSquare = 255; }, -1},
      {SH_SINGLEQUEENMATE,
       [](TSearchStatePlain& s, TChessboard&) { s.m_HeuristicLine.m_SingleQueenMate.m_ucSingleQueenMateIndex = 3; }, 3},
      // Ascending bit order: the edge term first, then the save term.
      {SH_KEEPKINGONTHEEDGE | SH_SAVEQUEENROOK,
       [](TSearchStatePlain& s, TChessboard&) {
         // The corner setting alone makes the edge term 1. The save term then shifts it by two
         // bits and adds its own 2: 1 * 4 + 2 = 6.
         WritableHeuristicSettings(s).m_bEdgeInclCorner = true;
         WritableHeuristicSettings(s).m_bSaveQueenRookDynamic = true;
       },
       1 * 4 + 2},
      {SH_FINDFORCEDMATE,
       [](TSearchStatePlain& s, TChessboard&) {
         // Level 2 becomes 16, the signed -1 makes it 15, and doubling less 28 leaves 2.
         WritableForcedMateSettings(s).m_cForcedMateLevel = 2;
         WritableForcedMateSettings(s).m_cForcedMateWithOtherHeuristics = -1;
       },
       ((0 * 8 + 2) * 8 - 1) * 2 - 28},
      {SH_FINDFORCEDMATE,
       [](TSearchStatePlain& s, TChessboard&) {
         // Level 2 gives 16 again, doubled to 32; less 18 and plus 1 that is 15.
         WritableForcedMateSettings(s).m_cForcedMateLevel = 2;
         WritableForcedMateSettings(s).m_bForcedMateCycleTwice = true;
         WritableForcedMateSettings(s).m_bForcedMateInitialEdgePass = true;
       },
       2 * 8 * 2 - 18 + 1},
  };
  for (const auto& row : rows) {
    // Rows must not inherit parameters from the row before, so the whole search state is replaced
    // first.
    State() = TSearchStatePlain{};
    // The expected keys read every setting as zero.
    WritableHeuristicSettings(State()) = Zeroed<THeuristicSettings>();
    WritableForcedMateSettings(State()) = Zeroed<TForcedMateSettings>();
    // Replacing the state also dropped its link to the root node, which is restored before the key
    // is computed.
    State().m_Line.m_pRootNode = m_Root.get();
    // These flags belong to the board, so the reset of the search state does not reach them, and
    // some rows set them.
    m_Root->m_usStateFlags = 0;
    m_Root->m_ucPlayFlags = 0;
    m_Root->m_uiSpecialHeuristics = row.bits;
    row.set(State(), *m_Root.get());
    EXPECT_EQ(Key(), row.expected) << std::hex << row.bits;
  }
}

TEST_F(HeuristicsKey, NearCornerDistanceMinusOneAndZeroShareAKey) {
  m_Root->m_uiSpecialHeuristics = SH_KEEPKINGNEARCORNER;
  const std::int8_t distances[] = {-2, -1, 0, 1, 2};
  // From 0 upwards the key is the distance plus 1, below 0 it is the distance plus 2. That is why
  // -1 and 0 meet at 1.
  const std::int32_t expected[] = {0, 1, 1, 2, 3};
  for (int i = 0; i < 5; ++i) {
    WritableHeuristicSettings(State()).m_cKeepNearCornerDistance = distances[i];
    // The cast to int prints a number; a std::int8_t would be streamed as a character.
    EXPECT_EQ(Key(), expected[i]) << int{distances[i]};
  }
}

TEST_F(HeuristicsKey, KeptBlockedMarkerAndFigureNumbers) {
  m_Root->m_uiSpecialHeuristics = SH_DONTLETFIGUREUNBLOCK;
  // Set by hand, since no square has been added yet and this test wants the key of an empty list
  // made at the root.
  State().m_HeuristicLine.m_KeptBlocked.m_bKeptBlockedSetAtRoot = true;
  // Empty list, three Black figures, pawns not counted: A = 1 << 4.
  EXPECT_EQ(Key(), 32);
  WritableHeuristicSettings(State()).m_bApplyDLFUDynamically = true;
  // The list part is doubled, which leaves the lowest bit free for the dynamic flag.
  EXPECT_EQ(Key(), 33);
  WritableHeuristicSettings(State()).m_bApplyDLFUDynamically = false;
  // The knight b8 is the second counted man (a8 rook, then b8; pawns skipped).
  ASSERT_EQ(AddDontLetFigureUnblockSquare(m_Root.get(), Sq("b8")), 0);
  // The rook is man number 0 and the knight number 1, so the knight sets bit 1. With the marker,
  // 16 | 2 = 18, doubled to 36.
  EXPECT_EQ(Key(), (16 | 2) * 2);
  // A square without a counted man takes the number past the last man:
  // four counted men (rook, knight, bishop, king), so bit 4, the marker.
  State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[0] = static_cast<std::uint8_t>(Sq("h1"));
  // Bit 4 is already set by the marker, so the stray square adds nothing and the key equals that
  // of the empty list.
  EXPECT_EQ(Key(), 16 * 2);
}

TEST_F(HeuristicsKey, ListBelowTheRootEntersWithItsMoves) {
  TChessboard* below = movetest::PlayLineByHand(m_Root.get(), {"e1d1", "b8c6"});
  // Clearing the bits makes the next call start a new list at this node instead of extending one.
  below->m_uiSpecialHeuristics = 0;
  ASSERT_EQ(AddDontLetFigureUnblockSquare(below, Sq("c6")), 0);
  EXPECT_FALSE(State().m_HeuristicLine.m_KeptBlocked.m_bKeptBlockedSetAtRoot);
  EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_usKeptBlockedStartPlies, below->m_usPliesLeft);
  // The shared state remembers where the figure stood at the root, b8, while the node's own list
  // holds its present square, c6.
  EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares[0], Sq("b8"));
  EXPECT_EQ(below->m_ucKeptBlockedSquares[0], Sq("c6"));
  // Root square b8 is man number 1; listed c6 differs: M = c6, D = 6.
  const std::uint32_t a = 2;
  // c6 is 42, so the key is (2 * 128 + 42) * 2 = 596. The marker 16 is absent from this key, as
  // the list did not start at the root.
  const std::uint32_t expected = ((a << 7) + static_cast<std::uint32_t>(Sq("c6"))) * 2;
  EXPECT_EQ(ComputeHeuristicsKey(below), static_cast<std::int32_t>(expected));
}

TEST_F(HeuristicsKey, AddRefusesDuplicatesPawnsAndANinthEntry) {
  // This variant also stores the new key on the board, which is why the stored key can be checked
  // here. A refused duplicate must leave both key and count alone.
  ASSERT_EQ(AddDontLetFigureUnblockSquareWithKey(m_Root.get(), Sq("a8")), 0);
  EXPECT_NE(m_Root->m_iHeuristicsKey, 0);
  const std::int32_t key = m_Root->m_iHeuristicsKey;
  EXPECT_EQ(AddDontLetFigureUnblockSquareWithKey(m_Root.get(), Sq("a8")), KEPT_BLOCKED_NOT_ADDED);
  EXPECT_EQ(m_Root->m_iHeuristicsKey, key);
  EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 1);
  // On the root a pawn square switches pawns on.
  EXPECT_EQ(AddDontLetFigureUnblockSquare(m_Root.get(), Sq("a7")), 1);
  EXPECT_TRUE(State().m_HeuristicLine.m_KeptBlocked.m_bKeptBlockedPawnsAllowed);
  // Slots 0 and 1 are taken, and c1 to h1 are squares 2 to 7, so s is both the square added and
  // the slot expected. No Black man is needed on a square for the root to accept it.
  for (int s = 2; s < 8; ++s) EXPECT_EQ(AddDontLetFigureUnblockSquare(m_Root.get(), s), s);
  EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 8);
  // Eight slots are the limit; a ninth square is refused and the count stays.
  EXPECT_EQ(AddDontLetFigureUnblockSquare(m_Root.get(), Sq("h8")), KEPT_BLOCKED_NOT_ADDED);
  EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 8);
}

TEST_F(HeuristicsKey, PawnSquaresBelowTheRoot) {
  // Off when first added below the root: a pawn square switches pawns on.
  TChessboard* below = movetest::PlayLineByHand(m_Root.get(), {"e1d1", "e8d8"});
  below->m_uiSpecialHeuristics = 0;
  EXPECT_EQ(AddDontLetFigureUnblockSquare(below, Sq("a7")), 0);
  EXPECT_TRUE(State().m_HeuristicLine.m_KeptBlocked.m_bKeptBlockedPawnsAllowed);

  // A list that exists already, pawns not allowed, below the root: refused.
  State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 0;
  State().m_HeuristicLine.m_KeptBlocked.m_bKeptBlockedPawnsAllowed = false;
  // With this bit set the call counts as adding to an existing list, although the count is 0. With
  // the bit clear, as in the first half, it would start a list and switch pawns on.
  below->m_uiSpecialHeuristics = SH_DONTLETFIGUREUNBLOCK;
  // 0xFF is no board square, so the node's own list starts without entries.
  std::memset(below->m_ucKeptBlockedSquares, 0xFF, sizeof below->m_ucKeptBlockedSquares);
  EXPECT_EQ(AddDontLetFigureUnblockSquare(below, Sq("b7")), KEPT_BLOCKED_NOT_ADDED);
  EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 0);
}

TEST_F(HeuristicsKey, RemoveMovesLaterEntriesForward) {
  for (const char* s : {"a8", "b8", "c8"}) AddDontLetFigureUnblockSquare(m_Root.get(), Sq(s));
  // Three parallel lists must move together: listed squares, root squares and the board's own
  // squares. If one lagged behind, a slot would pair one man's root square with another's present
  // square.
  RemoveMarkedSquare(m_Root.get(), 0);
  EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 2);
  EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[0], Sq("b8"));
  EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[1], Sq("c8"));
  EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares[1], Sq("c8"));
  EXPECT_EQ(m_Root->m_ucKeptBlockedSquares[0], Sq("b8"));
  EXPECT_EQ(m_Root->m_ucKeptBlockedSquares[1], Sq("c8"));
  // Removing the last entry only lowers the count; its slot keeps its byte.
  RemoveMarkedSquare(m_Root.get(), 1);
  EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 1);
  EXPECT_EQ(m_Root->m_ucKeptBlockedSquares[1], Sq("c8"));
  // Taking squares out leaves the heuristic itself switched on.
  EXPECT_TRUE(m_Root->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK);
  std::uint8_t own = 1;
  // Given a counter of the caller's, the call lowers that one to 0 and leaves the shared count at
  // 1.
  RemoveMarkedSquare(m_Root.get(), 0, &own);
  EXPECT_EQ(own, 0);
  EXPECT_EQ(State().m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 1);
}

}  // namespace
