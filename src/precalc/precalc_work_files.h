#pragma once
// The saved state of an unfinished generation, so that it can be taken up
// again after a stop or a crash: the work file under the data file's own
// name D, and beside it D + ".iter", the number of the last pass saved
// (4 bytes, little-endian). The pass file is the resume marker: while it
// exists D holds work, not finished data, and the loader refuses it; it
// goes only after the finished data are in place.
//
// A work byte holds the White-to-move value in bits 0-6 (127 undecided)
// and the Black-to-move mark "lost" in bit 7; byte 0 is the flags byte.
//
// Each file is replaced in one step, the data first and the pass number
// after it, so that at every moment the disk holds the last saved pass, or
// the data of the next one with the number of the last (which the resumed
// pass then repeats harmlessly).

#include <cstdint>
#include <string>
#include <vector>

#include "board/global_register.h"

// The resume marker of a data file.
std::string PassFilePath(const std::string& dataPath);

// Work bytes of a generation's values and marks; false when a value is too
// long for the work form (more than 126 moves).
bool EncodeWorkBytes(const std::vector<std::uint8_t>& values, const std::vector<std::uint8_t>& marks,
                     std::uint8_t flags, std::string& bytes);
// The values and marks of work bytes.
void DecodeWorkBytes(const std::string& bytes, std::vector<std::uint8_t>& values, std::vector<std::uint8_t>& marks);

// Saves a complete pass: the work to D (the previous D kept as D + ".BAK"),
// then the pass number. False with the message to show when a write fails.
bool SaveGenerationPass(const std::string& dataPath, int pass, const std::vector<std::uint8_t>& values,
                        const std::vector<std::uint8_t>& marks, std::uint8_t flags, std::string& error);

enum class TResumeState : std::uint8_t {
  None,       // no unfinished generation
  Resumable,  // work and pass read
  Damaged,    // a marker whose work cannot be read
};

struct TSavedGeneration {
  TResumeState m_State = TResumeState::None;
  int m_nPass = 0;  // the last pass saved
  std::vector<std::uint8_t> m_aValues;
  std::vector<std::uint8_t> m_aMarks;
};

// The unfinished generation of a class of `entries` indexes saved at D.
TSavedGeneration ReadSavedGeneration(const std::string& dataPath, std::uint64_t entries);

// Puts the finished data in place of the work and only then removes the
// resume marker. False with the message to show when either fails.
bool FinishGenerationFiles(const TGlobalRegister& reg, const std::string& dataPath, std::string& error);

// The two-bit form (classes of four men and more besides the kings): D
// holds the marks, two bits an index (count / 4 bytes; bits 0 and 1 of
// byte 0, index 0 being no position, the flags), and the values live in the
// details file beside it, written as they are found. A save puts the
// details on the disk first (the generation does), then D, then the pass
// number, each replaced in one step. At the end D becomes D + ".BIT_DATA"
// and the details file takes the name D; the resume marker goes last.

// The details file of a two-bit generation saved at D.
std::string DetailsFilePath(const std::string& dataPath);

// Saves the marks of a complete pass, as SaveGenerationPass the work.
bool SaveTwoBitGenerationPass(const std::string& dataPath, int pass, const std::vector<std::uint8_t>& bits,
                              std::uint8_t flags, std::string& error);

// The unfinished two-bit generation of a class of `entries` indexes saved at
// D: the marks in m_aValues (m_aMarks empty). A finish that was cut short
// is first undone, so that the work of its last pass is there again.
TSavedGeneration ReadSavedTwoBitGeneration(const std::string& dataPath, std::uint64_t entries);

// Gives the details file the name D (the marks kept as D + ".BIT_DATA") and
// only then removes the resume marker; false with the message to show when
// any step fails.
bool FinishTwoBitGenerationFiles(const std::string& dataPath, std::string& error);
