#pragma once
// TTextError: an error that carries nothing but its message text (unknown
// figure letters, key-text overflow and the like). Kept apart from
// ChessException so that handlers can tell user-position errors from these.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

class TTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Longest piece of offending input a message quotes.
inline constexpr std::size_t QUOTED_INPUT_LIMIT = 80;

// Input quoted in a message: a token of a file or a pasted text can be
// megabytes long, so it is cut to QUOTED_INPUT_LIMIT bytes (never inside a
// UTF-8 sequence) and "..." marks the cut.
inline std::string QuotedInput(std::string_view text) {
  if (text.size() <= QUOTED_INPUT_LIMIT) return std::string(text);
  std::size_t cut = QUOTED_INPUT_LIMIT;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}
