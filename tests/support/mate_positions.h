#pragma once
// Seeded random positions for the short-mate solvers, White to move: light
// Black material around a Black king near an edge, White pieces within
// reach, pawns about to promote, kings and rooks on their home squares (so
// castling can come up) and, now and then, a Black double step just played
// beside a White pawn (so en passant can). Every position is legal: both
// kings, no pawn on the first or last rank, Black not in check.

#include <cstdint>
#include <random>
#include <string>

#include "double_step_positions.h"
#include "move_test_helpers.h"

namespace matepos {

// The FEN placement of the board, " w", and the last move when it has a
// parent (the double step that allows en passant).
inline std::string Describe(const TChessboard* b) {
  std::string fen;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const TFigureCode c = b->m_ucSquares[SquareAt(file, rank)];
      if (c == EMPTY) {
        ++empty;
        continue;
      }
      if (empty) fen += static_cast<char>('0' + empty);
      empty = 0;
      fen += LetterByFigureCode[c];
    }
    if (empty) fen += static_cast<char>('0' + empty);
    if (rank > 0) fen += '/';
  }
  fen += b->IsWhiteToMove() ? " w" : " b";
  if (b->m_pParent != nullptr) fen += " after " + movetest::MoveText(b->m_LastMove);
  return fen;
}

// How much material the positions carry besides the kings.
struct TMaterial {
  int maxBlackMen = 5;
  int maxWhiteMen = 5;
};

// Light enough for plain minimax at three and four moves.
inline constexpr TMaterial kLightMaterial{3, 3};

class TMatePositionSource {
 public:
  explicit TMatePositionSource(std::uint32_t seed, TMaterial material = {}) : m_Engine(seed), m_Material(material) {}

  // Sets a random position up on root with `plies` plies (odd) and returns
  // the board to test: root itself, or its child after a Black double step.
  TChessboard* Next(movetest::TRootBoard& root, int plies) {
    for (;;) {
      const std::string fen = RandomPlacement();
      if (!root.Set(fen.c_str(), plies) || root->m_cBlackKingChecker != CHECKER_NONE) continue;
      if (Chance(25)) return movetest::WithDoubleStepWhenPossible(root, fen, true, m_Engine, Chance(70));
      return root.get();
    }
  }

  std::mt19937& Engine() { return m_Engine; }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Engine); }
  bool Chance(int percent) { return Uniform(0, 99) < percent; }

  int SquareNear(int centre, int distance) {
    for (;;) {
      const int f = FileOf(centre) + Uniform(-distance, distance);
      const int r = RankOf(centre) + Uniform(-distance, distance);
      if (OnBoard(f, r)) return SquareAt(f, r);
    }
  }

  int SquareNearEdge() {
    for (;;) {
      const int s = Uniform(0, 63);
      if (EdgeDistance[FileOf(s)] <= 1 || EdgeDistance[RankOf(s)] <= 1) return s;
    }
  }

  // Puts the letter on a free square found by pick (pawns off the first and
  // last ranks); gives up after a few tries.
  template <typename Pick>
  void Place(char* squares, char letter, Pick pick) {
    for (int tries = 0; tries < 20; ++tries) {
      const int s = pick();
      const bool pawn = letter == 'P' || letter == 'p';
      if (squares[s] != 0 || (pawn && (RankOf(s) == 0 || RankOf(s) == 7))) continue;
      squares[s] = letter;
      return;
    }
  }

  std::string RandomPlacement() {
    char squares[64] = {};
    const int blackKing = Chance(10) ? 60 : Chance(75) ? SquareNearEdge() : Uniform(0, 63);
    int whiteKing;
    do {
      whiteKing = Chance(20) ? 4 : Chance(50) ? SquareNearEdge() : Uniform(0, 63);
    } while (KingDistance(whiteKing, blackKing) <= 1);
    squares[blackKing] = 'k';
    squares[whiteKing] = 'K';

    // Rooks at home beside a king at home: castling is in reach.
    if (whiteKing == 4) {
      if (Chance(70) && squares[7] == 0) squares[7] = 'R';
      if (Chance(50) && squares[0] == 0) squares[0] = 'R';
    }
    if (blackKing == 60) {
      if (Chance(50) && squares[63] == 0) squares[63] = 'r';
      if (Chance(50) && squares[56] == 0) squares[56] = 'r';
    }

    const int blackMen = Uniform(0, m_Material.maxBlackMen);
    for (int i = 0; i < blackMen; ++i) {
      const int kind = Uniform(0, 99);
      const char letter = kind < 40 ? 'p' : kind < 55 ? 'n' : kind < 70 ? 'b' : kind < 85 ? 'r' : 'q';
      Place(squares, letter, [&] { return Chance(70) ? SquareNear(blackKing, 2) : Uniform(0, 63); });
    }
    const int whiteMen = Uniform(1, m_Material.maxWhiteMen);
    for (int i = 0; i < whiteMen; ++i) {
      const int kind = Uniform(0, 99);
      const char letter = kind < 20 ? 'Q' : kind < 45 ? 'R' : kind < 60 ? 'B' : kind < 75 ? 'N' : 'P';
      if (letter == 'P' && Chance(50)) {
        Place(squares, letter, [&] { return SquareAt(Uniform(0, 7), Uniform(5, 6)); });
        continue;
      }
      Place(squares, letter, [&] { return Chance(50) ? SquareNear(blackKing, 3) : Uniform(0, 63); });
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
    return fen + " w";
  }

  std::mt19937 m_Engine;
  TMaterial m_Material;
};

}  // namespace matepos
