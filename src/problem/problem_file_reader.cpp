#include "problem/problem_file_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <sstream>
#include <vector>

#include "board/board_summary.h"
#include "board/chess_exception.h"
#include "board/move_text.h"
#include "board/reachable_material.h"
#include "board/search_context.h"
#include "board/special_heuristic_names.h"
#include "board/text_error.h"
#include "board/text_helpers.h"
#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "platform/file_fingerprint.h"
#include "platform/file_utilities.h"
#include "platform/language.h"
#include "platform/processors.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/figure_entry.h"
#include "problem/move_list_text.h"
#include "problem/position_legality.h"
#include "problem/problem_file.h"
#include "problem/problem_file_writer.h"
#include "problem/problem_relocalisation.h"
#include "problem/run_options.h"
#include "problem/shown_board_moves.h"
#include "problem/sort_indication_text.h"
#include "problem/variant_text.h"
#include "register/solved_positions_store.h"

namespace {

constexpr std::size_t SORT_INDICATIONS_PREFIX_LENGTH = 20;  // "//@SortIndications: "
constexpr std::uint16_t MOVE_TASK_PLIES = 255;
constexpr std::int64_t MAX_INT16 = 32767;
constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Wide texts of the file: UTF-8 (a malformed sequence becomes U+FFFD, so
// that no invalid text reaches the interface) or Windows-1250.
std::string DecodeFileText(std::string_view bytes, bool utf8) {
  if (!utf8) return DecodeWindows1250(bytes);
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length > 0 && i + length <= bytes.size() && IsValidUtf8(bytes.substr(i, length))) {
      text.append(bytes.substr(i, length));
      i += length;
    } else {
      text += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return text;
}

void NextToken(std::string& token, TTextCursor& cursor) { NextLexemTrimmed(token, cursor, true, false); }
void NextTokenWithLines(std::string& token, TTextCursor& cursor) { NextLexemTrimmed(token, cursor, true, true); }

bool IsSectionMarker(const std::string& lexem) {
  return lexem == "//#TAGS" || lexem == "//!VARIANTS" || lexem.starts_with("//@");
}

// The lexem after a problem's number: comment lines are skipped as before,
// but for the markers of the tag, variant and sort-indication sections.
void NextStipulationLexem(std::string& token, TTextCursor& cursor) {
  for (;;) {
    NextTokenWithLines(token, cursor);
    if (!token.starts_with("//") || IsSectionMarker(token)) return;
    // A skipped line is a comment like any other: the line ends just before
    // the cursor (at its line feed or at the end of the text).
    if (cursor.m_pComments != nullptr) {
      std::size_t end = std::min(cursor.m_nPos, cursor.m_Text.size());
      if (end > 0 && cursor.m_Text[end - 1] == '\n') --end;
      if (token.size() <= end) cursor.m_pComments->try_emplace(end - token.size(), token);
    }
  }
}

std::int16_t ClampLevels(std::int64_t value) {
  const unsigned clamped = ClampThreadCountToMachine(static_cast<unsigned>(std::min<std::int64_t>(value, 0xFFFF)));
  return static_cast<std::int16_t>(std::min<std::int64_t>(clamped, MAX_INT16));
}

struct TFlagOption {
  const char* m_szWord;
  std::uint32_t m_uBit;
};

constexpr TFlagOption FLAG_OPTIONS[] = {
    {"NOMIRROR", RO_NOMIRROR},
    {"ALLSOLUTIONS", RO_ALLSOLUTIONS},
    {"STOPONDUAL", RO_STOPONDUAL},
    {"STOPON3SOL", RO_STOPON3SOL},
    {"STOPON4SOL", RO_STOPON4SOL},
    {"MIRRORONLY", RO_MIRRORONLY},
    {"NOGLOBREG", RO_NOGLOBREG},
    {"SAFEMODE", RO_SAFEMODE},
    {"REQUIRESSYZYGY", RO_REQUIRESSYZYGY},
    {"ALLSOLUTIONSREQUIRESSYZYGY", RO_ALLSOLUTIONSREQUIRESSYZYGY},
    {"USEPREDEFINEDSETTINGS", RO_USEPREDEFINEDSETTINGS},
    {"HYBRIDBRUTEFORCE", RO_HYBRIDBRUTEFORCE},
    {"BRUTEFORCE", RO_BRUTEFORCE},
};

// THREADS n or n^m.
void ApplyThreadsOption(TChessProblem* problem, const std::string& argument) {
  const auto low = static_cast<std::int8_t>(static_cast<std::uint8_t>(LeadingNumber(argument) & 0xFF));
  SetThreadsOption(problem, low < 0 ? 255u : static_cast<unsigned>(low));
  const std::size_t caret = argument.find('^');
  if (caret == std::string::npos) return;
  const std::int64_t levels = LeadingNumber(std::string_view(argument).substr(caret + 1));
  problem->m_nLevelsOption = static_cast<std::int8_t>(std::min<std::int64_t>(ClampLevels(levels), 127));
}

// The optional depth of the GUICHECK words: a lexem of value 1 or more, else
// depth 1 and the lexem is left for the option loop.
void ApplyGuiCheckDepth(TChessProblem* problem, TTextCursor& cursor) {
  const TTextCursor before = cursor;
  std::string argument;
  NextTokenWithLines(argument, cursor);
  const std::int64_t depth = LeadingNumber(argument);
  if (depth >= 1) {
    problem->m_shGuiCheckDepth = static_cast<std::int16_t>(std::min(depth, MAX_INT16));
  } else {
    problem->m_shGuiCheckDepth = 1;
    cursor = before;
  }
}

// Step 4 of the parse: a heuristic option's text in brackets, or OFF.
void ApplySpecialHeuristicOption(TChessProblem* problem, std::uint32_t bit, const std::string& word,
                                 TTextCursor& cursor) {
  std::string lexem;
  NextToken(lexem, cursor);
  if (lexem == "(") {
    std::string& text = problem->m_mapHeuristicOptions[bit];
    for (NextToken(lexem, cursor); lexem != ")"; NextToken(lexem, cursor)) text += lexem;
  } else if (EqualsIgnoringCase(lexem, "OFF")) {
    problem->m_mapHeuristicOptions[bit] = "OFF";
  } else {
    throw TTextError("Unexpected lexem after " + QuotedInput(word) + ": " + QuotedInput(lexem) +
                     " (expected opening bracket or OFF)");
  }
}

// Step 3: one option word (upper-cased) and its argument.
void ApplyOption(TChessProblem* problem, const std::string& word, TTextCursor& cursor) {
  for (const TFlagOption& option : FLAG_OPTIONS) {
    if (word == option.m_szWord) {
      problem->m_nRunOptions |= option.m_uBit;
      return;
    }
  }
  std::string argument;
  if (word == "USEMAINVARIANTASSORTINDICATIONS") {
    problem->m_nRunOptions |= RO_USEMAINVARIANTASSORTINDICATIONS;
    problem->m_nMainVariantAsSortIndications = 1;
  } else if (word == "THREADS") {
    NextToken(argument, cursor);
    ApplyThreadsOption(problem, argument);
  } else if (word == "SCHEDULERLEVELS") {
    NextToken(argument, cursor);
    problem->m_shSchedulerLevelsOption = ClampLevels(LeadingNumber(argument));
  } else if (word == "LICHESSLEVELS") {
    NextToken(argument, cursor);
    problem->m_shLichessLevelsOption = ClampLevels(LeadingNumber(argument));
  } else if (word == "GLOBREGMB") {
    NextToken(argument, cursor);
    SetGlobRegMBOption(problem, LeadingNumber(argument));
  } else if (word == "GUICHECKBESTDEFENCEANDAUX" || word == "GUICHECK") {
    problem->m_nRunOptions |= RO_GUICHECK;
    ApplyGuiCheckDepth(problem, cursor);
  } else if (word == "GUICHECKBESTDEFENCE") {
    problem->m_nRunOptions |= RO_GUICHECKBESTDEFENCE;
    ApplyGuiCheckDepth(problem, cursor);
  } else if (word == "ONLYIFAVAIL" || word == "REQUIRES") {
    NextToken(argument, cursor);
    problem->m_setRequires.insert(argument);
  } else if (word == "ALLSOLUTIONSREQUIRES") {
    NextToken(argument, cursor);
    problem->m_setAllSolutionsRequires.insert(argument);
  } else if (word == "STOPRELAXHEURISTICSONFIRSTSOLUTION") {
    problem->m_bStopRelaxOnFirstSolution = 1;
  } else if (const std::int64_t bit = SpecialHeuristicFromName(word); bit > 0) {
    ApplySpecialHeuristicOption(problem, static_cast<std::uint32_t>(bit), word, cursor);
  } else {
    throw TTextError("Opening bracket expected { or unrecognized option encountered: " + QuotedInput(word));
  }
}

bool IsAnswerKeyword(const std::string& upper);

// A list without men: the next lexem already starts what follows the list
// (the Black list, a move sequence or an answer), as a position set up
// without White or Black men is written.
bool IsManListEmpty(const TTextCursor& cursor, bool white) {
  if (IsClosingBraceNext(cursor.Rest())) return true;
  const std::string next = ToUpperAscii(PeekLexem(cursor, false, false));
  if (white) return next == "B" || next == "BL" || next == "BLACK";
  return next == "MOVES" || IsAnswerKeyword(next);
}

// Why a FEN placement that reads is refused: what the legality test finds,
// its men then on the board. Empty when the placement itself does not read.
std::string IllegalPlacementReason(TChessboard* board, std::string_view placement) {
  TFigureCode squares[64];
  if (placement.find('{') != std::string_view::npos || !ReadFenPlacement(placement, squares)) return {};
  std::memcpy(board->m_ucSquares, squares, sizeof squares);
  try {
    CheckPositionLegality(board, true);
  } catch (const ChessException& e) {
    return "illegal position: " + e.m_sMessage;
  }
  return {};
}

// Men separated by ","; returns the lexem after the last one.
void ReadManList(TChessboard* board, TTextCursor& cursor, bool white, std::string& lexem) {
  if (IsManListEmpty(cursor, white)) {
    NextToken(lexem, cursor);
    return;
  }
  do {
    PlaceNextFigureEntry(board, cursor, white);
    NextToken(lexem, cursor);
  } while (lexem == ",");
}

// How far a move line got from a start position: every move played, or the
// text of the refusal and the moves played before it.
struct TLinePlay {
  bool m_bPlayed = false;
  std::size_t m_nMovesPlayed = 0;
  std::string m_sError;
};

// Plays the moves from the problem's start board as it stands. Every move is
// checked against the moves of the position: a text from a file never plays
// a move the rules do not allow.
TLinePlay PlayMoveLine(TChessProblem* problem, const std::vector<TMove>& moves) {
  TChessboard* start = problem->m_pStartBoard;
  start->m_usPliesLeft = start->m_usRootPlies = MOVE_TASK_PLIES;
  problem->m_pCurrentBoard = start;
  TLinePlay result;
  try {
    CheckPositionLegality(start, true);
  } catch (const ChessException& error) {
    // A position without moves to play is kept as it was written.
    result.m_bPlayed = moves.empty();
    result.m_sError = error.what();
    return result;
  }
  TChessboard* current = start;
  for (const TMove move : moves) {
    if (!TryMakeMoveOnBoard(current, move)) {
      char text[MOVE_TEXT_SIZE];
      Move2String(move, text, current->m_ucSquares[move.m_ucFrom], current->m_ucSquares[move.m_ucTo] != EMPTY);
      result.m_sError = std::string("Illegal move in Moves section: ") + text;
      return result;
    }
    current = ChildSlotOf(current);
    problem->m_pCurrentBoard = current;
    ++result.m_nMovesPlayed;
  }
  result.m_bPlayed = true;
  return result;
}

// Step 12: the moves of a game. They are played from the position written
// with them, so that a game that went on from a set-up position reads back
// as it was saved; a line that does not play from there is read as older
// files meant it, from the initial position of chess.
void ReadMoveSection(TChessProblem* problem, TTextCursor& cursor) {
  TChessboard* start = problem->m_pStartBoard;
  // A move sequence has no stipulation, whatever the header said: it is a
  // problem of type 4, so that a save writes its moves back.
  problem->m_nType = PROBLEM_MOVE_TASK;
  problem->m_nPlies = problem->m_nCurrentPlies = MOVE_TASK_PLIES;
  std::vector<TMove> moves;
  bool white = true;
  TMove move{};
  while (ParseMoveListMove(start, cursor, move, white)) {
    // The line starts with 255 plies to go: a longer one does not fit.
    if (moves.size() == MOVE_TASK_PLIES) throw TTextError(MOVES_SECTION_TOO_LONG_MESSAGE);
    moves.push_back(move);
    white = !white;
  }
  // The line's boards live in the start board's context.
  EnsureSearchContext(start);
  std::uint8_t written[64];
  std::memcpy(written, start->m_ucSquares, sizeof written);
  std::memset(start->m_ucSquares, EMPTY, sizeof start->m_ucSquares);
  SetInitialPosition(start);
  const bool initial = std::memcmp(written, start->m_ucSquares, sizeof written) == 0;
  std::memcpy(start->m_ucSquares, written, sizeof written);
  const TLinePlay fromWritten = PlayMoveLine(problem, moves);
  if (fromWritten.m_bPlayed) return;
  if (!initial) {
    std::memset(start->m_ucSquares, EMPTY, sizeof start->m_ucSquares);
    SetInitialPosition(start);
    const TLinePlay fromInitial = PlayMoveLine(problem, moves);
    if (fromInitial.m_bPlayed) return;
    // The reading that got further explains the refusal best.
    if (fromInitial.m_nMovesPlayed >= fromWritten.m_nMovesPlayed) throw ChessException(fromInitial.m_sError);
  }
  throw ChessException(fromWritten.m_sError);
}

bool IsAnswerKeyword(const std::string& upper) {
  return upper == "SOLUTION" || upper == "ANSWER" || upper == "A" || upper == "EXPECTEDSORTWHITEMOVES" ||
         upper == "SWM" || upper == "EXPECTEDSORTWHITEMOVESONLY";
}

int AnswerSquare(const std::string& text) {
  const std::string upper = ToUpperAscii(text);
  if (upper.size() < 2 || upper[0] < 'A' || upper[0] > 'H' || upper[1] < '1' || upper[1] > '8') return -1;
  return (upper[1] - '1') * 8 + (upper[0] - 'A');
}

// Step 13: one list of answers; `lexem` ends as "}" or the keyword of a
// further list.
void ReadAnswerList(TMoveList& list, TTextCursor& cursor, std::string& lexem) {
  constexpr const char* HYPHEN = "Hyphen expected to separate correct answer elements";
  NextToken(lexem, cursor);
  for (;;) {
    if (lexem == "}" || IsAnswerKeyword(ToUpperAscii(lexem))) return;
    if (lexem == ",") {
      NextToken(lexem, cursor);
      continue;
    }
    if (lexem.size() >= 2) {
      const std::string fromText = lexem.size() > 2 ? lexem.substr(1) : lexem;
      const int from = fromText.size() == 2 ? AnswerSquare(fromText) : -1;
      if (from < 0) throw TTextError("Invalid correct answer ('from' element): " + QuotedInput(lexem));
      std::string separator;
      NextToken(separator, cursor);
      if (separator != "-" && separator != ":") throw TTextError(HYPHEN);
      std::string to;
      NextIdentifier(to, cursor);
      to = ToUpperAscii(to);
      const int toSquare = to.size() == 2 || to.size() == 3 ? AnswerSquare(to) : -1;
      if (toSquare < 0) throw TTextError("Invalid correct answer ('to' element): " + QuotedInput(to));
      const std::uint8_t promotion = to.size() == 3 ? FigureTypeFromLetter(to[2]) : 0;
      list.Add(MakeMove(from, toSquare, promotion));
      NextToken(lexem, cursor);
      continue;
    }
    if (lexem != "0") throw TTextError("Invalid correct answer ('from' element): " + QuotedInput(lexem));
    NextToken(lexem, cursor);
    if (lexem != "-") throw TTextError(HYPHEN);
    NextIdentifier(lexem, cursor);
    if (lexem != "0") throw TTextError("Invalid correct answer: " + QuotedInput(lexem));
    NextToken(lexem, cursor);
    if (lexem == "-") {
      NextIdentifier(lexem, cursor);
      if (lexem != "0") throw TTextError("Invalid correct answer: " + QuotedInput(lexem));
      list.Add(MakeMove(4, 2));
      NextToken(lexem, cursor);
    } else {
      list.Add(MakeMove(4, 6));
    }
    if (lexem != "}" && lexem != ",")
      throw TTextError("Comma should separate various solutions of the problem, but encountered: " +
                       QuotedInput(lexem));
  }
}

// Where the sections of one move list stand in the text: from the keyword
// to the end of the list, blanks after it included.
struct TSectionTexts {
  std::vector<std::pair<std::size_t, std::size_t>> m_vSections;
};

// The sections of one list as they were written, each a line with its
// indentation (a tab when the section did not start its line), with the
// moves read from them. The comments inside go with the text, so that a save
// does not write them twice. A text the file's encoding would change on the
// way back is not kept: the list is then written anew.
TWrittenMoveList KeptSectionText(const TSectionTexts& texts, TTextCursor& cursor, bool utf8, const TMoveList& list) {
  TWrittenMoveList written;
  const std::string_view text = cursor.m_Text;
  for (auto [start, end] : texts.m_vSections) {
    while (end > start && IsLexemBlank(text[end - 1])) --end;
    const std::string_view section = text.substr(start, end - start);
    const bool ascii = std::all_of(section.begin(), section.end(), [](char c) { return (c & 0x80) == 0; });
    if (!ascii && !(utf8 && IsValidUtf8(section))) return {};
    std::size_t lineStart = start;
    while (lineStart > 0 && (text[lineStart - 1] == ' ' || text[lineStart - 1] == '\t')) --lineStart;
    const bool ownLine = lineStart == 0 || text[lineStart - 1] == '\n';
    if (!written.m_sText.empty()) written.m_sText += '\n';
    written.m_sText += ownLine ? std::string(text.substr(lineStart, start - lineStart)) : std::string("\t");
    written.m_sText += section;
  }
  if (cursor.m_pComments != nullptr)
    for (const auto& section : texts.m_vSections)
      std::erase_if(*cursor.m_pComments, [&section](const auto& comment) {
        return comment.first >= section.first && comment.first < section.second;
      });
  written.m_vMoves = list.m_vMoves;
  return written;
}

// LF, CR LF and a lone CR all end a line; the reader sees LF alone.
std::string NormalizeLineEnds(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r') {
      text += bytes[i];
    } else if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') {
      text += '\n';
    }
  }
  return text;
}

