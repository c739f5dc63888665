/*
 * Compares the line of moves that leads to a board with the variants stored in a problem. Boards
 * link only to their parents, so a line is collected backwards and then reversed, or compared from
 * its end. One group of functions counts how many moves of a variant are followed, with the moves
 * that can be redone counted on after the line. MatchVariantsAlongLine instead records at which
 * board each variant parts from the line.
 */
#include "problem/variant_line_match.h"

#include <algorithm>
#include <vector>

#include "problem/chess_problem.h"
#include "problem/variant_text.h"

namespace {

// The boards of the line after the root board, first move first.
std::vector<const TChessboard*> LineBoards(const TChessboard* board) {
  // The board without a parent ends the walk and is left out, so each board returned has both a
  // last move and a parent that can be read.
  std::vector<const TChessboard*> boards;
  for (const TChessboard* b = board; b && b->m_pParent; b = b->m_pParent) boards.push_back(b);
  std::reverse(boards.begin(), boards.end());
  return boards;
}

// Continues i along the moves while the variant agrees; false when the
// moves went on past a disagreement or past the variant's end.
template <typename TMoves>
bool FollowMoves(const TMoves& moves, const TVariant& variant, std::size_t& i) {
  for (const TMove& move : moves) {
    if (i >= variant.m_vMoves.size() || !MovesEqual(variant.m_vMoves[i].m_Move, move)) return false;
    ++i;
  }
  return true;
}

}  // namespace

// The pointer leads into the problem's own map and is good only as long as that entry stays there.
const TVariant* GetMainVariant(const TChessProblem* problem) {
  const auto found = problem->m_mapVariants.find(MainVariantName());
  return found == problem->m_mapVariants.end() ? nullptr : &found->second;
}

int VariantMatchLength(const TChessboard* board, std::span<const TMove> redo, const TVariant& variant) {
  std::vector<TMove> line;
  for (const TChessboard* b : LineBoards(board)) line.push_back(b->m_LastMove);
  std::size_t i = 0;
  // The redo moves are tried only if the whole line agreed. If the line parts from the variant at
  // its third move, i stays 2 whatever could be redone.
  if (FollowMoves(line, variant, i)) {
    // The next move to redo is the last element of redo, so the moves are read from the back.
    const std::vector<TMove> redone(redo.rbegin(), redo.rend());
    FollowMoves(redone, variant, i);
  }
  return static_cast<int>(i);
}

int MatchMainVariant(const TChessProblem* problem, const TChessboard* board, std::span<const TMove> redo) {
  const TVariant* main = GetMainVariant(problem);
  return main ? VariantMatchLength(board, redo, *main) : 0;
}

int BestVariantMatch(const TChessProblem* problem, const TChessboard* board, std::span<const TMove> redo,
                     const TVariant** best) {
  int bestCount = 0;
  const TVariant* bestVariant = nullptr;
  for (const auto& entry : problem->m_mapVariants) {
    const int count = VariantMatchLength(board, redo, entry.second);
    // A strict comparison, so of two variants with equal counts the one met first in the map is
    // kept.
    if (count > bestCount) {
      bestCount = count;
      bestVariant = &entry.second;
    }
  }
  // Without a match *best is not written, so the caller has to give it a value beforehand.
  if (best && bestCount > 0) *best = bestVariant;
  return bestCount;
}

bool IsShownLineMainVariant(const TChessProblem* problem) {
  const TVariant* main = GetMainVariant(problem);
  const TChessboard* current = problem->m_pCurrentBoard;
  const TChessboard* start = problem->m_pStartBoard;
  if (!main || !current || !start || current == start) return false;
  const std::size_t n = main->m_vMoves.size();
  // Each move uses up one ply: with 5 plies at the start and a variant of 3 moves, the current
  // board must have 2 left. A line of another length is refused before any move is compared.
  if (current->m_usPliesLeft + n != start->m_usPliesLeft) return false;
  const TChessboard* b = current;
  // Runs from the variant's last move back to its first, in step with the parent links.
  for (std::size_t k = n; k-- > 0; b = b->m_pParent)
    if (!b || !MovesEqual(b->m_LastMove, main->m_vMoves[k].m_Move)) return false;
  return true;
}

// The first two maps are keyed by the board before the parting move. They are added to and not
// cleared here, while nextMoves starts empty.
void MatchVariantsAlongLine(const TChessProblem* problem, const TChessboard* board, TVariantNamesAtBoard& leaving,
                            TVariantNamesAtBoard& beforeLeaving, TNextMoveVariants& nextMoves) {
  const std::vector<const TChessboard*> line = LineBoards(board);
  std::set<std::string> following;
  for (const auto& entry : problem->m_mapVariants) following.insert(entry.first);

  for (std::size_t k = 0; k < line.size() && !following.empty(); ++k) {
    const TChessboard* parent = line[k]->m_pParent;
    const TMove move = line[k]->m_LastMove;
    // Names are gathered first and erased after the loop, because erasing from the set while
    // walking it would break the iteration.
    std::set<std::string> leavingNow;
    for (const std::string& name : following) {
      const TVariant& variant = problem->m_mapVariants.at(name);
      // A variant shorter than the line keeps following it.
      if (k < variant.m_vMoves.size() && !MovesEqual(variant.m_vMoves[k].m_Move, move)) leavingNow.insert(name);
    }
    if (leavingNow.empty()) continue;
    // Copied before the erasing below, so it still includes the variants that leave at this board.
    beforeLeaving[parent] = following;
    leaving[parent].insert(leavingNow.begin(), leavingNow.end());
    for (const std::string& name : leavingNow) following.erase(name);
  }

  nextMoves.clear();
  for (const std::string& name : following) {
    const TVariant& variant = problem->m_mapVariants.at(name);
    // Those left agree with the whole line, so the index line.size() is the next move, and it
    // exists only in a longer variant.
    if (line.size() < variant.m_vMoves.size()) nextMoves[variant.m_vMoves[line.size()].m_sText].insert(name);
  }
  // With a single next move there is nothing to choose between, so the map is given back empty.
  if (nextMoves.size() < 2) nextMoves.clear();
}
