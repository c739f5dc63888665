#pragma once
// The state of the main window that its commands, painting, mouse handling
// and tooltips share: one object, created with the window and gone with it,
// so that every window (and every test that makes one) starts from a clean
// slate. Each painted region owns its own part: the rows it drew, what the
// mouse hovers over in it and the rectangles a click is tested against. GUI
// thread only, except where a member says otherwise.

#include <QtGlobal>
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/figure_codes.h"
#include "gui/gui_state.h"
#include "gui/menus.h"
#include "gui/moves_panel.h"
#include "gui/ply_move_table.h"
#include "gui/progress_header_runs.h"
#include "problem/variant.h"
#include "search/progress_line.h"

class QComboBox;
class QLineEdit;
struct TGlobalRegister;

// The shown position as the window last took it, and the global register
// pinned for it (null while the problem is busy or none applies). Taken by
// RefreshShownPosition when the shown position changes; painting only reads
// it. The pin is handed back when the position changes or the state goes.
struct TShownPosition {
  const TChessboard* m_pBoard = nullptr;
  std::array<std::uint8_t, 64> m_aSquares{};
  std::uint16_t m_usPliesLeft = 0;
  bool m_bBusy = false;
  TGlobalRegister* m_pRegister = nullptr;

  TShownPosition() = default;
  TShownPosition(const TShownPosition&) = delete;
  TShownPosition& operator=(const TShownPosition&) = delete;
  ~TShownPosition() { Release(); }
  void Release();
};

// The drawn board: the move being entered with the mouse and the side it is
// seen from.
class TBoardView {
 public:
  std::uint8_t m_bFlipped = 0;         // drawn from Black's side
  std::int8_t m_cSelectedSquare = -1;  // from-square of a move being entered
  std::int8_t m_cHoverSquare = -1;     // square under the mouse while a move is entered
  std::int8_t m_cDragSquare = -1;      // where the left button went down
  std::uint8_t m_bHoverTargetIllegal = 0;
  std::uint8_t m_bHoverPromotion = 0;
  std::uint8_t m_ucHoverPromotionKind = KIND_QUEEN;  // by the quarter of the square under the mouse
  TRect m_RotateButton;

  // No move is being entered any more.
  void ClearMoveEntry() {
    m_cSelectedSquare = m_cHoverSquare = m_cDragSquare = -1;
    m_bHoverTargetIllegal = m_bHoverPromotion = 0;
  }
};

// The palette of men in setup mode and the tool that switches the mode.
class TSetupPalette {
 public:
  TFigureCode m_HeldFigure = 0;  // the man the next click puts on a square; 0 none
  TRect m_SetupToolButton;
};

// The list of moves made and the position details right of the board.
class TMovesPanel {
 public:
  std::uint8_t m_ucDetailsTab = 0;  // 0 "Moves made so far", 1 "Position details"
  // The rows of the last paint: row height (25 or 16), the first move pair
  // shown, the last cell shown and the replayable moves shown.
  std::uint16_t m_usRowHeight = 25;
  std::uint16_t m_usFirstRow = 0;
  std::uint16_t m_usLastRow = 0;
  std::uint16_t m_usLastColumn = 0;
  std::uint16_t m_usRedoShown = 0;
  TRect m_MovesTabBox;    // empty while the tabs are not shown
  TRect m_DetailsTabBox;  // empty while the tabs are not shown
  TRect m_MainVariantMarker;
  // The comment shown in each move cell at the last paint (empty: none).
  std::array<std::string, MOVE_CELL_COUNT> m_aCellComments;
  std::array<TTooltipArea, MOVE_CELL_COUNT> m_aMoveCellTooltips;
  std::array<TTooltipArea, VARIANT_MARKER_TOOLS> m_aVariantMarkerTooltips;
  int m_nVariantTooltipsUsed = 0;
  // Hint cells, keyed by the rectangle of a variant marker.
  std::map<TRect, std::set<std::string>, TRectLess> m_mapHintCellNames;
  std::map<TRect, std::map<std::string, std::vector<TVariantMove>>, TRectLess> m_mapHintCellVariants;
  std::map<TRect, const TChessboard*, TRectLess> m_mapHintCellBoards;
  std::map<TRect, std::vector<THintBranch>, TRectLess> m_mapHintCellBranches;
  // The hint cell whose texts a click cycles through, and those shown.
  TRect m_CurrentHintCell{-1, -1, -1, -1};
  std::set<std::string> m_setShownHintTexts;
  // The lines of the position details with their moves.
  std::vector<TDetailLine> m_vDetailLines;
};

