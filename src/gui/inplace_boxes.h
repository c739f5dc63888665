#pragma once
// The in-place boxes laid over the drawn window for as long as an edit
// lasts: the problem number or list, the tag to add or remove, the problem's
// description and a variant move's comment. Enter commits every open box,
// Escape closes them. GUI thread only.

#include <cstddef>
#include <optional>
#include <string>

// Commands 154 (number) and 155 (list), clicks on the number field.
void OpenProblemCombo(bool listMode);
// Enter: goes to the problem whose number the text begins with.
void CommitProblemCombo();
// A list item chosen; confirmed closes the list, a mere selection keeps it.
void OnProblemComboSelect(bool confirmed);
void CloseProblemCombo();

// Commands 161 (add) and 162 (remove).
void OpenTagCombo(bool removeMode);
void CommitTagBox();
void CloseTagCombo();

// Command 325 and clicks on the description: the description in an edit
// box; the problem follows every change typed.
void OpenDescriptionEditor();

// A move of a stored variant: the variant's name and the move's index
// (0 is White's first move).
struct TCommentTarget {
  std::string m_sVariant;
  std::size_t m_nMove = 0;
};
// The variant move at that index of the line shown: of the main variant
// when the line follows it that far, else of the variant the line follows
// furthest. Nothing, with a message, when no variant has that move.
std::optional<TCommentTarget> CommentTargetAt(int index);
// The comment of that move in an edit box (control 505).
void OpenMoveCommentEditor(const TCommentTarget& target);
// Command 176: the comment of the last move made, when it belongs to a
// variant.
void CommentLastMove();

// Enter and Escape while a box is open; false when none is open.
bool CommitOpenBoxes();
bool CancelOpenBoxes();
