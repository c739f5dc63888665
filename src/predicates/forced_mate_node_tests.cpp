/*
 * Scans one position to answer the questions a forced-mate node asks of it. The repetition test
 * takes the capture recorded in the search context and compares the board, that square left out,
 * with the root and with earlier boards on the node stack. The blocked tests look at the last move
 * and the parent board first, then walk over every Black officer until one is found free.
 */
#include "predicates/forced_mate_node_tests.h"

#include <cstring>

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/figure_counts.h"
#include "board/search_context.h"
#include "predicates/black_figure_first_step.h"
#include "predicates/special_heuristic_services.h"

namespace {

// Serves as a lower bound, not as a bishop test, so its users depend on the numeric order of the
// figure codes.
constexpr TFigureCode FIRST_OFFICER_CODE = BLACK_BISHOP;  // 0x84
// Kept ascending, because the loop over it stops at the first entry beyond the plies played.
constexpr int REPETITION_PLIES_AFTER_ROOT[] = {2, 4, 6};

bool IsOffEdge(int square) {
  const int f = FileOf(square), r = RankOf(square);
  return f > 0 && f < 7 && r > 0 && r < 7;
}

int WhiteCaptures(const TChessboard* board) {
  return (board->m_ucPlayFlags & PF_WHITE_CAPTURES) >> PF_WHITE_CAPTURES_SHIFT;
}
int BlackCaptures(const TChessboard* board) {
  return (board->m_ucPlayFlags & PF_BLACK_CAPTURES) >> PF_BLACK_CAPTURES_SHIFT;
}

// Compares men only; the side to move and the play flags are left out.
bool SameSquaresBut(const TChessboard* a, const TChessboard* b, int skipped) {
  for (const int s : board_geometry::kAllSquares)
    if (s != skipped && a->m_ucSquares[s] != b->m_ucSquares[s]) return false;
  return true;
}

// Every neighbour of the officer's kind on the board holds a Black man other
// than the king.
bool IsBoxedIn(const TChessboard* board, int square, TFigureCode code) {
  const int f = FileOf(square), r = RankOf(square);
  const auto held = [&](int df, int dr) {
    // A neighbour off the board counts as held, so a bishop on a1 is boxed in by a single Black
    // man on b2.
    if (!OnBoard(f + df, r + dr)) return true;
    const TFigureCode n = board->m_ucSquares[SquareAt(f + df, r + dr)];
    return IsBlack(n) && n != BLACK_KING;
  };
  return !AnyFirstStepOf(code, [&held](int df, int dr) { return !held(df, dr); });
}

}  // namespace

bool IsRepetitionButForCapturedPawn(const TChessboard* board) {
  if (WhiteCaptures(board) != 1 || BlackCaptures(board) != 0) return false;
  const TSearchContext* context = board->m_pSearchContext;
  if (context == nullptr) return false;
  const TSearchStatePlain& state = context->m_State.m_Plain;
  if (state.m_Line.m_ucWhiteCapturedCodes[0] != BLACK_PAWN) return false;
  const int s = state.m_Line.m_ucWhiteCaptureSquares[0];
  // With the king on g8, a pawn taken on f7 passes (distance 1) and one on e5 fails; a pawn taken
  // on b2 passes wherever the king is.
  if (KingDistance(s, board->BlackKingSquare()) >= 2 && s >= A3) return false;
  const TChessboard* root = state.m_Line.m_pRootNode;
  if (root != nullptr && SameSquaresBut(board, root, s)) return true;
  const int played = board->m_usRootPlies - board->m_usPliesLeft;
  if (played < 2) return false;
  for (const int k : REPETITION_PLIES_AFTER_ROOT) {
    if (played < k) break;
    // With 10 root plies and 5 played, k = 2 reads slot 9, k = 4 reads slot 7, and k = 6 ends the
    // loop.
    const int slot = board->m_usRootPlies - k + 1;
    if (slot < 0 || slot >= NODE_STACK_SIZE) continue;
    const TChessboard* earlier = &context->m_pNodeStack[slot];
    if (WhiteCaptures(earlier) != 0 || BlackCaptures(earlier) != 0) continue;
    if (SameSquaresBut(earlier, board, s)) return true;
  }
  return false;
}

void CollectOffEdgeSquaresOfFigure(const TChessboard* board, TOffEdgeSquares& list, TFigureCode code) {
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == code && IsOffEdge(s)) list.Add(static_cast<std::uint8_t>(s));
}

std::uint8_t CountUnlistedBlackPiecesOffEdge(const TChessboard* board) {
  TOffEdgeSquares list;
  list.Clear();
  for (const TFigureCode code : {BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT})
    CollectOffEdgeSquaresOfFigure(board, list, code);
  int count = list.m_ucCount;
  const int listed = board->m_pSearchContext != nullptr
                         ? static_cast<std::int8_t>(
                               board->m_pSearchContext->m_State->m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount)
                         : 0;
  // A listed square that is empty or on the edge takes nothing off, since only collected squares
  // are subtracted.
  for (int i = 0; i < listed && i < 8; ++i)
    if (list.Contains(board->m_ucKeptBlockedSquares[i])) --count;
  return static_cast<std::uint8_t>(count);
}

bool LastCaptureLeftBlackPiecesBlocked(TChessboard* board) {
  const TChessboard* parent = board->m_pParent;
  // The parent still shows what stood on the destination square, which is the man just taken.
  if (parent == nullptr || parent->m_ucSquares[board->m_LastMove.m_ucTo] < FIRST_OFFICER_CODE) return false;
  return CountBlackOfficers(board) == 0 || AllBlackPiecesBlocked(board);
}

bool AllBlackPiecesBlocked(TChessboard* board) {
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (code != BLACK_BISHOP && code != BLACK_ROOK && code != BLACK_QUEEN && code != BLACK_KNIGHT) continue;
    // A knight needs only this test; the other officers must also pass the one below.
    if (!IsBoxedIn(board, s, code)) return false;
    // A boxing man that can step aside frees the figure.
    if (code != BLACK_KNIGHT && CanBoxingBlackManMove(board, s)) return false;
  }
  return true;
}

// Not the exact opposite of AllBlackPiecesBlocked: without officers that one gives true and this
// one false.
bool CanAnyBlackPieceMove(TChessboard* board) {
  if (CountBlackOfficers(board) == 0) return false;
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] < FIRST_OFFICER_CODE) continue;
    if (CanBlackFigureMove(board, static_cast<std::int8_t>(FileOf(s)), static_cast<std::int8_t>(RankOf(s))))
      return true;
  }
  return false;
}
