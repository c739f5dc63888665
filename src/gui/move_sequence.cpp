/*
 * Plays a line of moves token by token, each from the board the previous one returned. The redo
 * lists are copied beforehand, so a failing move can restore them and undo the positions reached.
 */
#include "gui/move_sequence.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "gui/edit_history.h"
#include "problem/move_text_parsing.h"

namespace {

constexpr std::size_t kLongestToken = 14;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

TChessboard* PlayMoveSequence(TChessboard* board, std::string_view text) {
  if (text.empty() || !board) return nullptr;
  std::map<std::int32_t, TRedoMoveList> backup;
  {
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    backup = EditHistoryState().m_RedoMoves;
  }
  std::vector<TChessboard*> played;
  auto fail = [&]() -> TChessboard* {
    {
      std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
      EditHistoryState().m_RedoMoves = backup;
    }
    // The positions reached are gone: each slot holds its parent again.
    for (TChessboard* child : played) *child = *child->m_pParent;
    return nullptr;
  };
  TChessboard* current = board;
  int expected = 1;
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) return current;
    // The number is optional and counts from 1 whatever the board. In "1.e4 e5 2.Nf3" with White
    // to move, e5 needs no number, and 2 is expected once White is to move again. Any other number
    // stays in the token.
    const std::string number = std::to_string(expected) + ".";
    if (text.substr(i, number.size()) == number) {
      i += number.size();
      while (i < text.size() && IsBlank(text[i])) ++i;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ') ++end;
    const std::string_view token = text.substr(i, end - i);
    // A number with no move after it leaves an empty token and fails the whole line.
    if (token.empty() || token.size() > kLongestToken) return fail();
    TChessboard* next = MakeMove(current, token, [](TMove move, std::int32_t problem) { PopRedoMove(move, problem); });
    if (!next) return fail();
    played.push_back(next);
    current = next;
    if (current->IsWhiteToMove()) ++expected;
    i = end;
  }
}
