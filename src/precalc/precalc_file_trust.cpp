/*
 * Decides whether the values of a data file that has been read may be used. TrustDataFile reads
 * the check record, computes the same facts from the register or from the file's bytes, and
 * compares the two; a file without a record goes through VerifyUnrecorded, which writes the
 * computed record once the values pass. DisagreeingRecords works on records alone, so it can run
 * before values are loaded. Refusals travel back as text, and the caller decides whether to report
 * them.
 */
#include "precalc/precalc_file_trust.h"

#include <memory>

#include "precalc/precalc_loader.h"
#include "precalc/precalc_verification.h"
#include "precalc/register_values.h"

namespace {

// The result is always false, so that a caller can fill `error` and leave in one return statement.
bool Refuse(const std::string& path, const std::string& why, std::string& error) {
  error = RefusedDataFileLine(path, why);
  return false;
}

// A file written before check records existed: its values are verified
// against their successors once, and the record then vouches for them.
bool VerifyUnrecorded(const std::string& path, TGlobalRegister& reg, const TCheckRecord& found, std::string& error) {
  // The generation of an extended type has no verification to repeat.
  if (reg.IsExtended())
    return Refuse(path,
                  "it has no check record (the data of an extended type are taken only with theirs; generate "
                  "them again)",
                  error);
  ReportDataFileLine("Verifying data file " + path + ": it has no check record", true);
  std::string why;
  std::unique_ptr<TGlobalRegister> copy;
  TGlobalRegister* values = &reg;
  // Verification is given a plain array; a register held otherwise is copied, and the copy lives
  // only until this function returns.
  if (!HoldsPlainArray(reg)) {
    copy = PlainCopyOfRegister(reg, why);
    if (copy == nullptr) return Refuse(path, "it has no check record, and " + why, error);
    values = copy.get();
  }
  const TVerificationResult result = VerifyRegisterValues(*values, nullptr, TVerificationOptions{});
  if (!result.m_bRan) return Refuse(path, "it has no check record and cannot be verified: " + result.m_sError, error);
  if (result.m_nFaults != 0)
    return Refuse(
        path, "it has no check record, and its verification found " + std::to_string(result.m_nFaults) + " fault(s)",
        error);
  // A record that cannot be written does not refuse the file, as its values have passed; the next
  // load then finds no record and verifies again.
  const bool written = WriteCheckRecord(path, found);
  ReportDataFileLine("Verified data file " + path + " (it had no check record): " +
                         (written ? "its record is written" : "its record cannot be written"),
                     false);
  return true;
}

}  // namespace

bool RecordOfRegister(const TGlobalRegister& reg, TDataForm form, TCheckRecord& record, std::string& why) {
  record.m_sClass = reg.m_sLetters;
  record.m_Form = form;
  record.m_nEntries = reg.GetEntryCount();
  return ChecksumOfRegister(reg, record.m_nChecksum, why);
}

bool TrustDataFile(const std::string& path, TDataForm form, TGlobalRegister& reg, std::string& error) {
  TCheckRecord record;
  std::string why;
  const TRecordState state = ReadCheckRecord(path, record, why);
  if (state == TRecordState::Damaged) return Refuse(path, why, error);
  TCheckRecord found{reg.m_sLetters, form, reg.GetEntryCount(), 0};
  if (state == TRecordState::Read && record.m_bHasFileChecksum) {
    // A packed copy by its bytes: far less than decoding every block.
    found.m_bHasChecksum = false;
    found.m_bHasFileChecksum = true;
    if (!ChecksumOfFile(path, found.m_nFileChecksum)) return Refuse(path, "it cannot be read", error);
  } else if (!RecordOfRegister(reg, form, found, why)) {
    return Refuse(path, why, error);
  }
  // The missing record is handled only now because `found`, with its checksum, is what
  // VerifyUnrecorded writes.
  if (state == TRecordState::Missing) {
    // With the file checksum in the new record, later loads compare bytes instead of decoding; if
    // it cannot be computed, the record rests on the value checksum.
    if (form == TDataForm::PackedLzw) found.m_bHasFileChecksum = ChecksumOfFile(path, found.m_nFileChecksum);
    return VerifyUnrecorded(path, reg, found, error);
  }
  why = CheckRecordMismatch(record, found);
  if (!why.empty()) return Refuse(path, why, error);
  return true;
}

std::string DisagreeingRecords(const std::vector<std::string>& paths, const std::string& letters) {
  std::string first;
  TCheckRecord vouched;
  for (const std::string& path : paths) {
    TCheckRecord record;
    std::string why;
    if (ReadCheckRecord(path, record, why) != TRecordState::Read || record.m_sClass != letters) continue;
    if (first.empty()) {
      first = path;
      // The first usable record is the reference: checksums 5, 5 and 7 refuse the third file and
      // name the first beside it.
      vouched = record;
    } else if (record.m_nChecksum != vouched.m_nChecksum) {
      return RefusedDataFileLine(path, "its check record and that of " + first +
                                           " vouch for different values; none of them is used until the class is "
                                           "generated again or one of them is removed");
    }
  }
  return std::string();
}

void ReportDataFileLine(const std::string& line, bool status) {
  IEngineHost& host = HostOrNone(GetPrecalcLoadSettings().m_pHost);
  host.WriteProgramLog(line);
  if (status) host.SetStatusText(line);
}
