/*
 * Gives the layers above the heuristics access to the settings and line state that a board's
 * search state holds. Reads hand back const references. The setters change one record or one field
 * through the writable accessors, and a snapshot restore copies its fields one by one into the
 * same records. THeuristicsEdit works on its own copies and puts them back when it is destroyed,
 * so what it changes shows on the board only then. Only the start of the initial edge pass
 * recomputes the board's heuristics key here.
 */
#include "heuristics/heuristic_settings_edits.h"

#include <cstring>

#include "board/heuristics_key.h"
#include "board/kept_blocked_list.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "problem/heuristic_snapshot.h"

const THeuristicSettings& ReadHeuristicSettings(const TChessboard* board) { return HeuristicSettingsOf(board); }
const TForcedMateSettings& ReadForcedMateSettings(const TChessboard* board) { return ForcedMateSettingsOf(board); }
const THeuristicLineState& ReadHeuristicLineState(const TChessboard* board) { return StateOf(board).m_HeuristicLine; }

void SetForcedMateSettings(TChessboard* board, const TForcedMateSettings& settings) {
  WritableForcedMateSettings(StateOf(board)) = settings;
}

void SetForcedMateLevel(TChessboard* board, std::int8_t level) {
  WritableForcedMateSettings(StateOf(board)).m_cForcedMateLevel = level;
}

// The start level is kept apart from the level itself: this goes through HeuristicParameters, not
// through the forced-mate settings.
void SetForcedMateStartLevel(TChessboard* board, std::int8_t level) {
  HeuristicParameters(StateOf(board)).m_cForcedMateStartLevel = level;
}

// The counter is the one StartRelaxation sets to 0. It is part of THeuristicSettings, so an edit
// open at the time overwrites it with its own copy when it ends.
void SetRelaxationPassIndex(TChessboard* board, std::uint8_t index) {
  WritableHeuristicSettings(StateOf(board)).m_ucRelaxCount = index;
}

