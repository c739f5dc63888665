#pragma once
// Precalculation of the mate data of one material class, as the window's
// command runs it: the questions about settings that slow it down, the
// passes with a save after each, resuming an unfinished generation, and
// the finished data file. Runs on the caller's thread (a worker of the
// window); questions and messages go through the host.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine_host.h"

class TSolveControl;

enum class TPrecalcResult : std::uint8_t { Failure = 0, Success = 1, Cancelled = 255 };

// The settings the command asks about before it starts.
struct TPrecalcSlowSettings {
  std::uint8_t m_ucUseDataPackedForRandomAccess = 2;
  std::uint8_t m_ucGlobalRegisterForceDiskAccess = 1;
  std::string m_sPrecalcPath;
};

// Asks the questions about the settings that slow a generation down; Cancel
// on the first two switches that setting off in `settings`, which the
// caller keeps for the length of the command. False when the user declines.
bool AskPrecalcSettingQuestions(IEngineHost& host, TPrecalcSlowSettings& settings);

struct TPrecalcCommandArgs {
  std::string m_sLetters;  // the class, e.g. "Q" or "Qr"
  std::string m_sFolder;   // the data folder
  unsigned m_uThreads = 1;
  const std::atomic<bool>* m_pStop = nullptr;  // set to cancel
  // The problem's control block: its pause holds the generation. Null: none.
  const TSolveControl* m_pControl = nullptr;
  IEngineHost* m_pHost = nullptr;
  // After each pass: the pass and the positions it decided.
  std::function<void(int pass, std::uint64_t found)> m_fnProgress;
  // An extended type (extended_position_type.h): the 64 squares of the
  // board whose type is generated, empty for a material class; its data go
  // to m_sCustomFolder. About once a second the progress of its pass: the
  // mate length, the percent done and the at-least length.
  std::vector<std::uint8_t> m_aucExtendedSquares;
  std::string m_sCustomFolder;
  bool m_bBlackMayPass = false;  // one-colour play
  std::function<void(int n, double percent, int atLeast)> m_fnExtendedProgress;
};

// Generates the class (or takes up its unfinished generation) into the
// data folder. The registry's quota is raised for the length of the call
// and every register the generation pinned is handed back at its end.
TPrecalcResult RunPrecalcGeneration(const TPrecalcCommandArgs& args);
// The same in the form given: the byte form (a byte an index, for classes
// of at most three men besides the kings) or the two-bit form (marks in
// memory, the values in the details file). RunPrecalcGeneration takes the
// form of the class.
TPrecalcResult RunPrecalcGenerationInForm(const TPrecalcCommandArgs& args, bool twoBit);

// The pawn standing on its promotion rank (a White pawn on rank 8, a Black
// one on rank 1): its square, 255 for none, 64 for more than one.
int FindPawnOnPromotionRank(const std::uint8_t* squares);
