#pragma once
// Run-option flags of a problem (m_nRunOptions), one bit per option word of
// the problem file. Every test of an option goes by these names.

#include <cstdint>

inline constexpr std::uint32_t RO_NOMIRROR = 0x1;
inline constexpr std::uint32_t RO_ALLSOLUTIONS = 0x2;
inline constexpr std::uint32_t RO_EXPECTEDANSWERS = 0x4;  // SOLUTION, ANSWER or A given
inline constexpr std::uint32_t RO_STOPONDUAL = 0x8;
inline constexpr std::uint32_t RO_STOPON3SOL = 0x10;
inline constexpr std::uint32_t RO_USEMAINVARIANTASSORTINDICATIONS = 0x20;
inline constexpr std::uint32_t RO_NOGLOBREG = 0x40;
inline constexpr std::uint32_t RO_SAFEMODE = 0x80;
inline constexpr std::uint32_t RO_MIRRORONLY = 0x100;
inline constexpr std::uint32_t RO_EXPECTEDSORTWHITEMOVES = 0x200;      // an expected order is given
inline constexpr std::uint32_t RO_EXPECTEDSORTWHITEMOVESONLY = 0x400;  // ... and only it is to be checked
inline constexpr std::uint32_t RO_GUICHECKBESTDEFENCE = 0x800;
inline constexpr std::uint32_t RO_GUICHECK = 0x1000;
inline constexpr std::uint32_t RO_REQUIRESSYZYGY = 0x2000;
inline constexpr std::uint32_t RO_ALLSOLUTIONSREQUIRESSYZYGY = 0x4000;
inline constexpr std::uint32_t RO_STOPON4SOL = 0x8000;
inline constexpr std::uint32_t RO_HYBRIDBRUTEFORCE = 0x10000;
inline constexpr std::uint32_t RO_BRUTEFORCE = 0x20000;
// No other option word sets this bit.
inline constexpr std::uint32_t RO_USEPREDEFINEDSETTINGS = 0x40000;
