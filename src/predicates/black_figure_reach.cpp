/*
 * Answers separate yes-or-no questions about a position, most of them by listing candidate moves
 * or attackers and stopping at the first that fits. Moves from the generators are passed through
 * the pin rule before they count. The question about a reply plays it on a child copy, and the one
 * about the line's history climbs the parent links; the others look at the given board alone.
 */
#include "predicates/black_figure_reach.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/safe_white_captures.h"
#include "predicates/side_move_lists.h"

bool CanBlackFigureStepNextToKing(TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  const TFigureCode code = board->m_ucSquares[s];
  if (!IsBlack(code) || code == BLACK_KING || IsBlackPawnCode(code)) return false;
  const int king = board->BlackKingSquare();
  TMove moves[FIGURE_MOVE_ROOM];
  const int n = GenerateBlackFigureMoves(board, s, moves);
  // The distance test is first because it is cheap; the pin rule is asked just for moves that land
  // beside the king.
  for (int i = 0; i < n; ++i)
    if (KingDistance(moves[i].m_ucTo, king) == 1 && PinRuleAllowsBlackMove(board, s, moves[i].m_ucTo)) return true;
  return false;
}

bool FindBlackFigureNearKingAboveSquare(const TChessboard* board, int square, std::uint8_t* out) {
  const int king = board->BlackKingSquare();
  // Adding 8 goes up one rank on the same file. The walk starts one rank above, so a man on the
  // given square itself is not looked at.
  for (int s = square + 8; s < 64; s += 8) {
    const TFigureCode code = board->m_ucSquares[s];
    if (code == EMPTY) continue;
    // The first man met decides: if it is not a fitting figure, the walk ends with false and *out
    // stays unwritten.
    if (!IsBlack(code) || code == BLACK_KING || IsBlackPawnCode(code) || KingDistance(s, king) != 1) return false;
    *out = static_cast<std::uint8_t>(s);
    return true;
  }
  return false;
}

bool WasSquareEnteredByBlackPawn(const TChessboard* board, int square) {
  constexpr int kBoards = 9;
  const TChessboard* b = board;
  // The parent must exist because its squares are read below, and the ply comparison stops the
  // climb at the root. The nine boards count the moves of both sides, so at most five of them
  // follow a Black move.
  for (int i = 0; i < kBoards && b->m_pParent != nullptr && b->m_usPliesLeft < b->m_usRootPlies;
       ++i, b = b->m_pParent) {
    const TMove move = b->m_LastMove;
    // White to move means that the last move was Black's. The man is looked up on the parent's
    // from-square, which it has since left, so a pawn that promoted on the square still counts as
    // a pawn.
    if (b->IsWhiteToMove() && !move.IsNull() && move.m_ucTo == square &&
        IsBlackPawnCode(b->m_pParent->m_ucSquares[move.m_ucFrom]))
      return true;
  }
  return false;
}

bool CanFigureMoveAfterBlackReply(TChessboard* board, int square, TMove reply) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return false;
  if (MakeBlackMove(child, reply, false) == MAKE_MOVE_REFUSED) return false;
  // The reply may have captured the man on the square, and then there is nothing left to move.
  if (!IsWhite(child->m_ucSquares[square])) return false;
  TMove moves[FIGURE_MOVE_ROOM];
  const int n = GenerateWhiteFigureMoves(child, square, moves);
  for (int i = 0; i < n; ++i)
    if (PinRuleAllowsWhiteMove(child, square, moves[i].m_ucTo)) return true;
  return false;
}

bool CanWhiteWinBlackFigure(const TChessboard* board) {
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    // Codes up to 131 (0x83) are passed over, which leaves out the king 0x81 and the pawn 0x82.
    if (code <= 131 || !IsBlack(code)) continue;
    const int f = FileOf(s), r = RankOf(s);
    if (!IsSquareAttackedByWhite(board, f, r)) continue;
    // White's attack is already established here, so a missing defender is enough. With a
    // defender, a White pawn covering the square also settles it.
    if (!IsSquareAttackedByBlack(board, f, r) || IsSquareCoveredByWhitePawn(board, f, r)) return true;
    if (code == BLACK_QUEEN) {
      TAttackerList white;
      const int n = ListWhiteAttackersForExchange(board, f, r, white);
      // An entry packs a square with flag bits, hence the mask before the lookup. Men that are
      // pinned or stand behind another attacker are left out, as they cannot make the first
      // capture.
      for (int i = 0; i < n; ++i)
        if ((white[i] & (ATTACKER_PINNED | ATTACKER_BEHIND)) == 0 &&
            FigureValueByType[KindOf(board->m_ucSquares[white[i] & ATTACKER_SQUARE_MASK])] < 6)
          return true;
    }
  }
  return false;
}

bool HasSafeWhiteCaptureOn(TChessboard* board, int square, int /*flag*/) {
  // An empty square or one with a White man offers no capture, so the list is not built for it.
  if (!IsBlack(board->m_ucSquares[square])) return false;
  TAttackerList capturers;
  return ListWhiteMenReachingSquare(board, FileOf(square), RankOf(square), capturers) > 0;
}
