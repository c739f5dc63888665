/*
 * Works out what the reply rules need to know about a node before single replies are scored.
 * ComputeCallFacts fills m_Call and has to run first, because ComputePassFacts reads those facts
 * while it resets and fills m_Pass. Inside ComputeCallFacts the order matters as well: depth flags
 * and piece counts come first, then king flights and the promoting pawn, then the lone piece,
 * threatened piece and runner facts built on them. Some pawn tests lift a pawn off the node's own
 * board and put it back before they return.
 */
#include "heuristics/scorer/node_facts.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_scans.h"
#include "heuristics/common/key_white_figure_tracking.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/scorer/black_king_zone_predicates.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "heuristics/scorer/scorer_services.h"
#include "heuristics/scorer/short_capture_line.h"
#include "heuristics/scorer/side_material.h"
#include "predicates/black_king_neighbourhood.h"
#include "predicates/black_promotion_tests.h"
#include "predicates/few_white_men.h"
#include "predicates/man_capture_tests.h"
#include "predicates/mate_threat_services.h"
#include "predicates/material_judgements.h"
#include "predicates/passed_pawns.h"
#include "predicates/pawn_race_analyses.h"
#include "predicates/root_piece_tracking.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_attacker_lists.h"
#include "predicates/white_check_availability.h"
#include "predicates/white_one_move_reach.h"
#include "predicates/white_promotion_scan.h"
#include "predicates/winning_captures.h"
#include "search/light_mate_search.h"

