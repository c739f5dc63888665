/*
 * Fits a problem's start board to a thread count and finds problems of the open collection by
 * position. SetThreadCount settles the count first and swaps the board only if it has to, carrying
 * position and history over. FindSamePositionProblem and BuildPositionIndex walk the shared
 * g_ProblemFile in ascending number order and hold g_ProblemFileLock while they do; SetThreadCount
 * takes no lock itself.
 */
#include "problem/problem_services.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "platform/processors.h"
#include "problem/fen.h"
#include "problem/position_legality.h"
#include "problem/problem_file.h"
#include "problem/run_options.h"

namespace {

constexpr unsigned MAX_THREAD_COUNT = 255;
constexpr std::size_t POSITION_INDEX_BUCKETS = 16;

}  // namespace

// The option is read as a signed byte: 0 to 127 decide, while 128 to 255 turn negative and leave
// the choice to preferred.
void SetThreadCount(TChessProblem* problem, std::uint8_t preferred) {
  // Step 1: the problem's option, else the caller's choice, else one thread per core
  unsigned count = static_cast<std::int8_t>(problem->m_nThreadsOption) >= 0 ? problem->m_nThreadsOption : preferred;
  // Reached with an option of 0 as well as a preferred count of 0. The cap keeps the count within
  // the uint8_t fields that store it.
  if (count == 0) count = std::min(GetNumberOfProcessorCores(false), MAX_THREAD_COUNT);

  // Step 2: nothing to do when the board already fits the count
  const TRootBoard* root = GetRootBoard(problem);
  // One thread needs no root board, so any start board will do; more threads need a root board
  // made for exactly this count.
  const bool boardFits = problem->m_pStartBoard && (count == 1 || (root && root->m_usThreadCount == count));
  if (count == problem->m_nThreadsAvailable && count == problem->m_nThreads && boardFits) return;

  // Step 3: a new start board for the count, keeping the squares and the line above them
  problem->m_nThreadsAvailable = problem->m_nThreads = static_cast<std::uint8_t>(count);
  std::uint8_t squares[64];
  // The moves a FEN says were just played go with the squares: they carry
  // the start position's castling and en-passant rights.
  TChessboard* history = nullptr;
  TMove lastMove{};
  if (problem->m_pStartBoard) {
    std::memcpy(squares, problem->m_pStartBoard->m_ucSquares, sizeof squares);
    history = problem->m_pStartBoard->m_pParent;
    lastMove = problem->m_pStartBoard->m_LastMove;
  } else {
    std::memset(squares, EMPTY, sizeof squares);
  }
  const std::uint8_t modeBits = problem->m_nModeBits;
  MakeStartBoard(problem, count, GetNumberOfProcessorCores(false));
  TChessboard* board = problem->m_pStartBoard;
  problem->m_pCurrentBoard = board;
  board->m_usPliesLeft = board->m_usRootPlies = problem->m_nPlies;
  std::memcpy(board->m_ucSquares, squares, sizeof squares);
  if (history != nullptr) {
    board->m_pParent = history;
    board->m_LastMove = lastMove;
  }
  problem->m_nModeBits = modeBits;
  if (count > 1) problem->m_nModeBits |= MODE_THREADS;
}

std::int32_t GetPreviousThreadCount(TChessProblem* problem) {
  if (problem->m_nThreads <= 1 || !problem->m_pStartBoard) return 0;
  const TRootBoard* root = GetRootBoard(problem);
  return root ? root->m_iPreviousThreadCount : 0;
}

std::string FindSamePositionProblem(std::int32_t number) {
  std::lock_guard lock(g_ProblemFileLock);
  const auto found = g_ProblemFile.m_mapProblems.find(number);
  if (found == g_ProblemFile.m_mapProblems.end() || !found->second || !found->second->m_pStartBoard) return {};
  const TChessboard* board = found->second->m_pStartBoard;
  for (const auto& [id, other] : g_ProblemFile.m_mapProblems) {
    if (!other || other == found->second || !other->m_pStartBoard) continue;
    if (std::memcmp(other->m_pStartBoard->m_ucSquares, board->m_ucSquares, sizeof board->m_ucSquares) != 0) continue;
    // Plies round up to moves: 3 plies give (3 + 1) / 2 = 2, and 4 plies also give 2.
    return FormatInt(id) + ". #" + std::to_string((other->m_nPlies + 1) / 2) + " " + other->m_wsDescription;
  }
  return {};
}

TPositionIndex BuildPositionIndex() {
  TPositionIndex index(POSITION_INDEX_BUCKETS);
  index.max_load_factor(1.0f);
  std::lock_guard lock(g_ProblemFileLock);
  // Assigning through operator[] lets a higher number replace a lower one with the same text. The
  // pointers are borrowed from the collection and must not outlive its problems.
  for (const auto& [id, problem] : g_ProblemFile.m_mapProblems)
    if (problem && problem->m_pStartBoard) index[GetFenString(problem->m_pStartBoard, true)] = problem;
  return index;
}

std::string FormatInt(std::int32_t value) { return std::to_string(value); }
