#pragma once
// TScorerState: what the Black-reply scorer keeps in a thread's search state
// between its calls. It lives in the heuristics record (common/heuristic_parameters.h)
// and is read and written only through scorer_inputs.h.

struct TChessboard;

struct TScorerState {
  // The node of the outermost scorer call running on the thread, written
  // when a call starts while none runs; others read it to learn how deep the
  // line below a running scorer still is.
  TChessboard* m_pOutermostScorerBoard;
  // While a reduced scorer runs: the plies left at that outermost board
  // (0: no reduced scorer runs). The reply proofs ask the small endings'
  // data only under a deep one.
  std::uint16_t m_usReducedScorerOuterPlies;
};
