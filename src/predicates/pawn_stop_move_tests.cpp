/*
 * Finds White moves that answer a check while also stopping a Black pawn bound for a target
 * square, and judges single White moves for legality and for whether Black can take the moved man.
 * The list is built in sequence from king steps, captures of the checking man and king moves that
 * open a line onto the target. Nearly all of it is line geometry: who stands behind whom, and what
 * becomes visible once a man leaves. Men are lifted from the caller's board by scoped objects, so
 * a lift lasts only as long as its block.
 */
#include "predicates/pawn_stop_move_tests.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/short_square_list.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/check_geometry.h"
#include "predicates/mate_threat_services.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"

namespace {

using board_geometry::AreAligned;
using board_geometry::IsAlignedWalkClear;
using board_geometry::IsKnightJump;
using board_geometry::LineFromTo;

// Man codes are tested as bit sets: a man fits a kind when it carries all the bits of that kind,
// so one code can fit both slider kinds.
constexpr TFigureCode kKnightKind = WHITE_KNIGHT;
constexpr TFigureCode kDiagonalKind = WHITE_BISHOP;
constexpr TFigureCode kStraightKind = WHITE_ROOK;

void Append(TMove* list, std::uint8_t& n, int from, int to) {
  // A full list drops further moves silently.
  if (n >= MAX_MOVES) return;
  list[n] = MakeMove(from, to);
  list[n].m_ucExtra = 0;
  ++n;
}

bool IsAttackedByBlackKingLifted(TChessboard* board, int square) {
  // With the king left standing it would shield the squares behind it: against a Black rook on e8,
  // a king on e4 would make e3 look free.
  const TSquareLift king(board, board->WhiteKingSquare());
  return IsSquareAttackedByBlack(board, FileOf(square), RankOf(square));
}

// The slider kind that guards the target from the square, or 0.
TFigureCode GuardKind(const TChessboard* board, int from, int target) {
  if (IsKnightJump(from, target)) return kKnightKind;
  // Zero means no guard: the same square, no common line, or a man in between.
  if (from == target || !AreAligned(from, target) || !IsAlignedWalkClear(board, from, target)) return 0;
  return board_geometry::IsStraightStep(LineFromTo(from, target).step) ? kStraightKind : kDiagonalKind;
}

void AppendKingSteps(TChessboard* board, int pawn, int target, TMove* list, std::uint8_t& n) {
  const int king = board->WhiteKingSquare();
  if (KingDistance(king, pawn) == 1 && !IsAttackedByBlackKingLifted(board, pawn)) Append(list, n, king, pawn);
  const int d = KingDistance(king, target);
  if (d == 1) {
    if (IsWhite(board->m_ucSquares[target]) || IsAttackedByBlackKingLifted(board, target)) return;
    // Stepping onto the target is tried in full on a copy in the child slot. The step is listed
    // only if the move is accepted and leaves Black without a check.
    TChessboard* copy = CopyIntoChildSlot(board);
    TMove step = MakeMove(king, target);
    if (copy != nullptr && MakeWhiteMove(copy, step) != MAKE_MOVE_REFUSED && !CanBlackGiveCheck(copy))
      Append(list, n, king, target);
  } else if (d == 2) {
    TShortSquareList common;
    GetCommonNeighbourSquares(king, target, &common);
    // Two steps away, the king can only go next to the target so as to take the pawn once it
    // arrives there.
    for (const std::uint8_t q : common) {
      if (IsWhite(board->m_ucSquares[q]) || IsAttackedByBlackKingLifted(board, q)) continue;
      // Pawn and king are both lifted because both will have left their squares by then, which may
      // open Black lines onto the target. The Black king is left out of the attack scan and ruled
      // out by distance instead.
      const TCountedFigureLift man(board, pawn);
      const TSquareLift lifted(board, king);
      if (!IsSquareAttackedByBlackWithoutKing(board, FileOf(target), RankOf(target)) &&
          KingDistance(target, board->BlackKingSquare()) != 1)
        Append(list, n, king, q);
    }
  }
}

void AppendCheckerCaptures(TChessboard* board, int target, TMove* list, std::uint8_t& n) {
  const int checker = board->m_cWhiteKingChecker;
  // Two checkers cannot both be captured by one move, and a negative value gives no square to
  // capture on.
  if (checker == CHECKER_DOUBLE || checker < 0) return;
  const TFigureCode kind = GuardKind(board, checker, target);
  // This exit is needed: with a kind of 0 the bit test below would accept every attacker.
  if (kind == 0) return;
  TAttackerList attackers;
  const std::uint8_t count = ListUnpinnedWhiteAttackers(board, FileOf(checker), RankOf(checker), attackers);
  for (int i = 0; i < count; ++i) {
    if ((attackers[i] & ATTACKER_BEHIND) != 0) continue;
    const int from = attackers[i] & ATTACKER_SQUARE_MASK;
    // The capturing man must guard the target from its new square: with the checker on d5 and the
    // target on d2, it needs the straight bits, and d4 and d3 must be empty.
    if ((board->m_ucSquares[from] & kind) == kind) Append(list, n, from, checker);
  }
}

// The first man beyond `from` on the ray that leaves `origin` through it, or -1.
int FirstManBeyond(const TChessboard* board, int origin, int from) {
  // The signs give a true direction only when both squares share a line, so AreAligned must be
  // checked before calling.
  return board_geometry::FirstManOnRay(board, FileOf(from), RankOf(from),
                                       board_geometry::Sign(FileOf(from) - FileOf(origin)),
                                       board_geometry::Sign(RankOf(from) - RankOf(origin)));
}

// The square lies on the line through a and b.
bool StaysOnLine(int a, int b, int square) {
  if (!AreAligned(a, square)) return false;
  const int step = LineFromTo(a, b).step;
  const int other = LineFromTo(a, square).step;
  // Opposite steps count as well, so a square on the far side of a is still on the line. Squares a
  // and b must already be aligned.
  return step == other || step == -other;
}

}  // namespace

