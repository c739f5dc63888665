#include "predicates/single_defences.h"

#include <cassert>

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/white_pass.h"
#include "predicates/en_prise.h"

namespace {

constexpr int MOVES_PER_MAN = 32;
constexpr std::uint16_t HORIZON_PLIES = 5;  // the single-defence horizon cap
constexpr std::uint16_t MATE_IN_TWO_PLIES = 3;

// Black's replies: every Black man's moves (and a pass in one-colour play)
// when not in check, else the evasions. At most MAX_MOVES are kept.
int ListReplies(const TChessboard* board, TMove* out) {
  if (board->m_cBlackKingChecker >= 0) return GenerateBlackEvasions(board, out);
  int count = 0;
  for (const int s : board_geometry::kAllSquares) {
    if (!IsBlack(board->m_ucSquares[s])) continue;
    TMove moves[MOVES_PER_MAN];
    const int n = GenerateBlackFigureMoves(board, s, moves);
    for (int i = 0; i < n; ++i) {
      if (count >= MAX_MOVES) {
        assert(!"reply list full");
        return count;
      }
      out[count++] = moves[i];
    }
  }
  if ((board->m_ucPlayFlags & PF_SPECIAL_RULES) != 0 && count < MAX_MOVES) {
    const int king = board->BlackKingSquare();
    out[count++] = MakeMove(king, king);
  }
  return count;
}

// Makes the reply on the board's child slot. A board without plies left
// makes no move: the reply counts as refused.
std::uint8_t TryReply(TChessboard* board, TMove& move, TChessboard** outChild) {
  if (board->m_usPliesLeft == 0) return MAKE_MOVE_REFUSED;
  TChessboard* child = ChildSlotOf(board);
  *child = *board;
  child->m_pParent = board;
  *outChild = child;
  return MakeBlackMove(child, move, false);
}

// A copy of the child in its own child slot with the plies capped; the copy
// keeps the child's parent, the board the reply was made on.
TChessboard* CappedCopy(TChessboard* child, std::uint16_t plies) {
  TChessboard* copy = ChildSlotOf(child);
  *copy = *child;
  copy->m_usPliesLeft = plies;
  return copy;
}

// Horizon test H: true when the legal reply that led to the child is a
// defence (no quick White mate follows).
bool IsDefence(TChessboard* child) {
  if (ShortMateHooks(child).IsWhiteMateInOne(child)) return false;
  const std::uint16_t p = child->m_usPliesLeft;
  bool mate;
  if (p == 1)
    mate = false;
  else if (p <= MATE_IN_TWO_PLIES)
    mate = ShortMateHooks(child).IsWhiteMateInTwo(child);
  else if (p <= HORIZON_PLIES)
    mate = ShortMateHooks(child).IsWhiteMateInThreeByCheckOnSecondMove(child);
  else
    mate = ShortMateHooks(CappedCopy(child, HORIZON_PLIES))
               .IsWhiteMateInThreeByCheckOnSecondMove(CappedCopy(child, HORIZON_PLIES));
  return !mate;
}

enum class TRule { Horizon, Sound, BoxedKing };

std::uint8_t CountDefences(TChessboard* board, TMove* outMove, TRule rule, int excludedSquare) {
  TMove replies[MAX_MOVES];
  const int count = ListReplies(board, replies);
  const bool inCheck = board->m_cBlackKingChecker >= 0;
  bool anyLegal = false;
  int defences = 0;
  for (int i = 0; i < count; ++i) {
    TMove reply = replies[i];
    if (rule == TRule::BoxedKing && reply.m_ucTo == excludedSquare) continue;
    TChessboard* child = nullptr;
    const std::uint8_t result = TryReply(board, reply, &child);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL) return DEFENCE_NONE_OR_SEVERAL;
    anyLegal = true;
    bool defence;
    if (rule == TRule::BoxedKing) {
      // In check only an interposition can fail to defend, and only when
      // White then mates in one.
      defence = !(inCheck && reply.m_ucTo != board->m_cBlackKingChecker &&
                  child->m_ucSquares[reply.m_ucTo] != BLACK_KING && ShortMateHooks(child).IsWhiteMateInOne(child));
    } else {
      defence = IsDefence(child) && !(rule == TRule::Sound && IsMovedFigureEnPrise(child));
    }
    if (!defence) continue;
    *outMove = replies[i];
    if (++defences == 2) return DEFENCE_NONE_OR_SEVERAL;
  }
  if (defences == 1) return DEFENCE_SINGLE;
  return inCheck || anyLegal ? DEFENCE_NONE : DEFENCE_NONE_OR_SEVERAL;
}

}  // namespace

