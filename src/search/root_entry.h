#pragma once
// The entry of a root, whichever root it is (the serial root or the
// multithreaded driver): the line's root, the temporary register's
// size, White's first moves, their preparation and the root's thread
// proposal. The two roots differ where their passes differ: the serial
// root prepares only a true root and asks for a thread per strong move;
// the driver prepares every board it gets, weighs the forcing moves into
// its proposal and tries the one-colour play before its workers start.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "problem/chess_problem.h"

enum class TRootKind : std::uint8_t {
  Serial,    // the root solve on the calling thread
  Threaded,  // the driver of the root workers
};

// What a root asks of its entry.
struct TRootRequest {
  TRootKind m_Kind = TRootKind::Serial;
  int m_nPlies = 0;
  bool m_bAutoThreads = false;    // the root may propose another thread count
  bool m_bFreshRegister = false;  // with ClearRegisterOnStartSolving: the register starts empty
  bool m_bPrepareOnly = false;    // end once the moves are prepared (the heuristics query)
  bool m_bLogMoves = false;       // the driver's one-colour trial runs the logging root
  int m_nThreads = 1;             // the driver's configured threads
  std::uint8_t m_ucStartMode = 1;
};

struct TPreparedRoot {
  bool m_bEnded = false;           // the solve ends with m_cResult before any pass
  std::int8_t m_cResult = 0;       // a root result (solve_problem_root.h) when ended
  int m_nCount = 0;                // the moves left in the list
  bool m_bClearedAtStart = false;  // the register was emptied at the start
  // The problem's temporary register as the entry found it (null when it
  // had none yet).
  TAggregatedTemporaryChessboardRegister* m_pRegister = nullptr;
};

// Runs the entry on board (White to move, with its search context and
// problem; the driver's board has a problem). list receives the prepared
// moves (room for MAX_MOVES + 32); found (may be null for the serial root)
// receives the keys the preparation proves.
TPreparedRoot PrepareRoot(TChessboard* board, const TRootRequest& request, TMoveList* found, TMove* list);

// The driver's one-colour trial, once its moves are prepared: where the
// trial's conditions hold, the serial root searches the board with the
// Black bishop lifted for as long as its trial lasts, and a key it proves
// counts only once it mates with the bishop back too. The keys go to found
// and leave the list; the workers take what is left. True when the keys
// end the solve. The board is as before.
bool RunOneColourTrialBeforeWorkers(TChessboard* board, const TRootRequest& request, TMoveList* found, TMove* list,
                                    int& count);

// Slots by the depth of the problem's solve (its start board's plies at
// the root): the register is sized before any search, keeping what it holds.
void SizeTemporaryRegister(const TChessProblem* problem, const TChessboard* board,
                           TAggregatedTemporaryChessboardRegister* reg);
