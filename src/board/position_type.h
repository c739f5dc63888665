#pragma once
// Position types of the precalculated mate data: the 64-bit code that names
// the men on a board apart from where they stand, and its letters.
//
// A material class (even code) lists the men besides the two kings, at most
// five, one hex digit per man (White Q 1, R 2, B 3, N 4, P 5, Black q 6,
// r 7, b 8, n 9, p 10) in that order with the first man most significant,
// the whole doubled. An odd code is an extended type (a walled-in position
// with fixed men); 0 is no type.

#include <cstdint>
#include <string>
#include <string_view>

#include "board/chessboard.h"

// The letter of man digit d is character d - 1. "X" and "x" (11, 12) are
// only ever decoded.
inline constexpr std::string_view POS_TYPE_LETTERS = "QRBNPqrbnpXx";
// Men besides the kings a material class holds at most.
inline constexpr int MAX_MATERIAL_CLASS_MEN = 5;

// Material-class code of a board from its ten men counts; 0 with more than
// five men besides the kings or with none.
std::uint64_t GetPosType(const TChessboard* board);

// The code under which the board's register is stored and looked up by the
// search nodes: its material class. Boards of more than five men have
// extended types (extended_position_type.h), which are asked for by name
// (GetExtendedGlobalRegister): their data leave the fixed men in place,
// which a node that takes register answers as proven must not rely on.
std::uint64_t GetPosTypeForRegister(const TChessboard* board);

// Letters of a material-class code (at most seven digits are read), such as
// "RPq" for 0x4AC; empty for 0.
std::string DecodePosTypeLetters(std::uint64_t code);

// The code of a material-class text: one to five man letters in the class
// order (QRBNPqrbnp), the first a White man. 0 for any other text.
std::uint64_t PosTypeFromLetters(std::string_view letters);

// Figure code of a class letter (0 for a letter that is no man).
TFigureCode FigureCodeOfPosTypeLetter(char letter);