namespace {

using namespace scorer_inputs;

// With 7 plies left a node is shallow and reduced, with 8 to 13 only reduced, and from 14 on
// neither, unless a nested search runs. The list of attacked pieces needs at least 34.
constexpr int kShallowPlies = 8;
constexpr int kReducedPlies = 14;
constexpr int kAttackedPiecesPlies = 33;
constexpr int kFlightsForThreatenedPiece = 3;

bool HasNoHeavies(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return c[FC_WHITE_QUEENS] + c[FC_BLACK_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_BLACK_ROOKS] == 0;
}

// A Black pawn's step or capture from the second rank onto the target: White
// cannot take the new piece and the pawn may leave its square. With the
// pawn lifted on entry; lifted again on failure.
bool PromotesOnto(TChessboard* node, int pawn, int target) {
  if (IsManCapturableByWhite(node, target)) return false;
  // On success the pawn is back on its square, so the caller can return at once. On failure it is
  // lifted again for the next target.
  node->m_ucSquares[pawn] = BLACK_PAWN;
  if (!IsBlackManPinnedOffLine(node, pawn, target)) return true;
  node->m_ucSquares[pawn] = EMPTY;
  return false;
}

bool SecondRankPawnPromotes(TChessboard* node, int s) {
  const int f = FileOf(s);
  const std::int8_t checker = node->m_cBlackKingChecker;
  if (checker >= 0) {
    // In check, the only promotion tested here is one that captures the checker. The file tests
    // prevent wrapping: from square 15, s - 7 is 8, on the other side of the board.
    if (!((checker == s - 9 && f > 0) || (checker == s - 7 && f < 7))) return false;
    // With the pawn lifted, White lines that its departure opens towards the checker's square are
    // seen.
    node->m_ucSquares[s] = EMPTY;
    const bool taken = IsManCapturableByWhite(node, checker);
    node->m_ucSquares[s] = BLACK_PAWN;
    return !taken && !IsBlackManPinnedOffLine(node, s, checker);
  }
  node->m_ucSquares[s] = EMPTY;
  // Each failed attempt leaves the pawn lifted, which the next one expects, so it is restored only
  // after the last.
  if (node->m_ucSquares[s - 8] == EMPTY && PromotesOnto(node, s, s - 8)) return true;
  if (f > 0 && IsWhite(node->m_ucSquares[s - 9]) && PromotesOnto(node, s, s - 9)) return true;
  if (f < 7 && IsWhite(node->m_ucSquares[s - 7]) && PromotesOnto(node, s, s - 7)) return true;
  node->m_ucSquares[s] = BLACK_PAWN;
  return false;
}

// The White king beside the pawn's path on the first rank cannot stop a
// pawn on the third rank that Black covers all the way down.
bool KingBesidePathCannotStop(TChessboard* node, int s) {
  const int f = FileOf(s);
  const int wkf = node->m_cWhiteKingFile;
  // For a pawn on 20 (file 4) this asks for the White king on square 3 or 5.
  if (node->m_cWhiteKingRank != 0 || (wkf != f - 1 && wkf != f + 1)) return false;
  node->m_ucSquares[s] = EMPTY;
  std::uint8_t capturer;
  // Black must guard both squares still ahead of the pawn, and White must be unable to capture on
  // either.
  const bool runs = IsSquareAttackedByBlack(node, f, 1) && IsSquareAttackedByBlack(node, f, 0) &&
                    !IsBlackManPinnedOffLine(node, s, s - 8) && !FindWhiteCapturerOfSquare(node, f, 1, &capturer) &&
                    !FindWhiteCapturerOfSquare(node, f, 0, &capturer);
  node->m_ucSquares[s] = BLACK_PAWN;
  return runs;
}

bool ThirdRankPawnPromotes(TChessboard* node, int s) {
  if (KingBesidePathCannotStop(node, s)) return true;
  const int f = FileOf(s);
  int candidates[3];
  int n = 0;
  // A candidate is the file the pawn stands on after its move to the second rank, and the
  // first-rank square below must be empty. A pawn on 20 that captures on 11 gives candidate 3.
  // Captures are tried before the plain step.
  if (f > 0 && IsWhite(node->m_ucSquares[s - 9]) && node->m_ucSquares[f - 1] == EMPTY) candidates[n++] = f - 1;
  if (f < 7 && IsWhite(node->m_ucSquares[s - 7]) && node->m_ucSquares[f + 1] == EMPTY) candidates[n++] = f + 1;
  if (node->m_ucSquares[s - 8] == EMPTY && node->m_ucSquares[f] == EMPTY) candidates[n++] = f;
  for (int i = 0; i < n; ++i) {
    const int c = candidates[i];
    // A pawn White can take on the second rank never promotes, so this test saves the board copy.
    if (IsSquareAttackedByWhite(node, c, 1)) continue;
    // Every candidate starts from a new copy of the node, so a refused or failed step leaves
    // nothing behind for the next.
    TChessboard* child = CopyIntoChildSlot(node);
    if (child == nullptr) return false;
    TMove move = MakeMove(s, c + 8);
    // A doubtful step (White left without mating material) is still made.
    if (MakeBlackMove(child, move, false) == MAKE_MOVE_REFUSED) continue;
    // White moves next in the child. The promotion holds only if White does not attack the square,
    // cannot bring a man to bear on it and has no check to gain time.
    if (!IsSquareAttackedByWhite(child, c, 0) && !CanWhiteBringManToBearOnSquare(child, c, 0) &&
        !HasLegalWhiteCheckingMove(child))
      return true;
  }
  return false;
}

std::uint8_t ScanPromotingBlackPawn(TChessboard* node) {
  // Pawns on the second rank go first, so one that promotes at once is preferred to one needing
  // two moves.
  for (int s = 8; s <= 15; ++s)
    if (node->m_ucSquares[s] == BLACK_PAWN && SecondRankPawnPromotes(node, s)) return static_cast<std::uint8_t>(s);
  // In check the third-rank scan is skipped and FindPromotingBlackPawn has the last word.
  if (node->m_cBlackKingChecker >= 0) {
    const std::int8_t pawn = FindPromotingBlackPawn(node);
    return pawn < 0 ? NO_SQUARE : static_cast<std::uint8_t>(pawn);
  }
  if (node->m_usPliesLeft == 1) return NO_SQUARE;
  for (int s = 16; s < 64; ++s) {
    if (node->m_ucSquares[s] != BLACK_PAWN) continue;
    // Squares 16 to 23 are the third rank, and the first pawn met beyond them ends the scan.
    if (s > 23) break;
    if (ThirdRankPawnPromotes(node, s)) return static_cast<std::uint8_t>(s);
  }
  return NO_SQUARE;
}

void ComputeLonePiece(TScorerCall& call) {
  TScorerCallFacts& f = call.m_Call;
  TChessboard* node = call.m_pNode;
  if (f.m_bReduced || f.m_ucBlackPieces != 1 || f.m_bBlackPawnPromotes) return;
  const std::uint8_t* c = node->m_ucFigureCounts;
  // Exactly one piece is left, so once rook, bishop and knight are ruled out it must be the queen.
  const TFigureCode code = c[FC_BLACK_ROOKS] > 0     ? BLACK_ROOK
                           : c[FC_BLACK_BISHOPS] > 0 ? BLACK_BISHOP
                           : c[FC_BLACK_KNIGHTS] > 0 ? BLACK_KNIGHT
                                                     : BLACK_QUEEN;
  const int s = FirstSquareHolding(node, code);
  if (s == NO_SQUARE) return;
  f.m_ucLoneBlackPiece = static_cast<std::uint8_t>(s);
  std::uint8_t square;
  const bool a = FindUnpinnedWhiteAttacker(node, FileOf(s), RankOf(s), &square);
  const bool d = FindUnpinnedBlackAttacker(node, FileOf(s), RankOf(s), &square);
  const bool kingFar = KingDistance(node->BlackKingSquare(), s) >= 2;
  // If no unpinned attacker is found, the White king beside the piece still counts as a threat,
  // but only when neither another Black man nor the Black king guards it.
  if (!a && !(KingDistance(node->WhiteKingSquare(), s) == 1 && !d && kingFar)) return;
  // State 1 means attacked, and it stays at 1 if an unpinned Black man defends the piece.
  f.m_ucLoneBlackPieceState = 1;
  if (d) return;
  TAttackerList list;
  // A Black king next to the piece is a defender too, so White then needs more than one attacker
  // for state 2.
  if (kingFar || ListUnpinnedWhiteAttackersWithKingAndXRays(node, FileOf(s), RankOf(s), list) > 1)
    f.m_ucLoneBlackPieceState = 2;
}

void ComputeRunningPawns(TScorerCall& call) {
  TScorerCallFacts& f = call.m_Call;
  f.m_RunningBlackPawns.Clear();
  f.m_FlaggedBlackPawns.Clear();
  // The lists are cleared before this exit, so shallow nodes see no runners rather than old ones.
  if (f.m_bShallow || call.Has(SH_FINDFORCEDMATE)) return;
  if (f.m_bReduced || f.m_ucWhitePieces > 2) {
    ListRunningBlackPawns(call.m_pNode, &f.m_RunningBlackPawns, &f.m_FlaggedBlackPawns);
    return;
  }
  f.m_bRunnersClassified = true;
  ClassifyRunningBlackPawns(call.m_pNode, &f.m_RunningBlackPawns, f.m_ucRunnerStatus, &f.m_FlaggedBlackPawns);
  // This reads m_bFewWhiteMen, which ComputeCallFacts must therefore set before calling here.
  if (!f.m_bFewWhiteMen) return;
  for (std::uint8_t& status : f.m_ucRunnerStatus)
    if (status == RUNNER_ATTACKED) status = RUNNER_NOT_REACHABLE;
}

// The lone White piece is safe from Black's capture on the node.
bool IsLonePieceSafe(TChessboard* node, int piece) {
  const int king = node->BlackKingSquare();
  const std::int8_t checker = node->m_cBlackKingChecker;
  const int f = FileOf(piece), r = RankOf(piece);
  // Out of check, or checked by the piece itself, any Black man may take it. The king is kept off
  // by distance or by a White guard.
  if (checker < 0 || checker == piece) {
    std::uint8_t attacker;
    return (KingDistance(king, piece) >= 2 || IsSquareAttackedByWhite(node, f, r)) &&
           !FindUnpinnedBlackAttacker(node, f, r, &attacker);
  }
  // When another man gives check, taking this piece helps only if the king does it and thereby
  // leaves the check. The king's square counts as vacated, so a White line running through it
  // still guards the piece.
  return KingDistance(king, piece) != 1 || IsSquareAttackedByWhiteVacating(node, f, r, king);
}

void ComputeCaptureLine(TScorerCall& call) {
  TScorerPassFacts& p = call.m_Pass;
  TChessboard* node = call.m_pNode;
  // A count of zero tells readers that there is no line, so it is set before the early exits.
  p.m_ucCaptureLineMoveCount = 0;
  if (call.m_Call.m_bReduced || call.m_Call.m_ucWhitePieces != 1) return;
  const int piece = FindFirstWhiteFigure(node);
  if (piece == NO_SQUARE || !IsLonePieceSafe(node, piece)) return;
  const std::uint8_t* c = node->m_ucFigureCounts;
  if (c[FC_BLACK_ROOKS] + c[FC_BLACK_QUEENS] == 0 && FindMostAdvancedFreeWhitePawn(node) != NO_SQUARE) return;
  const int threshold = FigureValueByType[KindOf(node->m_ucSquares[piece])] - 1;
  p.m_ucCaptureLineMoveCount =
      SearchShortCaptureLine(node, 3, static_cast<std::int16_t>(threshold), 0, p.m_CaptureLineMoves);
}

}  // namespace

