#pragma once
// Whether an answer can be the tablebase's answer for the position its key
// names. Nothing from the network or a cache file is shown or searched
// before it passes: a server (or a damaged file) could otherwise name moves
// from empty squares, moves of the wrong side or castlings that do not
// exist.
//
// The key (the FEN with '_' for blanks: placement, side, castling, en
// passant, halfmove, fullmove) is set up on a scratch line of the kernel:
// an en-passant square through the double step that allows it, castling as
// far as the key grants it and the kings and rooks on their home squares
// allow. Every move of the answer must be one the kernel's move generation
// and make-move accept there (from, to and promotion kind); a castling must
// also be one the key grants. A key that names no position the board can
// carry cannot be checked, so its answer does not fit.
//
// The record's own check (no move twice, distances fitting their
// categories) is IsUsableTablebaseReply / IsUsableTablebaseFileRecord.

#include <string_view>

#include "board/perft.h"
#include "tablebase/tablebase_records.h"

class TTablebaseAnswerCheck {
 public:
  TTablebaseAnswerCheck() = default;
  TTablebaseAnswerCheck(const TTablebaseAnswerCheck&) = delete;
  TTablebaseAnswerCheck& operator=(const TTablebaseAnswerCheck&) = delete;

  // True when every move of the result is a legal move of the key's
  // position (a result without moves only needs a key that can be set up).
  bool Fits(std::string_view key, const TTablebaseResult& result);

  // True when the result fits and every move's result agrees with the
  // position after it wherever that position decides itself: a move that
  // mates is a loss at distance 0 (or none given) for the side then to
  // move, a move that stalemates a draw, and a move that leaves a legal
  // reply is no loss at distance 0. Legal moves alone do not tell an
  // answer from the answer for another position with the same moves; its
  // mates and stalemates may.
  bool AgreesWithEndings(std::string_view key, const TTablebaseResult& result);

 private:
  // The key's position on the scratch line (null when it cannot be set up)
  // and the castling rights the key grants.
  TChessboard* SetUpKey(std::string_view key, std::uint8_t& castling);
  // Makes the move on the board's child slot; false when it is not legal
  // there or is a castling the key does not grant.
  static bool MakeAnswerMove(TChessboard* board, std::uint8_t castling, const TTablebaseMove& move);

  // The scratch line; reused from one check to the next.
  TPerftRoot m_Line;
};
