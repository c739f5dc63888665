#include "precalc/register_generation.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <array>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "board/figure_codes.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "precalc/generation_moves.h"

namespace {

// Work-array value of a White-to-move placement not decided yet; it is also
// what a stored byte means when it holds no data.
constexpr std::uint8_t kUndecided = GLOBAL_REGISTER_NO_DATA;
// The longest mate a one-byte value holds (255 is "no data").
constexpr int kLongestStorableMate = 254;
constexpr std::uint64_t kGrain = 4096;

struct TSuccessor {
  std::uint64_t m_nPosType = 0;
  TGlobalRegister* m_pRegister = nullptr;  // null: White cannot mate in that class
};

// The classes one capture leads to, with their registers pinned for the
// whole generation.
class TSuccessorRegisters {
 public:
  ~TSuccessorRegisters() {
    for (const TSuccessor& s : m_aSuccessors) TouchGlobalRegister(s.m_pRegister, true);
  }

  // Pins the register of every class that captures reach; false with an
  // error when one is needed but missing.
  bool Prepare(const std::string& letters, std::string& error) {
    std::set<std::string> reached;
    const unsigned all = (1u << letters.size()) - 1;
    for (unsigned kept = 0; kept < all; ++kept) {
      std::string rest;
      for (std::size_t i = 0; i < letters.size(); ++i)
        if (kept & (1u << i)) rest += letters[i];
      reached.insert(rest);
    }
    for (const std::string& rest : reached) {
      TSuccessor s;
      s.m_nPosType = CodeOf(rest);
      if (!NoMateIsCertain(rest)) {
        s.m_pRegister = GetGlobalRegisterForType(s.m_nPosType);
        if (s.m_pRegister == nullptr) {
          const std::string why = LastGlobalRegisterLoadError();
          error = "No global register found for position type " + rest + (why.empty() ? "" : " (" + why + ")");
          return false;
        }
      }
      m_aSuccessors.push_back(s);
    }
    return true;
  }

  // The answer for White to move in a placement of a successor class.
  TGlobalRegisterAnswer Answer(const std::uint8_t* squares, std::uint64_t posType) const {
    for (const TSuccessor& s : m_aSuccessors)
      if (s.m_nPosType == posType) {
        if (s.m_pRegister == nullptr) return {TGlobalRegisterVerdict::NoMate, 0};
        return ReadGlobalRegisterPlies(s.m_pRegister->GetMateAtIndex(s.m_pRegister->GetIndexOfSquares(squares)));
      }
    return {TGlobalRegisterVerdict::NoData, 0};
  }

  // The longest mate, in moves, of the successor classes.
  int LongestMate() const {
    int longest = 0;
    for (const TSuccessor& s : m_aSuccessors) {
      if (s.m_pRegister == nullptr) continue;
      const std::vector<std::uint8_t>& data = s.m_pRegister->m_aData;
      for (std::size_t i = 1; i < data.size(); ++i)
        if (data[i] != GLOBAL_REGISTER_NO_DATA && data[i] > longest) longest = data[i];
    }
    return longest;
  }

  // The code of a class's letters, which may begin with a Black man.
  static std::uint64_t CodeOf(const std::string& letters) {
    std::uint64_t code = 0;
    for (const char c : letters) code = code * 16 + POS_TYPE_LETTERS.find(c) + 1;
    return code * 2;
  }

 private:
  // No mate exists at all: White has no man, or a lone bishop or knight
  // against the bare king.
  static bool NoMateIsCertain(const std::string& letters) {
    if (letters.empty() || POS_TYPE_LETTERS.find(letters[0]) >= 5) return true;
    return letters == "B" || letters == "N";
  }

  std::vector<TSuccessor> m_aSuccessors;
};

// Man digit - 1 of each figure code, 255 for kings and empty squares.
constexpr std::array<std::uint8_t, 256> MakeDigitOfCode() {
  std::array<std::uint8_t, 256> t{};
  for (auto& d : t) d = 255;
  const TFigureCode order[10] = {WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT, WHITE_PAWN,
                                 BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT, BLACK_PAWN};
  for (int d = 0; d < 10; ++d) t[order[d]] = static_cast<std::uint8_t>(d);
  return t;
}
constexpr auto kDigitOfCode = MakeDigitOfCode();

// The class code of a placement's men, in the class order.
std::uint64_t CodeOfSquares(const std::uint8_t* squares) {
  int counts[10] = {};
  for (int s = 0; s < 64; ++s)
    if (kDigitOfCode[squares[s]] != 255) ++counts[kDigitOfCode[squares[s]]];
  std::uint64_t code = 0;
  for (int d = 0; d < 10; ++d)
    for (int k = 0; k < counts[d]; ++k) code = code * 16 + d + 1;
  return code * 2;
}

class TGenerator {
 public:
  TGenerator(TGlobalRegister& reg, const TSuccessorRegisters& successors, std::vector<std::uint8_t> marks)
      : m_Register(reg), m_Successors(successors), m_nCount(reg.GetEntryCount()), m_aMarks(std::move(marks)) {
    m_aMarks.resize(m_nCount, 0);
  }

