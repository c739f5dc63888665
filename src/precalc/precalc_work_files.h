#pragma once
// The saved state of an unfinished generation, so that it can be taken up
// again after a stop or a crash. The work lies apart from the finished data
// file D, which stays as it was, and in use, until the generation ends:
//   W = D + ".work"   the work bytes (byte form) or the two-bit marks
//   W + ".details"    the two-bit form's values, written as they are found
//   W + ".iter"       the resume marker: the number of the last pass saved
//                     (4 bytes, little-endian)
// Each file is replaced in one step, the data first and the pass number
// after it, so that at every moment the disk holds the last saved pass, or
// the data of the next one with the number of the last (which the resumed
// pass then repeats harmlessly).
//
// A work byte holds the White-to-move value in bits 0-6 (127 undecided)
// and the Black-to-move mark "lost" in bit 7; byte 0 is the flags byte.
//
// At the end the finished files take D's name: D's check record goes first
// (so that no old record vouches for new data), then the files take their
// names, then their record is written (check_record.h), and the marker goes
// last. A finish cut short is completed by the next run (the work left is
// put in its place; files left without a record are verified once when
// they are first loaded).
//
// An earlier version kept the work under D itself, its marker D + ".iter";
// such a state is moved to the work names when it is read.

#include <cstdint>
#include <string>
#include <vector>

#include "board/global_register.h"

// The work file, the resume marker and the two-bit work values of a
// generation of the data file D.
std::string WorkFilePath(const std::string& dataPath);
std::string PassFilePath(const std::string& dataPath);
std::string WorkDetailsFilePath(const std::string& dataPath);
// The details file beside a finished two-bit file D.
std::string DetailsFilePath(const std::string& dataPath);
// The resume marker of an earlier version's generation, whose work lay in D.
std::string LegacyPassFilePath(const std::string& dataPath);

// Work bytes of a generation's values and marks; false when a value is too
// long for the work form (more than 126 moves).
bool EncodeWorkBytes(const std::vector<std::uint8_t>& values, const std::vector<std::uint8_t>& marks,
                     std::uint8_t flags, std::string& bytes);
// The values and marks of work bytes.
void DecodeWorkBytes(const std::string& bytes, std::vector<std::uint8_t>& values, std::vector<std::uint8_t>& marks);

// Saves a complete pass: the work to W, then the pass number. False with
// the message to show when a write fails.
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

// The unfinished generation of a class of `entries` indexes saved for D.
TSavedGeneration ReadSavedGeneration(const std::string& dataPath, std::uint64_t entries);

// Puts the finished data in D (with its record) and only then removes the
// work and the resume marker. False with the message to show when any
// step fails.
bool FinishGenerationFiles(const TGlobalRegister& reg, const std::string& dataPath, std::string& error);

// The two-bit form (classes of four men and more besides the kings): W
// holds the marks, two bits an index (count / 4 bytes; bits 0 and 1 of
// byte 0, index 0 being no position, the flags), and the values live in
// W + ".details", written as they are found. A save puts the details on
// the disk first (the generation does), then W, then the pass number, each
// replaced in one step.
//
// It ends in one of two ways: the window's, where the values become the
// plain data file D (the marks kept as D + ".BIT_DATA"), or the pair of
// the developer tool, where the marks become D and the values D +
// ".details" beside it, one record at D for both.
enum class TTwoBitFinish : std::uint8_t { PlainFile, Pair };

// Saves the marks of a complete pass, as SaveGenerationPass the work.
bool SaveTwoBitGenerationPass(const std::string& dataPath, int pass, const std::vector<std::uint8_t>& bits,
                              std::uint8_t flags, std::string& error);

// The unfinished two-bit generation of a class of `entries` indexes saved
// for D: the marks in m_aValues (m_aMarks empty). A finish of that kind
// cut short is completed first.
TSavedGeneration ReadSavedTwoBitGeneration(const std::string& dataPath, std::uint64_t entries, TTwoBitFinish finish);

// Gives the work its finished names and D its record (the class's letters
// and entry count), and only then removes the resume marker; false with
// the message to show when any step fails.
bool FinishTwoBitGenerationFiles(const std::string& dataPath, const std::string& letters, std::uint64_t entries,
                                 TTwoBitFinish finish, std::string& error);
