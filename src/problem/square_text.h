#pragma once
// Square names: a file letter a-h (either case) and a rank digit 1-8.

#include <cstdint>
#include <string_view>

// The square of the first two characters of the text (a1 = 0, h8 = 63).
// Throws TTextError "Error in String2Square() " followed by the whole text
// for anything else, a text shorter than two characters included.
std::uint8_t String2Square(std::string_view text);
