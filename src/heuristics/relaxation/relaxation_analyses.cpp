/*
 * Answers questions about a position by scanning squares, attacks and legal moves, and in a few
 * cases acts on the answer. The list of kept-blocked figures lives in the search state, with a row
 * of squares on the board beside it; the two functions that shorten it also record its former
 * length for the relaxation. Tests that look past the Black king lift it and must put it back
 * before they return. Mobility is counted with White to move, so other positions are first brought
 * there by trial moves on child slots.
 */
#include "heuristics/relaxation/relaxation_analyses.h"

#include <algorithm>
#include <set>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/kept_blocked_list.h"
#include "board/legal_move_counts.h"
#include "board/make_white_move.h"
#include "board/men_by_kind.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/square_zone_probes.h"
#include "predicates/white_checking_moves.h"
#include "predicates/white_promotion_fact.h"

namespace {

// Enough for any man: a queen on an open board has at most 27 moves.
constexpr int MOVES_PER_MAN = 32;

// Squares of the box of three files and ranks around the Black king that
// hold no Black man but the king and that White does not attack.
int CountQuietSquaresNearBlackKing(const TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  int count = 0;
  for (int f = std::max(0, kf - 3); f <= std::min(7, kf + 3); ++f)
    for (int r = std::max(0, kr - 3); r <= std::min(7, kr + 3); ++r) {
      const TFigureCode code = board->m_ucSquares[SquareAt(f, r)];
      // A White man's square can count too, if no other White man guards it; the king's own square
      // counts unless it is attacked.
      if (IsBlack(code) && code != BLACK_KING) continue;
      if (!IsSquareAttackedByWhite(board, f, r)) ++count;
    }
  return count;
}

// A square near the corner holds when a Black pawn stands on it blocked by
// a White pawn that no White man beside it can undo, or a White pawn covers it.
bool IsCornerSquareHeld(const TChessboard* board, int file, int rank) {
  const TFigureCode* sq = board->m_ucSquares;
  if (sq[SquareAt(file, rank)] == BLACK_PAWN && rank > 0 && sq[SquareAt(file, rank - 1)] == WHITE_PAWN) {
    bool free = true;
    for (int df : {-1, 1}) {
      // Take a Black pawn on d3 against a White pawn on d2. A White man on c2 or e2 could be taken
      // by the Black pawn, and a Black man on c3 or e3 by the White one; either capture would open
      // the block.
      if (OnBoard(file + df, rank - 1) && IsWhite(sq[SquareAt(file + df, rank - 1)])) free = false;
      if (OnBoard(file + df, rank) && IsBlack(sq[SquareAt(file + df, rank)])) free = false;
    }
    if (free) return true;
  }
  return IsSquareCoveredByWhitePawn(board, file, rank);
}

// White to move and not in check: the White men with a legal move that are
// not held by a blocked Black man.
std::uint8_t CountMobileWhiteMenNotInCheck(TChessboard* board) {
  const TSearchStatePlain& st = StateOf(board);
  const bool listed = st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount != 0;
  const bool dlfu = (board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) != 0;
  const TChessboard* parent = board->m_pParent;
  // A last move with equal from and to squares is a pass. If the parent shows a single man
  // checking the Black king, that man counts below without a look at its moves.
  const bool passAfterCheck = parent != nullptr && board->m_LastMove.m_ucFrom == board->m_LastMove.m_ucTo &&
                              parent->m_cBlackKingChecker >= 0 && parent->m_cBlackKingChecker < 64;
  std::uint8_t count = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsWhite(board->m_ucSquares[s])) continue;
    const int f = FileOf(s), r = RankOf(s);
    // A man standing under a Black pawn that a blocked figure guards stays.
    if (r <= 5 && listed && board->m_ucSquares[SquareAt(f, r + 1)] == BLACK_PAWN &&
        IsSquareGuardedByBlockedFigure(board, SquareAt(f, r + 1)))
      continue;
    if (passAfterCheck && s == parent->m_cBlackKingChecker) {
      ++count;
      continue;
    }
    TMove moves[MOVES_PER_MAN];
    const std::uint8_t n = GenerateWhiteFigureMoves(board, s, moves);
    // A man whose one move takes a kept-blocked figure does not count when that figure could not
    // move anyway and another Black man than the king guards it.
    if (n == 1 && dlfu) {
      const int to = moves[0].m_ucTo;
      const bool ontoKeptBlocked =
          std::find(std::begin(board->m_ucKeptBlockedSquares), std::end(board->m_ucKeptBlockedSquares),
                    static_cast<std::uint8_t>(to)) != std::end(board->m_ucKeptBlockedSquares);
      if (ontoKeptBlocked && !CanBlackPieceMove(board, FileOf(to), RankOf(to)) &&
          IsSquareAttackedByBlackWithoutKing(board, FileOf(to), RankOf(to)))
        continue;
    }
    // Legality is tested last, so a pinned man with moves that all expose the king is not counted.
    if (DropIllegalWhiteMoves(board, moves, n) != 0) ++count;
  }
  return count;
}

}  // namespace

