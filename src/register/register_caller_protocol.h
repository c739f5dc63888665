#pragma once
// What every search does around a register call: the one-colour marker that
// gives positions of one-colour play keys of their own, the quota test
// before a store, and the lookup with the board's own heuristics key.

#include <cstdint>

#include "board/chessboard.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_cleanup.h"
#include "register/temporary_register_hash.h"

inline constexpr TFigureCode ONE_COLOUR_MARKER = BLACK_BISHOP;

// While it lives, a Black bishop stands on the first empty square of index
// parity (mode & 1) when the board's one-colour mode (play flags bits 0-1)
// is 1 or 2; no marker when no such square is empty. The destructor takes it
// away, so the marker is gone on every path.
class TOneColourMarker {
 public:
  explicit TOneColourMarker(TChessboard* board) : m_pBoard(board) {
    const std::uint8_t mode = board->m_ucPlayFlags & PF_SPECIAL_RULES;
    if (mode != 1 && mode != 2) return;
    for (int square = mode & 1; square < 64; square += 2) {
      if (board->m_ucSquares[square] == EMPTY) {
        board->m_ucSquares[square] = ONE_COLOUR_MARKER;
        m_iSquare = square;
        return;
      }
    }
  }
  ~TOneColourMarker() {
    if (m_iSquare >= 0) m_pBoard->m_ucSquares[m_iSquare] = EMPTY;
  }
  TOneColourMarker(const TOneColourMarker&) = delete;
  TOneColourMarker& operator=(const TOneColourMarker&) = delete;

  int Square() const { return m_iSquare; }

 private:
  TChessboard* m_pBoard;
  int m_iSquare = -1;
};

// Stores a certain result when the register has room; a full register gets
// one clean-up and stores only when that made room. Capacity 0 stores
// nothing. A search under special heuristics may have dropped Black replies
// (an invented mate) or White moves (a missed one): its results go under its
// heuristics key, a mate as one not known doubtful and a refutation as
// doubtful, so that they never answer a search under another key, above all
// the exact one.
inline void StoreInTemporaryRegister(TAggregatedTemporaryChessboardRegister& reg, TChessboard* board,
                                     std::uint16_t plies, bool mate) {
  TOneColourMarker marker(board);
  if (board->m_uiSpecialHeuristics != 0) {
    if (mate)
      reg.InsertDoubtfulResult(plies, board, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey, false);
    else
      reg.InsertDoubtful(plies, board, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
    return;
  }
  // The sealed-bishop play mode lifts the bishop, lets Black pass and keeps
  // White off squares: nothing it finds is certain for the position.
  if ((board->m_ucPlayFlags & PF_SPECIAL_RULES) == PF_SPECIAL_RULES) return;
  if (reg.HasRoomForMainStore()) {
    reg.Insert(plies, board, mate);
  } else if (reg.m_Quota.m_uiCapacity != 0) {
    EmptySomeDataWhenRegisterFull(&reg, false);
    if (reg.HasRoomForMainStore()) reg.Insert(plies, board, mate);
  }
}

// Stores a doubtful result under the board's heuristics key.
inline void StoreDoubtfulInTemporaryRegister(TAggregatedTemporaryChessboardRegister& reg, TChessboard* board,
                                             std::uint16_t plies) {
  TOneColourMarker marker(board);
  reg.InsertDoubtful(plies, board, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
}

// The main table's answer within the plies (certain results only, whatever
// the board's SH word): 1 a mate known within them, 0 no mate known for at
// least them, 254 nothing known.
inline std::uint8_t ProbeTemporaryRegisterMainTable(TAggregatedTemporaryChessboardRegister& reg, TChessboard* board,
                                                    std::uint16_t plies) {
  TOneColourMarker marker(board);
  return reg.Probe(plies, board->m_ucSquares, TemporaryRegisterHash(board->m_ucSquares));
}

// Lookup with the board's SH word and heuristics key.
inline std::uint8_t LookupTemporaryRegister(TAggregatedTemporaryChessboardRegister& reg, TChessboard* board,
                                            std::uint16_t plies) {
  TOneColourMarker marker(board);
  return reg.Lookup(plies, board, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
}

// Bounded lookup of the quicker-mate probes.
inline std::uint8_t LookupTemporaryRegisterWithBounds(TAggregatedTemporaryChessboardRegister& reg, TChessboard* board,
                                                      std::uint16_t plies, std::uint16_t upper) {
  TOneColourMarker marker(board);
  return reg.LookupWithBounds(plies, upper, board, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
}
