// The simple copy of a data file: its run-length codes, cut at every block
// of 2048 positions; the copy written and read back; and the offer of the
// copies, which follows the setting and the size of the class.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "board/position_type.h"
#include "generated_classes.h"
#include "precalc/lz4_decoder.h"
#include "precalc/packed_copy_offer.h"
#include "precalc/precalc_copies.h"
#include "precalc/precalc_loader.h"
#include "temp_folder.h"

namespace {

class TAnsweringHost final : public IEngineHost {
 public:
  explicit TAnsweringHost(std::deque<THostAnswer> answers) : m_Answers(std::move(answers)) {}
  void ShowMessage(const std::string&, const std::string& text, TMessageIcon) override { m_vMessages.push_back(text); }
  THostAnswer AskQuestion(const std::string&, const std::string& text, THostQuestion, TMessageIcon) override {
    m_vQuestions.push_back(text);
    if (m_Answers.empty()) return THostAnswer::None;
    const THostAnswer a = m_Answers.front();
    m_Answers.pop_front();
    return a;
  }
  std::deque<THostAnswer> m_Answers;
  std::vector<std::string> m_vQuestions;
  std::vector<std::string> m_vMessages;
};

// The codes of an image (after its head and offsets) and its offsets.
std::vector<std::uint8_t> Codes(const std::vector<std::uint8_t>& image, std::uint64_t count) {
  const std::uint64_t blocks = (count + 2047) / 2048;
  return std::vector<std::uint8_t>(image.begin() + static_cast<long>(8 + 4 * blocks), image.end());
}
std::uint32_t Offset(const std::vector<std::uint8_t>& image, int block) {
  const std::size_t at = 8 + 4 * static_cast<std::size_t>(block);
  return image[at] | image[at + 1] << 8 | image[at + 2] << 16 | static_cast<std::uint32_t>(image[at + 3]) << 24;
}

TEST(SimplePackedCopy, RunsAreCutAtTheirLongestAndAtEveryBlock) {
  struct TCase {
    std::vector<std::uint8_t> values;
    std::vector<std::uint8_t> codes;
  };
  std::vector<std::uint8_t> fullBlock;
  for (int i = 0; i < 16; ++i) fullBlock.insert(fullBlock.end(), {5, 0xFE});
  std::vector<std::uint8_t> crossing(2048 + 3, 7);  // a whole block and 3 in the next
  std::vector<std::uint8_t> crossingCodes;
  for (int i = 0; i < 15; ++i) crossingCodes.insert(crossingCodes.end(), {7, 0xFE});
  crossingCodes.insert(crossingCodes.end(), {7, 0xFE, 7, 0x81});
  const std::vector<TCase> cases = {
      {std::vector<std::uint8_t>(2048, 5), fullBlock},
      {std::vector<std::uint8_t>(200, 5), {5, 0xFE, 5, 0xC6}},
      {{3, 4, 0xFF, 0xFF, 0}, {3, 4, 0xFF, 0x80, 0}},
      {crossing, crossingCodes},
  };
  for (const TCase& c : cases) {
    std::vector<std::uint8_t> image;
    ASSERT_TRUE(EncodeSimplePackedImage(c.values.data(), c.values.size(), image));
    EXPECT_EQ(Codes(image, c.values.size()), c.codes);
    EXPECT_EQ(Offset(image, 0), 0u);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(DecodeSimplePackedImage(image, c.values.size(), back));
    EXPECT_EQ(back, c.values);
  }
  // The second block of the crossing run starts with its value again.
  std::vector<std::uint8_t> image;
  ASSERT_TRUE(EncodeSimplePackedImage(crossing.data(), crossing.size(), image));
  EXPECT_EQ(Offset(image, 1), 32u);
  // A value the codes take for a run byte has no simple copy.
  for (const std::uint8_t bad : {0x80, 0xC0, 0xFE}) {
    const std::vector<std::uint8_t> values = {1, bad, 1};
    EXPECT_FALSE(EncodeSimplePackedImage(values.data(), values.size(), image)) << int{bad};
  }
}

TEST(SimplePackedCopy, CopyNames) {
  EXPECT_EQ(GetPackedCopyName("Precalc/QRq_.precalc", true), "Precalc/QRq_.precalc.packed.lzw");
  EXPECT_EQ(GetPackedCopyName("Precalc/QRq_.precalc", false), "Precalc/QRq_.precalc.packed.lz4");
  EXPECT_EQ(GetPackedCopyName("Precalc/QRq_.precalc.LZ4", false), "Precalc/QRq_.precalc.packed.lz4");
}

// The rook's data opened for reads from disk: the copy is made from them
// (which brings them into memory) once the user agrees to the saving, and
// the file decodes to the data.
TEST(SimplePackedCopy, TheCopyOfDataOnDiskReadsBackAsTheData) {
  TTempFolder folder;
  ASSERT_TRUE(WriteGenerated("R", folder.Path().string()));
  const std::string path = PlainDataFilePath(folder.Path().string(), "R");
  const std::string copy = path + ".packed.lz4";
  const std::string data = TTempFolder::Read(path);
  std::string error;
  for (const THostAnswer answer : {THostAnswer::No, THostAnswer::Yes}) {
    std::unique_ptr<TGlobalRegister> reg = LoadPlainDataFile(path, PosTypeFromLetters("R"), true, error);
    ASSERT_TRUE(reg != nullptr && reg->IsFileBacked()) << error;
    TAnsweringHost host({answer});
    EXPECT_EQ(MakeSimplePackedCopy(*reg, path, host), answer == THostAnswer::Yes);
    ASSERT_EQ(host.m_vQuestions.size(), 1u);
    EXPECT_EQ(host.m_vQuestions[0].rfind("Possible mem.save ratio = ", 0), 0u) << host.m_vQuestions[0];
    EXPECT_FALSE(reg->IsFileBacked());
    EXPECT_EQ(std::string(reg->m_aData.begin(), reg->m_aData.end()), data);
    EXPECT_EQ(std::filesystem::exists(copy), answer == THostAnswer::Yes);
  }
  const std::string file = TTempFolder::Read(copy);
  std::uint8_t* decoded = nullptr;
  std::uint64_t size = 0;
  ASSERT_TRUE(LZ4Decode(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), &decoded, &size));
  const std::vector<std::uint8_t> image(decoded, decoded + size);
  std::free(decoded);
  std::vector<std::uint8_t> back;
  ASSERT_TRUE(DecodeSimplePackedImage(image, data.size(), back));
  EXPECT_EQ(std::string(back.begin(), back.end()), data);
}

TEST(SimplePackedCopy, NothingIsOfferedWithTheSettingOffOrForSmallClasses) {
  TTempFolder folder;
  ASSERT_TRUE(WriteGenerated("R", folder.Path().string()));
  const std::string path = PlainDataFilePath(folder.Path().string(), "R");
  std::string error;
  for (const int ask : {0, 1, 3}) {
    std::unique_ptr<TGlobalRegister> reg = LoadPlainDataFile(path, PosTypeFromLetters("R"), true, error);
    ASSERT_NE(reg, nullptr) << error;
    TAnsweringHost host({THostAnswer::Yes, THostAnswer::Yes, THostAnswer::Yes});
    OfferPackedCopy(*reg, path, 3, ask, host);
    // Copies are offered for classes of three men besides the kings and more.
    EXPECT_TRUE(host.m_vQuestions.empty()) << ask;
    EXPECT_TRUE(reg->IsFileBacked());
  }
}

}  // namespace
