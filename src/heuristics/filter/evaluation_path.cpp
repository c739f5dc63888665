/*
 * Scores White's candidate moves at one search node and sorts them so that the lowest score byte
 * comes first. RunEvaluationPath first gathers node facts; ComputeEvaluationFacts relies on the
 * pawn square that PrepareEvaluationPath found. ScoreCandidate then looks one move ahead for a
 * candidate and passes its record through a chain of rules that rework the weight W, and
 * StoreEvaluationScore turns W into the byte kept in m_ucExtra. After a stable sort, the head of
 * the list may be reordered by a hint move, a queen pair rule or a second look. The move list is
 * changed in place, and the two-rooks flag on the board is shared with the rules.
 */
#include "heuristics/filter/evaluation_path.h"

#include <algorithm>

#include "board/attacker_list_variants.h"
#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/choice_material_predicates.h"
#include "heuristics/common/filter_context_inputs.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/king_zone_attack_balance.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/filter/evaluate_white_move.h"
#include "heuristics/filter/evaluation_path_predicates.h"
#include "heuristics/filter/evaluation_path_state.h"
#include "heuristics/filter/filter_flags.h"
#include "heuristics/filter/hint_moves.h"
#include "heuristics/filter/position_predicate_stand_ins.h"
#include "heuristics/filter/rook_sweep.h"
#include "heuristics/filter/two_rooks_corner.h"
#include "heuristics/filter/white_king_route.h"
#include "predicates/black_figure_reach.h"
#include "predicates/candidate_reply_refutations.h"
#include "predicates/king_area.h"
#include "predicates/root_piece_tracking.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_zone_probes.h"
#include "predicates/white_promotion_fact.h"

namespace {

// Bytes sort ascending. Formula scores end at 253, so 254 and 255 stay distinct behind them: 254
// still counts as a kept move, while 255 is subtracted from the kept count.
constexpr std::uint8_t SCORE_BEST = 0;
constexpr std::uint8_t SCORE_HIGHEST = 253;
constexpr std::uint8_t SCORE_KEPT_LAST = 254;
constexpr std::uint8_t SCORE_GIVEN_UP = 255;
// A middle value for a key-line move at the root: it stays among the kept moves there, whereas
// deeper in the tree the same move is given up.
constexpr std::uint8_t SCORE_PRUNED_AT_ROOT = 127;
// The queen's forced win of the target's rook: looked for from this many
// plies on, at most this many moves deep, with plies kept back for the rest
// of the line and for each Black pawn more than White has.
constexpr int FORCED_WIN_PLIES = 23;
// With equal pawns the full depth needs 29 plies, since (29 - 11) / 2 = 9; at the minimum of 23
// plies the limit is 6.
constexpr int FORCED_WIN_MAX_DEPTH = 9;
constexpr int FORCED_WIN_RESERVE_PLIES = 11;
constexpr int FORCED_WIN_PLIES_PER_EXTRA_PAWN = 4;

using board_geometry::IsCorner;
using board_geometry::IsEdgeSquare;
using board_geometry::Sign;

// A captured bishop or knight ranks 3 when neither side has a queen or rook on the board;
// otherwise the table decides. An empty square gives 0.
int CapturedRankOf(const TChessboard* b, TFigureCode captured) {
  if (captured == EMPTY) return 0;
  const int kind = KindOf(captured);
  const std::uint8_t* fc = b->m_ucFigureCounts;
  const bool heavy = fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] > 0;
  if ((kind == KIND_BISHOP || kind == KIND_KNIGHT) && !heavy) return 3;
  return FigureRankByType[kind];
}

// The preparation, once per call.
void PrepareEvaluationPath(TFilterCall& call, TEvaluationFacts& f) {
  TChessboard* N = call.m_pBoard;
  TSearchStatePlain& st = StateOf(N);
  // Steps 1 and 2.
  HeuristicParameters(st).m_Filter.m_bEvaluationPath = 1;
  f.m_PinnedWhiteFigures.Clear();
  CollectPinnedWhitePieces(N, &f.m_PinnedWhiteFigures);
  // Step 3: the front pawn.
  for (const int s : board_geometry::kAllSquares)
    if (N->m_ucSquares[s] == BLACK_PAWN) {
      // The first Black pawn in the order of kAllSquares wins, so that order defines which pawn is
      // the front one. Without a Black pawn both fields keep their initial values.
      f.m_ucFrontSquare = static_cast<std::uint8_t>(s);
      f.m_ucFrontRank = static_cast<std::uint8_t>(RankOf(s));
      break;
    }
  // Step 5: Black's last move went where White's marked move went.
  const TChessboard* parent = N->m_pParent;
  // The parent's last move is White's, and its promotion byte carries mark bits above the piece
  // code; 0x40 is tested here and 0x80 in step 9.
  f.m_bLastMoveLine = parent != nullptr && (parent->m_LastMove.m_ucPromotion & 0x40) != 0 &&
                      N->m_LastMove.m_ucTo == parent->m_LastMove.m_ucTo;
  // Step 6: the pawn that promotes safely.
  f.m_ucPawnSquare = FindSafePromotingWhitePawn(N);
  // Steps 7 and 8: publish the list, then ask about its checks.
  TStoredWhiteMoves& stored = WritableStoredWhiteMoves(st);
  // The check query below receives nothing but the board, so the list has to be stored first. The
  // pointer refers to the call's own array, and the count must fit in a byte.
  stored.m_ucStoredWhiteMoveCount = static_cast<std::uint8_t>(call.m_iCount);
  stored.m_pStoredWhiteMoves = call.m_pMoves;
  stored.m_pStoredWhiteMovesOwner = N;
  f.m_bPreAnalysis = HasUncapturableCheckAmongStoredMoves(N);
  // Step 9: Black's last move left an undefended man after White's marked move.
  if (parent != nullptr && N->m_usPliesLeft < N->m_usRootPlies && (parent->m_LastMove.m_ucPromotion & 0x80) != 0) {
    // The root is excluded by the ply comparison. A Black man on the square counts as undefended
    // when no Black man attacks that square; kings and pawns are ignored.
    const int t = N->m_LastMove.m_ucTo;
    const TFigureCode man = N->m_ucSquares[t];
    f.m_bUndefendedLastMove =
        man != BLACK_KING && man != BLACK_PAWN && IsBlack(man) && !IsSquareAttackedByBlack(N, FileOf(t), RankOf(t));
  }
  // Step 10: a lone White bishop without pawns.
  const std::uint8_t* fc = N->m_ucFigureCounts;
  f.m_bLoneBishop = fc[FC_WHITE_PAWNS] == 0 && fc[FC_WHITE_BISHOPS] == 1 &&
                    fc[FC_WHITE_KNIGHTS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_QUEENS] == 0;
}

