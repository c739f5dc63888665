#pragma once
// One running instance per user: the first process takes an exclusive lock
// on a file in the user's runtime directory and keeps it until it ends. The
// lock goes with the process, so a crashed instance never blocks the next.

#include <string>

// The folder that holds the lock file: $XDG_RUNTIME_DIR when it names a
// folder, else the system's temporary folder.
std::string RuntimeDirectory();

// The lock file of the name: "<runtime dir>/<name>.lock", with the user id
// in the name when the folder is shared by all users.
std::string SingleInstanceLockPath(const std::string& name);

// Takes the lock "<runtime dir>/<name>.lock" for the rest of the process's
// life. Returns true when this is the first instance; false when another
// process holds the lock or the file cannot be opened (counted as a second
// instance, so that shared files are treated with care). A second call in
// the same process answers as the first did.
bool AcquireSingleInstanceLock(const std::string& name);

// Frees the lock (tests only; the program keeps it to the end).
void ReleaseSingleInstanceLock();
