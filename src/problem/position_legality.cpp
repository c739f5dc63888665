#include "problem/position_legality.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/chess_exception.h"
#include "board/men_by_kind.h"
#include "board/square_attacks.h"
#include "problem/chess_problem.h"

namespace {

std::int8_t CheckerByte(std::uint8_t listResult) {
  return listResult == NO_SQUARE ? CHECKER_NONE : static_cast<std::int8_t>(listResult);
}

}  // namespace

bool CheckPositionLegality(TChessboard* board, bool resetFlags) {
  // Step 1: clear the counts
  for (auto& count : board->m_ucFigureCounts) count = 0;
  board->m_bWhiteListsValid = true;

  // Step 2: refuse pawns on an edge rank, count the kings and put each man back. PutFigure rewrites each man where it
  // stands and keeps the counts and lists by the same rules as every other summary upkeep.
  int whiteKings = 0;
  int blackKings = 0;
  for (const int square : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[square];
    if (code == EMPTY) continue;
    if (IsPawnOnEdgeRank(code, square)) throw ChessException(PAWN_ON_EDGE_RANK_MESSAGE);
    if (code == WHITE_KING) ++whiteKings;
    if (code == BLACK_KING) ++blackKings;
    PutFigure(board, square, code);
  }

  // Step 3: exactly one king a side
  if (whiteKings != 1 || blackKings != 1) throw ChessException(KING_COUNT_MESSAGE);

  // Step 4: the man checking each king
  board->m_cWhiteKingChecker =
      CheckerByte(ListBlackAttackers(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank, nullptr, nullptr));
  board->m_cBlackKingChecker =
      CheckerByte(ListWhiteAttackers(board, board->m_cBlackKingFile, board->m_cBlackKingRank, nullptr, nullptr));

  // Step 5: the Black king's distance to the edge; no captures recorded yet
  StoreBlackKingEdgeDistance(board);
  board->m_ucPlayFlags = static_cast<std::uint8_t>(board->m_ucPlayFlags & ~(PF_BLACK_CAPTURES | PF_WHITE_CAPTURES));

  // Step 6: both kings in check is no position
  if (board->m_cWhiteKingChecker != CHECKER_NONE && board->m_cBlackKingChecker != CHECKER_NONE)
    throw ChessException(BOTH_KINGS_ATTACKED_MESSAGE);

  // Step 7: a reset board starts without node flags and heuristics
  if (resetFlags) {
    board->m_usNodeFlags = 0;
    board->m_uiSpecialHeuristics = 0;
  }
  return true;
}

void SetupStartPosition(TChessboard* board, std::uint16_t plies, bool resetFlags, const TChessboard* countBoard) {
  // Every later child slot is indexed by plies remaining.
  if (plies > MAX_SEARCH_PLIES) throw ChessException(PLIES_OUT_OF_RANGE_MESSAGE);

  // Step 1: the plies of the stipulation
  board->m_usPliesLeft = plies;
  board->m_usRootPlies = plies;

  // Step 2: the position must be legal
  CheckPositionLegality(board, resetFlags);

  // Step 3: the side not to move must not be in check
  if ((plies & 1) != 0) {
    if (IsSquareAttackedByWhite(board, board->m_cBlackKingFile, board->m_cBlackKingRank))
      throw ChessException(BLACK_KING_CHECKED_MESSAGE);
  } else {
    if (IsSquareAttackedByBlack(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank))
      throw ChessException(WHITE_KING_CHECKED_MESSAGE);
  }

  TChessProblem* problem = ProblemOf(board);
  if (problem == nullptr) return;

  // Step 4: the progress and the node counts restart
  problem->m_fProgressPercent.exchange(0.0f);
  problem->m_nNodeCount.exchange(0);
  problem->m_nNodeCount2.exchange(0);

  // Step 5: the men of the start position, counted by kind and colour
  std::uint8_t figures, pawns, whiteFigures, whitePawns;
  CountMenByKind(countBoard != nullptr ? countBoard : board, figures, pawns, whiteFigures, whitePawns);
  std::uint8_t* counts = problem->m_aStartCounts;
  counts[0] = figures;
  counts[1] = pawns;
  counts[2] = whiteFigures;
  counts[3] = whitePawns;
  counts[4] = static_cast<std::uint8_t>(figures - whiteFigures);
  counts[5] = static_cast<std::uint8_t>(pawns - whitePawns);
  counts[6] = static_cast<std::uint8_t>(figures + pawns);
  counts[7] = static_cast<std::uint8_t>(whiteFigures + whitePawns);
  counts[8] = static_cast<std::uint8_t>(counts[4] + counts[5]);
  counts[9] = board->m_ucFigureCounts[FC_BLACK_QUEENS];
}

std::string StartPositionRefusal(const TChessboard* board, std::uint16_t plies) {
  // A copy of no problem: the refusal leaves its summary half rebuilt, and
  // the problem's start counts belong to the position it was last solved in.
  TChessboard copy = *board;
  copy.m_pProblem = nullptr;
  try {
    SetupStartPosition(&copy, plies, true);
  } catch (const ChessException& error) {
    return error.what();
  }
  return {};
}

TPlacementRefusal PlacementRefusal(const TFigureCode* squares, int square, TFigureCode code, int from) {
  if (IsPawnOnEdgeRank(code, square)) return TPlacementRefusal::PAWN_ON_EDGE_RANK;
  if (KindOf(code) == KIND_KING)
    for (const int other : board_geometry::kAllSquares)
      if (other != from && other != square && squares[other] == code) return TPlacementRefusal::SECOND_KING;
  return TPlacementRefusal::NONE;
}