// Looks for the corner on one board but records the result in the facts and in the state flag of
// N. The mode holds only if both rank and file came out as 0 or 7; otherwise the flag is cleared,
// so that a value left from earlier cannot switch the rules on.
void SetTwoRooksMode(TChessboard* N, TEvaluationFacts& f, const TChessboard* from) {
  std::uint8_t chosen = NO_SQUARE;
  // Both searches share the variable chosen, so the file search sees what the rank search left
  // there. Keep this order.
  f.m_ucCornerRank = FindRookCornerRank(from, &chosen);
  f.m_ucCornerFile = FindRookCornerFile(from, &chosen);
  f.m_bTwoRooks = (f.m_ucCornerRank == 0 || f.m_ucCornerRank == 7) && (f.m_ucCornerFile == 0 || f.m_ucCornerFile == 7);
  if (f.m_bTwoRooks) {
    f.m_iCornerLines = CountMinorPieceCornerLines(from, f.m_ucCornerFile, f.m_ucCornerRank);
    N->m_usStateFlags |= SF_TWO_ROOKS_CORNER;
  } else {
    N->m_usStateFlags = static_cast<std::uint16_t>(N->m_usStateFlags & ~SF_TWO_ROOKS_CORNER);
  }
}

// The path's own node facts, once per call.
void ComputeEvaluationFacts(TFilterCall& call, TEvaluationFacts& f) {
  TChessboard* N = call.m_pBoard;
  const std::uint32_t word = N->m_uiSpecialHeuristics;
  const std::uint8_t* fc = N->m_ucFigureCounts;
  const int bk = N->BlackKingSquare();
  // Steps 1 and 2.
  f.m_iXRayAttacks = CountWhiteAttacksOnBlackKingZone(N);
  const std::uint8_t rootSquare = HeuristicSettingsOf(N).m_ucMainDiagonalBlackPiece;
  if ((word & SH_DONTLEAVEMAINDIAGONAL) && rootSquare != NO_SQUARE) {
    const std::uint8_t now = CurrentSquareOfRootPiece(N, rootSquare);
    // Equal file and rank distances mean that the tracked piece and the Black king share a
    // diagonal; otherwise the square and length keep their initial values.
    if (now != NO_SQUARE && std::abs(FileOf(now) - FileOf(bk)) == std::abs(RankOf(now) - RankOf(bk))) {
      f.m_ucRootPieceSquare = now;
      f.m_iDiagonalLength = CountEmptySquaresOnBlackKingLine(N, now);
    }
  }
  // Step 3: a Black shuttle answered by a White one.
  const TChessboard* p = N->m_pParent;
  // White is to move, so the last moves of this node and of its grandparent are both Black's. A
  // shuttle is a move taken straight back, for example from 56 to 57 and then from 57 to 56. The
  // chain of ancestors is checked before it is followed.
  if (p != nullptr && p->m_pParent != nullptr && p->m_pParent->m_pParent != nullptr) {
    const TMove g = p->m_pParent->m_LastMove, last = N->m_LastMove;
    if (g.m_ucFrom == last.m_ucTo && g.m_ucTo == last.m_ucFrom) f.m_usRookShuttle = FindWhiteRookShuttle(N);
  }
  // Step 4: the sweeping rook's target and a Black figure to win.
  if (word & SH_SWEEPINGWHITEROOK) {
    f.m_cSweepTarget = FindRookSweepMove(N);
    f.m_bFigureWin = CanWhiteWinBlackFigure(N);
  }
  // Step 5: a capture that ends White's check.
  if (N->m_cWhiteKingChecker != CHECKER_NONE)
    for (int i = 0; i < call.m_iCount && !f.m_bCaptureOutOfCheck; ++i) {
      // Captures are tried on the child board until one is accepted, which ends the loop. The
      // destination must be occupied, so an en passant capture is not counted. Mark bits are
      // masked off because the move maker should get the bare promotion code.
      const TMove m = call.m_pMoves[i];
      if (m.IsNull() || N->m_ucSquares[m.m_ucTo] == EMPTY) continue;
      TChessboard* child = CopyIntoChildSlot(N);
      TMove made = m;
      made.m_ucPromotion &= MOVE_PROMOTION_MASK;
      f.m_bCaptureOutOfCheck = child != nullptr && MakeWhiteMove(child, made) != MAKE_MOVE_REFUSED;
    }
  // Step 6: the White king's route to the Black king, for kings-near with
  // one-colour play possible.
  if ((word & SH_AREKINGSNEAR) && (word & SH_ONECOLORPLAYPOSSIBLE))
    f.m_ucKingRouteLength = FindWhiteKingRouteToBlackKing(N).m_ucMoves;
  // Step 7: two rooks in the corner.
  if (IsTwoRooksAgainstMinorInCorner(N))
    SetTwoRooksMode(N, f, N);
  else
    N->m_usStateFlags = static_cast<std::uint16_t>(N->m_usStateFlags & ~SF_TWO_ROOKS_CORNER);
  // Steps 9 to 11.
  f.m_iKingZoneLoad =
      static_cast<std::uint8_t>(CountWhiteExchangeAttacksOnBlackKingZone(N) + CountBlackMenAroundBlackKing(N) +
                                (N->EdgeDistanceOfBlackKing() == 0 ? 4 : 0) + (IsCorner(bk) ? 1 : 0));
  {
    // The braces end the lift's lifetime right after the flight count, so the queries that follow
    // run without it.
    const TSquareLift lift(N, bk);
    f.m_iFreeFlights = CountBlackKingFlightSquares(N);
  }
  // Conventional values 9, 5, 3 and 1. The piece counts further down leave out kings and pawns.
  f.m_iWhiteMaterial = 9 * fc[FC_WHITE_QUEENS] + 5 * fc[FC_WHITE_ROOKS] +
                       3 * (fc[FC_WHITE_KNIGHTS] + fc[FC_WHITE_BISHOPS]) + fc[FC_WHITE_PAWNS];
  f.m_iBlackMaterial = 9 * fc[FC_BLACK_QUEENS] + 5 * fc[FC_BLACK_ROOKS] +
                       3 * (fc[FC_BLACK_KNIGHTS] + fc[FC_BLACK_BISHOPS]) + fc[FC_BLACK_PAWNS];
  f.m_iWhitePieces = fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
  f.m_iBlackPieces = fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS];
  f.m_shKingZoneBalance = KingZoneAttackBalance(N);
  // Step 12: the quick look of the first pass.
  const bool strong = (word & SH_FINDFORCEDMATE) && ForcedMateSettingsOf(N).m_cForcedMateLevel >= 5 &&
                      f.m_iWhitePieces + f.m_iBlackPieces >= 9 &&
                      fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] >= 4;
  // The ply limit up to which the cheaper first pass may be used. The sweeping rook takes
  // precedence with 15, then heavy positions under the forced mate search with 21: at least nine
  // pieces, four of them queens or rooks.
  const int limit = (word & SH_SWEEPINGWHITEROOK) ? 15 : strong ? 21 : 41;
  if (N->m_usPliesLeft > limit || f.m_ucPawnSquare != NO_SQUARE) {
    f.m_bQuickFirstPass = false;
  } else if (fc[FC_WHITE_QUEENS] > 0 && RankOf(bk) >= 6 && KingDistance(N->WhiteKingSquare(), bk) <= 2 &&
             IsWhitePawnOnSeventhNearBlackKing(N)) {
    f.m_bQuickFirstPass = false;
  } else {
    // Just the two counts matter; the lists are dropped. The full look is taken when Black has no
    // defender of the king zone and White has at least three attackers, otherwise the quick one.
    TShortSquareList defenders{}, attackers{};
    f.m_bQuickFirstPass =
        CollectBlackDefendersOfBlackKingZone(N, &defenders) != 0 || ListWhiteAttackersOfBlackKingZone(N, attackers) < 3;
  }
  // Step 13: the queen's shortest forced win of the target's rook.
  f.m_bTargetFlag = filter_inputs::ForcedWinTargetSquare(N) >= 0 && fc[FC_BLACK_ROOKS] > 0;
  f.m_iForcedWinDepth = 0;
  if (f.m_bTargetFlag && N->m_usPliesLeft >= FORCED_WIN_PLIES) {
    const int extraPawns = std::max(0, fc[FC_BLACK_PAWNS] - fc[FC_WHITE_PAWNS]);
    // One move deeper costs two plies, hence the halving. With 30 plies left and three Black pawns
    // against one, spare is 30 - 8 - 11 = 11 and the limit 5. Many extra pawns can make spare
    // negative, which the clamp turns into 0.
    const int spare = N->m_usPliesLeft - FORCED_WIN_PLIES_PER_EXTRA_PAWN * extraPawns - FORCED_WIN_RESERVE_PLIES;
    const int limit = std::clamp(spare / 2, 0, FORCED_WIN_MAX_DEPTH);
    f.m_iForcedWinDepth = FindShortestQueenWinDepth(N, &f.m_ForcedWinMove, limit);
  }
}

