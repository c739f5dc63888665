/*
 * Fills TFilterCall with what the scoring rules need to know about a node. ComputeNodeFacts sets
 * the order: the move number comes before the hint test that compares it, and the kept-blocked
 * switch comes last because it may overwrite the king-approach result. The helpers after it answer
 * single board questions for these steps, some by lifting a man or playing moves on child boards.
 * Besides the call, two steps write to the board: the king-approach step may clear its state flag,
 * and the switch changes the heuristic word, the line's kept-blocked list and the heuristics key
 * together.
 */
#include "heuristics/filter/node_facts.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/heuristics_key.h"
#include "board/kept_blocked_list.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "board/trapped_white_figures.h"
#include "board/white_figure_trapped.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/key_white_figure_tracking.h"
#include "heuristics/common/white_attack_tests.h"
#include "heuristics/filter/filter_flags.h"
#include "heuristics/filter/king_only_defence_squares.h"
#include "heuristics/filter/reply_check_stand_ins.h"
#include "predicates/king_routes.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "search/king_cage_predicates.h"

namespace {

// At least one of these bits must stand in the node's word before the dynamic switch is
// considered.
constexpr std::uint32_t kDynamicSwitchHeuristics =
    SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_SAVEQUEENROOK | SH_ASSERTBLACKKINGSURROUNDED;

// Search mode 2 and above is quick whatever the settings. Below that it takes a control with safe
// mode off; a missing control counts as not quick.
bool IsQuick(const TChessboard* board) {
  if (board->m_ucSearchMode >= 2) return true;
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr && control->m_bSafeMode == 0;
}

void ComputeHintFacts(TFilterCall& call) {
  TChessboard* board = call.m_pBoard;
  const TChessProblem* problem = ProblemOf(board);
  const TSearchStatePlain& st = StateOf(board);
  const bool probing = st.m_Counters.m_ucQuickerMateNesting != 0;
  const TSortIndications* hints = problem != nullptr ? problem->m_SearchSortIndications.get() : nullptr;
  // Hints are ignored inside a quicker-mate probe. A numbered set also ends with its last move
  // number: with entries for moves 1 and 3, a node at move 4 has no hints, while an unnumbered set
  // has no such limit.
  call.m_bHintsPresent = hints != nullptr && !hints->m_mapByMoveNumber.empty() && !probing &&
                         (hints->m_bUnnumbered != 0 || call.m_shMoveNumber <= hints->m_mapByMoveNumber.rbegin()->first);
  // With hints the offset lies one above the letter maximum, so 2 gives 3. Without them it is 1
  // for an expected-move node outside a probe and 0 otherwise.
  if (call.m_bHintsPresent)
    call.m_ucHintOffset = static_cast<std::uint8_t>(hints->m_ucLetterMaximum + 1);
  else
    call.m_ucHintOffset = (board->m_usNodeFlags & NF_EXPECTED_MOVE) != 0 && !probing ? 1 : 0;
  call.m_bHintFound = false;
}

// Step and route move are reset first, so an early return leaves "none" behind. At most one of the
// two gets filled: the king's own step is preferred, then a step beside a trapped figure, then a
// figure move that keeps the route.
void ComputeKingApproach(TFilterCall& call) {
  TChessboard* board = call.m_pBoard;
  call.m_ucKingApproachStep = NO_SQUARE;
  call.m_RouteKeepingMove = TMove{};
  call.m_bKingApproachMode = (board->m_usStateFlags & SF_KING_APPROACH) != 0;
  if (!call.m_bKingApproachMode) return;
  const std::uint32_t word = board->m_uiSpecialHeuristics;
  // Steps 1 and 2.
  const std::uint8_t keySquare = HeuristicSettingsOf(board).m_ucKeySquare;
  // A key square below 64 suspends the step while the Black king stands elsewhere. The state flag
  // stays on, so the mode is still there if the king comes back.
  if ((word & SH_KEYSQUARE) && keySquare < 64 && keySquare != board->BlackKingSquare()) return;
  const bool root = board->m_usPliesLeft == board->m_usRootPlies;
  if (!(word & SH_DONTLETFIGUREUNBLOCK) && !root) return;
  // Step 3: White took a kept-blocked figure: the mode ends for the line.
  const TChessboard* parent = board->m_pParent;
  // The parent holds White's last move and grand the board before it, so a man on the target
  // square in grand means a capture. The kept-blocked squares are read from grand too, as they
  // stood before that capture.
  if (parent != nullptr && (parent->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) && parent->m_pParent != nullptr) {
    const TMove white = parent->m_LastMove;
    const TChessboard* grand = parent->m_pParent;
    if (!white.IsNull() && grand->m_ucSquares[white.m_ucTo] != EMPTY) {
      const int n = std::min<int>(StateOf(board).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 8);
      for (int i = 0; i < n; ++i)
        if (grand->m_ucKeptBlockedSquares[i] == white.m_ucTo) {
          board->m_usStateFlags = static_cast<std::uint16_t>(board->m_usStateFlags & ~SF_KING_APPROACH);
          return;
        }
    }
  }
  // Step 4: the White king's approach step.
  call.m_ucKingApproachStep = ChooseWhiteKingApproachStep(board);
  if (call.m_ucKingApproachStep != NO_SQUARE) return;
  // Step 5: a trapped figure in the king's way, or one that keeps its route.
  TShortSquareList trapped{};
  CountTrappedWhiteFigures(board, &trapped);
  const int wk = board->WhiteKingSquare();
  for (const std::uint8_t s : trapped) {
    // The figure must stand next to the king and cover its square. The step t is taken only if the
    // king's route would lead over the figure's own square once the figure is lifted.
    if (KingDistance(wk, s) <= 1 && DoesFigureAttackSquare(board, wk, s)) {
      const std::uint8_t t = FindUnattackedSquareInBox(board, wk, s);
      if (t < 64 && IsFigureOnKingRouteStep(board, s)) {
        call.m_ucKingApproachStep = t;
        return;
      }
    }
    TMove move;
    if (FindFigureMoveKeepingKingRoute(board, s, &move)) {
      call.m_RouteKeepingMove = move;
      return;
    }
  }
}

void ComputeCounts(TFilterCall& call) {
  TChessboard* board = call.m_pBoard;
  const std::uint8_t* fc = board->m_ucFigureCounts;
  call.m_iEffectiveQueens = fc[FC_WHITE_QUEENS];
  // With both flags set and the White king in check, a lost queen is left out of the effective
  // count. A single queen then counts as 0, which DecideByRules takes as its first reason for K.
  // The figure total below still includes it.
  if (board->m_cWhiteKingChecker != CHECKER_NONE && fc[FC_WHITE_QUEENS] > 0 &&
      (board->m_usNodeFlags & (NF_DEPTH_VARIANT | NF_FILTER_PAWN_RUN)) == (NF_DEPTH_VARIANT | NF_FILTER_PAWN_RUN) &&
      IsWhiteQueenLost(board))
    --call.m_iEffectiveQueens;
  call.m_iWhiteFigures = fc[FC_WHITE_QUEENS] + fc[FC_WHITE_KNIGHTS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_ROOKS];
  call.m_iBlackFigures = fc[FC_BLACK_KNIGHTS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_QUEENS];
}

}  // namespace

