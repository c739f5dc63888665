/*
 * Decides for one White man whether it has a legal check whose destination Black cannot capture
 * on. Direct checks are collected first, discovered checks are added without duplicates, illegal
 * moves are dropped, and the first survivor that Black cannot take settles the answer. The code
 * here judges moves by geometry on the current position, and a square it empties for a line test
 * gets its man back before the result is returned.
 */
#include "predicates/unanswerable_check.h"

#include <initializer_list>

#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/line_rights.h"
#include "board/move_generators.h"
#include "board/square_attacks.h"
#include "predicates/check_geometry.h"
#include "predicates/check_sequences.h"
#include "predicates/side_move_lists.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

constexpr int CHECK_LIST_CAPACITY = 64;

// A figure of the kind on `from`, standing on `to` with `from` empty, attacks
// the Black king.
bool KindChecksFrom(TChessboard* board, std::uint8_t kind, int from, int to) {
  const int king = board->BlackKingSquare();
  const int df = Abs(FileOf(king) - FileOf(to)), dr = Abs(RankOf(king) - RankOf(to));
  if (kind == KIND_KNIGHT) return df * dr == 2;
  const bool straight = (df == 0 || dr == 0) && to != king;
  const bool diagonal = df == dr && df != 0;
  // The kind is tested by bits, so one holding both the rook and the bishop bit passes on either
  // line.
  if (!((straight && (kind & KIND_ROOK)) || (diagonal && (kind & KIND_BISHOP)))) return false;
  // The origin must not block its own man: with a pawn on e7 promoting on e8 and the Black king on
  // e5, the walk from e8 crosses e7, which has to count as empty.
  const TFigureCode saved = board->m_ucSquares[from];
  board->m_ucSquares[from] = EMPTY;
  const bool clear = board_geometry::IsWalkClear(board, to, king);
  board->m_ucSquares[from] = saved;
  return clear;
}

bool IsDirectPawnCheck(TChessboard* board, const TMove& move) {
  const int king = board->BlackKingSquare();
  const int from = move.m_ucFrom, to = move.m_ucTo;
  if (move.PromotionKind() != 0) return KindChecksFrom(board, move.PromotionKind(), from, to);
  // A pawn changing file onto an empty square is taking en passant; a second man leaves the board
  // too, so the plain pawn test below would not see every line that opens.
  if (FileOf(from) != FileOf(to) && board->m_ucSquares[to] == EMPTY) return DoesWhiteEnPassantGiveCheck(board, move);
  return RankOf(king) == RankOf(to) + 1 && Abs(FileOf(king) - FileOf(to)) == 1;
}

// Castling e1-g1 (e1-c1) whose rook then checks along the f-file (d-file).
bool IsCheckingCastling(TChessboard* board, const TMove& move) {
  if (move.m_ucFrom != E1 || board->m_ucSquares[E1] != WHITE_KING || board->m_cWhiteKingChecker != CHECKER_NONE)
    return false;
  const bool shortSide = move.m_ucTo == G1;
  if (!shortSide && move.m_ucTo != C1) return false;
  const int rook = shortSide ? H1 : A1;
  const int rookTarget = shortSide ? F1 : D1;
  if (board->m_ucSquares[rook] != WHITE_ROOK || !AreCastlingMenUnmoved(board, E1, rook)) return false;
  static constexpr int kShortBetween[] = {F1, G1};
  static constexpr int kLongBetween[] = {B1, C1, D1};
  if (shortSide) {
    for (const int s : kShortBetween)
      if (board->m_ucSquares[s] != EMPTY) return false;
  } else {
    // b1 must be empty for the rook to pass, but the king never crosses it, so the attack test
    // below leaves it out.
    for (const int s : kLongBetween)
      if (board->m_ucSquares[s] != EMPTY) return false;
  }
  const int king = board->BlackKingSquare();
  if (FileOf(king) != FileOf(rookTarget) || !board_geometry::IsWalkClear(board, rookTarget, king)) return false;
  // The squares the king crosses and lands on.
  const int crossed = shortSide ? F1 : D1, landed = shortSide ? G1 : C1;
  return !IsSquareAttackedByBlack(board, FileOf(crossed), 0) && !IsSquareAttackedByBlack(board, FileOf(landed), 0);
}

