/*
 * Gathers the moves a running solve reports into one text per problem, and words the end of a
 * solve for the status line, the log and the message boxes. Both callbacks lead into
 * AddFoundSoFarMove, which fills a map keyed by problem id; FoundSoFarText copies a text out and
 * ForgetFoundSoFarText drops the entry. These accesses take GuiLocks().m_FoundText, so callbacks
 * and readers may run on different threads. The other functions keep no state here and build their
 * texts from the arguments and the current language.
 */
#include "gui/result_texts.h"

#include <map>
#include <mutex>
#include <set>

#include "board/make_white_move.h"
#include "board/move_text.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/moves_panel.h"
#include "gui/program_log.h"
#include "platform/language.h"
#include "problem/check_state.h"
#include "problem/chess_problem.h"
#include "problem/text_utilities.h"
#include "search/progress_snapshot.h"

namespace {

struct TFoundSoFar {
  // Empty until the first move arrives, which is how AddFoundSoFarMove knows that the heading is
  // still to be written.
  std::string m_sText;
  // The moves already in the text, so that a move reported twice is written once.
  std::set<TMove, TMoveLess> m_setMoves;
};

// Guarded by GuiLocks().m_FoundText.
std::map<std::int32_t, TFoundSoFar>& FoundTexts() {
  static std::map<std::int32_t, TFoundSoFar> texts;
  return texts;
}

// The board must be the position before the move: the moving man is read from the from-square, and
// a man on the to-square marks a capture. The mask 63 keeps both indexes within the 64 squares.
std::string MoveText(const TChessboard* board, TMove move) {
  char text[MOVE_TEXT_SIZE];
  Move2String(move, text, board->m_ucSquares[move.m_ucFrom & 63], board->m_ucSquares[move.m_ucTo & 63] != EMPTY);
  return text;
}

// A null text replaces the entry with an empty one, so the next move starts again with a heading.
// The first move fixes the heading's wording and language; later ones only append, giving for
// example "Solutions found so far: Qh5, Rd1".
void AddFoundSoFarMove(std::int32_t problemId, bool refutations, TMove move, const char* moveText) {
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_FoundText);
  TFoundSoFar& found = FoundTexts()[problemId];
  if (moveText == nullptr) {
    found = TFoundSoFar{};
    return;
  }
  if (!found.m_setMoves.insert(move).second) return;
  if (found.m_sText.empty())
    found.m_sText =
        refutations
            ? PickLanguageText(
                  "Znalezione dotychczas obrony: ", "Refutations found so far: ", "Знайдені досі спростування: ")
            : PickLanguageText(
                  "Znalezione dotychczas rozwiązania: ", "Solutions found so far: ", "Знайдені досі розв'язки: ");
  else
    found.m_sText += ", ";
  found.m_sText += moveText;
}

}  // namespace

void FoundSoFarCallback(const TChessProblem* problem, TMove move, const char* moveText) {
  if (problem == nullptr) return;
  AddFoundSoFarMove(problem->m_nId, problem->m_bDefenceAnalysis != 0, move, moveText);
}

// A null text is ignored here, whereas FoundSoFarCallback takes it as the order to empty the text.
void RefutationFoundCallback(std::uint32_t move, const char* moveText, std::int32_t problemId, const std::string&) {
  if (moveText != nullptr) AddFoundSoFarMove(problemId, true, TMove::FromWord(move), moveText);
}

std::string FoundSoFarText(std::int32_t problemId) {
  // The lock covers the copying of the string too. find leaves the map unchanged for an unknown
  // id, where operator[] would add an entry.
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_FoundText);
  const auto it = FoundTexts().find(problemId);
  return it == FoundTexts().end() ? std::string() : it->second.m_sText;
}

void ForgetFoundSoFarText(std::int32_t problemId) {
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_FoundText);
  FoundTexts().erase(problemId);
}

std::string NoSolutionHeading(int moves) {
  return PickLanguageText("Nie znaleziono żadnych rozwiązań dla #", "Not found any solutions for #",
                          "Не знайдено жодних розв'язків для #") +
         std::to_string(moves);
}

