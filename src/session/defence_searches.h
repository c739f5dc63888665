#pragma once
// The searches of Black's-defence analysis that examine the replies of a
// position with Black to move one at a time: the one reply that keeps White
// from a short mate, whether the register knows a reply to lose, the
// hardest defence once a short mate is certain, and the defence found by
// eliminating the replies that lose soonest.
//
// Each works on child copies of the board in its search context (the board
// itself comes back as it was). White mates in k means within 2k - 1 plies.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/move_text.h"
#include "platform/value_restore.h"
#include "problem/chess_problem.h"

// A defence as the analysis lists it; the threat flag says that after it
// White's only key move is the threat found before.
struct TDefenceItem {
  TMove m_Move{};
  std::string m_sText;
  std::uint8_t m_bThreat = 0;
};

// The stop of the analysis, seen between two replies of the hardest-defence
// search: what that search found so far is dropped.
class TAnalysisStopped : public std::runtime_error {
 public:
  TAnalysisStopped() : std::runtime_error("Thread stopped") {}
};

// The problem seeks every key and reports none while a nested root solve
// asks how many keys a position has; its mode comes back when this goes.
class TAllKeysScope {
 public:
  explicit TAllKeysScope(TChessProblem* problem);

 private:
  TValueRestore<std::uint8_t> m_ModeBits;
  TValueRestore<TFoundTextCallback> m_Found;
};

// Black's replies in the order the analysis examines them: the evasions in
// check, else every man's moves from a1 to h8 and the pass of one-colour
// play (pseudo-legal), and the same without the illegal ones.
std::uint8_t ListBlackReplies(const TChessboard* board, TMove* out);
std::uint8_t ListLegalBlackReplies(TChessboard* board, TMove* out);

// White to move: a mate within two moves and the plies left.
bool WhiteMatesInTwo(TChessboard* board);

// True, with the move, when exactly one reply keeps White from a mate within
// four moves (and within the plies left); a doubtful reply counts as keeping
// White off.
bool FindOnlyReplyPreventingShortMate(TChessboard* board, TMove& move);

// The reply is legal and the problem's temporary register knows a mate
// after it within the plies then left.
bool IsReplyKnownToLose(TChessboard* board, TMove move);

// n odd: the hardest defence among the replies after which White needs the
// most moves, up to n plies: of those, the one that leaves White the fewest
// key moves (a single key that leads to a unique line counts as none). The
// equally hard defences go into the list (when given), those whose single
// key is the threat last. The null move when some reply avoids a mate
// within n, or every stage was cut. Throws TAnalysisStopped on a stop.
TMove FindBestDefenceWithinPlies(TChessboard* board, int n, const TMove* threat, std::vector<TDefenceItem>* list);

// Black to move: some reply leaves White a single key that leads on to a
// unique line down to the mate. White to move: the key does, once made.
bool SomeReplyLeadsToUniqueLine(TChessboard* board);
bool KeyLeadsToUniqueLine(TChessboard* board, TMove key);

// The reply that resists longest by elimination: replies mated within 1, 3,
// ... plies leave the set (up to 13 plies, beyond which the temporary
// register is asked), and the last one standing is the defence; among those
// that survive every stage, the first. The null move when Black has no
// legal move. noRegisterData (when given) is set when the register stage of
// a long position had nothing to say: the defence shown may be wrong.
TMove FindDefenceByElimination(TChessboard* board, bool* noRegisterData);

// The first item; a promotion other than to a queen gives way to the queen
// promotion of the same pawn move when that is equally hard (moved to the
// front).
TLastMoveText PreferQueenPromotionDefence(std::vector<TDefenceItem>& items);

// The item with the move and a clear threat flag; null when none.
TDefenceItem* FindDefenceItem(std::vector<TDefenceItem>& items, TMove move);
// Items whose threat flag is clear.
std::size_t CountUnmarkedDefences(const std::vector<TDefenceItem>& items);
