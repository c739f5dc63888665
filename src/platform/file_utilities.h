#pragma once
// File routines shared by the problem files, the register's auto-save, the
// solved-positions store and the main window. Paths are UTF-8 with '/'
// separators, relative to the working directory unless given in full.
// Every routine reports failure by its result and throws nothing of its own.

#include <cstdint>
#include <string>
#include <vector>

// Size of the file in bytes; -1 when it cannot be opened for reading (a
// directory included) or sized.
std::int64_t GetFileSize64(const std::string& path);

// 1 when the path exists and is not a directory, else 0.
int IsExistingFile(const std::string& path);

// Creates an empty file; false when one of that name exists or it cannot be
// made.
bool CreateEmptyFile(const std::string& path);

// Reads the whole file into the buffer. The buffer grows to the file's size
// plus 16 zero bytes when it is smaller (so that a decoder may read a little
// past the end); `size` becomes the file's size. False for a missing or empty
// file, or when fewer bytes than the size could be read.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& buffer, std::size_t& size);

// Whether the path is an existing directory, remembered per path (exact
// case) for the rest of the run. Safe from any thread.
bool IsDirectoryCached(const std::string& path);

// The machine's physical memory in bytes.
std::uint64_t GetTotalPhysicalMemory();

// Moves an existing file out of the way before it is rewritten: to path +
// ".BAK", or, when that name is taken, path + ".BAK1", ".BAK2", ... (the
// first free one). With deleteOld an existing path + ".BAK" is deleted
// first. A backup is never overwritten by the move. False when the path is
// no existing file or it could not be moved.
bool BackupFile(const std::string& path, bool deleteOld);
// BackupFile that always deletes an existing path + ".BAK" first.
bool BackupFileW(const std::string& path);

// Renames, never replacing an existing file; after the i-th failed try
// (counted from 0) waits i x 100 ms, at most `retries` times. Returns 0 on
// success, else the errno of the last try.
int RenameWithRetry(const std::string& from, const std::string& to, int retries);

// "RegressionTest.log" to "RegressionTest.log.BAK", at most four tries. The
// caller deletes an old backup first.
int RotateRegressionLog();

// Replaces a file of bytes by a file of 16-bit little-endian values with the
// same numbers, keeping the old file under `backupPath` (a file already
// there is first moved aside as BackupFile does). The old file keeps its
// name until the new one, written beside it, takes the name in one step; on
// any failure the old file is left as it was (without the backup name) and
// false is returned.
bool WidenByteFileToWords(const std::string& path, const std::string& backupPath);

// Writes a problem text to a new file "tmp/<prefix><n>.cp" (".cpx" with the
// compatibility flag) for the first n whose name is free, creating the
// folder "tmp" when needed; "tmp" lies in baseDirectory when one is given,
// else in the current directory. With a text the file holds "UTF-8", an empty
// line and the text (line ends LF); without one it is empty. On success the
// prefix is replaced by the file's name.
bool WriteTempProblemFile(std::string& prefix, const std::string* text, bool compatibility,
                          const std::string& baseDirectory = "");

// Saves a whole file the safe way: the data is written beside the path, the
// old file gets the second name path + ".BAK" (an older backup is replaced),
// and the new file takes the path's name in one step, so the path holds the
// old or the new file at every moment. Temporary files of interrupted saves
// beside the path go first. On failure the old file stays under its name.
bool SaveFileWithBackup(const std::string& path, const std::string& data);
