/*
 * Turns a problem description into plain and link segments. SplitDescriptionLinks repeats one
 * cycle on the text still left: an upper-cased copy is searched for the earliest token, the token
 * is parsed, an address is built from the configured hosts, and IsOpenableLink decides whether it
 * becomes a link or stays text. SplitAtLiteralUrl is a simpler cut around a single written-out
 * address and passes the same check. Upper-casing touches ASCII bytes only, so an index found in
 * the copy is valid in the original text too.
 */
#include "problem/description_links.h"

#include <array>
#include <climits>

namespace {

// Compared with upper-cased text, so each entry must be in capitals. The order does not affect
// which token is found, since the search keeps the smallest position.
constexpr std::array<std::string_view, 8> TOKEN_KINDS = {"YACPDB=", "P", "A", "M", "Y", "HTTP", "G", "S"};
constexpr std::string_view YACPDB_KIND = "YACPDB=";
constexpr std::string_view HTTP_KIND = "HTTP";
constexpr std::string_view URL_PUNCTUATION = "!#$%&'()*+-./=?_";

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpperCopy(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (AsciiUpper(text[i]) != AsciiUpper(prefix[i])) return false;
  return true;
}

// Letters beyond ASCII in the scripts descriptions are written in: Latin,
// Greek and Cyrillic.
bool IsLetterCodePoint(char32_t c) {
  if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;
  // The two exceptions are the multiplication and division signs, which sit among the Latin
  // letters.
  if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
  if (c >= 0x370 && c <= 0x52F) return c != 0x375 && c != 0x37E && c != 0x387;
  return c >= 0x1E00 && c <= 0x1FFF;
}

// The code point of the UTF-8 sequence starting at text[pos] and its length;
// a malformed byte counts as one character that is no letter.
char32_t DecodeAt(std::string_view text, std::size_t pos, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  length = 1;
  if (lead < 0x80) return lead;
  // The lead byte gives the sequence length; 0 marks a continuation byte, which cannot start a
  // character.
  std::size_t count = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  // A stray or cut-off sequence yields U+FFFD, which IsLetterCodePoint does not accept, and length
  // stays 1 so that a scan can move on by one byte.
  if (count == 0 || pos + count > text.size()) return 0xFFFD;
  // Keeps the payload bits of the lead byte: for C3 A9 the mask is 0x1F, leaving 3, and the loop
  // then makes (3 << 6) | 0x29 = 0xE9.
  char32_t c = lead & (0x7F >> count);
  for (std::size_t i = 1; i < count; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (byte(pos + i) & 0x3F);
  }
  length = count;
  return c;
}

bool IsWordCharacterAt(std::string_view text, std::size_t pos, std::size_t& length) {
  const char32_t c = DecodeAt(text, pos, length);
  if (c < 0x80) return IsAsciiLetter(static_cast<char>(c)) || IsAsciiDigit(static_cast<char>(c));
  return IsLetterCodePoint(c);
}

// Whether the character that ends just before `pos` is a letter or a digit.
bool IsWordCharacterBefore(std::string_view text, std::size_t pos) {
  if (pos == 0) return false;
  // Steps back over continuation bytes to a possible lead byte, at most four bytes before pos, the
  // longest UTF-8 sequence.
  std::size_t start = pos - 1;
  while (start > 0 && pos - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  std::size_t length;
  // The decoded character must end exactly at pos. In C3 A9 A9 the walk reaches C3, whose letter
  // is two bytes long, so the stray third byte does not count as a letter.
  return IsWordCharacterAt(text, start, length) && start + length == pos;
}

bool IsUrlCharacterAt(std::string_view text, std::size_t pos, std::size_t& length) {
  if (IsWordCharacterAt(text, pos, length)) return true;
  // The failed letter test may have left a multi-byte length; punctuation is a single byte.
  length = 1;
  return URL_PUNCTUATION.find(text[pos]) != std::string_view::npos;
}

// Accepts a name of ASCII letters, digits, dots and hyphens, optionally followed by a colon and
// one to five digits. A host setting holding a slash or a blank is refused, and its codes then
// stay plain text.
bool IsPlainHost(std::string_view host) {
  const auto colon = host.find(':');
  const std::string_view name = host.substr(0, colon);
  if (name.empty()) return false;
  for (const char c : name)
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '.' && c != '-') return false;
  if (colon == std::string_view::npos) return true;
  const std::string_view port = host.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (const char c : port)
    if (!IsAsciiDigit(c)) return false;
  return true;
}

// The address a token stands for; empty when its code has no usable host.
std::string AddressOf(std::string_view tokenText, const TLinkToken& token, const TDescriptionLinkHosts& hosts) {
  // Inserts the digits as written rather than the parsed number, so leading zeros and runs too
  // long for 32 bits survive in the address.
  const auto with = [&](const char* scheme, const std::string& host, std::string_view path, std::string_view tail) {
    if (!IsPlainHost(host)) return std::string();
    return std::string(scheme) + host + std::string(path) + token.m_sDigits + std::string(tail);
  };
  // Only the YACPDB= form may start in lower case, hence the two cases for Y; the one-letter codes
  // are found as capitals only.
  switch (tokenText.front()) {
    case 'Y':
    case 'y':
      return with("http://", hosts.m_sYacpdb, "/?id=", "");
    case 'P':
      // The tail closes the quote opened in the path: P1234567 gives PROBID='P1234567'.
      return with("https://", hosts.m_sPdb, "/search.jsp?expression=PROBID='P", "'");
    case 'A':
      return with("http://", hosts.m_sAlbrecht, "/search5.php?spalten=ProblemNr&search=", "");
    case 'M':
      return with("http://", hosts.m_sMeson, "/meson/pidsearch.pl?pid=", "&type=search");
    case 'S':
      return with("https://", hosts.m_sSuperProblem, "/en/competitions/standard/annual/annual.php?ELEMENT_ID=", "");
    case 'G':
      return with("https://", hosts.m_sComments, "/comment.pl?t=2&k=", "");
    default:
      return std::string(tokenText);  // a web address stands for itself
  }
}

void AppendSegment(std::vector<TDescriptionSegment>& segments, std::string_view text, std::string url) {
  segments.push_back(TDescriptionSegment{std::string(text), std::move(url), {}});
}

}  // namespace

