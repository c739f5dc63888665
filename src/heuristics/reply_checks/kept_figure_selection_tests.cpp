/*
 * Answers questions about a single Black man by geometry first and by trial moves where geometry
 * is not enough. The neighbour, key-line and enclosed-rook tests read only occupancy, blocked
 * flags and settings, and make no move. Destination listing plays each candidate on a child board
 * and keeps those that are not refused. The forcing-line search alternates two functions: one
 * tries White's moves, the other judges Black's replies and, after a sole answer to a check, hands
 * the new position back to the first.
 */
#include "heuristics/reply_checks/kept_figure_selection_tests.h"

#include <cstdlib>

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "heuristics/common/choice_position_predicates.h"
#include "heuristics/reply_checks/capped_mate_searches.h"
#include "predicates/line_repetition.h"
#include "predicates/mate_by_checks.h"
#include "predicates/side_move_lists.h"
#include "predicates/single_defence_by_test.h"
#include "predicates/single_defences.h"
#include "search/mate_in_one.h"

namespace reply_checks {

namespace {

constexpr TStep kKnightJumps[8] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1}, {-2, 1}, {2, 1}, {-1, 2}, {1, 2}};

// The value depends on the kind alone, not the colour, and an empty square counts as 0.
int ValueOn(const TChessboard* b, int s) {
  const TFigureCode c = b->m_ucSquares[s];
  return c == EMPTY ? 0 : FigureValueByType[KindOf(c)];
}

// A reply refuted by White's short mates: in one, in two within 3 plies,
// in three by a check on the second move within 5, or by checks with
// single defences.
bool IsReplyRefuted(TChessboard* after) {
  if (IsWhiteMateInOne(after)) return true;
  if (IsMateInThreeByCheckOnSecondMoveWithin5Plies(after)) return true;
  return IsMateByChecksWithSingleDefences(after);
}

}  // namespace

bool IsSquareNextToBlockedFigure(const TChessboard* board, int file, int rank, const TBlockedFlags& blocked) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = file + df, r = rank + dr;
      // The board-edge test must come first, since it keeps an off-board file or rank from
      // indexing the 64 flags.
      if ((df == 0 && dr == 0) || !OnBoard(f, r) || blocked[SquareAt(f, r)] == 0) continue;
      const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
      // The kind is tested as a bit rather than for equality, so a man whose code carries both
      // bits matches on diagonals and on straight lines.
      if ((df != 0 && dr != 0) ? (c & KIND_BISHOP) != 0 : (c & KIND_ROOK) != 0) return true;
    }
  for (const TStep& jump : kKnightJumps) {
    const int f = file + jump.df, r = rank + jump.dr;
    if (OnBoard(f, r) && blocked[SquareAt(f, r)] != 0 && board->m_ucSquares[SquareAt(f, r)] == BLACK_KNIGHT)
      return true;
  }
  return false;
}

