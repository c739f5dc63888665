// Verification and repair of a class's data: generated data is in order
// throughout; one damaged value is found once, listed, and restored by the
// repair; the recomputation from successors knows chess.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "board/fen_placement.h"
#include "board/figure_codes.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "board/solve_control.h"
#include "generated_classes.h"
#include "precalc/max_mate_indexes.h"
#include "precalc/precalc_verification.h"
#include "precalc/successor_registers.h"
#include "temp_folder.h"

namespace {

class PrecalcVerification : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* letters : {"Q", "R", "P"}) ASSERT_TRUE(WriteGenerated(letters, Folder()));
    InstallPrecalcLoader(Folder());
  }
  void TearDown() override {
    UnloadGlobalRegisters(false);
    InstallGlobalRegisterLoader(nullptr, "");
  }
  std::string Folder() const { return m_Folder.Path().string(); }
  std::string Path(const std::string& letters) const { return PlainDataFilePath(Folder(), letters); }
  TVerificationResult Verify(const std::string& letters, bool repair, unsigned threads = 0) const {
    TVerificationOptions options;
    options.m_bRepair = repair;
    options.m_uThreads = threads;
    options.m_sFailureFolder = m_Lists.Path().string();
    return VerifyPrecalcFile(letters, Path(letters), options);
  }
  std::string List(const std::string& letters) const {
    const std::string path = m_Lists.File(PrecalcFailureListName(letters));
    return std::filesystem::exists(path) ? TTempFolder::Read(path) : std::string();
  }

  TTempFolder m_Folder;
  TTempFolder m_Lists;
};

TEST_F(PrecalcVerification, GeneratedDataIsInOrder) {
  for (const char* letters : {"Q", "R", "P"})
    for (const unsigned threads : {1u, 4u}) {
      const TVerificationResult result = Verify(letters, false, threads);
      ASSERT_TRUE(result.m_bRan) << result.m_sError;
      EXPECT_EQ(result.m_nFaults, 0u) << letters << " " << threads;
      EXPECT_EQ(List(letters), "") << letters;
    }
}

