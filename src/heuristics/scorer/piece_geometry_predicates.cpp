/*
 * Judges what White can win near a square by collecting candidate captures, dropping those Black
 * can answer by taking back, and grading what is left. The lone-queen test instead plays the
 * queen's legal checks on the board's child slot, one after another, and looks for a capture of
 * the square or a double attack on it. Some helpers change the board they are given: the king is
 * lifted off and put back, and the queen's square is stored when the White lists are invalid. The
 * search for White's sole piece works from the figure counts and needs no move.
 */
#include "heuristics/scorer/piece_geometry_predicates.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/knight_tables.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_scans.h"
#include "heuristics/scorer/line_piece_safe_captures.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_zone_probes.h"
#include "predicates/white_check_availability.h"
#include "predicates/white_checking_moves.h"
#include "predicates/white_figure_probes.h"

namespace {

// Eight knight jumps and eight rays give at most 16 targets, so Add has room for all of them. No
// square lies on both a jump and a ray, so none is entered twice.
constexpr int kTargetCapacity = 16;

struct TTargets {
  std::uint8_t squares[kTargetCapacity];
  int count = 0;
  void Add(int s) {
    if (count < kTargetCapacity) squares[count++] = static_cast<std::uint8_t>(s);
  }
};

bool IsRecapturable(TChessboard* board, int s) { return CanBlackCaptureOnSquare(board, FileOf(s), RankOf(s)); }

void AddKnightTargets(TChessboard* board, int s, TTargets& l) {
  const int cls = KnightMoveClassBySquare[s];
  const int checker = board->m_cWhiteKingChecker;
  // The offsets are chosen by the class of the square, and t is used without a board test, so the
  // tables must list just the jumps that stay on the board.
  for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
    const int t = s + KnightMoveOffsetsByClass[cls][i];
    // Pawns are passed over here and can enter through the rays alone. The square s need not hold
    // a knight: the test asks whether some White knight reaches t.
    if (board->m_ucSquares[t] < BLACK_BISHOP || !CanWhiteKnightReachSquare(board, FileOf(t), RankOf(t))) continue;
    // While the White king is in check, a capture counts only if it takes the checking man.
    if (checker != CHECKER_NONE && checker != t) continue;
    if (!IsRecapturable(board, t)) l.Add(t);
  }
}

// The White king beside both squares takes the man on q, s being free of
// Black's attack and q unguarded once the king has left.
bool CanKingTakeBeside(TChessboard* board, int s, int q) {
  const int king = board->WhiteKingSquare();
  if (KingDistance(q, s) != 1 || KingDistance(q, king) != 1) return false;
  if (IsSquareAttackedByBlack(board, FileOf(s), RankOf(s))) return false;
  // The king is lifted so that he does not shield q from a Black line piece behind him. He must be
  // back before the return, as the board belongs to the caller.
  board->m_ucSquares[king] = EMPTY;
  const bool guarded = IsSquareAttackedByBlack(board, FileOf(q), RankOf(q));
  board->m_ucSquares[king] = WHITE_KING;
  return !guarded;
}

void AddRayTargets(TChessboard* board, int s, TTargets& l) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const int q = board_geometry::FirstManOnRay(board, FileOf(s), RankOf(s), df, dr);
      if (q < 0 || !IsBlack(board->m_ucSquares[q])) continue;
      const bool diagonal = df != 0 && dr != 0;
      // The direction of the ray picks the capture test: bishop or queen on a diagonal, rook or
      // queen on a straight line.
      const bool won = diagonal ? CanWhiteBishopOrQueenCaptureSafely(board, FileOf(q), RankOf(q))
                                : CanWhiteRookOrQueenCaptureSafely(board, FileOf(q), RankOf(q));
      if ((won || CanKingTakeBeside(board, s, q)) && !IsRecapturable(board, q)) l.Add(q);
    }
}

std::uint8_t Grade(const TChessboard* board, const TTargets& l) {
  if (l.count == 0) return 0;
  const std::uint8_t* c = board->m_ucFigureCounts;
  const bool lastPiece = c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_QUEENS] + c[FC_BLACK_KNIGHTS] == 1;
  const bool lastHeavy = c[FC_BLACK_ROOKS] + c[FC_BLACK_QUEENS] == 1;
  std::uint8_t grade = 1;
  for (int i = 0; i < l.count; ++i) {
    const TFigureCode man = board->m_ucSquares[l.squares[i]];
    if (man < BLACK_BISHOP) continue;
    // The mask matches both rook and queen, the two kinds counted in lastHeavy. With a rook and
    // two knights left, a winnable rook grades 3 and a winnable knight 2; the loop goes on after a
    // 2 because a later target may still give 3.
    if (lastPiece || (lastHeavy && (man & BLACK_ROOK) == BLACK_ROOK)) return 3;
    grade = 2;
  }
  return grade;
}

