#include "session/tmp_reg_reader.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "board/solve_control.h"
#include "platform/critical_section_guard.h"
#include "platform/memory_status.h"
#include "precalc/codec_error.h"
#include "precalc/lz4_block_format.h"
#include "precalc/lz4_decoder.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_cleanup.h"
#include "register/register_log_directory.h"
#include "session/solve_start.h"
#include "session/tmp_reg_messages.h"

namespace {

constexpr const char* TMPREG_LOAD_LOG_NAME = "TmpRegLoad.log";
constexpr const char* UNCOMPRESSED_IMAGE_NAME = "UncompressedTmpRegLoadData.tmpReg";
constexpr const char* TMPREG_LOAD_LOG_HEADING =
    "nMovesMate/Doubtful,nMovesNoMate/NotDoubtful,Heuristics,HeurParams,FEN\n";
constexpr std::uint64_t LOG_LINES_PER_OPEN = 65536;
// A skipped first record: its first 66 bytes are zero.
constexpr std::size_t EMPTY_FIRST_RECORD_BYTES = 66;
// The decoder may read a little past the data.
constexpr std::size_t DECODE_SLACK = 16;

constexpr const char* EMPTY_FILE_TEXT = "Error - data file is empty.";
constexpr const char* ALLOCATION_TEXT = "Error allocating memory";
constexpr const char* READ_TEXT = "Error reading file";
constexpr const char* READ_IN_LOAD_TEXT = "Error reading file in TAggregatedTemporaryChessboardRegister::Load";
constexpr const char* TOO_LARGE_TEXT = "Error - the data is larger than the register may hold.";

struct TFreeDeleter {
  void operator()(std::uint8_t* p) const { std::free(p); }
};
using TMallocBuffer = std::unique_ptr<std::uint8_t, TFreeDeleter>;

struct TFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFileHandle = std::unique_ptr<std::FILE, TFileCloser>;

// The records come from the decompressed image or straight from the file.
class TRecordSource {
 public:
  TRecordSource(const std::uint8_t* image, std::uint64_t size) : m_pImage(image), m_ullLeft(size) {}
  TRecordSource(std::FILE* file, std::uint64_t size) : m_pFile(file), m_ullLeft(size) {}

  std::uint64_t Left() const { return m_ullLeft; }

  // Takes n bytes (n <= Left()). From the file a short read is an error.
  void Take(std::uint8_t* out, std::size_t n) {
    if (m_pImage != nullptr) {
      std::memcpy(out, m_pImage, n);
      m_pImage += n;
    } else if (std::fread(out, 1, n, m_pFile) != n) {
      throw TTmpRegFileError(READ_IN_LOAD_TEXT);
    }
    m_ullLeft -= n;
  }

  // The next 68 bytes; false when fewer remain (or the file ends early).
  bool TakeRecord(std::uint8_t* out) {
    if (m_ullLeft < TMPREG_RECORD_SIZE) return false;
    if (m_pImage != nullptr) {
      Take(out, TMPREG_RECORD_SIZE);
      return true;
    }
    if (std::fread(out, 1, TMPREG_RECORD_SIZE, m_pFile) != TMPREG_RECORD_SIZE) return false;
    m_ullLeft -= TMPREG_RECORD_SIZE;
    return true;
  }