inline constexpr std::uint8_t REPAINT_PANEL = 1;
inline constexpr std::uint8_t REPAINT_WINDOW = 2;

// The progress panel under the board and the item the mouse is over.
class TProgressPanel {
 public:
  std::uint8_t m_bShown = 0;
  std::int16_t m_shHoveredItem = -1;  // -1 none
  std::uint16_t m_usHoveredItemPlies = 0;
  std::uint16_t m_usHoveredItemDepth = 0;
  std::uint16_t m_usHoveredItemSlot = 0;
  std::array<std::uint8_t, 64> m_aHoveredItemBoard{};
  std::uint8_t m_bHeaderHover = 0;
  TRect m_PanelRect;
  TRect m_HeaderBox;  // relative to the panel
  // The thread the panel follows (-1 automatic); solving threads read it.
  std::atomic<std::int32_t> m_nFollowedThread{-1};
  // The slot id of the followed thread's last report (-1 none yet): a pause
  // of one thread is aimed at it.
  std::atomic<std::int32_t> m_nFollowedThreadSlot{-1};
  TRect m_FollowedThreadBox;  // kept from the last paint that drew the selector

  // The snapshot of the shown problem's search, refreshed by the solving
  // threads (OnEngineProgress) under GuiLocks().m_ProgressPanel: the current line,
  // the SH word and pass of the reporting board, the found-so-far text and
  // the problem's counters. The GUI thread paints from it.
  std::vector<TProgressItem> m_vItems;
  std::uint32_t m_uiShownHeuristics = 0;
  std::uint8_t m_bHasSnapshot = 0;
  std::uint8_t m_ucShownPass = 0;
  std::uint8_t m_ucShownRelaxCount = 0;
  std::string m_sShownThreads;  // the thread figure, empty when none is shown
  std::vector<THeuristicRun> m_vShownHeuristicRuns;
  // The move table of the hovered item's ply, copied by the reporting thread
  // for the ply asked in m_nTablePly (-1: no item hovered).
  TPlyMoveTable m_Table;
  std::atomic<std::int32_t> m_nTablePly{-1};
  std::uint8_t m_bShownSafeMode = 0;
  std::uint32_t m_uiShownRegisterEntries = 0;
  float m_fShownPercent = 0.0f;
  std::uint64_t m_ullShownPositions = 0;
  std::string m_sFoundSoFar;
  // The painted boxes of the items, relative to the panel (empty: not shown).
  std::vector<TRect> m_vItemBoxes;
  // Set by a refresh (REPAINT_PANEL, or REPAINT_WINDOW when the whole window
  // must follow), cleared by the panel's repaint timer.
  std::atomic<std::uint8_t> m_bRepaintPending{0};
  // The problem whose search the panel shows (the shown problem) and the
  // tick of the last refresh; read by the solving threads.
  std::atomic<const TChessProblem*> m_pReportingProblem{nullptr};
  std::atomic<std::uint64_t> m_ullLastRefreshTick{0};

  // Hovers item `index` of the line (its position, level and thread, and the
  // ply whose moves the move box shows), or nothing. Under GuiLocks().m_ProgressPanel
  // for HoverItem; GUI thread.
  void HoverItem(std::size_t index);
  void ClearHover() {
    m_shHoveredItem = -1;
    m_nTablePly.store(-1);
  }
};

struct TWindowState {
  TBoardView m_Board;
  TSetupPalette m_Palette;
  TMovesPanel m_Moves;
  TProgressPanel m_Progress;
  TShownPosition m_ShownPosition;

