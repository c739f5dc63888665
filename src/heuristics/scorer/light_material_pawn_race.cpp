// In light material White's plan rests on one advanced pawn: replies that
// take it, bring the king or a knight nearer to the square in front of it or
// newly guard its path are tried earlier; replies that give up the guard
// later.

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/square_attacks.h"
#include "heuristics/scorer/rule_families.h"
#include "predicates/mate_threat_services.h"
#include "predicates/white_king_neighbourhood.h"

namespace {

constexpr int kOnlyPawnTaken = 10;
constexpr int kSeventhRankPawnTaken = 5;

void PawnTakenRule(TScorerCall& call, int pawn) {
  TReplyFacts& r = call.m_Reply;
  if (call.m_pNode->m_ucFigureCounts[FC_WHITE_PAWNS] == 1) {
    r.m_shPrimary -= kOnlyPawnTaken;
    return;
  }
  if (RankOf(pawn) != 6) return;
  // Taken by a man coming straight down from the promotion square: White
  // may take back there.
  if (r.m_iFrom == pawn + 8 && IsSquareAttackedByWhite(r.m_pChild, FileOf(pawn), 6)) return;
  r.m_shPrimary -= kSeventhRankPawnTaken;
}

// Black guards the square in front of the pawn, its king left aside. With
// the king next to that square, the king's guard counts when White cannot
// simply push past it.
bool IsStopSquareGuarded(TScorerCall& call, int pawn) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const int stop = pawn + 8;
  const TFigureCode pawnCode = child->m_ucSquares[pawn];
  child->m_ucSquares[pawn] = EMPTY;
  const bool guarded = IsSquareAttackedByBlackWithoutKing(child, FileOf(stop), RankOf(stop));
  child->m_ucSquares[pawn] = pawnCode;
  if (guarded || KingDistance(child->BlackKingSquare(), stop) > 1) return guarded;
  if (call.m_Pass.m_bAdvancedWhitePawnStopAttacked && r.m_MovedMan != BLACK_KING) return true;
  if (child->m_cWhiteKingChecker >= 0) return true;
  if (!IsWhiteKingBesideFileOnUpperRanks(child, FileOf(pawn), RankOf(pawn))) return true;
  return !call.m_Call.m_bShallow && CanBlackGiveCheck(child);
}

// White cannot win the man on its new square: no attacker, or only the king
// against a defended man.
bool IsMovedManSafe(const TChessboard* child, int to) {
  TAttackerList list;
  const std::uint8_t n = ListWhiteAttackersForExchange(child, FileOf(to), RankOf(to), list);
  if (n == 0) return true;
  std::uint8_t defender;
  return n == 1 && FindBlackDefenderOfSquare(child, FileOf(to), RankOf(to), &defender) != 0 &&
         KingDistance(child->WhiteKingSquare(), to) == 1;
}

void PawnStandsRule(TScorerCall& call, int pawn) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const int stop = pawn + 8;
  int d = 0;
  if (r.m_MovedMan == BLACK_KING || r.m_MovedMan == BLACK_KNIGHT)
    d = KingDistance(r.m_iTo, stop) - KingDistance(r.m_iFrom, stop);
  const int a0 = IsSquareAttackedByBlack(child, FileOf(pawn), RankOf(pawn)) ? 1 : 0;
  const int a1 = IsStopSquareGuarded(call, pawn) ? 1 : 0;
  const int was0 = call.m_Pass.m_bAdvancedWhitePawnAttacked ? 1 : 0;
  const int was1 = call.m_Pass.m_bAdvancedWhitePawnStopAttacked ? 1 : 0;
  d += 4 * (2 * (was1 - a1) + was0 - a0);
  if (d >= 0 || IsMovedManSafe(child, r.m_iTo)) r.m_shSecondary = static_cast<std::int16_t>(r.m_shSecondary + d);
}

}  // namespace

void ScoreLightMaterialPawnRace(TScorerCall& call) {
  if (!LightMaterialPawnRaceApplies(call)) return;
  const int pawn = call.m_Pass.m_ucAdvancedWhitePawn;
  if (call.m_Reply.m_pChild->m_ucSquares[pawn] != WHITE_PAWN)
    PawnTakenRule(call, pawn);
  else
    PawnStandsRule(call, pawn);
}
