#pragma once
// The popup menus of the list of moves made: the branch menu (menu 119) of a
// variant marker, whose items 1900 and up show a variant up to the marked
// move, and the move-comment menu (menu 117) of a move cell. GUI thread only.

#include <map>
#include <string>
#include <vector>

#include "problem/variant.h"

// For item 1900 + i: the variant's name and the label of the chosen move
// ("3. Qh5" or "3...Kf8"); both empty for a separator, the label empty for
// an item that shows the variant to its end.
struct TVariantMenuItems {
  std::vector<std::string> m_vNames;
  std::vector<std::string> m_vMoves;
};

TVariantMenuItems& VariantMenuItems();

// The half-move index of a cell of the list of moves made (0 is White's
// first move), by the rows of the last paint.
int MoveCellIndex(int row, int column);
int MoveCellIndexAt(int x, int y);

// The label of the move at `index` of the moves: its number, ". " for a
// White move or "..." for a Black one, then the move.
std::string VariantMoveLabel(int index, const std::vector<TVariantMove>& moves);

// Fills menu 119 for the variants passing through the move at `index`.
void FillVariantListMenu(int index, const std::map<std::string, std::vector<TVariantMove>>& variants);

// Right click on a variant marker: menu 119 opens. False when the point is
// on no marker.
bool OpenVariantListMenuAt(int x, int y);

// Commands 1900 to 1999.
void OnVariantListItem(int id);

// Right click in the list of moves made: on a move of a variant the comment
// menu opens; on another move a message says why not. False when the point
// is on no filled cell.
bool OpenCommentMenuAt(int x, int y);

// Command 290: the comment of the move the comment menu was opened for.
void EditCommentOfMenuMove();

// The status-line text for a variant name of a marker, in the language in
// force.
std::string VariantHintText(const std::string& name);
