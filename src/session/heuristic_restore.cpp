#include "session/heuristic_restore.h"

#include <cstring>

#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "predicates/root_piece_tracking.h"
#include "problem/chess_problem.h"

namespace {

constexpr std::int8_t LEVEL_EMPTY = 0;
constexpr int UNBLOCK_ENTRIES = 8;

}  // namespace

bool RestoreHeuristicState(const THeuristicSnapshot* snapshot, TChessboard* board) {
  const THeuristicSnapshot& s = *snapshot;
  // Step 1: an empty snapshot restores nothing
  if (s.m_cLevel == LEVEL_EMPTY) return false;
  TChessProblem* problem = ProblemOf(board);
  if (problem == nullptr) return false;
  // Step 2: safe mode and the quicker-mate depth, which hold for the problem whatever its position.
  problem->m_bSafeMode = s.m_bSafeMode;
  problem->m_shQuickerMateDepth = s.m_shQuickerMateDepth;
  // Step 3: the rest holds only for the position the snapshot was taken from
  if (problem->m_pStartBoard == nullptr ||
      std::memcmp(problem->m_pStartBoard->m_ucSquares, s.m_ucSquares, sizeof s.m_ucSquares) != 0) {
    return false;
  }
  // Step 4: the heuristics word and its key. The stored key stands for every setting restored below, so it replaces
  // whatever the word alone would give.
  board->m_uiSpecialHeuristics = s.m_uHeuristics;
  board->m_iHeuristicsKey = s.m_iHeuristicsKey;
  // Step 5: the heuristic parameters into the search state and the board
  if (board->m_pSearchContext != nullptr) {
    TSearchStatePlain& c = board->m_pSearchContext->m_State.m_Plain;
    c.m_bDontLetKingMoveStrict = s.m_bDontLetKingMoveStrict;
    c.m_bDontLetKingMoveAllowExceptions = s.m_bDontLetKingMoveAllowExceptions;
    c.m_bAssertSurroundedStrict = s.m_bAssertSurroundedStrict;
    c.m_cKeepNearCornerDistance = s.m_cKeepNearCornerDistance;
    c.m_ucKeptBlockedCount = s.m_ucUnblockCount;
    std::memcpy(c.m_ucKeptBlockedListedSquares, s.m_ucUnblockSquares, sizeof c.m_ucKeptBlockedListedSquares);
    std::memcpy(c.m_ucKeptBlockedRootSquares, s.m_ucUnblockRootSquares, sizeof c.m_ucKeptBlockedRootSquares);
    c.m_bExtEdgeStrict = s.m_bExtEdgeStrict;
    c.m_bRelaxEdgeAfterCapture = s.m_bRelaxEdgeAfterCapture;
    c.m_ucKeyWhiteFigureSquare = s.m_ucKeyWhiteFigureSquare;
    c.m_usDeferCheckMoves = s.m_usDeferCheckMoves;
    c.m_usDeferCheckFromPly = s.m_usDeferCheckFromPly;
    c.m_ucRelaxOnCapturedFigures = s.m_ucRelaxOnCapturedFigures;
    c.m_bRelaxOnCapturedPawnsToo = s.m_bRelaxOnCapturedPawnsToo;
    c.m_bRelaxOnAdvancedPawn = s.m_bRelaxOnAdvancedPawn;
    c.m_bRelaxForExtEdgeOnly = s.m_bRelaxForExtEdgeOnly;
    c.m_bSkipDeferCheckIfNoBalanceChange = s.m_bSkipDeferCheckIfNoBalanceChange;
    c.m_bAutoDynamicRelaxation = s.m_bAutoDynamicRelaxation;
    c.m_bEdgeInclCorner = s.m_bEdgeInclCorner;
    c.m_ucDontLoseFiguresPawns = s.m_ucDontLoseFiguresPawns;
    c.m_bRelaxEdgeAfterCaptureWider = s.m_bRelaxEdgeAfterCaptureWider;
    c.m_bLetRelaxHeuristics = s.m_bLetRelaxHeuristics;
    c.m_bHeuristicsFallback = s.m_bHeuristicsFallback;
    c.m_bRunPass2 = s.m_bRunPass2;
    c.m_bApplyDLFUDynamically = s.m_bApplyDLFUDynamically;
    c.m_bDontLetPromotedStrict = s.m_bDontLetPromotedStrict;
    c.m_cForcedMateLevel = s.m_cForcedMateLevel;
    c.m_ucForcedMateRelaxCount = s.m_ucForcedMateRelaxCount;
    c.m_bForcedMateKingZoneCaptures = s.m_bForcedMateKingZoneCaptures;
    c.m_cForcedMateWithOtherHeuristics = s.m_cForcedMateWithOtherHeuristics;
    c.m_bForcedMateCycleTwice = s.m_bForcedMateCycleTwice;
    c.m_bForcedMateInitialEdgePass = s.m_bForcedMateInitialEdgePass;
    c.m_bKeepEdgeAfterQueenPromotion = s.m_bKeepEdgeAfterQueenPromotion;
    c.m_ucMainDiagonalBlackPiece = s.m_ucMainDiagonalBlackPiece;
    c.m_ucSaveQueenRookMode = s.m_ucSaveQueenRookMode;
    c.m_bSaveQueenRookDynamic = s.m_bSaveQueenRookDynamic;
    c.m_HeuristicsSlot = s.m_HeuristicsSlot;
    c.m_ForcedMateSlot = s.m_ForcedMateSlot;
  }
  // The men kept blocked may have moved since the root: each is looked up
  // where it stands now.
  for (int i = 0; i < UNBLOCK_ENTRIES; ++i) {
    const std::uint8_t root = s.m_ucUnblockRootSquares[i];
    board->m_ucKeptBlockedSquares[i] = root == NO_SQUARE ? NO_SQUARE : CurrentSquareOfRootPiece(board, root);
  }
  // Step 6: the key's line and diagonal
  problem->m_nKeyLine = s.m_ucKeyLine;
  problem->m_shKeyDiagonal = s.m_usKeyDiagonal;
  // Step 7: whether the key's White man is a rook, where that heuristic is on
  if ((board->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE) != 0 && board->m_pSearchContext != nullptr) {
    const std::uint8_t square = s.m_ucKeyWhiteFigureSquare;
    board->m_pSearchContext->m_State->m_bKeyWhiteFigureIsRook = square < 64 && board->m_ucSquares[square] == WHITE_ROOK;
  }
  return true;
}

bool ApplyKeptHeuristicState(TChessProblem* problem, TChessboard* board) {
  THeuristicSnapshot* snapshot = problem->m_HeuristicSnapshot.get();
  if (snapshot == nullptr || snapshot->m_cLevel == LEVEL_EMPTY) return false;
  return RestoreHeuristicState(snapshot, board);
}