// Node kind and pass are template parameters, so the run-time flags have to be mapped to one of
// four instantiations here. Details of the look-ahead come back in e, the count of surviving
// replies as the return value.
std::int16_t Evaluate(TChessboard* N, TMoveEvaluation& e, bool secondPass, bool quick, bool pinCount, bool inCheck) {
  const bool sweeping = (N->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) != 0;
  if (secondPass)
    return sweeping ? EvaluateWhiteMove<TEvaluationNode::SweepingRook, TEvaluationPass::Second, TEvaluationMoves::Node>(
                          N, e, quick, pinCount, inCheck)
                    : EvaluateWhiteMove<TEvaluationNode::Plain, TEvaluationPass::Second, TEvaluationMoves::Node>(
                          N, e, quick, pinCount, inCheck);
  return sweeping ? EvaluateWhiteMove<TEvaluationNode::SweepingRook, TEvaluationPass::First, TEvaluationMoves::Node>(
                        N, e, quick, pinCount, inCheck)
                  : EvaluateWhiteMove<TEvaluationNode::Plain, TEvaluationPass::First, TEvaluationMoves::Node>(
                        N, e, quick, pinCount, inCheck);
}

// The node facts are written after PrepareMoveEvaluation so that its own set-up cannot overwrite
// them. Both passes must go through here before Evaluate.
void PrepareRecord(const TEvaluationFacts& f, TMoveEvaluation& e, TMove move) {
  PrepareMoveEvaluation(e, move);
  e.m_bPreAnalysis = f.m_bPreAnalysis ? 1 : 0;
  e.m_cPawnSquare = f.m_ucPawnSquare;
  e.m_shNodeKingZoneBalance = f.m_shKingZoneBalance;
}

