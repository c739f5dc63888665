#include "heuristics/sea_snake/white_node_moves.h"

#include <algorithm>

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/evasions.h"
#include "board/heuristics_key.h"
#include "board/legal_move_counts.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_state_lists.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/filter/white_candidate_filter.h"
#include "heuristics/sea_snake/extra_move_classes.h"
#include "heuristics/sea_snake/king_square_probes.h"
#include "heuristics/sea_snake/king_step_choice.h"
#include "heuristics/sea_snake/move_scoring.h"
#include "heuristics/sea_snake/node_pattern.h"
#include "heuristics/sea_snake/pawn_chain_moves.h"
#include "heuristics/sea_snake/pendulum_piece_tests.h"
#include "predicates/black_figure_mobility.h"
#include "predicates/root_piece_tracking.h"
#include "search/black_defence_probes.h"
#include "search/forced_queen_win_line.h"
#include "search/heuristic_choice_services.h"
#include "search/indicated_men.h"
#include "search/node_control.h"
#include "search/node_move_helpers.h"
#include "search/quicker_mate_depth.h"
#include "search/quicker_mate_probes.h"

namespace sea_snake {

namespace {

constexpr int kRoom = MAX_MOVES;

using TResult = TWhiteNodeMoves;

TResult Listed(int count) { return {count, false}; }
TResult Won() { return {0, true}; }

// The plain list with the heuristic off for the call only.
TResult PlainList(TChessboard* board, TMove* moves) {
  const TSeaSnakeOff off(board);
  return Listed(ListAllWhiteMoves(board, moves));
}
// The pattern no longer applies: every move from now on.
TResult FallBack(TChessboard* board, TMove* moves) {
  ClearSeaSnake(board);
  return Listed(ListAllWhiteMoves(board, moves));
}

bool WhiteInCheck(const TChessboard* board) { return board->m_cWhiteKingChecker != CHECKER_NONE; }

// Appends the moves of one list to another, none twice; the new count.
int AppendMoves(TMove* out, int count, const TMove* add, int n) {
  for (int i = 0; i < n && count < kRoom; ++i) {
    bool listed = false;
    for (int j = 0; j < count && !listed; ++j) listed = MovesEqual(out[j], add[i]);
    if (!listed) out[count++] = add[i];
  }
  return count;
}

int MovesToSquare(TChessboard* board, int square, TMove* out) { return ListWhiteMovesToSquare(board, square, out); }

// The mate in one, written at the next free place.
// An advance from below the seventh rank that offers the pawn to a Black
// pawn free to take it, on a square no White pawn covers, while the White
// men below that square are stuck: then the advances go alone.
bool OffersPawnToBlackPawn(TChessboard* board, const TMove* advances, int count) {
  for (int i = 0; i < count; ++i) {
    const TMove m = advances[i];
    if (RankOf(m.m_ucFrom) >= 6) continue;
    const int f = FileOf(m.m_ucTo), r = RankOf(m.m_ucTo);
    if (r >= 7) continue;
    bool takeable = false;
    for (const int df : {-1, 1}) {
      const int bf = f + df;
      if (bf < 0 || bf > 7) continue;
      const int from = SquareAt(bf, r + 1);
      takeable = takeable || (board->m_ucSquares[from] == BLACK_PAWN && PinRuleAllowsBlackMove(board, from, m.m_ucTo));
    }
    if (takeable && !IsSquareCoveredByWhitePawn(board, f, r) && AreWhiteFiguresBelowSquareFree(board, f, r))
      return true;
  }
  return false;
}

bool MateInOneAt(TChessboard* board, TMove* moves, int at) {
  TMove mate;
  if (!FindMatingMove(board, &mate)) return false;
  moves[std::min(at, kRoom - 1)] = mate;
  return true;
}

bool IsBlackPawnCapture(const TChessboard* board) {
  const TMove last = board->m_LastMove;
  return !last.IsNull() && board->m_ucSquares[last.m_ucTo] == BLACK_PAWN &&
         FileOf(last.m_ucFrom) != FileOf(last.m_ucTo);
}

// The quicker-mate probe with SH_SEASNAKE off.
template <std::uint16_t Cap>
bool QuickerMateWithoutPattern(TChessboard* board) {
  const TSeaSnakeOff off(board);
  return LookForQuickerMate<Cap>(board);
}

// Step 2: a White pawn freed by a Black pawn's capture joins the freed men.
void NoteFreedPawn(TChessboard* board) {
  if ((board->m_usNodeFlags & NF_SEA_SNAKE_TRACKING) && IsBlackPawnCapture(board)) {
    const int below = board->m_LastMove.m_ucFrom - 8;
    TShortSquareList& freed = PatternListsOf(board).m_FreedMen;
    if (below >= 0 && board->m_ucSquares[below] == WHITE_PAWN && freed.m_ucCount < TShortSquareList::kCapacity)
      freed.Add(static_cast<std::uint8_t>(below));
  }
  board->m_usNodeFlags &= ~NF_SEA_SNAKE_RETURN_CHOSEN;
}

// Step 4: the man that has just left its square is followed: White wins
// where it forces mate or makes Black bring the man back to the square it
// left, within the small search's budget (SH_SEASNAKE off meanwhile). A win
// of the pattern's, not a proof: a key it leads to is verified like any
// other.
bool ForcesMateOrReturn(TChessboard* board, TMove departure) {
  const TSeaSnakeOff off(board);
  return FindMateOrTrackedPieceOnSquare(board, 0, departure.m_ucTo, departure.m_ucFrom);
}

// Step 5: a White pawn promoting on an empty pendulum square.
bool PromotesOnPendulumSquare(TChessboard* board, TMove* moves, int pendulum, TResult* result) {
  const TSeaSnakeData& d = PatternOf(board);
  const int p2 = SquareOf(d.m_cPendulumSquare2), p1 = SquareOf(d.m_cPendulumSquare1);
  if ((RankOf(p2) != 7 && RankOf(p1) != 7) || WhiteInCheck(board)) return false;
  if (board->m_ucSquares[p2] == d.m_ucPendulumPiece || board->m_ucSquares[p1] == d.m_ucPendulumPiece) return false;
  int n = 0;
  for (const int s : {p2, p1}) {
    if (RankOf(s) != 7 || board->m_ucSquares[s] != EMPTY || board->m_ucSquares[s - 8] != WHITE_PAWN) continue;
    if (IsSquareAttackedByBlack(board, FileOf(s), RankOf(s))) continue;
    moves[n++] = MakeMove(s - 8, s, KIND_QUEEN);
    ClearSeaSnake(board);
  }
  if (n == 0) return false;
  if (board->m_pParent != nullptr && board->m_LastMove.PromotionKind() != 0) return false;
  if (pendulum != NO_SQUARE) {
    TMove to[kRoom];
    n = AppendMoves(moves, n, to, MovesToSquare(board, pendulum, to));
  }
  ClearSeaSnake(board);
  *result = LookForQuickerMate<13>(board) ? Won() : Listed(n);
  return true;
}

// Step 8: the freeing test of a king or pawn capture from a capture square.
bool IsFreeingCapture(const TChessboard* board, TMove m) {
  const int to = m.m_ucTo;
  const TSeaSnakeLists& lists = PatternListsOf(board);
  const auto bound = [&](int s) { return lists.m_BoundBlackMen.Contains(static_cast<std::uint8_t>(s)); };
  if (board->m_ucSquares[m.m_ucFrom] == WHITE_PAWN) {
    bool clean = true;
    for (int s = to + 8; s < 64 && clean; s += 8) {
      if (IsBlack(board->m_ucSquares[s])) clean = false;
      TAttackerList attackers;
      const int n = IsSquareAttackedByWhite(board, FileOf(s), RankOf(s))
                        ? ListUnpinnedBlackAttackers(board, FileOf(s), RankOf(s), attackers)
                        : ListUnpinnedBlackAttackersWithKing(board, FileOf(s), RankOf(s), attackers);
      for (int i = 0; i < n && clean; ++i) {
        const int a = attackers[i] & ATTACKER_SQUARE_MASK;
        clean = bound(a) || a == to;
      }
    }
    if (clean) return true;
    bool goesOn = false;
    for (const int df : {-1, 1}) {
      const int f = FileOf(to) + df, r = RankOf(to) + 1;
      if (!OnBoard(f, r)) continue;
      const int s = SquareAt(f, r);
      const TFigureCode there = board->m_ucSquares[s];
      goesOn |= (lists.m_CaptureSquares.Contains(static_cast<std::uint8_t>(s)) && IsBlack(there)) ||
                (there == BLACK_KNIGHT && !CanBlackKnightMove(board, f, r)) ||
                (there == BLACK_ROOK && !CanBlackRookMove(board, f, r));
    }
    if (!goesOn) return false;
  }
  TAttackerList defenders;
  const int n = ListUnpinnedBlackAttackersWithKing(board, FileOf(to), RankOf(to), defenders);
  for (int i = 0; i < n; ++i) {
    const int a = defenders[i] & ATTACKER_SQUARE_MASK;
    if (bound(a)) continue;
    if (board->m_ucSquares[a] != BLACK_PAWN) return false;
    int white = a - 8;
    if (white >= 0 && board->m_ucSquares[white] == EMPTY && RankOf(a) >= 3) white -= 8;
    if (white < 0 || board->m_ucSquares[white] != WHITE_PAWN) return false;
    if (IsPawnPathContested(board, FileOf(white), RankOf(white), to)) return false;
  }
  return true;
}

bool CaptureFromCaptureSquare(TChessboard* board, TMove* moves, TResult* result) {
  const TMove last = board->m_LastMove;
  if (board->m_pParent == nullptr || last.PromotionKind() != 0 || last.IsNull() ||
      !PatternListsOf(board).m_CaptureSquares.Contains(last.m_ucFrom))
    return false;
  const int n = MovesToSquare(board, last.m_ucTo, moves);
  if (n == 0) {
    *result = FallBack(board, moves);
    return true;
  }
  for (int i = 0; i < n; ++i) {
    const TFigureCode mover = board->m_ucSquares[moves[i].m_ucFrom];
    if ((mover != WHITE_KING && mover != WHITE_PAWN) || moves[i].PromotionKind() != 0) continue;
    if (!IsFreeingCapture(board, moves[i])) continue;
    TShortSquareList& freed = PatternListsOf(board).m_FreedMen;
    if (!(board->m_usNodeFlags & NF_SEA_SNAKE_TRACKING)) freed.Clear();
    board->m_usNodeFlags |= NF_SEA_SNAKE_TRACKING;
    if (freed.m_ucCount < TShortSquareList::kCapacity) freed.Add(last.m_ucTo);
    break;
  }
  *result = Listed(n);
  return true;
}

// Step 9: the White pawns of the pattern.
TShortSquareList PatternPawns(TChessboard* board) {
  TShortSquareList w{};
  for (const std::uint8_t root : PatternListsOf(board).m_RootWhitePawns) {
    std::uint8_t now = root;
    if (board->m_ucSquares[now] != WHITE_PAWN) now = CurrentSquareOfRootPiece(board, root);
    if (now != NO_SQUARE && board->m_ucSquares[now] == WHITE_PAWN && w.m_ucCount < TShortSquareList::kCapacity)
      w.Add(now);
  }
  const TMove last = board->m_LastMove;
  if (board->m_usPliesLeft < board->m_usRootPlies && !last.IsNull() && board->m_ucSquares[last.m_ucTo] == BLACK_PAWN) {
    const int to = last.m_ucTo;
    if (FileOf(to) > 0 && to >= 9 && board->m_ucSquares[to - 9] == WHITE_PAWN &&
        !w.Contains(static_cast<std::uint8_t>(to - 9)))
      AddWhitePawnSquare(board, &w, FileOf(to - 9), RankOf(to - 9));
    if (FileOf(to) < 7 && to >= 7 && board->m_ucSquares[to - 7] == WHITE_PAWN &&
        !w.Contains(static_cast<std::uint8_t>(to - 7)))
      AddWhitePawnSquare(board, &w, FileOf(to - 7), RankOf(to - 7));
  }
  return w;
}

struct TChainCaptures {
  int m_iCount = 0;
  int m_iTempo = 0;
  bool m_bAllFlagged = true;
  bool m_bWon = false;
};

// Step 9 a to d: the captures of the pawn chain.
TChainCaptures ListChainCaptures(TChessboard* board, const TShortSquareList& w, int pendulum,
                                 const TAllowedSquares& map, TMove* moves) {
  TChainCaptures c;
  const TMove last = board->m_LastMove;
  const bool root = board->m_usPliesLeft >= board->m_usRootPlies;
  const int blackKing = board->BlackKingSquare();
  for (const std::uint8_t p : w) {
    const int f = FileOf(p), r = RankOf(p);
    for (const int side : {-1, 1}) {
      if (f + side < 0 || f + side > 7 || r >= 7) continue;
      const int target = p + 8 + side;
      const TFigureCode there = board->m_ucSquares[target];
      const bool enPassant = r == 4 && there == EMPTY && board->m_ucSquares[p + side] == BLACK_PAWN &&
                             last.m_ucTo == p + side && last.m_ucFrom == p + side + 16;
      if (there == BLACK_PAWN || enPassant) {
        if (!PinRuleAllowsWhiteMove(board, p, target)) continue;
        const int rate = RatePawnCapture(board, f, r, f + side, r + 1);
        bool flag = false;
        if (rate == 0 || PendulumPieceChecksAfterPawnMove(board, p, target, pendulum, &flag, &map, NO_SQUARE)) continue;
        if (c.m_iCount < kRoom) moves[c.m_iCount++] = MakeMove(p, target, RankOf(target) == 7 ? KIND_QUEEN : 0);
        c.m_bAllFlagged &= flag;
        if (rate < 0) ++c.m_iTempo;
        continue;
      }
      if (!IsBlack(there) || root || last.m_ucTo != target || !PinRuleAllowsWhiteMove(board, p, target)) continue;
      if (std::abs(FileOf(target) - FileOf(blackKing)) != 1 || RankOf(target) != RankOf(blackKing) - 1) continue;
      const TChessboard saved = *board;
      LiftFigureFromSquare(board, p);
      const bool safe = !IsSquareAttackedByBlackWithoutKing(board, FileOf(target), RankOf(target)) &&
                        IsSquareAttackedByWhiteScanning(board, FileOf(target), RankOf(target));
      *board = saved;
      if (!safe) continue;
      const TMove capture = MakeMove(p, target, RankOf(target) == 7 ? KIND_QUEEN : 0);
      if (QuickerMateWithoutPattern<9>(board)) {
        moves[std::min(c.m_iCount, kRoom - 1)] = capture;
        c.m_bWon = true;
        return c;
      }
      if (c.m_iCount < kRoom) moves[c.m_iCount++] = capture;
    }
    if (pendulum != NO_SQUARE) continue;
    // The pendulum piece is lost: a Black figure that just arrived to check.
    for (const int side : {-1, 1}) {
      if (f + side < 0 || f + side > 7 || r >= 7) continue;
      const int s = p + 8 + side;
      if (!IsBlack(board->m_ucSquares[s]) || KindOf(board->m_ucSquares[s]) < KIND_BISHOP || last.m_ucTo != s ||
          board->m_cWhiteKingChecker != s)
        continue;
      TMove to[kRoom];
      const int n = MovesToSquare(board, s, to);
      for (int i = 0; i < n && c.m_iCount < kRoom; ++i) {
        const TFigureCode mover = board->m_ucSquares[to[i].m_ucFrom];
        if (mover != WHITE_PAWN && mover != WHITE_KING && PinRuleAllowsWhiteMove(board, to[i].m_ucFrom, s))
          moves[c.m_iCount++] = to[i];
      }
    }
  }
  return c;
}

// Step 13: the captures of the pendulum piece by the men allowed to.
int CapturesOfPendulum(TChessboard* board, int pendulum, TMove* moves) {
  if (pendulum == NO_SQUARE || (WhiteInCheck(board) && board->m_cWhiteKingChecker != pendulum)) return 0;
  const TShortSquareList kept = WhiteMenAllowedToTakePendulum(board, pendulum);
  if (kept.m_ucCount == 0) return 0;
  TMove to[kRoom];
  const int count = MovesToSquare(board, pendulum, to);
  int listed = 0;
  for (int i = 0; i < count; ++i) {
    if (!kept.Contains(to[i].m_ucFrom)) continue;
    // No rule says when the king's capture suits the pattern, so it is
    // kept like any other: the search below it decides.
    moves[listed++] = to[i];
  }
  return listed;
}

// Step 14: the White figure that took with check goes back.
bool ReturnOfCheckingCapturer(TChessboard* board, TMove* moves) {
  const TChessboard* parent = board->m_pParent;
  const TChessboard* grand = parent != nullptr ? parent->m_pParent : nullptr;
  if (grand == nullptr || !(grand->m_uiSpecialHeuristics & SH_SEASNAKE)) return false;
  const TMove white = parent->m_LastMove, black = board->m_LastMove;
  if (white.IsNull() || parent->m_cBlackKingChecker == CHECKER_NONE || grand->m_ucSquares[white.m_ucTo] == EMPTY)
    return false;
  const TFigureCode mover = board->m_ucSquares[white.m_ucTo];
  if (!IsWhite(mover) || mover == WHITE_KING || mover == WHITE_PAWN) return false;
  if (parent->m_ucSquares[black.m_ucFrom] != BLACK_KING || black.IsNull()) return false;
  moves[0] = MakeMove(white.m_ucTo, white.m_ucFrom, 0, 1);
  board->m_usNodeFlags |= NF_SEA_SNAKE_RETURN_CHOSEN;
  if ((board->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE) && HeuristicSettingsOf(board).m_bDontLetKingMoveStrict) {
    board->m_usStateFlags |= SF_SEA_SNAKE_RETURN;
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  }
  return true;
}

// Step 15: captures of a Black figure that just moved, kept when Black is
// then mated shortly whatever else it does.
int CapturesOfMovedFigure(TChessboard* board, TMove* out) {
  const TMove last = board->m_LastMove;
  if (last.IsNull()) return 0;
  const TFigureCode moved = board->m_ucSquares[last.m_ucTo];
  if (!IsBlack(moved) || KindOf(moved) < KIND_BISHOP) return 0;
  TMove to[kRoom];
  const int n = MovesToSquare(board, last.m_ucTo, to);
  const TPatternRecordBytes record = ContextPatternRecord(board);
  const bool caged = PatternOf(board).m_ucCagedKingTests != 0;
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = TryWhiteMove(board, to[i]);
    if (child == nullptr) continue;
    if (AllBlackRepliesExceptPieceAllowMateInTwo(child, record.m_uc) ||
        (caged && AllBlackRepliesAllowForcedQueenWin(child)))
      out[kept++] = to[i];
  }
  return kept;
}

// Step 16: the king plan's bishop step and its probe.
bool KingPlan(TChessboard* board, TMove* bishop, TResult* result) {
  const TSeaSnakeData& d = PatternOf(board);
  const int rook = SquareOf(d.m_cEnablingRookSquare);
  if (rook == NO_SQUARE || board->m_ucSquares[rook] != BLACK_ROOK || WhiteInCheck(board)) return false;
  const auto& plan = board->m_pSearchContext->m_State.m_pLists->m_SeaSnakeKingPlan;
  const int king = board->WhiteKingSquare();
  const auto step =
      std::find_if(plan.begin(), plan.end(), [&](const TKingPlanStep& s) { return s.m_ucKingSquare == king; });
  if (step == plan.end()) return false;
  const std::size_t i = static_cast<std::size_t>(step - plan.begin());
  bool haveBishop = false;
  if (i + 1 < plan.size() && plan[i + 1].m_bBishopStep && !IsWhite(board->m_ucSquares[plan[i + 1].m_ucTargetSquare])) {
    TMove to[kRoom];
    const int n = MovesToSquare(board, plan[i + 1].m_ucTargetSquare, to);
    for (int k = 0; k < n && !haveBishop; ++k)
      if (board->m_ucSquares[to[k].m_ucFrom] == WHITE_BISHOP &&
          PinRuleAllowsWhiteMove(board, to[k].m_ucFrom, to[k].m_ucTo)) {
        *bishop = to[k];
        haveBishop = true;
      }
  }
  if (i >= 1 && plan.size() - i - 1 <= 2) {
    const TSeaSnakeOff off(board);
    if (board->m_usPliesLeft >= 13 ? LookForQuickerMate<13>(board) : LookForQuickerMateWithDepthSetting(board)) {
      *result = Won();
      return true;
    }
  }
  if (!haveBishop) return false;
  *result = Listed(1);
  return true;
}

bool IsRootNode(const TChessboard* board) {
  return board->m_pParent == nullptr || board->m_usPliesLeft >= board->m_usRootPlies;
}

// The line's boards upward from the node: line[0] the node, line[k] its
// k-th ancestor (null beyond the line's start).
struct TLine {
  const TChessboard* m_pBoards[8] = {};
  explicit TLine(const TChessboard* board) {
    for (int k = 0; k < 8 && board != nullptr; ++k, board = board->m_pParent) m_pBoards[k] = board;
  }
  // The move that led to line[k], a null move where there is none.
  TMove Move(int k) const { return m_pBoards[k] != nullptr ? m_pBoards[k]->m_LastMove : TMove{}; }
  // White's move that led to line[k] took the promotion of the Black move
  // before it.
  bool TookPromotion(int k) const {
    const TMove w = Move(k), b = Move(k + 1);
    return m_pBoards[k + 1] != nullptr && !w.IsNull() && b.PromotionKind() != 0 && w.m_ucTo == b.m_ucTo;
  }
};

bool EmptyBetween(const TChessboard* board, int a, int b) {
  if (!IsSquare(a) || !IsSquare(b) || a == b) return false;
  const int df = FileOf(b) - FileOf(a), dr = RankOf(b) - RankOf(a);
  if (df != 0 && dr != 0 && std::abs(df) != std::abs(dr)) return true;  // a knight's jump
  const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
  for (int f = FileOf(a) + sf, r = RankOf(a) + sr; SquareAt(f, r) != b; f += sf, r += sr)
    if (board->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  return true;
}

// The pair of probes of the shuttle: a quicker mate, or a king step off the
// first rank that forces one while Black's second-rank pawns can move.
bool ShuttleProbesWin(TChessboard* board) {
  if (QuickerMateWithoutPattern<11>(board)) return true;
  return RankOf(board->WhiteKingSquare()) == 0 && CountMobileSecondRankBlackPawns(board->m_ucSquares) != 0 &&
         WhiteKingMoveForcesQuickerMate(board);
}

// Step 17: White keeps taking Black's promoted men and shuttles the taker.
bool PromotionCaptureShuttle(TChessboard* board, TMove* moves, TResult* result) {
  const TSeaSnakeData& d = PatternOf(board);
  const TLine line(board);
  const TMove w1 = line.Move(1), w2 = line.Move(3);
  const int target = SquareOf(d.m_cRookTargetSquare);
  // a: the taker heads for the rook target.
  if (target != NO_SQUARE && !w1.IsNull() && w1.m_ucTo != target && (line.TookPromotion(1) || line.TookPromotion(3))) {
    if (board->m_ucSquares[w1.m_ucTo] != d.m_ucRookTargetCode ||
        !CanWhitePieceCaptureAlongLine(board, w1.m_ucTo, target))
      return false;
    if (ShuttleProbesWin(board)) {
      *result = Won();
    } else {
      moves[0] = MakeMove(w1.m_ucTo, target);
      *result = Listed(1);
    }
    return true;
  }
  // b: the taker of the last promotion goes back.
  if (line.TookPromotion(1)) {
    const TFigureCode taker = board->m_ucSquares[w1.m_ucTo];
    if (!IsWhite(taker) || KindOf(taker) < KIND_BISHOP) return false;
    if (ShuttleProbesWin(board)) {
      *result = Won();
      return true;
    }
    if (!EmptyBetween(board, w1.m_ucFrom, w1.m_ucTo)) return false;
    int back = w1.m_ucFrom;
    if (line.TookPromotion(3) && w2.m_ucTo == w1.m_ucFrom && w2.m_ucFrom != w1.m_ucTo &&
        EmptyBetween(board, w2.m_ucFrom, w1.m_ucTo))
      back = w2.m_ucFrom;
    moves[0] = MakeMove(w1.m_ucTo, back);
    *result = Listed(1);
    return true;
  }
  // c and d: a promotion taken two or three moves back.
  const int k = line.TookPromotion(3) ? 3 : line.TookPromotion(5) ? 5 : 0;
  if (k == 0) return false;
  const TChessboard* x = line.m_pBoards[k - 1];
  if (x == nullptr) return false;
  if (x->m_cWhiteKingChecker == CHECKER_NONE) {
    if (RankOf(board->WhiteKingSquare()) == 0 && CountMobileSecondRankBlackPawns(board->m_ucSquares) != 0 &&
        WhiteKingMoveForcesQuickerMate(board)) {
      *result = Won();
      return true;
    }
    // The probe searches every line, so which man shuttles where is not
    // worked out for it.
    const int king = board->WhiteKingSquare();
    if (RankOf(king) == 1 && target != NO_SQUARE && std::abs(FileOf(king) - FileOf(target)) == 1 &&
        CountMobileSecondRankBlackPawns(board->m_ucSquares) != 0 &&
        board->m_ucSquares[target] == d.m_ucRookTargetCode && ProbePromotionShuttleMate(board)) {
      *result = Won();
      return true;
    }
    return false;
  }
  const TMove w = line.Move(k);
  const TFigureCode taker = board->m_ucSquares[w.m_ucTo];
  if (w.IsNull() || !IsWhite(taker) || KindOf(taker) < KIND_BISHOP || !EmptyBetween(board, w.m_ucFrom, w.m_ucTo))
    return false;
  int back = w.m_ucFrom;
  const TMove before = line.Move(k + 2);
  if (line.TookPromotion(k + 2) && before.m_ucTo == w1.m_ucFrom && before.m_ucFrom != w1.m_ucTo &&
      EmptyBetween(board, before.m_ucFrom, w1.m_ucTo))
    back = before.m_ucFrom;
  moves[0] = MakeMove(w.m_ucTo, back);
  *result = Listed(1);
  return true;
}

// Step 18: a fresh probe map where the last moves changed what the king
// may use.
void BuildFreshProbeMap(TChessboard* board) {
  const TSeaSnakeData& d = PatternOf(board);
  const TLine line(board);
  const TChessboard* grand = line.m_pBoards[2];
  const TMove b0 = line.Move(0), w1 = line.Move(1);
  const TChessboard* parent = line.m_pBoards[1];
  const int p2 = SquareOf(d.m_cPendulumSquare2), p1 = SquareOf(d.m_cPendulumSquare1);
  if (b0.IsNull() || parent == nullptr || parent->m_ucSquares[b0.m_ucFrom] != BLACK_PAWN) return;
  bool fresh = b0.m_ucTo != p2 && b0.m_ucTo != p1;
  if (!fresh && grand != nullptr) {
    const bool whiteCaptured = !w1.IsNull() && grand->m_ucSquares[w1.m_ucTo] != EMPTY;
    const bool whitePawn = !w1.IsNull() && parent->m_ucSquares[w1.m_ucTo] == WHITE_PAWN;
    const bool tookPawn = !w1.IsNull() && grand->m_ucSquares[w1.m_ucTo] == BLACK_PAWN;
    fresh = (grand->m_usNodeFlags & NF_SEA_SNAKE_RETURN_CHOSEN) || !(grand->m_uiSpecialHeuristics & SH_SEASNAKE) ||
            ((board->m_usNodeFlags & NF_SEA_SNAKE_TRACKING) && whiteCaptured) || whitePawn || tookPawn ||
            (!w1.IsNull() && IsIndicatedManOn(parent, w1.m_ucTo));
  }
  if (!fresh) return;
  if (grand != nullptr && (grand->m_usNodeFlags & NF_SEA_SNAKE_RETURN_CHOSEN) &&
      (board->m_usStateFlags & SF_SEA_SNAKE_RETURN)) {
    board->m_usStateFlags &= ~SF_SEA_SNAKE_RETURN;
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  }
  TChessProblem* problem = ProblemOf(board);
  if (problem == nullptr || problem->m_mapSquareProbes == nullptr) return;
  std::uint8_t tracked[5] = {static_cast<std::uint8_t>(p2), static_cast<std::uint8_t>(p1),
                             SquareOf(d.m_cApproachSquare), NO_SQUARE, d.m_ucPendulumPiece};
  TSquareProbeMapRecord record;
  TResolvedProbeSquares resolved;
  const TChessboard saved = *board;
  BuildSquareProbeMap(
      SquareProbeVariantFor(static_cast<std::uint8_t>(std::max<int>(0, PatternListsOf(board).m_cProbeDepthClass))),
      board, &record, tracked, &resolved);
  *board = saved;
}

// The last four plies shuttle: each move takes back the same side's move
// before it, none a promotion.
bool IsPureShuttle(const TChessboard* board) {
  const TLine line(board);
  if (line.m_pBoards[4] == nullptr) return false;
  const auto reverses = [](TMove a, TMove b) {
    return !a.IsNull() && a.m_ucFrom == b.m_ucTo && a.m_ucTo == b.m_ucFrom && a.PromotionKind() == 0 &&
           b.PromotionKind() == 0;
  };
  return reverses(line.Move(0), line.Move(2)) && reverses(line.Move(1), line.Move(3));
}

// Step 20's rook: the first White rook's moves along the first rank, and
// its way to the rook target.
int AppendRookMoves(TChessboard* board, int count, TMove* moves) {
  int rook = -1;
  for (int s = 0; s < 64 && rook < 0; ++s)
    if (board->m_ucSquares[s] == WHITE_ROOK) rook = s;
  if (rook < 0) return count;
  if (RankOf(rook) == 0 && FileOf(rook) < 7) count = AppendFirstRankRookMoves(board, rook, count, moves);
  const TSeaSnakeData& d = PatternOf(board);
  const int target = SquareOf(d.m_cRookTargetSquare);
  if (target == NO_SQUARE || d.m_ucRookTargetCode != WHITE_ROOK || rook == target ||
      IsWhite(board->m_ucSquares[target]))
    return count;
  if ((FileOf(rook) != FileOf(target) && RankOf(rook) != RankOf(target)) || !EmptyBetween(board, rook, target) ||
      !PinRuleAllowsWhiteMove(board, rook, target))
    return count;
  const TMove move = MakeMove(rook, target);
  return AppendMoves(moves, count, &move, 1);
}

// Step 19's fall-back: with fewer than 14 plies every move; otherwise the
// probe whose depth the Black pawns' free steps give.
TResult FallBackWithTempoProbe(TChessboard* board, TMove* moves) {
  ClearSeaSnake(board);
  if (board->m_usPliesLeft < 14) return Listed(ListAllWhiteMoves(board, moves));
  int steps = 0;
  {
    const TChessboard saved = *board;
    for (int s = 8; s < 56; ++s) {
      if (board->m_ucSquares[s] != BLACK_PAWN) continue;
      int at = s;
      while (at >= 8 && board->m_ucSquares[at - 8] == EMPTY) {
        board->m_ucSquares[at - 8] = BLACK_PAWN;
        board->m_ucSquares[at] = EMPTY;
        at -= 8;
        ++steps;
      }
    }
    *board = saved;
  }
  bool won;
  if (steps < 6 || BlackPieceHasMoveAvoidingMateInOne(board) != 0)
    won = LookForQuickerMate<13>(board);
  else if (steps == 6)
    won = LookForQuickerMate<15>(board);
  else if (steps == 7)
    won = LookForQuickerMate<17>(board);
  else
    won = LookForQuickerMate<19>(board);
  return {0, won};
}

// Step 21: the squares the White king may use when no probe map is there.
TAllowedSquares OwnAllowedSquares(TChessboard* board) {
  TAllowedSquares allowed;
  allowed.m_bAny = true;
  const TPatternRecordBytes record = ContextPatternRecord(board);
  for (const int s : board_geometry::kAllSquares) {
    if (IsSquareAttackedByBlack(board, FileOf(s), RankOf(s))) continue;
    TKingSquareList list{};
    if (ProbeSquareReachRecursive<1>(board, FileOf(s), RankOf(s), record.m_uc, &list, nullptr)) {
      allowed.m_ucSquares[s] = 1;
      allowed.m_cOpen[s] = 1;
    }
  }
  return allowed;
}

// Where the king goes when it turns back: the turn-back square; from next
// to the approach square, when that lies farther off, the first square the
// map allows in the box of the king's and the approach square (widened by
// one where both share a line).
std::uint8_t TurnBackTarget(const TChessboard* board, const TAllowedSquares& map, int king, int approach) {
  const std::uint8_t turnBack = PatternOf(board).m_ucTurnBackSquare;
  const int target = IsSquare(turnBack) ? turnBack : approach;
  if (!IsSquare(approach) || KingDistance(target, approach) <= 1 || KingDistance(king, approach) != 1 ||
      map.m_pMap == nullptr)
    return static_cast<std::uint8_t>(target);
  const auto span = [](int a, int b, int* low, int* high) {
    *low = std::min(a, b) - (a == b ? 1 : 0);
    *high = std::max(a, b) + (a == b ? 1 : 0);
  };
  int f0 = 0, f1 = 0, r0 = 0, r1 = 0;
  span(FileOf(king), FileOf(approach), &f0, &f1);
  span(RankOf(king), RankOf(approach), &r0, &r1);
  for (int f = f0; f <= f1; ++f)
    for (int r = r0; r <= r1; ++r) {
      if (!OnBoard(f, r)) continue;
      const int s = SquareAt(f, r);
      if (s != king && s != approach && map.Allows(s)) return static_cast<std::uint8_t>(s);
    }
  return static_cast<std::uint8_t>(target);
}

TWhiteNodeMoves ListPatternMoves(TChessboard* board, TMove* moves) {
  TSeaSnakeData& d = PatternOf(board);
  TSeaSnakeLists& lists = PatternListsOf(board);
  const int p2 = SquareOf(d.m_cPendulumSquare2), p1 = SquareOf(d.m_cPendulumSquare1);
  NoteFreedPawn(board);
  const int pendulum = LocatePendulumPiece(board);
  TChessboard* parent = board->m_pParent;
  const TMove last = board->m_LastMove;

  // Step 4: the pendulum piece has just left its squares.
  if (pendulum == NO_SQUARE && !last.IsNull() && board->m_ucSquares[last.m_ucTo] == d.m_ucPendulumPiece) {
    const bool fromPendulum = last.m_ucFrom == p2 || last.m_ucFrom == p1;
    const int mid = (last.m_ucFrom + last.m_ucTo) / 2;
    const bool around =
        KingDistance(last.m_ucFrom, p1) == 1 && KingDistance(last.m_ucTo, p1) == 1 && (mid == p1 || mid == p2);
    if ((fromPendulum || around) && BlackPieceHasMoveAvoidingMateInTwo(board) >= 1) {
      if (MateInOneAt(board, moves, 0)) return {1, true};
      if (d.m_ucSurroundedKingProbe != 0) {
        const std::uint32_t word = board->m_uiSpecialHeuristics;
        const std::int32_t key = board->m_iHeuristicsKey;
        board->m_uiSpecialHeuristics = (word & ~(SH_SEASNAKE | SH_KEEPKINGONTHEEDGE)) | SH_ASSERTBLACKKINGSURROUNDED;
        board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
        const bool won = LookForQuickerMateWithDepthSetting(board);
        board->m_uiSpecialHeuristics = word;
        board->m_iHeuristicsKey = key;
        if (won) return Won();
      }
      if (parent != nullptr && ForcesMateOrReturn(board, last)) return Won();
      // No rule says which test of every Black reply selects the moves
      // here, so every White move is listed.
      return Listed(ListAllWhiteMoves(board, moves));
    }
  }
  // Step 5: a White pawn promoting on an empty pendulum square.
  TResult result;
  if (PromotesOnPendulumSquare(board, moves, pendulum, &result)) return result;
  // Step 6: the Black king caged by pawns.
  if (parent != nullptr && !last.IsNull() && parent->m_ucSquares[last.m_ucFrom] == BLACK_KING &&
      d.m_ucCagedKingTests != 0 && IsBlackKingCagedByPawns(parent)) {
    ClearSeaSnake(board);
    const int count = ListAllWhiteMoves(board, moves);
    int mateMoves = 0;
    std::uint8_t marked = 0;
    const int kept = ApplySpecialHeuristicsToWhiteMoves(board, count, moves, &mateMoves, &marked, 0, nullptr);
    return {kept, mateMoves != 0};
  }
  // Step 7: after a Black promotion.
  if (parent != nullptr && last.PromotionKind() != 0) {
    if (QuickerMateWithoutPattern<7>(board)) return Won();
    const int wk = board->WhiteKingSquare();
    if (KingDistance(wk, last.m_ucTo) == 1 &&
        !IsSquareAttackedByBlack(board, FileOf(last.m_ucTo), RankOf(last.m_ucTo))) {
      moves[0] = MakeMove(wk, last.m_ucTo);
      return Listed(1);
    }
    if (d.m_ucPatternAllowance == 0) return Listed(0);
    return Listed(MovesToSquare(board, last.m_ucTo, moves));
  }
  // Step 8: a Black man that left a capture square is taken where it went.
  if (CaptureFromCaptureSquare(board, moves, &result)) return result;

  // Steps 9 to 11: the pawn chain's captures.
  const TShortSquareList pawns = PatternPawns(board);
  const TAllowedSquares looked = LookUpProbeMap(board);
  TMove aside[kRoom];
  int asideCount = 0;
  const TChainCaptures chain = ListChainCaptures(board, pawns, pendulum, looked, moves);
  if (chain.m_bWon) return {std::min(chain.m_iCount + 1, kRoom), true};
  int count = chain.m_iCount;
  if (count == 0) {
    const int n = ListCapturesOfPendulumPiece(board, moves);
    if (n > 0) {
      const bool tookFigure = parent != nullptr && !last.IsNull() && IsWhite(parent->m_ucSquares[last.m_ucTo]) &&
                              KindOf(parent->m_ucSquares[last.m_ucTo]) >= KIND_BISHOP;
      const TAllowedSquares map = tookFigure ? TakeProbeMap(board) : looked;
      int kept = n;
      if (map.m_bAny) {
        kept = 0;
        for (int i = 0; i < n; ++i)
          if (board->m_ucSquares[moves[i].m_ucFrom] != WHITE_KING || map.Allows(moves[i].m_ucTo))
            moves[kept++] = moves[i];
      }
      if (kept > 0) {
        if (MateInOneAt(board, moves, kept)) return {kept + 1, true};
        return Listed(kept);
      }
    }
  } else {
    if (MateInOneAt(board, moves, count)) return {count + 1, true};
    if (count >= 2) SortPawnMoves(board, moves, count);
    if (chain.m_bAllFlagged || chain.m_iTempo > 0) {
      count += AppendPawnAdvances(board, pawns, pendulum, moves + count, &looked, NO_SQUARE);
      // In check too: the king's steps are the answers the captures lack.
      count += GenerateWhiteKingMoves(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank, moves + count);
    }
    if (count > chain.m_iTempo) {
      if (chain.m_iTempo == 0 && !chain.m_bAllFlagged)
        count += GenerateWhiteKingCaptures(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank, moves + count);
      return Listed(count);
    }
    std::copy(moves, moves + count, aside);
    asideCount = count;
    count = 0;
  }

  // Step 12: the pawn advances.
  TMove advances[kRoom];
  int advanceCount = AppendPawnAdvances(board, pawns, pendulum, advances, &looked, NO_SQUARE);
  if (advanceCount > 0) {
    if (MateInOneAt(board, moves, 0)) return {1, true};
    if (board->m_ucFigureCounts[FC_BLACK_PAWNS] != 0 && OffersPawnToBlackPawn(board, advances, advanceCount)) {
      std::copy(advances, advances + advanceCount, moves);
      return Listed(advanceCount);
    }
  }

  // Step 13: the pendulum piece taken.
  count = CapturesOfPendulum(board, pendulum, moves);
  if (count > 0) return Listed(count);
  // Step 14: the White figure that took with check goes back.
  if (ReturnOfCheckingCapturer(board, moves)) return Listed(1);
  // Step 15: captures of the Black figure that just moved, kept when Black
  // is then mated shortly whatever it does.
  TMove kept[kRoom];
  const int keptCount = CapturesOfMovedFigure(board, kept);
  // Step 16: the king plan's bishop step.
  TMove bishop{};
  if (KingPlan(board, &bishop, &result)) {
    if (result.m_bWon) return result;
    moves[0] = bishop;
    return Listed(1);
  }
  // Step 17: White keeps taking Black's promoted men.
  if (d.m_ucPatternAllowance != 0 && !WhiteInCheck(board) && parent != nullptr &&
      PromotionCaptureShuttle(board, moves, &result))
    return result;
  // Step 18: below the root a fresh probe map.
  if (!IsRootNode(board)) BuildFreshProbeMap(board);

  // Step 19: the probe map.
  TAllowedSquares map = looked;
  const bool tookFigure = parent != nullptr && !last.IsNull() && IsWhite(parent->m_ucSquares[last.m_ucTo]) &&
                          KindOf(parent->m_ucSquares[last.m_ucTo]) >= KIND_BISHOP;
  if (tookFigure || (d.m_ucPatternAllowance != 0 && IsPureShuttle(board))) map = TakeProbeMap(board);
  const bool atRoot = IsRootNode(board);
  if (!map.m_bAny && !atRoot) {
    const bool pawnMove = !last.IsNull() && parent->m_ucSquares[last.m_ucFrom] == BLACK_PAWN;
    TChessboard* grand = parent->m_pParent;
    const TMove w1 = parent->m_LastMove;
    bool assemble = false;
    if (pawnMove && (last.m_ucTo == p2 || last.m_ucTo == p1)) {
      if (grand != nullptr) map = LookUpProbeMap(grand);
      assemble = true;
    } else if (board->WhiteKingSquare() == p1 && pawnMove && w1.m_ucTo == p1) {
      if (grand != nullptr) map = LookUpProbeMap(grand);
      assemble = grand == nullptr || map.m_bAny;
    }
    if (!assemble) {
      if (WhiteInCheck(board)) return FallBackWithTempoProbe(board, moves);
      const TLine line(board);
      const bool capture = parent->m_ucSquares[last.m_ucTo] != EMPTY;
      const int target = SquareOf(d.m_cRookTargetSquare);
      const bool shuttle = line.TookPromotion(1) || (target != NO_SQUARE && w1.m_ucTo == target &&
                                                     board->m_ucSquares[target] == d.m_ucRookTargetCode &&
                                                     (line.TookPromotion(3) || line.TookPromotion(5)));
      assemble = d.m_ucPatternAllowance != 0 && shuttle && !capture && TryShortMateByPlies(board);
    }
    if (!assemble) {
      const TAllowedSquares above = LookUpProbeMap(parent);
      if (!above.m_bAny || !above.Allows(board->WhiteKingSquare())) return FallBackWithTempoProbe(board, moves);
      if (!last.IsNull() && parent->m_ucSquares[last.m_ucTo] != EMPTY)
        board->m_usNodeFlags |= NF_SEA_SNAKE_RETURN_CHOSEN;
      // No rule lists the king's approach moves apart from the others, so
      // every White move is listed, ordered by the scoring.
      count = ListAllWhiteMoves(board, moves);
      if (board->m_usPliesLeft < 14) return Listed(count);
      const int approachSquare = SquareOf(d.m_cApproachSquare);
      const int upper = board->m_usPliesLeft / 2 + 1;
      const std::uint8_t stored = upper < SEA_SNAKE_KING_TARGETS ? lists.m_ucKingTargetSquares[upper] : NO_SQUARE;
      const std::uint8_t target = board->WhiteKingSquare() == approachSquare || !IsSquare(stored)
                                      ? static_cast<std::uint8_t>(approachSquare)
                                      : stored;
      return Listed(ScoreSeaSnakeMoves(board, count, moves,
                                       {target, static_cast<std::uint8_t>(approachSquare), NO_SQUARE}, above));
    }
  }

  // Step 20: the assembly.
  count = GenerateWhiteFigureMoves(board, board->WhiteKingSquare(), moves);
  for (int i = 0; i < lists.m_AlwaysListedPawns.m_cCount && i < 23; ++i) {
    int s = lists.m_AlwaysListedPawns.m_ucSquares[i];
    while (s < 56 && board->m_ucSquares[s] != WHITE_PAWN) s += 8;
    if (s < 56 && count < kRoom) count += GenerateWhiteFigureMoves(board, s, moves + count);
  }
  const int king = board->WhiteKingSquare();
  const int approach = SquareOf(d.m_cApproachSquare);
  // While the freed men are tracked the king keeps to the map's route.
  bool turnBack = false, pawnOnRoute = false;
  std::uint8_t next = map.RouteNext(king);
  if (!(board->m_usNodeFlags & NF_SEA_SNAKE_TRACKING))
    turnBack = ChooseSeaSnakeKingStep(board, map.m_bAny ? &map : nullptr, pendulum, &pawnOnRoute, &next) != 0;
  // The choice's route searches give up on a stop: so does the list.
  if (IsSearchInterrupted(board)) return Listed(0);
  const bool onApproach = king == approach;
  if (advanceCount > 0 && (turnBack || (onApproach && pendulum == p2 && KingDistance(pendulum, king) > 1)) &&
      !WhiteInCheck(board) && map.Allows(king) && !CanBlackSliderReachWhiteKingLine(board, pendulum)) {
    count = std::min(advanceCount, 16);
    std::copy(advances, advances + count, moves);
    return Listed(AppendMoves(moves, count, aside, asideCount));
  }
  if ((board->m_usNodeFlags & NF_SEA_SNAKE_TRACKING) && !WhiteInCheck(board) &&
      (onApproach || map.RouteValue(king) == 255 ||
       (approach != NO_SQUARE && KingDistance(king, approach) == 1 &&
        IsSquareAttackedByBlack(board, FileOf(approach), RankOf(approach))))) {
    const int p = pendulum != NO_SQUARE ? pendulum : p2;
    if (KingDistance(p, king) > 1) {
      TMove freed[kRoom];
      const int n = ListFreedPawnMoves(board, freed);
      if (n > 0) {
        board->m_usNodeFlags |= NF_SEA_SNAKE_RETURN_CHOSEN;
        std::copy(freed, freed + n, moves);
        return Listed(AppendMoves(moves, n, aside, asideCount));
      }
    }
  }
  const std::uint8_t target = turnBack ? TurnBackTarget(board, map, king, approach) : approach;
  const int index = board->m_usPliesLeft / 2;
  if (index < SEA_SNAKE_KING_TARGETS) lists.m_ucKingTargetSquares[index] = target;
  const std::uint8_t remembered = king == p1                                      ? static_cast<std::uint8_t>(approach)
                                  : onApproach && board->m_ucSquares[p2] == EMPTY ? static_cast<std::uint8_t>(p1)
                                                                                  : next;
  if (!atRoot && !last.IsNull() && board->m_ucSquares[last.m_ucTo] == BLACK_PAWN)
    count = AppendCheckingPawnCaptureCycles(board, count, moves);
  if (board->m_usPliesLeft > 13) count = AppendIndicatedPieceMoves(board, count, moves);
  count = AppendMoves(moves, count, aside, asideCount);
  count = AppendMoves(moves, count, kept, keptCount);
  for (int i = 0; i < advanceCount; ++i) {
    const TMove a = advances[i];
    bool blackAbove = false;
    for (int s = a.m_ucTo + 8; s < 56; s += 8)
      if (board->m_ucSquares[s] != EMPTY) {
        blackAbove = board->m_ucSquares[s] == BLACK_PAWN;
        break;
      }
    bool race = 7 - (RankOf(a.m_ucFrom) + 1) <= (board->m_usPliesLeft + 1) / 2;
    for (int s = a.m_ucFrom + 8; s < 64 && race; s += 8) {
      std::uint8_t attacker = 0, guard = 0;
      race = board->m_ucSquares[s] == EMPTY && !FindUnpinnedBlackAttacker(board, FileOf(s), RankOf(s), &attacker) &&
             (KingDistance(s, board->BlackKingSquare()) > 1 ||
              FindWhiteDefenderOfSquare(board, FileOf(s), RankOf(s), &guard));
    }
    if (pawnOnRoute || blackAbove || race) count = AppendMoves(moves, count, &a, 1);
  }
  if (d.m_ucPatternAllowance != 0 && !WhiteInCheck(board)) count = AppendRookMoves(board, count, moves);

  // Steps 21 and 22.
  if (!map.m_bAny) map = OwnAllowedSquares(board);
  const TScoringSquares squares{target, static_cast<std::uint8_t>(approach), remembered};
  count = IsPendulumSquareFreeOfOtherGuards(board) ? ScoreSeaSnakeMoves(board, count, moves, squares, map)
                                                   : ScoreSeaSnakeMovesGuarded(board, count, moves, squares, map);
  return Listed(count);
}

}  // namespace

TWhiteNodeMoves GenerateWhiteNodeMoves(TChessboard* board, TMove* moves) {
  const TSeaSnakeData& d = PatternOf(board);
  // Without its squares there is no pattern to follow: every move, the
  // heuristic's other rules kept.
  if (SquareOf(d.m_cPendulumSquare2) == NO_SQUARE || SquareOf(d.m_cPendulumSquare1) == NO_SQUARE)
    return Listed(ListAllWhiteMoves(board, moves));
  // Step 1: too few plies for the pattern.
  if ((d.m_ucPatternAllowance + PatternListsOf(board).m_cProbeDepthClass) * 2 + 5 >= board->m_usPliesLeft)
    return PlainList(board, moves);
  TWhiteNodeMoves r = ListPatternMoves(board, moves);
  // The pattern's own classes do not look at a check: in check only the
  // answers to it stay.
  if (!r.m_bWon && WhiteInCheck(board))
    r.m_iCount = DropIllegalWhiteMoves(board, moves, static_cast<std::uint8_t>(r.m_iCount));
  return r;
}

}  // namespace sea_snake
