/*
 * Exercises the store of solved chess positions: what an insert keeps, replaces or refuses, what a
 * lookup may conclude from it, and how the store survives on disk. White's results go in through
 * Insert with odd ply counts and come out through LookupMate, while Black's defences use
 * InsertDefence, even counts and Lookup. SetStartPosition ties a store to a start position and so
 * to two files, one for positions and one for the solved-problem header with its key moves. The
 * fixture gives each test its own working directory, so two stores bound to the same start share
 * files, and the save, damage and crash tests depend on that.
 */
#include "register/solved_positions_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "board/text_error.h"
#include "board/text_helpers.h"
#include "crash_points.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "register/solved_positions_files.h"
#include "register_test_support.h"
#include "unreadable_file.h"

namespace {

namespace fs = std::filesystem;
using register_test::MakeBoard;
using register_test::NumberedBoard;

// Runs a test in a fresh working directory holding the store's folder.
class SolvedPositionsStore : public ::testing::Test {
 protected:
  // The store builds its paths relative to the working directory, so moving into a fresh folder is
  // what isolates a test. mkdtemp writes the final name into its argument, which is why the
  // pattern is a local array and not a literal.
  void SetUp() override {
    m_OldDirectory = fs::current_path();
    char pattern[] = "/tmp/tessarine-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Directory = pattern;
    fs::current_path(m_Directory);
    fs::create_directory("SolvedProblemsDB");
    // The language is a process-wide global that decides the wording of errors. It is saved here
    // so that a test which changes it, as the contradiction test does, leaves the next one
    // unaffected.
    m_SavedLanguage = g_LanguageId.load();
    g_LanguageId = LANGUAGE_ENGLISH;
  }
  // Leaves the temporary folder before deleting it, so the process is never left standing in a
  // removed directory. The error_code overload keeps a failed deletion from throwing out of the
  // teardown.
  void TearDown() override {
    g_LanguageId = m_SavedLanguage;
    fs::current_path(m_OldDirectory);
    std::error_code ignored;
    fs::remove_all(m_Directory, ignored);
  }

  // A store bound to the start position, files read at once.
  static void Bind(TChessboardRegister<bool>& store, const TChessboard& start) {
    // The null third argument asks for both files to be read during this call, so a damaged one
    // throws from here. Passing a flag instead makes the call set it to 1 and leave the reading to
    // the caller.
    SetStartPosition(store, &start, nullptr);
  }

