#pragma once
// Threats: what White would do if Black could pass. The White moves that
// mate in the fewest moves after a Black null move, grouped by their ply
// count. The routines work on child slots of the board's search context and
// never change the board they are given.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"

struct TThreatEntry {
  TMove m_Move;
  std::string m_sText;
};
// Ply count (1, 3, 5 or 7) to the mating moves found at it.
using TThreatMap = std::map<std::int16_t, std::vector<TThreatEntry>>;

// Black to move: plays Black's pass and looks for White's shortest mates
// within maxPlies (1, 3, 5 or 7) after it. 0 when no plies are left or Black
// is in check.
std::uint8_t MakeBlackPassMove(TChessboard* board, int maxPlies, TThreatMap& threats);

// White to move: the number of White moves that mate at the smallest ply
// count (1, 3, 5, 7 up to min(plies left, maxPlies)) at which any mates;
// those moves go into the map under that count.
std::uint8_t FindShortestWhiteMates(TChessboard* board, int maxPlies, TThreatMap& threats);

// White to move: the threats after White's move (0 when it is refused, mates
// or the board has a single ply left).
std::uint8_t FindThreatsAfterMove(TChessboard* board, TMove move, TThreatMap& threats);
