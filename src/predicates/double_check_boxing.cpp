#include "predicates/double_check_boxing.h"

#include "board/board_geometry.h"
#include "board/knight_tables.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/short_square_list.h"
#include "board/square_attacks.h"
#include "predicates/line_exposure.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_checking_moves.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

constexpr int kBoxedLimit = 3;  // flight squares at which the king is no longer boxed
constexpr int kCandidateCapacity = 250;

using board_geometry::OnOneDiagonal;

// A White pawn two ranks below the king with a legal diagonal capture that
// lands next to the king's file (and so checks).
bool PawnCanCaptureIntoCheck(TChessboard* board, int s, int k) {
  const TFigureCode* sq = board->m_ucSquares;
  const int f = FileOf(s), r = RankOf(s);
  if (RankOf(k) != r + 2) return false;
  for (const int df : {-1, 1}) {
    const int tf = f + df;
    if (tf < 0 || tf > 7 || Abs(tf - FileOf(k)) != 1) continue;
    const int t = SquareAt(tf, r + 1);
    if (IsBlack(sq[t]) && sq[t] != BLACK_KING && PinRuleAllowsWhiteMove(board, s, t)) return true;
    // En passant of a pawn that has just made its double step beside.
    const int beside = SquareAt(tf, r);
    const TMove last = board->m_LastMove;
    if (r == 4 && sq[t] == EMPTY && sq[beside] == BLACK_PAWN && board->m_pParent != nullptr &&
        last.m_ucFrom == beside + 16 && last.m_ucTo == beside &&
        !ExposesWhiteKingOnLine(board, f, r, tf, r + 1, beside))
      return true;
  }
  return false;
}

// Step 2: the White men standing alone between the Black king and a White
// line piece on its line. The eight lines from the king are scanned.
void CollectFrontMen(TChessboard* board, TShortSquareList& front) {
  const int k = board->BlackKingSquare();
  const TFigureCode* sq = board->m_ucSquares;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (!df && !dr) continue;
      const int first = board_geometry::FirstManOnRay(board, FileOf(k), RankOf(k), df, dr);
      if (first < 0 || !IsWhite(sq[first]) || sq[first] == WHITE_KING) continue;
      const TFigureCode mask = df && dr ? WHITE_BISHOP_OR_QUEEN : WHITE_ROOK_OR_QUEEN;
      if (!board_geometry::RayEndsOnSlider(board, FileOf(first), RankOf(first), df, dr, mask)) continue;
      // Men that cannot check by themselves once off the line are left out.
      if (sq[first] == WHITE_BISHOP && SquareColor(first) != SquareColor(k)) continue;
      if (sq[first] == WHITE_PAWN && RankOf(first) != 6 && !PawnCanCaptureIntoCheck(board, first, k)) continue;
      front.Add(static_cast<std::uint8_t>(first));
    }
}

// Whether the move of the man on s to t checks by the man itself.
bool ChecksByItself(const TChessboard* board, int s, int t, int k) {
  switch (board->m_ucSquares[s]) {
    case WHITE_PAWN:
      return RankOf(t) == 7 || (RankOf(t) == RankOf(k) - 1 && Abs(FileOf(t) - FileOf(k)) == 1);
    case WHITE_KNIGHT:
      return IsKnightJump(t, k);
    case WHITE_BISHOP:
      return OnOneDiagonal(t, k) && board_geometry::IsWalkClear(board, t, k);
    case WHITE_ROOK:
      return t != k && (FileOf(t) == FileOf(k) || RankOf(t) == RankOf(k)) && board_geometry::IsWalkClear(board, t, k);
    case WHITE_QUEEN:
      return t != k && board_geometry::AreAligned(t, k) && board_geometry::IsWalkClear(board, t, k);
    default:
      return false;
  }
}

// Step 3: the front man's moves that check by themselves, then (for any front
// man but a queen) the rest of its moves.
int AppendCandidates(const TChessboard* board, int s, TMove* out, int room) {
  const int k = board->BlackKingSquare();
  TMove moves[32];
  const int n = GenerateWhiteFigureMoves(board, s, moves);
  int count = 0;
  for (int i = 0; i < n && count < room; ++i)
    if (ChecksByItself(board, s, moves[i].m_ucTo, k)) out[count++] = moves[i];
  if (board->m_ucSquares[s] == WHITE_QUEEN) return count;
  const int checking = count;
  for (int i = 0; i < n && count < room; ++i) {
    bool listed = false;
    for (int j = 0; j < checking && !listed; ++j) listed = MovesEqual(out[j], moves[i]);
    if (!listed) out[count++] = moves[i];
  }
  return count;
}

}  // namespace

bool HasDoubleCheckBoxingBlackKing(TChessboard* board) {
  // Step 1: not while White is in double check, nor without a White line piece.
  const auto* c = board->m_ucFigureCounts;
  if (board->m_cWhiteKingChecker == CHECKER_DOUBLE || c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] == 0)
    return false;
  // The answer needs Black's king steps made after White's move.
  if (board->m_usPliesLeft < 2) return false;

  // Steps 2 to 4: the front men and their candidate moves, the checking ones first.
  TShortSquareList front{};
  CollectFrontMen(board, front);
  TMove candidates[kCandidateCapacity];
  int count = 0;
  for (const std::uint8_t s : front)
    count += AppendCandidates(board, s, candidates + count, kCandidateCapacity - count);
  if (count == 0) return false;

  // Steps 5 to 7: a double check that boxes the king in, even after each of its steps to a square free and unguarded
  // before the move.
  for (int i = 0; i < count; ++i) {
    TChessboard* child = ChildSlotOf(board);
    *child = *board;
    child->m_pParent = board;
    TMove move = candidates[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED || child->m_cBlackKingChecker != CHECKER_DOUBLE ||
        CountBlackKingFlightsKingLifted(child) >= kBoxedLimit)
      continue;
    const int k = child->BlackKingSquare();
    bool spoiled = false;
    for (int df = -1; df <= 1 && !spoiled; ++df)
      for (int dr = -1; dr <= 1 && !spoiled; ++dr) {
        const int f = FileOf(k) + df, r = RankOf(k) + dr;
        if ((!df && !dr) || !OnBoard(f, r)) continue;
        // Only squares free and unguarded before White's move are tried.
        if (board->m_ucSquares[SquareAt(f, r)] != EMPTY || IsSquareAttackedByWhite(board, f, r)) continue;
        TChessboard* reply = ChildSlotOf(child);
        *reply = *child;
        reply->m_pParent = child;
        TMove step = MakeMove(k, SquareAt(f, r));
        if (MakeBlackMove(reply, step, false) == MAKE_MOVE_REFUSED) continue;
        spoiled = CountBlackKingFlightsKingLifted(reply) >= kBoxedLimit;
      }
    if (!spoiled) return true;
  }
  return false;
}

bool HasWhiteCheckLeavingKingBoxed(TChessboard* board) {
  if (board->m_usPliesLeft < 2) return false;
  TMove checks[MAX_MOVES];
  const int count = GenerateWhiteCheckingMoves(board, checks);
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    TMove move = checks[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED || child->m_cBlackKingChecker == CHECKER_NONE) continue;
    if (EveryBlackReplyPasses(child,
                              [](TChessboard* after) { return CountBlackKingFlightsKingLifted(after) < kBoxedLimit; }))
      return true;
  }
  return false;
}
