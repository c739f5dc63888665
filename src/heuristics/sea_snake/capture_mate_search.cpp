#include "heuristics/sea_snake/capture_mate_search.h"

#include "board/attacker_lists.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/square_attacks.h"
#include "heuristics/reply_checks/capped_mate_searches.h"
#include "heuristics/reply_checks/five_ply_searches.h"
#include "heuristics/reply_checks/nine_ply_searches.h"
#include "heuristics/sea_snake/king_square_probes.h"
#include "heuristics/sea_snake/pattern_board_walks.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_captures.h"
#include "search/black_defence_probes.h"
#include "search/decisive_reply_probes.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_by_check.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"
#include "search/two_move_mate_searches.h"

namespace sea_snake {

namespace {

// Step 1: the cheapest short-mate solver that covers the plies left, capped
// at 9 plies.
bool ShortMateLadder(TChessboard* board) {
  const std::uint16_t p = board->m_usPliesLeft;
  if (p == 0) return false;
  if (p == 1) return IsWhiteMateInOne(board);
  if (p <= 3) return IsWhiteMateInTwo(board);
  if (p <= 5) return MateUpTo5(board);
  return OnCappedCopy(board, 9, MateUpTo9);
}

}  // namespace

bool ShortMateAfterCaptureReply(TChessboard* grandchild) {
  const std::uint16_t q = grandchild->m_usPliesLeft;
  if (q == 0) return false;
  if (q == 1) return IsWhiteMateInOne(grandchild);
  if (q <= 3) return IsWhiteMateInTwoFullWidth(grandchild);
  if (q <= 5) return SearchMateAfterWhiteCaptures(grandchild);
  return OnCappedCopy(grandchild, 9, ProbeWithEvasions);
}

namespace {

// Black can take back on the square (after White's move).
bool CanBlackRecapture(const TChessboard* child, int square) {
  const int f = FileOf(square), r = RankOf(square);
  const int king = child->BlackKingSquare();
  if (KingDistance(king, square) <= 1 && !IsSquareAttackedByWhite(child, f, r)) return true;
  std::uint8_t attacker = NO_SQUARE;
  return FindUnpinnedBlackAttacker(child, f, r, &attacker);
}

// The pawn-check exception: the checking Black pawn taken by the king.
template <int Level>
bool KingTakesCheckingPawn(TChessboard* grandchild, TMove reply, TKingSquareList* kingSquares) {
  const int checker = grandchild->m_cWhiteKingChecker;
  if (checker != reply.m_ucTo || !IsBlackPawnCode(grandchild->m_ucSquares[checker])) return false;
  if (IsSquareAttackedByBlack(grandchild, FileOf(checker), RankOf(checker))) return false;
  const TFigureCode pawn = grandchild->m_ucSquares[checker];
  grandchild->m_ucSquares[checker] = EMPTY;
  --grandchild->m_ucFigureCounts[FC_BLACK_PAWNS];
  const TPatternRecordBytes own = ContextPatternRecord(grandchild);
  const bool won =
      ProbeSquareReachRecursive<Level>(grandchild, FileOf(checker), RankOf(checker), own.m_uc, kingSquares, nullptr);
  grandchild->m_ucSquares[checker] = pawn;
  ++grandchild->m_ucFigureCounts[FC_BLACK_PAWNS];
  return won;
}

// Step 2 for one capture: every Black reply refuted.
template <int Level>
bool CaptureWins(TChessboard* board, TMove capture, TKingSquareList* kingSquares, const std::uint8_t* record) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return false;
  const bool tookFigure = IsFigure(board->m_ucSquares[capture.m_ucTo]);
  if (MakeWhiteMove(child, capture) == MAKE_MOVE_REFUSED) return false;
  const bool check = child->m_cBlackKingChecker != CHECKER_NONE;
  if (!check && (!tookFigure || CanBlackRecapture(child, capture.m_ucTo))) return false;
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(child, replies);
  if (count == 0) return check;
  bool examined = false;
  for (int i = 0; i < count; ++i) {
    TChessboard* grandchild = CopyIntoChildSlot(child);
    if (grandchild == nullptr) return false;
    TMove reply = replies[i];
    const bool replyTookFigure = IsFigure(child->m_ucSquares[reply.m_ucTo]);
    const std::uint8_t made = MakeBlackMove(grandchild, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return false;
    if constexpr (Level >= 3) {
      constexpr int kProbeLevel = Level >= 4 ? 4 : 3;
      if (KingTakesCheckingPawn<kProbeLevel>(grandchild, reply, kingSquares)) continue;
    }
    examined = true;
    if (ShortMateAfterCaptureReply(grandchild)) continue;
    if constexpr (Level == 5) {
      if (tookFigure && IsWhiteMateInFour(grandchild)) continue;
    }
    if (replyTookFigure) return false;
    if (tookFigure && AllBlackRepliesExceptPieceAllowMateInTwo(child, record)) continue;
    return false;
  }
  return examined || check;
}

// Black has no legal move and is not in check: a stalemate, which is no
// loss for Black (the retreat along the last Black move counts as a move).
bool IsStalemate(const TChessboard* board, bool anyLegal) {
  return !anyLegal && board->m_cBlackKingChecker == CHECKER_NONE;
}

// The reply test of levels 2 to 5: the mate test of a reply by the plies left.
template <bool Deep>
bool ReplyAllowsShortMate(TChessboard* child) {
  const std::uint16_t q = child->m_usPliesLeft;
  if (q <= 1) return q == 1 && IsWhiteMateInOne(child);
  if (q <= 3) return IsWhiteMateInTwo(child);
  if constexpr (Deep) return OnCappedCopy(child, 5, IsWhiteMateInThreeByCheckOnSecondMove);
  return OnCappedCopy(child, 3, IsWhiteMateInTwo);
}

enum class TReplyMet : std::uint8_t { Met, Escapes, Open };

// The reply loop of the reply tests: a reply that takes back the Black
// move, or that White mates in one, is met; judge(child) rules on the
// others; an open reply escapes unless it is the capture of the moved man
// and the piece is caught.
template <class TJudge>
bool HasBlackReplyAvoiding(TChessboard* board, TMove blackMove, TJudge judge) {
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(board, replies);
  bool anyLegal = false;
  for (int i = 0; i < count; ++i) {
    TMove reply = replies[i];
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return true;
    const std::uint8_t made = MakeBlackMove(child, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    anyLegal = true;
    if (IsReverseOf(reply, blackMove)) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return true;
    if (IsWhiteMateInOne(child)) continue;
    const TReplyMet met = judge(child);
    if (met == TReplyMet::Met) continue;
    if (met == TReplyMet::Escapes) return true;
    if (reply.m_ucTo != blackMove.m_ucFrom || DoesBlackPieceStillEscape(child)) return true;
  }
  return IsStalemate(board, anyLegal);
}

bool BlackEscapes(int level, TChessboard* child, TMove blackMove) {
  return level == 2 ? HasBlackReplyAvoidingShortMate<false>(child, blackMove)
                    : HasBlackReplyAvoidingShortMate<true>(child, blackMove);
}

}  // namespace

template <bool Deep>
bool HasBlackReplyAvoidingShortMate(TChessboard* board, TMove blackMove) {
  return HasBlackReplyAvoiding(board, blackMove, [](TChessboard* child) {
    return ReplyAllowsShortMate<Deep>(child) ? TReplyMet::Met : TReplyMet::Open;
  });
}

template <int Level>
bool FindShortMateOrMateAfterCapture(TChessboard* board, TMove blackMove, TKingSquareList* kingSquares,
                                     const std::uint8_t* record) {
  static_assert(Level >= 1 && Level <= 5);
  // Level 1 is the king-island tests' own probe.
  if constexpr (Level == 1) return HasWhiteDecisiveReply(board, blackMove, kingSquares, record);
  if (ShortMateLadder(board)) return true;
  // With one ply left no Black reply can be made after White's move: the
  // ladder's mate in one was the whole answer.
  if (board->m_usPliesLeft <= 1) return false;
  // Step 2: the captures.
  if constexpr (Level >= 3) {
    TMove captures[MAX_MOVES];
    int count = 0;
    for (int s = 0; s < 64 && count + FIGURE_CAPTURES_CAPACITY <= MAX_MOVES; ++s)
      if (IsWhite(board->m_ucSquares[s])) count += GenerateWhiteCaptures(board, s, captures + count);
    for (int i = 0; i < count; ++i)
      if (CaptureWins<Level>(board, captures[i], kingSquares, record)) return true;
  }
  // Steps 3 to 5: a White move after which Black has no escape.
  return FindWhiteMoveLeavingNoEscape(board, blackMove, kingSquares, record, [](TChessboard* child, TMove earlier) {
    return BlackEscapes(Level, child, earlier);
  });
}

template bool HasBlackReplyAvoidingShortMate<true>(TChessboard*, TMove);
template bool HasBlackReplyAvoidingShortMate<false>(TChessboard*, TMove);
template bool FindShortMateOrMateAfterCapture<1>(TChessboard*, TMove, TKingSquareList*, const std::uint8_t*);
template bool FindShortMateOrMateAfterCapture<2>(TChessboard*, TMove, TKingSquareList*, const std::uint8_t*);
template bool FindShortMateOrMateAfterCapture<3>(TChessboard*, TMove, TKingSquareList*, const std::uint8_t*);
template bool FindShortMateOrMateAfterCapture<4>(TChessboard*, TMove, TKingSquareList*, const std::uint8_t*);
template bool FindShortMateOrMateAfterCapture<5>(TChessboard*, TMove, TKingSquareList*, const std::uint8_t*);

}  // namespace sea_snake
