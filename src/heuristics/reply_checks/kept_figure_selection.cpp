/*
 * Picks the Black officers that are to stay shut in and stores the choice for the search. A first
 * sweep sorts them into blocked and free, a listing pass turns that into squares, and a second
 * pass with other rules runs when the first may leave nothing lasting. Further steps add or drop
 * entries, and a call at the root also records the counts of locked figures. Storing comes after:
 * the count and the listed squares must be in the line state before the set-up step merges the
 * dynamic additions, fixes the home squares and computes the heuristics key.
 */
#include "heuristics/reply_checks/kept_figure_selection.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/heuristics_key.h"
#include "board/kept_blocked_list.h"
#include "board/kept_figure_ray_scans.h"
#include "board/legal_move_counts.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/choice_position_predicates.h"
#include "heuristics/common/reply_check_call.h"
#include "heuristics/reply_checks/dynamic_kept_figures.h"
#include "heuristics/reply_checks/kept_figure_selection_tests.h"
#include "predicates/side_move_lists.h"
#include "predicates/single_defences.h"
#include "predicates/stuck_white_figures.h"
#include "search/black_reply_probes.h"

namespace reply_checks {

namespace {

using board_geometry::IsCorner;

constexpr int kMetCapacity = 16;
constexpr int kLastRankOfPawnSkip = 6;

int Material(const TChessboard* b, bool white) {
  const std::uint8_t* c = b->m_ucFigureCounts;
  // The count table keeps Black's number right after White's for each kind, so side is added as an
  // offset.
  const int side = white ? 0 : 1;
  return 3 * (c[FC_WHITE_KNIGHTS + side] + c[FC_WHITE_BISHOPS + side]) + 9 * c[FC_WHITE_QUEENS + side] +
         5 * c[FC_WHITE_ROOKS + side] + c[FC_WHITE_PAWNS + side];
}

bool IsOpen(const TChessboard* b, int f, int r) { return OnBoard(f, r) && !IsBlack(b->m_ucSquares[SquareAt(f, r)]); }

// A White pawn next to a bishop that White holds firmly does not open the
// bishop's way.
bool IsHeldWhitePawn(const TChessboard* b, int f, int r) {
  TAttackerList attackers;
  // Three or more Black attackers, or a Black pawn among them, undo the hold whatever guards White
  // has.
  if (ListBlackAttackersForExchange(b, f, r, attackers) >= 3) return false;
  const auto blackPawnAt = [&](int file, int rank) {
    return OnBoard(file, rank) && b->m_ucSquares[SquareAt(file, rank)] == BLACK_PAWN;
  };
  if (r < kLastRankOfPawnSkip && (blackPawnAt(f - 1, r + 1) || blackPawnAt(f + 1, r + 1))) return false;
  const auto whitePawnAt = [&](int file, int rank) {
    return OnBoard(file, rank) && b->m_ucSquares[SquareAt(file, rank)] == WHITE_PAWN;
  };
  if (r >= 2 && (whitePawnAt(f - 1, r - 1) || whitePawnAt(f + 1, r - 1))) return true;
  TAttackerList guards;
  const int n = ListWhiteAttackersForExchange(b, f, r, guards);
  // Two guards are enough; a single one holds the pawn only while Black does not attack that
  // guard.
  if (n > 1) return true;
  if (n != 1) return false;
  const int g = guards[0] & ATTACKER_SQUARE_MASK;
  return !IsSquareAttackedByBlack(b, FileOf(g), RankOf(g));
}

// The Black king in a corner with the figure beside it on its file or rank,
// every square the figure reaches next to the king.
bool IsCornerGuard(TChessboard* b, int square) {
  const int king = b->BlackKingSquare();
  if (!IsCorner(king) || KingDistance(square, king) != 1 ||
      (FileOf(square) != FileOf(king) && RankOf(square) != RankOf(king)))
    return false;
  const TDestinations destinations = ListBlackFigureDestinations(b, square);
  // A figure with no move at all passes this loop and counts as a corner guard too.
  for (const std::uint8_t d : destinations)
    if (KingDistance(d, king) != 1) return false;
  return true;
}

bool IsBishopFree(TChessboard* b, int s) {
  const int f = FileOf(s), r = RankOf(s);
  bool open = false;
  for (const TStep& d : DIAGONAL_STEPS) {
    const int nf = f + d.df, nr = r + d.dr;
    if (!IsOpen(b, nf, nr)) continue;
    // A White man in the way still counts as an opening because it can be taken, except a pawn
    // that White holds.
    if (b->m_ucSquares[SquareAt(nf, nr)] == WHITE_PAWN && IsHeldWhitePawn(b, nf, nr)) continue;
    open = true;
  }
  if (!open || ScanRaysForBlackKingLine(b, f, r)) return false;
  const TDestinations destinations = ListBlackFigureDestinations(b, s);
  const int king = b->BlackKingSquare();
  // A bishop beside a cornered king whose one move also stays next to him gains no freedom: king
  // a8, bishop b8, only move a7. With two moves it counts as free.
  if (IsCorner(king) && KingDistance(s, king) == 1 && (FileOf(s) == FileOf(king) || RankOf(s) == RankOf(king)) &&
      destinations.m_ucCount == 1 && KingDistance(destinations.m_ucSquares[0], king) == 1)
    return false;
  return true;
}

// True when the knight is stuck already, or when some White move other than its capture leaves it
// stuck. With Black to move only the present position is asked.
bool IsKnightStuckAfterWhiteMoves(TChessboard* b, int s) {
  const int f = FileOf(s), r = RankOf(s);
  if (IsBlackKnightStuck(b, f, r)) return true;
  if (!b->IsWhiteToMove()) return false;
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(b, moves);
  for (int i = 0; i < n; ++i) {
    if (moves[i].m_ucTo == s) continue;
    TChessboard* child = CopyIntoChildSlot(b);
    if (child == nullptr) break;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) != MAKE_MOVE_REFUSED && IsBlackKnightStuck(child, f, r)) return true;
  }
  return false;
}

