#pragma once
// The in-place edit boxes of the main window (problem description, comment
// of a move) with commit or cancel, the FEN check of a text file, and small
// routines other parts call at fixed moments.

#include <cstdint>
#include <map>
#include <string>

#include "problem/variant.h"

class QLineEdit;

extern std::uint8_t g_DescriptionEditOpen;
extern QLineEdit* g_DescriptionEdit;  // control 500
extern std::string g_SavedDescription;
extern std::uint8_t g_CommentEditOpen;
extern QLineEdit* g_CommentEdit;  // control 505
extern std::string g_SavedComment;
extern std::map<std::string, TVariant> g_SavedVariants;
extern std::uint8_t g_CommentBracketRemoved;

// Close the boxes, committing (cancel false) or restoring the saved text.
void CloseDescriptionEditor(bool cancel);
void CloseCommentEditor(bool cancel);

// Command 218: which FEN placements of a text file the collection lacks.
void CheckFensOfFile(const std::string& path);

// Repaints the progress panel.
void InvalidateProgressPanel();
