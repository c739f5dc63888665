// Generation of an extended type's data: a walled-in type checked against
// the brute-force mate search of chess, and the rules of the two-ply search
// (fixed men, capturable squares, a Black pass, en passant), the resume
// question, the progress and the refusal of pawns without ranks.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "board/board_summary.h"
#include "board/global_register_registry.h"
#include "board/solve_control.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "precalc/extended_type_generation.h"
#include "precalc/extended_type_search.h"
#include "precalc/precalc_command.h"
#include "recording_host.h"
#include "temp_folder.h"
#include "walled_extended_types.h"

namespace {

using walled::Square;
using walled::Walled;

class ExtendedTypeGeneration : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallGlobalRegisterLoader(nullptr, "");
    UnloadGlobalRegisters(false);
    InstallExtendedPrecalcLoader(m_Folder.Path().string());
  }
  void TearDown() override {
    InstallExtendedRegisterLoader(nullptr, "");
    UnloadGlobalRegisters(false);
  }
  TTempFolder m_Folder;
};

// The placement of an index of the walled type: queen digit, king digit.
walled::TPlacement PlacementOf(const TGlobalRegister& reg, std::uint64_t index) {
  const auto queens = reg.SquaresOfMobileMan(0), kings = reg.SquaresOfMobileMan(1);
  return Walled(queens[index / kings.size()], kings[index % kings.size()]);
}

bool SetBoard(movetest::TRootBoard& board, const std::uint8_t* squares, int plies) {
  std::memcpy(board->m_ucSquares, squares, 64);
  board->m_usPliesLeft = board->m_usRootPlies = static_cast<std::uint16_t>(plies);
  return RecomputeChessboardSummary(board.get(), true) && board->m_cBlackKingChecker == CHECKER_NONE &&
         KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) > 1;
}

TEST_F(ExtendedTypeGeneration, TheWalledTypesMatesAreMatesOfChess) {
  const walled::TGenerated g = walled::GenerateBoth(m_Folder.Path().string());
  ASSERT_EQ(g.m_ucResult, 1);
  const TGlobalRegister& reg = *g.m_pRegister;
  const std::vector<std::uint8_t>& data = reg.m_aData;
  ASSERT_EQ(data.size(), 57u * 57u);
  // Finished: no index is left undecided, the data file and its copy are there.
  EXPECT_EQ(std::count(data.begin(), data.end(), GLOBAL_REGISTER_NO_DATA), 0);
  EXPECT_TRUE(std::filesystem::exists(ExtendedTypeFilePath(m_Folder.Path().string(), reg.m_sLetters)));
  EXPECT_TRUE(std::filesystem::exists(ExtendedTypeFilePath(m_Folder.Path().string(), reg.m_sLetters, true)));
  int mates[4] = {}, positions = 0;
  for (std::uint64_t index = 0; index < data.size(); ++index) {
    const walled::TPlacement p = PlacementOf(reg, index);
    movetest::TRootBoard board;
    if (!SetBoard(board, p.squares, 1)) {
      ASSERT_EQ(data[index], 0) << index;
      continue;
    }
    ++positions;
    // A mate in one is any White man's, exactly as chess has it.
    ASSERT_EQ(data[index] == 1, materef::WhiteMatesWithin(board.get(), 1)) << index;
    // Longer mates move the queen alone: chess mates within as many moves.
    const int v = data[index];
    if (v < 2 || v > 3 || mates[v] >= 12) continue;
    ++mates[v];
    movetest::TRootBoard deeper;
    ASSERT_TRUE(SetBoard(deeper, p.squares, 2 * v - 1));
    ASSERT_TRUE(materef::WhiteMatesWithin(deeper.get(), 2 * v - 1)) << index << " mate in " << v;
  }
  EXPECT_GT(positions, 1800);
  EXPECT_GT(mates[2], 0);
}

