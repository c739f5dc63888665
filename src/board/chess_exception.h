#pragma once
// ChessException: the error of move texts and of positions given by the user
// (an illegal start position, a move that does not fit the board). Callers
// that show the message tell it apart from the plain-text errors of files
// and ids, so it is a type of its own.

#include <exception>
#include <string>
#include <utility>

class ChessException : public std::exception {
 public:
  explicit ChessException(std::string message) : m_sMessage(std::move(message)) {}

  // The message itself, so that a handler catching std::exception shows it.
  const char* what() const noexcept override { return m_sMessage.c_str(); }

  std::string m_sMessage;
};
