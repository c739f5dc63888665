// Lookups and inserts of the temporary register: the main table, the
// doubtful sub-registers and their heuristics keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"
#include "register/temporary_register_hash.h"
#include "register_test_support.h"

namespace {

using namespace register_test;

// Each test gets its own m_Reg with 64 slots and empty sub-registers, between two resets of the
// register globals. Tests that depend on how boards fall into slots, or on a register without
// slots, build a local one instead.
class RegisterLookupInsert : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRegisterGlobals();
    // The slots must exist before the first store: without them an insert is dropped and every
    // lookup answers 254, as the last test here shows.
    m_Reg.SetSlotCount(64);
  }
  void TearDown() override { ResetRegisterGlobals(); }

  // Asks under SH_A and KEY_A unless told otherwise, so a doubtful result stored under that pair
  // shows as 255. The main table is asked as well and takes no notice of the key.
  std::uint8_t Lookup(std::uint16_t plies, const TChessboard& board, std::uint32_t sh = SH_A,
                      std::int32_t key = KEY_A) {
    return m_Reg.Lookup(plies, &board, sh, key);
  }

  TAggregatedTemporaryChessboardRegister m_Reg;
  TChessboard m_Board = MakeBoard({{4, WHITE_KING}, {60, BLACK_KING}, {0, WHITE_ROOK}});
};

// One result to store: a mate within m_usPlies when m_bMate is set, otherwise no mate within that
// many plies.
struct TInsertStep {
  std::uint16_t m_usPlies;
  bool m_bMate;
};

// The steps are stored in order for one and the same board. m_Entry is the pair left behind, mate
// plies first and refuted plies second, with 0 for none. The answers are 1 for a mate, 0 for no
// mate and 254 for unknown.
struct TInsertCase {
  const char* m_sName;
  std::uint8_t m_ucSearchMode;
  std::vector<TInsertStep> m_vSteps;
  TEntry m_Entry;
  std::vector<std::pair<std::uint16_t, std::uint8_t>> m_vLookups;  // plies -> answer
  bool m_bReported;
};

// An entry is coherent while its refutation is shorter than its mate. Under heuristics a clash is
// settled in favour of the mate: with a mate in 5, a refutation of 7 becomes 5 - 2 = 3, and with a
// mate in 1 nothing is left, so 0. An exact search keeps {5, 7}; a lookup of 7 then answers 0
// although the mate in 5 would cover it too, and only 9 plies get the mate.
TEST_F(RegisterLookupInsert, MainTableEntriesAndAnswers) {
  const std::vector<TInsertCase> cases = {
      {"shortest mate wins", 1, {{5, true}, {3, true}}, {3, 0}, {{3, 1}, {1, 254}, {5, 1}}, false},
      {"longest refutation wins", 1, {{7, false}, {5, false}}, {0, 7}, {{5, 0}, {7, 0}, {9, 254}}, false},
      {"mate pulls a refutation below it (heuristics)",
       1,
       {{7, false}, {5, true}},
       {5, 3},
       {{3, 0}, {5, 1}, {7, 1}},
       false},
      {"mate in one clears the refutation (heuristics)", 1, {{7, false}, {1, true}}, {1, 0}, {{1, 1}, {7, 1}}, false},
      {"refutation after the mate is repaired (heuristics)",
       1,
       {{5, true}, {7, false}},
       {5, 3},
       {{3, 0}, {5, 1}},
       false},
      {"coherent pair stays", 1, {{3, false}, {7, true}}, {7, 3}, {{3, 0}, {5, 254}, {7, 1}}, false},
      {"exact search keeps and reports an incoherent pair", 2, {{7, false}, {5, true}}, {5, 7}, {{7, 0}, {9, 1}}, true},
      {"exact search, coherent pair not reported", 3, {{3, false}, {9, true}}, {9, 3}, {{3, 0}, {9, 1}}, false},
  };
  for (const TInsertCase& c : cases) {
    // A new register for each case, because all cases use the same men and would otherwise add to
    // each other's entry.
    TAggregatedTemporaryChessboardRegister reg;
    reg.SetSlotCount(16);
    TRecordingSolve solve;
    reg.m_pProblem = &solve.m_Control;
    TChessboard board = m_Board;
    board.m_ucSearchMode = c.m_ucSearchMode;
    for (const TInsertStep& step : c.m_vSteps) reg.Insert(step.m_usPlies, &board, step.m_bMate);
    EXPECT_EQ(EntryOf(reg, board), c.m_Entry) << c.m_sName;
    for (const auto& [plies, answer] : c.m_vLookups) {
      EXPECT_EQ(reg.Lookup(plies, &board, SH_A, KEY_A), answer) << c.m_sName << ", " << plies << " plies";
    }
    // Two stores of one board must merge into a single entry and be counted once.
    EXPECT_EQ(reg.GetElementsIn(), 1u) << c.m_sName;
    EXPECT_EQ(solve.m_Host.m_vMessages.size(), c.m_bReported ? 1u : 0u) << c.m_sName;
  }
}

