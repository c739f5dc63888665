/*
 * Gives the scorer's rules a narrow view of other modules: a board scan, the per-reply checks with
 * their result narrowed to a signed code, and a lookup in the global registry.
 */
#include "heuristics/scorer/scorer_services.h"

#include <mutex>

#include "board/board_geometry.h"
#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "heuristics/reply_checks/per_reply_checks.h"

std::uint8_t FindFirstWhiteFigure(const TChessboard* board) {
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode man = board->m_ucSquares[s];
    if (man == WHITE_BISHOP || man == WHITE_ROOK || man == WHITE_QUEEN || man == WHITE_KNIGHT)
      return static_cast<std::uint8_t>(s);
  }
  return NO_SQUARE;
}

// The checks' 255 (undecided) reads as -1 here.
std::int8_t CheckBlackReply(TChessboard* child, TMove reply) {
  return static_cast<std::int8_t>(IsMateDoubtfulAfterBlackMove(child, &reply));
}
std::int8_t CheckBlackReplyLogged(TChessboard* child, TMove reply) {
  return static_cast<std::int8_t>(IsMateDoubtfulAfterBlackMoveLogged(child, &reply));
}

bool FindGlobalRegisterEntry(const TChessboard* board) {
  const std::uint64_t type = GetPosType(board);
  // Type 0 counts as unknown and returns before the registry is touched or locked.
  if (type == 0) return false;
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::lock_guard<std::mutex> lock(registry.m_csMap);
  const auto it = registry.m_mapRegisters.find(type);
  // The lock is still held while the iterator is read; a key stored with a null register counts as
  // unknown too.
  return it != registry.m_mapRegisters.end() && it->second != nullptr;
}
