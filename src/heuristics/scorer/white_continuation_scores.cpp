/*
 * Scores what White has in hand after a Black reply, and what it stands to lose beside its king.
 * The continuation search tries White moves and splits them by check: quiet ones are tested with a
 * Black pass, checks against every evasion. The neighbour scores make no search of this kind but
 * put each man next to the king through a chain of refusals and keep the highest value that
 * survives.
 */
#include "heuristics/scorer/white_continuation_scores.h"

#include <algorithm>

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "heuristics/scorer/scorer_services.h"
#include "predicates/side_move_lists.h"
#include "predicates/uncapturable_checks.h"
#include "predicates/white_checking_moves.h"
#include "predicates/white_pin_freeze.h"
#include "search/mate_in_one.h"

namespace {

// After the quiet White move on the child, Black passes and White mates.
bool ThreatensMateInOne(TChessboard* child) {
  TChessboard* pass = MakeBlackPassOnChildSlot(child);
  if (pass == nullptr) return false;
  // The entry for the pass board's ply is cleared before the mate test runs at that ply.
  StateOf(child).m_Line.m_usPlyMaxValues[pass->m_usPliesLeft] = 0;
  return IsWhiteMateInOne(pass);
}

// Every Black answer to the check on the child allows mate in one; a
// doubtful answer spoils it (Black is in check: no answer is mate).
bool EveryEvasionAllowsMate(TChessboard* child) {
  TMove evasions[MAX_MOVES];
  const std::uint8_t n = GenerateBlackEvasions(child, evasions);
  return EveryListedBlackReplyPasses(child, evasions, n,
                                     [](TChessboard* grandchild) { return IsWhiteMateInOne(grandchild); });
}

// A pawn beside its king that can still move along the pin line.
bool CanPawnMoveAlongPin(const TChessboard* board, int q) {
  const int king = board->WhiteKingSquare();
  const int kf = FileOf(king);
  const TFigureCode* sq = board->m_ucSquares;
  // On the king's file the pin runs straight ahead, so an empty square in front is enough.
  if (FileOf(q) == kf && q + 8 < 64 && sq[q + 8] == EMPTY) return true;
  // With the king on 10 and the pawn on 17, the pawn can take along the diagonal if a Black man
  // stands on 24. The test on file 0 stops king + 7 from wrapping to the far end of the king's own
  // rank.
  if (kf != 0 && q == king + 7 && (kf == 1 || (q + 7 < 64 && IsBlack(sq[q + 7])))) return true;
  return kf != 7 && q == king + 9 && (kf == 6 || (q + 9 < 64 && IsBlack(sq[q + 9])));
}

// An unmarked attacker of the list bears on q along the line of its pin.
bool IsAttackedAlongPin(const TChessboard* board, int q, const TAttackerList& list, int n) {
  const bool onKingFile = FileOf(q) == board->m_cWhiteKingFile;
  for (int i = 0; i < n; ++i) {
    // Values from 64 up carry a mark and are not plain squares, so they must not index the board.
    if (list[i] >= 64) continue;
    const TFigureCode man = board->m_ucSquares[list[i]];
    if (man == BLACK_QUEEN || ((man & KIND_BISHOP) && !onKingFile) || ((man & KIND_ROOK) && onKingFile)) return true;
  }
  return false;
}

// Each test names one way the man is not lost, and the first that holds ends the question. The man
// that just moved is taken as the attacker throughout.
template <bool Wide>
bool IsNeighbourLost(TChessboard* board, int q) {
  const int attacker = board->m_LastMove.m_ucTo;
  const int qf = FileOf(q), qr = RankOf(q);
  std::uint8_t found = 0;
  if (board->m_ucSquares[q] == WHITE_PAWN && CanPawnMoveAlongPin(board, q)) return false;
  if (!IsWhiteFigureFrozenByPin(board, qf, qr) || !DoesFigureAttackSquare(board, q, attacker)) return false;
  if (FindUnpinnedWhiteAttacker(board, qf, qr, &found)) return false;
  TAttackerList list;
  const int d = ListUnpinnedBlackAttackersWithKingAndXRays(board, qf, qr, list);
  // The White king stands beside the man and guards it, so a single attacker is not enough. A free
  // White man able to take the attacker also saves it.
  if (d < 2 || FindUnpinnedWhiteAttacker(board, FileOf(attacker), RankOf(attacker), &found)) return false;
  // The king can take an adjacent attacker itself if nothing defends that square.
  if (KingDistance(attacker, board->WhiteKingSquare()) <= 1 &&
      FindBlackDefenderOfSquare(board, FileOf(attacker), RankOf(attacker), &found) == 0)
    return false;
  if constexpr (Wide)
    if (!IsAttackedAlongPin(board, q, list, d)) return false;
  // With exactly two attackers, removing either breaks the threat. For attackers on 35 and 42,
  // with 35 the man that moved, b becomes 42, and a White attack on 42 saves the man.
  if (d == 2) {
    int b = -1;
    for (int i = d - 1; i >= 0 && b < 0; --i)
      if ((list[i] & ATTACKER_SQUARE_MASK) != attacker) b = list[i] & ATTACKER_SQUARE_MASK;
    if (b >= 0 && IsSquareAttackedByWhite(board, FileOf(b), RankOf(b))) return false;
  }
  return !CanWhiteAddDefenderWithoutKing(board, FileOf(q), RankOf(q)) && !HasWhiteMoveGivingCheck(board);
}

template <bool Wide>
std::uint8_t ScoreNeighbours(TChessboard* board) {
  const int kf = board->m_cWhiteKingFile, kr = board->m_cWhiteKingRank;
  int best = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = kf + df, r = kr + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      const int q = SquareAt(f, r);
      const TFigureCode man = board->m_ucSquares[q];
      // The best value is kept, not the sum: a lost pawn and a lost rook score as the rook.
      if (IsWhite(man) && IsNeighbourLost<Wide>(board, q)) best = std::max<int>(best, FigureValueByType[KindOf(man)]);
    }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

bool HasWhiteCheckingContinuation(TChessboard* board) {
  if (board->m_usPliesLeft == 1) return false;
  return SomeWhiteMovePasses(board, [](TChessboard* child) {
    // A pass is impossible while in check, so the two kinds of move need different tests.
    return child->m_cBlackKingChecker == CHECKER_NONE ? ThreatensMateInOne(child) : EveryEvasionAllowsMate(child);
  });
}

std::uint8_t ScoreWhiteKingNeighbours(TChessboard* board) { return ScoreNeighbours<false>(board); }

std::uint8_t ScoreWhiteKingNeighboursWide(TChessboard* board) { return ScoreNeighbours<true>(board); }
