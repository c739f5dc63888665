#pragma once
// Whole-file writes that never leave half a file under the real name: the
// data goes to a temporary file in the same folder, is flushed to disk, and
// only then takes the real name in one rename. A backup of the old file is
// made as a second name of it (a hard link, or a copy), never by moving it
// away, so that the name holds the old or the new file at every moment.
//
// A path that is a symbolic link saves to the file the link points to (the
// temporary file lies beside that file and takes its name), so the link
// stays a link. The new file keeps the old one's permission bits, group and,
// where this process may give it, owner. Every write, flush and close is
// checked: a failed one (a full disk, EFBIG beyond the file-size limit)
// fails the save and leaves the old file as it was.
//
// Temporary files are named "." + the file's name + ".tmp" + six random
// characters, and are locked while their writer lives: one that an
// interrupted save left behind is unlocked, and RemoveStaleTempFiles takes it
// away when the file is next saved or opened.

#include <string>
#include <string_view>

// What a save does to the disk, step by step. Every step of the routines
// here passes through the step hook first.
enum class TFileStep {
  CreateTemp,  // a temporary file is made
  Write,       // data goes into a file that holds no real name
  Sync,        // a file's data is flushed to the disk
  Link,        // a second name is given to a file
  Rename,      // a file takes a name (replacing what held it)
  Remove,      // a name goes
};

// Called before every step with the path it works on. Tests install one to
// stop a save at any step, as a kill would; null (the default) removes it.
using TFileStepHook = void (*)(TFileStep step, const std::string& path);
void SetFileStepHook(TFileStepHook hook);
// Reports a step to the hook; for savers that write through other means.
void ReportFileStep(TFileStep step, const std::string& path);

// A temporary file beside a target, open for writing and locked while this
// object lives. Unless it took a name, the file goes with the object.
class TTempFileBeside {
 public:
  // Creates the file in the folder of the target (of the file it links to,
  // when it is a symbolic link); IsOpen tells whether it could.
  explicit TTempFileBeside(const std::string& target);
  ~TTempFileBeside();
  TTempFileBeside(const TTempFileBeside&) = delete;
  TTempFileBeside& operator=(const TTempFileBeside&) = delete;

  bool IsOpen() const { return m_iFd >= 0; }
  int Descriptor() const { return m_iFd; }
  const std::string& Path() const { return m_sPath; }

  // Appends the data; false on a write error.
  bool Write(std::string_view data);
  // Flushes the data to the disk; false when any write to it was lost.
  bool Sync();
  // Gives the file the target's name in one step (an existing target is
  // replaced); the folder entry is flushed after it.
  bool ReplaceTarget();
  // Gives the file a name that must not exist yet; 0 or an errno value
  // (EEXIST when the name is taken).
  int MoveToNewName(const std::string& name);
  // Leaves the file under its temporary name when this object goes, and
  // returns that name.
  std::string Detach();

 private:
  std::string m_sTarget;
  std::string m_sPath;
  int m_iFd = -1;
  bool m_bNamed = false;
};

// Writes `data` to a new temporary file in the folder of `path` (named after
// it, with a random suffix) and flushes it. On success `tempPath` names the
// complete file, no longer locked: it must take its name at once. On failure
// nothing is left behind and false is returned.
bool WriteTempFileBeside(const std::string& path, std::string_view data, std::string& tempPath);

// Replaces (or creates) `path` by a file holding `data`: written beside it
// first, then renamed over it in one step. False when anything fails; the
// old file is then untouched.
bool WriteFileReplacing(const std::string& path, std::string_view data);

// Renames `from` over `to` in one step (what held `to` goes) and flushes the
// folder entry; false when the rename failed.
bool RenameReplacing(const std::string& from, const std::string& to);

// Makes `backup` a second name of the existing file `path` (a hard link, or
// a copy where the file system has none), replacing what `backup` held.
// `path` is never touched. False when the backup could not be made.
bool MakeBackupCopy(const std::string& path, const std::string& backup);

// WriteFileReplacing that first keeps the old file, when there is one, as
// `backup` (MakeBackupCopy; a backup that cannot be made is skipped). False,
// with the old file under its name, when the new file could not be written.
bool ReplaceFileKeepingBackup(const std::string& path, std::string_view data, const std::string& backup);

// A write beyond the file-size limit (ulimit -f) raises SIGXFSZ, whose
// default action ends the process with the user's unsaved work. Ignored,
// the write fails with EFBIG and the save reports it, the old file intact.
// Called first thing in main() of every program that writes files.
void IgnoreFileSizeSignal();

// Removes the temporary files of this module's naming pattern beside `path`
// that no living writer holds. Returns how many went.
int RemoveStaleTempFiles(const std::string& path);