// Opens the file; false when it is no file or cannot be opened.
bool OpenCollectionFile(const std::string& path, std::ifstream& file) {
  if (!IsExistingFile(path)) return false;
  file.open(path, std::ios::binary);
  return file.is_open();
}

// The whole file; an allocation failure throws std::bad_alloc.
std::string ReadOpenedFile(std::ifstream& file, const std::string& path) {
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(0, std::ios::beg);
  std::string bytes;
  if (size > 0) bytes.resize(static_cast<std::size_t>(size));
  if (size < 0 || !file.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    throw TTextError("Error reading file: " + path);
  return bytes;
}

}  // namespace

std::uint16_t StipulationPlies(bool selfmate, std::int64_t moves, std::string_view movesText) {
  const std::int64_t plies = selfmate ? 2 * moves + 1 : 2 * moves - 1;
  if (plies < MIN_STIPULATION_PLIES || plies > MAX_STIPULATION_PLIES)
    throw TTextError("Illegal stipulation: " + std::string(selfmate ? "s#" : "#") + QuotedInput(movesText) +
                     " (a mate in 1 to 300 moves or a selfmate in 1 to 299 moves).");
  return static_cast<std::uint16_t>(plies);
}

bool ReadDefaultClause(TTextCursor& cursor, TDefaultClauses& clauses) {
  // Step 1: the next lexem, comment lines included
  const TTextCursor start = cursor;
  std::string lexem;
  NextLexemTrimmed(lexem, cursor, true, true);
  // Step 2: only a "//!default" line is a clause
  if (lexem.size() < 10 || !lexem.starts_with("//!default")) {
    cursor = start;
    return false;
  }
  // Step 3: it has three words
  std::vector<std::string> words;
  SplitAtBlanks(lexem, words);
  if (words.size() != 3) throw TTextError("Incorrect 'default' clause.");
  // Step 4: the second is "#" and the number of moves
  const std::int64_t moves = words[1].starts_with("#") ? LeadingNumber(std::string_view(words[1]).substr(1)) : 0;
  if (moves == 0) throw TTextError("Error in 'default' clause.");
  // Step 5: the third is the option for problems of that length
  clauses[static_cast<std::int32_t>(std::min<std::int64_t>(moves, INT32_MAX))].insert(words[2]);
  return true;
}

