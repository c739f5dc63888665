#pragma once
// What a finished solve leaves in the problem's solved-positions store: the
// first-solution record (the key move, or none, for the plies searched) or
// the solutions record (every key move), each written to the .cpdb file at
// once; and the comparison of found key moves with expected ones.
//
// The header keeps the layout the store has always written (see
// TSolvedProblemInfo): the solve's milliseconds at offsets 12 and 36, the
// version word 988 after each.

#include <cstdint>
#include <vector>

#include "board/move.h"
#include "register/chessboard_register.h"

// Fills the first-solution record (plies, date and time now, milliseconds,
// the key move or none) and writes the file; nothing when the key move is
// the one already recorded. The promotion byte keeps its kind bits only.
// False when the file was not written (the record stays in memory).
bool RecordFirstSolution(TChessboardRegister<bool>& store, const TMove* keyMove, std::uint16_t plies,
                         std::uint32_t milliseconds);

// Fills the solutions record, makes the moves the store's key-move list and
// writes the file. False when the file was not written.
bool RecordSolutions(TChessboardRegister<bool>& store, const std::vector<TMove>& moves, std::uint16_t plies,
                     std::uint32_t milliseconds);

// The two lists name the same moves (from, to and promotion kind), however
// often each is named; two empty lists are the same.
bool SameMoveSet(const std::vector<TMove>& found, const std::vector<TMove>& expected);

// Local date and time as the records hold them: year * 10000 + month * 100
// + day, and hour * 10000 + minute * 100 + second.
struct TRecordStamp {
  std::uint32_t m_uiDate = 0;
  std::uint32_t m_uiTime = 0;
};
TRecordStamp RecordStampNow();