std::size_t FindFirstLinkToken(std::string_view upper, std::size_t from, std::string_view text) {
  std::size_t best = std::string_view::npos;
  for (const std::string_view kind : TOKEN_KINDS) {
    std::size_t pos = from;
    for (;;) {
      const std::size_t at = upper.find(kind, pos);
      // A match at or beyond the best one so far cannot win, so this kind is finished.
      if (at == std::string_view::npos || at >= best) break;
      const std::size_t after = at + kind.size();
      if (after >= upper.size()) break;  // nothing follows: this kind has no token
      if (IsWordCharacterBefore(text, at)) {
        pos = at + 1;
        continue;
      }
      bool counts;
      if (kind == YACPDB_KIND) {
        counts = IsAsciiDigit(upper[after]);
      } else if (kind == HTTP_KIND) {
        // Skips the S of HTTPS. The index is at most the text's size, so substr yields an empty
        // view at the end instead of throwing.
        const std::size_t scheme = upper[after] == 'S' ? after + 1 : after;
        counts = upper.substr(scheme, 3) == "://";
      } else {
        counts = IsAsciiDigit(upper[after]) && text[at] == kind.front();
      }
      if (counts) {
        best = at;
        break;
      }
      pos = kind == HTTP_KIND ? after : after + 1;
    }
  }
  return best;
}