void ParseProblemDefinition(TChessProblem* problem, TTextCursor& cursor, bool utf8, TDefaultClauses& clauses,
                            std::string* positionRefusal) {
  TChessboard* start = problem->m_pStartBoard;
  std::string lexem;

  // Step 1: the problem's number; one cut to fit would take another's place
  NextIdentifier(lexem, cursor);
  const std::int64_t number = LeadingNumber(lexem);
  if (number > INT32_MAX)
    throw TTextError("Problem number too large: " + QuotedInput(lexem) + " (at most " + std::to_string(INT32_MAX) +
                     ").");
  problem->m_nId = static_cast<std::int32_t>(number);

  // Step 2: the stipulation, "#" or "s#" with the number of moves, else a move task. The lexem after the number is read
  // with the comment lines: a problem without stipulation is written as its bare number, and the marker lines of its
  // tags, variants and sort indications follow it.
  NextStipulationLexem(lexem, cursor);
  bool selfmate = false;
  if (lexem == "s") {
    selfmate = true;
    NextToken(lexem, cursor);
  }
  if (lexem == "#") {
    std::string movesText;
    NextIdentifier(movesText, cursor);
    const std::int64_t moves = LeadingNumber(movesText);
    const std::uint16_t plies = StipulationPlies(selfmate, moves, movesText);
    problem->m_nType = selfmate ? PROBLEM_SELFMATE : PROBLEM_DIRECT_MATE;
    problem->m_nPlies = problem->m_nCurrentPlies = plies;
    start->m_usPliesLeft = start->m_usRootPlies = plies;
    for (const std::string& word : clauses[static_cast<std::int32_t>(moves)]) {
      if (!EqualsIgnoringCase(word, "AllSolutions")) throw TTextError("Unrecognizable option: " + QuotedInput(word));
      problem->m_nRunOptions |= RO_ALLSOLUTIONS;
    }
    NextTokenWithLines(lexem, cursor);
  } else {
    problem->m_nType = PROBLEM_MOVE_TASK;
    problem->m_nPlies = problem->m_nCurrentPlies = MOVE_TASK_PLIES;
    start->m_usPliesLeft = start->m_usRootPlies = MOVE_TASK_PLIES;
  }

  // Steps 3 and 4: the options, up to the position or a marker line
  while (lexem != "{" && !IsSectionMarker(lexem)) {
    ApplyOption(problem, ToUpperAscii(lexem), cursor);
    NextTokenWithLines(lexem, cursor);
  }

  // Step 5: the tags
  if (lexem == "//#TAGS") {
    for (NextTokenWithLines(lexem, cursor); lexem.starts_with("//#"); NextTokenWithLines(lexem, cursor)) {
      std::string tag = DecodeFileText(std::string_view(lexem).substr(3), utf8);
      std::lock_guard lock(g_ProblemFileLock);
      g_AllTags.insert(tag);
      problem->m_setTags.insert(std::move(tag));
    }
  }

  // Step 6: the variants
  if (lexem == "//!VARIANTS") {
    for (;;) {
      NextTokenWithLines(lexem, cursor);
      if (!lexem.starts_with("//!")) break;
      if (lexem == "//!ENDVARIANTS") {
        NextTokenWithLines(lexem, cursor);
        break;
      }
      TVariant variant;
      ParseVariantText(variant, DecodeFileText(std::string_view(lexem).substr(3), utf8), false);
      const std::string name = variant.m_wsName;
      problem->m_mapVariants[name] = std::move(variant);
    }
  }

  // Step 7: the sort indications
  if (lexem.starts_with("//@SortIndications: ")) {
    ParseSortIndications(problem->m_SortIndications, std::string_view(lexem).substr(SORT_INDICATIONS_PREFIX_LENGTH));
    NextTokenWithLines(lexem, cursor);
  }

  // Step 8: the position opens with "{"
  if (lexem != "{") throw TTextError("Opening bracket expected.");

  // Step 9: an optional description, the rest of its line
  NextIdentifier(lexem, cursor);
  std::string keyword = ToUpperAscii(lexem);
  if (keyword == "D" || keyword == "DESC" || keyword == "DESCRIPTION") {
    NextToken(lexem, cursor);
    if (lexem != ":") throw TTextError("Colon ':' expected after description identifier.");
    const std::string_view rest = cursor.Rest();
    const std::size_t lineFeed = rest.find('\n');
    const std::string_view line = rest.substr(0, lineFeed);
    problem->m_wsDescription = TrimSpaces(DecodeFileText(line, utf8));
    cursor.m_nPos += lineFeed == std::string_view::npos ? rest.size() : lineFeed + 1;
    NextIdentifier(lexem, cursor);
    keyword = ToUpperAscii(lexem);
  }

  if (keyword == "W" || keyword == "WH" || keyword == "WHITE") {
    // Step 10: the White men, then the Black men
    NextToken(lexem, cursor);
    if (lexem != ":") throw TTextError("Colon ':' expected after white figures identifier.");
    ReadManList(start, cursor, true, lexem);
    const std::string black = ToUpperAscii(lexem);
    if (black != "B" && black != "BL" && black != "BLACK")
      throw TTextError("Black figures identifier expected (B, BL or BLACK).");
    NextToken(lexem, cursor);
    if (lexem != ":") throw TTextError("Colon expected after black figures identifier.");
    ReadManList(start, cursor, false, lexem);
  } else if (keyword == "FEN") {
    // Step 11: the position as a FEN
    NextToken(lexem, cursor);
    if (lexem != ":") throw TTextError("Colon ':' expected after FEN identifier.");
    std::string placement;
    ReadBlankDelimitedWord(placement, cursor);
    bool castlingRestricted = false, enPassant = false;
    if (placement.empty() || !ParseFen(start, placement, castlingRestricted, enPassant)) {
      std::string refusal = placement.empty() ? std::string() : IllegalPlacementReason(start, placement);
      if (positionRefusal == nullptr || refusal.empty()) throw TTextError("Improper FEN code");
      *positionRefusal = std::move(refusal);
    }
    NextToken(lexem, cursor);
    if (lexem == "w" || lexem == "b")
      throw TTextError("Closing bracket expected. A FEN: line holds the piece placement only; the side to move \"" +
                       lexem + "\" and the fields after it are not read here.");
  } else {
    throw TTextError("White figures identifier expected (W, WH or WHITE).");
  }

  // Step 12: the moves of a game played from the position
  if (ToUpperAscii(lexem) == "MOVES") {
    NextToken(lexem, cursor);
    if (lexem != ":") throw TTextError("Colon expected after Moves section start.");
    ReadMoveSection(problem, cursor);
    NextToken(lexem, cursor);
  }

  // Step 13. A problem may carry both an answer list and an expected order
  // of White's moves: each list ends at "}" or at the keyword of the next.
  // The text of every section is kept for a save to write back.
  problem->m_nRunOptions &= ~RO_EXPECTEDANSWERS;
  problem->m_lExpectedAnswers.Clear();
  TSectionTexts answerTexts, sortTexts;
  for (std::string section = ToUpperAscii(lexem); IsAnswerKeyword(section); section = ToUpperAscii(lexem)) {
    const std::size_t sectionStart = cursor.m_nPos - lexem.size();
    TMoveList* list = &problem->m_lExpectedSortWhiteMoves;
    TSectionTexts* texts = &sortTexts;
    if (section == "SOLUTION" || section == "ANSWER" || section == "A") {
      problem->m_nRunOptions |= RO_EXPECTEDANSWERS;
      list = &problem->m_lExpectedAnswers;
      texts = &answerTexts;
    } else if (section == "EXPECTEDSORTWHITEMOVESONLY") {
      problem->m_nRunOptions |= RO_EXPECTEDSORTWHITEMOVES | RO_EXPECTEDSORTWHITEMOVESONLY;
    } else {
      problem->m_nRunOptions |= RO_EXPECTEDSORTWHITEMOVES;
    }
    NextToken(lexem, cursor);
    if (lexem != ":") throw TTextError("Colon expected after correct answer identifier.");
    ReadAnswerList(*list, cursor, lexem);
    // The list ends where the lexem that closed it starts.
    texts->m_vSections.push_back({sectionStart, cursor.m_nPos - lexem.size()});
  }
  problem->m_WrittenAnswers = KeptSectionText(answerTexts, cursor, utf8, problem->m_lExpectedAnswers);
  problem->m_WrittenSortWhiteMoves = KeptSectionText(sortTexts, cursor, utf8, problem->m_lExpectedSortWhiteMoves);

  // Step 14: "}" closes the problem, whose men a game must be able to reach
  if (lexem != "}") throw TTextError("Closing bracket expected.");
  // A collection never brings in men that no game can put on the board.
  if (std::string reason = UnreachableMaterialReason(start->m_ucSquares); !reason.empty()) {
    if (positionRefusal == nullptr) throw TTextError(reason);
    if (positionRefusal->empty()) *positionRefusal = "illegal position: " + reason;
  }
  RecomputeChessboardSummary(start, true);
  // A problem of a collection gets its store when it is first shown or
  // solved (SolvedPositionsOf), tied then to this position.
  if (problem->m_SolvedPositions)
    SetStartPosition(*problem->m_SolvedPositions, start, &problem->m_bSolvedPositionsToRead);
  else
    problem->m_bSolvedPositionsToRead = 1;
}

