#pragma once
// How White mates from a position reached on the board with White to move
// (an odd number of plies left). First a quick answer from the precalculated
// data: when the position's material has data, every White move is judged by
// the data's values after each Black reply, backed by rules of what small
// material cannot mate. Otherwise the depth loop: a rising set of depths,
// first against the temporary register, then with the root solve at each.
//
// This is the analysis itself, on the calling thread, without any display:
// the window's thread reports its result and plays the key, the console
// prints it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "problem/chess_problem.h"
#include "session/analysis_depths.h"

struct TPositionAnalysisOptions {
  // Every key (each under the smallest depth it mates at), or the first.
  bool m_bAllSolutions = false;
  // The heuristics dialog is offered at every depth.
  bool m_bPromptEveryDepth = false;
  // Every mate length is tried (1, 3, 5, ... plies), so that each key is
  // found at its own: the window's rising set skips some lengths, and a key
  // then stands under the next one tried.
  bool m_bEveryLength = false;
};

struct TPositionAnalysisResult {
  // The keys that mate within the plies left, shortest mate first.
  std::vector<TMove> m_vKeys;
  // Each key's mate length in plies (counting White's key).
  TMoveDepths m_Depths;
  // The keys grouped by mate length, as the status line shows them. From
  // the precalculated data each group is led by "#" and its mate length
  // in moves from the analysed position, with " | " between the groups
  // within the plies and " >> " before the longer ones.
  std::string m_sText;
  // From the precalculated data only: the mating moves that need more
  // plies than are left, each group led by " >> #" and its length.
  std::string m_sLongerMates;
  bool m_bFromRegister = false;
  // The user stopped the analysis before every depth was tried: only the
  // keys listed are proven, and nothing about the others.
  bool m_bStopped = false;
  // The pass without heuristics is switched off: a position without a key
  // may still have one.
  bool m_bPassWithoutHeuristicsOff = false;
};

// Runs the analysis of the board (White to move) for its problem: the
// problem's solve-mode bits say whether every key is sought. The board comes
// back with its plies as on entry. Throws ChessException for an illegal
// position; the engine's exceptions pass through.
TPositionAnalysisResult RunPositionAnalysis(TChessProblem* problem, TChessboard* board,
                                            const TPositionAnalysisOptions& options);

// The depths at which a board of `plies` plies is searched: the plies, 1, a
// mate the register knows (`known`, 0 none), 3, 5, ... while they fit, and
// 13 for long positions when `deepProbe` allows it.
TDepthSet BuildDepthSet(int plies, int known, bool deepProbe);

// Every mate length up to the plies: 1, 3, 5, ..., plies (odd).
TDepthSet EveryLengthDepthSet(int plies);

// Chess knowledge for small material, White to move: no mate at all, or
// nothing to tell. Uses the board's child slot.
enum class TLowMaterialVerdict : std::uint8_t { NoMate, Undecided };
TLowMaterialVerdict LowMaterialVerdict(TChessboard* board);

// Where the quick answer takes the verdict on a reached position (White to
// move) from: the precalculated data, or the small-material knowledge. More
// than five men go to the data only with a single queen mate sought, or
// when Black is walled in at the root or after a capture or promotion; off
// the root then only with a White queen on the board and not after a
// capture on a square of the root's typed men outside its blocked pawns.
enum class TReachedPositionSource : std::uint8_t { LowMaterial, Register };
TReachedPositionSource ReachedPositionSource(TChessboard* reached);
