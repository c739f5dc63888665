/*
 * Supplies the sea-snake code with what it needs at a node: the place of the pendulum piece, moves
 * tried on a child board, move lists, the probe map with king routes over it, and the mating move.
 * Squares and piece come from the pattern settings of the board's context. AllowedOfMap turns a
 * cached probe map into the per-square codes that KingRoute walks on, so a map has to be fetched
 * before routes can be asked for. The last functions switch the heuristic off, for a scope or for
 * good, and keep the heuristics key in line with the flag.
 */
#include "heuristics/sea_snake/node_pattern.h"

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/side_moves_in_spill_room.h"
#include "board/special_heuristic_bits.h"
#include "predicates/king_route_search.h"
#include "predicates/side_move_lists.h"
#include "search/candidate_services.h"
#include "search/mate_in_one.h"

namespace sea_snake {

std::uint8_t LocatePendulumPiece(const TChessboard* board) {
  const TSeaSnakeData& d = PatternOf(board);
  const std::uint8_t p2 = SquareOf(d.m_cPendulumSquare2), p1 = SquareOf(d.m_cPendulumSquare1);
  // Must come before the comparisons, since an EMPTY piece would match any vacant pendulum square.
  if (d.m_ucPendulumPiece == EMPTY) return NO_SQUARE;
  if (p2 != NO_SQUARE && board->m_ucSquares[p2] == d.m_ucPendulumPiece) return p2;
  if (p1 != NO_SQUARE && board->m_ucSquares[p1] == d.m_ucPendulumPiece) return p1;
  if (p1 == NO_SQUARE || p2 == NO_SQUARE) return NO_SQUARE;
  // The relocation looks beside the first pendulum square before the second.
  const std::uint8_t record[5] = {p1, p2, SquareOf(d.m_cApproachSquare), d.m_ucTurnBackSquare, d.m_ucPendulumPiece};
  return RelocateTrackedPiece(board, record);
}

// Null means that there was no child board or that the move was refused; the short circuit keeps
// MakeWhiteMove away from a null child.
TChessboard* TryWhiteMove(TChessboard* board, TMove move) {
  TChessboard* child = CopyIntoChildSlot(board);
  return child == nullptr || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED ? nullptr : child;
}

// Only a move that was fully made yields a child. The flag lets the caller tell a doubtful move
// from a refused one, as both return null.
TChessboard* TryBlackMove(TChessboard* board, TMove move, bool* doubtful) {
  if (doubtful != nullptr) *doubtful = false;
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return nullptr;
  const std::uint8_t made = MakeBlackMove(child, move, false);
  if (made == MAKE_MOVE_DOUBTFUL && doubtful != nullptr) *doubtful = true;
  return made == MAKE_MOVE_MADE ? child : nullptr;
}

// Straight into the list: this runs at every sea-snake node.
int ListAllWhiteMoves(const TChessboard* board, TMove* out) { return ListSideMovesInSpillRoom<true>(board, out); }

int ListLegalBlackMoves(TChessboard* board, TMove* out) {
  // Illegal moves are dropped from out itself, and the count is passed as a byte, so the raw list
  // may not exceed 255 moves.
  return DropIllegalBlackMoves(board, out, static_cast<std::uint8_t>(ListSideMovesInSpillRoom<false>(board, out)));
}

// Folds three cases into 255: no map, a square off the board, and a negative entry.
std::uint8_t TAllowedSquares::RouteValue(int square) const {
  if (m_pMap == nullptr || !IsSquare(square)) return 255;
  const std::int8_t v = m_pMap->m_cRouteLength[square];
  return v < 0 ? 255 : static_cast<std::uint8_t>(v);
}

std::uint8_t TAllowedSquares::RouteNext(int square) const {
  if (m_pMap == nullptr || !IsSquare(square)) return NO_SQUARE;
  const std::int8_t v = m_pMap->m_cRouteNext[square];
  return IsSquare(v) ? static_cast<std::uint8_t>(v) : NO_SQUARE;
}

TAllowedSquares AllowedOfMap(std::shared_ptr<TSquareProbeMap> map) {
  TAllowedSquares allowed;
  if (map == nullptr) return allowed;
  for (const int s : board_geometry::kAllSquares) {
    const std::int8_t v = map->m_cMap[s];
    // Positive values pass unchanged, -1 becomes the code for squares allowed unless a pawn guards
    // them, and 0 or any other negative closes the square. m_cOpen keeps the raw value, so 2 stays
    // 2 in both arrays while -1 survives only there.
    allowed.m_ucSquares[s] = v > 0 ? static_cast<std::uint8_t>(v) : v == -1 ? ROUTE_ALLOWED_UNLESS_PAWN_GUARD : 0;
    allowed.m_cOpen[s] = v;
  }
  // Moved only after the loop, which still reads through the pointer.
  allowed.m_pMap = std::move(map);
  allowed.m_bAny = true;
  return allowed;
}

namespace {

template <bool Build>
TAllowedSquares ProbeMapOf(TChessboard* board) {
  const TSeaSnakeData& d = PatternOf(board);
  const std::uint8_t p2 = SquareOf(d.m_cPendulumSquare2), p1 = SquareOf(d.m_cPendulumSquare1);
  TChessProblem* problem = ProblemOf(board);
  // An unset pendulum square, or a problem without a map cache, gives an empty result instead of
  // an error.
  if (p2 == NO_SQUARE || p1 == NO_SQUARE || problem == nullptr || problem->m_mapSquareProbes == nullptr) return {};
  // The lookup may extend the entry on this thread's child slots.
  const TChessboard saved = *board;
  auto map = Build ? GetSquareProbeMapCached(*problem->m_mapSquareProbes, board, p2, p1)
                   : FindSquareProbeMapInCache(*problem->m_mapSquareProbes, board, p2, p1);
  *board = saved;
  return AllowedOfMap(std::move(map));
}

}  // namespace

// LookUpProbeMap takes only what the cache can find, while TakeProbeMap goes through the call that
// may build the map.
TAllowedSquares LookUpProbeMap(TChessboard* board) { return ProbeMapOf<false>(board); }
TAllowedSquares TakeProbeMap(TChessboard* board) { return ProbeMapOf<true>(board); }

int KingRouteLength(const TChessboard* board, int from, int to, const TAllowedSquares& allowed) {
  // The route itself is discarded; the buffer is there because the search writes its squares.
  std::uint8_t route[ROUTE_CAPACITY];
  return KingRoute(board, from, to, allowed, route);
}

int KingRoute(const TChessboard* board, int from, int to, const TAllowedSquares& allowed, std::uint8_t* route) {
  // Returns -1 when no map was obtained or either square is unset. The caller's route array must
  // hold ROUTE_CAPACITY squares.
  if (!allowed.m_bAny || !IsSquare(from) || !IsSquare(to)) return -1;
  return FindKingRoute(board, FileOf(from), RankOf(from), FileOf(to), RankOf(to), allowed.m_ucSquares, route, 0,
                       nullptr, NO_ROUTE_LIMIT);
}

bool FindMatingMove(TChessboard* board, TMove* out) {
  // The yes-or-no test runs first, so moves are listed and tried one by one only when a mate
  // exists.
  if (board->m_usPliesLeft == 0 || !IsWhiteMateInOne(board)) return false;
  TMove moves[MAX_MOVES + FIGURE_MOVE_ROOM];
  const int count = ListAllWhiteMoves(board, moves);
  for (int i = 0; i < count; ++i) {
    const TMove m = moves[i];
    // Squares are numbered along the ranks, so an ordinary king step changes the number by 1, 7, 8
    // or 9; a difference of 2, as in e1 (4) to g1 (6), can only be castling.
    const bool castling =
        board->m_ucSquares[m.m_ucFrom] == WHITE_KING && (m.m_ucTo - m.m_ucFrom == 2 || m.m_ucFrom - m.m_ucTo == 2);
    const bool mates = castling                 ? IsMatingCastling(board, m.m_ucTo)
                       : m.PromotionKind() != 0 ? IsMatingPromotion(board, m.m_ucFrom, m.m_ucTo, m.PromotionKind())
                                                : IsMatingMoveBySquares(board, m.m_ucFrom, m.m_ucTo);
    if (mates) {
      *out = MakeMove(m.m_ucFrom, m.m_ucTo, m.PromotionKind());
      return true;
    }
  }
  // *out has not been written on this path.
  return false;
}

// The flag word and key are saved before the body changes them. The key is recomputed after the
// flag is cleared, because it has to reflect the new word.
TSeaSnakeOff::TSeaSnakeOff(TChessboard* board)
    : m_pBoard(board), m_uWord(board->m_uiSpecialHeuristics), m_iKey(board->m_iHeuristicsKey) {
  board->m_uiSpecialHeuristics &= ~SH_SEASNAKE;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}
// Puts back the saved values, so changes made to either field during the scope are lost; the board
// must outlive this object.
TSeaSnakeOff::~TSeaSnakeOff() {
  m_pBoard->m_uiSpecialHeuristics = m_uWord;
  m_pBoard->m_iHeuristicsKey = m_iKey;
}

// The lasting counterpart of TSeaSnakeOff: nothing is saved, so the flag stays cleared on this
// board.
void ClearSeaSnake(TChessboard* board) {
  board->m_uiSpecialHeuristics &= ~SH_SEASNAKE;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}

}  // namespace sea_snake
