/*
 * Single-bit masks for a 32-bit word, so options combine with | and are tested with &. The
 * position of each bit is also its index in the NAMES table of special_heuristic_names.cpp, so a
 * constant that moves must take its string with it.
 */
#pragma once
// The SH_ word every board carries: one bit per special heuristic.

#include <cstdint>

inline constexpr std::uint32_t SH_AREKINGSNEAR = 0x1;
inline constexpr std::uint32_t SH_SWEEPINGWHITEROOK = 0x2;
inline constexpr std::uint32_t SH_KEEPKINGONTHEEDGE = 0x4;
inline constexpr std::uint32_t SH_ONECOLORPLAYPOSSIBLE = 0x8;
inline constexpr std::uint32_t SH_ZUGZWANGTRIANGLES = 0x10;
inline constexpr std::uint32_t SH_DONTLEAVEMAINDIAGONAL = 0x20;
inline constexpr std::uint32_t SH_KEEPKINGWITHINEXTEDGE = 0x40;
inline constexpr std::uint32_t SH_DONTLETFIGUREUNBLOCK = 0x80;
// Follows 0x80 directly: bit 8 (0x100) has no constant, and the table holds a null in that place.
inline constexpr std::uint32_t SH_FINDFORCEDMATE = 0x200;
inline constexpr std::uint32_t SH_DONTRECEDEBLACKKING = 0x400;
inline constexpr std::uint32_t SH_DONTLETPROMOTEDQUEENMOVE = 0x800;
inline constexpr std::uint32_t SH_KEYLINE = 0x1000;
inline constexpr std::uint32_t SH_KEYDIAGONAL = 0x2000;
inline constexpr std::uint32_t SH_SAVEQUEENROOK = 0x4000;  // shown as "SH_SAVEQUEEN/ROOK"
inline constexpr std::uint32_t SH_DONTLOSEANYFIGURES = 0x8000;
inline constexpr std::uint32_t SH_DONTLETBLACKQUEENCHECKTWICE = 0x10000;
inline constexpr std::uint32_t SH_USEBLOCKBLACKPAWNSLEVEL = 0x20000;
inline constexpr std::uint32_t SH_KEYSQUARE = 0x40000;
inline constexpr std::uint32_t SH_ASSERTBLACKKINGSURROUNDED = 0x80000;
inline constexpr std::uint32_t SH_SINGLEQUEENMATE = 0x100000;
inline constexpr std::uint32_t SH_3MOVESTOMATE = 0x200000;
inline constexpr std::uint32_t SH_KEYWHITEFIGURE = 0x400000;
inline constexpr std::uint32_t SH_CAPTUREKNIGHT = 0x800000;
inline constexpr std::uint32_t SH_SKIPWORSTWHITEMOVES = 0x1000000;
inline constexpr std::uint32_t SH_DONTLETPROMOTEDFIGUREMOVE = 0x2000000;
inline constexpr std::uint32_t SH_KEEPKINGNEARCORNER = 0x4000000;
inline constexpr std::uint32_t SH_SEASNAKE = 0x8000000;
// Bit 30, straight after bit 27: 0x10000000 and 0x20000000 have no constant.
inline constexpr std::uint32_t SH_REDUCTIONTOGLOBREGPOS = 0x40000000;
// Bit 31 needs the unsigned type; as a signed 32-bit number it would be negative.
inline constexpr std::uint32_t SH_ZUGZWANG = 0x80000000;
