// Replies that attack White's only queen, or uncover an attack on her, are
// tried earlier; most of all when she is White's only real attacking force.
// The block never prunes and never decides.

#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/square_attacks.h"
#include "board/square_scans.h"
#include "heuristics/relaxation/forced_mate_cycle.h"
#include "heuristics/scorer/rule_families.h"
#include "heuristics/scorer/scorer_services.h"
#include "heuristics/scorer/side_material.h"
#include "predicates/man_capture_tests.h"
#include "predicates/white_promotion_fact.h"
#include "predicates/winning_captures.h"

namespace {

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::IsAlignedWalkClear;
using board_geometry::Sign;

enum class TOutcome : std::uint8_t { NoEffect, CheckOnly, Penalty };

constexpr int kQueenLossReward = 7;

struct TQueenAttack {
  TScorerCall& call;
  TChessboard* node;
  TChessboard* child;
  int from, to, queen;
  bool shallow, fewMenFlag, captures;
};

bool HasNoWhiteRookAndAtMostOneMinor(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return c[FC_WHITE_ROOKS] == 0 && c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] <= 1;
}

// The queen carries White's attack alone: no rook, at most one minor piece,
// no line to the Black queen for an exchange and no forced promotion. The
// promotion test may search every reply, so it is asked last.
bool IsQueenWhitesOnlyForce(TChessboard* child, int queen) {
  if (!HasNoWhiteRookAndAtMostOneMinor(child)) return false;
  if (DoesLineReachBlackQueen(child, queen)) return false;
  return !CanWhitePawnPromoteByForce(child);
}

void ApplyQueenLossFollowUp(const TQueenAttack& a) {
  if (!a.shallow && IsQueenWhitesOnlyForce(a.child, a.queen)) a.call.m_Reply.m_shPrimary -= kQueenLossReward;
}

void ApplyFewPiecesExtra(const TQueenAttack& a, int v) {
  std::int16_t& p = a.call.m_Reply.m_shPrimary;
  p = static_cast<std::int16_t>(v);
  if (SidePieces(a.child, true) <= 2) --p;
}

// The queen cannot take the moved man safely: it is pinned off the line
// through the man, or Black takes back.
bool IsQueenRecaptureOpen(const TQueenAttack& a) {
  if (IsWhiteManPinnedOffLine(a.child, a.queen, a.to)) return true;
  return IsSquareCapturableByBlackWithout(a.child, FileOf(a.to), RankOf(a.to), a.queen);
}

void ApplyCheckTail(const TQueenAttack& a) {
  TChessboard* child = a.child;
  if (child->m_cWhiteKingChecker < 0) return;
  std::int16_t& p = a.call.m_Reply.m_shPrimary;
  if (a.shallow) return ApplyFewPiecesExtra(a, p - 2);
  if (KingDistance(a.to, child->WhiteKingSquare()) < 2 && !IsManCapturableByBlack(child, a.to)) return;
  if (child->m_cWhiteKingChecker == a.to && !IsWhiteManPinnedOffLine(child, a.queen, a.to) &&
      !IsSquareCapturableByBlackWithout(child, FileOf(a.to), RankOf(a.to), a.queen))
    return;
  if (CanWhiteFigureMoveLegally(child, a.queen)) return;
  ApplyFewPiecesExtra(a, p - 2);
}

void ApplyKnightCheckTail(const TQueenAttack& a) {
  if (a.child->m_cWhiteKingChecker < 0) return;
  if (!a.shallow && CanWhiteFigureMoveLegally(a.child, a.queen)) return;
  ApplyFewPiecesExtra(a, a.call.m_Reply.m_shPrimary - 3);
}

TOutcome PenaltyA(const TQueenAttack& a) {
  a.call.m_Reply.m_shSecondary -= a.fewMenFlag ? 4 : 2;
  return TOutcome::Penalty;
}

TOutcome PenaltyB(const TQueenAttack& a) {
  a.call.m_Reply.m_shSecondary -= a.fewMenFlag ? 2 : 1;
  return TOutcome::Penalty;
}

TOutcome PenaltyK(const TQueenAttack& a) {
  if (a.fewMenFlag)
    --a.call.m_Reply.m_shPrimary;
  else
    a.call.m_Reply.m_shSecondary -= 2;
  return TOutcome::Penalty;
}

// The deep judgement the rook and bishop share: a safe queen capture or a
// winning capture by another White man leaves the attack harmless.
TOutcome JudgeSliderAttack(const TQueenAttack& a) {
  if (!IsQueenRecaptureOpen(a)) return TOutcome::NoEffect;
  if (FindProfitableWhiteCapture(a.child, FileOf(a.to), RankOf(a.to), a.queen) != NO_SQUARE) return TOutcome::NoEffect;
  if (!IsManCapturableByBlack(a.node, a.queen)) return PenaltyA(a);
  return a.captures ? PenaltyB(a) : TOutcome::NoEffect;
}