std::string SolveOutcomeText(bool stopped, const std::string& keys, int moves, std::uint64_t milliseconds) {
  std::string text;
  if (!stopped)
    text = keys.empty() ? NoSolutionHeading(moves) : keys;
  else if (keys.empty())
    text = PickLanguageText("Zatrzymano przed znalezieniem rozwiązania", "Stopped before any solution was found",
                            "Зупинено до знаходження розв'язку");
  else
    text = PickLanguageText("Zatrzymano; znalezione dotychczas rozwiązania: ", "Stopped; solutions found so far: ",
                            "Зупинено; знайдені досі розв'язки: ") +
           keys;
  return text + " (" + FormatSolveSeconds(milliseconds) + " sec.)";
}

std::string MainVariantPlayStoppedText(const TChessboard* board) {
  const std::string stopped =
      PickLanguageText("Odtwarzanie wariantu głównego zatrzymane przez użytkownika",
                       "Main variant play stopped by user", "Показ головного варіанта зупинено користувачем");
  if (board == nullptr || board->m_pParent == nullptr)
    return stopped + PickLanguageText(" w pozycji początkowej", " at the start position", " у початковій позиції");
  int plies = 0;
  const TChessboard* start = board;
  for (; start->m_pParent != nullptr; start = start->m_pParent) ++plies;
  // With White to move at the start, plies 1, 2 and 3 get the numbers 1, 1 and 2; with Black to
  // move they get 1, 2 and 2, since Black's opening move already uses up number 1.
  const int number = start->IsWhiteToMove() ? (plies + 1) / 2 : plies / 2 + 1;
  // White to move now means that Black made the last move, hence "1... " rather than "1. ".
  return stopped + PickLanguageText(" po ", " after ", " після ") + std::to_string(number) +
         (board->IsWhiteToMove() ? "... " : ". ") + LastMoveToString(board).m_sText;
}

void ReportThreadCompleted(const TChessProblem* problem, const std::vector<TMove>& moves, bool stopped,
                           const TChessboard* board) {
  const std::string id = std::to_string(problem->m_nId);
  // The moves are alternatives in this one position, so each is written against the same board and
  // none is played.
  const TChessboard* before = board != nullptr ? board : problem->m_pStartBoard;
  std::string keys;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (i != 0) keys += ", ";
    keys += MoveText(before, moves[i]);
  }
  std::string caption;
  std::string text;
  if (stopped) {
    caption =
        PickLanguageText("Wątek rozwiązujący problem ", "Thread solving problem ", "Потік розв'язування задачі ") + id +
        PickLanguageText(" został zatrzymany.", " has been stopped.", " зупинено.");
    text = moves.empty() ? PickLanguageText("Zatrzymano przed znalezieniem rozwiązania problemu ",
                                            "Stopped before any solution was found of the problem ",
                                            "Зупинено до знаходження розв'язку задачі ") +
                               id + ". " + problem->m_wsDescription
                         : PickLanguageText("Zatrzymano; znalezione dotychczas rozwiązania problemu ",
                                            "Stopped; solutions found so far of the problem ",
                                            "Зупинено; знайдені досі розв'язки задачі ") +
                               id + ". " + problem->m_wsDescription + ": " + keys;
  } else {
    caption = "Thread solving problem " + id + " has completed successfully.";
    text = moves.empty() ? "No solution found of the problem " + id + ". " + problem->m_wsDescription
                         : std::to_string(moves.size()) + " solution(s) found of the problem " + id + ". " +
                               problem->m_wsDescription + ": " + keys;
  }
  // The log line carries the problem's start board even when the moves were written against
  // another board.
  WriteSolveLogLine(problem->m_pStartBoard, stopped ? "Engine stopped: %s\n" : "Engine has completed: %s\n", text,
                    true);
  ShowMessageBox(g_MainWindow, text, caption, MB_ICONINFORMATION);
}

void ReportThreadError(const TChessProblem* problem, const std::string& text) {
  const std::string id = std::to_string(problem->m_nId);
  ShowMessageBox(
      g_MainWindow,
      "Thread solving problem " + id + ". \"" + problem->m_wsDescription + "\" completed with error:\n\n" + text,
      "Thread solving problem " + id + " completed with error.", MB_ICONWARNING);
}
