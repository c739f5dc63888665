#include "precalc/precalc_command.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "platform/language.h"
#include "precalc/extended_type_generation.h"
#include "precalc/precalc_files.h"
#include "precalc/precalc_job_memory.h"
#include "precalc/precalc_work_files.h"
#include "precalc/register_generation.h"
#include "precalc/saved_generation.h"

namespace {

// Classes of this many men besides the kings are kept two bits a position.
constexpr std::size_t kMinLettersForTwoBitForm = 4;

std::string CaptionQuestionText() { return PickLanguageText("Pytanie", "Question", "Питання"); }
std::string CaptionInformationText() { return PickLanguageText("Informacja", "Information", "Інформація"); }
std::string CaptionErrorText() { return PickLanguageText("Błąd", "Error", "Помилка"); }

// Yes goes on, Cancel goes on with the setting off, No declines.
bool AskAboutSlowSetting(IEngineHost& host, const std::string& text, std::uint8_t& setting) {
  const THostAnswer answer =
      host.AskQuestion(CaptionQuestionText(), text, THostQuestion::YesNoCancel, TMessageIcon::Question);
  if (answer == THostAnswer::Cancel) setting = 0;
  return answer == THostAnswer::Yes || answer == THostAnswer::Cancel;
}

// The registry's quota for the length of a generation, given back after.
class TGenerationQuota {
 public:
  TGenerationQuota() : m_nOld(GetGlobalRegisterMemoryQuota()) { SetGlobalRegisterMemoryQuota(PrecalcJobMemoryQuota()); }
  ~TGenerationQuota() { SetGlobalRegisterMemoryQuota(m_nOld); }
  TGenerationQuota(const TGenerationQuota&) = delete;
  TGenerationQuota& operator=(const TGenerationQuota&) = delete;

