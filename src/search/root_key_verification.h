#pragma once
// A key proven while Black's replies may have been cut short (special
// heuristics that refuse replies or score them away, the forced-mate root,
// the one-colour trial without the Black bishop) is only a candidate. Before
// a root reports or keeps it, the move is searched again on the real
// position with every Black reply and no special heuristic; only a mate
// there makes it a key. Every root's source of keys asks here.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "search/find_mate.h"

enum class TKeyCheck : std::uint8_t {
  Confirmed,    // mates against every reply: a key
  Refuted,      // a reply holds (or the move cannot be made): certainly no key
  Open,         // the exact search could not tell (doubtful, a repetition cut)
  Interrupted,  // a stop or a request cut it short: nothing is known
};

// Whether a mate proven on the board may rest on replies that were never
// searched: any special heuristic, or the one-colour trial's missing bishop.
bool MayRestOnDroppedReplies(const TChessboard* board, bool oneColourTrial);

// The exact search of move on real (White to move, the position with every
// man, at the root's plies): its SH word, key and search mode are not used.
// The register is shared; entries made under heuristics never answer it.
template <bool LogMoves>
TKeyCheck VerifyRootKey(const TChessboard& real, TMove move);

// The root-move analysis's reading of a check.
TNodeResult CheckAsNodeResult(TKeyCheck check);

// Compacts moves[0, count) to the moves that VerifyRootKey confirms on
// board (a root board, White to move), in their order; returns how many.
// Nothing is checked when the board's mates cannot rest on dropped replies.
int KeepVerifiedKeys(const TChessboard* board, TMove* moves, int count);