bool IsKnightFree(TChessboard* b, int s, int pieces) {
  bool open = false;
  for (const TStep& jump : KNIGHT_STEPS) open = open || IsOpen(b, FileOf(s) + jump.df, RankOf(s) + jump.dr);
  if (!open) return false;
  const bool inner = FileOf(s) >= 1 && FileOf(s) <= 6 && RankOf(s) >= 1 && RankOf(s) <= 6;
  if (pieces != 1 || inner) return true;
  // Black's only figure on the edge: free when its pawns stand low, else
  // unless White can leave it stuck.
  int pawn = 0;
  while (pawn < 64 && b->m_ucSquares[pawn] != BLACK_PAWN) ++pawn;
  // The scan runs up from a1, so this is the lowest Black pawn; on the second rank it is one step
  // from promotion, and the knight counts as free without trying White's moves.
  if (pawn < 64 && RankOf(pawn) <= 1) return true;
  return !IsKnightStuckAfterWhiteMoves(b, s);
}

bool IsRookFree(TChessboard* b, int s) {
  const int f = FileOf(s), r = RankOf(s);
  bool open = false;
  for (const TStep& d : LINE_STEPS) open = open || IsOpen(b, f + d.df, r + d.dr);
  return open && !ScanRaysForBlackKingLine2(b, f, r);
}

bool IsQueenFree(TChessboard* b, int s) {
  const int f = FileOf(s), r = RankOf(s);
  bool open = false;
  for (const TStep& d : KING_STEPS) open = open || IsOpen(b, f + d.df, r + d.dr);
  if (!open) return false;
  TShortSquareList routes{}, second{};
  if (MarkSquareAndScanRays(b, f, r, &routes, &second)) return false;
  return CanBlackFigureMoveWithoutMateInOne(b, s) || CountSafeBlackQueenDirections(b, s) > 1;
}

// What pass 0 found: the blocked figures, the free pieces of each kind, the
// mobile free rooks and the keep flag of each free rook.
struct TPassZero {
  TBlockedFlags blocked{};
  // One by default. Only a free rook not enclosed by its own men can drop to 0, when
  // CanBlackFigureMoveWithoutMateInOne answers no for it.
  std::uint8_t keep[64];
  // A free rook enclosed by Black men raises fr but not fm, so fm is never above fr.
  int fq = 0, fr = 0, fb = 0, fn = 0, fm = 0;
};

