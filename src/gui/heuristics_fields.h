#pragma once
// The heuristics dialog as values: the state of each of its controls by
// control id, filled from a root board and read back into it. The dialog
// widget only shows these values; everything the dialog decides lives here.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "board/move.h"

struct TChessboard;

struct THeuristicsFields {
  std::map<int, bool> m_mapChecked;      // check boxes and radio buttons
  std::map<int, std::string> m_mapText;  // edit fields and the labels the fill writes
  std::set<int> m_setDisabled;

  bool Checked(int id) const;
  std::string Text(int id) const;
  void Check(int id, bool on) { m_mapChecked[id] = on; }
  void SetText(int id, std::string text) { m_mapText[id] = std::move(text); }
};

// Where the refusals and notes of the apply go (one message each).
using THeuristicsMessage = std::function<void(const std::string& text)>;

// Label 222: whether the implicit quick mode applies to the problem.
std::string QuickModeLabelText(const TChessboard* board);

// The controls as the board, its search context and its problem stand. The
// root moves feed the sea-snake finding, which may change the board.
THeuristicsFields FillHeuristicsFields(TChessboard* board, int rootMoveCount, TMove* rootMoves);

// Reads the controls back into the board, its context and its problem, in
// the fixed order of the checks. The first invalid field tells its message
// and ends the apply with false; what came before it stays written.
bool ApplyHeuristicsFields(TChessboard* board, const THeuristicsFields& fields, const THeuristicsMessage& say);

// A square field: "c4", "C4" or "Bc4" give the square; empty gives 255 when
// allowed; anything else tells "Invalid piece (<name>)" and gives 254.
std::uint8_t ReadSquareField(const THeuristicsFields& fields, int id, const std::string& name, bool emptyAllowed,
                             const THeuristicsMessage& say);

// The next word of the text from the cursor (blanks separate words); empty
// at the end. The cursor never passes the end.
std::string NextBlankToken(const std::string& text, std::size_t& cursor);