namespace {

// Where the reader stood when it failed: the line (from 1) and the number
// of the problem being read (0 before its number was read).
struct TReadPlace {
  std::size_t m_nLine = 0;
  std::int32_t m_nProblem = 0;
};

void ReadProblemText(std::string_view bytes, TChessProblemFile& collection, TReadPlace* place,
                     TPositionRefusals* refusals);

// Written before the first problem a "//!default" line would be read as a
// default clause: a blank keeps it a comment.
std::string SavedComment(std::string_view comment, bool utf8) {
  std::string text = DecodeFileText(comment, utf8);
  if (text.starts_with("//!default")) text.insert(2, " ");
  return text;
}

// The comments recorded before the offset, each on a line of its own, as
// UTF-8; they leave the record.
std::string TakeCommentsBefore(TSkippedComments& comments, std::size_t end, bool utf8) {
  std::string text;
  auto it = comments.begin();
  for (; it != comments.end() && it->first < end; ++it) text += SavedComment(it->second, utf8) + "\n";
  comments.erase(comments.begin(), it);
  return text;
}

bool IsLineBlank(char c) { return c == ' ' || c == '\t' || static_cast<unsigned char>(c) == 0xA0; }

// The text between two problems (or before the first, or after the last)
// as it stood, blank lines included, when it holds comments; empty when it
// holds none, so that the save writes its own blank lines there. It starts
// on a line of its own: what is left of the line before, when blank, goes.
// It ends with a line break: a save writes the next header on a new line.
// Only blanks stand between the comments; a no-break byte among them
// becomes a space, as a UTF-8 save could not read it back. The comments
// leave the record.
std::string TakeCommentBlock(std::string_view text, std::size_t from, std::size_t to, TSkippedComments& comments,
                             bool utf8) {
  const auto first = comments.lower_bound(from);
  const auto last = comments.lower_bound(to);
  if (first == last) return {};
  std::size_t begin = from;
  if (begin > 0 && text[begin - 1] != '\n') {
    while (begin < first->first && IsLineBlank(text[begin])) ++begin;
    if (begin < first->first && text[begin] == '\n') ++begin;
  }
  std::size_t end = to;
  const std::size_t lastCommentEnd = std::prev(last)->first + std::prev(last)->second.size();
  while (end > lastCommentEnd && IsLineBlank(text[end - 1])) --end;
  std::string block;
  const auto appendBlanks = [&](std::size_t start, std::size_t stop) {
    for (std::size_t i = start; i < stop; ++i) block += text[i] == '\n' || text[i] == '\t' ? text[i] : ' ';
  };
  std::size_t at = begin;
  for (auto comment = first; comment != last; ++comment) {
    if (comment->first < at) continue;
    appendBlanks(at, comment->first);
    block += SavedComment(comment->second, utf8);
    at = comment->first + comment->second.size();
  }
  appendBlanks(at, end);
  if (!block.ends_with('\n')) block += '\n';
  comments.erase(first, last);
  return block;
}

// Where the next lexem starts: the problem's number.
std::size_t NextLexemStart(const TTextCursor& cursor) {
  TTextCursor copy = cursor;
  std::string token;
  NextLexem(token, copy, false, false);
  return copy.m_nPos - token.size();
}

}  // namespace

