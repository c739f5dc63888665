// The plain data files of the global register, the registry that loads them
// on demand within its memory quota, and the answers of the probe: a
// damaged or foreign file is refused with a message naming it, and a
// register's pins are all handed back.

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "kqk_distances.h"
#include "precalc/precalc_files.h"
#include "precalc/register_fen_probe.h"
#include "precalc/register_generation.h"
#include "temp_folder.h"

namespace {

const TGenerationResult& GeneratedQueen() {
  static const TGenerationResult result = GenerateMaterialClass("Q", {});
  return result;
}

const TGenerationResult& GeneratedRook() {
  static const TGenerationResult result = GenerateMaterialClass("R", {});
  return result;
}

int Pins(TGlobalRegister* reg) {
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::lock_guard<std::mutex> lock(registry.m_csUse);
  const auto it = registry.m_mapUse.find(reg);
  return it == registry.m_mapUse.end() ? -1 : it->second.m_nUseCount;
}

// A data folder holding the queen's file, and the registry loading from it;
// the registry is left as it was found.
class PrecalcFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GeneratedQueen().m_bSuccess);
    std::string error;
    ASSERT_TRUE(WritePlainDataFile(*GeneratedQueen().m_pRegister, QueenPath(), error)) << error;
    InstallPrecalcLoader(m_Folder.Path().string());
  }
  void TearDown() override {
    UnloadGlobalRegisters(false);
    InstallGlobalRegisterLoader(nullptr, "");
    SetGlobalRegisterMemoryQuota(~std::uint64_t{0});
    EXPECT_EQ(g_GlobalRegisterRegistry->m_uiRegisterCount.load(), 0u);
  }
  std::string QueenPath() const { return m_Folder.File("Q.precalc"); }
  std::string Bytes() const { return TTempFolder::Read(QueenPath()); }

  TTempFolder m_Folder;
};

TEST(PrecalcFileNames, StemsAndFolders) {
  EXPECT_EQ(PosTypeToFileStem("QRq"), "QRq_");
  EXPECT_EQ(PosTypeToFileStem("Qrp"), "Qr_p_");
  EXPECT_EQ(PosTypeToFileStem("QRBNP"), "QRBNP");
  TTempFolder folder;
  const std::string root = folder.Path().string();
  EXPECT_EQ(PlainDataFilePath(root, "QRq"), root + "/QRq_.precalc");
  std::filesystem::create_directory(folder.Path() / "5pieces-pawns");
  std::filesystem::create_directory(folder.Path() / "4pieces+pawns");
  EXPECT_EQ(PlainDataFilePath(root, "QRq"), root + "/5pieces-pawns/QRq_.precalc");
  EXPECT_EQ(PlainDataFilePath(root, "RP"), root + "/4pieces+pawns/RP.precalc");
}

TEST_F(PrecalcFolder, WrittenDataReadBackAlike) {
  std::string error;
  const auto read = ReadPlainDataFile(QueenPath(), PosTypeFromLetters("Q"), error);
  ASSERT_NE(read, nullptr) << error;
  EXPECT_EQ(read->m_aData, GeneratedQueen().m_pRegister->m_aData);
  EXPECT_EQ(Bytes()[0], 0);  // the flags of a class without pawns or runs
}

// Every kind of damage is refused before anything is read past the file's
// end, with a message naming the file.
TEST_F(PrecalcFolder, DamagedFilesAreRefused) {
  const std::string good = Bytes();
  struct TRow {
    const char* what;
    std::string content;
  };
  const TRow rows[] = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() - 1)},
      {"one byte too many", good + '\0'},
      {"the size of another class", std::string(40960 * 64, '\0')},
      {"unknown flags", std::string(1, '\x08') + good.substr(1)},
      {"two-byte values in a small class", std::string(1, '\x04') + good.substr(1) + good},
      {"combinations in a class without runs", std::string(1, '\x02') + good.substr(1)},
  };
  for (const TRow& row : rows) {
    TTempFolder::Write(QueenPath(), row.content);
    std::string error;
    EXPECT_EQ(ReadPlainDataFile(QueenPath(), PosTypeFromLetters("Q"), error), nullptr) << row.what;
    EXPECT_NE(error.find(QueenPath()), std::string::npos) << row.what << ": " << error;
    // The registry refuses it alike, keeps the reason and answers no data.
    UnloadGlobalRegisters(false);
    EXPECT_EQ(GetGlobalRegisterForType(PosTypeFromLetters("Q")), nullptr) << row.what;
    EXPECT_NE(LastGlobalRegisterLoadError().find(QueenPath()), std::string::npos) << row.what;
    const TFenProbe probe = ProbeFenInGlobalRegister("7k/8/5K2/6Q1/8/8/8/8 w - -");
    EXPECT_TRUE(probe.m_bValid);
    EXPECT_FALSE(probe.m_Answer.IsKnown()) << row.what;
  }
  // Another folder's missing file is no error at all.
  std::string error;
  EXPECT_EQ(LoadGlobalRegisterFromFolder(m_Folder.File("none"), PosTypeFromLetters("Q"), error), nullptr);
  EXPECT_TRUE(error.empty());
}

