#pragma once
// THeuristicSettings: the parameters of the special heuristics a thread
// searches under, beside the SH_ word each board carries: the edge, the
// relaxation, the passes, the key square and figure, the figures and
// promotions to keep. Owner: the heuristics layer (its choice, its
// relaxation and the settings it applies for the session and the window);
// readers: make-move, the predicates, the candidates and the search, through
// a const reference (owned_record.h). The search's line-local narrowing of
// the edge rule is the line's (search_line.h), never a write here.

#include <cstdint>

struct THeuristicSettings {
  // The edge heuristics.
  bool m_bDontLetKingMoveStrict = true;
  bool m_bDontLetKingMoveAllowExceptions = false;
  bool m_bExtEdgeStrict = false;
  bool m_bAssertSurroundedStrict = false;
  bool m_bEdgeInclCorner = false;
  std::int8_t m_cKeepNearCornerDistance = 0;
  // The relaxation: what relaxes the edge and deferred checks, and how.
  std::uint8_t m_ucRelaxOnCapturedFigures = 0;
  bool m_bRelaxOnCapturedPawnsToo = false;
  bool m_bRelaxForExtEdgeOnly = false;
  bool m_bRelaxOnAdvancedPawn = false;
  bool m_bSkipDeferCheckIfNoBalanceChange = false;
  bool m_bAutoDynamicRelaxation = false;
  bool m_bRelaxEdgeAfterCapture = false;
  bool m_bRelaxEdgeAfterCaptureWider = false;
  bool m_bKeepEdgeAfterQueenPromotion = false;
  std::uint16_t m_usDeferCheckMoves = 0;
  // Relaxation steps applied since the heuristics were chosen ("1a", "1b"):
  // the relaxation's pass index.
  std::uint8_t m_ucRelaxCount = 0;
  // Pass switches of a solve: relaxation of the heuristics, the fallback of
  // the heuristics, and the pass without heuristics.
  bool m_bLetRelaxHeuristics = false;
  bool m_bHeuristicsFallback = false;
  bool m_bRunPass2 = false;
  // The key square (above 63: none), the key White figure and the man it
  // pins, the Black piece kept on the main diagonal (255 none).
  std::uint8_t m_ucKeySquare = 0xFF;
  std::uint8_t m_ucKeyWhiteFigureSquare = 0xFF;
  std::uint8_t m_ucKeyWhiteFigurePinnedSquare = 0xFF;
  bool m_bKeyWhiteFigureIsRook = false;
  // Unread (kept for the record's size): the mode is m_bKeyWhiteFigureIsRook.
  std::uint8_t m_ucKeyWhiteFigureRookMode = 0;
  std::uint8_t m_ucMainDiagonalBlackPiece = 0xFF;
  // The figures and promotions to keep.
  std::uint8_t m_ucDontLoseFiguresPawns = 0;
  std::uint8_t m_ucSaveQueenRookMode = 1;
  bool m_bSaveQueenRookDynamic = true;
  std::uint16_t m_usSaveFigureMark = 0;
  bool m_bDontLetPromotedStrict = false;
  bool m_bApplyDLFUDynamically = true;
  // The root may look for a sea snake among White's first moves (the
  // heuristics dialog's check box); the pattern's squares were entered by
  // hand and are not to be worked out again.
  bool m_bSeaSnakeAllowed = true;
  bool m_bSeaSnakeManualSquares = false;

  // A new solve: the settings a problem's options and the choice set again;
  // the others keep what they hold.
  void ResetForSolve();
};
static_assert(sizeof(THeuristicSettings) == 38,
              "THeuristicSettings is part of every copy of the search state: a new field sizes it here on purpose");

inline void THeuristicSettings::ResetForSolve() {
  m_bLetRelaxHeuristics = true;
  m_bHeuristicsFallback = true;
  m_bRunPass2 = true;
  m_bDontLetKingMoveStrict = true;
  m_bDontLetKingMoveAllowExceptions = false;
  m_bExtEdgeStrict = false;
  m_bAssertSurroundedStrict = false;
  m_cKeepNearCornerDistance = 0;
  m_ucRelaxOnCapturedFigures = 0;
  m_bRelaxOnCapturedPawnsToo = false;
  m_bRelaxForExtEdgeOnly = true;
  m_bRelaxOnAdvancedPawn = false;
  m_bSkipDeferCheckIfNoBalanceChange = true;
  m_bAutoDynamicRelaxation = true;
  m_ucKeyWhiteFigureSquare = 0xFF;
  m_ucKeyWhiteFigurePinnedSquare = 0xFF;
  m_usDeferCheckMoves = 0;
  m_bEdgeInclCorner = false;
  m_ucDontLoseFiguresPawns = 0;
  m_ucMainDiagonalBlackPiece = 0xFF;
  m_bDontLetPromotedStrict = false;
  m_bSeaSnakeAllowed = true;
  m_bSeaSnakeManualSquares = false;
  m_ucRelaxCount = 0;
}
