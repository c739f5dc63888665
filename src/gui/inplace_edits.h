#pragma once
// Routines of the main window that other parts call at fixed moments:
// closing the two in-place edit boxes (the problem description and the
// comment of a move) with commit or cancel and an entry in the edit history;
// the check which FEN positions of any text file the open collection lacks
// (command 218); the status-line report of the precalculation of endgame
// data; and the invalidation of the progress panel.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "problem/variant.h"

// The prompts the tag and variant-name boxes open with, in the interface
// language.
std::string TagBoxPrompt(bool removeMode);
std::string VariantNameBoxPrompt();
// True for a text that is no text of the user's: empty, or a prompt of the
// in-place boxes (the new problem's description prompt too) in any
// language. A box committed with it chooses nothing, so that no prompt is
// ever stored or saved.
bool IsInPlacePrompt(std::string_view text);

// Close the boxes, committing (cancel false) or restoring the saved text. A
// committed change becomes one undo entry that gives the old text back.
void CloseDescriptionEditor(bool cancel);
void CloseCommentEditor(bool cancel);

// Command 218: which FEN placements of a text file the collection lacks; the
// lines that hold them go to path + ".FENNotFound.txt".
void CheckFensOfFile(const std::string& path);

// The length of the FEN placement that starts the text (8 ranks of the
// letters KQRBNPkqrbnp and the digits 1-8 making 8 squares each, separated by
// "/", exactly one K and one k, followed by a blank, tab, line feed or the
// end), or 0 when none starts there.
std::size_t FenPlacementLength(std::string_view text);

// The placements found in one line of text, in order (the scan of
// CheckFensOfFile).
std::vector<std::string> FindFenPlacements(std::string_view line);

// Called by the generation of precalculated data as it progresses: writes
// the register sizes and the progress to the status line.
void PrecalcProgressCallback(std::int16_t mateNumber, double percent, bool flag, std::int16_t atLeast);
// The status text PrecalcProgressCallback writes, for the given sizes.
std::string PrecalcProgressText(std::uint64_t registerEntries, std::uint64_t globalRegisterBytes,
                                std::int16_t mateNumber, double percent, bool flag, std::int16_t atLeast);

// Repaints the progress panel.
void InvalidateProgressPanel();