bool IsLoneQueenAgainstFixedFigures(TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_WHITE_QUEENS] != 1 || c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] != 0) return false;
  if (CanWhitePawnPromoteByForce(board)) return false;
  // Zero free figures also holds when Black has no officers at all and none is locked.
  return IsBlackKingOnEdge(board) && CountFreeBlackFigures(board) == 0;
}

bool SuitsExtEdgeAfterEdgeRelax(TChessboard* board) {
  std::uint8_t figures = 0, pawns = 0, whiteFigures = 0, whitePawns = 0;
  CountMenByKind(board, figures, pawns, whiteFigures, whitePawns);
  const std::uint8_t* c = board->m_ucFigureCounts;
  const bool heavy = c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] != 0;

  // Steps 1-4: the attack test.
  if ((figures + pawns <= 12 || whiteFigures + whitePawns <= 5) && CountWhiteFiguresWithinThreeOfBlackKing(board) < 3 &&
      (heavy || CanWhitePawnPromoteByForce(board))) {
    // The king comes off so that squares behind it on a White line count as attacked; both counts
    // must be taken before it returns.
    const int king = board->BlackKingSquare();
    board->m_ucSquares[king] = EMPTY;
    const int flights = CountBlackKingFlightSquares(board);
    const int ring = CountBlackKingSecondRingSquares(board);
    board->m_ucSquares[king] = BLACK_KING;
    // One of these is enough. With level material, a Black queen, 2 flights and a ring of 4 none
    // holds, and the men next to the king decide.
    if (WhiteMaterial(board) > BlackMaterial(board) || c[FC_BLACK_QUEENS] == 0 || flights < 2 || ring < 4) return true;
    if (CountBlackMenNextToBlackKing(board) > 1) return true;
  }

  // Step 5: the quiet test.
  if (whiteFigures > 3 || heavy) return false;
  const int quiet = CountQuietSquaresNearBlackKing(board);
  // The corner is asked first because a corner king also stands on the edge. For a1 the box is cut
  // to 4 by 4, 16 squares, and 7 quiet ones suffice; for d1 it holds 7 by 4, 28 squares, and 9 are
  // needed.
  if (IsBlackKingInCorner(board)) return quiet >= 7;
  return IsBlackKingOnEdge(board) && quiet >= 9;
}

