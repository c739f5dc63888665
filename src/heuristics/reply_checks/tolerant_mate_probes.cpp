/*
 * Probes for short mates that can answer mate, no mate or tolerated, the last when the replies
 * that avoid mate take nothing and leave the examined blocked Black figure shut in. The probes ask
 * the register first, then play White moves and Black replies on child boards and test for a mate
 * in one. A reply that escapes it goes to the judgement on the blocked figure, which compares its
 * present square with its home and may ask whether another kept figure can get out instead. The
 * examined figure's index comes from the reply-check state, so it must be set before a tolerant
 * probe is called.
 */
#include "heuristics/reply_checks/tolerant_mate_probes.h"

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "heuristics/common/reply_check_call.h"
#include "heuristics/reply_checks/short_search_register.h"
#include "predicates/blocked_figure_side_step.h"
#include "predicates/capture_safety.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_checking_moves.h"
#include "search/mate_in_one.h"

namespace reply_checks {

namespace {

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::IsCorner;
using board_geometry::Sign;

// Plies count both sides: White, Black, White make three for a mate in two, and one more move each
// makes five.
constexpr std::uint16_t kMateInTwoPlies = 3;
constexpr std::uint16_t kMateInThreePlies = 5;
constexpr int kMostAnswers = 2;

const THeuristicLineState& KeptFigures(const TChessboard* b) { return StateOf(b).m_HeuristicLine; }
int KeptCount(const TChessboard* b) {
  const int n = KeptFigures(b).m_KeptBlocked.m_ucKeptBlockedCount;
  // A stored count above the capacity is cut, so loops over the kept figures stay within it.
  return n < KEPT_BLOCKED_CAPACITY ? n : KEPT_BLOCKED_CAPACITY;
}
// The home squares belong to the line and the present squares to each board; index i must mean the
// same figure in both.
int HomeOf(const TChessboard* b, int i) { return KeptFigures(b).m_KeptBlocked.m_ucKeptBlockedRootSquares[i]; }

// A reply takes nothing: the square it goes to was empty, or it is a pass.
bool IsCaptureless(const TChessboard* after) {
  const TMove m = after->m_LastMove;
  return m.IsNull() || after->m_pParent == nullptr || after->m_pParent->m_ucSquares[m.m_ucTo] == EMPTY;
}

// Kinds from 17 up read entry 0, which keeps the index inside the range the table is used for.
int ValueOf(TFigureCode code) { return FigureValueByType[KindOf(code) < 17 ? KindOf(code) : 0]; }

// The value of kept figure i: the man on its square, or when it was taken,
// the man on its home square on the root board of the line.
int KeptFigureValue(const TChessboard* b, int i) {
  const int s = b->m_ucKeptBlockedSquares[i];
  // A figure that was taken has no square here, so its value has to come from the root board, or
  // is 0 without one.
  if (s != NO_SQUARE) return ValueOf(b->m_ucSquares[s]);
  const TChessboard* root = StateOf(b).m_Line.m_pRootNode;
  return root != nullptr ? ValueOf(root->m_ucSquares[HomeOf(b, i)]) : 0;
}

template <bool Heavier>
bool CanOtherBlockedFigureGetOut(TChessboard* b, int i) {
  const int count = KeptCount(b);
  if (count <= 1) return false;
  const int value = KeptFigureValue(b, i);
  const int s = b->m_ucKeptBlockedSquares[i], h = HomeOf(b, i);
  for (int j = 0; j < count; ++j) {
    const int t = b->m_ucKeptBlockedSquares[j];
    if (j == i || t == NO_SQUARE) continue;
    const int v = ValueOf(b->m_ucSquares[t]);
    // The heavier form needs a strictly greater value. The other form drops only lighter figures,
    // so it accepts an equal or a heavier one.
    if (Heavier ? v <= value : v < value) continue;
    // The other figure must stand within two king steps of the examined one or of its home; once
    // the examined one is taken, only the home counts.
    const bool near = (s != NO_SQUARE && KingDistance(t, s) <= 2) || KingDistance(t, h) <= 2;
    if (near && CanTrackedPieceCrossLine(b, j, i)) return true;
  }
  return false;
}

// A pinned figure off its pin line cannot go that way; the edge rule is
// make-move's: an edge square only pins along the edge the king shares.
bool IsHeldByPinTowards(const TChessboard* b, int t, int df, int dr) {
  const int king = b->BlackKingSquare();
  if (!AreAligned(t, king) || t == king) return false;
  const int lf = Sign(FileOf(king) - FileOf(t)), lr = Sign(RankOf(king) - RankOf(t));
  // Moving along the pin line, towards the king or away from him, keeps the line covered and is
  // allowed.
  if ((df == lf && dr == lr) || (df == -lf && dr == -lr)) return false;
  if (IsEdgeSquare(t)) {
    // A figure on a4 with its king on a7 shares the a-file edge and can be held. With the king on
    // d7 it is aligned on a diagonal but not treated as held.
    const bool sharesEdge = (FileOf(t) == FileOf(king) && (FileOf(t) == 0 || FileOf(t) == 7)) ||
                            (RankOf(t) == RankOf(king) && (RankOf(t) == 0 || RankOf(t) == 7));
    if (b->EdgeDistanceOfBlackKing() != 0 || !sharesEdge) return false;
  }
  return IsPinnedToBlackKing(b, FileOf(t), RankOf(t));
}

bool CanCrossTowards(TChessboard* b, int j, int t, int target) {
  const TFigureCode c = b->m_ucSquares[t];
  if (c == BLACK_KNIGHT) {
    const int df = Abs(FileOf(target) - FileOf(t)), dr = Abs(RankOf(target) - RankOf(t));
    // The product is 2 only for a step of one by two, which is a knight's jump. Unlike a line
    // figure, a knight must land on the target itself.
    return df * dr == 2 && !IsBlackFigureFrozenByPin(b, FileOf(t), RankOf(t));
  }
  const int df = FileOf(target) - FileOf(t), dr = RankOf(target) - RankOf(t);
  // Exactly one difference must be zero for a straight line, so a target equal to the figure's own
  // square is neither straight nor diagonal.
  const bool straight = (df == 0) != (dr == 0), diagonal = df != 0 && Abs(df) == Abs(dr);
  if (!((straight && (c & KIND_ROOK)) || (diagonal && (c & KIND_BISHOP)))) return false;
  const int sf = Sign(df), sr = Sign(dr);
  if (IsHeldByPinTowards(b, t, sf, sr)) return false;
  const bool follow = KeptFigures(b).m_KeptBlocked.m_bKeptBlockedSetAtRoot;
  const int home = HomeOf(b, j);
  int oneStep = -1;
  // The target only gives the direction; the walk may stop short of it or pass it. For a home on
  // d1 and a walk up the file, d2 is one step away and is only remembered, while reaching d3 means
  // the figure is out. Without homes set at the root, the first square not held by a Black man is
  // enough.
  for (int f = FileOf(t) + sf, r = RankOf(t) + sr; OnBoard(f, r); f += sf, r += sr) {
    const int s = SquareAt(f, r);
    const TFigureCode code = b->m_ucSquares[s];
    if (IsBlack(code)) break;
    const int away = KingDistance(s, home);
    if (!follow || away > 1) return true;
    // The home itself is no place to step aside from: it is where the figure is kept.
    if (away == 1) oneStep = s;
    // A White man can be taken, so his square is judged before the walk ends there.
    if (IsWhite(code)) break;
  }
  // No square further than one step from home was reached, so the last one-step square decides
  // through the side-step test.
  return oneStep >= 0 && CanBlockedFigureSideStep(b, home, oneStep, c, sf, sr);
}

// The Black replies of the probes: every reply made; 0 skips, 255 refutes.
enum class TReplyMade : std::uint8_t { Skipped, Made, Refutes };
TReplyMade MakeReply(TChessboard* after, TMove reply) {
  const std::uint8_t r = MakeBlackMove(after, reply, false);
  return r == MAKE_MOVE_REFUSED ? TReplyMade::Skipped : r == MAKE_MOVE_MADE ? TReplyMade::Made : TReplyMade::Refutes;
}

// The single legal reply of a check, if it is one the check probes follow:
// a quiet move, a king move only into a corner.
bool IsFollowedSingleReply(const TChessboard* child, TMove reply) {
  if (child->m_ucSquares[reply.m_ucTo] != EMPTY) return false;
  return child->m_ucSquares[reply.m_ucFrom] != BLACK_KING || IsCorner(reply.m_ucTo);
}

template <bool Tolerates>
std::uint8_t CheckWithOneReply(TChessboard* board) {
  const std::uint8_t known = ProbeRegisterForShortMate(board, kMateInTwoPlies);
  // A stored mate settles both forms. A stored failure settles only the strict one, because it
  // cannot tell a plain failure from a tolerated escape.
  if (known == SHORT_SEARCH_MATE || (!Tolerates && known == SHORT_SEARCH_NO_MATE)) return known;
  const int examined = ReplyCheckStateOf(board).m_ucExaminedKeptFigure;
  bool tolerated = false;
  TMove checks[MAX_MOVES];
  const int count = GenerateWhiteCheckingMoves(board, checks);
  const bool mates = SomeListedWhiteMovePasses(board, checks, count, [board, examined, &tolerated](TChessboard* child) {
    if (child->m_cBlackKingChecker == CHECKER_NONE) return false;
    TMove replies[MAX_MOVES];
    int n = ListBlackRepliesOfSide(child, replies);
    // Illegal replies are dropped before counting; as the child is known to be in check, a count
    // of zero then means mate.
    n = DropIllegalBlackMoves(child, replies, static_cast<std::uint8_t>(n));
    if (n == 0) return true;  // the check mates
    if (n > 1 || !IsFollowedSingleReply(child, replies[0])) return false;
    TChessboard* after = CopyIntoChildSlot(child);
    if (after == nullptr || MakeReply(after, replies[0]) != TReplyMade::Made) return false;
    if (IsWhiteMateInOne(after)) {
      if constexpr (!Tolerates) StoreShortMateResult(board, kMateInTwoPlies, true);
      return true;
    }
    if constexpr (Tolerates) {
      // The check still does not pass, so the remaining checks are searched for a real mate, which
      // outranks a tolerated result.
      if (!DoesEscapeFreeBlockedFigure(after, examined)) tolerated = true;
    }
    return false;
  });
  if (mates) return PROBE_MATE;
  return tolerated ? PROBE_TOLERATED : PROBE_NO_MATE;
}

// A check after a reply of the three-move probe that leaves at most two
// answers, each met by a mate in one.
bool IsReplyMetByNarrowCheck(TChessboard* after) {
  return SomeWhiteCheckPasses(after, [](TChessboard* checked) {
    TMove answers[MAX_MOVES];
    int n = ListBlackRepliesOfSide(checked, answers);
    n = DropIllegalBlackMoves(checked, answers, static_cast<std::uint8_t>(n));
    // No answer at all also passes: the loop below does not run and the check is itself the mate.
    if (n > kMostAnswers) return false;
    bool met = true;
    for (int k = 0; k < n && met; ++k) {
      TChessboard* answered = CopyIntoChildSlot(checked);
      TMove answer = answers[k];
      met =
          answered != nullptr && MakeBlackMove(answered, answer, true) == MAKE_MOVE_MADE && IsWhiteMateInOne(answered);
    }
    return met;
  });
}

template <bool ThreeMoves>
std::uint8_t ProbeToleratingEscapes(TChessboard* board) {
  if (ProbeRegisterForShortMate(board, ThreeMoves ? kMateInThreePlies : kMateInTwoPlies) == SHORT_SEARCH_MATE)
    return PROBE_MATE;
  // Too few plies are left for a White move, a reply and a mating move, so only an immediate mate
  // is asked.
  if (board->m_usPliesLeft < kMateInTwoPlies) return IsWhiteMateInOne(board) ? PROBE_MATE : PROBE_NO_MATE;
  const int examined = ReplyCheckStateOf(board).m_ucExaminedKeptFigure;
  bool anyTolerated = false;
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    TMove replies[MAX_MOVES];
    const int n = ListBlackRepliesOfSide(child, replies);
    bool made = false, tolerated = false, fails = false;
    for (int j = 0; j < n && !fails; ++j) {
      TChessboard* after = CopyIntoChildSlot(child);
      const TReplyMade r = MakeReply(after, replies[j]);
      // Refused replies leave the made flag unset, so a position in which all are refused is
      // treated as having no legal reply.
      if (r == TReplyMade::Skipped) continue;
      made = true;
      if (r == TReplyMade::Refutes) {
        fails = true;
      } else if (!IsWhiteMateInOne(after) && !(ThreeMoves && IsReplyMetByNarrowCheck(after))) {
        // The reply avoids the mate. It refutes the White move if it captured something or let the
        // figure out, and otherwise only marks the move as tolerated.
        if (!IsCaptureless(after) || DoesEscapeFreeBlockedFigure(after, examined))
          fails = true;
        else
          tolerated = true;
      }
    }
    if (fails) continue;
    if (tolerated) {
      anyTolerated = true;
    } else if (made || child->m_cBlackKingChecker != CHECKER_NONE) {
      return PROBE_MATE;
    }
  }
  if (anyTolerated) return PROBE_TOLERATED;
  // Reached only when no White move was even tolerated. The three-move form stores the two-move
  // failure as well, since a move refuted with the extra check allowed is also refuted without it.
  StoreShortMateResult(board, kMateInTwoPlies, false);
  return PROBE_NO_MATE;
}

}  // namespace

