#pragma once
// The .cp collection reader: one block per problem, with its number,
// stipulation, options, tags, variants, sort indications, position and
// expected answers, after optional "//!default #n AllSolutions" lines. A file
// whose first word is "UTF-8" is UTF-8; any other is Windows-1250. Every
// failure throws; a problem enters the collection only when read whole.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "problem/problem_file_lexer.h"

struct TChessProblem;
class TChessProblemFile;

// Words of the "//!default" lines by number of moves.
using TDefaultClauses = std::map<std::int32_t, std::set<std::string>>;

// A MOVES section starts with 255 plies to go; a longer one is refused.
inline constexpr const char* MOVES_SECTION_TOO_LONG_MESSAGE = "Moves section too long (at most 255 plies).";

// Stipulations the search can take: 1 to 599 plies.
inline constexpr std::int64_t MIN_STIPULATION_PLIES = 1;
inline constexpr std::int64_t MAX_STIPULATION_PLIES = 599;

// The plies of a direct mate (2n - 1) or selfmate (2n + 1) in n moves.
// Outside 1 to 599 plies throws TTextError "Illegal stipulation: " + the
// stipulation as written ("#0", "s#300") + " (a mate in 1 to 300 moves or a
// selfmate in 1 to 299 moves).".
std::uint16_t StipulationPlies(bool selfmate, std::int64_t moves, std::string_view movesText);

// Reads one "//!default" clause; false with the cursor unchanged when the
// next lexem is none. Throws "Incorrect 'default' clause." or "Error in
// 'default' clause.".
bool ReadDefaultClause(TTextCursor& cursor, TDefaultClauses& clauses);

// Parses one problem into a freshly constructed problem and leaves the
// cursor after its closing "}". The wide texts (description, tags,
// variants) are decoded as UTF-8 with utf8, else from Windows-1250. A
// number above 2147483647 is refused ("Problem number too large: "), and
// a FEN: line that goes on with a side to move gets, after "Closing
// bracket expected.", that it holds the placement only. With
// positionRefusal a position that reads but that no game can reach (an
// illegal FEN placement, unreachable men) does not end the reading: why
// goes there ("illegal position: " and the reason) and the problem is read
// whole, its men as written.
void ParseProblemDefinition(TChessProblem* problem, TTextCursor& cursor, bool utf8, TDefaultClauses& clauses,
                            std::string* positionRefusal = nullptr);

// The problems whose position a reader passed over, by number, with why.
using TPositionRefusals = std::map<std::int32_t, std::string>;

// Reads a whole collection text (the bytes of a file) into the collection:
// the "UTF-8" mark, the default clauses and every problem, each stored
// under its number (a later one replaces an earlier one). LF, CR LF and a
// lone CR end a line; a UTF-8 byte-order mark is skipped and makes the text
// UTF-8. The problems are built with the collection's settings. Throws as
// the parser does; the problems read before a failure stay in the
// collection.
void ReadProblemTextInto(std::string_view bytes, TChessProblemFile& collection);

// Reads the file into the collection. With the collection's
// CommentCompatibilityMode the
// path gets its "x". A file that cannot be opened is created first (a new
// collection) when asked for and the path names no file; still unopened it
// throws TTextError "Error opening file: " + path. Every other failure is
// rethrown, as the same kind of exception, with "\nwhen loading file ", the
// path and, for an error inside a problem, ", line N, problem M" appended;
// running out of memory as "Cannot allocate memory". A
// file that opens has the temporary files of interrupted saves beside it
// removed, and what it held becomes the collection's m_ReadState. With
// refusals the problems whose position no game can reach are read all the
// same and named there (ParseProblemDefinition), for a caller that reports
// them one by one.
void ReadProblemFileInto(const std::string& path, TChessProblemFile& collection, bool createWhenMissing,
                         TPositionRefusals* refusals = nullptr);