// With no root preparation running the nesting must be 1, with one running it must be 2; a 3 there
// would mean that another filter call encloses this one.
bool IsUnenclosedPlainFilterCall(const TProbeCounters& counters) {
  // The root preparation holds one nesting level of its own for its whole
  // run; any level beyond it and this call's own is an enclosing filter call.
  return counters.m_ucCandidateFilterNesting == counters.m_ucRootPreparationRunning + 1 &&
         counters.m_ucQuickerMateNesting == 0 && counters.m_ucShortMateNesting == 0;
}

namespace {

// Every condition must hold. Flag and count tests come first, board scans later, and the capture
// test that plays moves on child boards comes last.
bool IsDynamicSwitchDue(TFilterCall& call) {
  TChessboard* board = call.m_pBoard;
  const TSearchStatePlain& st = StateOf(board);
  const std::uint8_t* fc = board->m_ucFigureCounts;
  const std::uint32_t word = board->m_uiSpecialHeuristics;
  // Steps 1 to 7.
  if (!(board->m_usStateFlags & SF_ROOT_UNFILTERED) || board->m_ucSearchMode != 1) return false;
  if ((word & SH_DONTLETFIGUREUNBLOCK) || !st.m_Heuristics->m_bApplyDLFUDynamically) return false;
  if (!(word & kDynamicSwitchHeuristics) || fc[FC_WHITE_ROOKS] + fc[FC_WHITE_QUEENS] > 2) return false;
  // Without a Black queen, Black must be strictly ahead in material. A White queen and two pawns
  // make 11; a Black rook and two bishops also make 11 and fail, and one more pawn passes. With a
  // Black queen the balance is not asked.
  if (fc[FC_BLACK_QUEENS] == 0) {
    const int white = 9 * fc[FC_WHITE_QUEENS] + 5 * fc[FC_WHITE_ROOKS] +
                      3 * (fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS]) + fc[FC_WHITE_PAWNS];
    const int black = 5 * fc[FC_BLACK_ROOKS] + 3 * (fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS]) + fc[FC_BLACK_PAWNS];
    if (black <= white) return false;
  }
  if (board->m_usPliesLeft >= board->m_usRootPlies || board->m_cWhiteKingChecker != CHECKER_NONE) return false;
  if (!IsUnenclosedPlainFilterCall(st.m_Counters)) return false;
  // Steps 8 to 11.
  const TChessboard* root = st.m_Line.m_pRootNode;
  const int bk = board->BlackKingSquare();
  // The Black king must have left its root square, and another Black man must cover the square it
  // now stands on.
  if (root != nullptr && root->BlackKingSquare() == bk) return false;
  if (!IsSquareAttackedByBlackWithoutKing(board, FileOf(bk), RankOf(bk))) return false;
  const TChessboard* parent = board->m_pParent;
  // Either more Black figures stand next to the king than one ply earlier, or the board is already
  // a sweeping-rook position.
  if (!(parent != nullptr && CountBlackFiguresNearBlackKing(board) > CountBlackFiguresNearBlackKing(parent)) &&
      !IsSweepingWhiteRookPosition(board, false))
    return false;
  std::uint8_t flights;
  {
    // With the king lifted, a line through its square reaches the squares behind it: a rook on e1
    // that checks a king on e4 also denies it e5. The block puts the king back before the capture
    // test copies the board.
    const TSquareLift lift(board, bk);
    flights = CountBlackKingFlightSquares(board);
  }
  return flights <= 1 && !HasSafeCaptureOfBlackFigure(board);
}

