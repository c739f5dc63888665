/*
 * Answers yes-or-no questions about a position for the block that restrains the Black king. The
 * pawn-push test goes from plain board geometry to a king path and then to mate searches, so the
 * costly steps run only when the cheap ones have not decided. The promotion test plays its move on
 * a copy in the child slot, while the Vacating guard test lifts a man from the board itself for
 * the length of the call. The material test hands a predicate defined here to a forced-win search,
 * as the condition a win has to meet.
 */
#include "heuristics/reply_checks/strict_edge_predicates.h"

#include <cstdlib>

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/choice_position_predicates.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/reply_check_call.h"
#include "heuristics/reply_checks/capped_mate_searches.h"
#include "heuristics/reply_checks/closing_material_checks.h"
#include "heuristics/reply_checks/forced_material_win.h"
#include "heuristics/reply_checks/promotion_predicates.h"
#include "predicates/king_path_length.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_checking_moves.h"
#include "search/mate_in_one.h"

namespace reply_checks {

namespace {

constexpr int kSecureRank = 6;
constexpr int kMaterialWinPlies = 5;
constexpr int kMaterialLineDepth = 3;
constexpr int kBoxingDefenders = 3;

// A White man or pawn guard on (file, i) holds the pushed pawn, unless a
// free Black pawn beside it above can take there.
bool IsStopSecure(const TChessboard* b, int file, int i) {
  // A Black pawn takes from one rank higher, so for i = 6 it would have to stand on rank index 7,
  // where no Black pawn can be. The same test keeps i + 1 on the board in the loop.
  if (BlackPawns(b) == 0 || i >= kSecureRank) return true;
  const int target = SquareAt(file, i);
  for (const int side : {-1, 1}) {
    const int f = file + side;
    if (f < 0 || f > 7 || b->m_ucSquares[SquareAt(f, i + 1)] != BLACK_PAWN) continue;
    // A pinned pawn does not spoil the stop, but one pawn that is free to take is enough to.
    if (PinRuleAllowsBlackMove(b, SquareAt(f, i + 1), target)) return false;
  }
  return true;
}

// The pushed pawn's way down: a secure stop, or another Black pawn ahead.
bool IsPathStopped(const TChessboard* b, int file, int rank) {
  // Walks from the pawn's own square down to the promotion square. With the pawn on e4 (rank index
  // 3), a White pawn on d2 guards e3 at i = 2, and that stops it unless a Black pawn on d4 or f4
  // may take on e3. At i = rank the guard means that a White pawn attacks the pushed pawn where it
  // stands.
  for (int i = rank; i >= 0; --i) {
    const bool guarded = i > 0 && ((file > 0 && b->m_ucSquares[SquareAt(file - 1, i - 1)] == WHITE_PAWN) ||
                                   (file < 7 && b->m_ucSquares[SquareAt(file + 1, i - 1)] == WHITE_PAWN));
    if (guarded) {
      if (IsStopSecure(b, file, i)) return true;
      continue;
    }
    // The pushed pawn stands here itself and must not be taken for the Black pawn ahead.
    if (i == rank) continue;
    const TFigureCode c = b->m_ucSquares[SquareAt(file, i)];
    if (c == BLACK_PAWN) return true;
    if (IsWhite(c) && IsStopSecure(b, file, i)) return true;
  }
  return false;
}

// The White king reaches the promotion square in time over safe squares.
bool DoesWhiteKingCatchPawn(TChessboard* b, int file, int rank) {
  const int goal = SquareAt(file, 0);
  // The pawn needs `rank` pushes and White moves first, so the king has rank + 1 moves, the last
  // one to take on the promotion square: four for a pawn on rank index 3. The plain distance is a
  // lower bound, so a king too far away is dropped before the map is built.
  if (KingDistance(b->WhiteKingSquare(), goal) > rank + 1) return false;
  std::int8_t open[64];
  const int blackKing = b->BlackKingSquare();
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = b->m_ucSquares[s];
    const bool white = IsWhite(c) && c != WHITE_KING;
    // White's other men block the path. The map is drawn once from the present board and does not
    // follow the pawn as it advances.
    open[s] = !white && (s == blackKing || !IsSquareAttackedByBlackWithoutKing(b, FileOf(s), RankOf(s))) ? 1 : 0;
  }
  const int king = b->WhiteKingSquare();
  const std::uint8_t length = GetKingPathLength(b, FileOf(king), RankOf(king), file, 0, open);
  // A detour round closed squares can be longer than the distance tested above, so the limit is
  // applied again to the path found.
  return length != NO_KING_PATH && length <= rank + 1;
}

}  // namespace

