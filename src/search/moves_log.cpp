/*
 * Writes an indented trace of the search, one line per logged move, remark or result, into a file
 * handle that the search context holds. LogMove is the writer that opens the file, through
 * OpenMovesLoggerFile; LogText and LogResult write only when a handle is already there, so a move
 * has to be logged first unless the handle was inherited. The indent comes from the board's
 * distance to the search root, which lines up a node's result with the move that led to it. Each
 * writer takes MovesLogLock and flushes after its line.
 */
#include "search/moves_log.h"

#include <cstdio>
#include <mutex>

#include "board/move_text.h"
#include "board/position_id.h"
#include "board/solve_control.h"
#include "board/special_heuristic_names.h"
#include "problem/chess_problem.h"
#include "search/special_heuristics_text.h"

namespace {

// Deeper lines are not written; the root's own results wrap above it.
constexpr std::uint16_t kDeepestLoggedPly = 600;

// Probes and per-reply checks run logging instances too, but their lines
// would bury the search's own.
bool IsSilenced(const TChessboard* b) {
  // Without a context there are no nesting counters to read, so this test has to come first.
  if (b == nullptr || b->m_pSearchContext == nullptr) return true;
  const TSearchStatePlain& st = StateOf(b);
  return st.m_Counters.m_ucQuickerMateNesting != 0 || st.m_Counters.m_ucDoubtfulCheckNesting != 0;
}

// Plies from the search root to the board, in 16 bits like the index.
std::uint16_t Depth(const TChessboard* b) { return static_cast<std::uint16_t>(b->m_usRootPlies - b->m_usPliesLeft); }

void WriteTabs(std::FILE* file, int count) {
  for (int i = 0; i < count; ++i) std::fputc('\t', file);
}

// Two plies share one number: index 0 gives "1.", index 1 gives "1 ... " and index 2 gives "2.".
std::string MoveNumberText(std::uint16_t index) {
  char text[24];
  if (index % 2 == 0)
    std::snprintf(text, sizeof text, "%d.", index / 2 + 1);
  else
    std::snprintf(text, sizeof text, "%d ... ", index / 2 + 1);
  return text;
}

std::string PositionIdText(const TChessboard* b) {
  try {
    return ToAlphanum6(TChessboardId(b->m_ucSquares));
  } catch (const TPositionIdError&) {
    // A placement without an id (the capture-only pawn) must not end the search.
    return "?";
  }
}

// Outside mode 1 the mode number alone is written. In mode 1 the relax count becomes a letter: 0
// reads "1a" and 2 reads "1c".
std::string PassText(const TChessboard* b) {
  if (b->m_ucSearchMode != 1) return std::to_string(b->m_ucSearchMode);
  char head[64];
  std::snprintf(head, sizeof head, "1%c Heur=%d HeurParams=%d ",
                static_cast<char>('a' + StateOf(b).m_Heuristics->m_ucRelaxCount),
                static_cast<std::int32_t>(b->m_uiSpecialHeuristics), b->m_iHeuristicsKey);
  return head + SpecialHeuristicsText(b, true);
}

std::int32_t ProblemNumberOf(const TSearchContext* context) {
  const TChessboard* owner = context->m_State->m_Line.m_pOwnerNode;
  return owner != nullptr && ProblemOf(owner) != nullptr ? GetProblemId(ProblemOf(owner)) : 0;
}

}  // namespace

TCriticalSection& MovesLogLock() {
  static TCriticalSection lock(1000);
  return lock;
}

// The longest name has 52 characters (19 + 11 + 7 + 11 + 4, with two eleven-character numbers), so
// 80 bytes do not cut it.
std::string MovesLogFileName(std::int32_t problemNumber, std::int32_t slot) {
  char name[80];
  std::snprintf(name, sizeof name, "MovesLogger_problem%d_thread%d.log", problemNumber, slot);
  return name;
}

void OpenMovesLoggerFile(TSearchContext* context) {
  TSearchStatePlain& st = context->m_State.m_Plain;
  if (st.m_MovesLog.m_pMovesLogFile != nullptr && st.m_MovesLog.m_nMovesLogSlot == st.m_Thread.m_shSlotId) return;
  // The handle present is not closed: a clone of this context may still
  // write into it.
  const bool otherSlotWasOpen = st.m_MovesLog.m_pMovesLogFile != nullptr;
  st.m_MovesLog.m_nMovesLogSlot = st.m_Thread.m_shSlotId;
  st.m_MovesLog.m_pMovesLogFile =
      std::fopen(MovesLogFileName(ProblemNumberOf(context), st.m_Thread.m_shSlotId).c_str(), "a");
  // The context opened this handle itself, so CloseMovesLogFile may close it.
  st.m_MovesLog.m_usSharedLogFile = 0;
  if (st.m_MovesLog.m_pMovesLogFile == nullptr) return;
  std::fputs("----------------------------------------------------\n", st.m_MovesLog.m_pMovesLogFile);
  if (otherSlotWasOpen) std::fputs("NextMultithreadingLevel analysis...\n", st.m_MovesLog.m_pMovesLogFile);
  std::fflush(st.m_MovesLog.m_pMovesLogFile);
}

