#pragma once
// What the blocks of the per-reply checks share: the call record, the
// three ways a block ends, and the small readings of the board and the
// thread's records that nearly every block makes.

#include <cstdint>

#include "board/board_geometry.h"
#include "board/chessboard.h"
#include "board/figure_counts.h"
#include "board/move.h"
#include "board/search_context.h"
#include "heuristics/common/heuristic_parameters.h"

namespace reply_checks {

// One call of the checks: the board after the Black reply (White to move),
// the reply's entry in the caller's list (null when the caller passed
// none: no mark is written then), the undecided flag, and the value the
// logged instance writes when the block decides against White (the frame
// sets the block's own SH_ bit; a block that decides for another bit's
// sake overwrites it).
struct TReplyCheckCall {
  TChessboard* m_pBoard;
  TMove* m_pReply;
  bool m_bUndecided = false;
  std::int32_t m_iDecidingValue = 0;

  void Mark(std::uint8_t bit) const {
    if (m_pReply != nullptr) m_pReply->m_ucPromotion |= bit;
  }
};

// A block either passes on to the next block, accepts the position (the
// whole check answers 0 at once, skipping every later block and the
// closing checks), or finds the reply doubtful (the check answers 1).
enum class TBlockOutcome : std::uint8_t { Pass, Accept, Doubtful };

inline TBlockOutcome AcceptIf(bool mate) { return mate ? TBlockOutcome::Accept : TBlockOutcome::Doubtful; }

// The thread's records the blocks read and write.
inline TReplyCheckState& ReplyCheckStateOf(const TChessboard* board) {
  return HeuristicParameters(StateOf(board)).m_ReplyChecks;
}
inline const THeuristicParameters& HeuristicParametersOf(const TChessboard* board) {
  return HeuristicParameters(StateOf(board));
}

// The man the reply took: what its parent held on the reply's to-square
// (0 for none; a pass takes nothing).
inline TFigureCode CapturedByReply(const TChessboard* board) {
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr || board->m_LastMove.IsNull()) return EMPTY;
  return parent->m_ucSquares[board->m_LastMove.m_ucTo];
}

// The man White's last move took (the grandparent's code on the parent's
// arrival square; 0 for none or a pass).
inline TFigureCode CapturedByWhitesLastMove(const TChessboard* board) {
  const TChessboard* parent = board->m_pParent;
  if (parent == nullptr || parent->m_pParent == nullptr || parent->m_LastMove.IsNull()) return EMPTY;
  return parent->m_pParent->m_ucSquares[parent->m_LastMove.m_ucTo];
}

inline int WhiteQueens(const TChessboard* b) { return b->m_ucFigureCounts[FC_WHITE_QUEENS]; }
inline int WhiteRooks(const TChessboard* b) { return b->m_ucFigureCounts[FC_WHITE_ROOKS]; }
inline int WhiteBishops(const TChessboard* b) { return b->m_ucFigureCounts[FC_WHITE_BISHOPS]; }
inline int WhiteKnights(const TChessboard* b) { return b->m_ucFigureCounts[FC_WHITE_KNIGHTS]; }
inline int WhitePawns(const TChessboard* b) { return b->m_ucFigureCounts[FC_WHITE_PAWNS]; }
inline int BlackQueens(const TChessboard* b) { return b->m_ucFigureCounts[FC_BLACK_QUEENS]; }
inline int BlackRooks(const TChessboard* b) { return b->m_ucFigureCounts[FC_BLACK_ROOKS]; }
inline int BlackBishops(const TChessboard* b) { return b->m_ucFigureCounts[FC_BLACK_BISHOPS]; }
inline int BlackKnights(const TChessboard* b) { return b->m_ucFigureCounts[FC_BLACK_KNIGHTS]; }
inline int BlackPawns(const TChessboard* b) { return b->m_ucFigureCounts[FC_BLACK_PAWNS]; }
inline int WhiteHeavyPieces(const TChessboard* b) { return WhiteQueens(b) + WhiteRooks(b); }
inline int WhiteMinorPieces(const TChessboard* b) { return WhiteBishops(b) + WhiteKnights(b); }

inline int KingsDistance(const TChessboard* b) { return KingDistance(b->WhiteKingSquare(), b->BlackKingSquare()); }

using board_geometry::IsEdgeSquare;
inline bool IsBlackKingOnTheEdge(const TChessboard* b) { return b->EdgeDistanceOfBlackKing() == 0; }

}  // namespace reply_checks
