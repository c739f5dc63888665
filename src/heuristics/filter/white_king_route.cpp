/*
 * Marks the squares the White king may walk on, passes that map to the route search and reduces
 * the route to its first step and its length. Squares drop out through Black attacks, through
 * pawns that would get past, and in one-colour play through colour and a test of the bishop's
 * diagonals. Tests that need the king elsewhere move it on the caller's board through a scope
 * object, which must end before the next such test begins.
 */
#include "heuristics/filter/white_king_route.h"

#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/filter_context_inputs.h"
#include "heuristics/filter/scorer_stand_ins.h"
#include "predicates/king_route_search.h"

namespace {

using board_geometry::Sign;

// A walk from (f, r) toward the king's square in steps; true within `near`
// of the king's coordinate along the walk, false at the first man.
bool WalkReachesKingBand(const TChessboard* b, int f, int r, int sf, int sr, int kf, int kr) {
  // The band is tested before the man, so an occupied square inside it still counts. A rook on b4
  // with the Black king on g5 walks right and succeeds on f4 if c4, d4 and e4 are empty.
  for (f += sf, r += sr; OnBoard(f, r); f += sf, r += sr) {
    if (sf != 0 && std::abs(f - kf) <= 1) return true;
    if (sr != 0 && std::abs(r - kr) <= 1) return true;
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  }
  return false;
}

}  // namespace

TWhiteKingOnSquare::TWhiteKingOnSquare(TChessboard* b, int s)
    : m_pBoard(b),
      m_iFrom(b->WhiteKingSquare()),
      m_iTo(s),
      m_Saved(b->m_ucSquares[s]),
      m_cFile(b->m_cWhiteKingFile),
      m_cRank(b->m_cWhiteKingRank) {
  // The man on s is overwritten until the destructor puts it back. Figure counts, lists and
  // checkers keep describing the board as it was before.
  if (s == m_iFrom) return;
  b->m_ucSquares[s] = WHITE_KING;
  b->m_ucSquares[m_iFrom] = EMPTY;
  b->m_cWhiteKingFile = static_cast<std::int8_t>(FileOf(s));
  b->m_cWhiteKingRank = static_cast<std::int8_t>(RankOf(s));
}

TWhiteKingOnSquare::~TWhiteKingOnSquare() {
  if (m_iTo == m_iFrom) return;
  m_pBoard->m_ucSquares[m_iTo] = m_Saved;
  m_pBoard->m_ucSquares[m_iFrom] = WHITE_KING;
  m_pBoard->m_cWhiteKingFile = m_cFile;
  m_pBoard->m_cWhiteKingRank = m_cRank;
}

bool IsWhiteKingSquareLostToBlackPawn(TChessboard* board, int s) {
  const int w = board->WhiteKingSquare();
  for (int p = 8; p < 24; ++p) {
    if (!IsBlackPawnCode(board->m_ucSquares[p])) continue;
    // For a pawn on the second rank twoBelow is negative (p 12 gives -4), so each use of it must
    // stay behind the test of third.
    const int below = p - 8, twoBelow = p - 16;
    const bool third = RankOf(p) == 2;
    // Step 1: the path down is open (or holds the White king).
    const auto openOrKing = [&](int q) { return board->m_ucSquares[q] == EMPTY || q == w; };
    if (!openOrKing(below) || (third && !openOrKing(twoBelow))) continue;
    // Step 2: White guards the square below now.
    bool guarded;
    // For the king's present square the guard is judged with the king lifted, which shows whether
    // its standing there shuts a line. With a rook on a1, the king on b1 and a Black pawn on e2,
    // the rook guards e1 only while b1 is empty.
    if (s == w) {
      TChessboard lifted = *board;
      lifted.m_ucSquares[w] = EMPTY;
      guarded = IsSquareAttackedByWhiteScanning(&lifted, FileOf(below), RankOf(below));
    } else {
      guarded = IsSquareAttackedByWhite(board, FileOf(below), RankOf(below));
    }
    // A pawn that White does not hold now is no reason to refuse s, since the king's move there
    // did not let it loose.
    if (!guarded) continue;
    // Steps 3 to 5: with the king on s the pawn gets through.
    const TWhiteKingOnSquare king(board, s);
    const bool held = (third && IsSquareAttackedByWhiteScanning(board, FileOf(twoBelow), RankOf(twoBelow))) ||
                      IsSquareAttackedByWhiteScanning(board, FileOf(below), RankOf(below)) ||
                      (third && CanWhiteMoveToSquare(board, FileOf(twoBelow), RankOf(twoBelow)));
    if (!held) return true;
  }
  return false;
}

