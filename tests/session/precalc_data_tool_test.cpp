// The precalculated data as the console tools use them. `solve --data-dir`
// refuses a class file copied under another class's name, one changed
// value, zeros of the right size and a damaged packed copy, says so on the
// error stream, and gives the answer of chess; a file written before check
// records existed is verified once and then taken by its record. `precalc
// generate` saves its work after every pass beside the finished data: a
// run killed at any moment leaves an earlier generation's files as they
// were, and the next run takes the work up after its last saved pass, or
// sets aside work that is not what a save left and starts over. A class
// generated again beside copies of older values rewrites them; the copies
// and the data disagreeing meanwhile, neither is used. A FIFO in place of a
// record is refused at once.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/position_type.h"
#include "precalc/precalc_copies.h"
#include "precalc/precalc_files.h"
#include "precalc/precalc_loader.h"
#include "precalc/precalc_work_files.h"
#include "precalc/register_values.h"
#include "temp_folder.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

TToolRun Precalc(const TTempFolder& folder, const std::string& arguments) {
  return RunToolIn(folder, TESSARINE_PRECALC_TOOL, arguments);
}

TToolRun Solve(const TTempFolder& folder, const std::string& arguments) {
  return RunToolIn(folder, TESSARINE_SOLVE_TOOL, arguments);
}

int Keys(const std::string& out) {
  std::istringstream in(out);
  std::string line;
  int keys = 0;
  while (std::getline(in, line)) keys += line.rfind("key ", 0) == 0 ? 1 : 0;
  return keys;
}

// The queen's and the rook's data with their packed copies, made once by
// the tool into "good".
class PrecalcDataTool : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_pGood = new TTempFolder;
    for (const char* letters : {"Q", "R"}) {
      const std::string args = std::string(letters) + " --dir good";
      ASSERT_EQ(Precalc(*s_pGood, "generate " + args).exitCode, 0) << letters;
      ASSERT_EQ(Precalc(*s_pGood, "pack " + args).exitCode, 0) << letters;
    }
  }
  static void TearDownTestSuite() {
    delete s_pGood;
    s_pGood = nullptr;
  }
  static std::string Good(const std::string& name) { return s_pGood->File("good/" + name); }
  // A copy of a good file (and its record, unless `record` is false) into
  // the test's data folder under a name.
  void Take(const std::string& from, const std::string& to, bool record = true) {
    fs::create_directories(m_Folder.Path() / "data");
    fs::copy_file(Good(from), Data(to), fs::copy_options::overwrite_existing);
    if (record && fs::exists(Good(from) + ".check"))
      fs::copy_file(Good(from) + ".check", Data(to) + ".check", fs::copy_options::overwrite_existing);
  }
  std::string Data(const std::string& name) const { return m_Folder.File("data/" + name); }

  static TTempFolder* s_pGood;
  TTempFolder m_Folder;
};

TTempFolder* PrecalcDataTool::s_pGood = nullptr;

