#pragma once
// Amounts of memory as the window writes them.

#include <cstdint>
#include <cstdio>
#include <string>

// Whole megabytes below 1000, else gigabytes to one decimal; `gap` ("" or
// " ") stands before the unit.
inline std::string MegabytesText(std::uint64_t megabytes, const char* gap) {
  char text[64];
  if (megabytes < 1000)
    std::snprintf(text, sizeof text, "%d%sMB", static_cast<int>(megabytes), gap);
  else
    std::snprintf(text, sizeof text, "%0.1f%sGB", static_cast<double>(megabytes) / 1024.0, gap);
  return text;
}
