// Classes with pawns: the moves of the generation against the kernel's
// legal moves, the en-passant captures the data leave out, the index of a
// pawn class, and king and pawn against king checked against the facts of
// chess (its longest mate of 28 moves, the rook pawn's corner draw, the
// king on the sixth rank in front of its pawn) and the brute-force search.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/board_summary.h"
#include "board/fen_placement.h"
#include "board/figure_codes.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "generated_classes.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "precalc/check_record.h"
#include "precalc/generation_moves.h"
#include "precalc/precalc_verification.h"
#include "precalc/register_generation.h"
#include "precalc/register_values.h"
#include "precalc/successor_registers.h"
#include "temp_folder.h"

namespace {

// A kernel board of the placement; false when it is no position for the
// side to move (the other king in check, the kings touching).
bool SetBoard(movetest::TRootBoard& board, const std::uint8_t* squares, bool whiteToMove, int plies) {
  std::memcpy(board->m_ucSquares, squares, 64);
  board->m_usPliesLeft = board->m_usRootPlies = static_cast<std::uint16_t>(whiteToMove ? plies : plies + 1);
  if (!RecomputeChessboardSummary(board.get(), true)) return false;
  if (KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) <= 1) return false;
  return (whiteToMove ? board->m_cBlackKingChecker : board->m_cWhiteKingChecker) == CHECKER_NONE;
}

std::vector<std::uint8_t> Placement(const char* fen) {
  TFigureCode squares[64] = {};
  EXPECT_TRUE(ReadFenPlacement(fen, squares)) << fen;
  return std::vector<std::uint8_t>(squares, squares + 64);
}

