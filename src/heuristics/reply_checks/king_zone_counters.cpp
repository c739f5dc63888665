/*
 * Answers questions about one position: how many men stand around the Black king, how White's men
 * bear on it, where a man came from and whether Black had another move. The public functions do
 * not call one another and share only the small helpers at the top. Where White's rooks and queens
 * are sought, the piece lists serve while they are marked valid, and a scan of the whole board
 * otherwise. RootSquareOfPiece alone climbs the parent chain; the others judge the board they are
 * given.
 */
#include "heuristics/reply_checks/king_zone_counters.h"

#include <cstdlib>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/heuristics_key.h"
#include "board/knight_tables.h"
#include "board/pins_and_exposure.h"
#include "board/short_square_list.h"
#include "board/square_attacks.h"
#include "heuristics/common/reply_check_call.h"
#include "predicates/line_exposure.h"

namespace reply_checks {

namespace {

using board_geometry::Sign;

// The White rooks and queens: from the piece lists when they are valid (the
// rooks, then the queen), else every square that holds one.
template <class TVisit>
bool AnyWhiteRookOrQueen(const TChessboard* b, TVisit visit) {
  if (b->m_bWhiteListsValid) {
    for (int i = 0; i < WhiteRooks(b) && i < 2; ++i)
      if (visit(b->m_ucWhiteRooks[i])) return true;
    return WhiteQueens(b) != 0 && visit(b->m_ucWhiteQueen);
  }
  for (const int s : board_geometry::kAllSquares)
    if ((b->m_ucSquares[s] == WHITE_ROOK || b->m_ucSquares[s] == WHITE_QUEEN) && visit(s)) return true;
  return false;
}

// Both squares must share a file, rank or diagonal, or the walk misses `to` and leaves the board.
// The ends are not counted: a1 to a4 looks at a2 and a3.
int MenBetween(const TChessboard* b, int from, int to) {
  const int sf = Sign(FileOf(to) - FileOf(from)), sr = Sign(RankOf(to) - RankOf(from));
  int n = 0;
  for (int f = FileOf(from) + sf, r = RankOf(from) + sr; SquareAt(f, r) != to; f += sf, r += sr)
    n += b->m_ucSquares[SquareAt(f, r)] != EMPTY ? 1 : 0;
  return n;
}

bool IsQueenReachingKingZone(const TChessboard* b, int q) {
  const int king = b->BlackKingSquare();
  const int qf = FileOf(q), qr = RankOf(q), kf = FileOf(king), kr = RankOf(king);
  if (KingDistance(q, king) <= 2) return true;
  // Down a file beside the king to the rank next to it, or along a rank.
  if (std::abs(qf - kf) <= 1 && qr != kr) {
    // With the king on g8 and the queen on h3 the goal is h7, and h4 to h6 must be empty. The goal
    // itself may be occupied.
    const int goal = SquareAt(qf, kr + Sign(qr - kr));
    if (goal == q || MenBetween(b, q, goal) == 0) return true;
  }
  if (std::abs(qr - kr) <= 1 && qf != kf) {
    const int goal = SquareAt(kf + Sign(qf - kf), qr);
    if (goal == q || MenBetween(b, q, goal) == 0) return true;
  }
  // When the distances differ by more than 2, no diagonal of the queen touches the king's zone.
  // The queen is at least 3 away here, so passing this test also makes both signs non-zero, and
  // the walk below is truly diagonal.
  if (std::abs(std::abs(qf - kf) - std::abs(qr - kr)) > 2) return false;
  const int sf = Sign(kf - qf), sr = Sign(kr - qr);
  for (int f = qf + sf, r = qr + sr; OnBoard(f, r); f += sf, r += sr) {
    // The zone test comes before the blocker test: from c3 against a king on g8 the walk needs d4,
    // e5 and f6 empty, but g7 may hold a man.
    if (KingDistance(SquareAt(f, r), king) <= 1) return true;
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  }
  return false;
}

// The Black man on `from` may leave for `to` under the pin to its king.
bool MayMove(const TChessboard* b, int from, int to) { return PinRuleAllowsBlackMove(b, from, to); }

}  // namespace

bool IsSquareXRayedByWhiteRookOrQueen(const TChessboard* board, int file, int rank) {
  const int target = SquareAt(file, rank);
  return AnyWhiteRookOrQueen(board, [&](int s) {
    if ((FileOf(s) == file) == (RankOf(s) == rank)) return false;
    return MenBetween(board, s, target) <= 1;
  });
}

std::uint8_t CountBlackPiecesNearBlackKing(const TChessboard* board, int square) {
  int n = 0;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (int f = kf - 2; f <= kf + 2; ++f)
    for (int r = kr - 2; r <= kr + 2; ++r) {
      if (!OnBoard(f, r)) continue;
      const int s = SquareAt(f, r);
      if (board->m_ucSquares[s] <= BLACK_PAWN) continue;
      if (s == square && IsSquareAttackedByWhite(board, f, r)) continue;
      ++n;
    }
  return static_cast<std::uint8_t>(n);
}

std::uint8_t CountWhiteQueensReachingBlackKingZone(const TChessboard* board) {
  if (board->m_bWhiteListsValid)
    return WhiteQueens(board) != 0 && IsQueenReachingKingZone(board, board->m_ucWhiteQueen) ? 1 : 0;
  int n = 0;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_QUEEN && IsQueenReachingKingZone(board, s)) ++n;
  return static_cast<std::uint8_t>(n);
}

