#include "precalc/precalc_verification.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

#include "board/figure_codes.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "platform/processors.h"
#include "platform/regular_file.h"
#include "precalc/generation_moves.h"
#include "precalc/max_mate_indexes.h"
#include "precalc/parallel_index_loop.h"
#include "precalc/paused_work.h"
#include "precalc/precalc_copy_refresh.h"
#include "precalc/precalc_file_forms.h"
#include "precalc/precalc_file_trust.h"
#include "precalc/precalc_loader.h"
#include "precalc/register_values.h"
#include "precalc/successor_registers.h"

namespace {

constexpr std::uint64_t kGrain = 4096;

// Signed plies of an answer for the failure list: -1 no data, 0 no mate.
int ListedPlies(const TGlobalRegisterAnswer& a) {
  if (a.m_Verdict == TGlobalRegisterVerdict::NoData) return -1;
  return a.m_Verdict == TGlobalRegisterVerdict::NoMate ? 0 : a.m_usPlies;
}

// The placement field of the FEN of 64 figure codes.
std::string PlacementText(const std::uint8_t* squares) {
  std::string text;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const std::uint8_t c = squares[rank * 8 + file];
      char letter = 0;
      if (c == WHITE_KING) letter = 'K';
      if (c == BLACK_KING) letter = 'k';
      for (const char l : POS_TYPE_LETTERS.substr(0, 10))
        if (c != EMPTY && FigureCodeOfPosTypeLetter(l) == c) letter = l;
      if (letter == 0) {
        ++empty;
        continue;
      }
      if (empty != 0) text += static_cast<char>('0' + empty);
      empty = 0;
      text += letter;
    }
    if (empty != 0) text += static_cast<char>('0' + empty);
    if (rank != 0) text += '/';
  }
  return text;
}

// The shorter of two ways to mate, White to move; unknown when either way
// is unknown, since the unknown one might be shorter.
TGlobalRegisterAnswer Shorter(const TGlobalRegisterAnswer& a, const TGlobalRegisterAnswer& b) {
  if (!a.IsKnown() || !b.IsKnown()) return {TGlobalRegisterVerdict::NoData, 0};
  if (a.m_Verdict != TGlobalRegisterVerdict::Mate) return b;
  if (b.m_Verdict != TGlobalRegisterVerdict::Mate) return a;
  return a.m_usPlies <= b.m_usPlies ? a : b;
}

TGlobalRegisterAnswer EnPassantValue(const std::uint8_t* squares, int passedTo, const TSuccessorRegisters& successors);

// Black to move in a placement of another class: the plies until White
// mates (0 when Black is checkmated), read from the successors.
TGlobalRegisterAnswer BlackToMoveValue(const std::uint8_t* squares, const TSuccessorRegisters& successors) {
  TGenMove replies[GEN_MOVE_ROOM];
  const int r = GenerateLegalPlacementMoves(squares, false, replies);
  if (r == 0)
    return IsSideInCheck(squares, false) ? TGlobalRegisterAnswer{TGlobalRegisterVerdict::Mate, 0}
                                         : TGlobalRegisterAnswer{TGlobalRegisterVerdict::NoMate, 0};
  int longest = 0;
  bool unknown = false;
  for (int k = 0; k < r; ++k) {
    std::uint8_t next[64];
    PlayPlacementMove(squares, replies[k], next);
    TGlobalRegisterAnswer a = successors.Answer(next, CodeOfSquares(next));
    if (IsPawnDoubleStep(squares, replies[k])) a = Shorter(a, EnPassantValue(next, replies[k].m_ucTo + 8, successors));
    if (a.m_Verdict == TGlobalRegisterVerdict::NoMate) return a;
    if (a.m_Verdict == TGlobalRegisterVerdict::NoData) unknown = true;
    longest = std::max<int>(longest, a.m_usPlies + 1);
  }
  if (unknown) return {TGlobalRegisterVerdict::NoData, 0};
  return {TGlobalRegisterVerdict::Mate, static_cast<std::uint16_t>(longest)};
}

