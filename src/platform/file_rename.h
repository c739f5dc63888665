#pragma once
// Renames that never replace an existing file.

#include <string>

// Moves `from` to `to` only when nothing exists under `to`; the check and the
// move are one step, so a file that appears meanwhile is never overwritten.
// Returns 0 on success, else an errno value (EEXIST when `to` exists).
int RenameNoReplace(const std::string& from, const std::string& to);
