// The second rule group of the evaluation path: the king's own moves,
// material left hanging, promotions, the key figure, one-colour play,
// checking bishops and far knights, the forced win of a target, and pawn
// captures.

#include "board/black_captures.h"
#include "board/legal_move_counts.h"
#include "board/make_move_patterns.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/filter_context_inputs.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/move_evaluation_predicates.h"
#include "heuristics/filter/evaluation_path_predicates.h"
#include "heuristics/filter/evaluation_path_state.h"
#include "heuristics/filter/filter_flags.h"
#include "predicates/black_figure_reach.h"
#include "predicates/kept_blocked_checks.h"
#include "predicates/mate_threat_services.h"
#include "predicates/passed_pawns.h"
#include "predicates/pinned_black_figures.h"
#include "predicates/white_checking_moves.h"
#include "problem/chess_problem.h"

namespace {

// Turns a man's value into a rank from 0 to 4, comparable with the captured man's rank: value 3
// gives 2, value 5 gives 3, value 9 gives 4. The index must not pass 9, so the caller clamps it.
constexpr std::uint8_t kRankOfValue[10] = {0, 1, 2, 2, 3, 3, 3, 3, 4, 4};

bool CanBlackTake(TChessboard* b, int s) { return CanBlackCaptureOnSquare(b, FileOf(s), RankOf(s)); }

int WhitePieces(const TChessboard* b) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  return fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
}
int BlackPieces(const TChessboard* b) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  return fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS];
}
// Looks at both sides: one queen or rook of either colour makes it false.
bool NoHeavyOnBoard(const TChessboard* b) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  return fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] == 0;
}

// A promotion counts as the top rank, 4. A bishop or knight rises to 3 when neither side has a
// queen or rook, since it then is the strongest kind of piece left.
int MovedRank(const TChessboard* N, const TCandidateScore& c) {
  if (c.m_Move.PromotionKind() != 0) return 4;
  const int kind = KindOf(c.m_Moved);
  if ((kind == KIND_BISHOP || kind == KIND_KNIGHT) && NoHeavyOnBoard(N)) return 3;
  return FigureRankByType[kind];
}

// Step 8: the queen against the forced-win target.
void ApplyTargetRules(const TChessboard* N, TCandidateScore& c, int target) {
  // W may fall below zero in between; the last line brings it back to at least 1, so the steps
  // need no limits of their own.
  const int to = c.m_iTo, from = c.m_iFrom;
  const int king = N->BlackKingSquare();
  if (!c.E.m_bCheck) {
    // Landing on the target with a pin on a Black man takes 5 off.
    if (to == target && (c.C->m_ucSquares[to] & (KIND_BISHOP | KIND_ROOK)) != 0 &&
        FindBlackPiecePinnedBySlider(c.C, to) != 0)
      c.W -= 5;
    // Adds at least 3 and otherwise doubles: W = 2 becomes 5, W = 10 becomes 20.
    if (CanBlackGiveCheck(c.C)) c.W += std::max(c.W, 3);
  } else if (N->EdgeDistanceOfBlackKing() == 0 && c.E.m_nKingReplies != 0) {
    // With the king on the edge, these bounds pick a check that comes at right angles to it. For a
    // king on file 4 of the last rank, a queen on file 4 counts, one further along the last rank
    // does not, and a king in the corner never qualifies.
    const bool onFile = FileOf(to) == FileOf(king) && FileOf(to) >= 1 && FileOf(to) <= 6;
    const bool onRank = RankOf(to) == RankOf(king) && RankOf(to) >= 1 && RankOf(to) <= 6;
    if (onFile || onRank) c.W *= 4;
  }
  // Standing on the target also counts as sharing a line with it, because both differences are 0.
  const int df = std::abs(FileOf(to) - FileOf(target)), dr = std::abs(RankOf(to) - RankOf(target));
  if (df == 0 || dr == 0 || df == dr) {
    c.W -= 1;
    // Together with the 1 taken off above, a check from the target square ends at +1, one from
    // distance 4 or more at -2, and a nearer one at -3.
    if (c.E.m_bCheck) {
      if (to == target)
        c.W += 2;
      else if (KingDistance(to, king) >= 4)
        c.W -= 1;
      else
        c.W -= 2;
    }
  }
  // The queen leaves the target square without taking a figure; moving away from the king off his
  // line then costs 1.
  if (from == target && (c.m_Captured == EMPTY || IsBlackPawnCode(c.m_Captured))) {
    const int a = KingDistance(from, king), b = KingDistance(to, king);
    if (a < b && !IsBlackKingAlignedWithPath(N, to, from)) c.W += 1;
  }
  c.W = std::max(c.W, 1);
}

}  // namespace

