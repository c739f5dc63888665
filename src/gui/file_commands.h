#pragma once
// The File menu: open a .cp collection, create a new one, save, save under
// another name, append the problems of another file, remove the problems
// another file also holds. Every command that would leave the shown problem
// first settles its unsaved changes with AskSaveChanges. GUI thread only.

#include <string>

// Results of AskSaveChanges.
inline constexpr int ASK_GO_ON = 0;
inline constexpr int ASK_CANCELLED = 1;
inline constexpr int ASK_NEW_PROBLEM_DROPPED = 255;

// Asks about the shown problem's unsaved changes (Yes/No/Cancel, or
// OK/Cancel with okCancelOnly) and saves or discards them.
int AskSaveChanges(bool okCancelOnly);

// Opens the collection at `path` (empty: the open dialog, or with create the
// save dialog and a new collection file).
void OpenProblemFile(const std::string& path, bool create);
void NewProblemFile();
// True when the collection was written or the user chose not to write.
// Before writing over a file that another program changed since it was
// read or last written, asks whether to overwrite it, save under another
// name or cancel (false); a command that wanted the save stops then.
bool SaveProblemFile();
bool SaveProblemFileAs();
void AppendProblemsFromFile();
void RemoveProblemsOfOtherFile();

// "The opened file contains N chess problem(s)" and a hint line, in the
// interface language.
std::string CollectionSummaryText();
// Appends the hint for a small or a large collection.
void AppendCollectionTip(std::string& text);

// Problem 1 with the two kings, no path, in setup mode: what an empty or
// unreadable collection leaves. GUI thread.
void MakeFallbackProblem();

// Sets the window title: the base title, or base + " - " + path.
void SetWindowTitleForPath(const std::string& path);