TEST_F(PrecalcFolder, ProbeAnswersFromTheLoadedData) {
  struct TRow {
    const char* fen;
    const char* answer;
  };
  const TRow rows[] = {
      {"7k/8/5K2/6Q1/8/8/8/8 w - -", "mate 1"}, {"7k/8/6K1/8/8/8/8/1Q6 w - -", "mate 1"},
      {"7k/8/5K2/6Q1/8/8/8/8 b - -", "nodata"},  // Black to move: not in the data
      {"k7/8/8/8/8/8/8/4K2R w K -", "nodata"},   // castling: not in the data
      {"k7/8/8/8/8/8/8/4K2R w - -", "nodata"},   // no file for the class
  };
  TGlobalRegister* queen = nullptr;
  for (const TRow& row : rows) {
    const TFenProbe probe = ProbeFenInGlobalRegister(row.fen);
    ASSERT_TRUE(probe.m_bValid) << row.fen << ": " << probe.m_sError;
    EXPECT_EQ(GlobalRegisterAnswerText(probe.m_Answer), row.answer) << row.fen;
  }
  // Longer mates as the table of the rules has them.
  const kqk::TTable& table = kqk::Table();
  for (const kqk::TPosition p : {kqk::TPosition{G1, H1, C7}, kqk::TPosition{E1, D1, E8}, kqk::TPosition{A1, B3, H8}}) {
    const TFenProbe probe = ProbeFenInGlobalRegister(kqk::Placement(p) + " w - -");
    ASSERT_TRUE(probe.m_bValid) << kqk::Placement(p) << probe.m_sError;
    EXPECT_EQ(GlobalRegisterAnswerText(probe.m_Answer), "mate " + std::to_string(table.WhiteMatesIn(p)))
        << kqk::Placement(p);
  }
  // Every pin the probes took is handed back.
  {
    std::lock_guard<std::mutex> lock(g_GlobalRegisterRegistry->m_csMap);
    queen = g_GlobalRegisterRegistry->m_mapRegisters.at(PosTypeFromLetters("Q"));
  }
  ASSERT_NE(queen, nullptr);
  EXPECT_EQ(Pins(queen), 0);
  for (const char* illegal :
       {"7k/8/8/8/8/8/8/K6Q w - -", "8/8/8/8/8/8/8/Kk5Q w - -", "7k/8/8/8/8/8/8/Q7 w - -", "nonsense w - -"})
    EXPECT_FALSE(ProbeFenInGlobalRegister(illegal).m_bValid) << illegal;
}

TEST_F(PrecalcFolder, PinsAndTheMemoryQuota) {
  std::string error;
  ASSERT_TRUE(GeneratedRook().m_bSuccess);
  ASSERT_TRUE(WritePlainDataFile(*GeneratedRook().m_pRegister, m_Folder.File("R.precalc"), error));
  const std::uint64_t queenCode = PosTypeFromLetters("Q"), rookCode = PosTypeFromLetters("R");
  // Room for one register: loading the second unloads the first once it is
  // no longer pinned.
  SetGlobalRegisterMemoryQuota(40960 + 100);
  TGlobalRegister* queen = GetGlobalRegisterForType(queenCode);
  ASSERT_NE(queen, nullptr);
  EXPECT_EQ(Pins(queen), 1);
  EXPECT_EQ(GetGlobalRegisterForType(rookCode), nullptr);  // the queen is pinned
  EXPECT_NE(LastGlobalRegisterLoadError().find("memory quota"), std::string::npos);
  UnloadGlobalRegisters(true);  // a pinned register stays
  EXPECT_EQ(Pins(queen), 1);
  TouchGlobalRegister(queen, false);
  EXPECT_EQ(Pins(queen), 0);
  TGlobalRegister* rook = GetGlobalRegisterForType(rookCode);
  ASSERT_NE(rook, nullptr);
  EXPECT_EQ(Pins(queen), -1);  // unloaded to make room
  // A job running does not stop the pins from counting.
  MarkPosTypeInProgress("R", true);
  EXPECT_TRUE(IsPrecalcJobRunning());
  TouchGlobalRegister(rook, false);
  EXPECT_EQ(Pins(rook), 0);
  MarkPosTypeInProgress("R", false);
  EXPECT_FALSE(IsPrecalcJobRunning());
  // Larger than the whole quota: refused.
  SetGlobalRegisterMemoryQuota(100);
  UnloadGlobalRegisters(false);
  EXPECT_EQ(GetGlobalRegisterForType(queenCode), nullptr);
}

// A full unload waits for a pinned register to be handed back, and the
// holder of that pin can still load another type meanwhile.
TEST_F(PrecalcFolder, FullUnloadWaitsForPinsWithoutBlockingLoads) {
  std::string error;
  ASSERT_TRUE(GeneratedRook().m_bSuccess);
  ASSERT_TRUE(WritePlainDataFile(*GeneratedRook().m_pRegister, m_Folder.File("R.precalc"), error));
  TGlobalRegister* queen = GetGlobalRegisterForType(PosTypeFromLetters("Q"));
  ASSERT_NE(queen, nullptr);
  std::future<void> unload = std::async(std::launch::async, [] { UnloadGlobalRegisters(false); });
  EXPECT_EQ(unload.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);  // the queen is pinned
  TGlobalRegister* rook = GetGlobalRegisterForType(PosTypeFromLetters("R"));
  ASSERT_NE(rook, nullptr);
  TouchGlobalRegister(rook, false);
  TouchGlobalRegister(queen, false);
  EXPECT_EQ(unload.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

}  // namespace