// White to move after a Black double step past `passedTo`: the best mate
// that an en-passant capture gives, which the data do not hold.
TGlobalRegisterAnswer EnPassantValue(const std::uint8_t* squares, int passedTo, const TSuccessorRegisters& successors) {
  TGenMove captures[2];
  const int n = GenerateEnPassantCaptures(squares, passedTo, true, captures);
  TGlobalRegisterAnswer best{TGlobalRegisterVerdict::NoMate, 0};
  for (int i = 0; i < n; ++i) {
    std::uint8_t after[64];
    PlayPlacementMove(squares, captures[i], after);
    TGlobalRegisterAnswer b = BlackToMoveValue(after, successors);
    if (b.m_Verdict == TGlobalRegisterVerdict::Mate) b.m_usPlies = static_cast<std::uint16_t>(b.m_usPlies + 1);
    best = Shorter(best, b);
  }
  return best;
}

class TVerifier {
 public:
  // listed: the second pass's indexes of the first pass's list, null in
  // the first pass.
  TVerifier(TGlobalRegister& reg, const TSuccessorRegisters& successors, std::FILE* dataFile, std::FILE* failureList,
            const TVerificationOptions& options, std::uint16_t partialLimit, const std::vector<bool>* listed)
      : m_Register(reg),
        m_Successors(successors),
        m_pDataFile(dataFile),
        m_pFailureList(failureList),
        m_Options(options),
        m_cRepair(options.m_bRepair                              ? 1
                  : dataFile != nullptr && options.m_fnAskRepair ? -1
                                                                 : 0),
        m_usPartialLimit(partialLimit),
        m_pListed(listed) {}

  void Entry(std::uint64_t i) {
    Examine(i);
    const std::uint64_t done = m_nProcessed.fetch_add(1, std::memory_order_relaxed) + 1;
    if (done % VERIFICATION_PROGRESS_STEP == 0 && m_Options.m_fnProgress) Report(done);
  }

  std::uint64_t Faults() const { return m_nFaults; }
  std::uint64_t Fixable() const { return m_nFixable; }
  std::uint64_t Fixed() const { return m_nFixed; }

 private:
  void Report(std::uint64_t done) {
    TVerificationResult counts;
    {
      std::lock_guard<std::mutex> lock(m_csFailures);
      counts.m_nFaults = m_nFaults;
      counts.m_nFixable = m_nFixable;
      counts.m_nFixed = m_nFixed;
    }
    std::lock_guard<std::mutex> lock(m_csProgress);
    m_Options.m_fnProgress(done, m_Register.GetEntryCount(), counts);
  }

  void Examine(std::uint64_t i) {
    // With repair the values change under the other workers' reads: they
    // read under the shared lock, a repair writes under the exclusive one
    // (a two-byte value is two stores, which a reader must not see half
    // done).
    std::shared_lock<std::shared_mutex> reading(m_csValues, std::defer_lock);
    if (m_cRepair.load(std::memory_order_relaxed) != 0) reading.lock();
    // The second pass: a stored no-mate may have become a mate by the
    // first pass's repairs, so it is checked whether listed or not.
    if (m_pListed != nullptr && !(*m_pListed)[i] && m_Register.GetMateAtIndex(i) != 0) return;
    std::uint8_t squares[64];
    int wk = 0, bk = 0;
    // Step 1: only positions with White to move; the generation stores no
    // mate where Black's king stands in check.
    if (!m_Register.SquaresOfIndex(i, squares, wk, bk) || IsSideInCheck(squares, false)) return;
    const TGlobalRegisterAnswer stored = ReadGlobalRegisterPlies(m_Register.GetMateAtIndex(i));
    // Step 2: the successors' verdict.
    const TGlobalRegisterAnswer found = RecomputeMateFromSuccessors(squares, m_Register, m_Successors);
    if (InOrder(stored, found)) return;
    // Step 3: a fault; fixable only where the successors prove the value.
    const bool fixable =
        found.IsKnown() && (stored.m_Verdict != TGlobalRegisterVerdict::Mate ||
                            (found.m_Verdict == TGlobalRegisterVerdict::Mate && found.m_usPlies < stored.m_usPlies));
    const std::uint16_t moves = found.m_Verdict == TGlobalRegisterVerdict::Mate ? found.m_usPlies / 2 + 1 : 0;
    if (reading.owns_lock()) reading.unlock();
    std::lock_guard<std::mutex> lock(m_csFailures);
    ++m_nFaults;
    if (m_pFailureList != nullptr)
      std::fprintf(m_pFailureList, "%llu,%s,%d,%d\n", static_cast<unsigned long long>(i),
                   PlacementText(squares).c_str(), ListedPlies(stored), ListedPlies(found));
    if (!fixable) return;
    ++m_nFixable;
    // The open decision is taken at the first stored no-mate the
    // successors refute; the other workers wait for the answer.
    if (m_cRepair.load(std::memory_order_relaxed) < 0 && stored.m_Verdict == TGlobalRegisterVerdict::NoMate)
      m_cRepair.store(m_Options.m_fnAskRepair() ? 1 : 0, std::memory_order_relaxed);
    if (m_cRepair.load(std::memory_order_relaxed) <= 0) return;
    if (WriteValue(i, moves)) ++m_nFixed;
    const std::unique_lock<std::shared_mutex> writing(m_csValues);
    m_Register.SetMateByIndex(i, moves);
  }

