// precalc generate CLASS [--dir D] [--threads N] [--two-bit]
// precalc pack CLASS [--dir D]
// precalc verify CLASS [--dir D] [--threads N] [--repair] [--partial] [--second-pass]
// precalc longest CLASS [--dir D]
// precalc check MEN [--dir D] [--verify]
// precalc probe "<FEN>" [--dir D]
// generate makes the precalculated mate data of a material class (such as
// Q, R, BN, Qr, P, Qp) into its data file in the folder D (default
// "Precalc"), with the progress of each pass on the error stream and, at
// the end, "positions <n>" (the indexes of the class) and "longest
// <moves>"; with --two-bit it works in the two-bit form and leaves the
// marks as the data file, the values in the details file beside it. The
// work is saved after every pass beside the data file (".work",
// ".work.iter", its record ".work.check"), so that a run that was stopped
// is taken up after its last saved pass ("resuming after pass <n>"); work
// that is not what its save left is set aside (".damaged") with a message,
// and the run starts over. The finished files of an earlier run stay as
// they were until the new ones replace them, and the class's copies there
// are then written again from the new data. Every file written gets its
// check record ("<file>.check"). The classes that captures and
// promotions lead to must have been generated first (for P: Q and R); the
// refusal names the class to generate. The folder D must take files, and
// the class's work fit the memory allowed (precalc_job_memory.h), before
// any work starts. pack
// writes the compressed forms of a class's plain data file (".lz4",
// ".packed.lzw" and the LZ4e bucket copy ".packed.lz4"), each read back
// before it counts. verify checks every form of the class in the folder by
// its record ("record <file> ok", "written" or "missing", or the line
// "Refused data file <file>: <why>", which ends with exit code 1; forms
// whose records vouch for different values are refused together),
// recomputes every position of the first form (the plain file where there
// is one) from its successors and prints "verified <file>", "faults <n>",
// "fixable <n>" and "fixed <n>"; a run that leaves no fault gives the forms
// holding those values their record. Faults are listed in
// PrecalcFailures<CLASS>.txt in the working folder, and with --repair the
// fixable ones are written back into the plain file; --second-pass checks
// again only what that list holds and every stored no-mate, listing into
// PrecalcFailures<CLASS>_pass2.txt. longest prints the longest mate and how
// many positions hold it (kept in MaxMateIndexesCache when that folder
// exists). check lists the classes of 3 to MEN men (kings included) whose
// data the folder lacks, and with --verify verifies every class it holds,
// printing "verified <CLASS> faults <n>". probe answers from the data:
// "mate <n>", "nomate" or "nodata"; a position solve would refuse is
// refused. A data file refused on the way is named on the error stream.
// --help prints the usage. Exit 0 on success, 1 when the work failed (out
// of memory included), 2 for bad input.

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "board/text_error.h"
#include "platform/atomic_file.h"
#include "platform/console_engine_host.h"
#include "precalc/max_mate_indexes.h"
#include "precalc/precalc_copies.h"
#include "precalc/precalc_copy_refresh.h"
#include "precalc/precalc_file_check.h"
#include "precalc/precalc_file_trust.h"
#include "precalc/precalc_files.h"
#include "precalc/precalc_verification.h"
#include "precalc/precalc_work_files.h"
#include "precalc/register_fen_probe.h"
#include "precalc/register_generation.h"
#include "precalc/saved_generation.h"