TLinkToken ParseLinkToken(std::string_view text, std::size_t position) {
  TLinkToken token{{}, 0, position};
  const std::string_view rest = text.substr(position);
  std::size_t i;
  // Two letters are enough to tell the forms apart, because the one-letter Y code has a digit
  // next.
  if (StartsWithNoCase(rest, "ya")) {
    i = std::min(position + YACPDB_KIND.size(), text.size());
  } else if (StartsWithNoCase(rest, "http")) {
    if (StartsWithNoCase(rest, "http://")) {
      i = position + 7;
    } else if (StartsWithNoCase(rest, "https://")) {
      i = position + 8;
    } else {
      token.m_End = position + 1;
      return token;
    }
    std::size_t length;
    while (i < text.size() && IsUrlCharacterAt(text, i, length)) i += length;
    token.m_End = i;
    return token;
  } else {
    i = position + 1;
  }
  for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
    token.m_sDigits.push_back(text[i]);
    // The limit is tested before multiplying. From 214748364, digit 7 gives exactly 2147483647,
    // while digit 8 lowers the limit to 214748363 and saturates. Once saturated, the value stays
    // there.
    const int digit = text[i] - '0';
    // A long run of digits must not overflow: the value saturates.
    token.m_iNumber = token.m_iNumber > (INT32_MAX - digit) / 10 ? INT32_MAX : token.m_iNumber * 10 + digit;
  }
  token.m_End = i;
  return token;
}

bool SplitDescriptionLinks(std::string_view description, std::vector<TDescriptionSegment>& segments,
                           const TDescriptionLinkHosts& hosts) {
  const std::size_t firstNew = segments.size();
  bool madeLink = false;
  std::string plain;  // text waiting to become a plain segment
  std::string_view rest = description;
  while (!rest.empty()) {
    // The search sees only the remaining text, so a code directly after another token counts as
    // standing at the start: P12A34 gives two links.
    const std::string upper = AsciiUpperCopy(rest);
    const std::size_t at = FindFirstLinkToken(upper, 0, rest);
    if (at == std::string_view::npos) {
      plain.append(rest);
      break;
    }
    const TLinkToken token = ParseLinkToken(rest, at);
    const std::string_view tokenText = rest.substr(at, token.m_End - at);
    const std::string address = AddressOf(tokenText, token, hosts);
    // Text before the token joins any refused tokens already waiting, so neighbouring plain text
    // forms one segment. If only the A host is usable, "P1 and A2" becomes "P1 and " and the link
    // "A2".
    plain.append(rest.substr(0, at));
    if (IsOpenableLink(address)) {
      if (!plain.empty()) AppendSegment(segments, plain, {});
      plain.clear();
      AppendSegment(segments, tokenText, address);
      madeLink = true;
    } else {
      plain.append(tokenText);  // no usable address: the token stays text
    }
    // The end index is relative to the remaining text and at least 1, so each pass shortens it and
    // the loop ends.
    rest.remove_prefix(token.m_End);
  }
  if (!madeLink) {
    segments.resize(firstNew);
    return false;
  }
  if (!plain.empty()) AppendSegment(segments, plain, {});
  return true;
}

bool SplitAtLiteralUrl(std::string_view description, std::vector<TDescriptionSegment>& segments) {
  const std::string upper = AsciiUpperCopy(description);
  std::size_t at = upper.find("HTTP://");
  if (at == std::string::npos) at = upper.find("HTTPS://");
  if (at == std::string::npos) return false;
  // A line end ends an address as a blank does: it never belongs to one.
  std::size_t end = description.find_first_of(" \t\r\n", at + 7);
  if (end == std::string_view::npos) end = description.size();
  const std::string_view address = description.substr(at, end - at);
  // Checked before anything is appended, so a refusal leaves the segments untouched; no later
  // address is tried.
  if (!IsOpenableLink(address)) return false;
  if (at > 0) AppendSegment(segments, description.substr(0, at), {});
  AppendSegment(segments, address, std::string(address));
  if (end < description.size()) AppendSegment(segments, description.substr(end), {});
  return true;
}

bool IsOpenableLink(std::string_view url) {
  std::size_t hostStart;
  if (StartsWithNoCase(url, "http://")) {
    hostStart = 7;
  } else if (StartsWithNoCase(url, "https://")) {
    hostStart = 8;
  } else {
    return false;
  }
  for (const char c : url) {
    // Where char is signed, bytes of non-ASCII letters would be negative and fail the
    // control-character test without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '\\' || c == '"' || c == '<' || c == '>' || c == '`') return false;
  }
  const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
  std::string_view host =
      url.substr(hostStart, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - hostStart);
  // Anything up to the last @ is user information, not host, so an address with nothing after it
  // is refused as having no host.
  if (const auto at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  return !host.empty() && host.front() != ':' && host.front() != '.';
}
