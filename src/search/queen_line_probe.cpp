/*
 * Tries to solve a White node whose queen looks along a diagonal at the black king through a rook
 * next to that king. It finds the smallest depth at which White mates after passing, makes sure no
 * direct mate exists within three plies more, then searches the board itself with
 * SH_ZUGZWANGTRIANGLES and a recorded square pattern. The phases share m_QueenLine in the search
 * state, whose m_shBlockBlackPawnsPly goes back to -1 after each sub-search. The board's SH word
 * and heuristics key are changed together and restored together.
 */
#include "search/queen_line_probe.h"

#include <cstring>

#include "board/board_geometry.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "predicates/capture_safety.h"
#include "predicates/generic_node_predicates.h"
#include "search/find_mate.h"
#include "search/node_control.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

constexpr std::uint16_t kMinimumPlies = 21;

// A White pass from the board onto the slot: Black to move, one ply fewer.
TChessboard* MakeWhitePass(TChessboard* board, TChessboard* pass) {
  TSearchStatePlain& st = StateOf(board);
  *pass = *board;
  pass->m_pParent = board;
  const int king = board->WhiteKingSquare();
  // A pass is written as the white king moving to the square it stands on.
  pass->m_LastMove = MakeMove(king, king);
  // The bound keeps the write inside the per-ply array when the board has more plies left than the
  // stack has places.
  if (board->m_usPliesLeft < NODE_STACK_SIZE) st.m_Line.m_usPlyMaxValues[board->m_usPliesLeft] = 0;
  pass->m_usPliesLeft = static_cast<std::uint16_t>(board->m_usPliesLeft - 1);
  return pass;
}

// Turns the copy into the root of a probe line with `plies` plies: the
// distance to the line's root stays, and Black's pawns are held at
// `pawnPlies`.
void MakeProbeRoot(TChessboard* copy, std::uint16_t plies, std::int16_t pawnPlies) {
  // Must run before m_usPliesLeft is overwritten. Root 31 with 24 left, cut to 5 plies, becomes 31
  // - (24 - 5) = 12, so the distance is still 7.
  copy->m_usRootPlies = static_cast<std::uint16_t>(copy->m_usRootPlies - (copy->m_usPliesLeft - plies));
  copy->m_usPliesLeft = plies;
  copy->m_uiSpecialHeuristics |= SH_USEBLOCKBLACKPAWNSLEVEL;
  copy->m_iHeuristicsKey = ComputeHeuristicsKey(copy);
  // This value lives in the shared search state, not in the copy, so the caller has to set it back
  // to -1 after its search.
  StateOf(copy).m_HeuristicLine.m_QueenLine.m_shBlockBlackPawnsPly = pawnPlies;
}

// Phase 1: the smallest even depth up to the limit at which White mates
// after a pass; 0 for none or on a stop (then *stopped).
template <int NodeKind>
std::uint16_t FindThreatDepth(TChessboard* board, bool* stopped) {
  TSearchStatePlain& st = StateOf(board);
  const std::uint16_t limit = QueenLineThreatLimit(board->m_usPliesLeft);
  TSearchContext* context = board->m_pSearchContext;
  for (std::uint16_t i = 2; i <= limit; i = static_cast<std::uint16_t>(i + 2)) {
    // The pass, the probe root copied from it, and the second pass; the
    // overflow slot could make two of them one board.
    TChessboard* pass = ChildSlotOf(board);
    TChessboard* root = context->ChildSlot(board->m_usPliesLeft - 1);
    TChessboard* threat = context->ChildSlot(i + 1);
    // Two boards in one slot would overwrite each other, so the probe gives up; the caller takes 0
    // as no threat.
    if (pass == board || root == board || threat == board || root == pass || threat == pass || threat == root) return 0;
    MakeWhitePass(board, pass);
    *root = *pass;
    // The copy still had the board as its parent. Relinked, the line runs board, pass, root,
    // threat.
    root->m_pParent = pass;
    // For i = 4 the root gets 5 plies, and the second pass leaves Black to move with 4.
    MakeProbeRoot(root, static_cast<std::uint16_t>(i + 1), static_cast<std::int16_t>(i));
    MakeWhitePass(root, threat);
    const bool mate = IsMate(FindMateBlackToMove<NodeKind, false>(threat));
    // Reset before the stop is tested, so that an interrupted search does not leave the pawn level
    // set either.
    st.m_HeuristicLine.m_QueenLine.m_shBlockBlackPawnsPly = -1;
    if (IsSearchInterrupted(board)) {
      *stopped = true;
      return 0;
    }
    // The depths rise from 2, so the first hit is the smallest; a stop has been ruled out above.
    if (mate) return i;
  }
  return 0;
}

