/*
 * Answers questions about promotion, the Black king's room and the last moves for the edge checks.
 * The promotion tests build on one another: CanWhitePawnPromoteSoon adds a pure pawn race to
 * CanWhitePawnPromoteSoonWithoutRace, which picks its test by the side to move, by check and by
 * the pawn's rank. Trial moves are made on child positions, so the caller's board keeps its place
 * in the game. The remaining predicates read the board, its parents or the search root directly.
 */
#include "heuristics/reply_checks/edge_predicates.h"

#include <cstdlib>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/common/promotion_after_every_reply.h"
#include "heuristics/common/reply_check_call.h"
#include "heuristics/reply_checks/promotion_predicates.h"
#include "predicates/black_checking_moves.h"
#include "predicates/king_zone_geometry.h"
#include "predicates/promotion_chances.h"
#include "predicates/side_move_lists.h"
#include "predicates/square_guarding.h"
#include "predicates/white_promotion_fact.h"

namespace reply_checks {

namespace {

constexpr int kSixthRankStart = A6;

// Step 2 for a White pawn on the sixth rank: the Black king beside the
// promotion file on the eighth while White holds both squares in front.
bool IsKingTooLate(TChessboard* b, int p) {
  const int king = b->BlackKingSquare(), f = FileOf(p);
  if (RankOf(king) != 7 || std::abs(FileOf(king) - f) != 1 || !DoesPawnPinAllow(b, p, p + 8)) return false;
  // Lifting the pawn opens its file, so a White rook or queen behind it counts as holding the
  // squares in front. The pin test must come before this, while the pawn still stands.
  TSquareLift pawn(b, p);
  std::uint8_t guard;
  return IsSquareAttackedByWhite(b, f, 6) && IsSquareAttackedByWhite(b, f, 7) && !FindBlackAttacker(b, f, 6, &guard) &&
         !FindBlackAttacker(b, f, 7, &guard);
}

// The pawn's move to the seventh rank, made on a copy, leaves the promotion
// square free of Black's guard and checks.
bool ReachesSeventhSafely(TChessboard* b, int p, int to) {
  const int promotion = to + 8;
  // The arrival square is tested on the board before the move, the promotion square on the child
  // after it. A missing child slot or a refused move counts as failure.
  if (IsSquareAttackedByBlack(b, FileOf(to), RankOf(to))) return false;
  TChessboard* child = CopyIntoChildSlot(b);
  TMove move = MakeMove(p, to);
  if (child == nullptr || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) return false;
  return !IsSquareAttackedByBlack(child, FileOf(promotion), 7) &&
         !CanAnyBlackFigureComeToGuardSquare(child, FileOf(promotion), 7) && !HasBlackCheckingMove(child);
}

// Step 4: a White pawn the bare Black king cannot catch.
bool WinsPawnRace(const TChessboard* b) {
  if (CountBlackOfficers(b) != 0) return false;
  const int king = b->BlackKingSquare();
  for (const int p : board_geometry::kAllSquares) {
    if (b->m_ucSquares[p] != WHITE_PAWN) continue;
    const int f = FileOf(p), r = RankOf(p);
    // The king is outside if he stands on a rank below the pawn or has more files to cross than
    // the pawn has ranks to go. For a pawn on a5 that is three ranks, so a king on the e-file
    // (four files) is outside and one on the d-file is not.
    const bool outside = RankOf(king) < r || 7 - r < std::abs(FileOf(king) - f);
    if (!outside) continue;
    bool clear = true;
    for (int file = f - 1; file <= f + 1 && clear; ++file)
      for (int rank = r + 1; rank <= 7 && clear; ++rank)
        clear = !OnBoard(file, rank) || !IsBlack(b->m_ucSquares[SquareAt(file, rank)]);
    if (clear) return true;
  }
  return false;
}

std::uint8_t CountReaching(const TChessboard* b, TFigureCode first, TFigureCode second) {
  int n = 0;
  for (const TFigureCode code : {first, second})
    for (const int s : board_geometry::kAllSquares)
      if (b->m_ucSquares[s] == code && DoesFigureReachBlackKingZone(b, s)) ++n;
  return static_cast<std::uint8_t>(n);
}

}  // namespace

bool DidReplyTouchKingRootSquare(const TChessboard* board) {
  const TChessboard* root = StateOf(board).m_Line.m_pRootNode;
  if (root == nullptr) return false;
  // This is the king's square in the root position, not his present one, so a reply by another man
  // from or to that square counts as well.
  const int square = root->BlackKingSquare();
  return board->m_LastMove.m_ucFrom == square || board->m_LastMove.m_ucTo == square;
}

bool IsLastMoveReversal(const TChessboard* board) {
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr || parent->m_pParent == nullptr) return false;
  // The move two plies earlier was made by the same side. Kg8-h8 after Kh8-g8 is a reversal; only
  // the squares are compared.
  const TMove earlier = parent->m_pParent->m_LastMove, last = board->m_LastMove;
  return earlier.m_ucFrom == last.m_ucTo && earlier.m_ucTo == last.m_ucFrom;
}

bool HasBlackFigureNotJustPromoted(const TChessboard* board) {
  const int k = CountBlackOfficers(board);
  if (k == 0) return false;
  // Two officers cannot both come from the last move, and at the root no reply has been made yet.
  if (k >= 2 || board->m_usPliesLeft == board->m_usRootPlies) return true;
  // Finds the position reached by Black's latest move: this one with White to move, otherwise its
  // parent. Without a parent the lone officer counts as not just promoted.
  const TChessboard* moved = board->IsWhiteToMove() ? board : board->m_pParent;
  return moved == nullptr || moved->m_LastMove.PromotionKind() == 0;
}

