#pragma once
// Files next to the program: the default and the sample collection, the
// readme and the quick-start picture shown by outside programs, and a
// second instance of the program started on a collection.

#include <string>

// working directory + "/duZedevAzezirur.cp" and "/sample_problems.cp".
std::string DefaultProblemFilePath();
std::string SampleProblemFilePath();

// Open "readme.txt" and "help.png" of the working directory with the
// desktop's viewers; true when a viewer was started.
bool OpenReadme();
bool OpenQuickStartHelp();

// Starts this program again with the collection path as its argument; true
// when the process was created.
bool StartNewInstance(const std::string& path);

// Command 252: the hovered position of the analysis line in a new instance.
void ShowPositionInNewInstance();
