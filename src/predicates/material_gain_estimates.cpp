#include "predicates/material_gain_estimates.h"

#include <algorithm>
#include <initializer_list>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/figure_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/safe_white_captures.h"
#include "predicates/side_move_lists.h"

namespace {

constexpr int UNOPPOSED_PROMOTION_GAIN = 8;  // a queen for the pawn
constexpr int BLACK_PROMOTION_RANK = 1;
constexpr int WHITE_DOUBLE_STEP_RANK = 3;
constexpr int WHITE_LAST_RANK = 7;

int ValueOf(TFigureCode code) { return FigureValueByType[KindOf(code)]; }

// A White bishop, rook, queen or knight.
bool IsWhiteOfficer(TFigureCode code) { return IsWhite(code) && code > WHITE_PAWN; }

using board_geometry::SquareEdgeDistance;

// The White man on the square is unguarded once the Black king is off its
// own square.
bool IsUnguardedWithoutBlackKing(TChessboard* board, int square) {
  const TSquareLift king(board, board->BlackKingSquare());
  return !IsSquareAttackedByWhite(board, FileOf(square), RankOf(square));
}

// The White pawn on the square has just made its double step and a Black
// pawn beside it takes it en passant without exposing its king.
bool CanBlackTakeEnPassant(TChessboard* board, int square) {
  const TMove last = board->m_LastMove;
  if (board->m_ucSquares[square] != WHITE_PAWN || RankOf(square) != WHITE_DOUBLE_STEP_RANK || last.m_ucTo != square ||
      last.m_ucFrom != square - 16)
    return false;
  for (const int side : {-1, 1}) {
    if (!OnBoard(FileOf(square) + side, WHITE_DOUBLE_STEP_RANK)) continue;
    const int pawn = square + side;
    if (IsBlackPawnCode(board->m_ucSquares[pawn]) && !DoesBlackMoveExposeKing(board, MakeMove(pawn, square - 8)))
      return true;
  }
  return false;
}

bool HasUnpinnedBlackTaker(const TChessboard* board, int square) {
  std::uint8_t taker;
  return FindUnpinnedBlackAttacker(board, FileOf(square), RankOf(square), &taker);
}

// In check: the best man the king takes, else the checking man when it can
// be taken.
std::uint8_t BestCaptureInCheck(TChessboard* board) {
  // Step 1: the men next to the king on squares White does not guard.
  const int king = board->BlackKingSquare();
  int best = 0;
  {
    const TSquareLift lifted(board, king);
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        const int f = FileOf(king) + df, r = RankOf(king) + dr;
        if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
        const TFigureCode code = board->m_ucSquares[SquareAt(f, r)];
        if (IsWhite(code) && !IsSquareAttackedByWhite(board, f, r)) best = std::max(best, ValueOf(code));
      }
  }
  // Step 2: in double check, or when the king takes at least the checking
  // man's worth, that is the gain.
  const int checker = board->m_cBlackKingChecker;
  if (checker == CHECKER_DOUBLE) return static_cast<std::uint8_t>(best);
  const int checkerValue = ValueOf(board->m_ucSquares[checker]);
  if (best >= checkerValue) return static_cast<std::uint8_t>(best);
  // Step 3: the checking man itself.
  const bool taken = (KingDistance(king, checker) == 1 && IsUnguardedWithoutBlackKing(board, checker)) ||
                     HasUnpinnedBlackTaker(board, checker) || CanBlackTakeEnPassant(board, checker);
  return static_cast<std::uint8_t>(taken ? checkerValue : best);
}

}  // namespace

std::uint8_t BestBlackCaptureGain(TChessboard* board) {
  const int checker = board->m_cBlackKingChecker;
  // Step 1: Black to move and in check.
  if (!board->IsWhiteToMove() && checker >= 0) return BestCaptureInCheck(board);
  // Step 2: the White officers Black can take.
  const int king = board->BlackKingSquare();
  int best = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsWhiteOfficer(code) || ValueOf(code) <= best) continue;
    const bool kingNext = KingDistance(king, s) == 1;
    bool counted;
    if (checker < 0 || checker == s)
      counted = (kingNext && !IsSquareAttackedByWhite(board, FileOf(s), RankOf(s))) || HasUnpinnedBlackTaker(board, s);
    else
      counted = kingNext && IsUnguardedWithoutBlackKing(board, s);
    if (counted) best = ValueOf(code);
  }
  return static_cast<std::uint8_t>(best);
}

