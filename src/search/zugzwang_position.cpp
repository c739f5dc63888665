/*
 * Prepares a position for zugzwang play. It first settles the heuristic word and its key, then
 * tries the moves of the Black pawns on child slots and notes the pawns that can free Black from a
 * quick mate.
 */
#include "search/zugzwang_position.h"

#include "board/chessboard.h"
#include "board/child_slot_copy.h"
#include "board/figure_counts.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "predicates/side_move_lists.h"
#include "search/quicker_mate_probes.h"

namespace {

// The array has 24 bytes and the last one holds the count, so 23 squares fit.
constexpr int kMaxPawns = 23;

// Some move of the pawn leaves the position without a quick White mate.
bool PawnMoveReleases(TChessboard* pos, int square) {
  TMove moves[MAX_MOVES];
  const int count = GenerateBlackFigureMoves(pos, square, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyToChildSlot(pos);
    TMove move = moves[i];
    const std::uint8_t made = MakeBlackMove(child, move, false);
    // A refused move does not count, so a pawn without a playable move releases nothing.
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL || !LookForQuickerMate<11>(child)) return true;
  }
  return false;
}

}  // namespace

void PrepareZugzwangPosition(TChessboard* pos, std::uint8_t (&pawns)[24]) {
  pos->m_uiSpecialHeuristics = 0;
  if (CountBlackKingFlightsKingLifted(pos) <= 1 && CountWhiteOfficers(pos) > 1)
    pos->m_uiSpecialHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
  pos->m_iHeuristicsKey = ComputeHeuristicsKey(pos);
  // Unused entries stay 0, which is also a square number, so a reader must go by the count in the
  // last byte.
  for (std::uint8_t& p : pawns) p = 0;
  int count = 0;
  for (int square = 0; square < 64 && count < kMaxPawns; ++square)
    if (pos->m_ucSquares[square] == BLACK_PAWN && PawnMoveReleases(pos, square))
      pawns[count++] = static_cast<std::uint8_t>(square);
  pawns[23] = static_cast<std::uint8_t>(count);
}