TPassZero RunPassZero(TChessboard* b) {
  TPassZero z;
  std::fill(std::begin(z.keep), std::end(z.keep), 1);
  const int pieces = CountBlackOfficers(b);
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = b->m_ucSquares[s];
    bool free;
    switch (code) {
      case BLACK_BISHOP:
        free = IsBishopFree(b, s);
        break;
      case BLACK_KNIGHT:
        free = IsKnightFree(b, s, pieces);
        break;
      case BLACK_ROOK:
        free = IsRookFree(b, s);
        break;
      case BLACK_QUEEN:
        free = IsQueenFree(b, s);
        break;
      default:
        continue;
    }
    if (!free) {
      z.blocked[s] = 1;
      continue;
    }
    // A free figure on the key White figure's line is not counted.
    if (code != BLACK_QUEEN && IsOnKeyWhiteFigureLine(b, FileOf(s), RankOf(s))) continue;
    switch (code) {
      case BLACK_QUEEN:
        ++z.fq;
        break;
      case BLACK_BISHOP:
        ++z.fb;
        break;
      case BLACK_KNIGHT:
        ++z.fn;
        break;
      default:
        ++z.fr;
        if (!IsRookEnclosedByBlackMen(b, FileOf(s), RankOf(s))) {
          z.keep[s] = CanBlackFigureMoveWithoutMateInOne(b, s) ? 1 : 0;
          if (z.keep[s]) ++z.fm;
        }
        break;
    }
  }
  return z;
}

// One listing pass (1 or 2) over the board.
struct TListing {
  std::uint8_t* out;
  int listed = 0;
  int met = 0;
  // Dismissed figures stay in out for now; RemoveDismissed decides at the end whether they go.
  TShortSquareList dismissed{};
};

// Queens and rooks are judged alike in both passes; only bishops and knights get other rules in
// pass 2. New squares are appended to what is already listed.
void RunListingPass(TChessboard* b, const TPassZero& z, int pass, TListing& l) {
  THeuristicParameters& params = HeuristicParameters(StateOf(b));
  // Black must have more than one and a half times White's material: 16 against 10 passes (32 >
  // 30), 15 against 10 does not.
  const bool overMaterial = 2 * Material(b, false) > 3 * Material(b, true);
  const int king = b->BlackKingSquare();
  for (int s = 0; s < 64 && l.listed < KEPT_FIGURE_LIST_SIZE; ++s) {
    const TFigureCode code = b->m_ucSquares[s];
    if (code != BLACK_QUEEN && code != BLACK_ROOK && code != BLACK_BISHOP && code != BLACK_KNIGHT) continue;
    const bool blocked = z.blocked[s] != 0;
    if (blocked) {
      if (l.met < kMetCapacity) params.m_ucLockedFigureSquares[l.met] = static_cast<std::uint8_t>(s);
      ++l.met;
    }
    const int f = FileOf(s), r = RankOf(s);
    bool listed = false;
    if (code == BLACK_QUEEN) {
      listed = blocked;
    } else if (code == BLACK_ROOK) {
      if (z.fq > 0 && !IsSquareNextToBlockedFigure(b, f, r, z.blocked)) continue;
      const bool minorFree = z.fb + z.fn > 0;
      if (z.fm > 0 && (minorFree || (IsBlackKingOnTheEdge(b) && KingDistance(s, king) == 1 &&
                                     !BlackKingHasFlightSquare(b, FileOf(king), RankOf(king))))) {
        // A rook that gets past this test is put on the release list even if it is not listed
        // below.
        if (!IsNextToBlockedFigureOfEqualValue(b, s, z.blocked)) continue;
        params.m_Relaxation.m_ReleaseList.Add(static_cast<std::uint8_t>(s));
      }
      // A free rook can be listed as well, if its keep flag is 0 and Black is far enough ahead in
      // material.
      listed = blocked || (z.keep[s] == 0 && overMaterial);
    } else if (pass == 1) {
      // A blocked bishop or knight is questioned when Black has a mobile rook or a free queen, or
      // when more than two minor pieces are free and no blocked figure stands next to it. It then
      // needs a blocked neighbour of equal value to be listed, and is noted as dismissed as well
      // if Black has a rook or queen.
      if (blocked && (z.fm + z.fq > 0 || (!IsSquareNextToBlockedFigure(b, f, r, z.blocked) && z.fb + z.fn > 2)) &&
          !IsCornerGuard(b, s)) {
        if (!IsNextToBlockedFigureOfEqualValue(b, s, z.blocked)) continue;
        if (BlackQueens(b) + BlackRooks(b) != 0) l.dismissed.Add(static_cast<std::uint8_t>(s));
      }
      listed = blocked;
    } else {
      // None of these conditions depends on the square, so the blocked bishops and knights are
      // admitted or refused together: no free queen, a flight for the king, and material not below
      // White's.
      if (z.fq > 0 || !BlackKingHasFlightSquare(b, FileOf(king), RankOf(king)) ||
          Material(b, false) < Material(b, true))
        continue;
      listed = blocked;
    }
    if (listed) l.out[l.listed++] = static_cast<std::uint8_t>(s);
  }
}

