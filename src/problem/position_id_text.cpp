/*
 * Decodes id text into a local array and copies it to the board only after success, so failures
 * change nothing.
 */
#include "problem/position_id_text.h"

#include <cstring>

#include "board/position_id.h"

bool ParseChessboardIdText(TChessboard* board, std::string_view text) {
  try {
    TChessboardId id;
    if (!id.FromAlphanum6(text)) return false;
    std::uint8_t squares[64];
    id.ToChessboard(squares);
    std::memcpy(board->m_ucSquares, squares, sizeof squares);
    return true;
  } catch (...) {
    return false;
  }
}
