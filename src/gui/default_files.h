#pragma once
// Files next to the program: the default and the sample collection, the
// readme and the quick-start picture shown by outside programs, and a
// second instance of the program started on a collection.

#include <functional>
#include <string>

// The names of the files that come with the program.
inline constexpr const char* SAMPLE_COLLECTION_NAME = "sample_problems.cp";
inline constexpr const char* README_NAME = "readme.txt";
inline constexpr const char* QUICK_START_PICTURE_NAME = "help.png";

// The file of that name in the working directory, else the one installed
// beside the program; empty when neither exists.
std::string FindDefaultFile(const std::string& name);

// working directory + "/duZedevAzezirur.cp"; the sample collection as
// FindDefaultFile finds it, or working directory + "/sample_problems.cp"
// when there is none.
std::string DefaultProblemFilePath();
std::string SampleProblemFilePath();

// Command 121: opens the sample collection; a missing one is reported and
// the open collection stays.
void OpenSampleProblemFile();

// Open "readme.txt" and "help.png" with the desktop's viewers; true when a
// viewer was started. A missing file, or no viewer, is reported.
bool OpenReadme();
bool OpenQuickStartHelp();

// Tests catch the local files handed to the desktop: the hook gets the
// path and answers whether a viewer started. An empty hook restores the
// desktop.
using TLocalFileHook = std::function<bool(const std::string&)>;
void SetLocalFileHook(TLocalFileHook hook);

// Starts this program again with the collection path as its argument; true
// when the process was created.
bool StartNewInstance(const std::string& path);
// Tests catch the new instances: the hook gets the collection path and
// answers whether the process started. An empty hook starts processes.
using TNewInstanceHook = std::function<bool(const std::string&)>;
void SetNewInstanceHook(TNewInstanceHook hook);

// Command 252: the hovered position of the analysis line in a new instance.
void ShowPositionInNewInstance();