std::int8_t KingEdgeWeight(int kingSquare, int edgeDistance, std::uint16_t nodeFlags) {
  // Off the edge the weight falls with distance: 0 at one square from it, -2 at three.
  if (edgeDistance != 0) return static_cast<std::int8_t>(1 - edgeDistance);
  const bool corner = board_geometry::IsCorner(kingSquare);
  // Light material is tested first, so with both flags set a cornered king weighs 3, not 20.
  if ((nodeFlags & NF_LIGHT_MATERIAL) != 0) return corner ? 3 : 1;
  if ((nodeFlags & NF_DEPTH_VARIANT) != 0) return corner ? 20 : 12;
  return corner ? 8 : 4;
}

std::uint8_t PlainCaptureRank(std::uint8_t kind, const TChessboard* board) {
  const std::uint8_t rank = FigureRankByType[kind & KIND_MASK];
  // Rank 2 becomes 3 once no queen or rook of either colour is left.
  return rank == 2 && HasNoHeavies(board) ? 3 : rank;
}

std::uint8_t CaptureRank(const TScorerCall& call, std::uint8_t kind, const TChessboard* board) {
  const std::uint8_t rank = FigureRankByType[kind & KIND_MASK];
  // Unlike PlainCaptureRank, this keeps rank 2 while a Black pawn promotes, so the result is right
  // only after ComputeCallFacts has set that flag.
  return rank == 2 && HasNoHeavies(board) && !call.m_Call.m_bBlackPawnPromotes ? 3 : rank;
}