namespace {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_BAD_INPUT = 2;
constexpr unsigned MAX_THREADS = 255;  // as solve takes them

struct TOptions {
  std::string folder = PRECALC_FOLDER_NAME;
  unsigned threads = 0;
  bool twoBit = false;
  bool repair = false;
  bool partial = false;
  bool secondPass = false;
  bool checkVerifies = false;
};

// Refused data files are named on the error stream when they are refused.
TConsoleEngineHost& ConsoleHost() {
  static TConsoleEngineHost host("precalc");
  return host;
}

int Usage(std::FILE* stream = stderr) {
  std::fputs(
      "usage: precalc generate CLASS [--dir D] [--threads N] [--two-bit]\n"
      "       precalc pack CLASS [--dir D]\n"
      "       precalc verify CLASS [--dir D] [--threads N] [--repair] [--partial] [--second-pass]\n"
      "       precalc longest CLASS [--dir D]\n"
      "       precalc check MEN [--dir D] [--verify]\n"
      "       precalc probe \"<FEN>\" [--dir D]\n",
      stream);
  return EXIT_BAD_INPUT;
}

int Failed(const std::string& error) {
  std::fprintf(stderr, "precalc: %s\n", error.c_str());
  return EXIT_FAILED;
}

int BadInput(const std::string& error) {
  std::fprintf(stderr, "precalc: %s\n", error.c_str());
  return EXIT_BAD_INPUT;
}

// Why the data file's folder cannot take the generation's files: it must
// be a folder (made when missing) this process may write in. Asked before
// the passes, which may take hours.
std::string UnusableFolderReason(const std::string& dataPath) {
  const std::filesystem::path folder = std::filesystem::path(dataPath).parent_path();
  const std::string shown = "\"" + QuotedInput(folder.string()) + "\"";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec))
    return std::filesystem::exists(folder, ec) ? "the data folder " + shown + " is no folder"
                                               : "the data folder " + shown + " cannot be created";
  if (!TTempFileBeside(dataPath).IsOpen()) return "the data folder " + shown + " cannot be written to";
  return {};
}

int Generate(const std::string& letters, const TOptions& o) {
  const std::string path = PlainDataFilePath(o.folder, letters);
  if (const std::string why = UnusableFolderReason(path); !why.empty()) return BadInput(why);
  TSavedGenerationArgs args;
  args.m_sLetters = letters;
  args.m_sFolder = o.folder;
  args.m_bTwoBit = o.twoBit;
  args.m_Finish = TTwoBitFinish::Pair;
  args.m_uThreads = o.threads;
  args.m_fnProgress = [](int pass, std::uint64_t found) {
    std::fprintf(stderr, "pass %d (%s to move): %llu\n", pass, (pass & 1) ? "White" : "Black",
                 static_cast<unsigned long long>(found));
  };
  // A run that was stopped is taken up after the last pass it saved.
  args.m_fnChooseFirstPass = [](int savedPass) {
    std::fprintf(stderr, "resuming after pass %d\n", savedPass);
    return savedPass + 1;
  };
  args.m_fnWorkSetAside = [](const std::string& message) { std::fprintf(stderr, "precalc: %s\n", message.c_str()); };
  TSavedGenerationRun run = RunSavedGeneration(args);
  if (run.m_End == TSavedGenerationEnd::Damaged) return Failed(run.m_Result.m_sError);
  if (!run.m_Result.m_sMissingClass.empty())
    return Failed(run.m_Result.m_sError + ": generate class " + run.m_Result.m_sMissingClass + " first");
  if (run.m_End != TSavedGenerationEnd::Generated) return Failed(run.m_Result.m_sError);
  // The copies of the class in the folder are written again from the new
  // data; no others are made.
  std::string error, copyError;
  const TGenerationResult& result = run.m_Result;
  const std::uint64_t code = result.m_pRegister->m_nPosType;
  if (o.twoBit) {
    // The marks become the data file, the values the details file beside it.
    run.m_Result.m_pRegister.reset();  // its details file closed
    if (!FinishTwoBitGenerationFiles(path, letters, result.m_nPositions, TTwoBitFinish::Pair, {}, error, copyError))
      return Failed(error);
  } else if (!FinishGenerationFiles(*result.m_pRegister, path, {}, error, copyError)) {
    return Failed(error);
  }
  ForgetGlobalRegister(code);
  std::fprintf(stderr, "written %s\n", path.c_str());
  std::printf("positions %llu\nlongest %d\n", static_cast<unsigned long long>(result.m_nPositions), result.m_nLongest);
  return copyError.empty() ? EXIT_DONE : Failed(copyError);
}

