#pragma once
// Whether a process recorded by id still runs, and which executable it runs.
// Ids are reused: a live id alone does not prove that the recorded process
// is still there, so callers compare the executable as well.

#include <cstdint>
#include <string>

// The id of this process.
std::int64_t GetCurrentProcessId();

// The full path of this process's executable; empty when the system does not
// tell.
std::string CurrentProcessImagePath();

// The full path of the executable of a running process; empty when there is
// no such process, it has ended (a zombie), or it may not be inspected. A
// path whose file was replaced since the start is given without the
// system's " (deleted)" suffix: the process still runs the program started
// from that path.
std::string ProcessImagePath(std::int64_t processId);

// The process exists and has not ended (a zombie counts as ended).
bool IsProcessRunning(std::int64_t processId);

// The process still runs and its executable is `imagePath` (non-empty).
bool IsProcessRunningImage(std::int64_t processId, const std::string& imagePath);
