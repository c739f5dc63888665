#include "session/regression_test.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "board/board_summary.h"
#include "board/figure_codes.h"
#include "board/global_register_probe.h"
#include "board/global_register_registry.h"
#include "board/move_text.h"
#include "platform/file_utilities.h"
#include "problem/run_options.h"
#include "problem/variant_line_match.h"
#include "problem/variant_operations.h"
#include "register/register_log_directory.h"
#include "session/solve_session.h"

namespace {

constexpr int MAX_TABLEBASE_MEN = 7;
constexpr int WHITE_KING_SQUARE = 61;     // f8
constexpr int BLACK_KING_SQUARE = 63;     // h8
constexpr int FIRST_MATERIAL_SQUARE = 8;  // a2

void Log(const TChessProblem* problem, const char* text) { WriteRegressionLogLine(problem, text); }

// Some word names a material without precalculated data.
bool AnyMaterialMissing(const std::set<std::string>& words) {
  for (const std::string& word : words) {
    TChessboard board = RequiredMaterialBoard(word);
    TGlobalRegister* reg = GetGlobalRegister(&board);
    if (reg == nullptr) return true;
    TouchGlobalRegister(reg, false);
  }
  return false;
}

int MenOf(const TChessboard* board) {
  int men = 0;
  for (const TFigureCode code : board->m_ucSquares) men += code != EMPTY;
  return men;
}

// The global register covers the start position by the probe rule of the
// search's root (enough plies, no file-backed register for short lines,
// the blockade gate for more than five men), decided on a copy so that the
// start board keeps its flags. A board never shown has no search context:
// the node's getter alone answers for it.
bool IsCoveredByGlobalRegister(TChessboard* start) {
  if (start->m_pSearchContext == nullptr) {
    TGlobalRegister* reg = GetGlobalRegisterForNode(start);
    if (reg != nullptr) TouchGlobalRegister(reg, false);
    return reg != nullptr;
  }
  TChessboard probe = *start;
  MarkGlobalRegisterProbe(&probe, false);
  return (probe.m_usNodeFlags & NF_GLOBAL_REGISTER) != 0;
}

// The start position of at most seven men is known outside the search: by
// a global register, or by the tablebase.
bool SyzygySatisfied(TChessProblem* problem, IRegressionDriver& driver) {
  TChessboard* start = problem->m_pStartBoard;
  if (IsCoveredByGlobalRegister(start)) return true;
  return MenOf(start) > MAX_TABLEBASE_MEN || driver.TablebaseCovers(problem);
}

void ReflectMoves(TMoveList& moves) {
  for (TMove& move : moves.m_vMoves) {
    move.m_ucFrom = MirrorSquare(move.m_ucFrom);
    move.m_ucTo = MirrorSquare(move.m_ucTo);
  }
}

// The pass a problem asks to skip. A castling cannot be reflected: the
// mirror pass leaves positions where one may be possible.
bool IsPassSkipped(const TChessProblem* problem, int pass) {
  if (pass == 0) return (problem->m_nRunOptions & RO_MIRRORONLY) != 0;
  return (problem->m_nRunOptions & RO_NOMIRROR) != 0 || HasCastlingSetup(problem->m_pStartBoard);
}

// One pass over a problem: 0 as it stands, 1 reflected. False when it was
// cut off: the problem could not be shown, or its solve ended with the test
// off (its result line then is not written).
bool RunPass(TChessProblem* problem, int pass, bool allSolutions, IRegressionDriver& driver) {
  // Step 6.1: the problem at its start.
  if (!driver.ShowProblem(problem)) return false;
  const std::string description = problem->m_wsDescription;
  // Step 6.2: the mirror pass reflects the problem.
  if (pass == 1) {
    MirrorBoard(problem->m_pStartBoard);
    ReflectMoves(problem->m_lExpectedAnswers);
    problem->m_bMirrored = 1;
    problem->m_wsDescription = "Mirror: " + description;
  }
  // Step 6.3: the problem's own squares are reflected while this is set.
  problem->m_bMirrorRun = pass == 1 ? 1 : 0;
  // Step 6.4: the solve; it writes the result line.
  driver.Solve(problem, allSolutions);
  const bool cutOff = !driver.IsOn();
  // Step 6.5: the main-variant checks.
  if (const TVariant* main = GetMainVariant(problem);
      main != nullptr && (problem->m_nRunOptions & (RO_GUICHECK | RO_GUICHECKBESTDEFENCE)) != 0) {
    TVariant variant = *main;
    if (pass == 1) MirrorVariant(variant);
    ReplayMainVariant(problem, variant, allSolutions, driver);
  }
  // Steps 6.6 and 6.7: everything started has ended; the moves go back.
  driver.EndPass(problem);
  // Step 6.8: the problem as it was.
  if (pass == 1) {
    MirrorBoard(problem->m_pStartBoard);
    ReflectMoves(problem->m_lExpectedAnswers);
    problem->m_wsDescription = description;
    problem->m_bMirrored = 0;
  }
  problem->m_bMirrorRun = 0;
  // Step 6.9: nothing solved is carried over to the next problem.
  if (TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(problem)) reg->Clear(0, false);
  UnloadGlobalRegisters(true);
  return !cutOff;
}

// The lines that end a stopped test.
void LogStop(const TRegressionStop& stop) {
  if (stop.m_nProblem != 0)
    WriteRegressionLogLine(
        nullptr, "Test #" + std::to_string(stop.m_nProblem) + " M" + std::to_string(stop.m_nPass) + " stopped.\n");
  WriteRegressionLogLine(nullptr,
                         "Regression test stopped: " + std::to_string(stop.m_nNotRun) + " problem(s) not run.\n");
}

// The test of one problem: its requirements, then its passes. False when
// it was cut off; `pass` then names the pass.
bool TestProblem(TChessProblem* problem, bool mirror, IRegressionDriver& driver, int& pass) {
  pass = 0;
  bool allSolutions = (problem->m_nRunOptions & RO_ALLSOLUTIONS) != 0;
  // Step 3: the materials the problem requires.
  if (AnyMaterialMissing(problem->m_setRequires)) {
    Log(problem, "Requires clause not satisfied\n");
    return true;
  }
  // Step 4: those its all-solutions test requires; without them one
  // solution is tested.
  if (allSolutions && AnyMaterialMissing(problem->m_setAllSolutionsRequires)) {
    Log(problem, "AllSolutionsRequires clause not satisfied\n");
    allSolutions = false;
  }
  // Step 5: the tablebase answers the problem requires.
  if ((problem->m_nRunOptions & (RO_REQUIRESSYZYGY | RO_ALLSOLUTIONSREQUIRESSYZYGY)) != 0) {
    if (!driver.ShowProblem(problem)) return false;
    if (!SyzygySatisfied(problem, driver)) {
      if ((problem->m_nRunOptions & RO_REQUIRESSYZYGY) != 0) {
        Log(problem, "RequiresSyzygy not satisfied\n");
        return true;
      }
      Log(problem, "AllSolutionsRequiresSyzygy not satisfied\n");
      allSolutions = false;
    }
  }
  // Step 6: the passes; a switch to one solution holds for this test only.
  const std::uint32_t options = problem->m_nRunOptions;
  if (!allSolutions) problem->m_nRunOptions &= ~RO_ALLSOLUTIONS;
  bool done = true;
  for (int each = 0; each <= (mirror ? 1 : 0) && done; ++each) {
    if (IsPassSkipped(problem, each)) continue;
    done = driver.IsOn() && RunPass(problem, each, allSolutions, driver);
    pass = each;
  }
  problem->m_nRunOptions = options;
  return done;
}

// A move in the log's notation, its man and capture taken from the squares
// before the last move; an en-passant capture counts for the move played.
std::string CheckedMoveText(TMove move, const TShownMove& shown, bool played) {
  const TFigureCode mover = shown.m_ucBefore[move.m_ucFrom & 63];
  bool capture = shown.m_ucBefore[move.m_ucTo & 63] != EMPTY;
  if (played && KindOf(mover) == KIND_PAWN && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo)) capture = true;
  char text[MOVE_TEXT_SIZE];
  Move2String(move, text, mover, capture);
  return text;
}

