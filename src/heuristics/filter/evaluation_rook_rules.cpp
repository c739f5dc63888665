// The third rule group of the evaluation path: recaptures against the
// problem's root moves, moves near kept-blocked figures, the rook play of
// the edge and sweeping heuristics, the free main diagonal, the capture cap
// and the two-rooks ending with its restart test.

#include "board/black_captures.h"
#include "board/make_black_move.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/filter_context_inputs.h"
#include "heuristics/common/move_evaluation_predicates.h"
#include "heuristics/filter/evaluation_path_predicates.h"
#include "heuristics/filter/evaluation_path_state.h"
#include "heuristics/filter/filter_flags.h"
#include "heuristics/filter/rook_sweep.h"
#include "heuristics/filter/two_rooks_corner.h"
#include "predicates/black_figure_reach.h"
#include "predicates/en_prise.h"
#include "predicates/square_zone_probes.h"
#include "problem/chess_problem.h"

namespace {

bool CanBlackTake(TChessboard* b, int s) { return CanBlackCaptureOnSquare(b, FileOf(s), RankOf(s)); }

// Takes the rooks from the White list when it is valid, otherwise from a scan starting at a1. A
// third rook is ignored.
bool FirstRooksShareLine(const TChessboard* b) {
  if (b->m_ucFigureCounts[FC_WHITE_ROOKS] < 2) return false;
  int rooks[2] = {b->m_ucWhiteRooks[0], b->m_ucWhiteRooks[1]};
  if (!b->m_bWhiteListsValid) {
    int n = 0;
    for (int s = 0; s < 64 && n < 2; ++s)
      if (b->m_ucSquares[s] == WHITE_ROOK) rooks[n++] = s;
    if (n < 2) return false;
  }
  return FileOf(rooks[0]) == FileOf(rooks[1]) || RankOf(rooks[0]) == RankOf(rooks[1]);
}

int LowestBlackPawn(const TChessboard* b) {
  for (int s = 8; s < 64; ++s)
    if (IsBlackPawnCode(b->m_ucSquares[s])) return s;
  return NO_SQUARE;
}

// Rule 4: the rook of SH_SWEEPINGWHITEROOK.
void ApplySweepingRookRule(const TChessboard* N, const TEvaluationFacts& facts, TCandidateScore& c) {
  // Scores sort ascending, so dividing W favours the move and multiplying holds it back. N is the
  // position before the move and c.C the one after it.
  const int from = c.m_iFrom, to = c.m_iTo;
  const int ff = FileOf(from), fr = RankOf(from), tf = FileOf(to), tr = RankOf(to);
  const int king = N->BlackKingSquare();
  const int kf = FileOf(king), kr = RankOf(king);
  const TFigureCode taken = c.m_Captured;
  // A quiet check is settled here and skips the rest of the rule. W = 12 becomes 24 if the king
  // has replies; without them it becomes 2 when the sweep target is at least 1, else 48.
  if (c.E.m_bCheck && taken == EMPTY) {
    if (c.E.m_nKingReplies == 0)
      c.W = facts.m_cSweepTarget >= 1 ? c.W / 6 : 4 * c.W;
    else
      c.W *= 2;
    return;
  }
  if (taken == EMPTY || IsBlackPawnCode(taken)) {
    if (IsBlackPawnCode(taken)) {
      if (IsLoneWhitePawnBelowSquare(N, tf, tr) && N->m_ucFigureCounts[FC_BLACK_PAWNS] >= 2) {
        c.W *= 2;
      } else {
        const int lowest = LowestBlackPawn(c.C);
        // A pawn capture loses its bonus when the moved rook is en prise, or when a Black pawn
        // stands on the second rank and White has neither a check nor the mate found by the pass
        // test.
        const bool spared = IsLastMovedWhitePieceEnPrise(c.C) ||
                            (lowest != NO_SQUARE && lowest < 16 && c.C->m_cBlackKingChecker == CHECKER_NONE &&
                             !TestMateInOneAfterBlackPass(c.C));
        // Integer division: W = 30 becomes 5 with a Black pawn further up the file and a target on
        // the fifth rank or higher, else 3; values below the divisor become 0.
        if (!spared) c.W = tr >= 4 && IsBlackPawnAheadOnFile(c.C, tf, tr) ? c.W / 6 : c.W / 10;
      }
    }
    // Counts the men between the rook's new square and the king on the same file. Exactly one man,
    // of bishop code or higher and guarded by Black, makes W four times as large.
    if (kf == tf && !c.E.m_bCheck && facts.m_cSweepTarget >= 1) {
      const int step = kr > tr ? 8 : -8;
      int men = 0, man = NO_SQUARE;
      for (int s = to + step; s != king; s += step)
        if (c.C->m_ucSquares[s] != EMPTY) {
          ++men;
          man = s;
        }
      if (men == 1 && N->m_ucSquares[man] >= BLACK_BISHOP && IsSquareAttackedByBlack(N, FileOf(man), RankOf(man)))
        c.W *= 4;
    }
    const std::uint8_t s = FindLastMovedBlackFigure(N);
    if (s != NO_SQUARE && s != to && DoesFigureAttackSquare(c.C, s, to) &&
        !IsBlackFigureFrozenByPin(c.C, FileOf(s), RankOf(s)))
      c.W += CountBlackPawnMoves(c.C) - c.E.m_nPawnReplies + 1;
    if (kr > 0) {
      std::uint8_t above;
      if (!c.E.m_bHangingMan && tr == 0 && FindBlackFigureNearKingAboveSquare(c.C, to, &above)) c.W /= 2;
      if (tr != kr && tf != kf && ff != tf && facts.m_cSweepTarget >= 0 && FindRookPawnCaptureSquare(c.C, to) != 0)
        c.W /= 3;
      // A two-step rook move that leaves the king's line for a square off both its lines costs 1,
      // or 5 when the base value B is below 2.
      if ((ff == kf || fr == kr) && tf != kf && tr != kr && KingDistance(from, to) == 2) c.W += 1 + (c.B < 2 ? 4 : 0);
    }
    // For a rook at least two ranks below the king with a clear rank up to the king's file, W
    // shifts by one: down for a pawn-capture square, up for a move to a lower rank. The W >= 1
    // test keeps the subtraction from going below zero.
    if (!facts.m_bFigureWin && kr > 0 && fr < kr - 1 && ff != kf) {
      bool open = true;
      for (int f = std::min(ff, kf) + 1; f < std::max(ff, kf) && open; ++f)
        open = N->m_ucSquares[SquareAt(f, fr)] == EMPTY;
      if (open) {
        if (c.W >= 1 && FindRookPawnCaptureSquare(c.C, to) != 0) c.W -= 1;
        if (tr < fr) c.W += 1;
      }
    }
    return;
  }
  // A Black figure taken.
  if (tr == 0 && c.E.m_nCapturesOfMovedMan == 0) {
    c.W /= 12;
  } else if ((taken == BLACK_BISHOP || taken == BLACK_KNIGHT) && CanBlackTake(c.C, to)) {
    c.W *= 12;
  }
}

// Rule 5: node flag 0x4000.
void ApplyRookPromotionRule(const TChessboard* N, TCandidateScore& c) {
  const TMove move = c.m_Move;
  // Underpromotions are halved and leave the rule; the remaining tests are for rook moves.
  if (move.PromotionKind() != 0 && move.PromotionKind() != KIND_QUEEN) {
    c.W /= 2;
    return;
  }
  if (c.m_Moved != WHITE_ROOK) return;
  const int tf = FileOf(c.m_iTo), tr = RankOf(c.m_iTo);
  bool blocked = false;
  if (tf > 0) blocked = HasBlockedBlackPawnOnFile(N, tf - 1);
  if (!blocked && tf < 7) blocked = HasBlockedBlackPawnOnFile(N, tf + 1);
  if (!blocked) return;
  c.W /= 2;
  bool passed = false;
  // The nearer the pawn below is to the first rank, the stronger the bonus. Starting from W = 64,
  // the blocked neighbour gives 32 and any pawn below 16; rank index 2 then gives 8 and index 1
  // gives 4. A man passed on the way adds 1 before the last halvings.
  const int p = FindPawnBelowOnFile(N, tf, tr, &passed);
  if (p != 0) {
    c.W /= 2;
    if (passed) c.W += 1;
    if (p < 3) c.W /= 2;
    if (p == 1) c.W /= 2;
  }
  if (tr < 1 || tr > 6 || N->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) return;
  for (const int df : {-1, 1}) {
    if (tf + df < 0 || tf + df > 7) {
      if (df == 1) return;
      continue;
    }
    // A Black pawn that may take the rook from a neighbouring file costs 1, and one more if a
    // White man stands diagonally below the target. The first such pawn ends the rule.
    const int pawn = SquareAt(tf + df, tr + 1);
    const bool mayTake = IsBlackPawnCode(N->m_ucSquares[pawn]) && PinRuleAllowsBlackMove(N, pawn, c.m_iTo);
    if (mayTake) {
      c.W += 1;
      for (const int ef : {-1, 1})
        if (OnBoard(tf + ef, tr - 1) && IsWhite(N->m_ucSquares[SquareAt(tf + ef, tr - 1)])) {
          c.W += 1;
          break;
        }
      return;
    }
    if (df == 1) return;
  }
}

}  // namespace

