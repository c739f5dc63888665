#pragma once
// The lexical reader shared by everything that parses .cp text: the
// collection reader and the pasted-problem import. A lexem is an identifier
// (an ASCII letter or digit followed by letters, digits, '^' and '_'), a
// whole "//!", "//#" or "//@SortIndications" line when the caller asks for
// such lines, or any other single character. Blanks are tab, line feed,
// carriage return, space and the byte 0xA0; "/* */" and "//" comments are
// skipped. Every error is thrown as TTextError with its English text.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Comments the lexer skipped, by the offset where each starts in the text
// (read again after a step back, a comment keeps its one entry).
using TSkippedComments = std::map<std::size_t, std::string>;

// A position in a text. The text must outlive the cursor; so must the
// comment record when one is given.
struct TTextCursor {
  std::string_view m_Text;
  std::size_t m_nPos = 0;
  TSkippedComments* m_pComments = nullptr;

  bool AtEnd() const { return m_nPos >= m_Text.size(); }
  std::string_view Rest() const { return m_Text.substr(m_nPos < m_Text.size() ? m_nPos : m_Text.size()); }
};

inline constexpr const char* UNEXPECTED_END_MESSAGE = "Unexpected end of file.";
inline constexpr const char* UNCLOSED_COMMENT_MESSAGE = "Unexpected end of file before comment closed.";

bool IsLexemBlank(char c);
bool IsAsciiAlnum(char c);

// One lexem. At the end of the text (also inside an unclosed comment):
// with endIsError the end-of-file errors, else an empty token. A '/' that
// starts no comment always throws "Unexpected lexem (slash).".
void NextLexem(std::string& token, TTextCursor& cursor, bool endIsError, bool returnCommentLines);
// NextLexem with the token cut at its first carriage return.
void NextLexemTrimmed(std::string& token, TTextCursor& cursor, bool endIsError, bool returnCommentLines);
// NextLexemTrimmed (end an error, comment lines skipped) that must give an
// identifier: else "Alphanumeric identifier expected. Found: " + token.
void NextIdentifier(std::string& token, TTextCursor& cursor);
// The next lexem without moving the cursor.
std::string PeekLexem(const TTextCursor& cursor, bool endIsError, bool returnCommentLines);

// Skips spaces and tabs, then takes characters up to the next tab, line
// feed, carriage return, space or the end; the cursor stops there.
void ReadBlankDelimitedWord(std::string& word, TTextCursor& cursor);
// After tabs, line feeds, carriage returns and spaces, the next character
// is '}'.
bool IsClosingBraceNext(std::string_view text);
// Splits at every space: adjacent spaces give an empty word between them, a
// space at the very end gives no last word.
void SplitAtBlanks(std::string_view text, std::vector<std::string>& words);
// Skips blanks, takes ASCII letters, digits and '/' (possibly none), skips
// the blanks after them. "Unexpected end of file." when the text ends
// before the word or after it.
void NextWord(std::string& word, TTextCursor& cursor);

// The value of the leading decimal digits, as atoi reads them (0 for none),
// saturated far beyond any value a file may meaningfully give.
std::int64_t LeadingNumber(std::string_view text);
// ASCII upper case.
std::string ToUpperAscii(std::string_view text);
// One man of a White or Black figure list, upper-cased: a figure letter and a
// square, or a square alone for a pawn. Any other length throws the lists'
// message naming the side.
std::string NextFigureEntry(TTextCursor& cursor, bool white);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
