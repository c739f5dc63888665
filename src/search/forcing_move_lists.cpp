/*
 * Finds White moves that force a short mate by making White moves and Black replies on child
 * boards. The two listing functions share a template: a move is kept when every reply passes, by a
 * shortcut for replies heading back to the origin of Black's last move, or by the final test given
 * as template argument. The mate-in-four search runs its own loop without those shortcuts and
 * leaves its first mating move in the search state.
 */
#include "search/forcing_move_lists.h"

#include "board/board_geometry.h"
#include "board/heuristics_entry_calls.h"
#include "board/line_rights.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/pawn_move_or_capture.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "search/black_defence_probes.h"
#include "search/kept_white_moves.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"
#include "search/quicker_mate_depth.h"
#include "search/short_mate_register.h"
#include "search/solve_state.h"

namespace {

constexpr std::uint16_t kMateInFourPlies = 7;

// Black's castlings as the line allows them.
std::uint8_t BlackCastling(const TChessboard* board) {
  return CastlingRightsFromHistory(board) & (CASTLE_BLACK_SHORT | CASTLE_BLACK_LONG);
}

// Equal men on every square are not enough: castling rights come from the line's history, so
// boards that look alike can still differ.
bool SamePosition(const TChessboard* a, const TChessboard* b) {
  for (const int s : board_geometry::kAllSquares)
    if (a->m_ucSquares[s] != b->m_ucSquares[s]) return false;
  return BlackCastling(a) == BlackCastling(b);
}

// Step 3.1: the reply takes Black's last move back. 1 when it repeats a
// position of the line (the White move fails), 0 when it is to be ignored.
bool ReversalRepeats(const TChessboard* grandchild) {
  const TChessboard* child = grandchild->m_pParent;
  const TChessboard* board = child->m_pParent;
  const TChessboard* previous = board->m_pParent;
  // The nearest position the reply can restore lies four plies back: after a White move, Ra8-b8,
  // another White move and Rb8-a8, it is the board before the first of them. A shorter line cannot
  // repeat.
  if (previous == nullptr || previous->m_pParent == nullptr) return false;
  if (WasPawnMoveOrCapture(grandchild) || WasPawnMoveOrCapture(child) || WasPawnMoveOrCapture(board) ||
      WasPawnMoveOrCapture(previous))
    return false;
  const std::uint16_t stipulated = StipulatedPlies(grandchild);
  for (const TChessboard* earlier = previous->m_pParent; earlier != nullptr;) {
    // The first equal position ends the walk, and counts as a repetition only when its plies left
    // are nonzero and within the stipulated number.
    if (SamePosition(grandchild, earlier)) return earlier->m_usPliesLeft != 0 && earlier->m_usPliesLeft <= stipulated;
    // Two plies further back, through moves without pawns and captures.
    const TChessboard* between = earlier->m_pParent;
    if (between == nullptr || between->m_pParent == nullptr) break;
    if (WasPawnMoveOrCapture(earlier) || WasPawnMoveOrCapture(between)) break;
    earlier = between->m_pParent;
  }
  return false;
}

template <bool (*FinalTest)(TChessboard*)>
bool EveryReplyAllowsMate(TChessboard* board, TChessboard* child) {
  const TMove previous = board->m_LastMove;
  const bool hasPrevious = board->m_pParent != nullptr && !previous.IsNull();
  // Without a legal reply only a mate counts; a stalemate forces nothing.
  return EveryBlackReplyPasses(child, [&](TChessboard* grandchild, TMove reply) {
    // After Black's last move a8-b8, the reply b8-a8 passes here without a mate search, unless it
    // repeats a position.
    if (hasPrevious && reply.m_ucFrom == previous.m_ucTo && reply.m_ucTo == previous.m_ucFrom)
      return !ReversalRepeats(grandchild);
    // Another man enters the vacated square, such as a knight c7-a8 after a8-b8. It passes when
    // the probe finds no avoiding move; otherwise the final test decides.
    if (hasPrevious && reply.m_ucTo == previous.m_ucFrom && grandchild->m_usPliesLeft > 1) {
      const bool seaSnake = (grandchild->m_uiSpecialHeuristics & SH_SEASNAKE) != 0;
      if ((seaSnake ? BlackPieceHasMoveAvoidingMateInTwo(grandchild)
                    : BlackPieceHasMoveAvoidingMateInOne(grandchild)) == 0)
        return true;
    }
    return FinalTest(grandchild);
  });
}

template <bool (*FinalTest)(TChessboard*)>
std::uint8_t ListForcingMoves(TChessboard* board, TMove* out) {
  return KeepWhiteMovesPassing<true>(
      board, out, [board](TChessboard* child) { return EveryReplyAllowsMate<FinalTest>(board, child); });
}

bool QuickerMateAtDepthSetting(TChessboard* b) { return LookForQuickerMateWithDepthSetting(b); }

// After a Black reply: a mate within `depth` plies (5, 3 or 1).
bool MateAfterReply(TChessboard* b, int depth) {
  if (depth >= 5) return IsWhiteMateInThree(b);
  if (depth == 3) return IsWhiteMateWithinTwoMoves(b);
  // A search of one ply arrives with depth -1 and fails here, so any legal reply escapes.
  return depth == 1 && IsWhiteMateInOne(b);
}

}  // namespace