void TryDynamicKeptBlockedSwitch(TFilterCall& call) {
  TChessboard* board = call.m_pBoard;
  call.m_bDynamicBlocking = false;
  if (!IsDynamicSwitchDue(call)) return;
  // Step 12: the figures to keep blocked.
  std::uint8_t list[64];
  const int n = FindFiguresNotToUnblock(board, list, 1);
  if (n <= 0) return;
  // A queen at the head of the list is enough alone. Otherwise two figures are needed, one of them
  // a rook or queen, so a lone rook does not switch.
  if (board->m_ucSquares[list[0]] != BLACK_QUEEN && (n < 2 || !HasBlackRookOrQueenOnListedSquare(board, n, list)))
    return;
  TSearchStatePlain& st = StateOf(board);
  TFilterLineState& filter = HeuristicParameters(st).m_Filter;
  // Then 1: installed.
  SetFiguresNotToUnblock(board, n, list);
  call.m_bDynamicBlocking = true;
  filter.m_bDynamicKeptBlockedSwitch = 1;
  // Then 2: the Black king on White's last target square.
  bool keySquareSet = false;
  const int to = board->m_LastMove.m_ucTo;
  // If the last move's target holds the Black king, the king itself has just moved there. Its
  // square becomes the key square only if none is set yet and the most valuable blocked figure
  // covers it.
  if (board->m_ucSquares[to] == BLACK_KING && !(board->m_uiSpecialHeuristics & SH_KEYSQUARE)) {
    const std::uint8_t f = FindMostValuableBlockedBlackFigure(board);
    if (f < 64 && DoesFigureAttackSquare(board, to, f)) {
      board->m_uiSpecialHeuristics |= SH_KEYSQUARE;
      WritableHeuristicSettings(st).m_ucKeySquare = static_cast<std::uint8_t>(to);
      if (board->m_ucFigureCounts[FC_WHITE_KNIGHTS] == 0) KeepOnlyBlockedFigure(board, f);
      // The key has to follow the changed word and list. keySquareSet records that the bit was set
      // here, for the undo below.
      board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
      keySquareSet = true;
    }
  }
  // Then 3 and 4: a sweeping-rook position, or the switch undone.
  if (IsSweepingWhiteRookPosition(board, true)) {
    // The mode is switched on even if the flag was off before, and the step chosen here replaces
    // the one from ComputeKingApproach.
    board->m_usStateFlags |= SF_KING_APPROACH;
    call.m_bKingApproachMode = true;
    CollectKingOnlyDefenceSquares(board);
    call.m_ucKingApproachStep = ChooseWhiteKingApproachStep(board);
  } else if (CanForceSweepingRookPosition(board, true)) {
    // The undo takes back the bit, the count, the squares and the key together, so that none
    // describes a list that is gone. SH_KEYSQUARE is cleared only if this call set it; one set
    // earlier survives. The return also skips m_bUnblockSwitched.
    board->m_uiSpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
    if (keySquareSet) board->m_uiSpecialHeuristics &= ~SH_KEYSQUARE;
    call.m_bDynamicBlocking = false;
    filter.m_bDynamicKeptBlockedSwitch = 0;
    SetKeptBlockedCount(st.m_HeuristicLine.m_KeptBlocked, 0);
    std::fill(std::begin(board->m_ucKeptBlockedSquares), std::end(board->m_ucKeptBlockedSquares), NO_SQUARE);
    FillKeptBlockedListedSquares(st.m_HeuristicLine.m_KeptBlocked, NO_SQUARE);
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
    return;
  }
  // Then 5.
  call.m_bUnblockSwitched = true;
}

}  // namespace