  // Gives the raw bytes without text translation. A file that cannot be opened yields an empty
  // vector and no error, so callers that need content must check the size or compare with known
  // bytes.
  static std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Truncation matters here: the damage tests write shorter contents over longer ones, and a
  // leftover tail would change the case being tested.
  static void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path m_OldDirectory;
  fs::path m_Directory;
  std::int32_t m_SavedLanguage = LANGUAGE_ENGLISH;
};

// Stores bound to this position in one test resolve to the same two files. The entries use other
// board numbers, which keeps them distinct from the start position.
const TChessboard kStart = NumberedBoard(1);

// For White a mate is an upper bound: a mate in 3 also proves a mate in 5, so the second insert
// drops the first entry and the count stays 1. Asking for 7 plies gives Yes, but 1 ply stays
// Unknown because nothing shorter than 3 was proved.
TEST_F(SolvedPositionsStore, ShorterMateMakesTheLongerEntryRedundant) {
  TChessboardRegister<bool> store;
  Bind(store, kStart);
  const TChessboard b = NumberedBoard(5);
  const TMove m = MakeMove(8, 16), m2 = MakeMove(9, 17);
  Insert(store, 5, &b, true, &m, false);
  Insert(store, 3, &b, true, &m2, false);
  EXPECT_EQ(store.GetElementsIn(), 1u);
  EXPECT_EQ(CountStoredEntries(store), 1u);
  EXPECT_EQ(LookupMate(store, 3, &b), TStoreAnswer::Yes);
  EXPECT_EQ(LookupMate(store, 7, &b), TStoreAnswer::Yes);
  EXPECT_EQ(LookupMate(store, 1, &b), TStoreAnswer::Unknown);
  // A longer no-mate bound replaces a shorter one.
  const TChessboard c = NumberedBoard(6);
  // Failures to mate run the other way: no mate in 7 implies no mate in 3 or 5, so the 7-ply entry
  // takes the place of the 3-ply one and answers No for 5.
  Insert(store, 3, &c, false, nullptr, false);
  Insert(store, 7, &c, false, nullptr, false);
  EXPECT_EQ(store.GetElementsIn(), 2u);
  EXPECT_EQ(LookupMate(store, 5, &c), TStoreAnswer::No);
  // Knowledge already there stores nothing.
  Insert(store, 5, &c, false, nullptr, false);
  // The mate in 3 already held for this board covers 9 plies, just as the 7-ply failure covers the
  // 5-ply one inserted before it. Both calls leave the count at 2.
  Insert(store, 9, &b, true, nullptr, false);
  EXPECT_EQ(store.GetElementsIn(), 2u);
}

// A result that contradicts a stored bound must throw and leave the stored one in force. The text
// depends on the interface language: Polish has its own wording, while Ukrainian is expected to
// get the English one.
TEST_F(SolvedPositionsStore, ContradictionThrowsInTheLanguageOfTheInterface) {
  TChessboardRegister<bool> store;
  Bind(store, kStart);
  const TChessboard b = NumberedBoard(5);
  Insert(store, 3, &b, true, nullptr, false);
  const struct {
    std::int32_t m_iLanguage;
    bool m_bDefence;
    const char* m_pText;
  } cases[] = {
      {LANGUAGE_ENGLISH, false, "Incoherent information in TChessboardRegister::Insert()"},
      {LANGUAGE_UKRAINIAN, true, "Incoherent information in TChessboardRegister::Insert()"},
      {LANGUAGE_POLISH, false, "Sprzeczna informacja w TChessboardRegister::Insert()"},
      {LANGUAGE_POLISH, true, "Sprzeczna informacja w TChessboardRegister::InsertDefence()"},
  };
  // Gives the defence cases something to contradict. It does not clash with White's mate in 3 on
  // the same board, because results for White to move and for Black to move are kept apart.
  InsertDefence(store, 4, &b, true, nullptr, false);
  // The cases run against one store, so each refused insert must change nothing, or the next case
  // would find no contradiction. The ADD_FAILURE line is reached only when the insert did not
  // throw.
  for (const auto& c : cases) {
    g_LanguageId = c.m_iLanguage;
    try {
      if (c.m_bDefence)
        InsertDefence(store, 2, &b, false, nullptr, false);  // Black holds out for 4, so for 2 too
      else
        Insert(store, 5, &b, false, nullptr, false);  // a mate in 3 is a mate in 5
      ADD_FAILURE() << c.m_pText;
    } catch (const TTextError& e) {
      EXPECT_STREQ(e.what(), c.m_pText);
    }
  }
  // The lock was given back: the store still answers and stores.
  EXPECT_EQ(LookupMate(store, 5, &b), TStoreAnswer::Yes);
  // A fresh board shows that inserting still works after the exceptions, not just looking up. A
  // lock left held by a throw would show itself here or in the lookup above.
  const TChessboard c = NumberedBoard(7);
  Insert(store, 5, &c, true, nullptr, false);
  EXPECT_EQ(LookupMate(store, 5, &c), TStoreAnswer::Yes);
}

// Pins down the range each kind of entry answers for. A mate at 5 plies says Yes from 5 upwards
// and nothing below; a failure at 5 says No up to and including 5 and nothing above.
TEST_F(SolvedPositionsStore, LookupsAnswerWithinTheirBounds) {
  TChessboardRegister<bool> store;
  Bind(store, kStart);
  const TChessboard mate = NumberedBoard(5), noMate = NumberedBoard(6);
  Insert(store, 5, &mate, true, nullptr, false);
  Insert(store, 5, &noMate, false, nullptr, false);
  EXPECT_EQ(LookupMate(store, 7, &mate), TStoreAnswer::Yes);
  EXPECT_EQ(LookupMate(store, 3, &mate), TStoreAnswer::Unknown);
  EXPECT_EQ(LookupMate(store, 7, &noMate), TStoreAnswer::Unknown);
  EXPECT_EQ(LookupMate(store, 3, &noMate), TStoreAnswer::No);
  EXPECT_EQ(LookupMate(store, 5, &noMate), TStoreAnswer::No);
  // White entries do not answer for Black to move.
  EXPECT_EQ(Lookup(store, 6, &mate, nullptr), TStoreAnswer::Unknown);

  const TChessboard holds = NumberedBoard(8), falls = NumberedBoard(9);
  const TMove defence = MakeMove(60, 52), other = MakeMove(60, 59);
  // For Black, true means holding out for that many plies and false means being mated within them.
  // Holding for 6 therefore answers Yes at 4 but Unknown at 8, and falling within 2 answers No at
  // 4.
  InsertDefence(store, 6, &holds, true, &defence, false);
  InsertDefence(store, 2, &falls, false, &other, false);
  TMove move{};
  // The lookup hands back the stored move through its last argument, for a No as well as for a
  // Yes. Null is accepted when the caller wants just the answer.
  EXPECT_EQ(Lookup(store, 4, &holds, &move), TStoreAnswer::Yes);
  EXPECT_TRUE(MovesEqual(move, defence));
  EXPECT_EQ(Lookup(store, 8, &holds, nullptr), TStoreAnswer::Unknown);
  EXPECT_EQ(Lookup(store, 4, &falls, &move), TStoreAnswer::No);
  EXPECT_TRUE(MovesEqual(move, other));
  EXPECT_EQ(LookupMate(store, 5, &falls), TStoreAnswer::Unknown);
  // Black entries are not counted.
  EXPECT_EQ(store.GetElementsIn(), 2u);
  // The two counters differ on purpose: GetElementsIn covers the two White entries,
  // CountStoredEntries both sides, hence 2 and 4.
  EXPECT_EQ(CountStoredEntries(store), 4u);
}

// Pruning for Black reverses White's rule. Among true entries the longest survives, since holding
// for 6 plies includes holding for 2; among false entries the shortest survives, since a fall
// within 4 is also a fall within 8.
TEST_F(SolvedPositionsStore, DefenceEntriesPruneTheirMirrorImage) {
  TChessboardRegister<bool> store;
  Bind(store, kStart);
  const TChessboard b = NumberedBoard(5);
  InsertDefence(store, 2, &b, true, nullptr, false);
  InsertDefence(store, 6, &b, true, nullptr, false);  // holding out longer covers the shorter
  EXPECT_EQ(CountStoredEntries(store), 1u);
  const TChessboard c = NumberedBoard(6);
  InsertDefence(store, 8, &c, false, nullptr, false);
  InsertDefence(store, 4, &c, false, nullptr, false);  // a quicker mate covers the slower
  EXPECT_EQ(CountStoredEntries(store), 2u);
  // Shows which of the two survived: with the bound at 4, a question for 6 plies is settled as No,
  // while 2 plies lies below the bound and stays Unknown.
  EXPECT_EQ(Lookup(store, 6, &c, nullptr), TStoreAnswer::No);
  EXPECT_EQ(Lookup(store, 2, &c, nullptr), TStoreAnswer::Unknown);
}

// Inserts can be declined without an exception. The tests look at the stored count, or at a
// lookup, because a refused entry leaves no other trace here.
TEST_F(SolvedPositionsStore, RefusedEntries) {
  TChessboardRegister<bool> store;
  Bind(store, kStart);
  const TChessboard b = NumberedBoard(5);
  // Wrong parity, no plies, beyond the stack.
  InsertDefence(store, 5, &b, true, nullptr, false);
  // White's ply counts must be odd and Black's even, so 4 is refused here as 5 was for the defence
  // above. 0 is refused as holding no plies and 601 as too deep.
  Insert(store, 4, &b, true, nullptr, false);
  Insert(store, 0, &b, true, nullptr, false);
  Insert(store, 601, &b, true, nullptr, false);
  EXPECT_EQ(CountStoredEntries(store), 0u);
  // Short results after a clean-up turned them off.
  store.m_bStoreShortResults = 0;
  // With short results switched off, 3 plies is turned away while 5 is still accepted, so the
  // cut-off lies between these two odd counts.
  Insert(store, 3, &b, true, nullptr, false);
  EXPECT_EQ(CountStoredEntries(store), 0u);
  Insert(store, 5, &b, true, nullptr, false);
  EXPECT_EQ(CountStoredEntries(store), 1u);
  // A full store refuses new entries.
  store.m_Quota.m_uiCapacity = 1;
  const TChessboard c = NumberedBoard(6);
  Insert(store, 7, &c, true, nullptr, false);
  EXPECT_EQ(LookupMate(store, 7, &c), TStoreAnswer::Unknown);
}

// Binding to the same start again must be harmless, and binding to another must not let old
// answers leak into the new problem. Results are stored per board, so stale entries would
// otherwise answer as if they belonged to it.
TEST_F(SolvedPositionsStore, BindingKeepsOrEmptiesTheStore) {
  TChessProblem problem;
  TChessboardRegister<bool>& store = SolvedPositionsOf(&problem);
  SetStartPosition(store, &kStart, &problem.m_bSolvedPositionsToRead);
  EXPECT_EQ(problem.m_bSolvedPositionsToRead, 1);
  const TChessboard b = NumberedBoard(5);
  Insert(store, 5, &b, true, nullptr, false);
  // Clearing the flag by hand makes the next check meaningful: if the call treated the same start
  // as a new one, it would set the flag to 1 again and ask for another read.
  problem.m_bSolvedPositionsToRead = 0;
  SetStartPosition(store, &kStart, &problem.m_bSolvedPositionsToRead);
  EXPECT_EQ(problem.m_bSolvedPositionsToRead, 0);  // same position: nothing
  EXPECT_EQ(LookupMate(store, 5, &b), TStoreAnswer::Yes);
  const TChessboard other = NumberedBoard(2);
  SetStartPosition(store, &other, &problem.m_bSolvedPositionsToRead);
  EXPECT_EQ(problem.m_bSolvedPositionsToRead, 1);
  EXPECT_EQ(LookupMate(store, 5, &b), TStoreAnswer::Unknown);
  EXPECT_EQ(store.GetElementsIn(), 0u);
  // Both file names derive from the squares of the start position, with a key computed from the
  // id's letters added after it. The two files differ only in their extension, so the expected
  // paths can be rebuilt here.
  const std::string id = ToAlphanum6(TChessboardId(other.m_ucSquares));
  EXPECT_EQ(store.m_sStoreFilePath, "./SolvedProblemsDB/" + id + "." + CasePatternKey(id) + ".cspdb");
  EXPECT_EQ(store.m_sInfoFilePath, "./SolvedProblemsDB/" + id + "." + CasePatternKey(id) + ".cpdb");
}

TEST_F(SolvedPositionsStore, TemporaryStoreTouchesNoFile) {
  TChessboardRegister<bool> store;
  // Set before binding, so that the binding, the insert that asks for a save and the four direct
  // calls all run under it. The read and write calls report false instead of throwing, and the
  // folder must stay empty.
  store.m_bTemporary = 1;
  Bind(store, kStart);
  const TChessboard b = NumberedBoard(5);
  Insert(store, 5, &b, true, nullptr, true);
  EXPECT_FALSE(WriteSolvedPositionsFile(store));
  EXPECT_FALSE(ReadSolvedPositionsFile(store));
  EXPECT_FALSE(WriteSolvedProblemInfoFile(store));
  EXPECT_FALSE(ReadSolvedProblemInfoFile(store));
  EXPECT_TRUE(fs::is_empty("SolvedProblemsDB"));
}

// Fills a store through inserts that write the file, as the analysis
// threads do.
void FillStore(TChessboardRegister<bool>& store, int positions) {
  // Plies run through 1, 3, up to 17 and results alternate. For i = 4 White gets a mate in 1 + 2 *
  // 4 = 9 plies, and Black gets an entry at 10 plies with result false, because 4 is not a
  // multiple of 8.
  for (int i = 0; i < positions; ++i) {
    const TChessboard b = NumberedBoard(static_cast<std::uint32_t>(100 + i));
    const TMove move = MakeMove(i % 64, (i * 7) % 64, i % 3 == 0 ? KIND_QUEEN : 0);
    const std::uint16_t plies = static_cast<std::uint16_t>(1 + 2 * (i % 9));
    // The last White insert alone asks for the file to be written. Black entries are added when i
    // is a multiple of 4, so a count such as 5 would add one after the save and leave it out of
    // the file; the counts used in these tests avoid that.
    EXPECT_TRUE(Insert(store, plies, &b, i % 2 == 0, &move, i + 1 == positions));
    if (i % 4 == 0) InsertDefence(store, static_cast<std::uint16_t>(plies + 1), &b, i % 8 == 0, &move, false);
  }
}

// Round trip of both files through a second store bound to the same start. The first save happens
// inside FillStore, so the explicit write further down is the second one and has an earlier
// version to keep as .BAK.
TEST_F(SolvedPositionsStore, SaveThenLoadGivesTheSameStore) {
  TChessboardRegister<bool> store;
  Bind(store, kStart);
  FillStore(store, 60);
  store.m_SolvedInfo.m_shPlies = 7;
  store.m_SolvedInfo.m_bFirstSolutionRecorded = 1;
  store.m_SolvedInfo.m_uiHasKeyMove = 1;
  store.m_SolvedInfo.m_KeyMove = MakeMove(12, 28);
  store.m_SolvedInfo.m_bAllSolutionsRecorded = 1;
  store.m_lstAllSolutionKeyMoves = {MakeMove(12, 28), MakeMove(6, 21), MakeMove(52, 60, KIND_KNIGHT)};
  // Has to agree with the three moves listed above, because the header read back is compared with
  // this one byte for byte.
  store.m_SolvedInfo.m_iKeyMoveCount = 3;
  ASSERT_TRUE(WriteSolvedPositionsFile(store));
  ASSERT_TRUE(WriteSolvedProblemInfoFile(store));
  EXPECT_EQ(fs::file_size(store.m_sStoreFilePath), CountStoredEntries(store) * SOLVED_POSITION_RECORD_BYTES);
  EXPECT_TRUE(fs::exists(store.m_sStoreFilePath + ".BAK"));  // the earlier version was kept

  TChessboardRegister<bool> loaded;
  Bind(loaded, kStart);
  EXPECT_EQ(loaded.m_bPrune, 1);
  // Equal sizes are asserted before walking the maps in step: the loops test only the first
  // store's end, so a smaller loaded map would be walked past its end. The outer key is the ply
  // count, and each inner map holds the entries stored under it.
  ASSERT_EQ(loaded.size(), store.size());
  for (auto a = store.begin(), b = loaded.begin(); a != store.end(); ++a, ++b) {
    EXPECT_EQ(a->first, b->first);
    ASSERT_EQ(a->second.size(), b->second.size());
    for (auto x = a->second.begin(), y = b->second.begin(); x != a->second.end(); ++x, ++y) {
      EXPECT_EQ(x->first, y->first);
      EXPECT_EQ(0, std::memcmp(&x->second, &y->second, sizeof x->second));
    }
  }
  EXPECT_EQ(loaded.GetElementsIn(), store.GetElementsIn());
  const TSolvedProblemSummary summary = GetSolvedProblemInfo(loaded);
  EXPECT_EQ(0, std::memcmp(&summary.m_Info, &store.m_SolvedInfo, sizeof summary.m_Info));
  ASSERT_EQ(summary.m_vKeyMoves.size(), 3u);
  EXPECT_TRUE(MovesEqual(summary.m_vKeyMoves[2], MakeMove(52, 60, KIND_KNIGHT)));
  // All solutions were recorded at 7 plies, so that length has an answer. The same record does not
  // answer for 9.
  EXPECT_TRUE(HasSolutionFor(loaded, 7));
  EXPECT_FALSE(HasSolutionFor(loaded, 9));
}

// A recorded first solution settles a question in two ways. With a key move at 7 plies, any limit
// tried here from 7 up is solved. Without a key move, 11 plies means no solution was found that
// far, which settles 9 but not 13.
TEST_F(SolvedPositionsStore, SolvedStateOfTheFirstSolutionRecord) {
  TChessboardRegister<bool> store;
  Bind(store, kStart);
  EXPECT_FALSE(GetSolvedState(store, 9));
  store.m_SolvedInfo.m_bFirstSolutionRecorded = 1;
  store.m_SolvedInfo.m_uiHasKeyMove = 1;
  store.m_SolvedInfo.m_shPlies = 7;
  EXPECT_TRUE(GetSolvedState(store, 9));
  EXPECT_TRUE(GetSolvedState(store, 7));
  // A solution needing 11 plies says nothing about whether 9 are enough, so the key move makes
  // this case unsettled. Removing the key move below turns the same number into a settled
  // negative.
  store.m_SolvedInfo.m_shPlies = 11;
  EXPECT_FALSE(GetSolvedState(store, 9));
  store.m_SolvedInfo.m_uiHasKeyMove = 0;
  EXPECT_TRUE(GetSolvedState(store, 9));
  EXPECT_FALSE(GetSolvedState(store, 13));
}

TEST_F(SolvedPositionsStore, InfoHeaderWithoutKeyMovesReadsBackEmpty) {
  TChessboardRegister<bool> store;
  Bind(store, kStart);
  store.m_SolvedInfo.m_bAllSolutionsRecorded = 1;
  store.m_SolvedInfo.m_iKeyMoveCount = 0;
  ASSERT_TRUE(WriteSolvedProblemInfoFile(store));
  EXPECT_EQ(fs::file_size(store.m_sInfoFilePath), sizeof(TSolvedProblemInfo));
  // A stale move is planted in memory so that the read has something to clear. Without it, an
  // empty list afterwards would prove nothing.
  store.m_lstAllSolutionKeyMoves = {MakeMove(1, 2)};
  EXPECT_TRUE(ReadSolvedProblemInfoFile(store));
  EXPECT_TRUE(store.m_lstAllSolutionKeyMoves.empty());
  // A count left in the header without an all-solutions record means no moves.
  store.m_SolvedInfo.m_bAllSolutionsRecorded = 0;
  // The count is deliberately at odds with the flag. The moves must be governed by the
  // all-solutions flag, or the reader would look for five moves the file does not contain.
  store.m_SolvedInfo.m_iKeyMoveCount = 5;
  ASSERT_TRUE(WriteSolvedProblemInfoFile(store));
  EXPECT_TRUE(ReadSolvedProblemInfoFile(store));
  EXPECT_TRUE(store.m_lstAllSolutionKeyMoves.empty());
}

// The value returned by Insert reports the save, not the storing: with nowhere to write it is
// false, yet the position answers at once. Reading absent files also returns false, unlike damaged
// ones, which throw.
TEST_F(SolvedPositionsStore, MissingFolderLeavesTheStoreInMemory) {
  fs::remove_all("SolvedProblemsDB");
  TChessboardRegister<bool> store;
  Bind(store, kStart);
  const TChessboard b = NumberedBoard(5);
  EXPECT_FALSE(Insert(store, 5, &b, true, nullptr, true));
  EXPECT_EQ(LookupMate(store, 5, &b), TStoreAnswer::Yes);
  EXPECT_FALSE(ReadSolvedPositionsFile(store));
  EXPECT_FALSE(ReadSolvedProblemInfoFile(store));
}

TEST_F(SolvedPositionsStore, StoreTooLargeForAFileSaysSo) {
  TChessboardRegister<bool> store;
  Bind(store, kStart);
  // Three records more than a file may hold, and exactly three boards are given 7 plies. The
  // entries at 5 plies therefore fill the limit precisely, and the split shows which ones are
  // dropped.
  const std::size_t records = MAX_SOLVED_POSITION_RECORDS + 3;
  for (std::size_t i = 0; i < records; ++i) {
    const TChessboard b = NumberedBoard(static_cast<std::uint32_t>(1000 + i));
    Insert(store, static_cast<std::uint16_t>(i < 3 ? 7 : 5), &b, true, nullptr, false);
  }
  // False here means an incomplete save, not an absent one: the file is still written, filled to
  // its limit.
  EXPECT_FALSE(WriteSolvedPositionsFile(store));
  EXPECT_EQ(fs::file_size(store.m_sStoreFilePath), MAX_SOLVED_POSITION_RECORDS * SOLVED_POSITION_RECORD_BYTES);
  EXPECT_EQ(CountStoredEntries(store), records);  // memory keeps them all
  // The file holds the shortest ply counts first: the 7-ply entries are the ones left out.
  TChessboardRegister<bool> loaded;
  Bind(loaded, kStart);
  EXPECT_EQ(loaded.count(7), 0u);
  EXPECT_EQ(CountStoredEntries(loaded), MAX_SOLVED_POSITION_RECORDS);
}

// The clear error of a damaged file: it names the file, and the store is
// left empty with its prune flag back.
void ExpectDamaged(TChessboardRegister<bool>& store, bool positionsFile) {
  // The path is taken from the store itself, since the error must name the file the user has to
  // look at. An exception of another type is not caught here and fails the calling test.
  const std::string& path = positionsFile ? store.m_sStoreFilePath : store.m_sInfoFilePath;
  try {
    if (positionsFile)
      ReadSolvedPositionsFile(store);
    else
      ReadSolvedProblemInfoFile(store);
    ADD_FAILURE() << "no error";
  } catch (const TStoreFileError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  EXPECT_EQ(store.m_bPrune, 1);
  // Each kind of file is answerable for its own part of the store. A refused positions file must
  // leave no entries, and a refused header file must leave neither solution flags nor key moves,
  // so partly read data is never used.
  if (positionsFile) {
    EXPECT_EQ(CountStoredEntries(store), 0u);
    EXPECT_EQ(store.GetElementsIn(), 0u);
  } else {
    EXPECT_EQ(store.m_SolvedInfo.m_bFirstSolutionRecorded, 0);
    EXPECT_EQ(store.m_SolvedInfo.m_bAllSolutionsRecorded, 0);
    EXPECT_TRUE(store.m_lstAllSolutionKeyMoves.empty());
  }
}

TEST_F(SolvedPositionsStore, DamagedPositionsFileGivesAClearError) {
  TChessboardRegister<bool> store;
  Bind(store, kStart);
  FillStore(store, 10);
  const std::string path = store.m_sStoreFilePath;
  const std::vector<char> good = ReadBytes(path);
  ASSERT_EQ(good.size() % SOLVED_POSITION_RECORD_BYTES, 0u);

  // Each row spoils one field of the first record. The offsets show its layout: the board in bytes
  // 0 to 63, the ply count in 64 and 65, the version at 66, the move from 68 to 70 and the result
  // at 72. Squares run from 0 to 63, so 64 is the first value off the board.
  struct TDamage {
    const char* m_pName;
    std::size_t m_uOffset;  // within the first record
    char m_cValue;
  };
  const TDamage damages[] = {
      {"unknown figure code", 3, 0x55},
      {"plies 0", 64, 0},
      {"version", 66, 0x11},
      {"result", 72, 2},
      {"move from off the board", 68, 64},
      {"move to off the board", 69, static_cast<char>(200)},
      {"promotion kind", 70, 3},
  };
  // Every round starts from the good bytes, so a single fault is present at a time and an error
  // can be put down to that row.
  for (const TDamage& d : damages) {
    std::vector<char> bytes = good;
    if (d.m_uOffset == 64) bytes[65] = 0;  // both bytes of the ply count
    bytes[d.m_uOffset] = d.m_cValue;
    WriteBytes(path, bytes);
    SCOPED_TRACE(d.m_pName);
    ExpectDamaged(store, true);
  }
  // Torn records.
  for (const std::size_t cut : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{75}}) {
    // None of these cuts removes a whole record, so the remaining size is no longer a multiple of
    // the record size. The whole file must be refused, including the records before the torn one.
    std::vector<char> bytes = good;
    bytes.resize(bytes.size() - cut);
    WriteBytes(path, bytes);
    ExpectDamaged(store, true);
  }
  // Two records that contradict each other.
  {
    std::vector<char> bytes(good.begin(), good.begin() + SOLVED_POSITION_RECORD_BYTES);
    bytes.insert(bytes.end(), bytes.begin(), bytes.end());
    // Flipping the lowest bit turns a stored 0 into 1 or the reverse, so the same board at the
    // same ply count claims both results. Each record is valid alone; the conflict appears when
    // both are taken in.
    bytes[SOLVED_POSITION_RECORD_BYTES + 72] = static_cast<char>(bytes[72] ^ 1);
    WriteBytes(path, bytes);
    ExpectDamaged(store, true);
  }
  // The good file still reads.
  WriteBytes(path, good);
  // The same store object has been through all the failed reads by now, so this also shows that
  // they leave it usable.
  EXPECT_TRUE(ReadSolvedPositionsFile(store));
  EXPECT_EQ(store.m_bPrune, 1);
}

TEST_F(SolvedPositionsStore, DamagedInfoFileGivesAClearError) {
  TChessboardRegister<bool> store;
  Bind(store, kStart);
  store.m_SolvedInfo.m_bFirstSolutionRecorded = 1;
  store.m_SolvedInfo.m_uiHasKeyMove = 1;
  store.m_SolvedInfo.m_KeyMove = MakeMove(12, 28);
  store.m_SolvedInfo.m_bAllSolutionsRecorded = 1;
  store.m_lstAllSolutionKeyMoves = {MakeMove(12, 28), MakeMove(6, 21)};
  ASSERT_TRUE(WriteSolvedProblemInfoFile(store));
  const std::string path = store.m_sInfoFilePath;
  const std::vector<char> good = ReadBytes(path);
  ASSERT_EQ(good.size(), sizeof(TSolvedProblemInfo) + 2 * sizeof(TMove));

  // Returns a copy of the good file with one 32-bit word replaced. In the header, 16 is the
  // version word, 24 the key move and 44 the move count; the listed moves begin at 48. On a
  // little-endian machine 0x00004000 puts 64 into the second byte of the move, its target square,
  // one past the last valid 63.
  auto withInt = [&](std::size_t offset, std::int32_t value) {
    std::vector<char> bytes = good;
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
  };
  const std::vector<std::vector<char>> damaged = {
      std::vector<char>(good.begin(), good.begin() + 47),  // torn header
      std::vector<char>(good.begin(), good.end() - 1),     // torn move
      std::vector<char>(good.begin(), good.end() - 4),     // a move short
      withInt(44, 3),                                      // count beyond the file
      withInt(44, 0x7FFFFFFF),                             // a count no file can hold
      withInt(44, 249),                                    // more than a move list holds
      withInt(16, 0),                                      // version word
      withInt(24, 0x00004000),                             // key move off the board
      withInt(48, 0x0000FF00),                             // listed move off the board
  };
  // The index in the trace is the position in the list above, which identifies the failing row.
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    WriteBytes(path, damaged[i]);
    SCOPED_TRACE(i);
    ExpectDamaged(store, false);
  }
  // One move's worth of extra zeros, while the header still counts two moves. The size must match
  // the count exactly, so surplus bytes are refused as well as absent ones.
  std::vector<char> longer = good;
  longer.resize(good.size() + 4, 0);
  WriteBytes(path, longer);
  ExpectDamaged(store, false);

