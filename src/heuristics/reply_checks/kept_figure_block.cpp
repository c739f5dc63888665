// SH_DONTLETFIGUREUNBLOCK keeps certain Black figures boxed in by their own
// men for the rest of the solution: a reply that moves one is doubtful
// unless that does no harm (White can simply take it, or still mates
// quickly). This file holds the block's gates, its loop over the kept
// figures and the steps the figure tests share.

#include "board/board_geometry.h"
#include "board/heuristics_key.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/choice_position_predicates.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/reply_checks/capped_mate_searches.h"
#include "heuristics/reply_checks/kept_figure_check.h"
#include "heuristics/reply_checks/king_zone_counters.h"
#include "heuristics/reply_checks/reply_check_blocks.h"
#include "heuristics/reply_checks/start_position_men.h"
#include "heuristics/reply_checks/tolerant_mate_probes.h"
#include "predicates/black_mobility.h"
#include "predicates/mate_by_checks.h"
#include "predicates/white_promotion_fact.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_by_check.h"
#include "search/mate_in_two.h"

namespace reply_checks {

namespace kept_figures {

namespace {

using board_geometry::IsCorner;
using board_geometry::Sign;

constexpr int kDeepPlies = 7;
constexpr std::uint16_t kMateInTwoPlies = 3;
constexpr std::uint16_t kMateInThreePlies = 5;
constexpr int kFifthRankStart = A5;
constexpr int kSixthRankStart = A6;
constexpr int kMateByChecksPlies = 7;

std::uint8_t MateInTwoProbe(TChessboard* b, bool byCheck) {
  return byCheck ? IsWhiteMateInTwoByCheckWithOneReply(b) : (IsWhiteMateInTwo(b) ? 1 : 0);
}

}  // namespace

int FlightCount(TChessboard* board) { return CountBlackKingFlightsKingLifted(board); }

// Each side's losses are its start count less its officers now. With 7 and 7 at the start, 4 Black
// and 6 White left give 3 - 1 = 2; with 6 and 4 left the result is -2, held as 254, so callers
// must read it as signed.
std::uint8_t KeptFigureBalance(const TChessboard* board) {
  const TStartMen start = StartMenOf(board);
  return static_cast<std::uint8_t>(start.m_iBlackMen - start.m_iWhiteMen - CountBlackOfficers(board) +
                                   CountWhiteOfficers(board));
}

// The unsigned comparison catches 2 and more as well as negative balances (255 for -1), which go
// back signed without the promotion search. Only 0 and 1 pay for that search, so an even balance
// with a forced promotion scores 1.
int BalanceScore(TChessboard* board) {
  const std::uint8_t b = KeptFigureBalance(board);
  if (b > 1) return static_cast<std::int8_t>(b);
  return b + (CanWhitePawnPromoteByForce(board) ? 1 : 0);
}

// With one kept figure there is no other, wherever it stands. An empty entry is passed over, and a
// figure one king step from home still counts as at home.
bool IsOtherFigureAway(const TChessboard* board, int index) {
  const THeuristicLineState& line = StateOf(board).m_HeuristicLine;
  const int n = line.m_KeptBlocked.m_ucKeptBlockedCount < KEPT_BLOCKED_CAPACITY
                    ? line.m_KeptBlocked.m_ucKeptBlockedCount
                    : KEPT_BLOCKED_CAPACITY;
  if (n <= 1) return false;
  for (int j = 0; j < n; ++j) {
    const int s = board->m_ucKeptBlockedSquares[j];
    if (j != index && s != NO_SQUARE && KingDistance(s, line.m_KeptBlocked.m_ucKeptBlockedRootSquares[j]) > 1)
      return true;
  }
  return false;
}

bool IsCornerBattery(const TChessboard* board) {
  const int king = board->BlackKingSquare();
  // Two heavy pieces are needed because the rook next to the king must itself be x-rayed by
  // another one.
  if (!IsCorner(king) || static_cast<std::int8_t>(WhiteHeavyPieces(board)) < 2) return false;
  // The step points from the corner into the board: for a king on a8 it is +1 file and -1 rank, so
  // the rook is looked for on b7 and its backer from c6 on towards h1.
  const int df = FileOf(king) == 0 ? 1 : -1, dr = RankOf(king) == 0 ? 1 : -1;
  const int f = FileOf(king) + df, r = RankOf(king) + dr;
  if (board->m_ucSquares[SquareAt(f, r)] != WHITE_ROOK || !IsSquareXRayedByWhiteRookOrQueen(board, f, r)) return false;
  const int behind = board_geometry::FirstManOnRay(board, f, r, df, dr);
  return behind >= 0 && (board->m_ucSquares[behind] & WHITE_BISHOP_OR_QUEEN) == WHITE_BISHOP_OR_QUEEN;
}

// The plies left choose the search before the probe kind does: at 1 ply every kind is a mate in
// one, and at 2 or 3 plies C falls back to the plain mate in two. Deeper positions are searched
// through a capped copy, so C at 9 plies looks only 5 plies ahead.
std::uint8_t MateProbe(const TMovedFigure& moved, TProbe probe) {
  TChessboard* b = moved.Board();
  const int p = b->m_usPliesLeft;
  if (p <= 1) return IsWhiteMateInOne(b) ? 1 : 0;
  if (p <= kMateInTwoPlies) return MateInTwoProbe(b, probe == TProbe::B);
  // Tolerance needs the other kept figures still near home and more than 7 plies; at exactly 7
  // only a full mate counts.
  const bool tolerant = p > kDeepPlies && !IsOtherFigureAway(b, moved.m_iIndex);
  if (probe == TProbe::C) {
    if (p <= kMateInThreePlies) return IsWhiteMateInThreeByCheckOnSecondMove(b) ? 1 : 0;
    TChessboard* copy = CappedCopy(b, kMateInThreePlies);
    if (tolerant) return ProbeMateInThreeToleratingEscapes(copy);
    return IsWhiteMateInThreeByCheckOnSecondMove(copy) ? 1 : 0;
  }
  TChessboard* copy = CappedCopy(b, kMateInTwoPlies);
  if (tolerant)
    return probe == TProbe::B ? ProbeCheckMateInTwoToleratingEscapes(copy) : ProbeMateInTwoToleratingEscapes(copy);
  return MateInTwoProbe(copy, probe == TProbe::B);
}

TProbeVerdict RunProbe(const TMovedFigure& moved, TProbe probe) {
  const std::uint8_t answer = MateProbe(moved, probe);
  // The flag lives in the shared call, so it outlasts this probe and turns later finds into passes
  // through ClearUnlessUndecided.
  if (answer == PROBE_TOLERATED) {
    moved.m_Call.m_bUndecided = true;
    return TProbeVerdict::Undecided;
  }
  return answer != 0 ? TProbeVerdict::Found : TProbeVerdict::NotFound;
}

TFigureOutcome ClearUnlessUndecided(const TMovedFigure& moved) {
  return moved.m_Call.m_bUndecided ? TFigureOutcome::Pass : TFigureOutcome::Clear;
}

std::optional<TFigureOutcome> ProbedOutcome(const TMovedFigure& moved, TProbe probe) {
  switch (RunProbe(moved, probe)) {
    case TProbeVerdict::Undecided:
      return TFigureOutcome::Pass;
    case TProbeVerdict::Found:
      return ClearUnlessUndecided(moved);
    case TProbeVerdict::NotFound:
      break;
  }
  return std::nullopt;
}

}  // namespace kept_figures

namespace {

using namespace kept_figures;

// Home mode: the figure left its home square, and did not come there in the line.
TFigureOutcome TestLeftHome(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const TMove reply = b->m_LastMove;
  const int to = reply.m_ucTo;
  // The mate search comes first, since a mate by checks excuses even a capture or a move to a
  // guarded square.
  if (IsMateByChecksWithinLimit(b, kMateByChecksPlies)) return TFigureOutcome::Clear;
  if (KindOf(CapturedByReply(b)) >= KIND_BISHOP) return TFigureOutcome::Refute;
  // A pass is left only for a figure that White attacks and no Black man guards, and that took
  // nothing of bishop kind or above.
  if (IsSquareAttackedByBlack(b, FileOf(to), RankOf(to))) return TFigureOutcome::Refute;
  if (!IsSquareAttackedByWhite(b, FileOf(to), RankOf(to))) return TFigureOutcome::Refute;
  return TFigureOutcome::Pass;
}

bool CameHereInTheLine(const TChessboard* board, int square) {
  // The walk begins at the parent, so the reply itself is not counted, and stops short of the
  // board without a parent, whose last move is no part of the line.
  for (const TChessboard* x = board->m_pParent; x != nullptr && x->m_pParent != nullptr; x = x->m_pParent)
    if (x->m_LastMove.m_ucTo == square) return true;
  return false;
}

}  // namespace

// Runs the gates, then tests the kept figures in list order; the first Clear or Refute ends the
// loop, so figures after it are not looked at.
TBlockOutcome CheckKeptFigures(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  if (b->m_pParent == nullptr) return TBlockOutcome::Pass;
  const bool barrier = ReplyCheckStateOf(b).m_bPawnBarrierForSaveQueen;
  // Gates 2 and 3: Black's pawns held by White's bishops.
  bool pawnSkip = false;
  if (barrier) {
    const bool fewPieces = static_cast<std::int8_t>(CountBlackOfficers(b)) <= 1;
    const int flights = FlightCount(b);
    // One Black officer and one flight end the block here; two officers, four pawns and one flight
    // go on with pawnSkip set.
    if (fewPieces && flights <= 1) return TBlockOutcome::Pass;
    pawnSkip = BlackPawns(b) < 5 && flights <= 1;
  }
  // Gate 4: White with pawns only.
  if (CountWhiteOfficers(b) == 0) {
    // Squares are compared, not ranks: a highest pawn on h4 lies below a5 and makes the reply
    // doubtful at once, while one on the fifth rank does so only if Black has a mobile figure
    // besides its pawns.
    const auto highest = static_cast<std::int8_t>(FindHighestWhitePawn(b));
    if (highest < kFifthRankStart) return TBlockOutcome::Doubtful;
    if (highest < kSixthRankStart && HasMobileBlackNonPawnFigure(b) > 0) return TBlockOutcome::Doubtful;
  }
  const THeuristicLineState& line = StateOf(b).m_HeuristicLine;
  const int n = line.m_KeptBlocked.m_ucKeptBlockedCount < KEPT_BLOCKED_CAPACITY
                    ? line.m_KeptBlocked.m_ucKeptBlockedCount
                    : KEPT_BLOCKED_CAPACITY;
  const TMove reply = b->m_LastMove;
  for (int i = 0; i < n; ++i) {
    TFigureOutcome outcome;
    if (line.m_KeptBlocked.m_bKeptBlockedSetAtRoot) {
      // Follow mode: the figures are followed through the board's list.
      const int s = b->m_ucKeptBlockedSquares[i];
      if (s == NO_SQUARE || s != reply.m_ucTo) continue;
      ReplyCheckStateOf(b).m_ucExaminedKeptFigure = static_cast<std::uint8_t>(i);
      const TMovedFigure moved{call, i, s, line.m_KeptBlocked.m_ucKeptBlockedRootSquares[i], pawnSkip};
      outcome = (b->m_ucSquares[s] & KIND_ROOK) ? TestKeptRookOrQueen(moved) : TestKeptOtherFigure(moved);
    } else {
      // Home mode: the home squares are watched.
      if (reply.m_ucFrom != line.m_KeptBlocked.m_ucKeptBlockedRootSquares[i] || CameHereInTheLine(b, reply.m_ucFrom))
        continue;
      outcome = TestLeftHome(call);
    }
    switch (outcome) {
      case TFigureOutcome::Clear:
        return TBlockOutcome::Accept;
      case TFigureOutcome::Refute:
        return TBlockOutcome::Doubtful;
      case TFigureOutcome::PassAndMark:
        call.Mark(MOVE_MARK_FILTERED);
        break;
      case TFigureOutcome::PassUndecided:
        call.m_bUndecided = true;
        break;
      case TFigureOutcome::Pass:
        break;
    }
  }
  return TBlockOutcome::Pass;
}

}  // namespace reply_checks
