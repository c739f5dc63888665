/*
 * Runs a class's generation so that it can be stopped and taken up again, saving the work after
 * each pass. The steps depend on their order: the letters and the memory are checked, the saved
 * work is read and, if damaged, set aside, the first pass is chosen, and then
 * GenerateMaterialClass runs with a callback that saves. Each way out leaves its reason in m_End.
 */
#include "precalc/saved_generation.h"

#include "board/position_type.h"
#include "precalc/precalc_files.h"
#include "precalc/precalc_job_memory.h"

TSavedGenerationRun RunSavedGeneration(const TSavedGenerationArgs& args) {
  TSavedGenerationRun run;
  const std::uint64_t code = PosTypeFromLetters(args.m_sLetters);
  if (code == 0) {
    run.m_Result.m_sError = "Not a material class: " + args.m_sLetters;
    return run;
  }
  const std::string dataPath = PlainDataFilePath(args.m_sFolder, args.m_sLetters);
  // Made for its entry count and flags only; the generation builds its own register.
  const TGlobalRegister shape(code);
  // Before the saved work is read: it takes the memory it needs.
  run.m_Result.m_sError = GenerationMemoryRefusal(
      args.m_sLetters, GenerationWorkBytes(shape.GetEntryCount(), args.m_bTwoBit), PrecalcJobMemoryAllowed());
  if (!run.m_Result.m_sError.empty()) {
    run.m_End = TSavedGenerationEnd::TooLarge;
    return run;
  }
  TSavedGeneration saved = args.m_bTwoBit ? ReadSavedTwoBitGeneration(dataPath, shape.GetEntryCount(), args.m_Finish)
                                          : ReadSavedGeneration(dataPath, shape.GetEntryCount());
  if (saved.m_State == TResumeState::Damaged) {
    // Never taken up unchecked: kept under other names, and started over.
    const std::string work = WorkFilePath(dataPath);
    std::string aside, error;
    if (!SetSavedWorkAside(dataPath, aside, error)) {
      run.m_Result.m_sError =
          "The saved work " + work + " cannot be taken up (" + saved.m_sWhy + ") and cannot be set aside: " + error;
      run.m_End = TSavedGenerationEnd::Damaged;
      // Starting over here would write over the work that could not be moved away.
      return run;
    }
    if (args.m_fnWorkSetAside)
      args.m_fnWorkSetAside("The saved work " + work + " cannot be taken up (" + saved.m_sWhy +
                            "): it is set aside as " + aside + ", and the generation starts over");
    saved = TSavedGeneration{};
  }
  if (saved.m_State == TResumeState::Resumable) {
    // Work saved after pass 7 goes on with pass 8 when there is no chooser; a chooser may return 7
    // to repeat that pass.
    run.m_nFirstPass = args.m_fnChooseFirstPass ? args.m_fnChooseFirstPass(saved.m_nPass) : saved.m_nPass + 1;
    if (run.m_nFirstPass <= 0) {
      run.m_End = TSavedGenerationEnd::Declined;
      return run;
    }
  }
  // Before the first save this names the pass already behind the run: 7 when starting from 8, 0
  // for a fresh start.
  run.m_nLastPass = run.m_nFirstPass - 1;

  // The options point to this object, so it must outlive the call of GenerateMaterialClass. The
  // state and the check in saved are still read after the move.
  TGenerationWork resume{std::move(saved.m_aValues), std::move(saved.m_aMarks)};
  TGenerationOptions options;
  options.m_uThreads = args.m_uThreads;
  options.m_pStop = args.m_pStop;
  options.m_pControl = args.m_pControl;
  options.m_fnProgress = args.m_fnProgress;
  if (args.m_bTwoBit) options.m_sTwoBitDetailsPath = WorkDetailsFilePath(dataPath);
  if (saved.m_State == TResumeState::Resumable) {
    options.m_pResume = &resume;
    options.m_nFirstPass = run.m_nFirstPass;
  }
  bool saveFailed = false;
  const std::uint8_t flags = shape.DataFileFlags();
  // The save whose work lies on the disk: the record of the next lists it.
  TWorkCheck onDisk = saved.m_State == TResumeState::Resumable ? saved.m_Check : TWorkCheck{};
  options.m_fnSavePass = [&](int pass, const std::vector<std::uint8_t>& values, const std::vector<std::uint8_t>& marks,
                             std::string& error) {
    saveFailed = args.m_bTwoBit
                     ? !SaveTwoBitGenerationPass(dataPath, pass, values, flags, shape.GetEntryCount(), onDisk, error)
                     : !SaveGenerationPass(dataPath, pass, values, marks, flags, onDisk, error);
    // Moves only after a successful save, so a cancelled or failed run still reports the last pass
    // it saved.
    if (!saveFailed) run.m_nLastPass = pass;
    return !saveFailed;
  };
  run.m_Result = GenerateMaterialClass(args.m_sLetters, options);
  // A failed save also ends as an unsuccessful result; the flag set by the callback is what tells
  // it from a failed pass.
  if (run.m_Result.m_bCancelled)
    run.m_End = TSavedGenerationEnd::Cancelled;
  else if (run.m_Result.m_bSuccess)
    run.m_End = TSavedGenerationEnd::Generated;
  else
    run.m_End = saveFailed ? TSavedGenerationEnd::SaveFailed : TSavedGenerationEnd::Failed;
  return run;
}
