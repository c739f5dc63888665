#pragma once
// Boards after a Black reply for the tests of the per-reply checks: a root
// with White to move under an SH_ word, its line played through make-move,
// and the check asked for the last board.

#include <cstdint>
#include <initializer_list>

#include "board/heuristics_key.h"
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
    StateOf(m_Root.get()).m_HeuristicLine.m_bKeptBlockedSetAtRoot = follow;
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

}  // namespace replytest
