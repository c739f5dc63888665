#pragma once
// Extended position types: boards of more than five men besides the kings
// on which Black is walled in. A set of fixed men (every White man but the
// queens, the White king included, every Black piece, and the Black pawns
// standing on a column of fixed squares down to the second rank) belongs to
// the type; only the mobile men (White queens, the Black king, the other
// Black pawns) are placed freely by its register. Each mobile Black pawn is
// bound to its file below a top square, which the type records.
//
// The code is odd. It names the mobile men, the White king's square, the
// number of fixed men and the anchored pawns (fixed Black pawns that the
// White queen may take), but not where the other fixed men stand: two
// boards of one code can differ there, so a register of the code is used
// only for boards whose fixed men match its own.

#include <cstdint>
#include <string>

#include "board/short_square_list.h"

using TPosTypeSquares = TSquareList<64>;

// Mobile men an extended type holds at most, the kings included.
inline constexpr int MAX_EXTENDED_MOBILE_MEN = 7;

// The fixed list F and the anchored list A of a placement (64 figure codes).
void SplitMenForExtendedType(const std::uint8_t* squares, TPosTypeSquares& fixed, TPosTypeSquares& anchored);

// The top rank (0..6) recorded for the mobile Black pawn on `square`;
// `claimed` is shared by the pawns of one computation, so that two pawns of
// one file get different tops.
std::uint8_t GetBlackPawnTopRank(int square, const std::uint8_t* squares, const TPosTypeSquares& fixed,
                                 TPosTypeSquares& claimed);

// The extended code of a placement whose lists are filled; 0 with more than
// MAX_EXTENDED_MOBILE_MEN mobile men.
std::uint64_t GetExtendedPosType(const std::uint8_t* squares, const TPosTypeSquares& fixed,
                                 const TPosTypeSquares& anchored);

// The type text, such as "Qkp(f7)+Kg1+Pc2c3+pc4": the mobile men, each
// mobile Black pawn with its file and top rank (unless omitted), then the
// fixed men by kind after a "+".
std::string GetExtendedPosTypeText(const std::uint8_t* squares, const TPosTypeSquares& fixed, bool omitPawnRanks);

// Split and code in one step; fills the lists.
std::uint64_t ExtendedPosTypeOfSquares(const std::uint8_t* squares, TPosTypeSquares& fixed, TPosTypeSquares& anchored);

// An extended code is odd, a material class even.
constexpr bool IsExtendedPosType(std::uint64_t code) { return (code & 1) != 0; }
