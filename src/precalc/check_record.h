#pragma once
// The check record beside a data file, "<file>.check": what its writer
// wrote, so that a loader trusts the file only while it still holds that.
// The data file's own format is untouched. A few lines of text:
//
//   Tessarine check record 1
//   class Qr               the class letters (or an extended type's text)
//   form plain             how the file holds the values (TDataForm)
//   entries 2621440        the class's entry count (of a ".idx" cache: the indexes it lists)
//   checksum 0123456789abcdef   XXH3-64 of the values, in hexadecimal
//   file 0123456789abcdef       a packed copy only: XXH3-64 of its bytes
//
// The values are the class's plain value array (the entry count times the
// element size, the flags byte first) however the form stores them, so
// that every form of a class carries the same checksum; of a ".idx" cache,
// its own bytes. A packed copy is meant for classes too large to decode
// whole at every load: its loader checks it by the checksum of its bytes,
// the verification by both.
//
// A record is written after its file is complete, in one step (written
// beside it and renamed), so a file whose record is missing or does not
// match is never taken for what its writer wrote.

#include <cstdint>
#include <string>
#include <string_view>

enum class TDataForm : std::uint8_t {
  Plain,           // ".precalc": the value array
  TwoBit,          // ".precalc" of two-bit marks, its values in ".precalc.details" beside it
  Lz4,             // ".precalc.lz4": the value array as one compressed block
  PackedLzw,       // ".precalc.packed.lzw": packed for random access
  BucketCopy,      // ".precalc.packed.lz4": the LZ4e bucket copy
  SimpleCopy,      // ".precalc.packed.lz4": the simple run-length copy
  Extended,        // an extended type's ".precalc"
  ExtendedLz4,     // an extended type's ".precalc.lz4"
  MaxMateIndexes,  // a ".idx" cache of the longest mates
};

struct TCheckRecord {
  std::string m_sClass;  // the letters, as the loader names the class
  TDataForm m_Form = TDataForm::Plain;
  std::uint64_t m_nEntries = 0;
  std::uint64_t m_nChecksum = 0;
  // The packed copy's file checksum (the "file" line), when there is one.
  bool m_bHasFileChecksum = false;
  std::uint64_t m_nFileChecksum = 0;
  // False when only the file checksum was taken (m_nChecksum then unknown).
  bool m_bHasChecksum = true;
};

// A checksum as the records write it, 16 hexadecimal digits, and back;
// false for a text that is none.
std::string ChecksumText(std::uint64_t value);
bool ReadChecksumText(std::string_view text, std::uint64_t& value);

// The record's file beside a data file.
std::string CheckRecordPath(const std::string& file);
// The word of a form in the record.
std::string DataFormName(TDataForm form);

// The record's text, and the record of a text; false with the reason for a
// text that is none.
std::string CheckRecordText(const TCheckRecord& record);
bool ParseCheckRecord(std::string_view text, TCheckRecord& record, std::string& why);

// Writes the record beside the file in one step; false when it cannot.
bool WriteCheckRecord(const std::string& file, const TCheckRecord& record);
// Takes the record of the file away (before the file is replaced, so that
// the old record never vouches for new data); false when it stays.
bool RemoveCheckRecord(const std::string& file);

enum class TRecordState : std::uint8_t { Missing, Read, Damaged };
// Reads the record of the file: Missing when there is none, Damaged (with
// the reason) when its text is no record.
TRecordState ReadCheckRecord(const std::string& file, TCheckRecord& record, std::string& why);

// The line that refuses a data file: "Refused data file <path>: <why>".
std::string RefusedDataFileLine(const std::string& path, const std::string& why);

// Why the record does not describe what was found in the file (the class,
// form and count the loader expects, the checksums it took of the values
// or of the file's bytes, each compared where both have it); empty when it
// does.
std::string CheckRecordMismatch(const TCheckRecord& record, const TCheckRecord& found);