// The first store cannot clash with anything. The second completes the pair 5/7, so the message
// quotes the store that caused it (nMoves=5, a mate) followed by both counts of the entry.
TEST_F(RegisterLookupInsert, IncoherentEntryMessageNamesTheCounts) {
  TRecordingSolve solve;
  m_Reg.m_pProblem = &solve.m_Control;
  TRecordingHost& window = solve.m_Host;
  m_Board.m_ucSearchMode = 2;
  m_Reg.Insert(7, &m_Board, false);
  m_Reg.Insert(5, &m_Board, true);
  // This has to stop the test on failure, since the lines below index the first message.
  ASSERT_EQ(window.m_vMessages.size(), 1u);
  EXPECT_EQ(window.m_vMessages[0].m_sCaption, "Error");
  const std::string& text = window.m_vMessages[0].m_sText;
  EXPECT_NE(text.find("\n\nnMoves=5, bThereIsMate=1\nMovesMate=5, MovesNoMate=7"), std::string::npos) << text;

  // With the check off (a setting of the register's problem) nothing is
  // shown and the entry still stays as it is.
  TOwnerControl owner(m_Reg);
  owner.m_Settings.m_bCheckTempRegCoherency = false;
  // Raises the refutation from 7 to 9, which still clashes with the mate in 5 and would bring a
  // second message if the check were on.
  m_Reg.Insert(9, &m_Board, false);
  EXPECT_EQ(window.m_vMessages.size(), 1u);
  EXPECT_EQ(EntryOf(m_Reg, m_Board), (TEntry{5, 9}));
  // The fixture's register outlives the locals of this test, so it must not keep a pointer to
  // them.
  m_Reg.m_pProblem = nullptr;
}

// Whether a clash is repaired depends on the problem as well as on the board's search mode: the
// same two stores leave {5, 7} and one message in quick mode, but {5, 3} and no message in safe
// mode.
TEST_F(RegisterLookupInsert, ProblemsQuickModeLeavesHeuristicEntriesUnrepaired) {
  TChessProblem problem;
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&problem);
  EXPECT_EQ(reg.m_pProblem, &problem);
  EXPECT_EQ(reg.m_bTemporary, 1);
  reg.SetSlotCount(16);
  TRecordingHost window;
  problem.m_pHost = &window;
  TChessboard board = m_Board;
  board.m_ucSearchMode = 1;

  // Quick mode: even with heuristics in use the pair is only reported.
  problem.m_bSafeMode = 0;
  reg.Insert(7, &board, false);
  reg.Insert(5, &board, true);
  EXPECT_EQ(EntryOf(reg, board), (TEntry{5, 7}));
  EXPECT_EQ(window.m_vMessages.size(), 1u);

  // Safe mode: repaired.
  problem.m_bSafeMode = 1;
  // A different board is needed, as m_Board already carries the clashing pair from the quick-mode
  // half.
  const TChessboard other = NumberedBoard(9);
  reg.Insert(7, &other, false);
  reg.Insert(5, &other, true);
  EXPECT_EQ(EntryOf(reg, other), (TEntry{5, 3}));
  EXPECT_EQ(window.m_vMessages.size(), 1u);
}