int AppendDirectChecks(TChessboard* board, int square, TMove* out) {
  const TFigureCode code = board->m_ucSquares[square];
  TMove moves[FIGURE_MOVES_CAPACITY];
  const int n = GenerateWhiteFigureMoves(board, square, moves);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const TMove& m = moves[i];
    bool checks = false;
    switch (code) {
      case WHITE_PAWN:
        checks = IsDirectPawnCheck(board, m);
        break;
      case WHITE_KING:
        // A king cannot check by itself, so only the two-file castling move is examined; ordinary
        // steps can still come in as discovered checks.
        checks = Abs(FileOf(m.m_ucTo) - FileOf(m.m_ucFrom)) == 2 && IsCheckingCastling(board, m);
        break;
      default:
        checks = KindChecksFrom(board, KindOf(code), square, m.m_ucTo);
        break;
    }
    if (checks) out[count++] = m;
  }
  return count;
}

bool IsListed(const TMove* list, int count, const TMove& move) {
  for (int i = 0; i < count; ++i)
    if (MovesEqual(list[i], move)) return true;
  return false;
}

// The man's moves off its line to the Black king when a White slider of that
// line stands behind it; queens and sliders of the line's own kind get none.
int AppendDiscoveredChecks(TChessboard* board, int square, TMove* out) {
  const TFigureCode code = board->m_ucSquares[square];
  const int king = board->BlackKingSquare();
  if (code == WHITE_QUEEN || !board_geometry::AreAligned(square, king) || square == king ||
      !board_geometry::IsWalkClear(board, square, king))
    return 0;
  const int df = FileOf(square) - FileOf(king), dr = RankOf(square) - RankOf(king);
  const bool straight = df == 0 || dr == 0;
  if ((straight && code == WHITE_ROOK) || (!straight && code == WHITE_BISHOP)) return 0;
  const TFigureCode mask = straight ? WHITE_ROOK_OR_QUEEN : WHITE_BISHOP_OR_QUEEN;
  if (!board_geometry::RayEndsOnSlider(board, FileOf(square), RankOf(square), Sign(df), Sign(dr), mask)) return 0;
  const int f = FileOf(square), r = RankOf(square);
  // Rook moves leave a diagonal, bishop moves leave a file or rank, and knight jumps leave either,
  // so these use the plain generators. A king or pawn could move along the line and needs a
  // generator that omits such moves.
  switch (code) {
    case WHITE_KING:
      return AppendWhiteKingMovesOffKingLine(board, f, r, out);
    case WHITE_PAWN:
      return AppendWhitePawnMovesOffKingLine(board, f, r, out);
    case WHITE_ROOK:
      return AppendWhiteRookMoves(board, square, out);
    case WHITE_BISHOP:
      return AppendWhiteBishopMoves(board, square, out);
    case WHITE_KNIGHT:
      return AppendWhiteKnightMoves(board, f, r, out);
    default:
      return 0;
  }
}

}  // namespace

bool CanFigureGiveUnanswerableCheck(TChessboard* board, int square) {
  if (!IsWhite(board->m_ucSquares[square])) return false;
  TMove checks[CHECK_LIST_CAPACITY];
  int count = AppendDirectChecks(board, square, checks);
  TMove discovered[FIGURE_MOVES_CAPACITY];
  const int n = AppendDiscoveredChecks(board, square, discovered);
  // Only the direct part needs comparing: a knight jump that both attacks the king and opens a
  // line turns up in both lists.
  const int direct = count;
  for (int i = 0; i < n && count < CHECK_LIST_CAPACITY; ++i)
    if (!IsListed(checks, direct, discovered[i])) checks[count++] = discovered[i];
  count = DropIllegalWhiteMoves(board, checks, static_cast<std::uint8_t>(count));
  for (int i = 0; i < count; ++i) {
    const TMove& m = checks[i];
    // Castling covers two files and is not a king step, so it stays in on the strength of the
    // rook's check.
    const bool kingStep = board->m_ucSquares[m.m_ucFrom] == WHITE_KING && KingDistance(m.m_ucFrom, m.m_ucTo) == 1;
    if (kingStep && !IsKingStepDiscoveringCheck(board, m)) continue;
    // The destination is the square tested even for a discovered check; the slider that then gives
    // check is not examined.
    if (!IsSquareCapturableByBlackWithout(board, FileOf(m.m_ucTo), RankOf(m.m_ucTo), m.m_ucFrom)) return true;
  }
  return false;
}
