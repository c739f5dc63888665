#pragma once
// The regression test: every problem of a collection solved in turn as the
// user solves it, a line per problem and per check appended to
// "RegressionTest.log", and with the mirror pass each problem solved a
// second time reflected left to right. The window and the console tool
// drive it through their own solve; the walk and the log are the same for
// both.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/figure_codes.h"
#include "board/move.h"
#include "problem/chess_problem.h"

// The last move on the shown board, with the squares before it.
struct TShownMove {
  TMove m_Move{};
  std::array<TFigureCode, 64> m_ucBefore{};
};

// The quick test's bound on each solve.
inline constexpr std::int64_t QUICK_REGRESSION_SECONDS = 64;

// What the walk asks of whoever runs it.
class IRegressionDriver {
 public:
  virtual ~IRegressionDriver() = default;
  // The test is still on; asked before every problem and every pass.
  virtual bool IsOn() = 0;
  // Shows the problem at its start position, every move taken back. False
  // when it could not be shown: the test ends.
  virtual bool ShowProblem(TChessProblem* problem) = 0;
  // Solves the shown start position for all solutions or for one, as the
  // Solve command does, and returns once everything it started has ended.
  // The solve writes its own result line to the log.
  virtual void Solve(TChessProblem* problem, bool allSolutions) = 0;
  // The online tablebase stands for the start position of at most seven
  // men that no global register covers: asking it is off (nothing to
  // check), or its cache holds a valid answer for the position.
  virtual bool TablebaseCovers(const TChessProblem* problem) = 0;
  // The last move played on the shown board; false at its start position.
  virtual bool LastShownMove(TShownMove& move) = 0;
  // The analysis the Solve command starts for the position shown (Black's
  // defence with Black to move, White's continuation with White to move),
  // run to its end, the move it found played on the shown board.
  virtual void AnalyseShownPosition(TChessProblem* problem, bool allSolutions) = 0;
  // After a pass: the moves played on the shown board are taken back.
  virtual void EndPass(TChessProblem* problem) = 0;
};

// The main-variant checks of a pass, after the solve: the variant's moves
// replayed against Black's-defence analysis and the position analysis as
// the problem's GUICHECK options ask, each move that differs logged as a
// failure. The variant is the problem's main one (reflected in the mirror
// pass).
void ReplayMainVariant(TChessProblem* problem, const TVariant& variant, bool allSolutions, IRegressionDriver& driver);

// Where a test that did not reach its end stopped. A problem cut off in a
// pass (its solve ended with the test off, or it could not be shown) is
// the stopped problem; a stop noticed between two problems stops none.
struct TRegressionStop {
  bool m_bStopped = false;
  std::int32_t m_nProblem = 0;  // 0 when no problem was cut off
  int m_nPass = 0;              // the pass it was cut off in: 1 the mirror pass
  std::size_t m_nNotRun = 0;    // the problems never started, after it or from where the stop came
};

// What the log says of the problems a test ran to their end: those whose
// lines say "ok", those whose lines tell a failure (a result line or a
// main-variant check), and those with neither (no expected answer, or a
// requirement not met).
struct TRegressionTally {
  std::size_t m_nPassed = 0;
  std::vector<std::int32_t> m_vFailed;  // in the order they ran
  std::size_t m_nUnchecked = 0;
};

// A line of the log that tells a failure: a result line that "failed", or
// a main-variant check ("Failed: ...").
bool IsRegressionFailureLine(const std::string& line);

// Runs the test over the problems (in the order given: ascending ids). A
// test that stops before its end says so in the log, so that it never
// reads like one that passed: "Test #N M0 stopped." for the problem cut
// off, then "Regression test stopped: K problem(s) not run.". With a tally,
// each problem run to its end is counted by the lines the log got for it.
TRegressionStop RunRegressionTest(const std::vector<TChessProblem*>& problems, bool mirror, IRegressionDriver& driver,
                                  TRegressionTally* tally = nullptr);

// Deletes "RegressionTest.log.BAK" and makes the last log the backup, so
// that every test starts a new log (in the folder of the program's logs).
void StartRegressionLog();

// The position that stands for a REQUIRES word: White king f8, Black king
// h8 and the word's men (FEN letters) from a2 on.
TChessboard RequiredMaterialBoard(const std::string& word);
