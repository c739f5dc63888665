/*
 * Checks the two sequence writers against a table of exact bytes. Each entry of kCases runs
 * through two tests: one with spare room, which also compares the size functions with the count
 * returned, and one with a destination a byte too short, which must throw and write nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "lz4_test_support.h"
#include "precalc/codec_error.h"
#include "precalc/lz4_sequence_writer.h"

namespace {

// A match of 0 marks the closing literal run, which has neither an offset nor a match count.
struct TSequenceCase {
  const char* name;
  bool extended;
  std::uint64_t literals;
  std::uint64_t match;
  std::uint64_t offset;
  TBytes expected;  // with literals written as 'a', 'b', ...
};

TBytes Literals(std::uint64_t n) {
  TBytes v(n);
  for (std::uint64_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>('a' + i % 26);
  return v;
}

// Token, literal extension, the literals, then the tail.
TBytes Seq(std::initializer_list<std::uint8_t> head, std::uint64_t literals, std::initializer_list<std::uint8_t> tail) {
  TBytes v(head);
  const TBytes l = Literals(literals);
  v.insert(v.end(), l.begin(), l.end());
  v.insert(v.end(), tail);
  return v;
}

// Counts are split over nibble and extensions: 270 literals are 15 + 255 + 0, hence 0xFF 0x00. In
// the extended form the byte after the token holds up to 127 below its offset flag: 401 is 19 +
// 127 + 255 + 0, and with the flag set for 0x012345 that reads 0xFF 0xFF 0x00.
const TSequenceCase kCases[] = {
    {"empty final run", false, 0, 0, 0, {0x00}},
    {"short final run", false, 3, 0, 0, Seq({0x30}, 3, {})},
    {"run of 15 takes an extension byte 0", false, 15, 0, 0, Seq({0xF0, 0x00}, 15, {})},
    {"run of 269", false, 269, 0, 0, Seq({0xF0, 0xFE}, 269, {})},
    {"run of 270 takes a 255", false, 270, 0, 0, Seq({0xF0, 0xFF, 0x00}, 270, {})},
    {"plain shortest match", false, 0, 4, 4, {0x00, 0x04, 0x00}},
    {"plain match 18 fits the nibble", false, 2, 18, 0x1234, Seq({0x2E}, 2, {0x34, 0x12})},
    {"plain match 19 extends after the offset", false, 0, 19, 16, {0x0F, 0x10, 0x00, 0x00}},
    {"plain match 84", false, 0, 84, 16, {0x0F, 0x10, 0x00, 65}},
    {"plain match 274", false, 1, 274, 65535, Seq({0x1F}, 1, {0xFF, 0xFF, 0xFF, 0x00})},
    {"extended match 18", true, 0, 18, 300, {0x0E, 0x2C, 0x01}},
    {"extended match 84 extends before the offset", true, 0, 84, 16, {0x0F, 65, 0x10, 0x00}},
    {"extended count7 126", true, 0, 145, 16, {0x0F, 126, 0x10, 0x00}},
    {"extended count7 127 takes an extension", true, 0, 146, 16, {0x0F, 127, 0x00, 0x10, 0x00}},
    {"extended far offset", true, 0, 19, 65536, {0x0F, 0x80, 0x00, 0x00, 0x01}},
    {"extended far and long", true, 15, 401, 0x012345, Seq({0xFF, 0x00}, 15, {0xFF, 0xFF, 0x00, 0x45, 0x23, 0x01})},
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
// bytes.
void PrintTo(const TSequenceCase& c, std::ostream* os) { *os << c.name; }

class SequenceWriter : public testing::TestWithParam<TSequenceCase> {};

TEST_P(SequenceWriter, WritesTheExactBytesAndReportsTheirCount) {
  const TSequenceCase& c = GetParam();
  const TBytes literals = Literals(c.literals);
  TBytes out(c.expected.size() + 8, 0xEE);
  const std::size_t n =
      c.extended
          ? WriteLZ4eSequence(out.data(), out.data() + out.size(), c.literals, c.match, literals.data(), c.offset)
          : WriteLZ4Sequence(out.data(), out.data() + out.size(), c.literals, c.match, literals.data(), c.offset);
  ASSERT_EQ(n, c.expected.size());
  EXPECT_EQ(TBytes(out.begin(), out.begin() + n), c.expected);
  // The byte after the sequence keeps its fill, so the writer did not run on past its count.
  EXPECT_EQ(out[n], 0xEE);
  EXPECT_EQ(n, c.extended ? LZ4eSequenceSize(c.literals, c.match, c.offset) : LZ4SequenceSize(c.literals, c.match));
}

TEST_P(SequenceWriter, RefusesADestinationOneByteShort) {
  const TSequenceCase& c = GetParam();
  const TBytes literals = Literals(c.literals);
  TBytes out(c.expected.size(), 0xEE);
  // The byte at end still belongs to the vector, so an overrun shows up as a changed byte below.
  const std::uint8_t* end = out.data() + out.size() - 1;
  if (c.extended) {
    EXPECT_THROW(WriteLZ4eSequence(out.data(), end, c.literals, c.match, literals.data(), c.offset), TCodecError);
  } else {
    EXPECT_THROW(WriteLZ4Sequence(out.data(), end, c.literals, c.match, literals.data(), c.offset), TCodecError);
  }
  EXPECT_EQ(out, TBytes(out.size(), 0xEE));
}

INSTANTIATE_TEST_SUITE_P(Codec, SequenceWriter, testing::ValuesIn(kCases), [](const auto& info) {
  std::string s = info.param.name;
  // GoogleTest accepts only letters, digits and underscores in these names, and they must stay
  // distinct after the replacement.
  for (char& ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
});

}  // namespace
