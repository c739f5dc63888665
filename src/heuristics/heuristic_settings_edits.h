#pragma once
// How the layers above the heuristics change what the heuristics keep for
// a board's thread (the board has a search context): the heuristic and
// forced-mate settings the heuristics own, and the heuristics' state along
// the line. They get copies and hand them back whole, or ask for one named
// change; the layers below only read. The header needs no search context:
// the window reaches the heuristics through it alone.

#include <cstdint>

#include "board/chessboard.h"
#include "board/forced_mate_settings.h"
#include "board/heuristic_line_state.h"
#include "board/heuristic_settings.h"

struct THeuristicSnapshot;

// What the board's thread holds.
const THeuristicSettings& ReadHeuristicSettings(const TChessboard* board);
const TForcedMateSettings& ReadForcedMateSettings(const TChessboard* board);
const THeuristicLineState& ReadHeuristicLineState(const TChessboard* board);

void SetForcedMateSettings(TChessboard* board, const TForcedMateSettings& settings);
// The forced-mate level alone (the key is the caller's to recompute).
void SetForcedMateLevel(TChessboard* board, std::int8_t level);
// The level the forced-mate cycle starts from (the heuristics' own record).
void SetForcedMateStartLevel(TChessboard* board, std::int8_t level);
// The relaxation's pass index (the heuristics dialog counts its passes on
// the board and puts the index back).
void SetRelaxationPassIndex(TChessboard* board, std::uint8_t index);

// The settings, the kept-blocked list, the deferred-check ply and the sea
// snake's hand-entered squares a snapshot holds (the others keep what they
// hold), as the session restores a problem's heuristics.
void RestoreHeuristicsFromSnapshot(TChessboard* board, const THeuristicSnapshot& snapshot);

// Before the first of the passes the heuristics dialog lists: the forced-mate
// search's initial pass under the wider edge heuristic, when its settings
// ask for one. The board's SH_ word and key change.
void BeginForcedMateInitialEdgePass(TChessboard* board);

// An edit of everything above, as the heuristics dialog makes it: copies of
// the records, written back when the edit ends, whatever way it ends.
class THeuristicsEdit {
 public:
  explicit THeuristicsEdit(TChessboard* board);
  ~THeuristicsEdit();
  THeuristicsEdit(const THeuristicsEdit&) = delete;
  THeuristicsEdit& operator=(const THeuristicsEdit&) = delete;

  THeuristicSettings& Settings() { return m_Settings; }
  TForcedMateSettings& ForcedMate() { return m_ForcedMate; }
  THeuristicLineState& Line() { return m_Line; }
  // The sea snake's record of the line's copy (the heuristics' own record:
  // the other members of Line() are written in place).
  TSeaSnakeData& SeaSnake();

 private:
  TChessboard* m_pBoard;
  THeuristicSettings m_Settings;
  TForcedMateSettings m_ForcedMate;
  THeuristicLineState m_Line;
};