void ReadProblemTextInto(std::string_view bytes, TChessProblemFile& collection) {
  ReadProblemText(bytes, collection, nullptr, nullptr);
}

namespace {

void ReadProblemText(std::string_view bytes, TChessProblemFile& collection, TReadPlace* place,
                     TPositionRefusals* refusals) {
  // A byte-order mark, as editors write one, says the text is UTF-8.
  const bool byteOrderMark = bytes.starts_with(UTF8_BYTE_ORDER_MARK);
  if (byteOrderMark) bytes.remove_prefix(UTF8_BYTE_ORDER_MARK.size());
  const std::string text = NormalizeLineEnds(bytes);
  TSkippedComments comments;
  TTextCursor cursor{text, 0, &comments};
  // Step 4: a "UTF-8" mark (or a byte-order mark) says how the text is encoded
  while (!cursor.AtEnd() && (text[cursor.m_nPos] == ' ' || text[cursor.m_nPos] == '\t')) ++cursor.m_nPos;
  const bool utf8Mark = cursor.Rest().starts_with("UTF-8");
  if (utf8Mark) cursor.m_nPos += 5;
  const bool utf8 = utf8Mark || byteOrderMark;
  // Step 5: the default clauses
  TDefaultClauses clauses;
  while (ReadDefaultClause(cursor, clauses)) {
  }
  // Step 6: the problems, one after another
  do {
    // A problem of a collection is idle until it is shown or solved.
    auto problem = std::make_unique<TChessProblem>(IDLE_PROBLEM, collection.m_Settings);
    const std::size_t gap = cursor.m_nPos;
    const std::size_t header = NextLexemStart(cursor);
    std::string refusal;
    try {
      ParseProblemDefinition(problem.get(), cursor, utf8, clauses, refusals != nullptr ? &refusal : nullptr);
    } catch (...) {
      if (place != nullptr) {
        const std::size_t end = std::min(cursor.m_nPos, text.size());
        place->m_nLine = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n'));
        place->m_nProblem = problem->m_nId;
      }
      throw;
    }
    // Its comments: those among the default clauses one a line, the block
    // before its number as it stands, then those inside it one a line.
    problem->m_sLeadingComments = TakeCommentsBefore(comments, gap, utf8);
    problem->m_sLeadingComments += TakeCommentBlock(text, gap, header, comments, utf8);
    problem->m_sLeadingComments += TakeCommentsBefore(comments, cursor.m_nPos, utf8);
    std::lock_guard lock(g_ProblemFileLock);
    const std::int32_t id = problem->m_nId;
    if (refusals != nullptr) {
      if (refusal.empty())
        refusals->erase(id);
      else
        (*refusals)[id] = refusal;
    }
    if (const auto same = collection.m_mapProblems.find(id); same != collection.m_mapProblems.end()) {
      std::printf("WARINING: Problem id=%d redefinition - overwriting.\n", id);
      // The text written around the replaced problem stays in the file.
      if (same->second != nullptr) problem->m_sLeadingComments.insert(0, same->second->m_sLeadingComments);
    }
    const std::int32_t language = g_LanguageId.load(std::memory_order_relaxed);
    RelocaliseMainVariant(problem->m_mapVariants, language);
    RelocaliseTags(problem.get(), language, false);
    collection.InsertProblem(problem.release());
    std::printf("Problem %d read from file.\n", id);
  } while (!PeekLexem(cursor, false, false).empty());
  collection.m_sTrailingComments += TakeCommentBlock(text, cursor.m_nPos, text.size(), comments, utf8);
}

// ", line N, problem M" for an error of the reader; empty when it failed
// outside a problem.
std::string PlaceText(const TReadPlace& place) {
  if (place.m_nLine == 0) return {};
  std::string text = ", line " + std::to_string(place.m_nLine);
  if (place.m_nProblem != 0) text += ", problem " + std::to_string(place.m_nProblem);
  return text;
}

}  // namespace