// The board is in mode 2, where a plain Insert of the same two results would keep {5, 7} and show
// a message. InsertLoaded repairs it to {5, 3} regardless of the mode and stays silent.
TEST_F(RegisterLookupInsert, LoadedRecordsAreAlwaysRepairedAndNeverReported) {
  TRecordingSolve solve;
  m_Reg.m_pProblem = &solve.m_Control;
  TRecordingHost& window = solve.m_Host;
  m_Board.m_ucSearchMode = 2;
  m_Reg.InsertLoaded(7, &m_Board, false);
  m_Reg.InsertLoaded(5, &m_Board, true);
  EXPECT_EQ(EntryOf(m_Reg, m_Board), (TEntry{5, 3}));
  EXPECT_TRUE(window.m_vMessages.empty());
  m_Reg.m_pProblem = nullptr;
}

// With the flag down, stores of 1 and 3 plies are refused and one of 5 plies is taken. Clearing
// the main table raises the flag again.
TEST_F(RegisterLookupInsert, ShortResultsDroppedOnceTheFlagIsDown) {
  m_Reg.m_bStoreShortResults = 0;
  const TChessboard other = NumberedBoard(11);
  m_Reg.Insert(3, &m_Board, true);
  m_Reg.Insert(1, &other, true);
  EXPECT_EQ(m_Reg.GetElementsIn(), 0u);
  m_Reg.Insert(5, &m_Board, true);
  EXPECT_EQ(Lookup(5, m_Board), 1);

  // A doubtful store of 3 plies is dropped; a 'mate not doubtful' one is not.
  m_Reg.InsertDoubtful(3, &other, SH_A, KEY_A);
  m_Reg.InsertDoubtfulResult(3, &other, SH_A, KEY_A, true);
  EXPECT_EQ(m_Reg.GetDoubtfulElementsIn(), 0u);
  m_Reg.InsertDoubtfulResult(3, &other, SH_A, KEY_A, false);
  EXPECT_EQ(m_Reg.GetDoubtfulElementsIn(), 1u);
  EXPECT_EQ(LookupPositionResult(&m_Reg, 3, 3, &other, SH_A, KEY_A), 1);
}

// Both parts of the key must match; a change in either one alone makes the result unknown. A
// result doubtful up to 5 plies also answers for 3.
TEST_F(RegisterLookupInsert, DoubtfulResultsAnswerOnlyTheirHeuristicsKey) {
  m_Reg.InsertDoubtful(5, &m_Board, SH_A, KEY_A);
  EXPECT_EQ(Lookup(5, m_Board), 255);
  EXPECT_EQ(Lookup(3, m_Board), 255);
  EXPECT_EQ(Lookup(7, m_Board), 254);  // doubtful only up to 5 plies
  EXPECT_EQ(Lookup(5, m_Board, SH_A | 0x100, KEY_A), 254);
  EXPECT_EQ(Lookup(5, m_Board, SH_A, KEY_A + 1), 254);
  EXPECT_EQ(m_Reg.GetDoubtfulElementsIn(), 1u);
  EXPECT_EQ(m_Reg.GetElementsIn(), 1u);
  EXPECT_EQ(m_Reg.m_mapDoubtful.size(), 1u);

  // A certain result of the main table answers before the doubtful one.
  m_Reg.Insert(5, &m_Board, true);
  EXPECT_EQ(Lookup(5, m_Board), 1);
  // The mate in 5 says nothing about 3 plies, so the question falls through to the sub-register.
  // The board now has an entry in both tables and is counted twice.
  EXPECT_EQ(Lookup(3, m_Board), 255);
  EXPECT_EQ(m_Reg.GetElementsIn(), 2u);
}

TEST_F(RegisterLookupInsert, KeysThatShareBitsStaySeparate) {
  struct TKey {
    std::uint32_t m_uiSh;
    std::int32_t m_iKey;
  };
  // Sign extension of a negative key or a full SH word must not merge keys.
  const std::vector<TKey> keys = {{0, 0}, {0xFFFFFFFFu, 0}, {0, -1}, {0xFFFFFFFFu, -1}, {1, 0}, {0, 1}};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const TChessboard board = NumberedBoard(static_cast<std::uint32_t>(100 + i));
    m_Reg.InsertDoubtful(5, &board, keys[i].m_uiSh, keys[i].m_iKey);
  }
  ASSERT_EQ(m_Reg.m_mapDoubtful.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const TChessboard board = NumberedBoard(static_cast<std::uint32_t>(100 + i));
    // Every board is asked under every key, so a merged pair shows up as a 255 off the diagonal.
    for (std::size_t j = 0; j < keys.size(); ++j) {
      EXPECT_EQ(Lookup(5, board, keys[j].m_uiSh, keys[j].m_iKey), i == j ? 255 : 254) << i << " asked as " << j;
    }
  }
}