// The rules run in order on the same W. Rule 6 can replace W outright, discarding what the earlier
// rules did, and rule 7 derives its final byte from whatever W is by then, so their order matters.
void ApplyRookAndLineRules(const TFilterCall& call, const TEvaluationFacts& facts, TCandidateScore& c) {
  TChessboard* N = call.m_pBoard;
  const std::uint8_t* fc = N->m_ucFigureCounts;
  const std::uint32_t word = N->m_uiSpecialHeuristics;
  const int from = c.m_iFrom, to = c.m_iTo;
  const TFigureCode taken = c.m_Captured;
  // For rule 1, the parent's last move is White's own previous move; a Black pawn now on that
  // square has just captured there, so the candidate takes it back.
  const TChessProblem* problem = ProblemOf(N);
  // Rule 1: the root moves' recapture of a pawn.
  if (problem != nullptr && problem->m_pRootMoves && !problem->m_pRootMoves->empty() && IsBlackPawnCode(taken) &&
      N->m_pParent != nullptr && to == N->m_pParent->m_LastMove.m_ucTo &&
      (c.m_Moved == WHITE_PAWN || !IsSquareAttackedByBlackWithoutKing(c.C, FileOf(to), RankOf(to))))
    c.W /= 4;
  // Rule 2: kept-blocked figures whose targets are listed.
  if (filter_inputs::BlockedTargetCount(N) != 0 && c.E.m_nCapturesOfMovedMan == 0) {
    // The reductions shrink W by a quarter (8 to 6) or, with a checking capture, by a third (9 to
    // 6). Small values lose 1 or 2 instead and stop at 0.
    if (taken == EMPTY) {
      if (c.E.m_bCheck && c.m_Moved == WHITE_QUEEN && IsDynamicBlockedFigureNearSquareUnguarded(N, to))
        c.W = c.W >= 5 ? 3 * c.W / 4 : std::max(c.W - 1, 0);
    } else if (IsKeptBlockedFigureTargetListed(N, to) ||
               (!IsBlackPawnCode(taken) && (word & SH_DONTLETPROMOTEDFIGUREMOVE) &&
                WasSquareEnteredByBlackPawn(N, to))) {
      if (c.E.m_bCheck)
        c.W = c.W >= 4 ? 2 * c.W / 3 : std::max(c.W - 2, 0);
      else
        c.W = c.W >= 5 ? 3 * c.W / 4 : std::max(c.W - 1, 0);
    }
  }
  // Rule 3: two rooks along the edge.
  if ((word & SH_KEEPKINGWITHINEXTEDGE) && fc[FC_WHITE_ROOKS] == 2 && fc[FC_WHITE_QUEENS] == 0 &&
      fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] < 2 && c.m_Moved == WHITE_ROOK) {
    const std::uint8_t a = IsSquareAwayFromBlackKingAlongEdge(N, from);
    const std::uint8_t b = IsSquareFarAlongBlackKingEdge(c.C, to);
    if (a != 255 && b != 255) {
      // x adds up shared rooks before the move and a target near the king; y adds shared rooks
      // after it and a start near the king. Rooks that come onto one line between two far squares
      // give x = 0, y = 1, and W is halved.
      const int x = (FirstRooksShareLine(N) ? 1 : 0) + (b == 0 ? 1 : 0);
      const int y = (FirstRooksShareLine(c.C) ? 1 : 0) + (a == 0 ? 1 : 0);
      if (x != y) c.W = y > x ? c.W / 2 : 2 * c.W;
    }
  }
  // Rules 4 and 5.
  if ((word & SH_SWEEPINGWHITEROOK) && c.m_Moved == WHITE_ROOK) ApplySweepingRookRule(N, facts, c);
  // Not limited to rook moves, because the rule also handles underpromotions.
  if (N->m_usNodeFlags & NF_ROOK_PROMOTION) ApplyRookPromotionRule(N, c);
  // Rule 6: the free main diagonal.
  const int root = facts.m_ucRootPieceSquare;
  if (root != NO_SQUARE) {
    if (to == root) {
      c.W /= 2;
    } else {
      const int l = CountEmptySquaresOnBlackKingLine(c.C, root);
      // Compares the empty squares on the line through the root piece and the king with the count
      // stored for the node. A longer line gives 245 or more, near the end of the order; a shorter
      // one scores its own length, so the shortest comes first.
      const int d = l - facts.m_iDiagonalLength;
      if (d >= 1) {
        c.W = 244 + d;
      } else if (d < 0) {
        c.W = l;
      } else {
        // A king on the root piece's own file has no side of it.
        const int side = N->m_cBlackKingFile - FileOf(root);
        const bool besideOnKingSide = c.m_Moved == WHITE_ROOK && side != 0 &&
                                      std::abs(FileOf(to) - FileOf(root)) == 1 &&
                                      ((FileOf(to) - FileOf(root)) > 0) == (side > 0);
        if (besideOnKingSide) {
          c.W = 8;
        } else {
          const int old = c.W;
          // An unchanged line costs 9, held at 244: 235 becomes 244, and anything from 236 up is
          // set to 244. It therefore stays ahead of moves that lengthen the line.
          c.W += 9;
          if (old >= 236) c.W = 244;
        }
      }
    }
  }
  // Rule 7: the capture cap.
  if (call.m_cLoneQueenClass != 0 && taken != EMPTY &&
      ((word & SH_SAVEQUEENROOK) || ((word & SH_KEEPKINGONTHEEDGE) && filter_inputs::IsEdgeSwitchOn(N)))) {
    // The candidate ends with a byte of at most 2 for a taken pawn and 1 for a figure, which keeps
    // such captures near the head of the list. W itself is left as it was.
    c.m_bFinal = true;
    c.m_ucFinalByte = static_cast<std::uint8_t>(std::clamp(c.W, 0, IsBlackPawnCode(taken) ? 2 : 1));
  }
}

