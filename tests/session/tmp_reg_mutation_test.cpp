// Damaged .tmpReg files, made by seeded random mutations of sound plain and
// compressed files: every load either succeeds or throws TTmpRegFileError,
// never crashes (run under AddressSanitizer too), and whatever it stores is
// a sound entry.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "session/tmp_reg_reader.h"
#include "session/tmp_reg_writer.h"
#include "tmp_reg_test_support.h"

namespace {

using namespace register_test;

// Saves one sound file, then 400 times changes a copy of its bytes, loads the result into a new
// register and looks at what was stored. Mutate starts from the original each time, so damage does
// not add up, but one generator runs through all rounds, so round n depends on the rounds before
// it. A load may succeed, return false for dropped records or throw TTmpRegFileError; the stored
// entries are checked in all three cases. The same seed repeats a run only with the same standard
// library, as the distributions are not fixed by the standard.
constexpr int MUTATIONS_PER_FILE = 400;
constexpr std::uint32_t SEED = 20240601;
constexpr std::uint32_t SLOTS = 64;

// One random change: flipped bits, a cut, an inserted or removed run, a run
// of 0xFF (false markers) or of zeros, or a random number written over a
// size field of the codec's header.
std::string Mutate(const std::string& original, std::mt19937& random) {
  std::string bytes = original;
  // Gives an index from 0 to size - 1, and 0 for an empty string, where the distribution would
  // have no valid range.
  const auto at = [&](std::size_t size) {
    return size == 0 ? std::size_t{0} : std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
  };
  const int kind = std::uniform_int_distribution<int>(0, 6)(random);
  switch (kind) {
    case 0: {
      const int flips = std::uniform_int_distribution<int>(1, 8)(random);
      for (int i = 0; i < flips && !bytes.empty(); ++i)
        bytes[at(bytes.size())] ^= static_cast<char>(1 << (random() % 8));
      break;
    }
    case 1:
      // The size + 1 lets the cut fall at the very end too, so the bytes may stay as they are.
      bytes.resize(at(bytes.size() + 1));
      break;
    case 2:
      bytes.insert(at(bytes.size() + 1), std::string(1 + random() % 80, static_cast<char>(random())));
      break;
    case 3: {
      const std::size_t from = at(bytes.size());
      bytes.erase(from, 1 + random() % 80);
      break;
    }
    case 4: {
      const std::size_t from = at(bytes.size());
      // 12 bytes is one marker's length; the zeros below run for 70, just over a 68-byte record.
      for (std::size_t i = from; i < bytes.size() && i < from + 12; ++i) bytes[i] = '\xFF';
      break;
    }
    case 5: {
      const std::size_t from = at(bytes.size());
      for (std::size_t i = from; i < bytes.size() && i < from + 70; ++i) bytes[i] = '\0';
      break;
    }
    default: {
      // Picks one of the eight 32-bit words in the first 32 bytes; in a packed file bytes 4 to 7
      // hold the uncompressed size.
      const std::size_t field = 4 * (random() % 8);
      const std::uint32_t value = static_cast<std::uint32_t>(random());
      for (int i = 0; i < 4 && field + i < bytes.size(); ++i) bytes[field + i] = static_cast<char>(value >> (8 * i));
      break;
    }
  }
  return bytes;
}

void ExpectOnlySoundEntries(TAggregatedTemporaryChessboardRegister& reg) {
  EXPECT_LE(reg.m_mapDoubtful.size(), TMPREG_MAX_SUBREGISTERS);
  for (const auto& [where, entry] : ContentsOf(reg)) {
    TTemporaryRegisterItem item{};
    std::memcpy(item.m_Board.m_ucSquares, where.second.data(), 64);
    item.MovesMate = entry.m_usMate;
    item.MovesNoMate = entry.m_usNoMate;
    ASSERT_TRUE(IsValidTmpRegRecord(item));
  }
}

class TmpRegMutation : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { ResetRegisterGlobals(); }
  void TearDown() override { ResetRegisterGlobals(); }
  TTemporaryFolder m_Folder;
};

TEST_P(TmpRegMutation, DamagedFilesNeverCrashTheLoad) {
  const bool compress = GetParam();
  auto source = MakeRegisterProblem(6);
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(source.get());
  for (std::uint32_t i = 0; i < 150; ++i) {
    const TChessboard board = NumberedBoard(i * 7);
    // Even i gives mates at levels 1, 5 and 9, odd i no mates at 3, 7 and 11, so all odd levels of
    // a #6 are used.
    reg.Insert(static_cast<std::uint16_t>(2 * (i % 6) + 1), &board, i % 2 == 0);
    if (i % 4 == 0) reg.InsertDoubtfulResult(5, &board, 0x11, static_cast<std::int32_t>(i % 3), i % 8 == 0);
  }
  const std::string good = (m_Folder.Path() / "good.tmpReg").string();
  ASSERT_EQ(SaveTempRegister(nullptr, source.get(), good, compress, false), TMPREG_SAVED);
  const std::string original = ReadFileBytes(good);

  std::mt19937 random(SEED + (compress ? 1 : 0));
  const std::string path = (m_Folder.Path() / "mutated.tmpReg").string();
  int refused = 0, damaged = 0;
  for (int n = 0; n < MUTATIONS_PER_FILE; ++n) {
    SCOPED_TRACE(n);
    WriteFileBytes(path, Mutate(original, random));
    TAggregatedTemporaryChessboardRegister target(source.get());
    SetEntryQuota(target, 100000);
    TTmpRegLoadStatistics statistics;
    try {
      if (!LoadIntoSized(target, path, SLOTS, statistics)) ++damaged;
    } catch (const TTmpRegFileError& error) {
      ++refused;
      EXPECT_EQ(error.Path(), path);
      EXPECT_EQ(std::string(error.what()).rfind("Error reading file " + path + "\n\n", 0), 0u) << error.what();
    }
    ExpectOnlySoundEntries(target);
    // A failed ASSERT_TRUE in the helper leaves only the helper, so the loop has to stop itself.
    if (HasFatalFailure()) return;
  }
  // The mutations reach both ways of failing.
  EXPECT_GT(refused + damaged, MUTATIONS_PER_FILE / 4);
}

INSTANTIATE_TEST_SUITE_P(PlainAndCompressed, TmpRegMutation, ::testing::Values(false, true));

}  // namespace
