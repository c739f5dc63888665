#pragma once
// Can a Black man that White tries to trap run away along its lines? The
// trapped-figure analysis of the heuristic choice asks whether the man has
// a safe square on the lines through its square and its neighbours
// (ProbeLineAttack), and whether all its safe squares lie on one file and
// one rank (ProbeLineAttackSimple). A square is safe when White cannot win
// the man there and has no mate with the man moved there. Men lifted or
// moved for a test are put back.
//
// Square lists: the visited list (written), the excluded list (White men
// whose attacks are not counted) and the recorded list (White men found
// able to win the man).

#include <cstdint>

#include "board/attacker_lists.h"
#include "board/chessboard.h"
#include "board/short_square_list.h"

// The man on s shares a line with a, every square between them is empty,
// and its own king shares a line with s over empty squares.
bool IsManOnClearLinesToKingAndSquare(const TChessboard* board, int s, int a);

// The cheapest eligible attacker of the list (the first on a tie): entries
// behind another are skipped, a pinned one counts only toward a given
// target a (not negative) on clear lines to its king and to a. 255 none.
std::uint8_t FindCheapestLegalAttacker(const TChessboard* board, int count, const TAttackerList& list, int a);

// The Black man on s would be safe on q: White's cheapest free attacker of
// q outside the excluded list (a pawn: only alone and with the Black king
// beside q) meets a Black defender other than the man itself, and White has
// no mate with the man moved to q.
bool IsSquareSafeForBlackMan(TChessboard* board, int q, int s, const TShortSquareList* excluded);

// The same for the man on t, White's attacker chosen toward t; a pawn
// attacker, or one no Black man meets, is recorded and makes q unsafe.
// *onlyAttacker: 1 when that attacker is White's only one on q.
bool IsSquareSafeForBlackManRecording(TChessboard* board, int q, int t, std::uint8_t* onlyAttacker,
                                      TShortSquareList* recorded);

// Along the rank and the file through x: a square the man on t could take
// safely, or a White rook or queen met. Black men end a direction before
// them, White men after their test; empty squares next to t are passed
// over. The recorded list is as on entry whenever the answer is true.
bool HasSafeSquareOnLines(TChessboard* board, int x, int t, std::uint8_t* onlyAttacker, TShortSquareList* recorded);

// The Black man on s has no escape: no safe square on its lines, and none
// on the lines through a safe neighbour or through a White neighbour Black
// wins.
bool ProbeLineAttack(TChessboard* board, int s, TShortSquareList* visited, const TShortSquareList* excluded,
                     TShortSquareList* recorded, TShortSquareList* further);

// The man's safe squares, walked breadth-first along files and ranks, lie
// on at most one file and one rank, none of its lines holding more than two
// (its own square counted when safe).
bool ProbeLineAttackSimple(TChessboard* board, int s, TShortSquareList* visited, const TShortSquareList* excluded);
