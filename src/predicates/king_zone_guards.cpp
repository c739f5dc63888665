/*
 * Finds the White men that cover the squares around the Black king and tests whether Black can
 * capture them. Two routines share one collecting loop and differ only in the filter on figure
 * codes; a third stops at the first sole guard that Black can go after. The last takes a filled
 * set and looks for a capture of any man on it.
 */
#include "predicates/king_zone_guards.h"

#include "board/attacker_lists.h"
#include "board/square_attacks.h"
#include "predicates/uncapturable_checks.h"

namespace {

// The order decides which guard FindLoneAttackableGuardOfKingZone returns, since it stops at the
// first match.
constexpr int KING_ZONE_ORDER[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
constexpr TFigureCode FIRST_LINE_PIECE = 0x43;
constexpr TFigureCode LAST_LINE_PIECE = 0x4F;

template <typename Keep>
TShortSquareList* ListGuards(const TChessboard* board, TShortSquareList* set, Keep keep) {
  set->Clear();
  for (const auto& d : KING_ZONE_ORDER) {
    const int f = board->m_cBlackKingFile + d[0];
    const int r = board->m_cBlackKingRank + d[1];
    if (!OnBoard(f, r)) continue;
    TAttackerList list;
    const int n = ListWhiteAttackersForExchange(board, f, r, list);
    for (int i = 0; i < n; ++i) {
      // Entries from ATTACKER_PINNED up carry flags; skipping them leaves plain square numbers
      // that can index the board directly.
      if (list[i] >= ATTACKER_PINNED) continue;
      if (keep(board->m_ucSquares[list[i]])) set->Add(list[i]);
    }
  }
  return set;
}

int DirectEntries(const TAttackerList& list, int n) {
  int direct = 0;
  for (int i = 0; i < n; ++i)
    if (list[i] < ATTACKER_PINNED) ++direct;
  return direct;
}

}  // namespace

TShortSquareList* ListWhiteGuardsOfBlackKingZone(const TChessboard* board, TShortSquareList* set) {
  return ListGuards(board, set, [](TFigureCode code) { return code != WHITE_PAWN; });
}

TShortSquareList* ListWhiteLineGuardsOfBlackKingZone(const TChessboard* board, TShortSquareList* set) {
  return ListGuards(board, set, [](TFigureCode code) { return code >= FIRST_LINE_PIECE && code <= LAST_LINE_PIECE; });
}

TShortSquareList* FindLoneAttackableGuardOfKingZone(TChessboard* board, TShortSquareList* set) {
  set->Clear();
  const int king = board->BlackKingSquare();
  for (const auto& d : KING_ZONE_ORDER) {
    const int f = board->m_cBlackKingFile + d[0];
    const int r = board->m_cBlackKingRank + d[1];
    if (!OnBoard(f, r)) continue;
    TAttackerList guards;
    // Flagged entries count too, so a second man listed as pinned already means the guard is not
    // alone.
    if (ListWhiteAttackersForExchange(board, f, r, guards) != 1) continue;
    const int g = guards[0] & ATTACKER_SQUARE_MASK;
    const int gf = FileOf(g), gr = RankOf(g);
    TAttackerList attackers;
    // The inner call fills the list before DirectEntries reads it through its reference.
    const int direct = DirectEntries(attackers, ListBlackAttackersForExchange(board, gf, gr, attackers));
    bool qualifies;
    // Next to the king, a guard White does not protect qualifies with no further Black man needed;
    // a protected one needs two direct entries. Farther away, one is enough.
    if (KingDistance(g, king) == 1)
      qualifies = !IsSquareAttackedByWhite(board, gf, gr) || direct >= 2;
    else
      qualifies = direct >= 1;
    if (!qualifies) continue;
    if (board->m_ucSquares[g] == WHITE_QUEEN && CanFigureGiveUncapturableCheck(board, g, 0)) continue;
    set->Add(static_cast<std::uint8_t>(g));
    return set;
  }
  return set;
}

bool CanBlackTakeListedMan(const TChessboard* board, const TShortSquareList& set) {
  const int king = board->BlackKingSquare();
  for (const std::uint8_t s : set) {
    std::uint8_t attacker;
    if (FindUnpinnedBlackAttacker(board, FileOf(s), RankOf(s), &attacker)) return true;
    // The king can take a neighbouring man only if White does not attack its square. An empty set
    // gives false.
    if (KingDistance(s, king) == 1 && !IsSquareAttackedByWhite(board, FileOf(s), RankOf(s))) return true;
  }
  return false;
}