void ReadProblemFileInto(const std::string& path, TChessProblemFile& collection, bool createWhenMissing,
                         TPositionRefusals* refusals) {
  // Step 1: the file name, the companion's in compatibility mode
  std::string filePath = path;
  const bool compatibility = collection.m_Settings.m_nCommentCompatibilityMode != 0;
  if (compatibility) filePath = ToggleCompanionSuffix(filePath, true);
  // Step 2: open the file, made first if it is missing and that is asked
  std::ifstream file;
  if (!OpenCollectionFile(filePath, file)) {
    if (createWhenMissing && !IsExistingFile(filePath)) CreateNewProblemFile(filePath, nullptr, 0, compatibility);
    if (!OpenCollectionFile(filePath, file)) throw TTextError("Error opening file: " + filePath);
  }
  // Temporary files that an interrupted save left beside the file go.
  RemoveStaleTempFiles(filePath);
  // Steps 3 to 7: read the bytes and the problems; a failure names the file and the place. Reading the bytes may run
  // out of memory as well.
  const std::string suffix = "\nwhen loading file " + filePath;
  TReadPlace place;
  try {
    const std::string bytes = ReadOpenedFile(file, filePath);
    file.close();
    collection.m_ReadState = FingerprintOfBytes(filePath, bytes);
    ReadProblemText(bytes, collection, &place, refusals);
  } catch (const ChessException& e) {
    throw ChessException(e.m_sMessage + suffix + PlaceText(place));
  } catch (const std::bad_alloc&) {
    throw TTextError("Cannot allocate memory" + suffix + PlaceText(place));
  } catch (const std::exception& e) {
    throw TTextError(e.what() + suffix + PlaceText(place));
  }
}
