// The lenient form of the SH_KEEPKINGONTHEEDGE block: the Black king is to
// stay on the edge line, with the relaxations the options allow while the
// search runs and the objection deferred for some moves where asked.
#include "board/board_geometry.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/choice_position_predicates.h"
#include "heuristics/reply_checks/battery_and_retreat.h"
#include "heuristics/reply_checks/capped_mate_searches.h"
#include "heuristics/reply_checks/edge_block_forms.h"
#include "heuristics/reply_checks/edge_check_deferral.h"
#include "heuristics/reply_checks/edge_predicates.h"
#include "heuristics/reply_checks/protected_contact_check.h"
#include "heuristics/reply_checks/start_position_men.h"
#include "search/mate_in_two_by_checks.h"

namespace reply_checks {

namespace {

constexpr std::uint16_t kSealPlies = 7;
constexpr int kHeavyPiecesForQueenEdge = 3;

using board_geometry::IsEdgeSquare;

bool IsInnerCornerSquare(int square) { return square == B2 || square == B7 || square == G2 || square == G7; }

// White's material lead in pieces over the start position's.
int PieceLeadGain(const TChessboard* b, int blackPieces) {
  const TStartMen start = StartMenOf(b);
  return (CountWhiteOfficers(b) - blackPieces) - (start.m_iWhiteMen - start.m_iBlackMen);
}

// Step 2: the dynamic relaxations.
bool IsRelaxedNow(TChessboard* b) {
  const THeuristicSettings& s = HeuristicSettingsOf(b);
  if (s.m_bRelaxForExtEdgeOnly) return false;
  if (s.m_ucRelaxOnCapturedFigures > 0) {
    int blackPieces = CountBlackOfficers(b);
    const int to = b->m_LastMove.m_ucTo;
    // A promoted man White wins at once does not count for Black.
    if (!b->m_LastMove.IsNull() && b->m_LastMove.PromotionKind() != 0 &&
        IsSquareAttackedByWhite(b, FileOf(to), RankOf(to)) && !IsSquareAttackedByBlack(b, FileOf(to), RankOf(to)))
      --blackPieces;
    int balance = PieceLeadGain(b, blackPieces);
    if (s.m_bRelaxOnCapturedPawnsToo) {
      const TStartMen start = StartMenOf(b);
      balance += (WhitePawns(b) - BlackPawns(b)) - (start.m_iWhitePawns - start.m_iBlackPawns);
    }
    if (balance >= s.m_ucRelaxOnCapturedFigures) return true;
  }
  return s.m_bRelaxOnAdvancedPawn && CanWhitePawnPromoteSoon(b);
}

enum class TBareKing : std::uint8_t { NotBare, Judge, NextBlock };

// Step 3: a bare Black king next to the edge with a free square towards the
// centre is left alone when White can seal it off, or when no square is free.
TBareKing JudgeBareKingPushedBack(TChessboard* b) {
  if (CountBlackOfficers(b) != 0 || CountWhiteOfficers(b) == 0 || PieceLeadGain(b, 0) <= 0 ||
      b->EdgeDistanceOfBlackKing() != 1)
    return TBareKing::NotBare;
  const int king = b->BlackKingSquare();
  for (int f = FileOf(king) - 1; f <= FileOf(king) + 1; ++f)
    for (int r = RankOf(king) - 1; r <= RankOf(king) + 1; ++r) {
      if (f < 1 || f > 6 || r < 1 || r > 6) continue;
      const int s = SquareAt(f, r);
      if (s == king || IsBlack(b->m_ucSquares[s]) || IsSquareAttackedByWhite(b, f, r)) continue;
      if (b->m_usPliesLeft >= kSealPlies && CountWhiteOfficers(b) >= 2 && CanWhiteSealKingFromCentre(b))
        return TBareKing::NextBlock;
      return TBareKing::Judge;
    }
  return TBareKing::NextBlock;
}

struct TViolation {
  bool m_bViolated = false;
  bool m_bInnerCorner = false;
};

// Step 4: an off-edge king violates the rule unless it answers a capture
// or stands on an inner corner square the rule lets pass.
TViolation JudgeKingOffEdge(TChessboard* b, TFigureCode whiteCapture) {
  TViolation v;
  if (IsBlackKingOnTheEdge(b)) return v;
  if (IsBlack(whiteCapture) && whiteCapture != BLACK_PAWN) return v;
  const THeuristicSettings& s = HeuristicSettingsOf(b);
  if (!s.m_bEdgeInclCorner && (b->m_usNodeFlags & NF_DEPTH_VARIANT)) return {true, false};
  v.m_bInnerCorner = IsInnerCornerSquare(b->BlackKingSquare());
  if (!v.m_bInnerCorner) return {true, false};
  if (s.m_bEdgeInclCorner) return v;
  if (WhiteQueens(b) == 0) {
    const TChessboard* g1 = b->m_pParent != nullptr ? b->m_pParent->m_pParent : nullptr;
    if (g1 != nullptr && g1->EdgeDistanceOfBlackKing() == 0) return v;
    v.m_bViolated = true;
    return v;
  }
  if (WhiteHeavyPieces(b) < kHeavyPiecesForQueenEdge) {
    v.m_bViolated = true;
    return v;
  }
  const int heavy = CountWhiteHeavyPiecesNearKingZone(b);
  if (heavy >= 3 || (heavy == 2 && CountWhiteMinorPiecesNearKingZone(b) >= 2)) return v;
  v.m_bViolated = true;
  return v;
}

using board_geometry::OnOneEdgeLine;

// Step 5: a rook as key White figure must keep the king on its edge line.
bool ViolatesKeyRook(TChessboard* b, bool whiteCaptured) {
  const TChessboard* owner = StateOf(b).m_Line.m_pOwnerNode;
  const THeuristicSettings& s = HeuristicSettingsOf(b);
  if (owner == nullptr || (owner->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE) == 0 || !s.m_bKeyWhiteFigureIsRook ||
      b->m_usPliesLeft <= b->m_usRootPlies / 2)
    return false;
  const int king = b->BlackKingSquare();
  if (OnOneEdgeLine(king, s.m_ucKeyWhiteFigureSquare) || whiteCaptured) return false;
  TMove check;
  return !(IsEdgeSquare(king) && FindCheckAllowingOnlyRetreat(b, &check) != 0);
}

enum class TSweep : std::uint8_t { Keep, NextBlock, Violated };

// Step 6: under SH_SWEEPINGWHITEROOK the king is to stay on its edge line
// of the root board.
TSweep JudgeSweepingRook(const TChessboard* b, bool whiteCaptured) {
  const TChessboard* root = StateOf(b).m_Line.m_pRootNode;
  const int king = b->BlackKingSquare();
  if (root == nullptr || root->EdgeDistanceOfBlackKing() != 0 || !IsEdgeSquare(king)) return TSweep::NextBlock;
  if (OnOneEdgeLine(king, root->BlackKingSquare()) || whiteCaptured) return TSweep::NextBlock;
  return TSweep::Violated;
}

bool IsBlackQueenEnPrise(const TChessboard* b) {
  if (BlackQueens(b) != 1 || BlackRooks(b) + BlackBishops(b) + BlackKnights(b) >= 2 || WhiteHeavyPieces(b) == 0)
    return false;
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == BLACK_QUEEN) return IsSquareAttackedByWhite(b, FileOf(s), RankOf(s));
  return false;
}

// Step 11: judged at once by a short mate by checks, else doubtful.
TBlockOutcome JudgeAtOnce(TChessboard* b, bool innerCorner) {
  if (CountWhiteOfficers(b) >= 2 &&
      (innerCorner || CountBlackKingFlightsUpToTwo(b) <= 1 || HasWhiteDiscoveredCheckScreen(b) ||
       CanWhiteQueenGiveProtectedContactCheck(b)) &&
      IsWhiteMateInTwoByChecks(b))
    return TBlockOutcome::Accept;
  if ((KingsDistance(b) == 2 ? 1 : 0) + WhiteHeavyPieces(b) < 3) return TBlockOutcome::Doubtful;
  if (CountBlackKingFlightsUpToTwo(b) == 2) return TBlockOutcome::Doubtful;
  return IsMateInThreeByCheckOnSecondMoveWithin5Plies(b) ? TBlockOutcome::Accept : TBlockOutcome::Doubtful;
}

}  // namespace