// The four cases of a file under the wrong name or changed: the refused
// plain file gives way to the sound packed copy beside it, and the search
// gives the answer of chess.
TEST_F(PrecalcDataTool, SolveRefusesFilesThatAreNotWhatTheirRecordSays) {
  const std::string queen = TTempFolder::Read(Good("Q.precalc"));
  std::string changed = queen;
  changed[changed.find('\x07', 1)] = '\x08';
  struct TRow {
    const char* what;
    const char* letters;  // the class whose plain file is bad
    const char* from;     // its content, and its record when `record`
    bool record;
    std::string content;  // else this content under the class's own record
    const char* fen;
    int moves;
    const char* result;
    int keys;
    const char* why;
  };
  // K+R v K: the mate is in 11, none in 10. K+Q v K: a mate in 10 with 22 keys.
  const char* rook = "1R6/8/8/8/8/K7/4k3/8 w - - 0 1";
  const char* queen10 = "8/8/3k4/8/8/8/6Q1/7K w - - 0 1";
  const TRow rows[] = {
      {"the queen's file as the rook's", "R", "Q.precalc", false, "", rook, 10, "result none", 0,
       "it has no check record, and its verification found"},
      {"the queen's file and record as the rook's", "R", "Q.precalc", true, "", rook, 10, "result none", 0,
       "its check record is of the class Q, not R"},
      {"the rook's file and record as the queen's", "Q", "R.precalc", true, "", queen10, 10, "result mate", 22,
       "its check record is of the class R, not Q"},
      {"the rook's file as the queen's", "Q", nullptr, true, TTempFolder::Read(Good("R.precalc")), queen10, 10,
       "result mate", 22, "its values are not those its check record was written for"},
      {"one value 7 changed to 8", "Q", nullptr, true, changed, queen10, 10, "result mate", 22,
       "its values are not those its check record was written for"},
      {"zeros of the right size", "Q", nullptr, true, std::string(queen.size(), '\0'), queen10, 10, "result mate", 22,
       "its values are not those its check record was written for"},
  };
  for (const TRow& row : rows) {
    fs::remove_all(m_Folder.Path() / "data");
    const std::string own = std::string(row.letters) + ".precalc";
    const std::string other = std::string(row.letters) == "Q" ? "R" : "Q";
    Take(other + ".precalc", other + ".precalc");
    Take(own + ".packed.lzw", own + ".packed.lzw");
    if (row.from != nullptr) {
      Take(row.from, own, row.record);
    } else {
      Take(own, own);
      TTempFolder::Write(Data(own), row.content);
    }
    const TToolRun run =
        Solve(m_Folder, "--data-dir data --all '" + std::string(row.fen) + "' " + std::to_string(row.moves));
    EXPECT_EQ(run.exitCode, 0) << row.what << "\n" << run.err;
    EXPECT_NE(run.out.find(std::string(row.result) + "\n"), std::string::npos) << row.what << "\n" << run.out;
    EXPECT_EQ(Keys(run.out), row.keys) << row.what;
    EXPECT_NE(run.err.find("solve: Refused data file data/" + own + ": " + row.why), std::string::npos)
        << row.what << "\n"
        << run.err;
  }
  // With the sound rook's data the mate in 11 is there.
  fs::remove_all(m_Folder.Path() / "data");
  Take("R.precalc", "R.precalc");
  const TToolRun eleven = Solve(m_Folder, "--data-dir data '" + std::string(rook) + "' 11");
  EXPECT_NE(eleven.out.find("result mate\n"), std::string::npos) << eleven.out;
  EXPECT_EQ(eleven.err.find("Refused"), std::string::npos) << eleven.err;
}

// Twenty flipped bytes in the packed copy of a folder that holds nothing
// else: refused, and the search without it finds no mate; the probe says
// "nodata"; `precalc verify` checks the copy by its record and fails.
TEST_F(PrecalcDataTool, ADamagedPackedCopyAloneIsRefused) {
  Take("R.precalc.packed.lzw", "R.precalc.packed.lzw");
  std::string packed = TTempFolder::Read(Data("R.precalc.packed.lzw"));
  for (int k = 0; k < 20; ++k) {
    const std::size_t at = 64 + static_cast<std::size_t>(k) * (packed.size() - 64) / 20;
    packed[at] = static_cast<char>(packed[at] ^ 0x5A);
  }
  TTempFolder::Write(Data("R.precalc.packed.lzw"), packed);
  const std::string line = "Refused data file data/R.precalc.packed.lzw: ";
  const TToolRun run = Solve(m_Folder, "--data-dir data '4K3/1R6/8/8/8/6k1/8/8 w' 10");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("result none\n", 0), 0u) << run.out;
  EXPECT_NE(run.err.find("solve: " + line), std::string::npos) << run.err;
  const TToolRun probe = Precalc(m_Folder, "probe '4K3/1R6/8/8/8/6k1/8/8 w' --dir data");
  EXPECT_EQ(probe.out, "nodata\n");
  EXPECT_NE(probe.err.find("precalc: " + line), std::string::npos) << probe.err;
  const TToolRun verify = Precalc(m_Folder, "verify R --dir data");
  EXPECT_EQ(verify.exitCode, 1) << verify.out << verify.err;
  EXPECT_NE(verify.out.find(line), std::string::npos) << verify.out;
  // The sound copy alone is checked by its record.
  Take("R.precalc.packed.lzw", "R.precalc.packed.lzw");
  const TToolRun sound = Precalc(m_Folder, "verify R --dir data");
  EXPECT_EQ(sound.exitCode, 0) << sound.out << sound.err;
  EXPECT_NE(sound.out.find("record data/R.precalc.packed.lzw ok\n"), std::string::npos) << sound.out;
  EXPECT_NE(sound.out.find("faults 0\n"), std::string::npos) << sound.out;
}

