#pragma once
// Seeded random positions for property tests: both kings, kings not next to
// each other, pawns off the first and last ranks, the side not to move not
// in check. Built through SetUpPosition, so every board has a full summary.

#include <cstdint>
#include <random>
#include <string>

#include "test_positions.h"

struct TRandomPositionOptions {
  int minMen = 0;   // men besides the kings
  int maxMen = 20;  // men besides the kings
  // Let 0xA2 (written 'x') appear among the Black men.
  bool captureOnlyPawns = false;
  // Let White get more queens, rooks, bishops or knights than its piece
  // lists hold (and same-coloured bishops), so the scanning road is used too.
  bool extraWhitePieces = true;
};

class TRandomPositions {
 public:
  explicit TRandomPositions(std::uint32_t seed) : m_Engine(seed) {}

  // Sets board up with a random position with the given side to move; the
  // side not to move is not in check. Returns the position's FEN text.
  std::string Next(TChessboard& board, bool whiteToMove, const TRandomPositionOptions& options = {}) {
    for (;;) {
      const std::string fen = RandomFen(whiteToMove, options);
      if (!SetUpPosition(board, fen.c_str())) continue;
      const std::int8_t checkerOfSideNotToMove = whiteToMove ? board.m_cBlackKingChecker : board.m_cWhiteKingChecker;
      if (checkerOfSideNotToMove == CHECKER_NONE) return fen;
    }
  }

  std::mt19937& Engine() { return m_Engine; }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Engine); }

  std::string RandomFen(bool whiteToMove, const TRandomPositionOptions& options) {
    char squares[64];
    for (char& c : squares) c = 0;
    const int whiteKing = Uniform(0, 63);
    int blackKing;
    do blackKing = Uniform(0, 63);
    while (KingDistance(whiteKing, blackKing) <= 1);
    squares[whiteKing] = 'K';
    squares[blackKing] = 'k';

    const std::string letters = options.captureOnlyPawns ? "PPPpppNnBbRrQqx" : "PPPpppNnBbRrQq";
    const int men = Uniform(options.minMen, options.maxMen);
    int whiteCounts[128] = {};
    for (int placed = 0; placed < men;) {
      const char letter = letters[Uniform(0, static_cast<int>(letters.size()) - 1)];
      if (!options.extraWhitePieces && letter >= 'A' && letter <= 'Z' && letter != 'P') {
        const int limit = letter == 'Q' ? 1 : 2;
        if (whiteCounts[static_cast<int>(letter)] >= limit) continue;
      }
      const bool pawn = letter == 'P' || letter == 'p' || letter == 'x';
      const int square = pawn ? Uniform(8, 55) : Uniform(0, 63);
      if (squares[square] != 0) continue;
      if (!options.extraWhitePieces && letter == 'B') {
        // Keep two bishops on squares of different colours.
        bool clash = false;
        for (int s = 0; s < 64; ++s)
          if (squares[s] == 'B' && SquareColor(s) == SquareColor(square)) clash = true;
        if (clash) continue;
      }
      squares[square] = letter;
      ++whiteCounts[static_cast<int>(letter)];
      ++placed;
    }

    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
      int empty = 0;
      for (int file = 0; file < 8; ++file) {
        const char c = squares[SquareAt(file, rank)];
        if (c == 0) {
          ++empty;
          continue;
        }
        if (empty) fen += static_cast<char>('0' + empty);
        empty = 0;
        fen += c;
      }
      if (empty) fen += static_cast<char>('0' + empty);
      if (rank > 0) fen += '/';
    }
    fen += whiteToMove ? " w" : " b";
    return fen;
  }

  std::mt19937 m_Engine;
};
