#pragma once
// The key of a FindForcedMate instance: its six parameter values as a
// worker record carries them.

#include <cstdint>

#include "search/node_key.h"

// The key of an instance.
template <int ForcedMateLevel, int VerifyHeuristics, bool LogMoves, int UseTemporaryRegister,
          bool CapDepthAfterQueenMove, int m_shLookForQuickerMateDepth>
inline constexpr TNodeKey kForcedMateKey{TNodeFamily::ForcedMate,
                                         0,
                                         LogMoves,
                                         static_cast<std::uint8_t>(ForcedMateLevel),
                                         static_cast<std::uint8_t>(VerifyHeuristics),
                                         static_cast<std::uint8_t>(UseTemporaryRegister),
                                         static_cast<std::uint8_t>(CapDepthAfterQueenMove ? 1 : 0),
                                         static_cast<std::int16_t>(m_shLookForQuickerMateDepth)};
