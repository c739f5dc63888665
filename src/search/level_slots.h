#pragma once
// Slot numbering of multithreading-level workers: the problem's control
// block targets one thread by its slot id, so every level must hand its
// workers ids that no other level uses.

#include <cstdint>

#include "board/chessboard.h"

// First slot id of the workers of this node's multithreading level.
std::int32_t ComputeLevelSlotBase(const TChessboard* board);

// The id belongs to this node's range: false beyond the problem's
// multithreading levels.
bool IsWithinLevelSlotRange(const TChessboard* board, std::int16_t slotId);
