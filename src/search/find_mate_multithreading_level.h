#pragma once
// The multithreading level of the generic node: within the first
// multithreading levels a White-to-move node hands its whole move list to a
// group of worker threads. Each worker searches a private copy of the node
// in a clone of the node's search context and takes the node's moves one at
// a time from a list they share, so every move is searched by exactly one
// worker. The level combines their answers, stops the others as soon as one
// of them proves a mate, and passes a stop aimed at the node on to them.

#include <cassert>
#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "search/find_mate.h"
#include "search/node_key.h"

// The level's answer: the node's result, or NotParallel when the level did
// not search (the node then searches its list itself). NotParallel is no
// node result: ResultOf reads only an answer for which IsSearched holds.
enum class TLevelAnswer : std::uint8_t { NotParallel = 128 };
static_assert(sizeof(TLevelAnswer) == 1);

constexpr TLevelAnswer LevelAnswerOf(TNodeResult result) { return static_cast<TLevelAnswer>(result); }
constexpr bool IsSearched(TLevelAnswer answer) { return answer != TLevelAnswer::NotParallel; }
constexpr TNodeResult ResultOf(TLevelAnswer answer) {
  assert(IsSearched(answer));
  return static_cast<TNodeResult>(answer);
}

// At most this many workers per level.
inline constexpr int kMaxLevelWorkers = 64;

// (node, the key of the node its workers run, move count, move list) -> mate
// when a worker proved a mate; no mate when none did, at once for an empty
// list or a stop aimed at the node's slot, and when the level was stopped;
// else the least of the worker results (LeastOf; for a repetition the
// largest bound of those workers kept at the node's ply); NotParallel when
// the workers could not all be started (nothing was searched).
// A worker whose search threw ends the level: the others are stopped, and
// the exception is thrown again on the caller's thread.
TLevelAnswer FindMateMultithreadingLevel(TChessboard* node, const TNodeKey& key, std::uint8_t count, TMove* moves);

// The number of workers the level starts for the node and count; 0 when
// the node's context allows none (the level then does not search).
int MultithreadingLevelThreadCount(const TChessboard* node, int count);

// For tests: the start of the n-th worker thread of every later level
// (0 = the first) fails as if no thread could be created; -1 turns it off.
void SetLevelThreadStartFailureForTesting(int n);