// Step 1: the key figure must stay on its line to the Black king, unless
// two sliders stand on the ray or a hint asks for the move.
bool LeavesKeyLine(const TFilterCall& call, TMove move) {
  TChessboard* N = call.m_pBoard;
  // A value above 63 means there is no key figure, and moves of other figures pass untouched.
  const int key = call.m_ucKeyFigureSquare;
  if (key > 63 || move.m_ucFrom != key) return false;
  const int df = N->m_cBlackKingFile - FileOf(key), dr = N->m_cBlackKingRank - RankOf(key);
  // The key-line byte selects which kind of line is guarded: file or rank when set, diagonal when
  // not. A figure that does not stand on such a line with the king is not restricted.
  const bool applies = filter_inputs::IsKeyLineByteSet(N) ? (df == 0 || dr == 0) : std::abs(df) == std::abs(dr);
  if (!applies) return false;
  const int mf = FileOf(move.m_ucTo) - FileOf(key), mr = RankOf(move.m_ucTo) - RankOf(key);
  // Moving either way along the line is allowed. With the key on file 2, rank 0 and the king on
  // file 7, rank 5, a move by (2, 2) gives equal sign products and stays; a move by (-1, 1) gives
  // 1 against -1 and leaves. For a file or rank the zero tests decide.
  const bool stays = (df != 0 || mf == 0) && (dr != 0 || mr == 0) && Sign(mr) * Sign(df) == Sign(mf) * Sign(dr);
  if (stays || AreTwoWhiteSlidersOnBlackKingRay(N, -Sign(df), -Sign(dr))) return false;
  if (!call.m_bHintsPresent) return true;
  // A hint is looked up with the resulting position, so the move has to be made first. If it
  // cannot be made, or the hint is neither Best nor Letters, the move is still pruned.
  TChessboard* child = CopyIntoChildSlot(N);
  TMove made = move;
  made.m_ucPromotion &= MOVE_PROMOTION_MASK;
  if (child == nullptr || MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) return true;
  const TSortIndication* hint = FindHintForCandidate(N, child, made, call.m_shMoveNumber);
  if (hint == nullptr) return true;
  const THintAnswer answer = ReadHint(*hint);
  return !(answer.m_Effect == THintEffect::Best || answer.m_Effect == THintEffect::Letters);
}

// Step 4: a hint or the expected move; true when the candidate is done.
bool ApplyHints(TFilterCall& call, TCandidateScore& c, std::uint8_t& byte, bool& mark) {
  const THintAnswer answer = FindCandidateHint(call, c.C, c.m_Move);
  if (answer.m_Effect == THintEffect::None) return false;
  // A forbidden move is the one hint effect that does not let the caller mark the candidate.
  mark = answer.m_Effect != THintEffect::Forbidden;
  // More letters sort earlier: with a maximum of 5, five letters give byte 1 and two letters give
  // 4. These bytes bypass StoreEvaluationScore, so no hint offset is added to them.
  if (answer.m_Effect == THintEffect::Letters)
    byte = static_cast<std::uint8_t>(std::clamp(HintLetterMaximum(call.m_pBoard) + 1 - answer.m_iLetters, 0, 253));
  else
    byte = mark ? SCORE_BEST : SCORE_HIGHEST;
  return true;
}