std::uint8_t ListCheckAnswersAgainstBlackPawn(TChessboard* board, int pawnFile, int pawnRank, int targetFile,
                                              int targetRank, TMove* list) {
  const int pawn = SquareAt(pawnFile, pawnRank), target = SquareAt(targetFile, targetRank);
  std::uint8_t n = 0;
  AppendKingSteps(board, pawn, target, list, n);
  AppendCheckerCaptures(board, target, list, n);
  // The callee numbers its moves from zero, so it is handed the first free entry and its count is
  // added. Moves are not compared between the parts, and a king step that fits several of them
  // appears more than once.
  n = static_cast<std::uint8_t>(n + AppendKingMovesUnmaskingSquare(board, targetFile, targetRank, list + n));
  // Every weight is 0: the list keeps the order built.
  return n;
}

std::uint8_t ClassifyWhiteMoveLegality(const TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const TFigureCode man = board->m_ucSquares[from];
  if (man == WHITE_KING) {
    // A longer king move, such as castling, is not judged here.
    if (KingDistance(from, to) != 1) return WHITE_MOVE_UNDECIDED;
    return IsSquareAttackedByBlack(board, FileOf(to), RankOf(to)) ? WHITE_MOVE_ILLEGAL : WHITE_MOVE_LEGAL;
  }
  // En passant takes a second man off the board, which the pin test below does not cover.
  if (man == WHITE_PAWN && FileOf(from) != FileOf(to) && board->m_ucSquares[to] == EMPTY) return WHITE_MOVE_UNDECIDED;
  const int king = board->WhiteKingSquare();
  // A man off the king's lines cannot be shielding it, and one moving along such a line keeps it
  // closed: with the king on e1, a rook going from e2 to e5 still covers it.
  if (!AreAligned(from, king) || StaysOnLine(king, from, to)) return WHITE_MOVE_LEGAL;
  return IsPinnedToWhiteKing(board, FileOf(from), RankOf(from)) ? WHITE_MOVE_ILLEGAL : WHITE_MOVE_LEGAL;
}

bool CanBlackTakeMovedMan(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const TFigureCode man = board->m_ucSquares[from];
  const int blackKing = board->BlackKingSquare();
  const bool besideKing = KingDistance(to, blackKing) == 1;
  bool guarded;
  {
    const TSquareLift origin(board, from);
    guarded = IsSquareAttackedByBlackWithoutKing(board, FileOf(to), RankOf(to));
    if (!guarded) {
      if (!besideKing) return false;
      // Only the Black king could take now, and it may not take a man that White guards. The man's
      // old square is still empty here, so guards behind it count.
      if (man != WHITE_KING && IsSquareAttackedByWhiteScanning(board, FileOf(to), RankOf(to))) return false;
    }
  }
  if (besideKing) return true;
  if (man == WHITE_PAWN && FileOf(from) != FileOf(to) && board->m_ucSquares[to] == EMPTY)
    return !IsMoveOnLineWithBlackKing(board, move);
  // From here on some Black man other than the king guards the square, so only a discovered check
  // can prevent the capture. That needs the man to have been the first one on a line from the
  // Black king, and to leave that line.
  if (!AreAligned(from, blackKing) || !IsAlignedWalkClear(board, from, blackKing) || StaysOnLine(blackKing, from, to))
    return true;
  // The man leaves a line to the Black king: a White slider of that line
  // behind it gives check.
  const int beyond = FirstManBeyond(board, blackKing, from);
  if (beyond < 0 || !IsWhite(board->m_ucSquares[beyond])) return true;
  const TFigureCode kind =
      board_geometry::IsStraightStep(LineFromTo(blackKing, from).step) ? kStraightKind : kDiagonalKind;
  // With the Black king on e8, a White rook on e1 and a knight going from e4 to c5, the open
  // e-file gives check, so the result is false even if a pawn on b6 guards c5.
  return (board->m_ucSquares[beyond] & kind) != kind;
}

std::uint8_t AppendKingMovesUnmaskingSquare(TChessboard* board, int targetFile, int targetRank, TMove* list) {
  const int target = SquareAt(targetFile, targetRank), king = board->WhiteKingSquare();
  // The king must be the first man seen from the target; the slider is then sought directly behind
  // it.
  if (target == king || !AreAligned(target, king) || !IsAlignedWalkClear(board, target, king)) return 0;
  const int beyond = FirstManBeyond(board, target, king);
  if (beyond < 0 || !IsWhite(board->m_ucSquares[beyond])) return 0;
  const TFigureCode kind =
      board_geometry::IsStraightStep(LineFromTo(target, king).step) ? kStraightKind : kDiagonalKind;
  if ((board->m_ucSquares[beyond] & kind) != kind) return 0;
  std::uint8_t n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(king) + df, r = RankOf(king) + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      const int to = SquareAt(f, r);
      // Moving along the line would keep the slider masked; this also rules out stepping onto the
      // target itself.
      if (IsWhite(board->m_ucSquares[to]) || StaysOnLine(target, king, to)) continue;
      if (!IsAttackedByBlackKingLifted(board, to)) Append(list, n, king, to);
    }
  return n;
}
