#pragma once
// Can Black win material within a few plies against every White defence?
// A small exhaustive search, separate from the mate search.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// plies: half-moves still to search, odd at a Black level (the scorer starts
// with 3 on a board with Black to move). threshold and balance are in
// FigureValueByType points; balance is Black's gain along the line so far.
// At a Black level: with a list, the number of successful first moves
// stored there (room for MAX_MOVES), a doubtful move stored first with the
// result 1; without one, 1 at the first success. At a White level: 1 when
// every White move leaves Black successful. Stalemate succeeds, mate fails;
// a White level without moves succeeds.
std::uint8_t SearchShortCaptureLine(TChessboard* board, std::uint8_t plies, std::int16_t threshold,
                                    std::int16_t balance, TMove* list);

// What a White pawn promotion on the target wins back for White.
struct TPromotionExchange {
  std::uint8_t m_ucGains;  // 1 when the promotion keeps a gain for White
  std::uint8_t m_ucGain;   // that gain, 0 when m_ucGains is 0
};

// The White pawn on (pawnFile, 6) promoting on (targetFile, targetRank):
// (1, 8) when the new queen stays; the queen lost against a single Black
// capturer that White takes back gains that capturer's value less one; with
// the Black king and a man both able to take, only a cheaper White guard
// gains. In check from elsewhere, or pinned off the line, (0, 0). The pawn
// is back on return.
TPromotionExchange EvaluateWhitePromotionExchange(TChessboard* board, int pawnFile, int pawnRank, int targetFile,
                                                  int targetRank);
