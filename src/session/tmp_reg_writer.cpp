/*
 * Saves a temporary register level by level, either as one image built in memory and then
 * compressed, or as plain records streamed to the file. Both forms repeat the same sequence for a
 * level: a marker with key 0 and the main table's records, then a marker and records for each
 * doubtful table. Locks are taken from the outside in, register, table, then a single slot, and
 * are released between levels, so searches can change the register during a save. SaveTempRegister
 * tries the image first when asked to, falls back to plain records, and commits the temporary file
 * last. A full limit ends the save early with a false return, while a failed write throws.
 */
#include "session/tmp_reg_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/engine_host.h"
#include "platform/memory_status.h"
#include "precalc/lz4_container_encoder.h"
#include "problem/chess_problem.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_log_directory.h"
#include "session/tmp_reg_format.h"
#include "session/tmp_reg_messages.h"

namespace {

constexpr std::uint64_t BYTES_PER_MB = 1024 * 1024;
// The compressed image may take this many times the size limit before it is
// compressed.
constexpr std::uint64_t IMAGE_LIMIT_FACTOR = 5;
// Levels written are odd and at least 1, so -1 can't be mistaken for one.
constexpr std::int32_t NO_LEVEL = -1;

// Items of one slot, copied out so that no file or buffer is written while
// the slot is held.
std::vector<TTemporaryRegisterItem>& SlotScratch() {
  // One buffer per thread, so its capacity is reused from slot to slot instead of being allocated
  // anew. The next copy on the same thread overwrites it.
  thread_local std::vector<TTemporaryRegisterItem> scratch;
  return scratch;
}

// Replaces the contents of out with the slot's items of one level; an empty slot leaves it empty.
// The slot is locked only for the copy.
void CopySlotItemsOfLevel(TRegisterCombinedMap& table, std::uint32_t index, std::uint16_t level,
                          std::vector<TTemporaryRegisterItem>& out) {
  out.clear();
  const std::uint64_t word = table.LockSlot(index);
  // push_back can run out of memory, and the slot must be unlocked on that way out too.
  try {
    const auto take = [&](const TTemporaryRegisterItem& item) {
      if (TmpRegRecordLevel(item) == level) out.push_back(item);
    };
    if (TRegisterCombinedMap::HasBucket(word)) {
      // The slot's word tells which of the two bucket layouts it points to, so it must be tested
      // before the pointer is used.
      if (TRegisterCombinedMap::IsSorted(word)) {
        for (const TTemporaryRegisterItem& item : TRegisterCombinedMap::SortedBucketOf(word)->m_Items) take(item);
      } else {
        const TInlineBucket* bucket = TRegisterCombinedMap::InlineBucketOf(word);
        for (std::uint64_t i = 0; i < bucket->m_ullCount; ++i) take(bucket->m_Items[i]);
      }
    }
  } catch (...) {
    table.UnlockSlot(index);
    throw;
  }
  table.UnlockSlot(index);
}

// Plain images and files write markers unconditionally; an image only when
// the marker fits.
bool PutMarkerIntoImage(std::uint8_t* buffer, std::uint64_t bufferSize, std::uint64_t& used, std::int64_t key) {
  // The subtraction is unsigned and relies on used never exceeding bufferSize; the writers into
  // the image keep that by testing the room before they advance used.
  if (bufferSize - used < TMPREG_MARKER_SIZE) return false;
  EncodeTmpRegMarker(buffer + used, key);
  used += TMPREG_MARKER_SIZE;
  return true;
}

void WriteMarker(std::FILE* file, std::int64_t key) {
  std::uint8_t marker[TMPREG_MARKER_SIZE];
  EncodeTmpRegMarker(marker, key);
  if (std::fwrite(marker, 1, sizeof marker, file) != sizeof marker) {
    throw TTmpRegFileError("Cannot write in TAggregatedTemporaryChessboardRegister::SaveExact");
  }
}

// One level of every table into the image; false when the image ended.
bool SaveLevelToImage(TAggregatedTemporaryChessboardRegister& reg, std::uint8_t* buffer, std::uint64_t bufferSize,
                      std::uint64_t& used, std::uint16_t level) {
  // Held for the whole level, because the walk over m_mapDoubtful needs the map to stay unchanged.
  TSharedLockGuard registerLock(reg.m_RegisterLock);
  if (!PutMarkerIntoImage(buffer, bufferSize, used, 0)) return false;
  {
    TSharedLockGuard tableLock(reg.m_TableLock);
    if (!reg.m_Table.SaveExactToBuffer(buffer, bufferSize, used, level)) return false;
  }
  for (auto& [key, sub] : reg.m_mapDoubtful) {
    if (!PutMarkerIntoImage(buffer, bufferSize, used, key)) return false;
    TSharedLockGuard tableLock(sub->m_TableLock);
    if (!sub->m_Table.SaveExactToBuffer(buffer, bufferSize, used, level)) return false;
  }
  return true;
}

// Lets unique_ptr own memory that must go back through free: the malloc'ed image and the block the
// compressor hands over.
struct TFreeDeleter {
  void operator()(std::uint8_t* p) const { std::free(p); }
};
using TMallocBuffer = std::unique_ptr<std::uint8_t, TFreeDeleter>;

// The file being written: a temporary file beside the target (locked while
// it is written) that takes the target's name on Commit, and is removed
// otherwise. Temporary files that an interrupted save left go first.
const std::string& AfterStaleTempFilesRemoved(const std::string& path) {
  // Returns the path so that the cleanup can run inside the member initializer, before the new
  // temporary file is created.
  RemoveStaleTempFiles(path);
  return path;
}

class TTempRegisterFile {
 public:
  explicit TTempRegisterFile(const std::string& path) : m_Temp(AfterStaleTempFilesRemoved(path)) {
    if (!m_Temp.IsOpen()) return;
    // The stream gets its own descriptor, so fclose leaves the one in m_Temp open for Sync and the
    // rename.
    const int fd = dup(m_Temp.Descriptor());
    if (fd >= 0) m_pFile = fdopen(fd, "wb");
    // When fdopen fails it does not take over the descriptor, which must then be closed here.
    if (m_pFile == nullptr && fd >= 0) close(fd);
  }
  ~TTempRegisterFile() {
    if (m_pFile != nullptr) std::fclose(m_pFile);
  }
  TTempRegisterFile(const TTempRegisterFile&) = delete;
  TTempRegisterFile& operator=(const TTempRegisterFile&) = delete;

