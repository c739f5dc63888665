#pragma once
// Small text routines shared by move texts, position ids and the problem
// files. Free functions on standard strings; none keeps state.

#include <cstdint>
#include <string>
#include <string_view>

// The text without leading and trailing blanks (only the character 0x20).
std::string TrimSpaces(std::string_view text);

// Figure kind of an English or Polish figure letter, either case:
// K 1, P 2, B/G 4, R/W 8, Q/H 12, N/S 16. Any other character throws
// TTextError "Unknown figure letter: " followed by the character.
std::uint8_t FigureTypeFromLetter(char letter);

// Five-bit digits ("0"-"9", "a"-"v") of the groups starting at bits 0, 5,
// 10, ... below bitCount. Bit j is bit (j mod 8) of byte j / 8. A group never
// reaches past the end of the byte it starts in when it starts at bit 4 of
// that byte: its fifth bit reads 0. File names on disk depend on this packing.
std::string ToAlphanum5(const std::uint8_t* bits, std::uint16_t bitCount);

// One bit per letter of the text, 1 for upper case, written by ToAlphanum5;
// the empty text when the text holds no letter. Put beside an id text in a
// file name so that ids differing only in letter case get different names on
// a file system that ignores case.
std::string CasePatternKey(std::string_view text);
