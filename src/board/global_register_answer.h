#pragma once
// The one reading of a global register's answer. A register answers in
// plies for White to move: 0 no mate, 2v - 1 for a mate in v moves, 0xFFFF
// when its data hold nothing for the position. "No data" is never a verdict:
// every reader goes through ReadGlobalRegisterPlies, whose typed verdict
// keeps it apart from "no mate".

#include <cstdint>

// IsMateByIndex's answer when the data hold none for the position.
inline constexpr std::uint16_t GLOBAL_REGISTER_NO_ENTRY = 0xFFFF;

enum class TGlobalRegisterVerdict : std::uint8_t {
  Mate,    // White mates in m_usPlies plies at best
  NoMate,  // White does not mate at all
  NoData,  // the data do not tell
};

struct TGlobalRegisterAnswer {
  TGlobalRegisterVerdict m_Verdict;
  std::uint16_t m_usPlies;  // plies to mate when m_Verdict is Mate, else 0

  bool IsKnown() const { return m_Verdict != TGlobalRegisterVerdict::NoData; }
  // A proven mate within the plies.
  bool MatesWithin(int plies) const { return m_Verdict == TGlobalRegisterVerdict::Mate && m_usPlies <= plies; }
  // Proven: no mate within the plies (no mate at all, or only a longer one).
  bool RefutesWithin(int plies) const {
    return m_Verdict == TGlobalRegisterVerdict::NoMate ||
           (m_Verdict == TGlobalRegisterVerdict::Mate && m_usPlies > plies);
  }
  // Moves to mate of a Mate answer.
  int Moves() const { return (m_usPlies + 1) / 2; }
};

constexpr TGlobalRegisterAnswer ReadGlobalRegisterPlies(std::uint16_t plies) {
  if (plies == GLOBAL_REGISTER_NO_ENTRY) return {TGlobalRegisterVerdict::NoData, 0};
  if (plies == 0) return {TGlobalRegisterVerdict::NoMate, 0};
  return {TGlobalRegisterVerdict::Mate, plies};
}