// After the analysis: the move it played must be the variant's.
void CompareWithVariant(const TChessProblem* problem, const TVariant& variant, std::size_t index, const char* what,
                        IRegressionDriver& driver) {
  TShownMove shown;
  if (!driver.IsOn() || !driver.LastShownMove(shown)) return;
  const TMove expected = variant.m_vMoves[index].m_Move;
  if (MovesEqual(shown.m_Move, expected)) return;
  Log(problem, ("Failed: " + std::string(what) + ":\n\nexpected " + CheckedMoveText(expected, shown, false) +
                "\nfound " + CheckedMoveText(shown.m_Move, shown, true) + "\n")
                   .c_str());
}

// The size of the log, 0 when there is none yet.
std::uintmax_t LogSize(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

// The log's text from `offset` on: what was written since.
std::string LogTextFrom(const std::string& path, std::uintmax_t offset) {
  std::ifstream in(path, std::ios::binary);
  if (!in || !in.seekg(static_cast<std::streamoff>(offset))) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One problem counted by its lines of the log.
void TallyProblem(const std::string& lines, std::int32_t id, TRegressionTally& tally) {
  bool passed = false;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    if (IsRegressionFailureLine(line)) {
      tally.m_vFailed.push_back(id);
      return;
    }
    passed = passed || (line.find("] Test #") != std::string::npos && line.find(" ok (") != std::string::npos);
  }
  ++(passed ? tally.m_nPassed : tally.m_nUnchecked);
}

}  // namespace

