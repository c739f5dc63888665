#pragma once
// The preparation of White's first moves before the root's first pass:
// the special heuristics are chosen, every move is evaluated and the list
// ordered by the Black answers each leaves (fewest first), preferred moves
// put in front; with little material the registers, the tablebase and the
// White candidate filter may resolve or reorder the list.

#include <cstdint>
#include <map>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/relaxation_hooks.h"

// Answer counts (with bonus) to the moves carrying them.
using TAnswerCountMap = TRootMoveScoreMap;

// Marks of a root move's third byte.
inline constexpr std::uint8_t ROOT_MARK_STRONG = 0x80;        // few Black answers
inline constexpr std::uint8_t ROOT_MARK_TWO_LINE_MEN = 0x40;  // the target is attacked by two black line pieces

// Rewrites the count moves in place and returns the new count (0: nothing
// to search). resolved receives the number of moves at the front already
// proven to be key moves (0 when none).
int PrepareRootMoves(TChessboard* board, int count, TMove* moves, int& resolved);

// The root's choice of the special heuristics for the board (White's
// moves keyed by their answer counts in secondary, empty for none): the
// heuristics layer chooses from the position; without it, the problem's
// own options and the words of a known problem. Then what the user
// switched on joins the word, the key recomputed. Returns the root's node
// flags; positionChose tells whether the layer chose from the position.
std::uint16_t ChooseRootSpecialHeuristics(TChessboard* board, const TAnswerCountMap& secondary, bool& positionChose);

// The key of the entry holding the move (from, to and promotion kind);
// throws the string "Error in GetAnswerCountFromMap!" when none does.
int GetAnswerCountFromMap(TMove move, const TAnswerCountMap& map);

// The root list generated again (moves: newCount of them, room for newCount
// + oldCount) with the old list merged in: an old move already listed
// takes its entry, any other is appended, so that no old move is lost; each
// move is listed once. With a map every merged move takes its answer count
// (clamped to a byte) as fourth byte, and a regenerated move that the map
// does not hold, none of the root's moves, is left out. Returns the count.
int MergeRegeneratedRootMoves(TMove* moves, int newCount, const TMove* oldMoves, int oldCount,
                              const TAnswerCountMap* map);

// Black (White) men able to take on the squares within two files and two
// ranks of the Black king, summed over those squares.
std::uint8_t CountBlackDefendersNearKing(const TChessboard* board);
std::uint8_t CountWhiteDefendersNearKing(const TChessboard* board);

// The move's target (not holding a Black man) lies between two Black line
// pieces that cannot both be blocked by one man there.
bool IsSquareAttackedByTwoBlackLinePieces(const TChessboard* board, TMove move);

// A White rook or queen move that changes the piece's line mobility by 3 or
// more lowers (or raises) an answer count n >= 2 by a third of the change,
// never below 2.
int AdjustAnswerCountForHeavyPiece(TChessboard* board, TMove move, int n);
