#include "precalc/register_generation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

#include "board/figure_codes.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "board/solve_control.h"
#include "platform/atomic_file.h"
#include "platform/processors.h"
#include "precalc/generation_moves.h"
#include "precalc/max_mate_indexes.h"
#include "precalc/parallel_index_loop.h"
#include "precalc/paused_work.h"
#include "precalc/positional_io.h"
#include "precalc/precalc_job_memory.h"
#include "precalc/successor_registers.h"

namespace {

// Work-array value of a White-to-move placement not decided yet; it is also
// what a stored byte means when it holds no data.
constexpr std::uint8_t kUndecided = GLOBAL_REGISTER_NO_DATA;
// The longest mate a one-byte value holds (255 is "no data").
constexpr int kLongestStorableMate = 254;
// Blocks of indexes handed to the workers: small enough that every worker
// gets many blocks of a small class (the last blocks of a pass would else
// leave most workers idle), large enough to keep the hand-out cheap.
constexpr std::uint64_t kMaxGrain = 4096;
constexpr std::uint64_t kMinGrain = 64;
constexpr std::uint64_t kBlocksPerWorker = 32;

std::uint64_t GrainFor(std::uint64_t count, unsigned threads) {
  return std::clamp<std::uint64_t>(count / (std::uint64_t{threads} * kBlocksPerWorker), kMinGrain, kMaxGrain);
}

// The values of a two-bit generation: queued by the workers and written to
// the details file in batches, each sorted so that its writes walk the file
// forwards.
class TDetailsWriter {
 public:
  ~TDetailsWriter() {
    if (m_iFd >= 0) ::close(m_iFd);
  }

  // Creates the file of `bytes` zero bytes (index i at byte i), or with
  // `keep` opens the one a saved generation left, which must hold them all.
  bool Open(const std::string& path, std::uint64_t bytes, bool keep, std::string& error) {
    m_sPath = path;
    m_iFd = ::open(path.c_str(), keep ? O_RDWR | O_CLOEXEC : O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    struct stat st {};
    const bool ok = m_iFd >= 0 && (keep ? ::fstat(m_iFd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) == bytes
                                        : ::ftruncate(m_iFd, static_cast<off_t>(bytes)) == 0);
    if (!ok) {
      error = (keep ? "Cannot take up " : "Cannot create ") + path;
      return false;
    }
    return true;
  }

  void Queue(std::uint64_t index, std::uint8_t value) {
    std::lock_guard<std::mutex> lock(m_csQueue);
    m_aQueue.emplace_back(index, value);
    if (m_aQueue.size() >= kBatch) FlushLocked();
  }

  // Writes what is queued and puts it on the disk; false when any write
  // failed. Called on the generation's own thread, between passes.
  bool Flush() {
    std::lock_guard<std::mutex> lock(m_csQueue);
    ReportFileStep(TFileStep::Write, m_sPath);
    FlushLocked();
    ReportFileStep(TFileStep::Sync, m_sPath);
    return !m_bFailed && ::fsync(m_iFd) == 0;
  }

 private:
  static constexpr std::size_t kBatch = 16384;

  void FlushLocked() {
    std::sort(m_aQueue.begin(), m_aQueue.end());
    for (const auto& [index, value] : m_aQueue)
      if (!WriteFileAt(m_iFd, &value, 1, index)) m_bFailed = true;
    m_aQueue.clear();
  }

  std::string m_sPath;
  int m_iFd = -1;
  std::mutex m_csQueue;
  std::vector<std::pair<std::uint64_t, std::uint8_t>> m_aQueue;  // guarded by m_csQueue
  bool m_bFailed = false;                                        // guarded by m_csQueue
};

// Two-bit marks of an index.
constexpr std::uint8_t kWhiteMates = 1;
constexpr std::uint8_t kBlackLost = 2;

class TGenerator {
 public:
  // details: the two-bit form's writer, null for the byte form; marks: the
  // saved marks of a resumed generation, empty for a fresh one.
  TGenerator(TGlobalRegister& reg, const TSuccessorRegisters& successors, TDetailsWriter* details,
             std::vector<std::uint8_t> marks)
      : m_Register(reg),
        m_Successors(successors),
        m_pDetails(details),
        m_nCount(reg.GetEntryCount()),
        m_aMarks(std::move(marks)) {
    m_aMarks.resize(details != nullptr ? 0 : m_nCount, 0);
  }