// Step 7: the base formula, W from R.
void ApplyBaseFormula(const TFilterCall& call, const TEvaluationFacts& f, TCandidateScore& c) {
  TChessboard* N = call.m_pBoard;
  const std::uint8_t* fc = N->m_ucFigureCounts;
  TMoveEvaluation& e = c.E;
  // The steps below depend on their order, because W, B and the pawn reply count are reworked in
  // place and later lines read the changed values.
  c.W = c.R + e.m_nRookLiftMates;
  // A sole surviving reply that goes with a capture of a piece is less convincing, so the 1 is
  // raised to 3, or to 2 for a promotion.
  if (c.W == 1 && e.m_nPieceCaptureReplies != 0 && !(N->m_usNodeFlags & NF_PARALLEL_THRESHOLD) &&
      fc[FC_WHITE_ROOKS] + fc[FC_WHITE_QUEENS] <= 1 && f.m_iWhitePieces < f.m_iBlackPieces + 2)
    c.W = c.m_Move.PromotionKind() != 0 ? 2 : 3;
  // Losing the promoting pawn weighs more when White has at most one piece besides it: factor 16
  // instead of 4 if taken, 6 instead of 2 if stopped.
  if (f.m_ucPawnSquare != NO_SQUARE) {
    if (e.m_bPawnTaken)
      c.W *= f.m_iWhitePieces <= 1 ? 16 : 4;
    else if (e.m_bPawnStopped)
      c.W *= f.m_iWhitePieces <= 1 ? 6 : 2;
  }
  const int d = e.m_nFirstRankHangingReplies;
  if (d != 0) c.W = c.W >= d ? c.W - d : 0;
  // Saved because two early exits below return to this value instead of the split into reply
  // kinds.
  const int wAfterHanging = c.W;
  c.B = c.W - e.m_nPawnReplies;
  if (e.m_nPromotionReplies != 0) {
    // Unsafe promotions leave B and return as pawn replies, four to one and rounded up, as one
    // pawn step offers four promotion choices. Five promotions with one safe lower B by 4 and add
    // (4 + 3) / 4 = 1.
    c.B += e.m_nSafePromotionReplies - e.m_nPromotionReplies;
    e.m_nPawnReplies =
        static_cast<std::uint8_t>(e.m_nPawnReplies + (e.m_nPromotionReplies - e.m_nSafePromotionReplies + 3) / 4);
  }
  if (!(N->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) && c.B > e.m_nKingReplies && e.m_nFreePieceReplies == 0 &&
      !(fc[FC_WHITE_PAWNS] == 0 && fc[FC_WHITE_ROOKS] == 1 && f.m_iWhitePieces == 1)) {
    // B is cut down to the king replies, and the surplus moves into the pawn count, which it can
    // lift to 3 at most. With B = 7, two king replies and one pawn reply, shift is 5, B becomes 2
    // and the pawn count 3.
    const std::uint8_t shift = static_cast<std::uint8_t>(c.B - e.m_nKingReplies);
    c.B -= shift;
    e.m_nPawnReplies =
        std::max<std::uint8_t>(e.m_nPawnReplies, static_cast<std::uint8_t>(std::min(e.m_nPawnReplies + shift, 3)));
  }
  if (N->m_usNodeFlags & NF_ROOK_PROMOTION) {
    c.W = 4 * wAfterHanging;
    return;
  }
  // Black's one remaining move takes the king to the edge, where he has no flight left. W then
  // stays unscaled, which sorts the move well forward. The flight count comes last in the
  // condition, so it runs just for candidates that pass the rest.
  if (e.m_nPawnReplies == 0 && e.m_nKingToEdgeReplies == 1 && c.B == 1 && N->EdgeDistanceOfBlackKing() != 0 &&
      MaxBlackKingFlightsAfterReply(c.C) == 0) {
    c.m_bNoFlight = true;
    c.W = wAfterHanging;
    return;
  }
  // The steeper formula serves forcing or dominant positions. A king in the corner already brings
  // 5 of the 8 points of zone load. The material test asks for about double Black's total: 23
  // against 12 passes, since 24 >= 24.
  const bool formula1 = (e.m_bCheck && c.m_Captured != EMPTY) || f.m_iKingZoneLoad >= 8 || f.m_iFreeFlights == 0 ||
                        (3 * (fc[FC_WHITE_KNIGHTS] + fc[FC_WHITE_BISHOPS]) + 9 * fc[FC_WHITE_QUEENS] +
                                 fc[FC_WHITE_PAWNS] + 5 * fc[FC_WHITE_ROOKS] + 1 >=
                             2 * (3 * (fc[FC_BLACK_KNIGHTS] + fc[FC_BLACK_BISHOPS]) + 9 * fc[FC_BLACK_QUEENS] +
                                  5 * fc[FC_BLACK_ROOKS] + fc[FC_BLACK_PAWNS]) &&
                         f.m_iWhitePieces >= 5);
  if (formula1) {
    c.W = 4 * (e.m_nPawnRepliesNearBlockedFigures + c.B) - e.m_nKingToEdgeReplies + e.m_nPawnReplies;
    return;
  }
  // The first four units of t count fourfold and further ones once, so long reply lists grow
  // slowly. With B = 6, one edge reply, two pawn replies and none near blocked figures, t is 5 and
  // W = 5 + 12 + 3 + 2 = 22, where the formula above gives 25.
  const int t = c.B + e.m_nPawnRepliesNearBlockedFigures - e.m_nKingToEdgeReplies;
  c.W = t + 3 * std::min(t, 4) + 3 * e.m_nKingToEdgeReplies + e.m_nPawnReplies;
  if (c.m_Moved == WHITE_QUEEN && c.m_Captured == EMPTY && !e.m_bCheck) ApplyQueenContactRule(call, f, c);
}