// The class's values in memory, from its plain file or, for the two-bit
// working form, from the details file beside it; only values that their
// check record vouches for.
std::unique_ptr<TGlobalRegister> ValuesOf(const std::string& letters, const TOptions& o, std::string& error) {
  const std::uint64_t code = PosTypeFromLetters(letters);
  if (code == 0) {
    error = "Not a material class: " + letters;
    return nullptr;
  }
  const std::string path = PlainDataFilePath(o.folder, letters);
  std::unique_ptr<TGlobalRegister> reg = LoadPlainDataFile(path, code, false, error);
  if (reg == nullptr || !TrustDataFile(path, reg->m_bBitArray ? TDataForm::TwoBit : TDataForm::Plain, *reg, error))
    return nullptr;
  if (reg->m_bBitArray) reg = LoadPlainDataFile(DetailsFilePath(path), code, false, error);
  return reg;
}

int Pack(const std::string& letters, const TOptions& o) {
  std::string error;
  const std::unique_ptr<TGlobalRegister> reg = ValuesOf(letters, o, error);
  if (reg == nullptr) return Failed(error);
  const std::string path = PlainDataFilePath(o.folder, letters);
  TDataCopies all;
  all.m_bLz4 = all.m_bPackedLzw = all.m_bBuckets = true;
  if (!WriteDataCopies(*reg, path, all, error)) return Failed(error);
  for (const char* ending : {".lz4", ".packed.lzw", ".packed.lz4"})
    std::fprintf(stderr, "written %s%s\n", path.c_str(), ending);
  return EXIT_DONE;
}

int Verify(const std::string& letters, const TOptions& o) {
  TVerificationOptions options;
  options.m_uThreads = o.threads;
  options.m_bRepair = o.repair;
  options.m_bPartial = o.partial;
  options.m_bSecondPass = o.secondPass;
  options.m_sFailureFolder = ".";
  const TVerificationResult result = VerifyPrecalcFile(letters, PlainDataFilePath(o.folder, letters), options);
  // Every form found, by its record.
  bool refused = false;
  for (const TFormVerdict& form : result.m_aForms) {
    switch (form.m_State) {
      case TFormVerdict::TState::Matches:
        std::printf("record %s ok\n", form.m_sPath.c_str());
        break;
      case TFormVerdict::TState::Written:
        std::printf("record %s written\n", form.m_sPath.c_str());
        break;
      case TFormVerdict::TState::Missing:
        std::printf("record %s missing\n", form.m_sPath.c_str());
        break;
      case TFormVerdict::TState::Refused:
        std::printf("%s\n", form.m_sWhy.c_str());
        refused = true;
        break;
    }
  }
  if (!result.m_bRan) return Failed(result.m_sError);
  std::printf("verified %s\nfaults %llu\nfixable %llu\nfixed %llu\n", result.m_sVerifiedPath.c_str(),
              static_cast<unsigned long long>(result.m_nFaults), static_cast<unsigned long long>(result.m_nFixable),
              static_cast<unsigned long long>(result.m_nFixed));
  return refused ? EXIT_FAILED : EXIT_DONE;
}

int Longest(const std::string& letters) {
  const std::uint64_t code = PosTypeFromLetters(letters);
  const TGlobalRegisterPin reg(GetGlobalRegisterForType(code));
  if (!reg) return Failed("No global register found for position type " + letters);
  std::error_code ec;
  const std::string cache =
      std::filesystem::is_directory(MAX_MATE_CACHE_FOLDER_NAME, ec) ? MAX_MATE_CACHE_FOLDER_NAME : "";
  std::set<std::uint64_t> indexes;
  const std::uint16_t longest = FindMaxMateIndexes(*reg.get(), indexes, ~std::uint64_t{0}, cache);
  std::printf("longest %u\npositions %zu\n", longest, indexes.size());
  return EXIT_DONE;
}

