#pragma once
// A position given as the text form of its id (ToAlphanum6), as the
// clipboard and the file names carry it.

#include <string_view>

#include "board/chessboard.h"

// Decodes the text into the board's 64 squares; nothing else of the board
// changes. False, with the board unchanged, for any text that is not a
// whole id.
bool ParseChessboardIdText(TChessboard* board, std::string_view text);
