#pragma once
// The multithreading level of the generic node: within the first
// multithreading levels a White-to-move node hands its whole move list to a
// group of worker threads. Each worker searches a private copy of the node
// in a clone of the node's search context and takes the node's moves one at
// a time from a list they share, so every move is searched by exactly one
// worker. The level combines their answers, stops the others as soon as one
// of them proves a mate, and passes a stop aimed at the node on to them.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "platform/critical_section.h"
#include "search/node_key.h"

// The level's answer when it did not search in parallel: the node searches
// its list itself.
inline constexpr std::uint8_t LEVEL_NOT_PARALLEL = 128;

// At most this many workers per level.
inline constexpr int kMaxLevelWorkers = 64;

// Held while one level stops its workers one at a time after a mate, so
// that only one such sequence runs in the process.
extern TCriticalSection g_LevelSiblingStopLock;

// (node, the key of the node its workers run, move count, move list) -> 1
// when a worker proved a mate; 0 when none did, at once for an
// empty list or a stop aimed at the node's slot, and when the level was
// stopped; else the smallest worker result as a signed byte (253 with the
// largest bound of those workers kept at the node's ply); 128 when the
// workers could not all be started (nothing was searched).
// A worker whose search threw ends the level: the others are stopped, and
// the exception is thrown again on the caller's thread.
std::uint8_t FindMateMultithreadingLevel(TChessboard* node, const TNodeKey& key, std::uint8_t count, TMove* moves);

// The number of workers the level starts for the node and count.
int MultithreadingLevelThreadCount(const TChessboard* node, int count);

// For tests: the start of the n-th worker thread of every later level
// (0 = the first) fails as if no thread could be created; -1 turns it off.
void SetLevelThreadStartFailureForTesting(int n);