// Step 6: every other Black figure joins the list of the candidate filter's
// form when a forcing White line leaves Black one defence.
void AddFiguresOfForcingLine(TChessboard* b, TListing& l) {
  const int king = b->BlackKingSquare();
  // One listed figure away from the king is enough to leave the list as it is.
  for (int i = 0; i < l.listed; ++i)
    if (KingDistance(l.out[i], king) != 1) return;
  TMove line{};
  if (!b->IsWhiteToMove() || !FindForcingWhiteLine(b, &line)) return;
  TChessboard* child = CopyIntoChildSlot(b);
  if (child == nullptr || MakeWhiteMove(child, line) == MAKE_MOVE_REFUSED) return;
  TMove defence{};
  const std::uint8_t single = child->m_cBlackKingChecker != CHECKER_NONE
                                  ? FindSingleBlackDefence(child, &defence)
                                  : FindSingleBlackDefenceBeyondChecks(child, &defence);
  // The figure that makes the single defence must stay free to make it. If the king makes it, or
  // there is no single defence, no figure is exempt.
  const int exempt = single == DEFENCE_SINGLE && defence.m_ucFrom != king ? defence.m_ucFrom : -1;
  for (int s = 0; s < 64 && l.listed < KEPT_FIGURE_LIST_SIZE; ++s) {
    const TFigureCode code = b->m_ucSquares[s];
    if (!IsBlack(code) || code == BLACK_KING || KindOf(code) == KIND_PAWN || s == exempt) continue;
    if (std::find(l.out, l.out + l.listed, s) == l.out + l.listed) l.out[l.listed++] = static_cast<std::uint8_t>(s);
  }
}

// Step 7: the dismissed figures leave the list (their first entries) when no
// rook or queen is listed.
void RemoveDismissed(const TChessboard* b, TListing& l) {
  for (int i = 0; i < l.listed; ++i)
    if (b->m_ucSquares[l.out[i]] & KIND_ROOK) return;
  for (const std::uint8_t d : l.dismissed) {
    std::uint8_t* first = std::find(l.out, l.out + l.listed, d);
    if (first == l.out + l.listed) continue;
    // The later entries close up to keep their order, and the freed slot goes back to 0, the value
    // the list was filled with.
    std::copy(first + 1, l.out + l.listed, first);
    l.out[--l.listed] = 0;
  }
}

// Walks from the latest move back to the root, swapping a move's target for its origin: after
// b8-d7 and d7-f6, f6 leads to d7 and then to b8. A null move names no real origin and is passed
// over.
int TraceHome(const TChessboard* board, int square) {
  for (const TChessboard* b = board; b->m_pParent != nullptr; b = b->m_pParent)
    if (b->m_LastMove.m_ucTo == square && !b->m_LastMove.IsNull()) square = b->m_LastMove.m_ucFrom;
  return square;
}

}  // namespace

