#pragma once
// Variants of the shown problem: storing the moves played as a named
// variant, showing a stored one (replayed, then taken back onto the redo
// list), presenting it move by move, renaming and deleting, and the
// variant-name box that names them. GUI thread only.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "problem/variant.h"

// What Enter in the variant-name box does.
enum TVariantBoxMode : std::uint8_t {
  VARIANT_BOX_STORE = 0,
  VARIANT_BOX_SHOW = 1,
  VARIANT_BOX_PRESENT = 2,
  VARIANT_BOX_DELETE = 3,
  VARIANT_BOX_RENAME = 4,
};

struct TVariantBoxState {
  std::uint8_t m_ucMode = VARIANT_BOX_STORE;
  // The name of the variant that rename acts on, set when the variant menu
  // opens: the variant the line played follows furthest.
  std::optional<std::string> m_ToRename;
};

TVariantBoxState& VariantBoxState();

// Replays the variant from the start position of the shown problem; with
// takeBack the start position is shown afterwards with the variant on the
// redo list. False when a stored move was refused (the start stays shown).
bool ShowVariant(const TVariant& variant, bool takeBack, bool present, bool clearStatus);

// ShowVariant of the main variant; unforced only at the start position with
// an empty redo list.
void ShowMainVariant(bool force, bool takeBackOntoRedo, bool present, bool clearStatus);

// Appends the moves from the start position to the shown board.
void CollectPlayedMoves(TVariant& variant);

// Stores the variant in the shown problem, asking before overwriting a
// different one of the same name. True when stored.
bool StoreVariant(const TVariant& variant);

// Command 270.
void SaveMovesAsMainVariant();

// Opens the variant-name box in the given mode (commands 271, 276, 277, 279
// and 280); nothing when it is open.
void OpenVariantNameCombo(TVariantBoxMode mode);
// Enter in the box: acts by the mode.
void CommitVariantNameBox();
// Escape, or after the commit.
void CloseVariantNameBox();

// Commands 275 and 277: the main variant (or the named one) move by move,
// one move every 800 ms; command 278 stops it.
void StartVariantPresentation(const TVariant& variant);
void StopVariantPresentation();

// The variant that the moves played (and those on the redo list) follow
// further than the main variant, or nothing.
std::optional<std::string> VariantFollowedBeyondMain();
