#include "predicates/mate_by_checks.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "predicates/attack_after_move.h"
#include "predicates/check_geometry.h"
#include "predicates/single_defences.h"
#include "predicates/white_checking_moves.h"

namespace {

using board_geometry::Sign;

constexpr int kMaxPlyLimit = 7;

using board_geometry::OnOneDiagonal;

// The square of the White slider that the move uncovers against the Black
// king, or -1 when the move is taken as a direct check.
int DiscoveringSlider(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const TFigureCode* sq = board->m_ucSquares;
  if (sq[from] == WHITE_PAWN && FileOf(from) != FileOf(to) && sq[to] == EMPTY) {
    const std::uint8_t slider = FindEnPassantDiscoveredCheck(board, move);
    return slider == NO_SQUARE ? -1 : slider;
  }
  const int k = board->BlackKingSquare();
  if (!board_geometry::AreAligned(from, k) || !board_geometry::IsWalkClear(board, from, k)) return -1;
  const bool diagonal = OnOneDiagonal(from, k);
  const bool leaves = FileOf(from) == FileOf(k)   ? FileOf(to) != FileOf(k)
                      : RankOf(from) == RankOf(k) ? RankOf(to) != RankOf(k)
                                                  : !(OnOneDiagonal(to, k) && OnOneDiagonal(to, from));
  if (!leaves) return -1;
  const int behind = board_geometry::FirstManOnRay(board, FileOf(from), RankOf(from), Sign(FileOf(from) - FileOf(k)),
                                                   Sign(RankOf(from) - RankOf(k)));
  const TFigureCode mask = diagonal ? WHITE_BISHOP_OR_QUEEN : WHITE_ROOK_OR_QUEEN;
  return behind >= 0 && (sq[behind] & mask) == mask ? behind : -1;
}

// Step 2: whether Black can simply take the checking man.
bool CanBlackTakeTheChecker(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const int slider = DiscoveringSlider(board, move);
  if (slider >= 0) return IsSquareAttackedByBlackAfterMove(board, FileOf(slider), RankOf(slider), move);
  std::uint8_t square;
  if (FindUnpinnedBlackAttackerVacating(board, FileOf(to), RankOf(to), &square, from)) return true;
  const int k = board->BlackKingSquare();
  if (KingDistance(k, to) != 1) return false;
  // Next to the king: the check stands only when a White man guards the
  // square once the mover and the Black king are off the board. The copy
  // puts the summary (and the order of the White lists) back as it was.
  const TChessboard saved = *board;
  LiftFigureFromSquare(board, from);
  LiftFigureFromSquare(board, k);
  const bool guarded = FindWhiteDefenderOfSquare(board, FileOf(to), RankOf(to), &square);
  *board = saved;
  return !guarded;
}

// A capture Black can answer by taking the checker, followed all the same:
// White keeps a queen besides the mover and the Black king is hemmed in.
bool IsTakeableCheckFollowed(TChessboard* board, TMove move) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_WHITE_QUEENS] == 0 || board->m_ucSquares[move.m_ucTo] == EMPTY) return false;
  if (c[FC_WHITE_QUEENS] == 1 && board->m_ucSquares[move.m_ucFrom] == WHITE_QUEEN) return false;
  const int king = board->BlackKingSquare();
  const TFigureCode code = board->m_ucSquares[king];
  board->m_ucSquares[king] = EMPTY;
  const int flights = CountBlackKingFlightSquares(board);
  board->m_ucSquares[king] = code;
  return flights <= 1;
}

template <bool AllowRecapture>
bool IsMateWithinLimit(TChessboard* board, int plyLimit);

// Steps 2 to 5 with the given ply limit: a check Black cannot simply take
// (or, allowing recaptures, one that takes), met by no defence or by a
// single one.
template <bool AllowRecapture>
bool CheckLoop(TChessboard* board, int limit) {
  TMove moves[MAX_MOVES];
  const int n = GenerateWhiteCheckingMoves(board, moves);
  for (int i = 0; i < n; ++i) {
    bool excepted = false;
    if (CanBlackTakeTheChecker(board, moves[i])) {
      if (!AllowRecapture || !IsTakeableCheckFollowed(board, moves[i])) continue;
      excepted = true;
    }
    // Step 3: make the check in the child slot.
    TChessboard* child = ChildSlotOf(board);
    *child = *board;
    child->m_pParent = board;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    // Step 4: no defence is mate; more than one ends this check.
    TMove defence{};
    const std::uint8_t result = FindSingleBlackDefenceWithBoxedKing(child, &defence, -1);
    if (result == DEFENCE_NONE) return true;
    if (result != DEFENCE_SINGLE) continue;
    // Step 5: a defence that takes the checking man ends the line, unless
    // the check was followed for that very recapture.
    if (defence.m_ucTo == move.m_ucTo && !excepted) continue;
    TChessboard* reply = ChildSlotOf(child);
    *reply = *child;
    reply->m_pParent = child;
    if (MakeBlackMove(reply, defence, false) == MAKE_MOVE_MADE && IsMateWithinLimit<AllowRecapture>(reply, limit - 2))
      return true;
  }
  return false;
}

template <bool AllowRecapture>
bool IsMateWithinLimit(TChessboard* board, int plyLimit) {
  if (ShortMateHooks(board).IsWhiteMateInOne(board)) return true;
  const int limit = plyLimit < board->m_usPliesLeft ? plyLimit : board->m_usPliesLeft;
  if (limit <= 1) return false;
  return CheckLoop<AllowRecapture>(board, limit);
}

template <bool AllowRecapture>
bool IsMateFromTop(TChessboard* board) {
  const int limit = board->m_usPliesLeft < kMaxPlyLimit ? board->m_usPliesLeft : kMaxPlyLimit;
  if (limit <= 1) return false;
  return CheckLoop<AllowRecapture>(board, limit);
}

}  // namespace

bool IsMateByChecksWithSingleDefences(TChessboard* board) { return IsMateFromTop<false>(board); }

bool IsMateByChecksWithinLimit(TChessboard* board, int plyLimit) { return IsMateWithinLimit<false>(board, plyLimit); }

bool IsMateByChecksAllowingRecapture(TChessboard* board) { return IsMateFromTop<true>(board); }

bool IsMateByChecksAllowingRecaptureWithin(TChessboard* board, int plyLimit) {
  return IsMateWithinLimit<true>(board, plyLimit);
}
