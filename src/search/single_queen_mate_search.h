#pragma once
// The search of SH_SINGLEQUEENMATE: White mates with a lone queen on one of
// a few key squares near the Black king while Black's pawns cannot move.
// The root tries up to four key squares; its White nodes answer from the
// registers first, try only the queen's moves when White has a queen, and
// store what they prove in the temporary register.
//
// Key-square fields of the context: m_uiSingleQueenMateSquares (four
// squares, byte 0 first, 0xFF none), m_ucSingleQueenMateIndex (the square
// in use) and m_cSingleQueenMateVariant (0: a key square is in use; any
// other value: the nodes choose the key squares themselves).

#include <cstdint>

#include "board/chessboard.h"
#include "problem/chess_problem.h"
#include "search/root_entry.h"

// The root board, White to move. False at once unless SH_SINGLEQUEENMATE is
// set and the global register does not cover the position. True when key
// moves were proven: they are appended to foundMoves (when given) and, in
// all-solutions mode, reported; the board then keeps SH_SINGLEQUEENMATE
// alone. Otherwise the bit is taken off the board's heuristics. A root
// worker (Threaded) tries its share of the root moves, pins the doubtful
// results of its heuristics for the time of the trial and drops what each
// key square's try left doubtful once the try is over.
bool TrySingleQueenMateSolutions(TChessboard* board, TMoveList* foundMoves, TRootKind kind = TRootKind::Serial);

// White to move: 1 mate, 0 no mate, 255 doubtful. flag 0 lets the node
// derive it from the key square. The first form is the root's (it shares
// the root moves between the root workers and stores nothing when it
// fails, and appends the keys it proves to found when given); the second
// runs below the root and stores its failures.
std::uint8_t PrecheckNodeWithRegisters(TChessboard* board, std::uint8_t flag, TMoveList* found = nullptr);
std::uint8_t PrecheckNodeWithRegistersAndStore(TChessboard* board, std::uint8_t flag);

// Black to move: the Black half. 1 when every reply is answered by a mate
// of the White node (checkmate: no reply and in check), 255 when a reply
// takes the Black king farther from the key square than half the plies
// left after it, 0 when the heuristics' reply order gives the node up (with
// 4 plies or more), else the first answer below 1.
std::uint8_t CheckSingleQueenMateSquares(TChessboard* board, std::uint8_t flag);