TBlockOutcome CheckKingStaysOnEdge(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const THeuristicSettings& s = HeuristicSettingsOf(b);
  const bool sweeping = (b->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) != 0;
  if (IsBlackKingOnTheEdge(b) && !sweeping && !s.m_bKeyWhiteFigureIsRook) return TBlockOutcome::Pass;
  if (sweeping && !HasBlackFigureNotJustPromoted(b) && CountWhiteOfficers(b) >= 1) return TBlockOutcome::Pass;
  if (IsRelaxedNow(b)) return TBlockOutcome::Pass;
  const TBareKing bare = JudgeBareKingPushedBack(b);
  if (bare == TBareKing::NextBlock) return TBlockOutcome::Pass;
  const TFigureCode whiteCapture = IsBlack(CapturedByWhitesLastMove(b)) ? CapturedByWhitesLastMove(b) : EMPTY;
  const bool whiteCaptured = whiteCapture != EMPTY;
  TViolation v = JudgeKingOffEdge(b, whiteCapture);
  if (!v.m_bViolated && ViolatesKeyRook(b, whiteCaptured)) v.m_bViolated = true;
  if (sweeping && !v.m_bViolated) {
    if (JudgeSweepingRook(b, whiteCaptured) == TSweep::NextBlock) return TBlockOutcome::Pass;
    v.m_bViolated = true;
  }
  if (!v.m_bViolated) return TBlockOutcome::Pass;
  if (IsBlackQueenEnPrise(b)) return TBlockOutcome::Pass;
  if (b->m_usStateFlags & SF_EDGE_DEFERRED)
    return b->m_usPliesLeft < StateOf(b).m_HeuristicLine.m_EdgeChecks.m_usDeferCheckFromPly ? TBlockOutcome::Doubtful
                                                                                            : TBlockOutcome::Pass;
  if (s.m_usDeferCheckMoves != 0 && s.m_ucRelaxOnCapturedFigures != 0 && !s.m_bRelaxForExtEdgeOnly)
    return DeferEdgeObjection(call);
  return JudgeAtOnce(b, v.m_bInnerCorner);
}

}  // namespace reply_checks
