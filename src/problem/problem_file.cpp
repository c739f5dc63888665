/*
 * Keeps a collection of problems that it owns through raw pointers, along with the file's path and
 * a watch on its folder. Setting a path records the write time and arms the watch, which the
 * outside-change test later polls and compares. Whatever moves a collection must leave the source
 * without problems or handle, because its destructor frees both.
 */
#include "problem/problem_file.h"

#include <utility>

#include "problem/chess_problem.h"

TChessProblemFile g_ProblemFile;
TCriticalSection g_ProblemFileLock;
std::set<std::string> g_AllTags;

TChessProblemFile::~TChessProblemFile() {
  CloseChangeNotification();
  DeleteAllProblems();
}

TChessProblemFile::TChessProblemFile(TChessProblemFile&& other) noexcept
    : m_mapProblems(std::move(other.m_mapProblems)),
      m_wsPath(std::move(other.m_wsPath)),
      m_ftLastWrite(other.m_ftLastWrite),
      m_wsFolder(std::move(other.m_wsFolder)),
      m_wsFileName(std::move(other.m_wsFileName)),
      m_hChange(other.m_hChange),
      m_Settings(other.m_Settings),
      m_sTrailingComments(std::move(other.m_sTrailingComments)),
      m_ReadState(std::move(other.m_ReadState)) {
  // A moved-from container has an unspecified state, so clearing makes sure the other destructor
  // finds no problem to delete.
  other.m_mapProblems.clear();
  other.m_sTrailingComments.clear();
  other.m_wsPath.clear();
  other.m_wsFolder.clear();
  other.m_wsFileName.clear();
  other.m_hChange = INVALID_CHANGE_HANDLE;
  other.m_ReadState = {};
}

void TChessProblemFile::DeleteAllProblems() {
  for (auto& entry : m_mapProblems) delete entry.second;
  m_mapProblems.clear();
  m_sTrailingComments.clear();
}

bool TChessProblemFile::InsertProblem(TChessProblem* problem) {
  auto [it, inserted] = m_mapProblems.try_emplace(problem->m_nId, problem);
  if (inserted) return false;
  // Inserting the same pointer again must not delete it, since the map would then keep a dangling
  // entry.
  if (it->second != problem) delete it->second;
  it->second = problem;
  return true;
}

void TChessProblemFile::KeepCommentsOfRemoved(TChessProblem& removed) {
  if (removed.m_sLeadingComments.empty()) return;
  const auto next = m_mapProblems.upper_bound(removed.m_nId);
  std::string& kept =
      next != m_mapProblems.end() && next->second != nullptr ? next->second->m_sLeadingComments : m_sTrailingComments;
  // Inserting at the front keeps file order: with 5 and 6 both taken out before 7, handing over 6
  // first and then 5 gives the comments of 5, 6, 7.
  kept.insert(0, removed.m_sLeadingComments);
  removed.m_sLeadingComments.clear();
}

void TChessProblemFile::CloseChangeNotification() {
  FindCloseChangeNotification(m_hChange);
  // SetPath closes twice, once itself and once through RefreshFileInfo, so the old handle value
  // must not survive the first call.
  m_hChange = INVALID_CHANGE_HANDLE;
}

void TChessProblemFile::RefreshFileInfo() {
  // Step 1: the time of the last write
  m_ftLastWrite = GetFileLastWriteTime(m_wsPath);
  // Step 2: split the path into folder and file name
  const std::size_t separator = m_wsPath.find_last_of("/\\");
  if (separator == std::string::npos) {
    m_wsFolder = ".";
    m_wsFileName = m_wsPath;
  } else {
    m_wsFolder = m_wsPath.substr(0, separator);
    m_wsFileName = m_wsPath.substr(separator + 1);
  }
  // Step 3: watch the folder for changes. A handle left armed would leak its descriptor.
  CloseChangeNotification();
  m_hChange = FindFirstChangeNotification(m_wsFolder);
}

void TChessProblemFile::SetPath(const std::string& path) {
  CloseChangeNotification();
  m_wsPath = path;
  RefreshFileInfo();
}

bool TChessProblemFile::TestForOutsideChange() {
  if (!WaitForChangeNotification(m_hChange, 0)) return false;
  const std::uint64_t time = GetFileLastWriteTime(m_wsPath);
  // The watch covers the whole folder, so a neighbouring file can signal too. If 100 is stored and
  // 120 is read, the result is true and 120 is kept; a later signal with 120 still there gives
  // false.
  const bool changed = time != m_ftLastWrite;
  m_ftLastWrite = time;
  FindNextChangeNotification(m_hChange);
  return changed;
}

void MoveIntoProblemFile(TChessProblemFile&& other) {
  TChessProblemFile& target = g_ProblemFile;
  // Moving the collection onto itself would delete its own problems below.
  if (&other == &target) return;
  target.CloseChangeNotification();
  target.DeleteAllProblems();
  // The target was just emptied, so the swap also leaves the other map empty.
  std::swap(target.m_mapProblems, other.m_mapProblems);
  std::swap(target.m_sTrailingComments, other.m_sTrailingComments);
  target.m_wsPath = std::move(other.m_wsPath);
  target.m_ftLastWrite = other.m_ftLastWrite;
  target.m_wsFolder = std::move(other.m_wsFolder);
  target.m_wsFileName = std::move(other.m_wsFileName);
  target.m_hChange = other.m_hChange;
  target.m_ReadState = std::move(other.m_ReadState);
  other.m_ReadState = {};
  other.m_wsPath.clear();
  other.m_wsFolder.clear();
  other.m_wsFileName.clear();
  other.m_hChange = INVALID_CHANGE_HANDLE;
}

void SetProblemFilePath(const std::string& path) { g_ProblemFile.SetPath(path); }

void RefreshFileInfo() { g_ProblemFile.RefreshFileInfo(); }

// Only a lower-case 'x' counts: "a.cp" becomes "a.cpx", and adding again changes nothing.
std::string ToggleCompanionSuffix(const std::string& path, bool add) {
  const bool endsWithX = !path.empty() && path.back() == 'x';
  if (add) return endsWithX ? path : path + "x";
  return endsWithX ? path.substr(0, path.size() - 1) : path;
}
