/*
 * Answers whether one side can take a given man, whether White wins it by taking, and whether a
 * man is pinned off a given line. The capture tests go from the check state and the king to
 * unpinned men and then to en passant, stopping at the first answer. The winning test compares
 * figure values and looks for a Black guard instead of playing out the exchange. The pin tests
 * settle the geometry first and ask the board for a real pin last.
 */
#include "predicates/man_capture_tests.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/static_exchange.h"

namespace {

using board_geometry::AreAligned;

// A line from the king through a man on the rim ends there unless it runs along that rim, so only
// inner squares can be pinned from every direction.
constexpr bool IsInnerSquare(int s) { return FileOf(s) >= 1 && FileOf(s) <= 6 && RankOf(s) >= 1 && RankOf(s) <= 6; }

constexpr bool IsEdgeLine(int x) { return x == 0 || x == 7; }

// The en-passant capture of a Black pawn that has just stepped two squares
// onto the fifth rank, by the White pawn beside it (the left one first).
bool CanWhiteTakeEnPassant(TChessboard* board, int square) {
  // Squares count eight to a rank: a pawn now on 35 must have come from 51 and is taken by a move
  // to 43.
  if (board->m_ucSquares[square] != BLACK_PAWN || RankOf(square) != 4 || board->m_pParent == nullptr) return false;
  if (board->m_LastMove.m_ucTo != square || board->m_LastMove.m_ucFrom != square + 16) return false;
  if (!board->IsWhiteToMove()) return false;
  for (const int side : {-1, 1}) {
    const int file = FileOf(square) + side;
    // The file is tested before the lookup because square - 1 from the first file would land on
    // the rank below.
    if (file < 0 || file > 7 || board->m_ucSquares[square + side] != WHITE_PAWN) continue;
    if (!DoesWhiteMoveExposeKing(board, MakeMove(square + side, square + 8))) return true;
  }
  return false;
}

bool CanBlackTakeEnPassant(TChessboard* board, int square) {
  if (board->m_ucSquares[square] != WHITE_PAWN || RankOf(square) != 3 || board->m_pParent == nullptr) return false;
  if (board->m_LastMove.m_ucTo != square || board->m_LastMove.m_ucFrom != square - 16) return false;
  if (board->IsWhiteToMove()) return false;
  for (const int side : {-1, 1}) {
    const int file = FileOf(square) + side;
    if (file < 0 || file > 7 || board->m_ucSquares[square + side] != BLACK_PAWN) continue;
    if (!DoesBlackMoveExposeKing(board, MakeMove(square + side, square - 8))) return true;
  }
  return false;
}

}  // namespace

bool IsManCapturableByWhite(TChessboard* board, int square) {
  const int checker = board->m_cWhiteKingChecker;
  const int king = board->WhiteKingSquare();
  const int f = FileOf(square), r = RankOf(square);
  // The king is lifted for this test, since it would otherwise hide a Black slider whose line runs
  // through it to the target.
  const bool kingTakes = KingDistance(king, square) < 2 && !IsSquareAttackedByBlackOrKingVacating(board, f, r, king);
  if (checker != CHECKER_NONE && checker != square) return KingDistance(king, square) == 1 && kingTakes;
  if (kingTakes) return true;
  std::uint8_t attacker;
  if (FindUnpinnedWhiteAttacker(board, f, r, &attacker)) return true;
  return CanWhiteTakeEnPassant(board, square);
}

bool IsManCapturableByBlack(TChessboard* board, int square) {
  const int checker = board->m_cBlackKingChecker;
  const int king = board->BlackKingSquare();
  const int f = FileOf(square), r = RankOf(square);
  if (checker != CHECKER_NONE && checker != square)
    return KingDistance(king, square) == 1 && !IsSquareAttackedByWhiteVacating(board, f, r, king);
  // A White slider reaching the square through the king would itself be giving check, which the
  // branch above handles, so the king can stay on the board here.
  if (KingDistance(king, square) < 2 && !IsSquareAttackedByWhite(board, f, r)) return true;
  std::uint8_t attacker;
  if (FindUnpinnedBlackAttacker(board, f, r, &attacker)) return true;
  return CanBlackTakeEnPassant(board, square);
}

