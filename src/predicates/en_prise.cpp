#include "predicates/en_prise.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/attacker_xray_lists.h"

namespace {

constexpr int NO_VALUE = 99;
// The low seven bits of a defender entry: a pinned defender reads 64 or more.
constexpr std::uint8_t DEFENDER_ENTRY_MASK = 0x7F;

int ValueOn(const TChessboard* board, int square) { return FigureValueByType[KindOf(board->m_ucSquares[square])]; }

// The White pawn on t has just stepped two squares: a Black pawn beside it
// takes it en passant (the pin rule asked) on a square White cannot retake
// by a pawn and either does not guard at all or cannot hold against pawns on
// both sides.
bool WinsByEnPassant(const TChessboard* board, int t) {
  const TMove last = board->m_LastMove;
  if (board->m_ucSquares[t] != WHITE_PAWN || RankOf(t) != 3 || last.m_ucFrom != t - 16 ||
      board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0)
    return false;
  const int f = FileOf(t), passed = t - 8;
  bool taker = false;
  int besides = 0;
  for (const int df : {-1, 1}) {
    if (f + df < 0 || f + df > 7 || !IsBlackPawnCode(board->m_ucSquares[t + df])) continue;
    ++besides;
    taker = taker || PinRuleAllowsBlackMove(board, t + df, passed);
  }
  if (!taker || IsSquareCoveredByWhitePawn(board, f, 2)) return false;
  return !IsSquareAttackedByWhite(board, f, 2) || besides == 2;
}

}  // namespace

bool IsMovedFigureEnPrise(const TChessboard* board) {
  const int t = board->m_LastMove.m_ucTo;
  const TFigureCode mover = board->m_ucSquares[t];
  // Step 1: a Black man other than the king that did not take a man worth as much.
  if (!IsBlack(mover) || mover == BLACK_KING) return false;
  const int moverValue = FigureValueByType[KindOf(mover)];
  if (board->m_pParent != nullptr) {
    const TFigureCode taken = board->m_pParent->m_ucSquares[t];
    if (taken != EMPTY && FigureValueByType[KindOf(taken)] >= moverValue) return false;
  }
  // Step 2: the unpinned White men (the king too) that attack it.
  TAttackerList attackers;
  const int attackerCount = ListUnpinnedWhiteAttackersWithKing(board, FileOf(t), RankOf(t), attackers);
  if (attackerCount == 0) return false;
  // Step 3: an attacker worth less than the mover wins it.
  for (int i = 0; i < attackerCount; ++i)
    if (ValueOn(board, attackers[i] & ATTACKER_SQUARE_MASK) < moverValue) return true;
  // Step 4: the Black defenders; a lone attacker never wins a man next to the Black king.
  TAttackerList defenders;
  int defenderCount;
  if (attackerCount == 1) {
    if (KingDistance(board->BlackKingSquare(), t) == 1) return false;
    defenderCount = attackers[0] == board->WhiteKingSquare()
                        ? ListBlackAttackersWithXRays(board, FileOf(t), RankOf(t), defenders)
                        : ListUnpinnedBlackAttackersWithXRays(board, FileOf(t), RankOf(t), defenders);
  } else {
    defenderCount = ListUnpinnedBlackAttackersWithXRays(board, FileOf(t), RankOf(t), defenders);
  }
  // Step 5: undefended it is lost; with as many defenders as attackers it is held.
  if (defenderCount == 0) return true;
  if (defenderCount >= attackerCount) return false;
  // Step 6: lost when the dearest attacker is worth no more than the cheapest defender.
  int dearestAttacker = -1;
  for (int i = 0; i < attackerCount; ++i) {
    if (attackers[i] >= 64) continue;
    const int value = ValueOn(board, attackers[i]);
    if (value > dearestAttacker) dearestAttacker = value;
  }
  int cheapestDefender = NO_VALUE;
  for (int i = 0; i < defenderCount; ++i) {
    const int entry = defenders[i] & DEFENDER_ENTRY_MASK;
    if (entry >= 64) continue;
    const int value = ValueOn(board, entry);
    if (value < cheapestDefender) cheapestDefender = value;
  }
  return dearestAttacker <= cheapestDefender;
}

