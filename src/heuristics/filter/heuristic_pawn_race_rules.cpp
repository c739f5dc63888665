// The heuristic path's closing rules of a Black pawn race: a White figure
// left to the Black king, and the White king taking a pawn out of a chain.

#include "board/attacker_lists.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/filter/heuristic_rules.h"

bool CanBlackTakeWhiteFigure(TChessboard* board) {
  const int bk = board->BlackKingSquare();
  const int checker = board->m_cBlackKingChecker;
  for (int s = 0; s < 64; ++s) {
    const TFigureCode man = board->m_ucSquares[s];
    if (!IsWhite(man) || man == WHITE_KING || man == WHITE_PAWN) continue;
    const bool next = KingDistance(bk, s) == 1;
    if (checker != CHECKER_NONE && checker != s) {
      // In check from another man only the king can take.
      if (!next) continue;
      const TSquareLift lift(board, bk);
      if (!IsSquareAttackedByWhiteScanning(board, FileOf(s), RankOf(s))) return true;
      continue;
    }
    if (next && !IsSquareAttackedByWhite(board, FileOf(s), RankOf(s))) return true;
    std::uint8_t attacker = 0;
    if (FindUnpinnedBlackAttacker(board, FileOf(s), RankOf(s), &attacker)) return true;
  }
  return false;
}

namespace {

// Attacked by a White man other than the king (x-rays not counted).
bool IsSquareGuardedByWhiteMen(const TChessboard* board, int file, int rank) {
  TAttackerList attackers;
  const int n = ListWhiteAttackersForExchange(board, file, rank, attackers);
  const int wk = board->WhiteKingSquare();
  for (int i = 0; i < n; ++i)
    if (!(attackers[i] & ATTACKER_BEHIND) && (attackers[i] & ATTACKER_SQUARE_MASK) != wk) return true;
  return false;
}

}  // namespace

bool DoesWhiteControlSquareInRectangle(const TChessboard* board, int firstFile, int lastFile, int lastRank) {
  const int bk = board->BlackKingSquare(), wk = board->WhiteKingSquare();
  for (int f = firstFile; f <= lastFile; ++f)
    for (int r = 0; r <= lastRank; ++r) {
      if (IsSquareAttackedByBlackWithoutKing(board, f, r)) continue;
      const int s = SquareAt(f, r);
      const bool blackNear = KingDistance(bk, s) == 1, whiteNear = KingDistance(wk, s) == 1;
      if (blackNear) {
        if (whiteNear) {
          if (IsSquareGuardedByWhiteMen(board, f, r)) return true;
          continue;
        }
        TAttackerList attackers;
        const int n = ListWhiteAttackersForExchange(board, f, r, attackers);
        bool plain = false;
        for (int i = 0; i < n; ++i) plain = plain || !(attackers[i] & (ATTACKER_PINNED | ATTACKER_BEHIND));
        if (n >= 2 && plain) return true;
      } else if (whiteNear || IsSquareGuardedByWhiteMen(board, f, r)) {
        return true;
      }
    }
  return false;
}

void ApplyPawnRaceClosingRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c) {
  if (f.m_ucPawnRaceClass == 0) return;
  TChessboard* N = call.m_pBoard;
  // Rule W3: a White figure left where Black takes it.
  if (CanBlackTakeWhiteFigure(c.C)) c.AddP(5);
  // Rule W4: the king takes a pawn of a chain that Black guards neither way.
  if ((N->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) && N->m_ucFigureCounts[FC_WHITE_ROOKS] > 0 &&
      c.chMovedFigure == WHITE_KING && c.chCaptured == BLACK_PAWN && c.m_iTo >= 8 && c.m_iTo < 56) {
    const int below = c.m_iTo - 8, above = c.m_iTo + 8;
    if (N->m_ucSquares[below] == BLACK_PAWN && N->m_ucSquares[above] == BLACK_PAWN &&
        !IsSquareAttackedByBlack(c.C, FileOf(below), RankOf(below)) &&
        !IsSquareAttackedByBlack(c.C, FileOf(above), RankOf(above)))
      c.AddP(3);
  }
  // Rule W5: the king steps aside past a Black pawn while the next file's
  // pawn is held below.
  const int ff = FileOf(c.m_iFrom), tf = FileOf(c.m_iTo), tr = RankOf(c.m_iTo);
  if (c.chMovedFigure != WHITE_KING || c.IsCapture() || c.m_iTo < 16 || tf == ff) return;
  const int g = 2 * tf - ff;
  if (g < 0 || g > 7) return;
  if (c.C->m_ucSquares[SquareAt(g, tr - 1)] == BLACK_PAWN && c.C->m_ucSquares[SquareAt(ff, tr)] == BLACK_PAWN &&
      !IsSquareAttackedByBlack(N, ff, tr) && DoesWhiteControlSquareInRectangle(c.C, g, g, tr - 2))
    c.AddP(1);
}