// Random placements with pawns of both sides (on ranks 2 to 7) and pieces
// that promotions and pins involve: the generation's moves are the
// kernel's legal moves, promotions counted once per piece.
TEST(PawnClassGeneration, PlacementMovesAreTheLegalMoves) {
  std::mt19937 random(5);
  const std::uint8_t men[] = {WHITE_PAWN, WHITE_PAWN, BLACK_PAWN, BLACK_PAWN, WHITE_ROOK, BLACK_QUEEN, BLACK_KNIGHT};
  int compared = 0;
  for (int n = 0; n < 20000 && compared < 4000; ++n) {
    std::uint8_t squares[64] = {};
    const auto place = [&](std::uint8_t code) {
      const bool pawn = KindOf(code) == KIND_PAWN;
      for (;;) {
        const int s = std::uniform_int_distribution<int>(pawn ? 8 : 0, pawn ? 55 : 63)(random);
        if (squares[s] == EMPTY) {
          squares[s] = code;
          return;
        }
      }
    };
    place(WHITE_KING);
    place(BLACK_KING);
    const int count = std::uniform_int_distribution<int>(1, 5)(random);
    for (int i = 0; i < count; ++i) place(men[std::uniform_int_distribution<int>(0, 6)(random)]);
    for (const bool white : {true, false}) {
      movetest::TRootBoard board;
      if (!SetBoard(board, squares, white, 3)) continue;
      TMove kernel[materef::kMoveRoom];
      const int expected = materef::LegalMoves(board.get(), kernel);
      TGenMove moves[GEN_MOVE_ROOM];
      ASSERT_EQ(GenerateLegalPlacementMoves(squares, white, moves), expected)
          << (white ? "White" : "Black") << " in " << n;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 4000);
}

TEST(PawnClassGeneration, EnPassantCapturesFollowTheRules) {
  struct TRow {
    const char* placement;
    int passed;  // the square the double step passed
    bool white;  // the side that may take
    int captures;
  };
  const TRow rows[] = {
      {"4k3/8/8/3pP3/8/8/8/4K3", D6, true, 1},
      {"4k3/8/8/2PpP3/8/8/8/4K3", D6, true, 2},
      {"4k3/8/8/8/3Pp3/8/8/4K3", D3, false, 1},
      {"4k3/8/8/8/3P4/8/8/4K3", D3, false, 0},  // no Black pawn beside it
      // Both pawns leave the fifth rank: the rook would take the king.
      {"7k/8/8/K2pP2r/8/8/8/8", D6, true, 0},
      // The capture takes the pawn that gives check.
      {"8/8/8/4k3/3Pp3/8/8/4K3", D3, false, 1},
  };
  for (const TRow& row : rows) {
    const std::vector<std::uint8_t> squares = Placement(row.placement);
    TGenMove captures[2];
    const int n = GenerateEnPassantCaptures(squares.data(), row.passed, row.white, captures);
    ASSERT_EQ(n, row.captures) << row.placement;
    for (int i = 0; i < n; ++i) {
      std::uint8_t after[64];
      PlayPlacementMove(squares.data(), captures[i], after);
      EXPECT_EQ(after[row.passed], row.white ? WHITE_PAWN : BLACK_PAWN) << row.placement;
      EXPECT_EQ(after[row.passed + (row.white ? -8 : 8)], EMPTY) << row.placement;  // the taken pawn
      EXPECT_TRUE(LeavesMaterialClass(squares.data(), captures[i]));
    }
  }
  // A double step is told from a single one.
  const std::vector<std::uint8_t> squares = Placement("4k3/4p3/8/8/8/8/4P3/4K3");
  EXPECT_TRUE(IsPawnDoubleStep(squares.data(), TGenMove{E2, E4, 0, false}));
  EXPECT_FALSE(IsPawnDoubleStep(squares.data(), TGenMove{E2, E3, 0, false}));
  EXPECT_TRUE(IsPawnDoubleStep(squares.data(), TGenMove{E7, E5, 0, false}));
  EXPECT_FALSE(IsPawnDoubleStep(squares.data(), TGenMove{E1, E2, 0, false}));
}

TEST(PawnClassGeneration, IndexOfKingAndPawn) {
  const TGlobalRegister reg(PosTypeFromLetters("P"));
  // White king c1, Black king e8, pawn d2; the mirror image shares it.
  const std::uint64_t index = 2 + 32 * (60 + 64 * 3);
  EXPECT_EQ(reg.GetIndexOfSquares(Placement("4k3/8/8/8/8/8/3P4/2K5").data()), index);
  EXPECT_EQ(reg.GetIndexOfSquares(Placement("3k4/8/8/8/8/8/4P3/5K2").data()), index);
  std::uint8_t squares[64];
  int wk = 0, bk = 0;
  ASSERT_TRUE(reg.SquaresOfIndex(index, squares, wk, bk));
  EXPECT_EQ(std::vector<std::uint8_t>(squares, squares + 64), Placement("4k3/8/8/8/8/8/3P4/2K5"));
  EXPECT_FALSE(reg.SquaresOfIndex(0, squares, wk, bk));
  // Every index sets up its own placement: the White king on files a to d,
  // the pawn never on the first or the last rank.
  ASSERT_EQ(reg.GetEntryCount(), 32u * 64 * 48);
  int positions = 0;
  for (std::uint64_t d = 0; d < reg.GetEntryCount(); ++d) {
    if (!reg.SquaresOfIndex(d, squares, wk, bk)) continue;
    ++positions;
    ASSERT_LE(FileOf(wk), 3) << d;
    for (int s = 0; s < 64; ++s)
      if (squares[s] == WHITE_PAWN) {
        ASSERT_TRUE(RankOf(s) >= 1 && RankOf(s) <= 6) << d;
      }
    ASSERT_EQ(reg.GetIndexOfSquares(squares), d);
  }
  EXPECT_GT(positions, 80000);
}

class KingAndPawn : public ::testing::Test {
 protected:
  static const TGlobalRegister& Register() { return *Generated("P").m_pRegister; }
  static TGlobalRegisterAnswer Answer(const char* placement) {
    const std::vector<std::uint8_t> squares = Placement(placement);
    return ReadGlobalRegisterPlies(Register().GetMateAtIndex(Register().GetIndexOfSquares(squares.data())));
  }
  void SetUp() override {
    const TGenerationResult& result = Generated("P");
    ASSERT_TRUE(result.m_bSuccess) << result.m_sError;
  }
};

TEST_F(KingAndPawn, LongestMateAndKnownPositions) {
  const TGenerationResult& result = Generated("P");
  EXPECT_EQ(result.m_nPositions, 98304u);
  EXPECT_EQ(result.m_nLongest, 28);
  const std::vector<std::uint8_t>& data = Register().m_aData;
  for (std::size_t i = 1; i < data.size(); ++i) ASSERT_NE(data[i], GLOBAL_REGISTER_NO_DATA) << i;
  // The rook pawn's corner is a draw; the king on the sixth rank in front
  // of its pawn wins; a promotion mates at once.
  EXPECT_EQ(Answer("k7/P1K5/8/8/8/8/8/8").m_Verdict, TGlobalRegisterVerdict::NoMate);
  EXPECT_EQ(Answer("4k3/8/4K3/4P3/8/8/8/8").m_Verdict, TGlobalRegisterVerdict::Mate);
  EXPECT_EQ(Answer("k7/2P5/1K6/8/8/8/8/8").Moves(), 1);
}

// Sampled positions agree with the brute-force search over the kernel's
// moves: a stored mate in m of at most four moves is found in m and not in
// m - 1; a stored no mate or longer mate is not found within four.
TEST_F(KingAndPawn, SampledMatesAgreeWithTheReference) {
  const TGlobalRegister& reg = Register();
  std::mt19937 random(17);
  int mates = 0, others = 0;
  for (int n = 0; n < 20000 && (mates < 80 || others < 40); ++n) {
    const std::uint64_t d = std::uniform_int_distribution<std::uint64_t>(1, reg.GetEntryCount() - 1)(random);
    std::uint8_t squares[64];
    int wk = 0, bk = 0;
    if (!reg.SquaresOfIndex(d, squares, wk, bk)) continue;
    movetest::TRootBoard board;
    if (!SetBoard(board, squares, true, 7)) continue;
    const TGlobalRegisterAnswer answer = ReadGlobalRegisterPlies(reg.GetMateAtIndex(d));
    ASSERT_TRUE(answer.IsKnown());
    const bool shortMate = answer.m_Verdict == TGlobalRegisterVerdict::Mate && answer.Moves() <= 4;
    if (shortMate ? mates >= 80 : others >= 40) continue;
    (shortMate ? mates : others)++;
    if (shortMate) {
      ASSERT_TRUE(materef::WhiteMatesWithin(board.get(), 2 * answer.Moves() - 1)) << "index " << d;
      ASSERT_FALSE(materef::WhiteMatesWithin(board.get(), 2 * answer.Moves() - 3)) << "index " << d;
    } else {
      ASSERT_FALSE(materef::WhiteMatesWithin(board.get(), 7)) << "index " << d;
    }
  }
  EXPECT_EQ(mates, 80);
  EXPECT_EQ(others, 40);
}

// The two-bit form, for classes too large for a byte per index, finds the
// same values.
TEST_F(KingAndPawn, TwoBitFormFindsTheSameValues) {
  TTempFolder folder;
  ASSERT_TRUE(WriteGenerated("Q", folder.Path().string()));
  ASSERT_TRUE(WriteGenerated("R", folder.Path().string()));
  UnloadGlobalRegisters(false);
  InstallPrecalcLoader(folder.Path().string());
  TGenerationOptions options;
  options.m_sTwoBitDetailsPath = folder.File("P.details");
  const TGenerationResult twoBit = GenerateMaterialClass("P", options);
  UnloadGlobalRegisters(false);
  InstallGlobalRegisterLoader(nullptr, "");
  ASSERT_TRUE(twoBit.m_bSuccess) << twoBit.m_sError;
  EXPECT_EQ(twoBit.m_nLongest, 28);
  EXPECT_EQ(twoBit.m_nMates, Generated("P").m_nMates);
  const std::vector<std::uint8_t>& values = Register().m_aData;
  EXPECT_EQ(TTempFolder::Read(options.m_sTwoBitDetailsPath), std::string(values.begin(), values.end()));
}

// Data that hold no value for a class that promotions lead to never turn
// into verdicts: the generation fails instead.
TEST(PawnClassGeneration, SuccessorsWithoutValuesFailTheGeneration) {
  TTempFolder folder;
  ASSERT_TRUE(WriteGenerated("Q", folder.Path().string()));
  ASSERT_TRUE(WriteGenerated("R", folder.Path().string()));
  const std::string queen = PlainDataFilePath(folder.Path().string(), "Q");
  std::string values = TTempFolder::Read(queen);
  for (std::size_t i = 1; i < values.size(); ++i) values[i] = static_cast<char>(GLOBAL_REGISTER_NO_DATA);
  TTempFolder::Write(queen, values);
  UnloadGlobalRegisters(false);
  InstallPrecalcLoader(folder.Path().string());
  // Changed behind its record's back, the file is refused outright.
  const TGenerationResult refused = GenerateMaterialClass("P", {});
  EXPECT_FALSE(refused.m_bSuccess);
  EXPECT_NE(refused.m_sError.find("Refused data file " + queen), std::string::npos) << refused.m_sError;
  // Written so (an unfinished generation's data), it holds no values.
  UnloadGlobalRegisters(false);
  InstallPrecalcLoader(folder.Path().string());
  ASSERT_TRUE(
      WriteCheckRecord(queen, {"Q", TDataForm::Plain, values.size(), ChecksumOfBytes(values.data(), values.size())}));
  const TGenerationResult result = GenerateMaterialClass("P", {});
  UnloadGlobalRegisters(false);
  InstallGlobalRegisterLoader(nullptr, "");
  EXPECT_FALSE(result.m_bSuccess);
  EXPECT_NE(result.m_sError.find("hold no value"), std::string::npos) << result.m_sError;
  // Without the data of the rook the class is refused, naming it.
  TTempFolder empty;
  ASSERT_TRUE(WriteGenerated("Q", empty.Path().string()));
  InstallPrecalcLoader(empty.Path().string());
  const TGenerationResult missing = GenerateMaterialClass("P", {});
  UnloadGlobalRegisters(false);
  InstallGlobalRegisterLoader(nullptr, "");
  EXPECT_FALSE(missing.m_bSuccess);
  EXPECT_NE(missing.m_sError.find("No global register found for position type R"), std::string::npos)
      << missing.m_sError;
}

}  // namespace