  // One pass; the number of positions it decided. A stop leaves the pass
  // unfinished (the caller throws it away).
  std::uint64_t RunPass(int pass, unsigned threads, const std::atomic<bool>* stop, const TSolveControl* control) {
    std::atomic<std::uint64_t> found{0};
    // One loop for every pass: its workers stay from pass to pass.
    if (m_pLoop == nullptr) m_pLoop = std::make_unique<TParallelIndexLoop>(threads);
    m_pLoop->Run(1, m_nCount, GrainFor(m_nCount, threads), [&](std::uint64_t begin, std::uint64_t end) {
      if (HeldThenStopped(control, stop)) return;
      std::uint64_t local = 0;
      for (std::uint64_t d = begin; d != end; ++d) local += (pass & 1) ? WhiteStep(d, pass) : BlackStep(d, pass);
      found.fetch_add(local, std::memory_order_relaxed);
    });
    return found.load();
  }

  // Undecided White-to-move placements do not mate: the passes are done.
  // (The two-bit form's details file holds 0 wherever no mate was found.)
  void Close() {
    if (m_pDetails != nullptr) return;
    std::vector<std::uint8_t>& data = m_Register.m_aData;
    for (std::uint64_t d = 1; d < m_nCount; ++d)
      if (data[d] == kUndecided) data[d] = 0;
  }

  // True when some successor's data held no value for a placement: the
  // pass's verdicts cannot be trusted then.
  bool SawNoData() const { return m_bSawNoData.load(); }

  const std::vector<std::uint8_t>& Marks() const { return m_aMarks; }

 private:
  // White to move in a placement of another class mates within the plies.
  bool Mates(const std::uint8_t* squares, int plies) const {
    if (plies < 1) return false;
    const TGlobalRegisterAnswer answer = m_Successors.Answer(squares, CodeOfSquares(squares));
    if (!answer.IsKnown()) m_bSawNoData.store(true, std::memory_order_relaxed);
    return answer.MatesWithin(plies);
  }

  // Black to move after a White move that stays in the class: lost within
  // `plies` (even).
  bool BlackLostInClass(const std::uint8_t* squares, int plies) const {
    if (plies == 0) return IsCheckmate(squares);
    const std::uint64_t j = m_Register.GetIndexOfSquares(squares);
    return j != GLOBAL_REGISTER_NO_INDEX && BlackIsLost(j);
  }

  static bool IsCheckmate(const std::uint8_t* squares) {
    TGenMove replies[GEN_MOVE_ROOM];
    return GenerateLegalPlacementMoves(squares, false, replies) == 0 && IsSideInCheck(squares, false);
  }

  // Every reply runs into a mate within plies - 1, read from the registers
  // of the replies' classes.
  bool BlackLostInOtherClass(const std::uint8_t* squares, int plies) const {
    TGenMove replies[GEN_MOVE_ROOM];
    const int n = GenerateLegalPlacementMoves(squares, false, replies);
    if (n == 0) return IsSideInCheck(squares, false);
    if (plies <= 0) return false;
    for (int i = 0; i < n; ++i) {
      std::uint8_t after[64];
      PlayPlacementMove(squares, replies[i], after);
      if (Mates(after, plies - 1)) continue;
      if (IsPawnDoubleStep(squares, replies[i]) && EnPassantMates(after, replies[i].m_ucTo + 8, plies - 1)) continue;
      return false;
    }
    return true;
  }

  // The data hold no en-passant right. After a Black double step past
  // `passedTo` White may take en passant: it mates within `plies` when one
  // such capture leaves Black lost within plies - 1.
  bool EnPassantMates(const std::uint8_t* squares, int passedTo, int plies) const {
    if (plies < 1) return false;
    TGenMove captures[2];
    const int n = GenerateEnPassantCaptures(squares, passedTo, true, captures);
    for (int i = 0; i < n; ++i) {
      std::uint8_t after[64];
      PlayPlacementMove(squares, captures[i], after);
      if (BlackLostInOtherClass(after, plies - 1)) return true;
    }
    return false;
  }