int Check(const std::string& menText, const TOptions& o, bool verify) {
  constexpr int kMostMen = 7;
  int men = 0;
  const auto [end, ec] = std::from_chars(menText.data(), menText.data() + menText.size(), men);
  if (ec != std::errc() || end != menText.data() + menText.size() || men < 3 || men > kMostMen) {
    std::fprintf(stderr, "precalc: check takes 3 to %d men\n", kMostMen);
    return EXIT_BAD_INPUT;
  }
  std::uint64_t faults = 0;
  bool failed = false;
  const std::vector<TMissingPrecalcData> missing = FindMissingPrecalcData(o.folder, men, [&](const std::string& l) {
    if (!verify) return;
    TVerificationOptions options;
    options.m_uThreads = o.threads;
    options.m_sFailureFolder = ".";
    const TVerificationResult result = VerifyPrecalcFile(l, PlainDataFilePath(o.folder, l), options);
    if (!result.m_bRan) {
      std::fprintf(stderr, "precalc: %s\n", result.m_sError.c_str());
      failed = true;
      return;
    }
    faults += result.m_nFaults;
    std::printf("verified %s faults %llu\n", l.c_str(), static_cast<unsigned long long>(result.m_nFaults));
  });
  for (const TMissingPrecalcData& m : missing)
    if (!m.m_aLetters.empty()) std::printf("%s\n", MissingPrecalcDataText(m).c_str());
  return failed || faults != 0 ? EXIT_FAILED : EXIT_DONE;
}

int Probe(const std::string& fen) {
  const TFenProbe probe = ProbeFenInGlobalRegister(fen);
  if (!probe.m_bValid) {
    std::fprintf(stderr, "precalc: %s\n", probe.m_sError.c_str());
    return EXIT_BAD_INPUT;
  }
  const std::string refusal = LastGlobalRegisterLoadError();
  if (!probe.m_Answer.IsKnown() && !refusal.empty() && !ConsoleHost().HasWritten(refusal))
    std::fprintf(stderr, "precalc: %s\n", refusal.c_str());
  std::printf("%s\n", GlobalRegisterAnswerText(probe.m_Answer).c_str());
  return EXIT_DONE;
}

int RunTool(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    Usage(stdout);
    return EXIT_DONE;
  }
  if (args.size() < 2) return Usage();
  TOptions o;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--dir" && i + 1 < args.size()) {
      o.folder = args[++i];
    } else if (args[i] == "--threads" && i + 1 < args.size()) {
      const std::string& text = args[++i];
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), o.threads);
      if (ec != std::errc() || end != text.data() + text.size() || o.threads == 0 || o.threads > MAX_THREADS) {
        std::fprintf(stderr, "precalc: --threads takes 1 to %u\n", MAX_THREADS);
        return EXIT_BAD_INPUT;
      }
    } else if (args[i] == "--two-bit" && args[0] == "generate") {
      o.twoBit = true;
    } else if (args[i] == "--repair" && args[0] == "verify") {
      o.repair = true;
    } else if (args[i] == "--partial" && args[0] == "verify") {
      o.partial = true;
    } else if (args[i] == "--second-pass" && args[0] == "verify") {
      o.secondPass = true;
    } else if (args[i] == "--verify" && args[0] == "check") {
      o.checkVerifies = true;
    } else {
      return Usage();
    }
  }
  // A class named wrongly is bad input, before any file is looked at.
  const bool takesClass = args[0] == "generate" || args[0] == "pack" || args[0] == "verify" || args[0] == "longest";
  if (takesClass && PosTypeFromLetters(args[1]) == 0)
    return BadInput("Not a material class: \"" + QuotedInput(args[1]) + "\"");
  TPrecalcLoadSettings load = GetPrecalcLoadSettings();
  load.m_pHost = &ConsoleHost();
  SetPrecalcLoadSettings(load);
  InstallPrecalcLoader(o.folder);
  int code = EXIT_BAD_INPUT;
  if (args[0] == "generate")
    code = Generate(args[1], o);
  else if (args[0] == "pack")
    code = Pack(args[1], o);
  else if (args[0] == "verify")
    code = Verify(args[1], o);
  else if (args[0] == "longest")
    code = Longest(args[1]);
  else if (args[0] == "check")
    code = Check(args[1], o, o.checkVerifies);
  else if (args[0] == "probe")
    code = Probe(args[1]);
  else
    return Usage();
  // The registry keeps what it loaded until it is told to let go.
  UnloadGlobalRegisters(false);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  IgnoreFileSizeSignal();
  // An allocation failure anywhere in the work ends it with a message.
  try {
    return RunTool(argc, argv);
  } catch (const std::bad_alloc&) {
    return Failed("not enough memory: the work was ended");
  } catch (const std::exception& e) {
    return Failed(e.what());
  }
}
