#pragma once
// The menu bar shows all nine menus in every language: when their titles
// need more room than the window is wide, the bar's font shrinks until they
// fit, rather than hiding the last menus behind an overflow button.

class QMenuBar;

// The width the bar's titles need with its present font, in pixels.
int MenuBarNeededWidth(QMenuBar* bar);
// Chooses the largest font (the application's, or smaller) that fits.
void FitMenuBar(QMenuBar* bar);
// Fits the bar again whenever it is resized.
void KeepMenuBarFitted(QMenuBar* bar);
