/*
 * Turns the shown position into a search address for a web problem database and hands it to the
 * opener of external addresses. SearchWebDatabase checks the database code first, then that a
 * board is shown, and passes a copy of that board with the address from the settings to
 * WebDatabaseQueryUrl. That function checks the address and wraps the text from Expression, which
 * joins one Token per man with blanks.
 */
#include "gui/web_lookup.h"

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/modal_dialogs.h"
#include "gui/settings_file.h"
#include "platform/language.h"

namespace {

std::string Token(bool white, std::uint8_t kind, int square) {
  // A square outside 0 to 63 is written as square 0, so the file and rank characters stay within a
  // to h and 1 to 8.
  if (square < 0 || square > 63) square = 0;
  // The side letters are German like the kind letters: w for weiß, s for schwarz.
  return std::string{white ? 'w' : 's', KindLetter(GermanKindLetters, kind), static_cast<char>('a' + FileOf(square)),
                     static_cast<char>('1' + RankOf(square))};
}

// The position's men: each king first, then the side's other men from a1.
std::string Expression(const TChessboard& board) {
  std::string text = Token(true, KIND_KING, board.WhiteKingSquare());
  for (const int s : board_geometry::kAllSquares) {
    const std::uint8_t code = board.m_ucSquares[s];
    // The king already opens the side's list, so it is skipped here and not written twice.
    if (IsWhite(code) && KindOf(code) != KIND_KING) text += " " + Token(true, KindOf(code), s);
  }
  text += " " + Token(false, KIND_KING, board.BlackKingSquare());
  for (const int s : board_geometry::kAllSquares) {
    const std::uint8_t code = board.m_ucSquares[s];
    if (IsBlack(code) && KindOf(code) != KIND_KING) text += " " + Token(false, KindOf(code), s);
  }
  return text;
}

}  // namespace

QUrl WebDatabaseQueryUrl(const std::string& address, const TChessboard& board) {
  QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) return QUrl();
  QString path = url.path();
  // With the slash ensured, "/pdb" gives "/pdb/search.jsp" and an empty path gives "/search.jsp".
  if (!path.endsWith('/')) path += '/';
  url.setPath(path + "search.jsp");
  // The query's own characters (=, ', blanks) are percent-encoded by QUrl.
  const QString expression = QString::fromStdString("POSITION='" + Expression(board) + "'");
  // Only the value is encoded, so the "=" after expression stays a separator: POSITION='wKg1 sKg8'
  // becomes expression=POSITION%3D%27wKg1%20sKg8%27. A query already in the address is replaced.
  url.setQuery("expression=" + QString::fromUtf8(QUrl::toPercentEncoding(expression)), QUrl::StrictMode);
  return url;
}

void SearchWebDatabase(char code) {
  if (code != 'P') {
    // Only the first database's query notation is known; a query in it sent
    // elsewhere would find nothing, so the user is told where to look.
    ShowMessageBox(g_MainWindow,
                   PickLanguageText("Pozycję można wyszukać tylko w bazie PDB (Pozycja > Znajdź pozycję w bazie PDB).",
                                    "A position can be looked up in the PDB database only (Position > Find position "
                                    "in PDB database).",
                                    "Позицію можна шукати лише в базі PDB (Позиція > Знайти позицію в базі PDB)."),
                   CaptionInformation(), MB_ICONINFORMATION);
    return;
  }
  if (!g_ShownBoard) return;
  const TChessboard board = *g_ShownBoard;
  const QUrl url = WebDatabaseQueryUrl(g_Settings.ProblemDatabaseAddress, board);
  OpenExternalUrl(url);
}
