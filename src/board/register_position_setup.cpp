/*
 * Sets up a board from a register index: the register fills the squares and reports both kings,
 * from which their file and rank fields are derived. SetPositionFromIndex adds a scan of the
 * finished squares for White's piece lists.
 */
#include "board/register_position_setup.h"

namespace {

void SetKingFields(TChessboard* board, int whiteKing, int blackKing) {
  board->m_cWhiteKingFile = static_cast<std::int8_t>(FileOf(whiteKing));
  board->m_cWhiteKingRank = static_cast<std::int8_t>(RankOf(whiteKing));
  board->m_cBlackKingFile = static_cast<std::int8_t>(FileOf(blackKing));
  board->m_cBlackKingRank = static_cast<std::int8_t>(RankOf(blackKing));
}

void RecordWhitePieces(TChessboard* board) {
  int rooks = 0, bishops = 0, knights = 0;
  // The first two men take entries 0 and 1; after that n stays 2 and entry 1 is overwritten. Rooks
  // on 0, 7 and 20 leave 0 and 20. Entries not reached keep their old contents.
  const auto record = [](std::uint8_t* list, int& n, int s) { list[n < 2 ? n++ : 1] = static_cast<std::uint8_t>(s); };
  for (int s = 0; s < 64; ++s) {
    switch (board->m_ucSquares[s]) {
      case WHITE_QUEEN:
        board->m_ucWhiteQueen = static_cast<std::uint8_t>(s);
        break;
      case WHITE_ROOK:
        record(board->m_ucWhiteRooks, rooks, s);
        break;
      case WHITE_BISHOP:
        record(board->m_ucWhiteBishops, bishops, s);
        break;
      case WHITE_KNIGHT:
        record(board->m_ucWhiteKnights, knights, s);
        break;
      default:
        break;
    }
  }
}

}  // namespace

bool SetSquaresFromIndex(const TGlobalRegister& reg, std::uint64_t index, TChessboard* board) {
  int whiteKing = 0, blackKing = 0;
  // On failure the king fields still hold their old values.
  if (!reg.SquaresOfIndex(index, board->m_ucSquares, whiteKing, blackKing)) return false;
  SetKingFields(board, whiteKing, blackKing);
  return true;
}

bool SetPositionFromIndex(const TGlobalRegister& reg, std::uint64_t index, TChessboard* board) {
  if (!SetSquaresFromIndex(reg, index, board)) return false;
  RecordWhitePieces(board);
  return true;
}