void ComputeCallFacts(TScorerCall& call) {
  TScorerCallFacts& f = call.m_Call;
  TChessboard* node = call.m_pNode;
  TSearchStatePlain& st = *call.m_pState;
  const std::uint8_t* c = node->m_ucFigureCounts;
  const int plies = node->m_usPliesLeft;
  f.m_ucShortMateNesting = ShortMateNesting(st);
  // A nested search makes the node shallow and reduced whatever its plies, which keeps the costly
  // facts out of probes.
  const bool nested = f.m_ucShortMateNesting != 0 || NestedSearchRunning(st);
  f.m_bShallow = plies < kShallowPlies || nested;
  f.m_bReduced = plies < kReducedPlies || nested;
  f.m_ucWhitePieces =
      static_cast<std::uint8_t>(c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS]);
  f.m_ucBlackPieces =
      static_cast<std::uint8_t>(c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS]);
  if (c[FC_WHITE_QUEENS] == 1) f.m_ucWhiteQueen = static_cast<std::uint8_t>(WhiteQueenSquare(node));
  if (!f.m_bShallow) f.m_ucBlackKingFlights = CountBlackKingFlightsKingLifted(node);
  if (call.Has(SH_KEYWHITEFIGURE)) FindKeyWhiteFigure(node, f.m_ucKeyWhiteFigureSquares);
  // The light search is handed the first key square, so FindKeyWhiteFigure has to run before this.
  if (KeyWhiteFigureSquare(st) < 128)
    FollowKeyWhiteFigure(st.m_HeuristicLine.m_LightSearch, f.m_ucKeyWhiteFigureSquares[0]);
  if (plies > kAttackedPiecesPlies)
    f.m_ucAttackedBlackPieceCount =
        ListAttackedBlackPieces(node, f.m_ucAttackedBlackPieces, f.m_ucAttackedBlackPieceFlags);
  if (!f.m_bReduced && call.Has(SH_KEEPKINGWITHINEXTEDGE))
    f.m_cBlackKingStepsToCentre = CountBlackKingStepsToCentre(node);
  if (!f.m_bShallow) f.m_ucPromotingBlackPawn = ScanPromotingBlackPawn(node);
  f.m_bBlackPawnPromotes = f.m_ucPromotingBlackPawn != NO_SQUARE;
  ComputeLonePiece(call);
  // The search for a threatened piece needs a king with at least four flights and no promoting
  // pawn, so both facts must be known by now.
  if (!f.m_bReduced && f.m_ucBlackPieces > 1 && !f.m_bBlackPawnPromotes &&
      f.m_ucBlackKingFlights > kFlightsForThreatenedPiece)
    f.m_ucThreatenedBlackPiece = FindWinnableBlackPiece(node);
  f.m_bFewWhiteMen = IsFewWhiteMenPosition(node);
  ComputeRunningPawns(call);
  f.m_bFewWhiteMenWithRunners =
      f.m_bFewWhiteMen && f.m_RunningBlackPawns.m_ucCount + f.m_FlaggedBlackPawns.m_ucCount != 0;
}