// Phase 2: White mates directly within i + 3 plies (the ordinary search
// finds that mate). *stopped on a stop.
template <int NodeKind>
bool HasDirectMate(TChessboard* board, std::uint16_t i, bool* stopped) {
  TSearchStatePlain& st = StateOf(board);
  TChessboard* copy = board->m_pSearchContext->ChildSlot(i + 4);
  if (copy == board) return true;  // the overflow slot holds the board: do not go on
  *copy = *board;
  MakeProbeRoot(copy, static_cast<std::uint16_t>(i + 3), static_cast<std::int16_t>(i + 3));
  const bool mate = IsMate(FindMate<NodeKind, false, true>(copy, true));
  st.m_HeuristicLine.m_QueenLine.m_shBlockBlackPawnsPly = -1;
  // The result is returned even on a stop, so the caller has to test the flag again after the
  // call.
  if (IsSearchInterrupted(board)) *stopped = true;
  return mate;
}

// Phase 3: the triangle recorded and the full search under
// SH_ZUGZWANGTRIANGLES on the board itself.
template <int NodeKind>
bool SearchWithTriangle(TChessboard* board, std::uint16_t threatPlies, TMove* outMove) {
  TSearchStatePlain& st = StateOf(board);
  const int queen = board->m_ucWhiteQueen;
  TKingMirrorSquares record{};
  BuildKingMirrorSquares(board, &record, queen);
  TZugzwangTrianglePattern& pattern = st.m_HeuristicLine.m_QueenLine.m_ZugzwangTriangles;
  std::memcpy(pattern.m_ucQueenSquares, &record.m_ucMirror, 4);
  std::memcpy(pattern.m_ucRookSquares, &record.m_ucRookSquare, 3);
  // The pattern starts switched off with a cleared reference, and is switched on below only when
  // it has a first queen square.
  std::memset(pattern.m_ucReference, 0, sizeof pattern.m_ucReference);
  st.m_HeuristicLine.m_QueenLine.m_ucZugzwangThreatPlies = 0;
  st.m_HeuristicLine.m_QueenLine.m_bZugzwangTrianglesOn = false;
  // Set before the tests that can fail and kept on every way out of this function, unlike the SH
  // word and the key.
  board->m_usNodeFlags |= NF_QUEEN_LINE_MARK;
  st.m_HeuristicLine.m_QueenLine.m_ucQueenLineMarkSquare = static_cast<std::uint8_t>(queen);
  st.m_HeuristicLine.m_QueenLine.m_usQueenLineMarkPlies = board->m_usPliesLeft;
  if (pattern.m_ucQueenSquares[0] == NO_SQUARE) return false;

  // A threat of 6 plies stores 7. The threat limit of 14 keeps the value at 15 or less, well
  // within the byte.
  st.m_HeuristicLine.m_QueenLine.m_ucZugzwangThreatPlies = static_cast<std::uint8_t>(threatPlies + 1);
  // The search below runs on this same board; while the flag is set, MayProbe refuses to start
  // another probe inside it.
  st.m_Counters.m_bQueenLineProbeActive = true;
  st.m_HeuristicLine.m_QueenLine.m_bZugzwangTrianglesOn = true;
  std::memcpy(pattern.m_ucReference, board->m_ucSquares, sizeof pattern.m_ucReference);
  const std::uint32_t heuristics = board->m_uiSpecialHeuristics;
  const std::int32_t key = board->m_iHeuristicsKey;
  board->m_uiSpecialHeuristics |= SH_ZUGZWANGTRIANGLES;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  // A mate reported while a stop is in force does not count.
  const bool mate = IsMate(FindMate<NodeKind, false, false>(board, true)) && !IsSearchInterrupted(board);
  board->m_uiSpecialHeuristics = heuristics;
  board->m_iHeuristicsKey = key;
  st.m_Counters.m_bQueenLineProbeActive = false;
  // After a mate m_bZugzwangTrianglesOn stays set; only a failed search clears it here.
  if (!mate) {
    st.m_HeuristicLine.m_QueenLine.m_bZugzwangTrianglesOn = false;
    return false;
  }
  // The other node kinds leave *outMove untouched.
  if constexpr (NodeKind == 0) {
    if (outMove != nullptr) *outMove = st.m_Line.m_MatingMove;
  }
  return true;
}

