/*
 * Text helpers that work on UTF-8 strings as plain bytes: lengths and widths count bytes, and a
 * character to trim or remove is first encoded and then compared as a byte sequence. The last two
 * functions keep a description as a row of segments, and after an edit fit that row to the new
 * text from the front.
 */
#include "problem/text_utilities.h"

#include <algorithm>
#include <cstdio>

#include "platform/language.h"

namespace {

// Builds one to four bytes: the first carries the length mark and the top bits, each later one
// 0x80 and six more bits. U+00A0 gives 0xC2 0xA0. The value is not checked for being a valid code
// point.
std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

bool IsNonZeroDigit(char c) { return c >= '1' && c <= '9'; }

}  // namespace

std::string WideToAnsi(std::string_view text) { return std::string(text); }
std::string AnsiToWide(std::string_view text) { return std::string(text); }
std::string AnsiCStrToWide(const char* text) { return text ? std::string(text) : std::string(); }
std::string ExceptionTextToWide(const char* text) { return AnsiCStrToWide(text); }

std::string FormatIntZeroPadded(std::int32_t value, std::uint16_t width) {
  std::string text = std::to_string(value);
  // The zeros go before a minus sign too: -5 with width 4 becomes "00-5".
  if (width != 0 && text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::string IntToWide(std::int32_t value) { return std::to_string(value); }

std::string PadToTwoDigits(std::string_view text) {
  std::string padded(text);
  if (padded.size() < 2) padded.insert(0, 2 - padded.size(), '0');
  return padded;
}

std::string ShWordHexText(std::uint32_t shWord) {
  // Eight hexadecimal digits, the 'h' and the closing null need 10 bytes at most, so 16 are
  // enough.
  char text[16];
  std::snprintf(text, sizeof text, "%xh", shWord);
  return text;
}

std::string TrimChar(std::string_view text, char32_t character) {
  // The encoded character has at least one byte, so each loop shortens the text and ends. A text
  // made only of copies is emptied by the first loop.
  const std::string unit = EncodeUtf8(character);
  while (!text.empty() && text.substr(0, unit.size()) == unit) text.remove_prefix(unit.size());
  while (text.size() >= unit.size() && text.substr(text.size() - unit.size()) == unit) text.remove_suffix(unit.size());
  return std::string(text);
}

void SplitText(std::string_view text, char separator, std::vector<std::string>& list) {
  for (;;) {
    const auto at = text.find(separator);
    list.emplace_back(text.substr(0, at));
    // A separator at the very end leaves an empty text for one more round, so "a," gives "a" and
    // "".
    if (at == std::string_view::npos) return;
    text.remove_prefix(at + 1);
  }
}

void RemoveCharW(std::string& text, char32_t character) {
  const std::string unit = EncodeUtf8(character);
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    // A match takes all bytes of the character at once. In valid UTF-8 the sequence of one
    // character cannot begin in the middle of another, so stepping by single bytes is enough.
    if (text.compare(pos, unit.size(), unit) == 0) {
      pos += unit.size();
    } else {
      kept.push_back(text[pos++]);
    }
  }
  text.swap(kept);
}

std::string StripMoveNumbers(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // The character before is looked up in the input, not in the output, so a blank that was just
    // removed still lets a number start: "1 2 e4" gives "e4". The 1 in "0-1" follows a hyphen and
    // is kept.
    const bool startsNumber = IsNonZeroDigit(text[i]) && (i == 0 || text[i - 1] == ' ');
    if (!startsNumber) {
      out.push_back(text[i++]);
      continue;
    }
    while (i < text.size() && text[i] != '.' && text[i] != ' ') ++i;
    if (i < text.size()) ++i;  // the '.' or blank goes with the number
  }
  return out;
}

std::string MateQualitySuffix(std::uint8_t quality) {
  if (quality <= 1) return {};
  if (quality == 3) return PickLanguageText(" mat idealny", " ideal mate", " ідеальний мат");
  return PickLanguageText(" mat wzorowy", " model mate", " зразковий мат");
}

void AppendDescriptionSegment(std::vector<TDescriptionSegment>& segments, std::string text, std::string url,
                              std::string fullText) {
  segments.push_back(TDescriptionSegment{std::move(text), std::move(url), std::move(fullText)});
}

bool TrimDescriptionSegments(std::vector<TDescriptionSegment>& segments, std::string_view newText, bool force) {
  std::size_t joinedLength = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    // Offset in the joined text where this segment begins. With segments "abc" and "def" the
    // second has before = 3 and joinedLength = 6.
    const std::size_t before = joinedLength;
    const std::string& piece = segments[i].m_wsText;
    joinedLength += piece.size();
    // The segments before i agree with the new text, so only this piece is compared.
    const std::size_t shorter = std::min(joinedLength, newText.size());
    // Compares only as far as the new text reaches. For "abcde" against "abc" and "def" the second
    // piece agrees in "de", but 5 is less than 6, so it is still the segment to shorten.
    const bool agrees = shorter <= before || newText.compare(before, shorter - before, piece, 0, shorter - before) == 0;
    if (agrees && newText.size() >= joinedLength) continue;
    // Only links after segment i count here, since those would be erased; nothing has been changed
    // yet when false is returned.
    if (!force) {
      const bool laterLink = std::any_of(segments.begin() + static_cast<std::ptrdiff_t>(i) + 1, segments.end(),
                                         [](const TDescriptionSegment& s) { return !s.m_sUrl.empty(); });
      if (laterLink) return false;
    }
    // Only the segment's text is replaced, so a link that is edited itself stays a link.
    segments[i].m_wsText = std::string(newText.substr(std::min(before, newText.size())));
    segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(i) + 1, segments.end());
    return true;
  }
  return true;
}
