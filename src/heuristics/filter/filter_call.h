#pragma once
// TFilterCall: one call of the White candidate filter: its arguments, its
// out values and the node facts the phases before the path decision work
// out for both scoring paths. It lives on the calling thread's stack for
// the length of the call.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"

inline constexpr int FILTER_MAX_CANDIDATES = 255;

struct TFilterCall {
  // Arguments and out values.
  TChessboard* m_pBoard = nullptr;
  int m_iCount = 0;
  TMove* m_pMoves = nullptr;
  int m_iMateMoves = 0;
  std::uint8_t m_ucMarked = 0;
  bool m_bHeuristicPathHint = false;
  bool m_bUnblockSwitched = false;

  // The tablebase step (its flag set when the cache held an answer) and the
  // byte it wrote into each candidate.
  bool m_bTablebase = false;
  std::uint8_t m_ucTablebaseBytes[FILTER_MAX_CANDIDATES] = {};

  // Node facts before the path decision.
  std::uint8_t m_ucKeyFigureSquare = NO_SQUARE;
  bool m_bKeyFigureAttacked = false;
  bool m_bQuick = false;
  std::int16_t m_shMoveNumber = 1;
  bool m_bHintsPresent = false;
  std::uint8_t m_ucHintOffset = 0;
  bool m_bHintFound = false;
  std::uint8_t m_ucKingApproachStep = NO_SQUARE;
  bool m_bKingApproachMode = false;
  TMove m_RouteKeepingMove{};
  int m_iEffectiveQueens = 0;
  int m_iWhiteFigures = 0;
  int m_iBlackFigures = 0;
  bool m_bDynamicBlocking = false;

  // Endgame classes.
  std::int8_t m_cLoneQueenClass = 0;
  std::uint8_t m_ucPawnRaceClass = 0;  // 0 or 1: a class of 255 is read as 0 by the paths
  bool m_bPawnRaceSeen = false;        // the class was not 0 (the path decision's rule 10)
  bool m_bQueenDiagonal = false;
  bool m_bCaptureIntoRace = false;
  bool m_bSplitPawns = false;
  bool m_bCatchBothPawns = false;
  std::int8_t m_cLockedPosition = -1;  // -1 not yet asked
};
