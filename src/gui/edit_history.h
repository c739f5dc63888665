#pragma once
// The edit history of the shown problem (undo and redo of changes to its
// position, stipulation, description, variants and tags), the moves taken
// back on each problem's board that can be played again, and the history of
// visited problems for back and forward navigation. GUI thread only, except
// PopRedoMove, which solving threads call for the boards they play on.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "gui/move_texts.h"
#include "problem/variant.h"

using TVariantMap = std::map<std::string, TVariant>;
using TTagSet = std::set<std::string>;

// One entry of the edit history.
struct TEditSnapshot {
  std::uint16_t m_nPlies = 0;  // the stipulation made odd: ((plies + 1) / 2) x 2 - 1
  std::uint8_t m_ucSquares[64] = {};
  std::string m_wsDescription;
  TVariantMap m_mapVariants;
  TTagSet m_setTags;
};

struct TEditHistory {
  // Stacks (push and pop at the back) that follow whatever problem is shown.
  std::deque<std::unique_ptr<TEditSnapshot>> m_UndoStack;
  std::deque<std::unique_ptr<TEditSnapshot>> m_RedoStack;
  // Per problem id, the moves taken back that can be played again.
  std::map<std::int32_t, TRedoMoveList> m_RedoMoves;
  std::mutex m_RedoMovesMutex;  // solving threads pop from the lists
  // Visited problem ids and the index of the current entry (-1 when empty).
  std::vector<std::int32_t> m_ProblemHistory;
  std::int32_t m_nProblemHistoryPos = -1;
};

// The one edit history of the program.
TEditHistory& EditHistoryState();

// Fills the snapshot from the board and its problem.
TEditSnapshot& MakeEditSnapshot(TEditSnapshot& snapshot, const TChessboard* board);

// Pushes a snapshot of the board and its problem onto the undo stack (with
// the given description, or else the given variants, in place of the
// problem's); with clearRedo the redo stack is emptied first.
void PushEditSnapshot(const TChessboard* board, bool clearRedo, const std::string* description = nullptr,
                      const TVariantMap* variants = nullptr);
// Destroys the last undo entry (its operation failed).
void DropLastEditSnapshot();

// Commands 208 and 209.
void UndoEdit();
void RedoEdit();

// Only changes of the description or of the tags may be applied while the
// shown problem is busy.
bool CanUndoEditWhileBusy();
bool CanRedoEditWhileBusy();

bool TagMapsDiffer(const TTagSet& a, const TTagSet& b);
// Same names and, per variant, the same moves and comments in order.
bool VariantMapsEqual(const TVariantMap& a, const TVariantMap& b);

// After a move was played: when the problem's redo list ends with that move
// the entry is removed, otherwise the whole list is emptied. problemId -1
// is the shown problem.
void PopRedoMove(TMove move, std::int32_t problemId);

// Records a visit: cuts the forward part of the history, appends the id and
// returns the new current index.
std::int32_t PushProblemHistory(std::int32_t id);

// Empties both edit stacks: they belong to the problem shown, and another
// problem shown must never take its edits (navigation, new problem).
void ClearEditStacks();

// Empties the edit stacks, the redo lists and the visit history (tests and
// file commands).
void ClearEditHistory();
