// Positions pasted into the window are taken only when the program can solve
// them: a FEN must have White to move, a picture must read as a legal
// position, and a picture of our own board reads back exactly.
#include <gtest/gtest.h>

#include "board/fen_placement.h"
#include "command_window_fixture.h"

namespace {

class PastedPositions : public CommandWindowTest {
 protected:
  std::string Placement() const { return GetFenString(g_ShownBoard, true); }
};

TEST_F(PastedPositions, AFenWithBlackToMoveIsRefusedAndChangesNothing) {
  GoTo(1);
  const std::string before = Placement();
  for (const char* fen : {"4k3/8/8/8/8/8/8/R3K3 b - - 0 1", "4k3/8/8/8/8/8/8/R3K3 b",
                          "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"}) {
    m_vMessages.clear();
    SetClipboard(fen);
    Command(CMD_PASTE);
    ASSERT_EQ(m_vMessages.size(), 1u) << fen;
    EXPECT_EQ(m_vMessages[0].m_sText.rfind("Operation failed:\nWhite must be to move", 0), 0u)
        << fen << ": " << m_vMessages[0].m_sText;
    EXPECT_EQ(Placement(), before) << fen;
    EXPECT_TRUE(g_EditUndoStack.empty()) << fen;
  }
  // The same position with White to move is taken.
  m_vMessages.clear();
  SetClipboard("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
  Command(CMD_PASTE);
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
  EXPECT_EQ(Placement(), "4k3/8/8/8/8/8/8/R3K3");
}

}  // namespace
