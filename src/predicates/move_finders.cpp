/*
 * Finds men that can move or block, edits move lists near the Black king, and measures the Black
 * king's walk to the centre. The mobility questions need the right side to move; if the other side
 * is on turn they pass on the child slot and ask there, and a man that was giving check before the
 * pass counts as movable without its moves being generated. The centre walk is a recursive search
 * whose attack cache and memo belong to the caller. Blocking men are sought through the piece
 * lists when these are valid, otherwise along rays from the square.
 */
#include "predicates/move_finders.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/evasions.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "predicates/king_zone_geometry.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"
#include "predicates/white_checking_moves.h"

namespace {

// A walk that enters no square twice has at most 63 steps on 64 squares, so 64 cannot be a real
// count, and it still fits the signed memo.
constexpr std::uint8_t UNREACHABLE = 64;
constexpr std::uint8_t CACHE_UNKNOWN = 0xFF;
constexpr std::int8_t MEMO_BEING_SEARCHED = -2;

// Returning true lets callers chain this after their tests with &&, so out is written only once a
// man has passed them all.
bool Found(std::uint8_t* out, int square) {
  out[0] = static_cast<std::uint8_t>(FileOf(square));
  out[1] = static_cast<std::uint8_t>(RankOf(square));
  return true;
}

// The first man on the ray from the square is a White slider of the mask
// that may move onto the square.
bool SliderOnRayInterposes(const TChessboard* board, int square, int df, int dr, TFigureCode mask, std::uint8_t* out) {
  const int s = board_geometry::FirstManOnRay(board, FileOf(square), RankOf(square), df, dr);
  // All bits of the mask must be set in the code, not just one of them.
  if (s < 0 || !IsWhite(board->m_ucSquares[s]) || (board->m_ucSquares[s] & mask) != mask) return false;
  return PinRuleAllowsWhiteMove(board, s, square) && Found(out, s);
}

// A listed piece on a clear line to the square, of the mask's line kinds.
bool ListedPieceInterposes(const TChessboard* board, int piece, int square, bool straight, bool diagonal,
                           std::uint8_t* out) {
  const int df = FileOf(piece) - FileOf(square), dr = RankOf(piece) - RankOf(square);
  const bool onStraight = df == 0 || dr == 0;
  const bool onDiagonal = board_geometry::Abs(df) == board_geometry::Abs(dr);
  // A piece already on the square has both differences 0 and would pass as straight and diagonal
  // at once, so it is ruled out first.
  if (piece == square || !((straight && onStraight) || (diagonal && onDiagonal))) return false;
  return board_geometry::IsWalkClear(board, piece, square) && PinRuleAllowsWhiteMove(board, piece, square) &&
         Found(out, piece);
}

bool IsCentre(int square) {
  const int f = FileOf(square), r = RankOf(square);
  return f >= 2 && f <= 5 && r >= 2 && r <= 5;
}

// Depth-first search over neighbouring squares. On the first call the cache must hold 0xFF, and
// the memo a negative value other than -2, for each square not yet worked out. From (1, 1), with
// (2, 2) empty and not attacked by White, that neighbour returns 0 and the result is 1.
template <bool OverEmptyOnly>
std::uint8_t StepsToCentre(TChessboard* board, int square, std::uint8_t* cache, std::int8_t* memo, int depth) {
  if (memo[square] >= 0) return static_cast<std::uint8_t>(memo[square]);
  if (cache[square] == CACHE_UNKNOWN)
    cache[square] = IsSquareAttackedByWhite(board, FileOf(square), RankOf(square)) ? 1 : 0;
  // The square at depth 0 is exempt, since the king already stands there and only squares it would
  // step onto must be free of White attack.
  if (depth > 0 && cache[square] != 0) return UNREACHABLE;
  const TFigureCode code = board->m_ucSquares[square];
  if (IsCentre(square) && code == EMPTY) return 0;
  // This applies when the caller starts at depth 1 on a White man: taking an unguarded man counts
  // as arrival. Recursion from depth 0 enters only empty squares and does not get here with a
  // White man.
  if constexpr (!OverEmptyOnly)
    if (depth == 1 && IsWhite(code)) return 0;
  // The mark keeps the recursion from coming back to a square that is still open further up the
  // path, which would never end.
  memo[square] = MEMO_BEING_SEARCHED;
  int result = UNREACHABLE;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(square) + df, r = RankOf(square) + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      const int n = SquareAt(f, r);
      if (memo[n] == MEMO_BEING_SEARCHED) continue;
      const TFigureCode next = board->m_ucSquares[n];
      bool enter = next == EMPTY;
      if constexpr (!OverEmptyOnly) enter = enter || (depth == 1 && IsWhite(next));
      // An unreachable neighbour yields 64 + 1, and the minimum with the starting 64 keeps the
      // result at 64.
      if (enter) result = std::min(result, StepsToCentre<OverEmptyOnly>(board, n, cache, memo, depth + 1) + 1);
    }
  memo[square] = static_cast<std::int8_t>(result);
  return static_cast<std::uint8_t>(result);
}