void ComputePassFacts(TScorerCall& call) {
  TScorerPassFacts& p = call.m_Pass;
  TChessboard* node = call.m_pNode;
  TSearchStatePlain& st = *call.m_pState;
  const std::uint8_t* c = node->m_ucFigureCounts;
  p.m_ucKingReplyCount = 0;
  p.m_bRepetitionSeen = false;
  // A high start lets the first lower target replace it, as ApplyFoundRepetition keeps the
  // minimum.
  p.m_usLowestRepeatedLevel = 599;
  p.m_bSafeEvasionBlocked = false;
  // With no square cached, StoodEnPrise has to work out its first answer of the pass afresh.
  p.m_ucWinnableCacheSquare = NO_SQUARE;
  p.m_bWinnableCacheValue = false;
  p.m_ucAdvancedWhitePawn = NO_SQUARE;
  p.m_bAdvancedWhitePawnAttacked = p.m_bAdvancedWhitePawnStopAttacked = false;
  if ((node->m_usNodeFlags & NF_LIGHT_MATERIAL) != 0 || call.m_Call.m_ucWhitePieces == 0)
    p.m_ucAdvancedWhitePawn = FindMostAdvancedFreeWhitePawn(node);
  if (p.m_ucAdvancedWhitePawn != NO_SQUARE) {
    const int s = p.m_ucAdvancedWhitePawn;
    p.m_bAdvancedWhitePawnAttacked = IsSquareAttackedByBlack(node, FileOf(s), RankOf(s));
    p.m_bAdvancedWhitePawnStopAttacked = RankOf(s) < 7 && IsSquareAttackedByBlack(node, FileOf(s), RankOf(s) + 1);
  }
  p.m_cKingZoneThreshold =
      KingEdgeWeight(node->BlackKingSquare(), node->EdgeDistanceOfBlackKing(), node->m_usNodeFlags);
  p.m_ucWhiteLongRangeCount = static_cast<std::uint8_t>(c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS]);
  for (std::uint8_t& entry : p.m_ucWhiteKingZoneCover) entry = NO_SQUARE;
  for (std::uint8_t& entry : p.m_ucBlackKingZoneCover) entry = NO_SQUARE;
  p.m_Mobility.Clear();
  p.m_ucPromotingWhitePawn = FindPromotableWhitePawn(node, TPromotionScanMode::Plain);
  // The flag bit settles this alone. Otherwise, if the side asked for with true has 5, the other
  // needs 2 * 5 - 2 = 8.
  p.m_bBlackMaterialHolds =
      (node->m_usNodeFlags & 0x100) != 0 || SideMaterial(node, false) >= 2 * SideMaterial(node, true) - 2;
  // Three results are possible: NO_SQUARE when there is no piece to watch, its square while it
  // shares a diagonal with the Black king, and -1 when it does not. With the king on file 7, rank
  // 7, a piece on file 3, rank 3 keeps its square, but on rank 4 it gives -1.
  p.m_shMainDiagonalPiece = NO_SQUARE;
  if (call.Has(SH_DONTLEAVEMAINDIAGONAL) && MainDiagonalBlackPiece(st) != NO_SQUARE) {
    const int square = CurrentSquareOfRootPiece(node, MainDiagonalBlackPiece(st));
    p.m_shMainDiagonalPiece = static_cast<std::int16_t>(square);
    const int k = node->BlackKingSquare();
    if (square != NO_SQUARE &&
        board_geometry::Abs(FileOf(square) - FileOf(k)) != board_geometry::Abs(RankOf(square) - RankOf(k)))
      p.m_shMainDiagonalPiece = -1;
  }
  ComputeCaptureLine(call);
  p.m_ucLastWhitePawn = NO_SQUARE;
  if ((node->m_usStateFlags & SF_WRONG_BISHOP) != 0) {
    // Counting down finds the pawn on the highest rank, and on equal ranks the one on the higher
    // file: of 33 and 35 it picks 35.
    for (int s = 63; s >= 0; --s)
      if (node->m_ucSquares[s] == WHITE_PAWN) {
        p.m_ucLastWhitePawn = static_cast<std::uint8_t>(s);
        p.m_ucLastWhitePawnApproachCost = GetBlackKingApproachCost(node, FileOf(s), RankOf(s));
        break;
      }
  }
  p.m_bLoneWhiteHeavyPieceTakeable = node->m_ucSearchMode == 2 && CanBlackTakeLoneWhiteHeavyPiece(node);
  p.m_bBlackCanCheck = !call.m_Call.m_bShallow && CanBlackGiveCheck(node);
}
