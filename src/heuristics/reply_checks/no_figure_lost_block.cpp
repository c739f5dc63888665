// The block of SH_DONTLOSEANYFIGURES: a Black reply that takes a White
// piece (by option a pawn) makes the mate doubtful unless White keeps a
// decisive attack.
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/reply_checks/quicker_mate_on_edge.h"
#include "heuristics/reply_checks/reply_check_blocks.h"
#include "heuristics/reply_checks/start_position_men.h"
#include "predicates/uncapturable_checks.h"
#include "search/mate_in_one.h"

namespace reply_checks {

namespace {

// The mark that tells the scorer White only keeps its attack.
constexpr std::uint8_t kAttackKeptMark = 0x80;

enum TPawnOption : std::uint8_t { kPiecesOnly = 0, kPawnsToo = 1, kPromotablePawns = 2 };
// Squares run from the first rank up, eight to a rank, so 40 = 5 * 8 opens the sixth rank: under
// kPromotablePawns a pawn taken on 48 is judged, one on 39 is let pass.
constexpr int kSixthRankStart = 40;

enum class TProbeStep : std::uint8_t { Probe, FlightTests, NextBlock };

// Returns the first match, so the caller must already know that Black has one officer left; -1
// means that no code reaches BLACK_BISHOP, and the caller then leaves out the mate probe.
int SquareOfOnlyBlackPiece(const TChessboard* board) {
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] >= BLACK_BISHOP) return s;
  return -1;
}

// Step 8 with one Black piece left: it may be taken by the White king (not
// defended) or by an unpinned man, unless another man checks White.
TProbeStep ProbeStepForLonePiece(TChessboard* b) {
  const int s = SquareOfOnlyBlackPiece(b);
  if (s < 0) return TProbeStep::FlightTests;
  const int king = b->WhiteKingSquare();
  const int distance = KingDistance(king, s);
  const bool kingTakes = distance <= 1 && !IsSquareAttackedByBlackOrKingVacating(b, FileOf(s), RankOf(s), king);
  // While another man gives check, a capture by any White man but the king would leave that check
  // standing, so other attackers count only when White is not in check or the lone piece is the
  // checker.
  if (b->m_cWhiteKingChecker == CHECKER_NONE || b->m_cWhiteKingChecker == s) {
    std::uint8_t taker;
    return kingTakes || FindUnpinnedWhiteAttacker(b, FileOf(s), RankOf(s), &taker) ? TProbeStep::Probe
                                                                                   : TProbeStep::FlightTests;
  }
  return distance == 1 && kingTakes ? TProbeStep::Probe : TProbeStep::FlightTests;
}

// Steps 10 to 12: the Black king's flights and White's checks.
TBlockOutcome JudgeByFlights(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const int king = b->BlackKingSquare();
  const bool hasFlight = BlackKingHasFlightSquare(b, FileOf(king), RankOf(king));
  const int pieces = CountWhiteOfficers(b);
  const bool mateMaterial = WhiteHeavyPieces(b) != 0 || WhiteMinorPieces(b) >= 2 || WhitePawns(b) >= 2;
  // No flight, an officer and mating material settle it at once. Otherwise White needs all three
  // of the following: at most one flight, at least two officers and a check that cannot be
  // captured.
  if (hasFlight || pieces == 0 || !mateMaterial) {
    std::uint8_t flights;
    {
      // The king is lifted while its flights are counted, so that it does not shield the squares
      // behind it from a line attack; the inner scope puts it back before the check test needs it.
      TSquareLift lifted(b, king);
      flights = CountBlackKingFlightSquares(b);
    }
    if (flights >= 2 || pieces <= 1 || !CanWhiteGiveUncapturableCheck(b, 0xFF, 0)) return TBlockOutcome::Doubtful;
  }
  call.Mark(kAttackKeptMark);
  return TBlockOutcome::Pass;
}

}  // namespace

TBlockOutcome CheckNoFigureLost(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  if (b->m_usStateFlags & SF_BLACK_TOOK_OFFICER) {
    const int king = b->BlackKingSquare();
    return BlackKingHasFlightSquare(b, FileOf(king), RankOf(king)) ? TBlockOutcome::Doubtful : TBlockOutcome::Pass;
  }
  const TFigureCode taken = CapturedByReply(b);
  if (!IsWhite(taken)) return TBlockOutcome::Pass;
  const THeuristicSettings& settings = HeuristicSettingsOf(b);
  const std::uint8_t pawnOption = settings.m_ucDontLoseFiguresPawns;
  const int allowed = ReplyCheckStateOf(b).m_ucAllowedFigureLosses;
  // With 6 men at the start and 1 allowed loss the limit is 6 - 1 - 1 = 4: 4 officers left pass, 3
  // go on to the tests below.
  if (pawnOption == kPiecesOnly && CountWhiteOfficers(b) >= StartMenOf(b).m_iWhiteMen - allowed - 1)
    return TBlockOutcome::Pass;
  const int to = b->m_LastMove.m_ucTo;
  const bool pawnTaken = taken == WHITE_PAWN;
  if (pawnTaken && !(pawnOption == kPawnsToo || (pawnOption == kPromotablePawns && to >= kSixthRankStart)))
    return TBlockOutcome::Pass;
  // Black only recaptured on the square of an exchange.
  const TChessboard* afterPreviousReply = b->m_pParent->m_pParent;
  // Two boards back is the position before White's last move; a Black officer on the target square
  // there means that White had just taken it. The null test covers a line too short for that
  // board.
  if (afterPreviousReply != nullptr && afterPreviousReply->m_ucSquares[to] >= BLACK_BISHOP &&
      afterPreviousReply->m_ucSquares[to] < BLACK_CAPTURE_ONLY_PAWN)
    return TBlockOutcome::Pass;
  // Accept skips the remaining blocks and the closing material checks, while Pass leaves both free
  // to object.
  if (IsWhiteMateInOne(b)) return TBlockOutcome::Accept;
  TProbeStep step;
  bool wideProbe = false;
  if (pawnTaken) {
    if (WhiteHeavyPieces(b) == 0)
      step = TProbeStep::FlightTests;
    else if (CountBlackOfficers(b) == 0)
      step = TProbeStep::NextBlock;
    else
      step = TProbeStep::Probe, wideProbe = true;
  } else {
    const int blackPieces = CountBlackOfficers(b);
    step = blackPieces >= 2 ? TProbeStep::FlightTests : blackPieces == 0 ? TProbeStep::Probe : ProbeStepForLonePiece(b);
  }
  if (step == TProbeStep::NextBlock) return TBlockOutcome::Pass;
  if (step == TProbeStep::Probe) {
    const bool mate = wideProbe ? LookForQuickerMateUpTo11PliesOnEdge(b) : LookForQuickerMateUpTo9PliesOnEdge(b);
    if (mate) return TBlockOutcome::Accept;
  }
  return JudgeByFlights(call);
}

}  // namespace reply_checks
