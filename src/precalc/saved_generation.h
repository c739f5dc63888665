#pragma once
// The passes of a material class's generation into the data folder with
// the work saved after every pass (precalc_work_files.h), taken up again
// from a saved state when there is one: what the window's command and the
// developer tool both run. The finished files are the caller's to make.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "precalc/precalc_work_files.h"
#include "precalc/register_generation.h"

class TSolveControl;

struct TSavedGenerationArgs {
  std::string m_sLetters;  // the class, e.g. "Q" or "Qr"
  std::string m_sFolder;   // the data folder
  bool m_bTwoBit = false;  // the two-bit form, else the byte form
  // How a two-bit generation ends (a cut finish of that kind is completed).
  TTwoBitFinish m_Finish = TTwoBitFinish::PlainFile;
  unsigned m_uThreads = 0;  // 0: one per processor
  const std::atomic<bool>* m_pStop = nullptr;
  const TSolveControl* m_pControl = nullptr;
  std::function<void(int pass, std::uint64_t found)> m_fnProgress;
  // A saved generation was found, saved after `savedPass`: the pass to
  // start from (savedPass + 1 goes on, savedPass repeats it on the saved
  // work), or 0 to leave it as it is.
  std::function<int(int savedPass)> m_fnChooseFirstPass;
  // Saved work that its record does not vouch for was set aside, and the
  // generation starts over: the message that says so, naming the files.
  std::function<void(const std::string& message)> m_fnWorkSetAside;
};

enum class TSavedGenerationEnd : std::uint8_t {
  Generated,   // m_Result holds the finished data
  Failed,      // a pass failed (m_Result.m_sError says why)
  SaveFailed,  // the save of a pass failed (m_Result.m_sError says why)
  Cancelled,   // stopped through m_pStop
  Declined,    // the saved generation was left as it is
  Damaged,     // saved work that cannot be taken up cannot be set aside either (m_Result.m_sError says why)
  TooLarge,    // the class's work does not fit the memory allowed (m_Result.m_sError gives the figures)
};

struct TSavedGenerationRun {
  TSavedGenerationEnd m_End = TSavedGenerationEnd::Failed;
  TGenerationResult m_Result;
  int m_nFirstPass = 1;  // the pass the run started from
  int m_nLastPass = 0;   // the last pass saved by this run, m_nFirstPass - 1 before the first
};

TSavedGenerationRun RunSavedGeneration(const TSavedGenerationArgs& args);
