#pragma once
// What the window asks of the open collection beyond the record itself:
// reading a .cp file into g_ProblemFile, writing it back, and following a
// change of language in the loaded problems.

#include <cstdint>
#include <string>

struct TChessProblem;

// Reads the file into g_ProblemFile (problems are added). With create an
// empty collection file is made when none exists. Throws TTextError
// "Error opening file: " + path when it cannot be opened, and the reader's
// errors (TTextError, ChessException).
void LoadCollectionFile(const std::string& path, bool create);

// Writes g_ProblemFile to its path. Throws on failure.
void SaveCollectionFile();

// Writes a new one-problem collection file; an existing file is replaced
// only after the user agreed (askBeforeReplacing), else kept. True when
// every file it had to write was written.
bool CreateCollectionFile(const std::string& path, bool askBeforeReplacing);

// Renames the main variants and translates the theme tags of the editor's
// copy and of every loaded problem to the language, then rebuilds the set of
// known tags.
void RelocaliseLoadedProblems(std::int32_t language);

// A new problem with id `id`, White king e1 and Black king e8, mate in two;
// owned by the caller.
TChessProblem* MakeTwoKingsProblem(std::int32_t id);