  std::FILE* Get() const { return m_pFile; }
  // Starts the file afresh (after a compressed attempt was given up).
  bool Rewind() {
    // Buffered bytes go out first, so none can land in the file after the cut. The seek matters as
    // well: truncating does not move the write position, and later writes would leave a gap of
    // zeros.
    return m_pFile != nullptr && std::fflush(m_pFile) == 0 && std::fseek(m_pFile, 0, SEEK_SET) == 0 &&
           ftruncate(fileno(m_pFile), 0) == 0;
  }
  // Closes the file and gives it the target's name, on disk before the
  // rename: the auto-save is there for power cuts.
  bool Commit() {
    // Needs an open stream and may be called once. The member is cleared first so that the
    // destructor does not close the stream again.
    std::FILE* file = m_pFile;
    m_pFile = nullptr;
    const bool flushed = std::fflush(file) == 0;
    // fclose runs even after a failed flush, since the stream must be released either way.
    if (std::fclose(file) != 0 || !flushed) return false;
    return m_Temp.Sync() && m_Temp.ReplaceTarget();
  }

 private:
  TTempFileBeside m_Temp;
  std::FILE* m_pFile = nullptr;
};

// Step 3: the compressed image. False when the plain save must follow.
bool SaveCompressed(TAggregatedTemporaryChessboardRegister& reg, std::FILE* file, std::uint16_t topLevel,
                    std::uint64_t limitMB, std::int32_t& stoppedLevel) {
  // The limit counts megabytes of the uncompressed image here: a limit of 100 allows 500 MB,
  // unless a quarter of the physical memory is less.
  const std::uint64_t bufferSize = std::min(GetPhysicalMemoryBytes() / 4, limitMB * IMAGE_LIMIT_FACTOR * BYTES_PER_MB);
  // malloc(0) may return null, which would look like a lack of memory, so at least one byte is
  // requested.
  TMallocBuffer image(static_cast<std::uint8_t*>(std::malloc(bufferSize == 0 ? 1 : bufferSize)));
  if (!image) return false;
  std::uint64_t used = 0;
  // level is a signed int so that 1 - 2 gives -1 and ends the loop; an unsigned 16-bit counter
  // would wrap round.
  for (int level = topLevel; level >= 1; level -= 2) {
    if (!SaveLevelToImage(reg, image.get(), bufferSize, used, static_cast<std::uint16_t>(level))) {
      stoppedLevel = level;
      break;
    }
  }
  // Nothing to compress, either because there are no levels (0 plies) or because not even the
  // first marker fitted. This counts as success, so no plain save follows.
  if (used == 0) return true;
  std::uint8_t* block = nullptr;
  std::uint64_t blockLength = 0;
  if (!CompressTempRegisterImage(image.get(), used, &block, &blockLength)) return false;
  // Owned from here on, so the block is freed even when the write below throws.
  TMallocBuffer owned(block);
  // The image can take up to a quarter of the memory and is no longer needed once compressed.
  image.reset();
  if (std::fwrite(block, 1, blockLength, file) != blockLength) throw TTmpRegFileError("Error writing");
  return true;
}

// Step 4: the plain file.
void SavePlain(TAggregatedTemporaryChessboardRegister& reg, std::FILE* file, std::uint16_t topLevel,
               std::uint64_t limitMB, std::int32_t& stoppedLevel) {
  // Runs on across the levels, so the limit applies to the whole file.
  std::uint64_t counter = 0;
  for (int level = topLevel; level >= 1; level -= 2) {
    if (!reg.SaveExact(file, limitMB * BYTES_PER_MB, counter, static_cast<std::uint16_t>(level))) {
      stoppedLevel = level;
      return;
    }
  }
}

void ShowBox(IEngineHost* host, bool automatic, TTmpRegText caption, const std::string& text, TMessageIcon icon) {
  if (automatic || host == nullptr) return;
  host->ShowMessage(TmpRegText(caption), text, icon);
}

}  // namespace

