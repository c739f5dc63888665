#pragma once
// Hook tables for tests of the layers below the short-mate solvers: mates
// found by a brute-force search of the test's own (every legal move through
// the kernel's generators, legality filter and make-move, plain minimax),
// recording fakes, and deterministic coin tosses for property tests, each
// over the "not known" tables (not_known_hooks.h). Install on a board's
// context with TScopedHooks.

#include <cstdint>
#include <vector>

#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "not_known_hooks.h"
#include "predicates/side_move_lists.h"

namespace matehooks {

bool BlackLosesWithin(TChessboard* board, int moves);

// White to move mates within `moves` moves, at most within the plies left.
inline bool WhiteMatesWithin(TChessboard* board, int moves) {
  if (moves <= 0 || board->m_usPliesLeft == 0) return false;
  TMove list[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, list);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    TMove m = list[i];
    if (MakeWhiteMove(child, m) == MAKE_MOVE_MADE && BlackLosesWithin(child, moves)) return true;
  }
  return false;
}

// Black to move: mated now, or every legal reply leads to a White mate
// within moves - 1. A doubtful reply escapes.
inline bool BlackLosesWithin(TChessboard* board, int moves) {
  TMove replies[MAX_MOVES];
  std::uint8_t n = ListBlackRepliesOfSide(board, replies);
  n = DropIllegalBlackMoves(board, replies, n);
  if (n == 0) return board->m_cBlackKingChecker != CHECKER_NONE;
  if (moves <= 1 || board->m_usPliesLeft == 0) return false;
  for (int i = 0; i < n; ++i) {
    TChessboard* reply = CopyIntoChildSlot(board);
    TMove r = replies[i];
    const std::uint8_t made = MakeBlackMove(reply, r, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL || !WhiteMatesWithin(reply, moves - 1)) return false;
  }
  return true;
}

inline bool MateInOne(TChessboard* b) { return WhiteMatesWithin(b, 1); }
inline bool MateInTwo(TChessboard* b) { return WhiteMatesWithin(b, 2); }
inline bool MateInThree(TChessboard* b) { return WhiteMatesWithin(b, 3); }
inline bool MateInFour(TChessboard* b) { return WhiteMatesWithin(b, 4); }

// The brute-force solvers for mate in one and two; the deeper entries keep
// their "no mate found" defaults unless a test sets them.
inline TSearchHookTables BruteForceHooks() {
  TSearchHookTables hooks = NotKnownHooks();
  hooks.m_ShortMates.IsWhiteMateInOne = MateInOne;
  hooks.m_ShortMates.IsWhiteMateInTwo = MateInTwo;
  return hooks;
}

// A deterministic coin: the same board (squares, side, plies) always gets
// the same answer, so that two runs over one position see one world.
inline bool Coin(const TChessboard* board, std::uint32_t salt, std::uint32_t oneIn) {
  std::uint64_t h = 1469598103934665603ull ^ salt;
  for (const std::uint8_t c : board->m_ucSquares) h = (h ^ c) * 1099511628211ull;
  h = (h ^ board->m_usPliesLeft) * 1099511628211ull;
  return (h >> 29) % oneIn == 0;
}

inline TSearchHookTables CoinHooks() {
  TSearchHookTables hooks = NotKnownHooks();
  hooks.m_ShortMates.IsWhiteMateInOne = [](TChessboard* b) { return Coin(b, 1, 9); };
  hooks.m_ShortMates.IsWhiteMateInTwo = [](TChessboard* b) { return Coin(b, 2, 7); };
  hooks.m_ShortMates.IsWhiteMateInThree = [](TChessboard* b) { return Coin(b, 3, 6); };
  hooks.m_ShortMates.IsWhiteMateInThreeByCheckOnSecondMove = [](TChessboard* b) { return Coin(b, 4, 6); };
  hooks.m_ShortMates.IsWhiteMateInTwoByChecks = [](TChessboard* b) { return Coin(b, 5, 6); };
  hooks.m_ShortMates.IsWhiteMateInFour = [](TChessboard* b) { return Coin(b, 6, 5); };
  hooks.m_ShortMates.LookForQuickerMateSingleRun = [](TChessboard* b) { return Coin(b, 7, 5); };
  return hooks;
}

// One call of a recording fake: the plies and parent of the board asked.
struct TCall {
  std::uint16_t m_usPlies;
  const TChessboard* m_pParent;
};

// Every test using it runs on one thread; the log is cleared by Reset.
inline std::vector<TCall>& CallLog() {
  static std::vector<TCall> log;
  return log;
}
inline bool RecordAndFail(TChessboard* board) {
  CallLog().push_back({board->m_usPliesLeft, board->m_pParent});
  return false;
}

// Installs the tables on the board's context for the test's length.
class TScopedHooks {
 public:
  TScopedHooks(TChessboard* board, const TSearchHookTables& hooks)
      : m_pContext(board->m_pSearchContext), m_Hooks(hooks), m_Saved(m_pContext->m_Hooks) {
    m_pContext->m_Hooks = m_Hooks.Pointers();
  }
  ~TScopedHooks() { m_pContext->m_Hooks = m_Saved; }
  TScopedHooks(const TScopedHooks&) = delete;
  TScopedHooks& operator=(const TScopedHooks&) = delete;

  TSearchHookTables& Hooks() { return m_Hooks; }

 private:
  TSearchContext* m_pContext;
  TSearchHookTables m_Hooks;
  TSearchHooks m_Saved;
};

}  // namespace matehooks