void CloseMovesLogFile(TSearchContext* context) {
  std::lock_guard lock(MovesLogLock());
  TSearchStatePlain& st = context->m_State.m_Plain;
  if (st.m_MovesLog.m_pMovesLogFile != nullptr && st.m_MovesLog.m_usSharedLogFile == 0)
    std::fclose(st.m_MovesLog.m_pMovesLogFile);
  // Cleared in both cases, so that a later LogMove opens the file afresh instead of writing
  // through a closed handle.
  st.m_MovesLog.m_pMovesLogFile = nullptr;
  st.m_MovesLog.m_usSharedLogFile = 0;
}

void LogMove(const TChessboard* board, const TMove* move, bool made) {
  if (IsSilenced(board)) return;
  std::lock_guard lock(MovesLogLock());
  // With the move made the board is already one ply deeper, so 1 comes off: the first root move
  // has depth 1 and index 0. Depth 0 with made set would wrap to 65535 and be dropped by the limit
  // below.
  const std::uint16_t index = static_cast<std::uint16_t>(Depth(board) - (made ? 1 : 0));
  if (index > kDeepestLoggedPly) return;
  TSearchContext* context = board->m_pSearchContext;
  const TSearchStatePlain& st = context->m_State.m_Plain;
  // A failed open leaves the handle null, so the next logged move tries again.
  if (st.m_MovesLog.m_pMovesLogFile == nullptr || st.m_MovesLog.m_nMovesLogSlot != st.m_Thread.m_shSlotId)
    OpenMovesLoggerFile(context);
  std::FILE* file = st.m_MovesLog.m_pMovesLogFile;
  if (file == nullptr) return;

  std::string line = MoveNumberText(index);
  if (made) {
    char text[MOVE_TEXT_SIZE];
    LastMoveToText(board, text);
    line += text;
    line += ' ';
    line += PositionIdText(board);
    if (index == 0) line += " Pass " + PassText(board);
  } else if (move != nullptr && move->m_ucFrom < 64 && move->m_ucTo < 64) {
    char squares[8];
    std::snprintf(squares, sizeof squares, "%c%d-%c%d", 'a' + FileOf(move->m_ucFrom), RankOf(move->m_ucFrom) + 1,
                  'a' + FileOf(move->m_ucTo), RankOf(move->m_ucTo) + 1);
    line += squares;
  }
  // The extra tab gives a made move the indent of its node's result: at depth 1 the index is 0,
  // which makes one tab here, and LogResult writes Depth tabs, again one.
  WriteTabs(file, index + 1);
  std::fputs(line.c_str(), file);
  std::fputc('\n', file);
  std::fflush(file);
}

void LogText(const TChessboard* board, const char* text) {
  if (IsSilenced(board)) return;
  std::lock_guard lock(MovesLogLock());
  std::FILE* file = StateOf(board).m_MovesLog.m_pMovesLogFile;
  if (static_cast<std::uint16_t>(Depth(board) - 1) > kDeepestLoggedPly || file == nullptr) return;
  WriteTabs(file, Depth(board));
  std::fputs(text != nullptr ? text : "", file);
  std::fputc('\n', file);
  std::fflush(file);
}

// The number is that of the move that led to the board: at depth 3 the index is 2 and a mate reads
// "2.mate"; at depth 2 it is 1 and reads "1 ...mate".
std::string MovesLogResultText(const TChessboard* board, std::uint8_t result) {
  const std::uint16_t index = static_cast<std::uint16_t>(Depth(board) - 1);
  const int number = index / 2 + 1;
  const char* separator = index % 2 == 0 ? "." : " ...";
  const char* word = "result error";
  switch (result) {
    case 0:
      word = "no mate";
      break;
    case 1:
      word = "mate";
      break;
    case 252:
      word = "end of FindForcedMate depth";
      break;
    case 253:
      word = "position repetition";
      break;
    case 255:
      word = "doubtful";
      break;
    default:
      break;
  }
  char text[160];
  std::snprintf(text, sizeof text, "%d%s%s", number, separator, word);
  if (result != 255) return text;
  // Reasons from -32 to 0 are printed as numbers, the others by name. A value with only the top
  // bit set is -2147483648 when signed, below -32, so it still reaches the name lookup.
  const std::int32_t reason = StateOf(board).m_MovesLog.m_iDecidingHeuristic;
  char tail[96];
  if (reason == 0 || reason == -1)
    std::snprintf(tail, sizeof tail, " (%d (temp.reg.))", reason);
  else if (reason >= -32 && reason <= -2)
    std::snprintf(tail, sizeof tail, "/impossible (%d)", reason);
  else
    std::snprintf(tail, sizeof tail, " (%s)", SpecialHeuristicName(static_cast<std::uint32_t>(reason)));
  return std::string(text) + tail;
}

void LogResult(const TChessboard* board, std::uint8_t result) {
  if (IsSilenced(board)) return;
  std::lock_guard lock(MovesLogLock());
  std::FILE* file = StateOf(board).m_MovesLog.m_pMovesLogFile;
  if (static_cast<std::uint16_t>(Depth(board) - 1) > kDeepestLoggedPly || file == nullptr) return;
  const std::string text = MovesLogResultText(board, result);
  WriteTabs(file, Depth(board));
  std::fputs(text.c_str(), file);
  std::fputc('\n', file);
  std::fflush(file);
}
