#pragma once
// A small walled-in extended type for tests: the White king on b1 behind a
// protected pawn chain a2, c2, b3, c4, d5, e6 (fixed), the White queen and
// the Black king free. No Black man but the king, so every Black reply the
// data leave out is illegal anyway: its mates are mates of chess. The type
// without the queen (reached when the Black king takes it) is generated
// first.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "board/extended_position_type.h"
#include "board/figure_codes.h"
#include "board/global_register.h"
#include "board/global_register_registry.h"
#include "precalc/extended_type_generation.h"

namespace walled {

struct TPlacement {
  std::uint8_t squares[64] = {};
};

inline int Square(const char* name) { return SquareAt(name[0] - 'a', name[1] - '1'); }

// queen < 0: no queen.
inline TPlacement Walled(int queen, int blackKing) {
  TPlacement p;
  p.squares[Square("b1")] = WHITE_KING;
  for (const char* s : {"a2", "c2", "b3", "c4", "d5", "e6"}) p.squares[Square(s)] = WHITE_PAWN;
  if (queen >= 0) p.squares[queen] = WHITE_QUEEN;
  p.squares[blackKing] = BLACK_KING;
  return p;
}

// A register of the placement's type, its values generated into `folder`.
struct TGenerated {
  std::unique_ptr<TGlobalRegister> m_pRegister;
  std::uint8_t m_ucResult = 0;
};

inline TGenerated Generate(const TPlacement& start, const TExtendedGenerationArgs& args) {
  TPosTypeSquares fixed, anchored;
  const std::uint64_t code = ExtendedPosTypeOfSquares(start.squares, fixed, anchored);
  TGenerated g;
  g.m_pRegister = std::make_unique<TGlobalRegister>(code, start.squares, fixed);
  g.m_ucResult = GenerateBlockedPawnClass(*g.m_pRegister, start.squares, fixed, anchored, args);
  return g;
}

// Both types into the folder (the registry's extended loader reads it):
// the result for the queen's type.
inline TGenerated GenerateBoth(const std::string& folder) {
  InstallExtendedPrecalcLoader(folder);
  TExtendedGenerationArgs args;
  args.m_sFolder = folder;
  const TGenerated bare = Generate(Walled(-1, Square("h8")), args);
  if (bare.m_ucResult != 1) return TGenerated{};
  return Generate(Walled(Square("h1"), Square("h8")), args);
}

}  // namespace walled