bool TRegisterCombinedMap::SaveExact(std::FILE* file, std::uint64_t limit, std::uint64_t& counter,
                                     std::uint16_t level) {
  if (!HasSlots()) return true;
  std::vector<TTemporaryRegisterItem>& items = SlotScratch();
  // Stops once another record would pass the limit: counter >= limit - (size - 1) is the same as
  // counter + size > limit. A limit smaller than a record gives 0 instead of wrapping, and the
  // save then ends after its first record.
  const std::uint64_t stopAt = limit > TMPREG_RECORD_SIZE - 1 ? limit - (TMPREG_RECORD_SIZE - 1) : 0;
  for (std::uint32_t index = 0; index < m_uiSlotCount; ++index) {
    CopySlotItemsOfLevel(*this, index, level, items);
    for (const TTemporaryRegisterItem& item : items) {
      std::uint8_t record[TMPREG_RECORD_SIZE];
      EncodeTmpRegRecord(record, item);
      if (std::fwrite(record, 1, sizeof record, file) != sizeof record) {
        throw TTmpRegFileError("Cannot write to file in TRegisterCombinedMap::SaveExact");
      }
      counter += TMPREG_RECORD_SIZE;
      // False means there is no room for a further record, not that one was left out.
      if (counter >= stopAt) return false;
    }
  }
  return true;
}

bool TRegisterCombinedMap::SaveExactToBuffer(std::uint8_t* buffer, std::uint64_t bufferSize, std::uint64_t& used,
                                             std::uint16_t level) {
  if (!HasSlots()) return true;
  std::vector<TTemporaryRegisterItem>& items = SlotScratch();
  for (std::uint32_t index = 0; index < m_uiSlotCount; ++index) {
    CopySlotItemsOfLevel(*this, index, level, items);
    for (const TTemporaryRegisterItem& item : items) {
      if (bufferSize - used < TMPREG_RECORD_SIZE) return false;
      EncodeTmpRegRecord(buffer + used, item);
      used += TMPREG_RECORD_SIZE;
      // The same stopping rule as in SaveExact, written as a sum so that a small buffer cannot
      // make it wrap.
      if (used + (TMPREG_RECORD_SIZE - 1) >= bufferSize) return false;
    }
  }
  return true;
}

