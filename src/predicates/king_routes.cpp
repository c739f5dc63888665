#include "predicates/king_routes.h"

#include "board/board_geometry.h"
#include "board/king_steps_toward.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/square_attacks.h"
#include "predicates/black_checking_moves.h"
#include "predicates/king_approach_route.h"
#include "predicates/king_route_search.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_reach_services.h"
#include "predicates/white_checking_moves.h"

namespace {

constexpr int NO_LIMIT = 255;
constexpr int SEVENTH_RANK_FIRST = 48;
constexpr int SEVENTH_RANK_LAST = 55;

// Step 2e: Black's remaining ways to the square all abandon the guard of a
// White pawn's promotion square.
bool DoAllLinesAbandonPromotionGuard(const TChessboard* board, const TMove* moves, int n) {
  int pawns[8];
  int pawnCount = 0;
  for (int s = SEVENTH_RANK_FIRST; s <= SEVENTH_RANK_LAST; ++s)
    if (board->m_ucSquares[s] == WHITE_PAWN) pawns[pawnCount++] = s;
  if (pawnCount == 0) return false;
  for (int i = 0; i < n; ++i) {
    bool abandons = false;
    for (int p = 0; p < pawnCount && !abandons; ++p)
      abandons = DoesBlackMoveAbandonPromotionGuard(board, moves[i], pawns[p]);
    if (!abandons) return false;
  }
  return true;
}

// Step 3 of FindKingRouteStoppable: -1 when the solve is stopped (or a
// manual request addresses a shallower ply), else 0 to go on.
int HonourControlRequests(const TChessboard* board) {
  return PollSolveControl(board, NODE_PAUSE_STEP_MS) == TControlVerdict::GoOn ? 0 : -1;
}

// Step 10: the first alternative first step after which Black has no check.
void PreferStepWithoutBlackCheck(TChessboard* board, std::uint8_t* route, const std::uint8_t* allowed) {
  TShortSquareList alternatives;
  ListAlternativeRouteSteps(&alternatives, route, allowed);
  if (alternatives.m_ucCount < 2) return;
  const int start = route[0];
  for (const std::uint8_t a : alternatives) {
    TChessboard* mover = board;
    if (!board->IsWhiteToMove()) {
      mover = MakeBlackPassOnChildSlot(board);
      if (mover == nullptr) return;
    }
    TChessboard* child = CopyIntoChildSlot(mover);
    if (child == nullptr) return;
    TMove step = MakeMove(start, a);
    if (MakeWhiteMove(child, step) == MAKE_MOVE_REFUSED) continue;
    if (!HasBlackCheckingMove(child)) {
      route[1] = a;
      return;
    }
  }
}

}  // namespace

std::uint8_t ChooseWhiteKingApproachStep(TChessboard* board) {
  // Step 1: the plain approach map.
  const std::uint8_t step = FindWhiteKingPathStep(board);
  if ((step & 0x80) == 0) return step;
  // Steps 2 and 3: the same map, where Black's remaining ways to a square may
  // all give up the guard of a promotion square.
  std::uint8_t allowed[64];
  BuildKingApproachMap(board, allowed, DoAllLinesAbandonPromotionGuard);
  return FirstStepTowardBlackKing(board, allowed);
}

