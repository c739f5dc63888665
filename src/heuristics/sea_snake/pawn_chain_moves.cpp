/*
 * Chooses, rates and orders White's pawn moves against a Black pawn chain. A square list of pawns
 * is gathered first; it feeds the captures, which are rated one by one, and the advances, and the
 * captures can then be sorted by weight. The moves of the freed men take a separate route,
 * measured against the free moves Black has when White passes. The pattern lists of the node are
 * the shared state: the bound Black men in them do not count as attackers of a square or as
 * movers. Tests that need a changed board use a child or put a saved copy back.
 */
#include "heuristics/sea_snake/pawn_chain_moves.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_summary.h"
#include "board/legal_move_counts.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "heuristics/common/near_black_king.h"
#include "heuristics/sea_snake/pendulum_piece_tests.h"
#include "predicates/root_piece_tracking.h"
#include "predicates/white_guard_probes.h"
#include "predicates/white_pin_freeze.h"

namespace sea_snake {

namespace {

// Off the board the code is 0xFF. The callers compare it only with pawn codes, so a file beyond
// the edge counts as one without a pawn.
TFigureCode At(const TChessboard* board, int file, int rank) {
  return OnBoard(file, rank) ? board->m_ucSquares[SquareAt(file, rank)] : static_cast<TFigureCode>(0xFF);
}

bool IsBound(const TChessboard* board, int square) {
  return PatternListsOf(board).m_BoundBlackMen.Contains(static_cast<std::uint8_t>(square));
}

// A Black pawn on the square that the pin rule lets take on target.
bool IsRecapturer(const TChessboard* board, int file, int rank, int target) {
  // The pawn test comes first, so the pin rule is asked only about a square on the board.
  return At(board, file, rank) == BLACK_PAWN && PinRuleAllowsBlackMove(board, SquareAt(file, rank), target);
}

// No Black pawn on the file's ranks 2 to 7 (ranks 1 to 6 counted from 0).
bool FileFreeOfBlackPawns(const TChessboard* board, int file) {
  // A file off the board counts as free, which lets SortPawnMoves pass the mirror file of an a- or
  // h-pawn without a test of its own.
  if (file < 0 || file > 7) return true;
  for (int r = 1; r <= 6; ++r)
    if (board->m_ucSquares[SquareAt(file, r)] == BLACK_PAWN) return false;
  return true;
}

}  // namespace

// For e4xd5 the squares that matter are e5, where a Black pawn makes it case 1, and c6 and e6,
// from where a Black pawn could retake.
int RatePawnCapture(const TChessboard* board, int file, int rank, int tf, int tr) {
  const int target = SquareAt(tf, tr);
  const bool blackPawns = board->m_ucFigureCounts[FC_BLACK_PAWNS] != 0;
  const bool recapturer =
      tr < 7 && (IsRecapturer(board, tf - 1, tr + 1, target) || IsRecapturer(board, tf + 1, tr + 1, target));
  if (At(board, file, tr) == BLACK_PAWN) {
    // Case 1: the pawn in front stays blocked; the file below must not hold
    // the chain's backward pawns unguarded.
    const int excusedFile = tr < 6 && blackPawns && recapturer ? tf : -1;
    // Walks down from the capturer's own square to the third rank (index 2). A second White pawn,
    // or a square guarded by White pawns, makes this a tempo capture; if the walk finds neither,
    // it is refused. When Black can retake, a lone guard on the target's file does not count.
    for (int r = rank; r >= 2; --r) {
      const int s = SquareAt(file, r);
      if (r < rank && board->m_ucSquares[s] == WHITE_PAWN) return -1;
      std::uint8_t guards[2];
      const int n = ListWhitePawnGuardsOfSquare(board, s, guards);
      if (n == 2) return -1;
      if (n == 1 && (excusedFile < 0 || FileOf(guards[0]) != excusedFile)) return -1;
    }
    return 0;
  }
  // No Black pawn can retake, so the capture is kept outright. With tr at 6 the retaking pawn
  // would have to stand on the last rank.
  if (tr >= 6 || !blackPawns || !recapturer) return 1;
  // One retaking pawn on the guarded list is enough to refuse, before White's pawns behind the
  // capturer are looked at.
  const TShortSquareList& guarded = PatternListsOf(board).m_GuardedBlackPawns;
  for (const int df : {-1, 1}) {
    const int f = tf + df;
    if (!IsRecapturer(board, f, tr + 1, target)) continue;
    if (tr < 7 && guarded.Contains(static_cast<std::uint8_t>(SquareAt(f, tr + 1)))) return 0;
  }
  // Another White pawn behind the capturer makes it a tempo capture. This comes before the test
  // for a second Black pawn, which would refuse.
  for (int r = rank - 1; r >= 0; --r)
    if (board->m_ucSquares[SquareAt(file, r)] == WHITE_PAWN) return -1;
  for (const int df : {-1, 1}) {
    const int f = tf + df;
    if (!IsRecapturer(board, f, tr + 1, target)) continue;
    // The retaking pawn's own rank is left out, so only another Black pawn on its file refuses the
    // capture.
    for (int r = 1; r <= 6; ++r)
      if (r != tr + 1 && board->m_ucSquares[SquareAt(f, r)] == BLACK_PAWN) return 0;
  }
  return -1;
}

void AddWhitePawnSquare(const TChessboard* board, TShortSquareList* pawns, int file, int rank) {
  const int c = SquareAt(file, rank);
  const TSeaSnakeLists& lists = PatternListsOf(board);
  if (lists.m_ReservedSquares.Contains(static_cast<std::uint8_t>(c)) || pawns->Contains(static_cast<std::uint8_t>(c)))
    return;
  // Over empty squares and the White king only: a Black pawn blocks.
  const auto firstBlackPawn = [&](int f, int from) {
    for (int r = from; r <= 6; ++r) {
      const TFigureCode code = board->m_ucSquares[SquareAt(f, r)];
      if (code == BLACK_PAWN) return r;
      if (code != EMPTY && code != WHITE_KING) return -1;
    }
    return -1;
  };
  if (firstBlackPawn(file, rank + 1) >= 0) return;
  // j is the file as far from the pawn as the last move's target, on the other side: for a pawn on
  // e4 and a move to d5, 2 * 4 - 3 = 5, the f-file.
  const int j = 2 * file - FileOf(board->m_LastMove.m_ucTo);
  if (j >= 0 && j <= 7 && rank < 4) {
    // The search starts two ranks above the pawn, on f6 in that example. Without a Black pawn
    // found there or higher, the neighbour is not asked for.
    const int d = firstBlackPawn(j, rank + 2);
    if (d >= 0) {
      bool emptyBelow = true;
      for (int r = 0; r < d; ++r) {
        const int s = SquareAt(j, r);
        const TFigureCode code = board->m_ucSquares[s];
        if (s != c && code != EMPTY && code != WHITE_KING) emptyBelow = false;
      }
      if (emptyBelow) {
        bool neighbour = false;
        // A neighbour counts up to two ranks below the Black pawn, where it covers the square in
        // front of that pawn or can still move up to do so. For a Black pawn on f6 (d = 5) that is
        // e2 to e4 and g2 to g4, less the square being added.
        for (const int nf : {j - 1, j + 1})
          for (int r = 1; r <= d - 2 && nf >= 0 && nf <= 7; ++r)
            if (SquareAt(nf, r) != c && board->m_ucSquares[SquareAt(nf, r)] == WHITE_PAWN) neighbour = true;
        if (!neighbour) return;
      }
    }
  }
  // A full list drops the pawn silently.
  if (pawns->m_ucCount < TShortSquareList::kCapacity) pawns->Add(static_cast<std::uint8_t>(c));
}

namespace {

// True as well when nothing attacks the square.
bool EveryBlackAttackerBound(const TChessboard* board, int square) {
  TAttackerList attackers;
  const int n = ListUnpinnedBlackAttackers(board, FileOf(square), RankOf(square), attackers);
  for (int i = 0; i < n; ++i)
    if (!IsBound(board, attackers[i] & ATTACKER_SQUARE_MASK)) return false;
  return true;
}

// With the root pawn lifted, an unbound Black figure attacks the target.
bool FigureGuardsTargetOfRootPawn(TChessboard* board, int pawn, int target) {
  // Only root pawns are tested; the advance of another pawn is not refused here.
  if (!PatternListsOf(board).m_RootWhitePawns.Contains(static_cast<std::uint8_t>(pawn))) return false;
  const TChessboard saved = *board;
  // The pawn may hide a line from behind: a Black rook on e1 reaches e5 only once the pawn has
  // left e4.
  LiftFigureFromSquare(board, pawn);
  TAttackerList attackers;
  const int n = ListUnpinnedBlackAttackers(board, FileOf(target), RankOf(target), attackers);
  bool guarded = false;
  for (int i = 0; i < n && !guarded; ++i) {
    const int a = attackers[i] & ATTACKER_SQUARE_MASK;
    guarded = KindOf(board->m_ucSquares[a]) >= KIND_BISHOP && !IsBound(board, a);
  }
  *board = saved;
  return guarded;
}

}  // namespace

int AppendPawnAdvances(TChessboard* board, const TShortSquareList& pawns, int pendulum, TMove* out,
                       const TAllowedSquares* allowed, int remembered) {
  const TSeaSnakeLists& lists = PatternListsOf(board);
  const int blackKing = board->BlackKingSquare();
  int n = 0;
  for (const std::uint8_t b : pawns) {
    if (board->m_ucSquares[b] != WHITE_PAWN) continue;
    const int f = FileOf(b), r = RankOf(b);
    if (r >= 7) continue;
    bool skip = false;
    for (const int df : {-1, 1}) {
      // The pawn itself guards both squares diagonally ahead, so fewer than two pawn guards means
      // no other pawn covers the square once it goes. If that square is the Black king's or beside
      // it, both the single and the double step are dropped.
      const int s = OnBoard(f + df, r + 1) ? SquareAt(f + df, r + 1) : -1;
      if (s >= 0 && KingDistance(s, blackKing) <= 1 && ListWhitePawnGuardsOfSquare(board, s) < 2) skip = true;
    }
    if (skip) continue;
    const int front = b + 8;
    if (board->m_ucSquares[front] == EMPTY) {
      bool ok = true;
      if (r < 6)
        for (const int df : {-1, 1}) {
          // A Black pawn here attacks the square in front. The step then needs three things: a
          // White pawn covering that square, a White pawn on the Black pawn's file no higher than
          // that square, and no unbound Black attacker.
          if (!ok || At(board, f + df, r + 2) != BLACK_PAWN) continue;
          bool neighbourPawn = false;
          for (int rr = 0; rr <= r + 1; ++rr) neighbourPawn |= At(board, f + df, rr) == WHITE_PAWN;
          ok = IsSquareCoveredByWhitePawn(board, f, r + 1) && neighbourPawn && EveryBlackAttackerBound(board, front);
        }
      bool flag = false;
      // The check test can set the pendulum mark in the pattern lists, so a step refused by the
      // earlier tests leaves no mark.
      ok = ok && PinRuleAllowsWhiteMove(board, b, front) && !lists.m_BlockedPushSquares.Contains(front) &&
           !PendulumPieceChecksAfterPawnMove(board, b, front, pendulum, &flag, allowed, remembered) &&
           !FigureGuardsTargetOfRootPawn(board, b, front);
      if (ok) {
        // The slot of the step, or of the queen when the pawn promotes; the swap below moves this
        // slot alone. Promotions in slots 2 to 5 send the queen to slot 0 and the old first move
        // to slot 2.
        const int first = n;
        if (r == 6) {
          for (const int kind : {KIND_QUEEN, KIND_ROOK, KIND_BISHOP, KIND_KNIGHT}) out[n++] = MakeMove(b, front, kind);
        } else {
          out[n++] = MakeMove(b, front);
        }
        // An advance the pendulum piece cannot answer with a check goes first.
        if (first > 0 && !flag) std::swap(out[0], out[first]);
      }
    }
    if (r == 1 && board->m_ucSquares[front] == EMPTY && board->m_ucSquares[front + 8] == EMPTY) {
      const int target = front + 8;
      bool ok = !lists.m_BlockedPushSquares.Contains(static_cast<std::uint8_t>(target));
      // A Black pawn beside the target on the fourth rank (index 3) could take en passant, and one
      // on the fifth (index 4) could take directly.
      for (const int df : {-1, 1}) ok = ok && At(board, f + df, 3) != BLACK_PAWN && At(board, f + df, 4) != BLACK_PAWN;
      bool flag = false;
      ok = ok && PinRuleAllowsWhiteMove(board, b, target) &&
           !PendulumPieceChecksAfterPawnMove(board, b, target, pendulum, &flag, allowed, remembered);
      if (ok) out[n++] = MakeMove(b, target);
    }
  }
  return n;
}

// Lower weights go first. Advances weigh 0, like a capture that a Black pawn can take back.
void SortPawnMoves(TChessboard* board, TMove* moves, int count) {
  const bool blackPawns = board->m_ucFigureCounts[FC_BLACK_PAWNS] != 0;
  for (int i = 0; i < count; ++i) {
    TMove& m = moves[i];
    const TChessboard* child = TryWhiteMove(board, m);
    std::int8_t w = 0;
    if (child == nullptr) {
      // An illegal move is not removed, only sorted to the end.
      w = 127;
    } else if (board->m_ucSquares[m.m_ucFrom] == WHITE_PAWN && FileOf(m.m_ucFrom) != FileOf(m.m_ucTo)) {
      const int f = FileOf(m.m_ucTo), r = RankOf(m.m_ucTo);
      bool takeable = false;
      if (r < 6 && blackPawns)
        for (const int df : {-1, 1})
          takeable |= At(child, f + df, r + 1) == BLACK_PAWN &&
                      PinRuleAllowsBlackMove(child, SquareAt(f + df, r + 1), m.m_ucTo);
      w = takeable ? 0 : -10;
      // The file on the capturer's other side: for e4xd5 it is 2 * 4 - 3 = 5, the f-file. When
      // this file and the capturer's own hold no Black pawn, the weight drops by 5, to -5 or -15.
      const int mirror = 2 * FileOf(m.m_ucFrom) - f;
      if (FileFreeOfBlackPawns(board, FileOf(m.m_ucFrom)) && FileFreeOfBlackPawns(board, mirror))
        w = takeable ? -5 : -15;
    }
    // The byte is unsigned, so -15 is stored as 241. The comparison must cast it back, or the best
    // captures would sort last.
    m.m_ucExtra = static_cast<std::uint8_t>(w);
  }
  std::stable_sort(moves, moves + count, [](const TMove& a, const TMove& b) {
    return static_cast<std::int8_t>(a.m_ucExtra) < static_cast<std::int8_t>(b.m_ucExtra);
  });
}

bool IsPawnPathContested(const TChessboard* board, int file, int rank, int excepted) {
  for (int r = rank + 1; r <= 7; ++r) {
    const int s = SquareAt(file, r);
    // A Black man on the first square ahead is no obstacle by itself, since IsFreeingCapture may
    // ask about a pawn right below a Black pawn that would leave by retaking. Attackers of that
    // square still count.
    if (r > rank + 1 && IsBlack(board->m_ucSquares[s])) return true;
    TAttackerList attackers;
    // The Black king counts as an attacker only where White does not guard the square, as it may
    // not step onto a guarded one.
    const bool guarded = IsSquareAttackedByWhite(board, file, r);
    const int n = guarded ? ListUnpinnedBlackAttackers(board, file, r, attackers)
                          : ListUnpinnedBlackAttackersWithKing(board, file, r, attackers);
    for (int i = 0; i < n; ++i) {
      const int a = attackers[i] & ATTACKER_SQUARE_MASK;
      if (!IsBound(board, a) && a != excepted) return true;
    }
  }
  return false;
}

namespace {

// Black's legal moves that a man not bound makes.
int CountFreeBlackMoves(TChessboard* board) {
  TMove moves[MAX_MOVES + FIGURE_MOVE_ROOM];
  const int n = ListLegalBlackMoves(board, moves);
  int free = 0;
  // Counts moves, not men, so a rook with five moves adds five.
  for (int i = 0; i < n; ++i) free += IsBound(board, moves[i].m_ucFrom) ? 0 : 1;
  return free;
}

// Where the man last known on the square stands now: followed through the
// moves of the tracked part of the line; NO_SQUARE when it was taken.
std::uint8_t FollowFreedMan(const TChessboard* board, std::uint8_t square) {
  const TChessboard* chain[SEA_SNAKE_KING_TARGETS];
  int n = 0;
  for (const TChessboard* b = board;
       b != nullptr && n < SEA_SNAKE_KING_TARGETS && (b->m_usNodeFlags & NF_SEA_SNAKE_TRACKING); b = b->m_pParent)
    chain[n++] = b;
  int at = square;
  // The boards were collected from the node upward, so they are replayed from the end, oldest move
  // first. A man on e4 that went to f5 and was taken there is lost only if his own move is read
  // before the capture.
  for (int i = n - 1; i >= 0; --i) {
    const TMove m = chain[i]->m_LastMove;
    if (m.IsNull()) continue;
    if (m.m_ucFrom == at)
      at = m.m_ucTo;
    else if (m.m_ucTo == at)
      return NO_SQUARE;
  }
  return IsWhite(board->m_ucSquares[at]) ? static_cast<std::uint8_t>(at) : NO_SQUARE;
}

}  // namespace

int ListFreedPawnMoves(TChessboard* board, TMove* out) {
  if (board->m_cWhiteKingChecker != CHECKER_NONE) return 0;
  const TSeaSnakeLists& lists = PatternListsOf(board);
  int count = 0;
  TChessboard* pass = MakeWhitePassOnChildSlot(board);
  // The yardstick for the freed men: how many free moves Black has if White passes. Without a pass
  // position their moves are skipped and only the root pawns' moves remain.
  const int k = pass != nullptr ? CountFreeBlackMoves(pass) : 0;
  for (const std::uint8_t listed : lists.m_FreedMen) {
    const std::uint8_t c = IsWhite(board->m_ucSquares[listed]) ? listed : FollowFreedMan(board, listed);
    if (c == NO_SQUARE || pass == nullptr) continue;
    TMove moves[FIGURE_MOVE_ROOM];
    const int n = GenerateWhiteFigureMoves(board, c, moves);
    for (int i = 0; i < n && count < MAX_MOVES; ++i) {
      const TMove m = moves[i];
      // A capture on a listed capture square is taken without comparing Black's free moves.
      if (lists.m_CaptureSquares.Contains(m.m_ucTo) && IsBlack(board->m_ucSquares[m.m_ucTo])) {
        out[count++] = m;
        continue;
      }
      TChessboard* child = TryWhiteMove(board, m);
      // A quiet move stays if it is legal and leaves Black no more free moves than the pass does.
      if (child != nullptr && CountFreeBlackMoves(child) <= k) out[count++] = m;
    }
  }
  for (const std::uint8_t root : lists.m_RootWhitePawns) {
    const std::uint8_t now = CurrentSquareOfRootPiece(board, root);
    // The root pawns' moves are not measured against k.
    if (now == NO_SQUARE || !IsWhite(board->m_ucSquares[now]) || count >= MAX_MOVES) continue;
    count += GenerateWhiteFigureMoves(board, now, out + count);
  }
  // A move beside the Black king that gives it a flight square goes.
  int kept = 0;
  // The filter works only while the Black king has no flight square; if it already has one,
  // nothing is dropped.
  const bool noFlight = CountBlackKingFlightSquares(board) == 0;
  for (int i = 0; i < count; ++i) {
    const TMove m = out[i];
    const bool frees = noFlight && IsWhiteManNearBlackKing(board, FileOf(m.m_ucFrom), RankOf(m.m_ucFrom)) &&
                       CountBlackKingFlightSquaresAfterMove(board, m) != 0;
    if (!frees) out[kept++] = m;
  }
  return kept;
}

}  // namespace sea_snake