TOutcome RookRule(const TQueenAttack& a) {
  const int t = a.to, q = a.queen, f = a.from;
  if (FileOf(t) != FileOf(q) && RankOf(t) != RankOf(q)) return TOutcome::NoEffect;
  if (!IsAlignedWalkClear(a.child, t, q)) return TOutcome::NoEffect;
  if (IsBlackManPinnedOffLine(a.child, t, q)) return TOutcome::NoEffect;
  if (!a.shallow) return JudgeSliderAttack(a);
  const bool alongQueenLine =
      (FileOf(t) == FileOf(q) && FileOf(f) == FileOf(q)) || (RankOf(t) == RankOf(q) && RankOf(f) == RankOf(q));
  if (!alongQueenLine) return PenaltyA(a);
  if (!a.captures) return TOutcome::NoEffect;
  return IsSquareBetween(t, f, q) ? PenaltyA(a) : PenaltyB(a);
}

TOutcome BishopRule(const TQueenAttack& a) {
  const int t = a.to, q = a.queen, f = a.from;
  if (Abs(FileOf(t) - FileOf(q)) != Abs(RankOf(t) - RankOf(q))) return TOutcome::NoEffect;
  if (!IsAlignedWalkClear(a.child, t, q)) return TOutcome::NoEffect;
  if (IsBlackManPinnedOffLine(a.child, t, q)) return TOutcome::NoEffect;
  if (!a.shallow) return JudgeSliderAttack(a);
  const int came = Sign((FileOf(f) - FileOf(t)) * (RankOf(f) - RankOf(t)));
  const int attack = Sign((RankOf(q) - RankOf(t)) * (FileOf(q) - FileOf(t)));
  if (came != attack || (a.captures && IsSquareBetween(t, f, q))) return PenaltyA(a);
  return a.captures ? PenaltyB(a) : TOutcome::NoEffect;
}

// The knight has its own check tail, run here; the caller only adds the
// discovered-line rule.
void KnightRule(const TQueenAttack& a) {
  const int t = a.to, q = a.queen;
  if (Abs(FileOf(t) - FileOf(q)) * Abs(RankOf(t) - RankOf(q)) != 2) return;
  if (IsBlackManPinnedOffLine(a.child, t, q)) return;
  if (!a.shallow && IsManCapturableByWhite(a.child, t)) return;
  if (!IsManCapturableByBlack(a.node, q)) {
    PenaltyK(a);
    ApplyQueenLossFollowUp(a);
  }
  ApplyKnightCheckTail(a);
}

TOutcome PawnRule(const TQueenAttack& a) {
  const int t = a.to, q = a.queen;
  if (RankOf(t) != RankOf(q) + 1 || Abs(FileOf(t) - FileOf(q)) != 1) return TOutcome::NoEffect;
  if (IsBlackManPinnedOffLine(a.child, t, q)) return TOutcome::NoEffect;
  if (!a.shallow && !IsQueenRecaptureOpen(a)) return TOutcome::NoEffect;
  if (IsManCapturableByBlack(a.node, q)) return TOutcome::CheckOnly;
  return PenaltyK(a);
}

void ApplyOutcome(const TQueenAttack& a, TOutcome outcome) {
  if (outcome == TOutcome::NoEffect) return;
  if (outcome == TOutcome::Penalty) ApplyQueenLossFollowUp(a);
  ApplyCheckTail(a);
}

// The man left a line through the queen and uncovered a Black slider on it.
// The material half of the queen's test is the cheapest, so it goes first.
void ApplyDiscoveredLineRule(const TQueenAttack& a) {
  const int f = a.child->m_LastMove.m_ucFrom, q = a.queen;
  if (!HasNoWhiteRookAndAtMostOneMinor(a.child)) return;
  if (f == q || !AreAligned(f, q) || !IsAlignedWalkClear(a.child, q, f)) return;
  if (static_cast<std::int8_t>(TestDiscoveredLineFromLastMove(a.child, FileOf(q), RankOf(q))) < 0) return;
  if (IsQueenWhitesOnlyForce(a.child, q)) a.call.m_Reply.m_shPrimary -= kQueenLossReward;
}

}  // namespace

void ScoreLoneWhiteQueenBlock(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  if (!LoneWhiteQueenBlockApplies(call)) return;
  // With one queen on the node too she still stands where the call found her.
  const int queen =
      call.m_pNode->m_ucFigureCounts[FC_WHITE_QUEENS] == 1 ? call.m_Call.m_ucWhiteQueen : WhiteQueenSquare(child);
  if (queen == NO_SQUARE) return;
  const TQueenAttack a{call,
                       call.m_pNode,
                       child,
                       r.m_iFrom,
                       r.m_iTo,
                       queen,
                       call.m_Call.m_bShallow,
                       (call.m_pNode->m_usNodeFlags & NF_DEPTH_VARIANT) != 0,
                       r.m_ucCapturedKind != 0};
  switch (r.m_MovedMan) {
    case BLACK_ROOK:
      ApplyOutcome(a, RookRule(a));
      break;
    case BLACK_BISHOP:
      ApplyOutcome(a, BishopRule(a));
      break;
    case BLACK_KNIGHT:
      KnightRule(a);
      break;
    case BLACK_PAWN:
      ApplyOutcome(a, PawnRule(a));
      break;
    default:
      break;
  }
  ApplyDiscoveredLineRule(a);
}