TEST_F(ExtendedTypeGeneration, AResumedRunAsksFromTheLongestMateStored) {
  const std::string folder = m_Folder.Path().string();
  TRecordingHost host;
  TExtendedGenerationArgs args;
  args.m_sFolder = folder;
  args.m_pHost = &host;
  const walled::TPlacement bare = Walled(-1, Square("h8"));
  ASSERT_EQ(walled::Generate(bare, args).m_ucResult, 1);
  EXPECT_TRUE(host.m_vQuestions.empty()) << "a new generation asks nothing";
  const walled::TGenerated first = walled::Generate(bare, args);
  const int longest = *std::max_element(first.m_pRegister->m_aData.begin(), first.m_pRegister->m_aData.end());
  struct TRow {
    THostAnswer answer;
    std::uint8_t result;
  };
  for (const TRow row : {TRow{THostAnswer::Cancel, 255}, TRow{THostAnswer::Yes, 1}, TRow{THostAnswer::No, 1}}) {
    host.m_vQuestions.clear();
    host.m_Answer = row.answer;
    const walled::TGenerated again = walled::Generate(bare, args);
    EXPECT_EQ(again.m_ucResult, row.result);
    ASSERT_EQ(host.m_vQuestions.size(), 1u);
    EXPECT_NE(host.m_vQuestions[0].m_sText.find("contains up to #" + std::to_string(longest) + "."), std::string::npos)
        << host.m_vQuestions[0].m_sText;
    if (row.result == 1) {
      EXPECT_EQ(again.m_pRegister->m_aData, first.m_pRegister->m_aData);
    }
  }
}

TEST_F(ExtendedTypeGeneration, ProgressWithOneMobileManCountsItsSquaresOf63) {
  std::vector<double> percents;
  TExtendedGenerationArgs args;
  args.m_sFolder = m_Folder.Path().string();
  args.m_fnProgress = [&](int n, double percent, bool black, int) {
    EXPECT_GE(n, 1);
    EXPECT_FALSE(black);
    percents.push_back(percent);
  };
  ASSERT_EQ(walled::Generate(Walled(-1, Square("h8")), args).m_ucResult, 1);
  // The first placement judged reports at once.
  ASSERT_FALSE(percents.empty());
  for (const double percent : percents) {
    const double digit = percent * 63 / 100;
    EXPECT_NEAR(digit, static_cast<int>(digit + 0.5), 1e-9) << percent;
    EXPECT_LT(digit, 57);
  }
  EXPECT_DOUBLE_EQ(ExtendedPassPercent(21, 5, 1), 100.0 * 21 / 63);
  EXPECT_DOUBLE_EQ(ExtendedPassPercent(21, 5, 2), 100.0 * (21 + 5.0 / 62) / 62);
}