 private:
  const std::uint8_t* m_pImage = nullptr;
  std::FILE* m_pFile = nullptr;
  std::uint64_t m_ullLeft;
};

void WriteImageForInspection(const std::uint8_t* image, std::uint64_t size) {
  std::FILE* out = std::fopen(RegisterWorkingFile(UNCOMPRESSED_IMAGE_NAME).c_str(), "wb");
  if (out == nullptr) return;
  std::fwrite(image, 1, size, out);
  std::fclose(out);
}

// Step 3: the whole compressed file, decoded. Sizes are checked before
// anything is allocated for them.
TMallocBuffer DecompressFile(std::FILE* file, const std::uint8_t* tag, std::uint64_t fileSize, std::uint64_t cap,
                             std::uint64_t& imageSize) {
  if (fileSize > cap) throw TTmpRegFileError(TOO_LARGE_TEXT);
  TMallocBuffer block(static_cast<std::uint8_t*>(std::malloc(fileSize + DECODE_SLACK)));
  if (!block) throw TTmpRegFileError(ALLOCATION_TEXT);
  std::memset(block.get() + fileSize, 0, DECODE_SLACK);
  std::memcpy(block.get(), tag, 4);
  if (std::fread(block.get() + 4, 1, fileSize - 4, file) != fileSize - 4) throw TTmpRegFileError(READ_TEXT);
  // Blocks and containers carry their uncompressed size at the same place.
  if (fileSize >= LZ4_BLOCK_SIZE_OFFSET + 4 && ReadLE32(block.get() + LZ4_BLOCK_SIZE_OFFSET) > cap) {
    throw TTmpRegFileError(TOO_LARGE_TEXT);
  }
  std::uint8_t* image = nullptr;
  imageSize = 0;
  try {
    if (!LZ4Decode(block.get(), fileSize, &image, &imageSize)) throw TTmpRegFileError(ALLOCATION_TEXT);
  } catch (const TCodecError&) {
    throw TTmpRegFileError(LZ4_DECOMPRESSION_ERROR_TEXT);
  } catch (const std::bad_alloc&) {
    throw TTmpRegFileError(ALLOCATION_TEXT);
  }
  return TMallocBuffer(image);
}

void CountLevel(TTmpRegLoadStatistics& statistics, const TTemporaryRegisterItem& item) {
  const std::uint16_t level = TmpRegRecordLevel(item);
  if (level == 0) return;
  statistics.m_usSmallestLevel = std::min(statistics.m_usSmallestLevel, level);
  statistics.m_usLargestLevel = std::max(statistics.m_usLargestLevel, level);
}

std::mutex g_TmpRegLoadLogMutex;
std::FILE* g_pTmpRegLoadLog = nullptr;
bool g_bTmpRegLoadLogHeadingWritten = false;
std::uint64_t g_ullTmpRegLoadLogLines = 0;

// A load's lines are complete once it ends: the file is closed then, so
// that the next load opens it again in the working directory of its time.
void CloseTmpRegLoadLog() {
  std::lock_guard lock(g_TmpRegLoadLogMutex);
  if (g_pTmpRegLoadLog == nullptr) return;
  std::fclose(g_pTmpRegLoadLog);
  g_pTmpRegLoadLog = nullptr;
}

class TTmpRegLoadLogCloser {
 public:
  explicit TTmpRegLoadLogCloser(bool logging) : m_bLogging(logging) {}
  ~TTmpRegLoadLogCloser() {
    if (m_bLogging) CloseTmpRegLoadLog();
  }
  TTmpRegLoadLogCloser(const TTmpRegLoadLogCloser&) = delete;
  TTmpRegLoadLogCloser& operator=(const TTmpRegLoadLogCloser&) = delete;

 private:
  bool m_bLogging;
};

}  // namespace

std::uint64_t MaxTmpRegImageBytes(const TAggregatedTemporaryChessboardRegister& reg) {
  const std::uint64_t quarter = GetPhysicalMemoryBytes() / 4;
  return std::min({quarter, reg.m_Quota.m_ullMemoryLimit, LZ4_MAX_INPUT});
}

