#include "heuristics/reply_checks/start_position_men.h"

#include "board/men_by_kind.h"
#include "board/search_context.h"
#include "problem/chess_problem.h"

namespace reply_checks {

namespace {

// The start counts as the problem keeps them: men other than pawns, pawns,
// White's of each, Black's of each (indexes 4 and 5), Black's queens last.
enum : int {
  kWhiteMen = 2,
  kWhitePawns = 3,
  kBlackMen = 4,
  kBlackPawns = 5,
  kBlackQueens = 9,
};

}  // namespace

TStartMen StartMenOf(const TChessboard* board) {
  if (const TChessProblem* problem = ProblemOf(board); problem != nullptr) {
    const std::uint8_t* c = problem->m_aStartCounts;
    return {c[kWhiteMen], c[kBlackMen], c[kWhitePawns], c[kBlackPawns], c[kBlackQueens]};
  }
  const TChessboard* root = board->m_pSearchContext != nullptr ? StateOf(board).m_Line.m_pRootNode : nullptr;
  if (root == nullptr) root = board;
  std::uint8_t figures, pawns, whiteFigures, whitePawns;
  CountMenByKind(root, figures, pawns, whiteFigures, whitePawns);
  return {whiteFigures, figures - whiteFigures, whitePawns, pawns - whitePawns,
          root->m_ucFigureCounts[FC_BLACK_QUEENS]};
}

}  // namespace reply_checks
