#include "predicates/black_man_sound_moves.h"

#include <algorithm>

#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_hooks.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "predicates/capture_safety.h"
#include "predicates/en_prise.h"
#include "predicates/position_predicate_services.h"
#include "predicates/side_move_lists.h"

namespace {

bool IsSafeAfterMove(TChessboard* child, bool exempt) {
  if (!exempt && IsLastMovedFigureCapturableForFree(child)) return false;
  if (IsBlackQueenLineOpenedByLastMove(child)) return false;
  if (!exempt && IsMovedFigureEnPrise(child)) return false;
  return !ShortMateHooks(child).IsWhiteMateInOne(child);
}

// The safe-move test: the man is not lost for nothing, no queen line opens
// and White has no mate in one; standing en prise is allowed.
bool IsNotLostAfterMove(TChessboard* child) {
  if (IsLastMovedFigureCapturableForFree(child)) return false;
  if (IsBlackQueenLineOpenedByLastMove(child)) return false;
  return !ShortMateHooks(child).IsWhiteMateInOne(child);
}

// A move onto an empty square is no capture, unless a pawn changes file
// (en passant).
bool IsCapture(const TChessboard* board, TMove m) {
  if (board->m_ucSquares[m.m_ucTo & 63] != EMPTY) return true;
  return KindOf(board->m_ucSquares[m.m_ucFrom & 63]) == KIND_PAWN && FileOf(m.m_ucFrom & 63) != FileOf(m.m_ucTo & 63);
}

// The loop the move tests share: the first move of the man made and not
// rejected (a doubtful one counts at once) answers true.
template <class TAccept>
bool HasAcceptedMove(TChessboard* board, int square, bool capturesOnly, const TAccept& accept) {
  TMove moves[FIGURE_MOVES_CAPACITY];
  int n = GenerateBlackFigureMoves(board, square, moves);
  if (capturesOnly)
    n = static_cast<int>(std::remove_if(moves, moves + n, [board](const TMove& m) { return !IsCapture(board, m); }) -
                         moves);
  return SomeListedBlackMoveEscapes(board, moves, n, [&accept](TChessboard* child) { return accept(child); });
}

// Black guards the square with a man other than its king, or its king
// stands beside the square and White does not guard it.
bool CanBlackContestSquare(const TChessboard* b, int square) {
  const int f = FileOf(square), r = RankOf(square);
  if (IsSquareAttackedByBlackWithoutKing(b, f, r)) return true;
  return KingDistance(b->BlackKingSquare(), square) == 1 && !IsSquareAttackedByWhite(b, f, r);
}

}  // namespace

bool HasBlackManMoveKeepingItSafe(TChessboard* board, int square, bool pawnsMayHang) {
  const bool exempt = pawnsMayHang && KindOf(board->m_ucSquares[square]) == KIND_PAWN;
  return HasAcceptedMove(board, square, false, [exempt](TChessboard* child) { return IsSafeAfterMove(child, exempt); });
}

bool HasBlackManSafeMove(TChessboard* board, int square, bool capturesOnly) {
  return HasAcceptedMove(board, square, capturesOnly, IsNotLostAfterMove);
}

bool HasBlackManSoundMove(TChessboard* board, int square) { return HasBlackManMoveKeepingItSafe(board, square, true); }

bool HoldsWhateverWhitePlays(TChessboard* board, int square, bool (*blackTest)(TChessboard*, int), bool noPlyAnswer) {
  if (board->m_cWhiteKingChecker < 0) {
    TChessboard* pass = MakeWhitePassOnChildSlot(board);
    return pass != nullptr && blackTest(pass, square);
  }
  TMove evasions[MAX_MOVES];
  const int n = GenerateWhiteEvasions(board, evasions);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return noPlyAnswer;
    if (MakeWhiteMove(child, evasions[i]) == MAKE_MOVE_REFUSED) continue;
    if (evasions[i].m_ucTo == square || !blackTest(child, square)) return false;
  }
  return true;
}

bool CanBlackManMoveWhateverWhitePlays(TChessboard* board, int square) {
  if (!board->IsWhiteToMove()) return HasBlackManSoundMove(board, square);
  return HoldsWhateverWhitePlays(board, square, HasBlackManSoundMove);
}

bool DoesCheckingCaptureHoldSquare(TChessboard* board, int square, TMove move) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) return false;
  const int to = move.m_ucTo;
  if (!IsSquareAttackedByWhite(child, FileOf(square), RankOf(square))) return false;
  if (CanBlackContestSquare(child, to)) return false;
  return EveryBlackReplyPasses<TNoLegalReply::Passes>(child, [&](TChessboard* reply) {
    if (move.m_ucFrom == square && IsSquareAttackedByBlack(reply, FileOf(to), RankOf(to))) return false;
    return !CanBlackContestSquare(reply, square);
  });
}
