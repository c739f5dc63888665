#pragma once
// A key proven while Black's replies may have been cut short (special
// heuristics that refuse replies or score them away, the forced-mate root,
// the one-colour trial without the Black bishop) is only a candidate. Before
// a root reports or keeps it, the move is searched again on the real
// position with every Black reply and every reply's shortcut restored (no
// special heuristic on the boards, the scorer asked only for its order, no
// per-reply check), White's
// candidates filtered as the heuristics' verification rule says (as a rule,
// as the pass filtered them: board/heuristics_entry.h); only a mate there
// makes it a key. A verification that keeps White restricted and finds no
// mate proves nothing: the move is "not known" (Open), left to the later
// passes down to the exact one; only a no-mate that no restriction touched
// refutes it. Every root's source of keys asks here.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "search/find_mate.h"

enum class TKeyCheck : std::uint8_t {
  Confirmed,    // mates against every reply: a key
  Refuted,      // a reply holds with White unrestricted (or the move cannot be made): certainly no key
  Open,         // not known: White's restriction may have lost the mate, or the search could not tell
  Interrupted,  // a stop or a request cut it short: nothing is known
};

// Whether a mate proven on the board may rest on replies that were never
// searched: any special heuristic, or the one-colour trial's missing bishop.
bool MayRestOnDroppedReplies(const TChessboard* board, bool oneColourTrial);

// The verification of move on real (White to move, the position with every
// man, at the root's plies, the pass's SH word): the boards of the search
// carry no SH word (the plain key: entries made under heuristics never
// answer it, and the mates it proves are stored as certain), every Black
// reply is searched, White's candidates are filtered under the plan's word
// and a no-mate that rests on a dropped White move is never stored as a
// certain one.
template <bool LogMoves>
TKeyCheck VerifyRootKey(const TChessboard& real, TMove move);

// The same verification of board itself (Black to move, its answer proven
// under its SH word): every reply searched on a copy without SH word,
// White's candidates filtered under the plan's word; Refuted: a reply
// escapes with no White move dropped on its way.
TKeyCheck VerifyAgainstEveryReply(const TChessboard& board);

// The root-move analysis's reading of a check.
TNodeResult CheckAsNodeResult(TKeyCheck check);

// Compacts moves[0, count) to the moves that VerifyRootKey confirms on
// board (a root board, White to move), in their order; returns how many.
// Nothing is checked when the board's mates cannot rest on dropped replies.
int KeepVerifiedKeys(const TChessboard* board, TMove* moves, int count);