  WriteBytes(path, good);
  EXPECT_TRUE(ReadSolvedProblemInfoFile(store));
  EXPECT_EQ(store.m_lstAllSolutionKeyMoves.size(), 2u);
}

// Seeded random damage: every read either succeeds or throws the file
// error; nothing else, and never a crash (the sanitizer build checks the
// memory side).
TEST_F(SolvedPositionsStore, RandomDamageNeverCrashes) {
  TChessboardRegister<bool> store;
  Bind(store, kStart);
  FillStore(store, 30);
  store.m_SolvedInfo.m_bFirstSolutionRecorded = 1;
  store.m_SolvedInfo.m_uiHasKeyMove = 1;
  store.m_SolvedInfo.m_bAllSolutionsRecorded = 1;
  store.m_lstAllSolutionKeyMoves = {MakeMove(12, 28), MakeMove(6, 21), MakeMove(1, 18)};
  ASSERT_TRUE(WriteSolvedProblemInfoFile(store));
  const std::vector<char> goodPositions = ReadBytes(store.m_sStoreFilePath);
  const std::vector<char> goodInfo = ReadBytes(store.m_sInfoFilePath);

  // A fixed seed makes the sequence of damage repeat from run to run, so a failing round can be
  // reproduced.
  std::mt19937 random(20240611);
  int errors = 0, reads = 0;
  for (int round = 0; round < 400; ++round) {
    // Even rounds damage the positions file and odd rounds the header file, 200 each. The other
    // file may still carry the damage of the round before, which does not matter because each
    // round reads just the one it wrote.
    const bool positionsFile = round % 2 == 0;
    std::vector<char> bytes = positionsFile ? goodPositions : goodInfo;
    switch (random() % 4) {
      case 0:  // a few bytes changed
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
          bytes[random() % bytes.size()] = static_cast<char>(random());
        break;
      case 1:  // cut short
        // The remainder is less than the full size, so at least one byte goes and the file may
        // even end up empty.
        bytes.resize(random() % bytes.size());
        break;
      case 2:  // junk appended
        for (int n = 1 + static_cast<int>(random() % 200); n > 0; --n) bytes.push_back(static_cast<char>(random()));
        break;
      default:  // a word of the count or ply fields set wild
      {
        // Aims at the fields that steer the reader: the two-byte ply count of one of the first 30
        // records, or the four-byte move count at 44. A wild count must not lead to reading or
        // reserving beyond the file.
        const std::size_t offset = positionsFile ? 64 + SOLVED_POSITION_RECORD_BYTES * (random() % 30) : 44;
        const std::uint32_t wild = static_cast<std::uint32_t>(random());
        std::memcpy(bytes.data() + offset, &wild, positionsFile ? 2 : 4);
        break;
      }
    }
    const std::string& path = positionsFile ? store.m_sStoreFilePath : store.m_sInfoFilePath;
    WriteBytes(path, bytes);
    try {
      const bool read = positionsFile ? ReadSolvedPositionsFile(store) : ReadSolvedProblemInfoFile(store);
      // The file exists in each round, so a plain false, which stands for nothing read, is not an
      // acceptable outcome. It is either a full read or the file error.
      EXPECT_TRUE(read);
      ++reads;
    } catch (const TStoreFileError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
      ++errors;
    }
    ASSERT_EQ(store.m_bPrune, 1);
    if (positionsFile) {
      // A read cannot produce more entries than the file has whole records. Pruning can make them
      // fewer, hence an upper limit instead of equality.
      EXPECT_LE(CountStoredEntries(store), bytes.size() / SOLVED_POSITION_RECORD_BYTES);
    }
    EXPECT_LE(store.m_lstAllSolutionKeyMoves.size(), static_cast<std::size_t>(MAX_STORED_KEY_MOVES));
  }
  // Guards the test itself: enough rounds must have been refused to show that the damage bites,
  // and some must have been read to show that the reader does not refuse everything.
  EXPECT_GT(errors, 100);
  EXPECT_GT(reads, 0);
}

