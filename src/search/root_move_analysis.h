#pragma once
// The analysis of one root move, whichever root asks (the serial root's
// passes or a root worker): first the forced-mate root when the SH_ word
// asks for it (a move it does not prove waits for the next pass), the
// zugzwang rule, the quick pass of registers and short mates,
// the pre-search tests of the heuristics and the generic node. A key
// proven with the Black bishop lifted for one-colour play counts only
// once it mates with the bishop back, and a key proven under any special
// heuristic only once it mates against every reply (root_key_verification.h).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "search/find_mate.h"
#include "search/root_entry.h"
#include "search/root_one_colour_trial.h"

enum class TRootMoveOutcome : std::uint8_t {
  Key,          // the move mates within the plies against every Black defence
  Searched,     // the generic node searched it: m_Result holds its node result
  Rejected,     // a heuristic of the pass leaves it open without a search
  Unproven,     // the quick pass could not prove it; it waits for a later pass
  Illegal,      // White's move cannot be made
  Decided,      // an earlier pass decided it; nothing was done
  Interrupted,  // a stop or a request cut the analysis short: nothing is known
};

struct TRootMoveAnalysis {
  TRootMoveOutcome m_Outcome = TRootMoveOutcome::Rejected;
  TNodeResult m_Result = TNodeResult::NoMate;  // the node result of a searched move (never a mate: that is a key)
};

// The move, index k of the root list, on board (White to move, the pass's
// search mode and SH_ word set). decided: an earlier pass decided the
// move, which then runs only the forced-mate root. trial: the root's
// one-colour trial (may be null).
template <bool LogMoves>
TRootMoveAnalysis AnalyseRootMove(TChessboard* board, TRootKind kind, TMove move, int k, bool decided,
                                  const TOneColourTrial* trial);
