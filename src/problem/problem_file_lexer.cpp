/*
 * Cuts problem text into lexems and words for the parsers, working on a cursor that holds the
 * text, an offset and an optional comment record. NextLexem is the core: it moves the caller's
 * offset, skips blanks and comments, and returns one lexem. The trimmed, identifier, figure and
 * peek readers are built on it. The blank-delimited and word readers scan the text directly, as
 * they need characters such as '/' that NextLexem refuses outside comments. The remaining helpers
 * are stateless tests and conversions on ASCII.
 */
#include "problem/problem_file_lexer.h"

#include "board/text_error.h"

namespace {

constexpr std::size_t SORT_LINE_PREFIX_LENGTH = 18;  // "//@SortIndications"

bool IsIdentifierPart(char c) { return IsAsciiAlnum(c) || c == '^' || c == '_'; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// try_emplace leaves an existing entry alone, so a comment read twice, first by a peek and then
// for real, is recorded once.
void RecordComment(const TTextCursor& cursor, std::size_t start, std::size_t end) {
  if (cursor.m_pComments != nullptr) cursor.m_pComments->try_emplace(start, cursor.m_Text.substr(start, end - start));
}

}  // namespace

bool IsLexemBlank(char c) {
  // The cast matters where char is signed: there the byte 0xA0 is -96 and would not equal 160.
  return c == '\t' || c == '\n' || c == '\r' || c == ' ' || static_cast<unsigned char>(c) == 0xA0;
}

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

void NextLexem(std::string& token, TTextCursor& cursor, bool endIsError, bool returnCommentLines) {
  const std::string_view text = cursor.m_Text;
  // A reference, so the caller's cursor moves even when an error is thrown; the collection reader
  // counts lines up to it to report the place.
  std::size_t& i = cursor.m_nPos;
  const std::size_t n = text.size();
  token.clear();
  for (;;) {
    // Step 1: skip the blanks; the end of the text ends the lexem
    while (i < n && IsLexemBlank(text[i])) ++i;
    if (i >= n) {
      if (endIsError) throw TTextError(UNEXPECTED_END_MESSAGE);
      return;
    }
    const char c = text[i];
    // Step 2: an identifier
    if (IsAsciiAlnum(c)) {
      const std::size_t start = i++;
      while (i < n && IsIdentifierPart(text[i])) ++i;
      token.assign(text.substr(start, i - start));
      return;
    }
    if (c != '/') {
      // Step 6: any other sign is a lexem of its own
      token.assign(1, c);
      ++i;
      return;
    }
    // A slash that ends the text gets '\0' here and so falls through to the lone slash error.
    const char next = i + 1 < n ? text[i + 1] : '\0';
    if (next == '*') {
      // Step 3: a block comment is kept aside and skipped
      const std::size_t close = text.find("*/", i + 2);
      RecordComment(cursor, i, close == std::string_view::npos ? n : close + 2);
      if (close == std::string_view::npos) {
        i = n;
        if (endIsError) throw TTextError(UNCLOSED_COMMENT_MESSAGE);
        return;
      }
      i = close + 2;
      continue;
    }
    if (next != '/') throw TTextError("Unexpected lexem (slash).");  // Step 5: a lone slash
    // Step 4: a line comment; the marker lines are returned when asked, the rest kept aside and skipped. A line ends at
    // LF, CR LF or a lone CR.
    const std::size_t lineFeed = text.find_first_of("\r\n", i);
    const std::size_t lineEnd = lineFeed == std::string_view::npos ? n : lineFeed;
    const char kind = i + 2 < n ? text[i + 2] : '\0';
    if (returnCommentLines && (kind == '!' || kind == '#' || kind == '@')) {
      const std::string_view line = text.substr(i, lineEnd - i);
      // Other "//@" lines stay ordinary comments, while every "//!" or "//#" line is returned.
      const bool otherAtLine =
          kind == '@' && (line.size() < SORT_LINE_PREFIX_LENGTH ||
                          !EqualsIgnoringCase(line.substr(0, SORT_LINE_PREFIX_LENGTH), "//@SortIndications"));
      if (!otherAtLine) {
        token.assign(line);
        // Steps over one character only: after CR LF the cursor stands on the LF, which the next
        // call skips as a blank.
        i = lineFeed == std::string_view::npos ? n : lineFeed + 1;
        return;
      }
    }
    RecordComment(cursor, i, lineEnd);
    if (lineFeed == std::string_view::npos) {
      i = n;
      if (endIsError) throw TTextError(UNCLOSED_COMMENT_MESSAGE);
      return;
    }
    i = lineFeed + 1;
  }
}

void NextLexemTrimmed(std::string& token, TTextCursor& cursor, bool endIsError, bool returnCommentLines) {
  NextLexem(token, cursor, endIsError, returnCommentLines);
  const std::size_t cr = token.find('\r');
  if (cr != std::string::npos) token.resize(cr);
}

void NextIdentifier(std::string& token, TTextCursor& cursor) {
  NextLexemTrimmed(token, cursor, true, false);
  // The first character decides, as NextLexem starts only identifiers with a letter or digit. The
  // refused lexem is already consumed.
  if (token.empty() || !IsAsciiAlnum(token[0]))
    throw TTextError("Alphanumeric identifier expected. Found: " + QuotedInput(token));
}

std::string PeekLexem(const TTextCursor& cursor, bool endIsError, bool returnCommentLines) {
  // The copy shares the comment record, so peeking still records the comments it passes. The
  // collection reader relies on this for comments after the last problem.
  TTextCursor copy = cursor;
  std::string token;
  NextLexem(token, copy, endIsError, returnCommentLines);
  return token;
}

// Takes '/' as it comes, which a FEN placement needs. Line ends are not skipped first, so a blank
// rest of line gives an empty word.
void ReadBlankDelimitedWord(std::string& word, TTextCursor& cursor) {
  const std::string_view text = cursor.m_Text;
  std::size_t& i = cursor.m_nPos;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::size_t start = i;
  while (i < text.size() && text[i] != '\t' && text[i] != '\n' && text[i] != '\r' && text[i] != ' ') ++i;
  word.assign(text.substr(start, i - start));
}

bool IsClosingBraceNext(std::string_view text) {
  for (const char c : text) {
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') continue;
    return c == '}';
  }
  return false;
}

// Appends without clearing the vector. "a  b " gives "a", "" and "b", so a doubled space changes
// the word count.
void SplitAtBlanks(std::string_view text, std::vector<std::string>& words) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = text.find(' ', start);
    if (space == std::string_view::npos) {
      if (start < text.size()) words.emplace_back(text.substr(start));
      return;
    }
    words.emplace_back(text.substr(start, space - start));
    start = space + 1;
  }
}