bool IsBlackPawnPushHarmless(TChessboard* board) {
  const TMove reply = board->m_LastMove;
  const int file = FileOf(reply.m_ucTo), rank = RankOf(reply.m_ucTo);
  // A promoted pawn no longer reads as BLACK_PAWN and a capture changes the file, so both end
  // here.
  if (board->m_ucSquares[reply.m_ucTo] != BLACK_PAWN || FileOf(reply.m_ucFrom) != file) return false;
  if (IsPathStopped(board, file, rank)) return true;
  if (DoesWhiteKingCatchPawn(board, file, rank)) return true;
  const bool sideTaken = (file > 0 && CanWhiteFigureCaptureOnSquare(board, file - 1, rank)) ||
                         (file < 7 && CanWhiteFigureCaptureOnSquare(board, file + 1, rank));
  // The mate searches below are tried only when White can take on a square beside the pawn.
  if (!sideTaken) return false;
  if (IsWhiteMateInOne(board)) return true;
  if (board->m_usPliesLeft <= 1 || CountBlackKingFlightsKingLifted(board) >= 2) return false;
  TMove checks[MAX_MOVES];
  const int n = GenerateWhiteCheckingMoves(board, checks);
  return SomeListedWhiteMovePasses(board, checks, n,
                                   [](TChessboard* child) { return AreAllBlackRepliesMatedQuickly(child); });
}

bool AreAllBlackRepliesMatedQuickly(TChessboard* board) {
  return EveryBlackReplyPasses(board, [](TChessboard* after) { return IsMateInTwoWithin3Plies(after); });
}

bool DidWhiteCaptureLeaveBlackPiecesBoxed(const TChessboard* board) {
  // The captured man is read from the board before the move, because afterwards the capturing man
  // stands on that square.
  const TChessboard* before = board->m_pParent;
  if (before == nullptr || board->m_LastMove.IsNull() || before->m_ucSquares[board->m_LastMove.m_ucTo] < BLACK_BISHOP)
    return false;
  return CountBlackOfficers(board) == 0 || AreAllBlackFiguresBoxedIn(board);
}

// Whether Black is in check is not asked, so a mated and a stalemated king both qualify.
bool IsBlackKingBoxedWithoutMoves(TChessboard* board) {
  TShortSquareList defenders{};
  return CollectBlackDefendersOfBlackKingZone(board, &defenders) >= kBoxingDefenders &&
         CountBlackLegalMoves(board) <= 0;
}

bool FindMaterialWinLeavingKingBoxed(TChessboard* board) {
  if (board->m_usPliesLeft < kMaterialWinPlies) return false;
  // A material win counts only where it leaves the Black king boxed in.
  return CanWhiteWinMaterialByForce(board, kMaterialLineDepth, 0, IsBlackKingBoxedWithoutMoves);
}

bool CanWhitePromoteWithCheckOrThreat(TChessboard* board) {
  return ScanSeventhRankPromotions(board, [&](int pawn, int target) {
    if (!IsPromotionTargetSafe(board, target) && !IsCoveredPromotionCapture(board, pawn, target)) return false;
    if (!DoesPawnPinAllow(board, pawn, target)) return false;
    // The pawn is left out because promoting vacates its square, which may open a line to the
    // target.
    if (IsSquareCapturableByBlackWithout(board, FileOf(target), RankOf(target), pawn)) return false;
    TChessboard* child = CopyIntoChildSlot(board);
    TMove promotion = MakeMove(pawn, target, KIND_QUEEN);
    if (child == nullptr) return false;
    // The pawn is lifted by the scan: the copy puts it back for the move.
    child->m_ucSquares[pawn] = WHITE_PAWN;
    if (MakeWhiteMove(child, promotion) == MAKE_MOVE_REFUSED) return false;
    // A check settles it. Otherwise Black is made to pass, and a mate in one after that proves the
    // threat.
    return child->m_cBlackKingChecker != CHECKER_NONE || TestMateInOneAfterBlackPass(child);
  });
}

bool CanWhiteRemoveSingleGuardOfSquare(TChessboard* board, int file, int /*rank*/) {
  constexpr int kEighthRank = 7;
  TAttackerList guards;
  // The list also holds men standing behind others on a line, so a hidden second guard counts:
  // taking the front one would not free the square.
  const int n = ListUnpinnedBlackAttackersWithXRays(board, file, kEighthRank, guards);
  if (n >= 2) return false;
  if (n == 0) return true;
  const int g = guards[0] & ATTACKER_SQUARE_MASK;
  const int king = board->WhiteKingSquare();
  // The king is lifted for the attack test so that a line running through its present square to
  // the guard is seen.
  const bool kingTakes =
      KingDistance(king, g) == 1 && !IsSquareAttackedByBlackOrKingVacating(board, FileOf(g), RankOf(g), king);
  const std::int8_t checker = board->m_cWhiteKingChecker;
  // When another man gives check, taking the guard with anything but the king would leave White in
  // check. The double check marker matches no guard's square, so it ends here too.
  if (checker != CHECKER_NONE && checker != g) return kingTakes;
  std::uint8_t taker;
  return kingTakes || FindUnpinnedWhiteAttacker(board, FileOf(g), RankOf(g), &taker);
}

bool CanWhiteRemoveSingleGuardVacating(TChessboard* board, int file, int rank, int square) {
  // The lift lasts as long as this scope, so the man must not be needed by the test below.
  TSquareLift lifted(board, square);
  return CanWhiteRemoveSingleGuardOfSquare(board, file, rank);
}

}  // namespace reply_checks