 private:
  std::uint64_t m_nOld;
};

bool IsTwoBitFormClass(const std::string& letters) {
  return letters.size() >= kMinLettersForTwoBitForm || letters == "PPp";
}

// The report of a failed pass; after pass 1 the user may remove the
// partial files (the work; the finished data of an earlier generation
// stay).
void ReportFailedPass(IEngineHost& host, int failedPass, const std::string& error, const std::string& dataPath,
                      bool twoBit) {
  std::string text = "An error occurred during data generation.\n";
  if (!error.empty()) text += error + "\n";
  if (failedPass < 2) {
    host.ShowMessage(CaptionInformationText(), text, TMessageIcon::Information);
    return;
  }
  text += "\nShould partially generated file(s) be removed from disk?";
  if (host.AskQuestion(CaptionQuestionText(), text, THostQuestion::YesNo, TMessageIcon::Question) != THostAnswer::Yes)
    return;
  std::error_code ec;
  std::filesystem::remove(WorkFilePath(dataPath), ec);
  if (twoBit) std::filesystem::remove(WorkDetailsFilePath(dataPath), ec);
  std::filesystem::remove(PassFilePath(dataPath), ec);
  std::filesystem::remove(WorkRecordPath(dataPath), ec);
}

// The pass to start a saved generation from, as the user picks it; 0 to
// cancel.
int ChooseFirstPass(IEngineHost& host, int savedPass) {
  const std::string text = "File already exists and contains up to #" + std::to_string(savedPass / 2 + 1) +
                           ".\nTo continue filling in the data from the next level, select 'Yes' or to fill in the "
                           "contents from the current #n select 'No'.";
  switch (host.AskQuestion(CaptionQuestionText(), text, THostQuestion::YesNoCancel, TMessageIcon::Question)) {
    case THostAnswer::Yes:
      return savedPass + 1;
    case THostAnswer::No:
      // The saved work stays: the pass is repeated on it.
      return savedPass;
    default:
      return 0;
  }
}

// A copy that could not be written leaves the generation finished: the
// data are there, and the copy can be made again from them.
void ReportCopyError(IEngineHost& host, const std::string& copyError) {
  if (copyError.empty()) return;
  host.WriteProgramLog(copyError);
  host.ShowMessage(CaptionInformationText(), "An error occurred during data compression", TMessageIcon::Information);
}

// The byte form's finished files: the data in place of the work, with the
// ".lz4" form below four men besides the kings and the packed copy from
// three on (and every other copy of the class there rewritten).
bool FinishByteFormData(const TGenerationResult& result, const TPrecalcCommandArgs& args, IEngineHost& host,
                        std::string& error) {
  const std::string dataPath = PlainDataFilePath(args.m_sFolder, args.m_sLetters);
  const std::size_t men = args.m_sLetters.size();
  TDataCopies wanted;
  wanted.m_bLz4 = men < 4;
  wanted.m_bPackedLzw = men >= 3;
  std::string copyError;
  if (!FinishGenerationFiles(*result.m_pRegister, dataPath, wanted, error, copyError)) return false;
  ReportCopyError(host, copyError);
  return true;
}

// The two-bit form's finished files: the details file becomes the data
// file, and from three men besides the kings the packed copy is made from
// it as it lies on the disk.
bool FinishTwoBitData(TGenerationResult& result, const TPrecalcCommandArgs& args, IEngineHost& host,
                      std::string& error) {
  const std::string dataPath = PlainDataFilePath(args.m_sFolder, args.m_sLetters);
  const std::uint64_t entries = result.m_pRegister->GetEntryCount();
  result.m_pRegister.reset();  // its details file closed
  TDataCopies wanted;
  wanted.m_bPackedLzw = args.m_sLetters.size() >= 3;
  std::string copyError;
  if (!FinishTwoBitGenerationFiles(dataPath, args.m_sLetters, entries, TTwoBitFinish::PlainFile, wanted, error,
                                   copyError))
    return false;
  ReportCopyError(host, copyError);
  return true;
}

// An extended type's generation: its register from the board, the question
// about mobile Black pawns, then the passes of extended_type_generation.h.
TPrecalcResult RunExtendedPrecalcGeneration(const TPrecalcCommandArgs& args) {
  IEngineHost& host = HostOrNone(args.m_pHost);
  const std::uint8_t* squares = args.m_aucExtendedSquares.data();
  if (args.m_aucExtendedSquares.size() != 64) return TPrecalcResult::Failure;
  TPosTypeSquares fixed, anchored;
  const std::uint64_t code = ExtendedPosTypeOfSquares(squares, fixed, anchored);
  if (code == 0 || fixed.m_ucCount == 0) return TPrecalcResult::Failure;
  UnloadGlobalRegisters(true);
  TGenerationQuota quota;
  TGlobalRegister reg(code, squares, fixed);
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlackPawnCode(squares[s]) || fixed.Contains(static_cast<std::uint8_t>(s))) continue;
    if (host.AskQuestion(CaptionQuestionText(),
                         PickLanguageText("Czy użyć krótkiej analizy dla niezablokowanych czarnych pionów?",
                                          "Should short analysis for unblocked black pawns be used?",
                                          "Should short analysis for unblocked black pawns be used?"),
                         THostQuestion::YesNo, TMessageIcon::Question) == THostAnswer::No) {
      reg.m_bOmitPawnRanks = 1;
      reg.m_sLetters = GetExtendedPosTypeText(squares, fixed, true);
    }
    break;
  }
  ForgetGlobalRegister(code);
  TExtendedGenerationArgs generation;
  generation.m_sFolder = args.m_sCustomFolder;
  generation.m_pHost = args.m_pHost;
  generation.m_pStop = args.m_pStop;
  generation.m_pControl = args.m_pControl;
  generation.m_bBlackMayPass = args.m_bBlackMayPass;
  if (args.m_fnExtendedProgress)
    generation.m_fnProgress = [&](int n, double percent, bool, int atLeast) {
      args.m_fnExtendedProgress(n, percent, atLeast);
    };
  std::uint8_t result = 0;
  try {
    result = GenerateBlockedPawnClass(reg, squares, fixed, anchored, generation);
  } catch (const std::string& error) {
    ReportFailedPass(host, 1, error, "", false);
    return TPrecalcResult::Failure;
  }
  ForgetGlobalRegister(code);
  if (result == 255) return TPrecalcResult::Cancelled;
  return result == 1 ? TPrecalcResult::Success : TPrecalcResult::Failure;
}

}  // namespace

bool AskPrecalcSettingQuestions(IEngineHost& host, TPrecalcSlowSettings& settings) {
  if (settings.m_ucUseDataPackedForRandomAccess != 0 &&
      !AskAboutSlowSetting(host,
                           "Option to use compressed data \"random access\" (ini: UseDataPackedForRandomAccess) is on "
                           "- it slows down data generation process.\nDo you want to continue?\n\nNOTE: Select "
                           "CANCEL, to continue with changed setting to force unpack data to memory (for better "
                           "performance)",
                           settings.m_ucUseDataPackedForRandomAccess))
    return false;
  if (settings.m_ucGlobalRegisterForceDiskAccess != 0 &&
      !AskAboutSlowSetting(host,
                           "There is an option on to use data from disk (ini: GlobalRegisterForceDiskAccess) that "
                           "significatly slows down data generation.\nDo you want to continue?\n\nSelect CANCEL to "
                           "continue with adjusted value of the parameter (to load data into memory)",
                           settings.m_ucGlobalRegisterForceDiskAccess))
    return false;
  if (!settings.m_sPrecalcPath.empty() &&
      host.AskQuestion(CaptionQuestionText(),
                       "There is an additional PrecalcPath = " + settings.m_sPrecalcPath + "\nDo you want to continue?",
                       THostQuestion::YesNo, TMessageIcon::Question) != THostAnswer::Yes)
    return false;
  return true;
}