  // After a White double step past `passedTo`, Black lost within `plies`
  // stays lost only when each en-passant capture still runs into a mate
  // within plies - 1.
  bool EnPassantCapturesLose(const std::uint8_t* squares, int passedTo, int plies) const {
    TGenMove captures[2];
    const int n = GenerateEnPassantCaptures(squares, passedTo, false, captures);
    for (int i = 0; i < n; ++i) {
      std::uint8_t after[64];
      PlayPlacementMove(squares, captures[i], after);
      if (!Mates(after, plies - 1)) return false;
    }
    return true;
  }

  bool BlackIsLost(std::uint64_t j) const {
    return m_pDetails != nullptr ? (m_Register.GetBitMarks(j) & kBlackLost) != 0 : m_aMarks[j] != 0;
  }
  void MarkBlackLost(std::uint64_t d) {
    if (m_pDetails != nullptr)
      m_Register.SetMateByIndex(d, kBlackLost);
    else
      m_aMarks[d] = 1;
  }

  // Odd pass: White to move mates in (pass + 1) / 2 moves.
  std::uint64_t WhiteStep(std::uint64_t d, int pass) {
    std::uint8_t* values = m_Register.m_aData.data();
    if (m_pDetails != nullptr ? (m_Register.GetBitMarks(d) & kWhiteMates) != 0 : values[d] != kUndecided) return 0;
    std::uint8_t squares[64];
    int wk = 0, bk = 0;
    if (!m_Register.SquaresOfIndex(d, squares, wk, bk)) {
      if (m_pDetails == nullptr) values[d] = 0;  // no position
      return 0;
    }
    // White to move with Black in check is no position either; it stays
    // undecided and closes as 0.
    if (IsSideInCheck(squares, false)) return 0;
    TGenMove moves[GEN_MOVE_ROOM];
    const int n = GenerateLegalPlacementMoves(squares, true, moves);
    for (int i = 0; i < n; ++i) {
      std::uint8_t after[64];
      PlayPlacementMove(squares, moves[i], after);
      const bool lost = LeavesMaterialClass(squares, moves[i]) ? BlackLostInOtherClass(after, pass - 1)
                                                               : BlackLostInClass(after, pass - 1);
      if (!lost) continue;
      if (IsPawnDoubleStep(squares, moves[i]) && !EnPassantCapturesLose(after, moves[i].m_ucTo - 8, pass - 1)) continue;
      const auto length = static_cast<std::uint8_t>((pass + 1) / 2);
      if (m_pDetails != nullptr) {
        m_Register.SetMateByIndex(d, kWhiteMates);
        m_pDetails->Queue(d, length);
      } else {
        values[d] = length;
      }
      return 1;
    }
    return 0;
  }

  // Even pass: Black to move is mated within `pass` plies.
  std::uint64_t BlackStep(std::uint64_t d, int pass) {
    if (BlackIsLost(d)) return 0;
    std::uint8_t squares[64];
    int wk = 0, bk = 0;
    if (!m_Register.SquaresOfIndex(d, squares, wk, bk) || IsSideInCheck(squares, true)) return 0;
    TGenMove replies[GEN_MOVE_ROOM];
    const int n = GenerateLegalPlacementMoves(squares, false, replies);
    if (n == 0) {
      if (!IsSideInCheck(squares, false)) return 0;  // stalemate
      MarkBlackLost(d);
      return 1;
    }
    const std::uint8_t* values = m_Register.m_aData.data();
    const int movesWithin = pass / 2;  // 2v - 1 <= pass - 1
    for (int i = 0; i < n; ++i) {
      std::uint8_t after[64];
      PlayPlacementMove(squares, replies[i], after);
      bool refuted;
      if (LeavesMaterialClass(squares, replies[i])) {
        refuted = Mates(after, pass - 1);
      } else {
        const std::uint64_t j = m_Register.GetIndexOfSquares(after);
        if (j == GLOBAL_REGISTER_NO_INDEX) return 0;
        if (m_pDetails != nullptr) {
          // Every mate marked so far is at most movesWithin long: the passes
          // find them shortest first.
          refuted = (m_Register.GetBitMarks(j) & kWhiteMates) != 0;
        } else {
          const std::uint8_t v = values[j];
          refuted = v != kUndecided && v != 0 && v <= movesWithin;
        }
      }
      if (!refuted && IsPawnDoubleStep(squares, replies[i]))
        refuted = EnPassantMates(after, replies[i].m_ucTo + 8, pass - 1);
      if (!refuted) return 0;
    }
    MarkBlackLost(d);
    return 1;
  }