TEST_F(PrecalcVerification, APauseHoldsTheWorkersUntilTheRunGoesOnOrStops) {
  // One longest mate made one move longer: the fault shows whether any
  // index was examined.
  std::string data = TTempFolder::Read(Path("P"));
  const std::size_t damaged = data.find(static_cast<char>(28));
  ASSERT_NE(damaged, std::string::npos);
  data[damaged] = 29;
  TTempFolder::Write(Path("P"), data);
  for (const bool resumed : {true, false}) {
    TSolveControl control;
    ASSERT_TRUE(control.SetState(TSolveState::Pause, TARGET_ALL_THREADS));
    std::atomic<bool> stop{false};
    TVerificationOptions options;
    options.m_uThreads = 4;
    options.m_pControl = &control;
    options.m_pStop = &stop;
    TVerificationResult result;
    std::thread run([&] { result = VerifyPrecalcFile("P", Path("P"), options); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (resumed)
      control.SetState(TSolveState::Run, TARGET_ALL_THREADS);
    else
      stop = true;
    run.join();
    ASSERT_TRUE(result.m_bRan) << result.m_sError;
    EXPECT_EQ(result.m_bStopped, !resumed);
    // Stopped while held, nothing was examined; resumed, the whole class.
    EXPECT_EQ(result.m_nFaults, resumed ? 1u : 0u);
  }
}

TEST_F(PrecalcVerification, OneDamagedValueIsFoundAndRepaired) {
  struct TRow {
    const char* letters;
    int longest;
  };
  for (const TRow row : {TRow{"Q", 10}, TRow{"R", 16}, TRow{"P", 28}}) {
    const std::string original = TTempFolder::Read(Path(row.letters));
    // A longest mate made one move longer: nothing before it leads there
    // by a best line, so this index alone is out of order.
    std::set<std::uint64_t> longest;
    ASSERT_EQ(FindMaxMateIndexes(*Generated(row.letters).m_pRegister, longest, 1), row.longest);
    const std::uint64_t index = *longest.begin();
    std::string damaged = original;
    damaged[index] = static_cast<char>(damaged[index] ^ 0x01);  // one bit: 10 gives 11, 16 gives 17, 28 gives 29
    ASSERT_EQ(static_cast<int>(static_cast<std::uint8_t>(damaged[index])), row.longest + 1);
    TTempFolder::Write(Path(row.letters), damaged);

    TVerificationResult result = Verify(row.letters, false);
    ASSERT_TRUE(result.m_bRan) << result.m_sError;
    EXPECT_EQ(result.m_nFaults, 1u) << row.letters;
    EXPECT_EQ(result.m_nFixable, 1u);
    EXPECT_EQ(result.m_nFixed, 0u);
    EXPECT_EQ(TTempFolder::Read(Path(row.letters)), damaged);  // no repair asked
    // The list: index, placement, stored and recomputed plies.
    const std::string list = List(row.letters);
    EXPECT_EQ(list.rfind(std::to_string(index) + ",", 0), 0u) << list;
    const std::string tail =
        "," + std::to_string(2 * row.longest + 1) + "," + std::to_string(2 * row.longest - 1) + "\n";
    EXPECT_EQ(list.substr(list.size() - tail.size()), tail) << list;

    result = Verify(row.letters, true);
    EXPECT_EQ(result.m_nFaults, 1u);
    EXPECT_EQ(result.m_nFixed, 1u);
    EXPECT_EQ(TTempFolder::Read(Path(row.letters)), original) << row.letters;
    result = Verify(row.letters, false);
    EXPECT_EQ(result.m_nFaults, 0u);
  }
}

// The second pass checks again what the first listed and every stored
// no-mate, and nothing else; it lists into a list of its own, which it never
// adds to.
TEST_F(PrecalcVerification, TheSecondPassTakesTheFirstPassListAndStoredNoMates) {
  const std::string original = TTempFolder::Read(Path("Q"));
  std::set<std::uint64_t> longest;
  ASSERT_EQ(FindMaxMateIndexes(*Generated("Q").m_pRegister, longest, 2), 10);
  ASSERT_GE(longest.size(), 2u);
  const std::uint64_t listed = *longest.begin();
  const std::uint64_t unlisted = *std::next(longest.begin());
  std::string damaged = original;
  damaged[listed] = 11;
  TTempFolder::Write(Path("Q"), damaged);
  TVerificationResult result = Verify("Q", false);
  ASSERT_EQ(result.m_nFaults, 1u);
  const std::string firstList = List("Q");

  // Damage made after the first pass: a longer mate it did not list, and a
  // mate in one (Qb8#) stored as no mate.
  TFigureCode squares[64];
  ASSERT_TRUE(ReadFenPlacement("7k/8/6K1/8/8/8/8/1Q6", squares));
  std::uint8_t raw[64];
  std::memcpy(raw, squares, 64);
  const std::uint64_t mateInOne = Generated("Q").m_pRegister->GetIndexOfSquares(raw);
  ASSERT_EQ(original[mateInOne], 1);
  damaged[unlisted] = 11;
  damaged[mateInOne] = 0;
  TTempFolder::Write(Path("Q"), damaged);

  TVerificationOptions options;
  options.m_bRepair = true;
  options.m_bSecondPass = true;
  options.m_sFailureFolder = m_Lists.Path().string();
  result = VerifyPrecalcFile("Q", Path("Q"), options);
  ASSERT_TRUE(result.m_bRan) << result.m_sError;
  EXPECT_EQ(result.m_nFaults, 2u);
  EXPECT_EQ(result.m_nFixed, 2u);
  std::string expected = original;
  expected[unlisted] = 11;  // not checked again
  EXPECT_EQ(TTempFolder::Read(Path("Q")), expected);
  EXPECT_EQ(List("Q"), firstList);
  const std::string secondList = TTempFolder::Read(m_Lists.File(PrecalcFailureListName("Q", true)));
  EXPECT_EQ(std::count(secondList.begin(), secondList.end(), '\n'), 2) << secondList;
  // Its line: the index, the placement (as the index sets it up), no mate
  // stored where the successors give one ply.
  const std::size_t line = secondList.find(std::to_string(mateInOne) + ",");
  ASSERT_NE(line, std::string::npos) << secondList;
  EXPECT_EQ(secondList.substr(secondList.find('\n', line) - 4, 5), ",0,1\n") << secondList;

  // A second-pass list already there is to be merged by hand first; without
  // a first-pass list there is nothing to take.
  result = VerifyPrecalcFile("Q", Path("Q"), options);
  EXPECT_FALSE(result.m_bRan);
  EXPECT_EQ(result.m_sError, "Istnieje plik 2-giego passu " + m_Lists.File(PrecalcFailureListName("Q", true)) +
                                 "\n\n Zmerge'uj go ręcznie z plikiem 1-szego passu " +
                                 m_Lists.File(PrecalcFailureListName("Q")));
  EXPECT_EQ(TTempFolder::Read(Path("Q")), expected);
  std::filesystem::remove(m_Lists.File(PrecalcFailureListName("Q", true)));
  std::filesystem::remove(m_Lists.File(PrecalcFailureListName("Q")));
  result = VerifyPrecalcFile("Q", Path("Q"), options);
  EXPECT_FALSE(result.m_bRan);
  EXPECT_EQ(result.m_sError, "Cannot open file " + m_Lists.File(PrecalcFailureListName("Q")));
}

TEST_F(PrecalcVerification, UnfinishedOrForeignDataIsNoVerdict) {
  // A value without data is a fault that the successors give back; the
  // positions before it that need it cannot be proven meanwhile (faults,
  // not fixable, never written), and are in order once it is repaired.
  const std::string original = TTempFolder::Read(Path("R"));
  std::set<std::uint64_t> longest;
  FindMaxMateIndexes(*Generated("R").m_pRegister, longest, 1);
  std::string unfinished = original;
  unfinished[*longest.begin()] = static_cast<char>(GLOBAL_REGISTER_NO_DATA);
  TTempFolder::Write(Path("R"), unfinished);
  TVerificationResult result = Verify("R", true);
  EXPECT_GE(result.m_nFaults, 1u);
  EXPECT_EQ(result.m_nFixable, 1u);
  EXPECT_EQ(result.m_nFixed, 1u);
  EXPECT_EQ(TTempFolder::Read(Path("R")), original);
  EXPECT_EQ(Verify("R", false).m_nFaults, 0u);
  // A two-bit working file is verified through its details file.
  TTempFolder twoBit;
  TGenerationOptions options;
  options.m_sTwoBitDetailsPath = PrecalcFilePath(twoBit.Path().string(), "R", TPrecalcFileKind::Plain, true);
  const TGenerationResult generated = GenerateMaterialClass("R", options);
  ASSERT_TRUE(generated.m_bSuccess) << generated.m_sError;
  const std::vector<std::uint8_t>& marks = generated.m_pRegister->m_aData;
  TTempFolder::Write(PlainDataFilePath(twoBit.Path().string(), "R"), std::string(marks.begin(), marks.end()));
  TVerificationOptions plain;
  const TVerificationResult fromDetails = VerifyPrecalcFile("R", PlainDataFilePath(twoBit.Path().string(), "R"), plain);
  EXPECT_TRUE(fromDetails.m_bRan) << fromDetails.m_sError;
  EXPECT_EQ(fromDetails.m_nFaults, 0u);
  // Classes and files it cannot check are refused with the reason.
  result = Verify("RP", false);
  EXPECT_FALSE(result.m_bRan);
  EXPECT_FALSE(result.m_sError.empty());
  TTempFolder::Write(Path("R"), original.substr(1));
  result = Verify("R", false);
  EXPECT_FALSE(result.m_bRan);
  EXPECT_NE(result.m_sError.find(Path("R")), std::string::npos) << result.m_sError;
}

TEST_F(PrecalcVerification, RecomputationKnowsChess) {
  const TGlobalRegister& rook = *Generated("R").m_pRegister;
  TSuccessorRegisters successors;
  std::string error;
  ASSERT_TRUE(successors.Prepare("R", error)) << error;
  struct TRow {
    const char* placement;
    TGlobalRegisterVerdict verdict;
    int plies;
  };
  const TRow rows[] = {
      {"7k/8/6K1/8/8/8/8/R7", TGlobalRegisterVerdict::Mate, 1},    // Ra8#
      {"k7/8/1K6/8/8/8/8/7R", TGlobalRegisterVerdict::Mate, 1},    // Rh8#
      {"1k6/8/1K6/8/8/8/8/2R5", TGlobalRegisterVerdict::Mate, 3},  // 1.Rc7 Ka8 2.Rc8#
  };
  for (const TRow& row : rows) {
    TFigureCode squares[64];
    ASSERT_TRUE(ReadFenPlacement(row.placement, squares)) << row.placement;
    std::uint8_t raw[64];
    std::memcpy(raw, squares, 64);
    const TGlobalRegisterAnswer a = RecomputeMateFromSuccessors(raw, rook, successors);
    EXPECT_EQ(a.m_Verdict, row.verdict) << row.placement;
    EXPECT_EQ(a.m_usPlies, row.plies) << row.placement;
    // And the generated data agree.
    EXPECT_EQ(rook.GetMateAtIndex(rook.GetIndexOfSquares(raw)), row.plies) << row.placement;
  }
}

}  // namespace
