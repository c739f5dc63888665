#include "platform/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr const char* LEGACY_CODE_PAGE = "WINDOWS-1250";
constexpr const char* REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at text[pos], or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(pos);
  std::size_t length;
  std::uint32_t codePoint;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(pos + i) & 0x3F);
  }
  if (length == 3 && (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF))) return 0;
  if (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)) return 0;
  return length;
}

class TIconv {
 public:
  TIconv(const char* to, const char* from) : m_Handle(iconv_open(to, from)) {
    if (m_Handle == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("Code page conversion is not available");
  }
  ~TIconv() { iconv_close(m_Handle); }
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;

  // Converts as much of [in, in + inLeft) as it can, appending to out. Stops at
  // the end or at the first sequence the conversion rejects; in and inLeft
  // then point at that sequence.
  void Convert(const char*& in, std::size_t& inLeft, std::string& out) {
    char buffer[1024];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      char* inPtr = const_cast<char*>(in);
      const std::size_t result = iconv(m_Handle, &inPtr, &inLeft, &outPtr, &outLeft);
      const int error = errno;
      in = inPtr;
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (result != static_cast<std::size_t>(-1)) continue;
      if (error == E2BIG) continue;
      iconv(m_Handle, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
      return;
    }
  }

 private:
  iconv_t m_Handle;
};

}  // namespace

std::string DecodeWindows1250(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  TIconv converter("UTF-8", LEGACY_CODE_PAGE);
  const char* in = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    converter.Convert(in, left, out);
    if (left == 0) break;
    out += REPLACEMENT_CHARACTER;  // a byte the code page leaves undefined
    ++in;
    --left;
  }
  return out;
}

std::string EncodeWindows1250(std::string_view utf8, char defaultChar) {
  std::string out;
  out.reserve(utf8.size());
  TIconv converter(LEGACY_CODE_PAGE, "UTF-8");
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // Hand iconv only well-formed runs, so that every rejection it reports is a
    // character that the code page lacks.
    std::size_t end = pos;
    while (end < utf8.size()) {
      const std::size_t length = Utf8SequenceLength(utf8, end);
      if (length == 0) break;
      end += length;
    }
    const char* in = utf8.data() + pos;
    std::size_t left = end - pos;
    while (left > 0) {
      converter.Convert(in, left, out);
      if (left == 0) break;
      out += defaultChar;
      const std::size_t length = Utf8SequenceLength(utf8, static_cast<std::size_t>(in - utf8.data()));
      in += length;
      left -= length;
    }
    pos = end;
    if (pos < utf8.size()) {  // a byte that starts no well-formed sequence
      out += defaultChar;
      ++pos;
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, pos);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}