// Needs the men and the SH_ word on the board beforehand, because the last step reads both. The
// relaxation count and the heuristics key are not set here.
void RestoreHeuristicsFromSnapshot(TChessboard* board, const THeuristicSnapshot& s) {
  TSearchStatePlain& state = StateOf(board);
  THeuristicSettings& c = WritableHeuristicSettings(state);
  c.m_bDontLetKingMoveStrict = s.m_bDontLetKingMoveStrict;
  c.m_bDontLetKingMoveAllowExceptions = s.m_bDontLetKingMoveAllowExceptions;
  c.m_bAssertSurroundedStrict = s.m_bAssertSurroundedStrict;
  c.m_cKeepNearCornerDistance = s.m_cKeepNearCornerDistance;
  c.m_bExtEdgeStrict = s.m_bExtEdgeStrict;
  c.m_bRelaxEdgeAfterCapture = s.m_bRelaxEdgeAfterCapture;
  c.m_ucKeyWhiteFigureSquare = s.m_ucKeyWhiteFigureSquare;
  c.m_usDeferCheckMoves = s.m_usDeferCheckMoves;
  c.m_ucRelaxOnCapturedFigures = s.m_ucRelaxOnCapturedFigures;
  c.m_bRelaxOnCapturedPawnsToo = s.m_bRelaxOnCapturedPawnsToo;
  c.m_bRelaxOnAdvancedPawn = s.m_bRelaxOnAdvancedPawn;
  c.m_bRelaxForExtEdgeOnly = s.m_bRelaxForExtEdgeOnly;
  c.m_bSkipDeferCheckIfNoBalanceChange = s.m_bSkipDeferCheckIfNoBalanceChange;
  c.m_bAutoDynamicRelaxation = s.m_bAutoDynamicRelaxation;
  c.m_bEdgeInclCorner = s.m_bEdgeInclCorner;
  c.m_ucDontLoseFiguresPawns = s.m_ucDontLoseFiguresPawns;
  c.m_bRelaxEdgeAfterCaptureWider = s.m_bRelaxEdgeAfterCaptureWider;
  c.m_bLetRelaxHeuristics = s.m_bLetRelaxHeuristics;
  c.m_bHeuristicsFallback = s.m_bHeuristicsFallback;
  c.m_bRunPass2 = s.m_bRunPass2;
  c.m_bApplyDLFUDynamically = s.m_bApplyDLFUDynamically;
  c.m_bDontLetPromotedStrict = s.m_bDontLetPromotedStrict;
  c.m_bKeepEdgeAfterQueenPromotion = s.m_bKeepEdgeAfterQueenPromotion;
  c.m_ucMainDiagonalBlackPiece = s.m_ucMainDiagonalBlackPiece;
  c.m_ucSaveQueenRookMode = s.m_ucSaveQueenRookMode;
  c.m_bSaveQueenRookDynamic = s.m_bSaveQueenRookDynamic;
  TForcedMateSettings& f = WritableForcedMateSettings(state);
  f.m_cForcedMateLevel = s.m_cForcedMateLevel;
  f.m_ucForcedMateRelaxCount = s.m_ucForcedMateRelaxCount;
  f.m_bForcedMateKingZoneCaptures = s.m_bForcedMateKingZoneCaptures;
  f.m_cForcedMateWithOtherHeuristics = s.m_cForcedMateWithOtherHeuristics;
  f.m_bForcedMateCycleTwice = s.m_bForcedMateCycleTwice;
  f.m_bForcedMateInitialEdgePass = s.m_bForcedMateInitialEdgePass;
  THeuristicLineState& line = state.m_HeuristicLine;
  RestoreKeptBlockedList(line.m_KeptBlocked, s.m_ucUnblockCount, s.m_ucUnblockSquares, s.m_ucUnblockRootSquares);
  RestoreDeferredEdgeChecks(line.m_EdgeChecks, s.m_usDeferCheckFromPly);
  // Squares entered by hand stand whatever the board's own choice found.
  if (s.m_bSeaSnakeManualSquares) {
    // The flag is only ever raised here: a snapshot without hand-entered squares leaves the flag
    // and the four squares as they were. The flag belongs to the settings, the squares to the line
    // state.
    c.m_bSeaSnakeManualSquares = true;
    WritableSeaSnake(line).m_SeaSnake.m_cPendulumSquare2 = s.m_cSeaSnakePendulumSquare2;
    WritableSeaSnake(line).m_SeaSnake.m_cPendulumSquare1 = s.m_cSeaSnakePendulumSquare1;
    WritableSeaSnake(line).m_SeaSnake.m_cApproachSquare = s.m_cSeaSnakeApproachSquare;
    WritableSeaSnake(line).m_SeaSnake.m_ucTurnBackSquare = s.m_ucSeaSnakeTurnBackSquare;
  }
  // Whether the key's White man is a rook, where that heuristic is on.
  if ((board->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE) != 0) {
    // The range test comes before the lookup, so a value of 64 or more, which is no board square,
    // gives false instead of reading past the board. With the heuristic off the flag keeps its old
    // value.
    const std::uint8_t square = s.m_ucKeyWhiteFigureSquare;
    c.m_bKeyWhiteFigureIsRook = square < 64 && board->m_ucSquares[square] == WHITE_ROOK;
  }
}

// Does nothing unless the settings ask for the pass and the forced-mate heuristic is on.
void BeginForcedMateInitialEdgePass(TChessboard* board) {
  TSearchStatePlain& st = StateOf(board);
  if (!st.m_ForcedMate->m_bForcedMateInitialEdgePass || !(board->m_uiSpecialHeuristics & SH_FINDFORCEDMATE)) return;
  // The word is saved before the bits change, as the original could not be rebuilt afterwards. A
  // second call would save the changed word over it.
  HeuristicParameters(st).m_uForcedMateSavedHeuristics = board->m_uiSpecialHeuristics;
  board->m_uiSpecialHeuristics &= ~(SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED);
  board->m_uiSpecialHeuristics |= SH_KEEPKINGWITHINEXTEDGE;
  // Computed last, so that the key is taken from the changed word.
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}

THeuristicsEdit::THeuristicsEdit(TChessboard* board)
    : m_pBoard(board),
      m_Settings(HeuristicSettingsOf(board)),
      m_ForcedMate(ForcedMateSettingsOf(board)),
      m_Line(StateOf(board).m_HeuristicLine) {}

TSeaSnakeData& THeuristicsEdit::SeaSnake() { return WritableSeaSnake(m_Line).m_SeaSnake; }

// Whole records go back, so a change made to them by other means while the edit was open is lost,
// and of two overlapping edits the one ending last wins. The board must outlive the edit.
THeuristicsEdit::~THeuristicsEdit() {
  TSearchStatePlain& state = StateOf(m_pBoard);
  WritableHeuristicSettings(state) = m_Settings;
  WritableForcedMateSettings(state) = m_ForcedMate;
  state.m_HeuristicLine = m_Line;
}