bool DropMinorFiguresFromFiguresNotToUnblock(TChessboard* board) {
  TSearchStatePlain& st = StateOf(board);
  const int count = std::min<int>(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 8);
  if (count <= 1 || IsPositionAnalysis(board)) return false;
  // The set drops duplicates and gives the squares back in ascending order, which becomes the
  // order of the new list.
  std::set<std::uint8_t> kept;
  int minors = 0;
  bool queen = false;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t s = st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i];
    const TFigureCode code = s < 64 ? board->m_ucSquares[s] : EMPTY;
    if (code == BLACK_BISHOP || code == BLACK_KNIGHT) {
      ++minors;
      continue;
    }
    kept.insert(s);
    if (code == BLACK_QUEEN) queen = true;
  }
  // Nothing has been written up to here, so a refusal leaves the list whole. The queen that is
  // required also means the new list cannot be empty.
  if (!queen || minors == 0) return false;

  TRelaxationState& relax = HeuristicParameters(st).m_Relaxation;
  // The old length must be saved before the list is cleared.
  relax.m_ucPrevFiguresNotToUnblockCount = st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  TKeptBlockedLine& list = st.m_HeuristicLine.m_KeptBlocked;
  FillKeptBlockedListedSquares(list, 0);
  std::fill(std::begin(board->m_ucKeptBlockedSquares), std::end(board->m_ucKeptBlockedSquares), NO_SQUARE);
  SetKeptBlockedCount(list, 0);
  // Both arrays are filled slot by slot in step. A list of a8, b8, c8 and d8 with rook, knight,
  // bishop and queen becomes a8, d8 with count 2, and the saved length is 4.
  for (const std::uint8_t s : kept) {
    const int slot = list.m_ucKeptBlockedCount;
    SetKeptBlockedListedSquare(list, slot, s);
    board->m_ucKeptBlockedSquares[slot] = s;
    SetKeptBlockedCount(list, slot + 1);
  }
  relax.m_ucListedMinorFigureCount = 0;
  return true;
}

bool ReleaseFiguresNotToUnblock(TChessboard* board) {
  TSearchStatePlain& st = StateOf(board);
  TRelaxationState& relax = HeuristicParameters(st).m_Relaxation;
  if (relax.m_ReleaseList.m_ucCount == 0 || st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount == 0) return false;
  bool removed = false;
  for (const std::uint8_t s : relax.m_ReleaseList) {
    // Read again for each released square, because the removal below shrinks the list.
    const int count = std::min<int>(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount, 8);
    for (int i = 0; i < count; ++i) {
      if (st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i] != s) continue;
      // Saved at the first removal only, so it holds the length before the whole release.
      if (!removed) relax.m_ucPrevFiguresNotToUnblockCount = st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
      removed = true;
      // The root squares stand beside the listed ones: they move together.
      SwapKeptBlockedEntries(st.m_HeuristicLine.m_KeptBlocked, i, count - 1);
      // The removed entry was swapped to the end and now falls outside the count. With three
      // entries, releasing the first moves the third into its place, so the order is not kept.
      SetKeptBlockedCount(st.m_HeuristicLine.m_KeptBlocked, st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount - 1);
      break;
    }
  }
  // A release list is used up by one call, even if none of its squares was found.
  relax.m_ReleaseList.Clear();
  // False can also mean that the whole list was released.
  return removed && st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount != 0;
}

bool TrySetEdgeInclCorner(TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  if (kf == 3 || kf == 4 || kr == 3) return false;
  // d3, c4 and d4 for a king on the queen's side of the lower half, mirrored otherwise.
  const bool kingSide = kf > 3, upper = kr > 3;
  // For a king on g7 this gives e6, f5 and e5.
  const int nearFile = kingSide ? 4 : 3, farFile = kingSide ? 5 : 2;
  const int nearRank = upper ? 5 : 2, farRank = upper ? 4 : 3;
  const bool held = IsCornerSquareHeld(board, nearFile, nearRank) && IsCornerSquareHeld(board, farFile, farRank) &&
                    IsCornerSquareHeld(board, nearFile, farRank);
  // The setting is only ever switched on here; a failed test leaves it as it was.
  if (held) WritableHeuristicSettings(StateOf(board)).m_bEdgeInclCorner = true;
  return held;
}

bool CanBlackKingRunTwoSquares(TChessboard* board) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const int king = SquareAt(kf, kr);
  // With the king off, a rook checking along a rank also attacks the square behind the king, which
  // therefore is no escape.
  board->m_ucSquares[king] = EMPTY;
  const auto isFree = [board](int f, int r) {
    // An unguarded White man is no obstacle, since the king can take it.
    return !IsBlack(board->m_ucSquares[SquareAt(f, r)]) && !IsSquareAttackedByWhite(board, f, r);
  };
  bool seen[64] = {};
  bool runs = false;
  for (int df = -1; df <= 1 && !runs; ++df)
    for (int dr = -1; dr <= 1 && !runs; ++dr) {
      const int ff = kf + df, fr = kr + dr;
      if ((df == 0 && dr == 0) || !OnBoard(ff, fr) || !isFree(ff, fr)) continue;
      for (int ef = -1; ef <= 1 && !runs; ++ef)
        for (int er = -1; er <= 1 && !runs; ++er) {
          const int tf = ff + ef, tr = fr + er;
          // The second step must end two squares from the start, so stepping back or sideways
          // around the king does not count.
          if ((ef == 0 && er == 0) || !OnBoard(tf, tr) || KingDistance(SquareAt(tf, tr), king) <= 1) continue;
          // Several first steps lead to the same target. Its answer does not depend on the way
          // there, because the board stays the same, so one test is enough.
          if (seen[SquareAt(tf, tr)]) continue;
          seen[SquareAt(tf, tr)] = true;
          runs = isFree(tf, tr);
        }
    }
  // The loops stop through the flag instead of returning, so this line is reached on every path.
  board->m_ucSquares[king] = BLACK_KING;
  return runs;
}

