#pragma once
// The .cp writer: the open collection saved so that reading the file again
// gives back every problem with everything the reader accepts; and the new
// collection file with its one sample problem.

#include <string>
#include <string_view>

struct TChessProblem;
class TChessProblemFile;

class IEngineHost;

// The text of one problem's block (header line to closing brace), with or
// without variant comments.
std::string ProblemDefinitionText(const TChessProblem* problem, bool comments);

// The whole file: "UTF-8", then the block of every problem in ascending
// number order, each after the comments that stood before it (with their
// blank lines) or, without any, after a blank line (two before the first);
// the comments after the last problem end it.
std::string ProblemFileText(const TChessProblemFile& collection, bool comments);

// Saves the collection (g_ProblemFile unless another is given) under the
// path; with the collection's CommentCompatibilityMode first under the path with "x" (with
// comments), then without it (no comments). Each file is written beside its
// name and takes it in one step, the old file kept as ".BAK". The change
// notification is off during the write and re-armed by RefreshFileInfo
// after it; what the first file (the one the reader reads) now holds
// becomes the collection's m_ReadState. Throws TTextError
// "Error opening file: " + name when a file cannot be written.
void WriteProblemFile(const std::string& path);
void WriteProblemFile(const std::string& path, TChessProblemFile& collection);

// True when a save of the collection under the path would write over the
// file it was last read from or written to, and another program has changed
// that file since (its size, time or bytes differ). A file that is gone, or
// one the save does not write, is no change.
bool IsCollectionFileChanged(const std::string& path, const TChessProblemFile& collection);

// Creation modes.
inline constexpr int NEW_FILE_KEEP_EXISTING = 0;
inline constexpr int NEW_FILE_ASK = 1;
inline constexpr int NEW_FILE_REPLACE = 2;

// The text of a new collection in the interface language.
std::string NewProblemFileText();

// The description a new collection's problem is written with, asking the
// user to change it, in the interface language. It is a prompt, not the
// user's text: a save never writes it, in any language.
std::string NewProblemDescriptionPrompt();
bool IsNewProblemDescriptionPrompt(std::string_view description);

// Writes a new collection (one direct mate in 2, kings on e1 and e8, the
// description asking to be changed). An existing file is kept with mode 0,
// replaced after a Yes of the host with mode 1 (no answer: kept), replaced
// with any other mode. With commentCompatibility (the setting
// CommentCompatibilityMode) both the file with "x" and the one without are
// written. True when every file it had to write was written.
bool CreateNewProblemFile(const std::string& path, IEngineHost* host, int mode, bool commentCompatibility = false);