void NextWord(std::string& word, TTextCursor& cursor) {
  const std::string_view text = cursor.m_Text;
  std::size_t& i = cursor.m_nPos;
  while (i < text.size() && IsLexemBlank(text[i])) ++i;
  if (i >= text.size()) throw TTextError(UNEXPECTED_END_MESSAGE);
  const std::size_t start = i;
  while (i < text.size() && (IsAsciiAlnum(text[i]) || text[i] == '/')) ++i;
  word.assign(text.substr(start, i - start));
  while (i < text.size() && IsLexemBlank(text[i])) ++i;
  // On a normal return the cursor therefore stands on a character that is not blank.
  if (i >= text.size()) throw TTextError(UNEXPECTED_END_MESSAGE);
}

std::int64_t LeadingNumber(std::string_view text) {
  constexpr std::int64_t LIMIT = 1'000'000'000'000LL;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Capping at each digit keeps the next multiplication near 10^13, well inside 64 bits. "2^3"
    // gives 2.
    if (value > LIMIT) value = LIMIT;
  }
  return value;
}

std::string ToUpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

std::string NextFigureEntry(TTextCursor& cursor, bool white) {
  std::string entry;
  NextIdentifier(entry, cursor);
  entry = ToUpperAscii(entry);
  // Only the length is tested: "ke1" passes as "KE1" and "e4" as "E4", and the caller must still
  // check letter and square.
  if (entry.size() != 2 && entry.size() != 3)
    throw TTextError(std::string(white ? "White" : "Black") +
                     " figure specification is invalid: " + QuotedInput(entry));
  return entry;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Equal sizes keep b[i] in range in the loop below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}
