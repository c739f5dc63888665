#pragma once
// Every setting, search-state field and problem fact the Black-reply scorer
// reads or writes, behind one small accessor each. The scorer touches the
// thread's search state and the solve through these only, so that the
// records behind them can move without the scorer noticing.

#include <cstdint>

#include "board/chessboard.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "problem/chess_problem.h"

namespace scorer_inputs {

inline TSearchStatePlain& State(const TChessboard* board) { return StateOf(board); }

// A scorer call runs on the thread (saved and set at entry, put back at
// every exit), and the node of the outermost running call.
inline bool& ScorerActive(TSearchStatePlain& st) { return st.m_Thread.m_bInScorerSearch; }
inline TChessboard*& OutermostScorerBoard(TSearchStatePlain& st) {
  return HeuristicParameters(st).m_Scorer.m_pOutermostScorerBoard;
}

// Per plies remaining: the plies remaining of the ancestor position a line
// below repeated.
inline std::uint16_t& RepetitionLevel(TSearchStatePlain& st, int plies) { return st.m_Line.m_usPlyMaxValues[plies]; }
// The scorer's result 3 carries the repetition level one ply up, as the
// search's other repetition cuts do.
inline void PassRepetitionLevelUp(TSearchStatePlain& st, int plies) {
  if (plies + 1 < NODE_STACK_SIZE) st.m_Line.m_usPlyMaxValues[plies + 1] = st.m_Line.m_usPlyMaxValues[plies];
}

// The iterative short-mate search nesting and the board its outermost run
// started on; the quicker-mate probes' nesting and their ply limit.
inline std::uint8_t ShortMateNesting(const TSearchStatePlain& st) { return st.m_Counters.m_ucShortMateNesting; }
inline const TChessboard* ShortMateBoard(const TSearchStatePlain& st) { return st.m_Counters.m_pShortMateRoot; }
inline std::uint8_t QuickerMateNesting(const TSearchStatePlain& st) { return st.m_Counters.m_ucQuickerMateNesting; }
inline std::uint16_t QuickerMatePlyLimit(const TSearchStatePlain& st) {
  return st.m_Counters.m_usQuickerMateRegisterMoves;
}
// A search nested for the scorer's own questions. No search of the program
// marks itself so: the answer is false.
inline bool NestedSearchRunning(const TSearchStatePlain& /*st*/) { return false; }

// The forced-mate settings.
inline std::int8_t ForcedMateLevel(const TSearchStatePlain& st) { return st.m_ForcedMate->m_cForcedMateLevel; }
inline std::int8_t ForcedMateWithOtherHeuristics(const TSearchStatePlain& st) {
  return st.m_ForcedMate->m_cForcedMateWithOtherHeuristics;
}
inline bool ForcedMateCycleTwice(const TSearchStatePlain& st) { return st.m_ForcedMate->m_bForcedMateCycleTwice; }
inline bool ForcedMateInitialEdgePass(const TSearchStatePlain& st) {
  return st.m_ForcedMate->m_bForcedMateInitialEdgePass;
}
inline bool ApplyDLFUDynamically(const TSearchStatePlain& st) { return st.m_Heuristics->m_bApplyDLFUDynamically; }
// The forced-mate parameters were chosen automatically. The choice records
// it in the one flag it sets together with them, the captures near the Black
// king (SetForcedMateParameters); the heuristics dialog's box for those
// captures sets the same flag, and the scorer reads it the same way then.
inline bool ForcedMateChosenAutomatically(const TSearchStatePlain& st) {
  return st.m_ForcedMate->m_bForcedMateKingZoneCaptures;
}

// SH_KEYWHITEFIGURE: the key White figure's square (above 127: none).
inline std::uint8_t KeyWhiteFigureSquare(const TSearchStatePlain& st) {
  return st.m_Heuristics->m_ucKeyWhiteFigureSquare;
}
// SH_DONTLEAVEMAINDIAGONAL: the Black piece's root square, 255 none.
inline std::uint8_t MainDiagonalBlackPiece(const TSearchStatePlain& st) {
  return st.m_Heuristics->m_ucMainDiagonalBlackPiece;
}

// SH_DONTLETFIGUREUNBLOCK: the listed figures (their root squares), how many
// are listed, and whether the board's own list of figures kept blocked is
// consulted instead.
inline std::uint8_t FiguresNotToUnblockCount(const TSearchStatePlain& st) {
  return st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
}
inline const std::uint8_t* FiguresNotToUnblock(const TSearchStatePlain& st) {
  return st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares;
}
inline bool UseBoardFiguresList(const TSearchStatePlain& st) {
  return st.m_HeuristicLine.m_Unwritten.m_bKeptBlockedEffective;
}

// SH_SEASNAKE: the tracked piece's two squares and the White king's square
// of the set-up (negative: not set).
inline std::int8_t SeaSnakeSquareA(const TSearchStatePlain& st) {
  return st.m_HeuristicLine.m_SeaSnakeLine->m_SeaSnake.m_cPendulumSquare1;
}
inline std::int8_t SeaSnakeSquareB(const TSearchStatePlain& st) {
  return st.m_HeuristicLine.m_SeaSnakeLine->m_SeaSnake.m_cPendulumSquare2;
}
inline std::int8_t SeaSnakeKingSquare(const TSearchStatePlain& st) {
  return st.m_HeuristicLine.m_SeaSnakeLine->m_SeaSnake.m_cApproachSquare;
}

// The White move list the candidate filter and the scorer's answer
// estimates read.
inline std::uint8_t& StoredWhiteMoveCount(TSearchStatePlain& st) {
  return WritableStoredWhiteMoves(st).m_ucStoredWhiteMoveCount;
}
inline TMove*& StoredWhiteMoves(TSearchStatePlain& st) { return WritableStoredWhiteMoves(st).m_pStoredWhiteMoves; }
inline const TChessboard*& StoredWhiteMovesOwner(TSearchStatePlain& st) {
  return WritableStoredWhiteMoves(st).m_pStoredWhiteMovesOwner;
}

// The thread's slot id in its solve.
inline std::int16_t SlotId(const TSearchStatePlain& st) { return st.m_Thread.m_shSlotId; }

// The solve's facts: safe mode, the stipulation's plies (2n - 1 for a mate
// in n), and quick mode (the register may answer in quick mode while safe
// mode is off).
inline bool SafeMode(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr && control->m_bSafeMode != 0;
}
inline std::uint16_t FullPlyCount(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr ? control->m_nPlies : 0xFFFF;
}
inline bool QuickMode(const TChessboard* board) { return !SafeMode(board); }
// A manual-control request aimed at this thread or every thread, confirmed
// under the control block's lock, and the plies it addresses.
inline bool IsRequestPendingFor(const TChessboard* board) {
  TSolveControl* control = SolveControlOf(board);
  return control != nullptr && control->ConfirmedStateFor(SlotId(State(board))) == TSolveState::Request;
}
inline std::uint16_t RequestPlies(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr ? control->RequestPlies() : 0;
}

// The problem's facts: Black's defences are being analysed, the key line
// (a file, 255 none) and key diagonal (two squares as a move, 65535 none),
// and the cache of square-probe maps (null when the problem has none).
inline bool DefenceAnalysisRunning(const TChessboard* board) {
  const TChessProblem* problem = ProblemOf(board);
  return problem != nullptr && problem->m_bDefenceAnalysis != 0;
}
inline std::uint8_t KeyLine(const TChessboard* board) {
  const TChessProblem* problem = ProblemOf(board);
  return problem != nullptr ? problem->m_nKeyLine : 255;
}
inline std::uint16_t KeyDiagonal(const TChessboard* board) {
  const TChessProblem* problem = ProblemOf(board);
  return problem != nullptr ? problem->m_shKeyDiagonal : 65535;
}
inline TSquareProbeCache* SquareProbeCache(const TChessboard* board) {
  const TChessProblem* problem = ProblemOf(board);
  return problem != nullptr ? problem->m_mapSquareProbes.get() : nullptr;
}

}  // namespace scorer_inputs