bool TAggregatedTemporaryChessboardRegister::Load(std::FILE* file, std::uint64_t fileSize,
                                                  TTmpRegLoadStatistics& statistics, bool logging) {
  // Step 1: the first four bytes tell a compressed file from a plain one
  std::uint8_t first[4];
  if (fileSize < sizeof first || std::fread(first, 1, sizeof first, file) != sizeof first) {
    throw TTmpRegFileError(EMPTY_FILE_TEXT);
  }
  // Step 2: the records come from the decoded image or straight from the plain file
  TMallocBuffer image;
  std::uint64_t imageSize = 0;
  std::unique_ptr<TRecordSource> source;
  if (IsCompressedTmpRegTag(first)) {
    image = DecompressFile(file, first, fileSize, MaxTmpRegImageBytes(*this), imageSize);
    if (logging) WriteImageForInspection(image.get(), imageSize);
    source = std::make_unique<TRecordSource>(image.get(), imageSize);
  } else {
    if (std::fseek(file, 0, SEEK_SET) != 0) throw TTmpRegFileError(READ_TEXT);
    source = std::make_unique<TRecordSource>(file, fileSize);
  }
  // Step 3: read the records one by one
  std::int64_t key = 0;
  bool damaged = false;
  bool firstRecord = true;
  std::uint8_t bytes[TMPREG_RECORD_SIZE];
  TChessboard board;
  board.m_pProblem = static_cast<TChessProblem*>(m_pProblem);  // a register is owned by a problem
  while (source->TakeRecord(bytes)) {
    // Step 3.1: an empty first record is skipped
    if (firstRecord) {
      firstRecord = false;
      if (std::all_of(bytes, bytes + EMPTY_FIRST_RECORD_BYTES, [](std::uint8_t b) { return b == 0; })) continue;
    }
    // Step 3.2: a marker sets the heuristics key of the records after it
    bool complete = true;
    while (IsTmpRegMarker(bytes)) {
      key = DecodeTmpRegMarkerKey(bytes);
      std::memmove(bytes, bytes + TMPREG_MARKER_SIZE, TMPREG_RECORD_SIZE - TMPREG_MARKER_SIZE);
      const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(TMPREG_MARKER_SIZE, source->Left()));
      source->Take(bytes + TMPREG_RECORD_SIZE - TMPREG_MARKER_SIZE, wanted);
      if (wanted < TMPREG_MARKER_SIZE) {
        complete = false;
        break;
      }
    }
    if (!complete) break;
    // Step 3 of the record: counted before it is judged.
    ++statistics.m_ullTotal;
    TTemporaryRegisterItem item;
    DecodeTmpRegRecord(bytes, item);
    // Step 3.4, strengthened: a record with codes no board can hold or counts
    // no line can reach is refused, not stored.
    if (!IsValidTmpRegRecord(item)) {
      ++statistics.m_ullDropped;
      damaged = true;
      continue;
    }
    const auto shWord = static_cast<std::uint32_t>(key);
    const auto heuristicsKey = static_cast<std::int32_t>(key >> 32);
    if (key != 0) {
      bool known;
      std::size_t keys;
      {
        TSharedLockGuard registerLock(m_RegisterLock);
        known = FindSubRegister(key) != nullptr;
        keys = m_mapDoubtful.size();
      }
      // Every new key costs a slot array: a file may not bring without end.
      if (!known && keys >= TMPREG_MAX_SUBREGISTERS) {
        ++statistics.m_ullDropped;
        damaged = true;
        continue;
      }
    }
    CountLevel(statistics, item);
    std::memcpy(board.m_ucSquares, item.m_Board.m_ucSquares, sizeof board.m_ucSquares);
    // Step 3.5: a mate length, then a no-mate length, goes to the sub-register
    // of its key, or without a key to the main register
    const auto store = [&](std::uint16_t plies, bool mate) {
      if (plies == 0) return;
      if (key != 0) {
        ++(mate ? statistics.m_ullMateNotDoubtful : statistics.m_ullMateDoubtful);
        InsertDoubtfulResult(plies, &board, shWord, heuristicsKey, !mate);
        return;
      }
      ++(mate ? statistics.m_ullMate : statistics.m_ullNoMate);
      if (HasRoomForMainStore()) {
        InsertLoaded(plies, &board, mate);
      } else if (m_Quota.m_uiCapacity != 0) {
        EmptySomeDataWhenRegisterFull(this, false);
        if (HasRoomForMainStore()) InsertLoaded(plies, &board, mate);
      }
    };
    store(item.MovesMate, true);
    store(item.MovesNoMate, false);
    // Step 3.6: log the record if asked
    if (logging) WriteTmpRegLoadLog(item.MovesMate, item.MovesNoMate, shWord, heuristicsKey, &board);
  }
  // Step 4: true when no record was damaged or refused
  return !damaged;
}

namespace {

TTmpRegFileError ReadingError(const std::string& path, const std::string& text) {
  return TTmpRegFileError(TmpRegText(TTmpRegText::ErrorReading) + path + "\n\n" + text, path);
}

// A .tmpReg file open at its start, with its size.
struct TOpenedTmpRegFile {
  TFileHandle m_File;
  std::uint64_t m_ullSize = 0;
};

TOpenedTmpRegFile OpenTmpRegFile(const std::string& path) {
  TOpenedTmpRegFile opened{TFileHandle(std::fopen(path.c_str(), "rb"))};
  std::FILE* file = opened.m_File.get();
  if (file == nullptr) throw TTmpRegFileError(TmpRegText(TTmpRegText::ErrorOpening) + path, path);
  if (fseeko(file, 0, SEEK_END) != 0) throw ReadingError(path, READ_TEXT);
  const off_t end = ftello(file);
  if (end < 0 || fseeko(file, 0, SEEK_SET) != 0) throw ReadingError(path, READ_TEXT);
  opened.m_ullSize = static_cast<std::uint64_t>(end);
  return opened;
}

bool LoadOpenedTmpRegFile(TAggregatedTemporaryChessboardRegister& reg, TOpenedTmpRegFile& opened,
                          const std::string& path, TTmpRegLoadStatistics& statistics) {
  const TSolveControl* problem = reg.m_pProblem;
  const bool logging = (problem != nullptr ? problem->m_Settings : DefaultEngineSettings()).m_bLogToFileTmpRegLoad;
  const TTmpRegLoadLogCloser closer(logging);
  try {
    return reg.Load(opened.m_File.get(), opened.m_ullSize, statistics, logging);
  } catch (const std::bad_alloc&) {
    throw ReadingError(path, ALLOCATION_TEXT);
  } catch (const std::exception& error) {
    throw ReadingError(path, error.what());
  }
}

}  // namespace