bool CanSixthRankPawnPromote(TChessboard* board) {
  // The ply test in the loop condition gives false at once when one ply or none is left, as two
  // White moves are needed.
  for (int p = kSixthRankStart; p < A7 && board->m_usPliesLeft > 1; ++p) {
    if (board->m_ucSquares[p] != WHITE_PAWN) continue;
    if (IsKingTooLate(board, p)) return true;
    const int f = FileOf(p);
    for (const int side : {-1, 1, 0}) {
      const int to = p + 8 + side;
      // The file test comes first because a side step from a6 or h6 would wrap to another rank.
      // The promotion square must be empty, so promoting by a capture is not counted here.
      if (f + side < 0 || f + side > 7 || board->m_ucSquares[to + 8] != EMPTY) continue;
      const bool possible = side == 0 ? board->m_ucSquares[to] == EMPTY : IsBlack(board->m_ucSquares[to]);
      if (possible && ReachesSeventhSafely(board, p, to)) return true;
    }
  }
  return false;
}

bool CanWhitePawnPromoteSoonWithoutRace(TChessboard* board) {
  if (board->IsWhiteToMove()) {
    if (HasUnansweredSeventhRankPromotion(board)) return true;
    // The sixth-rank test assumes a free first move, which a check takes away.
    if (board->m_cWhiteKingChecker != CHECKER_NONE) return CanWhitePawnPromote(board);
    return CanSixthRankPawnPromote(board);
  }
  return WhitePawns(board) != 0 && DoesEveryBlackReplyLetPawnPromote(board);
}

bool CanWhitePawnPromoteSoon(TChessboard* board) {
  if (WhitePawns(board) == 0) return false;
  return CanWhitePawnPromoteSoonWithoutRace(board) || WinsPawnRace(board);
}

bool CanWhiteSealKingFromCentre(TChessboard* board) {
  return SomeWhiteMovePasses(board, [](TChessboard* child) {
    const int kf = child->m_cBlackKingFile, kr = child->m_cBlackKingRank;
    bool sealed = true;
    for (int df = -1; df <= 1 && sealed; ++df)
      for (int dr = -1; dr <= 1 && sealed; ++dr) {
        const int f = kf + df, r = kr + dr;
        // Only neighbours within b2 to g7 must be closed, since edge squares may stay open. For a
        // king on e8 these are d7, e7 and f7. A White man on such a square closes it only if White
        // also attacks the square.
        if ((df == 0 && dr == 0) || f < 1 || f > 6 || r < 1 || r > 6) continue;
        sealed = IsBlack(child->m_ucSquares[SquareAt(f, r)]) || IsSquareAttackedByWhite(child, f, r);
      }
    return sealed;
  });
}

std::uint8_t CountWhiteHeavyPiecesNearKingZone(const TChessboard* board) {
  return CountReaching(board, WHITE_QUEEN, WHITE_ROOK);
}

std::uint8_t CountWhiteMinorPiecesNearKingZone(const TChessboard* board) {
  return CountReaching(board, WHITE_BISHOP, WHITE_KNIGHT);
}

bool HasWhiteDiscoveredCheckScreen(const TChessboard* board) {
  const int king = board->BlackKingSquare();
  const auto screens = [&](int s, TFigureCode code) {
    if (board->m_ucSquares[s] != code) return false;
    const int df = std::abs(FileOf(s) - FileOf(king)), dr = std::abs(RankOf(s) - RankOf(king));
    // A bishop can mask only a file or rank and a rook only a diagonal, as on its own kind of line
    // it would already attack the king itself. A knight may stand on either.
    if (code == WHITE_BISHOP && df != 0 && dr != 0) return false;
    if (code == WHITE_ROOK && df != dr) return false;
    return IsSquarePinnedToBlackKing(board, s);
  };
  if (board->m_bWhiteListsValid) {
    // At most two entries of each kind are read from the lists, while the scan below covers the
    // whole board.
    for (int i = 0; i < WhiteKnights(board) && i < 2; ++i)
      if (screens(board->m_ucWhiteKnights[i], WHITE_KNIGHT)) return true;
    for (int i = 0; i < WhiteBishops(board) && i < 2; ++i)
      if (screens(board->m_ucWhiteBishops[i], WHITE_BISHOP)) return true;
    for (int i = 0; i < WhiteRooks(board) && i < 2; ++i)
      if (screens(board->m_ucWhiteRooks[i], WHITE_ROOK)) return true;
    return false;
  }
  for (const TFigureCode code : {WHITE_KNIGHT, WHITE_BISHOP, WHITE_ROOK})
    for (const int s : board_geometry::kAllSquares)
      if (screens(s, code)) return true;
  return false;
}

std::uint8_t CountBlackKingFlightsUpToTwo(const TChessboard* board) {
  int n = 0;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = kf + df, r = kr + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsBlack(board->m_ucSquares[SquareAt(f, r)])) continue;
      // Counting stops at two, so a result of 2 means two or more. A square with an unprotected
      // White man counts as a flight, because the king may take there.
      if (!IsSquareAttackedByWhite(board, f, r) && ++n == 2) return 2;
    }
  return static_cast<std::uint8_t>(n);
}

}  // namespace reply_checks