void ApplyTwoRooksRule(const TFilterCall& call, const TEvaluationFacts& facts, TCandidateScore& c) {
  TChessboard* N = call.m_pBoard;
  if (facts.m_bTwoRooks) {
    // Compares the minor piece's corner lines after the move with the node's count. Two fewer
    // triples W, one fewer adds half, one more leaves two thirds and two more a third.
    const int s = CountMinorPieceCornerLines(c.C, facts.m_ucCornerFile, facts.m_ucCornerRank);
    const int d = s - facts.m_iCornerLines;
    // The lower bound keeps a positive W from rounding down to 0: W = 1 stays 1, while 0 stays 0.
    const auto twoThirds = [&] { c.W = std::max(2 * c.W / 3, std::min(c.W, 1)); };
    if (d == -2) {
      c.W *= 3;
    } else if (d == -1) {
      c.W = 3 * c.W / 2;
    } else if (d == 1) {
      twoThirds();
    } else if (d == 2) {
      c.W = std::max(c.W / 3, std::min(c.W, 1));
    } else if (d == 0 && s == 2 && c.E.m_bIndirectCheck && c.m_Moved == WHITE_BISHOP) {
      const int cf = facts.m_ucCornerFile, cr = facts.m_ucCornerRank;
      // With the count unchanged at 2, the bishop's indirect check is rewarded when it both leaves
      // and reaches a square on the corner's file or rank.
      const bool stood = FileOf(c.m_iFrom) == cf || RankOf(c.m_iFrom) == cr;
      const bool lands = FileOf(c.m_iTo) == cf || RankOf(c.m_iTo) == cr;
      if (stood && lands) twoThirds();
    }
    if (c.E.m_bHangingMan) c.W *= 16;
    return;
  }
  // The restart test.
  const std::uint8_t* fc = N->m_ucFigureCounts;
  // The king must be on the edge and in a corner or beside one: g8 passes, while f8 is two files
  // from the border and does not.
  if (N->EdgeDistanceOfBlackKing() != 0 || EdgeDistance[N->m_cBlackKingFile & 7] >= 2 ||
      EdgeDistance[N->m_cBlackKingRank & 7] >= 2)
    return;
  if (fc[FC_WHITE_ROOKS] != 2 || fc[FC_WHITE_QUEENS] != 0 || fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS] != 1) return;
  if (fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] != 1 || fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS] != 0) return;
  if (!IsTwoRooksAgainstMinorInCorner(c.C)) return;
  std::uint8_t chosen = NO_SQUARE;
  // Both searches share the chosen square, and the rank search runs first; swapping the calls
  // could change the corner found.
  const std::uint8_t rank = FindRookCornerRank(c.C, &chosen);
  const std::uint8_t file = FindRookCornerFile(c.C, &chosen);
  // A restart needs both coordinates on the border, so that they name a real corner; a result of
  // NO_SQUARE fails the test.
  if ((rank == 0 || rank == 7) && (file == 0 || file == 7)) {
    c.m_bRestart = true;
    c.m_ucRestartFile = file;
    c.m_ucRestartRank = rank;
  }
}
