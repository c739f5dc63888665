#pragma once
// Free-text import: the lines of a text copied from a problem database or an
// award list (names, year, prize, database ids, "#n", a FEN) read into a
// TProblemTextInfo and written into the shown problem. The paste command
// runs it when the text is no problem in problem-file notation. Texts are
// UTF-8; positions are byte offsets.

#include <cstdint>
#include <string>
#include <vector>

#include "board/chessboard.h"

struct TProblemTextInfo {
  bool m_bRecognised = false;   // at least one line was recognised
  std::string m_sFenPlacement;  // a line that is a FEN placement
  std::string m_wsNames;        // name lines, joined by ", "
  std::int32_t m_iYear = 0;     // 1000 to 2999, 0 none
  std::int16_t m_shPrize = 0;   // 1, 2 or 3, 0 none
  std::string m_wsLinks;        // link codes (P..., Y..., A..., M...), joined by ", "
  std::int32_t m_iMoves = 0;    // of a line "#n", 0 none
};

// Reads the text line by line into the info (the board is not consulted).
// Lines that match no rule are skipped. A "#n" line whose n gives no
// stipulation of 1 to 599 plies throws TTextError "Illegal stipulation: "
// ... (the text holds a stipulation the program cannot take).
void ParseProblemText(const TChessboard* board, TProblemTextInfo& info, const std::string& text);

// Writes the info into the board and its problem: the stipulation, the
// description (names, year and links joined by ", "), the tag "1st prize",
// "2nd prize" or "3rd prize", and the position. A placement the FEN reader
// refuses throws TTextError "Improper FEN code" before anything changes.
void ApplyProblemTextInfo(TChessboard* board, const TProblemTextInfo& info);

// The link code of the first line: its last word when that is "P" and
// digits ("P" + digits...) or digits only ("Y" + digits); else, when a FEN
// follows the line's first "(", "M" + TextAfterColon; else empty.
std::string FirstLineLinkCode(const std::string& line);

// The word after the first ':' (from the start without one), blanks
// skipped.
std::string TextAfterColon(const std::string& line);

// "Albrecht: n" gives "An", "PDB: Pn" gives "Pn", "Meson: n" gives "Mn";
// true when a code was found.
bool ParseSourceIdLine(const std::string& line, std::string& code);

// The offset of the first match at or after `start` of one separator
// (whitespace, '|', '(' or '/'), then '1', '2' or '|', then three digits;
// -1 when none.
int FindYearInText(const std::string& text, int start);

// Clears the pieces, then adds the text between separators (empty pieces
// included); the text after the last separator only when it is not empty.
void SplitWideString(const std::string& text, std::vector<std::string>& pieces, char separator);
