/*
 * Keeps the running records of a solve on its problem and turns some of them into decisions.
 * Preferred moves and their enable bits are two vectors matched by index, and the bit vector may
 * be the shorter one. Node counts per first move and the heuristic pairs lie in the solve state,
 * each under its own mutex; without a solve state the functions that need it do nothing. New pairs
 * raise the total that the progress percentage divides by. The expected move order is checked in
 * two steps: the comparison marks a failed move and stops the search, and a later call turns the
 * mark into a message.
 */
#include "problem/solve_bookkeeping.h"

#include <algorithm>
#include <mutex>

#include "board/make_white_move.h"
#include "board/search_context.h"
#include "problem/chess_problem.h"
#include "problem/run_options.h"

namespace {

// Squares run from 0 to 63, so the mark can be taken off again with & 63: 12 becomes 76, and 76 &
// 63 is 12.
constexpr std::uint8_t FAILED_MARK = 64;  // added to both squares of a failed expected move
constexpr std::int64_t CHEAP_MOVE_NODES = 32;
constexpr std::uint32_t SLOW_MOVE_MILLISECONDS = 50;

std::ptrdiff_t FindPreferred(const std::vector<TMove>& moves, TMove move) {
  const auto it = std::find_if(moves.begin(), moves.end(), [&](const TMove& m) { return MovesEqual(m, move); });
  return it == moves.end() ? -1 : it - moves.begin();
}

// Keeps the rank and reverses the file: 12 becomes 8 + (7 - 4) = 11, and 11 goes back to 12.
std::uint8_t MirrorSquare(std::uint8_t square) { return static_cast<std::uint8_t>((square & ~7) | (7 - (square & 7))); }

bool IsMarkedFailed(const TMove& move) { return move.m_ucFrom >= FAILED_MARK || move.m_ucTo >= FAILED_MARK; }

}  // namespace

void SetPreferredMoveEnabled(TChessProblem* problem, TMove move, bool enable) {
  auto& moves = problem->m_vPreferredFirstMoves;
  auto& bits = problem->m_vPreferredFirstMoveEnabled;
  const std::ptrdiff_t index = FindPreferred(moves, move);
  if (index >= 0) {
    const auto i = static_cast<std::size_t>(index);
    if (i < bits.size() && bits[i]) bits[i] = enable;
    return;
  }
  // The resize must come before the move is added, or the new bit would not share the new move's
  // index. With three moves and one bit, two clear bits are added first and the new bit lands at
  // index 3.
  bits.resize(moves.size());
  moves.push_back(move);
  bits.push_back(enable);
}

bool RemoveEnabledPreferredMove(TChessProblem* problem, TMove move) {
  auto& moves = problem->m_vPreferredFirstMoves;
  auto& bits = problem->m_vPreferredFirstMoveEnabled;
  const std::ptrdiff_t index = FindPreferred(moves, move);
  if (index < 0 || static_cast<std::size_t>(index) >= bits.size() || !bits[static_cast<std::size_t>(index)])
    return false;
  // Both vectors lose the same index, so the later moves keep their own bits.
  moves.erase(moves.begin() + index);
  bits.erase(bits.begin() + index);
  return true;
}

void PushPreferredMoveFront(TChessProblem* problem, TMove move) {
  auto& moves = problem->m_vPreferredFirstMoves;
  auto& bits = problem->m_vPreferredFirstMoveEnabled;
  // Every entry keeps its own bit: entries without one get a clear bit, and
  // the bits move with their entries.
  bits.resize(moves.size(), false);
  const std::ptrdiff_t index = FindPreferred(moves, move);
  if (index < 0) {
    moves.insert(moves.begin(), move);
    bits.insert(bits.begin(), false);
    return;
  }
  // Brings the entry to the front and shifts the ones before it back by one: a, b, c with index 2
  // becomes c, a, b. The erase and insert below shift the bits in the same way.
  std::rotate(moves.begin(), moves.begin() + index, moves.begin() + index + 1);
  const bool bit = bits[static_cast<std::size_t>(index)];
  bits.erase(bits.begin() + index);
  bits.insert(bits.begin(), bit);
}

