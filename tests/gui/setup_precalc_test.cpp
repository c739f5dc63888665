// The setup counter tells what the precalculated data say of the position:
// the mate they hold, and nothing where they hold nothing.
#include <gtest/gtest.h>

#include "board/global_register_registry.h"
#include "command_window_fixture.h"
#include "precalc/precalc_files.h"
#include "precalc/register_generation.h"
#include "temp_folder.h"

namespace {

const char* const kQueenCollection =
    "UTF-8\n"
    "1 #2\n{\n\tDescription: Queen mates at once\n\tFEN: 7k/8/5K2/6Q1/8/8/8/8\n}\n"
    "2 #2\n{\n\tDescription: Rook, no data\n\tFEN: k7/8/8/8/8/8/8/4K2R\n}\n";

class SetupPrecalc : public CommandWindowTest {
 protected:
  std::string CollectionText() const override { return kQueenCollection; }
  void SetUp() override {
    CommandWindowTest::SetUp();
    const TGenerationResult queen = GenerateMaterialClass("Q", {});
    ASSERT_TRUE(queen.m_bSuccess) << queen.m_sError;
    std::string error;
    ASSERT_TRUE(WritePlainDataFile(*queen.m_pRegister, m_Data.File("Q.precalc"), error)) << error;
    InstallPrecalcLoader(m_Data.Path().string());
  }
  void TearDown() override {
    UnloadGlobalRegisters(false);
    InstallGlobalRegisterLoader(nullptr, "");
    CommandWindowTest::TearDown();
  }
  TTempFolder m_Data;
};

TEST_F(SetupPrecalc, CounterShowsTheStoredMate) {
  GoTo(1);
  Command(CMD_TOGGLE_SETUP_MODE);
  ASSERT_FALSE(IsNotInSetupMode());
  EXPECT_EQ(GetStatusText(), "2+1  DB: #1");
  Command(CMD_TOGGLE_SETUP_MODE);
  GoTo(2);
  Command(CMD_TOGGLE_SETUP_MODE);
  EXPECT_EQ(GetStatusText(), "2+1");  // no data for the rook
}

}  // namespace
