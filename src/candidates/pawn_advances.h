#pragma once
// Pawn advances after a queen capture: when White's previous move took the
// Black queen, the advances and captures of White pawns on the sixth and
// seventh ranks after which White keeps a mate threat against every Black
// reply. One variant per level 3 to 9, differing only in that reply test.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Nothing with 3 plies or fewer. A seventh-rank pawn moves as a queen
// promotion; a sixth-rank pawn only when the square ahead of its target is
// empty and no Black man but the king attacks it. Candidates already listed
// are not tested again. Level 3: after every legal Black reply some White
// move threatens mate in one; levels 4 to 9: EveryReplyLeavesThreat with
// the level's threat test.
template <int Level>
std::uint8_t AppendPawnAdvancesAfterQueenCapture(TChessboard* board, std::uint8_t count, TMove* list);

extern template std::uint8_t AppendPawnAdvancesAfterQueenCapture<3>(TChessboard*, std::uint8_t, TMove*);
extern template std::uint8_t AppendPawnAdvancesAfterQueenCapture<4>(TChessboard*, std::uint8_t, TMove*);
extern template std::uint8_t AppendPawnAdvancesAfterQueenCapture<5>(TChessboard*, std::uint8_t, TMove*);
extern template std::uint8_t AppendPawnAdvancesAfterQueenCapture<6>(TChessboard*, std::uint8_t, TMove*);
extern template std::uint8_t AppendPawnAdvancesAfterQueenCapture<7>(TChessboard*, std::uint8_t, TMove*);
extern template std::uint8_t AppendPawnAdvancesAfterQueenCapture<8>(TChessboard*, std::uint8_t, TMove*);
extern template std::uint8_t AppendPawnAdvancesAfterQueenCapture<9>(TChessboard*, std::uint8_t, TMove*);