// Answer 2 means that a mate is known which is longer than the plies asked for but not longer than
// the upper bound. The other answers are those of a plain lookup.
TEST_F(RegisterLookupInsert, BoundedLookup) {
  struct TCase {
    TInsertStep m_Stored;
    std::uint16_t m_usPlies, m_usUpper;
    std::uint8_t m_ucAnswer;
  };
  const std::vector<TCase> cases = {
      {{7, true}, 5, 9, 2},     // longer than asked, within the bound
      {{11, true}, 5, 9, 254},  // beyond the bound
      {{5, true}, 5, 9, 1},     // within the asked plies
      {{9, true}, 5, 9, 2},     // exactly at the bound
      {{7, false}, 5, 9, 0},    // no mate within 7 covers 5
      {{3, false}, 5, 9, 254},  // a refutation shorter than asked says nothing
  };
  std::uint32_t number = 0;
  for (const TCase& c : cases) {
    // A board of its own for each case, so that the stored results do not combine into one entry.
    const TChessboard board = NumberedBoard(++number);
    m_Reg.Insert(c.m_Stored.m_usPlies, &board, c.m_Stored.m_bMate);
    EXPECT_EQ(m_Reg.LookupWithBounds(c.m_usPlies, c.m_usUpper, &board, SH_A, KEY_A), c.m_ucAnswer)
        << c.m_Stored.m_usPlies << (c.m_Stored.m_bMate ? " mate" : " no mate");
  }
}

// A positive result is the length of the mate in plies, 0 means refuted, -1 doubtful and -2
// unknown. A mate longer than the limit counts as unknown, as with the mate in 5 asked for 3
// plies.
TEST_F(RegisterLookupInsert, ShortestKnownMate) {
  const TChessboard mateIn5 = NumberedBoard(1);
  const TChessboard noMate9 = NumberedBoard(2);
  const TChessboard doubtful = NumberedBoard(3);
  const TChessboard unknown = NumberedBoard(4);
  const TChessboard mateIn1 = NumberedBoard(5);
  m_Reg.Insert(5, &mateIn5, true);
  m_Reg.Insert(9, &noMate9, false);
  m_Reg.InsertDoubtful(9, &doubtful, SH_A, KEY_A);
  m_Reg.Insert(1, &mateIn1, true);
  EXPECT_EQ(m_Reg.GetShortestKnownMate(9, &mateIn5, SH_A, KEY_A), 5);
  EXPECT_EQ(m_Reg.GetShortestKnownMate(5, &mateIn5, SH_A, KEY_A), 5);
  EXPECT_EQ(m_Reg.GetShortestKnownMate(3, &mateIn5, SH_A, KEY_A), -2);
  EXPECT_EQ(m_Reg.GetShortestKnownMate(9, &noMate9, SH_A, KEY_A), 0);
  EXPECT_EQ(m_Reg.GetShortestKnownMate(9, &doubtful, SH_A, KEY_A), -1);
  EXPECT_EQ(m_Reg.GetShortestKnownMate(9, &unknown, SH_A, KEY_A), -2);
  EXPECT_EQ(m_Reg.GetShortestKnownMate(7, &mateIn1, SH_A, KEY_A), 1);
  // An even ply count ends too (a lookup of 0 plies never answers a mate).
  EXPECT_EQ(m_Reg.GetShortestKnownMate(8, &mateIn5, SH_A, KEY_A), 6);
}

