#pragma once
// Whole-file writes that never leave half a file under the real name: the
// data goes to a temporary file in the same folder, is flushed to disk, and
// only then takes the real name.

#include <string>
#include <string_view>

// Writes `data` to a new temporary file in the folder of `path` (named after
// it, with a random suffix) and flushes it. On success `tempPath` names the
// complete file; on failure nothing is left behind and false is returned.
bool WriteTempFileBeside(const std::string& path, std::string_view data, std::string& tempPath);

// Replaces (or creates) `path` by a file holding `data`: written beside it
// first, then renamed over it in one step. False when anything fails; the
// old file is then untouched.
bool WriteFileReplacing(const std::string& path, std::string_view data);
