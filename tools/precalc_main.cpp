// precalc generate CLASS [--dir D] [--threads N]
// precalc probe "<FEN>" [--dir D]
// Generates the precalculated mate data of a material class (such as Q, R,
// BN, Qr) into its data file in the folder D (default "Precalc"), with the
// progress of each pass on the error stream and, at the end, "positions
// <n>" (the indexes of the class) and "longest <moves>". The classes that
// captures lead to must have been generated first. probe answers from the
// data: "mate <n>", "nomate" or "nodata". Exit 0 on success, 1 when the
// generation failed, 2 for bad input.

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "board/global_register_registry.h"
#include "precalc/precalc_files.h"
#include "precalc/precalc_work_files.h"
#include "precalc/register_fen_probe.h"
#include "precalc/register_generation.h"

namespace {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_BAD_INPUT = 2;
constexpr unsigned MAX_THREADS = 256;

int Usage() {
  std::fputs("usage: precalc generate CLASS [--dir D] [--threads N]\n       precalc probe \"<FEN>\" [--dir D]\n",
             stderr);
  return EXIT_BAD_INPUT;
}

int Generate(const std::string& letters, const std::string& folder, unsigned threads) {
  TGenerationOptions options;
  options.m_uThreads = threads;
  options.m_fnProgress = [](int pass, std::uint64_t found) {
    std::fprintf(stderr, "pass %d (%s to move): %llu\n", pass, (pass & 1) ? "White" : "Black",
                 static_cast<unsigned long long>(found));
  };
  TGenerationResult result = GenerateMaterialClass(letters, options);
  if (!result.m_bSuccess) {
    std::fprintf(stderr, "precalc: %s\n", result.m_sError.c_str());
    return EXIT_FAILED;
  }
  std::string error;
  const std::string path = PlainDataFilePath(folder, letters);
  if (!FinishGenerationFiles(*result.m_pRegister, path, error)) {
    std::fprintf(stderr, "precalc: %s\n", error.c_str());
    return EXIT_FAILED;
  }
  ForgetGlobalRegister(result.m_pRegister->m_nPosType);
  std::fprintf(stderr, "written %s\n", path.c_str());
  std::printf("positions %llu\nlongest %d\n", static_cast<unsigned long long>(result.m_nPositions), result.m_nLongest);
  return EXIT_DONE;
}

int Probe(const std::string& fen) {
  const TFenProbe probe = ProbeFenInGlobalRegister(fen);
  if (!probe.m_bValid) {
    std::fprintf(stderr, "precalc: %s\n", probe.m_sError.c_str());
    return EXIT_BAD_INPUT;
  }
  const std::string refusal = LastGlobalRegisterLoadError();
  if (!probe.m_Answer.IsKnown() && !refusal.empty()) std::fprintf(stderr, "precalc: %s\n", refusal.c_str());
  std::printf("%s\n", GlobalRegisterAnswerText(probe.m_Answer).c_str());
  return EXIT_DONE;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) return Usage();
  std::string folder = PRECALC_FOLDER_NAME;
  unsigned threads = 0;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--dir" && i + 1 < args.size()) {
      folder = args[++i];
    } else if (args[i] == "--threads" && i + 1 < args.size()) {
      const std::string& text = args[++i];
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), threads);
      if (ec != std::errc() || end != text.data() + text.size() || threads == 0 || threads > MAX_THREADS) {
        std::fprintf(stderr, "precalc: --threads takes 1 to %u\n", MAX_THREADS);
        return EXIT_BAD_INPUT;
      }
    } else {
      return Usage();
    }
  }
  InstallPrecalcLoader(folder);
  if (args[0] == "generate") return Generate(args[1], folder, threads);
  if (args[0] == "probe") return Probe(args[1]);
  return Usage();
}
