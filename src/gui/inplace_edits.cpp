#include "gui/inplace_edits.h"

#include <QLineEdit>

#include "gui/main_window.h"

std::uint8_t g_DescriptionEditOpen = 0;
QLineEdit* g_DescriptionEdit = nullptr;
std::string g_SavedDescription;
std::uint8_t g_CommentEditOpen = 0;
QLineEdit* g_CommentEdit = nullptr;
std::string g_SavedComment;
std::map<std::string, TVariant> g_SavedVariants;
std::uint8_t g_CommentBracketRemoved = 0;

void CloseDescriptionEditor(bool cancel) {
  (void)cancel;
  if (!g_DescriptionEditOpen) return;
  g_DescriptionEditOpen = 0;
}

void CloseCommentEditor(bool cancel) {
  (void)cancel;
  if (!g_CommentEditOpen) return;
  g_CommentEditOpen = 0;
}

void CheckFensOfFile(const std::string& path) { (void)path; }

void InvalidateProgressPanel() { InvalidateMainWindow(true); }
