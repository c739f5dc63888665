#pragma once
// A problem of its own for the analyses of a position: the FEN's position
// (White to move) as its start, and the positions of its line the analyses
// start from, as the window has them.

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "board/chess_exception.h"
#include "board/search_hooks.h"
#include "forcedmate/forced_mate_dispatch.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/position_legality.h"
#include "problem/shown_board_moves.h"
#include "problem/start_history.h"
#include "search/search_layer_hooks.h"

namespace analysistest {

// Refutations the engine reported through the dropped-reply callback.
inline std::atomic<int> g_Refutations{0};
inline void CountRefutation(std::uint32_t, const char*, std::int32_t, const std::string&) { ++g_Refutations; }

class TAnalysisProblem {
 public:
  // White to mate in `moves` from the FEN (castling and en passant as its
  // fields say).
  TAnalysisProblem(const std::string& fen, int moves) {
    m_Problem.m_nId = 1;
    SetDirectMateMoves(&m_Problem, static_cast<std::uint16_t>(moves));
    try {
      const TFenRights rights = ReadStartPositionFen(m_Problem.m_pStartBoard, fen);
      InstallStartHistory(m_Problem.m_pStartBoard, rights, m_Problem.m_nPlies, m_History);
      SetupStartPosition(m_Problem.m_pStartBoard, m_Problem.m_nPlies, true);
    } catch (const ChessException& e) {
      ADD_FAILURE() << fen << ": " << e.what();
      return;
    }
    EnsureSearchContext(m_Problem.m_pStartBoard);
    m_Problem.m_pfnDroppedReply = CountRefutation;
    m_bSetUp = true;
  }
  TAnalysisProblem(const TAnalysisProblem&) = delete;
  TAnalysisProblem& operator=(const TAnalysisProblem&) = delete;

  bool IsSetUp() const { return m_bSetUp; }
  TChessProblem& Problem() { return m_Problem; }
  TChessboard* Start() { return m_Problem.m_pStartBoard; }

  // The position after White's first move, Black to move; null when the
  // move cannot be played.
  TChessboard* After(TMove move) {
    TChessboard* start = Start();
    return TryMakeMoveOnBoard(start, move) ? ChildSlotOf(start) : nullptr;
  }

  // A new run: nothing stopped, nothing reported.
  void Restart(bool allSolutions) {
    m_Problem.StartRun();
    m_Problem.m_nModeBits = MODE_SET_BY_CALLER | (allSolutions ? MODE_ALL_SOLUTIONS : MODE_KEY_MOVE);
    g_Refutations = 0;
  }

 private:
  TStartHistory m_History;  // outlives the problem: the start board points into it
  TChessProblem m_Problem;
  bool m_bSetUp = false;
};

// The program installs the search layer's hooks at start-up; so do these
// tests, for their own length.
class AnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSearchHooks(&SearchLayerHooks());
    InstallForcedMateWorkerNodes(&ForcedMateWorkerNodes());
  }
  void TearDown() override {
    InstallSearchHooks(nullptr);
    InstallForcedMateWorkerNodes(nullptr);
  }
};

}  // namespace analysistest
