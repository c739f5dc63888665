/*
 * Converts moves to long-algebraic text, compares them, reads typed integers and shortens author
 * names. MoveToNotation and MovesDiffer read the promotion through one mask, so text and
 * comparison agree on it. An author list is split at commas, and the parts go through
 * AbbreviateFirstNames, which decodes UTF-8 to code points, finds the surname from the end, cuts
 * full first names before it to initials and encodes the result again. The letter tests share one
 * locale, built on first use.
 */
#include "gui/move_texts.h"

#include <exception>
#include <locale>
#include <string_view>

namespace {

// The upper three bits are dropped, so moves that differ only there count as equal.
std::uint8_t PromotionBits(TMove move) { return move.m_ucPromotion & 0x1f; }

// UTF-8 to code points and back; author names are wide text in the design.
std::u32string ToCodePoints(const std::string& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp = c;
    std::size_t length = 1;
    if (c >= 0xF0) {
      cp = c & 0x07;
      length = 4;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      length = 3;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      length = 2;
    }
    // A sequence cut off by the end of the text is taken as a single byte, which keeps text[i + k]
    // in bounds below.
    if (i + length > text.size()) length = 1, cp = c;
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += length;
  }
  return out;
}

std::string ToUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t cp : text) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// Letter classes beyond ASCII come from a UTF-8 locale; the process's own
// locale may be "C", so one is built here without touching it.
const std::ctype<wchar_t>& WideClasses() {
  // Built once and kept for the life of the process, because the facet reference returned below is
  // valid only as long as a locale holds it.
  static const std::locale locale = [] {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      try {
        return std::locale(name);
      } catch (const std::exception&) {
      }
    }
    return std::locale::classic();
  }();
  return std::use_facet<std::ctype<wchar_t>>(locale);
}

bool IsLetter(char32_t c) { return WideClasses().is(std::ctype_base::alpha, static_cast<wchar_t>(c)); }
bool IsUpper(char32_t c) { return WideClasses().is(std::ctype_base::upper, static_cast<wchar_t>(c)); }

// Letters only, with at most one hyphen that is neither first nor last, and
// an upper-case first letter.
bool IsSurnameWord(const std::u32string& word) {
  if (word.empty() || !IsUpper(word[0])) return false;
  int hyphens = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] == U'-') {
      if (i == 0 || i + 1 == word.size() || ++hyphens > 1) return false;
    } else if (!IsLetter(word[i])) {
      return false;
    }
  }
  return true;
}

bool IsFullFirstName(const std::u32string& word) {
  // Words of one or two characters, such as "J." or "Jo", stay as written, and so does a
  // hyphenated name, since a hyphen is not a letter.
  if (word.size() <= 2 || !IsUpper(word[0])) return false;
  for (char32_t c : word)
    if (!IsLetter(c)) return false;
  return true;
}

}  // namespace

std::string MoveToNotation(TMove move, const std::uint8_t* squares) {
  const int from = move.m_ucFrom;
  const int to = move.m_ucTo;
  char sep = '-';
  std::string text;
  if (squares) {
    const std::uint8_t f = squares[from];
    const bool king = f == 0x41 || f == 0x81;
    const bool pawn = f == 0x42 || f == 0x82;
    const int fileDistance = (from & 7) > (to & 7) ? (from & 7) - (to & 7) : (to & 7) - (from & 7);
    // A king crosses more than one file only when castling: from 4 to 2 gives "0-0-0", from 4 to 6
    // "0-0".
    if (king && fileDistance > 1) return to < from ? "0-0-0" : "0-0";
    // A pawn that changes file captures even when its target square is empty, as in en passant.
    if (squares[to] != 0 || (pawn && (from & 7) != (to & 7))) sep = ':';
    if (!pawn) text += KindLetter(KindLettersBlankPawn, f & 0x1f);
  }
  // Squares count from 0 with the file in the low three bits: 12 gives 'a' + 4 and 12 / 8 + 1, so
  // "e2".
  text += static_cast<char>('a' + (from & 7));
  text += std::to_string(from / 8 + 1);
  text += sep;
  text += static_cast<char>('a' + (to & 7));
  text += std::to_string(to / 8 + 1);
  if (PromotionBits(move) != 0) text += KindLetter(KindLettersBlankPawn, PromotionBits(move));
  return text;
}

