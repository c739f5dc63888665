#pragma once
// Routines of White's candidate generation that the short solvers ask and
// that candidate generation does not hold yet. None claims anything it
// cannot know.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"
#include "predicates/black_checking_chances.h"
#include "predicates/generic_node_predicates.h"

// The square the tracked piece of the record (first candidate square,
// second candidate square, target, result, figure code) went to when it
// left the two squares; 255 when it is lost. Under SH_SEASNAKE with
// relocation by list, the first listed square that holds it.
std::uint8_t RelocateTrackedPiece(const TChessboard* board, const std::uint8_t* tracked);

// 0 when the square is within king distance 2 of the Black king, else the
// men standing on the straight king walk from it to the square beside the
// king (each step closes the file and the rank distance by one where they
// differ).
int CountObstaclesTowardBlackKing(const TChessboard* board, int file, int rank);

// The king-walk probes of a square (three variants, the heuristics' probe
// levels 3, 2 and 1): 1 when the White king can walk there and Black then
// loses; the White king moves that won inside go to candidates; the
// inconclusive flag: the square wins once the Black pawns that alone guard
// it are taken.
std::uint8_t ProbeSquareReachRecursive1(TChessboard* board, int file, int rank, std::uint8_t* tracked,
                                        TShortSquareList* candidates, bool* inconclusive);
std::uint8_t ProbeSquareReachRecursive2(TChessboard* board, int file, int rank, std::uint8_t* tracked,
                                        TShortSquareList* candidates, bool* inconclusive);
std::uint8_t ProbeSquareReachRecursive3(TChessboard* board, int file, int rank, std::uint8_t* tracked,
                                        TShortSquareList* candidates, bool* inconclusive);