std::uint8_t FindFiguresNotToUnblock(TChessboard* board, std::uint8_t* out, bool forcingLine) {
  TChessboard* b = board;
  THeuristicParameters& params = HeuristicParameters(StateOf(b));
  const bool root = b->m_usPliesLeft == b->m_usRootPlies;
  if (root) params.m_bLockedAtRoot = true;
  std::fill(out, out + KEPT_FIGURE_LIST_SIZE, 0);
  params.m_Relaxation.m_ReleaseList.Clear();
  params.m_bThirdLockingPass = false;
  const int pieces = CountBlackOfficers(b);
  const TPassZero z = RunPassZero(b);
  TListing l{out};
  RunListingPass(b, z, 1, l);
  // The second pass runs when blocked figures were met but every listed one may be dismissed
  // again: two listed and two dismissed give 2 <= 2. An empty list qualifies too.
  if (l.met != 0 && l.listed <= l.dismissed.m_ucCount && l.listed < KEPT_FIGURE_LIST_SIZE) {
    RunListingPass(b, z, 2, l);
    params.m_bThirdLockingPass = l.listed != 0;
  }
  if (forcingLine && l.listed >= 1 && l.listed <= 7) AddFiguresOfForcingLine(b, l);
  if (l.dismissed.m_ucCount != 0) RemoveDismissed(b, l);
  // The root counts are written here only; a call deeper in the tree leaves them alone, though the
  // listing passes overwrite m_ucLockedFigureSquares at any depth.
  if (root) {
    params.m_ucLockedFigureCount = static_cast<std::uint8_t>(std::min(l.met, 255));
    // These are totals less the free counts, so a free rook passed over for standing on the key
    // figure's line is included: two rooks, one blocked and one such, give 2.
    params.m_ucLockedBlackQueens = static_cast<std::uint8_t>(BlackQueens(b) - z.fq);
    params.m_ucLockedBlackRooks = static_cast<std::uint8_t>(BlackRooks(b) - z.fr);
    params.m_ucLockedBlackBishops = static_cast<std::uint8_t>(BlackBishops(b) - z.fb);
    params.m_ucLockedBlackKnights = static_cast<std::uint8_t>(BlackKnights(b) - z.fn);
    params.m_Relaxation.m_ucFreeBlackFiguresAtRoot = static_cast<std::uint8_t>(pieces - l.met);
    params.m_ucBoxedWhiteFiguresAtRoot = CountBlockedWhiteFigures(b);
    FindDynamicFiguresNotToUnblock(b, out, l.listed);
  }
  // Step 9: a Black side all of whose figures are listed and that cannot move.
  std::uint8_t n = static_cast<std::uint8_t>(l.listed);
  if (n > 5 && n == pieces && CountWhiteOfficers(b) > 3 && CountBlackLegalMoves(b) == 0) {
    bool figures = true;
    for (int i = 0; i < n; ++i) figures = figures && out[i] < 64 && b->m_ucSquares[out[i]] >= BLACK_BISHOP;
    if (figures) DropFarthestListedKnight(b, out, &n);
  }
  return n;
}

void SetFiguresNotToUnblock(TChessboard* board, int count, const std::uint8_t* squares) {
  // In search mode 2 and above nothing is stored, not even the flag.
  if (board->m_ucSearchMode >= 2) return;
  THeuristicLineState& line = StateOf(board).m_HeuristicLine;
  board->m_uiSpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
  const int n = std::min(count, KEPT_FIGURE_LIST_SIZE);
  SetKeptBlockedCount(line.m_KeptBlocked, n);
  for (int i = 0; i < n; ++i) SetKeptBlockedListedSquare(line.m_KeptBlocked, i, squares[i]);
  SetUpFiguresNotToUnblock(board);
}

void CountBlackFiguresLockedAtRoot(const TChessboard* board, std::uint8_t* out) {
  const THeuristicParameters& params = HeuristicParameters(StateOf(board));
  out[0] = params.m_ucLockedBlackQueens;
  out[1] = params.m_ucLockedBlackRooks;
  out[2] = params.m_ucLockedBlackBishops;
  out[3] = params.m_ucLockedBlackKnights;
}

