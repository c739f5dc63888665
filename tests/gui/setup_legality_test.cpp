// What the board refuses, and why: moves that break the rules name the
// rule; setup mode and the position transforms never make a position that
// cannot be solved, and say why one is not yet solvable.
#include <gtest/gtest.h>

#include "board/fen_placement.h"
#include "board/figure_codes.h"
#include "command_window_fixture.h"

namespace {

// 1: White's king beside a Black rook's file; 2: the Black king beside a
// White queen's file; 3: a White knight pinned to its king.
const char* const kLegalityCollection =
    "UTF-8\n"
    "1 #2\n{\n\tDescription: King and rook\n\tFEN: 3rk3/8/8/8/8/8/8/4K3\n}\n"
    "2 #3\n{\n\tDescription: Queen and king\n\tFEN: 4k3/8/8/8/8/8/8/R2QK3\n}\n"
    "3 #2\n{\n\tDescription: Pinned knight\n\tFEN: 4k3/4r3/8/8/8/8/4N3/4K3\n}\n";

class SetupLegality : public CommandWindowTest {
 protected:
  std::string CollectionText() const override { return kLegalityCollection; }

  void Drag(int from, int to) {
    const TPixelPoint a = At(from), b = At(to);
    Send(QEvent::MouseButtonPress, a.x, a.y, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, b.x, b.y, Qt::LeftButton);
  }
  std::string StartPlacement() { return GetFenString(Shown()->m_pStartBoard, true); }
};

constexpr const char* KING_IN_CHECK_TEXT = "Illegal move: the king would stand in check.";

TEST_F(SetupLegality, MoveLeavingTheKingInCheckNamesTheRule) {
  struct TCase {
    std::int32_t problem;
    int from, to;  // Black's move comes after White's Ra1-a2
  };
  // White's king steps into the rook's file; Black's king steps onto the
  // queen's file; a pinned knight leaves its line.
  const TCase cases[] = {{1, E1, D1}, {2, E8, D8}, {3, E2, C3}};
  for (const TCase& c : cases) {
    GoTo(c.problem);
    m_vMessages.clear();
    if (IsBlack(Shown()->m_pStartBoard->m_ucSquares[c.from])) {
      Drag(A1, A2);
      ASSERT_NE(g_ShownBoard, Shown()->m_pStartBoard);
    }
    TChessboard* before = g_ShownBoard;
    Drag(c.from, c.to);
    EXPECT_EQ(g_ShownBoard, before) << c.problem;
    ASSERT_EQ(m_vMessages.size(), 1u) << c.problem;
    EXPECT_EQ(m_vMessages.back().m_sText, KING_IN_CHECK_TEXT) << c.problem;
  }
  // In every language.
  g_LanguageId.store(LANGUAGE_POLISH);
  GoTo(1);
  Drag(E1, D1);
  EXPECT_EQ(LastMessage(), "Niedozwolony ruch: król stałby pod szachem.");
  g_LanguageId.store(LANGUAGE_UKRAINIAN);
  Drag(E1, D1);
  EXPECT_EQ(LastMessage(), "Неприпустимий хід: король опинився б під шахом.");
}

}  // namespace
