#pragma once
// Does White have a move after which one of its men bears on a square?

#include "board/chessboard.h"

// Every way one White move brings a man (or a slider it uncovers) to bear
// on (file, rank): king steps and castling, pawn moves and promotions,
// knight jumps, bishop, rook and queen moves, and steps off a line that
// uncover a White slider. Men frozen by a pin are skipped; pins are obeyed;
// whether the White king is in check is not looked at except for castling.
// Reads the board only (a man lifted for a moment is put back).
bool CanWhiteBringManToBearOnSquare(TChessboard* board, int file, int rank);
