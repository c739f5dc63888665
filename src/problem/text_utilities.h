#pragma once
// Small text routines shared by the problem files, the interface and the
// stores. Free functions on standard strings; none keeps state.
//
// Text inside the program is UTF-8, whether the design calls a string wide
// or narrow; the legacy code page exists only in old collection files and is
// converted where they are read (platform/code_page.h). So the conversions
// between "wide" and "ANSI" text below are identities kept as the named
// places where text crosses between the two kinds of string. TrimSpaces,
// ToAlphanum5 and CasePatternKey live in board/text_helpers.h.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/text_helpers.h"
#include "problem/description_links.h"

std::string WideToAnsi(std::string_view text);
std::string AnsiToWide(std::string_view text);
std::string AnsiCStrToWide(const char* text);  // null gives the empty text
// Exception messages and file names: the same as AnsiCStrToWide.
std::string ExceptionTextToWide(const char* text);

// "%d" of the value; with a width other than 0, '0' characters in front
// until the text has that width (a minus sign stays after them).
std::string FormatIntZeroPadded(std::int32_t value, std::uint16_t width);
std::string IntToWide(std::int32_t value);
// '0' characters in front until the text has at least 2 characters.
std::string PadToTwoDigits(std::string_view text);

// "%xh": lower-case hexadecimal without leading zeros, then 'h'.
std::string ShWordHexText(std::uint32_t shWord);

// Without leading and trailing copies of the character.
std::string TrimChar(std::string_view text, char32_t character);
// Appends the pieces between separators, empty ones included; a text without
// the separator is one piece. The list is not cleared first.
void SplitText(std::string_view text, char separator, std::vector<std::string>& list);
// Removes every occurrence of the character, in place.
void RemoveCharW(std::string& text, char32_t character);
// Without move numbers: a digit other than '0' at the start or after a blank
// starts one, which runs up to and including the first '.' or blank.
// "1.e4 e5 2.Nf3" gives "e4 e5 Nf3"; castling "0-0" is kept.
std::string StripMoveNumbers(std::string_view text);

// Empty for 0 and 1; " ideal mate" for 3; " model mate" for 2 and above, in
// the interface language.
std::string MateQualitySuffix(std::uint8_t quality);

// Appends a segment made of the three texts.
void AppendDescriptionSegment(std::vector<TDescriptionSegment>& segments, std::string text, std::string url,
                              std::string fullText = {});
// Keeps the links of the segments that the edited description still begins
// with. True without change when every segment agrees with the start of the
// new text; else the first segment that disagrees (or inside which the new
// text ends) takes the rest of the new text and later segments go - unless a
// later segment is a link and `force` is not set: then false, no change.
bool TrimDescriptionSegments(std::vector<TDescriptionSegment>& segments, std::string_view newText, bool force);