// Steps 2 to 9 for one candidate; the byte to store, or a request to
// restart the loop.
std::uint8_t ScoreCandidate(TFilterCall& call, TEvaluationFacts& f, int index, TCandidateScore& c, int& givenUp) {
  TChessboard* N = call.m_pBoard;
  // A reference into the list, so marks set below persist there, while c.m_Move is a copy without
  // mark bits for making and comparing moves.
  TMove& move = call.m_pMoves[index];
  c.m_Move = move;
  c.m_Move.m_ucPromotion &= MOVE_PROMOTION_MASK;
  c.m_iFrom = move.m_ucFrom;
  c.m_iTo = move.m_ucTo;
  c.m_Moved = N->m_ucSquares[c.m_iFrom];
  c.m_iMovedValue = FigureValueByType[KindOf(c.m_Moved)];
  c.m_Captured = move.IsNull() ? EMPTY : N->m_ucSquares[c.m_iTo];
  c.m_iCapturedRank = CapturedRankOf(N, c.m_Captured);
  // Step 2: the one-move look-ahead.
  PrepareRecord(f, c.E, c.m_Move);
  // A check that some capture can end is not treated as a check in the look-ahead.
  const bool inCheck = N->m_cWhiteKingChecker != CHECKER_NONE && !f.m_bCaptureOutOfCheck;
  c.R = Evaluate(N, c.E, false, f.m_bQuickFirstPass, f.m_PinnedWhiteFigures.m_ucCount != 0, inCheck);
  c.C = c.E.m_pBoard;
  // Step 3: given up.
  if (c.R == EVALUATION_ILLEGAL) {
    // The caller relies on this count: given-up moves sort to the end, and what precedes them is
    // the kept part.
    ++givenUp;
    return SCORE_GIVEN_UP;
  }
  // The mark of a candidate with at most one surviving reply.
  const auto markMove = [&] {
    // R is read when the lambda is called, so the hint path tests the raw count and the later call
    // tests R after the check adjustment. The counter rises even if a known register mate
    // withholds the mark.
    if (c.R > 1) return;
    if (!c.E.m_bRegisterMateKnown) move.m_ucPromotion |= MOVE_MARK_FILTERED;
    ++call.m_ucMarked;
  };
  // Step 4: hints.
  std::uint8_t hintByte = 0;
  bool hintMark = false;
  if (ApplyHints(call, c, hintByte, hintMark)) {
    if (hintMark) markMove();
    return hintByte;
  }
  // Step 5: a repetition in quick mode.
  if (call.m_bQuick && c.E.m_bRepetition) return SCORE_KEPT_LAST;
  // Step 6: checks and marks.
  if (c.R >= 1 && N->m_cWhiteKingChecker != CHECKER_NONE && c.m_Moved != WHITE_KING &&
      c.m_iTo != N->m_cWhiteKingChecker)
    ++c.R;
  // No legal reply and no check is stalemate, so the move goes behind the scored ones. The
  // exception is one-colour play under special rules 1 or 2, where a Black side without moves does
  // not end matters.
  if (c.R <= 0 && !c.E.m_nLegalReplies && c.C->m_cBlackKingChecker == CHECKER_NONE &&
      !((N->m_uiSpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) &&
        ((N->m_ucPlayFlags & PF_SPECIAL_RULES) == 1 || (N->m_ucPlayFlags & PF_SPECIAL_RULES) == 2)))
    return SCORE_KEPT_LAST;
  // Counted here just for R of 2 or more, because markMove below already counts the smaller
  // values; otherwise the move would be counted twice.
  if (c.E.m_bKingShuttleCovered) {
    move.m_ucPromotion |= MOVE_MARK_FILTERED;
    if (c.R >= 2) ++call.m_ucMarked;
  }
  if (c.R <= 1) {
    markMove();
    if (c.E.m_bCheck && c.m_Moved == WHITE_QUEEN)
      c.m_bQueenContact = c.R == 0 || CanFigureMoveAfterBlackReply(c.C, c.m_iTo, c.E.m_LastSurvivingReply);
    if (c.R == 1) {
      c.m_bMateInOne = true;
      // The extra search for a forced line is limited to low mate levels, nodes below the root and
      // positions with at least two White rooks.
      if ((N->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) && ForcedMateSettingsOf(N).m_cForcedMateLevel <= 3 &&
          N->m_usPliesLeft != N->m_usRootPlies && N->m_ucFigureCounts[FC_WHITE_ROOKS] >= 2)
        c.m_bForcedMateReply = HasForcedLineAfterBlackReply(c.C, c.E.m_LastSurvivingReply);
    }
    // A later mating candidate replaces an earlier one. OrderHead uses the remembered move to
    // break ties at byte 0.
    if (c.R == 0 && c.E.m_bMate) {
      f.m_HintMove = c.m_Move;
      f.m_bHintMoveRemembered = true;
    }
  }
  // Read back from the list entry, so a mark that was there before this call counts as well.
  c.m_bMarked = (move.m_ucPromotion & MOVE_MARK_FILTERED) != 0;
  // Steps 7 and 8: the base formula and the rule chain.
  if (c.R <= 0) {
    c.W = c.R;
    ApplyTwoRooksRule(call, f, c);
    // The caller discards this 0 when it starts the loop again.
    if (c.m_bRestart) return 0;
    ApplyLateRules(call, f, c, 4);
  } else {
    // The base formula must come first, since it sets W for the rules after it. A rule may also
    // settle the byte outright, which skips the two-rooks and late rules and the final scaling.
    ApplyBaseFormula(call, f, c);
    ApplyKingApproachAndCaptureRules(call, f, c);
    ApplyMaterialRules(call, f, c);
    ApplyRookAndLineRules(call, f, c);
    if (c.m_bFinal) return c.m_ucFinalByte;
    ApplyTwoRooksRule(call, f, c);
    if (c.m_bRestart) return 0;
    ApplyLateRules(call, f, c, c.W >= 2 ? 1 : 4);
  }
  // Step 9: the score byte.
  return StoreEvaluationScore(c.W, call.m_ucHintOffset, call.m_bTablebase, call.m_ucTablebaseBytes[index]);
}