std::uint8_t FindSingleBlackDefence(TChessboard* board, TMove* outMove) {
  return CountDefences(board, outMove, TRule::Horizon, -1);
}

bool HasSingleSoundBlackDefence(TChessboard* board, TMove* outMove) {
  return CountDefences(board, outMove, TRule::Sound, -1) == DEFENCE_SINGLE;
}

std::uint8_t FindSingleBlackDefenceWithBoxedKing(TChessboard* board, TMove* outMove, std::int8_t excludedSquare) {
  // Step 1: with the king lifted, squares behind it on a checking line count
  // as attacked.
  const int flights = CountBlackKingFlightsKingLifted(board);
  const int allowed = excludedSquare < 0 ? 1 : 2;
  if (flights > allowed) return DEFENCE_NONE_OR_SEVERAL;
  // Steps 2 to 4: count the defences of the boxed king.
  return CountDefences(board, outMove, TRule::BoxedKing, excludedSquare);
}

bool AllBlackRepliesAllowMateInThree(TChessboard* board) {
  TMove replies[MAX_MOVES];
  const int count = ListReplies(board, replies);
  for (int i = 0; i < count; ++i) {
    TChessboard* child = nullptr;
    const std::uint8_t result = TryReply(board, replies[i], &child);
    if (result == MAKE_MOVE_DOUBTFUL) return false;
    if (result == MAKE_MOVE_REFUSED || ShortMateHooks(child).IsWhiteMateInOne(child)) continue;
    const std::uint16_t p = child->m_usPliesLeft;
    bool mateInTwo;
    if (p == 1)
      mateInTwo = false;
    else if (p <= MATE_IN_TWO_PLIES)
      mateInTwo = ShortMateHooks(child).IsWhiteMateInTwo(child);
    else
      mateInTwo =
          ShortMateHooks(CappedCopy(child, MATE_IN_TWO_PLIES)).IsWhiteMateInTwo(CappedCopy(child, MATE_IN_TWO_PLIES));
    if (!mateInTwo && !ShortMateHooks(child).IsWhiteMateInThree(child)) return false;
  }
  return true;
}

std::uint8_t CountBlackFiguresWithSafeMove(TChessboard* node) {
  // Step 1: on White's move, count after a White pass.
  return AfterWhitePass(node, [](TChessboard* b) {
    // Step 2: the man that checked before the pass, if the pass was in check.
    const bool passInCheck = IsPassInCheck(b);
    const int checker = passInCheck ? b->m_pParent->m_cWhiteKingChecker : -1;
    std::uint8_t counted = 0;
    for (int s = 0; s < 64 && counted < 2; ++s) {
      // Step 3: Black figures only, not pawns.
      const TFigureCode code = b->m_ucSquares[s];
      if (!IsBlack(code) || code == BLACK_PAWN) continue;
      // Step 4: the man that checked counts.
      if (s == checker) {
        ++counted;
        continue;
      }
      // Step 5: a figure with a legal move counts after a pass in check, else when one of its moves allows no mate in
      // one.
      TMove moves[MOVES_PER_MAN];
      const int n = DropIllegalBlackMoves(b, moves, GenerateBlackFigureMoves(b, s, moves));
      if (n == 0) continue;
      if (passInCheck) {
        ++counted;
        continue;
      }
      for (int i = 0; i < n; ++i) {
        TChessboard* child = nullptr;
        const std::uint8_t result = TryReply(b, moves[i], &child);
        if (result == MAKE_MOVE_REFUSED) continue;
        if (result == MAKE_MOVE_DOUBTFUL || !ShortMateHooks(child).IsWhiteMateInOne(child)) {
          ++counted;
          break;
        }
      }
    }
    // Step 6: the count, stopped at two.
    return counted;
  });
}

bool TestMateInTwoAfterBlackPass(TChessboard* board) {
  // Steps 1 to 3: Black passes only out of check and with plies left; the
  // pass (the king to its own square) clears the ply's maximum.
  if (board->m_cBlackKingChecker >= 0) return false;
  TChessboard* pass = MakePassOnChildSlot(board, board->BlackKingSquare());
  if (pass == nullptr) return false;
  // Step 4: a White mate in at most two moves, the plies capped at three.
  const std::uint16_t p = pass->m_usPliesLeft;
  if (p == 1) return ShortMateHooks(pass).IsWhiteMateInOne(pass);
  if (p <= MATE_IN_TWO_PLIES) return ShortMateHooks(pass).IsWhiteMateInTwo(pass);
  TChessboard* copy = ChildSlotOf(pass);
  *copy = *pass;
  copy->m_usPliesLeft = MATE_IN_TWO_PLIES;
  copy->m_pParent = board;
  return ShortMateHooks(copy).IsWhiteMateInTwo(copy);
}
