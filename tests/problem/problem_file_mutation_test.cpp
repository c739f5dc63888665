// Seeded mutations of valid collection texts: the reader must answer every
// one with a problem or an exception, never a crash (the suite also runs
// under AddressSanitizer), and whatever it accepts must survive a save.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "problem/problem_file_writer.h"
#include "problem/theme_tags.h"
#include "problem_file_test_support.h"

namespace {

// The bounds at the end of the test scale with this count: more than 500 mutants must be accepted
// (10000 / 20) and more than 2500 refused (10000 / 4).
constexpr int MUTANTS = 10000;
// Fixed, so mt19937 yields the same sequence on a rerun and a failing mutant comes back.
constexpr std::uint32_t SEED = 20240611;

// A text added here must read without an exception; the test checks that before it starts
// mutating.
const char* const SEEDS[] = {
    "UTF-8\n1 #2 NoMirror THREADS 2^1 GUICHECK 2 SH_KEYSQUARE (e4, d5)\n//#TAGS\n//#roszada\n"
    "//!VARIANTS\n//!{Main variant} Qd1-d7[key] Ke8-f8\n//!ENDVARIANTS\n//@SortIndications: ~1.Qd1-d7+; e4\n"
    "{\n\tDesc: a problem\n\tWhite: Ke1, Qd1, Pa2\n\tBlack: Ke8, Pa7\n\tAnswer: Qd1-d7, 0-0, e7-e8Q\n}\n",
    "//!default #3 AllSolutions\n2 s#3 THREADS 255^2\n{ d: x\n fen: 4k3/8/8/8/8/8/8/R3K2R\n SWM: Ke1-f2, 0-0-0 }\n",
    "3 NoMirror\n{ W: Ke1 B: Ke8 Moves: e2-e4 d7-d5 e4-e5 f7-f5 e5:f6 Ng8:f6 Ng1-f3 e7-e6 Bf1-e2 Bf8-e7 0-0 0-0 A: "
    "Qd1-d3 }\n",
    "7 #1 /* c */ { W: Kh1 // x\n B: Kh8 }\n7 #4 Requires KPK { White: Kb6, Pb7 Black: Ka8 }",
    "// notes\n/* more */\n4 #2 // here\n{ FEN: 8/8/8/8/8/8/8/K1k5 }\n//@ x\n//# y\n5 #3 { W: Ka1 B: Kc1 }\n// end\n/* "
    "open",
};

// Pieces of the grammar worth splicing in.
const char* const TOKENS[] = {
    "{",
    "}",
    ":",
    ",",
    "-",
    "0",
    "0-0",
    "#",
    "s",
    "(",
    ")",
    "^",
    "//!",
    "//#",
    "//@SortIndications: ",
    "/*",
    "*/",
    "//",
    "\n",
    "\r\n",
    " ",
    "\xA0",
    "\xFF",
    "\xC3",
    "UTF-8",
    "Moves:",
    "A:",
    "SWM:",
    "FEN:",
    "W:",
    "B:",
    "Desc:",
    "SH_KEYSQUARE",
    "THREADS",
    "GUICHECK",
    "OFF",
    "Ke1",
    "e2-e4",
    "e7-e8Q",
    "999999999999",
    "300",
    "//!VARIANTS\n",
    "//!ENDVARIANTS\n",
    "//#TAGS\n",
    "//!default #2 AllSolutions\n",
    "~3.",
    "++",
    "*",
};

// Applies one to three edits to its own copy of the text. Of the nine possible draws, 0 to 4 pick
// one edit each and the other four fall to the blank, so the mildest edit is the most frequent.
std::string Mutate(std::string text, std::mt19937& random) {
  const int steps = 1 + static_cast<int>(random() % 3);
  for (int step = 0; step < steps; ++step) {
    // May equal the size: insert then appends and resize changes nothing. Indexing needs a
    // position below the size, hence the modulo in the cases: in a text of 10 bytes, 10 wraps to
    // 0.
    const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    switch (random() % 9) {
      case 0:  // flip a byte
        if (!text.empty()) text[at % text.size()] = static_cast<char>(random() % 256);
        break;
      case 1:  // delete a run
        if (!text.empty()) text.erase(at % text.size(), 1 + random() % 8);
        break;
      case 2:  // splice a token
        text.insert(at, TOKENS[random() % std::size(TOKENS)]);
        break;
      case 3: {  // duplicate a run
        if (text.empty()) break;
        const std::size_t from = random() % text.size();
        // substr copies the run first, so it can go into the text it came from. Near the end the
        // run is shorter than drawn.
        text.insert(at, text.substr(from, 1 + random() % 24));
        break;
      }
      case 4:  // cut the text short
        text.resize(at);
        break;
      default:  // replace a byte by a blank, which rarely breaks a text
        if (!text.empty()) text[at % text.size()] = ' ';
        break;
    }
  }
  return text;
}

// Keeps the reader's console lines out of the test log.
class TQuietStdout {
 public:
  TQuietStdout() {
    // Flushed before the switch, or lines still buffered for the log would go to the null device.
    std::fflush(stdout);
    m_nSaved = dup(1);
    if (FILE* null = std::fopen("/dev/null", "w")) {
      // Descriptor 1 becomes a reference of its own to the null device, so the stream can be
      // closed at once.
      dup2(fileno(null), 1);
      std::fclose(null);
    }
  }
  ~TQuietStdout() {
    // Flushed while descriptor 1 still leads to the null device; after the switch back the
    // buffered lines would show in the log.
    std::fflush(stdout);
    if (m_nSaved >= 0) {
      dup2(m_nSaved, 1);
      close(m_nSaved);
    }
  }

 private:
  int m_nSaved = -1;
};

TEST(ProblemFileMutations, ReaderNeverCrashesAndAcceptedTextsSurviveASave) {
  CompleteThemeTagTable();
  std::mt19937 random(SEED);
  int accepted = 0, refused = 0;
  // The guard lives only for the read. An exception unwinds it, so stdout is back before a catch
  // block or a test message writes.
  const auto read = [](const std::string& text, TChessProblemFile& collection) {
    TQuietStdout quiet;
    ReadProblemTextInto(text, collection);
  };
  for (const char* seed : SEEDS) {
    TChessProblemFile collection;
    EXPECT_NO_THROW(read(seed, collection)) << seed;
  }
  // Stops at the first failure, including one from the unchanged seeds above.
  for (int i = 0; i < MUTANTS && !::testing::Test::HasFailure(); ++i) {
    const std::string text = Mutate(SEEDS[random() % std::size(SEEDS)], random);
    TChessProblemFile first;
    try {
      read(text, first);
    } catch (const std::exception&) {
      ++refused;
      continue;
    }
    ++accepted;
    const std::string saved = ProblemFileText(first, true);
    TChessProblemFile second;
    try {
      read(saved, second);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "a saved text was refused: " << e.what() << "\nread:\n" << text << "\nsaved:\n" << saved;
      continue;
    }
    cptest::ExpectSameCollection(first, second);
    if (::testing::Test::HasFailure()) ADD_FAILURE() << "read:\n" << text << "\nsaved:\n" << saved;
  }
  RecordProperty("accepted", accepted);
  RecordProperty("refused", refused);
  // The mutations reach both outcomes.
  EXPECT_GT(accepted, MUTANTS / 20);
  EXPECT_GT(refused, MUTANTS / 4);
}

}  // namespace