void BuildPreferredFirstMoves(TChessProblem* problem, const std::vector<TFirstMoveRecord>& records) {
  TProblemSolveState* solve = FindSolveState(problem);
  if (records.empty() || !problem->m_vPreferredFirstMoves.empty() || solve == nullptr) return;
  // Held to the end of the function, also across SetPreferredMoveEnabled, which takes no lock
  // itself.
  std::lock_guard lock(solve->m_csFirstMoveNodes);
  auto& nodesMap = solve->m_mapFirstMoveNodes;
  nodesMap.clear();
  const auto recordNodes = [&](const TFirstMoveRecord& r) {
    if (r.m_llNodes != 0) nodesMap[MoveKey(r.m_Move)] = r.m_llNodes;
  };

  std::size_t chosen = 0;
  std::int64_t chosenNodes = records[0].m_llNodes;
  std::uint32_t chosenTime = 0;  // the first record's time is not taken: the search measures it
  std::uint32_t slowestTime = records[0].m_uMilliseconds;
  std::size_t slowest = 0;
  bool searching = true;  // for the first record after r0 without a known short mate
  recordNodes(records[0]);
  for (std::size_t i = 1; i < records.size(); ++i) {
    const TFirstMoveRecord& r = records[i];
    recordNodes(r);
    // The first later record without a known short mate takes the choice whatever its node count;
    // from then on a record needs strictly more nodes. With nodes 500, 40 and 90 and no short
    // mates known, the choice goes from record 0 to 1 and then to 2, although record 0 has the
    // most.
    if (searching && r.m_bShortMateKnown == 0) {
      chosen = i;
      chosenNodes = r.m_llNodes;
      searching = false;
    } else if (r.m_llNodes > chosenNodes) {
      chosen = i;
      chosenNodes = r.m_llNodes;
      chosenTime = r.m_uMilliseconds;
    }
    if (r.m_uMilliseconds > slowestTime) {
      slowestTime = r.m_uMilliseconds;
      slowest = i;
    }
  }
  // The node map stays filled even when no preferred move comes out of it.
  if (chosenNodes <= 0) return;
  // With so few nodes, time decides instead. If the slowest move took 90 ms, a choice timed at 20
  // ms gives way to it, while one timed at 30 ms or more stays.
  if (chosenNodes <= CHEAP_MOVE_NODES && slowestTime > SLOW_MOVE_MILLISECONDS && chosenTime < slowestTime / 3)
    chosen = slowest;
  // The list was empty on entry, so the move becomes its one entry, with its bit set.
  SetPreferredMoveEnabled(problem, records[chosen].m_Move, true);
}

void RecordSolvedMoveBoard(TChessProblem* problem, const TChessboard* board) {
  TProblemSolveState* solve = FindSolveState(problem);
  if (solve == nullptr || board->m_pParent == nullptr || board->m_LastMove.IsNull()) return;
  const auto nodes = static_cast<std::int64_t>(problem->m_nNodeCount.load(std::memory_order_relaxed));
  std::lock_guard lock(solve->m_csFirstMoveNodes);
  // The node count was read before the lock was taken, so a worker may arrive with a smaller count
  // than the one already stored; the comparison keeps the larger.
  const auto [entry, added] = solve->m_mapFirstMoveNodes.try_emplace(MoveKey(board->m_LastMove), nodes);
  if (!added && nodes > entry->second) entry->second = nodes;
}

void UpdateProgressPercent(TChessProblem* problem) {
  if (problem->m_bDefenceAnalysis) return;
  if (problem->m_bPositionAnalysis && problem->m_bAnalysisProgressOff) return;
  // The unit is counted before the test for zero units, so work done early still shows in later
  // percentages. With factor 4 and total 5, the seventh unit gives 35 percent. A total that grows
  // in between can make the percentage fall.
  const std::uint64_t count = problem->m_nProgressCount.fetch_add(1, std::memory_order_relaxed) + 1;
  const std::uint64_t units = static_cast<std::uint64_t>(problem->m_nProgressFactor) *
                              problem->m_nProgressTotal.load(std::memory_order_relaxed);
  // Before the driver has set factor and total there is nothing to divide by.
  if (units == 0) return;
  const double percent = static_cast<double>(count) * 100.0 / static_cast<double>(units);
  problem->m_fProgressPercent.store(static_cast<float>(percent), std::memory_order_relaxed);
}

