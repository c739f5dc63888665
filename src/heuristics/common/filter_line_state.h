#pragma once
// TFilterLineState: what the White candidate filter keeps on the thread
// beside the kernel's records: whether the current call took the
// evaluation path, the exchange square the threat grade names, the switch
// the filter made of SH_DONTLETFIGUREUNBLOCK, the squares barred to the
// White king by the king-only defence, and the root mate probe's pass. It
// lives in the heuristics' slot (heuristics/common/heuristic_parameters.h), so a
// worker clone copies it; zeroed bytes are its initial values.

#include <cstdint>

struct TFilterLineState {
  // 1 while the current call has taken the evaluation path, 0 once it has
  // taken the heuristic path; never reset at the call's exit.
  std::uint8_t m_bEvaluationPath;
  // The square of the White queen or rook that the hanging test found
  // attacked, 255 none; written by the threat grade and the hanging test.
  std::uint8_t m_ucExchangeSquare;
  // The filter switched SH_DONTLETFIGUREUNBLOCK on by itself.
  std::uint8_t m_bDynamicKeptBlockedSwitch;
  // Squares Black guards along the line in which Black moves only its
  // king (sweeping-rook positions); the White king's route avoids them.
  std::uint8_t m_ucBarredSquareCount;
  std::uint8_t m_ucBarredSquares[64];
  // The root mate probe's pass: the plies White may use (0 while no pass
  // runs), and the plies left at the probe root less that depth, which
  // tells the nodes of the pass's main line.
  std::uint16_t m_usMateProbeDepth;
  std::uint16_t m_usMateProbeBase;
};
