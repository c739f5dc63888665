#pragma once
// The search's calls of the heuristics' node table (board/heuristics_entry.h),
// with the rules of soundness the table's header states: what a node of the
// current search may take of the filter's, the scorer's and the checks'
// answers; and the root entry the root preparation asks
// (board/heuristics_root_entry.h).

#include "board/chessboard.h"
#include "board/heuristics_entry.h"
#include "board/heuristics_root_entry.h"
#include "board/search_context.h"
#include "board/search_hooks.h"

// The board's entry (its context's, else the program's, else the pass-through).
inline const THeuristicsEntry& HeuristicsEntryOf(const TChessboard* board) {
  return BoardHooks<THeuristicsEntry, &TSearchHooks::m_pHeuristics>(board);
}
// The board's root entry, found as the node table is.
inline const THeuristicsRootEntry& HeuristicsRootEntryOf(const TChessboard* board) {
  return BoardHooks<THeuristicsRootEntry, &TSearchHooks::m_pHeuristicsRoot>(board);
}

// How much of the heuristics a node of the current search may take.
enum class TWhiteRestriction : std::uint8_t {
  Filtered,  // a pass under heuristics, or a verification: the filter may prune
  Ordered,   // the exact pass: every candidate, in the filter's order
};
enum class TReplyRestriction : std::uint8_t {
  Full,        // a pass under special heuristics: drops and verdicts stand
  NoDrops,     // the exact pass: every reply, in the scorer's order; verdicts stand
  EveryReply,  // a key's verification: every reply in the scorer's order, no verdict, no check
};

// A candidate key is being verified on the node's thread.
inline bool IsVerifyingKey(const TChessboard* node) { return StateOf(node).m_Root.m_ucKeyVerificationNesting != 0; }
// A verification keeps White restricted as its plan says (a plan without a
// word keeps every candidate); the exact pass keeps every candidate.
inline TWhiteRestriction WhiteRestrictionAt(const TChessboard* node) {
  if (IsVerifyingKey(node))
    return StateOf(node).m_Root.m_uVerificationWhiteWord != 0 ? TWhiteRestriction::Filtered
                                                              : TWhiteRestriction::Ordered;
  const bool exact = node->m_ucSearchMode >= 2 && node->m_uiSpecialHeuristics == 0;
  return exact ? TWhiteRestriction::Ordered : TWhiteRestriction::Filtered;
}
inline TReplyRestriction ReplyRestrictionAt(const TChessboard* node) {
  if (IsVerifyingKey(node)) return TReplyRestriction::EveryReply;
  return node->m_uiSpecialHeuristics != 0 ? TReplyRestriction::Full : TReplyRestriction::NoDrops;
}

// The candidate step of a White node: the filter's answer as the node takes
// it. m_iKept never exceeds count; the moves it leaves out make a no-mate
// answer of the node uncertain (the caller counts count - m_iKept as left
// out). In a verification the filter sees the plan's SH_ word for White, and
// whatever it changes on the board is put back.
TWhiteFilterResult FilterWhiteCandidatesInVerification(TChessboard* node, int count, TMove* moves,
                                                       bool heuristicPathHint);
inline TWhiteFilterResult FilterWhiteCandidates(TChessboard* node, int count, TMove* moves,
                                                bool heuristicPathHint = false) {
  if (IsVerifyingKey(node)) [[unlikely]]
    return FilterWhiteCandidatesInVerification(node, count, moves, heuristicPathHint);
  TWhiteFilterResult r = HeuristicsEntryOf(node).FilterWhiteCandidates(node, count, moves, heuristicPathHint);
  if (r.m_iKept > count || WhiteRestrictionAt(node) == TWhiteRestriction::Ordered) r.m_iKept = count;
  return r;
}

// A key's verification takes only the scorer's order, on a copy of the
// replies: the defences it ranks first come first, so that a false key is
// refuted soonest and the register answers more of the rest, and then every
// reply it left out, each reply once; its drops and verdicts count for
// nothing.
void OrderRepliesForVerification(TChessboard* node, int count, TMove* replies, TScoreBlackReplies scorer);

// The reply loop of a Black node: the scorer's answer as the node takes it.
template <TReplyScorerForm Form, bool LogMoves>
inline TReplyScore ScoreBlackReplies(TChessboard* node, int count, TMove* replies) {
  const TReplyRestriction restriction = ReplyRestrictionAt(node);
  if (restriction == TReplyRestriction::EveryReply) [[unlikely]] {
    OrderRepliesForVerification(node, count, replies,
                                HeuristicsEntryOf(node).ScoreBlackReplies[static_cast<int>(Form)][LogMoves ? 1 : 0]);
    return {TReplyVerdict::Kept, count};
  }
  TReplyScore s =
      HeuristicsEntryOf(node).ScoreBlackReplies[static_cast<int>(Form)][LogMoves ? 1 : 0](node, count, replies);
  if (s.m_Verdict == TReplyVerdict::Kept && (s.m_iKept > count || restriction == TReplyRestriction::NoDrops))
    s.m_iKept = count;
  return s;
}

// The scorer's search one level deeper, in a reply loop: never a success
// where the node may not take the scorer's answers.
inline bool FindMateOrTrackedPieceDeeper(TChessboard* board, int budget, int trackedSquare, int goalSquare) {
  if (ReplyRestrictionAt(board) == TReplyRestriction::EveryReply) [[unlikely]]
    return false;
  return HeuristicsEntryOf(board).FindMateOrTrackedPieceDeeper(board, budget, trackedSquare, goalSquare);
}

// The sea-snake king-square probe of the level (1 to 3).
inline std::uint8_t ProbeKingSquare(int level, TChessboard* board, int file, int rank, const std::uint8_t* record,
                                    TShortSquareList* kingSquares, bool* afterPawnCaptures) {
  return HeuristicsEntryOf(board).ProbeKingSquare[level - 1](board, file, rank, record, kingSquares, afterPawnCaptures);
}

// The capture-mate search after a Black move: never a win where the node
// may not take the heuristics' answers.
inline bool WinsAfterBlackMove(TChessboard* board, TMove blackMove, const std::uint8_t* record) {
  if (ReplyRestrictionAt(board) == TReplyRestriction::EveryReply) [[unlikely]]
    return false;
  return HeuristicsEntryOf(board).WinsAfterBlackMove(board, blackMove, record);
}

// White's moves at a generic node under SH_SEASNAKE. The list may leave
// moves out: the caller counts the node's no-mate answer as doubtful.
inline TWhiteNodeMoves GenerateSeaSnakeWhiteMoves(TChessboard* node, TMove* moves) {
  return HeuristicsEntryOf(node).GenerateWhiteNodeMoves(node, moves);
}

// The reply loop's check of one reply: no objection where the node may not
// take the checks' answers.
template <bool LogMoves>
inline TReplyCheck CheckBlackReply(TChessboard* afterReply, TMove* reply) {
  if (ReplyRestrictionAt(afterReply) == TReplyRestriction::EveryReply) [[unlikely]]
    return TReplyCheck::NoObjection;
  return HeuristicsEntryOf(afterReply).CheckReply[LogMoves ? 1 : 0](afterReply, reply);
}
