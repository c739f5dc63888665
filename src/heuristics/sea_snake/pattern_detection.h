#pragma once
// The sea-snake pattern at a root position: the White king walks across
// the board to a Black piece that cannot get away (the tracked piece),
// every other White man keeps a guard duty and at most one White bishop
// escorts the king by keeping a Black rook pinned.

#include <cstdint>

#include "board/chessboard.h"
#include "heuristics/sea_snake/pattern_records.h"

namespace sea_snake {

// The shape's preconditions: plies enough, a minor piece or a pawn, a
// White king flight, the Black king nearly shut in, a mobile Black figure
// with few sound moves when it is the only one, and no perpetual check.
bool IsSeaSnakeCandidate(TChessboard* board);

// The Black queens, rooks, bishops and knights with a legal move, counted
// up to 2 (after a White pass when White is to move); *last (may be null)
// receives the square of the last one found.
int CountMobileBlackFigures(TChessboard* board, std::uint8_t* last = nullptr);

// A safe square for the White king at least four king steps from the Black
// king, beside two safe neighbours that touch each other; NO_SQUARE when
// the kings stand more than three steps apart or there is none.
std::uint8_t FindWhiteKingRetreatSquare(TChessboard* board);

// With the man on the square taken off, White mates at once (one ply) or
// within three plies: 1 or 0; 255 with White in check or when taking it off
// would open a White line on the Black king.
std::uint8_t IsMateWithoutMan(TChessboard* board, int square);

// The detection's steps after its preconditions: the confinement analysis
// (the White king moved off when the kings stand close) and the escort
// search on its tracked piece; true when the escort search found the duties
// (and at most one escort). The record and the analysis receive what they
// found; nothing is stored and the board is left as it was.
bool AnalyseConfinementAndEscort(TChessboard* board, TTrackedPiece* record, TSeaSnakeAnalysis* analysis);

// AnalyseConfinementAndEscort on its own, for the safe-mode decision.
bool IsSeaSnakeEscortFound(TChessboard* board);

// The pattern's record (not Found() when the position has no sea snake);
// the analysis receives the lists, the duties, the probe map and the route.
// The probe map goes into the problem's cache. The board is left as it was.
TTrackedPiece DetectSeaSnake(TChessboard* board, TSeaSnakeAnalysis* analysis);

// A found pattern kept for the search: its squares in the search context
// (the tracked piece, the pattern's settings, the pawn analysis's flag and
// the free Black men) and its guard duties as the problem's indication
// squares (replacing them).
void RecordSeaSnake(TChessboard* board, const TTrackedPiece& record, const TSeaSnakeAnalysis& analysis);

// The heuristic choice's step: DetectSeaSnake, and when it finds the
// pattern RecordSeaSnake; true then.
bool DetectAndRecordSeaSnake(TChessboard* board);

}  // namespace sea_snake