// In a sub-register the two counts of an entry are read differently: the first is the plies up to
// which a mate is not doubtful, the second the plies up to which it is. The two stores below
// therefore give {9, 5}.
TEST_F(RegisterLookupInsert, PositionResultOfTheKeysSubRegister) {
  const TChessboard both = NumberedBoard(1);
  const TChessboard absent = NumberedBoard(2);
  EXPECT_EQ(LookupPositionResult(&m_Reg, 5, 5, &both, SH_A, KEY_A), 255);  // no sub-register yet
  m_Reg.InsertDoubtfulResult(5, &both, SH_A, KEY_A, true);                 // doubtful up to 5
  m_Reg.InsertDoubtfulResult(9, &both, SH_A, KEY_A, false);                // not doubtful up to 9
  // Only one key has been used, so the first sub-register in the map is the one meant.
  EXPECT_EQ(EntryOf(*m_Reg.m_mapDoubtful.begin()->second, both), (TEntry{9, 5}));
  // Against {9, 5}: 5 plies lie within the doubtful 5, giving 0; 7 lies above it and the bound 9
  // is reached, giving 1; a bound of 11 exceeds the 9, giving 0 again. A board without an entry
  // gives 255.
  EXPECT_EQ(LookupPositionResult(&m_Reg, 5, 9, &both, SH_A, KEY_A), 0);
  EXPECT_EQ(LookupPositionResult(&m_Reg, 7, 9, &both, SH_A, KEY_A), 1);
  EXPECT_EQ(LookupPositionResult(&m_Reg, 7, 11, &both, SH_A, KEY_A), 0);
  EXPECT_EQ(LookupPositionResult(&m_Reg, 5, 5, &absent, SH_A, KEY_A), 255);
  // Raising only: a shorter store changes nothing.
  m_Reg.InsertDoubtfulResult(3, &both, SH_A, KEY_A, true);
  EXPECT_EQ(EntryOf(*m_Reg.m_mapDoubtful.begin()->second, both), (TEntry{9, 5}));
  EXPECT_EQ(m_Reg.GetDoubtfulElementsIn(), 1u);
}

TEST_F(RegisterLookupInsert, CollidingBoardsNeverShareAnAnswer) {
  // Both hash to 36449: one slot, told apart by all 64 squares.
  const TChessboard a = MakeBoard({{19, WHITE_KING}, {8, BLACK_KING}});
  const TChessboard b = MakeBoard({{22, WHITE_KING}, {3, BLACK_KING}});
  // Without equal hashes the rest would pass while proving nothing about collisions, so the test
  // stops here if they differ.
  ASSERT_EQ(TemporaryRegisterHash(a.m_ucSquares), TemporaryRegisterHash(b.m_ucSquares));
  m_Reg.Insert(3, &a, true);
  EXPECT_EQ(Lookup(3, a), 1);
  EXPECT_EQ(Lookup(3, b), 254);
  m_Reg.Insert(5, &b, false);
  EXPECT_EQ(Lookup(3, a), 1);
  EXPECT_EQ(Lookup(5, b), 0);
  EXPECT_EQ(m_Reg.GetElementsIn(), 2u);
}

// Up to eight boards a slot stays unsorted; the ninth turns it into a sorted bucket. The test
// follows one slot through that change and checks that no entry is lost, altered or counted twice.
TEST_F(RegisterLookupInsert, NinthPositionOfASlotMakesItSorted) {
  TAggregatedTemporaryChessboardRegister reg;
  reg.SetSlotCount(1);  // every board in the one slot
  for (std::uint32_t i = 0; i < 8; ++i) {
    const TChessboard board = NumberedBoard(i);
    reg.Insert(static_cast<std::uint16_t>(2 * i + 1), &board, true);
  }
  EXPECT_FALSE(TRegisterCombinedMap::IsSorted(reg.m_Table.m_pSlots[0].load()));
  const TChessboard ninth = NumberedBoard(8);
  reg.Insert(17, &ninth, true);
  const std::uint64_t word = reg.m_Table.m_pSlots[0].load();
  ASSERT_TRUE(TRegisterCombinedMap::IsSorted(word));
  const TRegisterItemArray& items = TRegisterCombinedMap::SortedBucketOf(word)->m_Items;
  EXPECT_EQ(items.size(), 9u);
  EXPECT_GE(items.capacity(), SORTED_BUCKET_FIRST_CAPACITY);
  // The order is strict, which also rules out the same board standing in the bucket twice.
  for (std::size_t i = 1; i < items.size(); ++i) EXPECT_TRUE(items[i - 1].m_Board < items[i].m_Board);
  for (std::uint32_t i = 0; i < 9; ++i) {
    const TChessboard board = NumberedBoard(i);
    EXPECT_EQ(reg.Lookup(static_cast<std::uint16_t>(2 * i + 1), &board, 0, 0), 1) << i;
    // Board i has a mate in 2i + 1 plies, so two plies fewer must be unknown. Board 0 is left out
    // because 2 * 0 - 1 wraps to 65535 as a 16-bit count, which its mate in 1 would cover.
    if (i > 0) {
      EXPECT_EQ(reg.Lookup(static_cast<std::uint16_t>(2 * i - 1), &board, 0, 0), 254) << i;
    }
  }
  const TChessboard tenth = NumberedBoard(9);
  // 99 plies would be covered by any of the stored mates, so 254 shows that no neighbour's entry
  // was taken for this board.
  EXPECT_EQ(reg.Lookup(99, &tenth, 0, 0), 254);
  // A sorted slot takes further boards and updates in place.
  for (std::uint32_t i = 9; i < 40; ++i) {
    const TChessboard board = NumberedBoard(i);
    reg.Insert(7, &board, false);
  }
  // The ninth board goes from a mate in 17 to one in 3 without a new entry: 9 boards plus the 31
  // numbered 9 to 39 make 40.
  reg.Insert(3, &ninth, true);
  EXPECT_EQ(reg.GetElementsIn(), 40u);
  EXPECT_EQ(EntryOf(reg, ninth), (TEntry{3, 0}));
  EXPECT_EQ(reg.m_Table.CountItems(), 40u);
}

