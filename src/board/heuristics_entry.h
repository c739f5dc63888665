#pragma once
// THeuristicsEntry: the node table through which the special heuristics
// reach the search's nodes: the White candidate filter, the Black-reply
// scorers, the check of one Black reply, the rule by which a candidate key
// is verified, the sea-snake node moves with their king-square probes and
// capture-mate search, and the tracked-piece search. What only the root
// preparation asks is the root entry's (board/heuristics_root_entry.h). The
// heuristics layer installs both (heuristics/heuristics_entry_table.h);
// without it every entry passes through: every candidate and reply kept in
// its order, no reply objected to, the verification keeping White's
// restriction, no king square good and no win shown, every White move
// listed at a sea-snake node and every root move kept.
//
// Its callers, all through the helpers of board/heuristics_entry_calls.h:
// the candidate step of the generic White node (search/find_mate.cpp), of
// the forced-mate node (forcedmate/forced_mate_node_body.h), of the root
// (search/root_entry.cpp, search/root_move_preparation.cpp) and of the
// queen-tempo search; the reply loop of the Black node
// (search/find_mate_black.cpp), of the forced-mate node, of the light
// search and of the short searches (search/small_mate_searches.cpp,
// mate_in_three_four.cpp, node_move_helpers.cpp, forcing_move_lists.cpp);
// the key's verification (search/root_key_verification.cpp); the sea-snake
// nodes and root moves (search/find_mate.cpp, root_move_analysis.cpp) and
// the services the candidates and predicates ask (search/candidate_services.cpp,
// predicate_services.cpp); the single-queen-mate search; and the register's
// reply proofs (predicates/register_reply_proofs.cpp). The helpers apply the
// rules of soundness: a pass may drop White moves, but a no-mate found so is
// not certain (the dropped moves count as left out); only a pass under
// special heuristics may drop Black replies or take the scorer's and the
// checks' verdicts, and a mate it proves is a candidate key; the exact pass
// keeps every White move and every reply (in the order given) and takes only
// the verdicts; the verification of a candidate key searches every reply in
// the scorer's order, taking no verdict and asking no check, White's
// candidates filtered as its plan says.

#include <cstdint>

#include "board/move.h"
#include "board/short_square_list.h"

struct TChessboard;

// The White candidate filter: a node's candidates rewritten in place
// (weighted, pruned, sorted).
enum class TWhiteFilterOutcome : std::uint8_t {
  Candidates,  // search the first m_iKept moves, in list order
  Mate,        // the node is a mate (m_iMateMoves of the list mate within its plies)
};
struct TWhiteFilterResult {
  TWhiteFilterOutcome m_Outcome = TWhiteFilterOutcome::Candidates;
  // The evaluation path marked this many candidates (the node's parallel
  // search reads it).
  std::uint8_t m_ucMarked = 0;
  // SH_DONTLETFIGUREUNBLOCK was switched on at this node.
  bool m_bUnblockSwitched = false;
  int m_iKept = 0;
  int m_iMateMoves = 0;
};
// node: White to move; count: 0 to 255 candidates; heuristicPathHint: the
// caller's hint for lists generated whole (heavy pieces permitting).
using TFilterWhiteCandidates = TWhiteFilterResult (*)(TChessboard* node, int count, TMove* moves,
                                                      bool heuristicPathHint);

// The Black-reply scorers: Black's replies graded into byte 3, sorted, the
// pruned ones (127) behind the kept ones; or the node decided at once.
enum class TReplyVerdict : std::uint8_t {
  Kept,        // search the first m_iKept replies, in list order
  Doubtful,    // the node is doubtful
  NoMate,      // White has no mate at the node
  Repetition,  // the node is cut by a repetition (its bound raised in the line)
};
struct TReplyScore {
  TReplyVerdict m_Verdict = TReplyVerdict::Kept;
  int m_iKept = 0;
};
// The scorer's own code read: n >= 0 kept, -1 doubtful, -2 no mate, -3 cut
// by repetition.
constexpr TReplyScore ReplyScoreOfCode(int code) {
  switch (code) {
    case -1:
      return {TReplyVerdict::Doubtful, 0};
    case -2:
      return {TReplyVerdict::NoMate, 0};
    case -3:
      return {TReplyVerdict::Repetition, 0};
    default:
      return {TReplyVerdict::Kept, code < 0 ? 0 : code};
  }
}
// The forms of the scorer, one instance each with and without the moves log:
// the full scorer, its forced-mate mode, its defence-analysis mode, the
// reduced scorer and the reduced scorer's forced-mate mode.
enum class TReplyScorerForm : std::uint8_t { Full, FullForcedMate, FullDefence, Reduced, ReducedForcedMate };
inline constexpr int kReplyScorerForms = 5;
// node: Black to move; count: its replies (the evasions in check).
using TScoreBlackReplies = TReplyScore (*)(TChessboard* node, int count, TMove* replies);
// The scorer's searches that the short searches' reply loops ask: the next
// level of the bounded search that follows a tracked Black piece (White to
// move: White mates within the budget, or the piece reaches the goal
// square), and whether White would mate within three moves after a Black
// pass on the earlier board (child: after White's move).
using TFindMateOrTrackedPiece = bool (*)(TChessboard* board, int budget, int trackedSquare, int goalSquare);
using TWhiteMatesAfterPass = bool (*)(TChessboard* child, TChessboard* earlier);
// While a reduced Black-reply scorer runs on the board's thread: the plies
// left at the board of the outermost running scorer; 0 when none runs.
using TReducedScorerOuterPlies = std::uint16_t (*)(const TChessboard* board);