TEST_F(SolvedPositionsStore, DamagedFileMetAtBindingStillReadsTheHeader) {
  TChessboardRegister<bool> store;
  Bind(store, kStart);
  FillStore(store, 4);
  store.m_SolvedInfo.m_bFirstSolutionRecorded = 1;
  store.m_SolvedInfo.m_shPlies = 9;
  ASSERT_TRUE(WriteSolvedProblemInfoFile(store));
  std::vector<char> bytes = ReadBytes(store.m_sStoreFilePath);
  bytes.pop_back();
  WriteBytes(store.m_sStoreFilePath, bytes);

  TChessboardRegister<bool> other;
  // The positions file has lost its last byte, so binding throws, yet the header values below must
  // have arrived. Trouble with one file may not stop the other from being read.
  EXPECT_THROW(Bind(other, kStart), TStoreFileError);
  EXPECT_EQ(CountStoredEntries(other), 0u);
  EXPECT_EQ(other.m_SolvedInfo.m_bFirstSolutionRecorded, 1);
  EXPECT_EQ(other.m_SolvedInfo.m_shPlies, 9);
}

// A store file that exists but could not be read (no permission, damaged)
// or was not read yet is never rewritten from the little the store holds:
// the insert that would write it reports failure and both files keep every
// byte. Once read, the store writes again.
TEST_F(SolvedPositionsStore, FileThatCouldNotBeReadIsNeverRewritten) {
  TChessboardRegister<bool> full;
  Bind(full, kStart);
  FillStore(full, 500);
  full.m_SolvedInfo.m_bFirstSolutionRecorded = 1;
  full.m_SolvedInfo.m_shPlies = 9;
  ASSERT_TRUE(WriteSolvedProblemInfoFile(full));
  const std::string positionsPath = full.m_sStoreFilePath;
  const std::string infoPath = full.m_sInfoFilePath;
  const std::vector<char> positions = ReadBytes(positionsPath);
  const std::vector<char> info = ReadBytes(infoPath);
  const std::size_t entries = CountStoredEntries(full);
  std::vector<char> torn = positions;
  torn.pop_back();
  std::vector<char> tornInfo = info;
  tornInfo.pop_back();
  // This number lies outside the 100 to 599 that FillStore uses, so the board is new and a later
  // save grows by exactly one record.
  const TChessboard extra = NumberedBoard(9000);

  enum class TWay { Unreadable, Damaged, NotReadYet };
  struct TCase {
    const char* m_pName;
    TWay m_Way;
  };
  const TCase cases[] = {
      {"unreadable", TWay::Unreadable},
      {"damaged", TWay::Damaged},
      {"not read yet", TWay::NotReadYet},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_pName);
    const std::vector<char>& onDiskPositions = c.m_Way == TWay::Damaged ? torn : positions;
    const std::vector<char>& onDiskInfo = c.m_Way == TWay::Damaged ? tornInfo : info;
    WriteBytes(positionsPath, onDiskPositions);
    WriteBytes(infoPath, onDiskInfo);
    TChessboardRegister<bool> store;
    {
      // Both guards are created for each case and given back at once in the cases that need
      // readable files. The inner block ends before the bytes are compared, because that
      // comparison has to read the files again.
      TUnreadableFile unreadablePositions(positionsPath);
      TUnreadableFile unreadableInfo(infoPath);
      if (c.m_Way == TWay::Unreadable) {
        // A process with enough rights reads a file whatever its permissions. The case cannot be
        // set up there, so the test is skipped instead of failing.
        if (!unreadablePositions.Holds()) GTEST_SKIP() << "this process reads every file";
      } else {
        unreadablePositions.Restore();
        unreadableInfo.Restore();
      }
      if (c.m_Way == TWay::NotReadYet) {
        std::uint8_t readLater = 0;
        // With a flag passed, binding reads nothing and sets it to 1. The store then looks empty
        // although its file is full, which is the state in which a save would lose the most.
        SetStartPosition(store, &kStart, &readLater);
        EXPECT_EQ(readLater, 1);
      } else {
        EXPECT_THROW(Bind(store, kStart), TStoreFileError);
        EXPECT_THROW(ReadSolvedProblemInfoFile(store), TStoreFileError);
      }
      EXPECT_EQ(CountStoredEntries(store), 0u);
      // The insert asks for a save and gets false, while the entry itself is kept in memory. The
      // header write below is held back in the same way.
      EXPECT_FALSE(Insert(store, 9, &extra, true, nullptr, true));
      EXPECT_EQ(LookupMate(store, 9, &extra), TStoreAnswer::Yes);  // memory still answers
      store.m_SolvedInfo.m_bFirstSolutionRecorded = 1;
      store.m_SolvedInfo.m_shPlies = 11;
      EXPECT_FALSE(WriteSolvedProblemInfoFile(store));
    }
    EXPECT_EQ(ReadBytes(positionsPath), onDiskPositions);
    EXPECT_EQ(ReadBytes(infoPath), onDiskInfo);
    // A torn file cannot be read whole, so it stays as it is and the recovery steps do not apply.
    if (c.m_Way == TWay::Damaged) continue;
    // Read whole at last: the store holds the file's entries and saves again.
    ASSERT_TRUE(ReadSolvedPositionsFile(store));
    ASSERT_TRUE(ReadSolvedProblemInfoFile(store));
    // The read replaces what was in memory: the extra board inserted earlier is gone, or the count
    // would be one higher. That is why it is inserted again before the size check.
    EXPECT_EQ(CountStoredEntries(store), entries);
    EXPECT_TRUE(Insert(store, 9, &extra, true, nullptr, true));
    EXPECT_TRUE(WriteSolvedProblemInfoFile(store));
    EXPECT_EQ(ReadBytes(positionsPath).size(), positions.size() + SOLVED_POSITION_RECORD_BYTES);
  }
}