int ListedOrFound(const TChessboard* board, const std::uint8_t* list, TFigureCode man) {
  // The first list slot is enough because the caller has checked that there is exactly one such
  // man.
  return board->m_bWhiteListsValid ? list[0] : FirstSquareHolding(board, man);
}

// The queen, made on the child slot, stands on d where Black cannot take
// it: no man but the king can, and the king only where White guards d.
TChessboard* SafeQueenMove(TChessboard* board, TMove move) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return nullptr;
  // A copy is played, and the target is read from the move as it was given.
  TMove made = move;
  if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED || child->m_cBlackKingChecker == CHECKER_NONE) return nullptr;
  const int d = move.m_ucTo, f = FileOf(d), r = RankOf(d);
  std::uint8_t taker = 0;
  // The taker's square is not used; only whether one exists matters.
  if (FindUnpinnedBlackAttacker(child, f, r, &taker)) return nullptr;
  if (KingDistance(child->BlackKingSquare(), d) <= 1 && !FindWhiteDefenderOfSquare(child, f, r, &taker)) return nullptr;
  return child;
}

// A queen check from d that also hits s along a free line.
bool IsForkSquare(const TChessboard* board, int d, int s) {
  // The queen must stand on a line with both the king and s, on neither of them, and with nothing
  // between.
  const int bk = board->BlackKingSquare();
  return board_geometry::AreAligned(d, bk) && d != bk && board_geometry::AreAligned(d, s) && d != s &&
         board_geometry::IsAlignedWalkClear(board, d, s) && board_geometry::IsAlignedWalkClear(board, bk, d);
}

}  // namespace

std::uint8_t CountKnightTargetsFromSquare(TChessboard* board, int square) {
  TTargets l;
  AddKnightTargets(board, square, l);
  AddRayTargets(board, square, l);
  return Grade(board, l);
}

bool TestLoneWhiteQueenAttack(TChessboard* board, int file, int rank) {
  if (board->m_ucFigureCounts[FC_WHITE_QUEENS] != 1) return false;
  const int queen = WhiteQueenSquare(board);
  // The square is stored before the check generator runs on this board, and also when it is
  // NO_SQUARE.
  if (!board->m_bWhiteListsValid) board->m_ucWhiteQueen = static_cast<std::uint8_t>(queen);
  if (queen == NO_SQUARE) return false;
  TMove moves[MAX_MOVES];
  const std::uint8_t n = DropIllegalWhiteMoves(board, moves, GenerateWhiteCheckingMoves(board, moves));
  const int s = SquareAt(file, rank);
  const int bk = board->BlackKingSquare();
  for (int i = 0; i < n; ++i) {
    if (moves[i].m_ucFrom != queen) continue;
    const int d = moves[i].m_ucTo;
    // A check that captures on the square settles the answer either way; the remaining moves are
    // not tried.
    if (d == s) return SafeQueenMove(board, moves[i]) != nullptr;
    if (!IsForkSquare(board, d, s) || !PinRuleAllowsWhiteMove(board, queen, d)) continue;
    TChessboard* child = SafeQueenMove(board, moves[i]);
    if (child == nullptr) continue;
    // The king may answer the check by stepping next to s to protect it. From more than two
    // squares away he cannot. At distance 2, say G8 against E8, White must guard the shared
    // squares F7 and F8; at distance 1 the fork does not count.
    const int distance = KingDistance(bk, s);
    if (distance > 2) return true;
    if (distance == 2 && AreCommonNeighboursGuardedByWhite(child, file, rank, FileOf(bk), RankOf(bk))) return true;
  }
  return false;
}

std::uint8_t FindSoleWhitePieceSquare(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  int square = NO_SQUARE;
  // The strongest kind present decides alone: two rooks and a bishop give NO_SQUARE, and so do a
  // bishop and a knight together.
  if (c[FC_WHITE_QUEENS] != 0) {
    if (c[FC_WHITE_QUEENS] == 1) square = WhiteQueenSquare(board);
  } else if (c[FC_WHITE_ROOKS] != 0) {
    if (c[FC_WHITE_ROOKS] == 1) square = ListedOrFound(board, board->m_ucWhiteRooks, WHITE_ROOK);
  } else if (c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] == 1) {
    square = c[FC_WHITE_BISHOPS] == 1 ? ListedOrFound(board, board->m_ucWhiteBishops, WHITE_BISHOP)
                                      : ListedOrFound(board, board->m_ucWhiteKnights, WHITE_KNIGHT);
  }
  return static_cast<std::uint8_t>(square);
}