// The parent's checker square when the board was reached by a pass from a
// parent in which that king was in check; -1 otherwise.
int CheckerSquareBeforePass(const TChessboard* board, bool blackKing) {
  const TChessboard* parent = board->m_pParent;
  // A null last move marks the board as reached by a pass; after a real move the parent's checker
  // says nothing about this position.
  if (parent == nullptr || !board->m_LastMove.IsNull()) return -1;
  const std::int8_t checker = blackKing ? parent->m_cBlackKingChecker : parent->m_cWhiteKingChecker;
  return checker >= 0 && checker < 64 ? checker : -1;
}

std::uint8_t CountMovableWhiteMenToMove(TChessboard* board) {
  const int parentChecker = CheckerSquareBeforePass(board, true);
  const bool listNotEmpty =
      board->m_pSearchContext != nullptr &&
      static_cast<std::int8_t>(board->m_pSearchContext->m_State->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount) >
          0;
  std::uint8_t count = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsWhite(board->m_ucSquares[s])) continue;
    // The rank limit keeps s + 8 on the board. A man facing a Black pawn that a blocked figure
    // guards is left out altogether, even if it has other moves.
    if (RankOf(s) < 6 && board->m_ucSquares[s + 8] == BLACK_PAWN && listNotEmpty &&
        IsSquareGuardedByBlockedFigure(board, s + 8))
      continue;
    if (s == parentChecker) {
      ++count;
      continue;
    }
    TMove moves[FIGURE_MOVES_CAPACITY];
    std::uint8_t n = GenerateWhiteFigureMoves(board, s, moves);
    // A man whose only generated move goes to a kept-blocked square is not counted if the Black
    // piece there cannot move and a Black man other than the king covers the square.
    if (n == 1 && (board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) != 0) {
      const int to = moves[0].m_ucTo;
      bool listed = false;
      for (const std::uint8_t k : board->m_ucKeptBlockedSquares) listed = listed || k == to;
      if (listed && !CanBlackPieceMove(board, FileOf(to), RankOf(to)) &&
          IsSquareAttackedByBlackWithoutKing(board, FileOf(to), RankOf(to)))
        continue;
    }
    if (n > 0 && DropIllegalWhiteMoves(board, moves, n) > 0) ++count;
  }
  return count;
}

}  // namespace

bool FindWhiteManToInterpose(const TChessboard* board, int file, int rank, std::uint8_t* out) {
  const int s = SquareAt(file, rank);
  const auto& sq = board->m_ucSquares;
  // A pawn directly below the square also bars the double step, so if its pin forbids the move the
  // search goes on to the pieces. Rank 2 is the lowest a White pawn can step onto.
  if (rank >= 2 && sq[s - 8] == WHITE_PAWN) {
    if (PinRuleAllowsWhiteMove(board, s - 8, s)) return Found(out, s - 8);
  } else if (rank == 3 && sq[s - 8] == EMPTY && sq[s - 16] == WHITE_PAWN && PinRuleAllowsWhiteMove(board, s - 16, s)) {
    return Found(out, s - 16);
  }
  const std::uint8_t* c = board->m_ucFigureCounts;
  // With valid lists only the listed squares are tried and the rays are not scanned. The two ways
  // test the kinds in a different order, so with several candidates they may report different men.
  if (board->m_bWhiteListsValid) {
    for (int i = 0; i < c[FC_WHITE_KNIGHTS] && i < 2; ++i) {
      const int k = board->m_ucWhiteKnights[i];
      const int df = board_geometry::Abs(FileOf(k) - file), dr = board_geometry::Abs(RankOf(k) - rank);
      // The product of the two distances is 2 only for 1 and 2, which is exactly a knight's step.
      if (df * dr == 2 && PinRuleAllowsWhiteMove(board, k, s)) return Found(out, k);
    }
    if (c[FC_WHITE_QUEENS] > 0 && ListedPieceInterposes(board, board->m_ucWhiteQueen, s, true, true, out)) return true;
    for (int i = 0; i < c[FC_WHITE_ROOKS] && i < 2; ++i)
      if (ListedPieceInterposes(board, board->m_ucWhiteRooks[i], s, true, false, out)) return true;
    for (int i = 0; i < c[FC_WHITE_BISHOPS] && i < 2; ++i)
      if (ListedPieceInterposes(board, board->m_ucWhiteBishops[i], s, false, true, out)) return true;
    return false;
  }
  for (const TStep& step : KNIGHT_STEPS) {
    const int f = file + step.df, r = rank + step.dr;
    if (!OnBoard(f, r)) continue;
    const int k = SquareAt(f, r);
    if (sq[k] == WHITE_KNIGHT && PinRuleAllowsWhiteMove(board, k, s)) return Found(out, k);
  }
  if (c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS] > 0)
    for (const TStep& step : DIAGONAL_STEPS_NE_SE_NW_SW)
      if (SliderOnRayInterposes(board, s, step.df, step.dr, WHITE_BISHOP_OR_QUEEN, out)) return true;
  if (c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] > 0)
    for (const TStep& step : LINE_STEPS_S_N_W_E)
      if (SliderOnRayInterposes(board, s, step.df, step.dr, WHITE_ROOK_OR_QUEEN, out)) return true;
  return false;
}

