#pragma once
// Small text and comparison routines shared by the windows, dialogs and
// solving threads: the long-algebraic text of a move, the shortening of
// author names, a number typed into a dialog, and move-list comparisons.

#include <cstdint>
#include <string>
#include <vector>

#include "board/move.h"
#include "problem/variant.h"

// A move taken back on the board, replayable, with its text.
struct TRedoMoveEntry {
  TMove m_Move;
  std::string m_sText;
};

// A list of them; with the unique flag it holds at most one entry per move.
struct TRedoMoveList {
  std::vector<TRedoMoveEntry> m_vEntries;
  std::uint8_t m_bUnique = 0;
};

// The move's text: with the squares of the position before the move,
// castling as "0-0" / "0-0-0", ":" for captures (en passant too) and the
// piece letter; then the promotion letter. Without squares "e2-e4" form.
std::string MoveToNotation(TMove move, const std::uint8_t* squares);

// From, to or the promotion kind (low 5 bits of the third byte) differ.
bool MovesDiffer(TMove a, TMove b);

// Equal moves (as MovesDiffer reads them) and equal comments.
bool MoveCommentEquals(const TVariantMove& a, const TVariantMove& b);

// Appends a copy of the entry unless the list is unique and holds the move.
void AddMoveCommentUnique(TRedoMoveList& list, const TRedoMoveEntry& entry);

// The text without blanks around it; `defaultValue` when empty; else its
// leading digits as a number (0 when none).
std::int32_t ParseIntOrDefault(const std::string& text, std::int32_t defaultValue);

// One author's name with the first names cut to initials.
std::string AbbreviateFirstNames(const std::string& name);

// A comma-separated list of authors, each shortened; from the first part
// that holds a digit on, the parts stay as they are.
std::string AbbreviateAuthorList(const std::string& text);
