/*
 * Answers questions about Black's replies by playing them on the child slot and judging the
 * position White then faces, and questions about one square from attackers, pins and king
 * distance. Counting of replies stops once the answer is settled: at a second accepted reply, at a
 * doubtful one, or when no child slot is left. Some tests lift a man off the board for a while,
 * and the scope of the lift decides which later lines see the board without him.
 */
#include "heuristics/common/black_forced_reply_tests.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/capture_safety.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_guarding.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_by_check.h"
#include "search/mate_in_two.h"

namespace {

constexpr std::uint16_t kMateInThreePlies = 5;

bool IsHeavyPiece(TFigureCode code) {
  const std::uint8_t kind = KindOf(code);
  return kind == KIND_ROOK || kind == KIND_QUEEN;
}

bool IsBlackPiece(TFigureCode code) {
  return code == BLACK_BISHOP || code == BLACK_ROOK || code == BLACK_QUEEN || code == BLACK_KNIGHT;
}

bool WhiteMatesInOne(TChessboard* child) { return child->m_usPliesLeft > 0 && IsWhiteMateInOne(child); }

// White to move after the reply: no mate within the quick reach of the
// plies left.
bool EscapesQuickMate(TChessboard* child) {
  if (WhiteMatesInOne(child)) return false;
  // A mate in n takes 2n - 1 plies: 1, 3 and 5. With 2 or 3 plies left mate in two is asked, with
  // 4 or 5 mate in three. With 8 left a copy cut down to 5 is searched, so that the child keeps
  // its own count.
  const int p = child->m_usPliesLeft;
  if (p <= 1) return true;
  if (p <= 3) return !IsWhiteMateInTwo(child);
  if (p <= kMateInThreePlies) return !IsWhiteMateInThreeByCheckOnSecondMove(child);
  TChessboard copy = *child;
  copy.m_usPliesLeft = kMateInThreePlies;
  return !IsWhiteMateInThreeByCheckOnSecondMove(&copy);
}

// Plays every Black reply of the side's list on the child slot and counts
// those the test accepts: 0 none, 1 exactly one (written to *out), 2 more
// than one; -1 when a reply is doubtful or no child slot is left.
template <class TTest>
int CountAcceptedReplies(TChessboard* board, TMove* out, TTest accepts) {
  TMove replies[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, replies);
  int accepted = 0;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return -1;
    TMove reply = replies[i];
    const std::uint8_t made = MakeBlackMove(child, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return -1;
    if (!accepts(child, replies[i])) continue;
    // The first accepted reply is written to out before it is known whether a second follows, so
    // out is meaningful only with the result 1.
    if (++accepted > 1) return 2;
    *out = replies[i];
  }
  return accepted;
}

// A Black pawn on s needs no pin test when it stands on its king's file with
// the square below it free, or diagonally below the king with the edge or a
// White man right behind it on that diagonal.
bool PawnSkipsPinTest(const TChessboard* board, int s) {
  const int king = board->BlackKingSquare();
  if (FileOf(s) == FileOf(king) && s >= 8 && board->m_ucSquares[s - 8] == EMPTY) return true;
  for (const int step : {-9, -7}) {
    // The distance test rejects steps that wrap round the board's edge: with the king on a4 (24),
    // 24 - 9 gives 15, which is h2.
    if (s != king + step || KingDistance(s, king) != 1) continue;
    const int beyond = s + step;
    // A White man just beyond can be taken along the same diagonal, and with no square beyond
    // there is no room for a pinning man.
    if (beyond < 0 || KingDistance(beyond, s) != 1 || IsWhite(board->m_ucSquares[beyond])) return true;
  }
  return false;
}

bool HasLegalMove(TChessboard* board, int square) {
  TMove moves[FIGURE_MOVES_CAPACITY];
  const std::uint8_t n = GenerateBlackFigureMoves(board, square, moves);
  return DropIllegalBlackMoves(board, moves, n) > 0;
}

}  // namespace

bool FindSingleBlackEscapeFromQuickMate(TChessboard* board, TMove* out) {
  return CountAcceptedReplies(board, out, [](TChessboard* child, TMove) { return EscapesQuickMate(child); }) == 1;
}

bool FindSingleBlackDefenceWithFewFlights(TChessboard* board, TMove* out) {
  {
    // The king is lifted so that it does not shield the squares behind it from a line attacker.
    // The block ends the lift before the replies are played, since they need the king on its
    // square.
    const TSquareLift king(board, board->BlackKingSquare());
    if (CountBlackKingFlightSquares(board) > 1) return false;
  }
  const int checker = board->m_cBlackKingChecker;
  const int king = board->BlackKingSquare();
  const auto defends = [checker, king](TChessboard* child, TMove reply) {
    if (checker == CHECKER_NONE) return true;
    // Taking the checker or moving the king counts without a mate test. Another reply, such as a
    // block, must leave White without a mate in one; so must an en passant capture of the checker,
    // which lands on a different square.
    return reply.m_ucTo == checker || reply.m_ucFrom == king || !WhiteMatesInOne(child);
  };
  return CountAcceptedReplies(board, out, defends) == 1;
}

