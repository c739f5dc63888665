/*
 * Answers who may take the Black piece that moves between the two pendulum squares, and what that
 * piece or another Black slider can do to the White king. For captures, the White attackers of its
 * square are narrowed to the men allowed to take, and only their generated moves are kept. For
 * checks, the pawn move is played on a child board and the piece's replies are tried there. The
 * squares and the piece code come from the node's pattern record, and the check test leaves a mark
 * in the node's pattern lists.
 */
#include "heuristics/sea_snake/pendulum_piece_tests.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/knight_tables.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_moves_to_square.h"
#include "predicates/white_pin_freeze.h"

namespace sea_snake {

namespace {

bool AttackedByBlack(const TChessboard* board, int square) {
  return IsSquareAttackedByBlack(board, FileOf(square), RankOf(square));
}

using board_geometry::IsAlignedWalkClear;
using board_geometry::IsWalkClear;
using board_geometry::OnOneDiagonal;
using board_geometry::OnOneFileOrRank;
using board_geometry::Sign;

// The rook rule: a White rook on the Black king's file (else rank) with at
// most one Black man, no rook or queen, between it and the king.
bool RookRule(const TChessboard* board, int a, int b) {
  // Here a is the square of the piece to take and b the rook's. With the king on e8, the rook on
  // e1 and a lone knight on e5, the rule holds for a piece on e5.
  if (board->m_ucSquares[b] != WHITE_ROOK) return false;
  const int king = board->BlackKingSquare();
  const bool onFile = FileOf(b) == FileOf(king);
  if (!onFile && RankOf(b) != RankOf(king)) return false;
  const int df = Sign(FileOf(king) - FileOf(b)), dr = Sign(RankOf(king) - RankOf(b));
  int between = 0;
  for (int f = FileOf(b) + df, r = RankOf(b) + dr; SquareAt(f, r) != king; f += df, r += dr) {
    const TFigureCode code = board->m_ucSquares[SquareAt(f, r)];
    if (code == EMPTY) continue;
    if (!IsBlack(code) || KindOf(code) == KIND_ROOK || KindOf(code) == KIND_QUEEN || ++between > 1) return false;
  }
  // Exactly one Black man must stand between; an open line fails too.
  if (between != 1) return false;
  return onFile ? FileOf(a) == FileOf(king) : RankOf(a) == RankOf(king);
}

}  // namespace

bool CanWhitePieceCaptureAlongLine(const TChessboard* board, int from, int to) {
  // Only a White man on the target refuses, so an empty square passes as well.
  if (!IsSquare(from) || !IsSquare(to) || IsWhite(board->m_ucSquares[to])) return false;
  const TFigureCode code = board->m_ucSquares[from];
  // A pinned knight has no move along the pin line, so being frozen settles it without the target.
  if (code == WHITE_KNIGHT)
    return IsKnightJump(from, to) && !IsWhiteFigureFrozenByPin(board, FileOf(from), RankOf(from));
  const bool diagonal = (code == WHITE_BISHOP || code == WHITE_QUEEN) && OnOneDiagonal(from, to);
  const bool straight = (code == WHITE_ROOK || code == WHITE_QUEEN) && OnOneFileOrRank(from, to);
  // Kings, pawns and an empty origin set neither flag and end here.
  if (!(diagonal || straight) || !IsAlignedWalkClear(board, from, to)) return false;
  return PinRuleAllowsWhiteMove(board, from, to);
}

bool CanWhiteManTakePendulumPiece(const TChessboard* board, int a, int b) {
  // Beside the Black king the capture is refused to every man, before any other rule.
  if (KingDistance(a, board->BlackKingSquare()) <= 1) return false;
  // A man on a reserved square may leave it only under the rook rule; the pin rule alone is not
  // enough.
  if (PatternListsOf(board).m_ReservedSquares.Contains(static_cast<std::uint8_t>(b))) return RookRule(board, a, b);
  if (b == board->WhiteKingSquare()) return !AttackedByBlack(board, a) || RookRule(board, a, b);
  return PinRuleAllowsWhiteMove(board, b, a) || RookRule(board, a, b);
}

TShortSquareList WhiteMenAllowedToTakePendulum(const TChessboard* board, int pendulum) {
  TAttackerList attackers;
  const int n = ListWhiteAttackersForExchange(board, FileOf(pendulum), RankOf(pendulum), attackers);
  TShortSquareList kept{};
  for (int i = 0; i < n; ++i) {
    // A pinned man, or one standing behind another, cannot make the capture at once.
    if (attackers[i] & (ATTACKER_PINNED | ATTACKER_BEHIND)) continue;
    const int a = attackers[i] & ATTACKER_SQUARE_MASK;
    if (CanWhiteManTakePendulumPiece(board, pendulum, a)) kept.Add(static_cast<std::uint8_t>(a));
  }
  return kept;
}

int ListCapturesOfPendulumPiece(TChessboard* board, TMove* out) {
  int s = LocatePendulumPiece(board);
  if (s == NO_SQUARE) {
    // The piece may have left its squares with the last move. If the parent still found it on that
    // move's origin, it is looked for on the move's target.
    const TChessboard* parent = board->m_pParent;
    if (parent == nullptr || parent->m_pSearchContext == nullptr || board->m_LastMove.IsNull() ||
        LocatePendulumPiece(parent) != board->m_LastMove.m_ucFrom)
      return 0;
    s = board->m_LastMove.m_ucTo;
  }
  // Taking the piece answers a check only if the piece itself gives it.
  if (board->m_cWhiteKingChecker != CHECKER_NONE && board->m_cWhiteKingChecker != s) return 0;
  const TShortSquareList kept = WhiteMenAllowedToTakePendulum(board, s);
  if (kept.m_ucCount == 0) return 0;
  TMove moves[MOVES_TO_SQUARE_CAPACITY];
  const int count = GenerateWhiteMovesToSquare(board, moves, s);
  int listed = 0;
  for (int i = 0; i < count; ++i)
    if (kept.Contains(moves[i].m_ucFrom)) out[listed++] = moves[i];
  return listed;
}

// A false result does not mean the move is legal, since an illegal one also gives false; the
// callers ask the pin rule first.
bool PendulumPieceChecksAfterPawnMove(TChessboard* board, int from, int to, int pendulum, bool* flag,
                                      const TAllowedSquares* allowed, int remembered) {
  *flag = false;
  if (!IsSquare(pendulum)) return false;
  TChessboard* child = TryWhiteMove(board, MakeMove(from, to, RankOf(to) == 7 ? KIND_QUEEN : 0));
  if (child == nullptr) return false;
  // Read after the pawn move: if the pawn took the piece, a White man stands here and no replies
  // are generated.
  const TFigureCode piece = child->m_ucSquares[pendulum];
  const int king = child->WhiteKingSquare();
  const auto colour = [](int s) { return (FileOf(s) + RankOf(s)) & 1; };
  // A bishop never leaves its colour, so it cannot attack a king standing on the other one.
  if (piece == BLACK_BISHOP && colour(pendulum) != colour(king)) return false;
  TMove moves[FIGURE_MOVE_ROOM];
  const int count = IsBlack(piece) ? GenerateBlackFigureMoves(child, pendulum, moves) : 0;
  TShortSquareList checks{};
  for (int i = 0; i < count; ++i) {
    bool doubtful = false;
    const TChessboard* after = TryBlackMove(child, moves[i], &doubtful);
    // A doubtful reply ends the search, but the checks found before it still count.
    if (doubtful) break;
    if (after != nullptr && after->m_cWhiteKingChecker != CHECKER_NONE) checks.Add(moves[i].m_ucTo);
  }
  bool near = false;
  for (const std::uint8_t g : checks) {
    if (g == remembered) continue;
    // A check from beside the king does not count when the map lets the king onto that square.
    if (allowed != nullptr && allowed->m_bAny && allowed->Allows(g) && KingDistance(g, king) <= 1) continue;
    *flag = true;
    // The mark goes to the real node's lists, not the child's, and is not cleared here.
    PatternListsOf(board).m_ucPendulumCheck = 1;
    // These are the two squares the pawn guarded from its origin. For a pawn leaving e4, a check
    // from d5 or f5 gives true, while one from d6 only sets the flag.
    if (std::abs(FileOf(g) - FileOf(from)) == 1 && RankOf(g) == RankOf(from) + 1) near = true;
  }
  return near;
}

TLiftedPiece LiftPendulumPiece(TChessboard* board) {
  const TSeaSnakeData& d = PatternOf(board);
  if (!(board->m_uiSpecialHeuristics & SH_SEASNAKE) || !IsBlack(d.m_ucPendulumPiece) ||
      KindOf(d.m_ucPendulumPiece) < KIND_BISHOP)
    return {};
  // The second pendulum square is tried first, so it wins if both hold a man of this code.
  for (const std::int8_t s : {d.m_cPendulumSquare2, d.m_cPendulumSquare1})
    if (IsSquare(s) && board->m_ucSquares[s] == d.m_ucPendulumPiece) {
      // The lift outlasts the call; the returned square and code are what a caller needs to put
      // the piece back.
      LiftFigureFromSquare(board, s);
      return {static_cast<std::uint8_t>(s), d.m_ucPendulumPiece};
    }
  return {};
}

bool IsPendulumSquareFreeOfOtherGuards(TChessboard* board) {
  const int p1 = SquareOf(PatternOf(board).m_cPendulumSquare1);
  if (p1 == NO_SQUARE) return true;
  const int p = LocatePendulumPiece(board);
  // Off its squares, or standing on p1 itself, the piece needs no lifting.
  if (p == NO_SQUARE || p == p1) return !AttackedByBlack(board, p1);
  const TChessboard saved = *board;
  // Without the lift the piece's own attack on p1 would count as a guard. A man behind it whose
  // line the lift opens does count.
  LiftFigureFromSquare(board, p);
  const bool attacked = AttackedByBlack(board, p1);
  *board = saved;
  return !attacked;
}

namespace {

// The slider on s steps to the square x where its line crosses a line of
// the king: both ways free, x without a Black man, the pin rule allowing.
bool ReachesCrossing(const TChessboard* board, int s, int x, int king) {
  if (x == s || x == king || IsBlack(board->m_ucSquares[x])) return false;
  if (!IsWalkClear(board, s, x) || !IsWalkClear(board, king, x)) return false;
  return PinRuleAllowsBlackMove(board, s, x);
}

// On a line with the king: exactly one man between, and that a White one.
bool OneWhiteManBetween(const TChessboard* board, int s, int king) {
  // The two squares must share a line, or the walk would never arrive at s; the callers test this
  // first.
  const int df = Sign(FileOf(s) - FileOf(king)), dr = Sign(RankOf(s) - RankOf(king));
  int between = 0;
  bool white = false;
  for (int f = FileOf(king) + df, r = RankOf(king) + dr; SquareAt(f, r) != s; f += df, r += dr) {
    const TFigureCode code = board->m_ucSquares[SquareAt(f, r)];
    if (code == EMPTY) continue;
    ++between;
    // Holds the colour of the last man met, which is the only one when the count is 1. With no man
    // between, the answer is false.
    white = IsWhite(code);
  }
  return between == 1 && white && PinRuleAllowsBlackMove(board, s, king);
}

}  // namespace

bool CanBlackSliderReachWhiteKingLine(const TChessboard* board, int s) {
  if (!IsSquare(s)) return false;
  const TFigureCode code = board->m_ucSquares[s];
  const int king = board->WhiteKingSquare();
  if (code == BLACK_ROOK || code == BLACK_QUEEN) {
    if (OnOneFileOrRank(s, king)) return OneWhiteManBetween(board, s, king);
    // Off the king's lines there are two crossings: for a rook on b6 and a king on e1 they are b1
    // and e6.
    return ReachesCrossing(board, s, SquareAt(FileOf(s), RankOf(king)), king) ||
           ReachesCrossing(board, s, SquareAt(FileOf(king), RankOf(s)), king);
  }
  if (code != BLACK_BISHOP) return false;
  if (((FileOf(s) + RankOf(s)) & 1) != ((FileOf(king) + RankOf(king)) & 1)) return false;
  if (OnOneDiagonal(s, king)) return OneWhiteManBetween(board, s, king);
  // The crossings of the bishop's diagonals with the king's.
  const int sf = FileOf(s), sr = RankOf(s), kf = FileOf(king), kr = RankOf(king);
  // File plus rank is constant along one diagonal and file minus rank along the other, so a sum
  // from one man and a difference from the other fix a crossing. Bishop c5 (6, -2) and king e1 (4,
  // 4) give (6 + 4) / 2 = 5 and (6 - 4) / 2 = 1, which is f2, and likewise b4.
  const int sumS = sf + sr, difS = sf - sr, sumK = kf + kr, difK = kf - kr;
  for (const auto& [sum, dif] : {std::pair{sumS, difK}, std::pair{sumK, difS}}) {
    if (((sum + dif) & 1) != 0) continue;
    const int f = (sum + dif) / 2, r = (sum - dif) / 2;
    // A computed crossing can lie outside the board, so this is tested before a square is made of
    // it.
    if (OnBoard(f, r) && ReachesCrossing(board, s, SquareAt(f, r), king)) return true;
  }
  return false;
}

}  // namespace sea_snake
