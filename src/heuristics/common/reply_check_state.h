#pragma once
// TReplyCheckState: what the checks of one Black reply keep in a thread's
// search state beside the heuristic settings: the parameters the heuristic
// choice leaves for them, and the little state the blocks carry from one
// reply to the next. It lives in the heuristics record
// (heuristics/common/heuristic_parameters.h); zeroed bytes are its initial values.

#include <cstdint>

#include "board/short_square_list.h"

// Squares of the global register's reduction, with their count.
using TGlobalRegisterSquares = TSquareList<64>;

struct TReplyCheckState {
  // Written by the heuristic choice for the problem. The knight's crossing
  // form, the sea snake's mate depth and the register squares stay zero:
  // the few-men choice only ever clears the crossing form, and no step of
  // the choice or the detection records the other two.
  // More than two Black pawns stand before empty squares a White bishop
  // holds: SH_SAVEQUEEN/ROOK and SH_DONTLETFIGUREUNBLOCK look at the king's
  // flights before they judge.
  bool m_bPawnBarrierForSaveQueen;
  // A White pawn promotes by force from the start position (the choice's
  // survey).
  bool m_bPromotionForcedAtStart;
  // SH_DONTLOSEANYFIGURES tolerates this many lost White pieces (0 or 1).
  std::uint8_t m_ucAllowedFigureLosses;
  // SH_CAPTUREKNIGHT watches knights crossing the board's halves (else the
  // lone knight's distance from the kings).
  bool m_bCaptureKnightCrossingForm;
  // The counts when the heuristics were chosen (written by the choice's
  // survey): Black queens and rooks, White queens and rooks, White bishops
  // and knights.
  std::uint8_t m_ucBlackHeavyPiecesAtStart;
  std::uint8_t m_ucWhiteHeavyPiecesAtStart;
  std::uint8_t m_ucWhiteMinorPiecesAtStart;
  // The sea snake's mate depth, as its detection found it (0: mate at once).
  std::int8_t m_cSeaSnakeMateDepth;
  // A Black capture on one of these squares stops the reduction to the
  // global register, unless the square is also an exception (the White
  // candidate filter keeps both for its own probe of the register).
  TGlobalRegisterSquares m_GlobRegCaptureSquares;
  TGlobalRegisterSquares m_GlobRegCaptureExceptions;

  // The checks' own state.
  // SH_SAVEQUEEN/ROOK: the piece lost under the deadline was a rook (then
  // a rook or a queen counts as regained).
  bool m_bSaveQueenLostRook;
  // SH_DONTLETFIGUREUNBLOCK: the index of the kept figure under
  // examination, which the tolerant mate probes read.
  std::uint8_t m_ucExaminedKeptFigure;
  // A Black pawn could move when the dynamic additions to the kept figures
  // were chosen at the root.
  bool m_bDynamicKeptFiguresPawnMove;
};
