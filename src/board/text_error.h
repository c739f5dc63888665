#pragma once
// TTextError: an error that carries nothing but its message text (unknown
// figure letters, key-text overflow and the like). Kept apart from
// ChessException so that handlers can tell user-position errors from these.

#include <stdexcept>

class TTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
