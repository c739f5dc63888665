/*
 * Runs the search for a quicker mate with the edge heuristic switched on for the probe. A guard
 * object changes the board's word, flags and key and the settings, and its destructor undoes this
 * when the probe returns. For some king positions the guard changes nothing, and the probe then
 * runs under the heuristics already in force.
 */
#include "heuristics/reply_checks/quicker_mate_on_edge.h"

#include <algorithm>

#include "board/heuristics_key.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "search/quicker_mate_probes.h"

namespace reply_checks {

namespace {

// The edge heuristic forced on for the length of one probe.
class TEdgeHeuristicForProbe {
 public:
  explicit TEdgeHeuristicForProbe(TChessboard* board)
      : m_pBoard(board),
        m_Settings(WritableHeuristicSettings(StateOf(board))),
        m_Saved(m_Settings),
        m_uWord(board->m_uiSpecialHeuristics),
        m_iKey(board->m_iHeuristicsKey),
        m_bDeferred((board->m_usStateFlags & SF_EDGE_DEFERRED) != 0) {
    const int king = board->BlackKingSquare();
    const int nearEdge = std::max(EdgeDistance[FileOf(king)], EdgeDistance[RankOf(king)]);
    // The heuristic is forced when the Black king stands on the edge or diagonally next to a
    // corner. On b2 both distances are 1, so the larger is 1 and it goes on; on c2 the larger is 2
    // and all stays as it was. The destructor then writes back unchanged values.
    if (board->EdgeDistanceOfBlackKing() != 0 && nearEdge != 1) return;
    board->m_uiSpecialHeuristics |= SH_KEEPKINGONTHEEDGE;
    m_Settings.m_bEdgeInclCorner = true;
    m_Settings.m_bDontLetKingMoveStrict = false;
    m_Settings.m_bDontLetKingMoveAllowExceptions = false;
    m_Settings.m_ucRelaxOnCapturedFigures = 0;
    m_Settings.m_bRelaxOnAdvancedPawn = false;
    board->m_usStateFlags &= static_cast<std::uint16_t>(~SF_EDGE_DEFERRED);
    // Comes after the changes above, so that the key matches the new word.
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  }
  ~TEdgeHeuristicForProbe() {
    m_pBoard->m_uiSpecialHeuristics = m_uWord;
    m_pBoard->m_iHeuristicsKey = m_iKey;
    // Only the five fields the constructor may change are put back, so a change the probe makes to
    // another setting survives.
    m_Settings.m_bEdgeInclCorner = m_Saved.m_bEdgeInclCorner;
    m_Settings.m_bDontLetKingMoveStrict = m_Saved.m_bDontLetKingMoveStrict;
    m_Settings.m_bDontLetKingMoveAllowExceptions = m_Saved.m_bDontLetKingMoveAllowExceptions;
    m_Settings.m_ucRelaxOnCapturedFigures = m_Saved.m_ucRelaxOnCapturedFigures;
    m_Settings.m_bRelaxOnAdvancedPawn = m_Saved.m_bRelaxOnAdvancedPawn;
    if (m_bDeferred) m_pBoard->m_usStateFlags |= SF_EDGE_DEFERRED;
  }
  // A copy would restore the saved values a second time, possibly over later changes.
  TEdgeHeuristicForProbe(const TEdgeHeuristicForProbe&) = delete;
  TEdgeHeuristicForProbe& operator=(const TEdgeHeuristicForProbe&) = delete;

 private:
  TChessboard* m_pBoard;
  // A reference to the settings in the board's state, so the probe sees the changes. It has to be
  // declared before m_Saved, which is initialised from it.
  THeuristicSettings& m_Settings;
  THeuristicSettings m_Saved;
  std::uint32_t m_uWord;
  std::int32_t m_iKey;
  bool m_bDeferred;
};

}  // namespace

bool LookForQuickerMateUpTo11PliesOnEdge(TChessboard* board) {
  // The guard lives until the probe's result has been computed, so the whole search runs inside
  // it.
  const TEdgeHeuristicForProbe edge(board);
  return LookForQuickerMate<11>(board);
}

bool LookForQuickerMateUpTo9PliesOnEdge(TChessboard* board) {
  const TEdgeHeuristicForProbe edge(board);
  return LookForQuickerMate<9>(board);
}

}  // namespace reply_checks