// Entry conditions 1 to 6, the board tests before the pawn tests.
bool MayProbe(TChessboard* board) {
  const TSearchStatePlain& st = StateOf(board);
  if (!board->m_bWhiteListsValid || board->m_ucFigureCounts[FC_WHITE_QUEENS] == 0 || board->m_ucSearchMode == 2 ||
      board->m_cWhiteKingChecker != CHECKER_NONE || board->m_usPliesLeft < kMinimumPlies)
    return false;
  // If the last move promoted and White cannot capture the new figure, the probe is not tried.
  if (board->m_pParent != nullptr && board->m_LastMove.PromotionKind() != 0 &&
      !CanWhiteCaptureOnSquare(board, FileOf(board->m_LastMove.m_ucTo), RankOf(board->m_LastMove.m_ucTo)))
    return false;
  if (!IsQueenLineThroughBlackRook(board)) return false;
  // Either sign means a probe's sub-search is under way further up the line, so probes do not
  // nest.
  if (st.m_Counters.m_bQueenLineProbeActive || st.m_HeuristicLine.m_QueenLine.m_shBlockBlackPawnsPly != -1)
    return false;
  return !CanBlackPawnCaptureWhitePiece(board) && !CanBlackPawnReleaseTrackedPiece(board);
}

}  // namespace

bool IsQueenLineThroughBlackRook(const TChessboard* board) {
  const int queen = board->m_ucWhiteQueen;
  if (queen >= 64 || board->m_ucSquares[queen] != WHITE_QUEEN) return false;
  const int king = board->BlackKingSquare();
  const int df = FileOf(king) - FileOf(queen), dr = RankOf(king) - RankOf(queen);
  // Equal distances put queen and king on one diagonal; at least 2 leaves a square between them
  // for the rook.
  if (Abs(df) != Abs(dr) || Abs(df) < 2) return false;
  // Differences of +3 files and +3 ranks give step 9, +3 files and -3 ranks give -7.
  const int step = 8 * Sign(dr) + Sign(df);
  int nearestRook = -1;
  for (int s = queen + step; s != king; s += step) {
    const TFigureCode code = board->m_ucSquares[s];
    if (code == BLACK_ROOK)
      nearestRook = s;
    else if (code != EMPTY)
      return false;
  }
  // A later rook replaces an earlier one in the loop, so several may stand in the way, but the
  // last must be next to the king.
  return nearestRook >= 0 && nearestRook + step == king;
}

std::uint16_t QueenLineThreatLimit(std::uint16_t plies) {
  // Setting the low bit makes d odd and the limit even, to match the steps of 2 in
  // FindThreatDepth: 21 plies give 7 and limit 8, 24 give 9 and 10, and from 39 on it stays at 14.
  const int d = (plies / 3) | 1;
  return static_cast<std::uint16_t>(d + 1 < 14 ? d + 1 : 14);
}

template <int NodeKind>
bool ProbeQueenLineThroughBlackRook(TChessboard* board, TMove* outMove) {
  if (!MayProbe(board)) return false;
  const std::uint32_t heuristics = board->m_uiSpecialHeuristics;
  const std::int32_t key = board->m_iHeuristicsKey;
  // The bit is left out for all three phases, and the saved word and key go back below whatever
  // the outcome.
  if (heuristics & SH_REDUCTIONTOGLOBREGPOS) {
    board->m_uiSpecialHeuristics &= ~SH_REDUCTIONTOGLOBREGPOS;
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  }
  bool stopped = false;
  bool solved = false;
  const std::uint16_t threat = FindThreatDepth<NodeKind>(board, &stopped);
  // The flag is tested twice because HasDirectMate can set it as well.
  if (threat != 0 && !stopped && !HasDirectMate<NodeKind>(board, threat, &stopped) && !stopped)
    solved = SearchWithTriangle<NodeKind>(board, threat, outMove);
  board->m_uiSpecialHeuristics = heuristics;
  board->m_iHeuristicsKey = key;
  return solved;
}

// The template's body is in this file, so each node kind in use needs its instantiation here.
template bool ProbeQueenLineThroughBlackRook<0>(TChessboard*, TMove*);
template bool ProbeQueenLineThroughBlackRook<1>(TChessboard*, TMove*);
template bool ProbeQueenLineThroughBlackRook<2>(TChessboard*, TMove*);

bool ProbeQueenLineThroughBlackRook(TChessboard* board, TMove* outMove) {
  return ProbeQueenLineThroughBlackRook<0>(board, outMove);
}
