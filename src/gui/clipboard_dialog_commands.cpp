/*
 * Routes one batch of menu and accelerator ids to the functions that do the work.
 * DispatchClipboardCommand sees each id first and the switch gets only what it turned down, so an
 * id served by both would never reach the switch. True means the id was taken, even when there was
 * nothing to act on; false leaves it to the caller.
 */
#include "gui/clipboard_dialog_commands.h"

#include "gui/about_window.h"
#include "gui/clipboard_commands.h"
#include "gui/command_ids.h"
#include "gui/control_refresh.h"
#include "gui/find_dialog.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/options_dialog.h"
#include "gui/position_transforms.h"
#include "gui/small_dialogs.h"
#include "gui/web_lookup.h"

bool DispatchClipboardAndDialogCommand(int id) {
  if (DispatchClipboardCommand(id)) return true;
  switch (id) {
    case CMD_FIND:
    case CMD_ACCEL_FIND:
      RunFindCommand();
      return true;
    case CMD_FIND_NEXT:
    case CMD_ACCEL_FIND_NEXT:
      ShowSearchResult(false, false, false);
      return true;
    case CMD_FIND_PREVIOUS:
    case CMD_ACCEL_FIND_PREVIOUS:
      ShowSearchResult(false, true, false);
      return true;
    // The search has to run before its result is shown; next and previous go straight to the
    // display call.
    case CMD_FIND_SIMILAR:
      SearchSimilarPositions();
      ShowSearchResult(true, false, true);
      return true;
    // Steps are counted in squares, eight to a rank: 1 is one file, 8 one rank.
    case CMD_SHIFT_LEFT:
      ShiftShownProblem(-1);
      return true;
    case CMD_SHIFT_RIGHT:
      ShiftShownProblem(+1);
      return true;
    case CMD_SHIFT_UP:
      ShiftShownProblem(+8);
      return true;
    case CMD_SHIFT_DOWN:
      ShiftShownProblem(-8);
      return true;
    case CMD_ROTATE_POSITION:
      RotateShownProblem();
      return true;
    case CMD_SWAP_COLOURS:
      SwapShownProblemColours();
      return true;
    case CMD_OPTIONS:
      ShowOptionsDialog();
      return true;
    case CMD_ABOUT:
      if (!ShowAboutWindow()) ShowAboutMessage();
      return true;
    case CMD_FIND_IN_PDB:
      SearchWebDatabase('P');
      return true;
    case CMD_FIND_IN_YACPDB:
      SearchWebDatabase('Y');
      return true;
    case CMD_SAVE_TEMP_REGISTER:
      SaveShownTempRegister(false);
      return true;
    case CMD_SAVE_TEMP_REGISTER_AS:
      SaveShownTempRegister(true);
      return true;
    case CMD_SORT_INDICATIONS:
      // Without a shown board the command still counts as taken.
      if (g_ShownBoard) {
        ShowSortIndicationsDialog(g_ShownBoard);
        RefreshControls();
        InvalidateMainWindow(true);
      }
      return true;
    default:
      return false;
  }
}