// Scans all blocked figures and compares distances only. No path needs checking, because each
// accepted step is a single king, bishop or rook step or a knight's jump. An empty square has
// value 0, so there the value test excludes no blocked figure.
bool IsNextToBlockedFigureOfEqualValue(const TChessboard* board, int square, const TBlockedFlags& blocked) {
  const int v = ValueOn(board, square);
  for (const int s : board_geometry::kAllSquares) {
    if (s == square || blocked[s] == 0 || ValueOn(board, s) < v) continue;
    const int df = std::abs(FileOf(s) - FileOf(square)), dr = std::abs(RankOf(s) - RankOf(square));
    switch (KindOf(board->m_ucSquares[s])) {
      case KIND_KING:
      case KIND_QUEEN:
        if (df <= 1 && dr <= 1) return true;
        break;
      case KIND_BISHOP:
        if (df == 1 && dr == 1) return true;
        break;
      case KIND_ROOK:
        if (df + dr == 1) return true;
        break;
      case KIND_KNIGHT:
        // Distances 1 and 2 add up to 3 and pass; 3 and 0 also add up to 3, which is why both must
        // be non-zero.
        if (df + dr == 3 && df != 0 && dr != 0) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

bool IsOnKeyWhiteFigureLine(const TChessboard* board, int file, int rank) {
  if ((board->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE) == 0) return false;
  const THeuristicSettings& settings = HeuristicSettingsOf(board);
  const bool rookKey = settings.m_bKeyWhiteFigureIsRook;
  const int square = SquareAt(file, rank), king = board->BlackKingSquare();
  const int df = std::abs(FileOf(king) - file), dr = std::abs(RankOf(king) - rank);
  // Straight means exactly one distance is zero, so the king's own square is neither straight nor
  // diagonal.
  const bool diagonal = df == dr && df != 0, straight = (df == 0) != (dr == 0);
  bool qualifies = false;
  // A knight qualifies against either kind of key figure, a bishop only on a straight line against
  // a rook, a rook only on a diagonal against a non-rook. Queens and pawns fall to the default and
  // never qualify.
  switch (board->m_ucSquares[square]) {
    case BLACK_KNIGHT:
      qualifies = rookKey ? straight : diagonal;
      break;
    case BLACK_BISHOP:
      qualifies = rookKey && straight;
      break;
    case BLACK_ROOK:
      qualifies = !rookKey && diagonal;
      break;
    default:
      break;
  }
  // The range test guards the geometry call against a key square that is not on the board.
  return qualifies && settings.m_ucKeyWhiteFigureSquare < 64 &&
         IsSquareBetween(square, settings.m_ucKeyWhiteFigureSquare, king);
}

// A White neighbour fails at once and an off-board one is skipped. For a rook on a8 with Black men
// on b8 and a6 and a7 empty, a7 is the one permitted gap and the result is true; were a6 empty as
// well, it would be false.
bool IsRookEnclosedByBlackMen(const TChessboard* board, int file, int rank) {
  bool emptyMet = false;
  for (const TStep& step : {TStep{-1, 0}, TStep{1, 0}, TStep{0, -1}, TStep{0, 1}}) {
    const int f = file + step.df, r = rank + step.dr;
    if (!OnBoard(f, r)) continue;
    const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
    if (IsWhite(c)) return false;
    if (c != EMPTY) continue;
    // One empty neighbour, closed by the edge or a Black man beyond it.
    const int bf = f + step.df, br = r + step.dr;
    const bool closed = !OnBoard(bf, br) || IsBlack(board->m_ucSquares[SquareAt(bf, br)]);
    if (emptyMet || !closed) return false;
    emptyMet = true;
  }
  return true;
}

bool IsBlackKnightStuck(TChessboard* board, int file, int rank) {
  const int from = SquareAt(file, rank);
  for (const TStep& jump : kKnightJumps) {
    const int f = file + jump.df, r = rank + jump.dr;
    if (!OnBoard(f, r)) continue;
    const int to = SquareAt(f, r);
    // This must precede the test for Black men, which would otherwise skip the king's square like
    // any other occupied by Black.
    if (board->m_ucSquares[to] == BLACK_KING) return false;
    if (!IsBlack(board->m_ucSquares[to]) && IsBlackKnightJumpSafe(board, from, to)) return false;
  }
  return true;
}

// With White to move the function calls itself once on a child where Black is to move. A pass is
// not possible while White is in check, so an evasion is played instead. An empty list can also
// mean that no child board was available.
TDestinations ListBlackFigureDestinations(TChessboard* board, int square) {
  TDestinations out{};
  if (board->IsWhiteToMove()) {
    if (board->m_cWhiteKingChecker == CHECKER_NONE) {
      TChessboard* pass = MakeWhitePassOnChildSlot(board);
      return pass != nullptr ? ListBlackFigureDestinations(pass, square) : out;
    }
    // After the first evasion White can make.
    SomeWhiteMovePasses(board, [&out, square](TChessboard* child) {
      out = ListBlackFigureDestinations(child, square);
      return true;
    });
    return out;
  }
  TMove moves[FIGURE_MOVE_ROOM];
  const int n = GenerateBlackFigureMoves(board, square, moves);
  for (int i = 0; i < n; ++i) {
    // Each move needs a fresh copy, because making the previous one altered the child.
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove move = moves[i];
    // A move the material rules find hopeless for White is still a move.
    if (MakeBlackMove(child, move, false) != MAKE_MOVE_REFUSED) out.Add(moves[i].m_ucTo);
  }
  return out;
}

std::uint8_t FindSingleBlackDefenceBeyondChecks(TChessboard* board, TMove* out) {
  return FindSingleBlackDefenceBy(board, out, IsReplyRefuted);
}

namespace {

// The White move made on the child starts a forcing line: out is scratch
// for the line's later moves.
bool StartsForcingLine(TChessboard* child, TMove* out) {
  TMove defence{};
  // Without a check, the move is forcing if no reply escapes the short mates, or if the only one
  // that does is made by the king.
  if (child->m_cBlackKingChecker == CHECKER_NONE) {
    const std::uint8_t r = FindSingleBlackDefenceBeyondChecks(child, &defence);
    return r == 2 || (r == 1 && defence.m_ucFrom == child->BlackKingSquare());
  }
  const std::uint8_t r = FindSingleBlackDefence(child, &defence);
  if (r == DEFENCE_NONE) return true;
  if (r != DEFENCE_SINGLE) return false;
  TChessboard* after = CopyIntoChildSlot(child);
  // The sole defence must be made in full and must not repeat an earlier position; only then is
  // White's next forcing move sought from there.
  return after != nullptr && MakeBlackMove(after, defence, false) == MAKE_MOVE_MADE && !RepeatsEarlierPosition(after) &&
         FindForcingWhiteLine(after, out);
}

}  // namespace

bool FindForcingWhiteLine(TChessboard* board, TMove* out) {
  // This bound ends the recursion when too few plies remain.
  if (board->m_usPliesLeft <= 1) return false;
  return SomeWhiteMovePasses(board, [out](TChessboard* child, TMove move) {
    // Deeper calls write their own moves to out first, and the assignment below then replaces
    // them, so the outermost call leaves the line's first move. When no line is found, out is not
    // written.
    if (!StartsForcingLine(child, out)) return false;
    *out = move;
    return true;
  });
}

}  // namespace reply_checks