// A data file without a record is verified at its first use, and then
// taken by the record that verification wrote.
TEST_F(PrecalcDataTool, AFileWithoutARecordIsVerifiedOnce) {
  Take("Q.precalc", "Q.precalc", false);
  const std::string note = "solve: Verified data file data/Q.precalc (it had no check record): its record is written";
  const std::string fen = " '8/8/3k4/8/8/8/6Q1/7K w - - 0 1' 10";
  for (int run = 0; run < 2; ++run) {
    const TToolRun solved = Solve(m_Folder, "--data-dir data --all" + fen);
    EXPECT_EQ(Keys(solved.out), 22) << solved.out;
    EXPECT_EQ(solved.err.find(note) != std::string::npos, run == 0) << run << "\n" << solved.err;
    EXPECT_EQ(solved.err.find("Refused"), std::string::npos) << solved.err;
  }
  EXPECT_EQ(TTempFolder::Read(Data("Q.precalc.check")), TTempFolder::Read(Good("Q.precalc.check")));
}

// Starts the tool in the folder (its output to err.txt there); its pid.
pid_t StartTool(const TTempFolder& folder, const std::vector<std::string>& arguments) {
  const std::string err = folder.File("err.txt");
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(folder.Path().c_str()) != 0) _exit(127);
  const int out = open("/dev/null", O_WRONLY);
  const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || errFd < 0 || dup2(out, 1) < 0 || dup2(errFd, 2) < 0) _exit(127);
  std::vector<char*> argv{const_cast<char*>(TESSARINE_PRECALC_TOOL)};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(TESSARINE_PRECALC_TOOL, argv.data());
  _exit(127);
}