void SetUpFiguresNotToUnblock(TChessboard* board) {
  TSearchStatePlain& st = StateOf(board);
  THeuristicLineState& line = st.m_HeuristicLine;
  const bool root = board->m_usPliesLeft == board->m_usRootPlies;
  board->m_uiSpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
  // Unused entries must read NO_SQUARE, since the duplicate search below covers the whole array; a
  // leftover 0 would pass for a1.
  std::fill(std::begin(board->m_ucKeptBlockedSquares), std::end(board->m_ucKeptBlockedSquares), NO_SQUARE);
  if (line.m_KeptBlocked.m_ucKeptBlockedCount > KEPT_FIGURE_LIST_SIZE)
    SetKeptBlockedCount(line.m_KeptBlocked, KEPT_FIGURE_LIST_SIZE);
  int count = line.m_KeptBlocked.m_ucKeptBlockedCount;
  std::copy(line.m_KeptBlocked.m_ucKeptBlockedListedSquares, line.m_KeptBlocked.m_ucKeptBlockedListedSquares + count,
            board->m_ucKeptBlockedSquares);
  for (int i = 0; i < count; ++i)
    SetKeptBlockedRootSquare(line.m_KeptBlocked, i, line.m_KeptBlocked.m_ucKeptBlockedListedSquares[i]);
  // The dynamic additions join the list.
  for (const std::uint8_t s : line.m_KeptSelection.m_DynamicKeptBlockedList) {
    if (count >= KEPT_FIGURE_LIST_SIZE) break;
    if (std::find(board->m_ucKeptBlockedSquares, board->m_ucKeptBlockedSquares + KEPT_FIGURE_LIST_SIZE, s) !=
        board->m_ucKeptBlockedSquares + KEPT_FIGURE_LIST_SIZE)
      continue;
    SetKeptBlockedEntry(line.m_KeptBlocked, count, s, s);
    board->m_ucKeptBlockedSquares[count] = s;
    ++count;
  }
  SetKeptBlockedCount(line.m_KeptBlocked, count);
  // Per kind, and whether a pawn is listed.
  std::fill(std::begin(line.m_KeptSelection.m_ucKeptBlockedCountByKind),
            std::end(line.m_KeptSelection.m_ucKeptBlockedCountByKind), 0);
  bool pawn = false;
  for (int i = 0; i < count; ++i) {
    const int s = line.m_KeptBlocked.m_ucKeptBlockedListedSquares[i];
    if (s >= 64) continue;
    switch (board->m_ucSquares[s]) {
      case BLACK_QUEEN:
        ++line.m_KeptSelection.m_ucKeptBlockedCountByKind[0];
        break;
      case BLACK_ROOK:
        ++line.m_KeptSelection.m_ucKeptBlockedCountByKind[1];
        break;
      case BLACK_BISHOP:
        ++line.m_KeptSelection.m_ucKeptBlockedCountByKind[2];
        break;
      case BLACK_KNIGHT:
        ++line.m_KeptSelection.m_ucKeptBlockedCountByKind[3];
        break;
      case BLACK_PAWN:
        pawn = true;
        break;
      default:
        break;
    }
  }
  // This flag picks the mode of CheckKeptFigures: set at the root, the figures are followed
  // through the board's list; set deeper, their root squares are watched.
  SetKeptBlockedAtRoot(line.m_KeptBlocked, root);
  SetKeptBlockedStartPlies(line.m_KeptBlocked, board->m_usPliesLeft);
  if (root) {
    AllowKeptBlockedPawns(line.m_KeptBlocked, pawn);
  } else {
    // Below the root a listed figure may have moved already, so its home is traced back through
    // the line; the listed square itself stays as it is.
    for (int i = 0; i < count; ++i)
      if (line.m_KeptBlocked.m_ucKeptBlockedListedSquares[i] < 64)
        SetKeptBlockedRootSquare(
            line.m_KeptBlocked, i,
            static_cast<std::uint8_t>(TraceHome(board, line.m_KeptBlocked.m_ucKeptBlockedListedSquares[i])));
  }
  // Computed last, when the flag, the squares and the counts have their final values.
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}

void DropFarthestListedKnight(TChessboard* board, std::uint8_t* list, std::uint8_t* count) {
  const int king = board->BlackKingSquare();
  int farthest = -1;
  // Ties keep the earlier entry, and without a knight the list stays whole.
  for (int i = 0; i < *count; ++i)
    if (list[i] < 64 && board->m_ucSquares[list[i]] == BLACK_KNIGHT &&
        (farthest < 0 || KingDistance(list[i], king) > KingDistance(list[farthest], king)))
      farthest = i;
  if (farthest < 0) return;
  THeuristicLineState& line = StateOf(board).m_HeuristicLine;
  if (list == line.m_KeptBlocked.m_ucKeptBlockedListedSquares) {
    RemoveMarkedSquare(board, farthest, count);
    return;
  }
  // The slot behind the new end keeps its old value, so the count alone tells where the list
  // stops.
  std::copy(list + farthest + 1, list + *count, list + farthest);
  --*count;
}

}  // namespace reply_checks