bool DoesWhiteFigureGuardBlackKingZone(const TChessboard* board, int file, int rank) {
  const TFigureCode c = board->m_ucSquares[SquareAt(file, rank)];
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const int dx = std::abs(file - kf), dy = std::abs(rank - kr);
  // A knight two and one away from a square beside the king is at most three and two from the king
  // itself; three and three, a sum of 6, is out of reach.
  if (c == WHITE_KNIGHT) return std::max(dx, dy) <= 3 && dx + dy <= 5;
  if (!IsWhite(c)) return false;
  if (c & KIND_ROOK) {
    if (dx <= 1) {
      if (dy <= 1) return true;
      if (WalkReachesKingBand(board, file, rank, 0, Sign(kr - rank), kf, kr)) return true;
    } else if (dy <= 1) {
      if (WalkReachesKingBand(board, file, rank, Sign(kf - file), 0, kf, kr)) return true;
    }
  }
  if (c & KIND_BISHOP) {
    if (file == kf) return dy <= 2;
    if (rank == kr) return dx <= 2;
    // Along a diagonal dx - dy stays the same, and stepping from the king to a neighbour changes
    // it by 2 at most. With dx 5 and dy 2 the difference is 3, so no square beside the king can be
    // met.
    if (std::abs(dx - dy) > 2) return false;
    if (std::max(dx, dy) <= 2) return true;
    const int sf = Sign(kf - file), sr = Sign(kr - rank);
    const int king = board->BlackKingSquare();
    for (int f = file + sf, r = rank + sr; OnBoard(f, r); f += sf, r += sr) {
      if (KingDistance(SquareAt(f, r), king) <= 1) return true;
      if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
    }
  }
  return false;
}

TKingRouteAnswer FindWhiteKingRouteToBlackKing(TChessboard* board) {
  const int bk = board->BlackKingSquare();
  // Step 1: the squares the king may use.
  std::uint8_t allowed[64];
  // The order of the cases matters: squares beside the Black king are accepted before the pawn
  // test is asked, and the attack test leaves that king out, so his own guard does not close them.
  for (const int i : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[i];
    if (IsWhite(c) && c != WHITE_KING)
      allowed[i] = 0;
    else if (i != bk && IsSquareAttackedByBlackWithoutKing(board, FileOf(i), RankOf(i)))
      allowed[i] = 0;
    else if (KingDistance(i, bk) == 1)
      allowed[i] = 1;
    else
      allowed[i] = IsWhiteKingSquareLostToBlackPawn(board, i) ? 0 : 1;
  }
  // Step 2: one-colour play keeps the king on its colour.
  if (board->m_uiSpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) {
    const int m = board->m_ucPlayFlags & PF_SPECIAL_RULES;
    if (m != 0) {
      // Rule 1 keeps the squares of colour 1 and rule 2 those of colour 0, which is also what m &
      // 1 gives when the bishop is picked below.
      for (const int i : board_geometry::kAllSquares)
        if ((m == 1 && SquareColor(i) == 0) || (m == 2 && SquareColor(i) == 1)) allowed[i] = 0;
      if (board->m_ucFigureCounts[FC_WHITE_BISHOPS] > 0 && (board->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) &&
          filter_inputs::FirstHeuristicParameterByte(board) != 0) {
        for (const int s : board_geometry::kAllSquares) {
          if (board->m_ucSquares[s] != WHITE_BISHOP || SquareColor(s) != (m & 1)) continue;
          if (DoesWhiteFigureGuardBlackKingZone(board, FileOf(s), RankOf(s)))
            for (const int df : {-1, 1})
              for (const int dr : {-1, 1})
                for (int f = FileOf(s) + df, r = RankOf(s) + dr; OnBoard(f, r); f += df, r += dr) {
                  const int q = SquareAt(f, r);
                  if (board->m_ucSquares[q] != EMPTY) break;
                  if (!allowed[q]) continue;
                  // The king standing on q would shut the bishop's diagonal. If that gives the
                  // Black king a flight square, q is closed to the route.
                  const TWhiteKingOnSquare king(board, q);
                  if (BlackKingHasFlightSquare(board, board->m_cBlackKingFile, board->m_cBlackKingRank)) allowed[q] = 0;
                }
          break;
        }
      }
    }
  }
  // Step 3: the route.
  std::uint8_t route[64];
  const int n = FindKingRoute(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank, FileOf(bk), RankOf(bk), allowed,
                              route, 0, nullptr, 255);
  TKingRouteAnswer answer;
  // The count includes the starting square: four squares are three king moves, the first of them
  // to route[1]. A single square means no move is needed, and with none the answer keeps its 255
  // defaults.
  if (n >= 2) {
    answer.m_ucFirstStep = route[1];
    answer.m_ucMoves = static_cast<std::uint8_t>(n - 1);
  } else if (n == 1) {
    answer.m_ucFirstStep = route[0];
    answer.m_ucMoves = 0;
  }
  return answer;
}
