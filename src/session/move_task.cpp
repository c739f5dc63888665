#include "session/move_task.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/solve_control.h"
#include "predicates/side_move_lists.h"

namespace {

// The first 19 plies of a move task (it starts at 255) count as its opening.
constexpr int kOpeningPlies = 235;
constexpr int kWorstScore = -100000;
// A mate at once outranks every material count.
constexpr int kMateScore = 1000000;
constexpr int kCentreWeight = 5;
constexpr int kAdvancePenalty = 10;
constexpr int kMajorValue = 5;
constexpr int kMaterialWeight = 100;

constexpr int kCentreSquares[] = {26, 27, 28, 29, 34, 35, 36, 37};  // c4-f4, c5-f5

// King 10, pawn 1 (the capture-only Black pawn too), bishop 3, rook 5,
// queen 9, knight 3, anything else 0.
int ValueOf(TFigureCode code) {
  const std::size_t kind = code & 0x1F;
  return kind < FigureValueByType.size() ? FigureValueByType[kind] : 0;
}

std::uint8_t EffectiveAttackers(const TChessboard* board, int square, bool white) {
  TAttackerList list;
  const std::uint8_t count = white ? ListWhiteAttackersForExchange(board, FileOf(square), RankOf(square), list)
                                   : ListBlackAttackersForExchange(board, FileOf(square), RankOf(square), list);
  return EffectiveAttackerCount(list, count);
}

std::uint8_t ListSideMoves(const TChessboard* board, TMove* moves) {
  return board->IsWhiteToMove() ? ListWhiteMovesOfSide(board, moves) : ListBlackRepliesOfSide(board, moves);
}

// The move made on the board's child slot by the rules the move task uses;
// null when it is refused.
TChessboard* MakeOnChild(TChessboard* board, TMove move) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return nullptr;
  if (board->IsWhiteToMove()) return MakeWhiteMove(child, move) != MAKE_MOVE_REFUSED ? child : nullptr;
  return MakeBlackMove(child, move, false) == MAKE_MOVE_MADE ? child : nullptr;
}

int MaterialOf(const TChessboard* board, TFigureCode colour) {
  int sum = 0;
  for (const TFigureCode code : board->m_ucSquares)
    if ((code & colour) != 0) sum += ValueOf(code);
  return sum;
}

// The side to move (White when `white`) takes what it can; each capture is
// answered by the other side's best. A crowded board's exchanges branch
// without end in sight, so a stop ends the count at once.
int CaptureGain(TChessboard* board, bool white) {
  if (IsSolveStopped(board) || NoFigureEnPrise(board, white ? BLACK : WHITE)) return 0;
  TMove moves[MAX_MOVES];
  const std::uint8_t count = ListSideMoves(board, moves);
  int best = 0;
  for (std::uint8_t i = 0; i < count; ++i) {
    const TMove move = moves[i];
    if (move.m_ucFrom == move.m_ucTo) continue;  // a pass takes nothing
    const int value = ValueOf(board->m_ucSquares[move.m_ucTo]);
    if (value <= 0) continue;
    // A dear man takes a defended one only with a second attacker behind it.
    if (ValueOf(board->m_ucSquares[move.m_ucFrom]) > value && EffectiveAttackers(board, move.m_ucTo, !white) != 0 &&
        EffectiveAttackers(board, move.m_ucTo, white) < 2)
      continue;
    TChessboard* after = MakeOnChild(board, move);
    if (after == nullptr) continue;
    best = std::max(best, value - CaptureGain(after, !white));
  }
  return best;
}

// The side to move on the board after the move has no legal move and is in
// check.
bool Mates(TChessboard* after) {
  if (after->IsWhiteToMove()) {
    if (after->m_cWhiteKingChecker == CHECKER_NONE) return false;
    TMove moves[MAX_MOVES];
    return DropIllegalWhiteMoves(after, moves, ListWhiteMovesOfSide(after, moves)) == 0;
  }
  return after->m_cBlackKingChecker != CHECKER_NONE && !BlackHasLegalMove(after);
}

}  // namespace

std::uint8_t EffectiveAttackerCount(const std::uint8_t* list, std::uint8_t count) {
  int effective = count;
  bool behindPinned = false;
  for (std::uint8_t i = 0; i < count; ++i) {
    if (i > 0 && behindPinned) {
      if ((list[i - 1] & ATTACKER_BEHIND) != 0)
        --effective;
      else
        behindPinned = false;
    }
    if ((list[i] & ATTACKER_PINNED) != 0) {
      --effective;
      if ((list[i] & ATTACKER_BEHIND) != 0) behindPinned = true;
    }
  }
  return static_cast<std::uint8_t>(std::max(effective, 0));
}

bool NoFigureEnPrise(const TChessboard* board, TFigureCode colour) {
  const bool white = colour == WHITE;
  for (const int square : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[square];
    if ((code & colour) == 0) continue;
    TAttackerList attackers;
    const std::uint8_t count = white ? ListBlackAttackersForExchange(board, FileOf(square), RankOf(square), attackers)
                                     : ListWhiteAttackersForExchange(board, FileOf(square), RankOf(square), attackers);
    const std::uint8_t effective = EffectiveAttackerCount(attackers, count);
    if (effective == 0) continue;
    const int cheapest = ValueOf(board->m_ucSquares[attackers[0] & ATTACKER_SQUARE_MASK]);
    if (ValueOf(code) > cheapest || effective > EffectiveAttackers(board, square, white)) return false;
  }
  return true;
}

int WhiteCaptureGain(TChessboard* board) { return CaptureGain(board, true); }
int BlackCaptureGain(TChessboard* board) { return CaptureGain(board, false); }

int EvaluateMoveForMoveTask(TChessboard* after, TMove move) {
  const TFigureCode moved = after->m_ucSquares[move.m_ucTo];
  const bool white = IsWhite(moved);
  if (Mates(after)) return kMateScore;
  int opening = 0;
  if (after->m_usPliesLeft > kOpeningPlies) {
    int centre = 0;
    for (const int square : kCentreSquares) {
      const int count = EffectiveAttackers(after, square, white);
      const int file = FileOf(square);
      centre += static_cast<std::uint8_t>(file == 3 || file == 4 ? 2 * count : count);
    }
    opening = kCentreWeight * centre;
    if (ValueOf(moved) >= kMajorValue) {
      const int rank = RankOf(move.m_ucTo) + 1;
      opening -= kAdvancePenalty * (white ? rank : 9 - rank);
    }
  }
  const int own = MaterialOf(after, white ? WHITE : BLACK);
  const int other = MaterialOf(after, white ? BLACK : WHITE);
  const int gain = white ? BlackCaptureGain(after) : WhiteCaptureGain(after);
  return kMaterialWeight * (own - other - gain) + opening;
}

void ChooseMoveForMoveTask(TChessboard* board, TMoveList& moves) {
  board->m_ucSearchMode = 2;
  TMove list[MAX_MOVES];
  const std::uint8_t count = ListSideMoves(board, list);
  int best = kWorstScore;
  bool found = false;
  TMove chosen{};
  for (std::uint8_t i = 0; i < count; ++i) {
    TChessboard* after = MakeOnChild(board, list[i]);
    if (after == nullptr) continue;
    const int score = EvaluateMoveForMoveTask(after, list[i]);
    if (score > best) {
      best = score;
      chosen = list[i];
      found = true;
    }
  }
  // A stopped count scores moves wrongly: a stopped task plays nothing.
  if (found && !IsSolveStopped(board)) moves.Add(chosen);
}
