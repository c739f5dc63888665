#pragma once
// The legacy code page of old collection files. Text inside the program is
// UTF-8; Windows-1250 appears only in files written before collections were
// saved as UTF-8, and is converted at the file's edge.

#include <string>
#include <string_view>

// Windows-1250 bytes to UTF-8. The five bytes that the code page leaves
// undefined become U+FFFD.
std::string DecodeWindows1250(std::string_view bytes);

// UTF-8 to Windows-1250. A character that the code page lacks, and any byte
// that is not valid UTF-8, becomes `defaultChar`.
std::string EncodeWindows1250(std::string_view utf8, char defaultChar = '?');

// True when the text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view text);
