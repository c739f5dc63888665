#pragma once
// The light mate search that the Black-reply scorers run after a Black
// reply: full width over White's moves (or the forced-mate candidates) and
// over the replies the full scorer keeps, optimistic for White where its
// budget runs out. A verdict other than 0 refutes the line under the active
// special heuristics; such verdicts go to the doubtful sub-register.

#include <cstdint>

#include "board/chessboard.h"
#include "board/heuristic_line_state.h"
#include "board/move.h"

// Result codes of both halves.
inline constexpr int LIGHT_NOT_REFUTED = 0;  // White mates, or no refutation within the budget
inline constexpr int LIGHT_DOUBTFUL = 1;     // refuted as doubtful
inline constexpr int LIGHT_REFUTED = 2;      // refuted: no mate
inline constexpr int LIGHT_CUT = 3;          // a stop, request, repetition or bound cut the search

// White to move; the budget in plies counts down by one per half move.
int FindMateLightWhite(TChessboard* board, std::uint16_t budget);
// Black to move.
int FindMateLightBlack(TChessboard* board, std::uint16_t budget);

// The White candidates of the context's forced-mate level for the light
// search; out needs room for MAX_MOVES.
std::uint8_t GenerateWhiteCandidatesForLightSearch(TChessboard* board, TMove* out, std::uint8_t repetition);

// The register and the short mates for a board after a Black reply: 1 a
// mate known or found, 0 no mate known, 254 nothing known (with a budget
// below 6 only the register is asked).
std::uint8_t ProbeRegisterForLightSearch(TChessboard* board, std::uint16_t budget);

// The plies of the largest earlier position of the line that the board
// repeats (two plies at a time back, through moves without pawns and
// captures, same castling rights when both could castle), when it has the
// board's parity, is not 0 and lies within the stipulation; else 0.
std::uint16_t RepeatedPositionPlies(const TChessboard* board);

// Where the key White figure stands now on the line (255 none). The light
// search follows the figure; the scorers set it at the nodes they score.
inline void FollowKeyWhiteFigure(TLightSearchLine& line, std::uint8_t square) { line.m_ucKeyWhiteFigureNow = square; }