TEST_F(ExtendedTypeGeneration, APauseHoldsThePassesUntilTheyGoOnOrStop) {
  for (const bool resumed : {true, false}) {
    std::filesystem::remove_all(m_Folder.Path());
    std::filesystem::create_directory(m_Folder.Path());
    TSolveControl control;
    ASSERT_TRUE(control.SetState(TSolveState::Pause, TARGET_ALL_THREADS));
    std::atomic<bool> stop{false};
    std::atomic<int> reports{0};
    TExtendedGenerationArgs args;
    args.m_sFolder = m_Folder.Path().string();
    args.m_pControl = &control;
    args.m_pStop = &stop;
    args.m_fnProgress = [&](int, double, bool, int) { ++reports; };
    std::uint8_t result = 0;
    std::thread generation([&] { result = walled::Generate(Walled(-1, Square("h8")), args).m_ucResult; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Held before the first placement is judged (which reports at once).
    EXPECT_EQ(reports.load(), 0);
    if (resumed)
      control.SetState(TSolveState::Run, TARGET_ALL_THREADS);
    else
      stop = true;
    generation.join();
    EXPECT_EQ(result, resumed ? 1 : 255);
    if (!resumed) {
      EXPECT_EQ(reports.load(), 0);
    }
  }
}

struct TBoardOf {
  std::uint8_t squares[64] = {};
  TBoardOf(std::initializer_list<std::pair<const char*, std::uint8_t>> men) {
    for (const auto& [square, code] : men) squares[Square(square)] = code;
  }
};

std::uint64_t Bits(std::initializer_list<const char*> squares) {
  std::uint64_t bits = 0;
  for (const char* s : squares) bits |= std::uint64_t{1} << Square(s);
  return bits;
}

TEST(FindMateByGlobalRegister, FixedBlackMenNeverReply) {
  // Qe8+ against the king behind its pawns: only the rook takes the queen.
  const TBoardOf after{{"b1", WHITE_KING}, {"e8", WHITE_QUEEN}, {"a8", BLACK_ROOK},
                       {"g7", BLACK_PAWN}, {"h7", BLACK_PAWN},  {"h8", BLACK_KING}};
  const TExtendedJudge noMate = [](const std::uint8_t*) -> std::uint16_t { return 0; };
  TExtendedSearchSets sets;
  sets.m_nFixed = Bits({"b1", "a8", "g7", "h7"});
  EXPECT_TRUE(FindMateByGlobalRegisterBlack(after.squares, 2, sets, noMate));
  sets.m_nFixed = Bits({"b1", "g7", "h7"});
  EXPECT_FALSE(FindMateByGlobalRegisterBlack(after.squares, 2, sets, noMate));
}

// The queen squares of the placements judged: one per White move tried.
std::set<int> QueenSquaresTried(const std::uint8_t* squares, const TExtendedSearchSets& sets) {
  std::set<int> tried;
  const TExtendedJudge record = [&](const std::uint8_t* placement) -> std::uint16_t {
    for (int s = 0; s < 64; ++s)
      if (placement[s] == WHITE_QUEEN) tried.insert(s);
    return GLOBAL_REGISTER_NO_ENTRY;
  };
  FindMateByGlobalRegister(squares, 2, sets, record);
  return tried;
}

TEST(FindMateByGlobalRegister, WhiteTakesOnlyCapturableFixedMenAndAvoidsFixedAttackers) {
  const TBoardOf start{
      {"b1", WHITE_KING}, {"d1", WHITE_QUEEN}, {"d4", BLACK_PAWN}, {"e4", BLACK_PAWN}, {"h8", BLACK_KING}};
  TExtendedSearchSets sets;
  sets.m_nFixed = Bits({"b1", "d4", "e4"});
  EXPECT_EQ(QueenSquaresTried(start.squares, sets).count(Square("d4")), 0u);
  sets.m_nCapturable = Bits({"d4"});
  EXPECT_EQ(QueenSquaresTried(start.squares, sets).count(Square("d4")), 1u);
  // The fixed pawn e4 guards d3 and f3: the queen never goes there; when
  // the pawns are free men she does.
  for (const char* guarded : {"d3", "f3"}) EXPECT_EQ(QueenSquaresTried(start.squares, sets).count(Square(guarded)), 0u);
  EXPECT_EQ(QueenSquaresTried(start.squares, sets).count(Square("g4")), 1u);
  sets.m_nFixed = Bits({"b1"});
  for (const char* guarded : {"d3", "f3"}) EXPECT_EQ(QueenSquaresTried(start.squares, sets).count(Square(guarded)), 1u);
}

TEST(FindMateByGlobalRegister, OneMoveIsAMateInOneOfAnyWhiteMan) {
  // Rook a1-a8 mates; the rook is fixed, yet a mate in one is any man's.
  const TBoardOf board{{"g1", WHITE_KING}, {"a1", WHITE_ROOK}, {"g7", BLACK_PAWN},
                       {"h7", BLACK_PAWN}, {"h8", BLACK_KING}, {"f7", BLACK_PAWN}};
  TExtendedSearchSets sets;
  sets.m_nFixed = Bits({"g1", "a1", "g7", "h7", "f7"});
  const TExtendedJudge none = [](const std::uint8_t*) -> std::uint16_t { return GLOBAL_REGISTER_NO_ENTRY; };
  EXPECT_TRUE(FindMateByGlobalRegister(board.squares, 1, sets, none));
  TBoardOf blocked = board;
  blocked.squares[Square("a5")] = BLACK_ROOK;
  EXPECT_FALSE(FindMateByGlobalRegister(blocked.squares, 1, sets, none));
}

TEST(FindMateByGlobalRegister, BlackPassesOnlyInOneColourPlay) {
  // Black to move, stalemated: no mate, unless Black may pass into a mate.
  const TBoardOf stalemate{{"c7", WHITE_KING}, {"b6", WHITE_PAWN}, {"a8", BLACK_KING}};
  const TExtendedJudge mateInOne = [](const std::uint8_t*) -> std::uint16_t { return 1; };
  TExtendedSearchSets sets;
  EXPECT_FALSE(FindMateByGlobalRegisterBlack(stalemate.squares, 2, sets, mateInOne));
  sets.m_bBlackMayPass = true;
  EXPECT_TRUE(FindMateByGlobalRegisterBlack(stalemate.squares, 2, sets, mateInOne));
}

TEST(FindMateByGlobalRegister, ADoubleStepIsAnsweredByAMatingEnPassant) {
  // Bh1 checks; d7-d5 is Black's only defence, and exd6 e.p. uncovers the
  // bishop's check for mate.
  const TBoardOf board{{"c7", WHITE_KING},   {"b6", WHITE_PAWN}, {"e5", WHITE_PAWN},
                       {"h1", WHITE_BISHOP}, {"d7", BLACK_PAWN}, {"a8", BLACK_KING}};
  const TExtendedJudge none = [](const std::uint8_t*) -> std::uint16_t { return GLOBAL_REGISTER_NO_ENTRY; };
  const TExtendedSearchSets sets;
  EXPECT_TRUE(FindMateByGlobalRegisterBlack(board.squares, 2, sets, none));
  TBoardOf withoutPawn = board;
  withoutPawn.squares[Square("e5")] = EMPTY;
  withoutPawn.squares[Square("e4")] = WHITE_PAWN;
  EXPECT_FALSE(FindMateByGlobalRegisterBlack(withoutPawn.squares, 2, sets, none));
}

TEST(NextCombination, VisitsEveryPairOfFourInOrder) {
  int indices[2] = {0, 1};
  std::vector<std::pair<int, int>> seen{{0, 1}};
  while (NextCombination(4, 2, indices)) seen.emplace_back(indices[0], indices[1]);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}));
}

