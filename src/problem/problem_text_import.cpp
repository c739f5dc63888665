/*
 * Reads free text about a chess problem line by line and turns it into a stipulation, description,
 * prize tag and position. ParseProblemText tries numbered rules on each line in a fixed order and
 * only collects results in a TProblemTextInfo; ApplyProblemTextInfo is the later, separate step
 * that writes them to a board and its problem. A line taken as link code, move count, placement or
 * year goes no further, whereas a prize or source id leaves the line open to the later rules. The
 * year rule builds on FindYearInText, which reports the separator before the digits, not the
 * digits themselves.
 */
#include "problem/problem_text_import.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "board/text_error.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/problem_file_lexer.h"
#include "problem/problem_file_reader.h"
#include "problem/text_utilities.h"

namespace {

constexpr std::int64_t MIN_YEAR = 1000;
constexpr std::int64_t MAX_YEAR = 2999;
constexpr std::size_t YEAR_DIGITS = 4;

enum class TMatch { Begins, Contains };

// One wording and the place it stands for. The first matching entry wins, so order matters: "1.-2.
// Preis" also contains "2. Preis", and only the earlier entry for place 1 keeps it from counting
// as a second prize.
struct TPrizeText {
  std::int16_t m_shPlace;
  TMatch m_Match;
  std::string_view m_Text;
};

// In test order: place 1 first.
constexpr TPrizeText PRIZE_TEXTS[] = {
    {1, TMatch::Begins, "1st Prize"},     {1, TMatch::Begins, "1st Place"},     {1, TMatch::Begins, "1st-2nd Place"},
    {1, TMatch::Begins, "1st-2nd Prize"}, {1, TMatch::Begins, "1st-3rd Prize"}, {1, TMatch::Contains, "1. Preis"},
    {1, TMatch::Contains, "1. Platz"},    {1, TMatch::Begins, "1.-2. Preis"},   {2, TMatch::Begins, "2nd Prize"},
    {2, TMatch::Begins, "2nd Place"},     {2, TMatch::Begins, "2nd-3rd Place"}, {2, TMatch::Begins, "2nd-3rd Prize"},
    {2, TMatch::Begins, "2nd-4th Prize"}, {2, TMatch::Contains, "2. Preis"},    {2, TMatch::Contains, "2. Platz"},
    {2, TMatch::Begins, "2.-3. Preis"},   {3, TMatch::Begins, "3rd Prize"},     {3, TMatch::Begins, "3rd Place"},
    {3, TMatch::Begins, "3rd-4th Place"}, {3, TMatch::Begins, "3rd-4th Prize"}, {3, TMatch::Begins, "3rd-5th Prize"},
    {3, TMatch::Contains, "3. Preis"},    {3, TMatch::Contains, "3. Platz"},    {3, TMatch::Begins, "3.-4. Preis"},
};

// Indexed by place minus 1, so it must keep one tag for each of the places 1 to 3.
constexpr const char* PRIZE_TAGS[] = {"1st prize", "2nd prize", "3rd prize"};

struct TSourcePrefix {
  std::string_view m_Prefix;
  std::string_view m_CodeLetter;
};

// The letter replaces the prefix: "Meson: 123" becomes "M123". An empty letter leaves the rest of
// the line as it is.
constexpr TSourcePrefix SOURCE_PREFIXES[] = {{"Albrecht: ", "A"}, {"PDB: ", ""}, {"Meson: ", "M"}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The code point at i of UTF-8 text and the length of its sequence (a
// malformed byte counts as one character of its own).
char32_t CodePointAt(std::string_view text, std::size_t i, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[i]);
  length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // A sequence cut off by the end of the text is read as a single byte, which keeps the loop below
  // inside the text.
  if (i + length > text.size()) length = 1;
  if (length == 1) return lead;
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For
  // C2 A0 that is 2, then (2 << 6) | 0x20 = 0xA0, the no-break space.
  char32_t value = lead & (0x3F >> (length - 1));
  for (std::size_t k = 1; k < length; ++k) value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return value;
}

// \s of ECMAScript regular expressions.
bool IsEcmaWhitespace(char32_t c) {
  return c == U'\t' || c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r' || c == U' ' || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
         c == 0xFEFF;
}

bool IsYearSeparator(char32_t c) { return IsEcmaWhitespace(c) || c == U'|' || c == U'(' || c == U'/'; }

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives code points
// rather than bytes.
std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The offset just after the separator of the match at `match`.
std::size_t CandidateOf(const std::string& text, int match) {
  // The separator may take several bytes, such as a no-break space with two, so adding 1 would not
  // be enough.
  std::size_t length = 1;
  CodePointAt(text, static_cast<std::size_t>(match), length);
  return static_cast<std::size_t>(match) + length;
}

// The digits at the offset as a number (0 for none), saturated.
std::int64_t NumberAt(const std::string& text, std::size_t offset) {
  // The bounds check matters because substr throws for an offset past the end.
  return offset < text.size() ? LeadingNumber(std::string_view(text).substr(offset)) : 0;
}

bool IsYear(std::int64_t value) { return value >= MIN_YEAR && value <= MAX_YEAR; }

// The last character before the offset that is neither a blank nor a tab.
char LastMarkBefore(const std::string& text, std::size_t offset) {
  // The separator right before the number is looked at too: for "(1234" the result is '(', while
  // for ". 1234" the blank is skipped and the result is '.'.
  while (offset > 0) {
    const char c = text[--offset];
    if (c != ' ' && c != '\t') return c;
  }
  return '\0';
}

// Rule 6: the year of the line, 0 when it has none.
std::int32_t FindYearOfLine(const std::string& line) {
  std::size_t candidate = 0;
  // A line that is just a year has no separator in front, so FindYearInText would miss it; it is
  // tried from offset 0 instead. The count of four also guarantees that line[0] exists.
  const bool fourCharacters = CharacterCount(line) == YEAR_DIGITS && (line[0] == '1' || line[0] == '2');
  if (!fourCharacters) {
    const int match = FindYearInText(line, 0);
    if (match < 0) return 0;
    candidate = CandidateOf(line, match);
  }
  bool firstCandidate = true;
  // A match is not yet a year: in " 12345" four digits follow the blank, but the whole number is
  // 12345 and out of range. Each new search starts behind the last candidate, so the loop ends.
  while (!IsYear(NumberAt(line, candidate))) {
    const int match = FindYearInText(line, static_cast<int>(std::min<std::size_t>(candidate + 1, INT32_MAX)));
    if (match < 0) return 0;
    candidate = CandidateOf(line, match);
    firstCandidate = false;
  }
  const auto first = static_cast<std::int32_t>(NumberAt(line, candidate));
  if (fourCharacters && firstCandidate) return first;
  // A number after an abbreviation with a period, or a dash, comes before
  // the year: "Nr. 1234, 1987".
  const int next = FindYearInText(line, static_cast<int>(std::min<std::size_t>(candidate, INT32_MAX)));
  if (next >= 0) {
    const std::int64_t second = NumberAt(line, CandidateOf(line, next));
    const char mark = LastMarkBefore(line, candidate);
    // In "Nr. 1234, 1987" the first candidate is 1234, in range and preceded by '.', so the
    // second, 1987, is returned. Without such a mark, as in "Tourney 1950, 1987", the first number
    // stands.
    if (IsYear(second) && (mark == '.' || mark == '-')) return static_cast<std::int32_t>(second);
  }
  return first;
}

// Rule 3: the moves of a line "#n" (blanks and a sign allowed before n), 0
// when it has none.
std::int64_t MovesOfLine(const std::string& line, std::string& numberText) {
  // Returning here leaves numberText untouched; it is set only for lines that start with '#'.
  if (line.empty() || line[0] != '#') return 0;
  std::size_t i = 1;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  const std::size_t start = i;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  std::size_t end = i;
  while (end < line.size() && IsDigit(line[end])) ++end;
  // The text keeps the sign for use in a message, while the value is read from the digits alone
  // and negated afterwards: "# -3" gives "-3" and -3.
  numberText = line.substr(start, end - start);
  const std::int64_t value = LeadingNumber(std::string_view(line).substr(i, end - i));
  return negative ? -value : value;
}

void AppendJoined(std::string& list, const std::string& item) {
  if (!list.empty()) list += ", ";
  list += item;
}

// Rule 7 without P-mode: "Surname, First name" gives "First name Surname".
bool SwappedName(const std::string& line, std::string& name) {
  // The comma must be followed by a blank somewhere, but the split is at every comma, so a line
  // with three parts is refused. "Doe, Jane" gives "Jane Doe".
  if (line.find(", ") == std::string::npos) return false;
  std::vector<std::string> parts;
  SplitWideString(line, parts, ',');
  if (parts.size() != 2) return false;
  const std::string surname = TrimChar(parts[0], U' ');
  const std::string firstName = TrimChar(parts[1], U' ');
  // A part that starts with a digit is more likely a date or number than a name, so the line is
  // not taken.
  if ((!surname.empty() && IsDigit(surname[0])) || (!firstName.empty() && IsDigit(firstName[0]))) return false;
  name = firstName + " " + surname;
  return true;
}

}  // namespace

// Empty pieces between separators are kept, but one at the end is dropped: "a,,b" gives "a", ""
// and "b", "a," gives only "a", and an empty text gives no pieces.
void SplitWideString(const std::string& text, std::vector<std::string>& pieces, char separator) {
  pieces.clear();
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
}

// Returns the byte offset of the separator, or -1 if there is no match; a negative start counts as
// 0. In "Nr. 1234" the result is 3, the blank, and the digits begin at 4.
int FindYearInText(const std::string& text, int start) {
  std::size_t i = static_cast<std::size_t>(std::max(start, 0));
  // A start inside a character moves on to the next one.
  while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  while (i < text.size()) {
    std::size_t length = 1;
    const char32_t c = CodePointAt(text, i, length);
    const std::size_t digits = i + length;
    // The length test comes first because the four reads after it have no bounds check of their
    // own.
    if (IsYearSeparator(c) && digits + YEAR_DIGITS <= text.size() &&
        (text[digits] == '1' || text[digits] == '2' || text[digits] == '|') && IsDigit(text[digits + 1]) &&
        IsDigit(text[digits + 2]) && IsDigit(text[digits + 3]))
      return i <= static_cast<std::size_t>(std::numeric_limits<int>::max()) ? static_cast<int>(i) : -1;
    // Steps over whole characters, so a byte in the middle of one is not mistaken for a separator.
    i += length;
  }
  return -1;
}

// Gives only the first word after the first colon: "Meson: 123 abc" yields "123". Without a colon
// the first word of the line is taken.
std::string TextAfterColon(const std::string& line) {
  const std::string text = WideToAnsi(line);
  const std::size_t colon = text.find(':');
  std::size_t i = colon == std::string::npos ? 0 : colon + 1;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t end = text.find(' ', i);
  return AnsiToWide(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
}

// The last word is tried first, as 'P' with a digit or as digits only; a FEN in parentheses is the
// fallback. An empty result means the line holds no link code.
std::string FirstLineLinkCode(const std::string& line) {
  std::vector<std::string> pieces;
  SplitWideString(line, pieces, ' ');
  if (pieces.empty()) return {};
  const std::string& last = pieces.back();
  if (last.size() > 1 && last[0] == 'P' && IsDigit(last[1])) return last;
  if (!last.empty() && std::all_of(last.begin(), last.end(), IsDigit)) return "Y" + last;
  const std::size_t open = line.find('(');
  const std::size_t close = line.find(')');
  // A ')' before the first '(' rules the line out; a missing ')' does not.
  if (open != std::string::npos && (close == std::string::npos || open < close) &&
      IsValidFen(WideToAnsi(line.substr(open + 1))))
    return "M" + TextAfterColon(line);
  return {};
}

// Prefixes are matched exactly, with case and blank, at the start of the line. The result is false
// when no prefix fits or nothing is left to form a code.
bool ParseSourceIdLine(const std::string& line, std::string& code) {
  code.clear();
  for (const TSourcePrefix& source : SOURCE_PREFIXES) {
    if (!line.starts_with(source.m_Prefix)) continue;
    code = std::string(source.m_CodeLetter) + line.substr(source.m_Prefix.size());
    break;
  }
  return !code.empty();
}

// Results are added to whatever info already holds, so a fresh one is needed for each text. Throws
// through StipulationPlies for a bad move count, with info then partly filled.
void ParseProblemText(const TChessboard*, TProblemTextInfo& info, const std::string& text) {
  std::vector<std::string> lines;
  SplitWideString(text, lines, '\n');
  // Set when the first line gives a code starting with 'P'; it changes how rule 7 reads names for
  // the rest of the text.
  bool pMode = false;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string line = lines[n];
    // Splitting at '\n' leaves a '\r' at the end of lines from CRLF text, so it goes first;
    // otherwise it would shield the blanks before it.
    for (const char32_t c : {U'\r', U' ', U'\t', U'>'}) line = TrimChar(line, c);

    // Rule 1.
    for (const TPrizeText& prize : PRIZE_TEXTS) {
      const bool match = prize.m_Match == TMatch::Begins ? line.starts_with(prize.m_Text)
                                                         : line.find(prize.m_Text) != std::string::npos;
      if (!match) continue;
      info.m_shPrize = prize.m_shPlace;
      info.m_bRecognised = true;
      // Leaves only the prize loop: a later line "1st Prize, Tourney 1987" also gives its year
      // through rule 6.
      break;
    }

    // Rule 2.
    if (n == 0) {
      const std::string code = FirstLineLinkCode(line);
      if (!code.empty()) {
        info.m_wsLinks = code;
        pMode = code[0] == 'P';
        info.m_bRecognised = true;
        // This comes before the year rule, so a first line of digits only becomes a 'Y' code and
        // not a year.
        continue;
      }
    }

    // Rule 3. A stipulation the search cannot take is refused here, before
    // anything reaches the problem.
    std::string numberText;
    if (const std::int64_t moves = MovesOfLine(line, numberText); moves != 0) {
      // Called only for its check, which throws; the plies are worked out again in
      // ApplyProblemTextInfo.
      StipulationPlies(false, moves, numberText);
      info.m_iMoves = static_cast<std::int32_t>(moves);
      info.m_bRecognised = true;
      continue;
    }

    // Rule 4.
    std::string code;
    // Adds to the links only once the first line has given one.
    if (!info.m_wsLinks.empty() && ParseSourceIdLine(line, code)) info.m_wsLinks += ", " + code;

    // Rule 5.
    if (IsValidFenPlacement(WideToAnsi(line))) {
      info.m_sFenPlacement = WideToAnsi(line);
      info.m_bRecognised = true;
      continue;
    }

    // Rule 6.
    if (info.m_iYear == 0) {
      // Only the first year found is kept; later lines with a year go on to rule 7.
      if (const std::int32_t year = FindYearOfLine(line); year != 0) {
        info.m_iYear = year;
        info.m_bRecognised = true;
        continue;
      }
    }

    // Rule 7.
    std::string name;
    if (pMode) {
      // With a 'P' code names stand in natural order, so a line with a blank and no digits is
      // taken whole.
      if (line.find(' ') == std::string::npos || std::any_of(line.begin(), line.end(), IsDigit)) continue;
      name = line;
    } else if (!SwappedName(line, name)) {
      continue;
    }
    AppendJoined(info.m_wsNames, name);
    info.m_bRecognised = true;
  }
}

// The board may belong to no problem; then only the plies and the position are set.
void ApplyProblemTextInfo(TChessboard* board, const TProblemTextInfo& info) {
  TChessProblem* problem = ProblemOf(board);
  // Everything is checked before anything changes.
  std::uint16_t plies = 0;
  if (info.m_iMoves != 0) plies = StipulationPlies(false, info.m_iMoves, std::to_string(info.m_iMoves));
  // Must stay ahead of step 1, so that a bad position leaves the stipulation and description
  // unchanged.
  if (!info.m_sFenPlacement.empty() && !IsValidFen(info.m_sFenPlacement)) throw TTextError("Improper FEN code");

  // Step 1: the stipulation makes the problem a direct mate
  if (plies != 0) {
    if (problem) {
      problem->m_nType = PROBLEM_DIRECT_MATE;
      SetDirectMateMoves(problem, static_cast<std::uint16_t>(info.m_iMoves));
    }
    board->m_usRootPlies = board->m_usPliesLeft = plies;
  }
  // Step 2: the description from the names, the year and the links
  if (problem && (!info.m_wsNames.empty() || !info.m_wsLinks.empty() || info.m_iYear != 0)) {
    // The old description is replaced only if there is something to put in its place, in the order
    // names, year, links: "Jane Doe, 1987, P0001".
    std::string description = info.m_wsNames;
    if (info.m_iYear != 0) AppendJoined(description, IntToWide(info.m_iYear));
    if (!info.m_wsLinks.empty()) AppendJoined(description, info.m_wsLinks);
    problem->m_wsDescription = description;
  }
  // Step 3: a prize becomes its tag
  if (problem && info.m_shPrize >= 1 && info.m_shPrize <= 3) problem->m_setTags.insert(PRIZE_TAGS[info.m_shPrize - 1]);
  // Step 4: the position
  if (!info.m_sFenPlacement.empty()) {
    // ParseFen needs these two as outputs; their values are not used here.
    bool castlingRestricted = false, enPassant = false;
    ParseFen(board, info.m_sFenPlacement, castlingRestricted, enPassant);
  }
}
