/*
 * Answers questions about the squares around the Black king: where it can slip out, which White
 * men bear on them, whether a listed White man can be captured and whether a pawn wall stands
 * below. The two White attacker collectors share one template scan and differ only in the kind
 * test they pass to it.
 */
#include "predicates/black_king_net.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"

namespace {

// A White man's square counts as free, since the king may capture there. Squares off the board
// answer false, so callers can pass raw offsets.
bool IsFreeOfBlack(const TChessboard* board, int f, int r) {
  return OnBoard(f, r) && !IsBlack(board->m_ucSquares[SquareAt(f, r)]);
}

// The White men of the kind test that attack a square next to the Black king.
template <typename Kind>
std::uint8_t CollectAttackersAroundBlackKing(const TChessboard* board, TShortSquareList* out, Kind kind) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    if (!IsWhite(c) || !kind(c)) continue;
    bool attacks = false;
    // The scan stops at the first neighbour attacked, so a man bearing on several squares is added
    // from here just once.
    for (int df = -1; df <= 1 && !attacks; ++df)
      for (int dr = -1; dr <= 1 && !attacks; ++dr)
        attacks = (df != 0 || dr != 0) && OnBoard(kf + df, kr + dr) &&
                  DoesFigureAttackSquare(board, SquareAt(kf + df, kr + dr), s);
    if (attacks) out->Add(static_cast<std::uint8_t>(s));
  }
  return out->m_ucCount;
}

}  // namespace

std::uint8_t CollectBlackKingEscapeSquares(TChessboard* board, TShortSquareList* out) {
  const int k = board->BlackKingSquare();
  const int kf = FileOf(k), kr = RankOf(k);
  // Lifted, so that a line through the king's square covers what lies behind.
  TSquareLift king(board, k);
  const auto isSafe = [&](int f, int r) { return IsFreeOfBlack(board, f, r) && !IsSquareAttackedByWhite(board, f, r); };
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = kf + df, r = kr + dr;
      if ((df == 0 && dr == 0) || !isSafe(f, r)) continue;
      bool leadsOn = false;
      for (int ef = -1; ef <= 1 && !leadsOn; ++ef)
        for (int er = -1; er <= 1 && !leadsOn; ++er) {
          const int nf = f + ef, nr = r + er;
          // Exactly two steps from the king's old square means real progress: from e8 the flight
          // f7 leads on through g6, while e7 is still in the box. Both steps are judged on the
          // same board, with no White reply between them.
          leadsOn = OnBoard(nf, nr) && KingDistance(SquareAt(nf, nr), k) == 2 && isSafe(nf, nr);
        }
      if (leadsOn) out->Add(static_cast<std::uint8_t>(SquareAt(f, r)));
    }
  return out->m_ucCount;
}

std::uint8_t CollectWhiteAttackersAroundBlackKing(const TChessboard* board, TShortSquareList* out) {
  return CollectAttackersAroundBlackKing(board, out, [](TFigureCode c) { return c != WHITE_PAWN; });
}

std::uint8_t CollectWhiteLinePiecesAroundBlackKing(const TChessboard* board, TShortSquareList* out) {
  return CollectAttackersAroundBlackKing(
      board, out, [](TFigureCode c) { return c == WHITE_BISHOP || c == WHITE_ROOK || c == WHITE_QUEEN; });
}

bool IsSomeListedWhiteManCapturable(const TChessboard* board, const TShortSquareList& list) {
  const int k = board->BlackKingSquare();
  for (const std::uint8_t s : list) {
    const int f = FileOf(s), r = RankOf(s);
    std::uint8_t taker = 0;
    if (FindUnpinnedBlackAttacker(board, f, r, &taker)) return true;
    // The king may take only an unguarded man, while the attacker found above may take a guarded
    // one too.
    if (KingDistance(s, k) == 1 && !IsSquareAttackedByWhite(board, f, r)) return true;
  }
  return false;
}

std::uint8_t CountWhitePawnWallBelowBlackKing(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile, r = board->m_cBlackKingRank - 2;
  if (r < 1) return 0;
  const auto isGuardedPawn = [&](int f) {
    return OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == WHITE_PAWN && IsSquareAttackedByWhite(board, f, r);
  };
  const int left = isGuardedPawn(kf - 1), right = isGuardedPawn(kf + 1);
  // The pawn on the king's file is required. With the king on g8, guarded pawns on f6 and g6 but
  // none on h6 give 1 + 1 + 0 = 2; f6 and h6 alone give 0.
  if (!isGuardedPawn(kf) || left + right == 0) return 0;
  return static_cast<std::uint8_t>(1 + left + right);
}