TPromotionEstimate EvaluateBlackPromotionMove(TChessboard* board, int pawnFile, int pawnRank, int targetFile,
                                              int targetRank) {
  constexpr TPromotionEstimate kNotFeasible{false, 0};
  const int pawn = SquareAt(pawnFile, pawnRank);
  const int target = SquareAt(targetFile, targetRank);
  // Step 1: in check only a capture of the checking man promotes.
  const int checker = board->m_cBlackKingChecker;
  if (checker >= 0 && checker != target) return kNotFeasible;
  // Step 2: the pin rule.
  if (!PinRuleAllowsBlackMove(board, pawn, target)) return kNotFeasible;
  // Step 3: White's takers of the new queen, the pawn off its square.
  const TSquareLift lifted(board, pawn);
  TAttackerList white;
  const int whiteCount = ListUnpinnedWhiteAttackers(board, targetFile, targetRank, white);
  const bool whiteKingTakes =
      KingDistance(board->WhiteKingSquare(), target) == 1 && !IsSquareAttackedByBlack(board, targetFile, targetRank);
  // Step 4: nothing takes the queen.
  if (whiteCount == 0 && !whiteKingTakes) return {true, UNOPPOSED_PROMOTION_GAIN};
  // Step 5: the exchange on the target.
  TAttackerList black;
  const int blackCount = ListUnpinnedBlackAttackers(board, targetFile, targetRank, black);
  if (whiteCount + (whiteKingTakes ? 1 : 0) == 1) {
    const bool defended = blackCount > 0 || KingDistance(board->BlackKingSquare(), target) == 1;
    if (!defended) return kNotFeasible;
    if (whiteKingTakes) return {true, UNOPPOSED_PROMOTION_GAIN};
    return {true, static_cast<std::uint8_t>(ValueOf(board->m_ucSquares[white[0] & ATTACKER_SQUARE_MASK]) - 1)};
  }
  if (blackCount == 0) return kNotFeasible;
  int cheapestTaker = whiteKingTakes ? FigureValueByType[KIND_KING] : 99;
  for (int i = 0; i < whiteCount; ++i)
    cheapestTaker = std::min(cheapestTaker, ValueOf(board->m_ucSquares[white[i] & ATTACKER_SQUARE_MASK]));
  int cheapestDefender = 99;
  for (int i = 0; i < blackCount; ++i)
    cheapestDefender = std::min(cheapestDefender, ValueOf(board->m_ucSquares[black[i] & ATTACKER_SQUARE_MASK]));
  if (cheapestDefender >= cheapestTaker) return kNotFeasible;
  return {true, static_cast<std::uint8_t>(cheapestTaker - cheapestDefender - 1)};
}

std::uint8_t BestBlackPromotionGain(TChessboard* board) {
  int best = 0;
  for (int s = SquareAt(0, BLACK_PROMOTION_RANK); s < SquareAt(0, BLACK_PROMOTION_RANK + 1); ++s) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsBlackPawnCode(code)) continue;
    const int f = FileOf(s);
    // A promotion by capture, the taken man counted.
    for (const int side : {-1, 1}) {
      if (!OnBoard(f + side, 0)) continue;
      const TFigureCode taken = board->m_ucSquares[SquareAt(f + side, 0)];
      if (!IsWhite(taken)) continue;
      const TPromotionEstimate e = EvaluateBlackPromotionMove(board, f, BLACK_PROMOTION_RANK, f + side, 0);
      if (e.m_bFeasible) best = std::max(best, e.m_ucGain + ValueOf(taken));
    }
    // The push; the pawn that may only capture has none.
    if (best < UNOPPOSED_PROMOTION_GAIN && code == BLACK_PAWN && board->m_ucSquares[SquareAt(f, 0)] == EMPTY) {
      const TPromotionEstimate e = EvaluateBlackPromotionMove(board, f, BLACK_PROMOTION_RANK, f, 0);
      if (e.m_bFeasible) best = std::max<int>(best, e.m_ucGain);
    }
  }
  return static_cast<std::uint8_t>(best);
}

