#include "problem/pasted_problem.h"

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "board/figure_codes.h"
#include "board/text_error.h"
#include "board/text_helpers.h"
#include "platform/code_page.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/figure_entry.h"
#include "problem/position_legality.h"
#include "problem/problem_file.h"
#include "problem/problem_file_lexer.h"
#include "problem/problem_file_reader.h"
#include "problem/sort_indication_text.h"
#include "problem/text_utilities.h"
#include "problem/variant_text.h"
#include "register/solved_positions_store.h"

namespace {

constexpr std::string_view SORT_INDICATIONS_PREFIX = "//@SortIndications: ";
constexpr std::size_t COMMENT_MARK_LENGTH = 3;  // "//#", "//!"

// Every text that reaches the problem is UTF-8.
std::string CheckedUtf8(std::string_view text) {
  if (!IsValidUtf8(text)) throw TTextError("Invalid UTF-8 text.");
  return std::string(text);
}

class TPasteReader {
 public:
  TPasteReader(TChessboard* board, std::string_view text, bool enPassant)
      : m_pBoard(board), m_pProblem(ProblemOf(board)), m_Cursor{text, 0, nullptr}, m_bEnPassant(enPassant) {}

  std::string Read();

 private:
  void Next() { NextLexemTrimmed(m_sLexem, m_Cursor, true, false); }
  // Tag, variant and sort-indication lines count only for a problem.
  void NextWithLines() { NextLexemTrimmed(m_sLexem, m_Cursor, true, m_pProblem != nullptr); }
  void ReadTags();
  void ReadVariants();
  void ReadDescription();
  void ReadFigures(bool white);

