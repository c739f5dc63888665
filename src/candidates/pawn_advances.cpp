/*
 * Finds moves of far-advanced White pawns that keep a mate threat alive. Moves are first gathered
 * into a local array with cheap board tests; each one not yet listed is then made on the child
 * slot and judged by the level's reply test. The caller decides when this step applies: the
 * previous move is not looked at here.
 */
#include "candidates/pawn_advances.h"

#include <initializer_list>

#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "candidates/candidate_classes.h"
#include "candidates/candidate_list.h"
#include "candidates/threat_move_collectors.h"
#include "predicates/mate_threat_tests.h"
#include "predicates/side_move_lists.h"

namespace {

constexpr std::uint16_t MIN_PLIES = 4;
constexpr std::uint16_t MIN_CHILD_PLIES_LEVEL_3 = 3;
constexpr int GATHER_CAPACITY = 48;  // three moves per pawn on ranks 6 and 7

int GatherAdvances(TChessboard* board, TMove* out) {
  int n = 0;
  for (int s = A6; s <= H7; ++s) {
    if (board->m_ucSquares[s] != WHITE_PAWN) continue;
    const bool seventh = s >= A7;
    for (const int side : {0, -1, 1}) {
      const int f = FileOf(s) + side;
      // The file is tested before the square is used: from a6, side -1 would give s + 7, which is
      // h6, a wrap to the other edge.
      if (f < 0 || f > 7) continue;
      const int t = s + 8 + side;
      const TFigureCode code = board->m_ucSquares[t];
      if (side == 0 ? code != EMPTY : !(IsBlack(code) && code != BLACK_KING)) continue;
      if (!PinRuleAllowsWhiteMove(board, s, t)) continue;
      if (seventh) {
        out[n++] = MakeMove(s, t, KIND_QUEEN);
        continue;
      }
      // Nothing but the Black king may stop the promotion square ahead.
      const int promotion = t + 8;
      if (board->m_ucSquares[promotion] != EMPTY) continue;
      // The pawn is lifted during the attack test, so a Black rook on e5 behind a pawn on e6
      // counts as guarding e8 through e6 and e7. It must go back at once, as this is the caller's
      // board.
      board->m_ucSquares[s] = EMPTY;
      const bool stopped = IsSquareAttackedByBlackWithoutKing(board, FileOf(promotion), RankOf(promotion));
      board->m_ucSquares[s] = WHITE_PAWN;
      if (!stopped) out[n++] = MakeMove(s, t);
    }
  }
  return n;
}

// Level 3: every legal Black reply leaves White a move threatening mate in
// one; a doubtful reply rejects.
bool EveryReplyAllowsMateInOneThreat(TChessboard* child) {
  if (child->m_usPliesLeft < MIN_CHILD_PLIES_LEVEL_3) return false;
  return EveryBlackReplyPasses<TNoLegalReply::Passes>(child, HasWhiteMoveThreateningMateInOne);
}

}  // namespace

template <int Level>
std::uint8_t AppendPawnAdvancesAfterQueenCapture(TChessboard* board, std::uint8_t count, TMove* list) {
  static_assert(Level >= 3 && Level <= 9);
  if (board->m_usPliesLeft < MIN_PLIES) return count;
  TMove gathered[GATHER_CAPACITY];
  const int n = GatherAdvances(board, gathered);
  // Only the entries present on entry need checking: two gathered moves always differ in their
  // from-square or to-square.
  const std::uint8_t onEntry = count;
  for (int i = 0; i < n; ++i) {
    if (HoldsMove(list, onEntry, gathered[i])) continue;
    TChessboard* child = CopyIntoChildSlot(board);
    TMove m = gathered[i];
    if (MakeWhiteMove(child, m) != MAKE_MOVE_MADE) continue;
    bool keep;
    if constexpr (Level == 3)
      keep = EveryReplyAllowsMateInOneThreat(child);
    else
      keep = EveryReplyLeavesThreat<TCollectorTests<Level>::kThreat>(child);
    // The gathered move is listed, not the copy handed to make-move.
    if (keep) AppendCandidate(list, count, gathered[i]);
  }
  return count;
}

// These match the extern declarations in the header; a level declared there but missing here would
// fail to link when used.
template std::uint8_t AppendPawnAdvancesAfterQueenCapture<3>(TChessboard*, std::uint8_t, TMove*);
template std::uint8_t AppendPawnAdvancesAfterQueenCapture<4>(TChessboard*, std::uint8_t, TMove*);
template std::uint8_t AppendPawnAdvancesAfterQueenCapture<5>(TChessboard*, std::uint8_t, TMove*);
template std::uint8_t AppendPawnAdvancesAfterQueenCapture<6>(TChessboard*, std::uint8_t, TMove*);
template std::uint8_t AppendPawnAdvancesAfterQueenCapture<7>(TChessboard*, std::uint8_t, TMove*);
template std::uint8_t AppendPawnAdvancesAfterQueenCapture<8>(TChessboard*, std::uint8_t, TMove*);
template std::uint8_t AppendPawnAdvancesAfterQueenCapture<9>(TChessboard*, std::uint8_t, TMove*);