  bool InOrder(const TGlobalRegisterAnswer& stored, const TGlobalRegisterAnswer& found) const {
    if (stored.m_Verdict != found.m_Verdict) {
      return m_usPartialLimit != 0 && stored.m_Verdict == TGlobalRegisterVerdict::NoMate &&
             found.m_Verdict == TGlobalRegisterVerdict::Mate && found.m_usPlies >= m_usPartialLimit;
    }
    return stored.m_Verdict != TGlobalRegisterVerdict::Mate || stored.m_usPlies == found.m_usPlies;
  }

  // The caller holds m_csFailures.
  bool WriteValue(std::uint64_t i, std::uint16_t moves) {
    if (m_pDataFile == nullptr) return false;
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(moves), static_cast<std::uint8_t>(moves >> 8)};
    const auto offset = static_cast<off_t>(i * m_Register.m_nValueBytes);
    return ::pwrite(fileno(m_pDataFile), bytes, m_Register.m_nValueBytes, offset) ==
           static_cast<ssize_t>(m_Register.m_nValueBytes);
  }

  TGlobalRegister& m_Register;
  const TSuccessorRegisters& m_Successors;
  std::FILE* m_pDataFile;
  std::FILE* m_pFailureList;
  const TVerificationOptions& m_Options;
  // 1 repair, 0 not, -1 ask at the first stored no-mate refuted; changed
  // under m_csFailures.
  std::atomic<std::int8_t> m_cRepair;
  const std::uint16_t m_usPartialLimit;
  const std::vector<bool>* m_pListed;
  std::mutex m_csFailures;  // the list, the data file, the counters, the decision and the repair in memory
  std::mutex m_csProgress;
  std::shared_mutex m_csValues;  // the register's values, while a repair may change them
  std::uint64_t m_nFaults = 0, m_nFixable = 0, m_nFixed = 0;
  std::atomic<std::uint64_t> m_nProcessed{0};
};

// The indexes of a first pass's list (the number before each line's first
// comma) that lie below count.
bool ReadListedIndexes(const std::string& path, std::uint64_t count, std::vector<bool>& listed) {
  if (!NotRegularFileReason(path).empty()) return false;
  std::ifstream in(path);
  if (!in) return false;
  listed.assign(static_cast<std::size_t>(count), false);
  std::string line;
  while (std::getline(in, line)) {
    std::uint64_t index = 0;
    const char* end = line.data() + std::min(line.find(','), line.size());
    const auto [stop, ec] = std::from_chars(line.data(), end, index);
    if (ec == std::errc() && stop == end && index < count) listed[static_cast<std::size_t>(index)] = true;
  }
  return true;
}

// The second pass's indexes, or false with the reason it cannot run.
bool PrepareSecondPass(const std::string& letters, const std::string& folder, std::uint64_t count,
                       std::vector<bool>& listed, std::string& error) {
  error = SecondPassRefusal(letters, folder, folder + "/");
  if (!error.empty()) return false;
  if (!ReadListedIndexes(folder + "/" + PrecalcFailureListName(letters), count, listed)) {
    error = "Cannot open file " + folder + "/" + PrecalcFailureListName(letters);
    return false;
  }
  return true;
}

}  // namespace

std::string PrecalcFailureListName(const std::string& letters, bool secondPass) {
  return "PrecalcFailures" + letters + (secondPass ? "_pass2" : "") + ".txt";
}

std::string SecondPassRefusal(const std::string& letters, const std::string& folder, const std::string& shownFolder) {
  const std::string first = PrecalcFailureListName(letters);
  const std::string second = PrecalcFailureListName(letters, true);
  std::error_code ec;
  if (std::filesystem::exists(folder + "/" + second, ec))
    return "Istnieje plik 2-giego passu " + shownFolder + second +
           "\n\n Zmerge'uj go ręcznie z plikiem 1-szego passu " + shownFolder + first;
  if (!NotRegularFileReason(folder + "/" + first).empty() || !std::ifstream(folder + "/" + first))
    return "Cannot open file " + shownFolder + first;
  return std::string();
}