bool MovesDiffer(TMove a, TMove b) {
  return a.m_ucFrom != b.m_ucFrom || a.m_ucTo != b.m_ucTo || PromotionBits(a) != PromotionBits(b);
}

bool MoveCommentEquals(const TVariantMove& a, const TVariantMove& b) {
  return !MovesDiffer(a.m_Move, b.m_Move) && a.m_wsComment == b.m_wsComment;
}

void AddMoveCommentUnique(TRedoMoveList& list, const TRedoMoveEntry& entry) {
  // Only the moves are compared, so the entry already present keeps its own text.
  if (list.m_bUnique)
    for (const TRedoMoveEntry& present : list.m_vEntries)
      if (!MovesDiffer(present.m_Move, entry.m_Move)) return;
  list.m_vEntries.push_back(entry);
}

std::int32_t ParseIntOrDefault(const std::string& text, std::int32_t defaultValue) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return defaultValue;
  const std::size_t last = text.find_last_not_of(' ');
  const std::string trimmed = text.substr(first, last - first + 1);
  // Leading digits, as the wide-text conversion reads them (a sign allowed).
  std::size_t i = 0;
  bool negative = false;
  if (trimmed[i] == '+' || trimmed[i] == '-') negative = trimmed[i++] == '-';
  std::int64_t value = 0;
  // Stopping at the first value of 0x80000000 or more keeps the 64-bit product from overflowing,
  // however many digits follow.
  while (i < trimmed.size() && trimmed[i] >= '0' && trimmed[i] <= '9' && value < 0x80000000LL)
    value = value * 10 + (trimmed[i++] - '0');
  // A value past the range is held at the nearest limit: "3000000000" gives 2147483647,
  // "-3000000000" gives -2147483648.
  if (value > 0x7FFFFFFFLL) value = negative ? 0x80000000LL : 0x7FFFFFFFLL;
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::string AbbreviateFirstNames(const std::string& name) {
  const std::u32string text = ToCodePoints(name);
  std::vector<std::u32string> words;
  std::u32string word;
  for (char32_t c : text) {
    if (c == U' ') {
      words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  words.push_back(word);
  if (words.size() < 2) return name;
  int surname = -1;
  // Searching from the end lets a lower-case suffix follow the surname: "John Smith jr" becomes
  // "J. Smith jr".
  for (int i = static_cast<int>(words.size()) - 1; i >= 0; --i)
    if (IsSurnameWord(words[i])) {
      surname = i;
      break;
    }
  // -1 means no surname was found and 0 that nothing stands before it; either way there is nothing
  // to shorten.
  if (surname <= 0) return name;
  std::u32string out;
  for (int i = 0; i < surname; ++i) {
    if (IsFullFirstName(words[i])) {
      out += words[i][0];
      out += U". ";
    } else {
      out += words[i];
      if (i + 1 < surname) out += U' ';
    }
  }
  for (std::size_t i = static_cast<std::size_t>(surname); i < words.size(); ++i) {
    if (!out.empty() && out.back() != U' ') out += U' ';
    out += words[i];
  }
  return ToUtf8(out);
}

std::string AbbreviateAuthorList(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    // Splitting by bytes works because no byte of a multi-byte UTF-8 character equals a comma.
    if (c == ',') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool hasDigit = parts[i].find_first_of("0123456789") != std::string::npos;
    // "John Smith, Chess 1998" gives "J. Smith, Chess 1998": the part with the digit is copied
    // with its blank.
    if (hasDigit) {
      for (std::size_t k = i; k < parts.size(); ++k) {
        if (k > 0) out += ',';
        out += parts[k];
      }
      break;
    }
    if (i > 0) out += ',';
    out += AbbreviateFirstNames(parts[i]);
  }
  return out;
}