// A store save killed at any step: the next start reads the old store or
// the new one, never an empty one; the same for the solved-problem file.
TEST_F(SolvedPositionsStore, KillAtAnyStepOfASaveLeavesTheOldOrTheNewStore) {
  TChessboardRegister<bool> store;
  Bind(store, kStart);
  FillStore(store, 500);
  ASSERT_TRUE(WriteSolvedProblemInfoFile(store));
  const std::vector<char> oldPositions = ReadBytes(store.m_sStoreFilePath);
  const std::vector<char> oldInfo = ReadBytes(store.m_sInfoFilePath);
  const std::uint32_t oldCount = CountStoredEntries(store);
  const TChessboard extra = NumberedBoard(9000);
  // Changes memory without saving, so the store now holds the new version while both files hold
  // the old. The header fields below do the same for the second file.
  ASSERT_TRUE(Insert(store, 9, &extra, true, nullptr, false));
  store.m_SolvedInfo.m_shPlies = 11;
  store.m_SolvedInfo.m_bFirstSolutionRecorded = 1;
  const std::uint32_t newCount = CountStoredEntries(store);

  struct TFile {
    const char* m_pName;
    std::string m_sPath;
    std::vector<char> m_vOld;
    // The two write functions share this signature, so one loop can drive the crash check for
    // either file.
    bool (*m_pWrite)(TChessboardRegister<bool>&);
  };
  const TFile files[] = {
      {"positions", store.m_sStoreFilePath, oldPositions, &WriteSolvedPositionsFile},
      {"solved problem", store.m_sInfoFilePath, oldInfo, &WriteSolvedProblemInfoFile},
  };
  for (const TFile& file : files) {
    SCOPED_TRACE(file.m_pName);
    // The first callback puts both old files back before a run, the second performs the save, and
    // the third inspects the disk afterwards. Without the reset, a save completed in one run would
    // hide what the next one leaves behind.
    const int steps = crash_points::ForEveryCrashPoint(
        [&] {
          WriteBytes(store.m_sStoreFilePath, oldPositions);
          WriteBytes(store.m_sInfoFilePath, oldInfo);
        },
        [&] { return file.m_pWrite(store); },
        [&](int k, crash_points::TOutcome outcome) {
          SCOPED_TRACE("killed before step " + std::to_string(k));
          ASSERT_NE(outcome, crash_points::TOutcome::Failed);
          TChessboardRegister<bool> next;
          // Stands for the next start of the program. Binding throws on a torn file, so getting
          // past this line already rules out a half-written one.
          Bind(next, kStart);
          const std::uint32_t count = CountStoredEntries(next);
          EXPECT_TRUE(count == oldCount || count == newCount) << count;
          EXPECT_TRUE(next.m_SolvedInfo.m_shPlies == 0 || next.m_SolvedInfo.m_shPlies == 11);
          // A killed save may have stopped before the new file was in place, so the checks on its
          // content and on the .BAK copy apply only to a run that finished.
          if (outcome == crash_points::TOutcome::Killed) return;
          EXPECT_NE(ReadBytes(file.m_sPath), file.m_vOld);
          EXPECT_EQ(ReadBytes(file.m_sPath + ".BAK"), file.m_vOld);
        });
    // Without a minimum number of steps, a save that passed no crash point would make this test
    // succeed while checking nothing.
    EXPECT_GE(steps, 5);
  }
}

}  // namespace
