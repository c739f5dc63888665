/*
 * Trims blanks, maps figure letters to kind numbers and packs bits into file-name digits;
 * CasePatternKey gathers one bit per letter and hands the bytes to ToAlphanum5, so both must
 * number bits from the lowest of each byte.
 */
#include "board/text_helpers.h"

#include <vector>

#include "board/text_error.h"

namespace {

constexpr char FiveBitDigit(unsigned value) { return static_cast<char>(value < 10 ? '0' + value : 'a' + (value - 10)); }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // Empty or all-blank text ends here, so the search from the back always finds a character.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::uint8_t FigureTypeFromLetter(char letter) {
  switch (letter) {
    case 'K':
    case 'k':
      return 1;
    case 'P':
    case 'p':
      return 2;
    case 'B':
    case 'b':
    case 'G':
    case 'g':
      return 4;
    case 'R':
    case 'r':
    case 'W':
    case 'w':
      return 8;
    case 'Q':
    case 'q':
    case 'H':
    case 'h':
      return 12;
    case 'N':
    case 'n':
    case 'S':
    case 's':
      return 16;
    default:
      throw TTextError(std::string("Unknown figure letter: ") + letter);
  }
}

std::string ToAlphanum5(const std::uint8_t* bits, std::uint16_t bitCount) {
  std::string text;
  text.reserve((bitCount + 4) / 5);
  for (unsigned start = 0; start < bitCount; start += 5) {
    const unsigned byte = start / 8;
    const unsigned shift = start % 8;
    unsigned value = bits[byte] >> shift;
    // A group starting at bit 5, 6 or 7 continues into the next byte; one
    // starting at bit 4 does not, and its fifth bit stays 0.
    if (shift > 4 && start + (8 - shift) < bitCount) value |= static_cast<unsigned>(bits[byte + 1]) << (8 - shift);
    text.push_back(FiveBitDigit(value & 0x1f));
  }
  return text;
}

std::string CasePatternKey(std::string_view text) {
  std::vector<std::uint8_t> bits;
  std::uint16_t count = 0;
  for (const char c : text) {
    // Other characters take no bit: "a-B" sets only bit 1 of two and gives "2".
    if (!IsAsciiLetter(c)) continue;
    // A fresh zero byte every eight letters keeps bits.back() valid.
    if (count % 8 == 0) bits.push_back(0);
    if (c >= 'A' && c <= 'Z') bits.back() |= static_cast<std::uint8_t>(1u << (count % 8));
    ++count;
  }
  return ToAlphanum5(bits.data(), count);
}