// The marker is a black bishop put on an empty square while the object lives, so that the 64
// squares themselves tell one-colour play from plain play. Its destructor must empty the square
// again, or the caller's position would keep an extra man.
TEST_F(RegisterLookupInsert, OneColourMarkerGivesItsOwnKeyAndIsRemoved) {
  // Mode 2: the marker goes to the first empty even square.
  TChessboard board = MakeBoard({{0, WHITE_KING}, {2, WHITE_ROOK}, {60, BLACK_KING}});
  board.m_ucPlayFlags = 2;
  {
    TOneColourMarker marker(&board);
    EXPECT_EQ(marker.Square(), 4);
    EXPECT_EQ(board.m_ucSquares[4], BLACK_BISHOP);
  }
  EXPECT_EQ(board.m_ucSquares[4], EMPTY);

  // Mode 1: odd squares; modes 0 and 3: no marker.
  board.m_ucPlayFlags = 1;
  // The temporary marker is gone at the end of the statement, so the next check starts from a
  // board without one.
  EXPECT_EQ(TOneColourMarker(&board).Square(), 1);
  board.m_ucPlayFlags = 3;
  EXPECT_EQ(TOneColourMarker(&board).Square(), -1);
  board.m_ucPlayFlags = 0;
  EXPECT_EQ(TOneColourMarker(&board).Square(), -1);

  // The same men in one-colour play and in plain play are different entries.
  board.m_ucPlayFlags = 2 | (1 << PF_WHITE_CAPTURES_SHIFT);  // capture counters do not matter
  StoreInTemporaryRegister(m_Reg, &board, 5, true);
  EXPECT_EQ(board.m_ucSquares[4], EMPTY);
  EXPECT_EQ(LookupTemporaryRegister(m_Reg, &board, 5), 1);
  TChessboard plain = board;
  plain.m_ucPlayFlags = 0;
  EXPECT_EQ(LookupTemporaryRegister(m_Reg, &plain, 5), 254);
  EXPECT_EQ(LookupTemporaryRegisterWithBounds(m_Reg, &board, 3, 5), 2);
}

