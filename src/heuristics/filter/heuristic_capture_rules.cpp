// The heuristic path's rules for a candidate that takes a Black man: the
// capture value, then the rules of a taken figure or of a taken pawn.

#include <cstdint>

#include "board/black_captures.h"
#include "board/legal_move_counts.h"
#include "board/square_attacks.h"
#include "heuristics/filter/black_king_reach_spread.h"
#include "heuristics/filter/forced_promotion.h"
#include "heuristics/filter/heuristic_king_predicates.h"
#include "heuristics/filter/heuristic_rules.h"
#include "heuristics/filter/lone_black_figure_capture.h"
#include "predicates/candidate_reply_refutations.h"
#include "predicates/square_guarding.h"
#include "predicates/white_promotion_fact.h"

namespace {

void ApplyFigureCaptureRules(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  // Rule 1: the sole guard of a promotion square taken.
  if (c.m_iTo == f.sqSoleGuardOfPromotion &&
      (KingDistance(N->BlackKingSquare(), c.m_iTo) >= 2 || IsSquareAttackedByWhiteOtherThan(N, c.m_iTo, c.m_iFrom)))
    c.P = -3;
  // Rule 2: a promotion the capture opens.
  if (!f.bPawnRun && (HasWhitePromotionFact(c.C) || AllBlackRepliesLoseFigureOrPawnRace(c.C))) c.AddP(-2);
  // Rule 3: the lone queen takes the Black minor piece and nothing hangs.
  if (f.m_cLoneQueenClass != 0 && c.m_iTo == f.sqBlackMinor) {
    const bool safeCapturer = c.chMovedFigure == WHITE_KING || c.chMovedFigure == WHITE_PAWN ||
                              !CanBlackCaptureOnSquare(c.C, FileOf(c.m_iTo), RankOf(c.m_iTo));
    const std::uint8_t queen = FirstSquareHolding(N, WHITE_QUEEN);
    const bool safeQueen = c.chMovedFigure == WHITE_QUEEN || queen == HEURISTIC_NO_SQUARE ||
                           !CanBlackCaptureOnSquare(c.C, FileOf(queen), RankOf(queen));
    if (safeCapturer && safeQueen) c.AddS(-2);
  }
  // Rule 4: a safe promotion stays.
  if (f.sqSafePromotionPawn != 0 && c.m_Move.PromotionKind() == 0 && CanWhitePawnPromoteAfterEveryBlackMove(c.C))
    c.AddP(-2);
  // Rule 5: the last Black figure.
  const std::uint8_t* fc = N->m_ucFigureCounts;
  if (fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] == 1) c.AddS(-2);
}

void ApplyPawnCaptureRules(const TFilterCall& call, const THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  const int toFile = FileOf(c.m_iTo), toRank = RankOf(c.m_iTo);
  // Rule 1: the capture clears a promotion run of the queen's side, or lets
  // the Black king out of its one file or rank while the White king is near.
  c.bPawnCapturePush = false;
  if (N->m_ucFigureCounts[FC_WHITE_QUEENS] > 0 && c.m_iTo < 32) {
    // No weak pawn reads as square 7.
    const int weakPawn = static_cast<std::int8_t>(f.sqWeakPawnStop) + 8;
    if (f.bPawnRun || f.bPawnRunAfterMinorLost)
      c.bPawnCapturePush = true;
    else if (f.m_cLoneQueenClass != 0 && c.m_iTo != weakPawn && f.nFilesOrRanks == 1)
      c.bPawnCapturePush = CountDistinctFilesOrRanksOfList(c.C) >= 2 && f.nWhiteKingRoute <= 5;
  }
  // Rules 2 and 3: a blocker of a White passer taken.
  int base = c.chQueenPromotion;
  if (f.m_Blockers.Contains(static_cast<std::uint8_t>(c.m_iTo)) && !c.bPawnCapturePush) {
    if (f.m_cLoneQueenClass != 0 && f.sqBlackMinor != HEURISTIC_NO_SQUARE && f.bCanWinBlackFigure) {
      base -= 2;
    } else {
      const bool rookFile = toFile == 0 || toFile == 7;
      const bool bishopNear = f.sqBlackMinor != 0 && c.nChildBishopSteps != 255;
      c.P = rookFile && !f.bPawnRun && !f.bCanWinBlackFigure && f.m_cLoneQueenClass != 0 && !bishopNear ? -3 : -2;
    }
  }
  c.S = static_cast<std::int8_t>(base + (c.bPawnCapturePush ? 1 : 0));
  // Rule 4: a pawn takes a pawn that White's figures could not stop.
  if (c.chMovedFigure == WHITE_PAWN) {
    if (toRank >= 1 && (AreWhiteFiguresBelowSquareFree(N, toFile, toRank - 1) ||
                        AreWhiteFiguresBelowSquareFree(N, FileOf(c.m_iFrom), toRank - 1))) {
      c.nCaptureValue += toRank <= 2 ? 2 : 1;
      if (N->m_ucSquares[SquareAt(FileOf(c.m_iFrom), toRank)] != BLACK_PAWN && f.bPromotionNowPawnsOnly) c.AddP(-4);
    }
    return;
  }
  // Rule 5: a figure takes such a pawn. The lone-figure probe plays in the
  // candidate's own child slot, so the child is put back after it.
  if (AreWhiteFiguresBelowSquareFree(N, toFile, toRank)) {
    bool lone = false;
    {
      const TCandidateChildKeeper keep(c.C);
      lone = CanWhiteWinLoneBlackFigure(N, c.m_Move) != 0;
    }
    if (!lone) {
      ++c.nCaptureValue;
      if (toRank <= 2) {
        ++c.nCaptureValue;
        const std::uint8_t* fc = N->m_ucFigureCounts;
        if (fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] > 0 &&
            c.nThreatGrade == 0 && !IsSquareAttackedByBlack(c.C, toFile, toRank) &&
            CanAnyBlackFigureComeToGuardSquare(c.C, toFile, toRank))
          c.nCaptureValue += 2;
      }
    }
  }
  if (IsOneColourPlayActive(N)) c.AddS(-10);
}

}  // namespace

void ApplyHeuristicCaptureRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  const std::uint8_t* fc = N->m_ucFigureCounts;
  c.nCaptureValue = FigureValueByType[KindOf(c.chCaptured)];
  const int whiteMen =
      fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] + fc[FC_WHITE_PAWNS];
  if (c.nThreatGrade == 0 && whiteMen <= 1) c.nCaptureValue *= 3;
  if (KindOf(c.chCaptured) == KIND_PAWN)
    ApplyPawnCaptureRules(call, f, c);
  else
    ApplyFigureCaptureRules(call, f, c);
}
