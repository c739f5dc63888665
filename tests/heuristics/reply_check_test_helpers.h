#pragma once
// Boards after a Black reply for the tests of the per-reply checks: a root
// with White to move under an SH_ word, its line played through make-move,
// and the check asked for the last board.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "board/heuristics_key.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/reply_checks/per_reply_checks.h"
#include "move_test_helpers.h"
#include "search/search_layer_hooks.h"

namespace replytest {

class TReplyLine {
 public:
  // The root position (White to move) with `plies` plies and the SH_ word;
  // the moves are played in turn, the last one Black's.
  TReplyLine(const char* fen, int plies, std::uint32_t word, std::initializer_list<const char*> moves)
      : TReplyLine(fen, plies, word, {}, false, moves) {}

  // The same with the Black men on `kept` listed at the root as figures
  // kept blocked (SH_DONTLETFIGUREUNBLOCK), followed through the board's
  // list (follow) or watched on their home squares.
  TReplyLine(const char* fen, int plies, std::uint32_t word, std::initializer_list<const char*> kept, bool follow,
             std::initializer_list<const char*> moves) {
    m_bSetUp = m_Root.Set(fen, plies);
    if (!m_bSetUp) return;
    UseSearchLayerHooks(m_Root.get());
    m_Root->m_uiSpecialHeuristics = word;
    for (const char* square : kept) AddDontLetFigureUnblockSquare(m_Root.get(), movetest::Sq(square));
    StateOf(m_Root.get()).m_HeuristicLine.m_KeptBlocked.m_bKeptBlockedSetAtRoot = follow;
    m_Root->m_iHeuristicsKey = ComputeHeuristicsKey(m_Root.get());
    m_pBoard = moves.size() == 0 ? m_Root.get() : movetest::PlayLine(m_Root.get(), moves);
    m_bSetUp = m_pBoard != nullptr;
    if (m_bSetUp) m_Reply = m_pBoard->m_LastMove;
  }

  bool IsSetUp() const { return m_bSetUp; }
  TChessboard* Board() { return m_pBoard; }
  TChessboard* Root() { return m_Root.get(); }
  TMove& Reply() { return m_Reply; }

  std::uint8_t Check() { return IsMateDoubtfulAfterBlackMove(m_pBoard, &m_Reply); }
  std::uint8_t CheckLogged() { return IsMateDoubtfulAfterBlackMoveLogged(m_pBoard, &m_Reply); }

 private:
  movetest::TRootBoard m_Root;
  TChessboard* m_pBoard = nullptr;
  TMove m_Reply{};
  bool m_bSetUp = false;
};

// A row of a block's table: the line from the root (White to move, with
// `plies`) and what the block makes of its last reply: 0 (accepts), 1
// (doubtful) or kPass (passes on: the answer is the one the line gets under
// SH_KEYSQUARE, which has no block of its own).
inline constexpr int kPass = -1;
struct TBlockRow {
  const char* fen;
  int plies;
  std::initializer_list<const char*> moves;
  int expected;
  const char* what;
};
using TBlockSetUp = std::function<void(TChessboard*)>;

inline void RunBlockRows(std::uint32_t word, std::initializer_list<TBlockRow> rows, const TBlockSetUp& setUp = {}) {
  for (const TBlockRow& row : rows) {
    TReplyLine line(row.fen, row.plies, word, row.moves);
    ASSERT_TRUE(line.IsSetUp()) << row.what;
    if (setUp) setUp(line.Board());
    const int answer = line.Check();
    if (row.expected != kPass) {
      EXPECT_EQ(answer, row.expected) << row.what;
      continue;
    }
    line.Board()->m_uiSpecialHeuristics = SH_KEYSQUARE;
    EXPECT_EQ(answer, line.Check()) << row.what;
  }
}

// The heuristics' settings of a test board, to set a block's switches.
inline THeuristicSettings& Settings(TChessboard* b) { return WritableHeuristicSettings(StateOf(b)); }

}  // namespace replytest
