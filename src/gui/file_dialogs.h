#pragma once
// File dialogs bound to one extension, and the import of a tag list from
// another collection. Tests install a hook that answers instead of a person.

#include <functional>
#include <string>

// The chosen path, or empty when the user cancels. One leading "." of the
// extension is skipped; "*" offers every file.
std::string OpenFileDialog(const std::string& extension);
// The same for saving; a name typed without extension gets it, and an
// existing file is replaced only after the user agreed.
std::string SaveFileDialog(const std::string& extension);

// The folder the dialogs start in: that of the open collection, or empty
// (the platform's choice) without one.
std::string FileDialogStartFolder();

// The dialog's filter for an extension: "CP Files (*.cp)" for "cp" or ".cp".
std::string FileDialogFilter(const std::string& extension);

// Command 163: asks for a collection and adds the tags of its tag blocks to
// the known tags.
void ImportTagsFromFile();
// The same for a given path; false (with the message box) when the file
// cannot be read.
bool ImportTagsFromPath(const std::string& path);

// With a hook, dialogs are answered by it: (save?, extension) -> path.
using TFileDialogHook = std::function<std::string(bool save, const std::string& extension)>;
void SetFileDialogHook(TFileDialogHook hook);
