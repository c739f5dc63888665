#include "board/heuristics_key.h"

#include <cassert>

#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/line_rights.h"
#include "board/make_move_patterns.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"

namespace {

using u32 = std::uint32_t;

u32 Bit(bool b) { return b ? 1u : 0u; }
// Signed bytes enter sign-extended.
u32 Signed(std::int8_t v) { return static_cast<u32>(static_cast<std::int32_t>(v)); }
u32 Shl(u32 v, u32 n) { return v << (n & 31u); }

bool IsRoot(const TChessboard* b) { return b->m_usPliesLeft == b->m_usRootPlies; }

// The board whose Black men number the kept-blocked figures: the line's root,
// or the topmost board while a shown position is analysed.
const TChessboard* ReferenceBoard(const TChessboard* board) {
  if (IsPositionAnalysis(board)) return GetLineRootBoard(board);
  const TChessboard* root = board->m_pSearchContext->m_State->m_Line.m_pRootNode;
  return root != nullptr ? root : board;
}

u32 KeptBlockedPart(const TChessboard* board, const TSearchStatePlain& st) {
  const TChessboard* ref = ReferenceBoard(board);
  const bool pawns = st.m_HeuristicLine.m_KeptBlocked.m_bKeptBlockedPawnsAllowed;
  const bool atRoot = st.m_HeuristicLine.m_KeptBlocked.m_bKeptBlockedSetAtRoot;
  const auto* c = ref->m_ucFigureCounts;
  u32 e = static_cast<u32>(CountBlackOfficers(ref));
  if (pawns) e += c[FC_BLACK_PAWNS];

  u32 a = Shl(Bit(atRoot), e + 1);
  u32 m = 0, d = 0;
  int count = st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  if (count > KEPT_BLOCKED_CAPACITY) count = KEPT_BLOCKED_CAPACITY;
  for (int i = 0; i < count; ++i) {
    const int q = atRoot ? st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i]
                         : st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares[i];
    // Number of the listed man among the counted Black men of the reference
    // board; a square without one gets the number past the last.
    u32 n = 0, counted = 0;
    bool found = false;
    for (const int s : board_geometry::kAllSquares) {
      const TFigureCode code = ref->m_ucSquares[s];
      if (!IsBlack(code) || (!pawns && code == BLACK_PAWN)) continue;
      if (s == q) {
        n = counted;
        found = true;
        break;
      }
      ++counted;
    }
    if (!found) n = counted;
    a |= Shl(1u, n);
    if (!atRoot && st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i] !=
                       st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares[i]) {
      m = m * 64 + Signed(static_cast<std::int8_t>(st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i]));
      d += 6;
    }
  }
  a += Bit(st.m_HeuristicLine.m_Unwritten.m_bKeptBlockedEffective);
  if (!atRoot) a = d == 0 ? a * 2 + 1 : Shl(a, d + 1) + m;
  return a;
}

}  // namespace

std::int32_t ComputeHeuristicsKey(const TChessboard* board) {
  const u32 sh = board->m_uiSpecialHeuristics;
  if (sh == 0) return 0;
  const TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  const u32 state = board->m_usStateFlags;

  // Steps 2 and 3: the kept-blocked squares and whether the rule applies dynamically
  const u32 a = (sh & SH_DONTLETFIGUREUNBLOCK) ? KeptBlockedPart(board, st) : 0;
  u32 k = a * 2 + Bit(st.m_Heuristics->m_bApplyDLFUDynamically);
  // Step 4: the square of the key White man
  if (sh & SH_KEYWHITEFIGURE) k = k * 64 + Signed(static_cast<std::int8_t>(st.m_Heuristics->m_ucKeyWhiteFigureSquare));

  // Step 5: the parameter terms, in ascending bit order.
  if (sh & SH_KEEPKINGONTHEEDGE)
    k = k * 16 + 8 * Bit(IsKingMoveStrict(st) && !(state & 0x8000)) +
        4 * Bit(st.m_Heuristics->m_bDontLetKingMoveAllowExceptions) + 2 * Bit(state & SF_EDGE_DEFERRED) +
        Bit(st.m_Heuristics->m_bEdgeInclCorner);
  if (sh & SH_ONECOLORPLAYPOSSIBLE) k = k * 4 + (board->m_ucPlayFlags & PF_SPECIAL_RULES);
  if (sh & SH_ZUGZWANGTRIANGLES)
    k = (k * 64 + Signed(st.m_HeuristicLine.m_QueenLine.m_cZugzwangQueenSquare)) * 64 +
        Signed(st.m_HeuristicLine.m_QueenLine.m_cZugzwangRookSquare);
  if (sh & SH_KEEPKINGWITHINEXTEDGE)
    k = k * 16 + 8 * Bit(st.m_Heuristics->m_ucRelaxOnCapturedFigures != 0) +
        4 * Bit(st.m_Heuristics->m_bEdgeInclCorner) + 2 * Bit(st.m_Heuristics->m_bExtEdgeStrict) +
        Bit(state & SF_EDGE_DEFERRED);
  if (sh & SH_SAVEQUEENROOK)
    k = k * 4 + 2 * Bit(st.m_Heuristics->m_bSaveQueenRookDynamic) + Bit(state & SF_SAVED_ROOK_CAPTURED);
  if (sh & SH_DONTLOSEANYFIGURES) k = k * 4 + st.m_Heuristics->m_ucDontLoseFiguresPawns;
  if (sh & SH_ASSERTBLACKKINGSURROUNDED) k = k * 2 + Bit(st.m_Heuristics->m_bAssertSurroundedStrict);
  if (sh & SH_CAPTUREKNIGHT) k = k * 2 + Bit(st.m_HeuristicLine.m_FilterProbes.m_bRegisterProbeSearch);
  if (sh & SH_SKIPWORSTWHITEMOVES) k = k * 2 + 1;
  if (sh & SH_KEEPKINGNEARCORNER) {
    // -1 and 0 both mean "move away"; they must share a key.
    const int dist = st.m_Heuristics->m_cKeepNearCornerDistance;
    const auto v = static_cast<std::int8_t>(dist + 1 + (dist < 0 ? 1 : 0));
    k = k * 8 + Signed(v);
  }

  // Step 6: the forced-mate level and its mode
  if (sh & SH_FINDFORCEDMATE) {
    const u32 level = static_cast<std::uint8_t>(st.m_ForcedMate->m_cForcedMateLevel);
    const u32 edgePass = static_cast<std::uint8_t>(st.m_ForcedMate->m_bForcedMateInitialEdgePass);
    if (!st.m_ForcedMate->m_bForcedMateCycleTwice)
      k = ((k * 8 + level) * 8 + Signed(st.m_ForcedMate->m_cForcedMateWithOtherHeuristics)) * 2 - 28 + edgePass;
    else
      k = (k * 8 + level) * 8 * 2 - 18 + edgePass;
  }
  // Step 7: the single-queen-mate index
  if (sh & SH_SINGLEQUEENMATE) k = k * 4 + st.m_HeuristicLine.m_SingleQueenMate.m_ucSingleQueenMateIndex;
  return static_cast<std::int32_t>(k);
}