void InsertPairLocked(TChessProblem* problem, std::uint32_t shWord, std::int32_t heuristicsKey) {
  TProblemSolveState* solve = FindSolveState(problem);
  if (solve == nullptr) return;
  std::lock_guard lock(solve->m_csHeuristicPairs);
  // The insertion reports whether the pair was new, so a pair met by several workers raises the
  // total a single time.
  if (solve->m_setHeuristicPairs.emplace(shWord, static_cast<std::uint32_t>(heuristicsKey)).second)
    problem->m_nProgressTotal.fetch_add(1, std::memory_order_relaxed);
}

bool RecordRootMove(TChessProblem* problem, const TChessboard* board, TMove move, const TRootMoveData& data) {
  if (!EnsureSearchContext(const_cast<TChessboard*>(board))) return false;
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  // The copy brought along the board's own parent, so the link has to be set again after it.
  child->m_pParent = const_cast<TChessboard*>(board);
  if (!move.IsNull()) {
    // The move is made from a copy, so the key below is built from the move as it was passed in.
    TMove made = move;
    if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) return false;
  }
  if (!problem->m_pRootMoves) problem->m_pRootMoves = std::make_unique<TRootMoveMap>();
  // A pass stands for the position itself.
  (*problem->m_pRootMoves)[MoveKey(move)] = TRootMoveEntry{move.IsNull() ? *board : *child, data};
  return true;
}

bool HasNullRootMove(const TChessProblem* problem) {
  if (!problem->m_pRootMoves) return false;
  // A key whose two lowest bytes are equal counts as a null move: 0x0C0C does, 0x1C0C does not.
  return std::any_of(problem->m_pRootMoves->begin(), problem->m_pRootMoves->end(),
                     [](const auto& entry) { return (entry.first & 0xFF) == ((entry.first >> 8) & 0xFF); });
}

bool HasRootMove(const TChessProblem* problem, TMove move) {
  return problem->m_pRootMoves && problem->m_pRootMoves->count(MoveKey(move)) != 0;
}

void CompareExpectedSortWhiteMoves(TChessProblem* problem, const TMove* moves, int count) {
  auto& expected = problem->m_lExpectedSortWhiteMoves.m_vMoves;
  if (!expected.empty()) {
    // A negative count gives an empty list, and then the first expected move fails.
    const std::vector<TMove> list(moves, moves + std::max(count, 0));
    const bool mirrored = problem->m_bMirrored || problem->m_bMirrorRun;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      TMove wanted = expected[i];
      // An expectation that failed before is still carrying its mark; it is
      // compared by its squares and never marked twice.
      const bool alreadyMarked = IsMarkedFailed(wanted);
      wanted.m_ucFrom &= 63;
      wanted.m_ucTo &= 63;
      // Only the local copy is mirrored. The stored expectation keeps its own orientation, and the
      // mark goes on its unmirrored squares.
      if (mirrored) {
        wanted.m_ucFrom = MirrorSquare(wanted.m_ucFrom);
        wanted.m_ucTo = MirrorSquare(wanted.m_ucTo);
      }
      // The same index must hold the same move, so a list shorter than the expected one fails at
      // its end, while moves beyond the expected ones are not looked at.
      if (i < list.size() && MovesEqual(wanted, list[i])) continue;
      if (!alreadyMarked) {
        expected[i].m_ucFrom = static_cast<std::uint8_t>(expected[i].m_ucFrom + FAILED_MARK);
        expected[i].m_ucTo = static_cast<std::uint8_t>(expected[i].m_ucTo + FAILED_MARK);
      }
      problem->StopAll();
      break;
    }
  }
  if (problem->m_nRunOptions & RO_EXPECTEDSORTWHITEMOVESONLY) problem->StopAll();
}

std::string CheckExpectedSortWhiteMoves(TChessProblem* problem) {
  auto& expected = problem->m_lExpectedSortWhiteMoves.m_vMoves;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (!IsMarkedFailed(expected[i])) continue;
    // Taking the mark off restores the expected move for another comparison, and a second call
    // does not report the same failure again.
    expected[i].m_ucFrom = static_cast<std::uint8_t>(expected[i].m_ucFrom & 63);
    expected[i].m_ucTo = static_cast<std::uint8_t>(expected[i].m_ucTo & 63);
    return "ExpectedSortWhiteMoves failed: move " + std::to_string(i + 1);
  }
  return {};
}