// After the loop, step 4: a hint move first, or the queen pair's order.
void OrderHead(const TFilterCall& call, const TEvaluationFacts& f, int kept) {
  TMove* moves = call.m_pMoves;
  // The list is sorted, so a 0 in second place means at least two moves share the best byte. The
  // caller guarantees two kept moves. When this branch is taken, the queen pair rule is not tried.
  if (moves[1].m_ucExtra == 0 && f.m_bHintMoveRemembered) {
    for (int i = 1; i < call.m_iCount && moves[i].m_ucExtra == 0; ++i)
      if (MovesEqual(moves[i], f.m_HintMove)) {
        SwapMoves(moves[0], moves[i]);
        break;
      }
    return;
  }
  OrderQueenPair(call.m_pBoard, moves, call.m_iCount, kept);
}

void SortByWeight(TMove* moves, int count) {
  // Stability matters: moves with equal bytes keep their earlier order, which the head rules and
  // the second pass build on.
  std::stable_sort(moves, moves + count, [](const TMove& a, const TMove& b) { return a.m_ucExtra < b.m_ucExtra; });
}

// After the loop, step 5: a second look at a tie of many at the head.
void RunSecondPass(TFilterCall& call, const TEvaluationFacts& f, int kept) {
  TMove* moves = call.m_pMoves;
  TChessboard* N = call.m_pBoard;
  // Worth the time just for six or more tied moves whose shared byte is at least 5; a lower byte
  // is already a good score.
  if (kept < 6 || moves[0].m_ucExtra < 5) return;
  const int n = CountLeadingEqualScores(moves, kept);
  if (n < 6) return;
  const bool quick = N->m_usPliesLeft <= 41 && f.m_ucPawnSquare == NO_SQUARE;
  const bool inCheck = N->m_cWhiteKingChecker != CHECKER_NONE && !f.m_bCaptureOutOfCheck;
  bool differ = false;
  for (int i = 0; i < n; ++i) {
    TMoveEvaluation e;
    TMove move = moves[i];
    move.m_ucPromotion &= MOVE_PROMOTION_MASK;
    PrepareRecord(f, e, move);
    Evaluate(N, e, true, quick, f.m_PinnedWhiteFigures.m_ucCount != 0, inCheck);
    // The tied byte is replaced by the number of free piece replies, fewer being better. The new
    // values compare only within these n moves, so the sort below must not reach past them.
    moves[i].m_ucExtra = e.m_nFreePieceReplies;
    differ = differ || moves[i].m_ucExtra != moves[0].m_ucExtra;
  }
  if (differ) SortByWeight(moves, n);
}

}  // namespace

// Puts the better of two equally scored moves by the same queen first when the Black king is near
// a corner but not in it. The list needs at least two entries, as both are read before any test.
// Destinations on the edge are left alone.
void OrderQueenPair(TChessboard* N, TMove* moves, int count, int kept) {
  const int bk = N->BlackKingSquare();
  const TMove a = moves[0], b = moves[1];
  if (IsCorner(bk) || EdgeDistance[FileOf(bk)] + EdgeDistance[RankOf(bk)] > 2) return;
  if (IsEdgeSquare(a.m_ucTo) || IsEdgeSquare(b.m_ucTo) || a.m_ucFrom != b.m_ucFrom) return;
  if (N->m_ucSquares[a.m_ucFrom] != WHITE_QUEEN || a.m_ucExtra != b.m_ucExtra) return;
  // With exactly two kept moves the entry behind them must score worse; a
  // missing entry counts as worse.
  if (kept == 2 && count > 2 && moves[2].m_ucExtra <= a.m_ucExtra) return;
  const std::uint8_t* fc = N->m_ucFigureCounts;
  if ((N->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) && fc[FC_WHITE_PAWNS] == 0 && fc[FC_WHITE_QUEENS] == 1 &&
      fc[FC_WHITE_BISHOPS] == 1 && fc[FC_WHITE_ROOKS] + fc[FC_WHITE_KNIGHTS] == 0) {
    // With just queen and bishop and no pawns, both destinations must lie at one exact
    // file-plus-rank distance from the king: 2 if he is on the edge, otherwise 1.
    const int e = N->EdgeDistanceOfBlackKing() == 0 ? 2 : 1;
    const auto taxi = [&](int s) { return std::abs(FileOf(s) - FileOf(bk)) + std::abs(RankOf(s) - RankOf(bk)); };
    if (taxi(a.m_ucTo) != e || taxi(b.m_ucTo) != e) return;
  }
  const int kf = ClampToInnerLine(FileOf(bk)), kr = ClampToInnerLine(RankOf(bk));
  const auto g = [&](TMove m) {
    return CountWeaklyGuardedSquaresOnRay(N, static_cast<std::int8_t>(kf), static_cast<std::int8_t>(kr),
                                          static_cast<std::int8_t>(FileOf(m.m_ucTo) - kf),
                                          static_cast<std::int8_t>(RankOf(m.m_ucTo) - kr));
  };
  // Fewer weakly guarded squares on the ray go first; an equal count leaves the order as it was.
  if (g(a) > g(b)) SwapMoves(moves[0], moves[1]);
}