std::uint8_t IsWhiteMateInTwoByCheckWithOneReply(TChessboard* board) { return CheckWithOneReply<false>(board); }
std::uint8_t ProbeCheckMateInTwoToleratingEscapes(TChessboard* board) { return CheckWithOneReply<true>(board); }
std::uint8_t ProbeMateInTwoToleratingEscapes(TChessboard* board) { return ProbeToleratingEscapes<false>(board); }
std::uint8_t ProbeMateInThreeToleratingEscapes(TChessboard* board) { return ProbeToleratingEscapes<true>(board); }

bool DoesEscapeFreeBlockedFigure(TChessboard* board, int figure) {
  const int s = board->m_ucKeptBlockedSquares[figure], h = HomeOf(board, figure);
  // The examined figure was taken, so only a strictly heavier one getting out counts as an escape.
  if (s == NO_SQUARE) return CanHeavierBlockedFigureGetOut(board, figure);
  // At home or one step from it after a quiet reply, the figure is still shut in. Only if that
  // reply gives check can another figure of at least its value make it an escape.
  if (KingDistance(s, h) <= 1 && IsCaptureless(board)) {
    if (board->m_cWhiteKingChecker == CHECKER_NONE) return false;
    return CanEqualBlockedFigureGetOut(board, figure);
  }
  // The figure has gone further or something was taken. It is free if White cannot take it on its
  // square; if White can, another one getting out still counts.
  if (!CanWhiteCaptureOnSquare(board, FileOf(s), RankOf(s))) return true;
  return CanEqualBlockedFigureGetOut(board, figure);
}

bool CanHeavierBlockedFigureGetOut(TChessboard* board, int figure) {
  return CanOtherBlockedFigureGetOut<true>(board, figure);
}
bool CanEqualBlockedFigureGetOut(TChessboard* board, int figure) {
  return CanOtherBlockedFigureGetOut<false>(board, figure);
}

bool CanTrackedPieceCrossLine(TChessboard* board, int other, int figure) {
  const int t = board->m_ucKeptBlockedSquares[other];
  if (t == NO_SQUARE) return false;
  const int vacated = board->m_LastMove.m_ucFrom, home = HomeOf(board, figure);
  if (CanCrossTowards(board, other, t, vacated)) return true;
  // The home is tried as a second direction, but not if it is the square just tried or the one the
  // other figure stands on.
  if (vacated == home || vacated == t || home == t) return false;
  return CanCrossTowards(board, other, t, home);
}

}  // namespace reply_checks