int FindPawnOnPromotionRank(const std::uint8_t* squares) {
  constexpr int kNone = 255;
  constexpr int kMore = 64;
  int found = kNone;
  for (const int s : board_geometry::kAllSquares) {
    const bool promoting = (squares[s] == WHITE_PAWN && RankOf(s) == 7) || (squares[s] == BLACK_PAWN && RankOf(s) == 0);
    if (!promoting) continue;
    if (found != kNone) return kMore;
    found = s;
  }
  return found;
}

TPrecalcResult RunPrecalcGeneration(const TPrecalcCommandArgs& args) {
  if (!args.m_aucExtendedSquares.empty()) return RunExtendedPrecalcGeneration(args);
  return RunPrecalcGenerationInForm(args, IsTwoBitFormClass(args.m_sLetters));
}

TPrecalcResult RunPrecalcGenerationInForm(const TPrecalcCommandArgs& args, bool twoBit) {
  IEngineHost& host = HostOrNone(args.m_pHost);
  const std::uint64_t code = PosTypeFromLetters(args.m_sLetters);
  if (code == 0) return TPrecalcResult::Failure;
  // Registers in use elsewhere (a solve of another problem) stay.
  UnloadGlobalRegisters(true);
  TGenerationQuota quota;
  const std::string dataPath = PlainDataFilePath(args.m_sFolder, args.m_sLetters);

  TSavedGenerationArgs generation;
  generation.m_sLetters = args.m_sLetters;
  generation.m_sFolder = args.m_sFolder;
  generation.m_bTwoBit = twoBit;
  generation.m_Finish = TTwoBitFinish::PlainFile;
  generation.m_uThreads = args.m_uThreads;
  generation.m_pStop = args.m_pStop;
  generation.m_pControl = args.m_pControl;
  generation.m_fnProgress = args.m_fnProgress;
  generation.m_fnChooseFirstPass = [&](int savedPass) { return ChooseFirstPass(host, savedPass); };
  generation.m_fnWorkSetAside = [&](const std::string& message) {
    host.ShowMessage(CaptionInformationText(), message, TMessageIcon::Information);
  };
  TSavedGenerationRun run = RunSavedGeneration(generation);
  switch (run.m_End) {
    case TSavedGenerationEnd::Cancelled:
    case TSavedGenerationEnd::Declined:
      return TPrecalcResult::Cancelled;
    case TSavedGenerationEnd::Damaged:
      host.ShowMessage(CaptionErrorText(), run.m_Result.m_sError, TMessageIcon::None);
      return TPrecalcResult::Failure;
    case TSavedGenerationEnd::TooLarge:
      host.ShowMessage(CaptionInformationText(),
                       "Not enough memory to allocate buffer for data generation.\n" + run.m_Result.m_sError,
                       TMessageIcon::Information);
      return TPrecalcResult::Failure;
    case TSavedGenerationEnd::SaveFailed:
      // A failed save of the two-bit form says nothing more: its files stay
      // as the last complete save left them.
      if (!twoBit) host.ShowMessage(CaptionErrorText(), run.m_Result.m_sError, TMessageIcon::None);
      return TPrecalcResult::Failure;
    case TSavedGenerationEnd::Failed:
      ReportFailedPass(host, run.m_nLastPass + 1, run.m_Result.m_sError, dataPath, twoBit);
      return TPrecalcResult::Failure;
    case TSavedGenerationEnd::Generated:
      break;
  }
  std::string error;
  const bool finished =
      twoBit ? FinishTwoBitData(run.m_Result, args, host, error) : FinishByteFormData(run.m_Result, args, host, error);
  if (!finished) {
    host.ShowMessage(CaptionErrorText(), error, TMessageIcon::None);
    return TPrecalcResult::Failure;
  }
  // The registry's copy of the class (or its note that there was none)
  // goes, so that the next look-up reads the new data.
  ForgetGlobalRegister(code);
  return TPrecalcResult::Success;
}
