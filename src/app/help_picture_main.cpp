// Draws the quick-start picture into the file named by the argument. Run by
// the build, on Qt's offscreen platform.

#include <QGuiApplication>
#include <cstdio>

#include "gui/quick_start_picture.h"
#include "platform/atomic_file.h"

int main(int argc, char** argv) {
  IgnoreFileSizeSignal();
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <picture.png>\n", argv[0]);
    return 2;
  }
  QGuiApplication application(argc, argv);
  if (!DrawQuickStartPicture().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
