#include "gui/collection_access.h"

#include <fstream>
#include <sstream>

#include "board/board_summary.h"
#include "board/text_error.h"
#include "gui/gui_state.h"
#include "problem/chess_problem.h"
#include "problem/file_utilities.h"

namespace {

// Blanks, line ends and an optional first line "UTF-8": a collection
// without problems.
bool IsEmptyCollectionText(const std::string& text) {
  std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return true;
  if (text.compare(start, 5, "UTF-8") != 0) return false;
  return text.find_first_not_of(" \t\r\n", start + 5) == std::string::npos;
}

}  // namespace

void LoadCollectionFile(const std::string& path, bool create) {
  if (create && !IsExistingFile(path)) {
    std::ofstream out(path, std::ios::binary);
    if (out) out << "UTF-8\n";
  }
  std::ifstream in(path, std::ios::binary);
  if (!in || !IsExistingFile(path)) throw TTextError("Error opening file: " + path);
  std::ostringstream text;
  text << in.rdbuf();
  if (IsEmptyCollectionText(text.str())) return;
  // TODO(problem files): the .cp reader fills g_ProblemFile.
  throw TTextError("Reading problems from .cp files is not available yet: " + path);
}

void SaveCollectionFile() {
  // TODO(problem files): the .cp writer.
  throw TTextError("Writing .cp files is not available yet: " + g_ProblemFile.m_wsPath);
}

void RelocaliseLoadedProblems(std::int32_t language) {
  (void)language;
  // TODO(problem files): RelocaliseMainVariant and RelocaliseTags of the
  // editor's copy and of every problem, then RebuildCollectionTagSet.
}

TChessProblem* MakeTwoKingsProblem(std::int32_t id) {
  auto* problem = new TChessProblem();
  problem->m_nId = id;
  TChessboard* board = problem->m_pStartBoard;
  for (auto& square : board->m_ucSquares) square = EMPTY;
  board->m_ucSquares[SquareAt(4, 0)] = WHITE_KING;
  board->m_ucSquares[SquareAt(4, 7)] = BLACK_KING;
  SetDirectMateMoves(problem, 2);
  board->m_usPliesLeft = board->m_usRootPlies = problem->m_nPlies;
  RecomputeChessboardSummary(board, true);
  return problem;
}