std::uint8_t AppendWhiteKingMovesToOpposition(const TChessboard* board, TMove* list, std::uint8_t count) {
  TMove moves[FIGURE_MOVES_CAPACITY];
  const int n = GenerateWhiteKingMoves(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank, moves);
  // Duplicates are sought only among the moves present on entry; the appended ones come from a
  // single generation and are not compared with each other.
  const int onEntry = count;
  const int king = board->BlackKingSquare();
  for (int i = 0; i < n && count < MAX_MOVES; ++i) {
    if (KingDistance(moves[i].m_ucTo, king) != 2) continue;
    bool listed = false;
    for (int j = 0; j < onEntry && !listed; ++j) listed = MovesEqual(list[j], moves[i]);
    if (!listed) list[count++] = MakeMove(moves[i].m_ucFrom, moves[i].m_ucTo, moves[i].PromotionKind());
  }
  return count;
}

std::uint8_t KeepCapturesNearBlackKing(const TChessboard* board, TMove* list, std::uint8_t count) {
  // Running from the end means that closing a gap moves only entries already judged, so none is
  // skipped and the order is kept.
  for (int i = count - 1; i >= 0; --i) {
    const int to = list[i].m_ucTo;
    // The board is still as it was before the move, so the destination holds the man to be
    // captured, and it is that man's reach that is tested.
    if (KindOf(board->m_ucSquares[to]) >= KIND_BISHOP && DoesFigureReachBlackKingZone(board, to)) continue;
    for (int j = i + 1; j < count; ++j) list[j - 1] = list[j];
    --count;
  }
  return count;
}

std::uint8_t CountMovableWhiteMen(TChessboard* board) {
  if (board->IsWhiteToMove()) return CountMovableWhiteMenToMove(board);
  TChessboard* pass = MakeBlackPassOnChildSlot(board);
  // A pass that cannot be made gives 0, which the caller cannot tell from a count of no movable
  // men.
  return pass == nullptr ? 0 : CountMovableWhiteMenToMove(pass);
}

std::uint8_t FindMovableBlackFigure(TChessboard* board) {
  if (board->IsWhiteToMove()) {
    TChessboard* pass = MakeWhitePassOnChildSlot(board);
    // The recursion goes one level deep, because after the pass Black is to move.
    return pass == nullptr ? 0 : FindMovableBlackFigure(pass);
  }
  const int parentChecker = CheckerSquareBeforePass(board, false);
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (!IsBlack(code) || code == BLACK_KING || code == BLACK_PAWN) continue;
    bool movable = s == parentChecker;
    if (!movable) {
      TMove moves[FIGURE_MOVES_CAPACITY];
      const std::uint8_t n = GenerateBlackFigureMoves(board, s, moves);
      movable = n > 0 && DropIllegalBlackMoves(board, moves, n) > 0;
    }
    if (movable) {
      // Besides the yes or no, the square found is recorded in the search state, so the call has a
      // lasting effect whenever a search context is attached.
      if (board->m_pSearchContext != nullptr)
        NoteMovableBlackFigure(board->m_pSearchContext->m_State->m_HeuristicLine.m_Mobility, s);
      return 1;
    }
  }
  return 0;
}

std::uint8_t CountKingStepsToCentreFrom(TChessboard* board, int square, std::uint8_t* attackCache, std::int8_t* memo,
                                        int depth) {
  // This form lets the walk enter a White-held square on the step out of depth 1, so the depth
  // passed in changes the result as well as the attack test.
  return StepsToCentre<false>(board, square, attackCache, memo, depth);
}

std::uint8_t CountKingStepsToCentreOverEmpty(TChessboard* board, int square, std::uint8_t* attackCache,
                                             std::int8_t* memo, int depth) {
  // Here White men block at every depth. Memo values from the other form must not be reused, since
  // they may rest on steps onto White men.
  return StepsToCentre<true>(board, square, attackCache, memo, depth);
}
