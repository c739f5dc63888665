/*
 * Renews the compressed copies beside a plain data file in two steps, one before that file is
 * rewritten and one after. SetDataCopiesAside moves away each copy it finds and notes its form in
 * a TDataCopies; WriteDataCopies takes such a note and writes those forms again from the new
 * values. The note is what links the two steps, so it has to be kept while the plain file is
 * replaced.
 */
#include "precalc/precalc_copy_refresh.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "precalc/check_record.h"
#include "precalc/precalc_copies.h"
#include "precalc/precalc_file_forms.h"
#include "precalc/register_values.h"

namespace {

std::string Lz4Path(const std::string& dataPath) { return dataPath + ".lz4"; }
std::string PackedLzwPath(const std::string& dataPath) { return dataPath + ".packed.lzw"; }
std::string PackedLz4Path(const std::string& dataPath) { return dataPath + ".packed.lz4"; }

// The copy moves to its ".BAK" name first, so that no record is ever left
// without the file it was written for standing under its name.
bool SetAside(const std::string& copy, std::string& error) {
  if (!RenameReplacing(copy, copy + ".BAK")) {
    error = "Cannot rename file: " + copy;
    return false;
  }
  if (!RemoveCheckRecord(copy)) {
    error = "Cannot remove file: " + CheckRecordPath(copy);
    return false;
  }
  return true;
}

// The bucket copy reads the plain values as a file: the register's own
// when it is kept on disk, else a temporary one.
bool WriteBuckets(const TGlobalRegister& values, const std::string& path) {
  if (values.IsFileBacked()) return WriteBucketCopy(values, path, values.m_pDiskFile);
  std::vector<std::uint8_t> bytes = values.m_aData;
  if (bytes.empty()) return false;
  // A data file opens with its flags byte, so the first byte of the array gives way to it. The
  // values are duplicated for this, as the register itself is const.
  bytes[0] = values.DataFileFlags();
  std::FILE* data = std::tmpfile();
  // The chain stops at the first failure, so a null stream is never written to. The flush comes
  // before WriteBucketCopy because its reads must find all the bytes in the file.
  const bool ok = data != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), data) == bytes.size() &&
                  std::fflush(data) == 0 && WriteBucketCopy(values, path, data);
  if (data != nullptr) std::fclose(data);
  return ok;
}

bool WriteSimple(const TGlobalRegister& values, const std::string& path) {
  std::vector<std::uint8_t> image;
  // The size test must precede the encoder, which is handed a bare pointer and told to read
  // GetEntryCount() bytes from it.
  return values.m_nValueBytes == 1 && values.m_aData.size() == values.GetEntryCount() &&
         EncodeSimplePackedImage(values.m_aData.data(), values.GetEntryCount(), image) &&
         WriteRecordedSimpleCopy(image, values, path);
}

}  // namespace

bool SetDataCopiesAside(const std::string& dataPath, std::uint64_t posType, TDataCopies& aside, std::string& error) {
  aside = TDataCopies{};
  for (const TDataFile& form : FindDataForms(dataPath, posType)) {
    if (form.m_sPath == dataPath || !NotRegularFileReason(form.m_sPath).empty()) continue;
    if (!SetAside(form.m_sPath, error)) return false;
    switch (form.m_Form) {
      case TDataForm::Lz4:
        aside.m_bLz4 = true;
        break;
      case TDataForm::PackedLzw:
        aside.m_bPackedLzw = true;
        break;
      case TDataForm::SimpleCopy:
        aside.m_bSimple = true;
        break;
      // The plain and two-bit forms carry dataPath itself and were skipped above, which leaves the
      // bucket copy.
      default:
        aside.m_bBuckets = true;
        break;
    }
  }
  return true;
}

bool WriteDataCopies(const TGlobalRegister& values, const std::string& dataPath, const TDataCopies& copies,
                     std::string& error) {
  if (!copies.Any()) return true;
  // The LZ4 and simple forms are made from the values in memory.
  std::unique_ptr<TGlobalRegister> copy;
  const TGlobalRegister* inMemory = &values;
  std::string why;
  // If no plain copy can be made, inMemory becomes null: the LZ4 and simple forms then count as
  // failed, while the packed and bucket forms still go ahead from `values`.
  if ((copies.m_bLz4 || copies.m_bSimple) && !HoldsPlainArray(values)) {
    copy = PlainCopyOfRegister(values, why);
    inMemory = copy.get();
  }
  std::vector<std::string> failed;
  std::string ignored;
  if (copies.m_bLz4 && (inMemory == nullptr || !WriteLz4DataFile(*inMemory, Lz4Path(dataPath), ignored)))
    failed.push_back(Lz4Path(dataPath));
  if (copies.m_bPackedLzw && !WritePackedDataFile(values, PackedLzwPath(dataPath), ignored))
    failed.push_back(PackedLzwPath(dataPath));
  if (copies.m_bBuckets && !WriteBuckets(values, PackedLz4Path(dataPath))) failed.push_back(PackedLz4Path(dataPath));
  // This is the bucket copy's path too. One file has one form, so SetDataCopiesAside sets at most
  // one of the two flags.
  if (copies.m_bSimple && (inMemory == nullptr || !WriteSimple(*inMemory, PackedLz4Path(dataPath))))
    failed.push_back(PackedLz4Path(dataPath));
  if (failed.empty()) return true;
  error = "Cannot write";
  for (std::size_t i = 0; i < failed.size(); ++i) error += (i == 0 ? " " : ", ") + failed[i];
  error += " from " + dataPath;
  return false;
}