bool TAggregatedTemporaryChessboardRegister::SaveExact(std::FILE* file, std::uint64_t limit, std::uint64_t& counter,
                                                       std::uint16_t level) {
  TSharedLockGuard registerLock(m_RegisterLock);
  WriteMarker(file, 0);
  // Markers count towards the limit, but only a written record tests it.
  counter += TMPREG_MARKER_SIZE;
  {
    TSharedLockGuard tableLock(m_TableLock);
    if (!m_Table.SaveExact(file, limit, counter, level)) return false;
  }
  for (auto& [key, sub] : m_mapDoubtful) {
    WriteMarker(file, key);
    counter += TMPREG_MARKER_SIZE;
    TSharedLockGuard tableLock(sub->m_TableLock);
    if (!sub->m_Table.SaveExact(file, limit, counter, level)) return false;
  }
  return true;
}

std::string TmpRegSaveReport(const std::string& path, std::uint16_t problemPlies, std::int32_t stoppedLevel) {
  std::string text = TmpRegText(TTmpRegText::FileCreated) + path;
  if (stoppedLevel != NO_LEVEL) {
    // Turns plies into moves. For 9 plies and a stop at level 5 the text names (9 + 1) / 2 = 5 and
    // 5 / 2 + 1 = 3.
    text += TmpRegText(TTmpRegText::FittedFrom) + std::to_string((problemPlies + 1) / 2) +
            TmpRegText(TTmpRegText::FittedTo) + std::to_string(stoppedLevel / 2 + 1) + ".";
  }
  return text;
}

std::uint8_t SaveTempRegister(IEngineHost* host, TChessProblem* problem, const std::string& path, bool compress,
                              bool automatic) {
  // Step 1: the size limit of this save and the file beside the target
  const std::int64_t limitSetting =
      automatic ? problem->m_Settings.m_uiAutoSaveMB : problem->m_Settings.m_nTmpRegSaveLimitMB;
  // A negative setting becomes 0 rather than a huge unsigned limit.
  const std::uint64_t limitMB = limitSetting > 0 ? static_cast<std::uint64_t>(limitSetting) : 0;
  TTempRegisterFile file(path);
  if (file.Get() == nullptr) {
    ShowBox(host, automatic, TTmpRegText::CaptionInformation, TmpRegText(TTmpRegText::ErrorOpening) + path,
            TMessageIcon::None);
    return TMPREG_SAVE_FAILED;
  }
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(problem);
  const std::uint16_t topLevel = TopTmpRegLevel(problem->m_nPlies);
  std::uint8_t result = TMPREG_SAVED;
  std::int32_t stoppedLevel = NO_LEVEL;
  try {
    // Steps 2 and 3: the compressed image; when it cannot be made, the file starts again plain and the user is warned
    bool plain = !compress;
    if (compress && !SaveCompressed(reg, file.Get(), topLevel, limitMB, stoppedLevel)) {
      result = TMPREG_SAVED_UNCOMPRESSED;
      ShowBox(host, automatic, TTmpRegText::CaptionWarning, COMPRESSION_SKIPPED_TEXT, TMessageIcon::Warning);
      // The image may have stopped at a level before compression failed. The plain save has its
      // own limit, so the old level must not reach the report.
      stoppedLevel = NO_LEVEL;
      if (!file.Rewind()) throw TTmpRegFileError("Error writing");
      plain = true;
    }
    // Step 4: the plain records
    if (plain) SavePlain(reg, file.Get(), topLevel, limitMB, stoppedLevel);
  } catch (const std::exception&) {
    // Step 6: a failed write leaves the old file in place
    ShowBox(host, automatic, TTmpRegText::CaptionInformation, TmpRegText(TTmpRegText::ErrorWriting) + path,
            TMessageIcon::None);
    // Leaving without Commit destroys the file object, which closes the stream and drops the
    // temporary file.
    return TMPREG_SAVE_FAILED;
  }
  // Step 5: the complete file takes the target's name, and the report is shown
  if (!file.Commit()) return TMPREG_SAVE_FAILED;
  ShowBox(host, automatic, TTmpRegText::CaptionInformation, TmpRegSaveReport(path, problem->m_nPlies, stoppedLevel),
          TMessageIcon::Information);
  return result;
}