std::uint8_t CountListedBlackRooksAndQueens(const TChessboard* board) {
  const TSearchStatePlain& st = StateOf(board);
  int count = st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  if (count > KEPT_BLOCKED_CAPACITY) count = KEPT_BLOCKED_CAPACITY;
  int n = HeuristicParameters(st).m_ucTrialLeftOutHeavyPieces;
  for (int i = 0; i < count; ++i) {
    const int s = board->m_ucKeptBlockedSquares[i];
    // NO_SQUARE has to be ruled out before the value can index the board.
    if (s != NO_SQUARE && (board->m_ucSquares[s] & BLACK_ROOK_OR_QUEEN) == BLACK_ROOK_OR_QUEEN) ++n;
  }
  return static_cast<std::uint8_t>(n);
}

std::uint8_t CountWhiteMenHittingBlackKingZone(const TChessboard* board) {
  TShortSquareList seen{};
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df == 0 && dr == 0) || !OnBoard(kf + df, kr + dr)) continue;
      TAttackerList attackers;
      const int n = ListUnpinnedWhiteAttackers(board, kf + df, kr + dr, attackers);
      // One man can hit several squares beside the king, so the men's squares are collected
      // instead of adding up the attacks.
      for (int i = 0; i < n; ++i) seen.Add(attackers[i] & ATTACKER_SQUARE_MASK);
    }
  return seen.m_ucCount;
}

int RootSquareOfPiece(const TChessboard* board, int square) {
  // Goes from the newest move to the oldest: a man on f6 that played g3-e4 and later e4-f6 is
  // followed to e4, then g3. A square that no move reached is returned unchanged.
  for (const TChessboard* b = board; b->m_pParent != nullptr; b = b->m_pParent)
    if (b->m_LastMove.m_ucTo == square && !b->m_LastMove.IsNull()) square = b->m_LastMove.m_ucFrom;
  return square;
}

bool IsOnlyBlackMove(TChessboard* board, TMove move) {
  // The steps below rely on this: with no check, no White line runs through the king, so a flight
  // square can be tested with the king still in place, and the other men need only respect pins.
  if (board->m_cBlackKingChecker != CHECKER_NONE) return false;
  // Only the two squares are compared, so promotions to different pieces count as the same move.
  const auto other = [&](int from, int to) { return !(move.m_ucFrom == from && move.m_ucTo == to); };
  const TFigureCode* sq = board->m_ucSquares;
  // The king's steps.
  const int king = board->BlackKingSquare();
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(king) + df, r = RankOf(king) + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsBlack(sq[SquareAt(f, r)])) continue;
      if (!IsSquareAttackedByWhite(board, f, r) && other(king, SquareAt(f, r))) return false;
    }
  // The pawns' steps and captures, en passant included.
  const TMove last = board->m_pParent != nullptr ? board->m_LastMove : TMove{};
  for (int s = 0; s < 64 && BlackPawns(board) != 0; ++s) {
    if (sq[s] != BLACK_PAWN || s < A2) continue;
    const int f = FileOf(s);
    if (sq[s - 8] == EMPTY && MayMove(board, s, s - 8) && other(s, s - 8)) return false;
    for (const int side : {-1, 1}) {
      // Without the file test a capture to the left from the a-file would wrap round to the
      // h-file.
      if (f + side < 0 || f + side > 7) continue;
      const int to = s - 8 + side;
      if (IsWhite(sq[to]) && MayMove(board, s, to) && other(s, to)) return false;
      // A Black pawn on d4 is square 27. After White's e2-e4, 12 to 28, the side is 1, 27 + 1 - 16
      // gives 12, and the capture lands on 20, which is e3.
      const bool enPassant = RankOf(s) == 3 && sq[s + side] == WHITE_PAWN && last.m_ucTo == s + side &&
                             last.m_ucFrom == s + side - 16 && sq[to] == EMPTY;
      // En passant takes two men off the rank at once, so the test is also given the captured
      // pawn's square, which the ordinary pin rule does not receive.
      if (enPassant && !ExposesBlackKingOnLine(board, f, 3, f + side, 2, s + side) && other(s, to)) return false;
    }
  }
  // The pieces' jumps and captures.
  if (CountBlackOfficers(board) == 0) return true;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = sq[s];
    if (c == BLACK_KNIGHT) {
      const int cls = KnightMoveClassBySquare[s];
      for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
        // No board test follows, so the table for the square's class must list only jumps that
        // stay on the board.
        const int to = s + KnightMoveOffsetsByClass[cls][i];
        if (!IsBlack(sq[to]) && MayMove(board, s, to) && other(s, to)) return false;
      }
      continue;
    }
    if (c != BLACK_BISHOP && c != BLACK_ROOK && c != BLACK_QUEEN) continue;
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        const bool diagonal = df != 0 && dr != 0;
        if ((df == 0 && dr == 0) || (diagonal ? (c & KIND_BISHOP) == 0 : (c & KIND_ROOK) == 0)) continue;
        const int to = board_geometry::FirstManOnRay(board, FileOf(s), RankOf(s), df, dr);
        if (to >= 0 && IsWhite(sq[to]) && MayMove(board, s, to) && other(s, to)) return false;
      }
  }
  return true;
}

}  // namespace reply_checks
