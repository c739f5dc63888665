#pragma once
// Change notifications on a folder, and the last write time of a file: what
// the main loop uses to notice that another program changed the open
// collection. A notification is a handle that becomes signalled when a file
// of the folder (not of its subfolders) is written, resized, created, removed
// or renamed; it stays signalled until re-armed.

#include <cstdint>
#include <string>

using TChangeHandle = int;
inline constexpr TChangeHandle INVALID_CHANGE_HANDLE = -1;

// Arms a notification on the folder; INVALID_CHANGE_HANDLE when it cannot.
TChangeHandle FindFirstChangeNotification(const std::string& folder);

// Whether the handle is signalled, waiting at most `timeoutMs` (0: a test
// without waiting). False for an invalid handle.
bool WaitForChangeNotification(TChangeHandle handle, int timeoutMs);

// Re-arms a signalled handle: the changes seen so far are dropped.
bool FindNextChangeNotification(TChangeHandle handle);

// Closes a valid handle; an invalid one is ignored.
void FindCloseChangeNotification(TChangeHandle handle);

// Last write time of an existing file in nanoseconds since the epoch; 0 when
// it cannot be opened for reading (a folder included).
std::uint64_t GetFileLastWriteTime(const std::string& path);
