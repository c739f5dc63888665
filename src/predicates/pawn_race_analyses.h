#pragma once
// Pawns on their way to promotion: the most advanced free White pawn, the
// running Black pawns, and whether White's pawns (or a rook at the last
// step) stop a Black pawn going down its file.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// Square of the most advanced White pawn, preferring among equally advanced
// ones the freest path (the higher file on a tie); 255 when White has none.
std::uint8_t FindMostAdvancedFreeWhitePawn(const TChessboard* board);

// Black pawns by the running-pawn test: runners to the first list, pawns the
// test flags without a run to the second.
void ListRunningBlackPawns(const TChessboard* board, TShortSquareList* runners, TShortSquareList* flagged);

// Follows the Black pawn on (file, rank) down its file. True when White
// stops it, the stopping White pawns (and squares) added to stoppers; false
// when it breaks through. knownSquares: squares already taken into account.
// *outRookSquare: the White rook that stops it on the last step, else 255.
// depth: negative switches the rook step off; firstStep non-zero leaves the
// White pawn on the first capture square to the other tests.
bool AnalyseBlackPawnBreakthrough(TChessboard* board, int file, int rank, TShortSquareList* knownSquares,
                                  TShortSquareList* stoppers, std::uint8_t* outRookSquare, std::int8_t depth,
                                  std::uint8_t firstStep);

// The walk of AnalyseBlackPawnBreakthrough down the file, rank by rank,
// without resetting *outRookSquare: the capture squares' White men and
// pawns, the square in front, the covering pawns (each followed by this
// walk for the Black pawn above it) and, on the last rank, the White rooks
// (CandidateGenerationHooks' DoesWhiteRookMoveStopPawn). Rank 0: false.
bool AnalyseBlackPawnBreakthroughStep(TChessboard* board, int file, int rank, TShortSquareList* knownSquares,
                                      TShortSquareList* stoppers, std::uint8_t* outRookSquare, std::int8_t depth,
                                      std::uint8_t firstStep);
