#include "tablebase/root_move_filter.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/move_generators.h"
#include "problem/chess_problem.h"
#include "tablebase/search_answers.h"
#include "tablebase/tablebase_answer_check.h"
#include "tablebase/tablebase_cache.h"

namespace {

constexpr int MAX_TABLEBASE_MEN = 7;
// Room for the pseudo-legal moves of one man beyond a full list.
constexpr int MAN_MOVES_ROOM = 32;
constexpr int LEGAL_MOVES_ROOM = MAX_MOVES + MAN_MOVES_ROOM;

// The board's legal White moves; -1 when they do not fit a move list.
int LegalWhiteMoves(const TChessboard* board, TMove* out) {
  // The legal filter drops king steps for the single-queen mate heuristic;
  // the answer is about the rules alone.
  TChessboard scratch = *board;
  scratch.m_uiSpecialHeuristics = 0;
  int count = 0;
  for (const int square : board_geometry::kAllSquares) {
    if (!IsWhite(scratch.m_ucSquares[square])) continue;
    TMove man[MAN_MOVES_ROOM];
    const int n = GenerateWhiteFigureMoves(&scratch, square, man);
    if (count + n > MAX_MOVES) return -1;
    std::memcpy(out + count, man, sizeof(TMove) * static_cast<std::size_t>(n));
    count += n;
  }
  return DropIllegalWhiteMoves(&scratch, out, static_cast<std::uint8_t>(count));
}

const TTablebaseMove* FindAnswerMove(const TTablebaseResult& answer, TMove move) {
  for (const TTablebaseMove& entry : answer.m_vMoves)
    if (entry.m_ucFrom == move.m_ucFrom && entry.m_ucTo == move.m_ucTo &&
        (entry.m_ucPromotion & MOVE_PROMOTION_MASK) == move.PromotionKind())
      return &entry;
  return nullptr;
}

// A move's category is Black's result after it.
bool WhiteWinsAfter(const TTablebaseMove& move) { return move.m_cCategory == TB_LOSS; }
bool WhiteFailsAfter(const TTablebaseMove& move) { return move.m_cCategory == TB_DRAW || move.m_cCategory == TB_WIN; }

// The answer's own result is the best its moves give White: a win when some
// move wins; else, with every move decided, a draw when some move draws and
// a loss when none does. An undecided result agrees with anything.
bool AgreesWithItself(const TTablebaseResult& answer) {
  bool win = false;
  bool draw = false;
  bool undecided = false;
  for (const TTablebaseMove& move : answer.m_vMoves) {
    win = win || WhiteWinsAfter(move);
    draw = draw || move.m_cCategory == TB_DRAW;
    undecided = undecided || move.m_cCategory == TB_UNDETERMINED;
  }
  const std::int8_t own = answer.m_cCategory;
  if (own == TB_UNDETERMINED || answer.m_vMoves.empty()) return true;
  if (win) return own == TB_WIN;
  // An undecided move may be anything, but a drawing move rules out a loss.
  if (undecided) return !(draw && own == TB_LOSS);
  return own == (draw ? TB_DRAW : TB_LOSS);
}

// A win's own distance is one ply longer than the quickest win among its
// moves, as in an exact table; a move without a distance may be any, so it
// only bounds it. A distance at odds with the moves means that some of the
// moves' results are wrong. (An answer that is no win drops moves only
// beside undecided ones, whose distances say nothing.)
bool DistanceAgrees(const TTablebaseResult& answer) {
  const int own = answer.m_shDtm;
  if (answer.m_cCategory != TB_WIN || own == TB_DTM_NONE) return true;
  bool unknown = false;
  int quickest = std::numeric_limits<int>::max();
  for (const TTablebaseMove& move : answer.m_vMoves) {
    if (!WhiteWinsAfter(move)) continue;
    if (move.m_shDtm == TB_DTM_NONE)
      unknown = true;
    else
      quickest = std::min(quickest, 1 - move.m_shDtm);
  }
  if (quickest == std::numeric_limits<int>::max()) return true;
  return unknown ? own <= quickest : own == quickest;
}

// The answer names exactly the board's legal moves.
bool NamesEveryLegalMove(const TTablebaseResult& answer, const TChessboard* board) {
  TMove legal[LEGAL_MOVES_ROOM];
  const int count = LegalWhiteMoves(board, legal);
  if (count < 0 || static_cast<std::size_t>(count) != answer.m_vMoves.size()) return false;
  // The record check allows no move twice, so equal sizes and every legal
  // move named make the two sets equal.
  for (int i = 0; i < count; ++i)
    if (FindAnswerMove(answer, legal[i]) == nullptr) return false;
  return true;
}

}  // namespace

int DropRootMovesLostByTablebase(const TTablebaseResult& answer, const TChessboard* board, TMove* moves, int count) {
  if (answer.m_shCount < 0 || !IsUsableTablebaseFileRecord(answer) || !AgreesWithItself(answer) ||
      !DistanceAgrees(answer) || !NamesEveryLegalMove(answer, board) ||
      !TTablebaseAnswerCheck().AgreesWithEndings(TablebaseFenKey(board), answer))
    return count;
  int left = 0;
  for (int i = 0; i < count; ++i) {
    const TTablebaseMove* entry = FindAnswerMove(answer, moves[i]);
    if (entry != nullptr && !WhiteFailsAfter(*entry)) ++left;
  }
  // Nothing left to search would make the answer the verdict.
  if (left == 0) return count;
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const TTablebaseMove* entry = FindAnswerMove(answer, moves[i]);
    if (entry == nullptr || !WhiteFailsAfter(*entry)) moves[kept++] = moves[i];
  }
  return kept;
}

int FilterRootMovesByTablebase(const TSolveTablebase& tablebase, const TChessboard* board, TMove* moves, int count) {
  if (tablebase.m_pService == nullptr) return count;
  const TChessProblem* problem = ProblemOf(board);
  const bool searchAsks =
      tablebase.m_Settings.m_shLichessLevels > 0 || (problem != nullptr && problem->m_shLichessLevelsOption > 0);
  if (!searchAsks || TablebaseMenCount(board) > MAX_TABLEBASE_MEN || (board->m_usNodeFlags & NF_GLOBAL_REGISTER))
    return count;
  const TTablebaseEntry answer = tablebase.m_pService->Cache().FindTablebaseCacheEntry(board);
  if (!answer) return count;
  return DropRootMovesLostByTablebase(*answer, board, moves, count);
}
