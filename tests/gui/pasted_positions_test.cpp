// Positions pasted into the window are taken only when the program can solve
// them: a FEN must have White to move, a picture must read as a legal
// position, and a picture of our own board reads back exactly.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "board/fen_placement.h"
#include "board/search_context.h"
#include "command_window_fixture.h"
#include "gui/pictures.h"
#include "gui/quick_start_picture.h"
#include "problem/position_legality.h"
#include "problem/shown_board_moves.h"

namespace {

// Every kind of man of both colours on a light and on a dark square (a
// second queen each, promoted from the missing c-pawn), the kings on the
// one square colour and then on the other; nobody in check.
constexpr const char* kEveryManOnBothColours[] = {
    "rnbqkbnr/pp1ppppp/2q5/8/8/2Q5/PP1PPPPP/RNBQKBNR",
    "rnbkqbnr/pp1ppppp/8/2q5/2Q5/8/PP1PPPPP/RNBKQBNR",
};

class PastedPositions : public CommandWindowTest {
 protected:
  std::string Placement() const { return GetFenString(g_ShownBoard, true); }

  // The board as the window draws its squares, each cell scaled to `cell`
  // pixels inside a white margin.
  static QImage OwnBoardPicture(const std::string& placement, int cell, bool smooth) {
    std::uint8_t squares[64];
    EXPECT_TRUE(ReadFenPlacement(placement, squares)) << placement;
    const int margin = 12;
    QImage image(8 * cell + 2 * margin, 8 * cell + 2 * margin, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    for (int square = 0; square < 64; ++square) {
      const QRect box(margin + FileOf(square) * cell, margin + (7 - RankOf(square)) * cell, cell, cell);
      painter.drawPixmap(box, SquareImage(squares[square], (FileOf(square) + RankOf(square)) % 2 == 1));
    }
    return image;
  }

  void PasteImage(const QImage& image) {
    m_vMessages.clear();
    QGuiApplication::clipboard()->setImage(image);
    Command(CMD_PASTE);
  }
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
    EXPECT_TRUE(EditHistoryState().m_UndoStack.empty()) << fen;
  }
  // The same position with White to move is taken.
  m_vMessages.clear();
  SetClipboard("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
  Command(CMD_PASTE);
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
  EXPECT_EQ(Placement(), "4k3/8/8/8/8/8/8/R3K3");
}

TEST_F(PastedPositions, TheFixturePositionsAreLegalWithNobodyInCheck) {
  for (const char* placement : kEveryManOnBothColours) {
    TChessboard board;
    ASSERT_TRUE(ReadFenPlacement(placement, board.m_ucSquares));
    EXPECT_NO_THROW(CheckPositionLegality(&board, true)) << placement;
    EXPECT_EQ(board.m_cBlackKingChecker, CHECKER_NONE) << placement;
    EXPECT_EQ(board.m_cWhiteKingChecker, CHECKER_NONE) << placement;
  }
}

TEST_F(PastedPositions, AGrabOfTheWindowPastesBackAsTheShownPosition) {
  for (const char* placement : kEveryManOnBothColours)
    for (const bool framed : {false, true}) {
      GoTo(1);
      SetClipboard(placement);
      Command(CMD_PASTE);
      ASSERT_EQ(Placement(), placement);
      // A screenshot taken with a man picked up and another square under
      // the mouse: both squares framed.
      if (framed) {
        BoardView().m_cSelectedSquare = static_cast<std::int8_t>(C3);
        BoardView().m_cHoverSquare = static_cast<std::int8_t>(D1);
      }
      Paint();
      const QImage grab = m_Window->Canvas()->grab().toImage();
      BoardView().m_cSelectedSquare = BoardView().m_cHoverSquare = -1;
      GoTo(2);
      PasteImage(grab);
      EXPECT_TRUE(m_vMessages.empty()) << placement << ": " << LastMessage();
      EXPECT_EQ(Placement(), placement) << (framed ? "framed" : "");
    }
}

TEST_F(PastedPositions, OurBoardPicturePastesBackAtEverySize) {
  struct TSize {
    int cell;
    bool smooth;
  };
  // The window's own size, the quick-start picture's, and zoomed copies.
  constexpr TSize kSizes[] = {{50, false}, {40, false}, {64, true}, {100, true}, {33, true}};
  GoTo(2);
  for (const char* placement : kEveryManOnBothColours)
    for (const TSize& size : kSizes) {
      PasteImage(OwnBoardPicture(placement, size.cell, size.smooth));
      EXPECT_TRUE(m_vMessages.empty()) << placement << " at " << size.cell << ": " << LastMessage();
      EXPECT_EQ(Placement(), placement) << "at " << size.cell;
    }
}

TEST_F(PastedPositions, TheQuickStartPicturePastesAsItsSampleProblem) {
  GoTo(2);
  PasteImage(DrawQuickStartPicture());
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
  EXPECT_EQ(Placement(), "8/4N3/4R1Bk/5K2/1p6/7p/6b1/1Q6");
}

TEST_F(PastedPositions, APictureOfAnIllegalPositionIsRefusedAndChangesNothing) {
  GoTo(3);
  // Two moves played and one taken back: the refusal leaves the board
  // shown and the move to replay as they were.
  for (const TMove move : {MakeMove(E2, E4), MakeMove(E7, E5)}) {
    ASSERT_TRUE(TryMakeMoveOnBoard(g_ShownBoard, move));
    ShowBoard(ChildSlotOf(g_ShownBoard), false, true);
  }
  Command(CMD_UNDO_MOVE);
  const TChessboard* shown = g_ShownBoard;
  ASSERT_EQ(shown->m_pParent, Shown()->m_pStartBoard);
  auto replayable = [this] {
    std::lock_guard<std::mutex> lock(EditHistoryState().m_RedoMovesMutex);
    return EditHistoryState().m_RedoMoves[Shown()->m_nId].m_vEntries.size();
  };
  ASSERT_EQ(replayable(), 1u);
  const std::string before = Placement();
  struct TCase {
    const char* placement;
    const char* reason;
  };
  const TCase cases[] = {
      {"8/8/4K3/8/8/8/8/Q7", KING_COUNT_MESSAGE},
      {"4k3/8/4K3/8/8/8/8/K7", KING_COUNT_MESSAGE},
      {"8/8/8/8/8/8/8/8", KING_COUNT_MESSAGE},
      {"3Pk3/8/4K3/8/8/8/8/8", PAWN_ON_EDGE_RANK_MESSAGE},
      {"4k3/8/4K3/8/8/8/8/p7", PAWN_ON_EDGE_RANK_MESSAGE},
      // White is to play: Black cannot stand in check.
      {"4k3/8/8/8/8/8/8/4RK2", BLACK_KING_CHECKED_MESSAGE},
  };
  for (const TCase& c : cases) {
    PasteImage(OwnBoardPicture(c.placement, 50, false));
    ASSERT_EQ(m_vMessages.size(), 1u) << c.placement;
    EXPECT_EQ(m_vMessages[0].m_sText, std::string("The position read from the picture is not legal:\n") + c.reason)
        << c.placement;
    EXPECT_EQ(g_ShownBoard, shown) << c.placement;
    EXPECT_EQ(replayable(), 1u) << c.placement;
    EXPECT_EQ(Placement(), before) << c.placement;
    EXPECT_EQ(GetFenString(Shown()->m_pStartBoard, true), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
    EXPECT_TRUE(EditHistoryState().m_UndoStack.empty()) << c.placement;
  }
  // Men that no game can bring about are refused as a pasted FEN's are.
  PasteImage(OwnBoardPicture("4k3/8/PPPPP3/PPPPP3/8/8/8/4K3", 50, false));
  EXPECT_EQ(LastMessage().rfind("No legal game can reach this position", 0), 0u) << LastMessage();
  EXPECT_EQ(Placement(), before);
}

}  // namespace