void KeepRookMovesOnly(const TChessboard* board, std::uint8_t* list, std::uint8_t& count, TFigureCode code) {
  std::uint8_t kept = 0;
  // The write index never passes the read index, so no entry is overwritten before it is read.
  for (int i = 0; i < count; ++i)
    if (board->m_ucSquares[list[i] & ATTACKER_SQUARE_MASK] == code) list[kept++] = list[i];
  count = kept;
}

bool IsManWinnableByWhite(TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  TAttackerList list;
  std::uint8_t n = ListWhiteAttackersForExchange(board, f, r, list);
  if ((board->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) != 0) KeepRookMovesOnly(board, list, n, WHITE_ROOK);
  if (n == 0) return false;
  const std::uint8_t a = SelectLeastValuableAttacker(board, n, list);
  if (a == NO_SQUARE) return false;
  // A cheaper attacker gains even when it is retaken; equal values go on to the guard test.
  if (FigureValueByType[KindOf(board->m_ucSquares[a])] < FigureValueByType[KindOf(board->m_ucSquares[square])])
    return true;
  std::uint8_t guard;
  // The lone capturer's square is emptied for the guard search, because leaving it may open a line
  // for a Black man behind it.
  if (n == 1) {
    if (FindUnpinnedBlackAttackerVacating(board, f, r, &guard, a)) return false;
    return KingDistance(board->BlackKingSquare(), square) >= 2;
  }
  return !FindUnpinnedBlackAttacker(board, f, r, &guard);
}

bool IsBlackManPinnedOffLine(const TChessboard* board, int s, int q) {
  const int k = board->BlackKingSquare();
  if (!AreAligned(s, k)) return false;
  const bool onKingFile = FileOf(s) == FileOf(k), onKingRank = RankOf(s) == RankOf(k);
  const bool preTest =
      IsInnerSquare(s) || (board->EdgeDistanceOfBlackKing() == 0 &&
                           ((onKingFile && IsEdgeLine(FileOf(s))) || (onKingRank && IsEdgeLine(RankOf(s)))));
  if (!preTest) return false;
  // Equal cross products put s, q and the king on one line. With files and ranks from 0, king
  // (6,7), s (4,5) and q (2,3) give -4 on both sides, so the answer is false; q (2,4) gives -2
  // against -4 and the pin is looked up.
  if ((RankOf(s) - RankOf(q)) * (FileOf(s) - FileOf(k)) == (FileOf(s) - FileOf(q)) * (RankOf(s) - RankOf(k)))
    return false;
  return IsPinnedToBlackKing(board, FileOf(s), RankOf(s));
}

bool IsWhiteManPinnedOffLine(const TChessboard* board, int s, int t) {
  const int k = board->WhiteKingSquare();
  if (!AreAligned(s, k)) return false;
  const bool onKingFile = FileOf(s) == FileOf(k), onKingRank = RankOf(s) == RankOf(k);
  const bool kingOnEdge = IsEdgeLine(FileOf(k)) || IsEdgeLine(RankOf(k));
  const bool preTest = IsInnerSquare(s) ||
                       (kingOnEdge && ((onKingFile && IsEdgeLine(FileOf(s))) || (onKingRank && IsEdgeLine(RankOf(s)))));
  if (!preTest) return false;
  if ((RankOf(s) - RankOf(k)) * (FileOf(s) - FileOf(t)) == (RankOf(s) - RankOf(t)) * (FileOf(s) - FileOf(k)))
    return false;
  return IsPinnedToWhiteKing(board, FileOf(s), RankOf(s));
}