// The rules rewrite c.W in turn, and later ones see what earlier ones left, so moving a rule
// changes results. They read the candidate's evaluation and the facts gathered for the node. Rule
// 10 is the exception that also writes to the node and the problem, so its effect outlasts this
// candidate.
void ApplyMaterialRules(const TFilterCall& call, const TEvaluationFacts& facts, TCandidateScore& c) {
  TChessboard* N = call.m_pBoard;
  const std::uint8_t* fc = N->m_ucFigureCounts;
  const std::uint32_t word = N->m_uiSpecialHeuristics;
  const TMove move = c.m_Move;
  const int from = c.m_iFrom, to = c.m_iTo;
  const int king = N->BlackKingSquare();
  const bool captures = c.m_Captured != EMPTY;
  // Rule 1: the king's own move; a pawn on the key square's file.
  if (call.m_bDynamicBlocking && c.m_Moved == WHITE_KING) {
    c.W -= 1;
  } else if (c.m_Moved == WHITE_PAWN && (word & SH_KEYSQUARE)) {
    // The key square must be on the board and hold the Black king. A pawn that changes file, which
    // means a capture, then gains up to 6.
    const std::uint8_t key = HeuristicSettingsOf(N).m_ucKeySquare;
    if (key < 64 && N->m_ucSquares[key] == BLACK_KING && FileOf(from) != FileOf(to)) c.W = std::max(c.W - 6, 0);
  }
  // Rule 2: a hanging man.
  if (c.E.m_bSacrifice) {
    // With W = 4 and a moved value of 3, a hanging man gives 19 / 4 = 4, otherwise the result is
    // 1.
    c.W = c.E.m_bHangingMan ? (c.W + 5 * c.m_iMovedValue) / 4 : c.W / 4;
  } else if (c.E.m_bHangingMan && (c.W != 1 || (WhitePieces(N) < 4 && (c.W & 0xFF) >= c.m_iCapturedRank))) {
    const int h = ValueOfHangingWhiteHeavyPiece(c.C);
    // Values above 9 are clamped to stay inside the table.
    const int hr = kRankOfValue[h > 9 ? 9 : h];
    const int mr = MovedRank(N, c);
    const bool promotion = move.PromotionKind() != 0;
    // No charge is made if the captured man ranks at least as high as both the hanging piece and
    // the moved man, or in the guarded edge mate. Otherwise the larger value counts four times: a
    // hanging value of 5 against a moved value of 3 adds 20. A promotion counts as 9.
    if (!(c.m_iCapturedRank >= std::max(hr, mr) || (c.m_bMateInOne && IsEdgeSquareGuardedOnlyByKingAndKnight(c.C, to))))
      c.W += 4 * std::max(h, promotion ? 9 : c.m_iMovedValue);
    // A quiet move is doubled if some capture drops the king-zone balance by more than 6: from 4,
    // a minimum of -3 does it and -2 does not.
    if (!captures && c.E.m_shMinKingZoneBalanceAfterCapture < facts.m_shKingZoneBalance - 6) c.W *= 2;
  }
  // Rule 3: the line of White's last move.
  if (facts.m_bLastMoveLine && !IsBlackSliderBehindSquare(N, move, N->m_LastMove.m_ucTo)) c.W += 16;
  // Rule 4: promotions.
  const int kind = move.PromotionKind();
  if (kind != 0) {
    bool ended = false;
    // The new man must be out of Black's reach and either give check or be able to give one.
    if (!CanBlackTake(c.C, to) && (c.C->m_cBlackKingChecker != CHECKER_NONE || CanFigureGiveCheck(c.C, to))) {
      // W = 12 becomes 9 for a rook, 4 for a queen and 10 for the other kinds.
      c.W = kind == KIND_ROOK ? 3 * c.W / 4 : kind == KIND_QUEEN ? c.W / 3 : 7 * c.W / 8;
      // A result of 8 or more skips the extra point for an underpromotion. A knight with W = 8
      // falls to 7 and gets the point back.
      ended = c.W >= 8;
    }
    if (!ended && kind != KIND_QUEEN) c.W += 1;
  }
  // Rule 5: the key figure.
  if (call.m_ucKeyFigureSquare < 64 && from == call.m_ucKeyFigureSquare) {
    // Moving an unattacked key figure costs 4, or 22 if Black can then take it. An attacked one
    // that reaches a square without captures gains up to 4.
    if (!call.m_bKeyFigureAttacked)
      c.W += 4 + (c.E.m_nCapturesOfMovedMan != 0 ? 18 : 0);
    else if (c.E.m_nCapturesOfMovedMan == 0)
      c.W = std::max(c.W - 4, 0);
  }
  // Rule 6: one colour; the king shuttling back.
  if (c.m_Moved != WHITE_KING && (N->m_ucPlayFlags & PF_SPECIAL_RULES) != 0 && !captures) c.W += 10;
  if (c.m_Moved == WHITE_KING && c.W >= 2 && N->m_pParent != nullptr && N->m_pParent->m_pParent != nullptr) {
    // The parent's last move is White's previous one, since the node's own last move is Black's
    // reply.
    const TMove previous = N->m_pParent->m_LastMove;
    // Distance 1 means a square next to the one the king left a move earlier; going back to
    // exactly that square is distance 0 and changes nothing.
    if (from == previous.m_ucTo && KingDistance(to, previous.m_ucFrom) == 1) c.W = std::max(c.W - 1, 1);
  }
  // Rule 7: a checking bishop and a far knight.
  if (c.m_bMarked && c.E.m_bIndirectCheck) {
    // The bishop must have given the check that Black has just answered, and that check must not
    // have been a capture: its square was empty one board earlier.
    if (c.m_Moved == WHITE_BISHOP && N->m_pParent != nullptr && N->m_pParent->m_cBlackKingChecker == from &&
        N->m_pParent->m_pParent != nullptr &&
        (N->m_pParent->m_LastMove.IsNull() ||
         N->m_pParent->m_pParent->m_ucSquares[N->m_pParent->m_LastMove.m_ucTo] == EMPTY)) {
      // The king's square at the time of that check, before Black's answer, so the test is whether
      // the bishop stays on a diagonal with it.
      const int pk = N->m_pParent->BlackKingSquare();
      const bool onDiagonal = std::abs(FileOf(to) - FileOf(pk)) == std::abs(RankOf(to) - RankOf(pk));
      if (onDiagonal || captures) {
        c.W -= 1;
        // A capture takes off 2 in total at any distance, a quiet move only when it ends 3 or more
        // squares from the king.
        if (KingDistance(to, king) >= 3 || captures) c.W -= 1;
        if (c.W < 0) c.W = 0;
      }
    } else if (c.m_Moved == WHITE_KNIGHT) {
      const int d = KingDistance(to, king);
      // Distances 4 and 5 add 1, distances 6 and 7 add 2.
      if (d >= 4) c.W += (d - 2) / 2;
    }
  }
  // Rule 8: the forced-win target.
  if (facts.m_bTargetFlag && c.m_Moved == WHITE_QUEEN) {
    // Read as signed: a negative square means there is no target.
    const std::int8_t target = filter_inputs::ForcedWinTargetSquare(N);
    if (target >= 0) ApplyTargetRules(N, c, target);
  }
  // Rule 9.
  if (c.B != 0 && !c.m_bNoFlight) c.W += 8;
  // Rule 10: a lone rook against figures that can move again: quick mode
  // for the problem from now on.
  if (c.B == 0 && fc[FC_WHITE_PAWNS] == 0 && fc[FC_WHITE_ROOKS] == 1 && !c.E.m_bCheck && !call.m_bQuick &&
      c.E.m_nPawnReplies != 0 && BlackPieces(N) > 0 && WhitePieces(N) == 1) {
    TChessProblem* problem = ProblemOf(N);
    if (problem != nullptr && problem->m_aStartCounts[FC_WHITE_ROOKS] > 0) {
      const int q = fc[FC_BLACK_QUEENS], r = fc[FC_BLACK_ROOKS], b = fc[FC_BLACK_BISHOPS], n = fc[FC_BLACK_KNIGHTS];
      const int free = CountUnblockedMarkedBlackQueens(N) + CountUnblockedMarkedBlackRooks(N) +
                       CountUnblockedMarkedBlackBishops(N) + CountUnblockedMarkedBlackKnights(N);
      // Nothing changes if the free count covers all Black figures, or all but one when this move
      // takes a figure. With three figures, a count of 3 is left alone, 2 is left alone on such a
      // capture, and 1 switches the mode.
      if (!(q + r + b + n == free || (q + r + b + n == free + 1 && c.m_Captured >= BLACK_BISHOP))) {
        N->m_usNodeFlags |= NF_QUICK_MODE_RULE;
        problem->m_bSafeMode = 0;
      }
    }
  }
  // Rule 11: a knight checking from the edge.
  if (c.W >= 2 && c.m_Moved == WHITE_KNIGHT &&
      (FileOf(to) == 0 || FileOf(to) == 7 || RankOf(to) == 0 || RankOf(to) == 7) && c.E.m_bCheck &&
      !c.E.m_bIndirectCheck)
    c.W += 1;
  // Rule 12: the forced win.
  if (facts.m_bTargetFlag && facts.m_iForcedWinDepth != 0 && MovesEqual(move, facts.m_ForcedWinMove)) c.W /= 8;
  // Rule 13: a lone rook in front of the pawns.
  if (fc[FC_WHITE_PAWNS] == 0 && fc[FC_BLACK_PAWNS] > 0 && c.E.m_nPawnReplies != 0 && fc[FC_WHITE_ROOKS] == 1 &&
      WhitePieces(N) == 1 && RankOf(to) >= facts.m_ucFrontRank && to != facts.m_ucFrontSquare)
    c.W += 4;
  // Rule 14: the recapture of an undefended man.
  if (facts.m_bUndefendedLastMove) {
    // The man White moved last takes the one Black has just moved. W is set outright, so what the
    // earlier rules did is lost, while rules 15 to 19 still apply.
    if (to == N->m_LastMove.m_ucTo && N->m_pParent != nullptr && from == N->m_pParent->m_LastMove.m_ucTo)
      c.W = 1;
    else
      c.W += 1;
  }
  // Rule 15: White figures pinned to the king.
  const int p = facts.m_PinnedWhiteFigures.m_ucCount;
  // One point off for each pin the move removes: from 3 pinned figures to 1 takes off 2, never
  // going below 0.
  if (p > 0 && c.E.m_nPinnedWhiteFigures < p) c.W = std::max(c.W - (p - c.E.m_nPinnedWhiteFigures), 0);
  // Rule 16.
  if (c.m_bQueenContact && c.W >= 1) c.W -= 1;
  // Rule 17: captures, with the few-men mode.
  if (captures) {
    const bool mode = (N->m_usNodeFlags & NF_DEPTH_VARIANT) && N->EdgeDistanceOfBlackKing() != 0;
    if (IsBlackPawnCode(c.m_Captured)) {
      if (facts.m_bLoneBishop && IsFileBelowEmptyAndUnguarded(N, to)) c.W /= 4;
      // Applies near a king on the last two ranks. W loses a quarter rounded down, so 7 becomes 6
      // and anything below 4 stays as it is.
      if (!(RankOf(king) < 6 || c.E.m_bHangingMan) && std::abs(FileOf(to) - FileOf(king)) <= 1 && RankOf(to) >= 5)
        c.W -= c.W / 4;
    } else if (mode && WhitePieces(N) == 1 && !IsSquareAttackedByBlack(N, FileOf(to), RankOf(to))) {
      // Two or more White pawns close to the Black king are support enough to leave W alone.
      if (!(fc[FC_WHITE_PAWNS] > 1 && CountWhitePawnsWithinThreeOfBlackKing(N) >= 2)) {
        std::uint8_t flights;
        {
          // The king is lifted off his square while flights are counted, so he does not block
          // lines running through him. The inner scope limits the lift to the count; the pawn
          // tests below need the full board.
          const TSquareLift lift(N, king);
          flights = CountBlackKingFlightSquares(N);
        }
        const int firstPawn = static_cast<std::int8_t>(FindFirstWhitePawn(N));
        // Three flights or more set W to 0 if White has no pawn, if the first pawn found is below
        // square 32, that is on the first four ranks, or if no pawn can promote.
        if (flights >= 3 && (fc[FC_WHITE_PAWNS] == 0 || firstPawn < 32 || !FindPromotingWhitePawn(N, nullptr))) c.W = 0;
      }
    }
  }
  // Rule 18: a kept-blocked figure that had just stepped there.
  if (c.m_iCapturedRank >= 2 && (word & SH_DONTLETFIGUREUNBLOCK) && N->m_pParent != nullptr &&
      N->m_LastMove.m_ucTo == to) {
    // The count is limited to 8, the number of list entries the loop may read.
    const int n = std::min<int>(StateOf(N).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 8);
    bool listed = false;
    for (int i = 0; i < n; ++i) listed = listed || N->m_ucKeptBlockedSquares[i] == to;
    const int lastFrom = N->m_LastMove.m_ucFrom;
    // The figure can step next to its king from here but could not from the square it left, so its
    // last move created the threat. The capture is rewarded only if Black cannot take back.
    if (listed && CanBlackFigureStepNextToKing(N, FileOf(to), RankOf(to)) &&
        !CanBlackFigureStepNextToKing(N->m_pParent, FileOf(lastFrom), RankOf(lastFrom)) && !CanBlackTake(c.C, to))
      c.W /= 2;
  }
  // Rule 19.
  if (c.E.m_bFreesBlockedPawn) c.W *= 4;
}