  // One pass; the number of positions it decided. A stop leaves the pass
  // unfinished (the caller throws it away).
  std::uint64_t RunPass(int pass, unsigned threads, const std::atomic<bool>* stop) {
    std::atomic<std::uint64_t> found{0};
    oneapi::tbb::task_arena arena(static_cast<int>(threads));
    arena.execute([&] {
      oneapi::tbb::parallel_for(oneapi::tbb::blocked_range<std::uint64_t>(1, m_nCount, kGrain),
                                [&](const oneapi::tbb::blocked_range<std::uint64_t>& range) {
                                  if (stop != nullptr && stop->load(std::memory_order_relaxed)) return;
                                  std::uint64_t local = 0;
                                  for (std::uint64_t d = range.begin(); d != range.end(); ++d)
                                    local += (pass & 1) ? WhiteStep(d, pass) : BlackStep(d, pass);
                                  found.fetch_add(local, std::memory_order_relaxed);
                                });
    });
    return found.load();
  }

  // Undecided White-to-move placements do not mate: the passes are done.
  void Close() {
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
    const TGlobalRegisterAnswer answer = m_Successors.Answer(squares, CodeOfSquares(squares));
    if (!answer.IsKnown()) m_bSawNoData.store(true, std::memory_order_relaxed);
    return answer.MatesWithin(plies);
  }

  // Black to move after White's move: lost within `plies` (even). Only a
  // capture leaves the class.
  bool BlackLostAfter(const std::uint8_t* squares, bool captured, int plies) const {
    if (!captured) {
      if (plies == 0) return IsCheckmate(squares);
      const std::uint64_t j = m_Register.GetIndexOfSquares(squares);
      return j != GLOBAL_REGISTER_NO_INDEX && m_aMarks[j] != 0;
    }
    return BlackLostInOtherClass(squares, plies);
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
    if (plies == 0) return false;
    for (int i = 0; i < n; ++i) {
      std::uint8_t after[64];
      PlayPlacementMove(squares, replies[i], after);
      if (!Mates(after, plies - 1)) return false;
    }
    return true;
  }

  // Odd pass: White to move mates in (pass + 1) / 2 moves.
  std::uint64_t WhiteStep(std::uint64_t d, int pass) {
    std::uint8_t* values = m_Register.m_aData.data();
    if (values[d] != kUndecided) return 0;
    std::uint8_t squares[64];
    int wk = 0, bk = 0;
    if (!m_Register.SquaresOfIndex(d, squares, wk, bk)) {
      values[d] = 0;  // no position
      return 0;
    }
    // White to move with Black in check is no position either; it stays
    // undecided and closes as 0.
    if (IsSideInCheck(squares, false)) return 0;
    TGenMove moves[GEN_MOVE_ROOM];
    const int n = GenerateLegalPlacementMoves(squares, true, moves);
    for (int i = 0; i < n; ++i) {
      std::uint8_t after[64];
      const bool captured = squares[moves[i].m_ucTo] != EMPTY;
      PlayPlacementMove(squares, moves[i], after);
      if (BlackLostAfter(after, captured, pass - 1)) {
        values[d] = static_cast<std::uint8_t>((pass + 1) / 2);
        return 1;
      }
    }
    return 0;
  }

  // Even pass: Black to move is mated within `pass` plies.
  std::uint64_t BlackStep(std::uint64_t d, int pass) {
    if (m_aMarks[d] != 0) return 0;
    std::uint8_t squares[64];
    int wk = 0, bk = 0;
    if (!m_Register.SquaresOfIndex(d, squares, wk, bk) || IsSideInCheck(squares, true)) return 0;
    TGenMove replies[GEN_MOVE_ROOM];
    const int n = GenerateLegalPlacementMoves(squares, false, replies);
    if (n == 0) {
      if (!IsSideInCheck(squares, false)) return 0;  // stalemate
      m_aMarks[d] = 1;
      return 1;
    }
    const std::uint8_t* values = m_Register.m_aData.data();
    const int movesWithin = pass / 2;  // 2v - 1 <= pass - 1
    for (int i = 0; i < n; ++i) {
      std::uint8_t after[64];
      const bool captured = squares[replies[i].m_ucTo] != EMPTY;
      PlayPlacementMove(squares, replies[i], after);
      if (!captured) {
        const std::uint64_t j = m_Register.GetIndexOfSquares(after);
        if (j == GLOBAL_REGISTER_NO_INDEX) return 0;
        const std::uint8_t v = values[j];
        if (v == kUndecided || v == 0 || v > movesWithin) return 0;
      } else if (!Mates(after, pass - 1)) {
        return 0;
      }
    }
    m_aMarks[d] = 1;
    return 1;
  }

