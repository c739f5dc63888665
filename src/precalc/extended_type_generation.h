#pragma once
// Generation of the data of an extended type (extended_position_type.h) on
// the calling thread: passes of growing mate length n in White moves, each
// visiting every placement of the mobile men once and judging the
// undecided ones with the two-ply search of extended_type_search.h. The
// data file holds one byte per index (255 undecided, 0 no mate, n a mate in
// n) and is saved after every pass; a later run takes it up again from the
// longest mate it holds. Types reached by a capture or a promotion are read
// through the registry, so their data must be made first.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/extended_position_type.h"
#include "board/global_register.h"
#include "platform/engine_host.h"

// The folder of the extended types' data below the start folder.
inline constexpr const char* CUSTOM_PRECALC_FOLDER_NAME = "CustomPrecalc";

// The data file of an extended type's text in the folder, and its ".lz4" copy.
std::string ExtendedTypeFilePath(const std::string& folder, const std::string& letters, bool lz4 = false);

// The registry's loader of extended types: the plain data file of the
// shape's text, which must hold one byte per index.
bool LoadExtendedRegisterFromFolder(const std::string& folder, TGlobalRegister& shape, std::string& error);
// Lets the registry load extended types on demand from the folder.
void InstallExtendedPrecalcLoader(const std::string& folder);

// Advances k ascending numbers of 0 .. n - 1 to the next k-combination in
// lexicographic order; false after the last one.
bool NextCombination(int n, int k, int* indices);

// Plies to mate of a White-to-move placement (0 no mate, 0xFFFF no data):
// from `values` when the placement is of `own`'s type, else from the
// registry. Throws "No global register found for position type " + its
// text when the registry has none.
std::uint16_t JudgeByRegisters(const std::uint8_t* squares, const TGlobalRegister& own,
                               const std::vector<std::uint8_t>& values);

// The longest mate (moves) of the types that a placement of the type
// reduces to when mobile Black pawns or fixed men leave it; throws "Not
// implemented yet!!!" for a mobile Black pawn written without its file and
// rank. Registers loaded only for this are unloaded again.
std::uint16_t GetMaxMateOfReducedTypes(const TGlobalRegister& reg, const std::uint8_t* squares);

class TSolveControl;

struct TExtendedGenerationArgs {
  std::string m_sFolder;  // the extended types' folder
  IEngineHost* m_pHost = nullptr;
  const std::atomic<bool>* m_pStop = nullptr;
  const TSolveControl* m_pControl = nullptr;  // paused, it holds the passes
  bool m_bBlackMayPass = false;               // one-colour play
  // About once a second: the pass, the percent done, the side (always White
  // here) and the at-least mate length.
  std::function<void(int n, double percent, bool black, int atLeast)> m_fnProgress;
};

// Fills the register (its m_aData sized to the index count and filled with
// 255) from the placement whose lists are given. 1 success, 0 failure, 255
// cancelled.
std::uint8_t GenerateBlockedPawnClass(TGlobalRegister& reg, const std::uint8_t* squares, const TPosTypeSquares& fixed,
                                      const TPosTypeSquares& anchored, const TExtendedGenerationArgs& args);

// The percent of a pass done when the first two mobile men stand on digits
// d0 and d1 (one mobile man: d0 alone), of m mobile men.
double ExtendedPassPercent(std::uint64_t d0, std::uint64_t d1, int m);
