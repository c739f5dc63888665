#include "problem/fen.h"

#include <cstdio>
#include <cstring>

#include "board/search_context.h"
#include "board/text_helpers.h"
#include "problem/position_legality.h"

namespace {

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

// From the first character of a field: the next blank, or the end.
std::size_t NextBlankAfterFirst(std::string_view text, std::size_t i) {
  if (i < text.size()) ++i;
  while (i < text.size() && text[i] != ' ') ++i;
  return i;
}

}  // namespace

bool ParseFen(TChessboard* board, std::string_view text, bool& castlingRestricted, bool& enPassant) {
  castlingRestricted = false;

  // Steps 1 and 2.
  const std::string stripped = TrimSpaces(text);
  const std::size_t firstBlank = text.find(' ');
  std::string_view placement = stripped;
  std::uint8_t withheld = 0;
  bool enPassantNamed = false;
  if (firstBlank != std::string_view::npos) {
    if (firstBlank == 0) return false;
    placement = std::string_view(stripped).substr(0, firstBlank);
    const std::string_view rest = text.substr(firstBlank + 1);
    if (rest.find('K') == std::string_view::npos) withheld |= CASTLE_WHITE_SHORT;
    if (rest.find('Q') == std::string_view::npos) withheld |= CASTLE_WHITE_LONG;
    if (rest.find('k') == std::string_view::npos) withheld |= CASTLE_BLACK_SHORT;
    if (rest.find('q') == std::string_view::npos) withheld |= CASTLE_BLACK_LONG;
    std::size_t i = SkipBlanks(text, firstBlank);        // the side to move
    i = SkipBlanks(text, NextBlankAfterFirst(text, i));  // castling
    i = SkipBlanks(text, NextBlankAfterFirst(text, i));  // en passant
    enPassantNamed = i < text.size() && text[i] != '-';
  }

  // Step 3.
  if (placement.find('{') != std::string_view::npos || placement.find('/') == std::string_view::npos) return false;

  // Step 4.
  TFigureCode squares[64];
  if (!ReadFenPlacement(placement, squares)) return false;

  // Step 5.
  std::memcpy(board->m_ucSquares, squares, sizeof squares);
  try {
    CheckPositionLegality(board, true);
  } catch (...) {
    return false;
  }

  // Steps 6 and 7.
  castlingRestricted = (CastlingRightsFromHistory(board) & withheld) != 0;
  if (enPassantNamed) enPassant = true;
  return true;
}

bool IsValidFen(std::string_view text) {
  TChessboard scratch(true);
  bool castlingRestricted = false;
  bool enPassant = false;
  const bool valid = ParseFen(&scratch, text, castlingRestricted, enPassant);
  FreeSearchContext(&scratch);
  return valid;
}

bool IsValidFenPlacement(std::string_view text) {
  int slashes = 0, upper = 0, whiteKings = 0, lower = 0, blackKings = 0, digits = 0;
  for (const char c : text) {
    if (c == '/') {
      ++slashes;
    } else if (c >= 'A' && c <= 'Z') {
      ++upper;
      if (c == 'K') ++whiteKings;
    } else if (c >= 'a' && c <= 'z') {
      ++lower;
      if (c == 'k') ++blackKings;
    } else if (c >= '1' && c <= '9') {
      digits += c - '0';
    } else {
      break;
    }
  }
  return slashes == 7 && whiteKings == 1 && blackKings == 1 && upper + lower + digits == 64;
}