void KillTool(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

int PassOfMarker(const std::string& path) {
  const std::string bytes = TTempFolder::Read(path);
  if (bytes.size() != 4) return 0;
  return static_cast<std::uint8_t>(bytes[0]) | static_cast<std::uint8_t>(bytes[1]) << 8;
}

// Runs a generation and kills it once the marker names the pass; the pass
// the marker names then.
int KillGenerationAfterPass(const TTempFolder& folder, const std::vector<std::string>& arguments, int pass) {
  const pid_t pid = StartTool(folder, arguments);
  if (pid <= 0) return 0;
  const std::string marker = PassFilePath(folder.File("data/R.precalc"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (PassOfMarker(marker) < pass && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  KillTool(pid);
  return PassOfMarker(marker);
}

// The values of the class in the folder, as the search would load them.
std::vector<std::uint8_t> LoadedValues(const std::string& folder, const std::string& letters) {
  std::string error;
  const auto reg = LoadGlobalRegister(folder, PosTypeFromLetters(letters), {}, ~0ull, false, error);
  std::vector<std::uint8_t> values;
  if (reg == nullptr) return values;
  ReadRegisterValues(
      *reg, [&](const std::uint8_t* p, std::size_t n) { values.insert(values.end(), p, p + n); }, error);
  return values;
}

// A two-bit generation over finished data of the same class, killed at
// random moments: each time the finished marks, values and record are
// those of before and answer alike; the last run, taken up from the
// killed ones' work, ends with the same files again and no work left.
TEST_F(PrecalcDataTool, ATwoBitGenerationKilledAtAnyStepKeepsTheFinishedClass) {
  ASSERT_EQ(Precalc(m_Folder, "generate Q --dir data --two-bit").exitCode, 0);
  const std::vector<std::string> names = {"Q.precalc", "Q.precalc.details", "Q.precalc.check"};
  std::vector<std::string> finished;
  for (const std::string& name : names) finished.push_back(TTempFolder::Read(Data(name)));
  ASSERT_EQ(finished[0].size(), 40960u / 4);
  const std::vector<std::uint8_t> values = LoadedValues(m_Folder.File("data"), "Q");
  ASSERT_EQ(values.size(), 40960u);
  // How long a whole run over them takes: the kills fall within it.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Precalc(m_Folder, "generate Q --dir data --two-bit").exitCode, 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::mt19937 random(20260112);
  std::uniform_int_distribution<std::int64_t> moment(0, whole.count());
  constexpr int kKills = 6;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t pid = StartTool(m_Folder, {"generate", "Q", "--dir", "data", "--two-bit"});
    ASSERT_GT(pid, 0);
    const std::int64_t after = moment(random);
    std::this_thread::sleep_for(std::chrono::microseconds(after));
    KillTool(pid);
    // The search finds the class as it was (a load vouches for a record
    // that a finish cut short had not written yet) ...
    EXPECT_EQ(LoadedValues(m_Folder.File("data"), "Q"), values) << "killed after " << after << " us";
    // ... byte for byte.
    for (std::size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(TTempFolder::Read(Data(names[i])), finished[i]) << names[i] << " killed after " << after << " us";
  }
  const TToolRun last = Precalc(m_Folder, "generate Q --dir data --two-bit");
  EXPECT_EQ(last.exitCode, 0) << last.err;
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(TTempFolder::Read(Data(names[i])), finished[i]) << names[i];
  for (const std::string& work :
       {WorkFilePath(Data("Q.precalc")), WorkDetailsFilePath(Data("Q.precalc")), PassFilePath(Data("Q.precalc"))})
    EXPECT_FALSE(fs::exists(work)) << work;
}

// A run killed after some pass is taken up after its last saved pass, and
// ends with the data of a run in one go.
TEST_F(PrecalcDataTool, AKilledGenerationIsTakenUpAfterItsLastSavedPass) {
  for (const bool twoBit : {false, true}) {
    fs::remove_all(m_Folder.Path() / "data");
    std::vector<std::string> arguments = {"generate", "R", "--dir", "data"};
    if (twoBit) arguments.push_back("--two-bit");
    const std::string marker = PassFilePath(Data("R.precalc"));
    const int saved = KillGenerationAfterPass(m_Folder, arguments, 6);
    ASSERT_GE(saved, 6);
    const TToolRun resumed = Precalc(m_Folder, "generate R --dir data" + std::string(twoBit ? " --two-bit" : ""));
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    const std::string first =
        "resuming after pass " + std::to_string(saved) + "\npass " + std::to_string(saved + 1) + " (";
    EXPECT_EQ(resumed.err.rfind(first, 0), 0u) << resumed.err;
    EXPECT_FALSE(fs::exists(marker));
    const std::vector<std::uint8_t> values = LoadedValues(m_Folder.File("data"), "R");
    EXPECT_EQ(values, LoadedValues(s_pGood->File("good"), "R")) << twoBit;
  }
}

// The rook's data from "good" with copies of older values beside them (one
// move shorter wherever White mates in two or more, each copy with the
// record of what it holds), as a folder holds them after the class was
// generated again or the plain file came from elsewhere: the probe and
// the search take none of them and name both files, the verification
// refuses them; generated again, with either form, the class rewrites the
// copies and every tool gives the answer of chess.
TEST_F(PrecalcDataTool, AClassGeneratedAgainBesideOlderCopiesGivesTheNewAnswers) {
  // K+R v K: the fresh data say mate in 16; no mate in 10 from the rook's
  // mate in 11.
  const std::string deep = "'K7/8/8/8/8/4k3/6R1/8 w - - 0 1'";
  const std::string rook = "'1R6/8/8/8/8/K7/4k3/8 w - - 0 1'";
  for (const bool twoBit : {false, true}) {
    fs::remove_all(m_Folder.Path() / "data");
    Take("Q.precalc", "Q.precalc");
    Take("R.precalc", "R.precalc");
    std::string error;
    std::unique_ptr<TGlobalRegister> older =
        LoadGlobalRegister(s_pGood->File("good"), PosTypeFromLetters("R"), {}, ~0ull, false, error);
    ASSERT_NE(older, nullptr) << error;
    for (std::size_t i = 1; i < older->m_aData.size(); ++i)
      if (older->m_aData[i] >= 2 && older->m_aData[i] != 255) --older->m_aData[i];
    ASSERT_TRUE(WriteLz4DataFile(*older, Data("R.precalc.lz4"), error)) << error;
    ASSERT_TRUE(WritePackedDataFile(*older, Data("R.precalc.packed.lzw"), error)) << error;
    const std::string both =
        "Refused data file data/R.precalc.lz4: its check record and that of data/R.precalc vouch for different values";
    const TToolRun refusedProbe = Precalc(m_Folder, "probe " + deep + " --dir data");
    EXPECT_EQ(refusedProbe.out, "nodata\n") << refusedProbe.err;
    EXPECT_NE(refusedProbe.err.find("precalc: " + both), std::string::npos) << refusedProbe.err;
    const TToolRun refusedSolve = Solve(m_Folder, "--data-dir data --all " + rook + " 10");
    EXPECT_NE(refusedSolve.out.find("result none\n"), std::string::npos) << refusedSolve.out;
    EXPECT_NE(refusedSolve.err.find("solve: " + both), std::string::npos) << refusedSolve.err;
    const TToolRun refusedVerify = Precalc(m_Folder, "verify R --dir data");
    EXPECT_EQ(refusedVerify.exitCode, 1);
    EXPECT_NE(refusedVerify.err.find("precalc: " + both), std::string::npos) << refusedVerify.err;

    const TToolRun generated = Precalc(m_Folder, "generate R --dir data" + std::string(twoBit ? " --two-bit" : ""));
    ASSERT_EQ(generated.exitCode, 0) << generated.err;
    const TToolRun probe = Precalc(m_Folder, "probe " + deep + " --dir data");
    EXPECT_EQ(probe.out, "mate 16\n") << twoBit << " " << probe.err;
    EXPECT_EQ(probe.err.find("Refused"), std::string::npos) << probe.err;
    const TToolRun solved = Solve(m_Folder, "--data-dir data --all " + rook + " 10");
    EXPECT_NE(solved.out.find("result none\n"), std::string::npos) << twoBit << " " << solved.out;
    EXPECT_EQ(Keys(solved.out), 0) << solved.out;
    const TToolRun verify = Precalc(m_Folder, "verify R --dir data");
    EXPECT_EQ(verify.exitCode, 0) << verify.out << verify.err;
    for (const char* form : {"R.precalc", "R.precalc.lz4", "R.precalc.packed.lzw"})
      EXPECT_NE(verify.out.find("record data/" + std::string(form) + " ok\n"), std::string::npos)
          << twoBit << " " << verify.out;
    EXPECT_NE(verify.out.find("faults 0\n"), std::string::npos) << verify.out;
    // The older copies are kept aside, never read.
    EXPECT_TRUE(fs::exists(Data("R.precalc.lz4.BAK")));
  }
}

// A resumed generation whose saved work is not what its save left (the
// pass number raised to 40, or the work zeroed) says so, sets the work
// aside and starts over, and ends with the data of a run in one go.
TEST_F(PrecalcDataTool, AResumedGenerationFromDamagedWorkStartsOver) {
  const std::string work = Data("R.precalc.work");
  struct TRow {
    const char* what;
    std::function<void()> damage;
  };
  const TRow rows[] = {
      {"the pass number set to 40",
       [&] { TTempFolder::Write(PassFilePath(Data("R.precalc")), std::string("\x28\0\0\0", 4)); }},
      {"the work zeroed", [&] { TTempFolder::Write(work, std::string(TTempFolder::Read(work).size(), '\0')); }},
  };
  for (const TRow& row : rows) {
    fs::remove_all(m_Folder.Path() / "data");
    ASSERT_GE(KillGenerationAfterPass(m_Folder, {"generate", "R", "--dir", "data"}, 6), 6) << row.what;
    row.damage();
    const TToolRun resumed = Precalc(m_Folder, "generate R --dir data");
    ASSERT_EQ(resumed.exitCode, 0) << row.what << " " << resumed.err;
    const std::string note =
        "precalc: The saved work data/R.precalc.work cannot be taken up (it is not what its "
        "check record says was saved): it is set aside as data/R.precalc.work.damaged, and the "
        "generation starts over\npass 1 (";
    EXPECT_EQ(resumed.err.rfind(note, 0), 0u) << row.what << " " << resumed.err;
    EXPECT_EQ(resumed.err.find("resuming"), std::string::npos) << resumed.err;
    EXPECT_EQ(LoadedValues(m_Folder.File("data"), "R"), LoadedValues(s_pGood->File("good"), "R")) << row.what;
    const TToolRun verify = Precalc(m_Folder, "verify R --dir data");
    EXPECT_NE(verify.out.find("faults 0\n"), std::string::npos) << row.what << " " << verify.out;
  }
}

// A FIFO in place of a data file's record, and of a two-bit file's details
// file: every tool refuses it by name and returns, the search within its
// time limit with the answer it has without the data.
TEST_F(PrecalcDataTool, AFifoInPlaceOfARecordIsRefusedAtOnce) {
  struct TRow {
    const char* fifo;
    const char* refused;
  };
  for (const TRow row : {TRow{"R.precalc.check", "data/R.precalc: its check record data/R.precalc.check is a FIFO"},
                         TRow{"R.precalc.details", "data/R.precalc.details: it is a FIFO"}}) {
    fs::remove_all(m_Folder.Path() / "data");
    Take("R.precalc", "R.precalc");
    // Two-bit marks need their details file beside them.
    if (std::string(row.fifo) == "R.precalc.details")
      TTempFolder::Write(Data("R.precalc"), std::string(40960 / 4, '\0'));
    fs::remove(Data(row.fifo));
    ASSERT_EQ(mkfifo(Data(row.fifo).c_str(), 0600), 0);
    const std::string line = std::string("Refused data file ") + row.refused;
    const TToolRun solved = Solve(m_Folder, "--data-dir data --time-limit 60 '1R6/8/8/8/8/K7/4k3/8 w - - 0 1' 10");
    EXPECT_EQ(solved.exitCode, 0) << solved.err;
    EXPECT_NE(solved.out.find("result none\n"), std::string::npos) << solved.out;
    EXPECT_NE(solved.err.find("solve: " + line), std::string::npos) << solved.err;
    const TToolRun probe = Precalc(m_Folder, "probe 'K7/8/8/8/8/4k3/6R1/8 w - - 0 1' --dir data");
    EXPECT_EQ(probe.out, "nodata\n");
    EXPECT_NE(probe.err.find("precalc: " + line), std::string::npos) << probe.err;
    const TToolRun verify = Precalc(m_Folder, "verify R --dir data");
    EXPECT_EQ(verify.exitCode, 1) << verify.out << verify.err;
    EXPECT_NE((verify.out + verify.err).find(line), std::string::npos) << verify.out << verify.err;
  }
}

}  // namespace
