#pragma once
// Trial searches of the heuristic choice: before a heuristic whose effect
// the position cannot tell is kept, a short mate search on the start
// position runs with the candidate set in force; the set passes when the
// search still finds a mate. Every routine leaves the board as it found it
// (SH_ word, key, one-colour bits, parameters, the problem's safe mode);
// only the pruning of the figures-not-to-unblock list changes that list.

#include <cstdint>
#include <map>
#include <utility>

#include "board/chessboard.h"

// What one set was tried at: the deepest trial in plies, and whether it
// found no mate.
struct THeuristicTrialEntry {
  std::uint8_t m_ucDepth = 0;
  bool m_bNoMate = false;
};

// Trial results of one run of the choice, by (SH_ word, heuristics key).
using THeuristicTrialCache = std::map<std::pair<std::uint32_t, std::uint32_t>, THeuristicTrialEntry>;

// A cache byte of the choice's cached trials: not tried yet.
inline constexpr std::uint8_t TRIAL_NOT_TRIED = 255;

// TestHeuristicSetOrFallback: both sets pass, only the fallback passes (or
// there is none), neither passes.
inline constexpr std::uint8_t TRIAL_BOTH_PASS = 1;
inline constexpr std::uint8_t TRIAL_FALLBACK_ONLY = 0;
inline constexpr std::uint8_t TRIAL_NEITHER = 255;

// The trial on the board as it stands; plies 0 chooses the depth from the
// position. A null cache caches nothing.
bool FindsShortMateUnderHeuristics(TChessboard* board, THeuristicTrialCache* cache, int plies);
// The trial with the set in place of the board's word.
bool TestHeuristicSet(TChessboard* board, std::uint32_t set, THeuristicTrialCache* cache, int plies);
// The edge heuristic (with SH_DONTLETPROMOTEDQUEENMOVE when queenFlag) in
// the given strict and exceptions form.
bool TestKeepKingOnEdge(TChessboard* board, bool strict, bool exceptions, bool queenFlag, THeuristicTrialCache* cache);
// The almost strict edge heuristic alone, six plies deep.
bool TestStrictKingOnEdge(TChessboard* board, THeuristicTrialCache* cache);
// The two trials above through the choice's cache byte.
bool CachedTestKeepKingOnEdge(TChessboard* board, bool strict, bool exceptions, std::uint8_t& cacheByte,
                              THeuristicTrialCache* cache);
bool CachedTestExtEdge(TChessboard* board, std::uint8_t& cacheByte, THeuristicTrialCache* cache);
// a and b together, else b alone at the depth of the last trial.
std::uint8_t TestHeuristicSetOrFallback(TChessboard* board, std::uint32_t a, std::uint32_t b,
                                        THeuristicTrialCache* cache);
// Drops the listed figures (the one at index, or every one for 255) under
// which the list alone lets no mate be found. Returns the number dropped.
std::uint8_t PruneFiguresNotToUnblockByTrial(TChessboard* board, std::uint8_t index, THeuristicTrialCache* cache);