int CountTrappedWhiteFigures(TChessboard* board, TShortSquareList* list) {
  int n = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsWhiteFigureTrapped(board, s, TTrappedQueens::Counted)) continue;
    ++n;
    if (list != nullptr) list->Add(static_cast<std::uint8_t>(s));
  }
  return n;
}

// Different coordinates give the span between them; equal ones are widened by one to each side,
// clipped at the board's edge. For e1 and e2 the box is d1 to f2 and the order d1, d2, f1, f2; for
// e1 and f2 only e2 and f1 are left. Occupied squares are not sorted out.
std::uint8_t FindUnattackedSquareInBox(const TChessboard* board, int a, int b) {
  const auto range = [](int x, int y, int& lo, int& hi) {
    if (x != y) {
      lo = std::min(x, y);
      hi = std::max(x, y);
    } else if (x == 0) {
      lo = 0, hi = 1;
    } else if (x == 7) {
      lo = 6, hi = 7;
    } else {
      lo = x - 1, hi = x + 1;
    }
  };
  int f0, f1, r0, r1;
  range(FileOf(a), FileOf(b), f0, f1);
  range(RankOf(a), RankOf(b), r0, r1);
  for (int f = f0; f <= f1; ++f)
    for (int r = r0; r <= r1; ++r) {
      const int s = SquareAt(f, r);
      if (s != a && s != b && !IsSquareAttackedByBlack(board, f, r)) return static_cast<std::uint8_t>(s);
    }
  return NO_SQUARE;
}

// The approach search runs with the figure off the board, so a figure standing in its own king's
// way yields its own square. The lift ends with the call.
bool IsFigureOnKingRouteStep(TChessboard* board, int s) {
  const TFigureLift lift(board, s);
  return ChooseWhiteKingApproachStep(board) == s;
}

bool FindFigureMoveKeepingKingRoute(TChessboard* board, int s, TMove* out) {
  TMove moves[FIGURE_MOVE_ROOM];
  const int n = GenerateWhiteFigureMoves(board, s, moves);
  return SomeListedWhiteMovePasses(board, moves, n, [out](TChessboard* child, TMove move) {
    // NO_SQUARE has bit 0x80 set, so this rejects a move after which the king has no step. The
    // output is written only for a move that passes.
    if ((ChooseWhiteKingApproachStep(child) & 0x80) != 0) return false;
    *out = move;
    return true;
  });
}

int CountBlackFiguresNearBlackKing(const TChessboard* board) {
  int n = 0;
  king_cage::ForEachNeighbour(board->m_cBlackKingFile, board->m_cBlackKingRank, [&](int f, int r) {
    const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
    if (IsBlack(c) && c != BLACK_PAWN) ++n;
    return false;
  });
  return n;
}

// A capture counts only if it is legal, is not refuted on the target square, and then gives check
// or leaves a mate in one should Black pass; winning the figure alone does not suffice. If no
// child slot is left, the answer is false.
bool HasSafeCaptureOfBlackFigure(TChessboard* board) {
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, moves);
  const int king = board->BlackKingSquare();
  for (int i = 0; i < n; ++i) {
    const int d = moves[i].m_ucTo;
    if (board->m_ucSquares[d] < BLACK_BISHOP) continue;
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    const int c = child->m_cBlackKingChecker;
    const int df = FileOf(d), dr = RankOf(d);
    bool refuted;
    // Here the check comes from a man other than the capturer, and only the king's own recapture
    // is tested. The king is lifted so that a White line through its square still counts as
    // guarding the target.
    if (c != CHECKER_NONE && c != d) {
      refuted = false;
      if (KingDistance(king, d) == 1) {
        const TSquareLift lift(child, king);
        refuted = !IsSquareAttackedByWhiteScanning(child, df, dr);
      }
    } else {
      std::uint8_t taker;
      // Without check, or with check from the capturer itself, two recaptures refute: the king
      // takes an unguarded neighbour, or an unpinned Black man takes.
      refuted = (KingDistance(king, d) == 1 && !IsSquareAttackedByWhite(child, df, dr)) ||
                FindUnpinnedBlackAttacker(child, df, dr, &taker);
      if (!refuted && child->m_ucSquares[d] == WHITE_PAWN && RankOf(d) == 3 && moves[i].m_ucFrom == d - 16 &&
          !child->IsWhiteToMove())
        for (const int side : {-1, 1})
          if (OnBoard(df + side, 3) && IsBlackPawnCode(child->m_ucSquares[d + side]) &&
              !DoesBlackMoveExposeKing(child, MakeMove(d + side, d - 8)))
            refuted = true;
    }
    if (refuted) continue;
    if (child->m_cBlackKingChecker != CHECKER_NONE || TestMateInOneAfterBlackPass(child)) return true;
  }
  return false;
}