bool IsKeptBlockedPawnSquare(const TChessboard* board, int square) {
  return board->m_ucSquares[square] == BLACK_PAWN || HasBlackPawnMoved(board, square);
}

std::uint8_t AddDontLetFigureUnblockSquare(TChessboard* board, int square) {
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  // Step 1: a square already listed is not added twice
  if (board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) {
    for (int i = 0; i < KEPT_BLOCKED_CAPACITY; ++i)
      if (board->m_ucKeptBlockedSquares[i] == square) return KEPT_BLOCKED_NOT_ADDED;
  } else {
    // Step 2: a list started below the root remembers where it started.
    board->m_uiSpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    if (!IsRoot(board)) {
      st.m_HeuristicLine.m_KeptBlocked.m_usKeptBlockedStartPlies = board->m_usPliesLeft;
      st.m_HeuristicLine.m_KeptBlocked.m_bKeptBlockedSetAtRoot = false;
      if (IsKeptBlockedPawnSquare(board, square)) st.m_HeuristicLine.m_KeptBlocked.m_bKeptBlockedPawnsAllowed = true;
    }
  }
  const bool pawnSquare = IsKeptBlockedPawnSquare(board, square);
  // Step 3: a pawn's square listed at the root lets pawns into the list
  if (IsRoot(board) && !st.m_HeuristicLine.m_KeptBlocked.m_bKeptBlockedPawnsAllowed && pawnSquare)
    st.m_HeuristicLine.m_KeptBlocked.m_bKeptBlockedPawnsAllowed = true;
  // Steps 4 and 5: refuse a pawn's square while pawns are not let in, and any square when the list is full
  if (pawnSquare && !st.m_HeuristicLine.m_KeptBlocked.m_bKeptBlockedPawnsAllowed) return KEPT_BLOCKED_NOT_ADDED;
  if (st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount >= KEPT_BLOCKED_CAPACITY) return KEPT_BLOCKED_NOT_ADDED;
  // Step 6: list the square
  const int i = st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount++;
  st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i] = static_cast<std::uint8_t>(square);
  // Step 7: follow the man back up the line to its square on the topmost
  // board (which itself is not examined).
  int t = square;
  for (const TChessboard* b = board; b->m_pParent != nullptr; b = b->m_pParent)
    if (b->m_LastMove.m_ucTo == t) t = b->m_LastMove.m_ucFrom;
  st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares[i] = static_cast<std::uint8_t>(t);
  // Step 8: the board's own copy, which follows the man as it moves
  board->m_ucKeptBlockedSquares[i] = static_cast<std::uint8_t>(square);
  return static_cast<std::uint8_t>(i);
}

std::uint8_t AddDontLetFigureUnblockSquareWithKey(TChessboard* board, int square) {
  const std::uint8_t slot = AddDontLetFigureUnblockSquare(board, square);
  if (slot != KEPT_BLOCKED_NOT_ADDED) board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  return slot;
}

void RemoveMarkedSquare(TChessboard* board, int slot, std::uint8_t* count) {
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  std::uint8_t& c = count != nullptr ? *count : st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  if (slot < 0 || slot >= c || slot >= KEPT_BLOCKED_CAPACITY) {
    assert(!"kept-blocked slot not in use");
    return;
  }
  const int used = c < KEPT_BLOCKED_CAPACITY ? c : KEPT_BLOCKED_CAPACITY;
  for (int i = slot; i + 1 < used; ++i) {
    st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i] =
        st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i + 1];
    st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares[i] =
        st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares[i + 1];
    board->m_ucKeptBlockedSquares[i] = board->m_ucKeptBlockedSquares[i + 1];
  }
  --c;
}