// King and pawn against king as generated, taken before the loader is
// installed: the loader runs under the registry's lock, and the cache of
// generated classes takes its own lock around registry calls.
static const TGlobalRegister* g_pKingAndPawn = nullptr;

// The registers of the classes a pawn class leads to: king and pawn
// against king as generated, every other class without a mate.
std::unique_ptr<TGlobalRegister> KingAndPawnElseNoMate(const std::string&, std::uint64_t posType, std::string&) {
  auto reg = std::make_unique<TGlobalRegister>(posType);
  if (posType == PosTypeFromLetters("P") && g_pKingAndPawn != nullptr)
    reg->m_aData = g_pKingAndPawn->m_aData;
  else
    reg->m_aData.assign(reg->GetEntryCount(), 0);
  reg->m_aData[0] = reg->DataFileFlags();
  return reg;
}

// Installs that loader for a test; the registers it made are gone after
// it (declared before the successors that pin them).
struct TFakeSuccessorsInstalled {
  TFakeSuccessorsInstalled() {
    g_pKingAndPawn = Generated("P").m_pRegister.get();
    UnloadGlobalRegisters(false);
    InstallGlobalRegisterLoader(&KingAndPawnElseNoMate, "en passant");
  }
  ~TFakeSuccessorsInstalled() {
    UnloadGlobalRegisters(false);
    InstallGlobalRegisterLoader(nullptr, "");
    g_pKingAndPawn = nullptr;
  }
};