// The check of one Black reply under the active heuristics.
enum class TReplyCheck : std::uint8_t {
  NoObjection = 0,  // the reply refutes nothing (or White mates at once)
  Doubtful = 1,     // the reply makes White's mate doubtful in this pass
  Lost = 2,         // White has lost the line outright (mated, or too little to mate)
  Undecided = 255,  // no objection, but a nested search reached no decision
};
constexpr TReplyCheck ReplyCheckOfCode(std::uint8_t code) {
  return code == 1     ? TReplyCheck::Doubtful
         : code == 2   ? TReplyCheck::Lost
         : code == 255 ? TReplyCheck::Undecided
                       : TReplyCheck::NoObjection;
}
// afterReply: the board after the reply (White to move); reply: the entry
// in the caller's list (marks may be set in it), or null.
using TCheckReply = TReplyCheck (*)(TChessboard* afterReply, TMove* reply);

// The verification of a candidate key: the SH_ word under which White's
// candidates are filtered while every Black reply is searched (0: none, the
// verification is the exact search of the move).
struct TVerificationPlan {
  std::uint32_t m_uWhiteWord = 0;
};
// root: the pass's root board (White to move, the pass's SH_ word).
using TPlanKeyVerification = TVerificationPlan (*)(const TChessboard* root);

// The king-square probe of the sea-snake pattern at a level (1 to 3): 1 when
// the White king on (file, rank), Black to move, leaves Black lost at once;
// kingSquares (may be null) gathers the White king moves that won inside;
// afterPawnCaptures (may be null; when given, a square that only Black pawns
// guard is judged with them taken) receives that answer. record: the
// pattern's bytes (0 and 1 the pendulum squares, 4 the pendulum piece).
using TProbeKingSquare = std::uint8_t (*)(TChessboard* board, int file, int rank, const std::uint8_t* record,
                                          TShortSquareList* kingSquares, bool* afterPawnCaptures);
inline constexpr int kKingSquareProbeLevels = 3;
// After a Black move (White to move): White mates shortly, or a capture or
// a move leaves Black without an escape (the deepest form).
using TWinsAfterBlackMove = bool (*)(TChessboard* board, TMove blackMove, const std::uint8_t* record);
// White's moves at a generic node under SH_SEASNAKE: the moves written from
// moves[0] (room for MAX_MOVES + FIGURE_MOVE_ROOM), and whether White's win
// from the node is already shown. The list may leave White moves out (the
// node counts them as left out); the generator may clear SH_SEASNAKE on
// the node when the pattern no longer applies.
struct TWhiteNodeMoves {
  int m_iCount = 0;
  bool m_bWon = false;
};
using TGenerateWhiteNodeMoves = TWhiteNodeMoves (*)(TChessboard* node, TMove* moves);
// A root move the sea-snake pattern lets the root search (board: the root,
// White to move).
using TKeepsSeaSnakeRootMove = bool (*)(const TChessboard* root, TMove move);
// The move orders of the single-queen-mate search (keySquare: the square in
// use, 255 none): White's moves weighed and sorted in place, true when the
// node is a mate at once; Black's replies sorted in place, the legal ones
// first, their number returned, or -1 when the node is given up (no mate).
using TOrderWhiteMovesForSingleQueenMate = bool (*)(TChessboard* board, int count, TMove* moves, int keySquare);
using TOrderBlackRepliesForSingleQueenMate = int (*)(TChessboard* board, int count, TMove* replies, int keySquare);

struct THeuristicsEntry {
  TFilterWhiteCandidates FilterWhiteCandidates;
  // [form][moves log]
  TScoreBlackReplies ScoreBlackReplies[kReplyScorerForms][2];
  TFindMateOrTrackedPiece FindMateOrTrackedPieceDeeper;
  TWhiteMatesAfterPass WhiteMatesIfBlackHadPassed;
  TReducedScorerOuterPlies ReducedScorerOuterPlies;
  // [moves log]
  TCheckReply CheckReply[2];
  TPlanKeyVerification PlanKeyVerification;
  // [level - 1]
  TProbeKingSquare ProbeKingSquare[kKingSquareProbeLevels];
  TWinsAfterBlackMove WinsAfterBlackMove;
  TGenerateWhiteNodeMoves GenerateWhiteNodeMoves;
  TKeepsSeaSnakeRootMove KeepsSeaSnakeRootMove;
  TOrderWhiteMovesForSingleQueenMate OrderWhiteMovesForSingleQueenMate;
  TOrderBlackRepliesForSingleQueenMate OrderBlackRepliesForSingleQueenMate;
};

// The entry without the heuristics layer: everything passes through.
const THeuristicsEntry& PassThroughHeuristicsEntry();