bool CanBlackWinLastMovedWhiteMan(const TChessboard* board) {
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr) return false;
  const TMove last = board->m_LastMove;
  const int t = last.m_ucTo;
  // Step 1: a capture has paid for the man.
  if (!last.IsNull() && parent->m_ucSquares[t] != EMPTY) return false;
  // Step 2: en passant.
  if (WinsByEnPassant(board, t)) return true;
  // Step 3: neither the Black king beside it nor another Black man attacks it.
  const int f = FileOf(t), r = RankOf(t);
  if (KingDistance(board->BlackKingSquare(), t) > 1 && !IsSquareAttackedByBlackWithoutKing(board, f, r)) return false;
  TAttackerList attackers;
  const int attackerCount = ListUnpinnedBlackAttackersWithKingAndXRays(board, f, r, attackers);
  const bool whiteKingBeside = KingDistance(board->WhiteKingSquare(), t) == 1;
  // Step 4: a White man guards it.
  std::uint8_t defender = 0;
  if (FindUnpinnedWhiteAttacker(board, f, r, &defender)) {
    if (whiteKingBeside || attackerCount < 2) return false;
    int cheapest = NO_VALUE;
    for (int i = 0; i < attackerCount; ++i)
      if ((attackers[i] & ATTACKER_BEHIND) == 0 && ValueOn(board, attackers[i] & ATTACKER_SQUARE_MASK) < cheapest)
        cheapest = ValueOn(board, attackers[i] & ATTACKER_SQUARE_MASK);
    return ValueOn(board, defender) >= cheapest;
  }
  // Step 5: unguarded, the White king beside it holds it against one attacker.
  return !whiteKingBeside || attackerCount >= 2;
}

bool IsLastMovedWhitePieceEnPrise(const TChessboard* board) {
  const int t = board->m_LastMove.m_ucTo;
  const TFigureCode mover = board->m_ucSquares[t];
  // Step 1: a White man other than the king.
  if (!IsWhite(mover) || mover == WHITE_KING) return false;
  const int moverValue = FigureValueByType[KindOf(mover)];
  // Step 2: a man that took a dearer one has paid for itself.
  if (board->m_pParent != nullptr) {
    const TFigureCode taken = board->m_pParent->m_ucSquares[t];
    if (taken != EMPTY && FigureValueByType[KindOf(taken)] > moverValue) return false;
  }
  // Step 3: the Black men, the king first, that can take it.
  TAttackerList attackers;
  const int attackerCount = ListUnpinnedBlackAttackersWithKing(board, FileOf(t), RankOf(t), attackers);
  if (attackerCount == 0) return false;
  // Step 4: a cheaper attacker wins it.
  int dearestAttacker = 0;
  for (int i = 0; i < attackerCount; ++i) {
    const int value = ValueOn(board, attackers[i] & ATTACKER_SQUARE_MASK);
    if (value < moverValue) return true;
    if (value > dearestAttacker) dearestAttacker = value;
  }
  // Step 5: its defenders; a lone attacker never wins a man the White king guards.
  TAttackerList defenders;
  int defenderCount;
  if (attackerCount == 1) {
    if (KingDistance(board->WhiteKingSquare(), t) == 1) return false;
    const bool kingTakes = (attackers[0] & ATTACKER_SQUARE_MASK) == board->BlackKingSquare();
    defenderCount = kingTakes ? ListWhiteAttackersWithXRays(board, FileOf(t), RankOf(t), defenders)
                              : ListUnpinnedWhiteAttackersWithXRays(board, FileOf(t), RankOf(t), defenders);
  } else {
    defenderCount = ListUnpinnedWhiteAttackersWithXRays(board, FileOf(t), RankOf(t), defenders);
  }
  // Step 6: undefended it is lost; as many defenders as attackers hold it.
  if (defenderCount == 0) return true;
  if (attackerCount <= defenderCount) return false;
  // Step 7: lost when no attacker is dearer than the cheapest free defender.
  // Every defender pinned leaves none to retake: lost.
  int cheapestDefender = NO_VALUE;
  for (int i = 0; i < defenderCount; ++i) {
    if ((defenders[i] & ATTACKER_PINNED) != 0) continue;
    const int value = ValueOn(board, defenders[i] & ATTACKER_SQUARE_MASK);
    if (value < cheapestDefender) cheapestDefender = value;
  }
  return dearestAttacker <= cheapestDefender;
}

TFigureCode CheapestWhiteAttackerCode(const TChessboard* board, int file, int rank) {
  TAttackerList attackers;
  const int count = ListUnpinnedWhiteAttackers(board, file, rank, attackers);
  int best = -1;
  int bestValue = NO_VALUE;
  for (int i = 0; i < count; ++i) {
    if (attackers[i] >= 64) continue;
    const int value = ValueOn(board, attackers[i]);
    if (value < bestValue) {
      bestValue = value;
      best = attackers[i];
    }
  }
  return best < 0 ? EMPTY : board->m_ucSquares[best];
}
