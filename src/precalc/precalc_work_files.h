#pragma once
// The saved state of an unfinished generation, so that it can be taken up
// again after a stop or a crash. The work lies apart from the finished data
// file D, which stays as it was, and in use, until the generation ends:
//   W = D + ".work"   the work bytes (byte form) or the two-bit marks
//   W + ".details"    the two-bit form's values, written as they are found
//   W + ".iter"       the resume marker: the number of the last pass saved
//                     (4 bytes, little-endian)
//   W + ".check"      the work's check record (saved_work_check.h): the
//                     pass and checksums of the last two saves
// Each file is replaced in one step, the record first, then the data, then
// the pass number, so that at every moment the disk holds the last saved
// pass, or the data of the next one with the number of the last (which the
// resumed pass then repeats harmlessly), and a record that lists what W
// holds. Work that its record does not vouch for (damaged, changed, of an
// earlier version that wrote no record) is never taken up: it is set aside
// under other names and the generation starts over.
//
// A work byte holds the White-to-move value in bits 0-6 (127 undecided)
// and the Black-to-move mark "lost" in bit 7; byte 0 is the flags byte.
//
// At the end the finished files take D's name: the copies of D's class
// beside it move aside first (precalc_copy_refresh.h), then D's check
// record goes (so that no old record vouches for new data), the files take
// their names, their record is written (check_record.h), the copies are
// written afresh from the new data, and the marker goes last. A finish cut short is completed by the next run (the work
// left is put in its place; files left without a record are verified once when they are first loaded).
//
// An earlier version kept the work under D itself, its marker D + ".iter";
// such a state is moved to the work names when it is read (and, written
// without a record, set aside).

#include <cstdint>
#include <string>
#include <vector>

#include "board/global_register.h"
#include "precalc/precalc_copy_refresh.h"
#include "precalc/saved_work_check.h"

// The work file, the resume marker, the two-bit work values and the
// work's check record of a generation of the data file D.
std::string WorkFilePath(const std::string& dataPath);
std::string PassFilePath(const std::string& dataPath);
std::string WorkDetailsFilePath(const std::string& dataPath);
std::string WorkRecordPath(const std::string& dataPath);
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

// Saves a complete pass: the record, the work to W, then the pass number.
// `onDisk` is the save whose work W holds (m_nPass 0: none), and becomes
// this one. False with the message to show when a write fails.
bool SaveGenerationPass(const std::string& dataPath, int pass, const std::vector<std::uint8_t>& values,
                        const std::vector<std::uint8_t>& marks, std::uint8_t flags, TWorkCheck& onDisk,
                        std::string& error);

enum class TResumeState : std::uint8_t {
  None,       // no unfinished generation
  Resumable,  // work and pass read, and vouched for by the work's record
  Damaged,    // a marker whose work cannot be read or is not what a save left (m_sWhy)
};

struct TSavedGeneration {
  TResumeState m_State = TResumeState::None;
  int m_nPass = 0;  // the last pass saved
  std::vector<std::uint8_t> m_aValues;
  std::vector<std::uint8_t> m_aMarks;
  TWorkCheck m_Check;  // Resumable: the save the work is
  std::string m_sWhy;  // Damaged: why, as "it ..."
};

// The unfinished generation of a class of `entries` indexes saved for D.
TSavedGeneration ReadSavedGeneration(const std::string& dataPath, std::uint64_t entries);

// Moves an unfinished generation's files (W, its details, marker and
// record) aside to the first free names ending ".damaged", ".damaged2", ...,
// the marker first; `aside` is W's new name. False with the message when
// they cannot be moved.
bool SetSavedWorkAside(const std::string& dataPath, std::string& aside, std::string& error);

// Puts the finished data in D (with its record), the copies of the class
// there rewritten from them (and those in `wanted` written), and only then
// removes the work and the resume marker. False with the message to show
// when the data cannot be written; `copyError` names copies that could
// not be written (the generation is finished all the same).
bool FinishGenerationFiles(const TGlobalRegister& reg, const std::string& dataPath, const TDataCopies& wanted,
                           std::string& error, std::string& copyError);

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

// Saves the marks of a complete pass of a class of `entries` indexes, as
// SaveGenerationPass the work; the details file is on the disk already.
bool SaveTwoBitGenerationPass(const std::string& dataPath, int pass, const std::vector<std::uint8_t>& bits,
                              std::uint8_t flags, std::uint64_t entries, TWorkCheck& onDisk, std::string& error);

// The unfinished two-bit generation of a class of `entries` indexes saved
// for D: the marks in m_aValues (m_aMarks empty). A finish of that kind
// cut short is completed first.
TSavedGeneration ReadSavedTwoBitGeneration(const std::string& dataPath, std::uint64_t entries, TTwoBitFinish finish);

// Gives the work its finished names and D its record (the class's letters
// and entry count), rewrites the copies of the class there (and writes
// those in `wanted`) from the finished values, and only then removes the
// resume marker; false with the message to show when a step of the data
// fails, `copyError` as FinishGenerationFiles.
bool FinishTwoBitGenerationFiles(const std::string& dataPath, const std::string& letters, std::uint64_t entries,
                                 TTwoBitFinish finish, const TDataCopies& wanted, std::string& error,
                                 std::string& copyError);