TGlobalRegisterAnswer RecomputeMateFromSuccessors(const std::uint8_t* squares, const TGlobalRegister& reg,
                                                  const TSuccessorRegisters& successors) {
  TGenMove moves[GEN_MOVE_ROOM];
  const int n = GenerateLegalPlacementMoves(squares, true, moves);
  int best = -1;
  // The least that a move with replies of no data could still give: its
  // known replies' mates, and at least a reply and a mate.
  int unknownBound = -1;
  for (int m = 0; m < n; ++m) {
    std::uint8_t after[64];
    const bool whiteLeft = LeavesMaterialClass(squares, moves[m]);
    PlayPlacementMove(squares, moves[m], after);
    TGenMove replies[GEN_MOVE_ROOM + 2];
    int r = GenerateLegalPlacementMoves(after, false, replies);
    // The data hold no en-passant right: Black's captures of a double step
    // are replies of their own.
    if (IsPawnDoubleStep(squares, moves[m]))
      r += GenerateEnPassantCaptures(after, moves[m].m_ucTo - 8, false, replies + r);
    int f = 0;
    if (r == 0) {
      if (!IsSideInCheck(after, false)) continue;  // stalemate
      f = 1;
    }
    bool refuted = false, unknown = false;
    for (int k = 0; k < r && !refuted; ++k) {
      std::uint8_t next[64];
      const bool left = whiteLeft || LeavesMaterialClass(after, replies[k]);
      PlayPlacementMove(after, replies[k], next);
      TGlobalRegisterAnswer a = left ? successors.Answer(next, CodeOfSquares(next))
                                     : ReadGlobalRegisterPlies(reg.GetMateAtIndex(reg.GetIndexOfSquares(next)));
      if (IsPawnDoubleStep(after, replies[k])) a = Shorter(a, EnPassantValue(next, replies[k].m_ucTo + 8, successors));
      if (a.m_Verdict == TGlobalRegisterVerdict::NoMate) refuted = true;
      if (a.m_Verdict == TGlobalRegisterVerdict::NoData) unknown = true;
      if (a.m_Verdict == TGlobalRegisterVerdict::Mate) f = std::max(f, a.m_usPlies + 2);
    }
    if (refuted) continue;
    if (unknown) {
      const int bound = std::max(f, 3);
      unknownBound = unknownBound < 0 ? bound : std::min(unknownBound, bound);
      continue;
    }
    best = best < 0 ? f : std::min(best, f);
  }
  // A move whose replies hold no data proves nothing, but it cannot beat a
  // mate no longer than the least it could give.
  if (unknownBound >= 0 && (best < 0 || unknownBound < best)) return {TGlobalRegisterVerdict::NoData, 0};
  if (best < 0) return {TGlobalRegisterVerdict::NoMate, 0};
  return {TGlobalRegisterVerdict::Mate, static_cast<std::uint16_t>(best)};
}

