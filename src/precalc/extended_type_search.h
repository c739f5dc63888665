#pragma once
// The two-ply search that fills the data of an extended type: White moves,
// then every Black reply, each reply judged by the register of the type it
// leads to. Men on fixed squares never move, a fixed man is taken only on a
// capturable square, and White does not move onto a square that a fixed
// Black man attacks unless the move uncovers a check.

#include <cstdint>
#include <functional>

struct TExtendedSearchSets {
  std::uint64_t m_nFixed = 0;       // a bit per fixed square
  std::uint64_t m_nCapturable = 0;  // fixed squares the White queen may take
  bool m_bBlackMayPass = false;     // one-colour play: Black may pass
};

// Plies to mate of a White-to-move placement from the register of its type
// (0 no mate, 0xFFFF no data). Throws a std::string when no register holds
// its type.
using TExtendedJudge = std::function<std::uint16_t(const std::uint8_t* squares)>;

// White to move: White mates in n moves. n = 1 is a mate in one by any
// White man.
bool FindMateByGlobalRegister(const std::uint8_t* squares, int n, const TExtendedSearchSets& sets,
                              const TExtendedJudge& judge);
// Black to move after White's move of a mate in n: every reply is answered
// by a mate in at most n - 1 further moves.
bool FindMateByGlobalRegisterBlack(const std::uint8_t* squares, int n, const TExtendedSearchSets& sets,
                                   const TExtendedJudge& judge);
