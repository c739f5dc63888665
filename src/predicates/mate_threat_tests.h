#pragma once
// Mate-threat tests: does the position reached by a White candidate (Black
// to move) threaten a quick mate? Each lets Black pass on the board's child
// slot and asks a short-mate solver how soon White then mates. Reach is set
// only through the plies remaining of the board handed to the solver; where
// a test wants less than the passed board has left, the solver gets a copy
// with its plies capped (3 or 5) whose parent is the board before the pass,
// so that the solver's register entries describe the capped depth.
//
// Every test answers false at once when the Black king is in check (Black
// may not pass) or when the board has no plies left (no pass is made). The
// board is never changed; its child slots are overwritten.

#include "board/chessboard.h"

using TThreatTest = bool (*)(TChessboard* board);

// After the pass White mates in one.
bool ThreatensMateInOne(TChessboard* board);
// ... within two moves.
bool ThreatensMateInTwo(TChessboard* board);
// ... within two moves, or within three whose second White move checks.
bool ThreatensMateInThreeByCheck(TChessboard* board);
// ... in one, or in two moves by checks.
bool ThreatensMateInTwoByChecks(TChessboard* board);
// ... within three moves.
bool ThreatensMateInThree(TChessboard* board);
// ... within four moves.
bool ThreatensMateInFour(TChessboard* board);
// ... in one, or within min(plies after the pass, 9) plies by one run of the
// generic search node.
bool ThreatensMateWithinNinePlies(TChessboard* board);

// Black to move: true when every Black reply (the pass included in
// one-colour play) can be answered by a White move after which ThreatTest
// holds. False with fewer than 3 plies left, at a reply make-move declares
// doubtful, or at a legal reply without such an answer; true when Black
// has no legal reply (mate or stalemate).
template <TThreatTest ThreatTest>
bool EveryReplyLeavesThreat(TChessboard* board);

extern template bool EveryReplyLeavesThreat<ThreatensMateInTwoByChecks>(TChessboard*);
extern template bool EveryReplyLeavesThreat<ThreatensMateInTwo>(TChessboard*);
extern template bool EveryReplyLeavesThreat<ThreatensMateInThreeByCheck>(TChessboard*);
extern template bool EveryReplyLeavesThreat<ThreatensMateInThree>(TChessboard*);
extern template bool EveryReplyLeavesThreat<ThreatensMateInFour>(TChessboard*);
extern template bool EveryReplyLeavesThreat<ThreatensMateWithinNinePlies>(TChessboard*);
