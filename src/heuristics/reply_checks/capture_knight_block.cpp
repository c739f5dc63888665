// The block of SH_CAPTUREKNIGHT: a Black knight may not escape White's
// grip, either by crossing to the other half of the board where no White
// man can take it, or, as a lone knight, by standing in the centre far
// from both kings.
#include <cstdlib>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/line_rights.h"
#include "board/square_attacks.h"
#include "board/square_scans.h"
#include "heuristics/reply_checks/king_zone_counters.h"
#include "heuristics/reply_checks/reply_check_blocks.h"

namespace reply_checks {

namespace {

int EdgeDistanceOfLine(int line) { return line < 4 ? line : 7 - line; }
bool IsSameHalf(int a, int b) { return (FileOf(a) < 4) == (FileOf(b) < 4); }

bool IsOnKeptBlockedList(const TChessboard* b, int square) {
  for (std::uint8_t s : b->m_ucKeptBlockedSquares)
    if (s == square) return true;
  return false;
}

// The knight on n has crossed over: may White take it?
bool IsCrossedKnightSafe(TChessboard* b, int n) {
  const int king = b->WhiteKingSquare();
  const bool kingBeside = KingDistance(king, n) == 1;
  const bool kingCanTake = kingBeside && !IsSquareAttackedByBlackOrKingVacating(b, FileOf(n), RankOf(n), king);
  if (b->m_cWhiteKingChecker != CHECKER_NONE && b->m_cWhiteKingChecker != n) return !kingCanTake;
  if (kingCanTake) return false;
  std::uint8_t taker;
  return !FindUnpinnedWhiteAttacker(b, FileOf(n), RankOf(n), &taker);
}

TBlockOutcome CheckCrossingKnights(TChessboard* b) {
  if (BlackKnights(b) == 0) return TBlockOutcome::Pass;
  const TChessboard* root = LineRootOf(b);
  for (const int n : board_geometry::kAllSquares) {
    if (b->m_ucSquares[n] != BLACK_KNIGHT || IsOnKeptBlockedList(b, n)) continue;
    const int r = RootSquareOfPiece(b, n);
    if (r < 0 || r >= 64 || root->m_ucSquares[r] != BLACK_KNIGHT || IsSameHalf(r, n)) continue;
    if (IsCrossedKnightSafe(b, n)) return TBlockOutcome::Doubtful;
  }
  return TBlockOutcome::Pass;
}

int FirstWhiteRook(const TChessboard* b) {
  return b->m_bWhiteListsValid ? b->m_ucWhiteRooks[0] : FirstSquareHolding(b, WHITE_ROOK);
}

TBlockOutcome CheckLoneKnightDistance(const TChessboard* b) {
  if (BlackPawns(b) != 0) return TBlockOutcome::Pass;
  const int bk = b->BlackKingSquare(), wk = b->WhiteKingSquare();
  const int bkf = FileOf(bk), bkr = RankOf(bk);
  if ((bkf == 0 || bkf == 7) && (bkr == 0 || bkr == 7)) return TBlockOutcome::Pass;
  // The kings in opposition with the Black king on the edge.
  if (IsBlackKingOnTheEdge(b) && KingDistance(bk, wk) == 2 && (FileOf(wk) == bkf || RankOf(wk) == bkr))
    return TBlockOutcome::Pass;
  if (BlackKnights(b) == 0 || WhiteHeavyPieces(b) + WhiteMinorPieces(b) > 1) return TBlockOutcome::Pass;
  int n = 0;
  while (n < 64 && b->m_ucSquares[n] != BLACK_KNIGHT) ++n;
  if (n == 64) return TBlockOutcome::Pass;
  if (WhiteRooks(b) != 0) {
    const int rook = FirstWhiteRook(b);
    if (rook < 64 && (FileOf(rook) == FileOf(n) || RankOf(rook) == RankOf(n))) return TBlockOutcome::Pass;
  }
  const bool farFromBlackKing = std::abs(FileOf(n) - bkf) >= 3 && std::abs(RankOf(n) - bkr) >= 3;
  const bool central = EdgeDistanceOfLine(FileOf(n)) >= 2 && EdgeDistanceOfLine(RankOf(n)) >= 2;
  return farFromBlackKing && central && KingDistance(n, wk) >= 3 ? TBlockOutcome::Doubtful : TBlockOutcome::Pass;
}

}  // namespace

TBlockOutcome CheckCaptureKnight(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  return ReplyCheckStateOf(b).m_bCaptureKnightCrossingForm ? CheckCrossingKnights(b) : CheckLoneKnightDistance(b);
}

}  // namespace reply_checks
