/*
 * Answers separate questions about White's means against the Black king: taking back near it,
 * checking by a king step, capturing and then promoting, walking the king closer, and what bears
 * on its field. The functions do not call one another, so each can be read alone. Those that try
 * moves either test child boards in a callback or change the given board and put it back before
 * returning. A king is lifted where its own body would hide the squares behind it from a line
 * attack.
 */
#include "heuristics/reply_checks/surrounded_king_predicates.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/legal_move_counts.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/near_black_king.h"
#include "heuristics/common/promotion_after_every_reply.h"
#include "heuristics/common/reply_check_call.h"
#include "heuristics/reply_checks/edge_predicates.h"
#include "heuristics/reply_checks/save_queen_tests.h"
#include "predicates/black_checking_moves.h"
#include "predicates/safe_white_captures.h"
#include "predicates/side_move_lists.h"

namespace reply_checks {

namespace {

using board_geometry::Abs;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

constexpr int kSeventhRankStart = 48;
constexpr int kApproachDistance = 3;

// The recapturer's kind matches the man taken.
bool IsLikeMan(TFigureCode taken, TFigureCode taker) {
  // The match is one-sided: a queen may stand in for a pawn, bishop or rook but not for a knight,
  // and a pawn may not stand in for a bishop.
  switch (KindOf(taken)) {
    case KIND_PAWN:
      return taker == WHITE_PAWN || taker == WHITE_BISHOP || taker == WHITE_QUEEN;
    case KIND_BISHOP:
      return taker == WHITE_BISHOP || taker == WHITE_QUEEN;
    case KIND_ROOK:
      return taker == WHITE_ROOK || taker == WHITE_QUEEN;
    case KIND_QUEEN:
      return taker == WHITE_QUEEN;
    case KIND_KNIGHT:
      return taker == WHITE_KNIGHT;
    default:
      return false;
  }
}

}  // namespace

bool CanWhiteRecaptureWithLikeMan(TChessboard* board) {
  const TChessboard* parent = board->m_pParent;
  if (board->m_cWhiteKingChecker != CHECKER_NONE || parent == nullptr || board->m_LastMove.IsNull()) return false;
  const int to = board->m_LastMove.m_ucTo;
  if (!IsWhiteManNearBlackKing(parent, FileOf(to), RankOf(to))) return false;
  // The man taken is read from the parent, because on the current board the Black man that took it
  // already stands there.
  const TFigureCode taken = parent->m_ucSquares[to];
  TAttackerList reach;
  const int n = ListWhiteMenReachingSquare(board, FileOf(to), RankOf(to), reach);
  for (int i = 0; i < n; ++i) {
    const int s = reach[i];
    const TFigureCode taker = board->m_ucSquares[s];
    // A pawn on the seventh rank passes whatever was taken, since its capture ends on the last
    // rank and promotes.
    if ((taker == WHITE_PAWN && RankOf(s) == 6) || IsLikeMan(taken, taker)) return true;
  }
  return false;
}

int ListWhiteKingDiscoveredCheckMoves(TChessboard* board, TShortSquareList* out) {
  out->Clear();
  const int wk = board->WhiteKingSquare(), bk = board->BlackKingSquare();
  if (board_geometry::LineKind(wk, bk) != KIND_BISHOP || !IsWalkClear(board, wk, bk)) return 0;
  // The direction runs from the Black king through the White one and on. With Black on g7 and
  // White on d4 it is (-1, -1), so the search behind the White king goes over c3, b2 and a1.
  const int df = Sign(FileOf(wk) - FileOf(bk)), dr = Sign(RankOf(wk) - RankOf(bk));
  const int behind = board_geometry::FirstManOnRay(board, FileOf(wk), RankOf(wk), df, dr);
  if (behind < 0 || (board->m_ucSquares[behind] & WHITE_BISHOP_OR_QUEEN) != WHITE_BISHOP_OR_QUEEN ||
      !IsWhite(board->m_ucSquares[behind]))
    return 0;
  TSquareLift lifted(board, wk);
  for (int sf = -1; sf <= 1; ++sf)
    for (int sr = -1; sr <= 1; ++sr) {
      const int f = FileOf(wk) + sf, r = RankOf(wk) + sr;
      // The two steps along the diagonal keep the line shut.
      if ((sf == 0 && sr == 0) || !OnBoard(f, r) || (sf == df && sr == dr) || (sf == -df && sr == -dr)) continue;
      // A Black man on the square does not stop the step: the king may take it if nothing guards
      // it.
      if (IsWhite(board->m_ucSquares[SquareAt(f, r)]) || IsSquareAttackedByBlack(board, f, r)) continue;
      out->Add(static_cast<std::uint8_t>(SquareAt(f, r)));
    }
  return out->m_ucCount;
}

bool CanWhiteTakeCheckerAndPromote(TChessboard* board, int square) {
  bool pawnAhead = false;
  for (int s = kSeventhRankStart; s < 64 && !pawnAhead; ++s) pawnAhead = board->m_ucSquares[s] == WHITE_PAWN;
  if (!pawnAhead) return false;
  TMove captures[ATTACKER_LIST_CAPACITY];
  const int n = GenerateLegalWhiteMovesToSquare(board, square, captures);
  return SomeListedWhiteMovePasses(board, captures, n, [](TChessboard* child) {
    // The pawns are counted again on the child, since the capture may itself have promoted the
    // last one.
    return WhitePawns(child) != 0 && DoesEveryBlackReplyLetPawnPromote(child);
  });
}

bool CanWhiteKingApproachBoxedKing(TChessboard* board) {
  const int wk = board->WhiteKingSquare(), bk = board->BlackKingSquare();
  if (KingDistance(wk, bk) != kApproachDistance) return false;
  for (int sf = -1; sf <= 1; ++sf)
    for (int sr = -1; sr <= 1; ++sr) {
      const int f = FileOf(wk) + sf, r = RankOf(wk) + sr;
      if (!OnBoard(f, r) || (sf == 0 && sr == 0)) continue;
      const int s = SquareAt(f, r);
      // From c3 against a king on f3, only the steps to d2, d3 and d4 bring the distance from
      // three to two.
      if (KingDistance(s, bk) != 2 || IsWhite(board->m_ucSquares[s])) continue;
      {
        // The inner block ends the lift before the board is copied below, so the copy holds the
        // White king on its square.
        TSquareLift lifted(board, wk);
        if (IsSquareAttackedByBlackWithoutKing(board, f, r)) continue;
      }
      // The king stepped there, a man on the square taken; all put back after.
      const TChessboard saved = *board;
      if (board->m_ucSquares[s] != EMPTY) LiftFigureFromSquare(board, s);
      board->m_ucSquares[wk] = EMPTY;
      board->m_ucSquares[s] = WHITE_KING;
      // The king's place is kept in these fields as well as in the squares, and both must agree
      // before the tests that follow.
      board->m_cWhiteKingFile = static_cast<std::int8_t>(f);
      board->m_cWhiteKingRank = static_cast<std::int8_t>(r);
      std::uint8_t flights;
      {
        TSquareLift king(board, bk);
        flights = CountBlackKingFlightSquares(board);
      }
      const TMove reply = board->m_LastMove;
      // This reads the Black king on its square, so it has to come after the block that lifts him.
      const bool kingReply = !reply.IsNull() && board->m_ucSquares[reply.m_ucTo] == BLACK_KING;
      // One remaining flight is accepted after a reply by another man. After a king reply it is
      // accepted only if White does not attack the square the king came from.
      bool boxed = flights == 0 ||
                   (flights == 1 &&
                    (!kingReply || !IsSquareAttackedByWhite(board, FileOf(reply.m_ucFrom), RankOf(reply.m_ucFrom))));
      if (boxed) {
        // The ply is taken off so that Black is the side to move when his checks are asked; the
        // copy put back restores the count.
        --board->m_usPliesLeft;
        boxed = !HasBlackCheckingMove(board);
      }
      *board = saved;
      if (boxed) return true;
    }
  return false;
}

std::uint8_t CountBlackFigureGuardsOfKingZone(const TChessboard* board) {
  std::uint8_t sum = 0;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = kf + df, r = kr + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      TAttackerList list;
      const int n = ListUnpinnedBlackAttackers(board, f, r, list);
      // A figure counts once for each square it bears on, so a rook reaching three squares of the
      // field adds three.
      for (int i = 0; i < n; ++i)
        if (KindOf(board->m_ucSquares[list[i] & ATTACKER_SQUARE_MASK]) != KIND_PAWN) ++sum;
    }
  return sum;
}

