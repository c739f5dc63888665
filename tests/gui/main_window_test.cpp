// The main window on the offscreen platform: it opens with its title and
// its client area of 640 by 557 pixels.
#include <gtest/gtest.h>

#include <QApplication>

#include "gui/main_window.h"

TEST(MainWindowTest, OpensWithTitleAndClientSize) {
  TMainWindow window;
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window.windowTitle(), QString("Tessarine"));
  EXPECT_EQ(window.Canvas()->width(), CLIENT_WIDTH);
  EXPECT_EQ(window.Canvas()->height(), CLIENT_HEIGHT);
  EXPECT_TRUE(window.isVisible());
}
