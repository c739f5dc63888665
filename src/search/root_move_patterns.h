#pragma once
// Whether a move-number sort indication applies to the current line: the
// hints of one move number, the placement a board must show (written like
// the placement field of FEN), the line against a stored move sequence,
// and the walk that checks that the line's earlier White moves follow the
// hints of their own move numbers. The root-move preparation and the
// candidate filter give a candidate that matches a hint priority.
//
// Pattern language: ranks 8 down to 1, files a to h, ranks separated by
// one character (normally '/'). A digit n covers n squares, each empty or
// holding a black pawn ("0" covers none); K Q R B N P k q r b n p cover one
// square that must hold exactly that man; any other character covers one
// square that must be empty. A rank covering more or fewer than eight
// squares, or a pattern ending before rank 1 is done, never matches.

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "board/chessboard.h"
#include "problem/sort_indications.h"

using TSortIndicationMap = std::map<std::int16_t, std::vector<TSortIndication>>;

// The hints stored under exactly this move number, or null.
const std::vector<TSortIndication>* FindPlyEntry(const TSortIndicationMap& map, std::int16_t moveNumber);

// The board's 64 squares satisfy the pattern.
bool BoardMatchesFenRow(const TChessboard* board, std::string_view pattern);

// The last n moves of the line that ends at board (board's own last move
// being the last) equal the first n moves of the variant (from, to and
// promotion kind). False when the variant or the line is shorter.
bool LastMovesMatchSequence(const TVariant& variant, const TChessboard* board, int n);

// What a move did, as an entry's capture and check fields compare it: it
// captured, and the check it gave (0 none, 1 check, 2 double check).
struct TMoveFacts {
  bool m_bCaptured;
  int m_iChecks;
};

// The facts of the move m that led from before to after, read from the
// boards: an en-passant capture counts, and the check is after's.
TMoveFacts MoveFactsOnBoards(const TChessboard* after, const TChessboard* before, TMove m);

// The first hint of moveNumber, else of move number 0, that the move m
// (from before to after, with the given facts) matches; null when none.
// The root preparation asks it for each root move.
const TSortIndication* FindMatchingSortIndication(const TSortIndicationMap& map, std::int16_t moveNumber, TMove m,
                                                  TChessboard* after, TChessboard* before, const TMoveFacts& facts);

// A hint whose placement pattern holds no letter: it matches, but gives the
// move no priority.
bool HasLetterlessPattern(const TSortIndication& entry);

// Every hinted move number below moveNumber is matched by the White move
// the line played at that number (a hint of move number 0 stands for any
// number); board is the position after White's move of moveNumber. The
// boards of the line are only read, but for the safety test of a hint,
// which lifts the black king for a moment and puts it back.
bool BoardMatchesPositionPattern(const TSortIndicationMap& map, std::int16_t moveNumber, TChessboard* board);
