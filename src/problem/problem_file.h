#pragma once
// TChessProblemFile: the open collection, the problems of one .cp file keyed
// by their numbers, with the file's path and the change watch that lets the
// main loop notice another program's writes. The main window has exactly
// one, g_ProblemFile; the reader fills it and the writer saves it.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "board/engine_settings.h"
#include "platform/change_notification.h"
#include "platform/critical_section.h"
#include "platform/file_fingerprint.h"

struct TChessProblem;

class TChessProblemFile {
 public:
  TChessProblemFile() = default;
  // Closes the notification and deletes every problem.
  ~TChessProblemFile();
  // Takes the map, the strings, the write time, the read state and the
  // handle, and copies the settings; the other is left empty with an
  // invalid handle.
  TChessProblemFile(TChessProblemFile&& other) noexcept;
  TChessProblemFile(const TChessProblemFile&) = delete;
  TChessProblemFile& operator=(const TChessProblemFile&) = delete;
  TChessProblemFile& operator=(TChessProblemFile&&) = delete;

  // Deletes the problem of every entry, then empties the map and the
  // trailing comments.
  void DeleteAllProblems();
  // Stores the problem under its number; an earlier problem of that number
  // is deleted. True when one was replaced.
  bool InsertProblem(TChessProblem* problem);
  // Hands the comments of a problem taken out of the map on to the problem
  // after it, or to the end of the file, so that a save keeps them. Give
  // several problems in descending order of number.
  void KeepCommentsOfRemoved(TChessProblem& removed);
  // Closes the notification when it is armed.
  void CloseChangeNotification();
  // Reads the write time again, splits the path into folder and name and
  // re-arms the notification on the folder.
  void RefreshFileInfo();
  // Closes the notification, stores the path and calls RefreshFileInfo.
  void SetPath(const std::string& path);
  // The main loop's zero-wait test: when the notification is signalled, the
  // write time is read again and stored and the notification re-armed; true
  // only when that time differs from the one stored before (earlier or
  // later). False when nothing was signalled.
  bool TestForOutsideChange();

  std::map<std::int32_t, TChessProblem*> m_mapProblems;  // owned
  std::string m_wsPath;
  std::uint64_t m_ftLastWrite = 0;  // 0 when the file could not be opened
  std::string m_wsFolder;           // before the last '/' or '\', else "."
  std::string m_wsFileName;         // after it, or the whole path
  TChangeHandle m_hChange = INVALID_CHANGE_HANDLE;
  // The settings the reader builds the problems with and the reader and
  // writer take the comment form from; the interface hands them over.
  TEngineSettings m_Settings;
  // The comments after the last problem of the file, as they stood with
  // their blank lines; a save writes them at the end. Emptied with the
  // problems.
  std::string m_sTrailingComments;
  // What the file held when the collection was last read from it or
  // written to it (the file the reader reads: with its "x" in comment
  // compatibility mode). The change watch does not update it, so a save can
  // still tell that another program wrote the file since.
  TFileFingerprint m_ReadState;

  friend void MoveIntoProblemFile(TChessProblemFile&& other);
};

// The collection of the main window, for the whole process.
extern TChessProblemFile g_ProblemFile;
// Held by the window and collection commands while they walk or change the
// map, and by the reader while it inserts a problem.
extern TCriticalSection g_ProblemFileLock;
// Every tag read from collections so far (the tag filter of the interface).
extern std::set<std::string> g_AllTags;

// Moves a collection into g_ProblemFile: its notification is closed and the
// problems it held are deleted (nothing can refer to them: this restores a
// collection after a failed reopen), then it takes the other's map, strings,
// write time, read state and handle; the other is left empty with an invalid handle.
// g_ProblemFile keeps its settings.
void MoveIntoProblemFile(TChessProblemFile&& other);

// SetPath and RefreshFileInfo of g_ProblemFile.
void SetProblemFilePath(const std::string& path);
void RefreshFileInfo();

// With add: appends "x" unless the path already ends with one; without:
// removes a final "x".
std::string ToggleCompanionSuffix(const std::string& path, bool add);
