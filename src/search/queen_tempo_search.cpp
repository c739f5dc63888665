#include "search/queen_tempo_search.h"

#include <cstring>

#include "board/attacker_lists.h"
#include "board/evasions.h"
#include "board/heuristics_entry_calls.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_hooks.h"
#include "board/square_attacks.h"
#include "board/white_pass.h"
#include "predicates/filter_geometry_services.h"
#include "predicates/mate_threat_services.h"
#include "predicates/short_mate_questions.h"
#include "predicates/side_move_lists.h"

namespace {

constexpr int KING_STEPS_CAPACITY = 10;
constexpr int FILTER_FROM_PLIES = 11;
constexpr int MATE_IN_TWO_FROM_PLIES = 4;
constexpr int FAR_PAWN_DISTANCE = 2;

bool SameSquares(const TChessboard* a, const TChessboard* b) {
  return std::memcmp(a->m_ucSquares, b->m_ucSquares, sizeof a->m_ucSquares) == 0;
}

// Black can take the White queen on the square.
bool CanQueenBeTaken(TChessboard* board, int queen) {
  const int f = FileOf(queen);
  const int r = RankOf(queen);
  const int king = board->BlackKingSquare();
  const bool besideKing = KingDistance(king, queen) == 1;
  const std::int8_t checker = board->m_cBlackKingChecker;
  if (checker >= 0 && checker != queen) {
    // In check from elsewhere only the king may take, and only off the line.
    return besideKing && !IsSquareAttackedByWhiteVacating(board, f, r, king);
  }
  if (besideKing && !IsSquareAttackedByWhite(board, f, r)) return true;
  std::uint8_t attacker;
  return FindUnpinnedBlackAttacker(board, f, r, &attacker);
}

// One Black reply of either Black half: answered (true) or the search fails.
// *failed is set when the whole Black half must fail at once.
bool AnswerBlackReply(TChessboard* board, TMove reply, int plies, TMoveEntryArray* entries,
                      const TChessboard* reference, bool forced, bool* failed) {
  const bool movedKing = board->m_ucSquares[reply.m_ucFrom] == BLACK_KING && !reply.IsNull();
  TChessboard* child = CopyIntoChildSlot(board);
  const std::uint8_t made = MakeBlackMove(child, reply, false);
  if (made == MAKE_MOVE_REFUSED) return true;
  if (made == MAKE_MOVE_DOUBTFUL || CheckBlackReply<false>(child, nullptr) == TReplyCheck::Doubtful ||
      CheckBlackReply<false>(child, nullptr) == TReplyCheck::Lost) {
    *failed = true;
    return false;
  }
  if (ShortMateHooks(child).IsWhiteMateInOne(child)) return true;
  if (plies >= MATE_IN_TWO_FROM_PLIES && IsWhiteMateWithinTwoAfter(board, child)) return true;
  TMoveEntry* entry = AddMoveEntry(entries, reply);
  if (KingOnlyDefenceSearchStep(child, plies - 1, &entry->m_Next, reference, movedKing, forced)) return true;
  RemoveMoveEntry(entries, reply);
  *failed = true;
  return false;
}

bool SearchWhiteHalf(TChessboard* board, int plies, TMoveEntryArray* entries, const TChessboard* reference,
                     bool passesAllowed) {
  // Step 1: back at the reference position the tempo is won; no plies left, lost.
  if (SameSquares(board, reference)) return true;
  if (board->m_usPliesLeft == 0) return false;
  // Step 2: find the White queen; without one there is no tempo.
  int queen = 0;
  while (queen < 64 && board->m_ucSquares[queen] != WHITE_QUEEN) ++queen;
  if (queen == 64) return false;

  // Step 3: a pass first, while the queen is safe where it stands.
  if (passesAllowed && board->m_cWhiteKingChecker < 0 && !CanQueenBeTaken(board, queen)) {
    TChessboard* pass = MakeWhitePassOnChildSlot(board);
    if (pass != nullptr) {
      const TMove null = MakeMove(0, 0);
      TMoveEntry* entry = AddMoveEntry(entries, null);
      if (KingOnlyDefenceSearchBlack(pass, plies - 1, &entry->m_Next, pass, true, false)) return true;
      RemoveMoveEntry(entries, null);
    }
  }

  // Step 4: the queen's moves, filtered by the special heuristics far from the
  // leaves; a filter that finds the answer ends the search.
  TMove moves[FIGURE_MOVES_CAPACITY];
  std::uint8_t n = GenerateWhiteFigureMoves(board, queen, moves);
  if (plies >= FILTER_FROM_PLIES) {
    const TWhiteFilterResult filtered = FilterWhiteCandidates(board, n, moves);
    if (filtered.m_Outcome == TWhiteFilterOutcome::Mate) return true;
    n = static_cast<std::uint8_t>(filtered.m_iKept);
  }
  if (n == 0) return false;

  // Step 5: a queen move succeeds by winning the Black queen safely, by a last-ply
  // check whose only evasion restores the reference, or by the search below it.
  for (int i = 0; i < n; ++i) {
    TMove move = moves[i];
    const bool takesQueen = board->m_ucSquares[move.m_ucTo] == BLACK_QUEEN;
    TChessboard* child = CopyIntoChildSlot(board);
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    if (takesQueen && !CanQueenBeTaken(child, move.m_ucTo)) return true;
    if (plies == 1 && child->m_cBlackKingChecker != CHECKER_NONE) {
      TMove evasions[MAX_MOVES];
      std::uint8_t k = GenerateBlackEvasions(child, evasions);
      k = DropIllegalBlackMoves(child, evasions, k);
      TChessboard* reply = k == 1 ? CopyIntoChildSlot(child) : nullptr;
      if (reply != nullptr && MakeBlackMove(reply, evasions[0], false) == MAKE_MOVE_MADE &&
          SameSquares(reply, reference))
        return true;
    }
    TMoveEntry* entry = AddMoveEntry(entries, move);
    if (KingOnlyDefenceSearchStep(child, plies - 1, &entry->m_Next, reference, true, passesAllowed)) return true;
    RemoveMoveEntry(entries, move);
  }
  return false;
}

// A move from the eighth rank with a White pawn right below the man.
bool IsMoveOverWhitePawn(const TChessboard* board, TMove move) {
  return RankOf(move.m_ucFrom) == 7 && board->m_ucSquares[move.m_ucFrom - 8] == WHITE_PAWN;
}

// A far pawn move: both squares more than two king steps from the Black king.
bool IsFarPawnMove(const TChessboard* board, TMove move) {
  if (KindOf(board->m_ucSquares[move.m_ucFrom]) != KIND_PAWN) return false;
  const int king = board->BlackKingSquare();
  return KingDistance(move.m_ucFrom, king) > FAR_PAWN_DISTANCE && KingDistance(move.m_ucTo, king) > FAR_PAWN_DISTANCE;
}

}  // namespace