bool IsRegressionFailureLine(const std::string& line) {
  return line.find(" failed") != std::string::npos || line.rfind("Failed: ", 0) == 0;
}

void ReplayMainVariant(TChessProblem* problem, const TVariant& variant, bool allSolutions, IRegressionDriver& driver) {
  const bool defence = (problem->m_nRunOptions & RO_GUICHECKBESTDEFENCE) != 0;
  const bool continuation = (problem->m_nRunOptions & RO_GUICHECK) != 0;
  if (!defence && !continuation) return;
  const std::size_t last = 2 * static_cast<std::size_t>(std::max<std::int16_t>(problem->m_shGuiCheckDepth, 1)) - 1;
  const std::size_t moves = variant.m_vMoves.size();
  for (std::size_t j = 0; j <= last;) {
    std::size_t next = j + 1;
    if (j + 1 < moves) {
      TShownMove shown;
      if (!driver.IsOn() || !driver.LastShownMove(shown)) return;
      driver.AnalyseShownPosition(problem, allSolutions);
      CompareWithVariant(problem, variant, j + 1, "Error in best defence", driver);
    }
    if (continuation) {
      next = j + 2;
      if (j + 1 <= last && j + 2 < moves && driver.IsOn()) {
        driver.AnalyseShownPosition(problem, allSolutions);
        CompareWithVariant(problem, variant, j + 2, "Error in auxMate", driver);
      }
    }
    j = next;
  }
}

TChessboard RequiredMaterialBoard(const std::string& word) {
  TChessboard board{};
  board.m_ucSquares[WHITE_KING_SQUARE] = WHITE_KING;
  board.m_ucSquares[BLACK_KING_SQUARE] = BLACK_KING;
  int square = FIRST_MATERIAL_SQUARE;
  for (const char letter : word) {
    if (square >= WHITE_KING_SQUARE) break;
    board.m_ucSquares[square++] = FigureCodeByLetter[static_cast<unsigned char>(letter)];
  }
  RecomputeChessboardSummary(&board, true);
  return board;
}

void StartRegressionLog() {
  const std::string log = RegisterWorkingFile(REGRESSION_LOG);
  std::remove((log + ".BAK").c_str());
  RenameWithRetry(log, log + ".BAK", 3);
}

TRegressionStop RunRegressionTest(const std::vector<TChessProblem*>& problems, bool mirror, IRegressionDriver& driver,
                                  TRegressionTally* tally) {
  TRegressionStop stop;
  const std::string log = RegisterWorkingFile(REGRESSION_LOG);
  for (std::size_t i = 0; i < problems.size() && !stop.m_bStopped; ++i) {
    // Step 2: a stopped test ends before the next problem.
    if (!driver.IsOn()) {
      stop = {true, 0, 0, problems.size() - i};
      break;
    }
    int pass = 0;
    const std::uintmax_t before = tally != nullptr ? LogSize(log) : 0;
    if (!TestProblem(problems[i], mirror, driver, pass))
      stop = {true, problems[i]->m_nId, pass, problems.size() - i - 1};
    else if (tally != nullptr)
      TallyProblem(LogTextFrom(log, before), problems[i]->m_nId, *tally);
  }
  if (stop.m_bStopped) LogStop(stop);
  return stop;
}
