/*
 * Writes, reads and compares the small text record kept beside a data file, which names its class,
 * form, entry count and checksums. CheckRecordText lays the lines out in a fixed order and
 * ParseCheckRecord accepts just that order, so the two must change together. ReadCheckRecord
 * refuses anything but a regular file of limited size before it parses, and tells a missing record
 * from a damaged one. CheckRecordMismatch sets a record against one that describes the file as
 * found and words the first difference; an empty string means that they agree.
 */
#include "precalc/check_record.h"

#include <cerrno>
#include <charconv>
#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/regular_file.h"

namespace {

constexpr std::string_view kHeading = "Tessarine check record 1";
// A record is a few short lines; anything longer is none.
constexpr std::size_t kLongestRecord = 4096;
constexpr int kChecksumDigits = 16;

// The forms ParseCheckRecord can recognise. A form named in DataFormName but left out here could
// be written to a record, yet that record would be refused on reading.
constexpr TDataForm kForms[] = {TDataForm::Plain,     TDataForm::TwoBit,      TDataForm::Lz4,
                                TDataForm::PackedLzw, TDataForm::BucketCopy,  TDataForm::SimpleCopy,
                                TDataForm::Extended,  TDataForm::ExtendedLz4, TDataForm::MaxMateIndexes};

// The next line of the text (without its end); false at the end.
bool NextLine(std::string_view& text, std::string_view& line) {
  if (text.empty()) return false;
  const std::size_t end = text.find('\n');
  line = text.substr(0, end);
  // A last line without a newline still counts as a line and leaves the text empty. A newline at
  // the very end leaves it empty too, so it adds no blank line.
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

// The value of a line "<key> <value>"; false when the line has another key.
bool Field(std::string_view& text, std::string_view key, std::string_view& value) {
  std::string_view line;
  // The line must be longer than the key, so that line[key.size()] exists. The space demanded
  // there keeps a key from matching the start of a longer word: for the key class, the line
  // "classes x" fails.
  if (!NextLine(text, line) || line.size() <= key.size() || line.substr(0, key.size()) != key ||
      line[key.size()] != ' ')
    return false;
  value = line.substr(key.size() + 1);
  return !value.empty();
}

bool Number(std::string_view text, std::uint64_t& value, int base) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // All characters must be used, so 12x fails; from_chars itself refuses empty text, a sign, a
  // leading space and a value beyond 64 bits.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string ChecksumText(std::uint64_t value) {
  char text[kChecksumDigits + 1];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

bool ReadChecksumText(std::string_view text, std::uint64_t& value) {
  // The length is fixed at what ChecksumText writes: 255 is read from 00000000000000ff, not from
  // ff, so a shortened checksum is refused.
  return text.size() == kChecksumDigits && Number(text, value, 16);
}

std::string CheckRecordPath(const std::string& file) { return file + ".check"; }

std::string DataFormName(TDataForm form) {
  switch (form) {
    case TDataForm::Plain:
      return "plain";
    case TDataForm::TwoBit:
      return "two-bit";
    case TDataForm::Lz4:
      return "lz4";
    case TDataForm::PackedLzw:
      return "packed-lzw";
    case TDataForm::BucketCopy:
      return "lz4e-buckets";
    case TDataForm::SimpleCopy:
      return "simple";
    case TDataForm::Extended:
      return "extended";
    case TDataForm::ExtendedLz4:
      return "extended-lz4";
    case TDataForm::MaxMateIndexes:
      return "idx";
  }
  return "?";
}

std::string CheckRecordText(const TCheckRecord& record) {
  return std::string(kHeading) + "\nclass " + record.m_sClass + "\nform " + DataFormName(record.m_Form) + "\nentries " +
         std::to_string(record.m_nEntries) + "\nchecksum " + ChecksumText(record.m_nChecksum) + "\n" +
         (record.m_bHasFileChecksum ? "file " + ChecksumText(record.m_nFileChecksum) + "\n" : std::string());
}

bool ParseCheckRecord(std::string_view text, TCheckRecord& record, std::string& why) {
  // Set first so that each early return carries it. Those returns may leave the record partly
  // filled, so its fields count only when true comes back.
  why = "its check record is damaged";
  std::string_view line, value;
  if (!NextLine(text, line) || line != kHeading) return false;
  if (!Field(text, "class", value)) return false;
  record.m_sClass = std::string(value);
  if (!Field(text, "form", value)) return false;
  bool known = false;
  for (const TDataForm form : kForms)
    if (DataFormName(form) == value) {
      record.m_Form = form;
      known = true;
    }
  if (!known) return false;
  if (!Field(text, "entries", value) || !Number(value, record.m_nEntries, 10)) return false;
  if (!Field(text, "checksum", value) || !ReadChecksumText(value, record.m_nChecksum)) return false;
  record.m_bHasChecksum = true;
  // The file line is optional, but whatever text remains here must be that line: a stray blank
  // line is refused as well.
  record.m_bHasFileChecksum = !text.empty();
  if (record.m_bHasFileChecksum && (!Field(text, "file", value) || !ReadChecksumText(value, record.m_nFileChecksum)))
    return false;
  // Nothing follows but the end of the last line.
  if (NextLine(text, line)) return false;
  why.clear();
  return true;
}

bool WriteCheckRecord(const std::string& file, const TCheckRecord& record) {
  return WriteFileReplacing(CheckRecordPath(file), CheckRecordText(record));
}

bool RemoveCheckRecord(const std::string& file) {
  const std::string path = CheckRecordPath(file);
  ReportFileStep(TFileStep::Remove, path);
  // A record that was not there counts as removed.
  return std::remove(path.c_str()) == 0 || errno == ENOENT;
}

TRecordState ReadCheckRecord(const std::string& file, TCheckRecord& record, std::string& why) {
  const std::string path = CheckRecordPath(file);
  std::string what;
  switch (KindOfPath(path, what)) {
    case TPathKind::Missing:
      return TRecordState::Missing;
    case TPathKind::Other:
      why = "its check record " + path + " is " + what + ", not a regular file";
      return TRecordState::Damaged;
    case TPathKind::Regular:
      break;
  }
  std::string text;
  if (!ReadRegularFile(path, text, kLongestRecord, why) || !ParseCheckRecord(text, record, why)) {
    // Replaces whatever reason the reading gave, so an unreadable or overlong record is reported
    // like a malformed one.
    why = "its check record is damaged";
    return TRecordState::Damaged;
  }
  return TRecordState::Read;
}

std::string RefusedDataFileLine(const std::string& path, const std::string& why) {
  return "Refused data file " + path + ": " + why;
}

std::string CheckRecordMismatch(const TCheckRecord& record, const TCheckRecord& found) {
  if (record.m_sClass != found.m_sClass)
    return "its check record is of the class " + record.m_sClass + ", not " + found.m_sClass;
  if (record.m_Form != found.m_Form)
    return "its check record is of the form " + DataFormName(record.m_Form) + ", not " + DataFormName(found.m_Form);
  if (record.m_nEntries != found.m_nEntries)
    return "its check record counts " + std::to_string(record.m_nEntries) + " entries, the file " +
           std::to_string(found.m_nEntries);
  // A checksum is compared only when both sides carry it; with one kind missing on either side,
  // the other kind alone can still settle the match.
  if (record.m_bHasChecksum && found.m_bHasChecksum && record.m_nChecksum != found.m_nChecksum)
    return "its values are not those its check record was written for (checksum " + ChecksumText(found.m_nChecksum) +
           ", recorded " + ChecksumText(record.m_nChecksum) + ")";
  if (record.m_bHasFileChecksum && found.m_bHasFileChecksum && record.m_nFileChecksum != found.m_nFileChecksum)
    return "its bytes are not those its check record was written for (checksum " + ChecksumText(found.m_nFileChecksum) +
           ", recorded " + ChecksumText(record.m_nFileChecksum) + ")";
  // Something must have been compared.
  if (!(record.m_bHasChecksum && found.m_bHasChecksum) && !(record.m_bHasFileChecksum && found.m_bHasFileChecksum))
    return "its check record has no checksum to compare";
  return std::string();
}