bool KingOnlyDefenceSearchBlack(TChessboard* board, int plies, TMoveEntryArray* entries, const TChessboard* reference,
                                bool /*movedKing*/, bool passesAllowed) {
  if (plies % 2 != 0) return SearchWhiteHalf(board, plies, entries, reference, passesAllowed);
  // Step 1: no plies left, no tempo.
  if (plies <= 0 || board->m_usPliesLeft == 0) return false;
  // Step 2: the king's legal steps; without one White has won, with one it is forced.
  TMove steps[KING_STEPS_CAPACITY];
  std::uint8_t n = AppendBlackKingMoves(board, board->m_cBlackKingFile, board->m_cBlackKingRank, steps);
  n = DropIllegalBlackMoves(board, steps, n);
  if (n == 0) return true;
  const bool forced = passesAllowed && n == 1;
  // Step 3: every king step must be answered; none is asked of a king on the back rank
  // with a White pawn in front of it.
  const int king = board->BlackKingSquare();
  const bool boxedByPawn = RankOf(king) == 7 && board->m_ucSquares[king - 8] == WHITE_PAWN;
  for (int i = 0; i < n; ++i) {
    if (boxedByPawn) continue;
    bool failed = false;
    AnswerBlackReply(board, steps[i], plies, entries, reference, forced, &failed);
    if (failed) return false;
  }
  return true;
}

bool KingOnlyDefenceSearchStep(TChessboard* board, int plies, TMoveEntryArray* entries, const TChessboard* reference,
                               bool /*movedKing*/, bool passesAllowed) {
  if (plies % 2 != 0) return SearchWhiteHalf(board, plies, entries, reference, passesAllowed);
  if (plies <= 0 || board->m_usPliesLeft == 0) return false;
  TMove replies[MAX_MOVES];
  std::uint8_t n = ListBlackRepliesOfSide(board, replies);
  n = DropIllegalBlackMoves(board, replies, n);
  if (n == 0) return true;
  const bool forced = passesAllowed && n == 1;
  const bool inCheck = board->m_cBlackKingChecker != CHECKER_NONE;
  for (int i = 0; i < n; ++i) {
    if (IsMoveOverWhitePawn(board, replies[i]) || (!inCheck && IsFarPawnMove(board, replies[i]))) continue;
    bool failed = false;
    AnswerBlackReply(board, replies[i], plies, entries, reference, forced, &failed);
    if (failed) return false;
  }
  return true;
}