  std::uint8_t m_bPositionFixed = 0;  // cleared when the user starts editing the position
  std::uint8_t m_bScalingDetected = 0;
  std::uint8_t m_bScalingWarningShown = 0;
  std::uint8_t m_bStartButtonCornerClick = 0;
  std::uint8_t m_ucVariantComboMode = 0;  // 0 save, 1 show, 2 present, 3 delete, 4 rename
  std::uint8_t m_bMenuGuard = 0;
  std::uint8_t m_bMouseMoveBusy = 0;
  std::uint8_t m_bLinkCursorShown = 0;
  std::uint8_t m_bFirstTimerTickDone = 0;
  std::uint8_t m_bShowRemainingMoves = 0;  // the remaining-moves check box is ticked
  // A click is handled only when the counter is 0 or 255 before it is
  // raised: a click that arrives while a message box of the handler pumps
  // messages is ignored.
  std::uint8_t m_ucMouseUpDepth = 0;
  // Corrections that painting adds to its coordinates when the window's
  // frame is not the expected one.
  std::int16_t m_shFrameCorrectionX = 0;
  std::int16_t m_shFrameCorrectionY = 0;
  // The status-line text a move on the board produced.
  std::string m_sLastMoveStatus;

  // Hit rectangles kept by painting.
  TRect m_ProblemNumberBox;
  TRect m_PliesArrowBox;
  TRect m_UndoButton;
  TRect m_RedoButton;
  TRect m_TagButton;
  TRect m_DescriptionBox;
  TRect m_RemainingMovesBox;
  TRect m_PrevProblemButton;
  TRect m_NextProblemButton;
  TRect m_StartButtonBox;
  TRect m_SaveButton;
  TRect m_ThreadsButton;
  TRect m_OptionsButton;
  TRect m_RegisterCounterBox;
  // The description's links: their boxes and addresses, and the link whose
  // menu is open (0..4).
  std::array<TRect, 5> m_aLinkBoxes;
  std::array<std::string, 5> m_aLinkUrls;
  std::uint8_t m_ucLinkMenuIndex = 0;

  TVariantMove* m_pCommentTargetMove = nullptr;  // the move whose comment is edited
  // The in-place lists while they are open (null otherwise).
  QComboBox* m_pProblemListCombo = nullptr;
  QComboBox* m_pTagCombo = nullptr;
  QComboBox* m_pVariantCombo = nullptr;

  // The in-place edit boxes of the description (control 500) and of a
  // move's comment (505): open or not, the texts and variants to give back
  // on cancel, and whether the comment box removed a "]".
  std::uint8_t m_bDescriptionEditOpen = 0;
  QLineEdit* m_pDescriptionEdit = nullptr;
  std::string m_sSavedDescription;
  std::uint8_t m_bCommentEditOpen = 0;
  QLineEdit* m_pCommentEdit = nullptr;
  std::string m_sSavedComment;
  std::map<std::string, TVariant> m_mapSavedVariants;
  std::uint8_t m_bCommentBracketRemoved = 0;

  // The tooltips of the window's controls.
  std::array<TTooltipState, CONTROL_TOOLTIP_COUNT> m_aControlTooltips;
};

// The state of the main window; while no main window exists (start-up
// before the window, tests without one) a state of its own that the next
// window does not inherit.
TWindowState& WindowState();
// Starts the state used while no window exists afresh (a window was made
// or closed).
void ResetStateWithoutWindow();

inline TBoardView& BoardView() { return WindowState().m_Board; }
inline TSetupPalette& SetupPalette() { return WindowState().m_Palette; }
inline TMovesPanel& MovesPanel() { return WindowState().m_Moves; }

// The hint cell of the panel under the point, the first in rectangle order;
// false when there is none. The caller holds the status lock.
bool FindHintCellAt(const TMovesPanel& panel, int x, int y, TRect& cell);
inline TProgressPanel& ProgressPanel() { return WindowState().m_Progress; }
