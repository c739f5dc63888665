#pragma once
// Lists of the men of one colour that attack a square, in a fixed order,
// with the pin rule applied to each man's capture onto the square.
//
// An entry is one byte: the man's square (bits 0-5), +64 when the pin rule
// forbids its capture onto the target, +128 when it stands behind another
// attacker of its colour on the same line (it can take only after the man
// in front has taken; such an entry directly follows that man).
// Order: king (where listed), pawns with the men behind each, knights,
// diagonal rays, then line rays; within a ray by distance from the target.
// Black pawns are 0x82 and the capture-only pawn 0xA2, which attacks like
// any Black pawn.

#include <cstdint>

#include "board/chessboard.h"

inline constexpr std::uint8_t ATTACKER_PINNED = 64;
inline constexpr std::uint8_t ATTACKER_BEHIND = 128;
inline constexpr std::uint8_t ATTACKER_SQUARE_MASK = 63;

// 8 knight squares plus the 27 squares of the eight rays from a centre
// square: no position can list more. Appends beyond it are refused.
inline constexpr int ATTACKER_LIST_CAPACITY = 35;
using TAttackerList = std::uint8_t[ATTACKER_LIST_CAPACITY];

// (file, rank) pairs of ListWhiteAttackers / ListBlackAttackers: at most the
// 8 knight squares and the first man of the 8 rays.
inline constexpr int ATTACKER_PAIR_CAPACITY = 16;

// Every White attacker: king first, pinned +64, behind another +128.
std::uint8_t ListWhiteAttackersForExchange(const TChessboard* board, int file, int rank, TAttackerList& out);
std::uint8_t ListBlackAttackersForExchange(const TChessboard* board, int file, int rank, TAttackerList& out);

// King first; pinned men left out (the men behind them still listed, +128).
std::uint8_t ListUnpinnedWhiteAttackersWithKingAndXRays(const TChessboard* board, int file, int rank,
                                                        TAttackerList& out);
std::uint8_t ListUnpinnedBlackAttackersWithKingAndXRays(const TChessboard* board, int file, int rank,
                                                        TAttackerList& out);

// King first; pinned men left out; a ray ends at its first man.
std::uint8_t ListUnpinnedWhiteAttackersWithKing(const TChessboard* board, int file, int rank, TAttackerList& out);
std::uint8_t ListUnpinnedBlackAttackersWithKing(const TChessboard* board, int file, int rank, TAttackerList& out);

// No king; pinned men left out; a ray ends at its first man.
std::uint8_t ListUnpinnedWhiteAttackers(const TChessboard* board, int file, int rank, TAttackerList& out);
std::uint8_t ListUnpinnedBlackAttackers(const TChessboard* board, int file, int rank, TAttackerList& out);

// True with *outSquare set to the first man other than the king, in list
// order, whose capture onto the square the pin rule allows.
bool FindUnpinnedWhiteAttacker(const TChessboard* board, int file, int rank, std::uint8_t* outSquare);
bool FindUnpinnedBlackAttacker(const TChessboard* board, int file, int rank, std::uint8_t* outSquare);

// FindUnpinnedBlackAttacker asked with vacatedSquare empty; restored on return.
bool FindUnpinnedBlackAttackerVacating(TChessboard* board, int file, int rank, std::uint8_t* outSquare,
                                       int vacatedSquare);

// True with *outSquare set to the first Black man other than the king that
// attacks the square, pinned or not; its square +64 when pinned.
bool FindBlackAttacker(const TChessboard* board, int file, int rank, std::uint8_t* outSquare);

// Checker lists, no pin test, no man behind another. Result: 255 no
// attacker, 64 two or more, else the only attacker's square; the king next
// to the square counts but is never written. Each man other than the king
// is appended as (file, rank) at outPairs[2 * *pairCount] and *pairCount
// grows by one; outPairs must hold ATTACKER_PAIR_CAPACITY pairs, and an
// append at that count is refused. With a null outPairs (or pairCount)
// nothing is written and the count is not touched.
std::uint8_t ListWhiteAttackers(const TChessboard* board, int file, int rank, std::uint8_t* outPairs,
                                std::uint64_t* pairCount);
std::uint8_t ListBlackAttackers(const TChessboard* board, int file, int rank, std::uint8_t* outPairs,
                                std::uint64_t* pairCount);
