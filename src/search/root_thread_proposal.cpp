#include "search/root_thread_proposal.h"

#include <algorithm>

#include "board/legal_move_counts.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "platform/processors.h"
#include "predicates/mate_threat_tests.h"
#include "predicates/move_vector_scans.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "search/root_move_preparation.h"
#include "search/solve_problem_root.h"

namespace {

// Above this many plies a root may propose threads at all.
constexpr int kProposalMinPlies = 13;
// The serial root's entry request: its plies, the keys it needs and the threads it asks for.
constexpr int kEntryRequestMinPlies = 12;
constexpr std::size_t kEntryRequestMinKeys = 4;

// Either side has a queen, rook, bishop or knight.
bool HasFigures(const TChessboard* b) {
  for (int i = FC_WHITE_QUEENS; i <= FC_BLACK_KNIGHTS; ++i)
    if (b->m_ucFigureCounts[i] != 0) return true;
  return false;
}

std::int8_t AsProposal(int threads) { return static_cast<std::int8_t>(-std::min(127, threads)); }

// Black, after a White pass, has a single legal move, made by a rook or a
// queen, and its king no flight: the strong moves each get three threads.
bool HasOnlyHeavyPieceMoveWithoutFlight(TChessboard* board) {
  if (BlackKingHasFlightSquare(board, board->m_cBlackKingFile, board->m_cBlackKingRank)) return false;
  TMove moves[MAX_MOVES];
  if (ListBlackLegalMoves(board, moves) != 1) return false;
  return (board->m_ucSquares[moves[0].m_ucFrom] & BLACK_ROOK_OR_QUEEN) == BLACK_ROOK_OR_QUEEN;
}

// One thread per strong move, when there are two or more.
std::int8_t ProposeForSerialRoot(TChessboard* board, int plies, int count, const TMove* list, bool autoThreads) {
  TChessProblem* problem = ProblemOf(board);
  const int marked = CountMarkedMoves(board, count, list);
  if (plies <= kProposalMinPlies || marked <= 1 || !autoThreads ||
      board->m_pSearchContext->m_State.m_Plain.m_Root.m_bFewMenNoThreadProposal || problem == nullptr ||
      problem->m_bThreadSuggestionMade)
    return 0;
  problem->m_bThreadSuggestionMade = 1;
  return AsProposal(marked);
}

// The strong moves with two thirds of the forcing moves beyond them,
// against the configured threads and the cores.
std::int8_t ProposeForDriver(TChessboard* board, int plies, int count, const TMove* list, bool autoThreads,
                             int threads) {
  TChessProblem* problem = ProblemOf(board);
  int marked = CountMarkedMoves(board, count, list);
  const int forcing =
      plies > kProposalMinPlies && autoThreads ? CountForcingMoves(board, static_cast<std::uint8_t>(count), list) : 0;
  if (forcing > marked) marked += 2 * (forcing - marked) / 3;
  if (plies <= kProposalMinPlies || !autoThreads || StateOf(board).m_Root.m_bFewMenNoThreadProposal ||
      problem->m_bThreadProposalMade)
    return 0;
  const int t = std::max(1, threads);
  const int c = static_cast<int>(GetNumberOfProcessorCores(false, true));
  if (t < count && count <= 2 * t && 2 * c > t) {
    problem->m_bThreadProposalMade = 1;
    const int n = !HasFigures(board) && CountMobileWhitePawns(board) <= 1 ? 3 * t / 2 : 2 * t;
    return AsProposal(static_cast<std::uint8_t>(std::min({n, count, 2 * c})));
  }
  if (marked > t) {
    problem->m_bThreadProposalMade = 1;
    const int rook = HasOnlyHeavyPieceMoveWithoutFlight(board) ? 1 : 0;
    return AsProposal(std::min(marked, std::min(255, (rook + 2) * t)));
  }
  if (marked == 0 && count > 8 * t) {
    problem->m_bThreadProposalMade = 1;
    return AsProposal(t + t / 2);
  }
  return 0;
}

}  // namespace

std::int8_t ProposeThreadsAtEntry(const TChessboard* board, int plies, const TMoveList* found, bool autoThreads) {
  if (autoThreads && plies > kEntryRequestMinPlies && (board->m_usNodeFlags & NF_PARALLEL_THRESHOLD) &&
      found != nullptr && found->Size() >= kEntryRequestMinKeys &&
      !(found->m_vMoves.front().m_ucPromotion & ROOT_MARK_TWO_LINE_MEN))
    return ROOT_ENTRY_THREAD_REQUEST;
  return 0;
}

std::int8_t ProposeRootThreads(TChessboard* board, const TRootRequest& request, int count, const TMove* list) {
  const int plies = request.m_nPlies;
  const bool autoThreads = request.m_bAutoThreads;
  return request.m_Kind == TRootKind::Serial
             ? ProposeForSerialRoot(board, plies, count, list, autoThreads)
             : ProposeForDriver(board, plies, count, list, autoThreads, request.m_nThreads);
}

std::uint8_t CountForcingMoves(TChessboard* board, std::uint8_t count, const TMove* moves) {
  int forcing = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = ChildSlotOf(board);
    *child = *board;
    child->m_pParent = board;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    if (child->m_cBlackKingChecker != CHECKER_NONE || ThreatensMateInOne(child) || ThreatensMateInTwo(child)) ++forcing;
  }
  return static_cast<std::uint8_t>(forcing);
}

std::uint8_t CountMobileWhitePawns(const TChessboard* board) {
  const int kingFile = board->m_cWhiteKingFile, kingRank = board->m_cWhiteKingRank;
  // A pawn that is on no line with its king, or on the a or h file, is pinned
  // along its file at most.
  auto onKingLine = [&](int file, int rank) {
    const int df = file - kingFile, dr = rank - kingRank;
    return df == 0 || dr == 0 || df == dr || df == -dr;
  };
  int mobile = 0;
  for (int square = 8; square < 56; ++square) {
    if (board->m_ucSquares[square] != (WHITE | KIND_PAWN)) continue;
    const int file = FileOf(square), rank = RankOf(square);
    const bool mayBePinned = onKingLine(file, rank) && file != 0 && file != 7;
    const bool pinned = mayBePinned && IsPinnedToWhiteKing(board, file, rank);
    if (board->m_ucSquares[square + 8] == EMPTY && (!pinned || file == kingFile)) {
      ++mobile;
      continue;
    }
    for (const int df : {-1, 1}) {
      if (file + df < 0 || file + df > 7) continue;
      const std::uint8_t target = board->m_ucSquares[square + 8 + df];
      if (!IsBlack(target) || KindOf(target) == KIND_KING) continue;
      // Pinned along that very diagonal: the capture stays on the pin line.
      const bool alongPin = (file - kingFile) * (rank + 1 - kingRank) == (file + df - kingFile) * (rank - kingRank);
      if (!pinned || alongPin) {
        ++mobile;
        break;
      }
    }
  }
  return static_cast<std::uint8_t>(mobile);
}