// Lowers nonzero bytes by one; the guard keeps 0 from wrapping to 255. Given-up moves drop to 254
// and still sort behind the rest, so this can run before the sort. The caller skips it with a
// tablebase, where the offset may have been multiplied into the score.
void TakeBackHintOffset(TMove* moves, int count) {
  for (int i = 0; i < count; ++i)
    if (moves[i].m_ucExtra > 0) --moves[i].m_ucExtra;
}

// The tablebase factor uses integer division: weight 10, offset 1 and byte 19 give 11 * 5 = 55,
// while bytes 0 to 2 give factor 0. Byte 255 leaves the score unscaled. The clamp lifts negative
// weights to 0 and keeps large ones off the reserved 254 and 255.
std::uint8_t StoreEvaluationScore(int w, std::uint8_t hintOffset, bool tablebase, std::uint8_t tablebaseByte) {
  int s = w + hintOffset;
  if (tablebase && tablebaseByte < 255) s *= (tablebaseByte + 1) / 4;
  return static_cast<std::uint8_t>(std::clamp(s, 0, static_cast<int>(SCORE_HIGHEST)));
}

// Returns whether the root case applies, together with the number of kept moves, which form the
// front of the sorted list.
TEvaluationPathExit RunEvaluationPath(TFilterCall& call) {
  TChessboard* N = call.m_pBoard;
  TEvaluationFacts f;
  PrepareEvaluationPath(call, f);
  ComputeEvaluationFacts(call, f);
  const int count = call.m_iCount;
  int givenUp = 0;
  // The candidate loop; the two-rooks test may start it once more.
  for (bool restarted = false;;) {
    // Reset for a second run, since the candidates are scored from the start again.
    givenUp = 0;
    bool restart = false;
    for (int i = 0; i < count && !restart; ++i) {
      TCandidateScore c;
      if (LeavesKeyLine(call, call.m_pMoves[i])) {
        if (N->m_usPliesLeft == N->m_usRootPlies) {
          call.m_pMoves[i].m_ucExtra = SCORE_PRUNED_AT_ROOT;
        } else {
          call.m_pMoves[i].m_ucExtra = SCORE_GIVEN_UP;
          ++givenUp;
        }
        continue;
      }
      const std::uint8_t byte = ScoreCandidate(call, f, i, c, givenUp);
      // One restart at most, so the loop ends even if a candidate asks again. The corner comes
      // from the candidate that asked, and its lines are counted on that candidate's board; the
      // earlier candidates are then rescored under the new mode.
      if (c.m_bRestart && !restarted) {
        restart = true;
        f.m_bTwoRooks = true;
        f.m_ucCornerFile = c.m_ucRestartFile;
        f.m_ucCornerRank = c.m_ucRestartRank;
        f.m_iCornerLines = CountMinorPieceCornerLines(c.C, c.m_ucRestartFile, c.m_ucRestartRank);
        N->m_usStateFlags |= SF_TWO_ROOKS_CORNER;
        break;
      }
      call.m_pMoves[i].m_ucExtra = byte;
    }
    if (!restart) break;
    restarted = true;
  }
  // Step 1 after the loop: the hint offset is taken back when no hint took
  // part; a best byte stays the best.
  if (call.m_ucHintOffset != 0 && !call.m_bHintFound && !call.m_bTablebase) TakeBackHintOffset(call.m_pMoves, count);
  // Steps 2 and 3.
  const int kept = count - givenUp;
  SortByWeight(call.m_pMoves, count);
  // Step 4: a hint move first, or the queen pair's order.
  if (kept >= 2) OrderHead(call, f, kept);
  // Step 5: a second look at a tie at the head.
  RunSecondPass(call, f, kept);
  // Step 6: the root case.
  const int pieces = f.m_iWhitePieces + f.m_iBlackPieces;
  // Few pieces and a list dominated by one score: with 20 kept moves, 7 * 20 / 10 = 14, so a run
  // of 15 is needed. A first move that gives check rules the case out.
  if (N->m_usPliesLeft == N->m_usRootPlies && kept >= 16 && pieces <= 3 &&
      LongestRunOfEqualScores(call.m_pMoves, kept) > 7 * kept / 10 && !DoesWhiteMoveGiveCheck(N, call.m_pMoves[0]))
    return {true, kept};
  return {false, kept};
}
