#pragma once
// What the precalculated data (the global registers) say about the shown
// position: a verdict for each legal move, and one position's value. Every
// register taken is handed back before these return. GUI thread.

#include <cstdint>
#include <map>
#include <vector>

#include "board/chessboard.h"
#include "board/global_register.h"
#include "gui/moves_panel.h"

// Verdict keys: 1..0x7FFE White mates in that many moves (counting the
// move listed when White moves), 0x7FFF no White mate, -1..-0x7FFF Black
// mates in that many moves, REGISTER_NO_VERDICT the data do not tell.
inline constexpr std::int16_t REGISTER_NO_WHITE_MATE = 0x7FFF;
inline constexpr std::int16_t REGISTER_NO_VERDICT = -0x8000;

// The register value of the board's position (White to move): plies to
// mate 2v - 1, 0 no mate, GLOBAL_REGISTER_NO_ENTRY when no register of its
// type exists or its data hold nothing for it.
std::uint16_t RegisterMateLookup(const TChessboard* board);

// Chess knowledge for material too small to mate, White to move: 0 White
// cannot mate at all (or, where a short mate is all the material allows,
// has none), 1 the short mate test that decides such material finds one,
// 255 this cannot tell. Uses the board's child slot.
std::uint8_t EvaluateLowMaterialPosition(TChessboard* board);

// Neither side can castle any more and no en-passant capture is open.
bool IsFreeOfCastlingAndEnPassant(const TChessboard* board);

// A verdict for every legal move of the board, filed by key. True when
// every verdict rests on complete data; false (nothing filed) with fewer
// than 2 plies left. `reg` (or none) is the register of the board's type;
// the routine takes whatever other registers it needs itself.
bool EvaluateMovesWithGlobalRegister(TChessboard* board, TGlobalRegister* reg,
                                     std::map<std::int16_t, std::vector<TGroupedMove>>& verdicts);
