/*
 * Collects up to two White checks that Black cannot simply answer by taking the moved or checking
 * man. With White not in check, the generated checking moves are filtered: discovered checks,
 * castling and pawn moves onto an empty square are played on a child board and judged there, while
 * the others are judged from the unchanged board. With White in check, the evasions are the
 * candidates, and each must also be shown to give check. Both paths stop at the second hit.
 */
#include "heuristics/reply_checks/safe_checking_moves.h"

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/check_geometry.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_checking_moves.h"

namespace reply_checks {

namespace {

// The output array has room for this many moves, so both counting loops must return as soon as it
// is reached.
constexpr std::uint8_t kEnough = 2;

using board_geometry::Abs;
using board_geometry::IsWalkClear;
using board_geometry::LineFromTo;

// A pawn that changes file onto an empty square can only be capturing en passant.
bool IsEnPassant(const TChessboard* board, TMove move) {
  return board->m_ucSquares[move.m_ucFrom] == WHITE_PAWN && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo) &&
         board->m_ucSquares[move.m_ucTo] == EMPTY;
}

// The White slider a move uncovers against the Black king, or -1.
int DiscoveringPiece(TChessboard* board, TMove move) {
  if (IsEnPassant(board, move)) {
    if (board->m_cWhiteKingChecker == CHECKER_NONE) {
      const std::uint8_t s = FindEnPassantDiscoveredCheck(board, move);
      return s == NO_SQUARE ? -1 : s;
    }
    // In check only whether it uncovers one matters.
    return IsMoveOnLineWithBlackKing(board, move) ? move.m_ucFrom : -1;
  }
  // From here on the mover must be the first man seen from the Black king along a shared line; a
  // man in between would still block the line after the move.
  const int king = board->BlackKingSquare(), from = move.m_ucFrom;
  if (!board_geometry::AreAligned(from, king) || from == king || !IsWalkClear(board, from, king)) return -1;
  const int step = LineFromTo(king, from).step;
  const int along = LineFromTo(from, move.m_ucTo).step;
  // A man that stays on the line goes on blocking it. With the king on e8 and the mover on e4 the
  // line's step is 8 up or down: e4 to e5 uncovers nothing, while e4 to h7 has step 9 and opens
  // the file.
  if (along == step || along == -step) return -1;
  const int df = board_geometry::Sign(FileOf(from) - FileOf(king)),
            dr = board_geometry::Sign(RankOf(from) - RankOf(king));
  // Looks past the mover, away from the king, for the man that would gain the line.
  const int behind = board_geometry::FirstManOnRay(board, FileOf(from), RankOf(from), df, dr);
  if (behind < 0 || !IsWhite(board->m_ucSquares[behind])) return -1;
  const TFigureCode slider = board->m_ucSquares[behind];
  const bool straight = board_geometry::IsStraightStep(step);
  // The slider must move along this kind of line: the rook bit counts on files and ranks, the
  // bishop bit on diagonals.
  return (straight ? (slider & KIND_ROOK) : (slider & KIND_BISHOP)) != 0 ? behind : -1;
}

bool IsNextToBlackKing(const TChessboard* board, int square) {
  return KingDistance(square, board->BlackKingSquare()) == 1;
}
// Such a man can be taken by the Black king itself, as no White man guards its square.
bool IsUndefendedNextToBlackKing(const TChessboard* board, int square) {
  return IsNextToBlackKing(board, square) && !IsSquareAttackedByWhite(board, FileOf(square), RankOf(square));
}

// A Black pawn beside a pawn that has just made its double step takes it en
// passant without exposing its own king.
bool CanBlackTakeEnPassant(TChessboard* child, int pawn) {
  for (const int side : {-1, 1}) {
    const int f = FileOf(pawn) + side;
    // Keeps the step on the same rank: for a pawn on h4 (31), the next index, 32, is already a5.
    if (f < 0 || f > 7) continue;
    const int beside = pawn + side;
    if (!IsBlackPawnCode(child->m_ucSquares[beside])) continue;
    // The capture lands behind the pawn: after e2 to e4 (28), a Black pawn on d4 (27) goes to e3
    // (20).
    const TMove capture{static_cast<std::uint8_t>(beside), static_cast<std::uint8_t>(pawn - 8), 0, 0};
    if (!DoesBlackMoveExposeKing(child, capture)) return true;
  }
  return false;
}

// Steps b to d of the trial on the child after the move.
bool SurvivesTrial(TChessboard* child, TMove move, int discovering) {
  if (IsUndefendedNextToBlackKing(child, move.m_ucTo)) return false;
  const std::int8_t checker = child->m_cBlackKingChecker;
  // Against a double check only a king move helps, so captures by other Black men are not asked
  // about; just the uncovered man's contact with the king remains to be tested.
  if (checker == CHECKER_DOUBLE) return discovering < 0 || !IsUndefendedNextToBlackKing(child, discovering);
  if (checker < 0) return true;
  if (IsUndefendedNextToBlackKing(child, checker)) return false;
  std::uint8_t taker;
  if (FindUnpinnedBlackAttacker(child, FileOf(checker), RankOf(checker), &taker)) return false;
  // A test for attackers of the pawn's own square misses an en passant capture, which ends on
  // another square. A double step is a difference of 16, as from 12 to 28.
  const bool doubleStep =
      child->m_ucSquares[checker] == WHITE_PAWN && checker == move.m_ucTo && move.m_ucTo - move.m_ucFrom == 16;
  return !(doubleStep && CanBlackTakeEnPassant(child, checker));
}

bool IsSafeCheckNotInCheck(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const TFigureCode mover = board->m_ucSquares[from];
  const int discovering = DiscoveringPiece(board, move);
  const bool castling = mover == WHITE_KING && Abs(FileOf(to) - FileOf(from)) == 2;
  const bool pawnOntoEmpty = mover == WHITE_PAWN && board->m_ucSquares[to] == EMPTY;
  // In these cases the man to judge may not be the one that moved, or Black's ways to take it
  // change with the pawn's move, so the position after the move is needed.
  if (discovering >= 0 || castling || pawnOntoEmpty) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove made = move;
    if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) return false;
    return SurvivesTrial(child, move, discovering);
  }
  const int king = board->WhiteKingSquare();
  if (board_geometry::AreAligned(from, king) && !PinRuleAllowsWhiteMove(board, from, to)) return false;
  // The origin square is passed along because the man has left it by the time Black could
  // recapture.
  return !IsSquareCapturableByBlackWithout(board, FileOf(to), RankOf(to), from);
}

