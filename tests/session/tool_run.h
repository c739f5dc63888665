#pragma once
// Runs a console tool of the project in a folder, its output captured there.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "temp_folder.h"

struct TToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// `shell` runs in the tool's shell before it, e.g. "ulimit -v 100000 && ".
inline TToolRun RunToolIn(const TTempFolder& folder, const std::string& tool, const std::string& arguments,
                          const std::string& shell = "") {
  const std::string out = folder.File("out.txt");
  const std::string err = folder.File("err.txt");
  const std::string command = "cd '" + folder.Path().string() + "' && " + shell + "'" + tool + "' " + arguments +
                              " >'" + out + "' 2>'" + err + "'";
  const int status = std::system(command.c_str());
  TToolRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = TTempFolder::Read(out);
  run.err = TTempFolder::Read(err);
  return run;
}
