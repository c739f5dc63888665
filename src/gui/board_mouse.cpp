#include "gui/board_mouse.h"

#include "gui/gui_state.h"

void HandleMouseButtonDown(int x, int y) {
  (void)x;
  (void)y;
}

void HandleMouseButtonUp(int x, int y, bool middle) {
  (void)x;
  (void)y;
  (void)middle;
  g_DragSquare = -1;
}