  TChessboard* m_pBoard;
  TChessProblem* m_pProblem;
  TTextCursor m_Cursor;
  bool m_bEnPassant;
  std::string m_sLexem;
  std::string m_sDescription;
};

std::string TPasteReader::Read() {
  // Step 1: an empty board (the caller saved what is restored)
  std::memset(m_pBoard->m_ucSquares, EMPTY, sizeof m_pBoard->m_ucSquares);

  // Steps 2 and 3: "#" and the number of moves
  Next();
  if (m_sLexem != "#")
    throw TTextError(PickLanguageText("Niepoprawny opis szachownicy", "Invalid chessboard definition",
                                      "Недійсне визначення шахової дошки"));
  std::string movesText;
  NextIdentifier(movesText, m_Cursor);
  const std::uint16_t plies = StipulationPlies(false, LeadingNumber(movesText), movesText);
  m_pBoard->m_usRootPlies = m_pBoard->m_usPliesLeft = plies;

  // Steps 4 to 7: the comment lines before the position: tags, variants and sort indications
  NextWithLines();
  if (m_pProblem) {
    if (m_sLexem == "//#TAGS") ReadTags();
    if (m_sLexem == "//!VARIANTS") ReadVariants();
    if (m_sLexem.starts_with(SORT_INDICATIONS_PREFIX)) {
      ParseSortIndications(m_pProblem->m_SortIndications,
                           std::string_view(m_sLexem).substr(SORT_INDICATIONS_PREFIX.size()));
      NextWithLines();
    }
  }

  // Step 8: the position opens with "{"
  if (m_sLexem != "{") throw TTextError("Opening bracket expected.");

  // Step 9: an optional description
  NextIdentifier(m_sLexem, m_Cursor);
  std::string keyword = ToUpperAscii(m_sLexem);
  if (keyword == "D" || keyword == "DESC" || keyword == "DESCRIPTION") {
    ReadDescription();
    NextIdentifier(m_sLexem, m_Cursor);
    keyword = ToUpperAscii(m_sLexem);
  }

  if (keyword == "FEN") {
    // Step 10: the position as a FEN. A refused placement leaves no two kings: the legality check below reports it.
    Next();
    if (m_sLexem != ":") throw TTextError("Colon ':' expected after FEN identifier.");
    std::string placement;
    NextWord(placement, m_Cursor);
    bool castlingRestricted = false;
    ParseFen(m_pBoard, placement, castlingRestricted, m_bEnPassant);
    Next();
  } else {
    // Steps 11 and 12: the White men, then the Black men
    if (keyword != "W" && keyword != "WH" && keyword != "WHITE")
      throw TTextError("White figures identifier expected (W, WH or WHITE).");
    Next();
    if (m_sLexem != ":") throw TTextError("Colon ':' expected after white figures identifier.");
    ReadFigures(true);
    const std::string black = ToUpperAscii(m_sLexem);
    if (black != "B" && black != "BL" && black != "BLACK")
      throw TTextError("Black figures identifier expected (B, BL or BLACK).");
    Next();
    if (m_sLexem != ":") throw TTextError("Colon expected after black figures identifier.");
    ReadFigures(false);
  }

  // Steps 13 to 16: "}" closes a legal position, which becomes the problem's direct mate and start position
  if (m_sLexem != "}") throw TTextError("Closing bracket expected.");
  CheckPositionLegality(m_pBoard, true);
  if (m_pProblem) {
    // The text is a direct mate, whatever kind of problem it replaces.
    m_pProblem->m_nType = PROBLEM_DIRECT_MATE;
    SetDirectMateMoves(m_pProblem, static_cast<std::uint16_t>(m_pBoard->m_usRootPlies / 2 + 1));
    SetStartPosition(SolvedPositionsOf(m_pProblem), m_pBoard, &m_pProblem->m_bSolvedPositionsToRead);
  }
  return m_sDescription;
}

void TPasteReader::ReadTags() {
  m_pProblem->m_setTags.clear();
  for (NextWithLines(); m_sLexem.starts_with("//#"); NextWithLines()) {
    const std::string tag = CheckedUtf8(std::string_view(m_sLexem).substr(COMMENT_MARK_LENGTH));
    {
      std::lock_guard lock(g_ProblemFileLock);
      g_AllTags.insert(tag);
    }
    m_pProblem->m_setTags.insert(tag);
  }
}

void TPasteReader::ReadVariants() {
  m_pProblem->m_mapVariants.clear();
  for (;;) {
    NextWithLines();
    if (!m_sLexem.starts_with("//!")) return;  // the lexem goes on
    if (m_sLexem == "//!ENDVARIANTS") {
      NextWithLines();
      return;
    }
    TVariant variant;
    ParseVariantText(variant, CheckedUtf8(std::string_view(m_sLexem).substr(COMMENT_MARK_LENGTH)), true);
    const std::string name = variant.m_wsName;
    m_pProblem->m_mapVariants[name] = std::move(variant);
  }
}

void TPasteReader::ReadDescription() {
  Next();
  if (m_sLexem != ":") throw TTextError("Colon ':' expected after description identifier.");
  const std::string_view rest = m_Cursor.Rest();
  const std::size_t lineFeed = rest.find('\n');
  if (lineFeed == std::string_view::npos) throw TTextError("Invalid data");
  const std::string_view line = rest.substr(0, rest.find_first_of("\r\n"));
  m_sDescription = TrimChar(CheckedUtf8(line), U' ');
  m_Cursor.m_nPos += lineFeed + 1;
}

// At least one figure; leaves the lexem after the last one.
void TPasteReader::ReadFigures(bool white) {
  do {
    PlaceNextFigureEntry(m_pBoard, m_Cursor, white);
    Next();
  } while (m_sLexem == ",");
}

}  // namespace

std::string ReadProblemFile(TChessboard* board, std::string_view text, bool enPassantScratch) {
  TChessProblem* problem = ProblemOf(board);
  // The board is a plain record: the whole of it is put back on failure, so
  // that the summary the legality check rebuilt goes back too.
  const TChessboard savedBoard = *board;
  std::set<std::string> savedTags;
  std::map<std::string, TVariant> savedVariants;
  TSortIndications savedSortIndications;
  std::uint16_t savedPlies = 0, savedCurrentPlies = 0;
  std::uint8_t savedType = 0;
  if (problem) {
    // Moved out and back: the sort indications point into their own list of
    // variants, whose nodes a move keeps.
    savedTags = std::exchange(problem->m_setTags, {});
    savedVariants = std::exchange(problem->m_mapVariants, {});
    savedSortIndications = std::exchange(problem->m_SortIndications, {});
    savedPlies = problem->m_nPlies;
    savedCurrentPlies = problem->m_nCurrentPlies;
    savedType = problem->m_nType;
  }
  try {
    return TPasteReader(board, text, enPassantScratch).Read();
  } catch (...) {
    *board = savedBoard;
    if (problem) {
      problem->m_setTags = std::move(savedTags);
      problem->m_mapVariants = std::move(savedVariants);
      problem->m_SortIndications = std::move(savedSortIndications);
      problem->m_nPlies = savedPlies;
      problem->m_nCurrentPlies = savedCurrentPlies;
      problem->m_nType = savedType;
    }
    throw;
  }
}
