/*
 * Decides whether Black's lone bishop can be left out of the search, takes it off the board and
 * later brings it back. StartOneColourTrial tests the conditions, copies the whole board into the
 * trial object and only then changes the live one; EndOneColourTrial copies it back, with
 * m_bActive telling it whether there is anything to undo. A key found meanwhile goes to
 * ConfirmKeyWithBlackBishop, which plays it from the saved copy and so needs a trial that was
 * started.
 */
#include "search/root_one_colour_trial.h"

#include "board/board_geometry.h"
#include "board/heuristics_key.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "predicates/king_zone_geometry.h"
#include "predicates/one_color_play.h"
#include "search/find_mate.h"
#include "search/node_control.h"

namespace {

// Zero-based file plus rank, reduced to its parity: a1 gives 0 and b1 gives 1, so dark squares are
// 0 and light ones 1.
int SquareColour(int square) { return (FileOf(square) + RankOf(square)) & 1; }

int FindBlackBishop(const TChessboard* b) {
  for (const int s : board_geometry::kAllSquares)
    if (b->m_ucSquares[s] == BLACK_BISHOP) return s;
  return -1;
}

bool IsKeptBlocked(const TChessboard* b, int square) {
  for (const std::uint8_t kept : b->m_ucKeptBlockedSquares)
    if (kept == square) return true;
  return false;
}

}  // namespace

bool IsOneColourTrialPossible(const TChessboard* b) {
  const auto* c = b->m_ucFigureCounts;
  // The White lists must be valid because the bishop and knight squares are read from them below.
  if (!(b->m_uiSpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) || !b->m_bWhiteListsValid ||
      (b->m_ucPlayFlags & PF_SPECIAL_RULES) != 0)
    return false;
  if (c[FC_WHITE_QUEENS] + c[FC_BLACK_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_KNIGHTS] != 0)
    return false;
  // With exactly one bishop each, the first list entry and the first bishop found on the board are
  // the only ones.
  if (c[FC_WHITE_BISHOPS] != 1 || c[FC_BLACK_BISHOPS] != 1 || b->m_cWhiteKingChecker != CHECKER_NONE) return false;
  const int black = FindBlackBishop(b);
  const int white = b->m_ucWhiteBishops[0];
  if (black < 0 || SquareColour(black) == SquareColour(white)) return false;
  if ((b->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) && IsKeptBlocked(b, black)) return false;
  if (c[FC_BLACK_PAWNS] != 0) {
    TMove moves[MAX_MOVES];
    // With a Black pawn on the board, a bishop with 4 generated moves fails the test and one with
    // 5 passes.
    if (GenerateBlackFigureMoves(b, black, moves) < 5) return false;
  }
  const int colour = SquareColour(white);
  if (!IsOneColorPlayPossibleForBlackBishop(b, black) || SquareColour(b->WhiteKingSquare()) != colour) return false;
  if (!IsOneColorPlayPossibleForKnights(b) || !IsOneColorPlayPossibleForBlackPawns(b, colour)) return false;
  const int knights = c[FC_WHITE_KNIGHTS] < 2 ? c[FC_WHITE_KNIGHTS] : 2;
  for (int i = 0; i < knights; ++i)
    if (SquareColour(b->m_ucWhiteKnights[i]) != colour) return false;
  return AreWhiteKnightsNearBlackKing(b);
}

void StartOneColourTrial(TChessboard* b, bool analysing, TOneColourTrial& trial) {
  // Cleared first, so that after a refusal EndOneColourTrial leaves the board alone.
  trial.m_bActive = false;
  if ((b->m_usPliesLeft == b->m_usRootPlies && !analysing) || b->m_usPliesLeft <= kOneColourTrialPlies ||
      !IsOneColourTrialPossible(b))
    return;
  // The copy must come before the removal, since the bishop is restored from it.
  trial.m_Saved = *b;
  trial.m_bActive = true;
  TakeBlackBishopOffForOneColourPlay(b);
}

void TakeBlackBishopOffForOneColourPlay(TChessboard* b) {
  const int black = FindBlackBishop(b);
  const std::uint8_t mode = SquareColour(b->m_ucWhiteBishops[0]) == 1 ? 1 : 2;
  b->m_ucPlayFlags = static_cast<std::uint8_t>((b->m_ucPlayFlags & ~PF_SPECIAL_RULES) | mode);
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  b->m_ucSquares[black] = EMPTY;
  --b->m_ucFigureCounts[FC_BLACK_BISHOPS];
}

void EndOneColourTrial(TChessboard* b, TOneColourTrial& trial) {
  if (!trial.m_bActive) return;
  // The pass's own settings stay; the squares, counts and play mode come back.
  const std::uint32_t sh = b->m_uiSpecialHeuristics;
  const std::uint8_t searchMode = b->m_ucSearchMode;
  const std::uint16_t plies = b->m_usPliesLeft;
  *b = trial.m_Saved;
  b->m_uiSpecialHeuristics = sh;
  b->m_ucSearchMode = searchMode;
  b->m_usPliesLeft = plies;
  // The key copied back belongs to the heuristics word saved at the start, which may differ from
  // the one kept here.
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  trial.m_bActive = false;
}

bool ConfirmKeyWithBlackBishop(const TChessboard* board, const TOneColourTrial& trial, TMove move) {
  TChessboard real = trial.m_Saved;
  real.m_uiSpecialHeuristics = board->m_uiSpecialHeuristics;
  real.m_ucSearchMode = board->m_ucSearchMode;
  real.m_usPliesLeft = board->m_usPliesLeft;
  real.m_iHeuristicsKey = ComputeHeuristicsKey(&real);
  TChessboard* child = ChildSlotOf(&real);
  *child = real;
  child->m_pParent = &real;
  if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) return false;
  const TNodeResult result = FindMateBlackToMove<0, false>(child);
  // An interrupted search proves nothing, so false can also mean undecided.
  return result == TNodeResult::Mate && !IsSearchInterrupted(board);
}
