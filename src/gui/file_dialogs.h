#pragma once
// File dialogs bound to one extension, and the import of a tag list from
// another collection. Tests install a hook that answers instead of a person.

#include <functional>
#include <string>

// The chosen path, or empty when the user cancels. One leading "." of the
// extension is skipped; "*" offers every file.
std::string OpenFileDialog(const std::string& extension);
// The same for saving; a name typed without extension gets it.
std::string SaveFileDialog(const std::string& extension);

// Reads the tag blocks of another collection into the known tags.
void ImportTagsFromFile();

// With a hook, dialogs are answered by it: (save?, extension) -> path.
using TFileDialogHook = std::function<std::string(bool save, const std::string& extension)>;
void SetFileDialogHook(TFileDialogHook hook);