bool DoesPromotionSquareSeeBlackKing(const TChessboard* board, int t) {
  const int king = board->BlackKingSquare();
  const int tf = FileOf(t), tr = RankOf(t), kf = FileOf(king), kr = RankOf(king);
  if (board_geometry::LineKind(t, king) != 0 && IsWalkClear(board, t, king)) return true;
  if (KingDistance(t, king) < 3) return true;
  // Along its file (rank) to the line next to the king on its side.
  if (Abs(tf - kf) <= 1 && tr != kr) {
    // With the queen on a8 and the king on b4 the goal is a5, next to the king, and the squares on
    // the way must be empty.
    const int goal = SquareAt(tf, kr + Sign(tr - kr));
    if (goal == t || IsWalkClear(board, t, goal)) return true;
  }
  if (Abs(tr - kr) <= 1 && tf != kf) {
    const int goal = SquareAt(kf + Sign(tf - kf), tr);
    if (goal == t || IsWalkClear(board, t, goal)) return true;
  }
  // A diagonal walk can come next to the king only if the two distances differ by at most two.
  // From a8 against e6 they are 4 and 2, and the walk over b7 and c6 reaches d5; against f6 it
  // passes at distance two.
  if (Abs(Abs(tf - kf) - Abs(tr - kr)) >= 3) return false;
  const int df = Sign(kf - tf), dr = Sign(kr - tr);
  for (int f = tf + df, r = tr + dr; OnBoard(f, r); f += df, r += dr) {
    // Asked before the square is tested for a man, so a square next to the king counts even when
    // occupied.
    if (KingDistance(SquareAt(f, r), king) == 1) return true;
    if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  }
  return false;
}

}  // namespace reply_checks
