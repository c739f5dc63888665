#pragma once
// The answer the short-mate solvers are checked against: plain minimax over
// the kernel's legal moves. Moves come from the figure generators and the
// legal-move filters; each child is played square by square and its summary
// rebuilt, so neither make-move nor any mate test of the engine is asked.
// Only the rules of chess count: no special heuristics, no material rules.

#include <cstdint>
#include <cstring>

#include "board/board_summary.h"
#include "board/evasions.h"
#include "board/move_generators.h"
#include "board/search_context.h"

namespace materef {

// Room for every pseudo-legal move of one side.
inline constexpr int kMoveRoom = 256;

// The legal moves of the side to move (White when the plies are odd).
inline int LegalMoves(TChessboard* b, TMove* out) {
  const bool white = b->IsWhiteToMove();
  int count = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = b->m_ucSquares[square];
    if (white ? !IsWhite(code) : !IsBlack(code)) continue;
    TMove buffer[32];
    const int n = white ? GenerateWhiteFigureMoves(b, square, buffer) : GenerateBlackFigureMoves(b, square, buffer);
    std::memcpy(out + count, buffer, sizeof(TMove) * static_cast<std::size_t>(n));
    count += n;
  }
  const auto n = static_cast<std::uint8_t>(count);
  return white ? DropIllegalWhiteMoves(b, out, n) : DropIllegalBlackMoves(b, out, n);
}

// The position after the move, on the board's child slot, linked to it.
inline TChessboard* PlayOnChild(TChessboard* parent, TMove m) {
  TChessboard* child = ChildSlotOf(parent);
  *child = *parent;
  auto& sq = child->m_ucSquares;
  const TFigureCode mover = sq[m.m_ucFrom];
  const int from = m.m_ucFrom, to = m.m_ucTo;
  const bool pawn = KindOf(mover) == KIND_PAWN;
  if (pawn && FileOf(from) != FileOf(to) && sq[to] == EMPTY) sq[SquareAt(FileOf(to), RankOf(from))] = EMPTY;
  if (KindOf(mover) == KIND_KING && (FileOf(to) - FileOf(from) == 2 || FileOf(from) - FileOf(to) == 2)) {
    const int rank = RankOf(from);
    const int rookFrom = SquareAt(FileOf(to) == 6 ? 7 : 0, rank), rookTo = SquareAt(FileOf(to) == 6 ? 5 : 3, rank);
    sq[rookTo] = sq[rookFrom];
    sq[rookFrom] = EMPTY;
  }
  const TFigureCode colour = mover & (WHITE | BLACK);
  sq[to] = m.PromotionKind() ? static_cast<TFigureCode>(colour | m.PromotionKind()) : mover;
  sq[from] = EMPTY;
  RecomputeChessboardSummary(child, false);
  child->m_LastMove = m;
  child->m_pParent = parent;
  child->m_usPliesLeft = static_cast<std::uint16_t>(parent->m_usPliesLeft - 1);
  return child;
}

inline bool InCheck(const TChessboard* b) {
  return (b->IsWhiteToMove() ? b->m_cWhiteKingChecker : b->m_cBlackKingChecker) != CHECKER_NONE;
}

inline bool IsCheckmate(TChessboard* b) {
  TMove moves[kMoveRoom];
  return InCheck(b) && LegalMoves(b, moves) == 0;
}

// White to move: White mates within `plies` (odd; 1 is mate in one). The
// board's own plies must be at least `plies`; its child slots are used.
inline bool WhiteMatesWithin(TChessboard* b, int plies) {
  if (plies < 1) return false;
  TMove moves[kMoveRoom];
  const int n = LegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* after = PlayOnChild(b, moves[i]);
    TMove replies[kMoveRoom];
    const int r = LegalMoves(after, replies);
    if (r == 0) {
      if (InCheck(after)) return true;
      continue;  // stalemate
    }
    if (plies < 3) continue;
    bool all = true;
    for (int j = 0; j < r && all; ++j) all = WhiteMatesWithin(PlayOnChild(after, replies[j]), plies - 2);
    if (all) return true;
  }
  return false;
}

// White to move: a check after which Black is mated at once or, with
// `plies` at least 3, every reply allows a mate in one. The mate of two
// moves whose first move checks.
inline bool WhiteMatesByCheckWithin(TChessboard* b, int plies) {
  TMove moves[kMoveRoom];
  const int n = LegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* after = PlayOnChild(b, moves[i]);
    if (!InCheck(after)) continue;
    TMove replies[kMoveRoom];
    const int r = LegalMoves(after, replies);
    if (r == 0) return true;
    if (plies < 3) continue;
    bool all = true;
    for (int j = 0; j < r && all; ++j) all = WhiteMatesWithin(PlayOnChild(after, replies[j]), 1);
    if (all) return true;
  }
  return false;
}

}  // namespace materef
