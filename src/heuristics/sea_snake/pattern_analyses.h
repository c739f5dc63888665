#pragma once
// The confinement and escort analyses behind the sea-snake detection: which
// Black men are stuck or paralysed and which single piece shuttles between
// two squares; whether every White man but at most one escorting bishop
// keeps a guard duty. Root positions; every temporary change is undone.

#include <cstdint>
#include <vector>

#include "board/chessboard.h"
#include "heuristics/sea_snake/pattern_records.h"
#include "predicates/controlled_squares.h"

namespace sea_snake {

// Every move of the Black man on the square loses at once (a man without a
// move too); the White men that punish the moves join holders. punish and
// pawnPunish (may be null) gather the mating moves' targets (those with a
// White pawn one or two squares below them in the second).
bool IsBlackManParalysed(TChessboard* board, int square, TShortSquareList* holders, TShortSquareList* punish,
                         TShortSquareList* pawnPunish);

// The Black figure on the square has a step to an empty square or onto a
// White man (a knight's jump, a bishop's diagonal, a rook's straight step).
bool HasBlackFigureFreeStep(const TChessboard* board, int square);

// With the Black man on the square lifted, Black is stalemated (after a
// White pass when White is to move; false with White in check).
bool IsBlackStalematedWithoutMan(TChessboard* board, int square);

// A guard duty of the White man on the square against the listed Black
// figures: the squares both attack that exactly one White man attacks
// (joined under the figure's square); true at once, duties emptied, when
// the figure attacks the man itself.
bool FindGuardDuty(const TChessboard* board, int square, const TShortSquareList& figures, TGuardDuties* duties);

// The White pawn on the square has work: a Black man to take diagonally in
// front, or a free file ahead. *nearKing = 1 (and false) when such a man
// stands next to the Black king and no White figure can take it.
bool IsWhitePawnActive(const TChessboard* board, int square, std::uint8_t* nearKing);

// A Black rook frozen by a pin whose pinning line the White king cannot
// cross to the tracked piece while it stands; its square, 0 for none.
std::uint8_t FindPinnedRookGuard(TChessboard* board, const TTrackedPiece& record);

// The escort bishop's way: the squares the king may stand on while some
// move of the bishop on s keeps the rook pinned and the Black king shut in
// (not those the tracked man holds from both its squares), and the king's
// route over them to A. False when there is none.
bool FindBishopEscortRoute(TChessboard* board, int s, int rook, const TTrackedPiece& record,
                           std::vector<TRouteEntry>* route);

// The Black men's confinement: the tracked piece (squares A and B) and the
// lists of the analysis. The empty record when the pattern cannot hold.
TTrackedPiece AnalyseBlackConfinement(TChessboard* board, TSeaSnakeAnalysis* analysis);

// Every White man but the king has a guard duty, except at most one bishop
// that escorts the king to the tracked piece by keeping a Black rook pinned
// (bytes 31 and 32 of the record, the route filled).
bool FindEscortAndDuties(TChessboard* board, TTrackedPiece* record, TSeaSnakeAnalysis* analysis);

}  // namespace sea_snake