// The data hold no en-passant right, so the recomputation of a position of
// "Pp" adds the captures: a Black double step that the data leave unmated
// is lost when White takes en passant into a won king-and-pawn ending, and
// a White double step that the data find mating is not when Black takes.
TEST(PawnClassGeneration, RecomputationAddsTheEnPassantCaptures) {
  ASSERT_TRUE(Generated("P").m_bSuccess);
  const TFakeSuccessorsInstalled installed;
  TSuccessorRegisters successors;
  std::string error;
  ASSERT_TRUE(successors.Prepare("Pp", error)) << error;
  struct TRow {
    const char* placement;
    TGenMove key;  // the one White move whose normal replies the data answer with a mate in one
    bool mate;     // the recomputed verdict
  };
  const TRow rows[] = {
      // 1.Kc7 d5 2.exd6 e.p. and the pawn queens.
      {"8/3p4/1K6/4P3/8/8/8/7k", {B6, C7, 0, false}, true},
      // With the pawn on e4 there is no such capture.
      {"8/3p4/1K6/8/4P3/8/8/7k", {B6, C7, 0, false}, false},
      // 1.e4 dxe3 e.p. leaves White without a pawn.
      {"7k/8/8/8/3p4/8/4P3/K7", {E2, E4, 0, false}, false},
      // With the pawn on c4 Black cannot take.
      {"7k/8/8/8/2p5/8/4P3/K7", {E2, E4, 0, false}, true},
  };
  TGlobalRegister reg(PosTypeFromLetters("Pp"));
  for (const TRow& row : rows) {
    std::vector<std::uint8_t> squares = Placement(row.placement);
    reg.m_aData.assign(reg.GetEntryCount(), 0);
    std::uint8_t after[64];
    PlayPlacementMove(squares.data(), row.key, after);
    TGenMove replies[GEN_MOVE_ROOM];
    const int n = GenerateLegalPlacementMoves(after, false, replies);
    for (int i = 0; i < n; ++i) {
      if (IsPawnDoubleStep(after, replies[i])) continue;
      std::uint8_t next[64];
      PlayPlacementMove(after, replies[i], next);
      const std::uint64_t j = reg.GetIndexOfSquares(next);
      if (j != GLOBAL_REGISTER_NO_INDEX) reg.m_aData[j] = 1;
    }
    const TGlobalRegisterAnswer a = RecomputeMateFromSuccessors(squares.data(), reg, successors);
    EXPECT_EQ(a.m_Verdict, row.mate ? TGlobalRegisterVerdict::Mate : TGlobalRegisterVerdict::NoMate) << row.placement;
  }
}