  TGlobalRegister& m_Register;
  const TSuccessorRegisters& m_Successors;
  const std::uint64_t m_nCount;
  // Black-to-move marks, apart from the values: a White pass reads marks
  // and writes values, a Black pass the other way round, so no pass reads
  // what another worker of it writes.
  std::vector<std::uint8_t> m_aMarks;
  mutable std::atomic<bool> m_bSawNoData{false};
};

// A job of the registry while it lives.
class TPrecalcJob {
 public:
  explicit TPrecalcJob(std::string letters) : m_sLetters(std::move(letters)) {
    MarkPosTypeInProgress(m_sLetters, true);
  }
  ~TPrecalcJob() { MarkPosTypeInProgress(m_sLetters, false); }
  TPrecalcJob(const TPrecalcJob&) = delete;
  TPrecalcJob& operator=(const TPrecalcJob&) = delete;

 private:
  std::string m_sLetters;
};

}  // namespace

TGenerationResult GenerateMaterialClass(const std::string& letters, const TGenerationOptions& options) {
  TGenerationResult result;
  const std::uint64_t code = PosTypeFromLetters(letters);
  if (code == 0) {
    result.m_sError = "Not a material class: " + letters;
    return result;
  }
  if (letters.find_first_of("Pp") != std::string::npos) {
    // TODO(pawn class generation): promotions and en-passant corrections.
    result.m_sError = "Classes with pawns are not generated yet: " + letters;
    return result;
  }
  TPrecalcJob job(letters);
  auto reg = std::make_unique<TGlobalRegister>(code);
  reg->m_bGenerating = true;
  result.m_nPositions = reg->GetEntryCount();
  std::vector<std::uint8_t> marks;
  if (options.m_pResume != nullptr) {
    if (options.m_pResume->m_aValues.size() != result.m_nPositions ||
        options.m_pResume->m_aMarks.size() != result.m_nPositions) {
      result.m_sError = "The saved work does not fit the class " + letters;
      return result;
    }
    reg->m_aData = std::move(options.m_pResume->m_aValues);
    marks = std::move(options.m_pResume->m_aMarks);
  } else {
    reg->m_aData.assign(result.m_nPositions, kUndecided);
  }
  reg->m_aData[0] = reg->DataFileFlags();

  // Step 1: the registers of the classes a capture leads to, and the
  // longest of their mates, which bounds how long passes may find nothing.
  // They are handed back however the generation ends.
  TSuccessorRegisters successors;
  if (!successors.Prepare(letters, result.m_sError)) return result;
  const int atLeastPlies = 2 * successors.LongestMate() - 1;

  // Step 2: the passes, until one finds nothing past the successors' reach.
  const unsigned threads =
      options.m_uThreads != 0 ? options.m_uThreads : std::max(1u, std::thread::hardware_concurrency());
  TGenerator generator(*reg, successors, std::move(marks));
  const int firstPass = std::max(1, options.m_nFirstPass);
  for (int pass = firstPass;; ++pass) {
    if ((pass & 1) && (pass + 1) / 2 > kLongestStorableMate) {
      result.m_sError = "Mates of " + letters + " are longer than " + std::to_string(kLongestStorableMate) +
                        " moves, which the data cannot hold";
      return result;
    }
    const std::uint64_t found = generator.RunPass(pass, threads, options.m_pStop);
    if (options.m_pStop != nullptr && options.m_pStop->load()) {
      result.m_bCancelled = true;
      return result;
    }
    if (generator.SawNoData()) {
      result.m_sError = "The data of a class that captures lead to hold no value for some position";
      return result;
    }
    if (options.m_fnProgress) options.m_fnProgress(pass, found);
    if (options.m_fnSavePass && !options.m_fnSavePass(pass, reg->m_aData, generator.Marks(), result.m_sError))
      return result;
    // A resumed first pass may find nothing only because its results were
    // saved before: it never ends the generation.
    const bool mayEnd = pass != firstPass || options.m_pResume == nullptr;
    if (mayEnd && found == 0 && pass > atLeastPlies + 2) break;
  }

  // Step 3: close the undecided placements as no mate.
  generator.Close();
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
