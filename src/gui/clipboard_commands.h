#pragma once
// The copy and paste commands of the main window: the shown problem, its
// position, its variants or the moves played go to the clipboard as text in
// the forms that paste and the collection reader take back; paste puts moves,
// a FEN, a position id or a problem text from the clipboard into the shown
// problem as one step of the edit history.

#include <string>

#include "board/chessboard.h"

// Commands 132, 610, 298, 299 (no status-line item hovered) and 250.
void CopyProblemText(bool withVariants, bool withTags);
// Commands 612 (placementOnly) and 131.
void CopyFen(bool placementOnly);
// Command 251: the placement of the hovered status-line position.
void CopyHoveredFen();
// Commands 135 (long) and 136 (short notation).
void CopyMovesMade(bool shortNotation);
// Commands 214 and 216.
void CopyVariants(bool shortNotation);

// The numbered moves from the start position to the board ("1. e2-e4 e7-e5
// 2. Qd1-h5 "); empty at the start position.
std::string MovesMadeText(const TChessboard* board, bool shortNotation);

// True when the position read by itself could mean something other than
// the line that led to it (an en-passant capture or a castling right).
bool IsPositionAmbiguousAlone(const TChessboard* board);

// Commands 133, 620 (mirrored off) and 134 (on).
void PasteFromClipboard(bool mirrored);

// The wide-text writer: "Operation failed" when the clipboard takes nothing.
void CopyWideTextToClipboard(const std::string& text);

// The clipboard commands' share of the window's dispatch; false for an id
// that is not theirs.
bool DispatchClipboardCommand(int id);