bool CanBlackCaptureAfterWhiteMove(const TChessboard* board, int square, TMove move) {
  // Step 1: the move on a copy, the summary kept in step.
  TChessboard after = *board;
  after.m_LastMove = move;
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const TFigureCode mover = after.m_ucSquares[from];
  if (mover == WHITE_PAWN && FileOf(from) != FileOf(to) && after.m_ucSquares[to] == EMPTY)
    LiftFigureFromSquare(&after, SquareAt(FileOf(to), RankOf(from)));
  if (after.m_ucSquares[to] != EMPTY) LiftFigureFromSquare(&after, to);
  LiftFigureFromSquare(&after, from);
  const std::uint8_t promotion = move.PromotionKind();
  PutFigure(&after, to, promotion != 0 ? static_cast<TFigureCode>(WHITE | promotion) : mover);
  if (mover == WHITE_KING && (FileOf(to) - FileOf(from) == 2 || FileOf(from) - FileOf(to) == 2)) {
    const int home = SquareAt(0, RankOf(from));
    const int rookFrom = FileOf(to) > FileOf(from) ? home + 7 : home;
    const int rookTo = FileOf(to) > FileOf(from) ? home + 5 : home + 3;
    if (after.m_ucSquares[rookFrom] == WHITE_ROOK) {
      LiftFigureFromSquare(&after, rookFrom);
      PutFigure(&after, rookTo, WHITE_ROOK);
    }
  }
  // Step 2: a check from another square leaves only the king to take.
  const int file = FileOf(square), rank = RankOf(square);
  const int king = after.BlackKingSquare();
  const bool kingNext = KingDistance(king, square) == 1;
  const std::uint8_t checker = ListWhiteAttackers(&after, FileOf(king), RankOf(king), nullptr, nullptr);
  if (checker != NO_SQUARE && checker != square) return kingNext && IsUnguardedWithoutBlackKing(&after, square);
  // Step 3: the king, an unpinned man, or en passant.
  return (kingNext && !IsSquareAttackedByWhite(&after, file, rank)) || HasUnpinnedBlackTaker(&after, square) ||
         CanBlackTakeEnPassant(&after, square);
}

bool CanWhiteWinBlackOfficerCleanly(TChessboard* board) {
  const int mode = board->m_ucPlayFlags & PF_SPECIAL_RULES;
  // Modes 1 and 2 keep White on one square colour, bit 0 naming it.
  const bool oneColour = mode == 1 || mode == 2;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsBlack(code) || code < BLACK_BISHOP) continue;
    if (oneColour && SquareColor(s) != (mode & 1)) continue;
    TAttackerList takers;
    const int n = ListWhiteMenReachingSquare(board, FileOf(s), RankOf(s), takers);
    for (int i = 0; i < n; ++i) {
      const int t = takers[i];
      // A pawn on the eighth rank becomes a queen; beside the man it takes en passant.
      const bool pawn = board->m_ucSquares[t] == WHITE_PAWN;
      const int to = pawn && RankOf(t) == RankOf(s) ? s + 8 : s;
      const TMove capture = MakeMove(t, to, pawn && RankOf(to) == WHITE_LAST_RANK ? KIND_QUEEN : 0);
      bool anyLost = false;
      for (int o = 0; o < 64 && !anyLost; ++o)
        anyLost = o != t && IsWhiteOfficer(board->m_ucSquares[o]) && CanBlackCaptureAfterWhiteMove(board, o, capture);
      if (!anyLost) return true;
    }
  }
  return false;
}

bool EveryBlackReplyLetsWhiteWinOfficer(TChessboard* board) {
  if (board->m_usPliesLeft == 0) return false;
  TMove replies[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, replies);
  for (int i = 0; i < n; ++i) {
    TMove reply = replies[i];
    const int from = reply.m_ucFrom, to = reply.m_ucTo;
    const TFigureCode mover = board->m_ucSquares[from];
    // Black is taken not to walk its king toward the edge.
    if (mover == BLACK_KING && SquareEdgeDistance(to) < SquareEdgeDistance(from)) continue;
    TChessboard* child = CopyIntoChildSlot(board);
    const std::uint8_t made = MakeBlackMove(child, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return false;
    const bool capture = IsWhite(board->m_ucSquares[to]) || (IsBlackPawnCode(mover) && FileOf(from) != FileOf(to));
    if (capture || CountBlackOfficers(child) == 0 || !CanWhiteWinBlackOfficerCleanly(child)) return false;
  }
  return true;
}
