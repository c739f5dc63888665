// The block of SH_ASSERTBLACKKINGSURROUNDED: the Black king is to stay hemmed
// in. With too many flights after a reply, White's resources that keep the
// attack going are looked for; only without one is the reply objected to.
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/choice_position_predicates.h"
#include "heuristics/common/king_shelter_tests.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/queen_line_tactics.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "heuristics/reply_checks/capped_mate_searches.h"
#include "heuristics/reply_checks/double_check_cage.h"
#include "heuristics/reply_checks/effective_flight_count.h"
#include "heuristics/reply_checks/promotion_predicates.h"
#include "heuristics/reply_checks/reply_check_blocks.h"
#include "heuristics/reply_checks/surrounded_king_predicates.h"
#include "predicates/capture_safety.h"
#include "search/mate_in_one.h"

namespace reply_checks {

namespace {

// Number of flights from which the strict form objects to a reply.
constexpr int kStrictFlights = 3;

// Walks back along the line and gives null when it is shorter than asked, so callers have to test
// the result.
const TChessboard* Up(const TChessboard* board, int plies) {
  for (; board != nullptr && plies > 0; --plies) board = board->m_pParent;
  return board;
}

// The kind is kept in bits. One shared bit is enough to tell a heavy man, but a queen needs every
// bit of KIND_QUEEN, or other kinds would pass as well. None of these three looks at the colour.
bool IsHeavyCode(TFigureCode c) { return (c & KIND_ROOK) != 0; }
bool IsQueenCode(TFigureCode c) { return (c & KIND_QUEEN) == KIND_QUEEN; }
bool IsFigureCode(TFigureCode c) { return KindOf(c) >= KIND_BISHOP; }

// What White's previous move (two White moves back) took, or nothing.
TFigureCode CapturedByWhitesPreviousMove(const TChessboard* b) {
  // Counting back from the reply, one ply up is White's last move and three plies up its previous
  // one. The square that move went to is therefore read from the board four plies up, before the
  // capture. A short line or a null move gives EMPTY.
  const TChessboard* p3 = Up(b, 3);
  const TChessboard* p4 = Up(b, 4);
  if (p3 == nullptr || p4 == nullptr || p3->m_LastMove.IsNull()) return EMPTY;
  return p4->m_ucSquares[p3->m_LastMove.m_ucTo];
}

TBlockOutcome JudgeStrictly(TChessboard* b) {
  std::uint8_t flights;
  {
    // With the king lifted, squares behind it on an attacking line are seen as attacked. The scope
    // closes before the mate test below, which needs the king back on the board.
    TSquareLift lifted(b, b->BlackKingSquare());
    flights = CountBlackKingFlightSquares(b);
  }
  // Two flights pass at once. Three or more are objected to unless White mates in one.
  return flights >= kStrictFlights && !IsWhiteMateInOne(b) ? TBlockOutcome::Doubtful : TBlockOutcome::Pass;
}

// The form of the few-men node flag.
TBlockOutcome JudgeInFewMenMode(TChessboard* b) {
  if (b->m_usNodeFlags & NF_BLACK_BARE_KING) return TBlockOutcome::Pass;
  // A heavy piece together with at least three officers lets the flight count use the reducing
  // mode; otherwise flights are counted with FLIGHTS_RECOUNT_ONLY.
  const bool strong = WhiteHeavyPieces(b) != 0 && CountWhiteOfficers(b) >= 3;
  if (CountEffectiveBlackKingFlights(b, 3, strong ? FLIGHTS_REDUCE : FLIGHTS_RECOUNT_ONLY) <= 3)
    return TBlockOutcome::Pass;
  // More than three flights are still accepted when White has just won a rook or queen, or has a
  // double check that leaves few of them.
  if (IsHeavyCode(CapturedByWhitesLastMove(b)) && IsBlack(CapturedByWhitesLastMove(b))) return TBlockOutcome::Pass;
  return CanWhiteDoubleCheckLeavingFewFlights(b) ? TBlockOutcome::Pass : TBlockOutcome::Doubtful;
}

// Steps 1 to 3: the flights the king keeps against the limit.
bool HasFlightsWithinLimit(TChessboard* b) {
  // The limit grows as Black weakens. Take Black without officers, a White officer count of 4 with
  // three queens among them, a Black man just captured and the kings three apart: 3 becomes 5,
  // then 6, and the branch for more than two queens makes it 7.
  int limit = 3;
  if (CountBlackOfficers(b) == 0 && CountWhiteOfficers(b) >= 3) {
    limit = IsBlack(CapturedByWhitesLastMove(b)) ? 5 : 4;
    if (KingsDistance(b) <= 3) ++limit;
  }
  int flights;
  if (WhiteQueens(b) <= 2) {
    flights = CountEffectiveBlackKingFlights(b, static_cast<std::uint8_t>(limit), FLIGHTS_REDUCE_WITH_RESOURCES);
  } else {
    if (CountWhiteOfficers(b) < 5) ++limit;
    flights = CountEffectiveBlackKingFlightsManyQueens(b, static_cast<std::uint8_t>(limit));
  }
  return flights <= limit;
}

// Step 5: White is winning material or promoting.
bool IsWhiteWinningMaterial(TChessboard* b) {
  const bool loneQueen = WhiteQueens(b) == 1 && WhiteRooks(b) + WhiteMinorPieces(b) == 0;
  // These cases rule out the whole step, even a rook or queen just won.
  if ((b->m_usNodeFlags & NF_PARALLEL_THRESHOLD) || CountBlackOfficers(b) > 3 || loneQueen) return false;
  const TFigureCode taken = CapturedByWhitesLastMove(b);
  if (IsBlack(taken) && IsHeavyCode(taken)) return true;
  // Two figures won by two White moves in a row count like one heavy piece. The earlier capture
  // needs no colour test, since a White move can only have taken a Black man.
  if (IsBlack(taken) && IsFigureCode(taken) && IsFigureCode(CapturedByWhitesPreviousMove(b))) return true;
  return HasSafeWhitePromotion(b);
}

// Step 9: a promotion whose new queen sees the king.
bool HasCheckingPromotion(TChessboard* b) {
  // Nothing is played here: the new queen's line to the king, the safety of the target and the
  // pawn's pin are read from the board as it stands.
  return ScanSeventhRankPromotions(b, [&](int pawn, int target) {
    return DoesPromotionSquareSeeBlackKing(b, target) && IsPromotionTargetSafe(b, target) &&
           DoesPawnPinAllow(b, pawn, target);
  });
}

bool HasKingDiscoveredCheckTowardsKing(TChessboard* b) {
  // A king step changes the distance by at most one, and a step ending at distance 2 is wanted,
  // the closest the kings may stand. From more than 3 no step gets there, so the list is not
  // built.
  if (KingsDistance(b) > 3) return false;
  TShortSquareList steps;
  ListWhiteKingDiscoveredCheckMoves(b, &steps);
  for (const std::uint8_t s : steps)
    if (KingDistance(s, b->BlackKingSquare()) == 2) return true;
  return false;
}

// Step 11: White in check by Black's last figure takes it and promotes.
bool TakesCheckerAndPromotes(TChessboard* b) {
  if (b->m_cWhiteKingChecker == CHECKER_NONE || CountBlackOfficers(b) > 1) return false;
  // At most one officer is left, so the first one found is the only candidate. It has to be the
  // checker itself; a check by a pawn or a double check fails the comparison below.
  int c = -1;
  for (int s = 0; s < 64 && c < 0; ++s)
    if (b->m_ucSquares[s] >= BLACK_BISHOP) c = s;
  if (c < 0 || c != b->m_cWhiteKingChecker) return false;
  const int wk = b->WhiteKingSquare();
  std::uint8_t taker;
  // The king's capture is tried first, with the king lifted so that a line through its square
  // still guards the checker. Failing that, an unpinned White man has to be able to take it.
  const bool kingTakes =
      KingDistance(wk, c) == 1 && !IsSquareAttackedByBlackOrKingVacating(b, FileOf(c), RankOf(c), wk);
  if (!kingTakes && !FindUnpinnedWhiteAttacker(b, FileOf(c), RankOf(c), &taker)) return false;
  return CanWhiteTakeCheckerAndPromote(b, c);
}

// Step 13: queen play against the king's shield. The capture of a shield
// man the king cannot retake needs no second White figure.
bool HasQueenPlayAgainstShield(TChessboard* b) {
  if (WhiteQueens(b) == 0) return false;
  if (b->m_usPliesLeft > 1 && CountWhiteOfficers(b) >= 2) {
    // While the piece lists are valid the stored queen square is used. Otherwise the board is
    // searched, and each queen found is tried.
    if (b->m_bWhiteListsValid) {
      if (IsKeyPieceBlockingKingZoneLine(b, b->m_ucWhiteQueen)) return true;
    } else {
      for (const int s : board_geometry::kAllSquares)
        if (b->m_ucSquares[s] == WHITE_QUEEN && IsKeyPieceBlockingKingZoneLine(b, s)) return true;
    }
  }
  // A Black figure guarding the king's zone could answer the queen's capture, so the search for a
  // won man is skipped.
  if (CountBlackFigureGuardsOfKingZone(b) != 0) return false;
  return (b->m_bWhiteListsValid ? FindBlackManWonByQueen(b) : FindBlackManWonByAnyQueen(b)) != NO_SQUARE;
}

// Step 15: the reply took a checking knight that had come from a square
// next to the king White did not hold.
bool TookKnightFromUnguardedSquare(const TChessboard* b) {
  const TChessboard* p1 = b->m_pParent;
  const TChessboard* p2 = p1->m_pParent;
  const int to = b->m_LastMove.m_ucTo;
  if (p2 == nullptr || p1->m_ucSquares[to] != WHITE_KNIGHT) return false;
  if (p1->m_cBlackKingChecker != to && p1->m_cBlackKingChecker != CHECKER_DOUBLE) return false;
  const int from = p1->m_LastMove.m_ucFrom;
  // The attack is asked on the board before the knight's move. There the knight still stands on
  // its old square, so it cannot count as a guard of it.
  return KingDistance(from, b->BlackKingSquare()) == 1 && !IsSquareAttackedByWhite(p2, FileOf(from), RankOf(from));
}

// Goes through White's resources one by one, and the first that holds lets the reply pass. An
// objection is reached only after the tests before it have failed, so moving a test changes which
// replies are searched or objected to.
TBlockOutcome JudgeByResources(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  if (HasFlightsWithinLimit(b) || IsLastMovedFigureCapturableForFree(b)) return TBlockOutcome::Pass;
  if (IsWhiteWinningMaterial(b)) return TBlockOutcome::Pass;
  // With one ply or less left, a reply that captured passes without a recapture being looked for.
  if (CapturedByReply(b) != EMPTY && (b->m_usPliesLeft <= 1 || CanWhiteRecaptureWithLikeMan(b)))
    return TBlockOutcome::Pass;
  if (CountBlackOfficers(b) + BlackPawns(b) == 0 && CountBlackKingOuterFlightSquares(b) <= 3)
    return TBlockOutcome::Pass;
  if (CanWhiteDoubleCheckLeavingFewFlights(b) || HasCheckingPromotion(b) || HasKingDiscoveredCheckTowardsKing(b))
    return TBlockOutcome::Pass;
  if (TakesCheckerAndPromotes(b)) return TBlockOutcome::Pass;
  if ((b->m_uiSpecialHeuristics & SH_SEASNAKE) == 0 && KingsDistance(b) == 3 && CanWhiteKingApproachBoxedKing(b))
    return TBlockOutcome::Pass;
  if (HasQueenPlayAgainstShield(b)) return TBlockOutcome::Pass;
  if (WhiteQueens(b) != 0 && CountWhiteOfficers(b) >= 4 && (b->m_usPliesLeft <= 1 || CanWhiteQueenMoveSafely(b)))
    return TBlockOutcome::Pass;
  if (TookKnightFromUnguardedSquare(b)) return TBlockOutcome::Pass;
  if (CountWhiteOfficers(b) > 2 && b->m_usPliesLeft <= 1) return TBlockOutcome::Pass;
  // From three heavy pieces on, the check search alone decides, and the queen tests below are not
  // reached.
  if (WhiteHeavyPieces(b) >= 3) return AcceptIf(IsMateInTwoByCheckWithin3Plies(b));
  if (WhiteQueens(b) == 0 || BlackQueens(b) != 0) return TBlockOutcome::Doubtful;
  if (IsQueenCode(CapturedByWhitesLastMove(b))) return TBlockOutcome::Pass;
  // Two plies up is the board on which White chose its last move. If White was in check there,
  // that move had to answer it, so a queen won one White move earlier still counts.
  const TChessboard* p2 = Up(b, 2);
  if (p2 == nullptr || p2->m_cWhiteKingChecker == CHECKER_NONE || Up(b, 3) == nullptr || Up(b, 4) == nullptr)
    return TBlockOutcome::Doubtful;
  return IsQueenCode(CapturedByWhitesPreviousMove(b)) ? TBlockOutcome::Pass : TBlockOutcome::Doubtful;
}

}  // namespace

TBlockOutcome CheckBlackKingSurrounded(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  // The helpers below read the parent board without testing it, so a board without one has to
  // leave here.
  if (b->m_pParent == nullptr || b->m_LastMove.IsNull()) return TBlockOutcome::Pass;
  if ((b->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) && ForcedMateSettingsOf(b).m_bForcedMateCycleTwice)
    return TBlockOutcome::Pass;
  // The strict setting goes before the node flag: when both are set, the strict form judges.
  if (HeuristicSettingsOf(b).m_bAssertSurroundedStrict) return JudgeStrictly(b);
  if (b->m_usNodeFlags & NF_DEPTH_VARIANT) return JudgeInFewMenMode(b);
  return JudgeByResources(call);
}

}  // namespace reply_checks
