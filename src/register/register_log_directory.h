#pragma once
// The folder the program's logs are written to: the working directory at
// start, which the start-up sets before any solve starts. Empty means the
// current directory.

#include <string>

void SetRegisterLogDirectory(const std::string& directory);
std::string RegisterLogDirectory();
// The path of a file of that folder.
std::string RegisterWorkingFile(const std::string& name);