// A search under special heuristics may have left Black replies out: what
// it stores must never answer the search without them, by any look-up.
TEST_F(RegisterLookupInsert, AResultStoredUnderHeuristicsNeverAnswersTheExactSearch) {
  struct TCase {
    const char* m_sName;
    bool m_bMate;
    std::uint8_t m_ucSameKey;  // what the pass that stored it reads back
  };
  const std::vector<TCase> cases = {
      {"a mate", true, 254},         // a mate resting on dropped replies is no register mate
      {"a refutation", false, 255},  // doubtful under its own key
  };
  std::uint32_t number = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_sName);
    TChessboard pruned = NumberedBoard(++number);
    pruned.m_uiSpecialHeuristics = SH_A;
    pruned.m_iHeuristicsKey = KEY_A;
    StoreInTemporaryRegister(m_Reg, &pruned, 5, c.m_bMate);
    // The copy differs only in its heuristics fields; the squares and so the hash are equal, and
    // nothing but the separation of the tables keeps the results apart.
    TChessboard exact = pruned;
    exact.m_uiSpecialHeuristics = 0;
    exact.m_iHeuristicsKey = 0;
    // The look-ups complement each other. A mate in 5 in the main table would show at 5 and 7
    // plies, as 2 between the bounds 3 and 9, and as a shortest mate of 5; a refutation of 5 would
    // show at 5 plies and between the bounds.
    EXPECT_EQ(LookupTemporaryRegister(m_Reg, &exact, 5), REGISTER_UNKNOWN);
    EXPECT_EQ(LookupTemporaryRegister(m_Reg, &exact, 7), REGISTER_UNKNOWN);
    EXPECT_EQ(LookupTemporaryRegisterWithBounds(m_Reg, &exact, 3, 9), REGISTER_UNKNOWN);
    EXPECT_EQ(m_Reg.GetShortestKnownMate(7, &exact, 0, 0), -2);
    EXPECT_EQ(m_Reg.Probe(5, exact.m_ucSquares, TemporaryRegisterHash(exact.m_ucSquares)), REGISTER_UNKNOWN);
    EXPECT_EQ(LookupTemporaryRegister(m_Reg, &pruned, 5), c.m_ucSameKey);
  }
  // The same results of an exact search are certain.
  TChessboard exact = NumberedBoard(++number);
  StoreInTemporaryRegister(m_Reg, &exact, 5, true);
  EXPECT_EQ(LookupTemporaryRegister(m_Reg, &exact, 5), REGISTER_MATE);
}

// The store functions check the quota first: with room for two entries, the third to fifth boards
// are turned away and the count stays at 2.
TEST_F(RegisterLookupInsert, StoreRespectsTheQuota) {
  SetEntryQuota(m_Reg, 2);
  for (std::uint32_t i = 0; i < 5; ++i) {
    TChessboard board = NumberedBoard(i);
    StoreInTemporaryRegister(m_Reg, &board, 301, false);  // nothing a clean-up may remove
  }
  EXPECT_EQ(m_Reg.GetElementsIn(), 2u);

  // Capacity 0 disables stores, doubtful ones included.
  TAggregatedTemporaryChessboardRegister none;
  none.SetSlotCount(16);
  SetEntryQuota(none, 0);
  TChessboard board = NumberedBoard(1);
  StoreInTemporaryRegister(none, &board, 5, true);
  StoreDoubtfulInTemporaryRegister(none, &board, 5);
  EXPECT_EQ(none.GetElementsIn(), 0u);
  EXPECT_TRUE(none.m_mapDoubtful.empty());
}

TEST_F(RegisterLookupInsert, ByteQuotaStopsStoresToo) {
  // Room for any number of entries but hardly a byte beyond the slot array.
  SetEntryQuota(m_Reg, 1000000);
  // One spare byte lets the first store through, because usage is still below the limit when it is
  // checked. That entry then takes the register over the limit and the second store is refused,
  // although the entry quota is far from used up.
  m_Reg.m_Quota.m_ullUsableBytes = static_cast<std::uint64_t>(m_Reg.GetBytesIn()) + 1;
  TChessboard first = NumberedBoard(1);
  TChessboard second = NumberedBoard(2);
  StoreInTemporaryRegister(m_Reg, &first, 301, true);
  StoreInTemporaryRegister(m_Reg, &second, 301, true);
  EXPECT_EQ(m_Reg.GetElementsIn(), 1u);
  EXPECT_TRUE(m_Reg.IsFull());
  EXPECT_EQ(m_Reg.FreeRoom(), 0u);
}

// No SetSlotCount is called here. The doubtful store must not even create a sub-register, hence
// the check that the map is empty.
TEST_F(RegisterLookupInsert, TableWithoutSlotsKnowsAndStoresNothing) {
  TAggregatedTemporaryChessboardRegister reg;
  reg.Insert(5, &m_Board, true);
  reg.InsertDoubtful(5, &m_Board, SH_A, KEY_A);
  EXPECT_EQ(reg.Lookup(5, &m_Board, SH_A, KEY_A), 254);
  EXPECT_EQ(reg.GetElementsIn(), 0u);
  EXPECT_TRUE(reg.m_mapDoubtful.empty());
}

}  // namespace
