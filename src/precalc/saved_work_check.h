#pragma once
// The check record of a generation's saved work (precalc_work_files.h),
// W + ".check" beside the work file W: what each save wrote, so that a
// generation is taken up only from work that is still what a save left.
// A few lines of text:
//
//   Tessarine work record 1
//   entries 40960                    the class's entry count
//   pass 7 work 0123456789abcdef details 0123456789abcdef
//   pass 6 work 0123456789abcdef details 0123456789abcdef
//
// one line per save, the latest first: its pass number, the XXH3-64 of W
// and, in the two-bit form, of the details file W + ".details" as that
// save left it. A save writes the record first, listing itself and the
// save before it, then W, then the pass number; so at every step the work
// on the disk is one that the record lists.
//
// The details file is written while a pass runs, as mates are found, and
// only where the marks of W will show a mate once the pass is saved. Its
// checksum is therefore taken over its values where W's marks show a mate
// and 0 everywhere else (index 0 included, the flags' place, which is
// written at the end): what a pass cut short wrote there does not count,
// and is put back to 0 before the work is taken up again.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TWorkCheck {
  int m_nPass = 0;
  std::uint64_t m_nWork = 0;
  bool m_bHasDetails = false;
  std::uint64_t m_nDetails = 0;
};

struct TWorkRecord {
  std::uint64_t m_nEntries = 0;
  std::vector<TWorkCheck> m_aSaves;  // the latest first
};

std::string WorkRecordText(const TWorkRecord& record);
// False for a text that is no work record.
bool ParseWorkRecord(std::string_view text, TWorkRecord& record);

// The checksum of the two-bit details file (open at fd) as a save with
// the marks `bits` left it; `strays` counts the indexes where it holds a
// value that the marks do not show. False when it cannot be read whole.
bool SavedDetailsChecksum(int fd, std::string_view bits, std::uint64_t entries, std::uint64_t& checksum,
                          std::uint64_t& strays);
// Puts 0 wherever the details file holds a value that the marks do not
// show, and puts the file on the disk; false when a write fails.
bool ClearStrayDetails(int fd, std::string_view bits, std::uint64_t entries);