TVerificationResult VerifyRegisterValues(TGlobalRegister& reg, std::FILE* dataFile,
                                         const TVerificationOptions& options) {
  TVerificationResult result;
  const std::string letters = reg.m_sLetters;
  if (reg.IsExtended() || PosTypeFromLetters(letters) == 0) {
    result.m_sError = "Not a material class: " + letters;
    return result;
  }
  TPosTypeJobMark job(letters);
  // Step 1: the successors, pinned for the run.
  TSuccessorRegisters successors;
  if (!successors.Prepare(letters, result.m_sError)) return result;
  std::uint16_t partialLimit = 0;
  if (options.m_bPartial) {
    std::set<std::uint64_t> none;
    const std::uint16_t longest = FindMaxMateIndexes(reg, none, 0);
    if (longest != 0) partialLimit = static_cast<std::uint16_t>(2 * longest - 1);
    if (options.m_fnLongestMate) options.m_fnLongestMate(longest);
  }
  std::vector<bool> listed;
  if (options.m_bSecondPass &&
      !PrepareSecondPass(letters, options.m_sFailureFolder, reg.GetEntryCount(), listed, result.m_sError))
    return result;
  std::FILE* list = nullptr;
  std::string listName;
  bool listExisted = false;
  if (!options.m_sFailureFolder.empty()) {
    listName = options.m_sFailureFolder + "/" + PrecalcFailureListName(letters, options.m_bSecondPass);
    std::error_code ignored;
    listExisted = std::filesystem::exists(listName, ignored);
    list = std::fopen(listName.c_str(), "a");
    if (list == nullptr) {
      result.m_sError = "Cannot open file " + listName;
      return result;
    }
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> listOwner(list, &std::fclose);
  // Step 2: every index, on the workers.
  TVerifier verifier(reg, successors, dataFile, list, options, partialLimit, options.m_bSecondPass ? &listed : nullptr);
  const unsigned threads = options.m_uThreads != 0 ? options.m_uThreads : CountLogicalProcessors();
  TParallelIndexLoop(threads).Run(0, reg.GetEntryCount(), kGrain, [&](std::uint64_t begin, std::uint64_t end) {
    for (std::uint64_t i = begin; i != end; ++i) {
      if (HeldThenStopped(options.m_pControl, options.m_pStop)) return;
      verifier.Entry(i);
    }
  });
  result.m_bRan = true;
  result.m_bStopped = options.m_pStop != nullptr && options.m_pStop->load();
  result.m_nFaults = verifier.Faults();
  result.m_nFixable = verifier.Fixable();
  result.m_nFixed = verifier.Fixed();
  // A run without faults leaves no list behind.
  if (list != nullptr && !listExisted && result.m_nFaults == 0) {
    listOwner.reset();
    std::error_code ignored;
    std::filesystem::remove(listName, ignored);
  }
  return result;
}

TVerificationResult VerifyPrecalcFile(const std::string& letters, const std::string& path,
                                      const TVerificationOptions& options) {
  TVerificationResult result;
  const std::uint64_t code = PosTypeFromLetters(letters);
  if (code == 0) {
    result.m_sError = "Not a material class: " + letters;
    return result;
  }
  // Step 1: every form found, each checked by its record; the values of
  // the first that reads (the plain file, where repairs go) are
  // recomputed.
  const std::vector<TDataFile> forms = FindDataForms(path, code);
  if (forms.empty()) {
    result.m_sError = RefusedDataFileLine(path, "no data of " + letters + " there");
    return result;
  }
  std::unique_ptr<TGlobalRegister> reg;
  std::vector<std::uint64_t> checksums(forms.size(), 0), fileChecksums(forms.size(), 0);
  std::vector<bool> readable(forms.size(), false);
  std::size_t verified = forms.size();
  for (std::size_t i = 0; i < forms.size(); ++i) {
    TFormVerdict verdict{forms[i].m_sPath, forms[i].m_Form, TFormVerdict::TState::Missing, {}};
    std::string why;
    std::unique_ptr<TGlobalRegister> values = ReadFormValues(forms[i], code, why);
    TCheckRecord found, record;
    // A packed copy is checked by its bytes too.
    found.m_bHasFileChecksum =
        forms[i].m_Form == TDataForm::PackedLzw && ChecksumOfFile(forms[i].m_sPath, found.m_nFileChecksum);
    fileChecksums[i] = found.m_nFileChecksum;
    if (values == nullptr || !RecordOfRegister(*values, forms[i].m_Form, found, why)) {
      verdict.m_State = TFormVerdict::TState::Refused;
      verdict.m_sWhy = why.rfind("Refused", 0) == 0 ? why : RefusedDataFileLine(forms[i].m_sPath, why);
      if (result.m_sError.empty()) result.m_sError = verdict.m_sWhy;
    } else {
      readable[i] = true;
      checksums[i] = found.m_nChecksum;
      switch (ReadCheckRecord(forms[i].m_sPath, record, why)) {
        case TRecordState::Missing:
          break;
        case TRecordState::Damaged:
          verdict.m_State = TFormVerdict::TState::Refused;
          verdict.m_sWhy = RefusedDataFileLine(forms[i].m_sPath, why);
          break;
        case TRecordState::Read:
          why = CheckRecordMismatch(record, found);
          verdict.m_State = why.empty() ? TFormVerdict::TState::Matches : TFormVerdict::TState::Refused;
          if (!why.empty()) verdict.m_sWhy = RefusedDataFileLine(forms[i].m_sPath, why);
          break;
      }
      if (reg == nullptr) {
        reg = std::move(values);
        verified = i;
      }
    }
    result.m_aForms.push_back(std::move(verdict));
  }
  if (reg == nullptr) return result;
  // Forms whose records vouch for different values: none is taken for the
  // class's values until one is generated again or removed.
  std::vector<std::string> paths;
  for (const TDataFile& form : forms) paths.push_back(form.m_sPath);
  result.m_sError = DisagreeingRecords(paths, reg->m_sLetters);
  if (!result.m_sError.empty()) return result;
  const TDataFile& source = forms[verified];
  result.m_sVerifiedPath = source.m_sPath;
  // Step 2: the recomputation; a repair writes into the plain values file.
  const bool plainSource = source.m_Form == TDataForm::Plain || source.m_Form == TDataForm::TwoBit;
  const std::string valuesPath = source.m_Form == TDataForm::TwoBit ? path + ".details" : path;
  std::FILE* dataFile = nullptr;
  std::string why;
  if (options.m_bRepair) {
    dataFile = plainSource ? OpenRegularFileStream(valuesPath, true, why) : nullptr;
    if (dataFile == nullptr) {
      result.m_sError = "Cannot open file " + valuesPath + " for update.";
      return result;
    }
  } else if (options.m_fnAskRepair && plainSource) {
    // A file that cannot be updated is verified without the question.
    dataFile = OpenRegularFileStream(valuesPath, true, why);
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> dataOwner(dataFile, &std::fclose);
  TVerificationResult run = VerifyRegisterValues(*reg, dataFile, options);
  run.m_aForms = std::move(result.m_aForms);
  run.m_sVerifiedPath = std::move(result.m_sVerifiedPath);
  result = std::move(run);
  // Step 3: a whole run that left no fault unrepaired proves the values:
  // each form that holds them gets its record.
  const bool proven = result.m_bRan && !result.m_bStopped && !options.m_bPartial && !options.m_bSecondPass &&
                      result.m_nFaults == result.m_nFixed;
  if (!proven) return result;
  TCheckRecord record;
  if (!RecordOfRegister(*reg, TDataForm::Plain, record, why)) return result;
  // Repairs changed the file since its checksum was taken, and the copies
  // beside it hold the values from before: they move aside, to be written
  // again from the repaired values once the file has its record.
  const bool repaired = result.m_nFixed != 0 && dataOwner != nullptr;
  TDataCopies aside;
  if (repaired) {
    std::fflush(dataFile);
    readable[verified] = ChecksumOfFile(valuesPath, checksums[verified]);
    if (readable[verified] && checksums[verified] == record.m_nChecksum && !SetDataCopiesAside(path, code, aside, why))
      result.m_sError = why;
  }
  for (std::size_t i = 0; i < forms.size(); ++i) {
    TFormVerdict& verdict = result.m_aForms[i];
    // A record's name that holds no regular file stays as it is, refused.
    const bool stale =
        (verdict.m_State == TFormVerdict::TState::Missing ||
         (verdict.m_State == TFormVerdict::TState::Refused && readable[i]) || (repaired && i == verified)) &&
        NotRegularFileReason(CheckRecordPath(forms[i].m_sPath)).empty();
    // Copies set aside are written again below.
    if (!stale || checksums[i] != record.m_nChecksum || (aside.Any() && i != verified)) continue;
    record.m_Form = forms[i].m_Form;
    record.m_bHasFileChecksum = forms[i].m_Form == TDataForm::PackedLzw;
    record.m_nFileChecksum = fileChecksums[i];
    if (!WriteCheckRecord(forms[i].m_sPath, record)) continue;
    verdict.m_State = TFormVerdict::TState::Written;
    verdict.m_sWhy.clear();
  }
  if (!aside.Any()) return result;
  std::string copyError;
  WriteDataCopies(*reg, path, aside, copyError);
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (i == verified || !NotRegularFileReason(forms[i].m_sPath).empty()) continue;
    TFormVerdict& verdict = result.m_aForms[i];
    TCheckRecord written;
    const bool rewritten = ReadCheckRecord(forms[i].m_sPath, written, why) == TRecordState::Read &&
                           written.m_nChecksum == record.m_nChecksum;
    verdict.m_State = rewritten ? TFormVerdict::TState::Written : TFormVerdict::TState::Refused;
    verdict.m_sWhy = rewritten ? std::string()
                               : RefusedDataFileLine(forms[i].m_sPath,
                                                     "it held the values from before the repair, and "
                                                     "cannot be written again from the repaired "
                                                     "ones (the older copy is kept as " +
                                                         forms[i].m_sPath + ".BAK)");
  }
  return result;
}