bool LoadTempRegisterFile(TAggregatedTemporaryChessboardRegister& reg, const std::string& path,
                          TTmpRegLoadStatistics& statistics) {
  TOpenedTmpRegFile opened = OpenTmpRegFile(path);
  return LoadOpenedTmpRegFile(reg, opened, path, statistics);
}

TTmpRegLoadReport LoadTempRegister(TChessProblem* problem, const std::string& path, bool quiet) {
  TTmpRegLoadReport report;
  IEngineHost& host = HostOf(problem);
  const auto show = [&](const std::string& text, TMessageIcon icon) {
    host.ShowMessage(TmpRegText(TTmpRegText::CaptionInformation), text, icon);
  };
  // Steps 1 to 3: read the file into the register; a file that cannot be read is reported and ends here
  try {
    TOpenedTmpRegFile opened = OpenTmpRegFile(path);
    TAggregatedTemporaryChessboardRegister* reg = nullptr;
    try {
      reg = &StartTmpRegLoad(problem);
    } catch (const std::bad_alloc&) {
      throw ReadingError(path, ALLOCATION_TEXT);
    }
    report.m_bValid = LoadOpenedTmpRegFile(*reg, opened, path, report.m_Statistics);
  } catch (const TTmpRegFileError& error) {
    report.m_sText = error.what();
    show(report.m_sText, TMessageIcon::None);
    return report;
  }
  report.m_bRead = true;
  // Step 4: the report names the file, read whole or with errors
  std::string text = TmpRegText(report.m_bValid ? TTmpRegText::FileRead : TTmpRegText::FileReadWithErrors) + path;
  // Step 5: clear the status line and let the window catch up
  if (!quiet) {
    host.SetStatusText("");
    host.PumpMessages();
  }
  // Step 6: a damaged file warns of invalid positions
  if (!report.m_bValid) text += TmpRegText(TTmpRegText::InvalidPositions);
  // Step 7: the counts of what was read
  text += "\n\n" + FormatTmpRegLoadStatistics(report.m_Statistics);
  if (problem->m_Settings.m_bClearRegisterOnStartSolving) {
    text += TmpRegText(TTmpRegText::ClearOnStartNote);
  }
  report.m_sText = text;
  // Steps 6 and 8: damaged data is shown even when quiet.
  if (!quiet || !report.m_bValid) show(text, report.m_bValid ? TMessageIcon::Information : TMessageIcon::Warning);
  return report;
}

void WriteTmpRegLoadLog(std::uint16_t movesMate, std::uint16_t movesNoMate, std::uint32_t shWord,
                        std::int32_t heuristicsKey, const TChessboard* board) {
  std::lock_guard lock(g_TmpRegLoadLogMutex);
  if (g_pTmpRegLoadLog == nullptr) {
    g_pTmpRegLoadLog = std::fopen(RegisterWorkingFile(TMPREG_LOAD_LOG_NAME).c_str(), "a");
    if (g_pTmpRegLoadLog == nullptr) return;
  }
  if (!g_bTmpRegLoadLogHeadingWritten) {
    std::fputs(TMPREG_LOAD_LOG_HEADING, g_pTmpRegLoadLog);
    g_bTmpRegLoadLogHeadingWritten = true;
  }
  std::fprintf(g_pTmpRegLoadLog, "%d,%d,%d,%d,%s\n", movesMate, movesNoMate, static_cast<int>(shWord), heuristicsKey,
               GetFenString(board, false).c_str());
  std::fflush(g_pTmpRegLoadLog);
  // The file is closed now and then, so that it can be read while a long
  // load goes on.
  if (++g_ullTmpRegLoadLogLines % LOG_LINES_PER_OPEN == 0) {
    std::fclose(g_pTmpRegLoadLog);
    g_pTmpRegLoadLog = nullptr;
  }
}

std::string FormatTmpRegLoadStatistics(const TTmpRegLoadStatistics& statistics) {
  std::string text = "Total number of positions: " + std::to_string(statistics.m_ullTotal) + "\n";
  text += "#n range: #" + std::to_string(statistics.m_usSmallestLevel / 2 + 1) + "-#" +
          std::to_string(statistics.m_usLargestLevel / 2 + 1) + "\n";
  text += "Total number of 'mate' positions: " + std::to_string(statistics.m_ullMate) + "\n";
  text += "Total number of 'no mate' positions: " + std::to_string(statistics.m_ullNoMate) + "\n";
  text += "Total number of 'mate doubtful' positions: " + std::to_string(statistics.m_ullMateDoubtful) + "\n";
  text += "Total number of 'mate not doubtful' positions: " + std::to_string(statistics.m_ullMateNotDoubtful);
  if (statistics.m_ullDropped != 0) {
    text += "\nDamaged records dropped: " + std::to_string(statistics.m_ullDropped);
  }
  return text;
}
