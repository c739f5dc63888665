// libFuzzer target of the collection reader: any bytes must give problems or
// an exception, never a crash, and whatever the reader accepts must read
// back from its own save.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "problem/problem_file_writer.h"
#include "problem/theme_tags.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  CompleteThemeTagTable();
  // The reader's console lines would drown the fuzzer's own.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TChessProblemFile collection;
  try {
    ReadProblemTextInto(std::string_view(reinterpret_cast<const char*>(data), size), collection);
  } catch (const std::exception&) {
    return 0;
  }
  const std::string saved = ProblemFileText(collection, true);
  TChessProblemFile again;
  try {
    ReadProblemTextInto(saved, again);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "a saved collection was refused: %s\n%s\n", e.what(), saved.c_str());
    std::abort();
  }
  if (ProblemFileText(again, true) != saved) {
    std::fprintf(stderr, "a saved collection changed when saved again:\n%s\n", saved.c_str());
    std::abort();
  }
  return 0;
}