std::int8_t FindKingRouteStoppable(TChessboard* board, int startFile, int startRank, int targetFile, int targetRank,
                                   const std::uint8_t* allowed, std::uint8_t* route, const TSharedRouteMap* routeMap) {
  const int start = SquareAt(startFile, startRank);
  const int target = SquareAt(targetFile, targetRank);
  // Step 1: the route starts on its start square; at the target it is done.
  route[0] = static_cast<std::uint8_t>(start);
  if (start == target) return 1;
  // Step 2: the steps the shared route map lists for the start, if any.
  TShortSquareList listed;
  const bool hasList = routeMap != nullptr && routeMap->Lookup(start, &listed);
  // Step 3: honour a stop or a manual request.
  if (HonourControlRequests(board) < 0) return -1;
  // Steps 4 and 5: the shortest route through each allowed step, in the preferred order, cut at the best length so far.
  int steps[8];
  const int n = KingStepsToward(start, target, steps);
  int best = -1;
  std::uint8_t bestRoute[ROUTE_CAPACITY];
  for (int i = 0; i < n; ++i) {
    const int next = steps[i];
    if (best >= 0 && KingDistance(next, target) >= best) continue;
    if (hasList && !listed.Contains(static_cast<std::uint8_t>(next))) continue;
    if (!IsRouteSquareAllowed(board, allowed, next)) continue;
    std::uint8_t candidate[ROUTE_CAPACITY];
    candidate[0] = static_cast<std::uint8_t>(start);
    const int length = FindKingRoute(board, FileOf(next), RankOf(next), targetFile, targetRank, allowed, candidate, 1,
                                     routeMap, best >= 0 ? best : NO_LIMIT);
    if (length >= 0 && (best < 0 || length < best)) {
      best = length;
      for (int k = 0; k < best; ++k) bestRoute[k] = candidate[k];
    }
  }
  // Steps 6 and 7: no route, or take the best one; two squares or fewer need no choice of first step.
  if (best < 0) return -1;
  for (int k = 0; k < best; ++k) route[k] = bestRoute[k];
  if (best <= 2) return static_cast<std::int8_t>(best);
  // Step 8: the White king is put on an empty start for the trial moves.
  const TFigureCode onStart = board->m_ucSquares[start];
  if (onStart != EMPTY && onStart != WHITE_KING) return static_cast<std::int8_t>(best);
  const int whiteKing = board->WhiteKingSquare();
  const bool moveKing = onStart == EMPTY;
  if (moveKing) {
    board->m_ucSquares[whiteKing] = EMPTY;
    board->m_ucSquares[start] = WHITE_KING;
    board->m_cWhiteKingFile = static_cast<std::int8_t>(startFile);
    board->m_cWhiteKingRank = static_cast<std::int8_t>(startRank);
  }
  // Steps 9 and 10: prefer a first step after which Black has no check; the king goes back.
  PreferStepWithoutBlackCheck(board, route, allowed);
  if (moveKing) {
    board->m_ucSquares[start] = EMPTY;
    board->m_ucSquares[whiteKing] = WHITE_KING;
    board->m_cWhiteKingFile = static_cast<std::int8_t>(FileOf(whiteKing));
    board->m_cWhiteKingRank = static_cast<std::int8_t>(RankOf(whiteKing));
  }
  return static_cast<std::int8_t>(best);
}

bool CollectMobileBlackPawns(const TChessboard* board, int count, const std::uint8_t* squares, const std::uint8_t* mask,
                             TShortSquareList* out) {
  // Down the pawn's file: an empty square or the White king frees it, Black
  // pawns are looked past, anything else (or the edge) blocks it.
  const auto walkDown = [&](int pawn) {
    for (int s = pawn - 8; s >= 0; s -= 8) {
      const TFigureCode code = board->m_ucSquares[s];
      if (code == EMPTY || code == WHITE_KING) {
        out->Add(static_cast<std::uint8_t>(pawn));
        return;
      }
      if (code != BLACK_PAWN) return;
    }
  };
  for (int i = 0; i < count; ++i) {
    const int a = squares[i];
    if (mask[a] != 0 && board->m_ucSquares[a] == BLACK_PAWN) walkDown(a);
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        const int f = FileOf(a) + df;
        const int r = RankOf(a) + dr;
        if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
        const int b = SquareAt(f, r);
        if (board->m_ucSquares[b] == BLACK_PAWN && mask[b] != 0) walkDown(b);
      }
  }
  return out->m_ucCount > 0;
}

std::uint8_t FindNearestListedSquare(const TSquareList<64>& list, int square) {
  std::uint8_t nearest = list.m_ucSquares[0];
  for (const std::uint8_t s : list)
    if (KingDistance(s, square) < KingDistance(nearest, square)) nearest = s;
  return nearest;
}
