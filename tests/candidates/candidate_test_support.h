#pragma once
// Fixtures of the candidate-generation tests: boards set up from FEN with
// their own context and a hook table, and the moves of a list as texts.

#include <algorithm>
#include <string>
#include <vector>

#include "board/search_hooks.h"
#include "mate_hooks.h"
#include "move_test_helpers.h"

namespace candtest {

inline bool AlwaysMate(TChessboard*) { return true; }

// Every solver finds a mate: a threat test then holds exactly when Black is
// not in check and a pass can be made.
inline TSearchHookTables AlwaysMateHooks() {
  TSearchHookTables hooks = matehooks::NotKnownHooks();
  hooks.m_ShortMates.IsWhiteMateInOne = AlwaysMate;
  return hooks;
}

// A board with its own context and hook table.
class TFixture {
 public:
  TFixture(const char* fen, int plies, const TSearchHookTables& hooks)
      : m_Board(fen, plies), m_Hooks(m_Board.get(), hooks) {}
  TChessboard* get() { return m_Board.get(); }
  TChessboard* operator->() { return m_Board.get(); }
  bool IsSetUp() const { return m_Board.IsSetUp(); }
  TSearchHookTables& Hooks() { return m_Hooks.Hooks(); }

 private:
  movetest::TRootBoard m_Board;
  matehooks::TScopedHooks m_Hooks;
};

inline std::vector<std::string> Texts(const TMove* list, int count) { return movetest::Texts(list, count); }

inline bool Holds(const std::vector<std::string>& list, const char* move) {
  return std::find(list.begin(), list.end(), move) != list.end();
}

}  // namespace candtest
