/*
 * Connects the collection held in g_ProblemFile with the window's settings, engine host and
 * language, and makes new collection files and starter problems. Loading and saving both copy the
 * current engine settings into the record first, so the reader and the writer find those in force
 * at that moment. The engine host is attached after reading, when the new problems are already in
 * place.
 */
#include "gui/collection_access.h"

#include "board/board_summary.h"
#include "gui/gui_state.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "gui/window_engine_host.h"
#include "problem/chess_problem.h"
#include "problem/problem_file_reader.h"
#include "problem/problem_file_writer.h"
#include "problem/problem_relocalisation.h"

void LoadCollectionFile(const std::string& path, bool create) {
  g_ProblemFile.m_Settings = CurrentEngineSettings();
  ReadProblemFileInto(path, g_ProblemFile, create);
  AttachWindowHostToCollection();
}

void SaveCollectionFile() {
  g_ProblemFile.m_Settings = CurrentEngineSettings();
  WriteProblemFile(g_ProblemFile.m_wsPath);
}

bool CreateCollectionFile(const std::string& path, bool askBeforeReplacing) {
  return CreateNewProblemFile(path, WindowEngineHost(), askBeforeReplacing ? NEW_FILE_ASK : NEW_FILE_KEEP_EXISTING,
                              g_Settings.CommentCompatibilityMode != 0);
}

void RelocaliseLoadedProblems(std::int32_t language) {
  RelocaliseMainVariant(ShownBoardState().m_EditorCopy.m_mapVariants, language);
  const TChessProblem* shown = CurrentProblemOrNull();
  for (auto& entry : g_ProblemFile.m_mapProblems) {
    if (!entry.second) continue;
    RelocaliseMainVariant(entry.second->m_mapVariants, language);
    RelocaliseTags(entry.second, language, entry.second == shown);
  }
  // Has to follow the loop, so that the set is built from the translated tags.
  RebuildCollectionTagSet();
}

TChessProblem* MakeTwoKingsProblem(std::int32_t id) {
  auto* problem = new TChessProblem(CurrentEngineSettings());
  problem->m_nId = id;
  TChessboard* board = problem->m_pStartBoard;
  for (auto& square : board->m_ucSquares) square = EMPTY;
  board->m_ucSquares[SquareAt(4, 0)] = WHITE_KING;
  board->m_ucSquares[SquareAt(4, 7)] = BLACK_KING;
  // Comes before the next line, which copies m_nPlies into both counters; equal counters mean no
  // move has been made from the root.
  SetDirectMateMoves(problem, 2);
  board->m_usPliesLeft = board->m_usRootPlies = problem->m_nPlies;
  RecomputeChessboardSummary(board, true);
  return problem;
}