// In check: the evasion's man checks from its destination on the unchanged board.
bool GivesDirectCheck(const TChessboard* board, TMove move) {
  const int to = move.m_ucTo, king = board->BlackKingSquare();
  const TFigureCode mover = board->m_ucSquares[move.m_ucFrom];
  const std::uint8_t kind = move.PromotionKind() != 0 ? move.PromotionKind() : KindOf(mover);
  // A White pawn checks one rank up on a neighbouring file: from e6 it attacks d7 and f7. A
  // promoted pawn is judged by its new kind instead.
  if (kind == KIND_PAWN) return RankOf(king) == RankOf(to) + 1 && Abs(FileOf(king) - FileOf(to)) == 1;
  if (kind == KIND_KNIGHT) return board_geometry::IsKnightJump(to, king);
  if (kind != KIND_BISHOP && kind != KIND_ROOK && kind != KIND_QUEEN) return false;
  const std::uint8_t line = board_geometry::LineKind(to, king);
  return (line & kind) != 0 && IsWalkClear(board, to, king);
}

std::uint8_t CountInCheck(TChessboard* board, TMove* out) {
  TMove evasions[MAX_MOVES];
  const int n = GenerateWhiteEvasions(board, evasions);
  std::uint8_t count = 0;
  for (int i = 0; i < n; ++i) {
    const TMove move = evasions[i];
    if (DiscoveringPiece(board, move) >= 0) {
      TChessboard* child = CopyIntoChildSlot(board);
      // When no child board is to be had, the moves found so far stand.
      if (child == nullptr) return count;
      TMove made = move;
      if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) continue;
      // The move is written before it is judged, and the count rises only if it passes. A rejected
      // move is overwritten by the next candidate, so entries from the returned count onwards mean
      // nothing.
      out[count] = move;
      if (!IsUndefendedNextToBlackKing(child, move.m_ucTo) && ++count == kEnough) return count;
      continue;
    }
    // A king gives no check itself, so its moves count only through the discovery handled above.
    if (board->m_ucSquares[move.m_ucFrom] == WHITE_KING) continue;
    if (IsSquareCapturableByBlackWithout(board, FileOf(move.m_ucTo), RankOf(move.m_ucTo), move.m_ucFrom)) continue;
    if (!GivesDirectCheck(board, move)) continue;
    out[count] = move;
    if (++count == kEnough) return count;
  }
  return count;
}

}  // namespace

std::uint8_t CountSafeWhiteMoves(TChessboard* board, TMove* out) {
  if (board->m_cWhiteKingChecker != CHECKER_NONE) return CountInCheck(board, out);
  TMove checks[MAX_MOVES];
  const int n = GenerateWhiteCheckingMoves(board, checks);
  std::uint8_t count = 0;
  for (int i = 0; i < n; ++i) {
    if (!IsSafeCheckNotInCheck(board, checks[i])) continue;
    out[count] = checks[i];
    if (++count == kEnough) return count;
  }
  return count;
}

}  // namespace reply_checks
