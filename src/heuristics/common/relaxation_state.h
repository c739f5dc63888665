#pragma once
// TRelaxationState: what the relaxation between passes reads and carries
// from one call to the next, beside the heuristic parameters (a swap or a
// one-pass suspension takes two calls). The heuristic choice sets the hints
// for a new problem; zeroed bytes are the state of a fresh solve.

#include <cstdint>

#include "board/short_square_list.h"

// The pass index of the relaxation is the context's m_ucRelaxCount: raised
// at every call with White to move, it indexes the problem's pass ticks.
struct TRelaxationState {
  // SH_KEYWHITEFIGURE was dropped under the strict edge heuristic and
  // SH_DONTLETFIGUREUNBLOCK: the next call swaps the two.
  bool m_bSwapKeyFigureAndDLFU;
  // SH_DONTLETFIGUREUNBLOCK was taken away for one pass.
  bool m_bDLFUSuspendedForPass;
  // The ladder dropped SH_DONTLETFIGUREUNBLOCK under the heuristics fallback:
  // the candidate filter keeps its own list off too.
  bool m_bFiguresNotToUnblockDropped;
  // The candidate filter applied a figures-not-to-unblock list by itself.
  bool m_bFiguresNotToUnblockAppliedByFilter;
  // The relaxed form of SH_DONTLETFIGUREUNBLOCK: the scorer then lets only
  // figures that have stood still since the root count as kept blocked, and
  // also sees a figure freed two squares away.
  // No relaxation step takes this form, so nothing sets it and the scorer
  // always reads the strict form.
  bool m_bFiguresNotToUnblockRelaxed;
  // Hints of the heuristic choice.
  bool m_bDLFURelaxedFirst;
  bool m_bEdgeWithFlightsAtChoice;
  bool m_bPromotedQueenMoveDoubtful;
  bool m_bRelaxBlackQueenCheckFirst;
  bool m_bSeaSnakeKeepsQuickMode;
  std::uint8_t m_ucFreeBlackFiguresAtRoot;
  std::uint8_t m_ucMobileBlackFiguresAtRoot;
  // The figures-not-to-unblock list follows its men rather than their root squares.
  bool m_bDontLetFigureUnblockCurrentSquares;
  // The list's count before its last shortening, and its pawns, bishops and knights.
  std::uint8_t m_ucPrevFiguresNotToUnblockCount;
  std::uint8_t m_ucListedMinorFigureCount;
  // Listed men the root found free to go: released before the list is dropped.
  TShortSquareList m_ReleaseList;
};
