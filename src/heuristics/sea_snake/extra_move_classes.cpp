/*
 * Adds particular kinds of White moves to a caller's list and asks whether White has a short mate.
 * The list functions write from the given count, stop at MAX_MOVES and return the new count, so
 * their calls can be chained on one array. Checking captures and the indicated men's moves are
 * first tried on a child board and judged there; the rook's moves go in as generated. Both mate
 * probes hold a TSeaSnakeOff while they search.
 */
#include "heuristics/sea_snake/extra_move_classes.h"

#include <algorithm>

#include "board/attacker_list_variants.h"
#include "board/board_geometry.h"
#include "board/move_generators.h"
#include "heuristics/sea_snake/node_pattern.h"
#include "problem/chess_problem.h"
#include "search/indicated_men.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two.h"
#include "search/quicker_mate_probes.h"

namespace sea_snake {

namespace {

// Black, checked after the capture, answers only with moves that the
// figure's return check takes back.
bool EveryEvasionCycles(TChessboard* child, TMove capture) {
  TMove evasions[MAX_MOVES + FIGURE_MOVE_ROOM];
  // With no legal evasion the loop is skipped and the result is true, so a capture that leaves
  // Black without a move is listed too.
  const int n = ListLegalBlackMoves(child, evasions);
  for (int i = 0; i < n; ++i) {
    const TMove e = evasions[i];
    if (child->m_ucSquares[e.m_ucTo] != EMPTY) return false;
    bool doubtful = false;
    TChessboard* after = TryBlackMove(child, e, &doubtful);
    if (doubtful || after == nullptr) return false;
    TChessboard* back = TryWhiteMove(after, MakeMove(capture.m_ucTo, capture.m_ucFrom));
    if (back == nullptr || back->m_cBlackKingChecker == CHECKER_NONE) continue;
    TMove replies[MAX_MOVES + FIGURE_MOVE_ROOM];
    const int r = ListLegalBlackMoves(back, replies);
    // The way back must be forced: with e from 60 to 61, the single legal reply has to be 61 to
    // 60.
    if (r != 1 || replies[0].m_ucFrom != e.m_ucTo || replies[0].m_ucTo != e.m_ucFrom) return false;
  }
  return true;
}

// The White man's moves (its evasions in check).
int MovesOfWhiteMan(const TChessboard* board, int square, TMove* out) {
  if (board->m_cWhiteKingChecker == CHECKER_NONE) return GenerateWhiteFigureMoves(board, square, out);
  TMove all[MAX_MOVES + FIGURE_MOVE_ROOM];
  const int n = ListAllWhiteMoves(board, all);
  int count = 0;
  for (int i = 0; i < n; ++i)
    if (all[i].m_ucFrom == square) out[count++] = all[i];
  return count;
}

bool IsListed(const TMove* moves, int count, TMove move) {
  for (int i = 0; i < count; ++i)
    if (MovesEqual(moves[i], move)) return true;
  return false;
}

// After the White man's move, a Black man it watched, still on its square,
// reaches a square the man kept from it that no White man guards now.
bool GivesUpGuardDuty(const TChessboard* child, const TIndicatedBlackMen& men) {
  for (const auto& [black, kept] : men) {
    // The range test comes first because black indexes the board. A watched man that was captured
    // or stands elsewhere no longer counts.
    if (black >= 64 || !IsBlack(child->m_ucSquares[black]) || CurrentSquareOfIndicatedMan(child, black) != black)
      continue;
    TMove moves[MAX_MOVES + FIGURE_MOVE_ROOM];
    const int n = GenerateBlackFigureMoves(child, black, moves);
    for (const std::uint8_t u : kept) {
      bool reached = false;
      for (int i = 0; i < n && !reached; ++i) reached = moves[i].m_ucTo == u;
      std::uint8_t guard = NO_SQUARE;
      // A kept square that lost its guard does no harm while this man cannot go there. One reached
      // square without a White defender is enough to reject the move.
      if (reached && !FindWhiteDefenderOfSquare(child, FileOf(u), RankOf(u), &guard)) return true;
    }
  }
  return false;
}

}  // namespace

int AppendCheckingPawnCaptureCycles(TChessboard* board, int count, TMove* out) {
  TMove moves[MAX_MOVES + FIGURE_MOVE_ROOM];
  const int n = ListAllWhiteMoves(board, moves);
  for (int i = 0; i < n && count < MAX_MOVES; ++i) {
    const TMove m = moves[i];
    const std::uint8_t kind = KindOf(board->m_ucSquares[m.m_ucFrom]);
    // The cycle test moves the capturer back to its origin, which a pawn could never do.
    if (kind == KIND_KING || kind == KIND_PAWN || board->m_ucSquares[m.m_ucTo] != BLACK_PAWN) continue;
    TChessboard* child = TryWhiteMove(board, m);
    if (child == nullptr || child->m_cBlackKingChecker == CHECKER_NONE) continue;
    if (EveryEvasionCycles(child, m)) out[count++] = m;
  }
  return count;
}

int AppendIndicatedPieceMoves(TChessboard* board, int count, TMove* out) {
  const TChessProblem* problem = ProblemOf(board);
  if (problem == nullptr || !problem->m_mapIndicationSquares) return count;
  for (const auto& [named, men] : *problem->m_mapIndicationSquares) {
    if (named >= 64) continue;
    // The map is keyed by a square that may no longer hold the man, so his present square is
    // looked up first.
    const std::uint8_t now = CurrentSquareOfIndicatedMan(board, static_cast<int>(named));
    if (now == NO_SQUARE || !IsWhite(board->m_ucSquares[now])) continue;
    TMove moves[MAX_MOVES + FIGURE_MOVE_ROOM];
    const int n = MovesOfWhiteMan(board, now, moves);
    for (int i = 0; i < n && count < MAX_MOVES; ++i) {
      const TMove m = moves[i];
      // The comparison covers moves added in this loop as well, so two map entries that lead to
      // the same man add nothing twice.
      if (IsListed(out, count, m)) continue;
      TChessboard* child = TryWhiteMove(board, m);
      if (child == nullptr || GivesUpGuardDuty(child, men)) continue;
      out[count++] = m;
    }
  }
  return count;
}

int AppendFirstRankRookMoves(TChessboard* board, int rookSquare, int count, TMove* out) {
  if (board->m_ucSquares[rookSquare] != WHITE_ROOK) return count;
  TMove rook[FIGURE_MOVE_ROOM];
  const int n = GenerateWhiteFigureMoves(board, rookSquare, rook);
  for (int i = 0; i < n && count < MAX_MOVES; ++i)
    if (std::none_of(out, out + count, [&](const TMove& m) { return MovesEqual(m, rook[i]); })) out[count++] = rook[i];
  return count;
}

bool ProbePromotionShuttleMate(TChessboard* board) {
  // The guard needs a name: an unnamed temporary would be destroyed at the semicolon, before the
  // search starts.
  TSeaSnakeOff off(board);
  return LookForQuickerMate<7>(board);
}

bool TryShortMateByPlies(TChessboard* board) {
  TSeaSnakeOff off(board);
  // A mate in n moves takes 2n - 1 plies, so 3 plies left ask for a mate in two. Even counts and
  // counts above 11 reach the default and give false.
  switch (board->m_usPliesLeft) {
    case 1:
      return IsWhiteMateInOne(board);
    case 3:
      return IsWhiteMateInTwo(board);
    case 5:
      return LookForQuickerMate<5>(board);
    case 7:
      return LookForQuickerMate<7>(board);
    case 9:
      return LookForQuickerMate<9>(board);
    case 11:
      return LookForQuickerMate<11>(board);
    default:
      // No rule gives the tests of White's evasions against a pinned Black
      // mover, so no short mate is shown this way.
      return false;
  }
}

}  // namespace sea_snake