std::uint8_t ListWhiteMovesForcingMateInThree(TChessboard* board, TMove* out) {
  return ListForcingMoves<IsWhiteMateWithinTwoMoves>(board, out);
}

std::uint8_t ListWhiteMovesForcingQuickerMate(TChessboard* board, TMove* out) {
  return ListForcingMoves<QuickerMateAtDepthSetting>(board, out);
}

std::uint8_t FindMateInFourMove(TChessboard* board) {
  // With fewer than 7 plies the same search runs at the plies left, so that
  // the move reported always belongs to the answer.
  const std::uint16_t plies = board->m_usPliesLeft;
  if (plies == 0) return 0;
  int searched = plies < kMateInFourPlies ? plies : kMateInFourPlies;
  // White makes both the first and the last ply, so an even count drops by one: with 6 plies left
  // 5 are searched, and replies are tested at depth 3. Zero must return earlier, or this would
  // give -1.
  if ((searched & 1) == 0) --searched;
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board, moves);
  bool doubtful = false;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    TMove replies[MAX_MOVES];
    int kept = ListBlackRepliesOfSide(child, replies);
    const TReplyScore scored = ScoreBlackReplies<TReplyScorerForm::ReducedForcedMate, false>(child, kept, replies);
    if (scored.m_Verdict != TReplyVerdict::Kept) {
      doubtful = true;
      continue;
    }
    kept = scored.m_iKept;
    bool replyMade = false, escapes = false;
    for (int j = 0; j < kept && !escapes; ++j) {
      TChessboard* after = CopyIntoChildSlot(child);
      if (after == nullptr) {
        escapes = true;
        break;
      }
      const std::uint8_t made = MakeBlackMove(after, replies[j], false);
      if (made == MAKE_MOVE_REFUSED) continue;
      if (made == MAKE_MOVE_DOUBTFUL) {
        doubtful = true;
        escapes = true;
        break;
      }
      replyMade = true;
      escapes = !MateAfterReply(after, searched - 2);
    }
    // Refused replies do not set replyMade, so a list of illegal replies counts as none. The White
    // move then wins only if Black is in check; otherwise it is stalemate.
    if (escapes || (!replyMade && child->m_cBlackKingChecker < 0)) continue;
    if (searched == kMateInFourPlies) short_mate_register::StoreVerdict(board, kMateInFourPlies, true);
    board->m_pSearchContext->m_State->m_Line.m_FoundWhiteMove = move;
    return 1;
  }
  // One mating move proves the positive verdict despite earlier doubts, but the negative needs
  // every move settled. A shorter search is not stored, since failing to mate in three does not
  // exclude four.
  if (!doubtful && searched == kMateInFourPlies) short_mate_register::StoreVerdict(board, kMateInFourPlies, false);
  return 0;
}