  TGlobalRegister& m_Register;
  const TSuccessorRegisters& m_Successors;
  TDetailsWriter* m_pDetails;
  const std::uint64_t m_nCount;
  // Black-to-move marks of the byte form, apart from the values: a White
  // pass reads marks and writes values, a Black pass the other way round,
  // so no pass reads what another worker of it writes. (The two-bit form
  // keeps both marks in the register's bytes, set atomically.)
  std::vector<std::uint8_t> m_aMarks;
  mutable std::atomic<bool> m_bSawNoData{false};
  std::unique_ptr<TParallelIndexLoop> m_pLoop;
};

// The two-bit form's marks and details file: fresh, or those of a saved
// generation taken up again (its marks, and the details file as it left it).
bool TakeTwoBitWork(TGlobalRegister& reg, const TGenerationOptions& options, std::unique_ptr<TDetailsWriter>& details,
                    std::string& error) {
  const std::uint64_t count = reg.GetEntryCount();
  const bool resumed = options.m_pResume != nullptr;
  if (resumed && options.m_pResume->m_aValues.size() != TGlobalRegister::BitArrayBytes(count)) {
    error = "The saved work does not fit the class " + reg.m_sLetters;
    return false;
  }
  details = std::make_unique<TDetailsWriter>();
  if (!details->Open(options.m_sTwoBitDetailsPath, count, resumed, error)) return false;
  reg.m_bBitArray = true;
  if (resumed)
    reg.m_aData = std::move(options.m_pResume->m_aValues);
  else
    reg.m_aData.assign(TGlobalRegister::BitArrayBytes(count), 0);
  return true;
}

// The work still to allocate (a resumed generation brings its own) fits
// the memory allowed.
bool WorkFitsMemory(const std::string& letters, std::uint64_t count, bool twoBit, const TGenerationOptions& options,
                    std::string& error) {
  std::uint64_t held = 0;
  if (options.m_pResume != nullptr) held = options.m_pResume->m_aValues.size() + options.m_pResume->m_aMarks.size();
  const std::uint64_t needed = GenerationWorkBytes(count, twoBit);
  const std::uint64_t allowed = options.m_nMemoryAllowed != 0 ? options.m_nMemoryAllowed : PrecalcJobMemoryAllowed();
  error = GenerationMemoryRefusal(letters, needed > held ? needed - held : 0, allowed);
  return error.empty();
}

}  // namespace

TGenerationResult GenerateMaterialClass(const std::string& letters, const TGenerationOptions& options) {
  TGenerationResult result;
  const std::uint64_t code = PosTypeFromLetters(letters);
  if (code == 0) {
    result.m_sError = "Not a material class: " + letters;
    return result;
  }
  TPosTypeJobMark job(letters);
  auto reg = std::make_unique<TGlobalRegister>(code);
  reg->m_bGenerating = true;
  result.m_nPositions = reg->GetEntryCount();
  const bool twoBit = !options.m_sTwoBitDetailsPath.empty();
  if (!WorkFitsMemory(letters, result.m_nPositions, twoBit, options, result.m_sError)) return result;
  std::unique_ptr<TDetailsWriter> details;
  std::vector<std::uint8_t> marks;
  if (twoBit) {
    if (!TakeTwoBitWork(*reg, options, details, result.m_sError)) return result;
  } else if (options.m_pResume != nullptr) {
    if (options.m_pResume->m_aValues.size() != result.m_nPositions ||
        options.m_pResume->m_aMarks.size() != result.m_nPositions) {
      result.m_sError = "The saved work does not fit the class " + letters;
      return result;
    }
    reg->m_aData = std::move(options.m_pResume->m_aValues);
    marks = std::move(options.m_pResume->m_aMarks);
    reg->m_aData[0] = reg->DataFileFlags();
  } else {
    reg->m_aData.assign(result.m_nPositions, kUndecided);
    reg->m_aData[0] = reg->DataFileFlags();
  }

  // Step 1: the registers of the classes captures and promotions lead to, and the
  // longest of their mates, which bounds how long passes may find nothing.
  // They are handed back however the generation ends.
  TSuccessorRegisters successors;
  if (!successors.Prepare(letters, result.m_sError)) {
    result.m_sMissingClass = successors.MissingClass();
    return result;
  }
  const int atLeastPlies = 2 * successors.LongestMate() - 1;

  // Step 2: the passes, until one finds nothing past the successors' reach.
  const unsigned threads = options.m_uThreads != 0 ? options.m_uThreads : CountLogicalProcessors();
  TGenerator generator(*reg, successors, details.get(), std::move(marks));
  std::uint64_t twoBitMates = 0;
  int twoBitLongest = 0;
  const int firstPass = std::max(1, options.m_nFirstPass);
  for (int pass = firstPass;; ++pass) {
    if ((pass & 1) && (pass + 1) / 2 > kLongestStorableMate) {
      result.m_sError = "Mates of " + letters + " are longer than " + std::to_string(kLongestStorableMate) +
                        " moves, which the data cannot hold";
      return result;
    }
    const std::uint64_t found = generator.RunPass(pass, threads, options.m_pStop, options.m_pControl);
    if (options.m_pStop != nullptr && options.m_pStop->load()) {
      result.m_bCancelled = true;
      return result;
    }
    if (generator.SawNoData()) {
      result.m_sError = "The data of a class that captures and promotions lead to hold no value for some position";
      return result;
    }
    if ((pass & 1) && found != 0) {
      twoBitMates += found;
      twoBitLongest = (pass + 1) / 2;
    }
    if (options.m_fnProgress) options.m_fnProgress(pass, found);
    if (options.m_fnSavePass) {
      // The values go to the disk before the marks that say they are there.
      if (twoBit && !details->Flush()) {
        result.m_sError = "Cannot write " + options.m_sTwoBitDetailsPath;
        return result;
      }
      if (!options.m_fnSavePass(pass, reg->m_aData, generator.Marks(), result.m_sError)) return result;
    }
    // A resumed first pass may find nothing only because its results were
    // saved before: it never ends the generation.
    const bool mayEnd = pass != firstPass || options.m_pResume == nullptr;
    if (mayEnd && found == 0 && pass > atLeastPlies + 2) break;
  }

  // Step 3: close the undecided placements as no mate.
  generator.Close();
  if (twoBit) {
    // The details file is the value array: its byte 0 the flags byte.
    if (const std::uint8_t flags = reg->DataFileFlags(); flags != 0) details->Queue(0, flags);
    if (!details->Flush()) {
      result.m_sError = "Cannot write " + options.m_sTwoBitDetailsPath;
      return result;
    }
    reg->m_pDetailsFile = std::fopen(options.m_sTwoBitDetailsPath.c_str(), "rb");
    if (reg->m_pDetailsFile == nullptr) {
      result.m_sError = "Cannot read " + options.m_sTwoBitDetailsPath;
      return result;
    }
    result.m_nMates = twoBitMates;
    result.m_nLongest = twoBitLongest;
    reg->m_bGenerating = false;
    result.m_pRegister = std::move(reg);
    result.m_bSuccess = true;
    return result;
  }
  for (std::uint64_t d = 1; d < result.m_nPositions; ++d) {
    const std::uint8_t v = reg->m_aData[d];
    if (v == 0) continue;
    ++result.m_nMates;
    if (v > result.m_nLongest) result.m_nLongest = v;
  }
  reg->m_bGenerating = false;
  result.m_pRegister = std::move(reg);
  result.m_bSuccess = true;
  return result;
}