bool HasGuardedBlackPawnThatCanMove(TChessboard* board) {
  const TFigureCode* sq = board->m_ucSquares;
  for (const int s : board_geometry::kAllSquares) {
    if (sq[s] != BLACK_PAWN) continue;
    const int f = FileOf(s), r = RankOf(s);
    TAttackerList guards;
    const std::uint8_t n = ListUnpinnedBlackAttackers(board, f, r, guards);
    bool figureGuard = false;
    // The mask strips the extra bits of a list entry and leaves its square. A pawn guarded only by
    // other pawns does not qualify.
    for (int i = 0; i < n; ++i)
      if (!IsBlackPawnCode(sq[guards[i] & ATTACKER_SQUARE_MASK])) figureGuard = true;
    if (!figureGuard || r == 0) continue;
    const TFigureCode ahead = sq[SquareAt(f, r - 1)];
    bool canMove = ahead == EMPTY || ahead == BLACK_KING;
    for (int df : {-1, 1})
      if (OnBoard(f + df, r - 1) && IsWhite(sq[SquareAt(f + df, r - 1)])) canMove = true;
    if (canMove) return true;
  }
  return false;
}

bool CanWhitePawnPromoteByForceIgnoringChecks(TChessboard* board) {
  return CanWhitePawnPromoteByForce(board, TBlackCheckTest::Ignored);
}

std::uint8_t CountMobileWhiteMen(TChessboard* board) {
  // Black to move: after a Black pass; Black in check cannot pass.
  if (!board->IsWhiteToMove()) {
    if (board->m_cBlackKingChecker != CHECKER_NONE) return 0;
    // The child has White to move, so the call below goes no deeper by this branch.
    TChessboard* pass = MakeBlackPassOnChildSlot(board);
    return pass == nullptr ? 0 : CountMobileWhiteMen(pass);
  }
  if (board->m_cWhiteKingChecker == CHECKER_NONE) return CountMobileWhiteMenNotInCheck(board);

  // In check: the count after the first king step White can make and a Black pass.
  TMove steps[MOVES_PER_MAN];
  // Only the king's steps are tried; a capture of the checker or a block by another man is not
  // looked at.
  std::uint8_t n = GenerateWhiteFigureMoves(board, board->WhiteKingSquare(), steps);
  n = DropIllegalWhiteMoves(board, steps, n);
  if (n == 0) return 0;
  for (int i = 0; i < n; ++i) {
    // The slot is filled again from the board for each step, so a refused move leaves no trace in
    // the next try.
    TChessboard* child = ChildSlotOf(board);
    *child = *board;
    child->m_pParent = board;
    TMove step = steps[i];
    if (MakeWhiteMove(child, step) == MAKE_MOVE_REFUSED) continue;
    // A step that uncovers a check on the Black king leaves Black no pass:
    // the men are counted where they stand.
    if (child->m_cBlackKingChecker != CHECKER_NONE) break;
    // The pass goes onto the child's own slot, one level further down. The count of the first step
    // that gets this far is the answer; later steps are not compared.
    TChessboard* pass = MakeBlackPassOnChildSlot(child);
    return pass == nullptr ? 0 : CountMobileWhiteMenNotInCheck(pass);
  }
  // Also reached when every step was refused. White is still in check on this board.
  return CountMobileWhiteMenNotInCheck(board);
}