TEST_F(ExtendedTypeGeneration, FreePawnsWithoutRanksAreRefusedByTheCommand) {
  // A free Black pawn on h6 besides the walled type's men; the user asks
  // for the short analysis (No), which has no at-least length.
  walled::TPlacement p = Walled(Square("h1"), Square("g8"));
  p.squares[Square("h6")] = BLACK_PAWN;
  TRecordingHost host;
  host.m_Answer = THostAnswer::No;
  TPrecalcCommandArgs args;
  args.m_aucExtendedSquares.assign(p.squares, p.squares + 64);
  args.m_sCustomFolder = m_Folder.Path().string();
  args.m_pHost = &host;
  EXPECT_EQ(RunPrecalcGeneration(args), TPrecalcResult::Failure);
  ASSERT_EQ(host.m_vQuestions.size(), 1u);
  EXPECT_EQ(host.m_vQuestions[0].m_sText, "Should short analysis for unblocked black pawns be used?");
  ASSERT_FALSE(host.m_vMessages.empty());
  EXPECT_NE(host.m_vMessages.back().m_sText.find("Not implemented yet!!!"), std::string::npos);
}

TEST_F(ExtendedTypeGeneration, AMissingSuccessorTypeFailsThePass) {
  // Without the data of the queenless type the Black king's capture of the
  // queen cannot be judged.
  TExtendedGenerationArgs args;
  args.m_sFolder = m_Folder.Path().string();
  EXPECT_THROW(
      {
        try {
          walled::Generate(Walled(Square("h1"), Square("h8")), args);
        } catch (const std::string& error) {
          EXPECT_EQ(error.rfind("No global register found for position type k+Kb1+Pa2c2b3c4d5e6", 0), 0u) << error;
          throw;
        }
      },
      std::string);
}

}  // namespace