bool AllBlackMovesHangHeavyPiece(TChessboard* board) {
  TMove moves[MAX_MOVES];
  const std::uint8_t n = DropIllegalBlackMoves(board, moves, ListBlackRepliesOfSide(board, moves));
  const int king = board->BlackKingSquare();
  for (int i = 0; i < n; ++i) {
    const int from = moves[i].m_ucFrom, to = moves[i].m_ucTo;
    if (moves[i].IsNull() || !IsHeavyPiece(board->m_ucSquares[from])) return false;
    const TSquareLift mover(board, from);
    if (IsSquareAttackedByBlackWithoutKing(board, FileOf(to), RankOf(to))) return false;
    TAttackerList attackers;
    // Beside the king the man has the king as a guard, so White needs two attackers: a rook move
    // to f8 with the king on g8 fails when one White man attacks f8. Elsewhere White's attackers
    // are not counted.
    if (KingDistance(to, king) <= 1 && ListWhiteAttackersForExchange(board, FileOf(to), RankOf(to), attackers) < 2)
      return false;
  }
  return true;
}

bool AllBlackRepliesLoseKingOrHeavyPiece(TChessboard* board) {
  return EveryLegalBlackReplyPasses(board, [](TChessboard* child, TMove reply, TFigureCode mover) {
    // A pass is no king move: it gives nothing up.
    if (mover == BLACK_KING) return !reply.IsNull() && WhiteMatesInOne(child);
    return IsHeavyPiece(mover) && CanWhiteCaptureOnSquare(child, FileOf(reply.m_ucTo), RankOf(reply.m_ucTo));
  });
}

bool CanBlackTakeMovedWhiteFigure(TChessboard* board) {
  const int t = board->m_LastMove.m_ucTo;
  if (board->m_LastMove.IsNull() || t > 63) return false;
  const TFigureCode moved = board->m_ucSquares[t];
  if (!IsWhite(moved) || moved == WHITE_KING || moved == WHITE_PAWN) return false;
  const std::uint8_t* c = board->m_ucFigureCounts;
  const int heavy = c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS];
  // Queen, rook and two bishops make 4 and end the test; queen, rook and one bishop make 3 and go
  // on. With a single queen or rook the total does not matter.
  if (heavy > 1 && heavy + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] > 3) return false;
  const TFigureCode taken = board->m_pParent != nullptr ? board->m_pParent->m_ucSquares[t] : EMPTY;
  if (IsBlackPiece(taken)) return false;
  if (taken == BLACK_PAWN && KingDistance(t, board->BlackKingSquare()) <= 1) return false;

  // Black can take on t: the rule of the queen-against-rook search (the
  // moved man is a piece, so en passant never applies).
  const int checker = board->m_cBlackKingChecker;
  const int king = board->BlackKingSquare();
  if (checker == CHECKER_NONE || checker == t) {
    if (KingDistance(king, t) <= 1 && !IsSquareAttackedByWhite(board, FileOf(t), RankOf(t))) return true;
    std::uint8_t attacker;
    return FindUnpinnedBlackAttacker(board, FileOf(t), RankOf(t), &attacker);
  }
  if (KingDistance(king, t) != 1) return false;
  // Once lifted, the king no longer hides t from a line man on its far side: a rook on a5 checking
  // a king on e5 also covers f5.
  const TSquareLift lifted(board, king);
  return !IsSquareAttackedByWhiteScanning(board, FileOf(t), RankOf(t));
}

bool CanBlackMoveOrGuardManOnSquare(TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  for (const int i : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[i];
    if (!IsBlack(code)) continue;
    if (i == s) {
      if (code != BLACK_PAWN && HasLegalMove(board, i)) return true;
      continue;
    }
    bool tried = code == BLACK_KING;
    if (!tried)
      tried =
          (code == BLACK_PAWN && PawnSkipsPinTest(board, i)) || !IsBlackFigureFrozenByPin(board, FileOf(i), RankOf(i));
    if (tried && CanBlackFigureComeToGuardSquare(board, i, s)) return true;
  }
  return false;
}

bool IsSquareSafeForBlackMan(TChessboard* board, int a, int b) {
  const int king = board->BlackKingSquare();
  // A pinned man may move only along the line through its king: from e7, below a king on e8, it
  // may go to e5 but not to d6.
  const board_geometry::TLineStep pin = board_geometry::LineFromTo(king, a);
  const int along = board_geometry::LineFromTo(king, b).step;
  if (pin.step != 0 && along != pin.step && along != -pin.step && IsPinnedToBlackKing(board, FileOf(a), RankOf(a)))
    return false;
  TAttackerList black;
  const int n = ListUnpinnedBlackAttackers(board, FileOf(b), RankOf(b), black);
  for (int i = 0; i < n; ++i)
    if ((black[i] & ATTACKER_SQUARE_MASK) != a) return true;
  TAttackerList white;
  return ListUnpinnedWhiteAttackers(board, FileOf(b), RankOf(b), white) == 0;
}