bool HasBlackRookOrQueenOnListedSquare(const TChessboard* board, int n, const std::uint8_t* list) {
  // The code must carry all bits of the mask, not just one of them; entries of 64 and above are
  // skipped.
  for (int i = 0; i < n; ++i)
    if (list[i] < 64 && (board->m_ucSquares[list[i]] & BLACK_ROOK_OR_QUEEN) == BLACK_ROOK_OR_QUEEN) return true;
  return false;
}

std::uint8_t FindMostValuableBlockedBlackFigure(const TChessboard* board) {
  if (!(board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return NO_SQUARE;
  // The count lives in the line state and the squares on the board, so it is capped at the 8 slots
  // before it serves as an index.
  const int n = std::min<int>(StateOf(board).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 8);
  std::uint8_t best = NO_SQUARE;
  // Starting at -1 lets a figure of value 0 still be chosen. Only a strictly higher value replaces
  // the best, so of two equal figures the earlier entry stays.
  int value = -1;
  for (int i = 0; i < n; ++i) {
    const std::uint8_t s = board->m_ucKeptBlockedSquares[i];
    if (s & 0x80) continue;
    const int v = FigureValueByType[KindOf(board->m_ucSquares[s])];
    if (v > value) {
      value = v;
      best = s;
    }
  }
  return best;
}

// Moves the match to the front and blanks the rest, keeping board squares, listed squares and root
// squares in step. With squares 12, 27, 40 and s = 27, slot 0 becomes 27, slots 1 to 7 become 255
// and the count 1. If s is not listed, the list ends up empty. The caller must recompute the
// heuristics key.
void KeepOnlyBlockedFigure(TChessboard* board, int s) {
  TKeptBlockedLine& list = StateOf(board).m_HeuristicLine.m_KeptBlocked;
  const int n = std::min<int>(list.m_ucKeptBlockedCount, 8);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (board->m_ucKeptBlockedSquares[i] != s) continue;
    board->m_ucKeptBlockedSquares[kept] = board->m_ucKeptBlockedSquares[i];
    SetKeptBlockedEntry(list, kept, list.m_ucKeptBlockedListedSquares[i], list.m_ucKeptBlockedRootSquares[i]);
    ++kept;
  }
  SetKeptBlockedCount(list, kept);
  for (int i = kept; i < 8; ++i) {
    board->m_ucKeptBlockedSquares[i] = NO_SQUARE;
    SetKeptBlockedEntry(list, i, NO_SQUARE, NO_SQUARE);
  }
}

void ComputeNodeFacts(TFilterCall& call) {
  TChessboard* board = call.m_pBoard;
  // The key figure.
  call.m_ucKeyFigureSquare = NO_SQUARE;
  if (board->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE) {
    std::uint8_t found[2] = {NO_SQUARE, 0};
    FindKeyWhiteFigure(board, found);
    call.m_ucKeyFigureSquare = found[0];
  }
  const std::uint8_t key = call.m_ucKeyFigureSquare;
  // The range test comes first because 255 has no file or rank to ask about.
  call.m_bKeyFigureAttacked = key < 64 && IsSquareAttackedByBlack(board, FileOf(key), RankOf(key));
  call.m_bQuick = IsQuick(board);
  // Two plies make one move: with 9 root plies, 9 left is move 1, 7 left is move 2, and 6 left is
  // still move 2.
  call.m_shMoveNumber = static_cast<std::int16_t>((board->m_usRootPlies - board->m_usPliesLeft) / 2 + 1);
  ComputeHintFacts(call);
  ComputeKingApproach(call);
  ComputeCounts(call);
  TryDynamicKeptBlockedSwitch(call);
}
