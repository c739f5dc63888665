#pragma once
// Verification and repair of a material class's data: every index is set
// up as a position, its mate length derived again from the stored values
// of the positions one White move and one Black reply later (through the
// successor classes' registers after a capture or a promotion, and with
// the en-passant captures that the data leave out), and compared with the
// stored value. Disagreements are faults, listed one per line in
// "PrecalcFailures<letters>.txt"; with repair, the fixable ones are written
// back into the data file and into the register, so that later indexes are
// compared with the corrected value.
//
// A fault is fixable when the stored value says no mate (or holds no data)
// where the successors prove one, or a longer mate than they prove. A
// recomputation that meets no data anywhere proves nothing and is never
// written.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "board/global_register.h"
#include "board/global_register_answer.h"
#include "precalc/check_record.h"

class TSolveControl;

// What a verification found of one form of the class's data (the plain
// file, the two-bit pair, the ".lz4" and packed copies) and its record.
struct TFormVerdict {
  enum class TState : std::uint8_t {
    Matches,  // the record describes the values the file holds
    Written,  // no record, or one that no longer matched: the values are
              // those verified, and the record is written now
    Missing,  // no record, and none is written (the values are not proven)
    Refused,  // the record does not match (m_sWhy says how) or the file cannot be read
  };
  std::string m_sPath;
  TDataForm m_Form = TDataForm::Plain;
  TState m_State = TState::Missing;
  std::string m_sWhy;  // Refused: the line "Refused data file <path>: <why>"
};

struct TVerificationResult {
  bool m_bRan = false;
  bool m_bStopped = false;  // ended early at the caller's request: the counts cover what was examined
  std::string m_sError;
  std::uint64_t m_nFaults = 0;
  std::uint64_t m_nFixable = 0;
  std::uint64_t m_nFixed = 0;
  // VerifyPrecalcFile: every form found, and the one whose values were
  // recomputed.
  std::vector<TFormVerdict> m_aForms;
  std::string m_sVerifiedPath;
};

// Indexes examined between two progress reports.
inline constexpr std::uint64_t VERIFICATION_PROGRESS_STEP = 500000;

struct TVerificationOptions {
  unsigned m_uThreads = 0;       // 0: one per processor
  bool m_bRepair = false;        // write fixable faults back
  bool m_bPartial = false;       // the data are not finished: a stored no-mate is in order where the
                                 // recomputed mate is at least the longest mate stored
  std::string m_sFailureFolder;  // where the failure list goes; empty: none is written
  // Set to end the run early.
  const std::atomic<bool>* m_pStop = nullptr;
  // Paused, it holds the workers (a stop still goes through m_pStop).
  const TSolveControl* m_pControl = nullptr;
  // Without repair: asked once, at the first fixable fault where the data
  // say no mate, whether to repair from then on. Faults met before the
  // answer are listed, never written.
  std::function<bool()> m_fnAskRepair;
  // Partial data: the longest mate stored (moves), told before the run.
  std::function<void(std::uint16_t)> m_fnLongestMate;
  // Every VERIFICATION_PROGRESS_STEP indexes: those examined, the entry
  // count, and the counts so far. From the workers, one at a time.
  std::function<void(std::uint64_t done, std::uint64_t total, const TVerificationResult& counts)> m_fnProgress;
  // The second pass: only the indexes that the first pass listed (its list
  // in the failure folder) and every stored no-mate are checked again, and
  // the faults go to the second-pass list, which must not exist yet.
  bool m_bSecondPass = false;
};

// Verifies the data of the class whose plain data file is at path: the
// values of that file (of a two-bit file, of the details file beside it),
// or where there is none, of the first of its ".lz4", ".packed.lzw" and
// ".packed.lz4" copies; the successor classes come from the registry.
// Every form found is checked by its record (m_aForms). A run that finds
// no fault (or repairs every one it finds) proves the values, and a form
// holding exactly those values gets its record when it had none or one
// that no longer matched. Repairs go to the plain file only.
TVerificationResult VerifyPrecalcFile(const std::string& letters, const std::string& path,
                                      const TVerificationOptions& options);

// The recomputation of VerifyPrecalcFile over the values a register of a
// material class holds (fastest as a plain array in memory); repairs go
// into it and, when dataFile is open for update, into that file.
TVerificationResult VerifyRegisterValues(TGlobalRegister& reg, std::FILE* dataFile,
                                         const TVerificationOptions& options);

// The mate length that the stored values of the successors imply for White
// to move in the placement of reg's class.
class TSuccessorRegisters;
TGlobalRegisterAnswer RecomputeMateFromSuccessors(const std::uint8_t* squares, const TGlobalRegister& reg,
                                                  const TSuccessorRegisters& successors);

// The list name of a class's faults: "PrecalcFailures" + letters + ".txt",
// with "_pass2" after the letters for the second pass.
std::string PrecalcFailureListName(const std::string& letters, bool secondPass = false);

// Why a second pass of the class cannot run from the failure folder: the
// second pass's list exists already (two second passes are merged by
// hand), or the first pass's list cannot be opened. Empty when it can.
// The message names the lists after shownFolder.
std::string SecondPassRefusal(const std::string& letters, const std::string& folder, const std::string& shownFolder);
